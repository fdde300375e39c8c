#pragma once
// The Bradesco CNAB 240 payment file: the generic CNAB 240 file with Bradesco's
// values fixed (bank 237, its name, layout version and density), its lote
// versions, clearing codes and PIX fields, PIX transfers by key and PIX
// payments by QR code (A, B, J and J-52), Banco do Brasil's full segment W
// after an FGTS bill, the DARJ and GARE-SP forms of segment N, its rules and
// its table for the CNAB 240 frame.
#include "remittance/cnab240/QuadroCnab240.h"

#include <functional>
#include <vector>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace cnab240_bradesco {

// The file's records: segment A of a credit, and of a PIX item (no account,
// the PIX information); segment B of a credit, of a PIX transfer by key ("45")
// and of a PIX payment by QR code ("47", the QR text where the address
// stands); segments J and J-52 of a boleto, and those written after A and B of
// a PIX item (J with zeros for a bar code, J-52 with movement "01" and, for
// "47", the QR text and key); segment N of "16" to "18" (DARF, GPS, DARF
// Simples), "21" (DARJ) and "22" to "24" (GARE-SP).
const TabelasCnab240& Tabelas();

// The records an item of a lote method gets; none for a method this file
// cannot carry ("05" among them).
TRegistrosDoItem RegistrosDaModalidade(const QString& modalidade, bool fgts);
// Layout version of a lote header (positions 14-16); empty for a method
// outside the table.
QString VersaoDoLote(const QString& modalidade);
// Clearing code of segment A (positions 18-20) by the payee's bank and the
// method.
QString CodigoCompensacao(const QString& bancoFornecedor, const QString& modalidade);

// The ten rules of the writer, in their order.
void RegrasBradescoCnab240(const TDataSet& item, const std::function<void(const QString&)>& Registra);

}  // namespace cnab240_bradesco

const TBancoCnab240& BancoBradescoCnab240();

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorBradescoCnab240();

class TEscritorBradescoCnab240 : public TEscritorCnab240Validado {
public:
    const TPoliticaRemessa& Politica() const override;
    const TBancoCnab240& Banco() const override { return BancoBradescoCnab240(); }
    // The ten rules, then what the file cannot carry: a method without a
    // record ("05"), a PIX key out of the shape of its kind, a QR text or key
    // longer than its field, any other value longer than a field that is not
    // cut, a missing date or purpose.
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
};

// The Bradesco CNAB 240 export's body.
void GeraPagamentoEletronicoBradescoCnab240(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);

#pragma once
// The Santander CNAB 240 payment file, a variant of Itaú's: the run, the three
// rules, the amount rule and J-52 are Itaú's; its own file header with the
// company's agreement code, a lote header in front of the lote's first detail
// with the layout version of the lote's kind, one lote trailer form, and its
// details: A and B (credits), I (OCT), J and J-52 (boletos by their bar code),
// N and B (tax forms), O (bills by their bar code).
#include "remittance/cnab240/QuadroCnab240.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace cnab240_santander {

// The file's records, and segment N of a tax form.
const TabelasCnab240& Tabelas();
// The lote header of the lote's method: version "031" for credits, "030" for
// OCT and boletos, "010" for taxes and bills; nullptr for a method this file
// has no record for.
const RegistroCnab240* HeaderLote(const QString& modalidadeLote);

// The records of an item of a lote method, in the order they are written;
// none when this file has no record for the method.
TRegistrosDoItem RegistrosDoItem(const ContextoCnab240& c);

// The agreement number that segment I carries in its nine positions: the
// company's identification, the last twelve characters of the agreement code
// (bank, agency and identification), without its leading zeros; nothing when
// it is not all digits or needs more than nine.
std::optional<QString> ConvenioSegmentoI(const QString& codigoConvenio);

}  // namespace cnab240_santander

const TBancoCnab240& BancoSantander();

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorSantander();

class TEscritorSantander : public TEscritorCnab240Validado {
public:
    const TPoliticaRemessa& Politica() const override;
    const TBancoCnab240& Banco() const override { return BancoSantander(); }
    // Itaú's three rules, then what the file cannot carry: an item with no
    // service type or of a method without a record, a bar code that is not
    // the boleto's (J) or the bill's (O) or fails its check digit, an OCT
    // whose agreement does not fit segment I, a DARF Simples without gross
    // revenue, any other value longer than a field that is not cut.
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
};

// The Santander export's body.
void GeraPagamentoEletronicoSantander(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);

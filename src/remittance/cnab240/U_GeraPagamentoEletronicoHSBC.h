#pragma once
// The HSBC CNAB 240 payment file: credits as segments A and B (with D for the
// INSS payments of method 34), boletos as segment J, one number per item shared
// by its records, 13-digit amounts; its rules and its table for the frame.
#include "remittance/cnab240/QuadroCnab240.h"

#include <QDate>
#include <QDateTime>
#include <vector>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace cnab240_hsbc {

// The file's records: one lote trailer for credits and one for boletos.
const TabelasCnab240& Tabelas();

// Whether the file carries the method: the credits "01", "02", "03", "05",
// "07" and "34" (INSS), and the boletos "30" and "31".
bool ModalidadeAceita(const QString& modalidade);
bool LoteDeBoletos(const QString& modalidade);

}  // namespace cnab240_hsbc

// Additions and deductions of an item of the items query (variant A): zero for
// a transfer item.
TAcrescimosDeducoes ValoresItemHSBC(const TDataSet& Item, const QDateTime& DataPagamento, const QDate& Hoje);

const TBancoCnab240& BancoHSBC();

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorHsbc();

class TEscritorHSBC : public TEscritorCnab240Validado {
public:
    const TPoliticaRemessa& Politica() const override;
    const TBancoCnab240& Banco() const override { return BancoHSBC(); }
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
};

// The HSBC export's body.
void GeraPagamentoEletronicoHSBC(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);

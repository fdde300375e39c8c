#pragma once
// The Banco Real CNAB 240 payment file: Banco do Brasil's records with Real's
// differences (bank 356, its file header and versions, J without J-52, method
// 21 as a credit, one N form for the vehicle taxes), its rules and its table
// for the CNAB 240 frame.
#include "remittance/cnab240/QuadroCnab240.h"

#include <QDate>
#include <QDateTime>
#include <vector>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace cnab240_real {

// The file's records, and segment N of a tax form ("16" DARF, "17" GPS, "18"
// DARF Simples, "22" to "24" GARE-SP, "25" to "27" vehicle taxes).
const TabelasCnab240& Tabelas();

// Version of the lote's layout (positions 14-16) for its method: "010" for the
// bills and tax forms, "030" for the credits and boletos. A method that is not
// a whole number raises EConvertError (the validation refuses such items).
QString VersaoLote(const QString& modalidade);

// Detail records of a lote method: "O" (O, and W for FGTS), "N", "J", "A" (A
// and B), or empty when this file cannot carry it.
QString FamiliaDaModalidade(const QString& modalidade);

}  // namespace cnab240_real

// Additions and deductions of an item of the items query (variant A).
TAcrescimosDeducoes ValoresItemReal(const TDataSet& Item, const QDateTime& DataPagamento, const QDate& Hoje);

const TBancoCnab240& BancoReal();

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorReal();

class TEscritorReal : public TEscritorCnab240Validado {
public:
    const TPoliticaRemessa& Politica() const override;
    const TBancoCnab240& Banco() const override { return BancoReal(); }
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
};

// The Banco Real export's body.
void GeraPagamentoEletronicoReal(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);

#pragma once
// The Banco do Brasil CNAB 240 payment file: its validation rules and its
// table for the CNAB 240 frame.
#include "remittance/cnab240/Cnab240Brasil.h"
#include "remittance/execucao/EstadoRemessa.h"
#include "remittance/execucao/ExecucaoRemessa.h"

#include <QDate>
#include <QDateTime>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

// Additions and deductions of an item of the items query (variant B): zero for
// a transfer item.
TAcrescimosDeducoes ValoresItemBrasil(const TDataSet& Item, const QDateTime& DataPagamento, const QDate& Hoje);

// The bank's CNAB 240 file for the frame.
const TBancoCnab240& BancoBrasil();

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorBancoDoBrasil();

class TEscritorBrasil : public TEscritorCnab240Validado {
public:
    const TPoliticaRemessa& Politica() const override;
    const TBancoCnab240& Banco() const override { return BancoBrasil(); }
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
};

// The Banco do Brasil export's body.
void GeraPagamentoEletronicoBrasil(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);

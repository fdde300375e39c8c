#pragma once
// The Banco do Brasil CNAB 240 payment file: its validation rules, and the
// frame of the file (file header, one lote per service purpose and payment
// method, file trailer) with the numbering and counts the bank expects.
#include "remittance/Cnab240Brasil.h"
#include "remittance/EstadoRemessa.h"
#include "remittance/ExecucaoRemessa.h"

#include <QDate>
#include <QDateTime>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

// Additions and deductions of an item of the items query (variant B): zero for
// a transfer item.
TAcrescimosDeducoes ValoresItemBrasil(const TDataSet& Item, const QDateTime& DataPagamento, const QDate& Hoje);

// Writes the records of one file to a destination, counting into a run's state.
// It knows nothing of the database: the host's queries are read on their
// current rows, so a lote's items can come from anywhere (the benchmark writes
// from memory).
class TArquivoCnab240Brasil {
public:
    TArquivoCnab240Brasil(TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro,
                          const TDataSet& Pagamento, const QDateTime& Agora);

    // A lote: the file header before the first one, the lote header, every item
    // of Itens in order (as the lote's method says) and the lote trailer.
    void EscreveLote(const TDataSet& Lote, TDataSet& Itens);
    // The file trailer, with QTDE_LOTES of the lote query's row (none when the
    // query is empty or not given).
    void EscreveTrailer(const TDataSet* Lote);

private:
    void grava(const RegistroBrasil& registro);
    void segundoRegistro(const RegistroBrasil& registro);

    TSaidaRemessa& saida_;
    TRemessaEstado& estado_;
    ContextoBrasil c_;
    bool headerGravado_ = false;
};

class TEscritorBrasil : public TEscritorRemessa {
public:
    const TPoliticaRemessa& Politica() const override;
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
    void AposRecarga(TExecucaoRemessa& execucao) override;
    void Escreve(TExecucaoRemessa& execucao) override;
    QStringList VerificaArquivo(const QString& caminho) override;
};

// The Banco do Brasil export's body.
void GeraPagamentoEletronicoBrasil(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);

#pragma once
// The Bradesco PAG-FOR payment file (500 columns): its validation rules, its
// records on the sequential frame, and the check of its trailer against the
// records of the written file.
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/pagfor/RegistrosPagFor.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

// Writes the header, one detail per item of Itens (in order) and the trailer,
// counting into Estado. The items must have passed the writer's validation.
void EscreveArquivoPagFor(TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro,
                          const TDataSet& Pagamento, TDataSet& Itens, const QDateTime& Agora);

// The trailer of a written file against its records: the record count
// (positions 2-7) against the lines, the total (8-24) against the sum of the
// details' amounts paid (205-219). One message per disagreement.
QStringList VerificaTrailerPagFor(const QString& Arquivo);

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorBradescoPagFor();

class TEscritorPagFor : public TEscritorRemessa {
public:
    const TPoliticaRemessa& Politica() const override;
    void AposRecarga(TExecucaoRemessa& execucao) override;
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
    // Every detail carries the payee's document: the payment part's when it
    // names the payee, else the supplier's.
    QString DocumentoDoFavorecido(const TDataSet& item) override;
    void Escreve(TExecucaoRemessa& execucao) override;
    QStringList VerificaArquivo(const QString& caminho) override { return VerificaTrailerPagFor(caminho); }

    // What the validation of the items needs besides each item: the paying
    // account, the batch, the clock and every item of the batch (for tracking
    // codes used twice). AposRecarga calls it with the run's.
    void Prepara(const TDataSet& Parametro, const TDataSet& Pagamento, TDataSet& Itens, const QDateTime& Agora);

private:
    const TDataSet* parametro_ = nullptr;
    const TDataSet* pagamento_ = nullptr;
    QDateTime agora_;
    QHash<QString, int> rastreamentos_;  // tracking code: items of the batch that carry it
};

// The export's body.
void GeraPagamentoEletronicoBradesco(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);

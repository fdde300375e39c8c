#pragma once
// Citibank's payment file: one "PAY" record of 600 columns per item and one
// closing "TRL" record of 100, no header; the records are numbered from 2.
#include "platform/app/Currency.h"
#include "remittance/execucao/EstadoRemessa.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/layout/LayoutRegistro.h"

#include <QDateTime>
#include <optional>
#include <vector>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

// What a record is written from: the host's queries on their current rows and
// the writer's numbers at that moment.
struct ContextoCitibank {
    const TDataSet* Parametro = nullptr;  // paying account (Q_Parametro)
    const TDataSet* Pagamento = nullptr;  // the batch (Q_Pagamento)
    const TDataSet* Item = nullptr;       // the item (Q_Arquivo)

    qint64 NumeroRegistro = 0;
    Currency ValorGerado;   // what the "PAY" records carry, for the trailer
    QString QtdPagamentos;  // QTD_PAGAMENTOS of the items query
};

using RegistroCitibank = layout::Registro<ContextoCitibank>;

namespace citibank {

// The payment methods the payment-method editor stores for Citibank.
bool ModalidadeCitibank(const QString& modalidade);

const RegistroCitibank& Pagamento();
const RegistroCitibank& Trailer();
std::vector<const RegistroCitibank*> Registros();

// The trailer's count and total against the "PAY" records of the written
// file; the message for the first that disagrees.
std::optional<QString> VerificaTrailerCitibank(const QString& arquivo);

}  // namespace citibank

// Writes a whole file from the host's queries on any source (the run's, or
// memory in tests and benchmarks), counting into the run's state.
class TArquivoCitibank {
public:
    TArquivoCitibank(TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro, const TDataSet& Pagamento);
    void Escreve(TDataSet& Itens);

private:
    TSaidaRemessa& saida_;
    TRemessaEstado& estado_;
    ContextoCitibank c_;
};

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorCitibank();

class TEscritorCitibank : public TEscritorRemessa {
public:
    const TPoliticaRemessa& Politica() const override;
    void AposRecarga(TExecucaoRemessa& execucao) override;
    // The cheque's destination branch; and what the file cannot carry: a
    // method Citibank does not know, a value longer than its field.
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
    // Every payment carries the payee's document (49-62).
    QString DocumentoDoFavorecido(const TDataSet& item) override { return QStringLiteral("CNPJ_FAVORECIDO"); }
    void Escreve(TExecucaoRemessa& execucao) override;
    QStringList VerificaArquivo(const QString& caminho) override;

    // The batch's count and total, which the trailer carries, into Base.
    void SomaDoLote(TDataSet& itens);

    // The batch the items are validated under (set after the items are
    // reloaded), with the trailer's count and total.
    ContextoCitibank Base;

private:
    bool trailerConferido_ = false;  // the batch's trailer, checked once a run
};

// The Citibank export's body.
void GeraPagamentoEletronicoCitibank(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);

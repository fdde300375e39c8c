#pragma once
// The Unibanco "CONTAS A PAGAR" payment file of 320 columns: a header, one
// detail per item (type 1 for the bank's own titles, type 2 for credits,
// payment orders, other banks' titles and taxes) and a trailer; its validation
// rules, its control number and the check of its trailer against its lines.
#include "platform/app/Currency.h"
#include "remittance/execucao/EstadoRemessa.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/layout/FormatacaoRemessa.h"
#include "remittance/layout/LayoutRegistro.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

struct ContextoUnibanco;
using RegistroUnibanco = layout::Registro<ContextoUnibanco>;

// What a record is written from: the host's queries on their current rows and
// the writer's numbers at that moment.
struct ContextoUnibanco {
    const TDataSet* Parametro = nullptr;  // paying account (Q_Parametro)
    const TDataSet* Pagamento = nullptr;  // the batch (Q_Pagamento)
    const TDataSet* Item = nullptr;       // the item (Q_Arquivo)
    QDateTime Agora;                      // the clock when the file is written
    // What the records take from the account, the batch and the clock, read
    // once for the file (PreparaContextoUnibanco).
    QDate Hoje;                                                // the clock's date
    QString AgenciaEmpresa, ContaEmpresa, DigitoContaEmpresa;  // CODIGO_AGENCIA, NUMERO_CONTA, DIGITO_CONTA
    QDateTime DataPagamento;                                   // the batch's DATA_PAGAMENTO
    QString DataPagamentoDDMMAA, DataGeracaoDDMMAA;            // it and the clock's date as ddMMyy

    qint64 NumeroRegistro = 0;   // of the record being written, 1 for the header
    Currency ValorPagamento;     // what the bank pays for the item: its VALOR_BRUTO
    TAcrescimosDeducoes Valores;  // additions, deductions and face value of the item
    // The detail being written: its positions 33-50 are the payee part of its
    // control number.
    const RegistroUnibanco* Detalhe = nullptr;
    // The item's CEP_FORNECEDOR as its digits, read at the first field that
    // writes them (ValoresDoItemUnibanco starts each item without them).
    struct CepDoItem {
        bool Lido = false;
        QString Digitos;
    };
    mutable CepDoItem Cep;
    Currency ValorGerado;   // the trailer's total: what the details carry
    QString QtdPagamentos;  // the trailer's count: QTD_PAGAMENTOS of the items query
};

const RegistroUnibanco& HeaderUnibanco();
const RegistroUnibanco& TrailerUnibanco();
// The detail of a payment method, compared as stored; none for a method the
// file has no record for.
const RegistroUnibanco* DetalheUnibanco(const QString& Modalidade);
// Every table, for the coverage check.
std::vector<const RegistroUnibanco*> RegistrosUnibanco();

// The control number of a type-2 detail: (A + V) × T in exact integers, A the
// payee part (18 characters, blanks read as "0"), V the amount as written
// (13 digits), T the clearing digit, written with 18 digits. A text that is not
// a number or a result of more than 18 digits gives no number and says why.
struct TNumeroControle {
    QString Numero;    // 18 digits; empty on a problem
    QString Problema;  // the user's message; empty when the number is good
};
TNumeroControle NumeroControleUnibanco(const QString& A, const QString& V, const QString& T);
// The same as 18 digits into Digitos; the problem, or an empty text.
QString ControleUnibanco(QStringView A, QStringView V, QStringView T, char (&Digitos)[18]);

// Points the context at the paying account, the batch and the clock, and reads
// what the records take from them.
void PreparaContextoUnibanco(ContextoUnibanco& c, const TDataSet& Parametro, const TDataSet& Pagamento,
                             const QDateTime& Agora);
// The amounts of the item on the context's row, for the batch's payment date
// and the context's clock; what the context read of the item before is read
// again.
void ValoresDoItemUnibanco(ContextoUnibanco& c);
// What keeps the item on the context's row out of the file: its control number
// cannot be formed, or a value does not fit its field.
QStringList ProblemasDoDetalheUnibanco(const ContextoUnibanco& c);

// Writes the whole file of the items of Itens (header, one detail per item,
// trailer), counting into Estado as the checker of this bank reads the numbers.
void EscreveArquivoUnibanco(TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro,
                            const TDataSet& Pagamento, TDataSet& Itens, const QDateTime& Agora);

// The trailer of a written file against its lines: line count, the number of
// details and their amounts. The message for the first disagreement, or
// nothing. A file that cannot be read raises EInOutError.
std::optional<QString> VerificaTrailerUnibanco(const QString& Arquivo);

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorUnibanco();

class TEscritorUnibanco : public TEscritorRemessa {
public:
    const TPoliticaRemessa& Politica() const override;
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
    // CNPJ_FAVORECIDO when the detail of the item's method carries it.
    QString DocumentoDoFavorecido(const TDataSet& item) override;
    void AposRecarga(TExecucaoRemessa& execucao) override;
    void Escreve(TExecucaoRemessa& execucao) override;
    QStringList VerificaArquivo(const QString& caminho) override;
    // The account, the batch and the clock the file's own limits are checked
    // with (the run gives them after the reload).
    void Fontes(const TDataSet* Parametro, const TDataSet* Pagamento, const QDateTime& Agora);
    // The batch's count and total, which the trailer carries.
    void Lote(TDataSet& Itens);

private:
    Currency totalDoLote_;
    QString quantosNoLote_;
    bool trailerConferido_ = false;  // the batch's trailer, checked once a run
    const TDataSet* parametro_ = nullptr;
    const TDataSet* pagamento_ = nullptr;
    QDateTime agora_;
};

// The Unibanco export's body.
void GeraPagamentoEletronicoUnibanco(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);

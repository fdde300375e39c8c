#pragma once
// Banco Safra's supplier-payment file of 400 columns: a header, one detail per
// item (its first part common, its second part by the family of its payment
// method: account credits, cheques, boletos) and a trailer with the boletos'
// additions and deductions, every record numbered in positions 395-400.
#include "platform/app/Currency.h"
#include "remittance/execucao/EstadoRemessa.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/layout/FormatacaoRemessa.h"
#include "remittance/layout/LayoutRegistro.h"

#include <QDateTime>
#include <optional>
#include <vector>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace safra {
enum class Familia { Credito, Cheque, Boleto };
}

// What a record is written from: the host's queries on their current rows and
// the writer's numbers at that moment.
struct ContextoSafra {
    const TDataSet* Parametro = nullptr;  // paying account (Q_Parametro)
    const TDataSet* Pagamento = nullptr;  // the batch (Q_Pagamento)
    const TDataSet* Item = nullptr;       // the item (Q_Arquivo)
    QDateTime Agora;                      // the clock when the file is written

    qint64 NumeroRegistro = 0;
    QString Tipo;                 // the item's TIPO, read with its amounts
    Currency ValorBruto;          // what the item pays
    TAcrescimosDeducoes Valores;  // its additions and deductions, and its face value
    // What the item's records depend on, read once with its amounts: the
    // family of its method, whether 127-139 carry the gross amount, and
    // whether the payment part names no payee (the supplier's data instead).
    safra::Familia FamiliaDoItem = safra::Familia::Boleto;
    bool PagaBruto = false;
    bool SemFavorecido = false;
    QString Modalidade;             // MODALIDADE_PAGAMENTO, as read with the amounts
    QString RazaoSocialFavorecido;  // RAZAO_SOCIAL_FAVORECIDO, likewise

    // The paying account's columns every detail repeats, the batch's payment
    // date and the clock's date, read at their first use in a file (the rows
    // of the account and batch queries do not move while it is written); a
    // value that fails to read is read again, and fails the same, where next
    // used.
    struct Fixos {
        std::optional<QString> TipoInscricao, Cnpj, Identificacao, Agencia;
        std::optional<QDateTime> DataPagamento;
        std::optional<QDate> Hoje;
    };
    mutable Fixos Lidos;

    Currency ValorGerado;  // what the details carry, for the trailer
    Currency TotalAcrescimos;
    Currency TotalDeducoes;
};

using RegistroSafra = layout::Registro<ContextoSafra>;

namespace safra {

// The family of a payment method: its code found whole inside "CC, DOC, TED"
// (tested first) or "CHQ"; any other method, an empty one included, pays a
// boleto.
Familia FamiliaDaModalidade(const QString& modalidade);
// The methods the payment-method editor stores for Safra ("CC", "DOC", "TED",
// "CHQ", "COB", "CAB"): any other has no record in the file and is refused.
bool ModalidadeSafra(const QString& modalidade);
// Whether positions 127-139 carry the gross amount (the code found inside
// "CC, DOC, TED, CHQ") rather than the face value.
bool PagaValorBruto(const QString& modalidade);

const RegistroSafra& Header();
const RegistroSafra& Detalhe(Familia familia);
const RegistroSafra& Trailer();
// Every table, for the check that each covers its 400 positions.
std::vector<const RegistroSafra*> Registros();

// The current item's type and amounts (variant A; none for a transfer; none
// either for a "COB" or "CAB" title without a document value), its method,
// its family, where its amount comes from and its payee, if it names one.
void ValoresDoItem(ContextoSafra& c);
// Positions 80-89: the title number less its first "-" and its first "/",
// then its first ten characters.
QString NumeroTitulo(const QString& numero);
// The same written at the end of the line.
void AnexaNumeroTitulo(QString& linha, const QString& numero);

// The trailer's counts and totals against the records of the written file;
// the message for the first that disagrees.
std::optional<QString> VerificaTrailerSafra(const QString& arquivo);

}  // namespace safra

// Writes a whole file from the host's queries on any source (the run's, or
// memory in tests and benchmarks), counting into the run's state.
class TArquivoSafra {
public:
    TArquivoSafra(TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro, const TDataSet& Pagamento,
                  const QDateTime& Agora);
    void Escreve(TDataSet& Itens);

private:
    TSaidaRemessa& saida_;
    TRemessaEstado& estado_;
    ContextoSafra c_;
};

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorSafra();

class TEscritorSafra : public TEscritorRemessa {
public:
    const TPoliticaRemessa& Politica() const override;
    void AposRecarga(TExecucaoRemessa& execucao) override;
    // Besides the rules of every writer: an item whose amounts or values the
    // file cannot carry whole is refused.
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
    // Every detail carries the payee's document (63-76): the payment part's
    // when it names the payee, else the supplier's.
    QString DocumentoDoFavorecido(const TDataSet& item) override;
    void Escreve(TExecucaoRemessa& execucao) override;
    QStringList VerificaArquivo(const QString& caminho) override;

    // The batch and the clock the items are validated under, with the total
    // the trailer will carry (set after the items are reloaded).
    ContextoSafra Base;

private:
    bool loteConferido_ = false;  // the header and trailer, checked once a run
};

// The Safra export's body.
void GeraPagamentoEletronicoSafra(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);

#pragma once
// The records of Bradesco's PAG-FOR payment file, 500 columns each, one table
// per record as the bank's layout lists them: the header "0", the detail "1"
// of each payment modality and the trailer "9".
#include "platform/app/Currency.h"
#include "remittance/execucao/EstadoRemessa.h"
#include "remittance/layout/FormatacaoRemessa.h"
#include "remittance/layout/LayoutRegistro.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TDataSet;

// What a record is written from: the host's queries on their current rows and
// the run's numbers at that moment.
struct ContextoPagFor {
    const TDataSet* Parametro = nullptr;  // paying account (Q_Parametro)
    const TDataSet* Pagamento = nullptr;  // the batch (Q_Pagamento)
    const TDataSet* Item = nullptr;       // the item (Q_Arquivo)
    const TRemessaEstado* Estado = nullptr;
    QDateTime Agora;  // the clock when the file is written
    QDate Hoje;       // its date
    // What every detail takes from the account and the batch, read once for
    // the file (PreparaContexto).
    QString ContaComplementar;     // CONTA_COMPLEMENTAR
    QDateTime DataPagamento;       // DATA_PAGAMENTO
    QString DataPagamentoArquivo;  // DATA_PAGAMENTO_ARQUIVO

    qint64 NumeroRegistro = 0;    // of the record being written, 1 for the header
    TAcrescimosDeducoes Valores;  // additions and deductions of the item
    Currency ValorBruto;          // the item's VALOR_BRUTO: what the bank pays
    // What the item's fields are chosen by, read once per item (LeItem), and
    // the item's texts that the choice reads and fields write again.
    struct {
        int Modalidade = -1;  // MODALIDADE_PAGAMENTO's two digits; -1 for any other text
        bool Titulo = false;  // TIPO is not "T"
        bool BancoBradesco = false;
        bool FavorecidoNoPagamento = false;  // rule P: the payment part names the payee
        bool PessoaFisica = false;           // the payee (rule P) is a person
        QString TextoModalidade;        // MODALIDADE_PAGAMENTO
        QString Tipo;                   // TIPO
        QString CodigoBanco;            // CODIGO_BANCO_FORNECEDOR
        QString RazaoSocialFavorecido;  // RAZAO_SOCIAL_FAVORECIDO
        Currency ValorDocumento;        // VALOR_DOCUMENTO of a title of modality 31; else 0
    } DoItem;
};

using RegistroPagFor = layout::Registro<ContextoPagFor>;

namespace pagfor {

const RegistroPagFor& Header();
const RegistroPagFor& Trailer();
// The detail of an item by its modality and whether the payee's bank is
// Bradesco (237); nullptr for a modality the file has no record for.
const RegistroPagFor* Detalhe(const QString& modalidade, bool bancoBradesco);
// The detail for the context's item (after LeItem).
const RegistroPagFor* DetalheDoItem(const ContextoPagFor& c);

// Points the context at the paying account, the batch and the clock, and
// reads what every detail takes from them.
void PreparaContexto(ContextoPagFor& c, const TDataSet& Parametro, const TDataSet& Pagamento, const QDateTime& Agora);
// Reads the context's item (its Item on its current row): what its fields are
// chosen by, and its additions and deductions (variant A) for the batch's
// payment date and the context's clock, both set back to 0 for a boleto
// (modality 31) without a document value.
void LeItem(ContextoPagFor& c);

// Whether the item's detail carries its title number at 252-261: a title of
// modality "01" whose TIPO_DOCUMENTO is "01" or "03" (after LeItem).
bool TemNumeroDocumento(const ContextoPagFor& c);
// The first 10 characters of the title number after its first "-" and its
// first "/" are taken out, without accents: what 252-261 carry (zero-filled),
// and what must read as a number.
QString NumeroDocumento(const QString& numeroTitulo);
// The same written at the end of the line.
void AnexaNumeroDocumento(QString& linha, const QString& numeroTitulo);

// Every table, for the check that each covers its 500 positions.
std::vector<const RegistroPagFor*> Registros();

}  // namespace pagfor

#pragma once
// Trade bills printed: situacao_duplicata from 'G' to 'I', in one unit of the
// library's own (a savepoint inside the host's transaction, never a commit of
// the host's work), under the claim of the trade-bill prints.
#include "platform/app/Currency.h"
#include "platform/db/Variant.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class TDataSet;
class TRDprint;

// What the trade bills of a print hold, read under the claim, before the
// job is sent: those still to be marked ('G'), and those printed already
// ('I'), by a run that may have ended just before this one got its claim.
struct DuplicatasLidas {
    std::vector<qint64> aMarcar;
    std::vector<qint64> impressas;
    bool impressa(qint64 titulo) const;
};
DuplicatasLidas LeDuplicatas(const std::vector<qint64>& SequenciaisTituloReceber);
// A bill printed already, as the question names it.
struct DuplicataImpressa {
    qint64 titulo;
    QString numero;      // the bill's number, as printed on it
    QString valor;       // as it prints now
    QString vencimento;
    QString desdeAPrimeira;  // DesdeAPrimeiraFolha's
};
// A bill printed already is printed again only when the clerk asks it (the
// question names it; "Não" by default), and is then not marked again; one
// not asked for is left out, and named. The titles left out are returned.
// Without anything left to print, "Duplicata já impressa ... Nenhuma
// duplicata foi impressa!".
std::vector<qint64> PerguntaReimpressao(const TRDprint& Impressora, const std::vector<DuplicataImpressa>& Impressas,
                                        size_t QuantidadeDaSelecao);
// Reprinted bills read again once the job was taken: one whose number
// changed meanwhile, or that is no longer printed ('I'), is named with its
// sheet void (the message; "" when none changed).
QString ReimpressasMudadas(const std::vector<DuplicataImpressa>& Reimpressas);
// After the job: the bills left out named (information box), then the
// reprinted ones read again (ReimpressasMudadas), raising when one changed.
void FechaReimpressao(const std::vector<DuplicataImpressa>& Impressas, const std::vector<qint64>& Deixadas,
                      const std::vector<DuplicataImpressa>& Reimpressas);
// What a boleto's or trade bill's sheet carries: its amount and due date
// (null when the title has none). The first sheet's is recorded in the
// statement that numbers the boleto or marks the trade bill.
struct FolhaImpressa {
    qint64 titulo = 0;
    Currency valor;
    QDate vencimento;
};
enum class DocumentoImpresso : char { Boleto = 'B', Duplicata = 'D' };
// The sheet of the title on the data set's current row, from its VALOR and
// DATA_VENCIMENTO.
FolhaImpressa FolhaDoTitulo(const TDataSet& Dados, qint64 Titulo);
// The first sheets recorded of the titles (none for a title first printed
// before they were recorded). Read under the claim before a job is sent,
// for every title of the print: a database without the record stops it
// there, before a sheet is printed that could not be numbered or marked.
std::map<qint64, FolhaImpressa> LePrimeirasFolhas(DocumentoImpresso Documento, const std::vector<qint64>& Titulos);
// What the question of a reprint adds about the first sheet: nothing when
// the amount and due date are as they were; what changed, from what to
// what; or that what the first sheet carried is not known.
QString DesdeAPrimeiraFolha(const std::map<qint64, FolhaImpressa>& Primeiras, const FolhaImpressa& Agora);
// The end of a statement that records the first sheets: after a WITH whose
// MARCADOS (an UPDATE ... RETURNING) gives each title marked (TITULO) with
// its sheet's VALOR and VENCIMENTO, the sheets are written (a sheet printed
// first again, after its mark was undone, takes the earlier one's place) and
// the titles returned.
QString GravaPrimeirasFolhas(DocumentoImpresso Documento);
// The array literals of the sheets' amounts and due dates, in order.
QString ValoresDasFolhas(const std::vector<FolhaImpressa>& Folhas);
QString VencimentosDasFolhas(const std::vector<FolhaImpressa>& Folhas);

// Marks the titles that are still 'G', recording each one's sheet; the
// others (changed since they were read) are refused with a message that the
// sheets printed for them are void.
void MarcaDuplicatasImpressas(const std::vector<FolhaImpressa>& Folhas);

// Once a print queue took a job: its number and that the documents were
// numbered or marked because the queue took it; for a file, the file and
// what was numbered or marked (information box; nothing for the screen).
void AvisaEnvio(const TRDprint& Impressora, const QString& Documentos);
// Whether documents printed already are printed again: the host's answer
// when it gives one, else the question, "Não" by default.
bool ConfirmaReimpressao(const TRDprint& Impressora, const QString& Pergunta);
// After a job only shown on the screen: that nothing was numbered or marked.
void AvisaVisualizacao(const TRDprint& Impressora, const QString& Texto);

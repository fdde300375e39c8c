/*
 * Follows trade bills through a print: reads which are unmarked and which were printed before,
 * asks about each reprint, then marks the new ones and checks the reprinted ones. LeDuplicatas and
 * LePrimeirasFolhas prepare what PerguntaReimpressao asks before the job is sent;
 * MarcaDuplicatasImpressas and FechaReimpressao belong after it was taken. No state is kept here
 * between calls, so the caller carries the lists from one step to the next and holds the claim
 * across them. Lists of titles reach the server as array parameters, and a bill changed in the
 * meantime is found by comparing the answer with what was asked.
 */
#include "printing/MarcaDuplicata.h"

#include "framework/U_Erro.h"
#include "platform/db/Query.h"
#include "printing/FormatosImpressao.h"
#include "printing/ReservaImpressao.h"
#include "platform/ui/Dialogs.h"

#include <zorva/RDprint.h>
#include <zorva/errors.h>

#include <algorithm>
#include <set>

bool DuplicatasLidas::impressa(qint64 titulo) const
{
    return std::find(impressas.begin(), impressas.end(), titulo) != impressas.end();
}

// A title whose state is neither 'G' nor 'I', or that no longer exists, comes back in neither
// list, so the caller cannot take "not printed" to mean "to be marked".
DuplicatasLidas LeDuplicatas(const std::vector<qint64>& SequenciaisTituloReceber)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT sequencial_titulo_receber, situacao_duplicata FROM ZORVA_FIN.TITULO_RECEBER\n"
                                   " WHERE sequencial_titulo_receber = ANY (CAST(:titulos AS numeric[]))\n"
                                   "   AND situacao_duplicata IN ('G', 'I')\n"
                                   " ORDER BY sequencial_titulo_receber"));
    q.ParamByName(QStringLiteral("titulos")).SetValue(ListaDeChaves(SequenciaisTituloReceber));
    q.Open();
    DuplicatasLidas r;
    // The WHERE lets only 'G' and 'I' through, so whatever is not 'I' here is 'G'. Widening that
    // IN list would send the new states to aMarcar.
    for (q.First(); !q.Eof(); q.Next())
        (q.Field(1)->AsString() == u"I" ? r.impressas : r.aMarcar).push_back(q.Field(0)->AsInteger());
    return r;
}

// Asks once for each bill, in the order given, and collects the refusals. Impressas holds only the
// bills printed before, while QuantidadeDaSelecao counts the whole selection, so the two sizes may
// differ.
std::vector<qint64> PerguntaReimpressao(const TRDprint& Impressora, const std::vector<DuplicataImpressa>& Impressas,
                                        size_t QuantidadeDaSelecao)
{
    std::vector<qint64> deixadas;
    for (const DuplicataImpressa& d : Impressas) {
        // The three texts go into one arg call so that a "%" sign followed by a digit inside one
        // of them is not taken for a placeholder of the next.
        const QString pergunta =
            QStringLiteral("Duplicata %1 (título %2) já impressa: imprimir de novo?\n"
                           "A duplicata impressa antes deixa de valer: inutilize-a e destrua-a, para que não circulem duas. "
                           "A nova folha sai como o título está agora (valor %3, vencimento %4).%5")
                .arg(d.numero)
                .arg(d.titulo)
                .arg(d.valor, d.vencimento, d.desdeAPrimeira);
        if (!ConfirmaReimpressao(Impressora, pergunta))
            deixadas.push_back(d.titulo);
    }
    // With 3 bills selected and 2 refused, the third still prints and the 2 are returned; with 2
    // selected and both refused, nothing is left and this throws. The test for empty keeps a
    // selection of 0 bills, where 0 >= 0 holds, from raising an error that names no title.
    if (!deixadas.empty() && deixadas.size() >= QuantidadeDaSelecao) {
        QStringList t;
        for (qint64 d : deixadas)
            t << QString::number(d);
        throw Exception(QStringLiteral("Duplicata já impressa do(s) título(s) %1. Nenhuma duplicata foi impressa!")
                            .arg(t.join(QStringLiteral(", "))));
    }
    return deixadas;
}

// Looks for the bills that no longer match instead of those that do, so a deleted title, another
// state and another number are all caught by the same NOT EXISTS.
QString ReimpressasMudadas(const std::vector<DuplicataImpressa>& Reimpressas)
{
    if (Reimpressas.empty())
        return QString();
    std::vector<qint64> titulos;
    QStringList numeros;
    for (const DuplicataImpressa& d : Reimpressas) {
        // Both lists must grow in step: UNNEST pairs them by position, the first title with the
        // first number.
        titulos.push_back(d.titulo);
        numeros << d.numero;
    }
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // TRIM is applied to the stored number only, so DuplicataImpressa::numero must come already
    // trimmed; otherwise an unchanged bill would be reported as changed.
    q.SQL().SetText(QStringLiteral("SELECT N.TITULO, N.NUMERO FROM UNNEST(CAST(:titulos AS numeric[]), CAST(:numeros AS varchar[]))\n"
                                   "       AS N(TITULO, NUMERO)\n"
                                   " WHERE NOT EXISTS (SELECT 1 FROM ZORVA_FIN.TITULO_RECEBER T\n"
                                   "                    WHERE T.sequencial_titulo_receber = N.TITULO AND T.situacao_duplicata = 'I'\n"
                                   "                      AND TRIM(T.numero_titulo) = N.NUMERO)\n"
                                   " ORDER BY N.TITULO"));
    q.ParamByName(QStringLiteral("titulos")).SetValue(ListaDeChaves(titulos));
    q.ParamByName(QStringLiteral("numeros")).SetValue(ListaDeTextos(numeros));
    q.Open();
    QStringList mudadas;
    for (q.First(); !q.Eof(); q.Next())
        mudadas << QStringLiteral("%1 (título %2)").arg(q.Field(1)->AsString(), q.Field(0)->AsString());
    if (mudadas.isEmpty())
        return QString();
    return QStringLiteral("Duplicata(s) %1 mudou(aram) durante a impressão de novo: as folhas impressas de novo para elas não "
                          "valem: inutilize-as.")
        .arg(mudadas.join(QStringLiteral(", ")));
}

void FechaReimpressao(const std::vector<DuplicataImpressa>& Impressas, const std::vector<qint64>& Deixadas,
                      const std::vector<DuplicataImpressa>& Reimpressas)
{
    QStringList t;
    for (const DuplicataImpressa& d : Impressas)
        if (std::find(Deixadas.begin(), Deixadas.end(), d.titulo) != Deixadas.end())
            t << QStringLiteral("%1 (título %2)").arg(d.numero).arg(d.titulo);
    // The box for the bills left out comes before the check that may throw, since the exception
    // would end the method before the clerk was told of them.
    if (!t.isEmpty())
        MessageDlg(QStringLiteral("Duplicata(s) já impressa(s), não impressa(s) de novo: %1.").arg(t.join(QStringLiteral(", "))),
                   TMsgDlgType::Information, mbOK);
    const QString mudadas = ReimpressasMudadas(Reimpressas);
    if (!mudadas.isEmpty())
        throw Exception(mudadas);
}

FolhaImpressa FolhaDoTitulo(const TDataSet& Dados, qint64 Titulo)
{
    FolhaImpressa f;
    f.titulo = Titulo;
    // Rounded to cents because this amount is later written as the sheet's record with two
    // decimals and compared with it at a reprint; a finer fraction would look like a change of
    // value.
    f.valor = impressao::Valor(Dados.FieldByName(QStringLiteral("VALOR"))).roundedToCents();
    const TField* vencimento = Dados.FieldByName(QStringLiteral("DATA_VENCIMENTO"));
    // A title without a due date leaves vencimento a null QDate, which VencimentosDasFolhas turns
    // into an SQL NULL.
    if (!vencimento->IsNull())
        f.vencimento = vencimento->AsDate();
    return f;
}

std::map<qint64, FolhaImpressa> LePrimeirasFolhas(DocumentoImpresso Documento, const std::vector<qint64>& Titulos)
{
    std::map<qint64, FolhaImpressa> folhas;
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT sequencial_titulo_receber, CAST(valor AS varchar), data_vencimento\n"
                                   "  FROM ZORVA_FIN.PRIMEIRA_IMPRESSAO\n"
                                   " WHERE sequencial_titulo_receber = ANY (CAST(:titulos AS numeric[])) AND documento = :documento"));
    q.ParamByName(QStringLiteral("titulos")).SetValue(ListaDeChaves(Titulos));
    // The enum's character is itself the key stored in the documento column ('B' or 'D'), so
    // changing an enumerator's value would lose touch with the rows already recorded.
    q.ParamByName(QStringLiteral("documento")).SetValue(QString(QChar(char(Documento))));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        FolhaImpressa f;
        f.titulo = q.Field(0)->AsInteger();
        f.valor = Currency::fromString(q.Field(1)->AsString());
        if (!q.Field(2)->IsNull())
            f.vencimento = q.Field(2)->AsDate();
        folhas[f.titulo] = f;
    }
    return folhas;
}

// Compares the recorded sheet with the current one and returns a sentence beginning with a space,
// ready to follow the question's text. A title absent from Primeiras gets the "not known"
// sentence, which differs from the empty text of an unchanged one.
QString DesdeAPrimeiraFolha(const std::map<qint64, FolhaImpressa>& Primeiras, const FolhaImpressa& Agora)
{
    const auto primeira = Primeiras.find(Agora.titulo);
    if (primeira == Primeiras.end())
        return QStringLiteral(" O que a primeira folha trazia não é conhecido: se o valor ou o vencimento mudou desde então, a "
                              "folha antiga não vale mais.");
    const auto data = [](const QDate& d) { return d.isNull() ? QStringLiteral("sem vencimento") : d.toString(QStringLiteral("dd/MM/yyyy")); };
    QStringList mudou;
    // The recorded amount is compared with the current one in cents, so that 100,004 against a
    // recorded 100,00 is no change.
    const Currency valor = Agora.valor.roundedToCents();
    if (primeira->second.valor != valor)
        mudou << QStringLiteral("o valor (de %1 para %2)").arg(impressao::Numero(primeira->second.valor), impressao::Numero(valor));
    // Two null dates are equal, so a title that never had a due date is not reported; a date
    // gained or lost is, with "sem vencimento" on the empty side.
    if (primeira->second.vencimento != Agora.vencimento)
        mudou << QStringLiteral("o vencimento (de %1 para %2)").arg(data(primeira->second.vencimento), data(Agora.vencimento));
    if (mudou.isEmpty())
        return QString();
    // The verb follows the number of changes: an amount going from 100,00 to 120,00 alone gives
    // "mudou o valor (de 100,00 para 120,00)", while a new due date as well gives "mudaram" and
    // joins both with " e ".
    return QStringLiteral(" Desde a primeira impressão %1 %2: a folha antiga não vale mais.")
        .arg(mudou.size() > 1 ? QStringLiteral("mudaram") : QStringLiteral("mudou"), mudou.join(QStringLiteral(" e ")));
}

// Starts with a comma because it continues the caller's WITH list, which must end right after
// MARCADOS. PostgreSQL runs the INSERT in FOLHAS even though the final SELECT reads only MARCADOS,
// and as one statement the marks and the records succeed or fail together.
QString GravaPrimeirasFolhas(DocumentoImpresso Documento)
{
    return QStringLiteral(",\n"
                          "FOLHAS AS (INSERT INTO ZORVA_FIN.PRIMEIRA_IMPRESSAO\n"
                          "             (SEQUENCIAL_TITULO_RECEBER, DOCUMENTO, VALOR, DATA_VENCIMENTO)\n"
                          "           SELECT TITULO, '%1', VALOR, VENCIMENTO FROM MARCADOS\n"
                          "           ON CONFLICT (SEQUENCIAL_TITULO_RECEBER, DOCUMENTO) DO UPDATE\n"
                          "              SET VALOR = EXCLUDED.VALOR, DATA_VENCIMENTO = EXCLUDED.DATA_VENCIMENTO,\n"
                          "                  DATA_IMPRESSAO = clock_timestamp())\n"
                          "SELECT TITULO FROM MARCADOS")
        .arg(QChar(char(Documento)));
}

QString ValoresDasFolhas(const std::vector<FolhaImpressa>& Folhas)
{
    QStringList v;
    // Two decimals without passing the comma that the printed formats use: in an array literal a
    // comma separates elements, so "10,50" would become two amounts.
    for (const FolhaImpressa& f : Folhas)
        v << f.valor.toString(2);
    return u'{' + v.join(u',') + u'}';
}

QString VencimentosDasFolhas(const std::vector<FolhaImpressa>& Folhas)
{
    std::vector<std::optional<QString>> v;
    // A missing date must be NULL and still hold its place; leaving it out would shift the later
    // dates onto the wrong titles.
    for (const FolhaImpressa& f : Folhas)
        v.push_back(f.vencimento.isNull() ? std::nullopt : std::optional<QString>(f.vencimento.toString(Qt::ISODate)));
    return ListaComNulos(v);
}

// Precondition: the sheets in Folhas have been printed, since both failures below tell the clerk
// to void paper. An empty list, as when every bill was a reprint, is left without touching the
// database.
void MarcaDuplicatasImpressas(const std::vector<FolhaImpressa>& Folhas)
{
    if (Folhas.empty())
        return;
    std::vector<qint64> SequenciaisTituloReceber;
    for (const FolhaImpressa& f : Folhas)
        SequenciaisTituloReceber.push_back(f.titulo);
    std::set<qint64> marcados;
    try {
        TQuery marca;
        marca.SetDatabaseName(QStringLiteral("Data_Base"));
        // The three arrays are unnested side by side into one row per sheet, so they must have the
        // same length and order. The test on 'G' in the UPDATE itself decides which titles count:
        // one that another session changed since LeDuplicatas is not updated, not returned by
        // MARCADOS, and gets no sheet record.
        marca.SQL().SetText(QStringLiteral("WITH MARCADOS AS (\n"
                                           "UPDATE ZORVA_FIN.TITULO_RECEBER T SET situacao_duplicata = 'I'\n"
                                           "  FROM UNNEST(CAST(:titulos AS numeric[]), CAST(:valores AS numeric[]),\n"
                                           "              CAST(:vencimentos AS date[])) AS N(TITULO, VALOR, VENCIMENTO)\n"
                                           " WHERE T.sequencial_titulo_receber = N.TITULO\n"
                                           "   AND T.situacao_duplicata = 'G'\n"
                                           "RETURNING N.TITULO, N.VALOR, N.VENCIMENTO)")
                            + GravaPrimeirasFolhas(DocumentoImpresso::Duplicata));
        marca.ParamByName(QStringLiteral("titulos")).SetValue(ListaDeChaves(SequenciaisTituloReceber));
        marca.ParamByName(QStringLiteral("valores")).SetValue(ValoresDasFolhas(Folhas));
        marca.ParamByName(QStringLiteral("vencimentos")).SetValue(VencimentosDasFolhas(Folhas));
        marcados = ChavesAlteradas(marca);
    } catch (const std::exception& e) {
        // A failure of the statement is told apart from single titles being refused: here no bill
        // was marked, so every sheet of this run is void and the bills remain to be printed.
        throw Exception(QStringLiteral("As duplicatas foram impressas, mas não puderam ser marcadas como impressas (%1). "
                                       "Nenhuma duplicata foi marcada! As folhas impressas nesta vez não ficaram registradas: inutilize-as; a "
                                       "próxima impressão as imprime de novo.")
                            .arg(MensagemDe(e).trimmed()));
    }
    QStringList alterados;
    // What was asked for minus what came back gives the refused titles: with 11, 12 and 13 sent
    // and 11 and 13 returned, 12 is named. ChavesAlteradas has committed its unit by then, so this
    // exception does not by itself undo the marks of 11 and 13.
    for (qint64 t : SequenciaisTituloReceber)
        if (!marcados.count(t))
            alterados << QString::number(t);
    if (!alterados.isEmpty())
        throw Exception(QStringLiteral("Título(s) %1 alterado(s) por outro usuário: a duplicata não foi marcada como impressa. "
                                       "As folhas impressas para eles não valem: inutilize-as.")
                            .arg(alterados.join(QStringLiteral(", "))));
}

void AvisaEnvio(const TRDprint& Impressora, const QString& Documentos)
{
    // The printer object words the notice, since it knows where the job went; an empty answer
    // means there is nothing to tell and no box appears.
    const QString aviso = Impressora.AvisoDeEnvio(Documentos);
    if (!aviso.isEmpty())
        MessageDlg(aviso, TMsgDlgType::Information, mbOK);
}

bool ConfirmaReimpressao(const TRDprint& Impressora, const QString& Pergunta)
{
    // A host that sets this callback answers in place of the clerk, and no dialog opens; that lets
    // a print run without anyone at the screen.
    if (Impressora.AoPerguntarReimpressao)
        return Impressora.AoPerguntarReimpressao(Pergunta);
    return MessageDlgPadrao(Pergunta, TMsgDlgType::Confirmation, mbYesNo, mbNo) == mrYes;
}

void AvisaVisualizacao(const TRDprint& Impressora, const QString& Texto)
{
    // Callers may call this whenever a job was not taken: it stays silent unless the job was in
    // fact shown on the screen.
    if (Impressora.Visualizado())
        MessageDlg(Texto, TMsgDlgType::Information, mbOK);
}

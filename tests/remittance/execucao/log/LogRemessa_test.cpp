/*
 * Exercises the remittance log against a PostgreSQL test database, from writing a row to the ink
 * of the printed report. The fixture points db_ at host_, while other_ acts as an independent
 * session that sees only what has been committed. Log rows are expected to belong to the session
 * db_ currently holds, so several tests swap its handle to change which log is read. The first
 * tests cover durability, isolation between sessions and failed writes; the last ones read the
 * prepared page, first as text lines and then as measured rectangles.
 */
#include "platform/db/Query.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRep.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/U_Log_Remessa.h"
#include "remittance/execucao/U_Relatorio_Log_Remessa_Pagfor.h"
#include "QtPrinters.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// The host's session on "Data_Base", and a second workstation's session.
class LogRemessa : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = testdb::connect();
        other_ = testdb::connect();
        db_.SetHandle(host_);
        // Seeded through other_ with no transaction open, so host_ and the log's connection can
        // see the rows. Supplier 5 owns titles 10 and 11, which the report tests expect by name;
        // the conflict clauses let every test repeat the seed.
        testdb::exec(other_,
                     "INSERT INTO zorva_mat.fornecedor VALUES (5, 'Ferragens Boa Vista Ltda') ON CONFLICT DO NOTHING;"
                     "INSERT INTO zorva_fin.titulo_pagar VALUES (10, 'NF-123/1', 5, 1) ON CONFLICT DO NOTHING;"
                     "INSERT INTO zorva_fin.titulo_pagar VALUES (11, 'NF-124/1', 5, 1) ON CONFLICT DO NOTHING;");
    }
    void TearDown() override
    {
        // The order matters: the log's connection is closed while db_ still has its session, then
        // db_ lets go of the handle, and only then are the raw connections freed, so db_ never
        // points at a finished connection.
        FechaConexaoLogRemessa();
        db_.SetHandle(nullptr);
        PQfinish(host_);
        PQfinish(other_);
    }

    // Rows of the host session, as another connection sees them (committed only).
    int committedRows()
    {
        // The session key has to be asked on host_, because the count below runs on other_ and
        // needs the key of the session being observed. It is copied to a string since PQclear
        // frees the result's memory.
        PGresult* s = PQexec(host_, "select zorva.sessao_atual()");
        const std::string sessao = PQgetvalue(s, 0, 0);
        PQclear(s);
        const char* values[] = {sessao.c_str()};
        PGresult* r = PQexecParams(other_, "select count(*) from zorva_fin.log_remessa_pagfor_dados where sessao = $1",
                                   1, nullptr, values, nullptr, nullptr, 0);
        const int n = atoi(PQgetvalue(r, 0, 0));
        PQclear(r);
        return n;
    }

    // Reads the first column of the first row as an integer. A failed query gives -1, which no
    // count can equal, so the calling expectation fails. The query must return at least one row,
    // as count(*) does.
    int scalar(PGconn* conn, const char* sql)
    {
        PGresult* r = PQexec(conn, sql);
        const int n = PQresultStatus(r) == PGRES_TUPLES_OK ? atoi(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        return n;
    }

    PGconn* host_ = nullptr;
    PGconn* other_ = nullptr;
    BaseDaBiblioteca db_;
};

}  // namespace

TEST_F(LogRemessa, RowsAreDurableAtOnceAndLeaveTheHostsWorkAlone)
{
    // The open transaction with supplier 77 pending is the point of the test: the log rows must
    // commit while this work stays uncommitted, which takes a connection other than the host's.
    db_.StartTransaction();
    db_.Execute("INSERT INTO zorva_mat.fornecedor VALUES (77, 'Pendente do host')");
    GravaLogRemessa("Título já está liquidado!", 10, 5);
    GravaLogRemessa("Modalidade de pagamento inválida ou não preenchida!", 0, 3);
    EXPECT_EQ(committedRows(), 2) << "each row is committed as it is written";
    EXPECT_EQ(scalar(other_, "select count(*) from zorva_mat.fornecedor where codigo_fornecedor = 77"), 0)
        << "the host's pending work is not committed with the log";
    EXPECT_TRUE(ExisteLogRemessa());
    db_.Rollback();
    EXPECT_EQ(committedRows(), 2) << "an abandoned run keeps its rows";
    EXPECT_TRUE(ExisteLogRemessa());
}

TEST_F(LogRemessa, CheckAndClearingSeeOnlyThisSession)
{
    // The insert names no session, so the row falls to the session that runs it, here other_. The
    // same table read from host_ must then look empty.
    testdb::exec(other_, "INSERT INTO zorva_fin.log_remessa_pagfor (sequencial_titulo_pagar, codigo_fornecedor, observacao)"
                         " VALUES (11, 5, 'De outra estação')");
    EXPECT_FALSE(ExisteLogRemessa());
    GravaLogRemessa("Título já está liquidado!", 10, 5);
    EXPECT_TRUE(ExisteLogRemessa());
    LimpaLogRemessa();
    EXPECT_FALSE(ExisteLogRemessa());
    EXPECT_EQ(scalar(other_, "select count(*) from zorva_fin.log_remessa_pagfor"), 1)
        << "the other workstation's row stays";
}

TEST_F(LogRemessa, FailedInsertRaisesAndKeepsEarlierRows)
{
    GravaLogRemessa("Título já está liquidado!", 10, 5);
    // A message of 501 characters is expected to be refused by the database, and the refusal must
    // reach the caller as an exception. The first row was committed on its own, so it survives,
    // and the log must remain usable for the check afterwards.
    EXPECT_THROW(GravaLogRemessa(QString(501, u'x'), 10, 5), EDatabaseError);
    EXPECT_EQ(committedRows(), 1);
    EXPECT_TRUE(ExisteLogRemessa());
}

TEST_F(LogRemessa, ANewHostSessionStartsWithItsOwnLog)
{
    GravaLogRemessa("Título já está liquidado!", 10, 5);
    ASSERT_TRUE(ExisteLogRemessa());
    PGconn* next = testdb::connect();
    db_.SetHandle(next);
    EXPECT_FALSE(ExisteLogRemessa());
    // Going back to the first session must find its row again, so the log follows the handle. It
    // also takes db_ off next before that connection is finished.
    db_.SetHandle(host_);
    EXPECT_TRUE(ExisteLogRemessa());
    PQfinish(next);
}

// A workstation's login, not a superuser: the log's connection reads and clears
// the rows of the host session it took over, and of no other.
TEST_F(LogRemessa, AWorkstationsLogReachesItsCheckReportAndClearing)
{
    PGconn* estacao = testdb::connectWorkstation();
    PGconn* vizinha = testdb::connectWorkstation();
    testdb::exec(vizinha, "INSERT INTO zorva_fin.log_remessa_pagfor (sequencial_titulo_pagar, codigo_fornecedor, observacao)"
                          " VALUES (11, 5, 'De outra estação')");
    db_.SetHandle(estacao);
    db_.StartTransaction();
    GravaLogRemessa("Título já está liquidado!", 10, 5);
    EXPECT_TRUE(ExisteLogRemessa());
    // Counts without a session filter although vizinha has a row in the same table, so a result of
    // 1 also shows that the neighbour's row is hidden from this login.
    EXPECT_EQ(scalar(estacao, "select count(*) from zorva_fin.log_remessa_pagfor"), 1)
        << "the host session reads what its log connection wrote";

    ScriptedDialogs dialogs;
    QStringList lines;
    // Queued before the report is shown, as the preview is modal and its page can only be read
    // while it is up. If the window is not a one-page preview, lines stays empty and the first
    // expectation on it fails.
    dialogs.modalScripts.push_back([&](QWidget* w) {
        if (auto* preview = dynamic_cast<TQRPreview*>(w); preview && preview->Viewer()->PageCount() == 1)
            lines = preview->Viewer()->Document()->Pages[0].Lines();
        return int(mrOk);
    });
    ExibeRelatorioLogRemessa("Comércio de Ferragens Exemplo Ltda", "7", "05/03/2024");
    EXPECT_TRUE(lines.contains("10 NF-123/1 5 Ferragens Boa Vista Ltda Título já está liquidado!")) << lines.join('|').toStdString();
    EXPECT_FALSE(lines.join('|').contains("De outra estação"));

    LimpaLogRemessa();
    EXPECT_FALSE(ExisteLogRemessa());
    db_.Rollback();
    EXPECT_EQ(scalar(vizinha, "select count(*) from zorva_fin.log_remessa_pagfor"), 1)
        << "the other workstation's row stays";
    // Closes the log's connection before its workstation session is finished. TearDown calls this
    // again, so a second call must cope with nothing being open.
    FechaConexaoLogRemessa();
    db_.SetHandle(host_);
    PQfinish(estacao);
    PQfinish(vizinha);
}

TEST_F(LogRemessa, ReportListsTheRowsUnderTheBatchHeadings)
{
    // The titles go in as 10, 11, 0, 10, an order that no sort by title number would give, so the
    // listing proves that rows print as written.
    GravaLogRemessa("Título já está liquidado!", 10, 5);
    GravaLogRemessa("CNPJ 11.222.333/0001-00 está inválido!", 11, 5);
    GravaLogRemessa("Modalidade de pagamento inválida ou não preenchida!", 0, 3);
    GravaLogRemessa("Modalidade de pagamento inválida ou não preenchida!", 10, 5);
    testdb::exec(other_, "INSERT INTO zorva_fin.log_remessa_pagfor (sequencial_titulo_pagar, codigo_fornecedor, observacao)"
                         " VALUES (11, 5, 'De outra estação')");

    ScriptedDialogs dialogs;
    QStringList lines;
    QString shot;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* preview = dynamic_cast<TQRPreview*>(w);
        EXPECT_NE(preview, nullptr);
        if (preview && preview->Viewer()->PageCount() == 1) {
            lines = preview->Viewer()->Document()->Pages[0].Lines();
            if (const QByteArray dir = qgetenv("ZORVA_REPORT_SHOTS"); !dir.isEmpty()) {
                QDir().mkpath(QString::fromLocal8Bit(dir));
                preview->Viewer()->Document()->PageImage(0, 1.5).save(QString::fromLocal8Bit(dir) + "/log-remessa.png");
            }
        }
        return int(mrOk);
    });
    ExibeRelatorioLogRemessa("Comércio de Ferragens Exemplo Ltda", "7", "05/03/2024");
    ASSERT_EQ(dialogs.records.size(), 1u);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.mid(0, 5), (QStringList{
        "Inconsistências Arquivo Remessa Pag-For",
        "Empresa: Comércio de Ferragens Exemplo Ltda",
        "Número Pagamento: 7",
        "Data Pagamento: 05/03/2024",
        "Chave Título Fornecedor Observação",
    }));
    // In the order written; a transfer row has no title number and no supplier
    // name; a message too long for its column wraps onto the next line (where
    // Arial's metrics break it).
    EXPECT_EQ(lines.mid(5, 7), (QStringList{
        "10 NF-123/1 5 Ferragens Boa Vista Ltda Título já está liquidado!",
        "11 NF-124/1 5 Ferragens Boa Vista Ltda CNPJ 11.222.333/0001-00 está",
        "inválido!",
        "0 3 Modalidade de pagamento inválida ou",
        "não preenchida!",
        "10 NF-123/1 5 Ferragens Boa Vista Ltda Modalidade de pagamento inválida ou",
        "não preenchida!",
    }));
    // Five heading lines, then seven for the four rows (one fits on a line, three wrap to two: 1 +
    // 2 + 2 + 2), then the footer at index 12. The footer's middle is left unchecked; only its
    // start and end are compared.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_TRUE(lines[12].startsWith("ZORVA - Sistemas Corporativos Emissão: ")) << lines[12].toStdString();
    EXPECT_TRUE(lines[12].endsWith(" Página: 1")) << lines[12].toStdString();
}

// A text's width in report pixels, measured as the report lays it out (a font
// ten times larger on a 96 dpi page, for fractional widths).
double larguraImpressa(QFont fonte, const QString& texto)
{
    // 3780 dots per metre times 0.0254 is about 96 dots per inch. The image serves only as a
    // device for the metrics and is built once.
    static QImage pagina = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    // The font is a copy, so the caller's is untouched. Its size must be set in points, since
    // pointSizeF gives -1 for a font sized in pixels.
    fonte.setPointSizeF(fonte.pointSizeF() * 10);
    return QFontMetricsF(fonte, &pagina).horizontalAdvance(texto) / 10;
}

// The widest values the log's columns can hold stay inside the page and inside
// their own column: a long name or title number wraps, a long key is not cut.
TEST_F(LogRemessa, ReportColumnsHoldTheirWidestValuesInsideThePage)
{
    testdb::exec(other_,
                 "INSERT INTO zorva_mat.fornecedor VALUES (9999999999, 'Comércio de Ferragens, Ferramentas, Tintas e "
                 "Materiais de Construção Boa Vista do Norte Ltda - EPP') ON CONFLICT DO NOTHING;"
                 "INSERT INTO zorva_fin.titulo_pagar VALUES (987654321, 'NF-0001234567/2024-A-000000001', 9999999999, 1)"
                 " ON CONFLICT DO NOTHING;");
    // The supplier code 9999999999 does not fit in 32 bits, so this also requires the code to keep
    // its full width from the call to the page.
    GravaLogRemessa("Modalidade de pagamento inválida ou não preenchida!", 987654321, 9999999999);

    TF_Relatorio_Log_Remessa_Pagfor rep;
    rep.QRLabel2->Caption = QStringLiteral("Empresa: Comércio de Ferragens Exemplo Ltda");
    rep.Q_Relatorio->Open();
    const TReportPage& page = rep.Prepare().Pages[0];
    if (const QByteArray dir = qgetenv("ZORVA_REPORT_SHOTS"); !dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        rep.Document().PageImage(0, 1.5).save(QString::fromLocal8Bit(dir) + "/log-remessa-largo.png");
    }
    // Taken from the left margin but applied to both sides of the page below, with half a pixel of
    // tolerance for rounding.
    const double margem = rep.Page.LeftMargin * kReportPixelsPerMm;
    std::vector<QRectF> linha;  // what the detail row prints
    for (const TReportOp& op : page.ops) {
        if (op.kind != TReportOp::Text || op.lines.isEmpty())
            continue;
        // Wrapped lines are joined so that a value can be recognised by its beginning, wherever
        // the wrap fell.
        const QString texto = op.lines.join(' ');
        double largura = 0;
        for (const QString& l : op.lines)
            largura = std::max(largura, larguraImpressa(op.font, l));
        // Where the text's ink goes, from its alignment in its box.
        const double esquerda = op.alignment & Qt::AlignRight ? op.rect.right() - largura
                                : op.alignment & Qt::AlignHCenter ? op.rect.center().x() - largura / 2
                                                                  : op.rect.left();
        // For a box from 100 to 200 and text 30 wide, the ink starts at 170 when right-aligned,
        // 135 when centred and 100 otherwise. Its height is that of the lines actually laid out,
        // which may exceed the box.
        QRectF tinta(esquerda, op.rect.top(), largura, op.lines.size() * op.lineHeight);
        EXPECT_GE(tinta.left(), margem - 0.5) << texto.toStdString();
        EXPECT_LE(tinta.right(), page.size.width() - margem + 0.5) << texto.toStdString();
        if (op.clip.isValid()) {
            EXPECT_TRUE(op.clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(tinta)) << texto.toStdString() << " is cut";
        }
        // One beginning for each column of the detail row. Only the two numeric keys have ten
        // characters or fewer, so the single-line check applies to them and the longer texts may
        // wrap.
        for (const char* valor : {"987654321", "NF-00012345", "9999999999", "Comércio de Ferragens,", "Modalidade"})
            if (texto.startsWith(QString::fromUtf8(valor))) {
                linha.push_back(tinta);
                if (texto.size() <= 10) {
                    EXPECT_EQ(op.lines.size(), 1) << texto.toStdString() << ": a key of ten digits on one line";
                }
            }
    }
    // A column that is missing or matched twice stops the test here, before the pairs are
    // compared.
    ASSERT_EQ(linha.size(), 5u);
    // Compares each pair once, ten in all for five columns. Rectangles that merely share an edge
    // do not count as intersecting.
    for (size_t i = 0; i < linha.size(); ++i)
        for (size_t j = i + 1; j < linha.size(); ++j)
            EXPECT_FALSE(linha[i].intersects(linha[j])) << "columns " << i << " and " << j << " run into each other";
}

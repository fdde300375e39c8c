/*
 * Prepares two report classes against a PostgreSQL connection and an empty in-memory data set, and
 * checks the company logo, the header and footer lines and what prints without rows. The fixture
 * connects before each test and stores a generated logo for company 1. The test then selects the
 * session's company, prepares a report and reads the resulting document.
 */
#include "framework/U_Relatorio_Default.h"
#include "framework/U_Relatorio_Default5.h"
#include "platform/db/Query.h"
#include "QtPrinters.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

class RelatorioDefault : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn_ = testdb::connect();
        // db_ works on the same connection as conn_, so a company chosen with empresa() applies to
        // its session too.
        db_.SetHandle(conn_);
        // The width of 30 is how the tests recognise this picture later.
        QImage logo(30, 10, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        logo.save(&buffer, "PNG");
        // Rows left by an earlier run are kept instead of failing the insert.
        testdb::exec(conn_, "INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Com Logo'), (2, 'Sem Logo')"
                            " ON CONFLICT DO NOTHING");
        db_.Execute("UPDATE zorva_fis.empresa SET logotipo = decode('" + QString::fromLatin1(png.toHex()) +
                    "', 'hex') WHERE codigo_empresa = 1");
    }
    void TearDown() override
    {
        // The handle is taken from db_ before PQfinish, which would otherwise leave it holding a
        // closed connection.
        db_.SetHandle(nullptr);
        PQfinish(conn_);
    }
    void empresa(int codigo)
    {
        testdb::exec(conn_, "select zorva.pkg_zorva__set_empresa(" + std::to_string(codigo) + ")");
    }
    // Counts image operations on the first page only; at() throws if the document has no pages.
    static int images(const TReportDocument& doc)
    {
        int n = 0;
        for (const TReportOp& op : doc.Pages.at(0).ops)
            n += op.kind == TReportOp::Image ? 1 : 0;
        return n;
    }
    PGconn* conn_ = nullptr;
    BaseDaBiblioteca db_;
};

}  // namespace

TEST_F(RelatorioDefault, LoadsTheCompanyLogoOncePerReport)
{
    empresa(1);
    TF_Relatorio_Default rep;
    rep.QRLabel1->Caption = "Relação de Títulos";
    const TReportDocument& doc = rep.Prepare();
    EXPECT_EQ(rep.QRImage1->Tag, 1);
    EXPECT_EQ(rep.QRImage1->Picture.width(), 30);
    EXPECT_EQ(images(doc), 1);
    // Lines are taken before the next Prepare, since doc only refers to the report's document.
    const QStringList lines = doc.Pages[0].Lines();
    EXPECT_EQ(lines.first(), "Relação de Títulos");
    EXPECT_TRUE(lines.last().startsWith("ZORVA - Sistemas Corporativos Emissão: ")) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().endsWith("Página: 1")) << lines.last().toStdString();

    // Loaded already: a company change does not reach this report.
    empresa(2);
    rep.Prepare();
    EXPECT_EQ(rep.QRImage1->Picture.width(), 30);

    TF_Relatorio_Default5 rep5;
    rep5.Prepare();
    EXPECT_TRUE(rep5.QRImage1->Picture.isNull()) << "a company without a logo prints an empty logo area";
    // Tag is 1 here as well, so it marks that the logo was looked up, not that one was found.
    EXPECT_EQ(rep5.QRImage1->Tag, 1);
}

TEST_F(RelatorioDefault, EmptyDataPrintsOnlyTheLaterFrame)
{
    TMemDataSet ds;
    ds.AddFieldDef("X", TFieldType::String, 10);
    ds.Open();
    TF_Relatorio_Default rep;
    // The data set is open but has no rows: the first report then makes no page at all, the second
    // still prints one.
    rep.SetDataSet(&ds);
    EXPECT_EQ(rep.Prepare().PageCount(), 0);
    TF_Relatorio_Default5 rep5;
    rep5.SetDataSet(&ds);
    ASSERT_EQ(rep5.Prepare().PageCount(), 1);
    EXPECT_EQ(rep5.ReportTitle, "Visualização");
    EXPECT_TRUE(rep5.Document().Pages[0].Lines().last().startsWith(" ZORVA - Sistemas Corporativos"));
}

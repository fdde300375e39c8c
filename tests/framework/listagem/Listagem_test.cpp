/*
 * Builds column reports from an in-memory table and checks what lands on the bands and on the
 * prepared pages. A dataset filled by fill goes into a column description made by grade,
 * CriaRelatorio turns that into heading and detail labels, and Prepare lays them out as pages
 * whose text lines or drawing operations are compared. Labels can be inspected straight after
 * CriaRelatorio, but page contents exist only after Prepare. TF_Listagem and TF_Listagem5 treat
 * hidden columns and alignment differently, so some tests run both and others pin down one of
 * them.
 */
#include "framework/U_Listagem.h"
#include "framework/U_Listagem5.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "QtPrinters.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Rows of (CODIGO integer, NOME text, VALOR fixed point, DATA date-time).
void fill(TMemDataSet& ds, int rows)
{
    // The fields are defined before Open, and the rows are appended only once the dataset is open.
    ds.AddFieldDef("CODIGO", TFieldType::LargeInt);
    ds.AddFieldDef("NOME", TFieldType::String, 60);
    ds.AddFieldDef("VALOR", TFieldType::BCD);
    ds.AddFieldDef("DATA", TFieldType::DateTime);
    ds.AddFieldDef("ATIVO", TFieldType::Boolean);
    ds.AddFieldDef("SITUACAO", TFieldType::String, 1);
    ds.AddFieldDef("VENCIMENTO", TFieldType::Date);
    ds.FieldAttributes("VALOR").DisplayFormat = "#,##0.00";
    ds.Open();
    for (int i = 1; i <= rows; ++i) {
        ds.Append();
        ds.FieldByName("CODIGO")->SetAsInteger(i);
        ds.FieldByName("NOME")->SetAsString(QStringLiteral("Fornecedor %1").arg(i));
        // Row i holds i * 1000 + 0.5, so row 1 prints as 1.000,50 and shows both the thousands and
        // the decimal separator.
        ds.FieldByName("VALOR")->SetAsCurrency(Currency::fromInteger(i * 1000) + Currency::fromString("0.5"));
        // Odd rows are true here and "S" in SITUACAO, even rows false and "N", so both kinds of
        // yes/no field must print the same word on a row.
        ds.FieldByName("ATIVO")->SetAsBoolean(i % 2 == 1);
        ds.FieldByName("SITUACAO")->SetAsString(i % 2 == 1 ? "S" : "N");
        // i % 28 + 1 stays within 1 to 28, so the date is valid for whatever number of rows: row
        // 27 gives day 28 and row 28 starts again at day 1.
        ds.FieldByName("VENCIMENTO")->SetValue(Variant(QDate(2024, 4, i % 28 + 1)));
        ds.FieldByName("DATA")->SetAsDateTime(QDateTime(QDate(2024, 3, i % 28 + 1), QTime(0, 0)));
        ds.Post();
    }
    // Appending leaves the cursor on the last row; the caller gets the dataset back at row 1.
    ds.First();
}

// Gives four columns, with traps built in: "Oculta" is marked not visible, and "Valor" has a
// centred title over a right-aligned value, so a report that mixes up the two alignments is
// caught. larguraNome lets a test choose how close the visible columns come to the page width, 60
// + larguraNome + 100.
TGradeListagem grade(TDataSet* ds, TTipoGrade tipo, int larguraNome = 200)
{
    TGradeListagem g;
    g.Tipo = tipo;
    g.DataSet = ds;
    g.Colunas = {
        {"Código", 60, "CODIGO", true, Qt::AlignRight, Qt::AlignRight},
        {"Nome", larguraNome, "NOME", true, Qt::AlignLeft, Qt::AlignLeft},
        {"Oculta", 50, "DATA", false, Qt::AlignLeft, Qt::AlignLeft},
        {"Valor", 100, "VALOR", true, Qt::AlignHCenter, Qt::AlignRight},
    };
    return g;
}

// Reads the captions in the order of the band's items. The result of the cast is used unchecked,
// so the band may hold only TQRLabel items.
QStringList captions(const TQRBand* band)
{
    QStringList out;
    for (const TQRPrintable* item : band->Items())
        out << dynamic_cast<const TQRLabel*>(item)->Caption;
    return out;
}

}  // namespace

TEST(Listagem, ListsTheVisibleColumnsOfAGridOverTwoPages)
{
    TMemDataSet ds;
    fill(ds, 80);
    ScriptedDialogs dialogs;
    TF_Listagem rep;
    rep.CriaRelatorio(grade(&ds, TTipoGrade::DataGrid));
    // The title is set after CriaRelatorio and before Prepare, and must appear as the first line
    // of both pages.
    rep.QRLabel1->Caption = "Relação de Fornecedores";
    // "Oculta" is absent: this report leaves out columns that are not visible.
    EXPECT_EQ(captions(rep.ColumnHeaderBand1), (QStringList{"Código", "Nome", "Valor"}));
    const auto& items = rep.ColumnHeaderBand1->Items();
    EXPECT_EQ(items[1]->Left, items[0]->Right()) << "each column after the previous one";
    EXPECT_EQ(items[2]->Alignment, Qt::AlignHCenter) << "the heading takes the title's alignment";
    EXPECT_EQ(rep.DetailBand1->Items()[2]->Alignment, Qt::AlignRight) << "the value the column's";
    EXPECT_EQ(rep.DetailBand1->Items()[2]->Left, items[2]->Left);
    EXPECT_EQ(rep.Page.Orientation, TQROrientation::Portrait);
    EXPECT_TRUE(dialogs.records.empty());

    const TReportDocument& doc = rep.Prepare();
    // An assertion that stops the test, because the loop below indexes both pages.
    ASSERT_EQ(doc.PageCount(), 2);
    // Three lines of a page are not rows: the title, the headings and the footer. The number of
    // rows is measured, not fixed, so the test does not depend on the exact row height.
    const int porPagina = int(doc.Pages[0].Lines().size()) - 3;
    for (int p = 0; p < 2; ++p) {
        const QStringList lines = doc.Pages[size_t(p)].Lines();
        EXPECT_EQ(lines[0], "Relação de Fornecedores");
        EXPECT_EQ(lines[1], "Código Nome Valor");
        EXPECT_TRUE(lines.last().startsWith("ZORVA - Sistemas Corporativos Emissão: ")) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Página: %1").arg(p + 1))) << lines.last().toStdString();
    }
    EXPECT_EQ(doc.Pages[0].Lines()[2], "1 Fornecedor 1 1.000,50");
    // Page 2 must go on with the very next row. If page 1 held 50 rows, the line would be "51
    // Fornecedor 51 51.000,50", since arg replaces each %1.
    EXPECT_EQ(doc.Pages[1].Lines()[2], QStringLiteral("%1 Fornecedor %1 %1.000,50").arg(porPagina + 1));
    // Together with the check above, this shows that no row is lost or printed twice at the page
    // break.
    EXPECT_EQ(int(doc.Pages[1].Lines().size()) - 3, 80 - porPagina);
    // An image of the first page is saved only when the environment variable names a directory;
    // otherwise the test writes no file.
    if (const QByteArray dir = qgetenv("ZORVA_REPORT_SHOTS"); !dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        doc.PageImage(0, 1.5).save(QString::fromLocal8Bit(dir) + "/listagem.png");
    }
}

TEST(Listagem, TurnsToLandscapeOnceAndTellsOfColumnsLeftOut)
{
    TMemDataSet ds;
    fill(ds, 3);
    ScriptedDialogs dialogs;
    TF_Listagem rep;
    // Taken before CriaRelatorio, which moves the label when it turns the page.
    const double emissao = rep.QRLabel5->Left;
    TGradeListagem g = grade(&ds, TTipoGrade::DataGrid, 500);  // 60 + 500 + 100 fits portrait...
    // The running width goes from 660 to 960, too much for portrait but not for landscape.
    // "Demais" would make it 1160 and is refused, while "Estreita" brings it only to 1020 and is
    // still accepted. A refused column therefore takes no space and does not end the search for
    // others that fit.
    g.Colunas.push_back({"Larga", 300, "NOME", true, Qt::AlignLeft, Qt::AlignLeft});   // ...this turns the page
    g.Colunas.push_back({"Demais", 200, "NOME", true, Qt::AlignLeft, Qt::AlignLeft});  // left out
    g.Colunas.push_back({"Estreita", 60, "CODIGO", true, Qt::AlignLeft, Qt::AlignLeft});  // still fits
    rep.CriaRelatorio(g);
    EXPECT_EQ(rep.Page.Orientation, TQROrientation::Landscape);
    // The casts give both pointers the common base type that the initializer list needs. Both
    // footer items must still end inside the band after the turn.
    for (const TQRPrintable* item : {static_cast<TQRPrintable*>(rep.QRLabel5), static_cast<TQRPrintable*>(rep.QRSysData2)})
        EXPECT_LE(item->Right(), rep.QRBand4->Width());
    // "Demais" overflows as well, when the page is already landscape; a second turn would shift
    // the label by another 328.
    EXPECT_EQ(rep.QRLabel5->Left, emissao + 328) << "moved once";
    EXPECT_EQ(captions(rep.ColumnHeaderBand1), (QStringList{"Código", "Nome", "Valor", "Larga", "Estreita"}));
    EXPECT_EQ(rep.DetailBand1->Items().size(), 5u);
    EXPECT_EQ(rep.ColunasOmitidas(), QStringList{"Demais"});
    // One message for the one column left out; turning the page by itself is not reported.
    EXPECT_EQ(dialogs.messages(), QStringList{"A coluna \"Demais\" não cabe na página e não será impressa."});
    const QStringList lines = rep.Prepare().Pages[0].Lines();
    EXPECT_EQ(lines[1], "Código Nome Valor Larga Estreita");
}

TEST(Listagem, WithoutADataSetPrintsTheEmptyFrame)
{
    // The first pass checks TF_Listagem, the second TF_Listagem5.
    for (int v5 = 0; v5 < 2; ++v5) {
        std::unique_ptr<TQuickRep> rep;
        // A second, non-owning view of the report that rep owns, needed to reach the column bands;
        // it is valid only while rep holds the report.
        TListagemColunas* colunas;
        if (v5) {
            auto* l = new TF_Listagem5;
            l->CriaRelatorio(TGradeListagem{});
            colunas = l;
            rep.reset(l);
        } else {
            auto* l = new TF_Listagem;
            l->CriaRelatorio(TGradeListagem{});
            colunas = l;
            rep.reset(l);
        }
        EXPECT_TRUE(colunas->ColumnHeaderBand1->Items().empty()) << v5;
        const TReportDocument& doc = rep->Prepare();
        // Even with no rows the report yields one page, with its footer.
        ASSERT_EQ(doc.PageCount(), 1) << v5;
        EXPECT_TRUE(doc.Pages[0].Lines().last().contains("ZORVA - Sistemas Corporativos")) << v5;
    }
}

// The kind of grid decides two things in TF_Listagem5: whether the column marked not visible is
// dropped, which only the banded view does here, and whether values keep their own alignment,
// which only the data grid does here.
TEST(Listagem5, ColumnsAndAlignmentFollowTheKindOfGrid)
{
    struct Case {
        const char* name;
        TTipoGrade tipo;
        QStringList captions;
        // Alignment of Código, Nome, Oculta (date-time), Valor, Vencimento (a
        // PostgreSQL date) where listed.
        std::vector<Qt::Alignment> alinhamentos;
    };
    const Qt::Alignment L = Qt::AlignLeft, R = Qt::AlignRight;
    // In the data grid "Valor" is expected right-aligned in the heading too, although its title
    // asks for centre: headings follow the value's alignment, unlike in TF_Listagem. The two views
    // align everything right, even columns described as left.
    const Case cases[] = {
        {"data grid", TTipoGrade::DataGrid, {"Código", "Nome", "Oculta", "Valor", "Vencimento"}, {R, L, L, R, L}},
        {"table view", TTipoGrade::TableView, {"Código", "Nome", "Oculta", "Valor", "Vencimento"}, {R, R, R, R, R}},
        {"banded view", TTipoGrade::BandedView, {"Código", "Nome", "Valor", "Vencimento"}, {R, R, R, R}},
    };
    for (const Case& c : cases) {
        TMemDataSet ds;
        fill(ds, 2);
        TF_Listagem5 rep;
        TGradeListagem g = grade(&ds, c.tipo);
        // A date-only field, beside the date-time field in "Oculta", so both date types are
        // covered.
        g.Colunas.push_back({"Vencimento", 80, "VENCIMENTO", true, Qt::AlignLeft, Qt::AlignLeft});
        rep.CriaRelatorio(g);
        EXPECT_EQ(captions(rep.ColumnHeaderBand1), c.captions) << c.name;
        // Stops the test on a wrong count, because the loop indexes both bands by position.
        ASSERT_EQ(rep.DetailBand1->Items().size(), c.alinhamentos.size()) << c.name;
        for (size_t i = 0; i < c.alinhamentos.size(); ++i) {
            EXPECT_EQ(rep.ColumnHeaderBand1->Items()[i]->Alignment, c.alinhamentos[i]) << c.name << " heading " << i;
            EXPECT_EQ(rep.DetailBand1->Items()[i]->Alignment, c.alinhamentos[i]) << c.name << " value " << i;
        }
    }
}

// Every row is as tall as a line of its font with room to spare, so the next
// row's white fill never covers the bottom of its text (the comma of 13.000,50
// read as a full stop); the headings likewise.
TEST(Listagem, RowsHoldTheirText)
{
    for (int v5 = 0; v5 < 2; ++v5) {
        TMemDataSet ds;
        fill(ds, 30);
        ScriptedDialogs dialogs;
        std::unique_ptr<TQuickRep> rep;
        if (v5) {
            auto* l = new TF_Listagem5;
            l->CriaRelatorio(grade(&ds, TTipoGrade::DataGrid));
            rep.reset(l);
        } else {
            auto* l = new TF_Listagem;
            l->CriaRelatorio(grade(&ds, TTipoGrade::DataGrid));
            rep.reset(l);
        }
        const TReportPage& page = rep->Prepare().Pages[0];
        std::vector<double> tops;
        double lineHeight = 0;
        for (const TReportOp& op : page.ops) {
            if (op.kind != TReportOp::Text || op.lines.isEmpty())
                continue;
            // The text's bottom edge is worked out from its line count: two lines of height 15
            // starting at 100 end at 130. A valid clip rectangle must reach at least that far.
            const double bottom = op.rect.top() + op.lines.size() * op.lineHeight;
            if (op.clip.isValid())
                EXPECT_GE(op.clip.bottom(), bottom) << v5 << ": " << op.lines.join(' ').toStdString() << " is cut";
            // Nothing drawn after the text (the next band's fill) starts above its bottom.
            if (op.lines.first().startsWith("Fornecedor") || op.lines.first() == "Nome") {
                // One top per printed row, plus the heading's, taken from the name column alone so
                // that each row counts once.
                tops.push_back(op.rect.top());
                lineHeight = op.lineHeight;
            }
        }
        // Guards against an empty pass: with too few tops the loops below would check next to
        // nothing.
        ASSERT_GE(tops.size(), 10u) << v5;
        for (size_t i = 1; i < tops.size(); ++i)
            EXPECT_GE(tops[i] - tops[i - 1], lineHeight + 1) << v5 << ": row " << i;
        // A filled rectangle may start exactly at a text's top or bottom, but not between them.
        // With a top of 100 and a line height of 15, a start between 100.01 and 114.99 fails; the
        // 0.01 absorbs rounding.
        for (const TReportOp& op : page.ops)
            if (op.kind == TReportOp::Rect && op.fill.isValid())
                for (double top : tops)
                    EXPECT_FALSE(op.rect.top() > top + 0.01 && op.rect.top() < top + lineHeight - 0.01)
                        << v5 << ": a fill at " << op.rect.top() << " covers the text at " << top;
    }
}

TEST(Listagem, YesNoFieldsPrintAsWords)
{
    TMemDataSet ds;
    fill(ds, 2);
    ScriptedDialogs dialogs;
    TGradeListagem g;
    g.DataSet = &ds;
    // "Ativo" is a true boolean field and needs no more than its name. "Situação" is a text field,
    // so its column also carries the flag and the two stored values, "S" and "N", that stand for
    // yes and no.
    g.Colunas = {{"Código", 60, "CODIGO", true, Qt::AlignRight, Qt::AlignRight},
                 {"Ativo", 60, "ATIVO", true, Qt::AlignLeft, Qt::AlignLeft},
                 {"Situação", 60, "SITUACAO", true, Qt::AlignLeft, Qt::AlignLeft, true, "S", "N"}};
    TF_Listagem rep;
    rep.CriaRelatorio(g);
    const QStringList lines = rep.Prepare().Pages[0].Lines();
    EXPECT_EQ(lines[2], QStringLiteral("1 Sim Sim"));
    EXPECT_EQ(lines[3], QStringLiteral("2 Não Não"));
}

/*
 * Tests the report engine from rows to paper: an in-memory data set is filled, bands are laid out
 * over it, and Prepare turns them into a document of pages. The checks read that document as text
 * lines, as placed text operations with their rectangles, or as a rendered image, and one test
 * sends it to PDF and to a printer. Data, bands, options and hooks have to be in place before
 * Prepare. The shared frame takes 90 pixels from the page, and the expected page breaks are worked
 * out from what is left.
 */
#include "platform/db/Query.h"
#include "platform/report/QuickRep.h"
#include "zorva/errors.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace {

// A fixed print time keeps the footer text the same on each run: "05/03/2024 14:30:00".
const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 30, 0));

// Rows of (GRUPO, NOME, VALOR).
struct Row {
    const char* grupo;
    QString nome;
    const char* valor;
};

// Defines the fields, opens the data set and appends the rows in the order given. Group tests need
// rows of one group next to each other, because nothing is sorted here. The cursor is left on the
// first row.
void fill(TMemDataSet& ds, const std::vector<Row>& rows)
{
    ds.AddFieldDef("GRUPO", TFieldType::String, 10);
    ds.AddFieldDef("NOME", TFieldType::String);
    ds.AddFieldDef("VALOR", TFieldType::BCD);
    // The pattern is written with a comma for thousands and a point for decimals, but the report
    // prints Brazilian separators: 1000 comes out as "1.000,00".
    ds.FieldAttributes("VALOR").DisplayFormat = "#,##0.00";
    ds.Open();
    for (const Row& r : rows) {
        ds.Append();
        ds.FieldByName("GRUPO")->SetAsString(QString::fromUtf8(r.grupo));
        ds.FieldByName("NOME")->SetAsString(r.nome);
        ds.FieldByName("VALOR")->SetAsCurrency(Currency::fromString(QString::fromUtf8(r.valor)));
        ds.Post();
    }
    ds.First();
}

// Makes n rows in one group, each with the value 1. With n = 0 the result is empty, which the
// empty-report cases use.
std::vector<Row> numbered(int n, const char* grupo = "A")
{
    std::vector<Row> rows;
    // Numbers start at 1 and are padded to two digits, so row 1 is "Linha 01" and row 19 is "Linha
    // 19".
    for (int i = 1; i <= n; ++i)
        rows.push_back({grupo, QStringLiteral("Linha %1").arg(i, 2, 10, QChar(u'0')), "1"});
    return rows;
}

// A report frame: page header 40, column header 20, page footer 30 with "page x of y".
struct Frame {
    TQuickRep rep;
    TQRBand* header;
    TQRBand* columns;
    TQRBand* detail;
    TQRBand* footer;
    // The detail height decides how many rows a page takes: of 957 pixels of body, 100 gives 9
    // rows and the default 20 gives 47. The items added here are also found by position in later
    // tests, so their order matters: in the detail NOME is item 0, in the column header "Valor" is
    // item 1.
    explicit Frame(TDataSet* ds, double detailHeight = 20)
    {
        rep.SetDataSet(ds);
        rep.SetPrintDateTime(kWhen);
        header = rep.AddBand(TQRBandType::PageHeader);
        header->Height = 40;
        TQRLabel* title = header->AddLabel(0, 4, "Relação de Teste");
        title->AlignToBand = true;
        title->Alignment = Qt::AlignRight;
        columns = rep.AddBand(TQRBandType::ColumnHeader);
        columns->AddLabel(0, 2, "Nome");
        columns->AddLabel(300, 2, "Valor");
        detail = rep.AddBand(TQRBandType::Detail);
        detail->Height = detailHeight;
        detail->AddDBText(0, 2, 280, "NOME");
        TQRDBText* valor = detail->AddDBText(300, 2, 100, "VALOR");
        valor->Alignment = Qt::AlignRight;
        footer = rep.AddBand(TQRBandType::PageFooter);
        footer->Height = 30;
        footer->AddSysData(0, 8, TQRSysDataType::DateTime, "Emissão: ");
        // Printing "x of y" needs the total before the first page is finished, which is what makes
        // Prepare run the report twice.
        footer->AddSysData(500, 8, TQRSysDataType::PageNumberOfCount, "Página ");
    }
};

// Pages are counted from 0 here, while the printed page numbers start at 1.
QStringList pageLines(const TReportDocument& doc, int page) { return doc.Pages[size_t(page)].Lines(); }

// Only the start of a line is compared, so "Outra Linha 01" is not counted under "Linha ".
int countOf(const QStringList& lines, const QString& prefix)
{
    int n = 0;
    for (const QString& l : lines)
        n += l.startsWith(prefix) ? 1 : 0;
    return n;
}

// Writes a picture of the page for a person to look at, and only when the environment variable
// names a folder; no check depends on it.
void saveShot(const TReportDocument& doc, int page, const QString& name)
{
    const QByteArray dir = qgetenv("ZORVA_REPORT_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        doc.PageImage(page, 1.5).save(QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".png"));
    }
}

}  // namespace

TEST(QuickRep, PagesCountInTwoPassesAndFramesRepeatOnEveryPage)
{
    // Body room per page: 1047 px of paper less 60 of headers and 30 of footer: 9 rows of 100.
    TMemDataSet ds;
    fill(ds, numbered(20));
    Frame f(&ds, 100);
    const TReportDocument& doc = f.rep.Prepare();
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(f.rep.PageCount(), 3);
    // Nine rows fill 900 of the 957 pixels and a tenth does not fit, so 20 rows split into 9, 9
    // and 2.
    const int rowsPerPage[] = {9, 9, 2};
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = pageLines(doc, p);
        // Adds the whole page text to the message of a failure inside this loop.
        SCOPED_TRACE(lines.join(" / ").toStdString());
        EXPECT_EQ(lines.first(), "Relação de Teste");
        EXPECT_EQ(lines[1], "Nome Valor");
        EXPECT_EQ(countOf(lines, "Linha "), rowsPerPage[p]);
        EXPECT_EQ(lines.last(), QStringLiteral("Emissão: 05/03/2024 14:30:00 Página %1 de 3").arg(p + 1));
    }
    EXPECT_EQ(pageLines(doc, 2)[2], "Linha 19 1,00");
    saveShot(doc, 0, "layer-page1");
}

// The options touch just one page each: the header of the first and the footer of the last.
// Leaving the header out does not change the page count, because even with its 40 pixels added the
// body has 997, still nine rows of 100. With no rows, PrintIfEmpty chooses between one page
// holding the frame and no page.
TEST(QuickRep, FirstHeaderLastFooterAndEmptyData)
{
    struct Case {
        const char* name;
        int rows;
        bool firstHeader, lastFooter, printIfEmpty;
        int pages;
        bool headerOnFirst, footerOnLast;
    };
    const Case cases[] = {
        {"both on", 20, true, true, true, 3, true, true},
        {"no first header", 20, false, true, true, 3, false, true},
        {"no last footer", 20, true, false, true, 3, true, false},
        {"empty prints frame", 0, true, true, true, 1, true, true},
        {"empty prints nothing", 0, true, true, false, 0, false, false},
    };
    for (const Case& c : cases) {
        TMemDataSet ds;
        fill(ds, numbered(c.rows));
        Frame f(&ds, 100);
        f.rep.Options.FirstPageHeader = c.firstHeader;
        f.rep.Options.LastPageFooter = c.lastFooter;
        f.rep.PrintIfEmpty = c.printIfEmpty;
        const TReportDocument& doc = f.rep.Prepare();
        ASSERT_EQ(doc.PageCount(), c.pages) << c.name;
        // An empty document has no page 0 to look at.
        if (c.pages == 0)
            continue;
        EXPECT_EQ(pageLines(doc, 0).contains("Relação de Teste"), c.headerOnFirst) << c.name;
        EXPECT_EQ(pageLines(doc, c.pages - 1).last().startsWith("Emissão:"), c.footerOnLast) << c.name;
        // Page 2 must still have its header and page 1 its footer, whatever the options say about
        // the first header and the last footer.
        if (c.pages > 1) {
            EXPECT_TRUE(pageLines(doc, 1).contains("Relação de Teste")) << c.name;
            EXPECT_TRUE(pageLines(doc, 0).last().startsWith("Emissão:")) << c.name;
        }
    }
}

// Each change of GRUPO closes one group with its footer and opens the next with its header. The
// footer has to show the group that ended, so "Total A" follows Beta although the next row belongs
// to B.
TEST(QuickRep, GroupsPrintHeadersFootersAndSums)
{
    TMemDataSet ds;
    fill(ds, {{"A", "Alfa", "10"}, {"A", "Beta", "5.5"}, {"B", "Gama", "1000"}, {"B", "Delta", "0.25"},
              {"B", "Épsilon", "0.25"}, {"C", "Zeta", "-3"}});
    Frame f(&ds);
    auto* groupFooter = f.rep.AddBand(TQRBandType::GroupFooter);
    TQRGroup* group = f.rep.AddGroup("GRUPO", groupFooter);
    group->AddLabel(0, 2, "Grupo");
    group->AddDBText(60, 2, 40, "GRUPO")->AutoSize = true;
    groupFooter->AddLabel(0, 2, "Total");
    groupFooter->AddDBText(60, 2, 40, "GRUPO")->AutoSize = true;
    // An expression without a Function set adds up its DataField, as the expected totals show.
    auto* sum = new TQRExpr(groupFooter);
    sum->Left = 300;
    sum->Width = 100;
    sum->Top = 2;
    sum->DataField = "VALOR";
    // The sum starts again after each footer: 10 + 5.5 = 15.50 for A, 1000 + 0.25 + 0.25 = 1000.50
    // for B, and -3.00 for C.
    sum->ResetAfterPrint = true;
    auto* summary = f.rep.AddBand(TQRBandType::Summary);
    summary->AddLabel(0, 2, "Total geral");
    // This one is not reset, so it runs through all groups: 15.50 + 1000.50 - 3 = 1013.00.
    auto* total = new TQRExpr(summary);
    total->Left = 300;
    total->Width = 100;
    total->DataField = "VALOR";
    auto* count = new TQRExpr(summary);
    count->Left = 450;
    // Count needs no DataField; it gives the 6 rows of the data set.
    count->Function = TQRExprFunction::Count;

    const TReportDocument& doc = f.rep.Prepare();
    ASSERT_EQ(doc.PageCount(), 1);
    QStringList lines = pageLines(doc, 0);
    // Items printed side by side come out as one line, joined from left to right with blanks.
    const QStringList expected = {
        "Relação de Teste", "Nome Valor",
        "Grupo A", "Alfa 10,00", "Beta 5,50", "Total A 15,50",
        "Grupo B", "Gama 1.000,00", "Delta 0,25", "Épsilon 0,25", "Total B 1.000,50",
        "Grupo C", "Zeta -3,00", "Total C -3,00",
        "Total geral 1.013,00 6",
        "Emissão: 05/03/2024 14:30:00 Página 1 de 1",
    };
    EXPECT_EQ(lines, expected);
    saveShot(doc, 0, "layer-groups");
}

TEST(QuickRep, GroupsOnNewPagesOrKeptTogether)
{
    // 40 rows of group A leave 957 - 20 - 800 - 20 = 117 px on page 1: too little for
    // group B's header and six rows (140 px).
    std::vector<Row> rows = numbered(40, "A");
    // The B rows become "Outra Linha 01" and so on, so the two groups can be counted apart by
    // prefix.
    for (const Row& r : numbered(6, "B"))
        rows.push_back({"B", QStringLiteral("Outra %1").arg(r.nome), "1"});
    struct Case {
        const char* name;
        bool forceNewPage, keepTogether;
        int bRowsOnPage1;
    };
    // Flowing on, B's header takes 20 of the 117 pixels and the other 97 hold four rows of 20.
    // Kept together, the 140 pixels do not fit and the group moves whole; a forced new page moves
    // it without regard to room.
    const Case cases[] = {
        {"flows on", false, false, 4},
        {"kept together", false, true, 0},
        {"new page per group", true, false, 0},
    };
    for (const Case& c : cases) {
        // Data set and frame are built anew for each case, so that no option or cursor position
        // carries over.
        TMemDataSet ds;
        fill(ds, rows);
        Frame f(&ds);
        auto* groupFooter = f.rep.AddBand(TQRBandType::GroupFooter);
        groupFooter->AddLabel(0, 2, "Fim do grupo");
        TQRGroup* group = f.rep.AddGroup("GRUPO", groupFooter);
        group->AddDBText(0, 2, 60, "GRUPO");
        group->ForceNewPage = c.forceNewPage;
        group->KeepTogether = c.keepTogether;
        const TReportDocument& doc = f.rep.Prepare();
        ASSERT_EQ(doc.PageCount(), 2) << c.name;
        EXPECT_EQ(countOf(pageLines(doc, 0), "Outra "), c.bRowsOnPage1) << c.name;
        EXPECT_EQ(countOf(pageLines(doc, 1), "Outra "), 6 - c.bRowsOnPage1) << c.name;
        // Group A came first and fits, so its 40 rows stay on page 1 in all three cases.
        EXPECT_EQ(countOf(pageLines(doc, 0), "Linha "), 40) << c.name;
    }
}

TEST(QuickRep, HooksSkipBandsAndItemsChangeAtRunTime)
{
    TMemDataSet ds;
    fill(ds, {{"A", "Alfa", "1"}, {"A", "Beta", "2"}, {"A", "Gama", "3"}});
    Frame f(&ds);
    int reportPasses = 0;
    f.rep.BeforePrint = [&](TQuickRep*, bool&) { ++reportPasses; };
    TQRDBText* nome = dynamic_cast<TQRDBText*>(f.detail->Items()[0]);
    // OnPrint changes the text on its way to the page, not the field, so the band hook below still
    // compares with "Beta" and not "BETA".
    nome->OnPrint = [](TQRCustomLabel*, QString& v) { v = v.toUpper(); };
    // The hook is asked for each row while the data set stands on it, and can therefore decide by
    // the current field values. A skipped band leaves no gap: Gama comes straight after Alfa.
    f.detail->BeforePrint = [&](TQRBand*, bool& print) { print = ds.FieldByName("NOME")->AsString() != "Beta"; };
    f.columns->RemoveItem(f.columns->Items()[1]);
    // NextLeft is read after the old "Valor" label is gone, so the new one lands just behind
    // "Nome".
    f.columns->AddLabel(f.columns->NextLeft() + 10, 2, "Valor movido");

    const TReportDocument& doc = f.rep.Prepare();
    // The page count is printed, so the report ran twice.
    EXPECT_EQ(reportPasses, 2);
    const QStringList lines = pageLines(doc, 0);
    EXPECT_EQ(lines[1], "Nome Valor movido");
    EXPECT_EQ(lines[2], "ALFA 1,00");
    EXPECT_EQ(lines[3], "GAMA 3,00");

    // Refusing in the report's own hook cancels the whole document, frame included, and not just
    // the rows.
    f.rep.BeforePrint = [](TQuickRep*, bool& print) { print = false; };
    EXPECT_EQ(f.rep.Prepare().PageCount(), 0);
}

TEST(QuickRep, LongTextsWrapAndStretchTheirBand)
{
    // Forty words are 319 characters, far more than fit in the 280 pixels of the NOME column.
    const QString longText = QStringLiteral("palavra ").repeated(40).trimmed();
    TMemDataSet ds;
    fill(ds, {{"A", longText, "1"}, {"A", "Curta", "2"}});
    Frame f(&ds);
    auto* nome = dynamic_cast<TQRDBText*>(f.detail->Items()[0]);
    nome->WordWrap = true;
    nome->AutoStretch = true;
    const TReportDocument& doc = f.rep.Prepare();
    const QStringList texts = doc.Pages[0].Texts();
    // Texts gives an item back as one piece however it was wrapped, whereas Lines gives the rows
    // as seen on the page.
    ASSERT_TRUE(texts.contains(longText));  // every word printed, nothing cut
    const QStringList lines = pageLines(doc, 0);
    // The value sits at the same top as the name, so it shares a row with the first wrapped line
    // only; the following rows hold nothing but "palavra".
    const int first = int(lines.indexOf(QRegularExpression("^palavra palavra.* 1,00$")));
    ASSERT_GE(first, 0) << lines.join(" / ").toStdString();
    const int curta = int(lines.indexOf("Curta 2,00"));
    // A difference above 2 means at least two continuation lines lie between the rows. If the band
    // had not grown, "Curta" would be printed over them.
    EXPECT_GT(curta - first, 2) << "the band grew to hold the wrapped lines";
    for (int i = first + 1; i < curta; ++i)
        EXPECT_TRUE(lines[i].startsWith("palavra")) << lines[i].toStdString();
}

// Prepare walks through the rows, twice here because of the page count, and must put the caller's
// cursor back on record 3. Controls that were disabled for the walk have to be enabled again.
TEST(QuickRep, RestoresTheDataSetPosition)
{
    TMemDataSet ds;
    fill(ds, numbered(5));
    ds.SetRecNo(3);
    Frame f(&ds);
    f.rep.Prepare();
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(QuickRep, OutputIsDeterministicAndNotBlank)
{
    // Each call builds its own data set and report, so equal results cannot come from a document
    // that was kept.
    auto render = [](QStringList& text, QImage& image) {
        TMemDataSet ds;
        fill(ds, numbered(12));
        Frame f(&ds);
        f.header->AddShape(0, 36, f.header->Width(), 2, TQRShapeType::HorLine);
        f.columns->Color = QColor(192, 192, 192);
        const TReportDocument& doc = f.rep.Prepare();
        text = doc.Pages[0].Lines();
        image = doc.PageImage(0);
    };
    QStringList text1, text2;
    QImage image1, image2;
    render(text1, image1);
    render(text2, image2);
    EXPECT_EQ(text1, text2);
    EXPECT_TRUE(image1 == image2);

    int inked = 0;
    for (int y = 0; y < image1.height(); ++y)
        for (int x = 0; x < image1.width(); ++x)
            inked += image1.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    // Each pixel that is not pure white counts, soft edges of letters included.
    EXPECT_GT(inked, 2000) << "text, the rule and the grey column header are painted";
    // The paper's margins stay white.
    for (int x = 0; x < image1.width(); ++x)
        ASSERT_EQ(image1.pixel(x, 5), qRgb(255, 255, 255));
}

// The Windows fonts the reports name are drawn with their metric-compatible
// twins, whatever other fonts the machine has, so pages break the same way.
TEST(QuickRep, WindowsFontsAreDrawnWithTheirTwins)
{
    TQuickRep rep;
    TQRBand* title = rep.AddBand(TQRBandType::Title);
    title->Height = 80;
    const std::pair<const char*, const char*> casos[] = {
        {"Arial", "Liberation Sans"}, {"arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Tahoma", "DejaVu Sans"}, {"DejaVu Serif", "DejaVu Serif"}};
    double y = 0;
    for (const auto& [pedida, desenhada] : casos) {
        // The label's text is the font name it asks for; that text serves as the key when the
        // drawn font is looked up below.
        TQRLabel* l = title->AddLabel(0, y, QString::fromLatin1(pedida));
        l->Font = QFont(QString::fromLatin1(pedida), 8);
        // Six labels 12 pixels apart end at 72, inside the 80 of the band.
        y += 12;
    }
    const TReportDocument& doc = rep.Prepare();
    std::map<QString, QString> familias;
    for (const TReportOp& op : doc.Pages[0].ops)
        if (op.kind == TReportOp::Text)
            familias[op.lines.join(u' ')] = QFontInfo(op.font).family();
    // QFontInfo tells which family the system really uses, where the QFont would just repeat the
    // name asked for. "arial" shows that case does not matter, and "DejaVu Serif" that a name can
    // stand for itself.
    for (const auto& [pedida, desenhada] : casos)
        EXPECT_EQ(familias[QString::fromLatin1(pedida)], QString::fromLatin1(desenhada)) << pedida;
}

// A long title set right on its band keeps its first letter at every zoom: the
// painted run never comes out wider than the box it was laid out in.
TEST(QuickRep, ATitleIsNotCutAtAnyZoom)
{
    TQuickRep rep;
    TQRBand* title = rep.AddBand(TQRBandType::Title);
    title->Height = 40;
    TQRLabel* label = title->AddLabel(0, 8, QStringLiteral("Relação de Títulos a Pagar por Fornecedor e Vencimento"));
    label->AlignToBand = true;
    // With right alignment a run that is too wide sticks out on the left, so the first letter is
    // the one that suffers.
    label->Alignment = Qt::AlignRight;
    label->Font = QFont(QStringLiteral("Tahoma"), 14);
    const TReportDocument& doc = rep.Prepare();
    const TReportOp* op = nullptr;
    for (const TReportOp& o : doc.Pages[0].ops)
        if (o.kind == TReportOp::Text)
            op = &o;
    ASSERT_NE(op, nullptr);
    for (int percent = 50; percent <= 200; percent += 5) {
        const double zoom = percent / 100.0;
        const QImage image = doc.PageImage(0, zoom);
        // The rectangle is in unscaled page pixels and has to be multiplied by the zoom to match
        // the image.
        const QRectF box(op->rect.left() * zoom, op->rect.top() * zoom, op->rect.width() * zoom, op->rect.height() * zoom);
        int leftmost = image.width();
        // The search starts at the left edge of the paper and not at the box, so ink that spilled
        // out of the box is found too. The first dark pixel of a row is enough.
        for (int y = int(box.top()); y < int(box.bottom()); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    leftmost = std::min(leftmost, x);
                    break;
                }
        EXPECT_GT(leftmost, int(box.left())) << percent << "%: the first letter is cut by its box";
    }
}

TEST(QuickRep, WritesPdfAndPrintsOnAPrinter)
{
    QTemporaryDir dir;
    TMemDataSet ds;
    fill(ds, numbered(20));
    Frame f(&ds, 100);
    f.rep.Page.Orientation = TQROrientation::Landscape;
    const QString pdf = dir.filePath("relatorio.pdf");
    f.rep.ExportToPdf(pdf);
    // Counts the page objects in the raw PDF. The character after "/Page" is part of each pattern,
    // because the page tree's "/Type /Pages" would otherwise be counted as a page.
    auto pagesIn = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page/") +
                   bytes.count("/Type /Page "));
    };
    // The count is taken from the report and not written down, since landscape paper changes the
    // rows per page; the files must agree with it.
    const int pages = f.rep.PageCount();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pagesIn(pdf), pages);

    // An output file name makes the printer write to disk, so no real printer is needed.
    f.rep.Printer()->setOutputFileName(dir.filePath("impressora.pdf"));
    f.rep.Print();
    EXPECT_EQ(pagesIn(dir.filePath("impressora.pdf")), pages);

    // The folder does not exist, and that must reach the caller as an exception.
    EXPECT_THROW(f.rep.ExportToPdf(dir.filePath("nao/existe/x.pdf")), EInOutError);
}

namespace {

// The pages and tops where a text was placed.
std::vector<std::pair<int, double>> ondeEsta(const TReportDocument& doc, const QString& texto)
{
    std::vector<std::pair<int, double>> out;
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const TReportOp& op : doc.Pages[size_t(p)].ops)
            if (op.kind == TReportOp::Text && op.lines.contains(texto))
                out.emplace_back(p, op.rect.top());
    return out;
}

}  // namespace

TEST(QuickRep, ChildBandStaysWithItsDetailAndBlocksMoveBelowAGrowingMemo)
{
    TMemDataSet ds;
    fill(ds, numbered(3));
    TQuickRep rep;
    rep.SetDataSet(&ds);
    rep.Page.TopMargin = rep.Page.BottomMargin = 10;
    // 277 mm of body are about 1047 pixels: the third detail would fit on the
    // first page, its child would not.
    TQRBand* detail = rep.AddBand(TQRBandType::Detail);
    // Detail and child take 400 pixels together. Two pairs use 800 of the 1047, leaving 247: room
    // for the third detail, not for its child, so both go to the next page.
    detail->Height = 200;
    detail->AddDBText(300, 150, 100, QStringLiteral("NOME"));
    TQRBand* child = rep.AddChildBand(detail);
    child->Height = 200;
    child->AddDBText(0, 0, 100, QStringLiteral("NOME"));
    TQRRichText* memo = detail->AddRichText(0, 10, 200, 17);
    // Four lines do not fit in the 17 pixels given, which forces the memo to grow.
    memo->Lines = QStringLiteral("um\ndois\ntres\nquatro");
    TQRLabel* below = detail->AddLabel(0, 40, QStringLiteral("abaixo"));
    below->ShiftRelativeTo = memo;
    // Same top as "abaixo" but tied to nothing, so the distance between the two labels is exactly
    // the shift.
    TQRLabel* beside = detail->AddLabel(300, 40, QStringLiteral("ao lado"));

    const TReportDocument& doc = rep.Prepare();
    for (const char* linha : {"Linha 01", "Linha 02", "Linha 03"}) {
        const auto onde = ondeEsta(doc, QString::fromLatin1(linha));
        // Each name is printed twice, once by the detail and once by its child.
        ASSERT_EQ(onde.size(), 2u) << linha;
        EXPECT_EQ(onde[0].first, onde[1].first) << linha;
    }
    EXPECT_EQ(ondeEsta(doc, QStringLiteral("Linha 03"))[0].first, 1);
    // The block below the memo moved by as much as the memo grew; the one beside it stayed.
    const double abaixo = ondeEsta(doc, QStringLiteral("abaixo"))[0].second;
    const double lado = ondeEsta(doc, QStringLiteral("ao lado"))[0].second;
    // The memo ends up four lines high instead of 17 pixels, and the difference is the shift. The
    // line height has to be read before the memo is removed.
    EXPECT_NEAR(abaixo - lado, 4 * memo->LineHeight() - 17, 0.5);
    // Deleting the memo leaves the block unattached.
    detail->RemoveItem(memo);
    // The link must be cleared with the memo, or the label would keep pointing at an item that has
    // left the band.
    EXPECT_EQ(below->ShiftRelativeTo, nullptr);
    EXPECT_EQ(beside->ShiftRelativeTo, nullptr);
}

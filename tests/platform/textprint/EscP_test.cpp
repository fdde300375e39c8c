/*
 * Checks the ESC/P encoder and reader against each other, against stored byte files and against
 * hand-written byte strings. Round-trip tests put runs on pages, encode the job, read the bytes
 * back as positioned glyphs and compare those with glyphs computed here from the page format. The
 * remaining tests pin the exact bytes, the table selection at the start of a job, the plain
 * look-alikes for typographic signs, and the inputs that must throw. Positions are in encoder
 * units, 12 to a 10 cpi letter and 12 to a line at 6 lines per inch.
 */
#include "platform/textprint/EscP.h"

#include <zorva/errors.h>

#include <QFile>
#include <gtest/gtest.h>

using namespace textprint;

namespace {

// Reads a stored byte file from the test data folder. It uses EXPECT because gtest's ASSERT macros
// cannot be used in a function that returns a value; after a failed open the caller goes on with
// an empty array, so its own comparison is likely to fail too.
QByteArray golden(const char* name)
{
    QFile f(QStringLiteral(ZORVA_TESTDATA_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A run as it is put, and the text expected back on paper.
struct RunCase {
    // Both count from 1, and the column is measured in the page's base pitch even when the run has
    // another pitch.
    int line, column;
    const char* text;
    Pitch pitch = Pitch::Cpi10;
    bool bold = false;
    const char* printed = nullptr;  // null: the whole text
};

// One job to encode and read back. The outer vector holds the pages and the inner one the runs of
// a page, so an empty inner vector is a blank page that must survive the trip.
struct RoundTrip {
    const char* name;
    PageFormat format;
    std::vector<std::vector<RunCase>> pages;
};

// The glyphs a page must show, worked out from the layout: columns in the
// base pitch, letters advancing by their own pitch, blanks leave no glyph.
std::vector<Glyph> expectedGlyphs(const PageFormat& f, const std::vector<RunCase>& runs)
{
    std::vector<Glyph> out;
    // Width of a base column in 1/120 inch: 120 / 10 cpi = 12 and 120 / 12 cpi = 10.
    const int base = f.basePitch == Pitch::Cpi12 ? 10 : 12;
    // Line height in 1/72 inch: 72 / 8 = 9 and 72 / 6 = 12. The vertical unit therefore differs
    // from the horizontal one.
    const int line = f.linesPerInch == 8 ? 9 : 12;
    for (const RunCase& r : runs) {
        const QString text = QString::fromUtf8(r.printed ? r.printed : r.text);
        const int w = r.pitch == Pitch::Cpi10 ? 12 : r.pitch == Pitch::Cpi12 ? 10 : r.pitch == Pitch::Cpi17 ? 7 : 6;
        // Only the start of a run follows the base pitch. On a 10 cpi page a 17 cpi run at column
        // 29 starts at 28 * 12 = 336 and its second letter stands at 343, not 348. A blank adds no
        // glyph but still moves the next letter on.
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] != u' ')
                out.push_back({int((r.column - 1) * base + i * w), (r.line - 1) * line, text[i], r.pitch, r.bold});
    }
    return out;
}

// Turns the glyphs into one string, so that a failed comparison prints both lists with position,
// letter, pitch and weight.
std::string describe(const std::vector<Glyph>& glyphs)
{
    std::string s;
    for (const Glyph& g : glyphs)
        s += QStringLiteral("(%1,%2,%3,%4%5) ").arg(g.x).arg(g.y).arg(g.ch).arg(int(g.pitch)).arg(g.bold ? "b" : "").toStdString();
    return s;
}

// Puts glyphs in reading order, because the cases may give runs in another order than the paper
// shows them. The argument is a copy, so the caller's list keeps its order.
std::vector<Glyph> sorted(std::vector<Glyph> g)
{
    std::sort(g.begin(), g.end(), [](const Glyph& a, const Glyph& b) {
        return std::tie(a.y, a.x, a.bold) < std::tie(b.y, b.x, b.bold);
    });
    return g;
}

}  // namespace

TEST(EscP, EncodedPagesReadBackAtTheirLinesColumnsPitchesAndWeights)
{
    // The fields are lines, columns, lines per inch and base pitch. The cut-off case below rests
    // on them: 82 columns of 12 units make 984, a run at column 20 starts at 228, and the 756
    // units left hold 63 letters of 12. At column 82 only 12 units are left, which is room for one
    // 7-unit letter.
    const PageFormat tenCpi{24, 82, 6, Pitch::Cpi10};
    const PageFormat twelveCpi{24, 82, 6, Pitch::Cpi12};
    const PageFormat eightLpi{32, 82, 8, Pitch::Cpi12};
    const RoundTrip cases[] = {
        {"every pitch and bold", tenCpi,
         {{{1, 1, "dez"}, {2, 1, "doze", Pitch::Cpi12}, {3, 1, "dezessete", Pitch::Cpi17}, {4, 1, "vinte", Pitch::Cpi20},
           {5, 67, "15/12/2026", Pitch::Cpi12, true}}}},
        {"positions after a pitch change on one line", tenCpi,
         {{{11, 29, "000123", Pitch::Cpi17}, {11, 38, "R$"}, {11, 41, "1.234,56"}, {11, 53, "000123", Pitch::Cpi17},
           {11, 62, "C/Apresen.", Pitch::Cpi12}}}},
        {"runs given out of order", twelveCpi, {{{9, 70, "fim"}, {9, 1, "início"}, {2, 5, "antes"}}}},
        {"form feeds between pages, an empty page kept", tenCpi,
         {{{1, 1, "página 1"}}, {}, {{24, 1, "última linha da página 3"}}}},
        {"8 lines per inch", eightLpi, {{{1, 1, "primeira"}, {32, 3, "trigésima segunda", Pitch::Cpi20}}}},
        {"a run past the edge is printed up to it", tenCpi,
         {{{7, 20, "0123456789012345678901234567890123456789012345678901234567890123456789", Pitch::Cpi10, false,
            "012345678901234567890123456789012345678901234567890123456789012"},
           {17, 77, "SP ", Pitch::Cpi17, false, "SP "},
           {18, 82, "12345", Pitch::Cpi17, false, "1"}}}},
    };
    for (const RoundTrip& c : cases) {
        Job job;
        job.format = c.format;
        for (const auto& runs : c.pages) {
            Page p;
            for (const RunCase& r : runs)
                p.runs.push_back({r.line, r.column, QString::fromUtf8(r.text), r.pitch, r.bold});
            job.pages.push_back(p);
        }
        const QByteArray bytes = encodeEscP(job, CodePage());
        const auto pages = readEscP(bytes, CodePage(), PaperSize::of(c.format));
        // Fatal, because the loop below indexes the expected pages by the pages that were read. It
        // also ends the test, so the later cases do not run.
        ASSERT_EQ(pages.size(), c.pages.size()) << c.name;
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].width, c.format.width()) << c.name << " page " << i + 1;
            EXPECT_EQ(pages[i].height, c.format.height()) << c.name << " page " << i + 1;
            const auto expected = sorted(expectedGlyphs(c.format, c.pages[i]));
            const auto got = sorted(pages[i].glyphs);
            EXPECT_EQ(describe(got), describe(expected)) << c.name << " page " << i + 1;
        }
        EXPECT_FALSE(bytes.contains("\n\x0C")) << c.name << ": a line feed before a form feed skips a form";
    }
}

// Compares whole jobs with stored bytes, which catches changes that a round trip would hide when
// encoder and reader change together. Both sides are shown as spaced hex, so a difference can be
// read in the failure message.
TEST(EscP, SmallPagesEncodeToTheirGoldenBytes)
{
    Job a;
    a.format = {3, 20, 6, Pitch::Cpi10};
    a.pages = {Page{{{1, 1, QStringLiteral("ABC")}, {3, 5, QStringLiteral("É"), Pitch::Cpi10, true}}}};
    EXPECT_EQ(encodeEscP(a, CodePage(QStringLiteral("ISO-8859-1"))).toHex(' ').toStdString(),
              golden("duas_linhas_negrito.prn").toHex(' ').toStdString());

    Job b;
    b.format = {2, 10, 8, Pitch::Cpi12};
    // The run at column 8 is given before the one at column 3, and page 2 puts twelve characters
    // on a ten-column line, so the stored bytes also pin the ordering and the treatment of the
    // overflow.
    b.pages = {Page{{{1, 8, QStringLiteral("yz"), Pitch::Cpi12}, {1, 3, QStringLiteral("x"), Pitch::Cpi17}}},
               Page{{{2, 1, QStringLiteral("0123456789AB"), Pitch::Cpi12}}}};
    EXPECT_EQ(encodeEscP(b, CodePage()).toHex(' ').toStdString(), golden("duas_paginas_12cpi.prn").toHex(' ').toStdString());
}

TEST(EscP, PreparedFilesReadAsPlainLinesWithCondensedPrintSwitched)
{
    // Lines ended by CR LF; SI and ESC SI turn condensed print on, DC2 and
    // ESC DC2 off; a form of three lines.
    const QByteArray bytes = QByteArray("\x0F") + "COND\r\n" + "\x12" + "  Ação\r\n" + "\x1B\x0F" + "x\r\n"
                             + "\x1B\x12" + "y\r\n" + "\x1B\x0F\r\n";
    // The literal holds the word as the source file encodes it, while the reader expects one byte
    // a letter. The word is therefore swapped for its code page 850 bytes, 87 for ç and C6 for ã.
    QByteArray cp850 = bytes;
    cp850.replace("Ação", QByteArray("A\x87\xC6o"));
    PaperSize paper;
    // With three lines to a form, the fourth line opens page 2 although the bytes hold no form
    // feed.
    paper.formLines = 3;
    const auto pages = readEscP(cp850, CodePage(), paper);
    ASSERT_EQ(pages.size(), 2u);
    const auto first = runsOf(pages[0]);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], (ReadRun{0, 0, QStringLiteral("COND"), Pitch::Cpi17, false}));
    // The two leading blanks leave no glyph, so the run starts at 2 * 12 = 24. DC2 came before
    // them; at condensed width they would have taken only 14.
    EXPECT_EQ(first[1], (ReadRun{24, 12, QStringLiteral("Ação"), Pitch::Cpi10, false}));
    EXPECT_EQ(first[2], (ReadRun{0, 24, QStringLiteral("x"), Pitch::Cpi17, false}));
    const auto second = runsOf(pages[1]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], (ReadRun{0, 0, QStringLiteral("y"), Pitch::Cpi10, false}));

    try {
        readEscP(QByteArray("abc\x1Bz"), CodePage(), paper);
        ADD_FAILURE() << "an unknown control code was read";
    } catch (const Exception& e) {
        // Bytes are counted from 1 in the message: after "abc" the escape is byte 4.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("byte 4"))) << e.Message().toStdString();
    }
}

TEST(EscP, BadInputIsRefusedBeforeAByteIsProduced)
{
    const PageFormat f{24, 82, 6, Pitch::Cpi12};
    struct Bad {
        const char* name;
        // Qualified because gtest's Test class has a member named Run, which an unqualified name
        // would find first inside a test body.
        textprint::Run run;
        const char* message;
    };
    const Bad cases[] = {
        {"line beyond the page", {25, 1, QStringLiteral("x")}, "Texto fora da página"},
        {"line 0", {0, 1, QStringLiteral("x")}, "Texto fora da página"},
        {"column beyond the page", {1, 83, QStringLiteral("x")}, "Texto fora da página"},
        {"unknown pitch", {1, 1, QStringLiteral("x"), Pitch(15)}, "Tamanho de letra desconhecido"},
        {"character outside the code page", {1, 1, QStringLiteral("Ω")}, "U+03a9, página de código IBM850"},
        {"a control character", {1, 1, QStringLiteral("a\x1B@b")}, "U+001b"},
        {"a line end in the text", {1, 1, QStringLiteral("a\r\nb")}, "U+000d"},
    };
    for (const Bad& c : cases) {
        Job job;
        job.format = f;
        // A good run stands before the bad one, so the encoder has to refuse the whole job rather
        // than skip or stop at a run.
        job.pages = {Page{{{1, 1, QStringLiteral("bom")}, c.run}}};
        try {
            encodeEscP(job, CodePage());
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << c.name << ": " << e.Message().toStdString();
        }
    }
    Job tooLong;
    // The job has no pages, so only the format itself can cause the refusal.
    tooLong.format = {128, 80, 6, Pitch::Cpi10};
    EXPECT_THROW(encodeEscP(tooLong, CodePage()), Exception);
}

TEST(EscP, EachJobSelectsTheTableOfItsCodePageAndPrintsAccentsOnAnyDefaultTable)
{
    struct Case {
        const char* name;  // as the setting gives it
        const char* canonical;
        QByteArray table;  // ESC ( t 3 0 1 d2 d3
        QByteArray ribeirao;
    };
    const Case cases[] = {
        {"IBM850", "IBM850", QByteArray("\x03\x00", 2), QByteArray("Ribeir\xC6o")},
        {"cp860", "IBM860", QByteArray("\x07\x00", 2), QByteArray("Ribeir\x84o")},
        {"ISO-8859-1", "ISO-8859-1", QByteArray("\x1D\x10", 2), QByteArray("Ribeir\xE3o")},
        {"", "IBM850", QByteArray("\x03\x00", 2), QByteArray("Ribeir\xC6o")},
    };
    Job job;
    job.format = {3, 20, 6, Pitch::Cpi10};
    job.pages = {Page{{{1, 1, QStringLiteral("Ribeirão")}}}, Page{{{2, 1, QStringLiteral("São João")}}}};
    for (const Case& c : cases) {
        const CodePage page{QString::fromLatin1(c.name)};
        EXPECT_EQ(page.name(), QString::fromLatin1(c.canonical)) << c.name;
        const QByteArray bytes = encodeEscP(job, page);
        // ESC @ resets the table: the selection follows it, then the rest.
        const QByteArray start = QByteArray("\x1B@\x1B(t\x03\x00\x01", 8) + c.table + QByteArray("\x1Bt\x01\x1BR\x00", 6);
        EXPECT_EQ(bytes.left(start.size()).toHex(' ').toStdString(), start.toHex(' ').toStdString()) << c.name;
        // The job has two pages, so a count of one shows that the table is selected once for the
        // job and not again on each page.
        EXPECT_EQ(bytes.count(start), 1) << c.name;
        EXPECT_TRUE(bytes.contains(c.ribeirao)) << c.name;
        // Read as a printer left on its factory table (PC437, which has no ã)
        // prints it: the bytes choose their own table.
        const auto pages = readEscP(bytes, CodePage(QStringLiteral("IBM437")), PaperSize::of(job.format));
        ASSERT_EQ(pages.size(), 2u) << c.name;
        EXPECT_EQ(runsOf(pages[0]).at(0).text, QStringLiteral("Ribeirão")) << c.name;
        EXPECT_EQ(runsOf(pages[1]).at(0).text, QStringLiteral("São João")) << c.name;
    }
    // Without the selection the factory table prints something else.
    const QByteArray semTabela = QByteArray("Ribeir\xC6o");
    // Index 6 is the seventh letter, where byte C6 stands. This is the counter-check to the loop
    // above: without it, the loop would also pass if the reader ignored the selection.
    EXPECT_NE(readEscP(semTabela, CodePage(QStringLiteral("IBM437")), PaperSize()).at(0).glyphs.at(6).ch, QChar(u'ã'));

    // A code page the printer has no table for is refused by its name.
    for (const char* semTabelaNaImpressora : {"Windows-1252", "UTF-8", "sem-tal-pagina"}) {
        try {
            CodePage{QString::fromLatin1(semTabelaNaImpressora)};
            ADD_FAILURE() << semTabelaNaImpressora << ": accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(semTabelaNaImpressora))) << e.Message().toStdString();
        }
    }
    const CodePage cp850(QStringLiteral("IBM850"));
    EXPECT_EQ(cp850.encode(QStringLiteral("Ç")), QByteArray("\x80"));
    // The result is a zero-based index into the text: the check mark follows four letters and a
    // blank, hence 5. In the next line ç exists in IBM437 and ã does not, hence 2.
    EXPECT_EQ(cp850.firstUnprintable(QStringLiteral("Ação ✓")), 5);
    EXPECT_EQ(CodePage(QStringLiteral("IBM437")).firstUnprintable(QStringLiteral("Ação")), 2);
}

TEST(EscP, TypographicPunctuationPrintsAsItsPlainLookAlikeInEveryTable)
{
    // Names carry typographic apostrophes, quotes, dashes and signs that no
    // printer table has: each prints as one plain character, so columns stay
    // put; a letter or sign the table lacks is still refused.
    struct Case {
        const char* name;
        const char* codePage;
        QString text;
        QString printed;  // as read back from the bytes; empty: refused
    };
    const Case cases[] = {
        {"apostrophe in a payee", "IBM850", QStringLiteral("TRANSPORTES D’ÁVILA LTDA"), QStringLiteral("TRANSPORTES D'ÁVILA LTDA")},
        {"left quote", "IBM860", QStringLiteral("Padaria ‘Sant’Ana’"), QStringLiteral("Padaria 'Sant'Ana'")},
        {"double quotes", "ISO-8859-1", QStringLiteral("“Boa Vista”"), QStringLiteral("\"Boa Vista\"")},
        {"dashes in a bank number", "IBM437", QStringLiteral("BB–55004 — 1"), QStringLiteral("BB-55004 - 1")},
        {"ellipsis", "IBM850", QStringLiteral("Ribeirão…"), QStringLiteral("Ribeirão.")},
        {"hyphens and minus", "IBM860", QStringLiteral("12‐34‑56 −7"), QStringLiteral("12-34-56 -7")},
        {"low quotes, prime and bullet", "ISO-8859-1", QStringLiteral("„Boa“ ‚um’ 5′ •"), QStringLiteral("\"Boa\" 'um' 5' *")},
        {"euro and tab", "IBM437", QStringLiteral("€ 10,00\tpago"), QStringLiteral("E 10,00 pago")},
        {"letter outside the table", "IBM437", QStringLiteral("São Paulo"), QString()},
        {"symbol outside the table", "IBM850", QStringLiteral("Total ✓"), QString()},
    };
    for (const Case& c : cases) {
        const CodePage page{QString::fromLatin1(c.codePage)};
        Job job;
        job.format = {2, 40, 6, Pitch::Cpi10};
        job.pages = {Page{{{1, 5, c.text}, {2, 5 + int(c.text.size()), QStringLiteral("|")}}}};
        if (c.printed.isEmpty()) {
            // The query and the encoder must agree: a text for which an index is reported is also
            // one that the encoder throws on.
            EXPECT_GE(page.firstUnprintable(c.text), 0) << c.name;
            EXPECT_THROW(encodeEscP(job, page), Exception) << c.name;
            continue;
        }
        // Minus one means that nothing is refused, and signs replaced by a look-alike count as
        // printable here.
        EXPECT_EQ(page.firstUnprintable(c.text), -1) << c.name;
        const auto pages = readEscP(encodeEscP(job, page), page, PaperSize::of(job.format));
        ASSERT_EQ(pages.size(), 1u) << c.name;
        const auto runs = runsOf(pages[0]);
        ASSERT_EQ(runs.size(), 2u) << c.name;
        EXPECT_EQ(runs[0].text, c.printed) << c.name;
        // The text after it starts where it did: one character for one.
        EXPECT_EQ(runs[1].x, (4 + int(c.text.size())) * charWidth(Pitch::Cpi10)) << c.name;
    }
}

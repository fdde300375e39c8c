/*
 * Turns a job into printer bytes, and such bytes back into placed glyphs, pages and runs.
 * encodeEscP checks the whole job, writes the page setup, then walks each page in line order and
 * sends a style code just when the style changes. readEscP keeps its own copy of the printer's
 * state, so a code affects only what follows it. A code added to the encoder must be added to the
 * reader too, which throws on those it does not know. Both sides measure with charWidth across and
 * lineHeight down.
 */
#include "platform/textprint/EscP.h"

#include <zorva/errors.h>

#include <algorithm>

namespace textprint {

namespace {

constexpr char ESC = 0x1B;
constexpr char SI = 0x0F;
constexpr char DC2 = 0x12;
constexpr char FF = 0x0C;

// The four pitches come from two printer switches: elite picks 12 over 10 cpi, and condensed turns
// these into 20 and 17.
bool isElite(Pitch p) { return p == Pitch::Cpi12 || p == Pitch::Cpi20; }
bool isCondensed(Pitch p) { return p == Pitch::Cpi17 || p == Pitch::Cpi20; }

Pitch pitchOf(bool elite, bool condensed)
{
    if (condensed)
        return elite ? Pitch::Cpi20 : Pitch::Cpi17;
    return elite ? Pitch::Cpi12 : Pitch::Cpi10;
}

// What the printer is set to while the bytes are written.
struct PrinterState {
    bool elite = false;
    bool condensed = false;
    bool bold = false;

    // Sends just the codes that differ from the state held. From 10 to 20 cpi it writes ESC M and
    // SI; from there to 12 cpi only DC2. The fields start as ESC @ leaves the printer, so a first
    // run in plain 10 cpi needs no code.
    void select(QByteArray& out, Pitch p, bool b)
    {
        if (isElite(p) != elite) {
            elite = isElite(p);
            out += ESC;
            out += elite ? 'M' : 'P';
        }
        if (isCondensed(p) != condensed) {
            condensed = isCondensed(p);
            out += condensed ? SI : DC2;
        }
        if (b != bold) {
            bold = b;
            out += ESC;
            out += bold ? 'E' : 'F';
        }
    }
};

}  // namespace

QByteArray encodeEscP(const Job& job, const CodePage& codePage)
{
    const PageFormat& f = job.format;
    checkFormat(f);
    for (const Page& p : job.pages)
        for (const Run& r : p.runs)
            checkRun(f, r, codePage, job.plainTexts);

    QByteArray out;
    out.reserve(qsizetype(job.pages.size()) * 64 * 8);
    // ESC @ comes first because it resets what the other codes set. The spacing precedes ESC C
    // because the page length is counted in lines of the spacing in force.
    out += ESC;
    out += '@';
    out += codePage.selection();
    out += ESC;
    out += f.linesPerInch == 8 ? '0' : '2';
    out += ESC;
    out += 'C';
    // checkFormat keeps this within 1 to 127; a zero byte would announce a length in inches
    // instead.
    out += char(f.lines);

    PrinterState state;
    std::vector<const Run*> order;
    for (const Page& page : job.pages) {
        order.clear();
        for (const Run& r : page.runs)
            order.push_back(&r);
        // The paper only moves forward, hence the order by line. The stable sort leaves runs at
        // the same place in the order they were added.
        std::stable_sort(order.begin(), order.end(), [](const Run* a, const Run* b) {
            return a->line != b->line ? a->line < b->line : a->column < b->column;
        });
        int line = 1;
        for (const Run* r : order) {
            for (; line < r->line; ++line)
                out += "\r\n";
            const QString text = fittingText(f, *r);
            if (text.isEmpty())
                continue;
            state.select(out, r->pitch, r->bold);
            const int pos = f.columnX(r->column) / 2;  // the printer counts 1/60 inch
            out += ESC;
            out += '$';
            // Low byte first: a position of 612 units gives 306, sent as 50 and 1, and the reader
            // rebuilds 2 * (50 + 256) = 612.
            out += char(pos & 0xFF);
            out += char(pos >> 8);
            out += job.plainTexts ? codePage.encodePlain(text) : codePage.encode(text);
        }
        // No line feed after the last line: one at the end of the form would
        // reach the next form, and the form feed would then skip a whole one.
        if (!order.empty())
            out += '\r';
        out += FF;
    }
    return out;
}

std::vector<ReadPage> readEscP(const QByteArray& bytes, const CodePage& codePage, const PaperSize& paper)
{
    std::vector<ReadPage> pages;
    int spacing = lineHeight(paper.linesPerInch);
    int formLength = paper.formLines * spacing;
    bool elite = false, condensed = false, bold = false;
    int x = 0, y = 0;
    // The tables of the printer: table 1 is its default one (the code page
    // given) until the bytes assign another; ESC @ brings the default back.
    const CodePage* table1 = &codePage;
    const CodePage* current = &codePage;
    ReadPage page;
    bool fed = false;  // the current page was reached by a form feed or the end of a form

    // Widens the page to its rightmost glyph, stores it and puts an empty one in its place.
    auto closePage = [&] {
        page.width = paper.width;
        page.height = formLength;
        for (const Glyph& g : page.glyphs)
            page.width = std::max(page.width, g.x + charWidth(g.pitch));
        pages.push_back(std::move(page));
        page = ReadPage();
    };
    auto fail = [&](qsizetype at) {
        throw Exception(QStringLiteral("Arquivo de impressão com código de controle desconhecido (byte %1, valor %2).")
                            .arg(at + 1)
                            .arg(int(static_cast<unsigned char>(bytes[at]))));
    };

    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Printable bytes come in stretches; each is decoded at once.
    auto printable = [](unsigned char b) { return b >= 0x20 && b != 0x7F; };
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (printable(b)) {
            qsizetype j = i;
            while (j < n && printable(static_cast<unsigned char>(bytes[j])))
                ++j;
            const QString text = current->decode(bytes.mid(i, j - i));
            const Pitch p = pitchOf(elite, condensed);
            const int w = charWidth(p);
            for (QChar c : text) {
                // Blanks only move x; runsOf restores those inside a run from the gaps.
                if (c != u' ')
                    page.glyphs.push_back({x, y, c, p, bold});
                x += w;
            }
            i = j;
            continue;
        }
        switch (b) {
        case '\r': x = 0; ++i; break;
        case '\n':
            y += spacing;
            // The remainder is kept, so the next form starts where the feed landed. A form of 66
            // lines at 12 units is 792 high: the 65th feed reaches 780, its last line, and the
            // 66th lands on 0 of the next form.
            if (y >= formLength) {
                closePage();
                y -= formLength;
                fed = true;
            }
            ++i;
            break;
        case FF:
            // The page is closed even when it is blank, so blank pages of a job survive.
            closePage();
            x = y = 0;
            fed = true;
            ++i;
            break;
        case SI: condensed = true; ++i; break;
        case DC2: condensed = false; ++i; break;
        case ESC: {
            if (i + 1 >= n)
                fail(i);
            const char c = bytes[i + 1];
            qsizetype len = 2;
            switch (c) {
            case SI: condensed = true; break;
            case DC2: condensed = false; break;
            case 'E': bold = true; break;
            case 'F': bold = false; break;
            case 'P': elite = false; break;
            case 'M': elite = true; break;
            case '0': spacing = lineHeight(8); break;
            case '2': spacing = lineHeight(6); break;
            case '@':
                elite = condensed = bold = false;
                spacing = lineHeight(6);
                table1 = current = &codePage;
                break;
            case '(':
                // ESC ( t 3 0 d1 d2 d3: the table d2 d3 assigned to table d1;
                // only table 1 is used.
                if (i + 7 >= n || bytes[i + 2] != 't' || bytes[i + 3] != 3 || bytes[i + 4] != 0 || bytes[i + 5] != 1)
                    fail(i);
                // This only assigns table 1; text goes on in the old table until ESC t 1 selects
                // the new one.
                table1 = CodePage::ofTable(static_cast<unsigned char>(bytes[i + 6]), static_cast<unsigned char>(bytes[i + 7]));
                if (!table1)
                    fail(i);
                len = 8;
                break;
            case 't':
                if (i + 2 >= n || bytes[i + 2] != 1)
                    fail(i);
                current = table1;
                len = 3;
                break;
            case 'R':
                // Only the USA set, which swaps no letter.
                if (i + 2 >= n || bytes[i + 2] != 0)
                    fail(i);
                len = 3;
                break;
            case 'C':
                if (i + 2 >= n)
                    fail(i);
                if (bytes[i + 2] != 0) {
                    // Converted at once, so a later change of spacing leaves the form length
                    // alone: 66 lines at 12 units give 792, the same as 11 inches.
                    formLength = int(static_cast<unsigned char>(bytes[i + 2])) * spacing;
                    len = 3;
                } else {
                    // ESC C NUL n: the length in inches.
                    if (i + 3 >= n)
                        fail(i);
                    formLength = int(static_cast<unsigned char>(bytes[i + 3])) * 72;
                    len = 4;
                }
                if (formLength <= 0)
                    fail(i);
                break;
            case '$':
                if (i + 3 >= n)
                    fail(i);
                x = 2 * (int(static_cast<unsigned char>(bytes[i + 2])) + 256 * int(static_cast<unsigned char>(bytes[i + 3])));
                len = 4;
                break;
            default: fail(i);
            }
            i += len;
            break;
        }
        default: fail(i);
        }
    }
    // The bytes need not end in a form feed. A last page is kept when it has glyphs, or when line
    // feeds alone moved down the first page; the empty page behind a final form feed is not
    // counted.
    if (!page.glyphs.empty() || (!fed && pages.empty() && n > 0 && y > 0))
        closePage();
    return pages;
}

std::vector<ReadRun> runsOf(const ReadPage& page)
{
    std::vector<ReadRun> runs;
    int nextX = -1;
    for (const Glyph& g : page.glyphs) {
        if (!runs.empty()) {
            ReadRun& r = runs.back();
            const int w = charWidth(g.pitch);
            // A glyph joins the run only if the gap before it is a whole number of character
            // widths. At 12 units, A at 0 sets nextX to 12, so B at 24 gives "A B", while B at 30
            // starts a new run.
            if (r.y == g.y && r.pitch == g.pitch && r.bold == g.bold && g.x >= nextX && (g.x - nextX) % w == 0
                && g.x >= r.x) {
                // Blanks inside a run come back as blanks.
                r.text += QString((g.x - nextX) / w, u' ') + g.ch;
                nextX = g.x + w;
                continue;
            }
        }
        runs.push_back({g.x, g.y, QString(g.ch), g.pitch, g.bold});
        nextX = g.x + charWidth(g.pitch);
    }
    return runs;
}

}  // namespace textprint

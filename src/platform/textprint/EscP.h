#pragma once
// The printer's language (ESC/P) both ways: the encoder turns a job into the
// bytes sent, the reader turns bytes into the glyphs they put on paper. The
// preview and the pictures are drawn from what the reader finds in the very
// bytes that are sent, so what is seen is what is printed.
#include "platform/textprint/TextJob.h"

#include <QByteArray>
#include <vector>

namespace textprint {

// Initialise, the code page's character table, line spacing, page length, base pitch; then per page and line the
// runs in column order, each at its absolute horizontal position with its pitch
// and weight, lines ended by CR LF, pages by a form feed. Checks the job first
// and throws Exception before a byte is produced.
QByteArray encodeEscP(const Job& job, const CodePage& codePage);

struct Glyph {
    int x = 0;  // 1/120 inch from the left edge
    int y = 0;  // 1/72 inch from the top of the page to the top of the line
    QChar ch;
    Pitch pitch = Pitch::Cpi10;
    bool bold = false;
};

struct ReadPage {
    int width = 0;   // 1/120 inch
    int height = 0;  // 1/72 inch
    std::vector<Glyph> glyphs;
};

// Consecutive glyphs of one line and style, as one run.
struct ReadRun {
    int x = 0;
    int y = 0;
    QString text;
    Pitch pitch = Pitch::Cpi10;
    bool bold = false;
    bool operator==(const ReadRun&) const = default;
};

struct PaperSize {
    int width = 80 * 12;   // 1/120 inch: 8 inches
    int formLines = 66;    // lines of the form at the spacing in force when the bytes start
    int linesPerInch = 6;

    static PaperSize of(const PageFormat& f) { return {f.width(), f.lines, f.linesPerInch}; }
};

// Reads bytes as the printer does: printable bytes in the code page; CR, LF,
// FF; SI or ESC SI condensed on, DC2 or ESC DC2 off; ESC E / ESC F bold; ESC P /
// ESC M 10 / 12 cpi; ESC 0 / ESC 2 8 / 6 lines per inch; ESC C page length;
// ESC $ absolute horizontal position; ESC @ initialise; ESC ( t, ESC t 1 and
// ESC R 0, the character table (the code page given is the printer's default
// table, in force until the bytes select another). A line feed past the
// end of the form goes on to the next one (continuous paper). A page is as
// wide as the paper or as its widest line. Throws Exception on a byte it does
// not know.
std::vector<ReadPage> readEscP(const QByteArray& bytes, const CodePage& codePage, const PaperSize& paper);

std::vector<ReadRun> runsOf(const ReadPage& page);

}  // namespace textprint

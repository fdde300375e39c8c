#pragma once
// Text pages for dot-matrix printers: runs of text put at a line and a column
// (both from 1), each in a pitch and bold or not. Columns are counted in the
// job's base pitch, so a run in another pitch still starts at its column.
// Horizontal measures are in 1/120 inch, vertical ones in 1/72 inch: every
// pitch and line spacing of the printer is a whole number of them.
#include <QByteArray>
#include <QString>
#include <vector>

namespace textprint {

enum class Pitch { Cpi10 = 10, Cpi12 = 12, Cpi17 = 17, Cpi20 = 20 };

// Width of one character, 1/120 inch (17 cpi is the printer's condensed 10,
// 60/3.5 characters per inch).
int charWidth(Pitch pitch);
// Height of one line, 1/72 inch.
int lineHeight(int linesPerInch);

struct Run {
    int line = 1;
    int column = 1;
    QString text;
    Pitch pitch = Pitch::Cpi10;
    bool bold = false;
};

struct Page {
    std::vector<Run> runs;
};

struct PageFormat {
    int lines = 66;
    int columns = 80;
    int linesPerInch = 6;            // 6 or 8
    Pitch basePitch = Pitch::Cpi10;  // 10 or 12: the pitch columns are counted in

    int width() const { return columns * charWidth(basePitch); }
    int height() const { return lines * lineHeight(linesPerInch); }
    // Where a column starts, 1/120 inch from the left edge.
    int columnX(int column) const { return (column - 1) * charWidth(basePitch); }
};

struct Job {
    PageFormat format;
    std::vector<Page> pages;
    // The runs hold their texts as the code page prints them
    // (CodePage::plain), as JobBuilder keeps them: they are not passed again.
    bool plainTexts = false;
};

// A code page the printer prints in: one of the printer's own character
// tables (ESC/P has none for Windows-1252). IBM850 by default: it has every
// letter of Portuguese (ã, õ, ç, the acute, grave and circumflex vowels, º, ª)
// and the rest of Latin-1's, and it is a table that ESC/P printers carry.
class CodePage {
public:
    // Throws Exception, naming it, for a code page the printer has no table
    // for (or that no converter knows).
    explicit CodePage(const QString& name = QStringLiteral("IBM850"));
    const QString& name() const { return name_; }
    // The text as this table prints it, the printer's one look-alike pass: its
    // letters composed and what shows nothing dropped (platform/app's
    // TextoComposto.h, which the banks' files share), then a sign it lacks, of
    // those names and pasted texts carry, as its plain look-alike, one for
    // one: ’ ‘ ‚ ′ as ', “ ” „ as ", – — ‐ ‑ − as -, … as ., • as *, € as E,
    // and a tab as a blank. Composing and dropping change the length, so a
    // document lays out the text this gives (its fills and slices count what
    // prints); the same text passed again comes back unchanged.
    QString plain(const QString& text) const;
    // The position in plain(text) of the first character that the printer
    // cannot print in this code page, even as its plain look-alike (control
    // characters included), or -1.
    qsizetype firstUnprintable(const QString& text) const;
    // The same for a text already as this table prints it (given by plain).
    qsizetype firstUnprintablePlain(const QString& printed) const;
    // The text's bytes, with plain look-alikes where the table lacks a sign.
    QByteArray encode(const QString& text) const;
    // The bytes of a text already as this table prints it (given by plain).
    QByteArray encodePlain(const QString& printed) const;
    QString decode(const QByteArray& bytes) const;
    // The commands that select this table after ESC @ (which resets it):
    // ESC ( t assigns it to table 1 (ESC/P 2), ESC t 1 selects table 1, ESC R 0
    // the USA character set, so that no letter is swapped for a national one.
    QByteArray selection() const;
    // The table that ESC ( t's two bytes name, or null.
    static const CodePage* ofTable(unsigned char d2, unsigned char d3);

    // What the table's converter gives for each character and byte, read
    // once a process (the converter is made for that only): shared by every
    // copy, never changed.
    struct Table;

private:
    QString name_;
    unsigned char d2_ = 0, d3_ = 0;
    const Table* table_ = nullptr;
};

// Throws the refusal of a text with a character the code page cannot print,
// naming the text, the character and the table; nothing when it prints.
void checkPrintable(const QString& text, const CodePage& codePage);

// Throws Exception when the format cannot be printed (lines, columns, spacing
// or base pitch out of range).
void checkFormat(const PageFormat& format);
// Throws Exception when a run starts outside the page or holds a character the
// code page cannot carry (plainText: its text is already as the code page
// prints it, from CodePage::plain, and is not passed again).
void checkRun(const PageFormat& format, const Run& run, const CodePage& codePage, bool plainText = false);
// The part of a run that fits on the page: a run that starts inside the page
// and runs past its last column is printed up to the edge.
QString fittingText(const PageFormat& format, const Run& run);

// Collects the pages of a job as the printer's calls come: every run is kept
// as its table prints it (CodePage::plain) and checked as it is put, so bad
// input stops the job before anything is sent.
class JobBuilder {
public:
    void open();
    bool isOpen() const { return open_; }
    void put(const PageFormat& format, const CodePage& codePage, Run run);
    void newPage();
    // The pages composed, checked against the format in force now; the
    // builder is closed.
    Job finish(const PageFormat& format, const CodePage& codePage);
    void discard();
    const std::vector<Page>& pages() const { return pages_; }

private:
    bool open_ = false;
    std::vector<Page> pages_;
};

}  // namespace textprint

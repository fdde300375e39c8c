/*
 * Measures and checks text for a character printer, converts it to the printer's code pages and
 * collects it into jobs. A CodePage builds its byte table from Qt's converter once a process and
 * looks characters up there. Text goes through plain, which swaps signs the table lacks for
 * similar ones, before firstUnprintablePlain and encodePlain see it; firstUnprintable and encode
 * do both steps. JobBuilder must be opened before put or newPage, stores text already made plain,
 * and gives up its pages in finish, which leaves it closed.
 */
#include "platform/textprint/TextJob.h"

#include "platform/app/TextoComposto.h"

#include <zorva/errors.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>

namespace textprint {

// In units of 1/120 inch: 120 / 10 = 12 and 120 / 12 = 10, while 7 units make the 17 cpi pitch
// about 17.1. checkRun calls this just for its exception on an unknown pitch.
int charWidth(Pitch pitch)
{
    switch (pitch) {
    case Pitch::Cpi10: return 12;
    case Pitch::Cpi12: return 10;
    case Pitch::Cpi17: return 7;
    case Pitch::Cpi20: return 6;
    }
    throw Exception(QStringLiteral("Tamanho de letra desconhecido: %1 cpi.").arg(int(pitch)));
}

// In units of 1/72 inch, so 72 / 6 = 12 and 72 / 8 = 9; checkFormat calls it just for the
// exception.
int lineHeight(int linesPerInch)
{
    if (linesPerInch == 6)
        return 12;
    if (linesPerInch == 8)
        return 9;
    throw Exception(QStringLiteral("Espaçamento de linhas inválido: %1 linhas por polegada (use 6 ou 8).").arg(linesPerInch));
}

namespace {

// The printer's character tables (ESC ( t d2 d3) and the names they go by.
struct Tabela {
    const char* nome;
    unsigned char d2, d3;
    std::initializer_list<const char*> apelidos;
};
// The aliases must be in lower case, since tabelaDe lowers the name before comparing. nome is both
// what the converter is asked for and what a CodePage reports as its name, and the position in
// this array is the index of the cached table.
const Tabela kTabelas[] = {
    {"IBM850", 3, 0, {"ibm850", "ibm-850", "cp850", "pc850", "850"}},
    {"IBM860", 7, 0, {"ibm860", "ibm-860", "cp860", "pc860", "860"}},
    {"ISO-8859-1", 29, 16, {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "iso latin 1", "8859-1"}},
    {"IBM437", 1, 0, {"ibm437", "ibm-437", "cp437", "pc437", "437"}},
};

const Tabela* tabelaDe(const QString& name)
{
    const QString n = name.trimmed().toLower();
    for (const Tabela& t : kTabelas)
        for (const char* a : t.apelidos)
            if (n == QLatin1String(a))
                return &t;
    return nullptr;
}

// Covers 00 to 1F, 7F and 80 to 9F. Such characters are refused even when the converter has a byte
// for them, because one like ESC would start a command in the middle of a text.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The text with what a message cannot show replaced.
QString shown(const QString& text)
{
    QString t = text;
    for (QChar& c : t)
        if (isControl(c.unicode()))
            c = u'?';
    return t;
}

struct LookAlike {
    char16_t sign, plain;
};

}  // namespace

struct CodePage::Table {
    QByteArray converterName;
    // The byte that prints each character: below U+0100 by the character, -1
    // where none does; the others in order of the character.
    std::array<short, 256> low;
    std::vector<std::pair<char16_t, unsigned char>> high;
    // The character each byte reads as, when every byte reads as one.
    std::array<char16_t, 256> read;
    bool readByByte = true;
    // The signs this table lacks, with what prints for each.
    std::vector<LookAlike> lookAlikes;

    // The binary search needs high in the order readTable sorts it into; characters below U+0100
    // are read straight from low.
    int byteOf(char16_t c) const
    {
        if (c < 0x100)
            return low[c];
        const auto it = std::lower_bound(high.begin(), high.end(), c, [](const auto& e, char16_t k) { return e.first < k; });
        return it != high.end() && it->first == c ? it->second : -1;
    }
};

namespace {

// The converter of a table, asked once a process for every byte and every
// character those bytes read as: a character prints when it goes to one byte
// that reads back as it, and that byte is what the converter writes for it.
// Null when no converter knows the table on this computer.
std::unique_ptr<CodePage::Table> readTable(const char* name)
{
    // Each byte is a conversion of its own, so nothing may carry over from one to the next; the
    // flag and the resetState calls see to that.
    QStringEncoder encoder(name, QStringConverter::Flag::Stateless);
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    if (!encoder.isValid() || !decoder.isValid())
        return nullptr;
    auto t = std::make_unique<CodePage::Table>();
    t->converterName = name;
    t->low.fill(-1);
    for (int b = 0; b < 256; ++b) {
        decoder.resetState();
        const QString c = decoder.decode(QByteArray(1, char(b)));
        // One byte that does not read as a single character is enough to make decode hand whole
        // texts to the converter.
        if (c.size() != 1) {
            t->readByByte = false;
            continue;
        }
        t->read[size_t(b)] = c[0].unicode();
        encoder.resetState();
        // When two bytes read as the same character, only the one the encoder writes gets past
        // this test.
        if (encoder.encode(c) != QByteArray(1, char(b)))
            continue;
        const char16_t u = c[0].unicode();
        if (u < 0x100)
            t->low[u] = short(b);
        else
            t->high.emplace_back(u, static_cast<unsigned char>(b));
    }
    std::sort(t->high.begin(), t->high.end());
    t->high.erase(std::unique(t->high.begin(), t->high.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                  t->high.end());
    static const LookAlike signs[] = {
        {u'\u2019', u'\''}, {u'\u2018', u'\''}, {u'\u201A', u'\''}, {u'\u2032', u'\''}, {u'\u201C', u'"'},
        {u'\u201D', u'"'},  {u'\u201E', u'"'},  {u'\u2013', u'-'},  {u'\u2014', u'-'},  {u'\u2010', u'-'},
        {u'\u2011', u'-'},  {u'\u2212', u'-'},  {u'\u2026', u'.'},  {u'\u2022', u'*'},  {u'\u20AC', u'E'},
    };
    // Signs the table can print stay as they are; only the lacking ones are swapped, each for one
    // character.
    for (const LookAlike& l : signs)
        if (t->byteOf(l.sign) < 0)
            t->lookAlikes.push_back(l);
    return t;
}

}  // namespace

// Accepts an alias in either case, with blanks around it, and keeps the table's own name: " CP850"
// becomes IBM850, and so does an empty name. Throws when no entry has the name or this computer
// has no converter for it.
CodePage::CodePage(const QString& name) : name_(name.trimmed())
{
    if (name_.isEmpty())
        name_ = QStringLiteral("IBM850");
    const Tabela* t = tabelaDe(name_);
    if (!t)
        throw Exception(QStringLiteral("A impressora não tem tabela de caracteres para a página de código \"%1\": "
                                       "use IBM850, IBM860 ou ISO-8859-1.")
                            .arg(name_));
    name_ = QString::fromLatin1(t->nome);
    d2_ = t->d2;
    d3_ = t->d3;
    // Each table read once a process; kept to its end, shared by every copy.
    static std::mutex guard;
    static std::unique_ptr<Table> tables[std::size(kTabelas)];
    static bool tried[std::size(kTabelas)] = {};
    const size_t i = size_t(t - kTabelas);
    {
        const std::lock_guard<std::mutex> lock(guard);
        // tried also remembers a failure, so a missing converter is not asked for again. Once
        // tried, an entry no longer changes, which lets each CodePage hold the bare pointer and
        // read it without the lock.
        if (!tried[i]) {
            tables[i] = readTable(t->nome);
            tried[i] = true;
        }
        table_ = tables[i].get();
    }
    if (!table_)
        throw Exception(QStringLiteral("Página de código sem conversor neste computador: \"%1\".").arg(name_));
}

// The list is built on the first call and kept to the end of the process, so the pointer returned
// stays valid. Null means that no entry has these two bytes.
const CodePage* CodePage::ofTable(unsigned char d2, unsigned char d3)
{
    static const std::vector<CodePage> tabelas = [] {
        std::vector<CodePage> v;
        for (const Tabela& t : kTabelas)
            v.emplace_back(QString::fromLatin1(t.nome));
        return v;
    }();
    for (const CodePage& c : tabelas)
        if (c.d2_ == d2 && c.d3_ == d3)
            return &c;
    return nullptr;
}

QByteArray CodePage::selection() const
{
    // Assigns this table to table 1, selects table 1, and picks the character set that swaps no
    // letter. readEscP accepts exactly this form, so the two must change together. The zero bytes
    // are added as single characters because a zero would end a string literal.
    QByteArray b;
    b += "\x1B(t";
    b += char(3);
    b += char(0);
    b += char(1);
    b += char(d2_);
    b += char(d3_);
    b += "\x1Bt";
    b += char(1);
    b += "\x1BR";
    b += char(0);
    return b;
}

QString CodePage::plain(const QString& original) const
{
    QString text = texto::Composto(original);
    // Nearly every text has none of the signs: it is looked at once and given
    // back without a copy.
    const std::vector<LookAlike>& lookAlikes = table_->lookAlikes;
    const auto lookAlike = [&lookAlikes](char16_t c) -> char16_t {
        if (c == u'\t')
            return u' ';
        // The listed signs all lie above U+2000, so ordinary letters leave without a search; a
        // sign added below that limit would not be found.
        if (c < 0x2000)
            return 0;
        for (const LookAlike& l : lookAlikes)
            if (l.sign == c)
                return l.plain;
        return 0;
    };
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && !lookAlike(p[i].unicode()))
        ++i;
    if (i == n)
        return text;
    // data() detaches the text first, so a string that shares its characters keeps its signs.
    QChar* d = text.data();
    for (; i < n; ++i)
        if (const char16_t c = lookAlike(d[i].unicode()))
            d[i] = QChar(c);
    return text;
}

qsizetype CodePage::firstUnprintable(const QString& text) const
{
    return firstUnprintablePlain(plain(text));
}

qsizetype CodePage::firstUnprintablePlain(const QString& text) const
{
    const QChar* p = text.constData();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (isControl(c) || table_->byteOf(c) < 0)
            return i;
    }
    return -1;
}

QByteArray CodePage::encode(const QString& text) const
{
    return encodePlain(plain(text));
}

QByteArray CodePage::encodePlain(const QString& text) const
{
    const qsizetype n = text.size();
    QByteArray bytes(n, Qt::Uninitialized);
    const QChar* p = text.constData();
    char* d = bytes.data();
    for (qsizetype i = 0; i < n; ++i) {
        const int b = table_->byteOf(p[i].unicode());
        if (b < 0) {
            // A character the table lacks: the converter's own substitute,
            // as it writes it (a text with one is refused before it is sent).
            QStringEncoder e(table_->converterName.constData());
            // The whole text is encoded afresh, so the bytes written so far are dropped.
            return e.encode(text);
        }
        d[i] = char(b);
    }
    return bytes;
}

QString CodePage::decode(const QByteArray& bytes) const
{
    if (!table_->readByByte) {
        QStringDecoder d(table_->converterName.constData());
        return d.decode(bytes);
    }
    const qsizetype n = bytes.size();
    // Each byte gives exactly one character here, so the length is known beforehand.
    QString text(n, Qt::Uninitialized);
    QChar* d = text.data();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = QChar(table_->read[static_cast<unsigned char>(bytes[i])]);
    return text;
}

void checkFormat(const PageFormat& f)
{
    lineHeight(f.linesPerInch);
    // The printer takes a page length of 1 to 127 lines.
    if (f.lines < 1 || f.lines > 127 || f.columns < 1 || f.columns > 1000)
        throw Exception(QStringLiteral("Tamanho de página inválido: %1 linhas e %2 colunas.").arg(f.lines).arg(f.columns));
    if (f.basePitch != Pitch::Cpi10 && f.basePitch != Pitch::Cpi12)
        throw Exception(QStringLiteral("Tamanho de letra padrão inválido: %1 cpi (use 10 ou 12).").arg(int(f.basePitch)));
}

namespace {

// The refusal of a text whose character at bad, in its printed form, the
// code page cannot print.
[[noreturn]] void refuse(const QString& text, const QString& printed, qsizetype bad, const CodePage& codePage)
{
    const char16_t c = printed[bad].unicode();
    // A character above U+FFFF takes two QChars; joined, D83D and DE00 are reported as U+1f600
    // instead of as a half.
    const bool pair = QChar::isHighSurrogate(c) && bad + 1 < printed.size() && printed[bad + 1].isLowSurrogate();
    const char32_t sign = pair ? QChar::surrogateToUcs4(c, printed[bad + 1].unicode()) : c;
    throw Exception(QStringLiteral("O texto \"%1\" tem um caractere que a impressora não imprime (U+%2, página de código %3).")
                        .arg(shown(text))
                        .arg(uint(sign), 4, 16, QChar(u'0'))
                        .arg(codePage.name()));
}

}  // namespace

// Only the start of the run must lie on the page; a text that runs over the right edge passes and
// is cut by fittingText. plainText says that the text has been through plain already, so it is
// tested as it stands.
void checkRun(const PageFormat& f, const Run& run, const CodePage& codePage, bool plainText)
{
    charWidth(run.pitch);
    if (run.line < 1 || run.line > f.lines || run.column < 1 || run.column > f.columns)
        throw Exception(QStringLiteral("Texto fora da página: \"%1\" na linha %2, coluna %3 (a página tem %4 linhas e %5 colunas).")
                            .arg(shown(run.text))
                            .arg(run.line)
                            .arg(run.column)
                            .arg(f.lines)
                            .arg(f.columns));
    if (!plainText) {
        checkPrintable(run.text, codePage);
        return;
    }
    const qsizetype bad = codePage.firstUnprintablePlain(run.text);
    if (bad >= 0)
        refuse(run.text, run.text, bad, codePage);
}

void checkPrintable(const QString& text, const CodePage& codePage)
{
    const QString printed = codePage.plain(text);
    const qsizetype bad = codePage.firstUnprintablePlain(printed);
    if (bad >= 0)
        refuse(text, printed, bad, codePage);
}

QString fittingText(const PageFormat& f, const Run& run)
{
    // With 30 units of room, a pitch of 12 units fits 2 characters and one of 7 units fits 4; a
    // part of a character does not count. Without room the result is empty, and encodeEscP skips
    // the run.
    const int room = f.width() - f.columnX(run.column);
    const qsizetype fits = room > 0 ? room / charWidth(run.pitch) : 0;
    return run.text.size() <= fits ? run.text : run.text.left(fits);
}

void JobBuilder::open()
{
    // The job starts with one blank page for put to write on; pages left from an earlier job are
    // dropped.
    pages_.assign(1, Page());
    open_ = true;
}

void JobBuilder::put(const PageFormat& format, const CodePage& codePage, Run run)
{
    if (!open_)
        throw Exception(QStringLiteral("A impressão não foi aberta."));
    // The run holds what prints, so that its cut at the page's edge counts it.
    run.text = codePage.plain(run.text);
    // Checked before it is added, so a refused run leaves the job as it was.
    checkRun(format, run, codePage, true);
    pages_.back().runs.push_back(std::move(run));
}

void JobBuilder::newPage()
{
    if (!open_)
        throw Exception(QStringLiteral("A impressão não foi aberta."));
    pages_.emplace_back();
}

Job JobBuilder::finish(const PageFormat& format, const CodePage& codePage)
{
    Job job;
    job.format = format;
    job.pages = std::move(pages_);
    job.plainTexts = true;
    // Closed before the checks, so the builder holds nothing of this job even when one of them
    // throws.
    discard();
    // put checked each run against the format and code page it was given then; those given here
    // may differ, so the whole job is checked again.
    checkFormat(format);
    for (const Page& p : job.pages)
        for (const Run& r : p.runs)
            checkRun(format, r, codePage, true);
    return job;
}

void JobBuilder::discard()
{
    pages_.clear();
    open_ = false;
}

}  // namespace textprint

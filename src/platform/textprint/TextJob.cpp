#include "platform/textprint/TextJob.h"

#include "platform/app/TextoComposto.h"

#include <zorva/errors.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include <initializer_list>

namespace textprint {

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

}  // namespace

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
    converterName_ = name_.toLatin1();
    d2_ = t->d2;
    d3_ = t->d3;
    QStringEncoder probe(converterName_.constData());
    if (!probe.isValid())
        throw Exception(QStringLiteral("Página de código sem conversor neste computador: \"%1\".").arg(name_));
    static const LookAlike signs[] = {
        {u'\u2019', u'\''}, {u'\u2018', u'\''}, {u'\u201A', u'\''}, {u'\u2032', u'\''}, {u'\u201C', u'"'},
        {u'\u201D', u'"'},  {u'\u201E', u'"'},  {u'\u2013', u'-'},  {u'\u2014', u'-'},  {u'\u2010', u'-'},
        {u'\u2011', u'-'},  {u'\u2212', u'-'},  {u'\u2026', u'.'},  {u'\u2022', u'*'},  {u'\u20AC', u'E'},
    };
    QStringDecoder back(converterName_.constData());
    for (const LookAlike& l : signs) {
        const QString one{QChar(l.sign)};
        if (back.decode(probe.encode(one)) != one)
            lookAlikes_.push_back(l);
    }
}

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
    const auto lookAlike = [this](char16_t c) -> char16_t {
        if (c == u'\t')
            return u' ';
        if (c < 0x2000)
            return 0;
        for (const LookAlike& l : lookAlikes_)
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
    QChar* d = text.data();
    for (; i < n; ++i)
        if (const char16_t c = lookAlike(d[i].unicode()))
            d[i] = QChar(c);
    return text;
}

qsizetype CodePage::firstUnprintable(const QString& original) const
{
    const QString text = plain(original);
    // One conversion of the whole text, and a character at a time only when
    // it did not come back as it was.
    if (decode(encode(text)) == text) {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (isControl(text[i].unicode()))
                return i;
        return -1;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isControl(c) || QChar::isSurrogate(c))
            return i;
        const QString one{QChar(c)};
        if (decode(encode(one)) != one)
            return i;
    }
    return -1;
}

QByteArray CodePage::encode(const QString& text) const
{
    QStringEncoder e(converterName_.constData());
    return e.encode(plain(text));
}

QString CodePage::decode(const QByteArray& bytes) const
{
    QStringDecoder d(converterName_.constData());
    return d.decode(bytes);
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

void checkRun(const PageFormat& f, const Run& run, const CodePage& codePage)
{
    charWidth(run.pitch);
    if (run.line < 1 || run.line > f.lines || run.column < 1 || run.column > f.columns)
        throw Exception(QStringLiteral("Texto fora da página: \"%1\" na linha %2, coluna %3 (a página tem %4 linhas e %5 colunas).")
                            .arg(shown(run.text))
                            .arg(run.line)
                            .arg(run.column)
                            .arg(f.lines)
                            .arg(f.columns));
    checkPrintable(run.text, codePage);
}

void checkPrintable(const QString& text, const CodePage& codePage)
{
    const qsizetype bad = codePage.firstUnprintable(text);
    if (bad < 0)
        return;
    const char16_t c = text[bad].unicode();
    const bool pair = QChar::isHighSurrogate(c) && bad + 1 < text.size() && text[bad + 1].isLowSurrogate();
    const char32_t sign = pair ? QChar::surrogateToUcs4(c, text[bad + 1].unicode()) : c;
    throw Exception(QStringLiteral("O texto \"%1\" tem um caractere que a impressora não imprime (U+%2, página de código %3).")
                        .arg(shown(text))
                        .arg(uint(sign), 4, 16, QChar(u'0'))
                        .arg(codePage.name()));
}

QString fittingText(const PageFormat& f, const Run& run)
{
    const int room = f.width() - f.columnX(run.column);
    const qsizetype fits = room > 0 ? room / charWidth(run.pitch) : 0;
    return run.text.size() <= fits ? run.text : run.text.left(fits);
}

void JobBuilder::open()
{
    pages_.assign(1, Page());
    open_ = true;
}

void JobBuilder::put(const PageFormat& format, const CodePage& codePage, Run run)
{
    if (!open_)
        throw Exception(QStringLiteral("A impressão não foi aberta."));
    // The run holds what prints, so that its cut at the page's edge counts it.
    run.text = codePage.plain(run.text);
    checkRun(format, run, codePage);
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
    discard();
    checkFormat(format);
    for (const Page& p : job.pages)
        for (const Run& r : p.runs)
            checkRun(format, r, codePage);
    return job;
}

void JobBuilder::discard()
{
    pages_.clear();
    open_ = false;
}

}  // namespace textprint

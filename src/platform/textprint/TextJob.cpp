#include "platform/textprint/TextJob.h"

#include "platform/app/Cp1252.h"

#include <zorva/errors.h>

#include <QStringDecoder>
#include <QStringEncoder>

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

bool isWindows1252(const QString& name)
{
    const QString n = name.trimmed().toLower();
    return n == u"windows-1252" || n == u"cp1252" || n == u"1252" || n == u"ansi";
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
        name_ = QStringLiteral("Windows-1252");
    cp1252_ = isWindows1252(name_);
    if (!cp1252_) {
        converterName_ = name_.toLatin1();
        QStringEncoder probe(converterName_.constData());
        if (!probe.isValid())
            throw Exception(QStringLiteral("Página de código desconhecida: \"%1\".").arg(name_));
    }
}

qsizetype CodePage::firstUnprintable(const QString& text) const
{
    bool whole = true;
    if (cp1252_)
        toCp1252(text, &whole);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isControl(c) || QChar::isSurrogate(c))
            return i;
        if (whole && cp1252_)
            continue;
        const QString one{QChar(c)};
        bool ok = true;
        if (cp1252_)
            toCp1252(one, &ok);
        else
            ok = decode(encode(one)) == one;
        if (!ok)
            return i;
    }
    return -1;
}

QByteArray CodePage::encode(const QString& text) const
{
    if (cp1252_)
        return toCp1252(text);
    QStringEncoder e(converterName_.constData());
    return e.encode(text);
}

QString CodePage::decode(const QByteArray& bytes) const
{
    if (cp1252_)
        return fromCp1252(bytes);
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
    const qsizetype bad = codePage.firstUnprintable(run.text);
    if (bad >= 0)
        throw Exception(QStringLiteral("O texto \"%1\" tem um caractere que a impressora não imprime (U+%2, página de código %3).")
                            .arg(shown(run.text))
                            .arg(uint(run.text[bad].unicode()), 4, 16, QChar(u'0'))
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

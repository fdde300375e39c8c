/*
 * Formats an amount by a picture: the format is split at its semicolons, one section is chosen by
 * the value's sign, and that section is rendered with the magnitude. Rendering separates literal
 * text from the picture, takes rounded digits from Currency::toString, then fits zeros, grouping
 * and separators to them.
 */
#include "platform/app/FormatFloat.h"

#include "platform/app/Application.h"

#include <QStringList>

namespace {

QStringList sections(const QString& format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            // Quotes stay in the section, since render needs them to tell literal text from
            // picture characters.
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

bool isPicture(QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; }

QString render(const QString& section, Currency absValue)
{
    // Split into the text before the picture, the picture, and the text after.
    QString prefix, picture, suffix;
    // 0 is before the picture, 1 inside it, 2 after it. Once a literal ends the picture, later '0'
    // or '#' characters are plain text of the suffix.
    int stage = 0;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (stage == 0 ? prefix : suffix) += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            if (stage == 1)
                stage = 2;
            continue;
        }
        if (isPicture(c) && stage < 2) {
            stage = 1;
            picture += c;
        } else {
            if (stage == 1)
                stage = 2;
            (stage == 0 ? prefix : suffix) += c;
        }
    }
    if (picture.isEmpty())
        return prefix + suffix;
    const int dot = int(picture.indexOf(u'.'));
    const QString intPart = dot < 0 ? picture : picture.left(dot);
    const QString decPart = dot < 0 ? QString() : picture.mid(dot + 1);
    const bool thousands = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int maxDec = int(decPart.count(u'0') + decPart.count(u'#'));
    int minDec = 0;
    for (QChar c : decPart)
        if (c == u'0')
            ++minDec;

    // Currency has four decimals at most; a longer picture gets its remaining places as zeros
    // below.
    QString digits = absValue.toString(std::min(maxDec, 4), u'.');
    QString ip = digits.section(u'.', 0, 0);
    QString dp = digits.contains(u'.') ? digits.section(u'.', 1) : QString();
    while (dp.size() < maxDec)
        dp += u'0';
    // With "0.0#", 12.50 loses its last zero and gives 12.5, but 12.00 stops at 12.0.
    while (dp.size() > minDec && dp.endsWith(u'0'))
        dp.chop(1);
    // Without a '0' before the point, a zero whole part vanishes: "#.00" shows 0.5 as ".50", with
    // the separator set.
    if (ip == u"0" && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(u'0');
    const FormatSettings& fs = formatSettings();
    // Going from the right keeps the positions still to come valid: 1234567 gets separators at 4,
    // then at 1.
    if (thousands)
        for (int i = int(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, fs.ThousandSeparator);
    QString out = ip;
    if (!dp.isEmpty())
        out += fs.DecimalSeparator + dp;
    return prefix + out + suffix;
}

}  // namespace

QString FormatFloat(const QString& format, Currency value)
{
    const QStringList s = sections(format);
    // Chosen by the exact value, so 0.001 under two decimals still uses the first section.
    if (value.isZero() && s.size() >= 3 && !s[2].isEmpty())
        return render(s[2], value);
    if (value.isNegative()) {
        if (s.size() >= 2 && !s[1].isEmpty())
            return render(s[1], -value);
        // The first section knows no sign, so the minus goes before its whole text, prefix
        // included; an empty result stays empty.
        QString r = render(s[0], -value);
        return r.isEmpty() ? r : u'-' + r;
    }
    return render(s[0], value);
}

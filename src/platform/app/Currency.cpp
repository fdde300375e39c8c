/*
 * Turns amounts into text and back and does their arithmetic on the raw count of ten-thousandths,
 * in integers throughout. Sums and products go through two helpers that throw EConvertError when
 * the 64-bit result overflows, so an amount is never silently wrapped. parse reports bad text by
 * an empty optional, and fromString turns that into an exception. The formatting methods work on
 * an unsigned magnitude and put the sign back at the end.
 */
#include "platform/app/Currency.h"

#include <zorva/errors.h>

#include <limits>

namespace {

__extension__ typedef __int128 Int128;

qint64 checkedAdd(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_add_overflow(a, b, &r))
        throw EConvertError(QStringLiteral("Valor fora do limite"));
    return r;
}

qint64 checkedMul(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EConvertError(QStringLiteral("Valor fora do limite"));
    return r;
}

}  // namespace

Currency Currency::fromCents(qint64 cents) { return fromRaw(checkedMul(cents, Scale / 100)); }
Currency Currency::fromInteger(qint64 units) { return fromRaw(checkedMul(units, Scale)); }

std::optional<Currency> Currency::parse(QStringView text, QChar decimalSeparator)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        i = 1;
    }
    qint64 units = 0;
    int intDigits = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // value; the ASCII test stops the loop there.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++intDigits) {
        if (__builtin_mul_overflow(units, qint64(10), &units) ||
            __builtin_add_overflow(units, qint64(text[i].unicode() - '0'), &units))
            return std::nullopt;
    }
    qint64 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < text.size() && (text[i] == decimalSeparator)) {
        ++i;
        for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++fracDigits) {
            int d = text[i].unicode() - '0';
            // The fifth decimal alone decides the rounding; later ones are consumed but ignored:
            // "0.00005" gives raw 1, "0.000049" gives 0.
            if (fracDigits < Decimals)
                frac = frac * 10 + d;
            else if (fracDigits == Decimals)
                roundUp = d >= 5;
        }
    }
    // Leftover characters or a lone sign or separator are refused, while ".5" and "5." pass.
    if (i != text.size() || (intDigits == 0 && fracDigits == 0))
        return std::nullopt;
    for (int k = fracDigits; k < Decimals; ++k)
        frac *= 10;
    qint64 raw;
    // The rounding unit may carry into the whole part: "0.99995" has frac 9999 + 1, so raw 10000.
    // The sign comes after, which makes the rounding go away from zero.
    if (__builtin_mul_overflow(units, Scale, &raw) || __builtin_add_overflow(raw, frac + (roundUp ? 1 : 0), &raw))
        return std::nullopt;
    return fromRaw(negative ? -raw : raw);
}

Currency Currency::fromString(const QString& text, QChar decimalSeparator)
{
    auto c = parse(text, decimalSeparator);
    if (!c)
        throw EConvertError(QStringLiteral("'%1' não é um valor válido").arg(text));
    return *c;
}


QString Currency::toString(int decimals, QChar decimalSeparator) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > Decimals)
        decimals = Decimals;
    qint64 div = 1;
    for (int k = decimals; k < Decimals; ++k)
        div *= 10;
    qint64 v = divRound(raw_, div);
    bool negative = v < 0;
    // Adding 1 before negating keeps the lowest qint64, whose negation does not fit, from
    // overflowing.
    quint64 a = negative ? quint64(-(v + 1)) + 1 : quint64(v);
    quint64 p = 1;
    for (int k = 0; k < decimals; ++k)
        p *= 10;
    QString s = QString::number(a / p);
    // The remainder loses its leading zeros as a number: raw 10500 at two decimals is 105, whose
    // remainder 5 must become "05".
    if (decimals > 0)
        s += decimalSeparator + QString::number(a % p).rightJustified(decimals, u'0');
    return negative ? u'-' + s : s;
}

QString Currency::toPlainString(QChar decimalSeparator) const
{
    // Written from the end into one buffer: keys and amounts go into long
    // lists (a batch's keys in one query).
    const bool negative = raw_ < 0;
    const quint64 a = negative ? quint64(-(raw_ + 1)) + 1 : quint64(raw_);
    quint64 scale = 1;
    for (int k = 0; k < Decimals; ++k)
        scale *= 10;
    quint64 units = a / scale;
    quint64 fraction = a % scale;
    int places = Decimals;
    // Raw 500 (0.05) has fraction 500, cut to 5 with places 2; the count lets the loop below write
    // the zero before the 5.
    while (places > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    // The longest result takes 21 characters: sign, 15 whole digits, separator and four decimals.
    char16_t buf[32];
    int n = 32;
    for (int k = 0; k < places; ++k) {
        buf[--n] = char16_t(u'0' + fraction % 10);
        fraction /= 10;
    }
    if (places > 0)
        buf[--n] = decimalSeparator.unicode();
    do {
        buf[--n] = char16_t(u'0' + units % 10);
        units /= 10;
    } while (units != 0);
    if (negative)
        buf[--n] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + n), 32 - n);
}

Currency Currency::operator-() const { return fromRaw(checkedMul(raw_, -1)); }
Currency& Currency::operator+=(Currency o) { raw_ = checkedAdd(raw_, o.raw_); return *this; }
Currency& Currency::operator-=(Currency o) { raw_ = checkedAdd(raw_, checkedMul(o.raw_, -1)); return *this; }
Currency Currency::times(qint64 factor) const { return fromRaw(checkedMul(raw_, factor)); }

Currency Currency::mulDiv(qint64 numerator, qint64 denominator) const
{
    if (denominator == 0)
        throw EConvertError(QStringLiteral("Divisão por zero"));
    // The product of two 64-bit values always fits in 128 bits, so only the final quotient needs a
    // range check.
    Int128 n = Int128(raw_) * numerator;
    Int128 d = denominator;
    // A positive divisor leaves the sign in n alone, as the rounding below expects.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Int128 q = n / d;
    Int128 r = n % d;
    // The sign is taken from n because q may be 0: raw -1 times 1/2 has q 0 and r -1, and rounds
    // to -1.
    if (2 * (r < 0 ? -r : r) >= d)
        q += n < 0 ? -1 : 1;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw EConvertError(QStringLiteral("Valor fora do limite"));
    return fromRaw(qint64(q));
}

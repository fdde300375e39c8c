#pragma once
// Money as whole units of 1/10000, from the database field to the file. Binary
// floating point never carries an amount that is written, compared or summed.
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

class Currency {
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { Currency c; c.raw_ = raw; return c; }
    static Currency fromCents(qint64 cents);
    static Currency fromInteger(qint64 units);

    // Exact decimal text: optional sign, digits, optional separator and decimals
    // ("1234.5", "-0,05"). Decimals past the fourth round half away from zero.
    // Empty, malformed or out-of-range text gives no value.
    static std::optional<Currency> parse(QStringView text, QChar decimalSeparator = u'.');
    // As parse, raising EConvertError with the text when it is not an amount.
    static Currency fromString(const QString& text, QChar decimalSeparator = u'.');

    constexpr qint64 raw() const { return raw_; }
    // Whole centavos, rounded half away from zero (in line: the files write
    // an amount or more per record).
    qint64 roundedCents() const { return divRound(raw_, Scale / 100); }
    // Rounded to centavos (half away from zero), as an amount.
    Currency roundedToCents() const { return fromCents(roundedCents()); }
    qint64 truncatedUnits() const { return raw_ / Scale; }
    double toDouble() const { return double(raw_) / double(Scale); }

    // Fixed decimals (0..4; rounding half away from zero), no thousands separator.
    QString toString(int decimals = 2, QChar decimalSeparator = u'.') const;
    // Shortest exact decimal text ("12.5", "3").
    QString toPlainString(QChar decimalSeparator = u'.') const;

    bool isZero() const { return raw_ == 0; }
    bool isNegative() const { return raw_ < 0; }

    Currency operator-() const;
    Currency& operator+=(Currency o);
    Currency& operator-=(Currency o);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Times a whole number (checked).
    Currency times(qint64 factor) const;
    // Times numerator / denominator, exact until the one rounding to 1/10000
    // (half away from zero); for percentages and fractions of a day.
    Currency mulDiv(qint64 numerator, qint64 denominator) const;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    // Divides rounding half away from zero.
    static constexpr qint64 divRound(qint64 value, qint64 divisor)
    {
        qint64 q = value / divisor;
        const qint64 r = value % divisor;
        if (2 * (r < 0 ? -r : r) >= divisor)
            q += value < 0 ? -1 : 1;
        return q;
    }
    qint64 raw_ = 0;
};

Q_DECLARE_METATYPE(Currency)

/*
 * Pins down a fixed-point amount whose raw integer counts ten-thousandths, so 12 is held as
 * 120000. The tests go from text to raw value, back to text at a chosen precision, and through
 * scaling by a fraction. Each step that drops digits is expected to round halves away from zero,
 * and each case stands alone with no shared state.
 */
#include "platform/app/Currency.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Currency, ParsesAndRoundsHalfAwayFromZero)
{
    // Two roundings are checked apart: raw keeps four decimals, cents two. 1.00005 becomes raw
    // 10001, while 2.0049 keeps raw 20049 and yields 200 cents.
    struct Case { const char* name; const char* text; QChar sep; qint64 raw; qint64 cents; };
    const Case cases[] = {
        {"whole", "12", u'.', 120000, 1200},
        {"decimals", "1234.56", u'.', 12345600, 123456},
        {"comma", "0,05", u',', 500, 5},
        {"half cent up", "0.005", u'.', 50, 1},
        {"half cent down negative", "-0.005", u'.', -50, -1},
        {"below half", "2.0049", u'.', 20049, 200},
        {"fifth decimal rounds", "1.00005", u'.', 10001, 100},
        {"leading sign", "+3.1", u'.', 31000, 310},
    };
    for (const auto& c : cases) {
        auto v = Currency::parse(QString::fromUtf8(c.text), c.sep);
        ASSERT_TRUE(v.has_value()) << c.name;
        EXPECT_EQ(v->raw(), c.raw) << c.name;
        EXPECT_EQ(v->roundedCents(), c.cents) << c.name;
    }
}

TEST(Currency, RefusesWhatIsNotAnAmount)
{
    // The last text has the form of a number but exceeds what a 64-bit raw value can hold, so
    // parsing must yield no value.
    for (const char* t : {"", "abc", "1.2.3", "12a", "-", ".", "99999999999999999999"})
        EXPECT_FALSE(Currency::parse(QString::fromUtf8(t)).has_value()) << t;
}

TEST(Currency, FormatsFixedDecimals)
{
    EXPECT_EQ(Currency::fromRaw(12345678).toString(2), "1234.57");
    EXPECT_EQ(Currency::fromRaw(-50).toString(2, u','), "-0,01");
    EXPECT_EQ(Currency::fromRaw(10000).toPlainString(), "1");
    EXPECT_EQ(Currency::fromRaw(12500).toPlainString(), "1.25");
    // The plain form is the fixed one without the zeros that end its decimals.
    const qint64 raws[] = {0, 1, -1, 9, 10, 100, 1000, 9999, 10000, -10000, 10001, 123456789, -5000, 1234500000,
                           std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                           std::numeric_limits<qint64>::min() + 1};
    for (const qint64 raw : raws) {
        for (const QChar sep : {QChar(u'.'), QChar(u',')}) {
            QString fixed = Currency::fromRaw(raw).toString(Currency::Decimals, sep);
            // Zeros are cut only behind a separator. 1234500000 reads 123450.0000, loses its four
            // zeros and then the separator, and keeps the zero of 123450.
            if (fixed.contains(sep)) {
                while (fixed.endsWith(u'0'))
                    fixed.chop(1);
                if (fixed.endsWith(sep))
                    fixed.chop(1);
            }
            EXPECT_EQ(Currency::fromRaw(raw).toPlainString(sep), fixed) << raw;
        }
    }
}

TEST(Currency, MulDivRoundsOnceHalfAwayFromZero)
{
    struct Case { const char* name; const char* value; qint64 num; qint64 den; qint64 raw; };
    // For 2.5 % of 33.33, 333300 × 25000 / 1000000 is 8332.5, hence 8333. In the last case the
    // product is 9 × 10^21, beyond 64 bits, although the quotient fits.
    const Case cases[] = {
        {"5 % of 200", "200", 50000, 1000000, 100000},
        {"2.5 % of 33.33", "33.33", 25000, 1000000, 8333},
        {"half day", "1", 43200000, 86400000, 5000},
        {"half up", "0.0001", 1, 2, 1},
        {"half up negative", "-0.0001", 1, 2, -1},
        {"negative denominator", "3", 1, -4, -7500},
        {"no overflow in between", "900000000000", 1000000, 1000000, 9000000000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromString(QString::fromLatin1(c.value)).mulDiv(c.num, c.den).raw(), c.raw) << c.name;
    EXPECT_ANY_THROW(Currency::fromInteger(1).mulDiv(1, 0));
    // Here the quotient itself, 9 × 10^20, is out of range, so it must throw.
    EXPECT_ANY_THROW(Currency::fromInteger(900000000000).mulDiv(100000, 1));
}

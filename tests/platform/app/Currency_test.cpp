#include "platform/app/Currency.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesAndRoundsHalfAwayFromZero)
{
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
    for (const char* t : {"", "abc", "1.2.3", "12a", "-", ".", "99999999999999999999"})
        EXPECT_FALSE(Currency::parse(QString::fromUtf8(t)).has_value()) << t;
}

TEST(Currency, FormatsFixedDecimals)
{
    EXPECT_EQ(Currency::fromRaw(12345678).toString(2), "1234.57");
    EXPECT_EQ(Currency::fromRaw(-50).toString(2, u','), "-0,01");
    EXPECT_EQ(Currency::fromRaw(10000).toPlainString(), "1");
    EXPECT_EQ(Currency::fromRaw(12500).toPlainString(), "1.25");
}

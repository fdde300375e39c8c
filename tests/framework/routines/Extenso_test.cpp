/*
 * Tests the writing of money amounts in Portuguese words, both as a direct call and as a component
 * whose Text follows its value and its currency names. The amount is rounded to centavos before
 * the words are chosen. Zero, negative amounts and amounts from a trillion (1000000000000) up give
 * an empty text, so a caller has to expect one.
 */
#include "framework/Extenso.h"

#include <gtest/gtest.h>

TEST(Extenso, WritesTheAmountInWords)
{
    struct Case { const char* amount; const char* text; };
    // In these cases the last group that is not zero is joined by "e" when it is up to 100 or a
    // round hundred, as in 1100, and by a comma otherwise, as in 1234. "de" comes before the unit
    // when nothing follows the millions, so 1000000 has it and 1001000 does not.
    const Case cases[] = {
        {"0.01", "um centavo"},
        {"0.50", "cinquenta centavos"},
        {"1", "um real"},
        {"1.99", "um real e noventa e nove centavos"},
        {"2", "dois reais"},
        {"100", "cem reais"},
        {"101", "cento e um reais"},
        {"110", "cento e dez reais"},
        {"115", "cento e quinze reais"},
        {"1000", "um mil reais"},
        {"1001", "um mil e um reais"},
        {"1100", "um mil e cem reais"},
        {"1000.50", "um mil reais e cinquenta centavos"},
        {"1234.56", "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {"1000000", "um milhão de reais"},
        {"2000000", "dois milhões de reais"},
        {"1001000", "um milhão e um mil reais"},
        {"1002005", "um milhão, dois mil e cinco reais"},
        {"1200000000", "um bilhão e duzentos milhões de reais"},
        {"1150000000", "um bilhão, cento e cinquenta milhões de reais"},
        {"999999999999.99",
         "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e noventa e nove "
         "mil, novecentos e noventa e nove reais e noventa e nove centavos"},
        {"1000000000000", ""},
        {"0", ""},
        // Rounded to centavos first, so the unit agrees with the words.
        {"1.9999", "dois reais"},
        {"0.995", "um real"},
        {"0.004", ""},
        {"-5", ""},
    };
    TExtenso extenso;
    for (const auto& c : cases)
        EXPECT_EQ(extenso.GetExtenso(Currency::fromString(QString::fromLatin1(c.amount))), QString::fromUtf8(c.text))
            << c.amount;
}

TEST(Extenso, ValueAndCurrencyRecomputeText)
{
    TExtenso extenso;
    EXPECT_TRUE(extenso.Text().isEmpty());
    extenso.SetValue(Currency());
    EXPECT_TRUE(extenso.Text().isEmpty());

    // 2.01 needs the plural unit and the singular cent at once, so a mix-up of the names would
    // show.
    extenso.SetValue(Currency::fromString(QStringLiteral("2.01")));
    EXPECT_EQ(extenso.Text(), QStringLiteral("dois reais e um centavo"));

    extenso.SetCurrency({QStringLiteral("dólar"), QStringLiteral("dólares"), QStringLiteral("cent"),
                         QStringLiteral("cents"), QStringLiteral("ignored")});
    EXPECT_EQ(extenso.Text(), QStringLiteral("dois dólares e um cent"));
    EXPECT_EQ(extenso.Currency().size(), 4);

    // A short list replaces the leading names and keeps the others, while a fifth name, as above,
    // is dropped.
    extenso.SetCurrency({QStringLiteral("peso")});
    EXPECT_EQ(extenso.Currency(), (QStringList{QStringLiteral("peso"), QStringLiteral("dólares"),
                                               QStringLiteral("cent"), QStringLiteral("cents")}));
    EXPECT_EQ(TExtenso::GetExtensoFmt(Currency::fromInteger(1), QStringLiteral("peso"), QStringLiteral("pesos"),
                                      QStringLiteral("centavo"), QStringLiteral("centavos")),
              QStringLiteral("um peso"));
}

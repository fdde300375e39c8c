/*
 * Formats raw ten-thousandths through picture strings, where a comma asks for grouping and the
 * output groups with dots and puts a comma before the decimals. Semicolons part the positive,
 * negative and zero sections.
 */
#include "platform/app/FormatFloat.h"

#include <gtest/gtest.h>

TEST(FormatFloat, PicturesOfTheForms)
{
    struct Case { const char* name; const char* format; qint64 raw; const char* expected; };
    const Case cases[] = {
        {"footer count", "Total:,0", 12340000, "Total:1.234"},
        {"footer count zero", "Total:,0", 0, "Total:0"},
        {"amount", ",0.00", 12345678900, "1.234.567,89"},
        {"amount rounds half away", ",0.00", 50, "0,01"},
        {"picture with hashes", "##,###,##0.00", 10000, "1,00"},
        {"negative section", ",0.00;-,0.00", -25000, "-2,50"},
        {"negative without section", "0.00", -25000, "-2,50"},
        {"optional decimals", "0.##", 15000, "1,5"},
        {"quoted literal", "'R$ ',0.00", 10000, "R$ 1,00"},
        {"zero section", "0.00;-0.00;'zero'", 0, "zero"},
    };
    // Without a negative section the minus sign is still expected: -25000 under 0.00 gives -2,50.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), Currency::fromRaw(c.raw)), QString::fromUtf8(c.expected)) << c.name;
}

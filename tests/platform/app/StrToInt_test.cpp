/*
 * Checks which texts StrToInt turns into a number and which it refuses with EConvertError.
 */
#include "platform/app/StrToInt.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>

TEST(StrToInt, ReadsWholeNumbersAsThePlatformDoes)
{
    struct Case { const char* text; qint64 value; };
    for (const Case& c : {Case{"123", 123}, Case{"  42", 42}, Case{"-7", -7}, Case{"+5", 5}, Case{"000000000000015", 15}})
        EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
    // Blanks may lead, as above, but not trail; twenty nines overflow qint64.
    for (const char* t : {"", " ", "5 ", "1a", "- 1", "99999999999999999999", "\xD9\xA3"})
        EXPECT_THROW(StrToInt(QString::fromUtf8(t)), EConvertError) << t;
}

#include "platform/app/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EncodesAndDecodesTheWholeCodePage)
{
    struct Case { const char* name; const char* text; QByteArray bytes; };
    const Case cases[] = {
        {"ASCII", "ABC 123\r\n", QByteArray("ABC 123\r\n")},
        {"Latin-1 half", "ÇÃÉü", QByteArray("\xC7\xC3\xC9\xFC")},
        {"the 0x80 row", "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ",
         QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F")},
        {"undefined bytes round-trip", "\u0081\u008D\u008F\u0090\u009D", QByteArray("\x81\x8D\x8F\x90\x9D")},
    };
    for (const auto& c : cases) {
        bool ok = false;
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(toCp1252(text, &ok), c.bytes) << c.name;
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(fromCp1252(c.bytes), text) << c.name;
    }
}

TEST(Cp1252, MarksWhatTheCodePageLacks)
{
    bool ok = true;
    EXPECT_EQ(toCp1252(QString::fromUtf8("a\u0080ł€😀b"), &ok), QByteArray("a??\x80?b"));
    EXPECT_FALSE(ok) << "one '?' per character, the emoji included";
    EXPECT_EQ(toCp1252(QString()), QByteArray());
}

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

TEST(Cp1252, DecodesEveryByteAtEveryPlaceOfALongText)
{
    // Runs of plain bytes longer than the decoder's blocks, with a byte of the
    // 0x80 row at each place of a block and at the tail.
    for (int pos = 0; pos < 40; ++pos) {
        for (int byte : {0x41, 0x7F, 0x80, 0x8D, 0x9F, 0xA0, 0xC7, 0xFF, 0x00}) {
            QByteArray bytes(40, 'x');
            bytes[pos] = char(byte);
            const QString text = fromCp1252(bytes);
            ASSERT_EQ(text.size(), bytes.size());
            for (int i = 0; i < bytes.size(); ++i) {
                const QString alone = fromCp1252(bytes.mid(i, 1));
                ASSERT_EQ(text[i], alone[0]) << "byte " << byte << " at " << pos << ", place " << i;
            }
        }
    }
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = fromCp1252(all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(text[b], fromCp1252(QByteArray(1, char(b)))[0]) << b;
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0xC7], QChar(0xC7));
}

TEST(Cp1252, EncodesEveryCharacterAtEveryPlaceOfALongText)
{
    // Runs of ASCII longer than the encoder's blocks (five of eight and a tail
    // of three), with another character at each place of a block and of the
    // tail, against the character alone.
    for (int pos = 0; pos < 43; ++pos) {
        for (char16_t c : {u'A', u'\x7F', u'\x80', u'\xC7', u'\xFF', u'\x20AC', u'\x0142', u'\0', u'\xD83D'}) {
            QString text(43, u'x');
            text[pos] = QChar(c);
            bool ok = true, okAlone = true;
            const QByteArray bytes = toCp1252(text, &ok);
            const QByteArray alone = toCp1252(QString(QChar(c)), &okAlone);
            ASSERT_EQ(bytes.size(), 43) << int(c) << " at " << pos;
            EXPECT_EQ(bytes.left(pos), QByteArray(pos, 'x'));
            EXPECT_EQ(bytes.mid(pos, 1), alone) << int(c) << " at " << pos;
            EXPECT_EQ(bytes.mid(pos + 1), QByteArray(42 - pos, 'x'));
            EXPECT_EQ(ok, okAlone) << int(c) << " at " << pos;
        }
    }
    // Appended after what the buffer holds.
    QByteArray r("AB");
    AnexaCp1252(r, QStringLiteral("0123456789abcdefgh"));
    EXPECT_EQ(r, QByteArray("AB0123456789abcdefgh"));
}

#include "framework/RotinasTexto.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(RotinasTexto, FillsTrimsAndRepeats)
{
    struct Case { const char* name; QString got; const char* want; };
    const Case cases[] = {
        {"digits only", SomenteNumeros(u("12.345.678/0001-95 x")), "12345678000195"},
        {"digits of a text without any", SomenteNumeros(u("abc")), ""},
        {"left trim", RetiraEspacosEsquerda(u("   x")), "x"},
        {"left trim of blanks only", RetiraEspacosEsquerda(u("   ")), ""},
        {"right trim keeps a tab", RetiraEspacosDireita(u("\tx  ")), "\tx"},
        {"both trims", RetiraEspacos(u("  a b  ")), "a b"},
        {"zeros to width", PreencheZerosEsquerda(u("123"), 6), "000123"},
        {"zeros never cut", PreencheZerosEsquerda(u("1234567"), 6), "1234567"},
        // Counted on the trimmed text, so the field keeps its width.
        {"zeros of a text with outer blanks", PreencheZerosEsquerda(u(" 123 "), 6), "000123"},
        {"blanks of a text with outer blanks", PreencheEspacosEsquerda(u(" ab"), 5), "   ab"},
        {"repeat negative", RepeteCaractere(u'x', -2), ""},
        {"repeat", RepeteCaractere(u'-', 3), "---"},
        {"blanks", Espacos(2), "  "},
        {"swap", TrocaCaractere(u("1.234.5"), u'.', u','), "1,234,5"},
        {"month", MesPorExtenso(3), "Março"},
        {"month out of range", MesPorExtenso(13), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, u(c.want)) << c.name;
}

TEST(RotinasTexto, FixedWidthNumbersKeepEveryDigit)
{
    struct Case { const char* name; QString got; const char* want; };
    const Case cases[] = {
        {"formatted CNPJ", SomenteNumeros15(u("12.345.678/0001-95")), "012345678000195"},
        {"no digits", SomenteNumeros15(u("x-y")), "000000000000000"},
        {"leading zeros dropped and filled again", SomenteNumeros15(u("000123")), "000000000000123"},
        {"zeros only", SomenteNumeros15(u("0.000")), "000000000000000"},
        // A floating-point step would have turned the last digits into others.
        {"more than 15 significant digits", SomenteNumeros15(u("12345678901234567890")), "12345678901234567890"},
        {"postal code", SomenteNumeros8(u("01310-100")), "01310100"},
        {"short postal code", SomenteNumeros8(u("1310-100")), "01310100"},
        {"long number kept", SomenteNumeros8(u("123456789")), "123456789"},
        // Far more digits than places.
        {"seventy digits", SomenteNumeros8(u("00-------") + QString(70, u'7')), "7777777777777777777777777777777777777777777777777777777777777777777777"},
        {"empty text", SomenteNumeros8(u("")), "00000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, u(c.want)) << c.name;
}

// Written after what the line holds, in a buffer with room to spare or in one
// shared with another text: the zeros and digits land after it, the other
// characters of the text do not stay, and the text shared is left alone.
TEST(RotinasTexto, AnexaNumeroComCasasWritesAfterTheLine)
{
    struct Case { const char* name; const char* in; int casas; const char* want; };
    const Case cases[] = {
        {"fewer digits than places", "12-3", 6, "AB000123"},
        {"a text ending in other characters", "1.234-x", 2, "AB1234"},
        {"more characters than places", "09 8 7 6", 2, "AB9876"},
        {"no digits", "--", 3, "AB000"},
        {"no places", "7", 0, "AB7"},
    };
    for (const auto& c : cases) {
        QString comEspaco = u("AB");
        comEspaco.reserve(64);
        AnexaNumeroComCasas(comEspaco, u(c.in), c.casas);
        EXPECT_EQ(comEspaco, u(c.want)) << c.name;
        EXPECT_EQ(comEspaco.constData()[comEspaco.size()], QChar(u'\0')) << c.name;

        const QString outra = u("AB");
        QString compartilhada = outra;
        AnexaNumeroComCasas(compartilhada, u(c.in), c.casas);
        EXPECT_EQ(compartilhada, u(c.want)) << c.name;
        EXPECT_EQ(outra, u("AB")) << c.name;
    }
}

TEST(RotinasTexto, RemoveAcentosReplacesOneForOne)
{
    struct Case { const char* name; const char* in; const char* want; };
    const Case cases[] = {
        {"word", "AÇÃO", "ACAO"},
        {"lower case", "coração à mão", "coracao a mao"},
        {"double quote and apostrophe", "\"D'Ávila\"", " D Avila "},
        {"ligatures", "Æsir æ Œuvre œil", "Asir a Ouvre oil"},
        {"caron pair", "Šš Žž", "Ss Zz"},
        {"diaeresis", "ÜBER lingüiça", "UBER linguica"},
        {"look-alike symbols", "ß§µ¥¦ª°º¢", "bouyaaooc"},
        {"symbols to blank", "£¤©¬±¶¼½¾¿÷”†‡", "              "},
        {"untouched", "abc 123 -./@", "abc 123 -./@"},
        // Past Windows-1252 a file would carry "?": a letter takes its base
        // letter (a table for those Unicode does not decompose), and only a
        // character with none stays as it is, for the writers to refuse.
        {"Polish city", "Łódź", "Lodz"},
        {"stroke letters", "Đđ Ħħ Ŧŧ ı", "Dd Hh Tt i"},
        {"decomposed marks", "Čeština Řež ő ű ă ș ț", "Cestina Rez o u a s t"},
        {"Vietnamese, two marks", "Đặng Thị Ngọc", "Dang Thi Ngoc"},
        {"Turkish", "İstanbul Ğ ğ Ş", "Istanbul G g S"},
        {"full-width letters", "ＡＢ", "AB"},
        {"no base letter stays", "Ж 中", "Ж 中"},
        // What office documents paste into names, none of it a byte a bank
        // reads: dashes as "-", typographic quotes and the non-breaking space
        // as blanks, the euro and the ellipsis as one character each.
        {"Windows-1252 signs", "“A–B—C” ‘d’ e€ f… g™\u00A0h", " A-B-C   d  eE f. g  h"},
        {"other signs of the code page", "‚„‹›•ˆ˜‰«»®¨¯´¸·×¹", "       %       .x1"},
        {"control characters", "a\tb\fc\x1b" "d\r\ne\x7f" "f", "a b c d  e f"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        const QString got = RemoveAcentos(u(c.in));
        EXPECT_EQ(got, u(c.want)) << c.name;
        EXPECT_EQ(got.size(), u(c.in).size()) << c.name;
    }
}

// What shows nothing and takes no place is told apart from what only looks
// blank: the writers drop the first, and write the second as a blank.
TEST(RotinasTexto, InvisibleCharactersAreToldApart)
{
    for (char16_t c : {u'\u200B', u'\u200C', u'\u200D', u'\u200E', u'\u200F', u'\u202A', u'\u202E', u'\u2060', u'\u2066',
                       u'\uFEFF', u'\u00AD'})
        EXPECT_TRUE(CaractereInvisivel(QChar(c))) << std::hex << int(c);
    for (char16_t c : {u' ', u'\t', u'\n', u'\u00A0', u'a', u'\u00E9', u'\u2013', u'\u2028'})
        EXPECT_FALSE(CaractereInvisivel(QChar(c))) << std::hex << int(c);
}

TEST(RotinasTexto, DecodificaDataHoraSplitsTheStoredValue)
{
    quint16 a, m, d, h, mi, s, ms;
    DecodificaDataHora(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7)), a, m, d, h, mi, s, ms);
    EXPECT_EQ((std::vector<int>{a, m, d, h, mi, s, ms}), (std::vector<int>{2024, 2, 29, 23, 59, 58, 7}));
    DecodificaDataHora(QDateTime(), a, m, d, h, mi, s, ms);
    EXPECT_EQ((std::vector<int>{a, m, d, h, mi, s, ms}), (std::vector<int>{1899, 12, 30, 0, 0, 0, 0}));
}

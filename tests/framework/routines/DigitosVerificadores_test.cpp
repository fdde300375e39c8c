/*
 * Tests the check-digit routines for bank slips, agency and account numbers and utility or tax
 * bills. Some routines compute a digit and others compare the digits already inside a code, and
 * the tables cover both, with the rests that need a special digit. Bad input is handled in two
 * ways that callers must tell apart: a wrong length gives false, while a character that is not a
 * digit raises EConvertError in the boleto validators but gives false in the bill validators.
 */
#include "framework/DigitosVerificadores.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>

// Published boleto examples (a Banco do Brasil and a Caixa bar code, a
// Bradesco typed line and its bar code) and crafted codes for the rest cases.
TEST(DigitosVerificadores, BarCodeCheckDigit)
{
    struct Case { const char* name; const char* code; int digit; };
    // The weights run 2 to 9 from the right and start over, with position 5 left out. In the rest
    // 10 case the last 2 weighs 2, the 9 weighs 9 and the 1 weighs 2: 4 + 81 + 2 = 87, rest 10,
    // digit 11 - 10 = 1. Ending in 8 instead, the sum is 99, rest 0, and 11 becomes 1.
    const Case cases[] = {
        {"Banco do Brasil", "00193373700000001000500940144816060680935031", 3},
        {"Caixa", "10499898100000214032006561000100040099726390", 9},
        {"Bradesco", "23799755200003700003381260007827139500006330", 9},
        {"rest 10 gives 1", "00191000000000000000000000000000000000000002", 1},
        {"rest 0 gives 1", "00191000000000000000000000000000000000000008", 1},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(DigitoCodigoBarras(code), c.digit) << c.name;
        QString zeroAt5 = code;
        zeroAt5[4] = u'0';
        EXPECT_EQ(DigitoCodigoBarras(zeroAt5), c.digit) << c.name << ": position 5 is ignored";
        EXPECT_TRUE(ValidaCodigoBarras(code)) << c.name;
        QString other = code;
        // Gives a digit from 1 to 9 that differs from the right one: 3 becomes 4, and 9 wraps
        // round to 1.
        other[4] = QChar(u'0' + (c.digit % 9) + 1);
        EXPECT_FALSE(ValidaCodigoBarras(other)) << c.name << ": position 5 is compared";
    }
}

TEST(DigitosVerificadores, BarCodeEdges)
{
    const QString code = QStringLiteral("00193373700000001000500940144816060680935031");
    // With 43 characters the missing last one counts as 0, so both calls must agree.
    EXPECT_EQ(DigitoCodigoBarras(code.left(43)), DigitoCodigoBarras(code.left(43) + u'0'));
    EXPECT_EQ(DigitoCodigoBarras(QStringLiteral("  ") + code + QStringLiteral("  ")), 3) << "blanks at both ends are trimmed";
    EXPECT_EQ(DigitoCodigoBarras(code + QStringLiteral("999")), 3) << "only the first 44 count";
    EXPECT_EQ(DigitoCodigoBarras(QStringLiteral("0019X") + code.mid(5)), 3) << "non-digits count as 0";

    // The validator is stricter than the digit routine above: a blank inside 44 characters throws,
    // and 45 characters are refused, not cut.
    EXPECT_THROW(ValidaCodigoBarras(QStringLiteral("0019 ") + code.mid(5)), EConvertError);
    EXPECT_FALSE(ValidaCodigoBarras(QStringLiteral("0019")));
    EXPECT_FALSE(ValidaCodigoBarras(code + u'0'));
}

TEST(DigitosVerificadores, TypedLine)
{
    struct Case { const char* name; const char* line; bool valid; };
    // Three fields of 10, 11 and 11 digits each end in their own modulo 10 digit. For 237933812
    // the doubled and single digits add up to 42, so the tenth digit is 8. Position 33 and what
    // follows are not looked at, hence a line needs 32 digits, and the short case has 31.
    const Case cases[] = {
        {"Bradesco", "23793381286000782713695000063305975520000370000", true},
        {"Banco do Brasil", "00190500954014481606906809350314337370000000100", true},
        {"Caixa", "10492006506100010004200997263900989810000021403", true},
        {"field 1 altered", "23793381296000782713695000063305975520000370000", false},
        {"field 2 altered", "23793381286000782713795000063305975520000370000", false},
        {"field 3 altered", "23793381286000782713695000063306975520000370000", false},
        {"general digit and value are not checked", "23793381286000782713695000063305900000000000000", true},
        {"short of field 3", "2379338128600078271369500006330", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidaLinhaDigitavel(QString::fromLatin1(c.line)), c.valid) << c.name;
    EXPECT_THROW(ValidaLinhaDigitavel(QStringLiteral("23793.38128 60007827136 95000063305 9 75520000370000")), EConvertError);
}

TEST(DigitosVerificadores, AgencyAccountAndModulo)
{
    struct Agencia { const char* name; const char* number; const char* digit; };
    // 1425 gives 5x2 + 2x3 + 4x4 + 1x5 = 37, rest 4, digit 7. With seven digits the weights go 2
    // to 7 and then 2 again: 106, rest 7, digit 4. Eight digits throw.
    const Agencia agencias[] = {
        {"seven digits", "1234567", "4"},
        {"four digits", "1425", "7"},
        {"rest 1 gives 0", "6", "0"},
        {"empty", "", "0"},
        {"outer blanks are no digits", " 123 ", "6"},
    };
    for (const auto& c : agencias)
        EXPECT_EQ(DigitoAgenciaConta(QString::fromLatin1(c.number)), QString::fromLatin1(c.digit)) << c.name;
    EXPECT_THROW(DigitoAgenciaConta(QStringLiteral("12-3")), EConvertError);
    EXPECT_THROW(DigitoAgenciaConta(QStringLiteral("12345678")), EConvertError);

    struct Modulo { const char* name; const char* number; int modulo; int digit; };
    // For 261533, modulo 10 doubles every other digit from the right and adds 6 + 3 + 1 + 1 + 3 +
    // 2 = 16, digit 4. Modulo 11 sums to 90, rest 2, digit 9.
    const Modulo modulos[] = {
        {"mod 10", "261533", 10, 4},
        {"mod 11", "261533", 11, 9},
        {"mod 10 with separators", "26.15 33", 10, 4},
        {"mod 11 with separators", "2-6153.3", 11, 9},
        {"no digits", "..", 11, 0},
        {"zeros", "000", 10, 0},
        {"mod 11 rest 1 gives 0", "6", 11, 0},
        {"mod 11 rest 10 gives 1", "5", 11, 1},
        {"other modulus", "261533", 7, 0},
    };
    for (const auto& c : modulos)
        EXPECT_EQ(DigitoModulo(QString::fromLatin1(c.number), c.modulo), c.digit) << c.name;
}

// Bill lines built from their bar codes: each block's own digit, then the
// general digit of the bar code the blocks give.
TEST(DigitosVerificadores, BillTypedLine)
{
    const QString mod10 = QStringLiteral("836700000026893700190000012345678903123456789015");
    const QString mod11 = QStringLiteral("858900000344128801790014122233300012812025030013");
    // Positions count from 1, as in the case names; the text is taken by value, so the base line
    // stays intact.
    auto troca = [](QString s, int posicao, QChar c) {
        s[posicao - 1] = c;
        return s;
    };
    struct Caso {
        const char* nome;
        QString linha;
        bool valida;
    };
    const Caso casos[] = {
        {"energia, módulo 10", mod10, true},
        {"FGTS, módulo 11", mod11, true},
        {"dígito do bloco 1 errado", troca(mod10, 12, u'7'), false},
        {"dígito do bloco 2 errado", troca(mod10, 24, u'1'), false},
        {"dígito do bloco 3 errado", troca(mod11, 36, u'9'), false},
        {"dígito do bloco 4 errado", troca(mod11, 48, u'4'), false},
        // Position 4 changed with its block's digit mended: only the general
        // digit is wrong.
        {"dígito geral errado", troca(troca(mod10, 4, u'8'), 12, u'5'), false},
        {"47 dígitos", mod10.left(47), false},
        {"com espaço", troca(mod10, 13, u' '), false},
        {"vazia", QString(), false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidaLinhaDigitavelArrecadacao(c.linha), c.valida) << c.nome;
}

// The bar codes of the same bills: position 4 is their general digit.
TEST(DigitosVerificadores, BillBarCode)
{
    // These are the typed lines above without the twelfth character of each 12-character block: 48
    // - 4 = 44 digits.
    const QString mod10 = QStringLiteral("83670000002893700190000123456789012345678901");
    const QString mod11 = QStringLiteral("85890000034128801790011222333000181202503001");
    struct Caso {
        const char* nome;
        QString codigo;
        bool valido;
    };
    const Caso casos[] = {
        {"energia, módulo 10", mod10, true},
        {"FGTS, módulo 11", mod11, true},
        {"dígito geral errado", mod10.left(3) + u'8' + mod10.mid(4), false},
        {"43 dígitos", mod10.left(43), false},
        {"45 dígitos", mod10 + u'0', false},
        {"com letra", mod11.left(43) + u'A', false},
        {"boleto", QStringLiteral("23792102300000845903381090001234567800123450"), false},
        {"vazio", QString(), false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidaCodigoBarrasArrecadacao(c.codigo), c.valido) << c.nome;
}

/*
 * Tests the two document-number checkers, first through their static IsValid and then as
 * components that hold a number. One table runs each text through both classes, so a number good
 * for one is also shown to be refused by the other, while a text with nothing but blanks or
 * separators passes both. The component test shows that the stored answer follows a changed number
 * or a write to Valid. ComLetras asks for a valid number that has letters, not just for letters.
 */
#include "framework/CheckCGC.h"
#include "framework/CheckCPF.h"

#include <gtest/gtest.h>

TEST(CheckCPFCGC, IsValidByThePublishedRules)
{
    struct Case { const char* name; const char* text; bool cpf; bool cnpj; };
    // For 529982247 the weights 10 down to 2 sum to 295, rest 9 by 11, so the first digit is 11 -
    // 9 = 2. With that 2 appended and weights 11 down to 2 the sum is 347, rest 6, and the second
    // digit is 5.
    const Case cases[] = {
        {"valid CPF, masked", "529.982.247-25", true, false},
        {"valid CPF, digits", "11144477735", true, false},
        {"CPF, first digit altered", "529.982.247-35", false, false},
        {"CPF, second digit altered", "529.982.247-24", false, false},
        {"CPF, a body digit altered", "529.982.248-25", false, false},
        {"CPF with a slash", "529982247/25", false, false},
        {"CPF with blanks", " 529 982 247 25 ", true, false},
        {"valid CNPJ, masked", "11.222.333/0001-81", false, true},
        {"valid CNPJ, digits", "11222333000181", false, true},
        {"CNPJ, first digit altered", "11.222.333/0001-91", false, false},
        {"CNPJ, second digit altered", "11.222.333/0001-82", false, false},
        {"CNPJ with a letter in its check digits", "11.222.333/0001-8A", false, false},
        // Letters count by their ASCII code less 48 ("A" 17).
        {"CNPJ with letters", "12ABC34501DE35", false, true},
        {"CNPJ with letters, masked", "12.ABC.345/01DE-35", false, true},
        {"CNPJ with letters, another of its own", "AB123456000110", false, true},
        {"CNPJ with letters, a letter altered", "12ABD34501DE35", false, false},
        {"CNPJ with letters, second digit altered", "12ABC34501DE36", false, false},
        {"CNPJ with small letters", "12abc34501de35", false, false},
        {"CPF with a letter", "5299822472A", false, false},
        {"empty", "", true, true},
        {"blanks only", "   ", true, true},
        {"separators only", "..-", true, true},
        {"eleven zeros", "00000000000", true, false},
        {"fourteen zeros", "00000000000000", false, true},
        {"too few digits", "5299822472", false, false},
    };
    for (const auto& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(TCheckCPF::IsValid(t), c.cpf) << c.name;
        EXPECT_EQ(TCheckCGC::IsValid(t), c.cnpj) << c.name;
    }
}

TEST(CheckCPFCGC, NumberSetsValid)
{
    // IsValid accepts an empty text, yet a new component with its empty number says false, because
    // nothing has been checked so far.
    TCheckCPF cpf;
    EXPECT_FALSE(cpf.Valid()) << "a new component is not valid yet";
    cpf.SetCPF(QString());
    EXPECT_FALSE(cpf.Valid()) << "the same (empty) number changes nothing";
    // The false passed in is not what ends up stored: the write reruns the check on the empty
    // number, which passes.
    cpf.SetValid(false);
    EXPECT_TRUE(cpf.Valid()) << "writing Valid checks the number again";

    cpf.SetCPF(QStringLiteral("529.982.247-24"));
    EXPECT_FALSE(cpf.Valid());
    cpf.SetCPF(QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(cpf.Valid());
    EXPECT_EQ(cpf.CPF(), QStringLiteral("529.982.247-25"));

    TCheckCGC cgc;
    cgc.SetCGC(QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(cgc.Valid());
    // A valid CPF in the CNPJ component has to turn the earlier true back to false.
    cgc.SetCGC(QStringLiteral("529.982.247-25"));
    EXPECT_FALSE(cgc.Valid());
    cgc.SetCGC(QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_TRUE(cgc.Valid());
}

// What a file that holds the CNPJ as digits cannot carry.
TEST(CheckCPFCGC, CnpjWithLettersIsToldApart)
{
    struct Case { const char* text; bool comLetras; };
    const Case cases[] = {
        {"12.ABC.345/01DE-35", true},
        {"12ABC34501DE35", true},
        {"11.222.333/0001-81", false},
        {"12ABC34501DE36", false},  // not a CNPJ at all
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCheckCGC::ComLetras(QString::fromLatin1(c.text)), c.comLetras) << c.text;
}

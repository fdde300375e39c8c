// The title header's rules without a screen: the stored title number, the
// charges a percentage gives and a new title's amounts by its currency.
#include "payables/detalhe/RegrasCabecalho.h"

#include <gtest/gtest.h>

namespace {

// Amounts are written as text with a decimal point, so that values such as 0.0333 reach Currency
// without passing through a double.
Currency dinheiro(const char* texto) { return Currency::fromString(QString::fromLatin1(texto)); }

}  // namespace

// The replacement goes character by character: accented vowels lose the accent and keep their
// case, while ordinal marks and the listed signs become a dot. The cedilla and the tilde over n
// stay, so "AÇÃO" turns into "AÇAO".
TEST(RegrasCabecalho, NumeroDoTituloComoGravado)
{
    struct Caso {
        const char* nome;
        const char* digitado;
        const char* gravado;
    };
    const Caso casos[] = {
        {"acentos maiúsculos", "ÀÁÂÃÄ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ", "AAAAA EEEE IIII OOOOO UUUU"},
        {"acentos minúsculos", "nº 1ª via: árvore/êxito/índio/ótimo/útil", "n. 1. via: arvore/exito/indio/otimo/util"},
        {"cifrão, arroba e sinais", "NF$12@3^4`5~6´7", "NF.12.3.4.5.6.7"},
        {"cedilha e til do n mantidos", "AÇÃO-ç-Ñ-ñ", "AÇAO-ç-Ñ-ñ"},
        {"sem nada a trocar", "NF 4001/1-A", "NF 4001/1-A"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RegrasCabecalho::LimpaNumeroTitulo(QString::fromUtf8(c.digitado)), QString::fromUtf8(c.gravado)) << c.nome;
}

// The charge is value times percentage over 100 and keeps four decimals: 1 % of 33.33 is 0.3333,
// with no rounding to cents.
TEST(RegrasCabecalho, EncargosPeloPercentual)
{
    struct Caso {
        const char* nome;
        const char* percentual;
        const char* valor;
        const char* encargo;
    };
    const Caso casos[] = {
        {"2 % de 1000", "2", "1000", "20"},
        {"o valor muda para 1500", "2", "1500", "30"},
        {"1 % de 33,33 guarda a quarta casa", "1", "33.33", "0.3333"},
        {"percentual com casas", "0.0333", "1000", "0.333"},
        {"sem percentual", "0", "1000", "0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RegrasCabecalho::Percentual(dinheiro(c.percentual), dinheiro(c.valor)), dinheiro(c.encargo)) << c.nome;
}

TEST(RegrasCabecalho, ValoresDeUmTituloNovoPelaMoeda)
{
    struct Caso {
        const char* nome;
        bool nacional;
        const char* cotacaoIndice;
        const char* cotacaoNacional;
        const char* total;
        const char* titulo;
        const char* atualizado;
    };
    const Caso casos[] = {
        {"moeda nacional", true, "1", "1", "100", "100", "100"},
        {"outra moeda a 5,2", false, "5.2", "1", "100", "520", "520"},
        {"cotação com quatro casas", false, "5.4321", "1", "100", "543.21", "543.21"},
    };
    for (const Caso& c : casos) {
        const auto v = RegrasCabecalho::NovoTitulo(dinheiro("100"), c.nacional, dinheiro(c.cotacaoIndice), dinheiro(c.cotacaoNacional));
        EXPECT_EQ(v.valorTotal, dinheiro(c.total)) << c.nome;
        EXPECT_EQ(v.valorTitulo, dinheiro(c.titulo)) << c.nome;
        EXPECT_EQ(v.valorAtualizado, dinheiro(c.atualizado)) << c.nome;
        // The open amount is not converted: it remains 100 even where the title's value becomes
        // 520.
        EXPECT_EQ(v.valorAberto, dinheiro("100")) << c.nome;
    }
}

// Display is where the decimals are cut to two, so 0.3333 shows as "0,33"; thousands take a dot
// and decimals a comma.
TEST(RegrasCabecalho, ValorComoOsResumosMostram)
{
    struct Caso {
        const char* valor;
        const char* texto;
    };
    const Caso casos[] = {{"0", "0,00"},          {"150", "150,00"},          {"1234.56", "1.234,56"},
                          {"-150", "-150,00"},   {"1000000", "1.000.000,00"}, {"0.3333", "0,33"}};
    for (const Caso& c : casos)
        EXPECT_EQ(FormataValor(dinheiro(c.valor)), QString::fromLatin1(c.texto)) << c.valor;
}

// A bank's modality list as the host prints it: the items' endings visible,
// code and effects per item, what runs around every choice.
#include "payment_methods/codigos/ListagemModalidades.h"

#include <gtest/gtest.h>

namespace {

// The literals hold accented letters, so they are decoded as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

// Checks chosen lines of each listing, neither the whole output nor its order. The doubled
// backslash in an expected line stands for a visible "\t" in the print, not for a tab.
TEST(ListagemModalidades, LinhasDaTabela)
{
    struct Caso {
        const char* banco;
        std::vector<const char*> linhas;  // each printed as given
    };
    const Caso casos[] = {
        {"bradescocnab240",
         {"Lista DBCBFormaLancamentoBradesco (bradescocnab240): 33 itens, em ordem alfabética",
          "  0  \"Cadastro de favorecidos \\t\" -> 99",
          " 12  \"Liquidação de Títulos do Próprio Banco\" -> 30",
          " 31  \"Tributo - IPVA\\t\" -> 25",
          "Depois de cada escolha: LimpaInssForaDe16", "Por fim: AjustaTelaModalidade"}},
        {"santander",
         {"  0  \"Crédito em Conta Corrente\" -> 01  CODIGO_COMPENSACAO := \"000\"; ContaNoSantander; permite o envio",
          "  8  \"Caixa \"Autenticação\"\" -> 20  permite o envio"}},
        {"HSBC",
         {"Lista DBComboBox2 (hsbc): 9 itens, escolha só com o mouse", "  8  \" \" -> (nenhum)",
          "Por fim: as páginas da própria aba"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banco);
        // Banks are looked up by name regardless of case: "HSBC" finds the list that prints itself
        // as "hsbc".
        const TabelaModalidades* t = TabelaModalidadesPorNome(S(c.banco));
        ASSERT_NE(t, nullptr);
        const QStringList l = ListagemModalidades(*t);
        // A line must match in full, so the padding before the position and the double blank
        // before the effects count.
        for (const char* linha : c.linhas)
            EXPECT_TRUE(l.contains(S(linha))) << linha << "\n" << l.join(u'\n').toStdString();
    }
    // A bank without a fixed list gives a null pointer here too.
    EXPECT_EQ(TabelaModalidadesPorNome(S("banrisul")), nullptr);
}

}  // namespace

// The lookup engine's surface on a real session: what a number announced, one
// never announced, one whose block was dropped unread, a settled item's and a
// text that is no number give, with the blocks sent ahead and inside a
// transaction of the session's; and the rows shown and batches met it keeps.
#include "RetornoTeste.h"

#include "returns/busca/BuscaDeItens.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace retorno;
using Lista = BuscaDeItens::Lista;

class BuscaDeItensTeste : public RetornoTeste {
protected:
    void dados() override
    {
        itensPadrao();
        item("105", "9105", "5105", "", "2");
    }

    // The numbers of the lines, announced in their order ("abc" is none).
    static void anuncia(BuscaDeItens& busca)
    {
        for (const char* n : {"101", "0102", "abc", "103", "105"})
            busca.Anuncia(Lista::Titulos, QString::fromLatin1(n), 5);
        busca.Anuncia(Lista::Transferencias, QStringLiteral("201"), 1);
    }
};

// The same answers whether the blocks were sent ahead, dropped unread before
// any line asked, or fetched at once inside a transaction.
TEST_F(BuscaDeItensTeste, CadaNumeroDaOMesmoItemComoForBuscado)
{
    struct Pergunta {
        const char* nome;
        Lista lista;
        const char* numero;
        bool comLiquidado;
        bool invalido;
        std::optional<std::pair<const char*, const char*>> item;  // title, payment part
    };
    const Pergunta perguntas[] = {
        {"anunciado", Lista::Titulos, "101", false, false, std::pair{"9101", "5101"}},
        {"anunciado com zeros", Lista::Titulos, "00102", false, false, std::pair{"9102", "5102"}},
        {"nunca anunciado", Lista::Titulos, "104", false, false, std::pair{"9104", "5104"}},
        {"nunca anunciado, sem item", Lista::Titulos, "999", false, false, std::nullopt},
        {"liquidado", Lista::Titulos, "103", false, false, std::nullopt},
        {"liquidado, pedido", Lista::Titulos, "103", true, false, std::pair{"9103", "5103"}},
        {"transferência", Lista::Transferencias, "201", false, false, std::pair{"201", "0"}},
        {"título entre as transferências", Lista::Transferencias, "101", false, false, std::nullopt},
        {"branco no meio", Lista::Titulos, "1 01", false, true, std::nullopt},
        {"sinal", Lista::Titulos, "-101", false, true, std::nullopt},
        {"vazio", Lista::Titulos, "  ", false, true, std::nullopt},
    };
    enum class Modo { Adiantado, Descartado, EmTransacao };
    for (const auto& [modo, nomeDoModo] : {std::pair{Modo::Adiantado, "adiantado"},
                                          std::pair{Modo::Descartado, "descartado"},
                                          std::pair{Modo::EmTransacao, "em transação"}}) {
        if (modo == Modo::EmTransacao)
            sql("begin");
        int falhas = 0;
        {
            BuscaDeItens busca(QString(), [&] { ++falhas; });
            anuncia(busca);
            busca.Adianta();
            EXPECT_EQ(db_->HasStatementAhead(), modo != Modo::EmTransacao) << nomeDoModo;
            if (modo == Modo::Descartado) {
                busca.Descarta();
                EXPECT_FALSE(db_->HasStatementAhead()) << nomeDoModo;
            }
            for (const Pergunta& p : perguntas) {
                const std::string caso = std::string(nomeDoModo) + ", " + p.nome;
                const BuscaDeItens::Resposta r = busca.Procura(p.lista, QString::fromUtf8(p.numero), p.comLiquidado);
                EXPECT_EQ(r.invalido, p.invalido) << caso;
                ASSERT_EQ(r.item.has_value(), p.item.has_value()) << caso;
                if (p.item) {
                    EXPECT_EQ(r.item->titulo, QString::fromLatin1(p.item->first)) << caso;
                    EXPECT_EQ(r.item->modalidade, QString::fromLatin1(p.item->second)) << caso;
                    EXPECT_EQ(r.item->lote, 1) << caso;
                }
            }
        }
        // Nothing is left on the session for its next statement.
        EXPECT_FALSE(db_->HasStatementAhead()) << nomeDoModo;
        EXPECT_EQ(falhas, 0) << nomeDoModo;
        if (modo == Modo::EmTransacao)
            sql("rollback");
    }
}

// A row of the item is shown once before it is shown again; the batches of
// the items fetched are given once.
TEST_F(BuscaDeItensTeste, MostradosELotes)
{
    BuscaDeItens busca(QString(), [] {});
    anuncia(busca);
    busca.Adianta();
    const BuscaDeItens::Resposta um = busca.Procura(Lista::Titulos, QStringLiteral("101"), false);
    const BuscaDeItens::Resposta outro = busca.Procura(Lista::Titulos, QStringLiteral("105"), false);
    ASSERT_TRUE(um.item && outro.item);
    EXPECT_FALSE(busca.Mostra(um.lugar));
    EXPECT_FALSE(busca.Mostra(outro.lugar));
    EXPECT_TRUE(busca.Mostra(um.lugar));
    // The same number asked again is the same item, already shown.
    EXPECT_TRUE(busca.Mostra(busca.Procura(Lista::Titulos, QStringLiteral("0101"), false).lugar));

    std::vector<qint64> lotes = busca.Lotes();
    std::sort(lotes.begin(), lotes.end());
    lotes.erase(std::unique(lotes.begin(), lotes.end()), lotes.end());
    EXPECT_EQ(lotes, (std::vector<qint64>{1, 2}));
    EXPECT_TRUE(busca.Lotes().empty());
}

}  // namespace

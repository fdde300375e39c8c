/*
 * Tests the five maps that tie field names to API column names and JSON types. They exist before
 * any test runs, and their order and size are part of what is checked, so adding or moving an
 * entry means changing the numbers here. Initialize and finalize calls are counted, and the second
 * test depends on starting with one entry open.
 */
#include "framework/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

TEST(UDeDadosParaJSON, MapsAreBuiltAtLoad)
{
    ASSERT_TRUE(MapaTitulo && MapaImpressao && MapaCedente && MapaConta && MapaConvenio);
    EXPECT_EQ(MapaTitulo->Count() + MapaImpressao->Count() + MapaCedente->Count() + MapaConta->Count() +
                  MapaConvenio->Count(),
              95);
    // A fatal check, since the fixed positions read below must exist.
    ASSERT_EQ(MapaTitulo->Count(), 58);
    EXPECT_EQ(MapaTitulo->Strings(0), QStringLiteral("LOCAL_PAGAMENTO"));
    EXPECT_EQ(MapaTitulo->Objects(0)->NomeColunaAPI(), QStringLiteral("TituloLocalPagamento"));
    EXPECT_EQ(MapaTitulo->Strings(22), QStringLiteral("VALOR"));
    EXPECT_EQ(MapaTitulo->Objects(22)->TipoDoCampoJSON(), tpMoney);
    EXPECT_EQ(MapaTitulo->Objects(57)->NomeColunaAPI(), QStringLiteral("TituloTipoCobranca"));

    const int vazia = MapaTitulo->IndexOf(QString());
    ASSERT_EQ(vazia, 25);
    EXPECT_EQ(MapaTitulo->Objects(vazia)->NomeColunaAPI(), QStringLiteral("TituloCodDesconto"));

    const TDeDadosParaJSON* impressao = MapaImpressao->Objects(MapaImpressao->IndexOf(QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO")));
    EXPECT_EQ(impressao->NomeColunaAPI(), QStringLiteral("TipoImpressao"));
    EXPECT_EQ(impressao->TipoDoCampoJSON(), tpInteger);

    const int conta = MapaConvenio->IndexOf(QStringLiteral("Conta"));
    ASSERT_EQ(conta, 8);
    EXPECT_EQ(MapaConvenio->Objects(conta)->TipoDoCampoJSON(), tpInteger);
    EXPECT_TRUE(MapaConvenio->Objects(conta)->NomeColunaAPI().isEmpty());
    EXPECT_EQ(MapaConta->Objects(MapaConta->IndexOf(QStringLiteral("ContaValidacaoAtiva")))->TipoDoCampoJSON(), tpBoolean);
    EXPECT_EQ(MapaCedente->Strings(10), QStringLiteral("CedenteEmail"));
}

TEST(UDeDadosParaJSON, FreedOnTheLastExitOnly)
{
    InicializaUDeDadosParaJSON();  // entered a second time: nothing new
    // Kept for comparing the address: the same pointer after one exit shows the map was neither
    // freed nor rebuilt.
    const TMapaJSON* titulo = MapaTitulo.get();
    FinalizaUDeDadosParaJSON();
    EXPECT_EQ(MapaTitulo.get(), titulo);

    // This exit balances the entry made at load, so all five maps go.
    FinalizaUDeDadosParaJSON();
    EXPECT_FALSE(MapaTitulo || MapaImpressao || MapaCedente || MapaConta || MapaConvenio);

    InicializaUDeDadosParaJSON();  // as loaded again, for the rest of the run
    ASSERT_TRUE(MapaTitulo);
    EXPECT_EQ(MapaTitulo->Count(), 58);
}

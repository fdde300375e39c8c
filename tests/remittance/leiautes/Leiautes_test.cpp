// Every record of every remittance layout: the width its bank's file has, and
// fields in position order without gaps or overlaps.
#include "remittance/cnab240/QuadroCnab240.h"
#include "remittance/leiautes/Leiautes.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace {

class EveryLayout : public testing::TestWithParam<TLeiauteRegistrado> {};

TEST_P(EveryLayout, EachTableCoversItsRecordExactly)
{
    const TLeiauteRegistrado& leiaute = GetParam();
    const std::vector<TTabelaDoLeiaute> tabelas = leiaute.Tabelas();
    ASSERT_FALSE(tabelas.empty()) << leiaute.Nome;
    std::set<QString> nomes;
    for (const TTabelaDoLeiaute& t : tabelas) {
        EXPECT_EQ(t.Largura, t.LarguraEsperada) << leiaute.Nome << ": " << qPrintable(t.Nome);
        EXPECT_TRUE(t.Problemas.isEmpty()) << leiaute.Nome << ": " << qPrintable(t.Problemas.join(u'\n'));
        EXPECT_TRUE(nomes.insert(t.Nome).second) << leiaute.Nome << ": two tables named " << qPrintable(t.Nome);
    }
}

INSTANTIATE_TEST_SUITE_P(Leiautes, EveryLayout, testing::ValuesIn(LeiautesRegistrados()),
                         [](const testing::TestParamInfo<TLeiauteRegistrado>& info) {
                             return std::string(info.param.Nome);
                         });

TEST(Leiautes, EveryLayoutIsRegisteredOnce)
{
    std::set<int> vistos;
    for (const TLeiauteRegistrado& l : LeiautesRegistrados())
        EXPECT_TRUE(vistos.insert(int(l.Leiaute)).second) << l.Nome;
    for (int i = 0; i <= int(TLeiauteRemessa::Unibanco); ++i)
        EXPECT_TRUE(vistos.count(i)) << "layout " << i << " is not registered";
}

}  // namespace

namespace {

RegistroCnab240 registro(const char* nome) { return cnab240::Registro(nome, {cnab240::F::Brancos(1, 240)}); }

TEST(TabelasCnab240, ARecordIsFoundByNameAndSegmentNByModality)
{
    const TabelasCnab240 t{{{TabelaCnab240::SegmentoA, registro("a")}, {TabelaCnab240::Darf, registro("darf")}},
                           {{u"16", TabelaCnab240::Darf}}};
    EXPECT_EQ(t[TabelaCnab240::SegmentoA].Nome, QStringLiteral("a"));
    ASSERT_TRUE(t.SegmentoN(QStringLiteral("16")));
    EXPECT_EQ(t.SegmentoN(QStringLiteral("16")), &t[TabelaCnab240::Darf]);
    for (const char* m : {"17", "016", "1", ""})
        EXPECT_FALSE(t.SegmentoN(QString::fromLatin1(m))) << m;
    EXPECT_EQ(t.Registros(), (std::vector<const RegistroCnab240*>{&t[TabelaCnab240::SegmentoA], &t[TabelaCnab240::Darf]}));
    // A name the bank has no record for is the asking code's fault.
    EXPECT_THROW((void)t[TabelaCnab240::SegmentoB], std::logic_error);
}

TEST(TabelasCnab240, ADeclarationThatCannotBeReadIsRefusedWhenBuilt)
{
    using V = std::vector<TabelasCnab240::Tabela>;
    EXPECT_THROW(TabelasCnab240(V{{TabelaCnab240::SegmentoA, registro("a")}, {TabelaCnab240::SegmentoA, registro("b")}}),
                 std::logic_error);
    EXPECT_THROW(TabelasCnab240(V{{TabelaCnab240::SegmentoA, registro("a")}}, {{u"16", TabelaCnab240::Darf}}),
                 std::logic_error);
}

}  // namespace

// Every remittance layout has its descriptor, and every record of it the
// width its bank's file has, with fields in position order without gaps or
// overlaps; what the descriptors name of the rest of the library is there.
#include "remittance/cnab240/QuadroCnab240.h"
#include "payment_methods/codigos/CodigosModalidade.h"
#include "remittance/leiautes/Leiautes.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/TF_Processar_Retorno.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <dlfcn.h>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace {

class EveryLayout : public testing::TestWithParam<const TDescritorLeiaute*> {};

TEST_P(EveryLayout, EachTableCoversItsRecordExactly)
{
    const TDescritorLeiaute& leiaute = *GetParam();
    const std::vector<TTabelaDoLeiaute> tabelas = leiaute.Tabelas();
    ASSERT_FALSE(tabelas.empty()) << leiaute.Nome;
    std::set<QString> nomes;
    for (const TTabelaDoLeiaute& t : tabelas) {
        EXPECT_EQ(t.Largura, t.LarguraEsperada) << leiaute.Nome << ": " << qPrintable(t.Nome);
        EXPECT_TRUE(t.Problemas.isEmpty()) << leiaute.Nome << ": " << qPrintable(t.Problemas.join(u'\n'));
        EXPECT_TRUE(nomes.insert(t.Nome).second) << leiaute.Nome << ": two tables named " << qPrintable(t.Nome);
    }
}

INSTANTIATE_TEST_SUITE_P(Leiautes, EveryLayout, testing::ValuesIn(Descritores()),
                         [](const testing::TestParamInfo<const TDescritorLeiaute*>& info) {
                             return std::string(info.param->Nome);
                         });

// Up to the end marker, so that a layout added to the enumeration fails here
// until it has its descriptor (and with it the coverage above).
TEST(Leiautes, EveryLayoutHasItsDescriptorAtItsPlace)
{
    EXPECT_EQ(Descritores().size(), size_t(TLeiauteRemessa::Fim));
    std::set<std::string> nomes, rotinas;
    for (int i = 0; i < int(TLeiauteRemessa::Fim); ++i) {
        const TLeiauteRemessa l = TLeiauteRemessa(i);
        ASSERT_NO_THROW((void)Descritor(l)) << "layout " << i << " has no descriptor at its place";
        const TDescritorLeiaute& d = Descritor(l);
        EXPECT_TRUE(nomes.insert(d.Nome).second) << d.Nome;
        EXPECT_TRUE(rotinas.insert(d.Rotina).second) << d.Nome << ": routine " << d.Rotina << " twice";
        EXPECT_EQ(&PoliticaRemessa(l), &d.Politica) << d.Nome;
    }
    EXPECT_THROW((void)Descritor(TLeiauteRemessa::Fim), std::logic_error);
}

// The checker tells a batch's layout by its bank and layout text: no batch
// may match two descriptors, or the first would win unseen.
TEST(Leiautes, NoBatchMatchesTwoLayoutsInTheChecker)
{
    for (const TDescritorLeiaute* a : Descritores())
        for (const TDescritorLeiaute* b : Descritores()) {
            if (a == b || a->Verificacao.CodigoBanco == 0 || a->Verificacao.CodigoBanco != b->Verificacao.CodigoBanco)
                continue;
            const char* ta = a->Verificacao.LeiauteDoLote;
            const char* tb = b->Verificacao.LeiauteDoLote;
            EXPECT_TRUE(ta && tb && std::string(ta) != tb) << a->Nome << " and " << b->Nome << " share their batches";
        }
}

// A descriptor's return is a bank of the return screen, of the same bank
// code, and each of the screen's banks reads one layout's returns.
TEST(Leiautes, EachReturnIsABankOfTheReturnScreen)
{
    std::map<std::string, const BancoRetorno*> tela;
    for (const BancoRetorno& b : BancosDeRetorno())
        tela[b.chave] = &b;
    std::set<std::string> lidos;
    for (const TDescritorLeiaute* d : Descritores()) {
        if (!d->Retorno)
            continue;
        ASSERT_TRUE(tela.count(d->Retorno)) << d->Nome << ": " << d->Retorno << " is no bank of the return screen";
        const std::string codigo = d->Verificacao.CodigoBanco ? std::to_string(d->Verificacao.CodigoBanco) : "";
        EXPECT_EQ(tela[d->Retorno]->codigo, codigo) << d->Nome;
        EXPECT_TRUE(lidos.insert(d->Retorno).second) << d->Nome << ": " << d->Retorno << " reads two layouts";
        // The screen says what the FEBRABAN occurrence codes mean for the
        // CNAB 240 layouts only.
        bool cnab240 = true;
        for (const TTabelaDoLeiaute& t : d->Tabelas())
            cnab240 = cnab240 && t.LarguraEsperada == 240;
        EXPECT_EQ(!SignificadoOcorrencia(QString::fromLatin1(d->Retorno), QStringLiteral("00")).isEmpty(), cnab240)
            << d->Nome;
    }
    for (const auto& [chave, banco] : tela)
        EXPECT_TRUE(lidos.count(chave)) << chave << " reads no layout's returns";
}

// A layout's returns are read by a reader of the return screen, and what
// they say paid is settled: a descriptor left without its return fails here
// (Citibank's is the one layout whose returns no reader takes), and every
// bank of the screen has the table of codes that ConfirmaPagamento reads, a
// paid code of it confirming the payment.
TEST(Leiautes, EachLayoutsReturnIsReadAndConfirmsWhatWasPaid)
{
    const std::set<std::string> semLeitor = {"Citibank"};
    for (const TDescritorLeiaute* d : Descritores()) {
        if (semLeitor.count(d->Nome))
            EXPECT_EQ(d->Retorno, nullptr) << d->Nome << " has a return reader now: take it off the list here";
        else
            EXPECT_NE(d->Retorno, nullptr) << d->Nome << ": Retorno = nullptr, no reader takes its returns";
    }
    for (const BancoRetorno& b : BancosDeRetorno()) {
        ASSERT_TRUE(b.ocorrencias) << b.chave << ": no table of codes for ConfirmaPagamento";
        const QString pagas = QString::fromLatin1(b.ocorrencias->pagas ? b.ocorrencias->pagas : "");
        const QString paga = pagas.section(u' ', 0, 0);
        ASSERT_FALSE(paga.isEmpty()) << b.chave << ": ConfirmaPagamento confirms no payment of it";
        EXPECT_EQ(RespostaDasOcorrencias(*b.ocorrencias, 0, [&](int i) { return i ? QString() : paga; }), RespostaBanco::Paga)
            << b.chave << ": " << paga.toStdString();
    }
}

// The codes a writer sends are chosen in the payment-method editor's tab of
// its bank: every layout of a bank of its own has one (the editor's test
// finds the bank's list on it).
TEST(Leiautes, EachBanksLayoutHasItsTabInThePaymentMethodEditor)
{
    for (const TDescritorLeiaute* d : Descritores()) {
        const TVerificacaoDoLeiaute& v = d->Verificacao;
        if (v.CodigoBanco == 0)
            continue;
        const QString texto = v.LeiauteDoLote ? QString::fromLatin1(v.LeiauteDoLote) : QStringLiteral("CNAB 240");
        EXPECT_TRUE(BancoModalidadeDe(v.CodigoBanco, texto).has_value()) << d->Nome;
    }
}

// The host names a sent file it was not given a name for with its layout's
// extension.
TEST(Leiautes, TheHostNamesEachFileWithItsLayoutsExtension)
{
    for (const TDescritorLeiaute* d : Descritores())
        EXPECT_EQ(ExtensaoDaRemessa(QString::fromLatin1(d->Rotina)), d->Politica.Extensao) << d->Nome;
}

// The C exports stay one function per bank: each descriptor's are in the
// library the host loads.
TEST(Leiautes, EachLayoutHasItsExports)
{
    void* biblioteca = dlopen(ZORVA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(biblioteca) << dlerror();
    for (const TDescritorLeiaute* d : Descritores()) {
        const QByteArray remessa = QByteArray("ex_gera_pagamento_eletronico_") + d->Rotina;
        EXPECT_TRUE(dlsym(biblioteca, remessa.constData())) << d->Nome << ": " << remessa.constData();
        if (d->Retorno) {
            const QByteArray retorno = QByteArray("ex_processar_retorno_") + d->Retorno;
            EXPECT_TRUE(dlsym(biblioteca, retorno.constData())) << d->Nome << ": " << retorno.constData();
        }
    }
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

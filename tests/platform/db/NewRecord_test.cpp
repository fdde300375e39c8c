// A record filled apart and appended whole must leave the data set exactly as
// Append, a SetValue per field and Post do, and hand every value to whoever
// must see it as it is set.
#include "platform/db/Query.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<TMemDataSet> NovoConjunto()
{
    auto m = std::make_unique<TMemDataSet>();
    m->AddFieldDef("NOME", TFieldType::String, 5);
    m->AddFieldDef("N", TFieldType::LargeInt);
    m->AddFieldDef("VALOR", TFieldType::BCD);
    m->AddFieldDef("DATA", TFieldType::Date);
    m->AddFieldDef("CHAVE", TFieldType::FMTBcd);
    m->AddFieldDef("I", TFieldType::Integer);
    m->Open();
    return m;
}

struct Caso {
    const char* nome;
    int campo;
    Variant valor;
};

// Every kind of value each field converts: texts cut to the width or empty,
// numbers and dates from text, values already of the field's kind.
const Caso kCasos[] = {
    {"texto que cabe", 0, QStringLiteral("ABC")},
    {"texto cortado na largura", 0, QStringLiteral("ABCDEFGH")},
    {"texto vazio vira nulo", 0, QString()},
    {"numero como texto", 1, QStringLiteral("42")},
    {"numero", 1, Variant::fromValue<qlonglong>(7)},
    {"numero em branco vira nulo", 1, QStringLiteral("   ")},
    {"valor", 2, Variant::fromValue(Currency::fromCents(12345))},
    {"valor como texto", 2, QStringLiteral("12")},
    {"data", 3, QDate(2024, 3, 10)},
    {"data invalida vira nula", 3, QDate()},
    {"chave exata", 4, QStringLiteral(" 123456789012345678901 ")},
    {"chave em branco", 4, QStringLiteral("  ")},
    {"nulo", 2, Variant()},
    {"texto da largura exata", 0, QStringLiteral("ABCDE")},
    {"inteiro", 5, Variant(7)},
    {"inteiro de numero longo", 5, Variant(qlonglong(9))},
    // Values of the field's kind that are Null all the same.
    {"numero de tipo nulo", 1, Variant(QMetaType::fromType<qlonglong>())},
    {"inteiro de tipo nulo", 5, Variant(QMetaType::fromType<int>())},
    {"valor de tipo nulo", 2, Variant(QMetaType::fromType<Currency>())},
    {"data de tipo nula", 3, Variant(QMetaType::fromType<QDate>())},
};

TEST(NovoRegistro, DeixaOConjuntoComoAppendSetValuePost)
{
    auto porCampo = NovoConjunto();
    auto inteiro = NovoConjunto();
    porCampo->DisableControls();
    inteiro->DisableControls();
    TNewRecord registro(*inteiro);
    for (const Caso& c : kCasos) {
        porCampo->Append();
        porCampo->Field(c.campo)->SetValue(c.valor);
        const Variant esperado = porCampo->Field(c.campo)->Value();
        porCampo->Post();

        registro.Begin();
        ASSERT_TRUE(registro.HeldApart()) << c.nome;
        registro.SetValue(c.campo, c.valor);
        EXPECT_EQ(registro.Value(c.campo), esperado) << c.nome;
        EXPECT_EQ(registro.Value(c.campo).typeId(), esperado.typeId()) << c.nome;
        registro.Post();
        EXPECT_FALSE(registro.HeldApart()) << c.nome;
    }
    ASSERT_EQ(inteiro->RecordCount(), porCampo->RecordCount());
    EXPECT_EQ(inteiro->State(), porCampo->State());
    EXPECT_EQ(inteiro->RecNo(), porCampo->RecNo());
    for (int r = 1; r <= porCampo->RecordCount(); ++r) {
        const char* nome = kCasos[r - 1].nome;
        EXPECT_EQ(inteiro->RecordBookmark(r), porCampo->RecordBookmark(r)) << nome;
        porCampo->SetRecNo(r);
        inteiro->SetRecNo(r);
        EXPECT_EQ(inteiro->UpdateStatus(), porCampo->UpdateStatus()) << nome;
        for (int f = 0; f < porCampo->FieldCount(); ++f) {
            EXPECT_EQ(inteiro->Field(f)->Value(), porCampo->Field(f)->Value()) << nome << " campo " << f;
            EXPECT_EQ(inteiro->Field(f)->AsString(), porCampo->Field(f)->AsString()) << nome << " campo " << f;
        }
    }
}

// Each typed setter leaves the value SetValue leaves of the same value, into
// a field that takes it as it is and into one that converts it.
TEST(NovoRegistro, SetoresTipadosComoSetValue)
{
    struct CasoTipado {
        const char* nome;
        int campo;
        Variant valor;
        std::function<void(TNewRecord&)> seta;
    };
    const QDate dia(2024, 3, 10);
    const CasoTipado casos[] = {
        {"texto", 0, QStringLiteral("ABC"), [](TNewRecord& r) { r.SetText(0, QStringLiteral("ABC")); }},
        {"texto da largura", 0, QStringLiteral("ABCDE"), [](TNewRecord& r) { r.SetText(0, QStringLiteral("ABCDE")); }},
        {"texto cortado", 0, QStringLiteral("ABCDEFGH"), [](TNewRecord& r) { r.SetText(0, QStringLiteral("ABCDEFGH")); }},
        {"texto vazio", 0, QString(), [](TNewRecord& r) { r.SetText(0, QString()); }},
        {"texto em campo de numero", 1, QStringLiteral("42"), [](TNewRecord& r) { r.SetText(1, QStringLiteral("42")); }},
        {"numero", 1, Variant(qlonglong(7)), [](TNewRecord& r) { r.SetInteger(1, 7); }},
        {"numero em campo inteiro", 5, Variant(qlonglong(8)), [](TNewRecord& r) { r.SetInteger(5, 8); }},
        {"numero em campo de texto", 0, Variant(qlonglong(9)), [](TNewRecord& r) { r.SetInteger(0, 9); }},
        {"valor", 2, Variant::fromValue(Currency::fromCents(123)),
         [](TNewRecord& r) { r.SetCurrency(2, Currency::fromCents(123)); }},
        {"valor em campo exato", 4, Variant::fromValue(Currency::fromCents(456)),
         [](TNewRecord& r) { r.SetCurrency(4, Currency::fromCents(456)); }},
        {"data", 3, dia, [dia](TNewRecord& r) { r.SetDate(3, dia); }},
        {"data invalida", 3, QDate(), [](TNewRecord& r) { r.SetDate(3, QDate()); }},
    };
    auto porValor = NovoConjunto();
    auto tipado = NovoConjunto();
    porValor->DisableControls();
    tipado->DisableControls();
    TNewRecord a(*porValor), b(*tipado);
    for (const CasoTipado& c : casos) {
        a.Begin();
        b.Begin();
        // A value there before, so an empty one must clear it.
        a.SetValue(c.campo, c.campo == 3 ? Variant(QDate(2000, 1, 1)) : Variant(QStringLiteral("1")));
        b.SetValue(c.campo, c.campo == 3 ? Variant(QDate(2000, 1, 1)) : Variant(QStringLiteral("1")));
        a.SetValue(c.campo, c.valor);
        c.seta(b);
        EXPECT_EQ(b.Value(c.campo), a.Value(c.campo)) << c.nome;
        EXPECT_EQ(b.Value(c.campo).typeId(), a.Value(c.campo).typeId()) << c.nome;
        a.Post();
        b.Post();
    }
}

// A value the field cannot take raises as SetValue does and adds nothing.
TEST(NovoRegistro, ValorInvalidoNaoDeixaLinha)
{
    auto m = NovoConjunto();
    m->DisableControls();
    TNewRecord registro(*m);
    registro.Begin();
    registro.SetValue(0, QStringLiteral("A"));
    EXPECT_THROW(registro.SetValue(1, QStringLiteral("12X")), EConvertError);
    registro.Cancel();
    EXPECT_EQ(m->RecordCount(), 0);
    EXPECT_EQ(m->State(), TDataSetState::Browse);
    // The id the dropped record took is gone, as after Append and Cancel.
    registro.Begin();
    registro.Post();
    auto porCampo = NovoConjunto();
    porCampo->Append();
    porCampo->Cancel();
    porCampo->Append();
    porCampo->Post();
    EXPECT_EQ(m->RecordBookmark(1), porCampo->RecordBookmark(1));
}

// Texts equal to the row above's are shared, and each row still reads its own.
TEST(NovoRegistro, TextosRepetidosFicamDeCadaLinha)
{
    auto m = NovoConjunto();
    m->DisableControls();
    TNewRecord registro(*m);
    for (const char* nome : {"OK", "OK", "", "OK"}) {
        registro.Begin();
        registro.SetValue(0, QString::fromLatin1(nome));
        registro.SetValue(4, QStringLiteral("10"));
        registro.Post();
    }
    m->SetRecNo(2);
    m->Edit();
    m->Field(0)->SetAsString(QStringLiteral("NAO"));
    m->Post();
    const char* esperado[] = {"OK", "NAO", "", "OK"};
    for (int r = 1; r <= 4; ++r) {
        m->SetRecNo(r);
        EXPECT_EQ(m->Field(0)->AsString(), QString::fromLatin1(esperado[r - 1])) << r;
        EXPECT_EQ(m->Field(4)->AsString(), QStringLiteral("10")) << r;
    }
}

// Whoever must see each value as it is set (a field's handler, an event of
// the data set, controls that follow it) gets the data set's own calls.
TEST(NovoRegistro, QuemPrecisaVerCadaValorOVe)
{
    struct Situacao {
        const char* nome;
        std::function<void(TMemDataSet&, std::vector<QString>&)> prepara;
        bool controlesLigados;
    };
    const Situacao situacoes[] = {
        {"OnChange do campo",
         [](TMemDataSet& m, std::vector<QString>& vistos) {
             m.Field(0)->OnChange = [&](TField* f) { vistos.push_back(f->AsString()); };
         },
         false},
        {"OnValidate do campo",
         [](TMemDataSet& m, std::vector<QString>& vistos) {
             m.Field(0)->OnValidate = [&](TField* f) { vistos.push_back(f->AsString()); };
         },
         false},
        {"BeforePost do conjunto",
         [](TMemDataSet& m, std::vector<QString>& vistos) {
             m.BeforePost = [&](TDataSet* d) { vistos.push_back(d->FieldByName("NOME")->AsString()); };
         },
         false},
        {"controles ligados", [](TMemDataSet&, std::vector<QString>&) {}, true},
    };
    for (const Situacao& s : situacoes) {
        auto m = NovoConjunto();
        if (!s.controlesLigados)
            m->DisableControls();
        std::vector<QString> vistos;
        s.prepara(*m, vistos);
        TNewRecord registro(*m);
        registro.Begin();
        EXPECT_FALSE(registro.HeldApart()) << s.nome;
        EXPECT_EQ(m->State(), TDataSetState::Insert) << s.nome;
        registro.SetValue(0, QStringLiteral("ABCDEFG"));
        EXPECT_EQ(registro.Value(0), Variant(QStringLiteral("ABCDE"))) << s.nome;
        registro.Post();
        EXPECT_EQ(m->RecordCount(), 1) << s.nome;
        if (!s.controlesLigados) {
            EXPECT_EQ(vistos, std::vector<QString>{QStringLiteral("ABCDE")}) << s.nome;
        }
    }
}

// A required field left empty refuses the post as Post does.
TEST(NovoRegistro, CampoObrigatorioVazioRecusaOPost)
{
    auto m = NovoConjunto();
    m->DisableControls();
    m->FieldAttributes("NOME").Required = true;
    TNewRecord registro(*m);
    registro.Begin();
    registro.SetValue(1, Variant::fromValue<qlonglong>(1));
    EXPECT_THROW(registro.Post(), EDatabaseError);
    m->Cancel();
    EXPECT_EQ(m->RecordCount(), 0);
}

}  // namespace

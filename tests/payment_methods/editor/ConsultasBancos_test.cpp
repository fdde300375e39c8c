// The per-bank field rules over a fake database: the bank-name rules of each
// kind, the INSS code (one lookup for both columns, errors not swallowed),
// the Citibank branch label and the F3 conditions.
#include "payment_methods/editor/ConsultasBancos.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>
#include <map>

namespace {

// Decodes literals as UTF-8, so accented texts such as "conexão perdida" compare correctly with
// the QStrings the rules produce.
QString S(const char* s) { return QString::fromUtf8(s); }

// Fake lookups with fixed answers: banks 1 and 341, INSS code 2100 and branch 003 are known, and
// other codes come back as not found. Setting falha makes the bank and INSS lookups throw; the
// branch lookup is neither counted nor able to fail.
class Falsas : public ConsultasCampos {
public:
    Variant NomeBanco(const Variant& codigo) override
    {
        // Counted before the failure check, so a lookup that throws is counted as well.
        ++perguntas;
        if (falha)
            throw EDatabaseError(S("conexão perdida"));
        // The key is the code's text, so the integer 341 and the string "341" find the same bank.
        // A missing code such as 275 yields Null, which the rules must tell apart from a thrown
        // error.
        auto it = bancos.find(VarToStr(codigo));
        return it == bancos.end() ? Null() : Variant(it->second);
    }
    std::optional<ParametroInss> BuscaParametroInss(qint64 codigo) override
    {
        ++perguntas;
        if (falha)
            throw EDatabaseError(S("conexão perdida"));
        // The id is 7 while the code asked for is 2100, so a rule that stored the code in the id
        // column would be caught.
        if (codigo == 2100)
            return ParametroInss{Variant(7), Variant(S("Empresas em geral - CNPJ"))};
        return std::nullopt;
    }
    QString NomeFilial(const QString& codigo) override { return codigo == u"003" ? S("RIO DE JANEIRO") : QString(); }

    std::map<QString, QString> bancos = {{S("1"), S("BANCO DO BRASIL")}, {S("341"), S("ITAU")}};
    bool falha = false;
    // Lets a test prove that a code was rejected without a lookup, or that two columns were filled
    // from a single one.
    int perguntas = 0;
};

// "=" a value, "-" cleared; columns not named are not written.
using Esperado = std::map<QString, QString>;

// Turns the writes into a map, so comparisons ignore their order. A column written twice shows its
// last value, and a column missing from the map was not written at all, which differs from "-",
// written as null.
Esperado Escritas(const GravacoesCampos& g)
{
    Esperado e;
    for (const auto& [c, v] : g)
        e[c] = VarIsNull(v) ? S("-") : VarToStr(v);
    return e;
}

TEST(RegraNomeBanco, CadaTipoDeRegra)
{
    struct Caso {
        const char* nome;
        RegraNome regra;
        // The edit's text and the field's value are passed separately because the rules look at
        // both: a blank edit with a null code is its own case.
        const char* texto;
        Variant codigo;
        bool falha;
        // The exact set of writes: an unexpected extra column fails the case just as a missing one
        // does.
        Esperado escritas;
        const char* mensagem;
        // Foca asks for the focus to return to the edit, Aborta for the operation to stop. They
        // are checked apart because Bradesco CNAB 240 wants the first without the second.
        bool foca, aborta;
    };
    const QString credito = S("BANCO_CREDITO");
    // The same input gives different results by rule. Unknown bank 275 clears the name under four
    // of them, but ComMensagem also warns, focuses and aborts, BradescoCnab240 warns and focuses,
    // and Silenciosa and PagFor stay quiet. With the database failing, Silenciosa clears the name
    // while PagFor leaves it as it was. Under BancoDoBrasil, code 1 also clears
    // CODIGO_COMPENSACAO, and 341 does not touch it.
    const Caso casos[] = {
        {"visão, banco conhecido", RegraNome::ComMensagem, "341", 341, false, {{credito, S("ITAU")}}, "", false, false},
        {"visão, banco desconhecido bloqueia", RegraNome::ComMensagem, "275", 275, false, {{credito, S("-")}},
         "Banco do Fornecedor não Localizado! Por favor, verifique!", true, true},
        {"visão, edit vazio não limpa", RegraNome::ComMensagem, "  ", Null(), false, {}, "", false, false},
        {"silenciosa, desconhecido esvazia", RegraNome::Silenciosa, "275", 275, false, {{credito, S("-")}}, "", false,
         false},
        {"silenciosa, sem código esvazia", RegraNome::Silenciosa, "", Null(), false, {{credito, S("-")}}, "", false,
         false},
        {"silenciosa, erro do banco de dados esvazia", RegraNome::Silenciosa, "341", 341, true, {{credito, S("-")}},
         "", false, false},
        {"Banco do Brasil, sem código nada muda", RegraNome::BancoDoBrasil, "", Null(), false, {}, "", false, false},
        {"Banco do Brasil, banco 1 limpa a compensação", RegraNome::BancoDoBrasil, "1", 1, false,
         {{credito, S("BANCO DO BRASIL")}, {S("CODIGO_COMPENSACAO"), S("-")}}, "", false, false},
        {"Banco do Brasil, outro banco", RegraNome::BancoDoBrasil, "341", 341, false, {{credito, S("ITAU")}}, "",
         false, false},
        {"Bradesco CNAB 240, desconhecido avisa e volta ao edit", RegraNome::BradescoCnab240, "275", 275, false,
         {{credito, S("-")}}, "Banco não encontrado. Verifique!", true, false},
        {"Bradesco CNAB 240, sem código não avisa", RegraNome::BradescoCnab240, "", Null(), false, {{credito, S("-")}},
         "", false, false},
        {"PAG-FOR, erro ignorado", RegraNome::PagFor, "341", 341, true, {}, "", false, false},
        {"PAG-FOR, desconhecido esvazia", RegraNome::PagFor, "275", 275, false, {{credito, S("-")}}, "", false, false},
        {"HSBC, código 0 ignorado", RegraNome::Hsbc, "0", 0, false, {}, "", false, false},
        {"HSBC, banco conhecido", RegraNome::Hsbc, "1", 1, false, {{credito, S("BANCO DO BRASIL")}}, "", false, false},
    };
    for (const Caso& c : casos) {
        // A new fake for each case, so a failure switched on for one does not reach the next.
        Falsas f;
        f.falha = c.falha;
        const EfeitoNome e = RegraNomeBanco(c.regra, S(c.texto), c.codigo, f);
        EXPECT_EQ(Escritas(e.Gravacoes), c.escritas) << c.nome;
        EXPECT_EQ(e.Mensagem, S(c.mensagem)) << c.nome;
        EXPECT_EQ(e.Foca, c.foca) << c.nome;
        EXPECT_EQ(e.Aborta, c.aborta) << c.nome;
    }
}

// Kept out of the table because this rule lets the exception through, so there is no returned
// effect to compare. Silenciosa and PagFor swallow the same error in the table above.
TEST(RegraNomeBanco, ErroDoBancoDeDadosNaRegraComMensagemChegaAoChamador)
{
    Falsas f;
    f.falha = true;
    EXPECT_THROW(RegraNomeBanco(RegraNome::ComMensagem, S("341"), 341, f), EDatabaseError);
}

TEST(RegraCodigoInss, UmaConsultaParaAsDuasColunas)
{
    struct Caso {
        const char* nome;
        Variant codigo;
        // Expected number of lookups; 0 means the code was decided on before the database was
        // asked.
        int perguntas;
        Esperado escritas;
        bool mensagem;
    };
    const QString id = S("ID_PARAMETRO_PAGAMENTO_INSS"), descricao = S("DESCRICAO_PARAMETRO_PAG_INSS");
    // Three outcomes are told apart. Null, 0 and "0" count as no code: no lookup, no write, no
    // message. 2100 costs one lookup and fills both columns. 999 costs one lookup, while the
    // quoted text and 2100.5 cost none, yet these three end alike, with both columns cleared and
    // the message shown.
    const Caso casos[] = {
        {"nulo ignorado", Null(), 0, {}, false},
        {"0 ignorado", 0, 0, {}, false},
        {"0 em texto ignorado", S("0"), 0, {}, false},
        {"encontrado", 2100, 1, {{id, S("7")}, {descricao, S("Empresas em geral - CNPJ")}}, false},
        {"desconhecido limpa as duas", 999, 1, {{id, S("-")}, {descricao, S("-")}}, true},
        {"texto com aspas não é código", S("1' OR '1'='1"), 0, {{id, S("-")}, {descricao, S("-")}}, true},
        {"fração não é código", 2100.5, 0, {{id, S("-")}, {descricao, S("-")}}, true},
    };
    for (const Caso& c : casos) {
        Falsas f;
        const EfeitoInss e = RegraCodigoInss(c.codigo, f);
        EXPECT_EQ(f.perguntas, c.perguntas) << c.nome;
        EXPECT_EQ(Escritas(e.Gravacoes), c.escritas) << c.nome;
        EXPECT_EQ(e.Mensagem, c.mensagem ? S("Atenção! \rCódigo de Pagamento não localizado!") : QString()) << c.nome;
    }
    // The error must reach the caller: cleared columns here would make a lost connection look like
    // an unknown code.
    Falsas f;
    f.falha = true;
    EXPECT_THROW(RegraCodigoInss(2100, f), EDatabaseError);
}

// The first argument tells whether there is a row. When it is false the label is empty even for
// 003, a code the fake knows.
TEST(RotuloFilial, SemLinhaSemCodigoOuForaDaLista)
{
    Falsas f;
    EXPECT_EQ(RotuloFilial(true, S("003"), f), S("RIO DE JANEIRO"));
    EXPECT_EQ(RotuloFilial(true, S("999"), f), QString());
    EXPECT_EQ(RotuloFilial(true, Null(), f), QString());
    EXPECT_EQ(RotuloFilial(false, S("003"), f), QString());
}

TEST(TeclaF3, CondicoesPorMembro)
{
    // Finds the F3 condition registered for an edit by its name. An empty optional means the name
    // is not in MembrosF3, which the loop below reports before it dereferences the result.
    auto condicao = [](const char* edit) {
        // Compares the characters, since equal names in two places need not share an address.
        for (const MembroF3& m : MembrosF3())
            if (qstrcmp(m.edit, edit) == 0)
                return std::optional<CondicaoF3>(m.condicao);
        return std::optional<CondicaoF3>();
    };
    struct Caso {
        const char* edit;
        bool editHabilitado, botaoHabilitado, botaoVisivel, clica;
    };
    // Rows for one edit vary the flags to show which of them counts. dbeCodBancoForn clicks with
    // (false, true, false) and not with (true, false, true), so the button's enabled state
    // decides. dbeCodBancoFornReal gives the same pair of results and so also follows its button,
    // unlike dbtCodBancoFornBB, which is refused when its edit is disabled.
    const Caso casos[] = {
        // Always, also from a disabled edit or a hidden button.
        {"dbeCodBancoForn", false, true, false, true},
        {"edtBanrisulBancoFornecedor", true, true, true, true},
        {"DBEdit13", false, true, true, true},
        {"dbeFilialCitiBank", true, true, false, true},
        {"DBEdit11", true, true, false, true},
        // A disabled button stays off for the key (the favoured party's lock).
        {"dbeCodBancoForn", true, false, true, false},
        // Title-page bank edits: only while the edit is enabled.
        {"dbtCodBancoFornBB", false, true, true, false},
        {"dbtCodBancoFornSantander", true, true, true, true},
        {"dbeCodBancoFornReal", true, false, true, false},
        {"dbeCodBancoFornReal", false, true, false, true},
        // Unibanco's lists: only while the button shows.
        {"dbeTipoDocUnb", true, true, false, false},
        {"dbeCodReceitaUnb", true, true, true, true},
        // INSS code edits: the button enabled and shown.
        {"dbeCodigoPagamentoItau", true, true, false, false},
        {"DBEdtCodigoPagamentoSicoob", true, true, true, true},
    };
    for (const Caso& c : casos) {
        const auto cond = condicao(c.edit);
        ASSERT_TRUE(cond) << c.edit;
        EXPECT_EQ(F3ClicaBotao(*cond, c.editHabilitado, c.botaoHabilitado, c.botaoVisivel), c.clica) << c.edit;
    }
}

TEST(RegrasPequenas, NomeDoFavorecidoECaixasDeFgts)
{
    // The parentheses around the expected map are needed: without them the preprocessor would
    // split the braced list at its comma into extra macro arguments.
    EXPECT_EQ(Escritas(RegraNomeFavorecido(S("JOSE"))), (Esperado{{S("TIPO_PESSOA_FAVORECIDO"), S("F")}}));
    EXPECT_TRUE(RegraNomeFavorecido(S("  ")).empty());

    struct Caso {
        const char* nome;
        // Both flags false means the row is only being consulted.
        bool editando, inserindo;
        Variant fgts;
        Esperado escritas;
        bool ajusta;
    };
    // TIPO_CONTRIBUINTE is written only for a new row with FGTS "1". A stored row with the same
    // FGTS keeps its column but still asks for the adjustment, and a consulted row gets neither.
    const Caso casos[] = {
        {"consulta: nada", false, false, S("1"), {}, false},
        {"nova, com FGTS", false, true, S("1"), {{S("TIPO_CONTRIBUINTE"), S("2")}}, true},
        {"nova, sem FGTS", false, true, S("0"), {}, true},
        {"gravada, com FGTS", true, false, S("1"), {}, true},
    };
    for (const Caso& c : casos) {
        const EfeitoFgts e = RegraCaixaFgts(c.editando, c.inserindo, c.fgts);
        EXPECT_EQ(Escritas(e.Gravacoes), c.escritas) << c.nome;
        EXPECT_EQ(e.Ajusta, c.ajusta) << c.nome;
    }
}

}  // namespace

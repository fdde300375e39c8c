// The cost split's and instalments' rules without a database: numbers, due
// dates, amounts, the split copied onto an instalment, the split-total
// comparison, the permission to change a split and the invoice's lock.
#include "payables/custo/RegrasCusto.h"

#include <gtest/gtest.h>

using namespace RegrasCusto;

namespace {

// Exercises the rules as plain function calls, with the inputs and expected results written out in
// tables. Each test declares its own local case type, loops over the table and puts the case's
// label or source number in the failure message, so a broken row can be found without a debugger.
// Tests share no state and can run in any order. Amounts are parsed from decimal text, which lets
// a case state fractions of a cent such as 999.996 exactly.
Currency R(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

}  // namespace

TEST(RegrasCusto, NumerosDasParcelas)
{
    struct Caso {
        const char* origem;
        std::vector<const char*> esperados;
    };
    // The middle part is the counter and the rebuilt number takes a dash before it and a slash
    // after it, whichever separators came in. Thus 2024-07-15 gives 2024-8/15, losing the leading
    // zero. A counter that is text counts as 0, so NF9-X starts at 1, while an empty one counts as
    // 1, so NF9- starts at 2. Spaces around the counter are dropped.
    const Caso casos[] = {
        {"123-1", {"123-2", "123-3"}},
        {"NF100/2/A", {"NF100-3/A"}},
        {"2024-07-15", {"2024-8/15"}},
        // Without separators the number is the prefix of instalment 1.
        {"500", {"500-2", "500-3"}},
        {"ABC", {"ABC-2"}},
        {"NF9-X", {"NF9-1"}},
        {"NF9-", {"NF9-2"}},
        {"NF9- 4 /B", {"NF9-5/B"}},
    };
    for (const Caso& c : casos) {
        const NumeroParcelas p = DesmontaNumero(QString::fromLatin1(c.origem));
        // Index 0 is the first instalment generated after the source title, hence i + 1.
        for (size_t i = 0; i < c.esperados.size(); ++i)
            EXPECT_EQ(NumeroDaParcela(p, int(i + 1)), QString::fromLatin1(c.esperados[i])) << c.origem << " parcela " << i + 1;
    }
}

TEST(RegrasCusto, VencimentosNosTresModos)
{
    struct Caso {
        const char* nome;
        ModoVencimento modo;
        QDate inicio;
        int dias;
        // When empty, the day comes from the start date; when set, it replaces it.
        std::optional<int> dia;
        std::vector<QDate> esperadas;
    };
    // Each due date is computed from the start, not from the previous one: 31/01 gives 28/02 and
    // then returns to 31/03. A start on the last day of its month stays at month end, so 30/04
    // gives 31/05. The fixed-date mode ignores the 30 days it receives.
    const Caso casos[] = {
        {"projeção de 30 dias", ModoVencimento::ProjecaoDias, QDate(2025, 1, 10), 30, {},
         {QDate(2025, 2, 9), QDate(2025, 3, 11), QDate(2025, 4, 10)}},
        {"dia fixo de 31/01", ModoVencimento::DiaFixo, QDate(2025, 1, 31), 0, {},
         {QDate(2025, 2, 28), QDate(2025, 3, 31), QDate(2025, 4, 30)}},
        {"dia fixo de 31/01, ano bissexto", ModoVencimento::DiaFixo, QDate(2024, 1, 31), 0, {}, {QDate(2024, 2, 29)}},
        {"dia fixo do último de abril", ModoVencimento::DiaFixo, QDate(2025, 4, 30), 0, {},
         {QDate(2025, 5, 31), QDate(2025, 6, 30), QDate(2025, 7, 31)}},
        {"dia fixo de 15/01", ModoVencimento::DiaFixo, QDate(2025, 1, 15), 0, {}, {QDate(2025, 2, 15), QDate(2025, 3, 15)}},
        {"campo dia 31", ModoVencimento::DiaFixo, QDate(2025, 1, 10), 0, 31,
         {QDate(2025, 2, 28), QDate(2025, 3, 31), QDate(2025, 4, 30)}},
        {"campo dia 5", ModoVencimento::DiaFixo, QDate(2025, 1, 31), 0, 5, {QDate(2025, 2, 5), QDate(2025, 3, 5)}},
        {"data fixa", ModoVencimento::DataFixa, QDate(2025, 3, 3), 30, {}, {QDate(2025, 3, 3), QDate(2025, 3, 3)}},
    };
    for (const Caso& c : casos)
        for (size_t i = 0; i < c.esperadas.size(); ++i)
            EXPECT_EQ(VencimentoDaParcela(c.modo, c.inicio, int(i + 1), c.dias, c.dia), c.esperadas[i]) << c.nome << " parcela " << i + 1;
}

TEST(RegrasCusto, ValoresDasParcelas)
{
    struct Caso {
        const char* nome;
        Currency origem;
        int n;
        bool previsao;
        // The invoice's total, then the amount its titles already cover, source title included.
        std::optional<Nota> nota;
        std::vector<Currency> esperados;
    };
    // The last instalment closes the invoice: 1000 less the 300 covered and two of 300 leaves 100.
    // With nothing left to cover, or for a forecast, the source amount is simply repeated.
    const Caso casos[] = {
        {"nota de 1.000,00, título de 300,00", R("300"), 3, false, Nota{R("1000"), R("300")}, {R("300"), R("300"), R("100")}},
        {"nota já coberta", R("500"), 2, false, Nota{R("1000"), R("1000")}, {R("500"), R("500")}},
        {"previsão não completa a nota", R("300"), 3, true, Nota{R("1000"), R("300")}, {R("300"), R("300"), R("300")}},
        {"sem nota", R("250.55"), 2, false, std::nullopt, {R("250.55"), R("250.55")}},
        {"uma parcela completa a nota", R("300"), 1, false, Nota{R("1000"), R("300")}, {R("700")}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValoresDasParcelas(c.origem, c.n, c.previsao, c.nota), c.esperados) << c.nome;
}

TEST(RegrasCusto, CopiaDaDistribuicao)
{
    struct Caso {
        const char* nome;
        std::vector<Currency> linhas;
        Currency valor;
        std::vector<Currency> esperados;
    };
    // Lines are copied and the last takes the difference: 700 less 600 leaves 100. For 500 that
    // would be negative, so the lines are prorated: 600 x 500 / 1000 = 300. The last line still
    // absorbs the rounding: 0.02 split 1 to 3 gives 0.005, rounded to 0.01, and leaves 0.01 rather
    // than 0.015 rounded up.
    const Caso casos[] = {
        {"600 + 400 em 700", {R("600"), R("400")}, R("700"), {R("600"), R("100")}},
        {"600 + 400 em 500: rateada", {R("600"), R("400")}, R("500"), {R("300"), R("200")}},
        {"600 + 400 em 1.200", {R("600"), R("400")}, R("1200"), {R("600"), R("600")}},
        {"terços com resto de centavo", {R("900"), R("100"), R("100")}, R("100"), {R("81.82"), R("9.09"), R("9.09")}},
        {"meio centavo arredonda para cima", {R("1"), R("3")}, R("0.02"), {R("0.01"), R("0.01")}},
        {"linha única", {R("1000")}, R("10.5"), {R("10.5")}},
        {"sem linhas", {}, R("10"), {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CopiaValoresCusto(c.linhas, c.valor), c.esperados) << c.nome;
}

TEST(RegrasCusto, TotalDoRateio)
{
    struct Caso {
        const char* nome;
        Currency valor, soma;
        bool confere;
    };
    // Both sides are compared after rounding to cents, so 999.996 equals 1000 but 999.99 does not.
    const Caso casos[] = {
        {"999,99 contra 1.000,00", R("1000"), R("999.99"), false},
        {"iguais", R("1000"), R("1000"), true},
        {"iguais no centavo", R("1000"), R("999.996"), true},
        {"diferença abaixo do meio centavo", R("10.004"), R("10"), true},
        {"sem linhas", R("0.01"), R("0"), false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RateioConfere(c.valor, c.soma), c.confere) << c.nome;
    EXPECT_EQ(TextoRateio(R("1234567.8")), QStringLiteral("1.234.567,80"));
}

TEST(RegrasCusto, PermissaoDaDistribuicao)
{
    const QString semPermissao = QStringLiteral("Usuário não possui permissão para alterar a Distribuição Financeira !");
    const QString aprovados =
        QStringLiteral("Usuário não possui permissão para alterar a Distribuição Financeira de Títulos Aprovados ou Vistados !");
    struct Caso {
        const char* nome;
        PermissaoEntradas e;
        // Empty means the change is allowed.
        std::optional<QString> recusa;
    };
    // Passes the employee and flag checks, leaving only the approval rule to decide.
    auto com = [](bool altera, bool aprovacao, const char* situacao, const char* origem) {
        PermissaoEntradas e;
        e.temFuncionario = true;
        e.permiteExcluirDistribFin = true;
        e.alterarDistribuicao = altera;
        e.aprovacaoPagamento = aprovacao;
        e.situacaoAprovacao = QString::fromLatin1(situacao);
        e.origem = QString::fromLatin1(origem);
        return e;
    };
    // Relies on the defaults describing a user without an employee.
    PermissaoEntradas semFuncionario;
    // Everything else here would allow the change, so the refusal can come only from the flag.
    PermissaoEntradas flagZero = com(true, false, "N", "D");
    flagZero.permiteExcluirDistribFin = false;
    // Refusal for A or V needs approval switched on, no right to alter, and an origin other than
    // P.
    const Caso casos[] = {
        {"sem funcionário", semFuncionario, semPermissao},
        {"flag 0", flagZero, semPermissao},
        {"aprovação desligada", com(false, false, "A", "D"), std::nullopt},
        {"aprovado, sem alterar", com(false, true, "A", "D"), aprovados},
        {"vistado, sem alterar", com(false, true, "V", "M"), aprovados},
        {"aprovado, previsão", com(false, true, "A", "P"), std::nullopt},
        {"aprovado, com alterar", com(true, true, "A", "D"), std::nullopt},
        {"outra situação", com(false, true, "N", "D"), std::nullopt},
    };
    // The second argument selects the verb of the message: 0 add, 1 alter, 2 delete.
    for (const Caso& c : casos)
        EXPECT_EQ(RecusaDistribuicao(c.e, 1), c.recusa) << c.nome;
    EXPECT_EQ(*RecusaDistribuicao(semFuncionario, 0), QStringLiteral("Usuário não possui permissão para adicionar a Distribuição Financeira !"));
    EXPECT_EQ(*RecusaDistribuicao(semFuncionario, 2), QStringLiteral("Usuário não possui permissão para excluir a Distribuição Financeira !"));
}

TEST(RegrasCusto, TravaDaNotaEGeracao)
{
    const QDate corte(2026, 5, 1);
    // Takes the entry date first, although the structure holds it last.
    auto trava = [&](QDate entrada, QDate data, const char* origemNota = "M", const char* origemTitulo = "M") {
        return TravaNota({true, QString::fromLatin1(origemTitulo), true, QString::fromLatin1(origemNota), data, entrada});
    };
    // The limit is inclusive: an entry on the very date locks.
    EXPECT_TRUE(trava(corte, corte));
    EXPECT_TRUE(trava(corte.addDays(1), corte));
    EXPECT_FALSE(trava(corte.addDays(-1), corte));
    // An invalid QDate sorts before valid ones, so a bare comparison would lock here; the date's
    // validity has to be tested too.
    EXPECT_FALSE(trava(corte, QDate()));
    EXPECT_FALSE(trava(QDate(), corte));
    // Both origins must be M; either one being D releases the lock.
    EXPECT_FALSE(trava(corte, corte, "D"));
    EXPECT_FALSE(trava(corte, corte, "M", "D"));
    EXPECT_FALSE(TravaNota({true, QStringLiteral("M"), false, {}, corte, {}}));

    // Needs the first flag, at least one of the next two, and a last date not before the valid
    // date preceding it.
    EXPECT_TRUE(GeraCustoDaNota(true, true, false, corte, corte));
    EXPECT_TRUE(GeraCustoDaNota(true, false, true, corte, corte.addDays(3)));
    EXPECT_FALSE(GeraCustoDaNota(true, false, false, corte, corte));
    EXPECT_FALSE(GeraCustoDaNota(true, true, false, corte, corte.addDays(-1)));
    EXPECT_FALSE(GeraCustoDaNota(true, true, false, QDate(), corte));
    EXPECT_FALSE(GeraCustoDaNota(false, true, true, corte, corte));
}

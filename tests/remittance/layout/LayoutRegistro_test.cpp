// The layout engine on its own: what it says of broken tables, how a variant
// replaces fields, the treatments in the order a table gives them, and the fill.
#include "remittance/layout/PlanoRegistro.h"

#include "framework/RotinasTexto.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "QtPrinters.h"

namespace {

// The smallest context a record can be rendered from: one text, which the sources below hand over
// as the field's content.
struct Ctx {
    QString valor;
};
using F = layout::Campos<Ctx>;
using layout::Tratamento;

// A source that returns its text, so the engine receives a separate string to treat and fill.
// valorNaLinha further down gives the same content by the other route.
F::Fonte valor() { return [](const Ctx& c) { return c.valor; }; }

// The fixed name "r" is what the expected problem messages begin with.
layout::Registro<Ctx> registro(int largura, std::vector<layout::Campo<Ctx>> campos)
{
    return {QStringLiteral("r"), largura, std::move(campos)};
}

TEST(LayoutRegistro, BrokenTablesAreNamedWithTheirPositions)
{
    // Each list must match in full, so one mistake may not set off further messages. After a gap
    // or an overlap the check goes on from the end of the field it has just named. The inverted
    // field 6-4 ends at 4, so the next is expected at 5, where it does start.
    struct {
        const char* nome;
        layout::Registro<Ctx> registro;
        QStringList problemas;
    } casos[] = {
        {"inteira", registro(10, {F::Literal(1, 3, "001"), F::N(4, 8, "n", valor()), F::Brancos(9, 10)}), {}},
        {"lacuna", registro(10, {F::Literal(1, 3, "001"), F::Brancos(5, 10)}), {"r 5-10: começa em 5, esperado 4"}},
        {"sobreposição",
         registro(10, {F::Brancos(1, 5), F::Brancos(4, 10)}),
         {"r 4-10: começa em 4, esperado 6"}},
        {"invertido",
         registro(10, {F::Brancos(1, 5), F::Brancos(6, 4), F::Brancos(5, 10)}),
         {"r 6-4: termina antes de começar"}},
        {"literal de outra largura", registro(3, {F::Literal(1, 3, "01")}), {"r 1-3: literal \"01\" não tem 3 caracteres"}},
        {"campo sem conteúdo", registro(3, {F::A(1, 3, "a", {})}), {"r 1-3: campo sem conteúdo"}},
        {"curto", registro(10, {F::Brancos(1, 8)}), {"r: termina em 8, esperado 10"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(layout::ProblemasDoRegistro(c.registro), c.problemas) << c.nome;
}

TEST(LayoutRegistro, AVariantReplacesTheFieldsItOverlapsAndKeepsThePositionOrder)
{
    const auto base = registro(10, {F::Literal(1, 3, "001"), F::N(4, 8, "n", valor()), F::Brancos(9, 10)});
    // The new fields are given out of order on purpose. The base field 4-8 is overlapped by both
    // 4-4 and 5-8 and goes as a whole, so the replacements have to cover all of its positions or
    // the variant would have a gap.
    const auto v = layout::Variante(base, QStringLiteral("v"), {F::Literal(9, 10, "XY"), F::Brancos(5, 8), F::Literal(4, 4, "Z")});
    EXPECT_EQ(v.Nome, QStringLiteral("v"));
    EXPECT_TRUE(layout::ProblemasDoRegistro(v).isEmpty()) << qPrintable(layout::ProblemasDoRegistro(v).join(u'\n'));
    EXPECT_EQ(layout::Renderiza(v, Ctx{QStringLiteral("7")}), QStringLiteral("001Z    XY"));
    // The base is rendered after the variant was made from it, to show that it keeps its own
    // fields.
    EXPECT_EQ(layout::Renderiza(base, Ctx{QStringLiteral("7")}), QStringLiteral("00100007  "));
}

// Order changes the result: of "11.222.333/0001-81" in 8 positions, digits first give "11222333",
// while cutting first leaves "11.222.3" and so "112223". Upper-casing keeps one character for one,
// so ß comes out as a single B and not as SS. ZerosAMais and BrancosAMais drop surplus only until
// the text fits: "000123" in 4 becomes "0123", but "0012345" stays "12345".
TEST(LayoutRegistro, TreatmentsRunInTheTableOrderAndUpperCaseIsWhole)
{
    // One input below is written as two adjacent literals because the F of "Fornecedor" is a
    // hexadecimal digit and would otherwise be read as part of the \x1b escape.
    struct {
        const char* nome;
        const char* valor;
        layout::Tratamentos passos;
        int largura;
        const char* esperado;
    } casos[] = {
        {"maiúsculas sem acentos", "Comércio São João", {Tratamento::Maiusculas}, 30, "COMERCIO SAO JOAO"},
        {"nome: corta, maiúsculas, sem acentos", "Ribeirão Preto", {Tratamento::Corta, Tratamento::Maiusculas, Tratamento::SemAcentos}, 8, "RIBEIRAO"},
        {"sem acentos antes das maiúsculas", "ação", {Tratamento::SemAcentos, Tratamento::Maiusculas}, 10, "ACAO"},
        {"letra de duas maiúsculas fica uma", "Straße", {Tratamento::Maiusculas}, 10, "STRABE"},
        {"ordinal vira letra maiúscula", "1ª", {Tratamento::Maiusculas}, 10, "1A"},
        {"dígitos depois corta", "11.222.333/0001-81", {Tratamento::Digitos, Tratamento::Corta}, 8, "11222333"},
        {"corta depois dígitos", "11.222.333/0001-81", {Tratamento::Corta, Tratamento::Digitos}, 8, "112223"},
        {"sem tratamento fica como está", "chave@pix.com.br", {}, 30, "chave@pix.com.br"},
        {"letra fora do código de página", "Łódź Đặng", {Tratamento::Corta, Tratamento::Maiusculas, Tratamento::SemAcentos}, 30, "LODZ DANG"},
        {"sem acentos fora do código de página", "Łódź", {Tratamento::SemAcentos}, 30, "Lodz"},
        {"zeros a mais saem", "000123", {Tratamento::ZerosAMais}, 4, "0123"},
        {"zeros que cabem ficam", "00123", {Tratamento::ZerosAMais}, 5, "00123"},
        {"número que não cabe nunca é cortado", "0012345", {Tratamento::ZerosAMais}, 4, "12345"},
        {"dígitos e zeros a mais", "012.345.678/0001-90", {Tratamento::Digitos, Tratamento::ZerosAMais}, 14, "12345678000190"},
        {"zeros no meio ficam", "1000", {Tratamento::ZerosAMais}, 3, "1000"},
        {"brancos a mais saem", "SP   ", {Tratamento::BrancosAMais}, 2, "SP"},
        {"brancos que cabem ficam", "SP ", {Tratamento::BrancosAMais}, 4, "SP "},
        {"código que não cabe nunca é cortado", "SAO PAULO ", {Tratamento::BrancosAMais}, 2, "SAO PAULO"},
        {"brancos no meio e à esquerda ficam", " 1 2", {Tratamento::BrancosAMais}, 2, " 1 2"},
        // A name pasted with what shows nothing loses it before the cut, so
        // the cut keeps its letters; control characters become blanks.
        {"invisíveis saem antes do corte", "AB\u200BCD\uFEFFEF\u202EGH\u00AD", {Tratamento::Corta, Tratamento::Maiusculas}, 6, "ABCDEF"},
        {"invisíveis saem sem acentos também", "\u200Eação\u200F", {Tratamento::SemAcentos}, 10, "acao"},
        {"controles viram brancos", "Nome\tdo\x1b" "Fornecedor\r\n", {Tratamento::Corta, Tratamento::Maiusculas, Tratamento::SemAcentos}, 30,
         "NOME DO FORNECEDOR  "},
        {"travessão e aspas tipográficas", "“Aço—Ferro”", {Tratamento::Maiusculas, Tratamento::SemAcentos}, 30, " ACO-FERRO "},
        {"código sem tratamento de texto fica", "A\u200BB", {Tratamento::BrancosAMais}, 5, "A\u200BB"},
        // A name pasted with its accents apart from their letters is composed
        // before the cut; an accent no letter takes goes.
        {"acento separado da letra", "PARANA\u0301", {Tratamento::SemAcentos, Tratamento::Maiusculas}, 30, "PARANA"},
        {"composto antes do corte", "A\u0301B\u0303C\u0327D", {Tratamento::Corta, Tratamento::Maiusculas}, 3, "ABC"},
        {"acento que nenhuma letra leva sai", "X\u0301Y\u20DD", {Tratamento::Corta, Tratamento::Maiusculas}, 2, "XY"},
        {"acento separado e invisíveis", "\uFEFFJose\u0301\u200B da Silva", {Tratamento::SemAcentos}, 30, "Jose da Silva"},
        {"composto só num texto do banco", "A\u0301", {}, 30, "A\u0301"},
        {"letra fora do alfabeto fica para a validação", "北京", {Tratamento::Maiusculas, Tratamento::SemAcentos}, 30, "北京"},
    };
    // Trata treats but does not fill, so the expected texts may be shorter than the width. They
    // are decoded from UTF-8 because widths count characters, not bytes.
    for (const auto& c : casos)
        EXPECT_EQ(layout::Trata(QString::fromUtf8(c.valor), c.passos, c.largura), QString::fromUtf8(c.esperado)) << c.nome;
}

// Upper case and accent removal in one pass (either order) give, for every
// character, what the two passes one after the other give.
TEST(LayoutRegistro, TwoCharacterTreatmentsInOnePassMatchTwoPasses)
{
    // One string holds each UTF-16 unit except zero. The counter is an int because a 16-bit one
    // would wrap from 0xFFFF to 0 and never end the loop.
    QString todos;
    for (int u = 1; u <= 0xFFFF; ++u)
        todos.append(QChar(char16_t(u)));
    using T = Tratamento;
    for (const auto& [a, b] : {std::pair{T::Maiusculas, T::SemAcentos}, std::pair{T::SemAcentos, T::Maiusculas}}) {
        // The width equals the length of the text, so no result depends on a limit.
        const QString juntos = layout::Trata(todos, {a, b}, int(todos.size()));
        const QString emDois = layout::Trata(layout::Trata(todos, {a}, int(todos.size())), {b}, int(todos.size()));
        // The sizes are compared with each other and not with the input, since characters that
        // show nothing are removed and both results are shorter than it. Equal sizes also keep the
        // indexing below within bounds.
        ASSERT_EQ(juntos.size(), emDois.size());
        for (qsizetype i = 0; i < juntos.size(); ++i)
            ASSERT_EQ(juntos[i], emDois[i]) << "U+" << std::hex << int(todos[i].unicode()) << (a == T::Maiusculas ? " upper first" : " accents first");
    }
}

// A text long enough to be treated eight characters at a time, the last
// eight again over the ones before them, gives for every character, wherever
// it stands, what that character treated alone gives. (A combining mark
// joins the letter before it, or goes, and a character composition changes
// is another: the composition's own table covers those.)
TEST(LayoutRegistro, TreatmentsOfALongTextMatchEachCharacterAlone)
{
    using T = Tratamento;
    // The signs around the letters are the ASCII neighbours of the two alphabets: ` and { beside a
    // and z, @ and [ beside A and Z. A range test that is off by one would change them. The runs
    // cover positions 0-7 and 5-12, so 5 to 7 are treated twice.
    const QString base = QString::fromUtf8("az\"'`{@[AZ~ q");  // 13 characters: two runs of eight overlap
    const auto marca = [](char16_t u) {
        const QChar::Category c = QChar(u).category();
        return c == QChar::Mark_NonSpacing || c == QChar::Mark_SpacingCombining || c == QChar::Mark_Enclosing;
    };
    // True for a character that canonical composition leaves as it is. Surrogates are accepted
    // before normalizing, because half a pair is not a character that could be normalized.
    const auto composto = [](char16_t u) {
        const QString um{QChar(u)};
        return QChar::isSurrogate(u) || um.normalized(QString::NormalizationForm_C) == um;
    };
    for (const layout::Tratamentos& passos :
         {layout::Tratamentos{T::Maiusculas}, layout::Tratamentos{T::SemAcentos},
          layout::Tratamentos{T::Maiusculas, T::SemAcentos}, layout::Tratamentos{T::SemAcentos, T::Maiusculas}}) {
        // (what shows nothing alone gives nothing, and so does a mark)
        std::vector<QString> sozinho(0x10000);
        // The table is indexed by the character's code. Characters skipped here keep an empty
        // entry, which is never used: the second loop skips the same ones, and the base text is
        // plain ASCII.
        for (int u = 0; u <= 0xFFFF; ++u) {
            if (!composto(char16_t(u)))
                continue;
            const QString um = layout::Trata(QString(QChar(char16_t(u))), passos, 1);
            // The conditional applies to the whole "or": an invisible character or a mark must
            // give no text, and any other exactly one character.
            ASSERT_EQ(um.size(), CaractereInvisivel(QChar(char16_t(u))) || marca(char16_t(u)) ? 0 : 1) << std::hex << u;
            sozinho[size_t(u)] = um;
        }
        // (one character in each run and in the part of the last run that
        // goes past, and two in one run)
        const std::vector<qsizetype> lugares[] = {{0}, {7}, {12}, {3, 5}};
        for (int u = 1; u <= 0xFFFF; ++u)
            for (const std::vector<qsizetype>& onde : lugares) {
                // A mark next to a letter could combine with it, so the sum of characters treated
                // alone would no longer be the right answer.
                if (marca(char16_t(u)) || !composto(char16_t(u)))
                    continue;
                QString texto = base;
                for (qsizetype i : onde)
                    texto[i] = QChar(char16_t(u));
                // The expected text is put together from the single results, so an invisible
                // character shortens it and the treated text has to close up at that place, even
                // in the middle of a run.
                QString esperado;
                for (QChar ch : texto)
                    esperado += sozinho[ch.unicode()];
                // The list has no cut, and the width passed is the full length, so any missing
                // character comes from the character treatments.
                ASSERT_EQ(layout::Trata(texto, passos, int(texto.size())), esperado)
                    << "U+" << std::hex << u << " at " << std::dec << onde[0];
            }
    }
}

TEST(LayoutRegistro, FillNeverCutsSoALongValueWidensTheLine)
{
    // Format N puts zeros in front and format A blanks after; neither touches a value that is
    // already too wide.
    EXPECT_EQ(layout::Preenche(QStringLiteral("12"), layout::Formato::N, 5), QStringLiteral("00012"));
    EXPECT_EQ(layout::Preenche(QStringLiteral("ab"), layout::Formato::A, 5), QStringLiteral("ab   "));
    EXPECT_EQ(layout::Preenche(QStringLiteral("1234567"), layout::Formato::N, 5), QStringLiteral("1234567"));
    const auto r = registro(6, {F::N(1, 3, "n", valor()), F::Brancos(4, 6)});
    // The field takes 4 positions instead of 3 and the 3 blanks still follow, so the line has 7
    // characters where the record declares 6. The length is thus what gives the misfit away.
    EXPECT_EQ(layout::Renderiza(r, Ctx{QStringLiteral("1234")}).size(), 7);
}

F::Fonte valorNaLinha()
{
    // This source appends to the line itself. The zeros of a numeric field must still end up in
    // front of text that is already in the line, and treatments must leave what stood before the
    // field alone.
    return layout::FonteNaLinha<Ctx>{[](const Ctx& c, QString& l) { l.append(c.valor); }};
}

// Runs of literals and blanks are copied whole and sources write into the
// line: the record must come out as its fields one by one would give it.
TEST(LayoutRegistro, TheCompiledRecordRendersWhatItsFieldsGive)
{
    // In the case that is cut, the first field keeps five characters, but the second has no cut
    // and writes all five of "ACAO!" into three positions, so the line is 10 long instead of 8.
    // Constant sources are filled and treated like any other: "0" in four positions gives "0000".
    // The last case passes its fixed argument "x-" to the source along with the context.
    struct {
        const char* nome;
        layout::Registro<Ctx> registro;
        const char* valor;
        const char* esperado;
    } casos[] = {
        {"literais e brancos seguidos", registro(12, {F::Literal(1, 2, "AB"), F::Brancos(3, 4), F::Literal(5, 5, "C"),
                                                      F::N(6, 9, "n", valorNaLinha()), F::Brancos(10, 11),
                                                      F::Literal(12, 12, "Z")}),
         "7", "AB  C0007  Z"},
        {"fonte na linha tratada e cortada", registro(8, {F::A(1, 5, "a", valorNaLinha(), {Tratamento::Corta, Tratamento::Maiusculas}),
                                                          F::A(6, 8, "b", valor(), {Tratamento::Maiusculas})}),
         "ação!", "ACAO!ACAO!"},
        {"dígitos de uma fonte na linha", registro(6, {F::N(1, 6, "d", valorNaLinha(), {Tratamento::Digitos})}), "1.2-3", "000123"},
        {"valor que não cabe alarga a linha", registro(5, {F::Literal(1, 1, "X"), F::N(2, 3, "n", valorNaLinha()), F::Brancos(4, 5)}),
         "1234", "X1234  "},
        {"só constantes", registro(4, {F::Brancos(1, 2), F::Literal(3, 4, "00")}), "", "  00"},
        {"fontes constantes entre literais, preenchidas e tratadas",
         registro(12, {F::Literal(1, 2, "AB"), F::N(3, 6, "zeros", layout::FonteConstante<Ctx>{"0"}),
                       F::A(7, 10, "c", layout::FonteConstante<Ctx>{QString::fromUtf8("ação")}, {Tratamento::Maiusculas}),
                       F::N(11, 12, "n", valorNaLinha())}),
         "5", "AB0000ACAO05"},
        {"fonte constante que não cabe alarga a linha",
         registro(4, {F::N(1, 2, "c", layout::FonteConstante<Ctx>{"123"}), F::Brancos(3, 4)}), "", "123  "},
        {"fonte direta com o seu argumento",
         registro(6, {F::A(1, 6, "d", layout::FonteNaLinha<Ctx>::De(
                                          [](const Ctx& c, QString& l, const char* a) { l.append(QLatin1String(a) + c.valor); },
                                          "x-"))}),
         "1", "x-1   "},
    };
    // The context is built once per case and used for both renderings, so a difference between
    // them can come only from the record's plan.
    for (const auto& c : casos) {
        const Ctx ctx{QString::fromUtf8(c.valor)};
        EXPECT_EQ(layout::Renderiza(c.registro, ctx), QString::fromUtf8(c.esperado)) << c.nome;
        // A second rendering takes the plan already compiled.
        EXPECT_EQ(layout::Renderiza(c.registro, ctx), QString::fromUtf8(c.esperado)) << c.nome;
    }
}

// The compiled record fills every width, blanks after or zeros in front, as
// the text built by hand; the blanks and zeros go several at a time.
TEST(LayoutRegistro, TheCompiledFillOfEveryWidthMatchesTheTextByHand)
{
    for (int largura = 1; largura <= 40; ++largura) {
        // The bar after the field marks where it ends, so a fill one character short or long shows
        // even when the fill itself looks right.
        const auto n = registro(largura + 1, {F::N(1, largura, "n", valorNaLinha()), F::Literal(largura + 1, largura + 1, "|")});
        const auto a = registro(largura + 1, {F::A(1, largura, "a", valor()), F::Literal(largura + 1, largura + 1, "|")});
        // Lengths run from empty to two more than the width, which covers all fill, partial fill,
        // exact fit and a value that widens the line. With width 3, one letter gives "00a|" and "a
        // |", and five give "abcde|" in both formats.
        for (int tamanho = 0; tamanho <= largura + 2; ++tamanho) {
            QString conteudo;
            for (int i = 0; i < tamanho; ++i)
                conteudo.append(QChar(u'a' + i % 26));
            const QString falta = QString(std::max(0, largura - tamanho), QLatin1Char(' '));
            // The blanks are turned into zeros on a copy, because replace changes the string it is
            // called on and the check of format A still needs the blanks.
            EXPECT_EQ(layout::Renderiza(n, Ctx{conteudo}), QString(falta).replace(u' ', u'0') + conteudo + u'|')
                << "N " << largura << " " << tamanho;
            EXPECT_EQ(layout::Renderiza(a, Ctx{conteudo}), conteudo + falta + u'|') << "A " << largura << " " << tamanho;
        }
    }
}

// The plan runs a field's treatments in an order that does less (a cut before
// the character treatments in front of it): for every list of up to four
// treatments the field comes out as the table's order gives it.
TEST(LayoutRegistro, TreatmentsInTheirWorkOrderGiveTheTableOrdersText)
{
    const Tratamento todos[] = {Tratamento::Corta, Tratamento::Maiusculas, Tratamento::SemAcentos, Tratamento::Digitos};
    const char* const textos[] = {"Ribeirão Preto 1ª", "  São João  ", "11.222.333/0001-81", "ação", "Straße ß ÿ Œuvre"};
    // Each round extends the lists of the previous length by one of the four treatments, repeats
    // included. Starting from the empty list this gives 1 + 4 + 16 + 64 + 256 = 341 lists. The
    // count is taken before a round starts, so lists added during it are not walked again.
    std::vector<std::vector<Tratamento>> listas{{}};
    for (int tamanho = 1; tamanho <= 4; ++tamanho)
        for (size_t i = 0, antes = listas.size(); i < antes; ++i)
            if (listas[i].size() == size_t(tamanho - 1))
                for (Tratamento t : todos) {
                    // Copied before the push, since growing the outer vector can move its elements
                    // and leave a reference into it dangling.
                    auto l = listas[i];
                    l.push_back(t);
                    listas.push_back(l);
                }
    for (const auto& lista : listas) {
        // The treatments are given as a braced list, whose length is fixed where it is written, so
        // each possible length has its own branch.
        const layout::Tratamentos passos = lista.size() == 0   ? layout::Tratamentos{}
                                           : lista.size() == 1 ? layout::Tratamentos{lista[0]}
                                           : lista.size() == 2 ? layout::Tratamentos{lista[0], lista[1]}
                                           : lista.size() == 3 ? layout::Tratamentos{lista[0], lista[1], lista[2]}
                                                               : layout::Tratamentos{lista[0], lista[1], lista[2], lista[3]};
        // Width 3 cuts every text, 8 cuts the longer ones and 40 none, so a cut moved to another
        // place in the order is tried with and without effect.
        for (int largura : {3, 8, 40}) {
            const auto r = registro(largura, {F::A(1, largura, "a", valorNaLinha(), passos)});
            for (const char* t : textos) {
                const QString texto = QString::fromUtf8(t);
                // The reference runs the treatments strictly in the list's order and fills
                // afterwards, without a compiled plan. It catches a cut moved ahead of Digitos,
                // where the removed punctuation would have made room for more digits.
                const QString esperado = layout::Preenche(layout::Trata(texto, passos, largura), layout::Formato::A, largura);
                std::string nomes;
                for (Tratamento p : lista)
                    nomes += std::to_string(int(p));
                EXPECT_EQ(layout::Renderiza(r, Ctx{texto}), esperado) << "treatments " << nomes << " width " << largura << " " << t;
            }
        }
    }
}

TEST(LayoutRegistro, ACopyOrAChangedFieldListIsRenderedAsItIsNow)
{
    auto r = registro(6, {F::Literal(1, 3, "001"), F::Brancos(4, 6)});
    const Ctx ctx{QStringLiteral("9")};
    // This first rendering compiles the record's plan. Without it the steps below would start from
    // an uncompiled record and could not show a stale plan being used.
    ASSERT_EQ(layout::Renderiza(r, ctx), QStringLiteral("001   "));
    const auto v = layout::Variante(r, QStringLiteral("v"), {F::N(4, 6, "n", valorNaLinha())});
    EXPECT_EQ(layout::Renderiza(v, ctx), QStringLiteral("001009"));
    // The field list of the same record is changed in place, from two fields to three, with
    // nothing telling the record that its plan is out of date.
    r.Campos.pop_back();
    r.Campos.push_back(F::N(4, 5, "n", valor()));
    r.Campos.push_back(F::Literal(6, 6, "X"));
    EXPECT_EQ(layout::Renderiza(r, ctx), QStringLiteral("00109X"));
    auto copia = r;
    // The copy keeps the number of fields and their positions; only the literal's text differs.
    // Comparing counts or widths would therefore not reveal that the plan taken from the original
    // no longer fits.
    copia.Campos[0] = F::Literal(1, 3, "237");
    EXPECT_EQ(layout::Renderiza(copia, ctx), QStringLiteral("23709X"));
    // Rendering the changed copy must not have replaced the plan that the original uses.
    EXPECT_EQ(layout::Renderiza(r, ctx), QStringLiteral("00109X"));
}

}  // namespace

#include "remittance/layout/ArquivoSequencial.h"

namespace {

// The test never sets NumeroRegistro: the sequential file writes the number of the next record
// into it before rendering, so the context needs a member of this name.
struct CtxSequencial {
    qint64 NumeroRegistro = 0;
    QString tipo;
};

TEST(ArquivoSequencial, RecordsAreNumberedFromTheHeaderAndCounted)
{
    using FS = layout::Campos<CtxSequencial>;
    const layout::Registro<CtxSequencial> r{QStringLiteral("r"), 4, {
        FS::A(1, 1, "tipo", [](const CtxSequencial& c) { return c.tipo; }),
        FS::N(2, 4, "número", [](const CtxSequencial& c) { return QString::number(c.NumeroRegistro); }),
    }};
    // The file works on these three objects themselves. Changing c.tipo between calls therefore
    // shows in the next record, and the totals can be read from estado at the end.
    TSaidaMemoria saida;
    TRemessaEstado estado;
    CtxSequencial c;
    TArquivoSequencial<CtxSequencial> arquivo(saida, estado, c);
    c.tipo = QStringLiteral("0");
    arquivo.Header(r);
    c.tipo = QStringLiteral("1");
    arquivo.Detalhe(r, Currency::fromString("10.005"));
    c.tipo = QStringLiteral("2");
    // A complement takes the next number, 3, but is not counted as a detail and brings no amount.
    arquivo.Complemento(r);
    c.tipo = QStringLiteral("1");
    arquivo.Detalhe(r, Currency::fromString("5.00"));
    c.tipo = QStringLiteral("9");
    arquivo.Trailer(r);
    EXPECT_EQ(saida.Registros, QStringList({"0001", "1002", "2003", "1004", "9005"}));
    // All five lines count here, header and trailer included, while the two counters below take in
    // the two details alone.
    EXPECT_EQ(estado.QtdeRegistrosRemessa, 5);
    EXPECT_EQ(estado.QtdeRegistrosControleRemessa, 2);
    EXPECT_EQ(estado.QtdeDetalhesRemessa, 2);
    // The total is in whole centavos: 10.005 and 5.00 give 15.01, not 15.005.
    EXPECT_EQ(estado.ValorGeradoRemessa, Currency::fromString("15.01"));
}

}  // namespace

/*
 * Checks the steps between a captured code and the columns it fills. Text is first verified and,
 * if it is a typed line, turned into its bar code; the layout's fields then cut the code into a
 * plan of column values, and the grid shows those columns and takes corrections. Verification,
 * plan and typed value each return a variant holding either the result or the message for the
 * user. The loops therefore test which one is held before reading it, and a refusal is compared by
 * its exact text.
 */
#include "payment_methods/codbar/CodBarBoleto.h"

#include <gtest/gtest.h>

namespace {

const QString Barra = QStringLiteral("00196100000000123450000001234567890123456789");
const QString Linha = QStringLiteral("00190000090123456789701234567897610000000012345");
// A bill (segment 3, value type 6: modulo 10) and its typed line.
const QString BarraConta = QStringLiteral("83680000001234500482025031512345678901234567");
// Four blocks of twelve, each being eleven digits of the bar code and a check digit: 83680000001
// and 7, 23450048202 and 6, and so on.
const QString LinhaConta = QStringLiteral("836800000017234500482026503151234567789012345672");

const QString MsgQtdBarra = QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
const QString MsgQtdLinha = QStringLiteral("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!");
const QString MsgDvBarra = QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!");
const QString MsgDvLinha = QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!");
const QString MsgGeral = QStringLiteral("Atenção! Linha Digitável Incorreta!\rDígito verificador geral não confere!");

// The position counts from 1, as in the layouts. The text is taken by value, so the shared
// constants stay unchanged.
QString troca(QString s, int posicao, QChar c)
{
    s[posicao - 1] = c;
    return s;
}

}  // namespace

TEST(CodBarBoleto, LineTurnsIntoItsBarCode)
{
    EXPECT_EQ(LinhaDigitavelParaCodBarra(Linha), Barra);
    // Each position of the line lands where the bar code keeps it.
    const QString l = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstu");
    // Letters make the positions visible. J, U and f, at 10, 21 and 32, are the fields' check
    // digits and are missing from the result; the general digit at 33 moves up to fifth place.
    // Letters get through because the conversion rearranges without checking.
    EXPECT_EQ(LinhaDigitavelParaCodBarra(l), l.mid(0, 4) + l.mid(32, 1) + l.mid(33, 14) + QStringLiteral("EFGHI") +
                                                 QStringLiteral("KLMNOPQRST") + QStringLiteral("VWXYZabcde"));
    // Parts beyond the end come out empty: 4 characters from the start, 5 from 5 to 9 and 10 from
    // 11 to 20 make 19.
    EXPECT_EQ(LinhaDigitavelParaCodBarra(Linha.left(20)).size(), 19) << "a short line gives a short code";
    EXPECT_EQ(LinhaDigitavelContaParaCodBarra(LinhaConta), BarraConta);
}

// Blanks and dots are dropped, then the length is checked, then the digits. A hyphen is not
// dropped: in place of a digit it leaves 47 characters, so the message is about the digits and not
// the quantity.
TEST(CodBarBoleto, CaptureIsCheckedBeforeAnythingChanges)
{
    struct Caso {
        const char* nome;
        int layout;
        QString texto;
        QString mensagem;  // empty: accepted
        QString codigoBarras = {};
        QString linha = {};
    };
    // The length depends on the kind of document: 48 digits are too many for a boleto's line, and
    // 47 are too few for a bill's. Position 36 of the bill's line is the check digit of its third
    // block, so changing it breaks that block alone.
    const Caso casos[] = {
        {"bar code", LayoutCodigoBarra, Barra, {}, Barra},
        {"typed line", LayoutLinhaDigitavel, Linha, {}, Barra, Linha},
        {"line as printed", LayoutLinhaDigitavel, QStringLiteral("00190.00009 01234.567897 01234.567897 6 10000000012345"), {}, Barra, Linha},
        {"bar code with blanks", LayoutCodigoBarra, QStringLiteral(" 0019610000000012345 0000001234567890123456789 "), {}, Barra},
        {"wrong general digit", LayoutCodigoBarra, troca(Barra, 5, u'5'), MsgDvBarra},
        {"43 digits", LayoutCodigoBarra, Barra.left(43), MsgQtdBarra},
        {"45 digits", LayoutCodigoBarra, Barra + u'0', MsgQtdBarra},
        {"46 digits", LayoutLinhaDigitavel, Linha.left(46), MsgQtdLinha},
        {"48 digits of a boleto", LayoutLinhaDigitavel, Linha + u'0', MsgQtdLinha},
        {"a letter in a bar code", LayoutCodigoBarra, troca(Barra, 20, u'A'), MsgDvBarra},
        {"a hyphen in a line", LayoutLinhaDigitavel, troca(Linha, 12, u'-'), MsgDvLinha},
        {"field digit wrong", LayoutLinhaDigitavel, troca(Linha, 10, u'8'), MsgDvLinha},
        // Field digits right, but the value typed wrong: only the general digit sees it.
        {"line ending in 6", LayoutLinhaDigitavel, troca(Linha, 47, u'6'), MsgGeral},
        {"bill bar code", LayoutCodigoBarra, BarraConta, {}, BarraConta},
        {"bill line", LayoutLinhaDigitavel, LinhaConta, {}, BarraConta, LinhaConta},
        {"bill line as printed", LayoutLinhaDigitavel, QStringLiteral("836800000017 234500482026 503151234567 789012345672"), {}, BarraConta, LinhaConta},
        {"bill line wrong block digit", LayoutLinhaDigitavel, troca(LinhaConta, 36, u'8'), MsgDvLinha},
        {"bill bar code wrong general digit", LayoutCodigoBarra, troca(BarraConta, 4, u'9'), MsgDvBarra},
        {"bill line of 47", LayoutLinhaDigitavel, LinhaConta.left(47), MsgQtdLinha},
        {"nothing", LayoutCodigoBarra, QStringLiteral(" "), MsgQtdBarra},
    };
    for (const Caso& c : casos) {
        const auto r = VerificaCapturaCodBar(c.layout, c.texto);
        if (!c.mensagem.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.nome;
            EXPECT_EQ(std::get<QString>(r), c.mensagem) << c.nome;
            continue;
        }
        // The message after the assertion is evaluated only when it fails. That matters here, as
        // std::get for the text would throw on an accepted capture.
        ASSERT_TRUE(std::holds_alternative<CodBarCapturado>(r)) << c.nome << ": " << qPrintable(std::get<QString>(r));
        const auto& v = std::get<CodBarCapturado>(r);
        EXPECT_EQ(v.codigoBarras, c.codigoBarras) << c.nome;
        // A captured bar code leaves the typed line empty; it is not worked out at this point.
        EXPECT_EQ(v.linhaDigitavel, c.linha) << c.nome;
        // digitos is what was captured without its punctuation: the line if a line was typed,
        // otherwise the bar code.
        EXPECT_EQ(v.digitos, c.linha.isEmpty() ? c.codigoBarras : c.linha) << c.nome;
        EXPECT_EQ(v.conta, c.codigoBarras.startsWith(u'8')) << c.nome;
    }
}

namespace {

// The columns a layout may fill, with the width for text. A name not listed here, such as the
// part's key, is refused as unknown.
ColunasCodBar colunas()
{
    return {{QStringLiteral("CAMPO_LIVRE"), {TipoColunaCodBar::Texto, 25}},
            {QStringLiteral("NOSSO_NUMERO"), {TipoColunaCodBar::Texto, 30}},
            {QStringLiteral("CODIGO_BANCO"), {TipoColunaCodBar::Numero, 0}},
            {QStringLiteral("VALOR_DOCUMENTO"), {TipoColunaCodBar::Numero, 0}},
            {QStringLiteral("LINHA_DIGITAVEL_BOLETO"), {TipoColunaCodBar::Texto, 48}},
            {QStringLiteral("DATA_VENCIMENTO_BOLETO"), {TipoColunaCodBar::Data, 0}}};
}

}  // namespace

// One bad field refuses the whole plan: in "a bad value slice" the bank's slice is fine, yet the
// result is the message alone, so no half-filled row can come of it.
TEST(CodBarBoleto, SplitIsPlannedWholeOrRefused)
{
    using G = GravacaoCodBar;
    const Variant cents12345 = QVariant::fromValue(Currency::fromCents(12345));
    struct Caso {
        const char* nome;
        std::vector<CampoLayoutCodBar> campos;
        QString codigo;
        std::variant<G, QString> esperado;
    };
    // Nine letters, ten digits and three letters: only a cut at exactly 10 to 19 gives 0000012345,
    // which is 123.45.
    const QString codigo10a19 = QStringLiteral("ABCDEFGHI0000012345XYZ");
    // The layout needs as many digits as its furthest field reaches: 20 + 25 - 1 = 44, against the
    // 40 given. Repeated columns are joined in ORDEM order, not list order: "ab" then "cd" gives
    // abcd. For a whole number the digits are joined before conversion, so 0012 and 345 give
    // 12345. An amount may not be repeated.
    const Caso casos[] = {
        {"no rows", {}, Barra, G{}},
        {"value in centavos", {{1, "Valor", "VALOR_DOCUMENTO", 10, 10}}, codigo10a19, G{{"VALOR_DOCUMENTO", cents12345}}},
        {"fields past the code",
         {{1, "Banco", "CODIGO_BANCO", 1, 3}, {2, "Livre", "CAMPO_LIVRE", 20, 25}},
         Barra.left(40),
         QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
                        "Existem campos parametrizados que vão até a posição 44 e o código de barras informado possui apenas 40 posições.")},
        {"a text column twice, in ORDEM order",
         {{2, "Livre", "CAMPO_LIVRE", 3, 2}, {1, "Livre", "campo_livre", 1, 2}},
         QStringLiteral("abcd"),
         G{{"CAMPO_LIVRE", QStringLiteral("abcd")}}},
        {"a whole-number column twice joins its digits",
         {{1, "Banco", "CODIGO_BANCO", 1, 4}, {2, "Banco", "CODIGO_BANCO", 5, 3}},
         QStringLiteral("0012345"),
         G{{"CODIGO_BANCO", qint64(12345)}}},
        {"a bad value slice", {{1, "Banco", "CODIGO_BANCO", 1, 3}, {2, "Valor", "VALOR_DOCUMENTO", 4, 3}}, QStringLiteral("0011,5"),
         QStringLiteral("Campo VALOR_DOCUMENTO recebe \"1,5\" do código de barras, que não é um número!")},
        {"value twice", {{1, "Valor", "VALOR_DOCUMENTO", 1, 2}, {2, "Valor", "VALOR_DOCUMENTO", 3, 2}}, QStringLiteral("1234"),
         QStringLiteral("Campo VALOR_DOCUMENTO informado mais de uma vez no tipo de CodBar 7!")},
        {"unknown column", {{1, "Banco", "CODIGO_BANCO", 1, 3}, {2, "X", "SENHA_USUARIO", 4, 1}}, Barra,
         QStringLiteral("Campo SENHA_USUARIO do tipo de CodBar 7 não existe na modalidade!")},
        {"the part's key", {{1, "Id", "ID_TITULO_PAGAR_MODALIDADE", 1, 3}}, Barra,
         QStringLiteral("Campo ID_TITULO_PAGAR_MODALIDADE do tipo de CodBar 7 não existe na modalidade!")},
        {"more than the column holds", {{1, "Livre", "CAMPO_LIVRE", 1, 30}}, Barra,
         QStringLiteral("Campo CAMPO_LIVRE recebe 30 caracteres do código de barras e comporta apenas 25!")},
        {"a date column", {{1, "Vencimento", "DATA_VENCIMENTO_BOLETO", 1, 8}}, Barra,
         QStringLiteral("Campo DATA_VENCIMENTO_BOLETO é uma data e não recebe parte do código de barras!")},
        {"bill line into its column", {{1, "Linha", "LINHA_DIGITAVEL_BOLETO", 1, 48}}, LinhaConta,
         G{{"LINHA_DIGITAVEL_BOLETO", LinhaConta}}},
    };
    for (const Caso& c : casos) {
        // The 7 is the layout's number, which appears in the messages about unknown or repeated
        // columns.
        const auto r = PlanoDivisaoCodBar(c.campos, c.codigo, 7, colunas());
        if (const auto* msg = std::get_if<QString>(&c.esperado)) {
            ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.nome;
            EXPECT_EQ(std::get<QString>(r), *msg) << c.nome;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<G>(r)) << c.nome << ": " << qPrintable(std::get<QString>(r));
        const G& g = std::get<G>(r);
        const G& e = std::get<G>(c.esperado);
        // Must stop the test on a mismatch, since the loop below indexes both plans with one
        // counter.
        ASSERT_EQ(g.size(), e.size()) << c.nome;
        for (size_t i = 0; i < g.size(); ++i) {
            EXPECT_EQ(g[i].first, e[i].first) << c.nome;
            // Compared as text, which says nothing about the type of the value; the amount's type
            // is checked after the loop.
            EXPECT_EQ(VarToStr(g[i].second), VarToStr(e[i].second)) << c.nome << " " << qPrintable(g[i].first);
        }
    }
    // The value is an amount, not a float's approximation.
    const auto v = std::get<G>(PlanoDivisaoCodBar({{1, "Valor", "VALOR_DOCUMENTO", 10, 10}}, codigo10a19, 7, colunas()));
    // Read back as Currency and compared in centavos, so the result has to be exactly 12345 of
    // them.
    EXPECT_EQ(VarToCurrency(v[0].second), Currency::fromCents(12345));
}

TEST(CodBarBoleto, GridShowsEachFieldOnceInOrderAndTakesTypedValues)
{
    // Given in the order 3, 1, 2, with CAMPO_LIVRE under orders 2 and 3. Sorting puts CODIGO_BANCO
    // first, and the repeated column gets a single row.
    const auto pares = CamposGradeCodBar({{3, "Livre", "CAMPO_LIVRE", 5, 5},
                                          {1, "Banco", "CODIGO_BANCO", 1, 3},
                                          {2, "Livre", "CAMPO_LIVRE", 11, 10}});
    ASSERT_EQ(pares.size(), 2u);
    EXPECT_EQ(pares[0].second, QStringLiteral("CODIGO_BANCO"));
    EXPECT_EQ(pares[1].second, QStringLiteral("CAMPO_LIVRE"));

    EXPECT_EQ(ValorCampoGradeCodBar(Null(), TipoColunaCodBar::Numero), QStringLiteral("0"));
    EXPECT_EQ(ValorCampoGradeCodBar(QVariant::fromValue(Currency::fromCents(12345)), TipoColunaCodBar::Numero), QStringLiteral("123,45"));
    // An empty text is shown as one blank. The case of the blank below is the way back: a single
    // blank typed in the grid becomes an empty text again, not a stored space.
    EXPECT_EQ(ValorCampoGradeCodBar(QString(), TipoColunaCodBar::Texto), QStringLiteral(" "));

    struct Caso {
        const char* nome;
        const char* campo;
        QString texto;
        QString valor;     // as text, when accepted
        QString mensagem;  // when refused
    };
    // Typed amounts use the comma, as the grid shows them, so 123,45 is accepted. Text that is not
    // a number is refused with the typed text and the column in the message.
    const Caso casos[] = {
        {"amount with a comma", "VALOR_DOCUMENTO", QStringLiteral("123,45"), QStringLiteral("123.4500"), {}},
        {"not an amount", "VALOR_DOCUMENTO", QStringLiteral("12a"), {}, QStringLiteral("\"12a\" não é um valor válido para o campo VALOR_DOCUMENTO!")},
        {"the blank of an empty text", "CAMPO_LIVRE", QStringLiteral(" "), QString(), {}},
        {"text", "CAMPO_LIVRE", QStringLiteral("123"), QStringLiteral("123"), {}},
        {"unknown column", "SENHA", QStringLiteral("1"), {}, QStringLiteral("Campo SENHA do tipo de CodBar 7 não existe na modalidade!")},
    };
    for (const Caso& c : casos) {
        const auto r = ValorDigitadoGradeCodBar(QString::fromLatin1(c.campo), c.texto, 7, colunas());
        if (!c.mensagem.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.nome;
            EXPECT_EQ(std::get<QString>(r), c.mensagem) << c.nome;
        } else {
            ASSERT_TRUE(std::holds_alternative<Variant>(r)) << c.nome;
            const Variant& v = std::get<Variant>(r);
            // An amount is written out with four decimals, hence 123.4500 in the table; other
            // values are compared as plain text.
            EXPECT_EQ(VarKindOf(v) == VarKind::Currency ? VarToCurrency(v).toString(4) : VarToStr(v), c.valor) << c.nome;
        }
    }
}

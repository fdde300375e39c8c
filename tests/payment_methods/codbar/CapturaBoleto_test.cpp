/*
 * Checks what the boleto capture decides to do when its edit is left or Enter is pressed. A case
 * puts the bank's section, layout, text, modality and layout fields into a CapturaBoleto;
 * SaidaCapturaBoleto or SetarCodBarraBoleto answers with an action: nothing, a message with the
 * edit to focus, or columns to write. descreve flattens that action into one text, and grava
 * builds the text expected for a write. The last test covers the conversion between bar code and
 * typed line in both directions, with the check digits.
 */
#include "payment_methods/codbar/CapturaBoleto.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// The constants come in pairs for the same document. The boleto has 44 digits as a bar code and 47
// as a typed line; the bill, which starts with 8, has 44 and 48.
const QString Barra = QStringLiteral("00196100000000123450000001234567890123456789");
const QString Linha = QStringLiteral("00190000090123456789701234567897610000000012345");
const QString BarraConta = QStringLiteral("83680000001234500482025031512345678901234567");
const QString LinhaConta = QStringLiteral("836800000017234500482026503151234567789012345672");

// The number beside a text column is the most characters it takes. CODIGO_BANCO and MOEDA are
// missing here and still expected in a boleto's write, so those fixed fields do not depend on this
// list.
const ColunasCodBar colunas = {{QStringLiteral("CAMPO_LIVRE"), {TipoColunaCodBar::Texto, 25}},
                               {QStringLiteral("CODIGO_BARRA_BOLETO"), {TipoColunaCodBar::Texto, 44}},
                               {QStringLiteral("VALOR_DOCUMENTO"), {TipoColunaCodBar::Numero, 0}},
                               {QStringLiteral("LINHA_DIGITAVEL_BOLETO"), {TipoColunaCodBar::Texto, 48}}};
// Positions count from 1: 20 with size 25 covers 20 to 44, a boleto bar code's whole free field.
const std::vector<CampoLayoutCodBar> livre = {{1, "Livre", "CAMPO_LIVRE", 20, 25}};
// The same column is cut from a typed line in two pieces, 5 to 9 and 11 to 20, stepping over the
// check digit at 10.
const std::vector<CampoLayoutCodBar> livreLinha = {{1, "Livre", "CAMPO_LIVRE", 5, 5}, {2, "Livre", "CAMPO_LIVRE", 11, 10}};
const std::vector<CampoLayoutCodBar> nenhum;

// What the action writes, column by column in name order.
QString descreve(const AcaoCapturaBoleto& a)
{
    if (a.acao == AcaoCapturaBoleto::Nada)
        return QStringLiteral("nada");
    if (a.acao == AcaoCapturaBoleto::Mensagem)
        return a.mensagem.left(20) + u'@' + a.foco;
    QStringList partes;
    for (const auto& [coluna, valor] : a.gravacao)
        partes << coluna + u'=' + VarToStr(valor);
    // Sorted so that the text does not depend on the order of the writes and lines up with the key
    // order of the QMap in grava.
    partes.sort();
    return partes.join(u';');
}

// The columns a checked code writes whatever the layout (a boleto's FEBRABAN
// fields, the whole code and line), then the layout's own.
QString grava(const QString& barra, const QString& linha, const std::vector<std::pair<QString, QString>>& doLeiaute = {})
{
    QMap<QString, QString> m;
    // A code starting with 8 is a bill and has no bank, due factor or free field to take out.
    if (!barra.startsWith(u'8')) {
        // toInt drops the leading zeros, so "001" is expected as 1. The value further down is ten
        // digits of centavos: 0000012345 stands for 123.45.
        m[QStringLiteral("CODIGO_BANCO")] = QString::number(barra.left(3).toInt());
        m[QStringLiteral("MOEDA")] = barra.mid(3, 1);
        m[QStringLiteral("DIGITO_CODIGO_BARRA")] = barra.mid(4, 1);
        m[QStringLiteral("FATOR_VENCIMENTO")] = barra.mid(5, 4);
        m[QStringLiteral("VALOR_DOCUMENTO")] = VarToStr(QVariant::fromValue(Currency::fromCents(barra.mid(9, 10).toLongLong())));
        m[QStringLiteral("CAMPO_LIVRE")] = barra.mid(19);
    }
    m[QStringLiteral("CODIGO_BARRA_BOLETO")] = barra;
    m[QStringLiteral("LINHA_DIGITAVEL_BOLETO")] = linha;
    // Applied last, so a layout's slice replaces the fixed value of the same column.
    for (const auto& [coluna, valor] : doLeiaute)
        m[coluna] = valor;
    QStringList partes;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        partes << it.key() + u'=' + it.value();
    return partes.join(u';');
}

const QString CampoLivre = QStringLiteral("CAMPO_LIVRE");

}  // namespace

TEST(CapturaBoleto, LeavingAndEnterCheckFirstThenWriteWhole)
{
    struct Caso {
        const char* nome;
        int banco;
        bool enter;  // else leaving
        int layout;
        QString texto;
        const char* modalidade;
        // A reference, so the lists must outlive the table. The one list written in place does,
        // because a temporary bound to a reference by brace initialisation lives as long as the
        // array.
        const std::vector<CampoLayoutCodBar>& campos;
        QString esperado;
        bool fornecedorVazio = false;
    };
    // In the first case the layout cuts the typed line, so CAMPO_LIVRE becomes "00000" plus
    // "0123456789", 15 digits instead of the bar code's 25. In the last, position 40 with size 10
    // would reach 49 in a code of 44, so nothing is written.
    const Caso casos[] = {
        {"Santander keeps the bar code of a typed line, then splits", 33, false, LayoutLinhaDigitavel, Linha, "30", livreLinha,
         grava(Barra, Linha, {{CampoLivre, QStringLiteral("000000123456789")}})},
        {"wrong general digit refused on leaving", 1, false, LayoutCodigoBarra, QString(Barra).replace(4, 1, u'5'), "31", livre,
         QStringLiteral("Atenção! Código de B@edtCodBarBB")},
        {"a bar code is not split on leaving", 1, false, LayoutCodigoBarra, Barra, "01", livre, QStringLiteral("nada")},
        {"Enter splits it", 1, true, LayoutCodigoBarra, Barra, "01", livre, grava(Barra, Linha)},
        {"Enter checks too", 1, true, LayoutCodigoBarra, QString(Barra).replace(4, 1, u'5'), "01", livre,
         QStringLiteral("Atenção! Código de B@edtCodBarBB")},
        {"Itaú 13 takes a bill's bar code", 341, true, LayoutCodigoBarra, BarraConta, "13", livre,
         grava(BarraConta, LinhaConta, {{CampoLivre, QStringLiteral("2025031512345678901234567")}})},
        {"Itaú 13 takes a bill's line into its 48-digit column", 341, false, LayoutLinhaDigitavel, LinhaConta, "13", nenhum,
         grava(BarraConta, LinhaConta)},
        {"no layout rows: a boleto still whole with its FEBRABAN fields", 1, true, LayoutCodigoBarra, Barra, "01", nenhum,
         grava(Barra, Linha)},
        {"a bill's line with a wrong block digit", 341, false, LayoutLinhaDigitavel, QString(LinhaConta).replace(35, 1, u'8'), "13",
         livre, QStringLiteral("Atenção! Linha Digit@edtCodBarItau")},
        {"the supplier bank first", 41, false, LayoutCodigoBarra, Barra, "30", livre,
         QStringLiteral("Informe o banco do f@edtBanrisulBancoFornecedorTT"), true},
        {"\"!\" does nothing", 1, true, LayoutCodigoBarra, QStringLiteral("!"), "01", livre, QStringLiteral("nada")},
        {"Citibank trims before it looks", 745, true, LayoutCodigoBarra, QStringLiteral(" ! "), "081", livre, QStringLiteral("nada")},
        {"a short code for the layout", 1, true, LayoutCodigoBarra, Barra, "01", std::vector<CampoLayoutCodBar>{{1, "X", "CAMPO_LIVRE", 40, 10}},
         QStringLiteral("Atenção! Quantidade @edtCodBarBB")},
    };
    for (const Caso& c : casos) {
        const SecaoBoleto* secao = SecaoBoletoDe(c.banco, QString());
        ASSERT_TRUE(secao) << c.nome;
        const CapturaBoleto captura{*secao, c.layout, c.texto, QString::fromLatin1(c.modalidade), c.fornecedorVazio, c.campos, 7, colunas};
        const AcaoCapturaBoleto a = c.enter ? SetarCodBarraBoleto(captura) : SaidaCapturaBoleto(captura);
        EXPECT_EQ(descreve(a), c.esperado) << c.nome;
        // Only a boleto whose free field no layout cuts says so.
        EXPECT_EQ(!a.aviso.isEmpty(), a.acao == AcaoCapturaBoleto::Grava && c.campos.empty() && !c.texto.startsWith(u'8'))
            << c.nome;
    }

    // A bill's line cut by a layout: the 48 digits reach their column beside the split.
    const SecaoBoleto& itau = *SecaoBoletoDe(341, QString());
    const AcaoCapturaBoleto a =
        SaidaCapturaBoleto({itau, LayoutLinhaDigitavel, LinhaConta, QStringLiteral("13"), false, livreLinha, 7, colunas});
    // Positions 5 to 9 of the bill's line are 00000 and 11 to 20 are 1723450048. The layout cuts
    // the line as typed, block digits included, not the bar code.
    EXPECT_EQ(descreve(a), grava(BarraConta, LinhaConta, {{CampoLivre, QStringLiteral("000001723450048")}}));
    EXPECT_TRUE(a.montaGrade);
}

// The typed line a bar code stands for, and back: every digit of it checks.
TEST(CapturaBoleto, TypedLineOfABarCode)
{
    EXPECT_EQ(CodBarParaLinhaDigitavel(Barra), Linha);
    EXPECT_EQ(CodBarParaLinhaDigitavel(BarraConta), LinhaConta);
    // Starts from a line with another bank and free field, so the way back has to compute its
    // check digits instead of matching the constants above.
    const QString itau = QStringLiteral("23790448095616862379336011058009740430000030000");
    const QString barra = LinhaDigitavelParaCodBarra(itau);
    EXPECT_EQ(CodBarParaLinhaDigitavel(barra), itau);
    EXPECT_TRUE(CodBarConfere(barra));
    EXPECT_TRUE(CodBarConfere(BarraConta));
    EXPECT_FALSE(CodBarConfere(QString(Barra).replace(4, 1, u'5')));
    EXPECT_FALSE(CodBarConfere(Barra.left(43)));
    EXPECT_FALSE(CodBarConfere(QString()));
}

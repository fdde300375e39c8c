#include "payment_methods/codbar/CapturaBoleto.h"

#include <gtest/gtest.h>

namespace {

const QString Barra = QStringLiteral("00196100000000123450000001234567890123456789");
const QString Linha = QStringLiteral("00190000090123456789701234567897610000000012345");
const QString BarraConta = QStringLiteral("83680000001234500482025031512345678901234567");
const QString LinhaConta = QStringLiteral("836800000017234500482026503151234567789012345672");

const ColunasCodBar colunas = {{QStringLiteral("CAMPO_LIVRE"), {TipoColunaCodBar::Texto, 25}},
                               {QStringLiteral("VALOR_DOCUMENTO"), {TipoColunaCodBar::Numero, 0}},
                               {QStringLiteral("LINHA_DIGITAVEL_BOLETO"), {TipoColunaCodBar::Texto, 48}}};
const std::vector<CampoLayoutCodBar> livre = {{1, "Livre", "CAMPO_LIVRE", 20, 25}};
const std::vector<CampoLayoutCodBar> livreLinha = {{1, "Livre", "CAMPO_LIVRE", 5, 5}, {2, "Livre", "CAMPO_LIVRE", 11, 10}};
const std::vector<CampoLayoutCodBar> nenhum;

QString descreve(const AcaoCapturaBoleto& a)
{
    if (a.acao == AcaoCapturaBoleto::Nada)
        return QStringLiteral("nada");
    if (a.acao == AcaoCapturaBoleto::Mensagem)
        return a.mensagem.left(20) + u'@' + a.foco;
    QStringList partes;
    for (const auto& [coluna, valor] : a.gravacao)
        partes << coluna + u'=' + VarToStr(valor);
    return partes.join(u';');
}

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
        const std::vector<CampoLayoutCodBar>& campos;
        QString esperado;
        bool fornecedorVazio = false;
    };
    const QString livreDaLinha = QStringLiteral("CAMPO_LIVRE=000000123456789");
    const Caso casos[] = {
        {"Santander keeps the bar code of a typed line, then splits", 33, false, LayoutLinhaDigitavel, Linha, "30", livreLinha,
         QStringLiteral("CODIGO_BARRA_BOLETO=") + Barra + u';' + livreDaLinha},
        {"wrong general digit refused on leaving", 1, false, LayoutCodigoBarra, QString(Barra).replace(4, 1, u'5'), "31", livre,
         QStringLiteral("Atenção! Código de B@edtCodBarBB")},
        {"a bar code is not split on leaving", 1, false, LayoutCodigoBarra, Barra, "01", livre, QStringLiteral("nada")},
        {"Enter splits it", 1, true, LayoutCodigoBarra, Barra, "01", livre, QStringLiteral("CAMPO_LIVRE=0000001234567890123456789")},
        {"Enter checks too", 1, true, LayoutCodigoBarra, QString(Barra).replace(4, 1, u'5'), "01", livre,
         QStringLiteral("Atenção! Código de B@edtCodBarBB")},
        {"Itaú 13 takes a bill's bar code", 341, true, LayoutCodigoBarra, BarraConta, "13", livre,
         QStringLiteral("CAMPO_LIVRE=2025031512345678901234567")},
        {"Itaú 13 takes a bill's line into its 48-digit column", 341, false, LayoutLinhaDigitavel, LinhaConta, "13", nenhum,
         QStringLiteral("LINHA_DIGITAVEL_BOLETO=") + LinhaConta},
        {"no layout rows: nothing for a boleto", 1, true, LayoutCodigoBarra, Barra, "01", nenhum, QStringLiteral("nada")},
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
    }

    // A bill's line cut by a layout: the 48 digits reach their column beside the split.
    const SecaoBoleto& itau = *SecaoBoletoDe(341, QString());
    const AcaoCapturaBoleto a =
        SaidaCapturaBoleto({itau, LayoutLinhaDigitavel, LinhaConta, QStringLiteral("13"), false, livreLinha, 7, colunas});
    EXPECT_EQ(descreve(a), QStringLiteral("LINHA_DIGITAVEL_BOLETO=") + LinhaConta + QStringLiteral(";CAMPO_LIVRE=000001723450048"));
    EXPECT_TRUE(a.montaGrade);
}

// The parts of a boleto as every writer takes them: stored, else read from
// the whole code beside them when the code checks, and never from a code
// that fails or a bill's.
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/support/ConjuntosRemessa.h"

#include <gtest/gtest.h>

namespace {

const QStringList colunas{"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BOLETO", "CODIGO_BANCO_BOLETO", "MOEDA", "CODIGO_INDICE",
                          "DIGITO_CODIGO_BARRA", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO", "CAMPO_LIVRE",
                          "DATA_VENCIMENTO_SEM_FORMATO", "VALOR_BRUTO"};

// Banco do Brasil's boleto of 845,90, factor 1037.
const QString codigo = QStringLiteral("00196103700000845900000001234567800012340017");
const QString linha = QStringLiteral("00190000090123456780600123400178610370000084590");

TEST(CodigoBarrasItem, APartMissingBesideAWholeCodeIsReadFromTheCode)
{
    const struct {
        const char* nome;
        QVariantMap item;
        const char* coluna;
        QString esperado;
    } casos[] = {
        {"banco", {{"CODIGO_BARRA_BOLETO", codigo}}, "CODIGO_BANCO_BOLETO", "1"},
        {"moeda", {{"CODIGO_BARRA_BOLETO", codigo}}, "MOEDA", "9"},
        {"índice", {{"CODIGO_BARRA_BOLETO", codigo}}, "CODIGO_INDICE", "9"},
        {"dígito", {{"CODIGO_BARRA_BOLETO", codigo}}, "DIGITO_CODIGO_BARRA", "6"},
        {"fator", {{"CODIGO_BARRA_BOLETO", codigo}}, "FATOR_VENCIMENTO", "1037"},
        {"campo livre", {{"CODIGO_BARRA_BOLETO", codigo}}, "CAMPO_LIVRE", "0000001234567800012340017"},
        {"linha digitável", {{"CODIGO_BARRA_BOLETO", codigo}}, "LINHA_DIGITAVEL_BOLETO", linha},
        {"código entre brancos", {{"CODIGO_BARRA_BOLETO", u' ' + codigo + u' '}}, "FATOR_VENCIMENTO", "1037"},
        // What is stored is what goes.
        {"fator guardado", {{"CODIGO_BARRA_BOLETO", codigo}, {"FATOR_VENCIMENTO", "1037"}}, "FATOR_VENCIMENTO", "1037"},
        {"só brancos guardados", {{"CODIGO_BARRA_BOLETO", codigo}, {"CAMPO_LIVRE", "   "}}, "CAMPO_LIVRE",
         "0000001234567800012340017"},
        {"linha guardada", {{"CODIGO_BARRA_BOLETO", codigo}, {"LINHA_DIGITAVEL_BOLETO", "x"}}, "LINHA_DIGITAVEL_BOLETO", "x"},
        // Nothing is read from a code that is not a boleto's that checks.
        {"dígito geral errado", {{"CODIGO_BARRA_BOLETO", QString(codigo).replace(4, 1, u'7')}}, "FATOR_VENCIMENTO", ""},
        {"43 dígitos", {{"CODIGO_BARRA_BOLETO", codigo.left(43)}}, "FATOR_VENCIMENTO", ""},
        {"código de conta", {{"CODIGO_BARRA_BOLETO", "85800000035204101790011222333000181202503003"}}, "CAMPO_LIVRE", ""},
        {"sem código", {}, "FATOR_VENCIMENTO", ""},
    };
    for (const auto& c : casos) {
        auto item = conjuntos::Conjunto(colunas, {c.item});
        EXPECT_EQ(codbar_item::ParteBoleto(*item, c.coluna), c.esperado) << c.nome;
    }
}

TEST(CodigoBarrasItem, TheDocumentValueAndTheLineAsTheWritersTakeThem)
{
    const struct {
        const char* nome;
        QVariantMap item;
        const char* valor;
        QString linha;
    } casos[] = {
        {"código só", {{"CODIGO_BARRA_BOLETO", codigo}}, "845.90", linha},
        {"valor guardado", {{"CODIGO_BARRA_BOLETO", codigo}, {"VALOR_DOCUMENTO", conjuntos::dinheiro("845.90")}}, "845.90", linha},
        {"valor zero guardado", {{"CODIGO_BARRA_BOLETO", codigo}, {"VALOR_DOCUMENTO", conjuntos::dinheiro("0")}}, "845.90", linha},
        // A pasted line goes as the digits its check reads.
        {"linha colada", {{"LINHA_DIGITAVEL_BOLETO", "00190.00009 01234.567806 00123.400178 6 10370000084590"}}, "0", linha},
        {"sem código", {{"VALOR_DOCUMENTO", conjuntos::dinheiro("12.00")}}, "12.00", ""},
    };
    for (const auto& c : casos) {
        auto item = conjuntos::Conjunto(colunas, {c.item});
        EXPECT_EQ(codbar_item::ValorDocumentoBoleto(*item), Currency::fromString(QString::fromLatin1(c.valor))) << c.nome;
        EXPECT_EQ(codbar_item::LinhaDigitavelBoleto(*item), c.linha) << c.nome;
    }
}

// A whole code goes as stored: its parts read from it never make a writer
// rebuild it, not even for a part that holds no document value.
TEST(CodigoBarrasItem, AWholeCodeIsWrittenAsStored)
{
    auto item = conjuntos::Conjunto(colunas, {{{"CODIGO_BARRA_BOLETO", codigo},
                                               {"VALOR_DOCUMENTO", conjuntos::dinheiro("0")},
                                               {"VALOR_BRUTO", conjuntos::dinheiro("100.00")},
                                               {"DATA_VENCIMENTO_SEM_FORMATO", QDate(2025, 3, 20)}}});
    EXPECT_EQ(codbar_item::CodigoBarrasBoleto(*item, "DATA_VENCIMENTO_SEM_FORMATO"), codigo);
    EXPECT_EQ(codbar_item::ProblemaBoleto(*item, "DATA_VENCIMENTO_SEM_FORMATO"), std::nullopt);
}

}  // namespace

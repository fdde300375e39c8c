// Citibank's records against the bank's layout tables (data/registros.csv,
// written from the tables), the items the file cannot carry, the numbering of
// a whole file and the trailer check on a written file.
#include "platform/app/Cp1252.h"
#include "remittance/citibank/U_GeraPagamentoEletronicoCitibank.h"
#include "remittance/layout/PlanoRegistro.h"
#include "remittance/support/ArquivoTeste.h"
#include "remittance/support/ConjuntosRemessa.h"
#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <tuple>

namespace {

using conjuntos::Com;
using conjuntos::dinheiro;

const QStringList colunasItem{
    "TIPO", "SEQUENCIAL_ITEM_PAGAMENTO", "SEQUENCIAL_TITULO_PAGAR", "MODALIDADE_PAGAMENTO", "CNPJ_FAVORECIDO",
    "VALOR_BRUTO", "DESPESAS", "ABATIMENTO", "TIPO_DOCUMENTO", "RAZAO_SOCIAL_FAVORECIDO", "ENDERECO_FORNECEDOR",
    "CIDADE_FORNECEDOR", "UF_FORNECEDOR", "CEP_FORNECEDOR", "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
    "CONTA_CORRENTE", "CODIGO_FILIAL", "LINHA_DIGITAVEL_BOLETO", "QTD_PAGAMENTOS"};

std::unique_ptr<TMemDataSet> parametro() { return conjuntos::Conjunto({"NUMERO_CONTA"}, {{{"NUMERO_CONTA", "87654321"}}}); }
std::unique_ptr<TMemDataSet> pagamento()
{
    return conjuntos::Conjunto({"DATA_PAGAMENTO"}, {{{"DATA_PAGAMENTO", QDate(2025, 3, 17)}}});
}

const QVariantMap ted{{"TIPO", "D"},
                      {"SEQUENCIAL_ITEM_PAGAMENTO", 7451},
                      {"MODALIDADE_PAGAMENTO", "083"},
                      {"CNPJ_FAVORECIDO", "529.982.247-25"},
                      {"VALOR_BRUTO", dinheiro("7250.00")},
                      {"TIPO_DOCUMENTO", " 1 "},
                      {"RAZAO_SOCIAL_FAVORECIDO", "João Antônio Ribeiro"},
                      {"ENDERECO_FORNECEDOR", "Rua Tiradentes 45"},
                      {"CIDADE_FORNECEDOR", "São José do Rio Preto"},
                      {"UF_FORNECEDOR", "mg"},
                      {"CEP_FORNECEDOR", "38400-120"},
                      {"CODIGO_BANCO_FORNECEDOR", 341},
                      {"CODIGO_AGENCIA_FORNECEDOR", "445"},
                      {"CONTA_CORRENTE", "78901"},
                      {"QTD_PAGAMENTOS", 2}};

const QVariantMap citibank{Com(ted, {{"MODALIDADE_PAGAMENTO", "072"},
                                     {"CNPJ_FAVORECIDO", "45.781.234/0001-51"},
                                     {"VALOR_BRUTO", dinheiro("100.00")},
                                     {"DESPESAS", dinheiro("2.00")},
                                     {"ABATIMENTO", dinheiro("0.50")},
                                     {"CODIGO_BANCO_FORNECEDOR", 745},
                                     {"CODIGO_AGENCIA_FORNECEDOR", "1"},
                                     {"CONTA_CORRENTE", "5566778"}})};

struct Caso {
    const char* nome;
    const RegistroCitibank& (*registro)();
    QVariantMap item;
    std::function<void(ContextoCitibank&)> ajuste = {};
};

std::vector<Caso> casos()
{
    return {
        {"pay_outro_banco", citibank::Pagamento, ted},
        {"pay_citibank", citibank::Pagamento, citibank},
        {"pay_cheque_administrativo", citibank::Pagamento,
         Com(ted, {{"MODALIDADE_PAGAMENTO", "073"}, {"CODIGO_FILIAL", "12"}})},
        {"pay_boleto", citibank::Pagamento,
         Com(ted, {{"MODALIDADE_PAGAMENTO", "081"},
                   {"LINHA_DIGITAVEL_BOLETO", "23793381099000123456578001234501110280000041000"}})},
        {"trl", citibank::Trailer, {},
         [](ContextoCitibank& c) {
             c.QtdPagamentos = QStringLiteral("2");
             c.ValorGerado = Currency::fromString(QStringLiteral("7350.00"));
         }},
    };
}

QString renderiza(const RegistroCitibank& registro, const QVariantMap& item,
                  const std::function<void(ContextoCitibank&)>& ajuste)
{
    auto p = parametro();
    auto g = pagamento();
    auto i = conjuntos::Conjunto(colunasItem, {item});
    ContextoCitibank c;
    c.Parametro = p.get();
    c.Pagamento = g.get();
    c.Item = i.get();
    c.NumeroRegistro = 2;
    if (ajuste)
        ajuste(c);
    return layout::Renderiza(registro, c);
}

TEST(Citibank, RecordsMatchTheLayoutTables)
{
    const auto esperados = oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
    for (const Caso& caso : casos()) {
        const QString nome = QString::fromLatin1(caso.nome);
        ASSERT_TRUE(esperados.contains(nome)) << caso.nome;
        const QString linha = renderiza(caso.registro(), caso.item, caso.ajuste);
        EXPECT_EQ(linha.size(), caso.registro().Largura) << caso.nome;
        oraculo::Confere(nome, linha, esperados[nome]);
    }
    EXPECT_EQ(esperados.size(), qsizetype(casos().size()));
}

// Positions 17-22 carry the batch's payment date as two-digit year, month and
// day, whatever the century; a batch without a date, zeros.
TEST(Citibank, PaymentDateIsWrittenYearMonthDay)
{
    struct {
        const char* nome;
        QVariant data;
        const char* esperado;
    } casos[] = {
        {"data do lote", QDate(2025, 3, 17), "250317"},
        {"virada do século", QDate(2000, 1, 2), "000102"},
        {"ano de três dígitos", QDate(925, 11, 30), "251130"},
        {"ano de um dígito", QDate(5, 6, 7), "050607"},
        {"sem data", QVariant(), "000000"},
    };
    for (const auto& caso : casos) {
        auto g = conjuntos::Conjunto({"DATA_PAGAMENTO"}, {{{"DATA_PAGAMENTO", caso.data}}});
        const QString linha = renderiza(citibank::Pagamento(), ted, [&](ContextoCitibank& c) { c.Pagamento = g.get(); });
        EXPECT_EQ(linha.mid(16, 6), QLatin1String(caso.esperado)) << caso.nome;
        EXPECT_EQ(linha.size(), 600) << caso.nome;
    }
}

TEST(Citibank, ItemsTheFileCannotCarryAreRefused)
{
    struct {
        const char* nome;
        QVariantMap item;
        QStringList mensagens;
    } casos[] = {
        {"TED que cabe", ted, {}},
        {"cheque administrativo com filial", Com(ted, {{"MODALIDADE_PAGAMENTO", "073"}, {"CODIGO_FILIAL", "12"}}), {}},
        {"cheque administrativo sem filial",
         Com(ted, {{"MODALIDADE_PAGAMENTO", "073"}}),
         {"Na Modalidade (Cheque Administrativo) deve ser informado a \"Filial de Destino\"!"}},
        {"transferência de cheque administrativo sem filial",
         Com(ted, {{"TIPO", "T"}, {"MODALIDADE_PAGAMENTO", "073"}}), {}},
        {"modalidade de outro banco",
         Com(ted, {{"MODALIDADE_PAGAMENTO", "01"}}),
         {"Modalidade de pagamento 01 não é aceita no arquivo do Citibank!"}},
        {"modalidade vazia, da regra de todo item", Com(ted, {{"MODALIDADE_PAGAMENTO", " "}}), {}},
        {"tipo de documento de letras",
         Com(ted, {{"TIPO_DOCUMENTO", "DUP"}}),
         {"O conteúdo de TIPO_DOCUMENTO não cabe nas posições 163 a 164 do arquivo do Citibank!"}},
        {"valor de 16 dígitos",
         Com(ted, {{"VALOR_BRUTO", dinheiro("10000000000000.00")}}),
         {"O conteúdo de VALOR_BRUTO não cabe nas posições 76 a 90 do arquivo do Citibank!"}},
        {"maior valor de 15 dígitos", Com(ted, {{"VALOR_BRUTO", dinheiro("9999999999999.99")}}), {}},
        // (the run's own rule refuses it, in one row of its own)
        {"valor negativo", Com(ted, {{"VALOR_BRUTO", dinheiro("-1.00")}}), {}},
        // Numbers and codes are never cut.
        {"agência de 5 dígitos", Com(ted, {{"CODIGO_AGENCIA_FORNECEDOR", "12345"}}),
         {"O conteúdo de CODIGO_AGENCIA_FORNECEDOR não cabe nas posições 316 a 319 do arquivo do Citibank!"}},
        {"agência com zeros a mais", Com(ted, {{"CODIGO_AGENCIA_FORNECEDOR", "00445"}}), {}},
        {"conta de 16 dígitos", Com(ted, {{"CONTA_CORRENTE", "1234567890123456"}}),
         {"O conteúdo de CONTA_CORRENTE não cabe nas posições 324 a 338 do arquivo do Citibank!"}},
        {"conta no Citibank de 11 dígitos", Com(citibank, {{"CONTA_CORRENTE", "12345678901"}}),
         {"O conteúdo de CONTA_CORRENTE no Citibank não cabe nas posições 434 a 443 do arquivo do Citibank!"}},
        {"documento de 15 dígitos", Com(ted, {{"CNPJ_FAVORECIDO", "123456789012345"}}),
         {"O conteúdo de CNPJ_FAVORECIDO não cabe nas posições 49 a 62 do arquivo do Citibank!"}},
        {"documento de 15 caracteres com zero à esquerda", Com(ted, {{"CNPJ_FAVORECIDO", "045781234000151"}}), {}},
        // A transfer carries "9" before its 14 digits: a title of 15 would
        // read as one.
        {"título de 14 dígitos", Com(ted, {{"SEQUENCIAL_ITEM_PAGAMENTO", 99999999999999LL}}), {}},
        {"título de 15 dígitos", Com(ted, {{"SEQUENCIAL_ITEM_PAGAMENTO", 100000000000000LL}}),
         {"O número 100000000000000 do item não cabe nas posições 26 a 40 do arquivo do Citibank: com 15 dígitos seria "
          "lido como uma transferência!"}},
        {"transferência de 14 dígitos", Com(ted, {{"TIPO", "T"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 99999999999999LL}}), {}},
        {"transferência de 15 dígitos", Com(ted, {{"TIPO", "T"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 100000000000000LL}}),
         {"O conteúdo de SEQUENCIAL_ITEM_PAGAMENTO não cabe nas posições 26 a 40 do arquivo do Citibank!",
          "O número 100000000000000 da transferência não cabe nas posições 26 a 40 do arquivo do Citibank: depois da "
          "marca \"9\" de transferência cabem 14 dígitos!"}},
    };
    auto p = parametro();
    auto g = pagamento();
    TEscritorCitibank escritor;
    escritor.Base.Parametro = p.get();
    escritor.Base.Pagamento = g.get();
    recusas::Confere(escritor, casos, [](const auto& c) { return conjuntos::Conjunto(colunasItem, {c.item}); });
}

// The batch's total is refused once, with the first item, by its amount.
TEST(Citibank, ABatchWhoseTotalPassesFifteenDigitsIsRefusedOnce)
{
    // Each amount fits its 15 digits; their sum does not fit the trailer's.
    const QVariantMap grande = Com(ted, {{"VALOR_BRUTO", dinheiro("6000000000000.00")}});
    auto p = parametro();
    auto g = pagamento();
    for (const auto& [nome, lote, mensagens] :
         {std::tuple{"soma que cabe", std::vector<QVariantMap>{grande, ted, ted}, QStringList()},
          std::tuple{"soma de 16 dígitos", std::vector<QVariantMap>{grande, grande, ted},
                     QStringList{"O total do lote, 12000000007250,00, não cabe nas posições 19 a 33 do trailer do arquivo do "
                                 "Citibank: divida o lote!"}}}) {
        auto itens = conjuntos::Conjunto(colunasItem, lote);
        TEscritorCitibank escritor;
        escritor.Base.Parametro = p.get();
        escritor.Base.Pagamento = g.get();
        escritor.SomaDoLote(*itens);
        QStringList registradas;
        for (itens->First(); !itens->Eof(); itens->Next())
            registradas << recusas::Registradas(escritor, *itens);
        EXPECT_EQ(registradas, mensagens) << nome;
        // A run after the reload checks it again.
        escritor.SomaDoLote(*itens);
        itens->First();
        EXPECT_EQ(recusas::Registradas(escritor, *itens), mensagens) << nome;
    }
}

TEST(Citibank, ATransferCarriesTheMarkNineBeforeItsNumber)
{
    // Citibank's item number field is numeric (26-40): a letter would break
    // it, so a transfer is marked by a leading "9" over 14 digits.
    struct {
        const char* nome;
        QVariantMap item;
        const char* esperado;
    } casos[] = {
        {"título", ted, "000000000007451"},
        {"transferência", Com(ted, {{"TIPO", "T"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 77}}), "900000000000077"},
        {"título de 14 dígitos", Com(ted, {{"SEQUENCIAL_ITEM_PAGAMENTO", 99999999999999LL}}), "099999999999999"},
        {"transferência de 14 dígitos", Com(ted, {{"TIPO", "T"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 99999999999999LL}}),
         "999999999999999"},
    };
    for (const auto& c : casos) {
        const QString linha = renderiza(citibank::Pagamento(), c.item, {});
        EXPECT_EQ(linha.size(), 600) << c.nome;
        EXPECT_EQ(linha.mid(25, 15), QLatin1String(c.esperado)) << c.nome;
    }
}

struct Arquivo {
    explicit Arquivo(const std::vector<QVariantMap>& itens)
    {
        auto lidos = conjuntos::Conjunto(colunasItem, itens);
        TArquivoCitibank(saida, estado, *p, *g).Escreve(*lidos);
    }
    QString campo(int registro, int inicio, int fim) const { return saida.Registros[registro].mid(inicio - 1, fim - inicio + 1); }
    std::unique_ptr<TMemDataSet> p = parametro();
    std::unique_ptr<TMemDataSet> g = pagamento();
    TSaidaMemoria saida;
    TRemessaEstado estado;
};

TEST(Citibank, TwoItemsWriteTwoPayRecordsNumberedFromTwoAndTheTrailer)
{
    Arquivo a({ted, citibank});
    ASSERT_EQ(a.saida.Registros.size(), 3);
    EXPECT_EQ(a.campo(0, 41, 48), QStringLiteral("00000002"));
    EXPECT_EQ(a.campo(1, 41, 48), QStringLiteral("00000003"));
    EXPECT_EQ(a.campo(2, 4, 18), QStringLiteral("000000000000002"));
    EXPECT_EQ(a.campo(2, 49, 63), QStringLiteral("000000000000002"));
    // The trailer's total is the sum of the lines: 7250.00 + 100.00.
    EXPECT_EQ(a.campo(2, 19, 33), QStringLiteral("000000000735000"));
    EXPECT_EQ(a.estado.ValorGeradoRemessa, Currency::fromString(QStringLiteral("7350.00")));
    EXPECT_EQ(a.estado.QtdeDetalhesRemessa, 2);
    EXPECT_EQ(a.estado.QtdeRegistrosControleRemessa, 1);
}

using arquivo_teste::GravaArquivo;

TEST(Citibank, TrailerCountAndTotalAreCheckedAgainstThePayRecords)
{
    const Arquivo a({ted, citibank});
    const QStringList bom = a.saida.Registros;
    auto troca = [&](int linha, int inicio, const QString& texto) {
        QStringList l = bom;
        l[linha].replace(inicio - 1, texto.size(), texto);
        return l;
    };
    QTemporaryDir dir;
    TEscritorCitibank escritor;
    struct {
        const char* nome;
        QStringList linhas;
        bool aprovado;
    } casos[] = {
        {"arquivo como gravado", bom, true},
        {"valor de um PAY alterado", troca(0, 76, "000000000725001"), false},
        {"segunda quantidade do trailer diferente", troca(2, 49, "000000000000003"), false},
        {"número de registro repetido", troca(1, 41, "00000002"), false},
        {"PAY a menos", [&] { QStringList l = bom; l.removeAt(0); return l; }(), false},
    };
    for (const auto& c : casos) {
        const QStringList m = escritor.VerificaArquivo(GravaArquivo(dir, c.linhas));
        if (c.aprovado)
            EXPECT_TRUE(m.isEmpty()) << c.nome << ": " << qPrintable(m.join(u' '));
        else
            EXPECT_EQ(m, QStringList{QStringLiteral("Os totais do registro Trailler(linha %1) não conferem com os registros "
                                                    "do arquivo! Tente gerá-lo novamente!")
                                         .arg(c.linhas.size())})
                << c.nome;
    }
}

}  // namespace

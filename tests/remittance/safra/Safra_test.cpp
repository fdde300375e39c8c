// Safra's records against the bank's layout tables (data/registros.csv, written
// from the tables), the families of the payment methods, the items the file
// cannot carry, and the trailer check on a written file.
#include "platform/app/Cp1252.h"
#include "remittance/safra/U_GeraPagamentoEletronicoSafra.h"
#include "remittance/layout/PlanoRegistro.h"
#include "remittance/support/ArquivoTeste.h"
#include "remittance/support/ConjuntosRemessa.h"
#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using conjuntos::Com;
using conjuntos::dinheiro;
using safra::Familia;

const QStringList colunasItem{
    "TIPO", "SEQUENCIAL_ITEM_PAGAMENTO", "SEQUENCIAL_TITULO_PAGAR", "CODIGO_FORNECEDOR", "MODALIDADE_PAGAMENTO",
    "RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO", "CNPJ_FAVORECIDO", "CGC_FORNECEDOR", "TIPO_PESSOA",
    "RAZAO_SOCIAL_FORNECEDOR", "TIPO_DOCUMENTO", "NUMERO_TITULO", "INDICATIVO_FORMA_PAGAMENTO",
    "DATA_VENCIMENTO_SEM_FORMATO", "DATA_PAGAMENTO_SEM_FORMATO", "VALOR_BRUTO", "VALOR_DOCUMENTO", "DESPESAS",
    "TAXA_BOLETO", "MULTA", "MORA_DIARIA", "VALOR_MORA", "ABATIMENTO", "TIPO_DESCONTO", "DESCONTO", "DESCONTO_DIARIO",
    "DIAS_ATRASO", "DATA_DESCONTO1", "DATA_VENCIMENTO_ORIGINAL", "CODIGO_BANCO_FORNECEDOR",
    "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE", "CODIGO_ISPB", "NOSSO_NUMERO",
    "CODIGO_BARRA_BOLETO", "VALOR_TOTAL"};

std::unique_ptr<TMemDataSet> parametro()
{
    return conjuntos::Conjunto({"IDENTIFICACAO_EMPRESA", "CODIGO_AGENCIA", "RAZAO_SOCIAL_EMPRESA", "CODIGO_BANCO", "BANCO",
                                "TIPO_INSCRICAO_EMPRESA", "CNPJ_EMPRESA"},
                               {{{"IDENTIFICACAO_EMPRESA", "12345678"},
                                 {"CODIGO_AGENCIA", "0201"},
                                 {"RAZAO_SOCIAL_EMPRESA", "Comércio de Ferragens Exemplo Ltda"},
                                 {"CODIGO_BANCO", 422},
                                 {"BANCO", "Banco Safra S.A."},
                                 {"TIPO_INSCRICAO_EMPRESA", "02"},
                                 {"CNPJ_EMPRESA", "11222333000181"}}});
}

std::unique_ptr<TMemDataSet> pagamento()
{
    return conjuntos::Conjunto({"NUMERO_PAGAMENTO", "DATA_PAGAMENTO"},
                               {{{"NUMERO_PAGAMENTO", 42}, {"DATA_PAGAMENTO", QDate(2025, 3, 17)}}});
}

// The writer's clock in every case: Friday 14/03/2025 10:30:05.
const QDateTime agora(QDate(2025, 3, 14), QTime(10, 30, 5));

const QVariantMap ted{{"TIPO", "D"},
                      {"SEQUENCIAL_ITEM_PAGAMENTO", 1234},
                      {"SEQUENCIAL_TITULO_PAGAR", 4221},
                      {"MODALIDADE_PAGAMENTO", "TED"},
                      {"RAZAO_SOCIAL_FAVORECIDO", "João Antônio Ribeiro"},
                      {"TIPO_PESSOA_FAVORECIDO", "F"},
                      {"CNPJ_FAVORECIDO", "529.982.247-25"},
                      {"CGC_FORNECEDOR", "45.781.234/0001-51"},
                      {"TIPO_PESSOA", "J"},
                      {"RAZAO_SOCIAL_FORNECEDOR", "Distribuidora Paraná de Aço Ltda"},
                      {"TIPO_DOCUMENTO", "rec"},
                      {"NUMERO_TITULO", "NF-123/4"},
                      {"INDICATIVO_FORMA_PAGAMENTO", "3"},
                      {"DATA_VENCIMENTO_SEM_FORMATO", QDate(2025, 3, 20)},
                      {"DATA_VENCIMENTO_ORIGINAL", QDate(2025, 3, 20)},
                      {"DATA_PAGAMENTO_SEM_FORMATO", QDate(2025, 3, 17)},
                      {"VALOR_BRUTO", dinheiro("7250.00")},
                      // An account credit pays its gross amount whatever its additions.
                      {"DESPESAS", dinheiro("3.00")},
                      {"CODIGO_BANCO_FORNECEDOR", 341},
                      {"CODIGO_AGENCIA_FORNECEDOR", "445"},
                      {"DIGITO_AGENCIA_FORNECEDOR", "7"},
                      {"CONTA_CORRENTE", "78901"},
                      {"CODIGO_ISPB", "60701190"}};

QVariantMap semFavorecido(QVariantMap m)
{
    for (const char* c : {"RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO", "CNPJ_FAVORECIDO"})
        m.remove(QLatin1String(c));
    return m;
}

const QVariantMap boleto{{"TIPO", "D"},
                         {"SEQUENCIAL_ITEM_PAGAMENTO", 4224},
                         {"SEQUENCIAL_TITULO_PAGAR", 4224},
                         {"MODALIDADE_PAGAMENTO", "COB"},
                         {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"},
                         {"CNPJ_FAVORECIDO", "60.812.345/0001-71"},
                         {"TIPO_DOCUMENTO", "DUP"},
                         {"NUMERO_TITULO", "DUP 9950-A"},
                         {"DATA_VENCIMENTO_SEM_FORMATO", QDate(2025, 3, 20)},
                         {"DATA_VENCIMENTO_ORIGINAL", QDate(2025, 3, 20)},
                         {"DATA_PAGAMENTO_SEM_FORMATO", QDate(2025, 3, 17)},
                         {"VALOR_BRUTO", dinheiro("412.00")},
                         {"VALOR_DOCUMENTO", dinheiro("410.00")},
                         {"DESPESAS", dinheiro("3.00")},
                         {"ABATIMENTO", dinheiro("1.00")},
                         {"CODIGO_BANCO_FORNECEDOR", 237},
                         {"NOSSO_NUMERO", "0000000000000001234"},
                         {"CODIGO_BARRA_BOLETO", "23797102800000410003381090001234567800123450"}};

struct Caso {
    const char* nome;
    std::function<const RegistroSafra&()> registro;
    QVariantMap item;
    std::function<void(ContextoSafra&)> ajuste = {};
};

const RegistroSafra& credito() { return safra::Detalhe(Familia::Credito); }

std::vector<Caso> casos()
{
    return {
        {"header", safra::Header, {}},
        {"credito_ted_favorecido", credito, ted},
        {"credito_cc_fornecedor", credito,
         Com(semFavorecido(ted), {{"MODALIDADE_PAGAMENTO", "CC"}, {"TIPO_PESSOA_FAVORECIDO", "F"},
                                  {"INDICATIVO_FORMA_PAGAMENTO", QVariant()}, {"CODIGO_ISPB", QVariant()},
                                  {"DIGITO_AGENCIA_FORNECEDOR", QVariant()}})},
        {"credito_cpf_fornecedor", credito,
         Com(semFavorecido(ted), {{"CGC_FORNECEDOR", "529.982.247-25"}, {"TIPO_PESSOA", "F"}})},
        {"transferencia", credito,
         Com(ted, {{"TIPO", "T"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 77}, {"SEQUENCIAL_TITULO_PAGAR", 0},
                   {"VALOR_BRUTO", dinheiro("5000.00")}})},
        {"cheque", []() -> const RegistroSafra& { return safra::Detalhe(Familia::Cheque); },
         Com(boleto, {{"MODALIDADE_PAGAMENTO", "CHQ"}, {"VALOR_BRUTO", dinheiro("845.90")}})},
        {"boleto_com_valores", []() -> const RegistroSafra& { return safra::Detalhe(Familia::Boleto); }, boleto},
        {"boleto_sem_valor_documento", []() -> const RegistroSafra& { return safra::Detalhe(Familia::Boleto); },
         Com(boleto, {{"VALOR_DOCUMENTO", dinheiro("0")}, {"VALOR_BRUTO", dinheiro("307.45")},
                      {"ABATIMENTO", dinheiro("5.00")}, {"NOSSO_NUMERO", "00098765432"}})},
        {"trailer", safra::Trailer, {},
         [](ContextoSafra& c) {
             c.ValorGerado = Currency::fromString(QStringLiteral("1234.56"));
             c.TotalAcrescimos = Currency::fromString(QStringLiteral("3.00"));
             c.TotalDeducoes = Currency::fromString(QStringLiteral("1.00"));
             c.NumeroRegistro = 5;
         }},
    };
}

// A record as the writer renders it: the item's amounts worked out for the
// batch's payment date and the writer's clock, record number 2.
QString renderiza(const RegistroSafra& registro, const QVariantMap& item, const std::function<void(ContextoSafra&)>& ajuste)
{
    auto p = parametro();
    auto g = pagamento();
    auto i = conjuntos::Conjunto(colunasItem, {item});
    ContextoSafra c;
    c.Parametro = p.get();
    c.Pagamento = g.get();
    c.Item = i.get();
    c.Agora = agora;
    c.NumeroRegistro = 2;
    safra::ValoresDoItem(c);
    if (ajuste)
        ajuste(c);
    return layout::Renderiza(registro, c);
}

TEST(Safra, RecordsMatchTheLayoutTables)
{
    const auto esperados = oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
    for (const Caso& caso : casos()) {
        const QString nome = QString::fromLatin1(caso.nome);
        ASSERT_TRUE(esperados.contains(nome)) << caso.nome;
        const QString linha = renderiza(caso.registro(), caso.item, caso.ajuste);
        EXPECT_EQ(linha.size(), 400) << caso.nome;
        oraculo::Confere(nome, linha, esperados[nome]);
    }
    EXPECT_EQ(esperados.size(), qsizetype(casos().size()));
}

TEST(Safra, MethodsFallIntoTheirFamilyByContainment)
{
    struct {
        const char* metodo;
        Familia familia;
        bool bruto;  // gross amount in 127-139
    } casos[] = {
        {"CC", Familia::Credito, true},  {"DOC", Familia::Credito, true}, {"TED", Familia::Credito, true},
        {"C", Familia::Credito, true},   {"CHQ", Familia::Cheque, true},  {"H", Familia::Cheque, true},
        {"COB", Familia::Boleto, false}, {"CAB", Familia::Boleto, false}, {"", Familia::Boleto, false},
        {"TEDX", Familia::Boleto, false},
        // Pieces of the lists count too, across their separators; the whole
        // list is one piece, a text longer than it none.
        {"D, C", Familia::Boleto, true}, {", ", Familia::Credito, true}, {"Q", Familia::Cheque, true},
        {"CC, DOC, TED", Familia::Credito, true}, {"CC, DOC, TED, CHQ", Familia::Boleto, true},
        {"CC, DOC, TED, CHQ ", Familia::Boleto, false}, {"ted", Familia::Boleto, false},
    };
    auto p = parametro();
    auto g = pagamento();
    for (const auto& c : casos) {
        EXPECT_EQ(safra::FamiliaDaModalidade(QString::fromLatin1(c.metodo)), c.familia) << c.metodo;
        EXPECT_EQ(safra::PagaValorBruto(QString::fromLatin1(c.metodo)), c.bruto) << c.metodo;
        // The same, as the item's records read them.
        auto i = conjuntos::Conjunto(colunasItem, {Com(ted, {{"MODALIDADE_PAGAMENTO", c.metodo}})});
        ContextoSafra item;
        item.Parametro = p.get();
        item.Pagamento = g.get();
        item.Item = i.get();
        item.Agora = agora;
        safra::ValoresDoItem(item);
        EXPECT_EQ(item.FamiliaDoItem, c.familia) << c.metodo;
        EXPECT_EQ(item.PagaBruto, c.bruto) << c.metodo;
    }
}

// As PAG-FOR's document number: the separators go before the ten places are
// taken.
TEST(Safra, TitleNumberLosesItsFirstHyphenAndSlashBeforeTheCut)
{
    struct {
        const char* numero;
        const char* esperado;
    } casos[] = {{"NF-123/4", "NF1234"}, {"A-B-C/D/E", "AB-CD/E"}, {"1234567890-12", "1234567890"},
                 {"ABCDEFGHI-/", "ABCDEFGHI"}, {"12/34-56/7-8", "123456/7-8"}, {"--//", "-/"}, {"", ""},
                 // The installment stays.
                 {"98765-4321/1", "9876543211"}, {"NF-12345/678", "NF12345678"}};
    for (const auto& c : casos)
        EXPECT_EQ(safra::NumeroTitulo(QString::fromLatin1(c.numero)), QString::fromLatin1(c.esperado)) << c.numero;
}

TEST(Safra, ItemsTheFileCannotCarryWholeAreRefused)
{
    struct {
        const char* nome;
        QVariantMap item;
        QStringList mensagens;
    } casos[] = {
        {"crédito que cabe", ted, {}},
        {"transferência que cabe", Com(ted, {{"TIPO", "T"}}), {}},
        {"valor de 14 dígitos",
         Com(ted, {{"VALOR_BRUTO", dinheiro("100000000000.00")}}),
         {"O conteúdo de valor do pagamento não cabe nas posições 127 a 139 do arquivo do Safra!",
          "O conteúdo de valor bruto não cabe nas posições 367 a 379 do arquivo do Safra!"}},
        {"maior valor de 13 dígitos", Com(ted, {{"VALOR_BRUTO", dinheiro("99999999999.99")}}), {}},
        {"deduções de boleto de 14 dígitos",
         Com(boleto, {{"VALOR_BRUTO", dinheiro("1.00")}, {"DESPESAS", dinheiro("0")},
                      {"ABATIMENTO", dinheiro("100000000000.00")}}),
         {"O conteúdo de valor do pagamento não cabe nas posições 127 a 139 do arquivo do Safra!",
          "O conteúdo de deduções não cabe nas posições 251 a 263 do arquivo do Safra!"}},
        {"valor a pagar negativo",
         Com(boleto, {{"VALOR_BRUTO", dinheiro("1.00")}, {"DESPESAS", dinheiro("5.00")}, {"ABATIMENTO", dinheiro("0")}}),
         {"O conteúdo de valor do pagamento não cabe nas posições 127 a 139 do arquivo do Safra! Valor negativo não pode "
          "ser gravado no arquivo de remessa: -4,00"}},
        {"documento de 15 dígitos",
         Com(ted, {{"CNPJ_FAVORECIDO", "123456789012345"}}),
         {"O conteúdo de CPF/CNPJ do favorecido não cabe nas posições 63 a 76 do arquivo do Safra!"}},
        {"título de 11 dígitos",
         Com(ted, {{"SEQUENCIAL_TITULO_PAGAR", 12345678901LL}}),
         {"O conteúdo de SEQUENCIAL_TITULO_PAGAR não cabe nas posições 111 a 120 do arquivo do Safra!"}},
        {"tipo de documento de 4 letras",
         Com(ted, {{"TIPO_DOCUMENTO", "RECB"}}),
         {"O conteúdo de TIPO_DOCUMENTO não cabe nas posições 77 a 79 do arquivo do Safra!"}},
        // A method without a record is never written as a boleto of zeros.
        {"PIX", Com(ted, {{"MODALIDADE_PAGAMENTO", "PIX"}}), {"Modalidade de pagamento PIX não é aceita no arquivo do Safra!"}},
        {"código desconhecido", Com(boleto, {{"MODALIDADE_PAGAMENTO", "XYZ"}}),
         {"Modalidade de pagamento XYZ não é aceita no arquivo do Safra!"}},
        {"pedaço de um código", Com(ted, {{"MODALIDADE_PAGAMENTO", "C"}}),
         {"Modalidade de pagamento C não é aceita no arquivo do Safra!"}},
        {"transferência sem modalidade", Com(ted, {{"TIPO", "T"}, {"MODALIDADE_PAGAMENTO", QVariant()}}),
         {"Modalidade de pagamento inválida ou não preenchida!"}},
        {"título sem modalidade: a regra da execução", Com(ted, {{"MODALIDADE_PAGAMENTO", " "}}), {}},
        {"cheque e boleto de outro banco", Com(boleto, {{"MODALIDADE_PAGAMENTO", "CAB"}}), {}},
        // Numbers and codes are never cut: only zeros that do not fit go.
        {"agência de 8 dígitos", Com(ted, {{"CODIGO_AGENCIA_FORNECEDOR", "12345678"}}),
         {"O conteúdo de CODIGO_AGENCIA_FORNECEDOR não cabe nas posições 146 a 152 do arquivo do Safra!"}},
        {"agência com zeros a mais", Com(ted, {{"CODIGO_AGENCIA_FORNECEDOR", "000000445"}}), {}},
        {"conta de 11 dígitos", Com(ted, {{"CONTA_CORRENTE", "12345678901"}}),
         {"O conteúdo de CONTA_CORRENTE não cabe nas posições 156 a 165 do arquivo do Safra!"}},
        {"dígito da agência de 2 caracteres", Com(ted, {{"DIGITO_AGENCIA_FORNECEDOR", "12"}}),
         {"O conteúdo de DIGITO_AGENCIA_FORNECEDOR não cabe nas posições 392 a 392 do arquivo do Safra!"}},
        {"linha digitável no lugar do código de barras",
         Com(boleto, {{"CODIGO_BARRA_BOLETO", "23790338109000123456780012345012611280000041000"}}),
         {"O conteúdo de CODIGO_BARRA_BOLETO não cabe nas posições 304 a 347 do arquivo do Safra!"}},
        {"letra sem letra base", Com(ted, {{"RAZAO_SOCIAL_FAVORECIDO", "Иван Петров"}}),
         {"O conteúdo de nome do favorecido (posições 264 a 293) tem o caractere \"И\", que o arquivo do banco não "
          "aceita: corrija o cadastro!"}},
        {"letra com letra base", Com(ted, {{"RAZAO_SOCIAL_FAVORECIDO", "Łódź Transportes"}}), {}},
    };
    auto p = parametro();
    auto g = pagamento();
    TEscritorSafra escritor;
    escritor.Base.Parametro = p.get();
    escritor.Base.Pagamento = g.get();
    escritor.Base.Agora = agora;
    recusas::Confere(escritor, casos, [](const auto& c) { return conjuntos::Conjunto(colunasItem, {c.item}); });
}

// The batch's total, in both places of the trailer, is refused in one
// message by its amount, with the first item only.
TEST(Safra, ABatchWhoseTotalPassesFifteenDigitsIsRefusedOnce)
{
    auto p = parametro();
    auto g = pagamento();
    auto itens = conjuntos::Conjunto(colunasItem, {ted, ted});
    for (const auto& [total, mensagens] :
         {std::pair{"9999999999999.99", QStringList()},
          std::pair{"10000000000000.00",
                    QStringList{"O total do lote, 10000000000000,00, não cabe nas posições 125 a 139 e 365 a 379 do trailer "
                                "do arquivo do Safra: divida o lote!"}}}) {
        TEscritorSafra escritor;
        escritor.Base.Parametro = p.get();
        escritor.Base.Pagamento = g.get();
        escritor.Base.Agora = agora;
        escritor.Base.ValorGerado = Currency::fromString(QString::fromLatin1(total));
        QStringList registradas;
        for (itens->First(); !itens->Eof(); itens->Next())
            registradas << recusas::Registradas(escritor, *itens);
        EXPECT_EQ(registradas, mensagens) << total;
    }
}

TEST(Safra, TextsTheBankReadsAreUpperCaseWithoutAccents)
{
    // Letters outside Windows-1252 take their base letter, never "?".
    struct {
        const char* nome;
        QVariantMap item;
        int inicio, fim;
        const char* esperado;
    } casos[] = {
        {"número do título", Com(ted, {{"NUMERO_TITULO", "Ação-12/3"}}), 80, 89, "ACAO123   "},
        {"favorecido fora do código de página", Com(ted, {{"RAZAO_SOCIAL_FAVORECIDO", "Łódź"}}), 264, 293,
         "LODZ                          "},
        {"fornecedor fora do código de página", Com(semFavorecido(ted), {{"RAZAO_SOCIAL_FORNECEDOR", "Đặng Łukasz"}}), 264,
         293, "DANG LUKASZ                   "},
        {"tipo de documento", ted, 77, 79, "REC"},
        {"dígito da agência", Com(ted, {{"DIGITO_AGENCIA_FORNECEDOR", "x "}}), 392, 392, "X"},
    };
    for (const auto& c : casos) {
        const QString linha = renderiza(credito(), c.item, {});
        EXPECT_EQ(linha.size(), 400) << c.nome;
        EXPECT_EQ(linha.mid(c.inicio - 1, c.fim - c.inicio + 1), QString::fromUtf8(c.esperado)) << c.nome;
        bool ok = false;
        toCp1252(linha, &ok);
        EXPECT_TRUE(ok) << c.nome;
    }
}

// The whole file from memory: three items give records 1 to 5, the trailer
// adds up what the lines carry.
struct Arquivo {
    explicit Arquivo(const std::vector<QVariantMap>& itens)
    {
        auto lidos = conjuntos::Conjunto(colunasItem, itens);
        TArquivoSafra(saida, estado, *p, *g, agora).Escreve(*lidos);
    }
    QString campo(int registro, int inicio, int fim) const { return saida.Registros[registro].mid(inicio - 1, fim - inicio + 1); }
    std::unique_ptr<TMemDataSet> p = parametro();
    std::unique_ptr<TMemDataSet> g = pagamento();
    TSaidaMemoria saida;
    TRemessaEstado estado;
};

TEST(Safra, ThreeItemsAreNumberedOneToFiveAndTheTrailerAddsUpTheLines)
{
    const QVariantMap meioCentavo = Com(boleto, {{"DESPESAS", dinheiro("0.125")}, {"ABATIMENTO", dinheiro("0.125")},
                                                 {"VALOR_BRUTO", dinheiro("10.00")}});
    Arquivo a({ted, boleto, meioCentavo});
    ASSERT_EQ(a.saida.Registros.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.campo(i, 395, 400), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'))) << i;
    EXPECT_EQ(a.campo(4, 1, 1), QStringLiteral("9"));
    EXPECT_EQ(a.campo(4, 125, 139), QStringLiteral("000000000767200"));
    EXPECT_EQ(a.campo(4, 365, 379), QStringLiteral("000000000767200"));
    // The boletos only, each rounded as its line carries it: 3.00 + 0.13, 1.00 + 0.13.
    EXPECT_EQ(a.campo(4, 249, 263), QStringLiteral("000000000000313"));
    EXPECT_EQ(a.campo(4, 346, 360), QStringLiteral("000000000000113"));
    EXPECT_EQ(a.estado.QtdeDetalhesRemessa, 3);
    EXPECT_EQ(a.estado.ValorGeradoRemessa, Currency::fromString(QStringLiteral("7672.00")));
}

using arquivo_teste::GravaArquivo;

TEST(Safra, TrailerCountsAndTotalsAreCheckedAgainstTheRecords)
{
    const Arquivo a({ted, boleto});
    const QStringList bom = a.saida.Registros;  // header, two details, trailer
    auto troca = [&](int linha, int inicio, const QString& texto) {
        QStringList l = bom;
        l[linha].replace(inicio - 1, texto.size(), texto);
        return l;
    };
    QTemporaryDir dir;
    TEscritorSafra escritor;
    struct {
        const char* nome;
        QStringList linhas;
        bool aprovado;
    } casos[] = {
        {"arquivo como gravado", bom, true},
        {"valor bruto de um detalhe alterado", troca(1, 367, "0000000725001"), false},
        {"acréscimos de um boleto alterados", troca(2, 348, "0000000000400"), false},
        {"deduções de um boleto alteradas", troca(2, 251, "0000000000200"), false},
        {"total do trailer na segunda posição diferente", troca(3, 365, "000000000000001"), false},
        {"número de registro fora de ordem", troca(2, 395, "000002"), false},
        {"detalhe a menos", [&] { QStringList l = bom; l.removeAt(1); return l; }(), false},
        {"sem trailer", [&] { QStringList l = bom; l.removeLast(); return l; }(), false},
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

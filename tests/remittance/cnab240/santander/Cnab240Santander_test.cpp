// The Santander records against the bank's layout tables (data/registros.csv,
// written from the tables), the frame's lote header in front of the first
// detail and the one trailer form, what the writer refuses (bar codes of J and
// O above all), and the trailer check.
#include "remittance/support/ItensRemessa.h"
#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"
#include "remittance/support/RegistrosCnab240.h"
#include "remittance/support/VerificacaoTrailers.h"

#include "platform/app/Cp1252.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoSantander.h"
#include "remittance/layout/PlanoRegistro.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace cnab240_santander;
// A record of the bank's tables as a plain function, for the tables of cases.
template <TabelaCnab240 Nome>
const RegistroCnab240& tabela()
{
    // Gives each table entry a function of its own, which fixo() below wraps into an Escolha.
    // Records that depend on the method don't come through here but through doItem() or
    // headerLote().
    return Tabelas()[Nome];
}
using Escolha = std::function<const RegistroCnab240&(const ContextoCnab240&)>;

const QStringList& colunasSantander()
{
    // Built on the first call and kept, since each dataset of this file asks for the list. The
    // added columns are the ones that the Santander items use besides the shared ones, such as the
    // second RENAVAM.
    static const QStringList c = fixture::colunasItem() + QStringList{
        "DATA_PAGAMENTO_SEM_FORMATO", "OBSERVACAO_PAGFOR", "LINHA_DIGITAVEL_BOLETO", "RENAVAM", "NOVO_RENAVAM", "UNIDADE_FEDERATIVA",
        "CODIGO_MUNICIPIO", "PLACA"};
    return c;
}

std::unique_ptr<TMemDataSet> itens(const std::vector<QVariantMap>& linhas) { return fixture::conjunto(colunasSantander(), linhas); }

// The agreement code is an argument because whether an OCT item fits depends on it: the refusal
// cases pass one whose number is too long for segment I, and the other callers take the default.
std::unique_ptr<TMemDataSet> parametro(const QString& convenio = QStringLiteral("0334417000008812345"))
{
    return fixture::conjunto({"TIPO_INSCRICAO_EMPRESA", "CNPJ_EMPRESA", "CODIGO_CONVENIO_SANTANDER", "CODIGO_AGENCIA",
                              "DIGITO_AGENCIA", "NUMERO_CONTA", "DIGITO_CONTA", "RAZAO_SOCIAL_EMPRESA", "ENDERECO", "CIDADE",
                              "CEP", "COMPLEMENTO_CEP", "UF", "CODIGO_BANCO", "IDENTIFICACAO_EMPRESA"},
                             {{{"TIPO_INSCRICAO_EMPRESA", "02"},
                               {"CNPJ_EMPRESA", "11.222.333/0001-81"},
                               {"CODIGO_CONVENIO_SANTANDER", convenio},
                               {"CODIGO_AGENCIA", "4417"},
                               {"DIGITO_AGENCIA", "5"},
                               {"NUMERO_CONTA", "13004567"},
                               {"DIGITO_CONTA", "8"},
                               {"RAZAO_SOCIAL_EMPRESA", "Comércio de Ferragens Exemplo Ltda"},
                               {"ENDERECO", "Rua das Palmeiras 120"},
                               {"CIDADE", "Ribeirão Preto"},
                               {"CEP", "14010"},
                               {"COMPLEMENTO_CEP", "060"},
                               {"UF", "SP"},
                               {"CODIGO_BANCO", 33},
                               {"IDENTIFICACAO_EMPRESA", "8812345"}}});
}

using fixture::com;

// Like a row of a table: fields are filled by position, and those left out keep service 20, method
// 01 and lote 1. The record is chosen by a function of the context, so a case can test which
// record the bank picks as well as what is written in it.
struct Caso {
    const char* nome;
    Escolha registro;
    QVariantMap item;
    QString servico = QStringLiteral("20");
    QString metodo = QStringLiteral("01");
    int numeroLote = 1;
    // Runs on the context for values that a record rendered alone can't have, such as the totals
    // of a trailer or the place of a second record.
    std::function<void(ContextoCnab240&)> ajuste = {};
};

// Uses the default agreement code and fresh datasets for each call, so cases don't affect each
// other and can be rendered in any order.
QString renderiza(const Caso& caso) { return fixture::Renderiza(BancoSantander(), caso, parametro(), itens({caso.item})); }

// For records that are the same whatever the method: the context is ignored. The function pointer
// is captured by value, so the result may outlive the call.
Escolha fixo(const RegistroCnab240& (*f)()) { return [f](const ContextoCnab240&) -> const RegistroCnab240& { return f(); }; }
// Takes the i-th record that the bank gives to the item in this context. A wrong choice of segment
// for a method therefore fails the case too. The item must have at least i + 1 records, because
// the index is not checked here.
Escolha doItem(int i) { return [i](const ContextoCnab240& c) -> const RegistroCnab240& { return *RegistrosDoItem(c).Registros[i]; }; }
// Asks the bank for the header instead of naming a table, since its form depends on the method:
// the frame test below finds version 031 for a credit and 030 for a boleto.
Escolha headerLote() { return [](const ContextoCnab240& c) -> const RegistroCnab240& { return BancoSantander().HeaderLote(c); }; }

// For segment B and J-52, which follow the first record of their item. Rendered alone, nothing has
// moved the number within the lote on, so it is set to 2 here.
std::function<void(ContextoCnab240&)> segundo() { return [](ContextoCnab240& c) { c.NumeroRegistro = 2; }; }

// Base credit to an account at bank 237. The account digit has spaces around it on purpose, so its
// row also shows what becomes of them. With method 01 the validation refuses this item, so the
// record and frame tests can use it that way only because they don't go through the validation.
const QVariantMap credito{{"TIPO", "D"},
                          {"CODIGO_COMPENSACAO", "018"},
                          {"CODIGO_BANCO_FORNECEDOR", 237},
                          {"CODIGO_AGENCIA_FORNECEDOR", "3381"},
                          {"CONTA_CORRENTE", "12345"},
                          {"DIGITO_CONTA_CORRENTE", " 7 "},
                          {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", 101},
                          {"DATA_PAGAMENTO_SEM_FORMATO", "2025-03-17"},
                          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-17"},
                          {"VALOR_BRUTO", "1500.00"},
                          {"NOSSO_NUMERO", "00012345678"},
                          {"OBSERVACAO_PAGFOR", "Pagamento da nota fiscal 8812 parcela 2 de 3 - impressos de março"}};

// Address data for segment B, with the punctuation and the lower-case state that a register may
// hold: the row in the CSV fixes how they are written. The base has neither rebate nor additions,
// which the segB_titulo case puts on top.
const QVariantMap endereco{{"TIPO", "D"},
                           {"TIPO_PESSOA_FAVORECIDO", "F"},
                           {"CNPJ_FAVORECIDO", "529.982.247-25"},
                           {"ENDERECO_FORNECEDOR", "Rua São João 45"},
                           {"BAIRRO_FORNECEDOR", "Vila Nova"},
                           {"CIDADE_FORNECEDOR", "Uberlândia"},
                           {"CEP_FORNECEDOR", "38.400-120"},
                           {"UF_FORNECEDOR", "mg"},
                           {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-20"},
                           {"DATA_VENCIMENTO_ORIGINAL", "2025-03-20"},
                           {"VALOR_BRUTO", "100.00"}};

// A complete code of 44 digits whose fifth is the general check digit. Modulo 11 over the other
// 43, with weights 2 to 9 from the right, sums 658, which leaves 9, and 11 - 9 = 2. The face value
// inside is 845.90, unlike the 95.00 that boleto pays, and the validation accepts the pair.
const QString codigoBoleto = QStringLiteral("23792102300000845903381090001234567800123450");
// Starts with 8, as codes of bills and taxes do, and has its check digit in fourth place. The
// third digit, 6, selects modulo 10: the other 43 digits sum 143, and 7 completes the next ten.
// The amount inside, 289.37, equals the VALOR_BRUTO of conta.
const QString codigoConta = QStringLiteral("83670000002893700190000123456789012345678901");

// Rebate, interest and fine are set together with the amount paid, so that a total built from any
// of them instead of VALOR_BRUTO would differ from 95.00.
const QVariantMap boleto{{"TIPO", "D"},
                         {"CODIGO_BARRA_BOLETO", codigoBoleto},
                         {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"},
                         {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-17"},
                         {"DATA_VENCIMENTO_ORIGINAL", "2025-03-17"},
                         {"DATA_PAGAMENTO_SEM_FORMATO", "2025-03-17"},
                         {"VALOR_BRUTO", "95.00"},
                         {"ABATIMENTO", "5.00"},
                         {"VALOR_MORA", "1.25"},
                         {"MULTA", "2.00"},
                         {"SEQUENCIAL_ITEM_PAGAMENTO", 103}};

// Three parties with different data and both kinds of person: payer and payee are companies, the
// drawer is an individual. Swapped parties or a fixed kind of registration would show in the
// record.
const QVariantMap j52{{"TIPO", "D"},
                      {"TIPO_PESSOA_PAGADOR", "J"},
                      {"CNPJ_CPF_PAGADOR", "11.222.333/0001-81"},
                      {"RAZAO_SOCIAL_PAGADOR", "Comércio de Ferragens Exemplo Ltda"},
                      {"TIPO_PESSOA_FAVORECIDO", "J"},
                      {"CNPJ_FAVORECIDO", "60.812.345/0001-71"},
                      {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"},
                      {"TIPO_PESSOA_SACADOR", "F"},
                      {"CNPJ_CPF_SACADOR", "529.982.247-25"},
                      {"RAZAO_SOCIAL_SACADOR", "João Antônio Ribeiro"}};

const QVariantMap conta{{"TIPO", "D"},
                        {"CODIGO_BARRA_BOLETO", codigoConta},
                        {"NOME_CONTRIBUINTE", "Companhia Paulista de Força e Luz"},
                        {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-18"},
                        {"VALOR_BRUTO", "289.37"},
                        {"SEQUENCIAL_ITEM_PAGAMENTO", 105}};

// Unlike the credit and the boleto, it carries no fine or interest: the cases that test additions
// set their own, so each row shows only what it put in.
const QVariantMap tributo{{"TIPO", "D"},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", 107},
                          {"NOME_CONTRIBUINTE", "Comércio de Ferragens Exemplo Ltda"},
                          {"CODIGO_RECEITA_TRIBUTO", "0561"},
                          {"TIPO_CONTRIBUINTE", "01"},
                          {"ID_CONTRIBUINTE", "11.222.333/0001-81"},
                          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-20"},
                          {"DATA_VENCIMENTO_ORIGINAL", "2025-03-20"},
                          {"VALOR_BRUTO", "500.00"}};

// The RENAVAM is stored with 11 characters but only 9 are significant, and it is given in both the
// old and the new column. Cases that need a longer or a missing number replace both. The revenue
// code is null here, so the vehicle records are rendered without one.
const QVariantMap veiculo = com(tributo, {{"VALOR_BRUTO", "1272.45"}, {"CODIGO_RECEITA_TRIBUTO", QVariant()},
                                          {"EXERCICIO", "2025"}, {"RENAVAM", "00123456789"}, {"NOVO_RENAVAM", "00123456789"},
                                          {"UNIDADE_FEDERATIVA", "SP"}, {"CODIGO_MUNICIPIO", "7107"}, {"PLACA", "ABC1D23"},
                                          {"NUMERO_PARCELA_NOTIFICACAO", "3"}});

// Each name must have its row in registros.csv. Headers and trailers have an empty item, and the
// second records of an item, B and J-52, go with segundo() so that their number in the lote is 2.
std::vector<Caso> casos()
{
    return {
        {"header_arquivo", fixo(tabela<TabelaCnab240::HeaderArquivo>), {}},
        {"header_lote_credito", headerLote(), {}},
        {"header_lote_oct", headerLote(), {}, "20", "35", 2},
        {"header_lote_boleto", headerLote(), {}, "98", "30", 3},
        {"header_lote_tributo", headerLote(), {}, "22", "18", 4},
        {"header_lote_conta", headerLote(), {}, "98", "11", 5},
        {"trailer_lote", fixo(tabela<TabelaCnab240::TrailerLote>), {}, "22", "25", 3,
         [](ContextoCnab240& c) {
             // The count and the total that the frame would have gathered: 4 records and the
             // 1272.45 of one vehicle tax.
             c.QtdeRegistrosLote = 4;
             c.TotalLote = Currency::fromString(QStringLiteral("1272.45"));
         }},
        {"trailer_arquivo", fixo(tabela<TabelaCnab240::TrailerArquivo>), {}, "20", "01", 1,
         [](ContextoCnab240& c) {
             // Values with no lote behind them, chosen to differ from each other (7 lotes, 30
             // records), so that swapping the two fields of the trailer would be noticed.
             c.QtdeLotes = QStringLiteral("7");
             c.QtdeRegistrosArquivo = 30;
         }},
        {"segA_digito_de_um", doItem(0), credito},
        {"segA_digito_de_dois", doItem(0), com(credito, {{"DIGITO_CONTA_CORRENTE", "12"}, {"OBSERVACAO_PAGFOR", QVariant()}})},
        {"segB_transferencia", doItem(1), com(endereco, {{"TIPO", "T"}, {"VALOR_BRUTO", "500.00"}}), "20", "03", 1, segundo()},
        {"segB_titulo", doItem(1),
         com(endereco, {{"ABATIMENTO", "5.00"}, {"DESCONTO", "2.00"}, {"VALOR_MORA", "1.25"}, {"MULTA", "3.00"}}), "20", "01", 1,
         segundo()},
        {"segI", doItem(0), com(credito, {{"SEQUENCIAL_ITEM_PAGAMENTO", 102}, {"VALOR_BRUTO", "2480.00"}}), "20", "35"},
        {"segJ_abatimento", doItem(0), boleto, "98", "31"},
        {"segJ52", doItem(1), j52, "98", "30", 1, segundo()},
        {"segN_gps_acrescimos", doItem(0),
         com(tributo, {{"VALOR_BRUTO", "260.00"}, {"DIAS_ATRASO", 3}, {"MULTA", "6.00"}, {"VALOR_MORA", "4.00"},
                       {"CODIGO_RECEITA_TRIBUTO", "2100"}, {"EXERCICIO", "022025"}}),
         "22", "17"},
        {"segN_darf", doItem(0),
         com(tributo, {{"VALOR_BRUTO", "1843.20"}, {"NUMERO_REFERENCIA_TRIBUTO", "123"}, {"EXERCICIO", "28022025"}}), "22", "16"},
        {"segN_darf_simples", doItem(0),
         com(tributo, {{"VALOR_BRUTO", "1000.00"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", "40000.00"}, {"MULTA", "1.50"},
                       {"VALOR_MORA", "0.75"}, {"EXERCICIO", "28022025"}}),
         "22", "18"},
        {"segN_gare_23", doItem(0),
         com(tributo, {{"INSCRICAO_ESTADUAL_TRIBUTO", "110.042.490.114"}, {"CODIGO_DIVIDA_ATIVA", "1234-5"},
                       {"EXERCICIO", "202503"}, {"NUMERO_PARCELA_NOTIFICACAO", "12"}, {"VALOR_MORA", "3.75"}, {"MULTA", "2.50"}}),
         "22", "23"},
        {"segN_ipva", doItem(0), veiculo, "22", "25"},
        // Today's eleven-digit RENAVAM has no room in 139-147: it goes whole
        // into the new number's field, the old one zeros.
        {"segN_ipva_renavam_de_11", doItem(0), com(veiculo, {{"RENAVAM", "12345678901"}, {"NOVO_RENAVAM", QVariant()}}),
         "22", "25"},
        {"segN_licenciamento", doItem(0), veiculo, "22", "26"},
        {"segN_dpvat", doItem(0), veiculo, "22", "27"},
        {"segB_tributo", doItem(1), com(endereco, {{"TIPO_PESSOA_FAVORECIDO", "J"}, {"CNPJ_FAVORECIDO", "46.377.222/0001-29"},
                                                   {"DIAS_ATRASO", 2}, {"MULTA", "3.00"}, {"VALOR_MORA", "1.50"}}),
         "22", "22", 1, segundo()},
        {"segO", doItem(0), conta, "98", "11"},
    };
}

TEST(Cnab240Santander, RecordsMatchTheLayoutTables)
{
    const auto esperados = oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
    QStringList semOraculo;
    for (const Caso& caso : casos()) {
        const QString nome = QString::fromLatin1(caso.nome);
        // A case without a row is noted and skipped, so the remaining ones are still compared in
        // the same run.
        if (!esperados.contains(nome)) {
            semOraculo << nome;
            continue;
        }
        oraculo::Confere(nome, renderiza(caso), esperados[nome], 240);
    }
    EXPECT_TRUE(semOraculo.isEmpty()) << qPrintable(semOraculo.join(u' '));
    // Catches rows that no case renders any more. It relies on the case names being distinct,
    // since a repeated one would hide an unused row.
    EXPECT_EQ(esperados.size(), qsizetype(casos().size()));
}

// The lote header reads nothing of its first item but what the lote has of
// it (its purpose and method): over whole items of any kind it is the header
// of the lote alone, so what it refuses holds for every item of the lote (the
// validation works it out once per lote).
TEST(Cnab240Santander, LoteHeaderReadsNothingOfItsFirstItem)
{
    // Service and method of five kinds of lote: credit, OCT, boleto, tax and bill. The method
    // chooses the form of the header, so one kind alone would not speak for the others.
    const std::pair<const char*, const char*> lotes[] = {{"20", "01"}, {"20", "35"}, {"98", "30"}, {"22", "18"}, {"98", "11"}};
    for (const auto& [servico, metodo] : lotes) {
        // The reference is the header over an empty item. Each of the five items, even of a kind
        // that doesn't belong to the lote, must give the same line, because a field that read the
        // item would make at least one of them differ if the items hold different values there.
        const QString soDoLote = renderiza({"", headerLote(), {}, servico, metodo});
        for (const QVariantMap& item : {credito, boleto, tributo, conta, veiculo})
            EXPECT_EQ(renderiza({"", headerLote(), item, servico, metodo}), soDoLote) << servico << "/" << metodo;
    }
    // This flag is what lets the validation work the header out once for the whole lote. It is
    // tested next to the loop because one depends on the other: if a header field starts to read
    // the item, the flag can no longer be true.
    EXPECT_TRUE(BancoSantander().HeaderLoteLeSoOLote);
}

// The frame with Santander's table.
struct Quadro : fixture::QuadroCnab240 {
    // Inside the class an unqualified name is looked up in the class and its base first. The ::
    // goes straight to the function of this file, which the unnamed namespace makes visible there,
    // so the frame gets Santander's parameters.
    Quadro() : QuadroCnab240(BancoSantander(), ::parametro()) {}
};

// A lote of credits with one item: its header with "01" and "031", A, B and a
// trailer counting 4; a boleto lote sums what is paid, not the face values;
// a lote of a method without records gets no header (the writer refuses its
// items before a file is written).
TEST(Cnab240Santander, LoteHeaderGoesInFrontOfTheFirstDetailAndTheTrailerSumsWhatIsPaid)
{
    // Lotes are handed straight to the frame, without the writer's validation. That is why a
    // credit with method 01 to another bank and a lote of method 13 can be written here, although
    // the writer refuses both.
    Quadro q;
    auto lote1 = fixture::lote("20", "01", 1, 3);
    auto creditos = itens({credito});
    q.arquivo.EscreveLote(*lote1, *creditos);
    auto lote2 = fixture::lote("98", "30", 2, 3);
    // The second boleto pays 40.00 with no rebate, so the lote must total 95.00 + 40.00 = 135.00.
    // Adding the rebate back would give 140.00, and the values in the bar codes far more.
    auto boletos = itens({boleto, com(boleto, {{"SEQUENCIAL_ITEM_PAGAMENTO", 104}, {"VALOR_BRUTO", "40.00"}, {"ABATIMENTO", "0"}})});
    q.arquivo.EscreveLote(*lote2, *boletos);
    auto lote3 = fixture::lote("98", "13", 3, 3);
    auto semRegistro = itens({conta});
    // No record exists for this method, so neither a detail nor a lote header is written, but the
    // lote still gets its trailer and its place in the file's count.
    q.arquivo.EscreveLote(*lote3, *semRegistro);
    q.arquivo.EscreveTrailer(lote3.get());

    // Stops the test when the order is wrong, because the checks below address records by their
    // index in this string: 4, 10 and 11 are the lote trailers and 12 is the file trailer.
    ASSERT_EQ(q.segmentos(), QStringLiteral("01AB51JJJJ559"));
    // Positions 12 and 13 are the method and 14 to 16 the layout version, compared together
    // because the version goes with the method.
    EXPECT_EQ(q.campo(1, 12, 16), QStringLiteral("01031"));
    EXPECT_EQ(q.campo(4, 18, 23), QStringLiteral("000004"));
    EXPECT_EQ(q.campo(4, 24, 41), QStringLiteral("000000000000150000"));
    EXPECT_EQ(q.campo(5, 12, 16), QStringLiteral("30030"));
    // The number within the lote goes on over J and J-52 and from one boleto to the next, without
    // starting again at each item: records 6 to 9 of the file are 00001 to 00004.
    for (int i : {6, 7, 8, 9})
        EXPECT_EQ(q.campo(i, 9, 13), QStringLiteral("%1").arg(i - 5, 5, 10, QLatin1Char('0'))) << i;
    // Header, four details and trailer make 6. Each boleto counts twice, as J and J-52, but its
    // amount enters the total once.
    EXPECT_EQ(q.campo(10, 18, 23), QStringLiteral("000006"));
    EXPECT_EQ(q.campo(10, 24, 41), QStringLiteral("000000000000013500"));
    // Positions 4 to 8 are the lote number and the record type: 0003 and 5, the trailer that
    // follows directly on the previous lote's.
    EXPECT_EQ(q.campo(11, 4, 8), QStringLiteral("00035"));
    // Three lotes, the one without details included, and 13 records with the file header and this
    // trailer.
    EXPECT_EQ(q.campo(12, 18, 29), QStringLiteral("000003000013"));
}

TEST(Cnab240Santander, AgreementOfSegmentI)
{
    struct {
        const char* convenio;
        // nullopt stands for a code that can't be written. An optional that holds an empty string
        // is a different answer and doesn't compare equal to it.
        std::optional<QString> esperado;
    } casos[] = {
        {"0334417000008812345", QStringLiteral("8812345")},
        {"03344170000123456789", QStringLiteral("123456789")},
        {"0334417001234567890", std::nullopt},
        {"033441700000881234X", std::nullopt},
        {"8812345", QStringLiteral("8812345")},
        {"", QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConvenioSegmentoI(QString::fromLatin1(c.convenio)), c.esperado) << c.convenio;
}

// The stored bar code goes into J and O as it stands, so it is checked for
// its kind instead of being cut.
TEST(Cnab240Santander, StoredBarCodesAreWrittenOrRefused)
{
    // Only the fifth digit changes, from 2 to 3. The length and the other digits stay right, so
    // the check digit is the one rule that can refuse the code.
    const QString boletoDigitoErrado = codigoBoleto.left(4) + u'3' + codigoBoleto.mid(5);
    // The same for the bill, whose digit is the fourth: 7 becomes 8.
    const QString contaDigitoErrado = codigoConta.left(3) + u'8' + codigoConta.mid(4);
    // Each refused code expects a single message, so a wrong length is not reported as a wrong
    // digit as well. The last row is a code valid in itself but of the other kind: as a bill it is
    // refused for not starting with 8. The typed line of 47 digits is refused too, not converted.
    struct {
        const char* nome;
        QString metodo;
        QString codigo;
        QStringList mensagens;
    } casos[] = {
        {"boleto válido", "31", codigoBoleto, {}},
        {"boleto com dígito geral errado", "30", boletoDigitoErrado,
         {"Código de barras " + boletoDigitoErrado + " com dígito verificador incorreto!"}},
        {"boleto com 43 dígitos", "31", codigoBoleto.left(43), {"Código de barras " + codigoBoleto.left(43) + " deve conter 44 dígitos!"}},
        {"boleto com 45 dígitos", "31", codigoBoleto + u'0', {"Código de barras " + codigoBoleto + "0 deve conter 44 dígitos!"}},
        {"boleto com a linha digitável", "31", "23793381090001234567800123450845921023000084590",
         {"Código de barras 23793381090001234567800123450845921023000084590 deve conter 44 dígitos!"}},
        {"boleto com letra", "31", codigoBoleto.left(43) + u'X', {"Código de barras " + codigoBoleto.left(43) + "X deve conter 44 dígitos!"}},
        {"boleto sem código", "31", "", {"Código de barras do pagamento não preenchido!"}},
        {"conta válida", "11", codigoConta, {}},
        {"conta com dígito geral errado", "11", contaDigitoErrado,
         {"Código de barras " + contaDigitoErrado + " com dígito verificador incorreto!"}},
        {"conta com 43 dígitos", "11", codigoConta.left(43), {"Código de barras " + codigoConta.left(43) + " deve conter 44 dígitos!"}},
        {"conta com 45 dígitos", "11", codigoConta + u'1', {"Código de barras " + codigoConta + "1 deve conter 44 dígitos!"}},
        {"boleto num pagamento de conta", "11", codigoBoleto,
         {"Código de barras " + codigoBoleto + " não é de conta ou tributo (deve começar com 8)!"}},
    };
    // The writer gets bare pointers to these two, so they are declared before it and outlive it.
    auto param = parametro();
    auto pagamento = fixture::pagamento();
    TEscritorSantander escritor;
    escritor.Contexto(param.get(), pagamento.get(), fixture::agora());
    recusas::Confere(escritor, casos, [](const auto& c) {
        // The base follows the method, so that the rest of the item suits the segment, O for 11
        // and J for 30 and 31, and the bar code is all that can be refused.
        const QVariantMap base = c.metodo == u"11" ? conta : boleto;
        return itens({com(base, {{"MODALIDADE_PAGAMENTO", c.metodo}, {"FINALIDADE_DOC", "98"}, {"CODIGO_BARRA_BOLETO", c.codigo}})});
    });
}

// Runs the validation with the records' limits in force: a value that doesn't fit its positions is
// refused with the field's name and place, never cut. Accepted neighbours stand beside the refused
// ones, such as the RENAVAM of 9 significant digits stored in 11 next to the one of 13.
TEST(Cnab240Santander, ItemsTheFileCannotCarryAreRefused)
{
    const QString convenio = QStringLiteral("0334417000008812345");
    struct {
        const char* nome;
        QVariantMap item;
        // Compared as a whole list, so order and number matter: an item with neither method nor
        // service must report the method first and the service second.
        QStringList mensagens;
        // Each case names its agreement code because the item alone doesn't decide: the same OCT
        // item is accepted with one code and refused with the other, whose number has 10 digits.
        QString convenio;
    } casos[] = {
        {"crédito que cabe", com(credito, {{"MODALIDADE_PAGAMENTO", "03"}, {"FINALIDADE_DOC", "20"}}), {}, convenio},
        {"crédito 01 em conta de outro banco", com(credito, {{"MODALIDADE_PAGAMENTO", "01"}, {"FINALIDADE_DOC", "20"}}),
         {"Modalidade 01 (crédito em conta no banco 33) para favorecido com conta no banco 237: para crédito em conta "
          "de outro banco use a modalidade 03 (TED, câmara 018)!"},
         convenio},
        {"sem modalidade nem serviço", {{"TIPO", "D"}},
         {"Modalidade/Lançamento de pagamento inválida ou não preenchida!", "\"Tipo de Serviço\" inválido ou não preenchido!"},
         convenio},
        {"transferência sem serviço", {{"TIPO", "T"}, {"MODALIDADE_PAGAMENTO", "01"}},
         {"\"Tipo de Serviço\" inválido ou não preenchido!"}, convenio},
        {"modalidade sem registro neste arquivo",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "13"}, {"FINALIDADE_DOC", "98"}, {"LINHA_DIGITAVEL_BOLETO", "8367"}},
         {"Modalidade de pagamento 13 não é aceita no arquivo do Santander!"}, convenio},
        {"PIX, que este arquivo não tem", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "45"}, {"FINALIDADE_DOC", "20"}},
         {"Modalidade de pagamento 45 não é aceita no arquivo do Santander!"}, convenio},
        {"OCT com convênio que cabe", com(credito, {{"MODALIDADE_PAGAMENTO", "35"}, {"FINALIDADE_DOC", "20"}}), {}, convenio},
        {"OCT com convênio de 10 dígitos", com(credito, {{"MODALIDADE_PAGAMENTO", "35"}, {"FINALIDADE_DOC", "20"}}),
         {"Código de convênio Santander 0334417001234567890 da conta: o número do convênio não cabe nas 9 posições do "
          "segmento I (OCT)!"},
         "0334417001234567890"},
        {"DARF Simples sem receita",
         com(tributo, {{"MODALIDADE_PAGAMENTO", "18"}, {"FINALIDADE_DOC", "22"}, {"EXERCICIO", "28022025"}}),
         {"Na Modalidade (DARF Simples) deve ser informada a receita bruta acumulada!"}, convenio},
        {"DARF com referência não numérica",
         com(tributo, {{"MODALIDADE_PAGAMENTO", "16"}, {"FINALIDADE_DOC", "22"}, {"NUMERO_REFERENCIA_TRIBUTO", "12-A"},
                       {"EXERCICIO", "28022025"}}),
         {"Número de referência do DARF deve conter somente dígitos!"}, convenio},
        {"DARF sem período de apuração", com(tributo, {{"MODALIDADE_PAGAMENTO", "16"}, {"FINALIDADE_DOC", "22"}}),
         {"Período de apuração (exercício) do DARF não preenchido!"}, convenio},
        {"agência de 6 dígitos",
         com(credito, {{"MODALIDADE_PAGAMENTO", "03"}, {"FINALIDADE_DOC", "20"}, {"CODIGO_AGENCIA_FORNECEDOR", "123456"}}),
         {"CODIGO_AGENCIA_FORNECEDOR não cabe nas posições 24 a 28 do segmento A do arquivo do Santander!"}, convenio},
        {"conta de 13 dígitos",
         com(credito, {{"MODALIDADE_PAGAMENTO", "03"}, {"FINALIDADE_DOC", "20"}, {"CONTA_CORRENTE", "1234567890123"}}),
         {"CONTA_CORRENTE não cabe nas posições 30 a 41 do segmento A do arquivo do Santander!"}, convenio},
        {"nosso número de 21 dígitos",
         com(credito, {{"MODALIDADE_PAGAMENTO", "03"}, {"FINALIDADE_DOC", "20"}, {"NOSSO_NUMERO", QString(21, u'1')}}),
         {"NOSSO_NUMERO não cabe nas posições 135 a 154 do segmento A do arquivo do Santander!"}, convenio},
        // The old RENAVAM field has nine places, the new one twelve: a
        // RENAVAM of 11 significant digits goes whole into the new one, never
        // cut into the old; one of 9 stored in 11 drops only its zeros.
        {"IPVA com RENAVAM de 9 dígitos guardado em 11", com(veiculo, {{"MODALIDADE_PAGAMENTO", "25"}, {"FINALIDADE_DOC", "22"}}),
         {}, convenio},
        {"IPVA com RENAVAM de 11 dígitos",
         com(veiculo, {{"MODALIDADE_PAGAMENTO", "25"}, {"FINALIDADE_DOC", "22"}, {"RENAVAM", "12345678901"},
                       {"NOVO_RENAVAM", "12345678901"}}),
         {}, convenio},
        {"IPVA com RENAVAM de 11 dígitos, sem o novo",
         com(veiculo, {{"MODALIDADE_PAGAMENTO", "25"}, {"FINALIDADE_DOC", "22"}, {"RENAVAM", "12345678901"},
                       {"NOVO_RENAVAM", QVariant()}}),
         {}, convenio},
        {"IPVA com RENAVAM de 13 dígitos, que nem o campo novo leva",
         com(veiculo, {{"MODALIDADE_PAGAMENTO", "25"}, {"FINALIDADE_DOC", "22"}, {"RENAVAM", "1234567890123"},
                       {"NOVO_RENAVAM", QVariant()}}),
         {"NOVO_RENAVAM não cabe nas posições 164 a 175 do segmento N (IPVA) do arquivo do Santander!"}, convenio},
        {"IPVA só com o RENAVAM novo",
         com(veiculo, {{"MODALIDADE_PAGAMENTO", "25"}, {"FINALIDADE_DOC", "22"}, {"RENAVAM", QVariant()},
                       {"NOVO_RENAVAM", "12345678901"}}),
         {}, convenio},
        {"IPVA sem RENAVAM",
         com(veiculo, {{"MODALIDADE_PAGAMENTO", "25"}, {"FINALIDADE_DOC", "22"}, {"RENAVAM", "000000000"},
                       {"NOVO_RENAVAM", QVariant()}}),
         {"IPVA sem o RENAVAM do veículo: o banco não recolhe o tributo sem saber de que veículo é!"}, convenio},
        {"DPVAT sem RENAVAM",
         com(veiculo, {{"MODALIDADE_PAGAMENTO", "27"}, {"FINALIDADE_DOC", "22"}, {"RENAVAM", QVariant()},
                       {"NOVO_RENAVAM", QVariant()}}),
         {"DPVAT sem o RENAVAM do veículo: o banco não recolhe o tributo sem saber de que veículo é!"}, convenio},
        {"IPVA com código de município do IBGE",
         com(veiculo, {{"MODALIDADE_PAGAMENTO", "25"}, {"FINALIDADE_DOC", "22"}, {"CODIGO_MUNICIPIO", "3550308"}}),
         {"CODIGO_MUNICIPIO não cabe nas posições 150 a 154 do segmento N (IPVA) do arquivo do Santander!"}, convenio},
        {"IPVA com UF por extenso",
         com(veiculo, {{"MODALIDADE_PAGAMENTO", "25"}, {"FINALIDADE_DOC", "22"}, {"UNIDADE_FEDERATIVA", "SAO PAULO"}}),
         {"UNIDADE_FEDERATIVA não cabe nas posições 148 a 149 do segmento N (IPVA) do arquivo do Santander!"}, convenio},
    };
    auto pagamento = fixture::pagamento();
    // The agreement code lives in the parameters, so these and the writer are made anew for each
    // case, and no message or context passes from one to the next. The payment dataset is the same
    // for all and is built once outside.
    for (const auto& c : casos) {
        auto param = parametro(c.convenio);
        TEscritorSantander escritor;
        escritor.Contexto(param.get(), pagamento.get(), fixture::agora());
        EXPECT_EQ(recusas::Registradas(escritor, *itens({c.item})), c.mensagens) << c.nome;
    }
}

// The trailers of a file of OCT, boleto and tax lotes against what their
// records pay.
// A transfer carries "T" before its number in the company's own number
// (A 74-93), so that its return never settles a title item.
TEST(Cnab240Santander, TransfersAreMarkedInTheCompanysNumber)
{
    // mid counts from 0, so 73 is position 74. The number is aligned to the left and filled with
    // spaces up to 20, and a title, of type D, carries no mark.
    EXPECT_EQ(renderiza({"título", doItem(0), credito}).mid(73, 20), QStringLiteral("101                 "));
    EXPECT_EQ(renderiza({"transferência", doItem(0), com(credito, {{"TIPO", "T"}})}).mid(73, 20),
              QStringLiteral("T101                "));
}

TEST(Cnab240Santander, TrailerCheckReadsWhatEachDetailPays)
{
    // One lote of each kind whose amount sits in a different place: positions 113 on in I, 153 on
    // in J and 96 on in N. The file is first written whole by the frame, then altered one field at
    // a time.
    Quadro q;
    auto oct = fixture::lote("20", "35", 1, 3);
    auto octs = itens({com(credito, {{"VALOR_BRUTO", "2480.00"}})});
    q.arquivo.EscreveLote(*oct, *octs);
    auto boletos = fixture::lote("98", "31", 2, 3);
    auto bs = itens({boleto});
    q.arquivo.EscreveLote(*boletos, *bs);
    auto gps = fixture::lote("22", "17", 3, 3);
    auto guias = itens({com(tributo, {{"VALOR_BRUTO", "260.00"}, {"DIAS_ATRASO", 3}, {"MULTA", "6.00"}, {"VALOR_MORA", "4.00"}})});
    q.arquivo.EscreveLote(*gps, *guias);
    q.arquivo.EscreveTrailer(gps.get());
    const QStringList bom = q.saida.Registros;
    ASSERT_EQ(q.segmentos(), QStringLiteral("01I51JJ51NB59"));

    // Each call starts from the file as written, so alterations don't add up. The line is an index
    // from 0 and the start a position from 1, as in campo.
    auto troca = [&](int linha, int inicio, const QString& texto) { return verificacao::Troca(bom, linha, inicio, texto); };
    TEscritorSantander escritor;
    verificacao::Confere(escritor, {
        {"arquivo como gravado", bom, 0},
        {"valor do segmento I alterado", troca(2, 113, "000000000248001"), 4},
        {"valor pago do segmento J alterado", troca(5, 153, "000000000009501"), 8},
        {"valor do título no segmento J não é o que se paga", troca(5, 100, "000000000009600"), 0},
        {"valor pago do segmento N alterado", troca(9, 96, "000000000026001"), 12},
        {"trailer de lote com outro total", troca(11, 24, "000000000000026001"), 12},
    });
}

}  // namespace

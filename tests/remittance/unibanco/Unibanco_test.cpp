// The Unibanco 320 records against the bank's layout tables: every table
// covers its 320 positions, the values at their positions (data/registros.csv,
// written from the tables) for the cases the layouts call out, the control
// number, the validation rules, the numbering and counts of a file and the
// check of its trailer against its lines.
#include "remittance/support/ArquivoTeste.h"
#include "remittance/support/ItensRemessa.h"
#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"

#include "platform/app/Cp1252.h"
#include "remittance/unibanco/U_GeraPagamentoEletronicoUnibanco.h"
#include "remittance/layout/PlanoRegistro.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <tuple>

#include "QtPrinters.h"

namespace {

// Column set of the item datasets built in these tests: the shared fixture columns plus four that
// these cases also set. The static is filled by the lambda on the first call and returned by
// reference afterwards, so later calls cost nothing.
const QStringList& colunas()
{
    static const QStringList c = [] {
        QStringList l = fixture::colunasItem();
        l << "DESCRICAO_MODALIDADE" << "NUMERO_TITULO_BANCO" << "NOME_BANCO_FORNECEDOR" << "TIPO_DOCUMENTO";
        return l;
    }();
    return c;
}

using conjuntos::Com;

// The paying account of every case: agency 0512, account 204871-5.
std::unique_ptr<TMemDataSet> parametro()
{
    // One row is enough, because the tests take the payer from a single parameter record. The
    // accented company name also sends non-ASCII text through the writer.
    return fixture::conjunto({"CODIGO_AGENCIA", "NUMERO_CONTA", "DIGITO_CONTA", "RAZAO_SOCIAL_EMPRESA"},
                             {{{"CODIGO_AGENCIA", "0512"},
                               {"NUMERO_CONTA", "204871"},
                               {"DIGITO_CONTA", "5"},
                               {"RAZAO_SOCIAL_EMPRESA", "Comércio de Ferragens Exemplo Ltda"}}});
}

// The worked example of the control number: bank 237, agency 1234, account
// 56789-0, 1,500.00 by TED (clearing 7).
const QVariantMap ted{{"TIPO", "D"},
                      {"MODALIDADE_PAGAMENTO", "01"},
                      {"CODIGO_BANCO_FORNECEDOR", 237},
                      {"CODIGO_AGENCIA_FORNECEDOR", "1234"},
                      {"DIGITO_AGENCIA_FORNECEDOR", "0"},
                      {"CONTA_CORRENTE", "56789"},
                      {"DIGITO_CONTA_CORRENTE", "0"},
                      {"CODIGO_COMPENSACAO", "7"},
                      {"FINALIDADE_DOC", "1"},
                      {"VALOR_BRUTO", "1500.00"},
                      {"SEQUENCIAL_ITEM_PAGAMENTO", 101},
                      {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"},
                      {"ENDERECO_FORNECEDOR", "Rua Voluntários da Pátria 88"},
                      {"CIDADE_FORNECEDOR", "São Paulo"},
                      {"UF_FORNECEDOR", "sp"},
                      {"CEP_FORNECEDOR", "02011-000"},
                      {"NOME_BANCO_FORNECEDOR", "Banco Bradesco S.A."},
                      {"NUMERO_TITULO", "NF 7710/1"},
                      {"TIPO_PESSOA_FAVORECIDO", "J"},
                      {"CNPJ_FAVORECIDO", "60.812.345/0001-71"}};

// Base of the tax cases. It has neither MODALIDADE_PAGAMENTO nor CODIGO_COMPENSACAO: the rendering
// cases choose the record by function, while the validation cases must add the method through Com.
// VALOR_BRUTO 1843.20 enters the control number in cents, as 184320.
const QVariantMap tributo{{"TIPO", "D"},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", 107},
                          {"NOME_CONTRIBUINTE", "Comércio de Ferragens Exemplo Ltda"},
                          {"ID_CONTRIBUINTE", "11.222.333/0001-81"},
                          {"CODIGO_RECEITA_TRIBUTO", "0561"},
                          {"EXERCICIO", "28022025"},
                          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-20"},
                          {"DATA_VENCIMENTO_ORIGINAL", "2025-03-20"},
                          {"VALOR_BRUTO", "1843.20"}};

// One rendering case. nome is also the key of the expected record in registros.csv, so renaming a
// case means renaming its row there too.
struct Caso {
    const char* nome;
    // A function rather than a reference, so building the table looks nothing up; the record is
    // fetched when the case runs. HeaderUnibanco fits the same signature as the detail wrappers
    // below.
    const RegistroUnibanco& (*registro)();
    QVariantMap item;
    // The record's number in the file. A detail defaults to 2, the first line after the header;
    // the header case overrides it with 1.
    qint64 numero = 2;
};

// Dereferences the lookup result without a check, so it may be called just with a code that has a
// detail record. The wrappers below exist because Caso::registro takes no argument and so cannot
// carry the code itself.
const RegistroUnibanco& detalhe(const char* m) { return *DetalheUnibanco(QLatin1String(m)); }
const RegistroUnibanco& d01() { return detalhe("01"); }
const RegistroUnibanco& d02() { return detalhe("02"); }
const RegistroUnibanco& d03() { return detalhe("03"); }
const RegistroUnibanco& d05() { return detalhe("05"); }
const RegistroUnibanco& d06() { return detalhe("06"); }
const RegistroUnibanco& d07() { return detalhe("07"); }
const RegistroUnibanco& d30() { return detalhe("30"); }
const RegistroUnibanco& d31() { return detalhe("31"); }

// Cases are mostly variations of ted and tributo, where Com replaces or adds the fields under test
// and keeps the rest. A new case needs a row of the same name in registros.csv, or
// RecordsMatchTheLayoutTables fails. An empty QVariant() stands for a null field, which is
// different from leaving the base value in place.
std::vector<Caso> casos()
{
    return {
        {"header", HeaderUnibanco, {}, 1},
        {"ted_exemplo_do_controle", d01, ted},
        // A reference longer than its 15 places is cut to them.
        {"ted_referencia_longa", d01, Com(ted, {{"NUMERO_TITULO", "TRF-99999999999999/1"}})},
        {"ted_digito_duplo", d01, Com(ted, {{"DIGITO_CONTA_CORRENTE", "1X"}})},
        {"ted_banco_fora_do_cadastro", d01, Com(ted, {{"NOME_BANCO_FORNECEDOR", QVariant()}})},
        {"transferencia_sem_compensacao", d02,
         Com(ted, {{"TIPO", "T"}, {"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_BANCO_FORNECEDOR", 409},
                   {"CODIGO_COMPENSACAO", QVariant()}})},
        {"credito_unibanco_finalidade_5", d02, Com(ted, {{"CODIGO_BANCO_FORNECEDOR", 409}, {"FINALIDADE_DOC", "5"}})},
        {"oct_unibanco", d03,
         Com(ted, {{"CODIGO_BANCO_FORNECEDOR", 409}, {"NUMERO_TITULO_BANCO", "OC-001234"},
                   {"DATA_VENCIMENTO_ORIGINAL", "2025-03-17"}})},
        {"oct_outro_banco", d03, Com(ted, {{"NUMERO_TITULO_BANCO", "OC-001234"}})},
        {"titulo_do_banco", d30,
         {{"TIPO", "D"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 108}, {"NOSSO_NUMERO", "12345678901"},
          {"VALOR_DOCUMENTO", "980.00"}, {"VALOR_BRUTO", "985.00"}, {"VALOR_MORA", "5.00"}, {"DIAS_ATRASO", 5},
          {"DATA_VENCIMENTO_ORIGINAL", "2025-03-12"}}},
        {"titulo_outro_banco", d31,
         {{"TIPO", "D"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 109}, {"CODIGO_BANCO_FORNECEDOR", 237}, {"CODIGO_BANCO_BOLETO", 237},
          {"DIGITO_CODIGO_BARRA", "2"}, {"FATOR_VENCIMENTO", "1023"}, {"VALOR_DOCUMENTO", "845.90"},
          {"CAMPO_LIVRE", "3381abc01234567800123450é"}, {"NOSSO_NUMERO", "nn-00012345678"}, {"VALOR_BRUTO", "830.90"},
          {"ABATIMENTO", "15.00"}, {"CODIGO_AGENCIA_FORNECEDOR", "3381"}, {"CONTA_CORRENTE", "12345"},
          {"CODIGO_COMPENSACAO", "3"}, {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-17"},
          {"DATA_VENCIMENTO_ORIGINAL", "2025-03-17"}}},
        {"darf_simples_8_por_cento", d05,
         Com(tributo, {{"VALOR_BRUTO", "800.00"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", "10000.00"},
                       {"CODIGO_COMPENSACAO", "2"}})},
        {"darf_normal_cnpj", d06,
         Com(tributo, {{"TIPO_CONTRIBUINTE", "2"}, {"NUMERO_REFERENCIA_TRIBUTO", "123"}, {"CODIGO_COMPENSACAO", "1"},
                       {"MULTA", "2.50"}, {"VALOR_MORA", "3.75"}, {"EXERCICIO", "20250228"}})},
        {"darf_normal_cpf", d06, Com(tributo, {{"TIPO_CONTRIBUINTE", "1"}})},
        {"darf_normal_outro", d06, Com(tributo, {{"TIPO_CONTRIBUINTE", "3"}})},
        {"gps", d07,
         Com(tributo, {{"TIPO_DOCUMENTO", "1"}, {"CODIGO_RECEITA_TRIBUTO", "2100"}, {"EXERCICIO", "022025"},
                       {"VALOR_BRUTO", "4435.00"}, {"CODIGO_COMPENSACAO", "3"}})},
    };
}

// Renders one record the way the writer does: the item's amounts for the
// batch's payment date and the writer's clock.
QString renderiza(const RegistroUnibanco& registro, const QVariantMap& item, qint64 numero)
{
    // The context keeps a raw pointer to the item dataset, so these owners are locals that stay
    // alive until Renderiza has returned its text.
    auto param = parametro();
    auto pagamento = fixture::pagamento();
    // A dataset of exactly one row, even for the header case, whose item map is empty.
    auto itens = fixture::conjunto(colunas(), {item});
    ContextoUnibanco c;
    // Payer and payment data go in first, with the fixture's fixed clock instead of the real one,
    // so that date and time fields can be compared with constant expected values.
    PreparaContextoUnibanco(c, *param, *pagamento, fixture::agora());
    c.Item = itens.get();
    c.NumeroRegistro = numero;
    c.Detalhe = &registro;
    // The item's amounts are worked out from the context, so the item, record number and detail
    // are set before this call, and the rendering comes after it.
    ValoresDoItemUnibanco(c);
    return layout::Renderiza(registro, c);
}

TEST(Unibanco, EveryMethodOfTheFileHasItsDetailRecord)
{
    // Includes 04, which has no rendering case in this file; this lookup and the validation table
    // are where it is exercised.
    for (const char* m : {"01", "02", "03", "04", "05", "06", "07", "30", "31"})
        EXPECT_TRUE(DetalheUnibanco(QLatin1String(m))) << m;
    // The code must match exactly: no zero is added to "1", no blanks are trimmed from "01 " or "
    // 30", and an empty code finds nothing. The validation table relies on this when it expects "
    // 30" to be refused as a method.
    for (const char* m : {"1", "01 ", " 30", "45", ""})
        EXPECT_FALSE(DetalheUnibanco(QLatin1String(m))) << m;
}

TEST(Unibanco, RecordsMatchTheLayoutTables)
{
    const auto esperados = oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
    // Names of cases without an expected record. They are collected instead of stopping the loop,
    // so one run reports them together and still compares the other records.
    QStringList semOraculo;
    for (const Caso& caso : casos()) {
        const QString nome = QString::fromLatin1(caso.nome);
        if (!esperados.contains(nome)) {
            semOraculo << nome;
            continue;
        }
        oraculo::Confere(nome, renderiza(caso.registro(), caso.item, caso.numero), esperados[nome], 320);
    }
    EXPECT_TRUE(semOraculo.isEmpty()) << qPrintable(semOraculo.join(u' '));
    // With the check above, this closes the other direction: a row in registros.csv that no case
    // uses makes the sizes differ, so an expected record cannot be left untested unnoticed.
    EXPECT_EQ(esperados.size(), qsizetype(casos().size()));
}

// The expected numbers follow (a + v) * t. For the worked example, 23712340000056789 + 150000 =
// 23712340000206789, and times 7 that is 165986380001447523. A double holds integers exactly up to
// about 9.007e15, so going through floating point would change the last digits of such a number.
TEST(Unibanco, ControlNumberIsExactIntegerArithmetic)
{
    // The largest 18-digit value. With thirteen nines as amount and 9 as clearing code the result
    // is 9000089999999999982: it has 19 digits and must be refused, although it still fits a
    // signed 64-bit integer.
    const QString maior(18, u'9');
    // Around the 18-digit limit, 111111111111111110 * 9 = 999999999999999990 passes and
    // 111111111111111112 * 9 = 1000000000000000008 does not. The limit applies to the result: a
    // factor of 20 digits made mostly of leading zeros gives (12 + 3) * 2 = 30 and passes.
    // Clearing code 0 gives eighteen zeros, which is a valid result and not a refusal.
    struct {
        const char* nome;
        QString a, v, t;
        QString numero;  // empty: refused
    } casos[] = {
        {"exemplo", "023712340000056789", "0000000150000", "7", "165986380001447523"},
        {"zeros", QString(18, u'0'), QString(13, u'0'), "9", QString(18, u'0')},
        {"sem câmara", "023712340000056789", "0000000150000", "0", QString(18, u'0')},
        {"GPS: V vezes T", QString(18, u'0'), "0000000443500", "3", "000000000001330500"},
        {"maior de 18 dígitos", "111111111111111110", "0000000000000", "9", "999999999999999990"},
        {"19 dígitos", "111111111111111112", "0000000000000", "9", {}},
        {"maiores entradas", maior, QString(13, u'9'), "9", {}},
        {"fator de 20 dígitos", "00000000000000000012", "0000000000003", "2", "000000000000000030"},
        {"fator de 25 dígitos", "1000000000000000000000000", "0000000000000", "1", {}},
        {"favorecido com letra", "0000000000000ABC10", "0000000150000", "1", {}},
        {"câmara com letra", "023712340000056789", "0000000150000", "D", {}},
    };
    for (const auto& c : casos) {
        const TNumeroControle n = NumeroControleUnibanco(c.a, c.v, c.t);
        EXPECT_EQ(n.Numero, c.numero) << c.nome;
        // Number and problem exclude each other: a refusal leaves Numero empty and explains itself
        // in Problema, and an accepted input leaves Problema empty.
        EXPECT_EQ(n.Problema.isEmpty(), !c.numero.isEmpty()) << c.nome << ": " << qPrintable(n.Problema);
    }
    // The table checks just that a refusal has some text; this fixes the wording, including the
    // digit count of 19 worked out from the input.
    EXPECT_EQ(NumeroControleUnibanco(maior, QString(13, u'9'), "9").Problema,
              QStringLiteral("O número de controle do pagamento teria 19 dígitos e o arquivo do Unibanco aceita 18: "
                             "confira os dados do favorecido e o valor!"));
}

TEST(Unibanco, ValidationRulesOfTheWriter)
{
    // The description of the payment method is quoted inside the messages, so it is kept in one
    // place and reused when the expected texts are built.
    const QString descricao = QStringLiteral("Crédito em Conta Corrente do Unibanco");
    // Minimal title without a payment method. Each case adds its own method and the fields it
    // needs, so a field missing from the case is really missing from the item.
    const QVariantMap titulo{{"TIPO", "D"}, {"DESCRICAO_MODALIDADE", descricao}, {"VALOR_BRUTO", "10.00"}};
    // A complete bank slip whose check digit is correct. Modulo 11 over the other 43 digits, with
    // weights 2 to 9 from the right, sums to 658; the remainder is 9 and 11 - 9 = 2. With a
    // document value of 0 the sum falls to 517, the remainder is 0 and the digit becomes 1, which
    // is why that case changes both fields. Changing the amount, factor or free field here
    // requires a new digit.
    const QVariantMap boleto = Com(titulo, {{"MODALIDADE_PAGAMENTO", "31"}, {"NOSSO_NUMERO", "123"},
                                            {"CODIGO_BANCO_FORNECEDOR", 237}, {"CODIGO_BANCO_BOLETO", 237},
                                            {"DIGITO_CODIGO_BARRA", "2"}, {"FATOR_VENCIMENTO", "1023"},
                                            {"CAMPO_LIVRE", "3381090001234567800123450"}, {"VALOR_DOCUMENTO", "845.90"}});
    const QString banco = QStringLiteral("Para esta modalidade ") + descricao +
                          QStringLiteral(" o banco do favorecido deve ser 409-Unibanco!");
    const QString camara = QStringLiteral("Para esta modalidade ") + descricao +
                           QStringLiteral(" deve ser informado no campo \"Câmaras de Compensação\" a opção DOC ou TED!");
    // The numeric limits are tested on both sides. Agency "001234" fits its four positions once
    // the leading zeros are dropped, while "12345" does not. An amount of 100000000000.00 is
    // 10000000000000 in cents, 14 digits for 13 positions. For the 19-digit tax payment, the
    // reference gives the factor 999999999999999990, and adding 184320 and multiplying by 9 gives
    // 9000000000001658790.
    struct {
        const char* nome;
        QVariantMap item;
        // Messages expected for the item, where an empty list means it is accepted. One item can
        // break several rules: the empty method 31 slip is expected to report six missing fields
        // together, not just the first.
        QStringList mensagens;
    } casos[] = {
        {"02 de outro banco e TED especial",
         Com(titulo, {{"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_COMPENSACAO", "8"}}),
         {banco, camara}},
        {"02 do Unibanco por TED",
         Com(titulo, {{"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_BANCO_FORNECEDOR", 409}, {"CODIGO_COMPENSACAO", "07"}}),
         {}},
        {"02 sem câmara", Com(titulo, {{"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_BANCO_FORNECEDOR", 409}}), {camara}},
        // The DOC no longer runs: a credit at another bank goes as a TED.
        {"01 por TED", Com(titulo, {{"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_COMPENSACAO", "7"}}),
         {}},
        {"01 por TED especial",
         Com(titulo, {{"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_COMPENSACAO", "8"}}), {}},
        {"01 por DOC", Com(titulo, {{"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_COMPENSACAO", "5"}}),
         {"Modalidade 01 com câmara de compensação 5 (DOC): o DOC não é mais compensado e o banco devolveria o pagamento; "
          "escolha TED (7) na câmara de compensação!"}},
        {"01 sem câmara", Com(titulo, {{"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", 341}}),
         {"Modalidade 01 sem câmara de compensação: o pagamento iria sem o código da TED e o banco o devolveria; escolha "
          "TED (7) na câmara de compensação!"}},
        {"03 sem banco nem OC", Com(titulo, {{"MODALIDADE_PAGAMENTO", "03"}, {"NUMERO_TITULO_BANCO", " . "}}),
         {banco, "É necessário informar o N° da OC no campo \"N° titulo banco\" no cadastro de titulos à pagar!"}},
        {"04 de outro banco", Com(titulo, {{"MODALIDADE_PAGAMENTO", "04"}, {"CODIGO_BANCO_FORNECEDOR", 1}}), {banco}},
        {"30 sem nosso número nem campo livre", Com(titulo, {{"MODALIDADE_PAGAMENTO", "30"}}),
         {"É necessário informar o \"Nosso Número\" na modalidade de pagamento!",
          "É necessário informar o \"Campo Livre\"(25 posições) na modalidade de pagamento!"}},
        {"30 sem registro",
         Com(titulo, {{"MODALIDADE_PAGAMENTO", "30"}, {"NOSSO_NUMERO", "1"}, {"CAMPO_LIVRE", "5123"}}),
         {"Este boleto deve ser pago com a modalidade \"OCT / Cobrança Especial\" pois é uma cobrança sem registro!"}},
        {"31 completo", boleto, {}},
        {"31 completo com valor do documento 0", Com(boleto, {{"VALOR_DOCUMENTO", "0"}, {"DIGITO_CODIGO_BARRA", "1"}}), {}},
        {"31 com um dígito do código de barras trocado", Com(boleto, {{"DIGITO_CODIGO_BARRA", "3"}}),
         {"Código de barras do boleto 23793102300000845903381090001234567800123450 (CODIGO_BANCO, DIGITO_CODIGO_BARRA, "
          "FATOR_VENCIMENTO, VALOR_DOCUMENTO e CAMPO_LIVRE) com dígito verificador incorreto!"}},
        {"31 vazio",
         Com(titulo, {{"MODALIDADE_PAGAMENTO", "31"}, {"NOSSO_NUMERO", "."}}),
         {"É necessário informar o \"Nosso Número\" na modalidade de pagamento!",
          "É necessário informar o \"Código Banco Favorecido\" na modalidade de pagamento!",
          "É necessário informar o \"Dígito do Código de Barra\" na modalidade de pagamento!",
          "É necessário informar o \"Fator de Vencimento\" na modalidade de pagamento!",
          "É necessário informar o \"Campo Livre\" na modalidade de pagamento!",
          "É necessário informar o \"Valor Documento\" na modalidade de pagamento!"}},
        {"transferência 02 a outro banco sem regra de banco",
         {{"TIPO", "T"}, {"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_BANCO_FORNECEDOR", 1}, {"VALOR_BRUTO", "5.00"}}, {}},
        {"modalidade sem detalhe", Com(titulo, {{"MODALIDADE_PAGAMENTO", "45"}}),
         {"Modalidade de pagamento 45 não é aceita no arquivo do Unibanco!"}},
        {"modalidade com branco", Com(titulo, {{"MODALIDADE_PAGAMENTO", " 30"}}),
         {"Modalidade de pagamento  30 não é aceita no arquivo do Unibanco!"}},
        {"DARF Simples sem receita bruta", Com(tributo, {{"MODALIDADE_PAGAMENTO", "05"}}),
         {"Receita bruta acumulada não informada para o DARF Simples! (percentual da receita bruta, posições 46 a 50 do "
          "arquivo do Unibanco)"}},
        {"DARF Normal com referência não numérica",
         Com(tributo, {{"MODALIDADE_PAGAMENTO", "06"}, {"NUMERO_REFERENCIA_TRIBUTO", "12A"}, {"CODIGO_COMPENSACAO", "1"}}),
         {"O número de controle do pagamento não pode ser formado: \"0000000000000012A0\" (dados do favorecido) "
          "não é um número!"}},
        {"DARF Normal de 19 dígitos",
         Com(tributo, {{"MODALIDADE_PAGAMENTO", "06"}, {"NUMERO_REFERENCIA_TRIBUTO", "99999999999999999"},
                       {"CODIGO_COMPENSACAO", "9"}}),
         {"O número de controle do pagamento teria 19 dígitos e o arquivo do Unibanco aceita 18: confira os dados "
          "do favorecido e o valor!"}},
        {"campo livre de 26 caracteres", Com(boleto, {{"CAMPO_LIVRE", "33810900012345678001234501"}}),
         {"CAMPO_LIVRE \"33810900012345678001234501\" não cabe nas posições 144 a 168 do arquivo do Unibanco!"}},
        {"valor de 14 dígitos", Com(boleto, {{"VALOR_BRUTO", "100000000000.00"}}),
         {"valor do pagamento \"10000000000000\" não cabe nas posições 55 a 67 do arquivo do Unibanco!"}},
        // (the run's own rule refuses it, in one row of its own)
        {"valor negativo", Com(ted, {{"VALOR_BRUTO", "-2.00"}}), {}},
        {"período de apuração de 10 caracteres, nunca cortado",
         Com(tributo, {{"MODALIDADE_PAGAMENTO", "06"}, {"EXERCICIO", "2025022899"}, {"CODIGO_COMPENSACAO", "1"}}),
         {"EXERCICIO \"2025022899\" não cabe nas posições 129 a 136 do arquivo do Unibanco!"}},
        // Numbers and codes are never cut.
        {"agência de 5 dígitos", Com(ted, {{"CODIGO_AGENCIA_FORNECEDOR", "12345"}}),
         {"CODIGO_AGENCIA_FORNECEDOR \"12345\" não cabe nas posições 37 a 40 do arquivo do Unibanco!"}},
        {"agência com zeros a mais", Com(ted, {{"CODIGO_AGENCIA_FORNECEDOR", "001234"}}), {}},
        {"conta de 11 dígitos", Com(ted, {{"CONTA_CORRENTE", "12345678901"}}),
         {"CONTA_CORRENTE e DIGITO_CONTA_CORRENTE \"12345678901\" não cabe nas posições 41 a 50 do arquivo do Unibanco!"}},
        // The payer's own reference is a text, cut to its 15 places.
        {"número do título de 16 caracteres", Com(ted, {{"NUMERO_TITULO", "NF 7710/1-ABCDEF"}}), {}},
        {"chave de nota fiscal eletrônica", Com(ted, {{"NUMERO_TITULO", "NFE 352412123456780001955500/1"}}), {}},
        // A transfer carries "9" before its 14 digits: a title of 15 would
        // read as one.
        {"título de 14 dígitos", Com(ted, {{"SEQUENCIAL_ITEM_PAGAMENTO", 99999999999999LL}}), {}},
        {"título de 15 dígitos", Com(ted, {{"SEQUENCIAL_ITEM_PAGAMENTO", 100000000000000LL}}),
         {"O número 100000000000000 do item não cabe nas posições 68 a 82 do arquivo do Unibanco: com 15 dígitos seria "
          "lido como uma transferência!"}},
        {"transferência de 14 dígitos", Com(ted, {{"TIPO", "T"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 99999999999999LL}}), {}},
        {"transferência de 15 dígitos", Com(ted, {{"TIPO", "T"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 100000000000000LL}}),
         {"SEQUENCIAL_ITEM_PAGAMENTO \"9100000000000000\" não cabe nas posições 68 a 82 do arquivo do Unibanco!",
          "O número 100000000000000 da transferência não cabe nas posições 68 a 82 do arquivo do Unibanco: depois da "
          "marca \"9\" de transferência cabem 14 dígitos!"}},
    };
    // The writer is given raw pointers to these two datasets, so they are declared before it and
    // are destroyed after it.
    auto param = parametro();
    auto pagamento = fixture::pagamento();
    // One writer serves the whole table, so anything it carried over from one item to the next
    // would show up as a wrong message in a later case.
    TEscritorUnibanco escritor;
    escritor.Fontes(param.get(), pagamento.get(), fixture::agora());
    // The lambda turns each case into its own one-row dataset, so no batch total or neighbouring
    // item takes part in these rules.
    recusas::Confere(escritor, casos, [](const auto& c) { return fixture::conjunto(colunas(), {c.item}); });
}

// The batch's total is refused once, with the first item, by its amount.
TEST(Unibanco, ABatchWhoseTotalPassesThirteenDigitsIsRefusedOnce)
{
    // Each amount fits its 13 digits; their sum does not fit the trailer's.
    const QVariantMap grande = Com(ted, {{"VALOR_BRUTO", "60000000000.00"}, {"QTD_PAGAMENTOS", 3}});
    // The batches below have three rows, matching the QTD_PAGAMENTOS of 3 that each row carries.
    auto param = parametro();
    auto pagamento = fixture::pagamento();
    // The fitting batch adds up to 60000000020.00, or 6000000002000 in cents, which is 13 digits.
    // The refused one adds up to 120000000010.00, or 12000000001000 in cents, which is 14. Its
    // third item is small, so the limit is already passed at the second row, yet the message is
    // expected once for the whole batch.
    for (const auto& [nome, segundo, mensagens] :
         {std::tuple{"soma que cabe", Com(grande, {{"VALOR_BRUTO", "10.00"}}), QStringList()},
          std::tuple{"soma de 14 dígitos", grande,
                     QStringList{"O total do lote, 120000000010,00, não cabe nas posições 8 a 20 do trailer do arquivo do "
                                 "Unibanco: divida o lote!"}}}) {
        auto itens = fixture::conjunto(colunas(), {grande, segundo, Com(grande, {{"VALOR_BRUTO", "10.00"}})});
        TEscritorUnibanco escritor;
        escritor.Fontes(param.get(), pagamento.get(), fixture::agora());
        // Both passes use the same writer and must give the same messages. If the total were
        // carried over, the fitting batch would reach 120000000040.00 on the second pass and be
        // refused; if the refusal were remembered as already given, the other batch would lose its
        // message.
        for (int vez = 0; vez < 2; ++vez) {
            // A run after the reload checks it again.
            escritor.Lote(*itens);
            // Gathers the messages of the three rows into one list, so a refusal repeated on
            // another row makes the comparison fail.
            QStringList registradas;
            for (itens->First(); !itens->Eof(); itens->Next())
                registradas << recusas::Registradas(escritor, *itens);
            EXPECT_EQ(registradas, mensagens) << nome << " " << vez;
        }
    }
}

// The frame of a whole file written from memory.
struct Arquivo {
    // These two members outlive the constructor and are what the tests inspect: the lines in
    // memory and the counters of the run. The datasets are locals, needed just while the file is
    // being written.
    TSaidaMemoria saida;
    TRemessaEstado estado;
    explicit Arquivo(const std::vector<QVariantMap>& linhas)
    {
        auto param = parametro();
        auto pagamento = fixture::pagamento();
        // A copy, because each row must also carry the number of payments in the batch. Taking it
        // from the size of the list keeps it in step with the rows, so the tests need not state
        // it.
        std::vector<QVariantMap> comTotais = linhas;
        for (QVariantMap& l : comTotais)
            l["QTD_PAGAMENTOS"] = qlonglong(linhas.size());
        auto itens = fixture::conjunto(colunas(), comTotais);
        EscreveArquivoUnibanco(saida, estado, *param, *pagamento, *itens, fixture::agora());
    }
    // Takes positions as the layout gives them, counted from 1 with both ends included, while the
    // record index counts from 0 with the header at 0. campo(4, 8, 20) reads 13 characters from
    // offset 7 of the fifth line. The index is not checked, so the record must exist.
    QString campo(int registro, int inicio, int fim) const { return saida.Registros[registro].mid(inicio - 1, fim - inicio + 1); }
};

// A TED credit that differs from ted in number and amount alone. The amount is passed as decimal
// text, so a value such as 30.05 does not go through a double.
QVariantMap credito(qlonglong item, const char* valor)
{
    return Com(ted, {{"SEQUENCIAL_ITEM_PAGAMENTO", item}, {"VALOR_BRUTO", valor}});
}

TEST(Unibanco, ATransferCarriesTheMarkNineBeforeItsFourteenDigits)
{
    // Positions 68-82 are numeric: the return reader tells a transfer by its
    // leading "9", a title keeps its number zero-filled as before.
    Arquivo a({credito(101, "10.00"), Com(credito(77, "20.00"), {{"TIPO", "T"}}),
               Com(credito(99999999999999LL, "30.00"), {{"TIPO", "T"}})});
    EXPECT_EQ(a.campo(1, 68, 82), QStringLiteral("000000000000101"));
    // Item 77 becomes "9" followed by 77 filled to 14 digits. The largest transfer, checked next,
    // is therefore fifteen nines, while a title of at most 14 digits always starts with 0; that is
    // what keeps the two apart.
    EXPECT_EQ(a.campo(2, 68, 82), QStringLiteral("900000000000077"));
    EXPECT_EQ(a.campo(3, 68, 82), QStringLiteral("999999999999999"));
    for (const QString& l : a.saida.Registros)
        EXPECT_EQ(l.size(), 320);
}

TEST(Unibanco, ThreeCreditsGiveFiveNumberedLines)
{
    Arquivo a({credito(1, "10.00"), credito(2, "20.00"), credito(3, "30.05")});
    ASSERT_EQ(a.saida.Registros.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.saida.Registros[i].size(), 320) << i;
        // Numbering starts at 1 with the header and runs without a gap through the trailer, filled
        // with zeros to six digits.
        EXPECT_EQ(a.campo(i, 315, 320), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'))) << i;
    }
    EXPECT_EQ(a.campo(4, 1, 1), QStringLiteral("9"));
    // The trailer holds two different counts: here the three payments, and in positions 21 to 26
    // all five lines, header and trailer included.
    EXPECT_EQ(a.campo(4, 2, 7), QStringLiteral("000003"));
    // The total in cents without a separator: 10.00 + 20.00 + 30.05 = 60.05, written as 6005
    // filled to 13 digits.
    EXPECT_EQ(a.campo(4, 8, 20), QStringLiteral("0000000006005"));
    EXPECT_EQ(a.campo(4, 21, 26), QStringLiteral("000005"));
    // The run's counters split the same five lines: three payments, two control lines (header and
    // trailer), and the sum of both. QtdeDetalhesRemessa is that sum, not the number of detail
    // records.
    EXPECT_EQ(a.estado.QtdeRegistrosRemessa, 3);
    EXPECT_EQ(a.estado.QtdeRegistrosControleRemessa, 2);
    EXPECT_EQ(a.estado.QtdeDetalhesRemessa, 5);
    EXPECT_EQ(a.estado.ValorGeradoRemessa, Currency::fromString("60.05"));
}

using arquivo_teste::GravaArquivo;

TEST(Unibanco, TrailerIsCheckedAgainstTheLines)
{
    // A title paid by method 30 is added to the two credits because its record keeps the amount in
    // other positions, from 142 instead of from 55. The trailer check has to read each kind of
    // detail in its own place to reach the total of 37.00.
    const QVariantMap titulo30{{"TIPO", "D"},         {"MODALIDADE_PAGAMENTO", "30"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 4},
                               {"NOSSO_NUMERO", "1"}, {"VALOR_DOCUMENTO", "7.00"},    {"VALOR_BRUTO", "7.00"}};
    Arquivo a({credito(1, "10.00"), credito(2, "20.00"), titulo30});
    const QStringList bom = a.saida.Registros;  // header, 01, 01, 30, trailer
    // Returns a copy of the good file with one field overwritten. The line index counts from 0 and
    // the position from 1, and as many characters are replaced as the text has, so the line keeps
    // its 320 characters and the altered value is the sole difference.
    auto troca = [&](int linha, int inicio, const QString& texto) {
        QStringList l = bom;
        l[linha].replace(inicio - 1, texto.size(), texto);
        return l;
    };
    const QString trailer = QStringLiteral(
        "Os totais do registro Trailler(linha %1) não conferem com os registros do arquivo! Tente gerá-lo novamente!");
    QTemporaryDir dir;
    // Each altered total is one cent or one unit away from the right one: 3701 against 3700, 4
    // payments against 3, number 6 against 5. Swapping two credits leaves every total correct, so
    // just the numbering can reveal it. Removing a line breaks both, and the expected result shows
    // that the first misnumbered line is reported alone, before any totals.
    struct {
        const char* nome;
        QStringList linhas;
        QString mensagem;  // empty: passes
    } casos[] = {
        {"arquivo como gravado", bom, {}},
        {"valor de um detalhe tipo 2 alterado", troca(1, 55, "0000000001001"), trailer.arg(5)},
        {"valor do detalhe tipo 1 alterado", troca(3, 142, "0000000000701"), trailer.arg(5)},
        {"quantidade de pagamentos errada", troca(4, 2, "000004"), trailer.arg(5)},
        {"total errado", troca(4, 8, "0000000003701"), trailer.arg(5)},
        {"número do trailer errado", troca(4, 21, "000006"), trailer.arg(5)},
        {"detalhe fora de ordem", [&] { QStringList l = bom; l.swapItemsAt(1, 2); return l; }(),
         QStringLiteral("O registro da linha 2 não tem o número 2 nas posições 315 a 320! Tente gerá-lo novamente!")},
        {"detalhe a menos", [&] { QStringList l = bom; l.removeAt(2); return l; }(),
         QStringLiteral("O registro da linha 3 não tem o número 3 nas posições 315 a 320! Tente gerá-lo novamente!")},
    };
    // No sources are given to this writer: the check works from the file's own lines, without the
    // payment datasets.
    TEscritorUnibanco escritor;
    for (const auto& c : casos) {
        // The lines go through a real file in the temporary directory, so this also covers reading
        // them back from disk.
        const QStringList m = escritor.VerificaArquivo(GravaArquivo(dir, c.linhas));
        EXPECT_EQ(m, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem}) << c.nome;
    }
}

}  // namespace

// The Banco do Brasil records against the bank's layout tables: every table
// covers its 240 positions, and the values at their positions (data/registros.csv,
// written from the tables) for the cases the layouts call out.
#include "remittance/support/ArquivoTeste.h"
#include "remittance/support/ItensRemessa.h"
#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"
#include "remittance/support/RegistrosCnab240.h"
#include "remittance/support/VerificacaoTrailers.h"

#include "platform/app/Cp1252.h"
#include "remittance/cnab240/Cnab240Brasil.h"
#include "remittance/layout/FatorVencimento.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"
#include "remittance/layout/PlanoRegistro.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include "QtPrinters.h"

namespace {

using namespace cnab240_brasil;
// A record of the bank's tables as a plain function, for the tables of cases.
template <TabelaCnab240 Nome>
const RegistroCnab240& tabela()
{
    // The table is chosen at compile time, so each instantiation is a function without arguments
    // that fits the pointer Caso::registro. It hands on the reference that Tabelas() gives.
    return Tabelas()[Nome];
}

// One record to render and the inputs it is rendered from. The cases fill it by position, so the
// order of the fields matters to the list below: a new field goes last, with a default, or the
// entries shift. An entry that stops after item is rendered as service 20, method 01, lote 1, with
// no adjustment.
struct Caso {
    // Key of the expected values in registros.csv. It must be distinct: two cases under one name
    // would share one key and upset the count that closes RecordsMatchTheLayoutTables.
    const char* nome;
    // A function rather than a reference, so the table is looked up when the test renders the case
    // and not when the list is built.
    const RegistroCnab240& (*registro)();
    QVariantMap item;
    QString servico = QStringLiteral("20");
    QString metodo = QStringLiteral("01");
    int numeroLote = 1;
    // Sets what a record takes from the frame around it and not from the item: counts, totals, or
    // its own number in the lote. Left empty where the case needs none of these.
    std::function<void(ContextoCnab240&)> ajuste = {};
};

// Renders one record the way the writer does, the item's amounts worked out
// by Banco do Brasil's rule itself rather than taken from the writer's table.
QString renderiza(const RegistroCnab240& registro, const QVariantMap& item, const QString& servico, const QString& metodo,
                  int numeroLote, const std::function<void(ContextoCnab240&)>& ajuste)
{
    // The gross amount goes in as it stands in the item; the other amounts come from
    // ValoresItemBrasil, which is given both the payment date and the date of the run.
    const auto valores = [](ContextoCnab240& c) {
        c.ValorPagamento = c.Item->FieldByName(QStringLiteral("VALOR_BRUTO"))->AsCurrency();
        c.Valores = ValoresItemBrasil(*c.Item, c.Pagamento->FieldByName(QStringLiteral("DATA_PAGAMENTO"))->AsDateTime(),
                                      c.Agora.date());
    };
    // The lambda states its return type because a deduced one would drop the reference and return
    // a copy of the table.
    return fixture::Renderiza([&]() -> const RegistroCnab240& { return registro; }, fixture::parametro(), fixture::itens({item}),
                              servico, metodo, numeroLote, valores, ajuste);
}

// SegmentoA is asked by method, and the method chosen here is separate from the one in Caso, which
// goes to the renderer. The savings case uses both: it renders the table of 01 while its own
// method is 05.
const RegistroCnab240& segA() { return SegmentoA(QStringLiteral("01")); }
const RegistroCnab240& segADoc() { return SegmentoA(QStringLiteral("03")); }
const RegistroCnab240& segAOrdem() { return SegmentoA(QStringLiteral("10")); }
// SegmentoN is also asked by method, but its result is dereferenced, so these helpers may name
// only methods that have a tax record: 16, 17, 18, 21 and 22.
const RegistroCnab240& darf() { return *Tabelas().SegmentoN(QStringLiteral("16")); }
const RegistroCnab240& gps() { return *Tabelas().SegmentoN(QStringLiteral("17")); }
const RegistroCnab240& darfSimples() { return *Tabelas().SegmentoN(QStringLiteral("18")); }
const RegistroCnab240& darj() { return *Tabelas().SegmentoN(QStringLiteral("21")); }
const RegistroCnab240& gare() { return *Tabelas().SegmentoN(QStringLiteral("22")); }

// Base credit that the segment A cases, the frame tests and the refusals vary through com. A value
// changed here moves the expected ones with it, for instance the 101 that
// PayeeDocumentAndTransferMark looks for. It has no FINALIDADE_DOC, which the tests of refusals
// have to add.
const QVariantMap contaBB{{"TIPO", "D"},
                          {"CODIGO_BANCO_FORNECEDOR", 1},
                          {"CODIGO_COMPENSACAO", "018"},
                          {"VALOR_BRUTO", "7000.00"},
                          {"MODALIDADE_PAGAMENTO", "01"},
                          {"CODIGO_AGENCIA_FORNECEDOR", "452"},
                          {"DIGITO_AGENCIA_FORNECEDOR", "3"},
                          {"CONTA_CORRENTE", "103347"},
                          {"DIGITO_CONTA_CORRENTE", "0"},
                          {"RAZAO_SOCIAL_FAVORECIDO", "Distribuidora Paraná de Aço Ltda"},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", 101}};

using fixture::com;

// Base boleto with a document value of zero and neither check digit nor due date factor, which is
// what segJ_codigo_reconstruido renders unchanged. The cases that stand for a code already read
// add those columns. Its due date, 2000-07-03, is the day of factor 1000, and the free field has
// its full 25 characters.
const QVariantMap boleto{{"TIPO", "D"},
                         {"MODALIDADE_PAGAMENTO", "31"},
                         {"CODIGO_BANCO_FORNECEDOR", 237},
                         {"CODIGO_BANCO_BOLETO", 237},
                         {"VALOR_DOCUMENTO", "0"},
                         {"DATA_VENCIMENTO_SEM_FORMATO", "2000-07-03"},
                         {"DATA_VENCIMENTO_ORIGINAL", "2000-07-03"},
                         {"VALOR_BRUTO", "150.00"},
                         {"CAMPO_LIVRE", "3381090001234567800123450"},
                         {"CODIGO_INDICE", 9}};

// Base tax item: the segment N cases change only what sets one tax apart from another. The method
// and service are not in it, since rendering takes them from Caso; a refusal case has to put both
// in the item.
const QVariantMap tributo{{"TIPO", "D"},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", 107},
                          {"NOME_CONTRIBUINTE", "Comércio de Ferragens Exemplo Ltda"},
                          {"CODIGO_RECEITA_TRIBUTO", "0561"},
                          {"TIPO_CONTRIBUINTE", "01"},
                          {"ID_CONTRIBUINTE", "11.222.333/0001-81"},
                          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-20"},
                          {"DATA_VENCIMENTO_ORIGINAL", "2025-03-20"},
                          {"MULTA", "2.50"},
                          {"VALOR_MORA", "3.75"},
                          {"VALOR_BRUTO", "500.00"}};

// Builds the whole list anew on each call. A case added here needs its rows in registros.csv under
// the same name, and rows added there need a case here, or the test fails.
std::vector<Caso> casos()
{
    return {
        {"header_arquivo", tabela<TabelaCnab240::HeaderArquivo>, {}},
        {"header_lote", tabela<TabelaCnab240::HeaderLote>, {}},
        {"trailer_lote_boletos", tabela<TabelaCnab240::TrailerLote>, {}, "98", "31", 7,
         [](ContextoCnab240& c) {
             // No lote is written in these cases, so the counters that writing would have left in
             // the context are set by hand.
             c.QtdeRegistrosLote = 6;
             c.TotalLote = Currency::fromString(QStringLiteral("1143.35"));
         }},
        {"trailer_lote_creditos", tabela<TabelaCnab240::TrailerLote>, {}, "20", "01", 1, [](ContextoCnab240& c) { c.QtdeRegistrosLote = 2; }},
        {"trailer_arquivo", tabela<TabelaCnab240::TrailerArquivo>, {}, "20", "01", 1,
         [](ContextoCnab240& c) {
             // The number of lotes is a text while the number of records is an integer. The case
             // trailer_arquivo_sem_lote, further down, leaves the text unset, as for a file in
             // which no lote was written.
             c.QtdeLotes = QStringLiteral("7");
             c.QtdeRegistrosArquivo = 31;
         }},
        {"trailer_arquivo_sem_lote", tabela<TabelaCnab240::TrailerArquivo>, {}, "20", "01", 1, [](ContextoCnab240& c) { c.QtdeRegistrosArquivo = 1; }},
        {"segA_banco_do_brasil", segA, contaBB},
        {"segA_ted_abaixo_de_5000", segADoc,
         com(contaBB, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_AGENCIA_FORNECEDOR", "445"},
                       {"DIGITO_AGENCIA_FORNECEDOR", "9"}, {"MODALIDADE_PAGAMENTO", "03"}, {"VALOR_BRUTO", "4999.99"}}),
         "20", "03"},
        {"segA_ted_5000", segADoc,
         com(contaBB, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"MODALIDADE_PAGAMENTO", "03"}, {"VALOR_BRUTO", "5000.00"}}), "20", "03"},
        {"segA_camara_como_gravada", segADoc,
         com(contaBB, {{"CODIGO_BANCO_FORNECEDOR", 237}, {"CODIGO_COMPENSACAO", "888"}, {"MODALIDADE_PAGAMENTO", "03"},
                       {"VALOR_BRUTO", "1000.00"}}),
         "20", "03"},
        {"segA_transferencia_03", segADoc,
         com(contaBB, {{"TIPO", "T"}, {"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_COMPENSACAO", QVariant()},
                       {"MODALIDADE_PAGAMENTO", "03"}}),
         "20", "03"},
        {"segA_poupanca_outro_banco", segA,
         com(contaBB, {{"CODIGO_BANCO_FORNECEDOR", 237}, {"MODALIDADE_PAGAMENTO", "05"}, {"VALOR_BRUTO", "9000.00"}}), "30", "05"},
        {"segA_ordem_de_pagamento", segAOrdem,
         com(contaBB, {{"MODALIDADE_PAGAMENTO", "10"}, {"RAZAO_SOCIAL_FAVORECIDO", "João Antônio Ribeiro"},
                       {"SEQUENCIAL_ITEM_PAGAMENTO", 202}}),
         "20", "10"},
        {"segA_digito_duplo", segA, com(contaBB, {{"DIGITO_CONTA_CORRENTE", " 5x "}})},
        {"segB_endereco_e_valores", tabela<TabelaCnab240::SegmentoB>,
         {{"TIPO", "D"},
          {"TIPO_PESSOA_FAVORECIDO", "F"},
          {"CNPJ_FAVORECIDO", "529.982.247-25"},
          {"ENDERECO_FORNECEDOR", "Rua São João 45"},
          {"BAIRRO_FORNECEDOR", "Vila Nova"},
          {"CIDADE_FORNECEDOR", "Uberlândia"},
          {"CEP_FORNECEDOR", "38.400-120"},
          {"UF_FORNECEDOR", "mg"},
          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-17"},
          {"DATA_VENCIMENTO_ORIGINAL", "2025-03-17"},
          {"VALOR_BRUTO", "995.00"},
          {"ABATIMENTO", "10.00"},
          {"DATA_DESCONTO1", "2025-03-20"},
          {"TIPO_DESCONTO", "V"},
          {"DESCONTO", "5.00"}},
         "20", "01", 1, [](ContextoCnab240& c) { c.NumeroRegistro = 2; }},
        {"segB_sem_cep_nem_tipo", tabela<TabelaCnab240::SegmentoB>, {{"TIPO", "D"}, {"VALOR_BRUTO", "10.00"}}},
        {"segJ_codigo_lido", tabela<TabelaCnab240::SegmentoJ>,
         com(boleto, {{"VALOR_DOCUMENTO", "150.00"}, {"CODIGO_BANCO_BOLETO", 1}, {"DIGITO_CODIGO_BARRA", "7"},
                      {"FATOR_VENCIMENTO", "1234"}, {"CAMPO_LIVRE", "1234567890123456789012345"}}),
         "98", "31"},
        {"segJ_codigo_reconstruido", tabela<TabelaCnab240::SegmentoJ>, boleto, "98", "31"},
        {"segJ_fator_apos_2025", tabela<TabelaCnab240::SegmentoJ>,
         com(boleto, {{"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-20"}, {"VALOR_BRUTO", "312.45"},
                      {"CAMPO_LIVRE", "3381090009876543200123450"}}),
         "98", "31"},
        {"segJ_fator_inicio", tabela<TabelaCnab240::SegmentoJ>, com(boleto, {{"DATA_VENCIMENTO_SEM_FORMATO", "1997-10-07"}}), "98", "31"},
        {"segJ_fator_9999", tabela<TabelaCnab240::SegmentoJ>, com(boleto, {{"DATA_VENCIMENTO_SEM_FORMATO", "2025-02-21"}}), "98", "31"},
        {"segJ_valores", tabela<TabelaCnab240::SegmentoJ>,
         com(boleto, {{"VALOR_DOCUMENTO", "1000.00"}, {"DIGITO_CODIGO_BARRA", "3"}, {"FATOR_VENCIMENTO", "1023"},
                      {"VALOR_BRUTO", "995.00"}, {"ABATIMENTO", "10.00"}, {"MULTA", "5.00"},
                      {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"},
                      {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-17"}, {"DATA_VENCIMENTO_ORIGINAL", "2025-03-17"},
                      {"SEQUENCIAL_ITEM_PAGAMENTO", 103}, {"NOSSO_NUMERO", "00012345678"}}),
         "98", "31"},
        {"segJ_campo_livre_minusculo", tabela<TabelaCnab240::SegmentoJ>,
         com(boleto, {{"VALOR_DOCUMENTO", "100.00"}, {"FATOR_VENCIMENTO", "1023"}, {"DIGITO_CODIGO_BARRA", "1"},
                      {"CAMPO_LIVRE", "3381abcdéfghij12345678901"}}),
         "98", "31"},
        {"segJ52_sem_pagador", tabela<TabelaCnab240::SegmentoJ52>,
         {{"TIPO", "D"},
          {"TIPO_PESSOA_FAVORECIDO", "J"},
          {"CNPJ_FAVORECIDO", "60.812.345/0001-71"},
          {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"}},
         "98", "31", 7, [](ContextoCnab240& c) { c.NumeroRegistro = 2; }},
        {"segO_conta", tabela<TabelaCnab240::SegmentoO>,
         {{"TIPO", "D"},
          {"CODIGO_BARRA_BOLETO", "83670000002893700190000123456789012345678901"},
          {"RAZAO_SOCIAL_FAVORECIDO", "Companhia Paulista de Força e Luz"},
          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-18"},
          {"VALOR_BRUTO", "289.37"},
          {"SEQUENCIAL_ITEM_PAGAMENTO", 105}},
         "98", "11", 6},
        {"segW_fgts", tabela<TabelaCnab240::SegmentoW>,
         {{"TIPO", "D"},
          {"CODIGO_RECEITA_TRIBUTO", "0115"},
          {"TIPO_CONTRIBUINTE", "01"},
          {"ID_CONTRIBUINTE", "11.222.333/0001-81"},
          {"ID_FGTS", "0011222333000181"},
          {"NUMERO_LACRE_CONECT_SOCIAL", "123456789"},
          {"DIGITO_LACRE_CONECT_SOCIAL", "07"}},
         "22", "11", 3, [](ContextoCnab240& c) { c.NumeroRegistro = 2; }},
        {"segN_darf", darf,
         com(tributo, {{"VALOR_BRUTO", "1843.20"}, {"EXERCICIO", "28022025"}, {"NUMERO_REFERENCIA_TRIBUTO", ""}}), "22", "16"},
        {"segN_gps", gps,
         com(tributo, {{"CODIGO_RECEITA_TRIBUTO", "2100"}, {"EXERCICIO", "022025"}, {"VALOR_BRUTO", "4435.00"},
                       {"VALOR_OUTRAS_ENTIDADES", "315.00"}}),
         "22", "17"},
        {"segN_darf_simples", darfSimples,
         com(tributo, {{"VALOR_BRUTO", "450.00"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", "10000.00"}}), "22", "18"},
        {"segN_darj", darj,
         com(tributo, {{"CODIGO_RECEITA_TRIBUTO", "123"}, {"TIPO_CONTRIBUINTE", "02"}, {"ID_CONTRIBUINTE", "123.456.789-09"},
                       {"INSCRICAO_ESTADUAL_TRIBUTO", "12.345.678"}, {"NUMERO_TITULO", "DARJ-2025/0001"},
                       {"EXERCICIO", "032025"}}),
         "22", "21"},
        {"segN_gare", gare,
         com(tributo, {{"INSCRICAO_ESTADUAL_TRIBUTO", "110.042.490.114"}, {"EXERCICIO", "202503"},
                       {"NUMERO_PARCELA_NOTIFICACAO", "12"}}),
         "22", "22"},
    };
}

// Gives the expected values grouped by case name. The path is joined by the preprocessor, so
// ZORVA_TESTDATA_DIR has to be defined as a string literal.
QMap<QString, std::vector<oraculo::Esperado>> oraculos()
{
    return oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
}

// Checks the list and the CSV in both directions: a case without expected values is named, and
// expected values without a case show up in the count at the end.
TEST(Cnab240Brasil, RecordsMatchTheLayoutTables)
{
    const auto esperados = oraculos();
    // Names are gathered and reported together, so one missing entry doesn't stop the remaining
    // cases from being compared.
    QStringList semOraculo;
    for (const Caso& caso : casos()) {
        const QString nome = QString::fromLatin1(caso.nome);
        // The test for the key comes first because operator[] on a const QMap returns an empty
        // value for a missing one, and an empty list of expectations would leave nothing to
        // compare.
        if (!esperados.contains(nome)) {
            semOraculo << nome;
            continue;
        }
        oraculo::Confere(nome, renderiza(caso.registro(), caso.item, caso.servico, caso.metodo, caso.numeroLote, caso.ajuste),
                         esperados[nome], 240);
    }
    EXPECT_TRUE(semOraculo.isEmpty()) << qPrintable(semOraculo.join(u' '));
    // With every case found and the names distinct, equal sizes mean that no entry of the CSV is
    // left over. One orphan entry would make the left side larger by one.
    EXPECT_EQ(esperados.size(), qsizetype(casos().size()));
}

// Rendering does not check widths: it is the writer's validation, tested in
// NumbersThatDoNotFitOrAreNotNumbersAreRefused, that turns such items away. Here one digit too
// many gives 240 + 1 = 241 characters, so the excess stays visible in the length of the line.
TEST(Cnab240Brasil, AValueLongerThanItsFieldWidensTheLineInsteadOfBeingCut)
{
    // An account of 13 digits in a field of 12, a boleto bank code of four digits.
    EXPECT_EQ(renderiza(segA(), com(contaBB, {{"CONTA_CORRENTE", "1234567890123"}}), "20", "01", 1, {}).size(), 241);
    // Cut to three digits, 2370 would read as 237, which is a plausible bank code, and nothing in
    // the line would show the mistake.
    EXPECT_EQ(renderiza(Tabelas()[TabelaCnab240::SegmentoJ], com(boleto, {{"CODIGO_BANCO_BOLETO", 2370}}), "98", "31", 1, {}).size(), 241);
}

// The factor counts the days from 1997-10-07, which is 0, up to 9999 on 2025-02-21. The next day
// it starts again at 1000, not at 0, so a cycle after the first has 9,000 values and ends on
// 2049-10-13.
TEST(Cnab240Brasil, DueDateFactorFollowsTheFebrabanRestart)
{
    // The dates sit on both sides of each restart. Inside the second cycle, 2025-03-20 is 26 days
    // after 2025-02-22, hence 1000 + 26 = 1026. The local name hides the function casos() in this
    // test.
    struct {
        QDate data;
        int fator;
    } casos[] = {{{1997, 10, 7}, 0},      {{2000, 7, 3}, 1000},   {{2025, 2, 21}, 9999},
                 {{2025, 2, 22}, 1000},   {{2025, 3, 20}, 1026},  {{2049, 10, 13}, 9999},
                 {{2049, 10, 14}, 1000}};
    for (const auto& c : casos)
        EXPECT_EQ(FatorVencimento(c.data), c.fator) << qPrintable(c.data.toString(Qt::ISODate));
    // 86 days after the base date, padded to the four digits the barcode gives the factor.
    EXPECT_EQ(TextoFatorVencimento(QDate(1998, 1, 1)), QStringLiteral("0086"));
    // An unset date throws instead of giving 0, which is a real factor, the one of the base date.
    EXPECT_THROW(FatorVencimento(QDate()), EConvertError);
    // The day before the base date would come out as -1, so it is refused too.
    EXPECT_THROW(FatorVencimento(QDate(1997, 10, 6)), EConvertError);
}

TEST(Cnab240Brasil, SmallRoutinesOfTheLayout)
{
    EXPECT_EQ(SomenteLetrasNumeros(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
    // Accented letters are dropped, not turned into plain ones: the ç and the ã of "Ação"
    // disappear and "Ao" is left. Upper and lower case are kept.
    EXPECT_EQ(SomenteLetrasNumeros(QStringLiteral("Ação 12-b")), QStringLiteral("Ao12b"));
    EXPECT_EQ(SomenteLetrasNumeros(QString()), QString());
    // The result is a percentage with two implied decimals in seven digits: 450.00 of 10000.00 is
    // 4.50%, written 0000450. The rounding happens at the hundredth of a percent, and a tie goes
    // to the even digit: 0.5 gives 0 and 1.5 gives 2, where rounding halves up would give 1 and 2.
    struct {
        const char* pagamento;
        const char* receita;
        const char* esperado;
    } percentuais[] = {{"450.00", "10000.00", "0000450"},
                       {"0.05", "1000.00", "0000000"},   // 0.5: to the even neighbour
                       {"0.15", "1000.00", "0000002"},   // 1.5
                       {"1.00", "30000.00", "0000000"}};
    for (const auto& p : percentuais)
        EXPECT_EQ(PercentualReceitaBruta(Currency::fromString(p.pagamento), Currency::fromString(p.receita)),
                  QString::fromLatin1(p.esperado))
            << p.pagamento;
    // A revenue of zero has no percentage and throws. The writer refuses a DARF Simples without
    // revenue beforehand, as ValidationRulesOfTheWriter shows, so a run reports a message about
    // the item instead.
    EXPECT_THROW(PercentualReceitaBruta(Currency::fromString("1.00"), Currency()), EConvertError);
}

// The frame: numbering, counts and totals of lotes and of the file.
struct Quadro : fixture::QuadroCnab240 {
    // Binds the shared frame to this bank. The tests write through arquivo, read the lines back
    // from saida.Registros and the running totals from estado. campo takes a line counted from 0
    // and then the first and last positions counted from 1, both included, as the layout tables
    // give them.
    Quadro() : QuadroCnab240(BancoBrasil()) {}
};

// Item number and amount are what the frame tests vary; the rest of the credit stays that of
// contaBB.
QVariantMap credito(int item, const char* valor)
{
    return com(contaBB, {{"SEQUENCIAL_ITEM_PAGAMENTO", item}, {"VALOR_BRUTO", valor}});
}

// Follows one lote from its header to the file trailer. EscreveLote comes before EscreveTrailer
// because the trailer reports the records counted up to then.
TEST(Cnab240Brasil, ThreeCreditsMakeOneLoteOfSixDetailRecords)
{
    Quadro q;
    auto lote = fixture::lote("20", "01", 1, 1);
    auto itens = fixture::itens({credito(1, "10.00"), credito(2, "20.00"), credito(3, "30.05")});
    q.arquivo.EscreveLote(*lote, *itens);
    q.arquivo.EscreveTrailer(lote.get());
    ASSERT_EQ(q.saida.Registros.size(), 10);
    const QString segmentos = QStringLiteral("ABABAB");
    for (int i = 0; i < 6; ++i) {
        // The number runs on through the A and the B of an item and into the next item; it doesn't
        // restart for each credit.
        EXPECT_EQ(q.campo(2 + i, 9, 13), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'))) << i;
        EXPECT_EQ(q.campo(2 + i, 14, 14), segmentos.mid(i, 1)) << i;
    }
    // The lote counts its own header and trailer: 6 + 2 = 8.
    EXPECT_EQ(q.campo(8, 18, 23), QStringLiteral("000008"));
    // 10.00 + 20.00 + 30.05 = 60.05, written in cents. Each credit enters once, although it has
    // two records.
    EXPECT_EQ(q.campo(8, 24, 41), QStringLiteral("000000000000006005"));
    EXPECT_EQ(q.campo(9, 18, 23), QStringLiteral("000001"));
    // The file trailer counts itself and the file header as well: 8 + 2 = 10.
    EXPECT_EQ(q.campo(9, 24, 29), QStringLiteral("000010"));
    EXPECT_EQ(q.estado.QtdeRegistrosRemessa, 10);
    // The control records are the two headers and the two trailers; with the 6 details they make
    // up the 10 of QtdeRegistrosRemessa.
    EXPECT_EQ(q.estado.QtdeRegistrosControleRemessa, 4);
    EXPECT_EQ(q.estado.QtdeDetalhesRemessa, 6);
    EXPECT_EQ(q.estado.ValorGeradoRemessa, Currency::fromString("60.05"));
}

// The W takes a number of its own in the lote, so the bill after it moves from 2 to 3.
TEST(Cnab240Brasil, FgtsBillGetsItsSegmentWNumberedAfterTheO)
{
    Quadro q;
    auto lote = fixture::lote("22", "11", 1, 2);
    const QVariantMap conta{{"TIPO", "D"}, {"VALOR_BRUTO", "100.00"}, {"CODIGO_BARRA_BOLETO", "8"}};
    // Only the first bill has PAGAMENTO_FGTS; the second leaves the column out and must get no W.
    auto itens = fixture::itens({com(conta, {{"PAGAMENTO_FGTS", 1}}), conta});
    q.arquivo.EscreveLote(*lote, *itens);
    // Two headers, O, W, O and the lote trailer. EscreveTrailer isn't called, so there is no file
    // trailer among them.
    ASSERT_EQ(q.saida.Registros.size(), 6);
    EXPECT_EQ(q.campo(2, 9, 14), QStringLiteral("00001O"));
    EXPECT_EQ(q.campo(3, 9, 14), QStringLiteral("00002W"));
    EXPECT_EQ(q.campo(4, 9, 14), QStringLiteral("00003O"));
    // Three details plus the header and trailer of the lote; the W counts like the others.
    EXPECT_EQ(q.campo(5, 18, 23), QStringLiteral("000005"));
}

// The two ends of the frame: a lote that has no items, and a file trailer for which no lote was
// written before.
TEST(Cnab240Brasil, EmptyLoteAndBatchWithoutLotes)
{
    Quadro q;
    auto lote = fixture::lote("20", "01", 1, 1);
    auto nenhum = fixture::itens({});
    q.arquivo.EscreveLote(*lote, *nenhum);
    // A lote without items still gets its header and trailer, and the file header is written along
    // with it, which makes three lines.
    ASSERT_EQ(q.saida.Registros.size(), 3);
    EXPECT_EQ(q.campo(2, 18, 23), QStringLiteral("000002"));
    EXPECT_EQ(q.campo(2, 24, 41), QString(18, u'0'));

    // A second frame, so that the counters of the empty lote don't carry over.
    Quadro vazio;
    auto semLotes = fixture::conjunto({"NUMERO_LOTE", "QTDE_LOTES"}, {});
    vazio.arquivo.EscreveTrailer(semLotes.get());
    // The trailer is the only line, which shows that the file header comes with the first lote and
    // not with the trailer or the opening of the frame.
    ASSERT_EQ(vazio.saida.Registros.size(), 1);
    EXPECT_EQ(vazio.campo(0, 8, 8), QStringLiteral("9"));
    // Two fields of six digits read together: 000000 lotes and 000001 record, the trailer itself.
    EXPECT_EQ(vazio.campo(0, 18, 29), QStringLiteral("000000000001"));
}

// Several cases work as pairs that mark the edge of a rule. Method 04 with service 20 is refused
// for a title (D) and accepted for a transfer (T), while a missing service is refused even for a
// T. A boleto without its free field is refused, but one filled with blanks passes.
TEST(Cnab240Brasil, ValidationRulesOfTheWriter)
{
    struct {
        const char* nome;
        QVariantMap item;
        // The full list expected for the item, so an empty one says that the item must be
        // accepted.
        QStringList mensagens;
    } casos[] = {
        {"cartão salário com salários", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "04"}, {"FINALIDADE_DOC", "30"}}, {}},
        {"cartão salário com fornecedores",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "04"}, {"FINALIDADE_DOC", "20"}},
         {"Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!"}},
        {"poupança com fornecedores",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "05"}, {"FINALIDADE_DOC", "20"}},
         {"Modalidade (credito em conta poupança) não deve ser utilizada com o seviço (pagamento de fornecedor)!"}},
        {"boleto fora de diversos",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "30"}, {"FINALIDADE_DOC", "20"}, {"CAMPO_LIVRE", "1"}, {"CODIGO_BANCO_BOLETO", 1}},
         {"Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço (pagamento diversos)!"}},
        {"boleto sem campo livre",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "31"}, {"FINALIDADE_DOC", "98"}, {"CODIGO_BANCO_BOLETO", 237}},
         {"Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!"}},
        {"boleto com campo livre em branco",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "31"}, {"FINALIDADE_DOC", "98"}, {"CAMPO_LIVRE", "   "},
          {"CODIGO_BANCO_BOLETO", 237}}, {}},
        {"transferência só com as regras de todo item",
         {{"TIPO", "T"}, {"MODALIDADE_PAGAMENTO", "04"}, {"FINALIDADE_DOC", "20"}}, {}},
        {"sem serviço",
         {{"TIPO", "T"}, {"MODALIDADE_PAGAMENTO", "01"}},
         {"Serviço (finalidade) do pagamento não preenchido!"}},
        {"modalidade sem registro neste arquivo",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "45"}, {"FINALIDADE_DOC", "20"}},
         {"Modalidade de pagamento 45 não é aceita no arquivo do Banco do Brasil!"}},
        {"DARF Simples sem receita bruta",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "18"}, {"FINALIDADE_DOC", "22"}, {"ID_CONTRIBUINTE", "11222333000181"},
          {"CODIGO_RECEITA_TRIBUTO", "6106"}},
         {"Na Modalidade (DARF Simples) deve ser informada a receita bruta acumulada!"}},
    };
    // These rules are put to a writer that was given no Contexto; the tests of field widths and of
    // the record limit call it first.
    TEscritorBrasil escritor;
    // Each case is turned into a data set of its own with a single row, so the messages belong to
    // that item alone.
    recusas::Confere(escritor, casos, [](const auto& c) { return fixture::itens({c.item}); });
}

// What the bank could not pay as written is refused before a byte is
// written, with the field named: a reference or code that is not a number, a
// number longer than its field (never cut).
TEST(Cnab240Brasil, NumbersThatDoNotFitOrAreNotNumbersAreRefused)
{
    // The messages give the positions of the field, and its width follows from them: 24 to 28 is
    // 28 - 24 + 1 = 5 characters, one fewer than the six digits of the agency. The first case is
    // the plain credit, which shows that the base item itself brings no refusal.
    struct {
        const char* nome;
        QVariantMap item;
        QStringList mensagens;
    } casos[] = {
        {"crédito que cabe", contaBB, {}},
        {"agência de 6 dígitos", com(contaBB, {{"CODIGO_AGENCIA_FORNECEDOR", "123456"}}),
         {"CODIGO_AGENCIA_FORNECEDOR não cabe nas posições 24 a 28 do segmento A (6 caracteres para 5)!"}},
        {"conta de 13 dígitos", com(contaBB, {{"CONTA_CORRENTE", "1234567890123"}}),
         {"CONTA_CORRENTE não cabe nas posições 30 a 41 do segmento A (13 caracteres para 12)!"}},
        {"documento de 15 dígitos", com(contaBB, {{"CNPJ_FAVORECIDO", "112223330001810"}}),
         {"CNPJ_FAVORECIDO não cabe nas posições 19 a 32 do segmento B (15 caracteres para 14)!"}},
        {"DARF com referência não numérica",
         com(tributo, {{"MODALIDADE_PAGAMENTO", "16"}, {"FINALIDADE_DOC", "22"}, {"NUMERO_REFERENCIA_TRIBUTO", "ABC12"}}),
         {"Número de referência do DARF deve conter somente dígitos!"}},
        {"DARF com referência numérica",
         com(tributo, {{"MODALIDADE_PAGAMENTO", "16"}, {"FINALIDADE_DOC", "22"}, {"NUMERO_REFERENCIA_TRIBUTO", "12345"}}), {}},
        {"GARE com código de receita com traço",
         com(tributo, {{"MODALIDADE_PAGAMENTO", "22"}, {"FINALIDADE_DOC", "22"}, {"CODIGO_RECEITA_TRIBUTO", "046-2"}}),
         {"Código de receita da GARE deve conter somente dígitos!"}},
        {"GARE com código de receita de 7 dígitos",
         com(tributo, {{"MODALIDADE_PAGAMENTO", "22"}, {"FINALIDADE_DOC", "22"}, {"CODIGO_RECEITA_TRIBUTO", "1234567"}}),
         {"CODIGO_RECEITA_TRIBUTO não cabe nas posições 111 a 116 do segmento N (GARE-SP) (7 caracteres para 6)!"}},
    };
    // The writer receives plain pointers to these two, so they are held here for as long as it is
    // used; declared before it, they are destroyed after it.
    auto parametro = fixture::parametro();
    auto pagamento = fixture::pagamento();
    TEscritorBrasil escritor;
    escritor.Contexto(parametro.get(), pagamento.get(), fixture::agora());
    recusas::Confere(escritor, casos, [](const auto& c) {
        QVariantMap linha = c.item;
        // Without a service the item would also be refused for the missing purpose, and that
        // message would mix with the one under test. The tax cases bring their own 22 and keep it.
        if (!linha.contains("FINALIDADE_DOC"))
            linha["FINALIDADE_DOC"] = "20";
        return fixture::itens({linha});
    });
}

// A lote numbers its detail records in five digits (9-13): the item that
// takes its lote past 99,999 of them refuses the batch, once, before a byte
// is written; a lote of another purpose or method counts on its own.
TEST(Cnab240Brasil, ALoteOfMoreThan99999RecordsIsRefusedOnce)
{
    auto parametro = fixture::parametro();
    auto pagamento = fixture::pagamento();
    TEscritorBrasil escritor;
    // Called once, before the loop: the count under test builds up inside this one writer from
    // call to call, so a new writer for each item would never reach the limit.
    escritor.Contexto(parametro.get(), pagamento.get(), fixture::agora());
    // Each credit is A and B: two numbers.
    auto credito = fixture::itens({com(contaBB, {{"FINALIDADE_DOC", "20"}})});
    auto outroServico = fixture::itens({com(contaBB, {{"FINALIDADE_DOC", "10"}})});
    QStringList ate99998;
    // 49,999 credits of two records each take the lote to 99,998, the last even number below the
    // limit. One number is still free, but the next credit needs two.
    for (int i = 0; i < 49'999; ++i)
        ate99998 << recusas::Registradas(escritor, *credito);
    EXPECT_EQ(ate99998, QStringList{});
    // Accepted although service 20 is already at 99,998, so the count is kept by service and not
    // for the file as a whole.
    EXPECT_EQ(recusas::Registradas(escritor, *outroServico), QStringList{});
    const QStringList recusa{QStringLiteral("Os itens do serviço 20 com a modalidade 01 passam de 99.999 registros num lote "
                                            "do arquivo, que o CNAB 240 numera com 5 dígitos: divida o pagamento em mais de "
                                            "um!")};
    // This credit would take the numbers 99,999 and 100,000, and the second has six digits. The
    // message names the service and method, which together identify the lote.
    EXPECT_EQ(recusas::Registradas(escritor, *credito), recusa);
    // The same lote is still over the limit, but the message has been given, so further items add
    // nothing to the log.
    EXPECT_EQ(recusas::Registradas(escritor, *credito), QStringList{});
}

// The payee's document is asked of the items whose records carry it (the
// run refuses an item without it); a transfer is marked in the company's
// own number (A 74-93) so that its return never settles a title item.
TEST(Cnab240Brasil, PayeeDocumentAndTransferMark)
{
    TEscritorBrasil escritor;
    // The column expected for each method; an empty name means that no document is asked. The
    // credit and the boleto need one, the tax and the bill don't.
    const struct {
        const char* metodo;
        QString coluna;
    } documentos[] = {{"01", "CNPJ_FAVORECIDO"}, {"31", "CNPJ_FAVORECIDO"}, {"16", ""}, {"11", ""}};
    for (const auto& d : documentos) {
        auto itens = fixture::itens({{{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", d.metodo}, {"FINALIDADE_DOC", "20"}}});
        EXPECT_EQ(escritor.DocumentoDoFavorecido(*itens), d.coluna) << d.metodo;
    }
    // mid counts from 0, so 73 is position 74. The number is aligned to the left and filled with
    // blanks up to 20 characters.
    EXPECT_EQ(renderiza(segA(), contaBB, "20", "01", 1, {}).mid(73, 20), QStringLiteral("101                 "));
    // The T takes the first position and pushes the number one to the right, which leaves 19
    // characters for it.
    EXPECT_EQ(renderiza(segA(), com(contaBB, {{"TIPO", "T"}}), "20", "01", 1, {}).mid(73, 20),
              QStringLiteral("T101                "));
}

// Starts from a file the checker accepts and spoils one thing at a time, so each refusal has a
// single cause.
TEST(Cnab240Brasil, TrailerCountsAndTotalsAreCheckedAgainstTheRecords)
{
    Quadro q;
    auto lote = fixture::lote("20", "01", 1, 1);
    auto itens = fixture::itens({credito(1, "10.00"), credito(2, "20.00")});
    q.arquivo.EscreveLote(*lote, *itens);
    q.arquivo.EscreveTrailer(lote.get());
    const QStringList bom = q.saida.Registros;  // header, lote header, A B A B, lote trailer, trailer

    // Works on the unchanged list each time. The line is counted from 0 and the position from 1,
    // as in campo.
    auto troca = [&](int linha, int inicio, const QString& texto) { return verificacao::Troca(bom, linha, inicio, texto); };
    TEscritorBrasil escritor;
    verificacao::Confere(escritor, {
        {"arquivo como gravado", bom, 0},
        {"trailer de lote com um registro a mais", troca(6, 18, "000007"), 7},
        {"valor de um segmento A alterado", troca(2, 120, "000000000001001"), 7},
        {"quantidade de lotes errada", troca(7, 18, "000002"), 8},
        {"quantidade de registros errada", troca(7, 24, "000009"), 8},
        {"registro a menos", [&] { QStringList l = bom; l.removeAt(4); return l; }(), 6},
    });
}

}  // namespace

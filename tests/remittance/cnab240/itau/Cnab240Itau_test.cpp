// The Itaú records against the bank's layout tables (data/registros.csv,
// written from the tables), the frame's numbering, counts and the three lote
// trailer forms, the writer's rules and what it refuses, and the trailer check.
#include "remittance/support/ArquivoTeste.h"
#include "remittance/support/ItensRemessa.h"
#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"
#include "remittance/support/RegistrosCnab240.h"
#include "remittance/support/VerificacaoTrailers.h"

#include "platform/app/Cp1252.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoItau.h"
#include "remittance/layout/PlanoRegistro.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace cnab240_itau;
// A record of the bank's tables as a plain function, for the tables of cases.
template <TabelaCnab240 Nome>
const RegistroCnab240& tabela()
{
    // The table is a template argument, not a parameter, so that each instance is a function
    // without arguments, which is what fixo takes.
    return Tabelas()[Nome];
}
using Escolha = std::function<const RegistroCnab240&(const ContextoCnab240&)>;

// The columns shared by the banks' tests and the ones that Itaú's records and rules read besides.
// Every item set of this file is built with the full list, so an item names just the columns it
// fills. A column that the writer starts to read has to be added here.
const QStringList& colunasItau()
{
    static const QStringList c = fixture::colunasItem() + QStringList{
        "DATA_PAGAMENTO_SEM_FORMATO", "CODIGO_ISPB", "TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE", "EMAIL_FORNECEDOR",
        "FONE_FORNECEDOR", "LINHA_DIGITAVEL_BOLETO", "VALOR_HONORARIO", "CODIGO_PARAMETRO_PAG_INSS", "RENAVAM",
        "UNIDADE_FEDERATIVA", "CODIGO_MUNICIPIO", "PLACA"};
    return c;
}

std::unique_ptr<TMemDataSet> itens(const std::vector<QVariantMap>& linhas) { return fixture::conjunto(colunasItau(), linhas); }

using fixture::com;

// One record to render: the item, the lote it stands in and a last adjustment of the context. The
// defaults are a supplier payment lote, service 20 and method 01, number 1, so the cases below
// write these values out only where they differ or where a later member follows them.
struct Caso {
    // Also the key of the case in registros.csv, so a rename has to be made in both places.
    const char* nome;
    // A function of the context and not a fixed record, because which record an item gets depends
    // on the method of its lote.
    Escolha registro;
    QVariantMap item;
    QString servico = QStringLiteral("20");
    QString metodo = QStringLiteral("01");
    int numeroLote = 1;
    // Sets what the frame would have counted by then, such as the record's number or the lote's
    // totals, since a case renders one record alone without the ones before it.
    std::function<void(ContextoCnab240&)> ajuste = {};
};

// Puts the case's item alone in a dataset and renders its record with Itaú's table and a fresh
// parameter set, so nothing carries over from one case to the next.
QString renderiza(const Caso& caso) { return fixture::Renderiza(BancoItau(), caso, fixture::parametro(), itens({caso.item})); }

// For the records that do not depend on the lote's method: the context is ignored.
Escolha fixo(const RegistroCnab240& (*f)()) { return [f](const ContextoCnab240&) -> const RegistroCnab240& { return f(); }; }
// The record of the item in its place among the records of its lote method.
Escolha doItem(int i) { return [i](const ContextoCnab240& c) -> const RegistroCnab240& { return *RegistrosDoItem(c).Registros[i]; }; }
// Asks the bank's table for the trailer instead of naming one, so the cases also test the choice
// of the form by method: 30 takes the standard one, 13 that of the bills, and 17, 25, 27 and 16
// those of the taxes.
Escolha trailer() { return [](const ContextoCnab240& c) -> const RegistroCnab240& { return BancoItau().TrailerLote(c); }; }

// Records are numbered within their lote, so the second record of a lote's first item carries
// number 2.
std::function<void(ContextoCnab240&)> segundo() { return [](ContextoCnab240& c) { c.NumeroRegistro = 2; }; }
// The lote's record count and sums for a trailer rendered alone. For the GPS case, totais(4,
// "260.00", "10.00") is a lote of 4 records that pays 260.00, of which 10.00 are additions, with
// no deductions.
std::function<void(ContextoCnab240&)> totais(qint64 registros, const char* total, const char* acrescimos = "0",
                                             const char* deducoes = "0")
{
    // The lambda copies the pointers, not the texts, and reads them when the case is rendered. The
    // texts must therefore outlive this call, as the string literals passed below do.
    return [=](ContextoCnab240& c) {
        c.QtdeRegistrosLote = registros;
        c.TotalLote = Currency::fromString(QString::fromLatin1(total));
        c.AcrescimosLote = Currency::fromString(QString::fromLatin1(acrescimos));
        c.DeducoesLote = Currency::fromString(QString::fromLatin1(deducoes));
    };
}

// A credit to an account at bank 237, not at Itaú. The digit is stored with blanks around it: they
// are trimmed and two characters remain, which fit at another bank but not in the single place of
// an Itaú account, so the Itaú cases replace it or expect the refusal. FINALIDADE_DOC is left out
// and added where the rules are tested.
const QVariantMap credito{{"TIPO", "D"},
                          {"MODALIDADE_PAGAMENTO", "01"},
                          {"CODIGO_BANCO_FORNECEDOR", 237},
                          {"CODIGO_AGENCIA_FORNECEDOR", "3381"},
                          {"CONTA_CORRENTE", "12345"},
                          {"DIGITO_CONTA_CORRENTE", " 12 "},
                          {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", 101},
                          {"DATA_PAGAMENTO_SEM_FORMATO", "2025-03-17"},
                          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-17"},
                          {"VALOR_BRUTO", "1500.00"},
                          {"CNPJ_FAVORECIDO", "60.812.345/0001-71"}};

// What segment B needs, kept as users type it: punctuation in the document, the postal code and
// the phone, a small-letter state and an e-mail in mixed case. The expected tables thus also cover
// what the record does to each of them.
const QVariantMap endereco{{"TIPO", "D"},
                           {"TIPO_PESSOA_FAVORECIDO", "F"},
                           {"CNPJ_FAVORECIDO", "529.982.247-25"},
                           {"ENDERECO_FORNECEDOR", "Rua São João 45"},
                           {"BAIRRO_FORNECEDOR", "Vila Nova"},
                           {"CIDADE_FORNECEDOR", "Uberlândia"},
                           {"CEP_FORNECEDOR", "38.400-120"},
                           {"UF_FORNECEDOR", "mg"},
                           {"EMAIL_FORNECEDOR", "Financeiro@Exemplo.com.br"},
                           {"FONE_FORNECEDOR", "(17) 3221-5500"},
                           {"VALOR_HONORARIO", "10.00"},
                           {"VALOR_BRUTO", "10.00"}};

// VALOR_DOCUMENTO is the face value inside the bar code and VALOR_BRUTO the amount paid. They are
// equal here and part in the cases with a rebate: 95.00 paid and 5.00 of ABATIMENTO on a title of
// 100.00.
const QVariantMap boleto{{"TIPO", "D"},
                         {"MODALIDADE_PAGAMENTO", "31"},
                         {"CODIGO_BANCO_FORNECEDOR", 237},
                         {"CODIGO_BANCO_BOLETO", 237},
                         {"DIGITO_CODIGO_BARRA", "2"},
                         {"FATOR_VENCIMENTO", "1023"},
                         {"VALOR_DOCUMENTO", "100.00"},
                         {"CAMPO_LIVRE", "3381090001234567800123450"},
                         {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"},
                         {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-17"},
                         {"DATA_VENCIMENTO_ORIGINAL", "2025-03-17"},
                         {"VALOR_BRUTO", "100.00"},
                         {"SEQUENCIAL_ITEM_PAGAMENTO", 103}};

// The payer and the payee are filled and the SACADOR columns are not, which is the common boleto;
// the case with a sacador adds its three columns.
const QVariantMap j52{{"TIPO", "D"},
                      {"TIPO_PESSOA_PAGADOR", "J"},
                      {"CNPJ_CPF_PAGADOR", "11.222.333/0001-81"},
                      {"RAZAO_SOCIAL_PAGADOR", "Comércio de Ferragens Exemplo Ltda"},
                      {"TIPO_PESSOA_FAVORECIDO", "J"},
                      {"CNPJ_FAVORECIDO", "60.812.345/0001-71"},
                      {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"}};

// A bill's line of 48 digits. conta below takes the first 47 of them, so the two lengths are
// rendered from the same digits.
const QString linha48 = QStringLiteral("836700000026893700190000012345678903123456789015");
// 76 characters, one below the 77 that the file accepts. The rules test adds two and expects the
// refusal to say 78.
const QString qrCode = QStringLiteral("00020126360014br.gov.bcb.pix0114+5511987654321520400005303986540510.005802BR");

// The item names no method: each segO case gives it through its lote (13, 19 or 28).
const QVariantMap conta{{"TIPO", "D"},
                        {"LINHA_DIGITAVEL_BOLETO", linha48.left(47)},
                        {"NOME_CONTRIBUINTE", "Companhia Paulista de Força e Luz"},
                        {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-18"},
                        {"VALOR_BRUTO", "289.37"},
                        {"SEQUENCIAL_ITEM_PAGAMENTO", 105}};

// The columns that the tax forms share; each segN case adds those of its own form. The document is
// a CNPJ of 14 digits, which the test of the taxpayer's kind relies on.
const QVariantMap tributo{{"TIPO", "D"},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", 107},
                          {"NOME_CONTRIBUINTE", "Comércio de Ferragens Exemplo Ltda"},
                          {"CODIGO_RECEITA_TRIBUTO", "0561"},
                          {"TIPO_CONTRIBUINTE", "01"},
                          {"ID_CONTRIBUINTE", "11.222.333/0001-81"},
                          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-20"},
                          {"DATA_VENCIMENTO_ORIGINAL", "2025-03-20"},
                          {"VALOR_BRUTO", "500.00"}};

// VALOR_BRUTO is what is paid, with the 15.00 of ABATIMENTO already taken off. The DPVAT cases use
// this item too, with method 27 in place of 25.
const QVariantMap ipva = com(tributo, {{"VALOR_BRUTO", "1272.45"}, {"ABATIMENTO", "15.00"}, {"EXERCICIO", "2025"},
                                       {"RENAVAM", "123456789"}, {"UNIDADE_FEDERATIVA", "SP"}, {"CODIGO_MUNICIPIO", "7107"},
                                       {"PLACA", "ABC1D23"}, {"NUMERO_PARCELA_NOTIFICACAO", "1"}, {"TIPO_CONTRIBUINTE", "02"}});

// The cases and the entries of registros.csv go in pairs by name. doItem counts the item's records
// from 0 in the order of its method: a boleto's are J, J-52 and B, so its segment B is doItem(2),
// and a QR Code's are A, B, J and J-52, so its J-52 is doItem(3). The record number is the index
// plus 1, set by segundo or by a small lambda.
std::vector<Caso> casos()
{
    return {
        {"header_arquivo", fixo(tabela<TabelaCnab240::HeaderArquivo>), {}},
        {"header_lote", fixo(tabela<TabelaCnab240::HeaderLote>), {}},
        {"trailer_lote_padrao", trailer(), {}, "98", "30", 7, totais(6, "1143.35")},
        {"trailer_lote_contas", trailer(), {}, "98", "13", 2, totais(3, "289.37")},
        {"trailer_lote_gps", trailer(), {}, "22", "17", 3, totais(4, "260.00", "10.00")},
        {"trailer_lote_ipva", trailer(), {}, "22", "25", 4, totais(4, "1272.45", "0", "15.00")},
        {"trailer_lote_dpvat", trailer(), {}, "22", "27", 4, totais(3, "80.00", "0", "15.00")},
        {"trailer_lote_darf", trailer(), {}, "22", "16", 5, totais(3, "1843.20", "6.50")},
        {"trailer_arquivo", fixo(tabela<TabelaCnab240::TrailerArquivo>), {}, "20", "01", 1,
         [](ContextoCnab240& c) {
             // The file's trailer takes both counts straight from the context. The number of lotes
             // is held as text and the number of records as a number.
             c.QtdeLotes = QStringLiteral("7");
             c.QtdeRegistrosArquivo = 31;
         }},
        {"segA_outro_banco", doItem(0), credito},
        {"segA_digito_de_um", doItem(0), com(credito, {{"DIGITO_CONTA_CORRENTE", "7"}})},
        {"segA_sem_digito", doItem(0), com(credito, {{"DIGITO_CONTA_CORRENTE", ""}})},
        {"segA_itau", doItem(0),
         com(credito, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_AGENCIA_FORNECEDOR", "445"}, {"CONTA_CORRENTE", "78901"},
                       {"DIGITO_CONTA_CORRENTE", " 2 "}})},
        {"segA_itau_ordem_de_pagamento", doItem(0),
         com(credito, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_AGENCIA_FORNECEDOR", "445"}, {"CONTA_CORRENTE", "78901"},
                       {"MODALIDADE_PAGAMENTO", "10"}}),
         "20", "10"},
        {"segA_pix", doItem(0),
         com(credito, {{"MODALIDADE_PAGAMENTO", "45"}, {"CODIGO_ISPB", "60701190"}, {"TIPO_CHAVE", "02"},
                       {"CHAVE_PIX", "financeiro@paranaaco.com.br"}}),
         "20", "45"},
        {"segA_qrcode", doItem(0), com(credito, {{"MODALIDADE_PAGAMENTO", "47"}, {"CODIGO_ISPB", "60746948"}}), "20", "47"},
        {"segB_email", doItem(1), endereco, "20", "01", 1, segundo()},
        {"segB_pix_email_minusculo", doItem(1),
         com(endereco, {{"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "financeiro@exemplo.com.br"}}), "20", "45", 1, segundo()},
        {"segB_pix_telefone_sem_pais", doItem(1), com(endereco, {{"TIPO_CHAVE", "01"}, {"CHAVE_PIX", "11987654321"}}),
         "20", "45", 1, segundo()},
        {"segB_pix_telefone_com_pais", doItem(1), com(endereco, {{"TIPO_CHAVE", "01"}, {"CHAVE_PIX", "+5511987654321"}}),
         "20", "45", 1, segundo()},
        {"segB_pix_aleatoria_maiuscula", doItem(1),
         com(endereco, {{"TIPO_CHAVE", "04"}, {"CHAVE_PIX", "123E4567-E89B-12D3-A456-426614174000"}}), "20", "45", 1, segundo()},
        {"segB_boleto", doItem(2), com(endereco, {{"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "financeiro@exemplo.com.br"}}),
         "98", "30", 1, [](ContextoCnab240& c) { c.NumeroRegistro = 3; }},
        {"segJ_boleto", doItem(0), boleto, "98", "31"},
        {"segJ_abatimento", doItem(0),
         com(boleto, {{"VALOR_BRUTO", "95.00"}, {"ABATIMENTO", "5.00"}, {"VALOR_MORA", "1.25"}, {"MULTA", "2.00"}}), "98", "31"},
        {"segJ_qrcode", doItem(2), com(credito, {{"MODALIDADE_PAGAMENTO", "47"}}), "20", "47"},
        {"segJ52_sacador_vazio", doItem(1), j52, "98", "31", 1, segundo()},
        {"segJ52_sacador", doItem(1),
         com(j52, {{"TIPO_PESSOA_SACADOR", "F"}, {"CNPJ_CPF_SACADOR", "529.982.247-25"},
                   {"RAZAO_SOCIAL_SACADOR", "João Antônio Ribeiro"}}),
         "98", "30", 1, segundo()},
        {"segJ52_qrcode", doItem(3),
         com(j52, {{"PIX_QRCODE", qrCode}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "financeiro@exemplo.com.br"}}), "20", "47", 1,
         [](ContextoCnab240& c) { c.NumeroRegistro = 4; }},
        {"segO_47_digitos", doItem(0), conta, "98", "13"},
        {"segO_48_digitos", doItem(0), com(conta, {{"LINHA_DIGITAVEL_BOLETO", linha48}}), "98", "19"},
        {"segO_acrescimos", doItem(0), com(conta, {{"VALOR_BRUTO", "300.00"}, {"DESPESAS", "5.00"}}), "98", "28"},
        {"segN_gps", doItem(0),
         com(tributo, {{"VALOR_BRUTO", "250.00"}, {"CODIGO_PARAMETRO_PAG_INSS", "2100"}, {"EXERCICIO", "022025"}}), "22", "17"},
        {"segN_gps_acrescimos", doItem(0),
         com(tributo, {{"VALOR_BRUTO", "260.00"}, {"DIAS_ATRASO", 3}, {"MULTA", "6.00"}, {"VALOR_MORA", "4.00"}}), "22", "17"},
        {"segN_darf", doItem(0),
         com(tributo, {{"VALOR_BRUTO", "1843.20"}, {"EXERCICIO", "28022025"}, {"NUMERO_REFERENCIA_TRIBUTO", "123"}}), "22", "16"},
        {"segN_darf_simples", doItem(0),
         com(tributo, {{"VALOR_BRUTO", "1000.00"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", "40000.00"}}), "22", "18"},
        {"segN_gare", doItem(0),
         com(tributo, {{"INSCRICAO_ESTADUAL_TRIBUTO", "110.042.490.114"}, {"EXERCICIO", "202503"},
                       {"NUMERO_PARCELA_NOTIFICACAO", "12"}, {"VALOR_MORA", "3.75"}, {"MULTA", "2.50"}}),
         "22", "22"},
        {"segN_ipva", doItem(0), ipva, "22", "25"},
        {"segN_dpvat", doItem(0), ipva, "22", "27"},
        {"segB_tributo", doItem(1), endereco, "22", "16", 1, segundo()},
        {"segB_gare", doItem(1), com(endereco, {{"DIAS_ATRASO", 2}, {"MULTA", "3.00"}, {"VALOR_MORA", "1.50"}}), "22", "22", 1,
         segundo()},
    };
}

// Renders each case and compares it with its table, position by position over the 240 of the line.
TEST(Cnab240Itau, RecordsMatchTheLayoutTables)
{
    const auto esperados = oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
    QStringList semOraculo;
    for (const Caso& caso : casos()) {
        const QString nome = QString::fromLatin1(caso.nome);
        // A case without a table is noted and passed over, so that one run names every missing one
        // and still compares the others.
        if (!esperados.contains(nome)) {
            semOraculo << nome;
            continue;
        }
        oraculo::Confere(nome, renderiza(caso), esperados[nome], 240);
    }
    EXPECT_TRUE(semOraculo.isEmpty()) << qPrintable(semOraculo.join(u' '));
    // With no case left without a table, equal counts mean that no table is left without its case
    // either. A table added to registros.csv fails here until its case is written above.
    EXPECT_EQ(esperados.size(), qsizetype(casos().size()));
}

// The daily discount without a rebate needs today before the original due
// date; the file writes the title's deductions where they go.
TEST(Cnab240Itau, DailyDiscountWithoutRebateOnlyBeforeTheOriginalDueDate)
{
    struct {
        const char* nome;
        const char* vencimento;
        const char* deducoes;
    } casos[] = {{"vence amanhã", "2025-03-15", "1.00"}, {"vence hoje", "2025-03-14", "0"}};
    // The payment date is the same in both cases and is also today by the fixture's clock, 14
    // March 2025, so the original due date is what changes the result.
    auto pagamento = fixture::conjunto({"DATA_PAGAMENTO"}, {{{"DATA_PAGAMENTO", "2025-03-14"}}});
    for (const auto& c : casos) {
        // boleto has no ABATIMENTO, which is the condition of the rule, and the discount's own
        // date, 1 March, is the same for both.
        auto item = itens({com(boleto, {{"DATA_VENCIMENTO_ORIGINAL", c.vencimento}, {"DESCONTO_DIARIO", "1.00"},
                                        {"DATA_DESCONTO1", "2025-03-01"}})});
        const TAcrescimosDeducoes v = ValoresItemItau(*item, pagamento->FieldByName(QStringLiteral("DATA_PAGAMENTO"))->AsDateTime(),
                                                      fixture::agora().date());
        // Due on the 15th, one day after today, the discount of 1.00 counts; due on the 14th,
        // today itself, it is already 0.
        EXPECT_EQ(v.Deducoes, Currency::fromString(QString::fromLatin1(c.deducoes))) << c.nome;
    }
}

// The frame with Itaú's table.
struct Quadro : fixture::QuadroCnab240 {
    // The lotes, their numbering and their sums come from the shared frame; what is Itaú's is the
    // table given here.
    Quadro() : QuadroCnab240(BancoItau()) {}
};

// Follows the counters through two lotes: what starts again with a lote (record number, record
// count, total) and what runs on to the end of the file (lotes, records, details, amount).
TEST(Cnab240Itau, CreditsAndBoletosInTwoLotesNumberedWithinEachLote)
{
    Quadro q;
    // Service, method, the lote's number and the number of lotes of the file. The last one is the
    // same in both lotes and comes out in the file's trailer.
    auto lote1 = fixture::lote("20", "01", 1, 2);
    auto creditos = itens({credito, com(credito, {{"SEQUENCIAL_ITEM_PAGAMENTO", 102}, {"VALOR_BRUTO", "20.00"}})});
    q.arquivo.EscreveLote(*lote1, *creditos);
    auto lote2 = fixture::lote("98", "30", 2, 2);
    // A boleto with a rebate: the lote total is what is paid, not the face value.
    auto boletos = itens({com(boleto, {{"VALOR_BRUTO", "95.00"}, {"ABATIMENTO", "5.00"}})});
    q.arquivo.EscreveLote(*lote2, *boletos);
    q.arquivo.EscreveTrailer(lote2.get());

    // One character per record, counted from 0 as campo does: the file's header at 0, lote 1 from
    // 1 to 6, lote 2 from 7 to 11 and the file's trailer at 12. A credit takes A and B; a boleto
    // takes J, J-52 and B.
    ASSERT_EQ(q.segmentos(), QStringLiteral("01ABAB51JJB59"));
    // The numbers run on across items: the A and B of the second credit are records 3 and 4, not 1
    // and 2 again.
    for (int i : {2, 3, 4, 5})
        EXPECT_EQ(q.campo(i, 9, 13), QStringLiteral("%1").arg(i - 1, 5, 10, QLatin1Char('0'))) << i;
    // Lote 2 starts again from 1: its first detail stands at index 8, and 8 - 7 is 1.
    for (int i : {8, 9, 10})
        EXPECT_EQ(q.campo(i, 9, 13), QStringLiteral("%1").arg(i - 7, 5, 10, QLatin1Char('0'))) << i;
    // The lote's count takes in its own header and trailer: four details and these two are 6. The
    // total is 1500.00 + 20.00, in cents.
    EXPECT_EQ(q.campo(6, 18, 23), QStringLiteral("000006"));
    EXPECT_EQ(q.campo(6, 24, 41), QStringLiteral("000000000000152000"));
    EXPECT_EQ(q.campo(11, 18, 23), QStringLiteral("000005"));
    // 95.00, from VALOR_BRUTO. The 100.00 of the bar code and the rebate of 5.00 do not enter the
    // sum.
    EXPECT_EQ(q.campo(11, 24, 41), QStringLiteral("000000000000009500"));
    // Two lotes in positions 18 to 23 and 13 records in 24 to 29, with the file's own header and
    // trailer among them.
    EXPECT_EQ(q.campo(12, 18, 29), QStringLiteral("000002000013"));
    // 13 records are 6 of control (the header and trailer of the file and of two lotes) and 7
    // details (four of the credits, three of the boleto). The amount is 1520.00 + 95.00.
    EXPECT_EQ(q.estado.QtdeRegistrosRemessa, 13);
    EXPECT_EQ(q.estado.QtdeRegistrosControleRemessa, 6);
    EXPECT_EQ(q.estado.QtdeDetalhesRemessa, 7);
    EXPECT_EQ(q.estado.ValorGeradoRemessa, Currency::fromString("1615.00"));
}

// Two QR Code payments in one lote, to see that the second item goes on from the number where the
// first one stopped.
TEST(Cnab240Itau, QrCodeItemTakesFourRecordsAndTheNextStartsAfterThem)
{
    Quadro q;
    auto lote = fixture::lote("20", "47", 1, 1);
    const QVariantMap qr = com(credito, {{"MODALIDADE_PAGAMENTO", "47"}, {"PIX_QRCODE", qrCode}});
    auto pix = itens({qr, com(qr, {{"SEQUENCIAL_ITEM_PAGAMENTO", 102}})});
    q.arquivo.EscreveLote(*lote, *pix);
    ASSERT_EQ(q.segmentos(), QStringLiteral("01ABJJABJJ5"));
    // Eight details numbered 1 to 8 without a break: the second item's A stands at index 6 and is
    // record 5.
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(q.campo(i, 9, 13), QStringLiteral("%1").arg(i - 1, 5, 10, QLatin1Char('0'))) << i;
    EXPECT_EQ(q.campo(10, 18, 23), QStringLiteral("000010"));
    // Twice 1500.00. Each item shows its amount in segment A and again in segment J, and is summed
    // once.
    EXPECT_EQ(q.campo(10, 24, 41), QStringLiteral("000000000000300000"));
}

// Two IPVA items whose deductions are 10.00 and 5.00.
TEST(Cnab240Itau, IpvaLoteTrailerCarriesItsDeductions)
{
    Quadro q;
    auto lote = fixture::lote("22", "25", 1, 1);
    // The amounts paid are 1272.45 and 100.00; the deductions replace the 15.00 that ipva brings.
    auto ipvas = itens({com(ipva, {{"ABATIMENTO", "10.00"}}), com(ipva, {{"ABATIMENTO", "5.00"}, {"VALOR_BRUTO", "100.00"}})});
    q.arquivo.EscreveLote(*lote, *ipvas);
    ASSERT_EQ(q.segmentos(), QStringLiteral("01NBNB5"));
    // 1372.45, the sum of what is paid, stands at 24 to 37 and again at 66 to 79. The deductions
    // stand between them as 15.00 and are not taken off the total, because VALOR_BRUTO is already
    // net of them.
    EXPECT_EQ(q.campo(6, 24, 37), QStringLiteral("00000000137245"));
    EXPECT_EQ(q.campo(6, 38, 51), QStringLiteral("00000000001500"));
    EXPECT_EQ(q.campo(6, 66, 79), QStringLiteral("00000000137245"));
}

// The rules on the item alone, without a Contexto, so no record is rendered. Where an item breaks
// two rules, both messages are expected in the order in which the rules run: the method before the
// service, the QR text before the PIX key.
TEST(Cnab240Itau, ValidationRulesInTheirOrder)
{
    // A complete line of 48 digits with right check digits. The cases cut it to 47 and to 44, or
    // replace its last digit, 3, by 4, to get one wrong line of each kind.
    const QString fgts = QStringLiteral("858900000344128801790014122233300012812025030013");
    // The first field names the case, the second is the item as stored and the third is the exact
    // log in order; an empty list means the item is accepted. Positions in the QR Code messages
    // count from 1: a line break after 60 good characters is reported at 61. The key of 33
    // characters is 20 letters and the 13 of its domain part, one more than the 32 accepted.
    struct {
        const char* nome;
        QVariantMap item;
        QStringList mensagens;
    } casos[] = {
        {"sem modalidade nem serviço", {{"TIPO", "D"}},
         {"Modalidade/Lançamento de pagamento inválida ou não preenchida!", "\"Tipo de Serviço\" inválido ou não preenchido!"}},
        {"conta sem linha digitável", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "19"}, {"FINALIDADE_DOC", "98"}, {"LINHA_DIGITAVEL_BOLETO", "  "}},
         {"\"Pagamento\" obriga que seja informado a linha digitável do boleto!"}},
        {"transferência só com a regra de todo item", {{"TIPO", "T"}, {"FINALIDADE_DOC", ""}}, {}},
        {"crédito 01 em conta de outro banco", com(credito, {{"FINALIDADE_DOC", "20"}}),
         {"Modalidade 01 (crédito em conta no banco 341) para favorecido com conta no banco 237: para crédito em conta "
          "de outro banco use a modalidade 41 (TED para outro titular) ou 43 (TED para o mesmo titular)!"}},
        {"TED para outro banco", com(credito, {{"MODALIDADE_PAGAMENTO", "41"}, {"FINALIDADE_DOC", "20"}}), {}},
        {"modalidade sem registro neste arquivo", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "04"}, {"FINALIDADE_DOC", "20"}},
         {"Modalidade de pagamento 04 não é aceita no arquivo do Itaú!"}},
        {"conta com 48 dígitos", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "13"}, {"FINALIDADE_DOC", "98"}, {"LINHA_DIGITAVEL_BOLETO", fgts}}, {}},
        // A line of 47 digits (a boleto's) is no bill's: refused here, under
        // its title, not by the file's check.
        {"conta com 47 dígitos", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "13"}, {"FINALIDADE_DOC", "98"}, {"LINHA_DIGITAVEL_BOLETO", fgts.left(47)}},
         {"Linha digitável " + fgts.left(47) + " com 47 dígitos: a modalidade 13 paga conta ou tributo pela linha de 48 dígitos "
          "(a de 47 é de boleto, pago pela modalidade 31)!"}},
        {"conta com dígito errado",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "28"}, {"FINALIDADE_DOC", "98"}, {"LINHA_DIGITAVEL_BOLETO", fgts.left(47) + u'4'}},
         {"Linha digitável " + fgts.left(47) + "4 com dígito verificador incorreto!"}},
        {"conta com pontos",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "13"}, {"FINALIDADE_DOC", "98"}, {"LINHA_DIGITAVEL_BOLETO", "85890000034.4"}},
         {"Linha digitável 85890000034.4 deve conter 48 dígitos!"}},
        {"conta curta", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "13"}, {"FINALIDADE_DOC", "98"}, {"LINHA_DIGITAVEL_BOLETO", fgts.left(44)}},
         {"Linha digitável " + fgts.left(44) + " deve conter 48 dígitos!"}},
        {"PIX com e-mail em maiúsculas (o diretório guarda minúsculas)",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "45"}, {"FINALIDADE_DOC", "20"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "FIN@EXEMPLO.COM.BR"}},
         {"O padrão do Tipo Chave E-mail está incorreto!"}},
        {"PIX com e-mail sem arroba",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "45"}, {"FINALIDADE_DOC", "20"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "fin.exemplo.com.br"}},
         {"O padrão do Tipo Chave E-mail está incorreto!"}},
        {"PIX com dados bancários",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "45"}, {"FINALIDADE_DOC", "20"}, {"TIPO_CHAVE", "05"}},
         {"Tipo da chave PIX 05 (dados bancários) não é aceito na transferência PIX do Itaú!"}},
        {"QR Code de 78 caracteres e chave de 33",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "47"}, {"FINALIDADE_DOC", "20"}, {"PIX_QRCODE", qrCode + "AB"},
          {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", QString(20, u'a') + "@exemplo.com."}},
         {"Texto do QR Code PIX com 78 caracteres: o arquivo do Itaú aceita até 77!",
          "Chave PIX com 33 caracteres: o pagamento por QR Code do Itaú aceita até 32!"}},
        {"QR Code sem texto", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "47"}, {"FINALIDADE_DOC", "20"}},
         {"Pagamento PIX por QR Code sem o texto do QR Code!"}},
        // A QR text is printable ASCII: what was pasted with it is refused,
        // never written raw nor turned into another character.
        {"QR Code colado com a quebra de linha",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "47"}, {"FINALIDADE_DOC", "20"}, {"PIX_QRCODE", qrCode.left(60) + "\r\n"}},
         {"Texto do QR Code PIX (PIX_QRCODE) com uma quebra de linha na posição 61: o QR Code só leva caracteres ASCII "
          "imprimíveis; copie o texto do QR Code de novo!"}},
        {"QR Code com ESC",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "47"}, {"FINALIDADE_DOC", "20"}, {"PIX_QRCODE", "01\x1b" + qrCode.mid(3, 50)}},
         {"Texto do QR Code PIX (PIX_QRCODE) com o caractere U+001B na posição 3: o QR Code só leva caracteres ASCII "
          "imprimíveis; copie o texto do QR Code de novo!"}},
        {"QR Code com espaço de largura zero",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "47"}, {"FINALIDADE_DOC", "20"},
          {"PIX_QRCODE", qrCode.left(10) + QChar(0x200B) + qrCode.mid(10, 40)}},
         {"Texto do QR Code PIX (PIX_QRCODE) com o caractere U+200B na posição 11: o QR Code só leva caracteres ASCII "
          "imprimíveis; copie o texto do QR Code de novo!"}},
        {"DARF Simples sem receita",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "18"}, {"FINALIDADE_DOC", "22"}, {"ID_CONTRIBUINTE", "11222333000181"},
          {"CODIGO_RECEITA_TRIBUTO", "6106"}},
         {"Na Modalidade (DARF Simples) deve ser informada a receita bruta acumulada!"}},
        {"DARF Simples com receita de 10 milhões",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "18"}, {"FINALIDADE_DOC", "22"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", "10000000.00"},
          {"ID_CONTRIBUINTE", "11222333000181"}, {"CODIGO_RECEITA_TRIBUTO", "6106"}},
         {"Receita bruta acumulada do DARF Simples de 10.000.000,00 ou mais não cabe no arquivo do Itaú!"}},
        {"DARF com referência não numérica",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "16"}, {"FINALIDADE_DOC", "22"}, {"NUMERO_REFERENCIA_TRIBUTO", "12-A"},
          {"ID_CONTRIBUINTE", "11222333000181"}, {"CODIGO_RECEITA_TRIBUTO", "0561"}},
         {"Número de referência do DARF deve conter somente dígitos!"}},
        {"boleto sem as partes do código de barras", com(boleto, {{"DIGITO_CODIGO_BARRA", ""}, {"FINALIDADE_DOC", "98"}}),
         {"Código de barras do boleto incompleto: DIGITO_CODIGO_BARRA não preenchido!"}},
        {"boleto sem campo livre", com(boleto, {{"CAMPO_LIVRE", " "}, {"FINALIDADE_DOC", "98"}}),
         {"Código de barras do boleto incompleto: CAMPO_LIVRE não preenchido!"}},
        {"boleto sem valor no código de barras", com(boleto, {{"VALOR_DOCUMENTO", QVariant()}, {"FINALIDADE_DOC", "98"}}),
         {"Código de barras do boleto incompleto: VALOR_DOCUMENTO não preenchido!"}},
        {"GARE de contribuinte com documento de 12 dígitos",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "22"}, {"FINALIDADE_DOC", "22"}, {"ID_CONTRIBUINTE", "112223330001"}},
         {"Documento do contribuinte \"112223330001\" deve ser um CPF (11 dígitos) ou um CNPJ (14 dígitos)!"}},
        {"IPVA de pessoa física",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "25"}, {"FINALIDADE_DOC", "22"}, {"ID_CONTRIBUINTE", "529.982.247-25"},
          {"RENAVAM", "123456789"}},
         {}},
    };
    // The same writer checks all the cases, so the outcome of one must not depend on those before
    // it.
    TEscritorItau escritor;
    recusas::Confere(escritor, casos, [](const auto& c) { return itens({c.item}); });
}

// Checked against the batch, the items' records are rendered: a value longer
// than a field that is not cut, or a DARF Simples share of 100% or more, is
// refused instead of widening the line.
TEST(Cnab240Itau, ValuesThatWouldWidenTheLineAreRefused)
{
    // Most refusals here have a neighbour that just fits: a DARF Simples of 99.99 on 100.00 passes
    // at 99.99% and one of 500.00 on 500.00 is refused at 100%; an account digit of two characters
    // passes at another bank and one of three does not. Width is measured after zeros on the left
    // that carry nothing: a RENAVAM of 00123456789 fits in 9 positions, 12345678901 does not.
    struct {
        const char* nome;
        QVariantMap item;
        QString metodo;
        QStringList mensagens;
    } casos[] = {
        {"crédito que cabe", credito, "41", {}},
        {"fator de vencimento de 5 dígitos", com(boleto, {{"FATOR_VENCIMENTO", "10234"}}), "31",
         {"código de barras não cabe nas posições 18 a 61 do segmento J (45 caracteres para 44)!"}},
        // (the credit's two-character digit has one place at Itaú)
        {"conta de 6 dígitos no Itaú", com(credito, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"CONTA_CORRENTE", "123456"}}), "01",
         {"CONTA_CORRENTE não cabe nas posições 37 a 41 do segmento A (Itaú) (6 caracteres para 5)!",
          "DIGITO_CONTA_CORRENTE não cabe nas posições 43 a 43 do segmento A (Itaú) (2 caracteres para 1)!"}},
        {"DARF Simples de 100%",
         com(tributo, {{"VALOR_BRUTO", "500.00"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", "500.00"}}), "18",
         {"Percentual do DARF Simples sobre a receita bruta acumulada de 100% ou mais não cabe no arquivo do Itaú!"}},
        {"agência de 6 dígitos em outro banco", com(credito, {{"CODIGO_AGENCIA_FORNECEDOR", "123456"}}), "41",
         {"CODIGO_AGENCIA_FORNECEDOR não cabe nas posições 24 a 28 do segmento A (6 caracteres para 5)!"}},
        {"conta de 13 dígitos em outro banco", com(credito, {{"CONTA_CORRENTE", "1234567890123"}}), "41",
         {"CONTA_CORRENTE não cabe nas posições 30 a 41 do segmento A (13 caracteres para 12)!"}},
        {"RENAVAM de 11 dígitos", com(ipva, {{"RENAVAM", "12345678901"}}), "25",
         {"RENAVAM 12345678901 com 11 dígitos: o arquivo do Itaú leva o RENAVAM só nas 9 posições de 43 a 51 e não tem "
          "campo para o número de 11 dígitos!"}},
        {"RENAVAM de 9 dígitos guardado em 11", com(ipva, {{"RENAVAM", "00123456789"}}), "25", {}},
        {"IPVA sem RENAVAM", com(ipva, {{"RENAVAM", QVariant()}}), "25",
         {"IPVA sem o RENAVAM do veículo: o banco não recolhe o tributo sem saber de que veículo é!"}},
        {"DPVAT com RENAVAM de zeros", com(ipva, {{"RENAVAM", "000000000"}}), "27",
         {"DPVAT sem o RENAVAM do veículo: o banco não recolhe o tributo sem saber de que veículo é!"}},
        {"DARF Simples de 99,99%",
         com(tributo, {{"VALOR_BRUTO", "99.99"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", "100.00"}}), "18", {}},
        // The payee's account digit: two places at another bank, one at Itaú;
        // never cut to them.
        {"dígito de 2 caracteres em outro banco", com(credito, {{"DIGITO_CONTA_CORRENTE", "1X"}}), "41", {}},
        {"dígito de 3 caracteres em outro banco", com(credito, {{"DIGITO_CONTA_CORRENTE", "12X"}}), "41",
         {"DIGITO_CONTA_CORRENTE não cabe nas posições 42 a 43 do segmento A (3 caracteres para 2)!"}},
        {"dígito de 2 caracteres no Itaú",
         com(credito, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"CONTA_CORRENTE", "12345"}, {"DIGITO_CONTA_CORRENTE", "12"}}), "01",
         {"DIGITO_CONTA_CORRENTE não cabe nas posições 43 a 43 do segmento A (Itaú) (2 caracteres para 1)!"}},
        // The GARE's phone: only what carries no digit of the number goes.
        {"telefone com o zero do DDD", com(tributo, {{"FONE_FORNECEDOR", "0 (11) 3243-3400"}}), "22", {}},
        {"telefone com zeros à esquerda", com(tributo, {{"FONE_FORNECEDOR", "00 11 3243 3400"}}), "22", {}},
        {"telefone com o país", com(tributo, {{"FONE_FORNECEDOR", "+55 (11) 3243-3400"}}), "22",
         {"FONE_FORNECEDOR não cabe nas posições 128 a 138 do segmento B (GARE-SP) (12 caracteres para 11)!"}},
    };
    auto parametro = fixture::parametro();
    auto pagamento = fixture::pagamento();
    TEscritorItau escritor;
    // Given before the cases run, as it is what makes the writer render the records of every item
    // it checks. The two datasets remain owned by this test.
    escritor.Contexto(parametro.get(), pagamento.get(), fixture::agora());
    recusas::Confere(escritor, casos, [](const auto& c) {
        // The case's method replaces the one the item brings, and the service is 20 for all of
        // them, the taxes too: what is measured here is the width of the values.
        return itens({com(c.item, {{"MODALIDADE_PAGAMENTO", c.metodo}, {"FINALIDADE_DOC", "20"}})});
    });
}

// The trailers of a file of every detail kind, read where each form carries
// its totals, against what its records pay.
// Position 24 of the tax forms follows the taxpayer's document, whatever code
// the payment part stores; a transfer carries "T" before its number in A 74-93.
TEST(Cnab240Itau, TaxpayerKindFollowsTheDocumentAndTransfersAreMarked)
{
    for (const char* metodo : {"16", "18", "22", "25", "27"}) {
        // One item for the five forms: ipva brings the vehicle's columns, and the gross revenue is
        // there for method 18. At 400000.00 it is far above the 1272.45 paid, so the share stays
        // well under 100%.
        const QVariantMap base = com(ipva, {{"VALOR_RECEITA_BRUTA_ACUMULADA", "400000.00"}});
        // Index 23 is position 24. The document is a CPF while the stored code says 2, so a record
        // that copied the code would show 2 and fail.
        EXPECT_EQ(renderiza({"cpf", doItem(0), com(base, {{"ID_CONTRIBUINTE", "529.982.247-25"}, {"TIPO_CONTRIBUINTE", "2"}}),
                             "22", metodo}).mid(23, 1),
                  QStringLiteral("1"))
            << metodo;
        // The reverse: the CNPJ that comes from tributo with a stored code of 1 must give 2.
        EXPECT_EQ(renderiza({"cnpj", doItem(0), com(base, {{"TIPO_CONTRIBUINTE", "1"}}), "22", metodo}).mid(23, 1),
                  QStringLiteral("2"))
            << metodo;
    }
    // The number goes to the left of its 20 places, filled with blanks. The same item as a
    // transfer moves one place to the right behind its T, which lets the return tell a title from
    // a transfer with the same number.
    EXPECT_EQ(renderiza({"título", doItem(0), credito}).mid(73, 20), QStringLiteral("101                 "));
    EXPECT_EQ(renderiza({"transferência", doItem(0), com(credito, {{"TIPO", "T"}})}).mid(73, 20),
              QStringLiteral("T101                "));
}

// The GARE's phone (B 128-138) keeps every digit of the number: only the
// zeros on its left that do not fit go.
TEST(Cnab240Itau, ThePhoneLosesOnlyWhatCarriesNoDigitOfTheNumber)
{
    // The first number has 10 digits and gets a blank at its end. The second has 11 with its zero
    // and fits, so the zero stays. The third has 12, and one of its two zeros goes to leave 11.
    for (const auto& [fone, esperado] : {std::pair{"(17) 3221-5500", "1732215500 "}, std::pair{"0 (11) 3243-3400", "01132433400"},
                                         std::pair{"00 11 3243 3400", "01132433400"}}) {
        const QVariantMap gare = com(endereco, {{"FONE_FORNECEDOR", fone}});
        // Index 127 with length 11 is positions 128 to 138. The record is the second of a method
        // 22 item, the GARE's segment B.
        EXPECT_EQ(renderiza({"gare", doItem(1), gare, "22", "22", 1, segundo()}).mid(127, 11), QLatin1String(esperado)) << fone;
    }
}

// Builds a file with one lote for each of three trailer forms (payments, bills, taxes), then
// changes one field at a time and expects the check to name the trailer that no longer agrees, or
// to pass where the field is not one it adds up.
TEST(Cnab240Itau, TrailerCheckReadsEachFormWhereItCarriesItsTotal)
{
    Quadro q;
    auto creditos = fixture::lote("20", "47", 1, 3);
    auto pix = itens({com(credito, {{"MODALIDADE_PAGAMENTO", "47"}, {"PIX_QRCODE", qrCode}})});
    q.arquivo.EscreveLote(*creditos, *pix);
    auto contas = fixture::lote("98", "13", 2, 3);
    auto linhas = itens({conta});
    q.arquivo.EscreveLote(*contas, *linhas);
    auto gps = fixture::lote("22", "17", 3, 3);
    // The 260.00 paid include the 6.00 of MULTA and the 4.00 of VALOR_MORA.
    auto guias = itens({com(tributo, {{"VALOR_BRUTO", "260.00"}, {"DIAS_ATRASO", 3}, {"MULTA", "6.00"}, {"VALOR_MORA", "4.00"}})});
    q.arquivo.EscreveLote(*gps, *guias);
    q.arquivo.EscreveTrailer(gps.get());
    // A copy of the good records, from which every altered file below starts.
    const QStringList bom = q.saida.Registros;
    // Fixes the indexes used below, from 0: A at 2, the first J at 4, O at 8, the GPS's N at 11,
    // and the three lote trailers at 6, 9 and 13. If an item came to take another number of
    // records, these indexes would have to move.
    ASSERT_EQ(q.segmentos(), QStringLiteral("01ABJJ51O51NB59"));

    // The line is an index from 0 and inicio a position from 1. The text overwrites as many
    // positions as it has characters, so it must be as long as the field it replaces.
    auto troca = [&](int linha, int inicio, const QString& texto) { return verificacao::Troca(bom, linha, inicio, texto); };
    TEscritorItau escritor;
    verificacao::Confere(escritor, {
        {"arquivo como gravado", bom, 0},
        {"valor pago do segmento J do QR Code não conta", troca(4, 153, "000000000000001"), 0},
        {"valor do segmento A alterado", troca(2, 120, "000000000150001"), 7},
        {"valor pago do segmento O alterado", troca(8, 122, "000000000028938"), 10},
        {"total da GPS alterado", troca(11, 86, "00000000026001"), 14},
        {"principal da GPS não é o que se paga", troca(11, 44, "00000000026000"), 0},
        {"trailer de tributos com outro total", troca(13, 24, "00000000026001"), 14},
    });
}

}  // namespace

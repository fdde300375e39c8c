// The Banco Real records against the bank's layout tables (data/registros.csv,
// written from Banco do Brasil's tables and Real's differences), the lote
// versions, the records of each method, the validation and the frame's counts
// and totals with the trailer check.
#include "remittance/support/ArquivoTeste.h"
#include "remittance/support/ItensRemessa.h"
#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"
#include "remittance/support/RegistrosCnab240.h"

#include "platform/app/Cp1252.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"
#include "remittance/layout/PlanoRegistro.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

namespace {

using namespace cnab240_real;
// A record of the bank's tables as a plain function, for the tables of cases.
template <TabelaCnab240 Nome>
const RegistroCnab240& tabela()
{
    // The record is a template argument, so each instance is a stateless function of its own, and
    // a row of casos() can name a table entry as a plain function pointer. Tabelas() is read when
    // the case is rendered, not when the list of cases is built.
    return Tabelas()[Nome];
}

// The vehicle tax columns besides the Banco do Brasil ones.
std::unique_ptr<TMemDataSet> itens(const std::vector<QVariantMap>& linhas)
{
    // The four vehicle columns are added to the shared ones instead of replacing them, so credits,
    // boletos and taxes all go through this one function. A new key in an item of this file needs
    // its column in one of the two lists.
    return fixture::conjunto(fixture::colunasItem() + QStringList{"RENAVAM", "UNIDADE_FEDERATIVA", "CODIGO_MUNICIPIO", "PLACA"},
                             linhas);
}

using fixture::com;

// One record to render and the state it is rendered in. It is an aggregate filled by position, so
// a row may stop early: one that ends after the item is rendered as service 20, method 01, lote 1.
// Reordering the fields would silently change the meaning of the rows, since servico and metodo
// have the same type.
struct Caso {
    const char* nome;
    // A function pointer is enough here because the choice of record never depends on the context:
    // tabela<...> and the darf() group below both have this signature.
    const RegistroCnab240& (*registro)();
    QVariantMap item;
    QString servico = QStringLiteral("20");
    QString metodo = QStringLiteral("01");
    int numeroLote = 1;
    // Sets context values that the frame would have counted or added up had the record been
    // written in a whole file. It stays empty for records that don't depend on such values.
    std::function<void(ContextoCnab240&)> ajuste = {};
};

// The parameter and item datasets are built anew for each case, so no value set by one case can
// reach the next.
QString renderiza(const Caso& caso) { return fixture::Renderiza(BancoReal(), caso, fixture::parametro(), itens({caso.item})); }

// Segment N has a variant per tax, looked up by payment method. SegmentoN gives a pointer that is
// dereferenced at once, so the method written here has to be one that has a segment N.
const RegistroCnab240& darf() { return *Tabelas().SegmentoN(QStringLiteral("16")); }
const RegistroCnab240& gps() { return *Tabelas().SegmentoN(QStringLiteral("17")); }
const RegistroCnab240& darfSimples() { return *Tabelas().SegmentoN(QStringLiteral("18")); }
const RegistroCnab240& gare() { return *Tabelas().SegmentoN(QStringLiteral("22")); }
// The record found for method 25 also serves the segN_licenciamento case, whose own method is 26.
// What differs between the two cases comes from the item and from the method in the context, not
// from another table entry.
const RegistroCnab240& ipva() { return *Tabelas().SegmentoN(QStringLiteral("25")); }

// Base credit, within bank 1 and with method 01. The segment A cases change it through com, mostly
// to bank 341 with another method, so a change to a value here moves the expected rows of all the
// cases derived from it.
const QVariantMap conta{{"TIPO", "D"},
                        {"CODIGO_BANCO_FORNECEDOR", 1},
                        {"VALOR_BRUTO", "7000.00"},
                        {"MODALIDADE_PAGAMENTO", "01"},
                        {"CODIGO_AGENCIA_FORNECEDOR", "452"},
                        {"DIGITO_AGENCIA_FORNECEDOR", "3"},
                        {"CONTA_CORRENTE", "103347"},
                        {"DIGITO_CONTA_CORRENTE", "0"},
                        {"RAZAO_SOCIAL_FAVORECIDO", "Distribuidora Paraná de Aço Ltda"},
                        {"SEQUENCIAL_ITEM_PAGAMENTO", 101}};

// A title paid as 95.00 with a rebate of 5.00.
const QVariantMap abatimento{{"TIPO", "D"},          {"VALOR_BRUTO", "95.00"},    {"ABATIMENTO", "5.00"},
                             {"MULTA", "1.90"},      {"UF_FORNECEDOR", "sp"},     {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-20"},
                             {"DATA_VENCIMENTO_ORIGINAL", "2025-03-20"}};

// Holds the pieces of a bar code instead of the code: the bank, the free field of 25 digits and
// the dates, with a document value of 0 and neither check digit nor due factor.
// segJ_codigo_reconstruido renders it as it stands, while segJ_codigo_lido adds the digit 3, the
// factor 1023 and a value of 100.00.
const QVariantMap boleto{{"TIPO", "D"},
                         {"MODALIDADE_PAGAMENTO", "31"},
                         {"CODIGO_BANCO_FORNECEDOR", 237},
                         {"CODIGO_BANCO_BOLETO", 237},
                         {"VALOR_DOCUMENTO", "0"},
                         {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-20"},
                         {"DATA_VENCIMENTO_ORIGINAL", "2025-03-20"},
                         {"VALOR_BRUTO", "312.45"},
                         {"CAMPO_LIVRE", "3381090009876543200123450"},
                         {"CODIGO_INDICE", 9}};

// Base of the tax cases. Fine, interest and other entities' amount are filled on purpose (2.50,
// 3.75 and 1.00), so a variant of segment N that writes them, or leaves them out, shows it in its
// row.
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
                          {"VALOR_OUTRAS_ENTIDADES", "1.00"},
                          {"VALOR_BRUTO", "500.00"}};

// Built from tributo during static initialization, which runs from top to bottom within a source
// file, so it has to stay below tributo. The RENAVAM has exactly the 9 digits that its field
// takes.
const QVariantMap veiculo = com(tributo, {{"CODIGO_RECEITA_TRIBUTO", "1234"}, {"EXERCICIO", "2025"},
                                          {"RENAVAM", "987654321"}, {"UNIDADE_FEDERATIVA", "SP"},
                                          {"CODIGO_MUNICIPIO", "7107"}, {"PLACA", "ABC1234"},
                                          {"NUMERO_PARCELA_NOTIFICACAO", "1"}, {"VALOR_BRUTO", "1287.45"}});

// The name of each case is the key of its row in registros.csv, so adding, renaming or dropping a
// case means doing the same to the row. After the item come service, method, lote number and
// adjustment, in the order of the fields of Caso.
std::vector<Caso> casos()
{
    return {
        {"header_arquivo", tabela<TabelaCnab240::HeaderArquivo>, {}},
        {"header_lote_credito", tabela<TabelaCnab240::HeaderLote>, {}},
        {"header_lote_contas", tabela<TabelaCnab240::HeaderLote>, {}, "98", "11"},
        {"header_lote_sem_formulario", tabela<TabelaCnab240::HeaderLote>, {}, "22", "19"},
        {"header_lote_ipva", tabela<TabelaCnab240::HeaderLote>, {}, "22", "25"},
        {"header_lote_darj_como_credito", tabela<TabelaCnab240::HeaderLote>, {}, "22", "21"},
        {"header_lote_boletos", tabela<TabelaCnab240::HeaderLote>, {}, "98", "31"},
        {"trailer_lote_creditos", tabela<TabelaCnab240::TrailerLote>, {}, "20", "01", 1,
         [](ContextoCnab240& c) {
             // A trailer rendered alone has no lote before it to count, so the count and the total
             // are given by hand.
             c.QtdeRegistrosLote = 4;
             c.TotalLote = Currency::fromString(QStringLiteral("10.00"));
         }},
        {"trailer_arquivo", tabela<TabelaCnab240::TrailerArquivo>, {}, "20", "01", 1,
         [](ContextoCnab240& c) {
             // The number of lotes is text in the context while the number of records is an
             // integer, hence the two forms of assignment.
             c.QtdeLotes = QStringLiteral("2");
             c.QtdeRegistrosArquivo = 9;
         }},
        {"segA_doc_outro_banco", tabela<TabelaCnab240::SegmentoA>,
         com(conta, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_AGENCIA_FORNECEDOR", "445"}, {"DIGITO_AGENCIA_FORNECEDOR", "9"},
                     {"CODIGO_COMPENSACAO", "018"}, {"MODALIDADE_PAGAMENTO", "03"}, {"VALOR_BRUTO", "4999.99"}}),
         "20", "03"},
        // A TED method carries the TED's code whatever the part stores.
        {"segA_ted_41_camara_000", tabela<TabelaCnab240::SegmentoA>,
         com(conta, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_COMPENSACAO", "000"}, {"MODALIDADE_PAGAMENTO", "41"}}), "20", "41"},
        {"segA_ted_43_sem_camara", tabela<TabelaCnab240::SegmentoA>,
         com(conta, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_COMPENSACAO", QVariant()}, {"MODALIDADE_PAGAMENTO", "43"}}), "20", "43"},
        {"segA_transferencia_03", tabela<TabelaCnab240::SegmentoA>,
         com(conta, {{"TIPO", "T"}, {"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_COMPENSACAO", QVariant()}, {"MODALIDADE_PAGAMENTO", "03"}}),
         "20", "03"},
        {"segA_ordem_de_pagamento", tabela<TabelaCnab240::SegmentoA>, com(conta, {{"MODALIDADE_PAGAMENTO", "10"}}), "20", "10"},
        {"segA_com_abatimento", tabela<TabelaCnab240::SegmentoA>, com(conta, abatimento)},
        {"segB_com_abatimento", tabela<TabelaCnab240::SegmentoB>, abatimento, "20", "01", 1, [](ContextoCnab240& c) { c.NumeroRegistro = 2; }},
        {"segJ_codigo_lido", tabela<TabelaCnab240::SegmentoJ>,
         com(boleto, {{"VALOR_DOCUMENTO", "100.00"}, {"DIGITO_CODIGO_BARRA", "3"}, {"FATOR_VENCIMENTO", "1023"},
                      {"VALOR_BRUTO", "95.00"}, {"ABATIMENTO", "5.00"}, {"CAMPO_LIVRE", "3381090001234567800123450"},
                      {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"},
                      {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-17"}, {"DATA_VENCIMENTO_ORIGINAL", "2025-03-17"},
                      {"SEQUENCIAL_ITEM_PAGAMENTO", 103}, {"NOSSO_NUMERO", "00012345678"}}),
         "98", "31"},
        {"segJ_codigo_reconstruido", tabela<TabelaCnab240::SegmentoJ>, boleto, "98", "31"},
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
          {"ID_FGTS", "0011222333000181"}},
         "22", "11", 3, [](ContextoCnab240& c) { c.NumeroRegistro = 2; }},
        {"segN_darf", darf,
         com(tributo, {{"VALOR_BRUTO", "1843.20"}, {"EXERCICIO", "28022025"}, {"NUMERO_REFERENCIA_TRIBUTO", ""}}), "22", "16"},
        // Expenses with the fine, late: the additions of variant A.
        {"segN_gps", gps,
         com(tributo, {{"CODIGO_RECEITA_TRIBUTO", "2100"}, {"EXERCICIO", "022025"}, {"VALOR_BRUTO", "4435.00"},
                       {"VALOR_OUTRAS_ENTIDADES", "315.00"}, {"DESPESAS", "1.00"}, {"DIAS_ATRASO", "3"}}),
         "22", "17"},
        {"segN_darf_simples", darfSimples,
         com(tributo, {{"VALOR_BRUTO", "450.00"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", "10000.00"}}), "22", "18"},
        {"segN_gare", gare, tributo, "22", "22"},
        {"segN_ipva", ipva, veiculo, "22", "25"},
        {"segN_licenciamento", ipva, com(veiculo, {{"PLACA", "FRX4B21"}, {"NUMERO_PARCELA_NOTIFICACAO", "3ª cota"}}), "22", "26"},
    };
}

// Renders each case alone and compares it with its row, at a record length of 240. The match is
// checked both ways: a case without a row is reported by name, and a row without a case shows up
// in the final count.
TEST(Cnab240Real, RecordsMatchTheLayoutTables)
{
    const auto esperados = oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
    // Names are collected instead of failing at the first one, so a single run lists all the rows
    // still to be written and also compares the cases that do have one.
    QStringList semOraculo;
    for (const Caso& caso : casos()) {
        const QString nome = QString::fromLatin1(caso.nome);
        if (!esperados.contains(nome))
            semOraculo << nome;
        else
            oraculo::Confere(nome, renderiza(caso), esperados[nome], 240);
    }
    EXPECT_TRUE(semOraculo.isEmpty()) << qPrintable(semOraculo.join(u' '));
    // Since the cases were already found among the rows, equal counts mean that no row is left
    // over. This holds as long as the case names are distinct: a repeated name would make up for
    // an unused row.
    EXPECT_EQ(esperados.size(), qsizetype(casos().size()));
}

// Pins two answers for each method: the version written in the lote header and the family of
// detail records. They don't follow from each other: 20 and 21 are both family A, yet 20 has
// version 010 and 21 has 030. Method 19 has a version but no family, and the validation below
// refuses it.
TEST(Cnab240Real, LoteVersionAndRecordsOfEachMethod)
{
    struct {
        const char* metodo;
        const char* versao;
        const char* familia;
    } casos[] = {
        {"01", "030", "A"}, {"03", "030", "A"}, {"10", "030", "A"}, {"21", "030", "A"}, {"20", "010", "A"},
        {"11", "010", "O"}, {"16", "010", "N"}, {"17", "010", "N"}, {"18", "010", "N"}, {"22", "010", "N"},
        {"24", "010", "N"}, {"25", "010", "N"}, {"26", "010", "N"}, {"27", "010", "N"}, {"30", "030", "J"},
        {"31", "030", "J"}, {"19", "010", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(VersaoLote(QLatin1String(c.metodo)), QLatin1String(c.versao)) << c.metodo;
        EXPECT_EQ(FamiliaDaModalidade(QLatin1String(c.metodo)), QLatin1String(c.familia)) << c.metodo;
    }
    // Text that is no whole number makes VersaoLote throw, while FamiliaDaModalidade answers with
    // an empty string. Code that handles a method not yet validated can therefore ask for the
    // family without guarding against an exception. A null QString equals an empty one, so the
    // comparison doesn't tell them apart.
    for (const char* m : {"A1", "", "1.5"}) {
        EXPECT_THROW(VersaoLote(QLatin1String(m)), EConvertError) << m;
        EXPECT_EQ(FamiliaDaModalidade(QLatin1String(m)), QString()) << m;
    }
}

TEST(Cnab240Real, ValidationRefusesWhatTheFileCannotCarry)
{
    // An empty list of messages means that the item must be accepted, so the accepted rows guard
    // against rules that are too strict just as the others guard against missing ones.
    struct {
        const char* nome;
        QVariantMap item;
        QStringList mensagens;
    } casos[] = {
        {"crédito", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "01"}, {"FINALIDADE_DOC", "20"}}, {}},
        {"DARJ como crédito", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "21"}, {"FINALIDADE_DOC", "22"}}, {}},
        {"boleto sem as regras do Banco do Brasil",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "31"}, {"FINALIDADE_DOC", "20"}, {"CODIGO_BANCO_BOLETO", 237}}, {}},
        {"modalidade 19 sem formulário",
         {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "19"}, {"FINALIDADE_DOC", "22"}},
         {"Modalidade de pagamento 19 não é aceita no arquivo do Banco Real!"}},
        {"modalidade que não é número",
         {{"TIPO", "T"}, {"MODALIDADE_PAGAMENTO", "A1"}, {"FINALIDADE_DOC", "20"}},
         {"Modalidade de pagamento A1 não é aceita no arquivo do Banco Real!"}},
        {"sem serviço", {{"TIPO", "D"}, {"MODALIDADE_PAGAMENTO", "01"}}, {"Serviço (finalidade) do pagamento não preenchido!"}},
        {"DARF com referência não numérica",
         com(tributo, {{"MODALIDADE_PAGAMENTO", "16"}, {"FINALIDADE_DOC", "22"}, {"NUMERO_REFERENCIA_TRIBUTO", "ABC12"}}),
         {"Número de referência do DARF deve conter somente dígitos!"}},
        {"GARE com código de receita em texto, como o banco o lê",
         com(tributo, {{"MODALIDADE_PAGAMENTO", "22"}, {"FINALIDADE_DOC", "22"}, {"CODIGO_RECEITA_TRIBUTO", "046-2"}}), {}},
        {"DARF Simples sem receita bruta", com(tributo, {{"MODALIDADE_PAGAMENTO", "18"}, {"FINALIDADE_DOC", "22"}}),
         {"Na Modalidade (DARF Simples) deve ser informada a receita bruta acumulada!"}},
    };
    // Contexto is not called on this writer, unlike in the next test, so what is checked here are
    // the rules that need only the item.
    TEscritorReal escritor;
    recusas::Confere(escritor, casos, [](const auto& c) { return itens({c.item}); });
    // The policy holds the choices that the shared run takes from this writer. EsvaziaLog is the
    // one behind the run test in which the session's old log rows are gone before the items are
    // checked.
    const TPoliticaRemessa& p = escritor.Politica();
    EXPECT_TRUE(p.EsvaziaLog);
    EXPECT_EQ(p.CpfCnpj, TRegraCpfCnpj::Configuracao);
    EXPECT_EQ(p.MensagemModalidade, QStringLiteral("Modalidade/Lançamento de pagamento inválida ou não preenchida!"));
}

// With the batch, the items' records are rendered: a number longer than its
// field is refused (the RENAVAM is never cut to 9 digits, and this file has
// no field for a longer one).
TEST(Cnab240Real, NumbersLongerThanTheirFieldsAreRefused)
{
    struct {
        const char* nome;
        QVariantMap item;
        QString metodo;
        QStringList mensagens;
    } casos[] = {
        {"IPVA que cabe", veiculo, "25", {}},
        {"RENAVAM de 11 dígitos", com(veiculo, {{"RENAVAM", "12345678901"}}), "25",
         {"RENAVAM 12345678901 com 11 dígitos: o arquivo do Banco Real leva o RENAVAM só nas 9 posições de 139 a 147 e "
          "não tem campo para o número de 11 dígitos!"}},
        {"licenciamento sem RENAVAM", com(veiculo, {{"RENAVAM", QVariant()}}), "26",
         {"Licenciamento sem o RENAVAM do veículo: o banco não recolhe o tributo sem saber de que veículo é!"}},
        {"RENAVAM de 9 dígitos guardado em 11", com(veiculo, {{"RENAVAM", "00987654321"}}), "25", {}},
        // The IBGE code of the municipality is no code of this field: its
        // first five digits would name another place.
        {"município de 7 dígitos", com(veiculo, {{"CODIGO_MUNICIPIO", "3543402"}}), "25",
         {"CODIGO_MUNICIPIO não cabe nas posições 150 a 154 do segmento N (IPVA/licenciamento/DPVAT) (7 caracteres para 5)!"}},
        {"agência de 6 dígitos", com(conta, {{"CODIGO_AGENCIA_FORNECEDOR", "123456"}, {"CODIGO_BANCO_FORNECEDOR", 356}}), "01",
         {"CODIGO_AGENCIA_FORNECEDOR não cabe nas posições 24 a 28 do segmento A (6 caracteres para 5)!"}},
    };
    // Contexto receives bare pointers while the test keeps ownership. Both datasets are declared
    // before the writer, so they are destroyed after it and stay valid through all the cases.
    auto parametro = fixture::parametro();
    auto pagamento = fixture::pagamento();
    TEscritorReal escritor;
    escritor.Contexto(parametro.get(), pagamento.get(), fixture::agora());
    recusas::Confere(escritor, casos, [](const auto& c) {
        // The method and a service are laid over each item because the bases don't all have them.
        // Without FINALIDADE_DOC the message about the missing service would join the expected
        // ones and hide what the case is about.
        return itens({com(c.item, {{"MODALIDADE_PAGAMENTO", c.metodo}, {"FINALIDADE_DOC", "20"}})});
    });
}

// The shared frame fixture bound to this bank: lotes are written through arquivo, the finished
// lines gather in saida and the run's totals in estado.
struct Quadro : fixture::QuadroCnab240 {
    Quadro() : QuadroCnab240(BancoReal()) {}
};

using arquivo_teste::GravaArquivo;

// What the batch pays is what the file carries: the lines, the lote totals and
// the run's generated total agree, and the trailer check holds on the file.
TEST(Cnab240Real, BoletosCreditsAndTaxesAddUpToWhatTheBatchPays)
{
    // Three lotes of different families go through one frame, so the counts and totals must start
    // again at each lote while the file's count goes on. The boletos pay 95.00 and 312.45, the
    // credit 95.00 and the vehicle tax 1287.45.
    Quadro q;
    auto boletos = fixture::lote("98", "31", 1, 3);
    auto doisBoletos = itens({com(boleto, {{"VALOR_BRUTO", "95.00"}, {"ABATIMENTO", "5.00"}}), boleto});
    q.arquivo.EscreveLote(*boletos, *doisBoletos);
    auto creditos = fixture::lote("20", "21", 2, 3);
    auto umCredito = itens({com(conta, abatimento)});
    q.arquivo.EscreveLote(*creditos, *umCredito);
    auto veiculos = fixture::lote("22", "26", 3, 3);
    auto licenciamento = itens({veiculo});
    q.arquivo.EscreveLote(*veiculos, *licenciamento);
    // Comes last because the file trailer carries the number of lotes and records written before
    // it.
    q.arquivo.EscreveTrailer(veiculos.get());

    QString segmentos;
    // Reduces each line to one character: the segment letter at position 14 for details (type 3 at
    // position 8), the record type itself for the rest. The string then shows the order of the
    // whole file, and its indexes are the record numbers given to campo below.
    for (const QString& r : q.saida.Registros)
        segmentos += r[7] == u'3' ? r.mid(13, 1) : r.mid(7, 1);
    // One J per boleto (the lote holds items plus 2), the "21" credit as A and B.
    EXPECT_EQ(segmentos, QStringLiteral("01JJ51AB51N59"));
    EXPECT_EQ(q.campo(4, 18, 23), QStringLiteral("000004"));
    // 95.00 plus 312.45 makes 407.45, written in centavos. The first boleto enters with what is
    // paid, not with the 100.00 it would have without its rebate.
    EXPECT_EQ(q.campo(4, 24, 41), QStringLiteral("000000000000040745"));
    EXPECT_EQ(q.campo(8, 24, 41), QStringLiteral("000000000000009500"));
    EXPECT_EQ(q.campo(11, 24, 41), QStringLiteral("000000000000128745"));
    // Three lotes and 13 records, the file header and the trailer itself included: one record for
    // each character of the string above.
    EXPECT_EQ(q.campo(12, 18, 29), QStringLiteral("000003000013"));
    // 407.45 + 95.00 + 1287.45 = 1789.90, so the run's total matches the sum of the three lote
    // trailers.
    EXPECT_EQ(q.estado.ValorGeradoRemessa, Currency::fromString("1789.90"));
    for (const QString& r : q.saida.Registros)
        EXPECT_EQ(r.size(), 240) << qPrintable(r);

    // The directory is removed with this object, so it has to live until both files have been read
    // back.
    QTemporaryDir dir;
    TEscritorReal escritor;
    EXPECT_TRUE(escritor.VerificaArquivo(GravaArquivo(dir, q.saida.Registros)).isEmpty());
    QStringList alterado = q.saida.Registros;
    // Offset 152 is position 153, and 15 characters replace 15, so the line keeps its length and
    // only the amount changes. With 100.00 in place of 95.00 the details add up to 412.45 against
    // the 407.45 of the trailer, which must give exactly one complaint.
    alterado[2].replace(152, 15, QStringLiteral("000000000010000"));  // the first boleto's amount paid
    EXPECT_EQ(escritor.VerificaArquivo(GravaArquivo(dir, alterado)).size(), 1);
}

}  // namespace

// The PAG-FOR records against the bank's layout tables (data/registros.csv,
// written from the tables), the writer's validation rules in their order, and
// the trailer check on a written file.
#include "FixturesPagFor.h"

#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"

#include "remittance/pagfor/U_GeraPagamentoEletronicoBradesco.h"
#include "remittance/layout/PlanoRegistro.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

namespace {

using conjuntos::Com;
using fixture_pagfor::credito;

// The name does two jobs: it is the key of the expected record in registros.csv and the label of a
// failure, so renaming a case means renaming its row in the table.
struct Caso {
    const char* nome;
    QVariantMap item;
};

// A person in place of the company. Both document columns change together: CPF_FORNECEDOR has 15
// digits, with four zeros between the nine digits of the CPF and its two check digits, so
// 529.982.247-25 becomes 529982247 0000 25.
const QVariantMap joao{{"TIPO_PESSOA", "F"},
                       {"CGC_FORNECEDOR", "529.982.247-25"},
                       {"CPF_FORNECEDOR", "529982247000025"},
                       {"RAZAO_SOCIAL_FORNECEDOR", "João Antônio Ribeiro"}};

// Clears what credito sets beyond a plain payment, so that a case built on it shows just the
// adjustments it adds itself. The amount of 990.00 stays as it is.
const QVariantMap semAjustes{{"ABATIMENTO", "0"}, {"HORA_CONSULTA_SALDO", ""}, {"ORIGEM", "N"}};

// Each case lays a few columns over a shared row, and later layers win: ted_cip_empresa starts
// from credito, then semAjustes, then ted, then its own four columns. A change to base, ted, dda
// or boleto therefore reaches several expected records in the table, not one.
std::vector<Caso> casos()
{
    const QVariantMap base = Com(credito(), semAjustes);
    // The payee differs from the supplier in name, document and person type: the supplier is a
    // company (J) and the payee a person (F). A record that took the supplier's columns by mistake
    // would not match the table.
    const QVariantMap ted = Com(base, {{"MODALIDADE_PAGAMENTO", "08"},
                                       {"RAZAO_SOCIAL_FAVORECIDO", "Maria José da Conceição"},
                                       {"TIPO_PESSOA_FAVORECIDO", "F"},
                                       {"CNPJ_FAVORECIDO", "123.456.789-09"},
                                       {"CPF_FAVORECIDO", "123456789000009"},
                                       {"CODIGO_BANCO_FORNECEDOR", 1},
                                       {"CODIGO_AGENCIA_FORNECEDOR", "1584"},
                                       {"DIGITO_AGENCIA_FORNECEDOR", "7"},
                                       {"CONTA_CORRENTE", "99887"},
                                       {"DIGITO_CONTA_CORRENTE", "X"},
                                       {"CAMPO_LIVRE", "crédito"},
                                       {"FINALIDADE_DOC", "10"},
                                       {"TIPO_CONTA_TITULO_PAGAR", "1"},
                                       {"NUMERO_TITULO", "Comissão 03/25"},
                                       {"VALOR_BRUTO", "15000.00"}});
    // The account columns are emptied because the title is identified by its tracking code. The
    // code has 16 characters between the two blanks, which is the full width of its field, so it
    // fits only when trimmed first.
    const QVariantMap dda = Com(base, {{"MODALIDADE_PAGAMENTO", "30"},
                                       {"CODIGO_RASTREAMENTO", " 2370000410000107 "},
                                       {"CODIGO_AGENCIA_FORNECEDOR", ""},
                                       {"DIGITO_AGENCIA_FORNECEDOR", ""},
                                       {"CONTA_CORRENTE", ""},
                                       {"DIGITO_CONTA_CORRENTE", ""},
                                       {"VALOR_BRUTO", "410.00"}});
    // The free field has the full 25 characters of a barcode's free field, with lower-case and
    // accented letters among them, so this case also fixes how such text comes out in the record.
    // CODIGO_BANCO_BOLETO is not set and reads as null here; the validation cases further down do
    // set it.
    const QVariantMap boleto = Com(base, {{"MODALIDADE_PAGAMENTO", "31"},
                                          {"CODIGO_AGENCIA_FORNECEDOR", "3381"},
                                          {"DIGITO_AGENCIA_FORNECEDOR", "0"},
                                          {"CONTA_CORRENTE", "12345"},
                                          {"DIGITO_CONTA_CORRENTE", "6"},
                                          {"CARTEIRA", "9"},
                                          {"NOSSO_NUMERO", "12345678"},
                                          {"FATOR_VENCIMENTO", "1026"},
                                          {"VALOR_DOCUMENTO", "300.00"},
                                          {"VALOR_BRUTO", "300.00"},
                                          {"CAMPO_LIVRE", "3381abcdéfghij12345678901"},
                                          {"DIGITO_CODIGO_BARRA", "2"},
                                          {"CODIGO_INDICE", 9}});
    // The amounts are consistent, so keep them so when editing. In doc_atrasado the title fell due
    // on 10/03 and is paid on 17/03: 7 days at 0.50 make the 3.50 of VALOR_MORA, and with the 5.00
    // fine the 854.40 includes 8.50 of charges. tempo_real_ambos_ajustes has 3.50 of charges
    // against 4.00 of ABATIMENTO, so additions and reductions meet in one record. In
    // tempo_real_desconto, 1980.00 is 2000.00 less 20.00. The transfer is written out in full, not
    // laid over credito, so its supplier columns stay null.
    return {
        {"credito_abatimento", credito()},
        {"fornecedor_pessoa_fisica", Com(credito(), joao)},
        {"credito_nota_fiscal", Com(base, {{"TIPO_DOCUMENTO", "03"}, {"NUMERO_TITULO", "98-7654/3210XYZ"}})},
        {"credito_duplicata", Com(base, {{"TIPO_DOCUMENTO", "04"}})},
        {"ted_favorecido", ted},
        {"ted_cip_empresa", Com(ted, {{"MODALIDADE_PAGAMENTO", "07"},
                                      {"CODIGO_BANCO_FORNECEDOR", 341},
                                      {"TIPO_PESSOA_FAVORECIDO", "J"},
                                      {"CNPJ_FAVORECIDO", "60.812.345/0001-71"}})},
        {"cheque", Com(Com(base, joao), {{"MODALIDADE_PAGAMENTO", "02"},
                                         {"CODIGO_AGENCIA_FORNECEDOR", "3381"},
                                         {"DIGITO_AGENCIA_FORNECEDOR", ""},
                                         {"INSTRUCAO", "Retirar na agência até às 16h, com documento"},
                                         {"VALOR_BRUTO", "7250.00"}})},
        {"doc_atrasado", Com(base, {{"MODALIDADE_PAGAMENTO", "03"},
                                    {"CODIGO_BANCO_FORNECEDOR", 341},
                                    {"CODIGO_AGENCIA_FORNECEDOR", "445"},
                                    {"DIGITO_AGENCIA_FORNECEDOR", ""},
                                    {"CONTA_CORRENTE", "78901"},
                                    {"DIGITO_CONTA_CORRENTE", "2"},
                                    {"FINALIDADE_DOC", "01"},
                                    {"TIPO_CONTA_TITULO_PAGAR", "01"},
                                    {"DATA_VENCIMENTO_ORIGINAL", "2025-03-10"},
                                    {"DIAS_ATRASO", 7},
                                    {"MULTA", "5.00"},
                                    {"MORA_DIARIA", "0.50"},
                                    {"VALOR_MORA", "3.50"},
                                    {"VALOR_BRUTO", "854.40"}})},
        {"tempo_real_ambos_ajustes", Com(base, {{"MODALIDADE_PAGAMENTO", "05"},
                                                {"TIPO_CONTA", "2"},
                                                {"DATA_VENCIMENTO_ORIGINAL", "2025-03-14"},
                                                {"DIAS_ATRASO", 3},
                                                {"MULTA", "2.00"},
                                                {"VALOR_MORA", "1.50"},
                                                {"ABATIMENTO", "4.00"},
                                                {"VALOR_BRUTO", "99.50"}})},
        {"tempo_real_desconto", Com(base, {{"MODALIDADE_PAGAMENTO", "05"},
                                           {"DATA_DESCONTO", "20250320"},
                                           {"DATA_DESCONTO1", "2025-03-20"},
                                           {"TIPO_DESCONTO", "V"},
                                           {"DESCONTO", "20.00"},
                                           {"VALOR_BRUTO", "1980.00"}})},
        {"dda_bradesco", dda},
        {"dda_outro_banco", Com(dda, {{"CODIGO_BANCO_FORNECEDOR", 341},
                                      {"CODIGO_RASTREAMENTO", "3410000655007"},
                                      {"CAMPO_LIVRE", "109123456789012345678901234"},
                                      {"DIGITO_CODIGO_BARRA", "8"},
                                      {"MOEDA", "9"},
                                      {"RECONHECIMENTO_DIVIDA", "S"},
                                      {"CODIGO_MOTIVO_ALEGACAO", "01"}})},
        {"boleto_bradesco", boleto},
        {"boleto_sem_valor_documento", Com(boleto, {{"CODIGO_BANCO_FORNECEDOR", 341},
                                                    {"VALOR_DOCUMENTO", "0"},
                                                    {"ABATIMENTO", "5.00"},
                                                    {"VALOR_BRUTO", "245.00"},
                                                    {"CAMPO_LIVRE", "1091234567890123456789012"},
                                                    {"DIGITO_CODIGO_BARRA", "7"}})},
        {"transferencia", {{"TIPO", "T"},
                           {"SEQUENCIAL_ITEM_PAGAMENTO", 12},
                           {"MODALIDADE_PAGAMENTO", "03"},
                           {"TIPO_PESSOA", "J"},
                           {"RAZAO_SOCIAL_FAVORECIDO", "Comércio de Ferragens Exemplo Ltda"},
                           {"TIPO_PESSOA_FAVORECIDO", "J"},
                           {"CNPJ_FAVORECIDO", "11222333000181"},
                           {"CODIGO_BANCO_FORNECEDOR", 1},
                           {"CODIGO_AGENCIA_FORNECEDOR", "1584"},
                           {"DIGITO_AGENCIA_FORNECEDOR", "7"},
                           {"CONTA_CORRENTE", "78001"},
                           {"DIGITO_CONTA_CORRENTE", "X"},
                           {"DATA_VENCIMENTO", "20250317"},
                           {"DATA_EMISSAO", "00000000"},
                           {"DATA_DESCONTO", "00000000"},
                           {"TIPO_DOCUMENTO", "01"},
                           {"CAMPO_LIVRE", "C"},
                           {"FINALIDADE_DOC", "01"},
                           {"TIPO_CONTA_TITULO_PAGAR", "01"},
                           {"NUMERO_TITULO", "TRF-0317/2"},
                           {"ORIGEM", "X"},
                           {"VALOR_BRUTO", "5000.00"},
                           {"DATA_VENCIMENTO_ORIGINAL", "2025-03-17"}}},
    };
}

// Owns the two single-row queries that go with the items. Every instance builds fresh ones, and a
// test declares it before the context so that they outlive whatever the context refers to.
struct Consultas {
    std::unique_ptr<TMemDataSet> parametro = fixture_pagfor::parametro();
    std::unique_ptr<TMemDataSet> pagamento = fixture_pagfor::pagamento();
};

// One detail rendered the way the writer renders it, as the file's first.
QString renderiza(const QVariantMap& item)
{
    Consultas q;
    auto itens = fixture_pagfor::itens({item});
    ContextoPagFor c;
    // The order matters: the context is prepared from the parameter and payment rows first, then
    // gets its item and record number, and only then does LeItem read the current item.
    // DetalheDoItem chooses the record from what was read, so calling it earlier would choose from
    // an empty context.
    pagfor::PreparaContexto(c, *q.parametro, *q.pagamento, fixture_pagfor::agora());
    // A raw pointer, with ownership left in the local itens. Because itens is declared before the
    // context, it is destroyed after it.
    c.Item = itens.get();
    // The header is record 1, so the first detail of a file is number 2. The expected records in
    // the table carry this number.
    c.NumeroRegistro = 2;
    pagfor::LeItem(c);
    const RegistroPagFor* r = pagfor::DetalheDoItem(c);
    // A payment mode with no detail record gives a null pointer. The empty string returned then
    // fails the comparison with a readable message, where dereferencing the pointer would crash
    // the whole run.
    return r ? layout::Renderiza(*r, c) : QString();
}

TEST(RegistrosPagFor, RecordsMatchTheLayoutTables)
{
    // The expected records are found by name, so their order in the table does not matter. The
    // directory comes from the build as a string literal, which makes the test independent of the
    // working directory.
    const auto esperados = oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
    Consultas q;
    ContextoPagFor c;
    pagfor::PreparaContexto(c, *q.parametro, *q.pagamento, fixture_pagfor::agora());
    c.NumeroRegistro = 1;
    oraculo::Confere("header", layout::Renderiza(pagfor::Header(), c), esperados.value("header"), 500);
    // The totals are set by hand, as no details are written here. Three details with the header
    // and the trailer make five records, which is why the trailer is rendered as number 5 below;
    // the two numbers must change together.
    TRemessaEstado estado;
    estado.QtdeDetalhesRemessa = 3;
    estado.ValorGeradoRemessa = Currency::fromString("1234.56");
    // The context keeps only the address, so the state must stay alive until the trailer is
    // rendered. The header above is rendered without one.
    c.Estado = &estado;
    c.NumeroRegistro = 5;
    oraculo::Confere("trailer", layout::Renderiza(pagfor::Trailer(), c), esperados.value("trailer"), 500);

    for (const Caso& caso : casos()) {
        // Looking up an absent name would give an empty expectation and a confusing difference.
        // Stopping here names the case that has no row in the table.
        ASSERT_TRUE(esperados.contains(caso.nome)) << caso.nome;
        oraculo::Confere(caso.nome, renderiza(caso.item), esperados.value(caso.nome), 500);
    }
    // Closes the check in the other direction: the 15 cases plus header and trailer must account
    // for all 17 entries. A row added to the table without a case would otherwise go unnoticed.
    EXPECT_EQ(esperados.size(), qsizetype(casos().size()) + 2);
}

// An items query without a column fails at the first field that reads it,
// in the record's order.
TEST(RegistrosPagFor, AMissingColumnFailsWhereTheRecordFirstReadsIt)
{
    // NUMERO_TITULO is missing in both rounds, together with the column under test. As the error
    // must name the column under test, each round proves that this column is read before
    // NUMERO_TITULO, not merely that a missing column fails.
    for (const char* falta : {"ENDERECO_FORNECEDOR", "TIPO_DOCUMENTO"}) {
        QStringList colunas = fixture_pagfor::colunasItem();
        colunas.removeAll(QString::fromLatin1(falta));
        colunas.removeAll(QStringLiteral("NUMERO_TITULO"));
        // The values are removed along with the columns, so that the row does not set a column the
        // data set lacks.
        QVariantMap item = fixture_pagfor::credito();
        item.remove(QString::fromLatin1(falta));
        item.remove(QStringLiteral("NUMERO_TITULO"));
        Consultas q;
        // Uses conjunto with the shortened list, because itens would bring back the full set of
        // columns.
        auto itens = fixture_pagfor::conjunto(colunas, {item});
        ContextoPagFor c;
        pagfor::PreparaContexto(c, *q.parametro, *q.pagamento, fixture_pagfor::agora());
        c.Item = itens.get();
        c.NumeroRegistro = 2;
        // Reading the item and rendering it are both inside the block: the test fixes which column
        // is reported, not which of the two steps raises the error.
        try {
            pagfor::LeItem(c);
            layout::Renderiza(*pagfor::DetalheDoItem(c), c);
            // Reached only when nothing was thrown, which would mean the missing column passed
            // silently into the file.
            ADD_FAILURE() << falta;
        } catch (const EDatabaseError& e) {
            // Only the end of the message is compared, so text placed before it, such as the name
            // of a query, does not matter. The column name still has to be exact.
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Campo '%1' não encontrado").arg(QString::fromLatin1(falta))))
                << e.what();
        }
    }
}

TEST(RegistrosPagFor, DocumentNumberLosesOnlyItsFirstHyphenAndSlash)
{
    struct C {
        const char* titulo;
        const char* numero;
    };
    // Of each separator only the first goes: "1-2-3/4/5" loses one hyphen and becomes "123/4/5"
    // with its second hyphen kept, that is "12-3/4/5", then loses one slash and ends as "12-34/5".
    // The result is then cut to 10 characters. In "98765-4321/1", cutting first would leave
    // "98765-4321" and drop the final 1. The "º" comes out as a plain "o", and an empty title
    // stays empty.
    for (const C& c : {C{"12-345/1", "123451"}, C{"1-2-3/4/5", "12-34/5"}, C{"123456789012", "1234567890"},
                       C{"12345678-9/01", "1234567890"}, C{"/1-2/3-4", "12/3-4"}, C{"1234567890-12/3", "1234567890"},
                       // The separators go before the cut: the installment stays.
                       C{"98765-4321/1", "9876543211"}, C{"Nº 12", "No 12"}, C{"", ""}})
        EXPECT_EQ(pagfor::NumeroDocumento(QString::fromUtf8(c.titulo)), QString::fromUtf8(c.numero)) << c.titulo;
}

// The writer's rules for one item (or for the items of one batch), with the
// messages in the order they are logged.
QStringList problemas(const std::vector<QVariantMap>& lote, int indice = 0)
{
    // Runs the real writer on a batch and returns what it logs for one row, chosen by a zero-based
    // index. An empty list means the item was accepted.
    Consultas q;
    auto itens = fixture_pagfor::itens(lote);
    TEscritorPagFor escritor;
    // The writer sees the whole batch before any item is checked. The rule on repeated tracking
    // codes depends on this, since it has to refuse the first of two equal items as well as the
    // second.
    escritor.Prepara(*q.parametro, *q.pagamento, *itens, fixture_pagfor::agora());
    // Positions the cursor explicitly, so the row checked does not depend on where the preparation
    // left it.
    itens->First();
    for (int i = 0; i < indice; ++i)
        itens->Next();
    return recusas::Registradas(escritor, *itens);
}

TEST(RegistrosPagFor, ValidationRulesInTheirOrder)
{
    // Texts shared by several cases. They are compared letter for letter, including the uneven
    // accents in "Agencia" and "Agência", so they must follow the writer's messages exactly.
    const QString tudo = "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";
    const QString barras = "A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!";
    // Starts with the closing quote of the field name: each use supplies "O campo \"carteira" or a
    // similar beginning, and this completes the sentence.
    const QString fim = "\" não pode ser zero, para títulos com modalidade pagamento 31!";
    // The check digit belongs to the other values. With bank 237, currency 9, factor 1026, 300.00
    // and this free field, the barcode's modulo 11 sum with weights 2 to 9 from the right is 553;
    // the remainder is 3 and the digit 11 - 3 = 8. Changing one of them calls for a new digit.
    const QVariantMap boletoBradesco = Com(credito(), {{"MODALIDADE_PAGAMENTO", "31"},
                                                       {"CARTEIRA", "9"},
                                                       {"NOSSO_NUMERO", "12345678"},
                                                       {"FATOR_VENCIMENTO", "1026"},
                                                       {"VALOR_DOCUMENTO", "300.00"},
                                                       {"CAMPO_LIVRE", "3381090001234567800123450"},
                                                       {"CODIGO_BANCO_BOLETO", 237},
                                                       {"DIGITO_CODIGO_BARRA", "8"}});
    const QVariantMap boletoOutro =
        Com(boletoBradesco, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_BANCO_BOLETO", 341}, {"DIGITO_CODIGO_BARRA", "2"}});
    // The messages are the complete list in logging order, so a rule that fires in addition, or in
    // another position, fails the case too.
    struct C {
        const char* nome;
        QVariantMap item;
        QStringList mensagens;
    };
    // What is required depends on the payment mode. A blank account is refused for a boleto of
    // Bradesco but accepted for a cheque (02) and for a boleto of another bank. Lengths are
    // measured after trimming: the digit " 123 " counts as 3 characters against the 2 of positions
    // 118 to 119, and the tracking code of 16 passes where 17 is refused. The letters in
    // "1234567890AB" are accepted because they lie beyond the ten characters that the document
    // number keeps.
    const C casos[] = {
        {"crédito completo", credito(), {}},
        {"TED sem banco", Com(credito(), {{"MODALIDADE_PAGAMENTO", "08"}, {"CODIGO_BANCO_FORNECEDOR", QVariant()}}),
         {"Código banco fornecedor incorreto!"}},
        // The DOC no longer runs.
        {"DOC", Com(credito(), {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 341}}),
         {"Modalidade 03 (DOC): o DOC não é mais compensado e o banco devolveria o pagamento; use a modalidade 07 (TED "
          "CIP) ou 08 (TED STR)!"}},
        {"boleto do Bradesco sem conta, carteira, nosso número nem fator",
         Com(boletoBradesco, {{"CONTA_CORRENTE", " "}, {"CARTEIRA", ""}, {"NOSSO_NUMERO", ""}, {"FATOR_VENCIMENTO", ""}}),
         {tudo, "O campo \"carteira" + fim, "O campo \"Nosso Número" + fim, barras, "O campo \"Fator Vencimento" + fim}},
        {"boleto de outro banco sem conta", Com(boletoOutro, {{"CONTA_CORRENTE", ""}, {"CARTEIRA", ""}}), {}},
        {"boleto de outro banco com campo livre curto", Com(boletoOutro, {{"CAMPO_LIVRE", " 1234 "}}), {barras}},
        {"boleto sem dígito do código de barras", Com(boletoOutro, {{"DIGITO_CODIGO_BARRA", ""}}), {barras}},
        // The file writes the boleto's own bank: the supplier's is not asked.
        {"boleto de fornecedor sem banco", Com(boletoOutro, {{"CODIGO_BANCO_FORNECEDOR", QVariant()}}), {}},
        {"boleto sem banco", Com(boletoOutro, {{"CODIGO_BANCO_FORNECEDOR", QVariant()}, {"CODIGO_BANCO_BOLETO", QVariant()}}),
         {"Código banco fornecedor incorreto!",
          "Código de barras do boleto sem o banco do boleto (CODIGO_BANCO): capture de novo o código de barras!"}},
        {"cheque sem dígito da agência", Com(credito(), {{"MODALIDADE_PAGAMENTO", "02"}, {"DIGITO_AGENCIA_FORNECEDOR", ""}}),
         {"Verifique a Agencia e dígito da Agência!"}},
        {"cheque sem conta", Com(credito(), {{"MODALIDADE_PAGAMENTO", "02"}, {"CONTA_CORRENTE", ""}}), {}},
        {"crédito sem dígito da conta", Com(credito(), {{"DIGITO_CONTA_CORRENTE", "  "}}), {tudo}},
        {"tempo real sem agência", Com(credito(), {{"MODALIDADE_PAGAMENTO", "05"}, {"CODIGO_AGENCIA_FORNECEDOR", ""}}), {tudo}},
        {"TED sem dígito da conta",
         Com(credito(), {{"MODALIDADE_PAGAMENTO", "07"}, {"DIGITO_AGENCIA_FORNECEDOR", ""}, {"DIGITO_CONTA_CORRENTE", ""}}),
         {"Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"}},
        {"título de crédito com letras no número",
         Com(credito(), {{"NUMERO_TITULO", "NF-12/3"}}),
         {"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"}},
        {"título de crédito com letras depois do décimo caractere", Com(credito(), {{"NUMERO_TITULO", "1234567890AB"}}), {}},
        {"transferência com letras no número", Com(credito(), {{"TIPO", "T"}, {"NUMERO_TITULO", "TRF-0317/2"}}), {}},
        {"modalidade sem registro no arquivo", Com(credito(), {{"MODALIDADE_PAGAMENTO", "04"}}),
         {"Modalidade de pagamento 04 não é aceita no arquivo PAG-FOR do Bradesco!"}},
        {"modalidade vazia, que a regra comum registra", Com(credito(), {{"MODALIDADE_PAGAMENTO", " "}}), {}},
        {"conta mais longa que o campo", Com(credito(), {{"CONTA_CORRENTE", "12345678901234"}}),
         {"O campo CONTA_CORRENTE (posições 105 a 117) tem 14 caracteres e não cabe nos 13 do arquivo!"}},
        {"dígito da conta de 3 caracteres, nunca cortado", Com(credito(), {{"DIGITO_CONTA_CORRENTE", " 123 "}}),
         {"O campo DIGITO_CONTA_CORRENTE (posições 118 a 119) tem 3 caracteres e não cabe nos 2 do arquivo!"}},
        {"agência de 6 dígitos", Com(credito(), {{"CODIGO_AGENCIA_FORNECEDOR", "123456"}}),
         {"O campo CODIGO_AGENCIA_FORNECEDOR (posições 99 a 103) tem 6 caracteres e não cabe nos 5 do arquivo!"}},
        {"letra sem letra base no nome", Com(credito(), {{"RAZAO_SOCIAL_FORNECEDOR", "Ж Comércio"}}),
         {"O conteúdo de nome do favorecido (posições 18 a 47) tem o caractere \"Ж\", que o arquivo do banco não aceita: "
          "corrija o cadastro!"}},
        {"rastreamento de 16 caracteres",
         Com(credito(), {{"MODALIDADE_PAGAMENTO", "30"}, {"CODIGO_RASTREAMENTO", " 2370000410000107 "}}), {}},
        {"rastreamento de 17 caracteres",
         Com(credito(), {{"MODALIDADE_PAGAMENTO", "30"}, {"CODIGO_RASTREAMENTO", "23700004100001071"}}),
         {"O campo CODIGO_RASTREAMENTO (posições 120 a 135) tem 17 caracteres e não cabe nos 16 do arquivo!"}},
    };
    // Each item is checked alone in its batch, so the rule on repeated tracking codes cannot add a
    // message here; it has its own test.
    for (const C& c : casos)
        EXPECT_EQ(problemas({c.item}), c.mensagens) << c.nome;
}

TEST(RegistrosPagFor, TheSameTrackingCodeTwiceRefusesBothItems)
{
    const QVariantMap dda = Com(credito(), {{"MODALIDADE_PAGAMENTO", "30"}, {"CODIGO_RASTREAMENTO", "2370000410000107"}});
    // The second code differs from the first only by a leading blank and still counts as the same;
    // the third differs in its last digit and is a separate title.
    const std::vector<QVariantMap> lote{dda, Com(dda, {{"CODIGO_RASTREAMENTO", " 2370000410000107"}}),
                                        Com(dda, {{"CODIGO_RASTREAMENTO", "2370000410000108"}})};
    const QStringList repetido{"O código de rastreamento 2370000410000107 está em mais de um pagamento do lote: o título DDA "
                               "seria pago mais de uma vez!"};
    // The first item is refused as well as the second, since nothing tells which of the two should
    // be paid. The message shows the code without the blank in both cases. The third item shows
    // that a repetition does not refuse the rest of the batch.
    EXPECT_EQ(problemas(lote, 0), repetido);
    EXPECT_EQ(problemas(lote, 1), repetido);
    EXPECT_EQ(problemas(lote, 2), QStringList());
}

// A file of a header, two details and a trailer, written by the writer, then
// changed where a fault would change it.
TEST(RegistrosPagFor, TrailerIsCheckedAgainstTheRecordsOfTheFile)
{
    Consultas q;
    // The two amounts add up to 990.15. The 10.00 of ABATIMENTO in the first item is not taken off
    // again, as its 990.00 is already net. The 0.15 gives the second detail an amount below one
    // unit, which tests the filling with zeros.
    auto itens = fixture_pagfor::itens({credito(), Com(credito(), {{"VALOR_BRUTO", "0.15"}, {"ABATIMENTO", "0"}})});
    TSaidaMemoria saida;
    TRemessaEstado estado;
    EscreveArquivoPagFor(saida, estado, *q.parametro, *q.pagamento, *itens, fixture_pagfor::agora());
    // Stops the test when a record is missing, as the lines below index up to the fourth.
    ASSERT_EQ(saida.Registros.size(), 4);
    EXPECT_EQ(estado.QtdeDetalhesRemessa, 2);
    EXPECT_EQ(estado.ValorGeradoRemessa, Currency::fromString("990.15"));
    // The offsets count from zero, so these are columns 2 to 7, the number of records with header
    // and trailer included, and columns 8 to 24, the total in cents: 990.15 is written as 99015
    // with zeros on the left.
    EXPECT_EQ(saida.Registros[3].mid(1, 6), "000004");
    EXPECT_EQ(saida.Registros[3].mid(7, 17), "00000000000099015");

    QTemporaryDir dir;
    // Writes the lines as a file in Latin-1 with CR LF after each one, the last included, and
    // returns the messages of the check. Truncating lets all cases reuse one name with nothing
    // left from a longer file, and closing before the check ensures that the content has reached
    // the disk.
    auto verifica = [&](const QStringList& linhas) {
        const QString caminho = dir.filePath("PG140300.REM");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((linhas.join("\r\n") + "\r\n").toLatin1());
        f.close();
        return VerificaTrailerPagFor(caminho);
    };
    // Overwrites text in a copy of the lines, leaving the original records intact for the next
    // case. The line counts from zero and the column from one, as in the bank's tables: column 205
    // is index 204. The replacement has the same length as what it covers, so the fields after it
    // do not shift.
    auto troca = [](QStringList l, int linha, int coluna, const QString& texto) {
        l[linha].replace(coluna - 1, texto.size(), texto);
        return l;
    };
    const QStringList& bom = saida.Registros;
    struct C {
        const char* nome;
        QStringList linhas;
        QStringList mensagens;
    };
    // Each change breaks one relation. Raising the second detail from 15 to 16 cents moves the sum
    // to 990,16 while the trailer still says 990,15. A total that is not a number is quoted as it
    // stands in the file. Dropping the second detail breaks both relations, 4 records against 3
    // and 990,15 against 990,00, and the count is reported first; the trailer's line number in the
    // message follows the shortened file.
    const C casos[] = {
        {"como escrito", bom, {}},
        {"contagem errada", troca(bom, 3, 2, "000005"),
         {"O registro Trailler (linha 4) informa 5 registros, mas o arquivo tem 4! Tente gerá-lo novamente!"}},
        {"um valor pago mudado", troca(bom, 2, 205, "000000000000016"),
         {"O registro Trailler (linha 4) informa o total 990,15, mas a soma dos valores pagos do arquivo é 990,16! "
          "Tente gerá-lo novamente!"}},
        {"total ilegível", troca(bom, 3, 8, "0000000000009901x"),
         {"O registro Trailler (linha 4) informa o total 0000000000009901x, mas a soma dos valores pagos do arquivo é "
          "990,15! Tente gerá-lo novamente!"}},
        {"um detalhe a menos", QStringList{bom[0], bom[1], bom[3]},
         {"O registro Trailler (linha 3) informa 4 registros, mas o arquivo tem 3! Tente gerá-lo novamente!",
          "O registro Trailler (linha 3) informa o total 990,15, mas a soma dos valores pagos do arquivo é 990,00! "
          "Tente gerá-lo novamente!"}},
    };
    // The unchanged file is among the cases and must give no message, which shows that the writer
    // and the check agree on the layout.
    for (const C& c : casos)
        EXPECT_EQ(verifica(c.linhas), c.mensagens) << c.nome;
}

}  // namespace

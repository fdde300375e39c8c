// The Bradesco PAG-FOR writer: records rendered per second for a batch of
// 10,000 items in memory, and the whole run (reload, validation, file, checks,
// recording) of batches of 10,000 and 100,000 items against
// the database.
#include "platform/db/Query.h"
#include "remittance/pagfor/U_GeraPagamentoEletronicoBradesco.h"

#include "ConjuntoDeBenchmark.h"
#include "ExecucaoNoBanco.h"
#include "RenderizaArquivo.h"

namespace {

// Measures the PAG-FOR writer on its own, over data sets in memory, and then as a complete run
// over a filled benchmark database. Both paths spread three payment methods by the remainder of
// the row number and use fixed dates, so the data does not depend on the day of the run. In
// memory, tipoDa gives the columns their types and EscreveArquivoPagFor writes the sets. In the
// database, the boleto codes are made first, because the payment parts take their check digit from
// them.
constexpr int Itens = 10'000;

// The dates the file takes as text ("YYYYMMDD") stay text.
TFieldType tipoDa(const QString& c)
{
    // The prefix covers VALOR_DOCUMENTO, VALOR_BRUTO and VALOR_MORA, but the other names must
    // match exactly. So DESCONTO is an amount, while TIPO_DESCONTO and DESCONTO_DIARIO fall
    // through to text.
    if (c.startsWith(u"VALOR") || c == u"ABATIMENTO" || c == u"MULTA" || c == u"DESCONTO" || c == u"DESPESAS")
        return TFieldType::BCD;
    // Exact names again: DATA_DESCONTO1 is a date and DATA_DESCONTO is text, just as
    // DATA_VENCIMENTO_ORIGINAL is a date and DATA_VENCIMENTO is text. A new date column becomes
    // text unless it is added here.
    if (c == u"DATA_PAGAMENTO" || c == u"DATA_VENCIMENTO_ORIGINAL" || c == u"DATA_DESCONTO1")
        return TFieldType::DateTime;
    return TFieldType::String;
}

using bench::define;

// Credits, DOCs and boletos of another bank in equal parts, every field of the
// detail filled.
void RenderizaLoteEmMemoria(benchmark::State& state)
{
    // A name passed to define for an item has to be in this list. The list is longer than what the
    // callback sets: CPF_FORNECEDOR and ABATIMENTO, for instance, are columns that get no value
    // from it.
    const QStringList colunas{
        "TIPO", "SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO", "TIPO_PESSOA", "CGC_FORNECEDOR", "CPF_FORNECEDOR",
        "RAZAO_SOCIAL_FORNECEDOR", "ENDERECO_FORNECEDOR", "CEP_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO",
        "TIPO_PESSOA_FAVORECIDO", "CNPJ_FAVORECIDO", "CPF_FAVORECIDO", "CODIGO_BANCO_FORNECEDOR",
        "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE",
        "CODIGO_RASTREAMENTO", "CARTEIRA", "NOSSO_NUMERO", "DATA_VENCIMENTO", "DATA_EMISSAO", "DATA_DESCONTO",
        "FATOR_VENCIMENTO", "VALOR_DOCUMENTO", "VALOR_BRUTO", "TIPO_DOCUMENTO", "NUMERO_TITULO", "HORA_CONSULTA_SALDO",
        "INSTRUCAO", "CAMPO_LIVRE", "FINALIDADE_DOC", "TIPO_CONTA_TITULO_PAGAR", "DIGITO_CODIGO_BARRA", "CODIGO_INDICE",
        "MOEDA", "RECONHECIMENTO_DIVIDA", "CODIGO_MOTIVO_ALEGACAO", "ORIGEM", "TIPO_CONTA", "DESPESAS", "TAXA_BOLETO",
        "VALOR_MORA", "MULTA", "MORA_DIARIA", "ABATIMENTO", "DATA_DESCONTO1", "TIPO_DESCONTO", "DESCONTO",
        "DATA_VENCIMENTO_ORIGINAL", "DESCONTO_DIARIO", "DIAS_ATRASO"};
    // One fixed day serves as the payment date, as each item's original due date and as the last
    // argument of the writer.
    const QDateTime dia(QDate(2025, 3, 17), QTime(0, 0));
    auto itens = bench::conjunto(colunas, Itens, [&](TMemDataSet& d, int i) {
        static const char* const modalidades[] = {"01", "03", "31"};
        define(d, "TIPO", QStringLiteral("D"));
        define(d, "SEQUENCIAL_ITEM_PAGAMENTO", QString::number(100000 + i));
        // Row 0 takes 01, row 1 takes 03, row 2 takes 31 and row 3 takes 01 again. As 10,000 is
        // not a multiple of 3, method 01 has 3,334 rows and the others 3,333 each.
        define(d, "MODALIDADE_PAGAMENTO", QLatin1String(modalidades[i % 3]));
        define(d, "TIPO_PESSOA", QStringLiteral("J"));
        define(d, "CGC_FORNECEDOR", QStringLiteral("45.781.234/0001-51"));
        define(d, "RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Fornecedor de Peças Número %1 Ltda").arg(i));
        define(d, "ENDERECO_FORNECEDOR", QStringLiteral("Avenida São João 1500"));
        define(d, "CEP_FORNECEDOR", QStringLiteral("15085-340"));
        define(d, "CODIGO_BANCO_FORNECEDOR", QStringLiteral("341"));
        define(d, "CODIGO_AGENCIA_FORNECEDOR", QStringLiteral("445"));
        define(d, "DIGITO_AGENCIA_FORNECEDOR", QStringLiteral("1"));
        define(d, "CONTA_CORRENTE", QString::number(70000 + i));
        define(d, "DIGITO_CONTA_CORRENTE", QStringLiteral("2"));
        define(d, "DATA_VENCIMENTO", QStringLiteral("20250320"));
        define(d, "DATA_EMISSAO", QStringLiteral("20250301"));
        define(d, "FATOR_VENCIMENTO", QStringLiteral("1026"));
        // Document value and gross value are the same amount, from 100.00 in row 0 to 199.99 in
        // row 9,999.
        define(d, "VALOR_DOCUMENTO", Variant::fromValue(Currency::fromCents(10000 + i)));
        define(d, "VALOR_BRUTO", Variant::fromValue(Currency::fromCents(10000 + i)));
        define(d, "TIPO_DOCUMENTO", QStringLiteral("01"));
        define(d, "NUMERO_TITULO", QStringLiteral("%1-1").arg(i));
        define(d, "CAMPO_LIVRE", QStringLiteral("1091234567890123456789012"));
        define(d, "FINALIDADE_DOC", QStringLiteral("01"));
        define(d, "TIPO_CONTA_TITULO_PAGAR", QStringLiteral("01"));
        define(d, "DIGITO_CODIGO_BARRA", QStringLiteral("7"));
        define(d, "CODIGO_INDICE", QStringLiteral("9"));
        define(d, "TIPO_CONTA", QStringLiteral("1"));
        define(d, "DIAS_ATRASO", QStringLiteral("0"));
        define(d, "DATA_VENCIMENTO_ORIGINAL", dia);
    }, tipoDa);
    auto parametro = bench::conjunto({"IDENTIFICACAO_EMPRESA", "CNPJ_EMPRESA", "RAZAO_SOCIAL_EMPRESA", "CONTA_COMPLEMENTAR"}, 1,
                              [](TMemDataSet& d, int) {
                                  define(d, "IDENTIFICACAO_EMPRESA", QStringLiteral("345678"));
                                  define(d, "CNPJ_EMPRESA", QStringLiteral("11222333000181"));
                                  define(d, "RAZAO_SOCIAL_EMPRESA", QStringLiteral("Comércio de Ferragens Exemplo Ltda"));
                                  define(d, "CONTA_COMPLEMENTAR", QStringLiteral("4512"));
                              }, tipoDa);
    auto pagamento = bench::conjunto({"NUMERO_PAGAMENTO", "DATA_PAGAMENTO", "DATA_PAGAMENTO_ARQUIVO"}, 1, [&](TMemDataSet& d, int) {
        define(d, "NUMERO_PAGAMENTO", QStringLiteral("21"));
        define(d, "DATA_PAGAMENTO", dia);
        // The same day as dia, written as text because tipoDa types only the exact name
        // DATA_PAGAMENTO as a date. Change both together.
        define(d, "DATA_PAGAMENTO_ARQUIVO", QStringLiteral("20250317"));
    }, tipoDa);
    // The count is 10,002, two above the items, in step with the n + 2 of the database run.
    bench::RenderizaArquivo(state, Itens + 2, [&](TSaidaRemessa& saida, TRemessaEstado& estado) {
        EscreveArquivoPagFor(saida, estado, *parametro, *pagamento, *itens, dia);
    });
}

// The sample's Bradesco account with batches of 10,000 and 100,000 items (credits, DOCs and
// boletos of another bank in equal parts).
void ExecucaoCompletaNoBanco(benchmark::State& state)
{
    // Statement order matters: the codes come before the parts that join them, and the payment,
    // titles and parts come before the items that carry their keys.
    const auto prepara = [](BancoDeBenchmark& banco, int itens) {
        // The boletos are Itaú's (341): their parts give a code of each
        // item's document value, whose general digit is stored with them.
        bench::CriaCodigosDeBoleto(banco, itens, [](int g) {
            // The amount is in cents and must agree with the SQL below: g = 25 gives 10025 here
            // and 100.25 there. The factor 1026 and the 25-digit free field are likewise repeated
            // in the parts' INSERT.
            return bench::CodigoDeBoleto(QStringLiteral("341"), QStringLiteral("1026"), 10000 + g,
                                         QStringLiteral("1091234567890123456789012"));
        });
        // The alias g names both the function's table and its single column, which is what lets
        // the parts join bench_boleto with USING (g).
        const std::string serie = "generate_series(1, " + std::to_string(itens) + ") g";
        // Payment 903 and account 21 are the keys passed to ExecutaLoteNoBanco at the end.
        banco.exec("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                   "sequencial_conta_corrente, data_pagamento) VALUES (903, 903, 1, 21, '2025-03-17')");
        banco.exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, "
                   "codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original, valor) "
                   "SELECT 500000 + g, 1, g || '-1', 10, '2025-03-01', '2025-03-20', '2025-03-20', 100 + g / 100.0 "
                   "FROM " + serie);
        // With g = 3 the part is 01 at bank 237, with g = 1 it is 03 at 341 and with g = 2 it is
        // 31 at 341. Only that last case fills codigo_banco, since a CASE without ELSE gives NULL.
        // substr counts from 1, so it takes the code's fifth character, the general digit. The
        // join is an inner one: a g with no row in bench_boleto would get no part.
        banco.exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, "
                   "modalidade_pagamento, finalidade_doc, codigo_banco_modalidade, codigo_banco_fornecedor, "
                   "codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, "
                   "tipo_conta, tipo_documento, campo_livre, valor_documento, fator_vencimento, digito_codigo_barra, "
                   "codigo_indice, codigo_banco) "
                   "SELECT 500000 + g, 500000 + g, 100 + g / 100.0, "
                   "CASE g % 3 WHEN 0 THEN '01' WHEN 1 THEN '03' ELSE '31' END, '01', 237, "
                   "CASE g % 3 WHEN 0 THEN 237 ELSE 341 END, 445, '1', 10000 + g, '6', 'CC', '01', "
                   "'1091234567890123456789012', 100 + g / 100.0, '1026', substr(b.codigo, 5, 1), 9, "
                   "CASE g % 3 WHEN 2 THEN 341 END FROM " + serie + " JOIN bench_boleto b USING (g)");
        banco.exec("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
                   "sequencial_titulo_pagar, id_titulo_pagar_modalidade) "
                   "SELECT 500000 + g, 903, 500000 + g, 500000 + g FROM " + serie);
        // With no WHERE, the flag is set in every configuration row.
        banco.exec("UPDATE zorva.config_zorva SET validar_cnpj_cpf = 1");
    };
    // The factory returns a new writer each time it is called. The last function turns the item
    // count into the expected one: 10,000 gives 10,002.
    bench::ExecutaLoteNoBanco(state, prepara, 903, 21, [] { return std::make_unique<TEscritorPagFor>(); },
                              [](qint64 n) { return n + 2; });
}

}  // namespace

// The macros register both functions during static initialization, before main starts. They can
// stand outside the unnamed namespace because its names are visible throughout this source file.
BENCHMARK(RenderizaLoteEmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoCompletaNoBanco)->Apply(bench::TamanhosDoLote);

int main(int argc, char** argv) { return bench::Principal(argc, argv); }

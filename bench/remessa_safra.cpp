// The Safra writer: records rendered per second for a batch of 10,000 items in
// memory (credits, cheques and boletos in equal parts), and the whole run
// (reload, validation, file, checks, recording) of batches of 10,000 and 100,000 items against
// the database.
#include "ConjuntoDeBenchmark.h"
#include "ExecucaoNoBanco.h"
#include "RenderizaArquivo.h"
#include "remittance/safra/U_GeraPagamentoEletronicoSafra.h"

namespace {

// The in-memory run uses this both as the row count and in the record count given to the harness,
// so the two change together. The database run takes its sizes from its own arguments.
constexpr int Itens = 10'000;

using bench::conjunto;
using bench::define;

// Builds the three data sets once, up front, then hands RenderizaArquivo a callback that only
// writes the file from them, so preparing rows is not part of what the callback does.
void RenderizaEmMemoria(benchmark::State& state)
{
    // Every name passed to define below has to be in this list. The interest, fine, rebate and
    // discount columns are listed but get no value here, nor do the CGC_FORNECEDOR and
    // RAZAO_SOCIAL_FORNECEDOR alternatives to the payee's own columns.
    const QStringList colunas{
        "TIPO", "SEQUENCIAL_ITEM_PAGAMENTO", "SEQUENCIAL_TITULO_PAGAR", "MODALIDADE_PAGAMENTO", "RAZAO_SOCIAL_FAVORECIDO",
        "TIPO_PESSOA_FAVORECIDO", "CNPJ_FAVORECIDO", "CGC_FORNECEDOR", "TIPO_PESSOA", "RAZAO_SOCIAL_FORNECEDOR",
        "TIPO_DOCUMENTO", "NUMERO_TITULO", "INDICATIVO_FORMA_PAGAMENTO", "DATA_VENCIMENTO_SEM_FORMATO",
        "DATA_PAGAMENTO_SEM_FORMATO", "VALOR_BRUTO", "VALOR_DOCUMENTO", "DESPESAS", "TAXA_BOLETO", "MULTA", "MORA_DIARIA",
        "VALOR_MORA", "ABATIMENTO", "TIPO_DESCONTO", "DESCONTO", "DESCONTO_DIARIO", "DIAS_ATRASO", "DATA_DESCONTO1",
        "DATA_VENCIMENTO_ORIGINAL", "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
        "CONTA_CORRENTE", "CODIGO_ISPB", "NOSSO_NUMERO", "CODIGO_BARRA_BOLETO"};
    // One fixed day serves as due date, original due date, payment date and the writer's date
    // argument. No item is early or late, and the input is the same on whatever day the benchmark
    // runs.
    const QDateTime dia(QDate(2025, 3, 17), QTime(0, 0));
    const char* const metodos[] = {"TED", "CHQ", "COB"};
    auto itens = conjunto(colunas, Itens, [&](TMemDataSet& d, int i) {
        define(d, "TIPO", QStringLiteral("D"));
        define(d, "SEQUENCIAL_ITEM_PAGAMENTO", QString::number(100000 + i));
        define(d, "SEQUENCIAL_TITULO_PAGAR", QString::number(100000 + i));
        // The methods alternate row by row: row 4 gives 4 % 3 = 1, a CHQ. As 10,000 is not a
        // multiple of three, one method has 3,334 rows and the others 3,333.
        define(d, "MODALIDADE_PAGAMENTO", QLatin1String(metodos[i % 3]));
        define(d, "RAZAO_SOCIAL_FAVORECIDO", QStringLiteral("Fornecedor de Peças Número %1 Ltda").arg(i));
        define(d, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("J"));
        // This document carries punctuation while the company's CNPJ_EMPRESA below is bare digits,
        // so the writer is given both forms.
        define(d, "CNPJ_FAVORECIDO", QStringLiteral("45.781.234/0001-51"));
        define(d, "TIPO_DOCUMENTO", QStringLiteral("NF"));
        define(d, "NUMERO_TITULO", QStringLiteral("NF-%1/1").arg(i));
        define(d, "INDICATIVO_FORMA_PAGAMENTO", QStringLiteral("01"));
        define(d, "DATA_VENCIMENTO_SEM_FORMATO", dia);
        define(d, "DATA_VENCIMENTO_ORIGINAL", dia);
        define(d, "DATA_PAGAMENTO_SEM_FORMATO", dia);
        // Amounts are built from whole cents, so no binary fraction is involved: row 25 is 10,025
        // cents, or 100.25. VALOR_DOCUMENTO gets the same amount, and the expenses stay in their
        // own column.
        define(d, "VALOR_BRUTO", Variant::fromValue(Currency::fromCents(10000 + i)));
        define(d, "VALOR_DOCUMENTO", Variant::fromValue(Currency::fromCents(10000 + i)));
        define(d, "DESPESAS", Variant::fromValue(Currency::fromCents(150)));
        define(d, "CODIGO_BANCO_FORNECEDOR", QStringLiteral("341"));
        define(d, "CODIGO_AGENCIA_FORNECEDOR", QStringLiteral("445"));
        define(d, "CONTA_CORRENTE", QString::number(70000 + i));
        define(d, "CODIGO_ISPB", QStringLiteral("60701190"));
        define(d, "NOSSO_NUMERO", QStringLiteral("0000000000000001234"));
        // A constant code goes on each row whatever its method. The database run instead makes
        // codes that follow the document value.
        define(d, "CODIGO_BARRA_BOLETO", QStringLiteral("23791102800000410003381090001234567800123450"));
    });
    auto parametro = conjunto({"IDENTIFICACAO_EMPRESA", "CODIGO_AGENCIA", "RAZAO_SOCIAL_EMPRESA", "CODIGO_BANCO", "BANCO",
                               "TIPO_INSCRICAO_EMPRESA", "CNPJ_EMPRESA"},
                              1, [](TMemDataSet& d, int) {
                                  define(d, "IDENTIFICACAO_EMPRESA", QStringLiteral("12345678"));
                                  define(d, "CODIGO_AGENCIA", QStringLiteral("0201"));
                                  define(d, "RAZAO_SOCIAL_EMPRESA", QStringLiteral("Comércio de Ferragens Exemplo Ltda"));
                                  define(d, "CODIGO_BANCO", QStringLiteral("422"));
                                  define(d, "BANCO", QStringLiteral("BANCO SAFRA S.A."));
                                  define(d, "TIPO_INSCRICAO_EMPRESA", QStringLiteral("02"));
                                  define(d, "CNPJ_EMPRESA", QStringLiteral("11222333000181"));
                              });
    // The batch header is a single row, dated with the same day as the items.
    auto pagamento = conjunto({"NUMERO_PAGAMENTO", "DATA_PAGAMENTO"}, 1, [&](TMemDataSet& d, int) {
        define(d, "NUMERO_PAGAMENTO", QStringLiteral("42"));
        define(d, "DATA_PAGAMENTO", dia);
    });
    // The harness is told one record per item plus two, 10,002 here. A change in how many records
    // the file has must be carried to this number and to the n + 2 of the database run.
    bench::RenderizaArquivo(state, Itens + 2, [&](TSaidaRemessa& saida, TRemessaEstado& estado) {
        // A new TArquivoSafra is made on each call, so nothing kept in that object passes from one
        // file to the next. The data sets are shared by reference and outlive the RenderizaArquivo
        // call.
        TArquivoSafra(saida, estado, *parametro, *pagamento, dia).Escreve(*itens);
    });
}

// The whole run of batches of 10,000 and 100,000 items (credits, cheques and boletos in
// equal parts) paid from the sample's Safra account.
void ExecucaoCompletaNoBanco(benchmark::State& state)
{
    // Fills the tables for a batch of the given size. The order matters: the codes come first
    // because the insert of modalities joins them, and the items come last because they name the
    // payment, the title and the modality.
    const auto prepara = [](BancoDeBenchmark& banco, int itens) {
        // Each boleto's code (Bradesco's, 237) holds its document value.
        bench::CriaCodigosDeBoleto(banco, itens, [](int g) {
            // The amount is in cents and has to agree with valor_documento below: for g = 250 it
            // is 10,250 here and 100 + 2.50 = 102.50 there.
            return bench::CodigoDeBoleto(QStringLiteral("237"), QStringLiteral("1028"), 10000 + g,
                                         QStringLiteral("3381090001234567800123450"));
        });
        // Each insert selects from this same series, so a given g ties together a title, its
        // modality and its item. It starts at 1, not 0.
        const std::string serie = "generate_series(1, " + std::to_string(itens) + ") g";
        // The number 904 is repeated in the insert of items and in the call to ExecutaLoteNoBanco;
        // all three must stay equal for the run to pay this batch.
        banco.exec("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                   "sequencial_conta_corrente, data_pagamento) VALUES (904, 904, 1, 422, '2025-03-17')");
        // Dividing by 100.0 keeps the cents; g / 100 would be an integer division and turn 250
        // into 2. The due date falls three days after the payment date, so nothing is overdue.
        banco.exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, "
                   "codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original, valor, despesas) "
                   "SELECT 600000 + g, 1, 'NF-' || g, 12, '2025-03-01', '2025-03-20', '2025-03-20', 100 + g / 100.0, 1.5 "
                   "FROM " + serie);
        // The value is the title's plus its 1.50 of expenses: g = 250 gives 104.00 against a
        // document value of 102.50. The inner join means a g without a row in bench_boleto would
        // get no modality, and so TED and CHQ rows need a code too.
        banco.exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, "
                   "modalidade_pagamento, codigo_banco_modalidade, razao_social_favorecido, tipo_pessoa_favorecido, "
                   "cnpj_cpf_favorecido, codigo_banco_fornecedor, codigo_agencia_fornecedor, conta_corrente_fornecedor, "
                   "tipo_documento, indicativo_forma_pagamento, valor_documento, nosso_numero, codigo_barra_boleto) "
                   "SELECT 600000 + g, 600000 + g, 101.5 + g / 100.0, "
                   "CASE g % 3 WHEN 0 THEN 'TED' WHEN 1 THEN 'CHQ' ELSE 'COB' END, 422, 'Gráfica Rápida Impressos Ltda', "
                   "'J', '60.812.345/0001-71', 237, 3381, 10000 + g, 'DUP', '01', 100 + g / 100.0, '0000000000000001234', "
                   "b.codigo FROM " + serie + " JOIN bench_boleto b USING (g)");
        // Item, title and modality share the number 600000 + g, which makes the links plain
        // arithmetic. With 100,000 items they run from 600001 to 700000.
        banco.exec("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
                   "sequencial_titulo_pagar, id_titulo_pagar_modalidade) "
                   "SELECT 600000 + g, 904, 600000 + g, 600000 + g FROM " + serie);
        // There is no WHERE, so the setting is switched on in every row of the configuration
        // table.
        banco.exec("UPDATE zorva.config_zorva SET validar_cnpj_cpf = 1");
    };
    // The 422 is the account written in the payment row above. The writer comes from a factory, so
    // the harness can make one whenever it needs it, and the last function gives the same
    // items-plus-two count as the in-memory run.
    bench::ExecutaLoteNoBanco(state, prepara, 904, 422, [] { return std::make_unique<TEscritorSafra>(); },
                              [](qint64 n) { return n + 2; });
}

}  // namespace

// No size argument is registered, since the row count is the constant above; only the database run
// takes its sizes from TamanhosDoLote.
BENCHMARK(RenderizaEmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoCompletaNoBanco)->Apply(bench::TamanhosDoLote);

// The BENCHMARK lines register their functions during static initialization, before main begins,
// so Principal needs only the command line. Its result becomes the exit code.
int main(int argc, char** argv) { return bench::Principal(argc, argv); }

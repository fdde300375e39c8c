// The Unibanco 320 writer: records rendered per second for a batch of 10,000
// items in memory (credits with their control numbers, own titles and taxes),
// and the whole run (reload, validation, file, checks, recording) of batches
// of 10,000 and 100,000 items against the database.
#include "remittance/unibanco/U_GeraPagamentoEletronicoUnibanco.h"

#include "ConjuntoDeBenchmark.h"
#include "ExecucaoNoBanco.h"
#include "RenderizaArquivo.h"

namespace {

using namespace bench;

// Sets the number of rows, the total repeated in QTD_PAGAMENTOS and the record count given to the
// harness, so the in-memory figures stay in step when it changes.
constexpr int Itens = 10'000;

// Prepares the items, the company row and the payment row once, then leaves to the callback only
// the call that writes the file.
void RenderizaArquivoEmMemoria(benchmark::State& state)
{
    // A name has to be listed here before define can fill it. The expenses, fee, interest, fine,
    // rebate and discount columns are present but get no value below, so the amounts come from
    // VALOR_BRUTO and VALOR_DOCUMENTO alone.
    const QStringList colunas{
        "TIPO", "MODALIDADE_PAGAMENTO", "VALOR_BRUTO", "DESPESAS", "TAXA_BOLETO", "VALOR_MORA", "MULTA", "MORA_DIARIA",
        "ABATIMENTO", "DATA_DESCONTO1", "TIPO_DESCONTO", "DESCONTO", "DATA_VENCIMENTO_ORIGINAL", "DESCONTO_DIARIO",
        "DIAS_ATRASO", "CODIGO_BANCO_FORNECEDOR", "CODIGO_COMPENSACAO", "VALOR_DOCUMENTO", "CODIGO_AGENCIA_FORNECEDOR",
        "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE", "RAZAO_SOCIAL_FAVORECIDO",
        "SEQUENCIAL_ITEM_PAGAMENTO", "TIPO_PESSOA_FAVORECIDO", "CNPJ_FAVORECIDO", "ENDERECO_FORNECEDOR",
        "CIDADE_FORNECEDOR", "CEP_FORNECEDOR", "UF_FORNECEDOR", "NOME_BANCO_FORNECEDOR", "NUMERO_TITULO",
        "FINALIDADE_DOC", "NOSSO_NUMERO", "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE", "CODIGO_RECEITA_TRIBUTO",
        "TIPO_CONTRIBUINTE", "EXERCICIO", "NUMERO_REFERENCIA_TRIBUTO", "DATA_VENCIMENTO_SEM_FORMATO", "QTD_PAGAMENTOS"};
    // The same fixed day is used for both due dates, the payment and the writer's date argument,
    // which keeps the input identical between runs and leaves no item late.
    const QDateTime dia(QDate(2025, 3, 17), QTime(0, 0));
    // Each row gets the columns of all three kinds, tax fields included, whatever its method. The
    // mix can therefore be changed in the table of methods without touching the other values.
    auto itens = conjunto(colunas, Itens, [&](TMemDataSet& d, int i) {
        // In order: a credit, an own title, a tax. Row 5 gives 5 % 3 = 2, so it is a "06". The
        // CASE in the database run follows the same order.
        static const char* const metodos[] = {"01", "30", "06"};
        define(d, "TIPO", QStringLiteral("D"));
        define(d, "MODALIDADE_PAGAMENTO", QLatin1String(metodos[i % 3]));
        // Whole cents avoid rounding: row 250 is 10,250 cents, or 102.50. The document value below
        // is the same amount.
        define(d, "VALOR_BRUTO", Variant::fromValue(Currency::fromCents(10000 + i)));
        define(d, "VALOR_DOCUMENTO", Variant::fromValue(Currency::fromCents(10000 + i)));
        define(d, "CODIGO_BANCO_FORNECEDOR", QStringLiteral("237"));
        define(d, "CODIGO_COMPENSACAO", QStringLiteral("7"));
        define(d, "CODIGO_AGENCIA_FORNECEDOR", QStringLiteral("3381"));
        define(d, "DIGITO_AGENCIA_FORNECEDOR", QStringLiteral("0"));
        // Adding the row number gives each payee a different account of steady width, five digits
        // from 70000 to 79999, so the length of the field does not vary along the file.
        define(d, "CONTA_CORRENTE", QString::number(70000 + i));
        define(d, "DIGITO_CONTA_CORRENTE", QStringLiteral("2"));
        define(d, "RAZAO_SOCIAL_FAVORECIDO", QStringLiteral("Fornecedor de Peças Número %1 Ltda").arg(i));
        // Six digits throughout and unique per row, so two items can't be confused by their
        // number.
        define(d, "SEQUENCIAL_ITEM_PAGAMENTO", QString::number(100000 + i));
        define(d, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("J"));
        define(d, "CNPJ_FAVORECIDO", QStringLiteral("45.781.234/0001-51"));
        define(d, "ENDERECO_FORNECEDOR", QStringLiteral("Avenida São João 1500"));
        define(d, "CIDADE_FORNECEDOR", QStringLiteral("São José do Rio Preto"));
        define(d, "CEP_FORNECEDOR", QStringLiteral("15085-340"));
        define(d, "UF_FORNECEDOR", QStringLiteral("SP"));
        define(d, "NOME_BANCO_FORNECEDOR", QStringLiteral("Banco Bradesco S.A."));
        define(d, "NUMERO_TITULO", QStringLiteral("NF %1").arg(i));
        define(d, "FINALIDADE_DOC", QStringLiteral("1"));
        define(d, "NOSSO_NUMERO", QStringLiteral("12345678901"));
        // The taxpayer is the paying company itself, under the same name as in the company row,
        // while the payee's document above is another one.
        define(d, "ID_CONTRIBUINTE", QStringLiteral("11.222.333/0001-81"));
        define(d, "NOME_CONTRIBUINTE", QStringLiteral("Comércio de Ferragens Exemplo Ltda"));
        define(d, "CODIGO_RECEITA_TRIBUTO", QStringLiteral("0561"));
        define(d, "TIPO_CONTRIBUINTE", QStringLiteral("2"));
        define(d, "EXERCICIO", QStringLiteral("28022025"));
        // The reference differs from row to row, unlike the revenue code and the period, which are
        // constant.
        define(d, "NUMERO_REFERENCIA_TRIBUTO", QString::number(1000 + i));
        define(d, "DATA_VENCIMENTO_SEM_FORMATO", dia);
        define(d, "DATA_VENCIMENTO_ORIGINAL", dia);
        // This is the total of the batch, not something about the row: the same 10,000 is repeated
        // on each item, as text. It must equal the number of rows built.
        define(d, "QTD_PAGAMENTOS", QString::number(Itens));
    });
    // One row with the paying account, its branch and check digit held as text so that the leading
    // zero of "0512" survives.
    auto parametro = conjunto({"CODIGO_AGENCIA", "NUMERO_CONTA", "DIGITO_CONTA", "RAZAO_SOCIAL_EMPRESA"}, 1,
                              [](TMemDataSet& d, int) {
                                  define(d, "CODIGO_AGENCIA", QStringLiteral("0512"));
                                  define(d, "NUMERO_CONTA", QStringLiteral("204871"));
                                  define(d, "DIGITO_CONTA", QStringLiteral("5"));
                                  define(d, "RAZAO_SOCIAL_EMPRESA", QStringLiteral("Comércio de Ferragens Exemplo Ltda"));
                              });
    // The payment row needs only its date here; no payment number is supplied.
    auto pagamento = conjunto({"DATA_PAGAMENTO"}, 1, [&](TMemDataSet& d, int) { define(d, "DATA_PAGAMENTO", dia); });
    // Counts one record per item and two more, 10,002 in all, as the basis of the records per
    // second. It has to follow the writer if the number of records it produces changes.
    bench::RenderizaArquivo(state, Itens + 2, [&](TSaidaRemessa& saida, TRemessaEstado& estado) {
        // The writer's entry point here is a free function, with the output and the state handed
        // in by the harness on each call. The data sets are captured by reference and remain alive
        // until RenderizaArquivo returns.
        EscreveArquivoUnibanco(saida, estado, *parametro, *pagamento, *itens, dia);
    });
}

// Gives the harness a way to fill the tables, the batch and account to pay from, and a factory for
// the writer. The numbers 905 and 4091 here must match those in the SQL.
void ExecucaoCompletaNoBanco(benchmark::State& state)
{
    // Inserts parents before the rows that name them: payment, titles, modalities, then items. No
    // table of bar codes is prepared, as these modalities carry a constant free field instead.
    const auto prepara = [](BancoDeBenchmark& banco, int itens) {
        // The series g is the thread between the inserts: the same g gives a title, its modality
        // and its item the number 700000 + g.
        const std::string serie = "generate_series(1, " + std::to_string(itens) + ") g";
        // Credits, own titles and DARFs on the sample's Unibanco account, each
        // naming its payee with the document the bank pays against.
        banco.exec("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                   "sequencial_conta_corrente, data_pagamento) VALUES (905, 905, 1, 4091, '2025-03-17')");
        // The decimal 100.0 keeps the cents that integer division would drop: g = 250 is worth
        // 102.50. No expenses are set, so the modality below repeats this value unchanged.
        banco.exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, "
                   "codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original, valor) "
                   "SELECT 700000 + g, 1, 'NF ' || g, 10, '2025-03-01', '2025-03-20', '2025-03-20', 100 + g / 100.0 "
                   "FROM " + serie);
        // As g starts at 1, the first row is a '30' and the third a '01'; in 10,000 rows the '30'
        // gets the one left over, 3,334 against 3,333. Credit, title and tax columns are filled on
        // each row, and valor equals valor_documento. The bank is 409, while the account's number
        // is 4091.
        banco.exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, "
                   "modalidade_pagamento, finalidade_doc, codigo_banco_modalidade, codigo_compensacao, codigo_banco_fornecedor, "
                   "codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, "
                   "razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido, campo_livre, nosso_numero, "
                   "valor_documento, tipo_contribuinte, id_contribuinte, nome_contribuinte, codigo_receita_tributo, "
                   "numero_referencia_tributo, exercicio) "
                   "SELECT 700000 + g, 700000 + g, 100 + g / 100.0, "
                   "CASE g % 3 WHEN 0 THEN '01' WHEN 1 THEN '30' ELSE '06' END, '1', 409, '7', 237, 3381, '0', 10000 + g, '6', "
                   "'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', '4091234567890123456789012', '12345678901', "
                   "100 + g / 100.0, '2', "
                   "'11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0561', g, '28022025' "
                   "FROM " + serie);
        // Puts each title in batch 905 through its modality. Titles and modalities share their
        // numbers, so no join is needed to find the pair.
        banco.exec("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
                   "sequencial_titulo_pagar, id_titulo_pagar_modalidade) "
                   "SELECT 700000 + g, 905, 700000 + g, 700000 + g FROM " + serie);
    };
    // The lambda makes a new TEscritorUnibanco each time the harness asks, so the harness owns
    // what it gets and this function keeps no writer.
    bench::ExecutaLoteNoBanco(state, prepara, 905, 4091, [] { return std::make_unique<TEscritorUnibanco>(); },
                              [](qint64 n) { return n; });
}

}  // namespace

// Runs at the fixed size of the constant above, without arguments, and reports in milliseconds.
BENCHMARK(RenderizaArquivoEmMemoria)->Unit(benchmark::kMillisecond);
// The sizes applied here arrive in prepara as itens, which sets the length of the series.
BENCHMARK(ExecucaoCompletaNoBanco)->Apply(bench::TamanhosDoLote);

// Both benchmarks are already registered when main starts, so it only passes on the command line
// and returns the harness's result.
int main(int argc, char** argv) { return bench::Principal(argc, argv); }

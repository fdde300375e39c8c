// The Citibank writer: records rendered per second for a batch of 10,000 items
// in memory, and the whole run (reload, validation, file, checks, recording)
// of batches of 10,000 and 100,000 items against
// the database.
#include "ConjuntoDeBenchmark.h"
#include "ExecucaoNoBanco.h"
#include "RenderizaArquivo.h"
#include "payment_methods/codbar/CodBarBoleto.h"
#include "remittance/citibank/U_GeraPagamentoEletronicoCitibank.h"

namespace {

// Measures the Citibank writer in two ways: the writing alone, from data sets held in memory, and
// the complete run over rows stored in a benchmark database. The first builds its sets and then
// hands bench::RenderizaArquivo a callback that writes them. The second hands
// bench::ExecutaLoteNoBanco a function that fills the tables, the keys to run with and a factory
// for the writer. Both choose the payment method from the row number, so a given size gives the
// same mix of items.
constexpr int Itens = 10'000;

using bench::conjunto;
using bench::define;

// The sets are built before RenderizaArquivo is called, so its callback holds the writing alone
// and not the making of the data.
void RenderizaEmMemoria(benchmark::State& state)
{
    // CODIGO_FILIAL and LINHA_DIGITAVEL_BOLETO are columns of the set that the row callback leaves
    // unset.
    const QStringList colunas{"TIPO", "SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO", "CNPJ_FAVORECIDO", "VALOR_BRUTO",
                              "TIPO_DOCUMENTO", "RAZAO_SOCIAL_FAVORECIDO", "ENDERECO_FORNECEDOR", "CIDADE_FORNECEDOR",
                              "UF_FORNECEDOR", "CEP_FORNECEDOR", "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
                              "CONTA_CORRENTE", "CODIGO_FILIAL", "LINHA_DIGITAVEL_BOLETO", "QTD_PAGAMENTOS"};
    auto itens = conjunto(colunas, Itens, [&](TMemDataSet& d, int i) {
        define(d, "TIPO", QStringLiteral("D"));
        define(d, "SEQUENCIAL_ITEM_PAGAMENTO", QString::number(100000 + i));
        // Method and payee bank follow the parity of i together: row 0 is 072 with bank 745, row 1
        // is 083 with bank 341. A change to this condition has to be made in
        // CODIGO_BANCO_FORNECEDOR too.
        define(d, "MODALIDADE_PAGAMENTO", i % 2 ? QStringLiteral("083") : QStringLiteral("072"));
        define(d, "CNPJ_FAVORECIDO", QStringLiteral("45.781.234/0001-51"));
        // Built from whole cents, one cent more per row: 100.00 in row 0, 199.99 in row 9,999.
        define(d, "VALOR_BRUTO", Variant::fromValue(Currency::fromCents(10000 + i)));
        define(d, "TIPO_DOCUMENTO", QStringLiteral("01"));
        define(d, "RAZAO_SOCIAL_FAVORECIDO", QStringLiteral("Fornecedor de Peças Número %1 Ltda").arg(i));
        define(d, "ENDERECO_FORNECEDOR", QStringLiteral("Avenida São João 1500"));
        define(d, "CIDADE_FORNECEDOR", QStringLiteral("São José do Rio Preto"));
        define(d, "UF_FORNECEDOR", QStringLiteral("SP"));
        define(d, "CEP_FORNECEDOR", QStringLiteral("15085-340"));
        define(d, "CODIGO_BANCO_FORNECEDOR", i % 2 ? QStringLiteral("341") : QStringLiteral("745"));
        define(d, "CODIGO_AGENCIA_FORNECEDOR", QStringLiteral("445"));
        define(d, "CONTA_CORRENTE", QString::number(70000 + i));
        define(d, "QTD_PAGAMENTOS", QString::number(Itens));
    });
    auto parametro = conjunto({"NUMERO_CONTA"}, 1, [](TMemDataSet& d, int) { define(d, "NUMERO_CONTA", QStringLiteral("87654321")); });
    auto pagamento = conjunto({"DATA_PAGAMENTO"}, 1, [](TMemDataSet& d, int) {
        define(d, "DATA_PAGAMENTO", QDateTime(QDate(2025, 3, 17), QTime(0, 0)));
    });
    // Each call makes a new TArquivoCitibank over the same sets. The count given is 10,001, one
    // above the items, matching the n + 1 of the database run.
    bench::RenderizaArquivo(state, Itens + 1, [&](TSaidaRemessa& saida, TRemessaEstado& estado) {
        TArquivoCitibank(saida, estado, *parametro, *pagamento).Escreve(*itens);
    });
}

// The whole run of batches of 10,000 and 100,000 items (TEDs, transfers at Citibank and
// boletos) paid from the sample's Citibank account.
void ExecucaoCompletaNoBanco(benchmark::State& state)
{
    const auto prepara = [](BancoDeBenchmark& banco, int itens) {
        // A boleto of Bradesco's (237), whose typed line the file carries.
        const std::string linha = CodBarParaLinhaDigitavel(bench::CodigoDeBoleto(
            QStringLiteral("237"), QStringLiteral("1028"), 41000, QStringLiteral("3381090001234567800123450"))).toStdString();
        const std::string serie = "generate_series(1, " + std::to_string(itens) + ") g";
        // Keys 902 and 745 must equal those passed to ExecutaLoteNoBanco below. Here 745 is the
        // account's key; in the parts it is a bank code.
        banco.exec("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                   "sequencial_conta_corrente, data_pagamento) VALUES (902, 902, 1, 745, '2025-03-17')");
        // The divisor 100.0 keeps the cents: g = 1 gives 100.01, while g / 100 would divide
        // integers and give 100.
        banco.exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, "
                   "codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original, valor) "
                   "SELECT 300000 + g, 1, 'NF ' || g, 12, '2025-03-01', '2025-03-20', '2025-03-20', 100 + g / 100.0 "
                   "FROM " + serie);
        // The two CASEs work on the same remainder: g = 1 is 072 at bank 745, g = 2 is 081 and g =
        // 3 is 083, both at bank 237. The typed line, computed once, goes into every part whatever
        // its method.
        banco.exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, "
                   "modalidade_pagamento, codigo_banco_modalidade, razao_social_favorecido, tipo_pessoa_favorecido, "
                   "cnpj_cpf_favorecido, codigo_banco_fornecedor, codigo_agencia_fornecedor, conta_corrente_fornecedor, "
                   "tipo_documento, linha_digitavel_boleto) "
                   "SELECT 300000 + g, 300000 + g, 100 + g / 100.0, "
                   "CASE g % 3 WHEN 0 THEN '083' WHEN 1 THEN '072' ELSE '081' END, 745, 'Gráfica Rápida Impressos Ltda', "
                   "'J', '60.812.345/0001-71', CASE g % 3 WHEN 1 THEN 745 ELSE 237 END, 3381, 10000 + g, '01', "
                   "'" + linha + "' FROM " + serie);
        // Title, part and item share the number 300000 + g, so each item finds its title and part
        // without a lookup.
        banco.exec("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
                   "sequencial_titulo_pagar, id_titulo_pagar_modalidade) "
                   "SELECT 300000 + g, 902, 300000 + g, 300000 + g FROM " + serie);
        banco.exec("UPDATE zorva.config_zorva SET validar_cnpj_cpf = 1");
    };
    bench::ExecutaLoteNoBanco(state, prepara, 902, 745, [] { return std::make_unique<TEscritorCitibank>(); },
                              [](qint64 n) { return n + 1; });
}

}  // namespace

BENCHMARK(RenderizaEmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoCompletaNoBanco)->Apply(bench::TamanhosDoLote);

int main(int argc, char** argv) { return bench::Principal(argc, argv); }

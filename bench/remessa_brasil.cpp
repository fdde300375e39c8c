// The Banco do Brasil writer: records rendered per second for a batch of
// 10,000 items in memory, and the whole run (reload, validation, lotes, file,
// checks, recording) of such a batch against the database.
#include "ApoioBenchRemessa.h"

#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"

namespace {

using namespace bench_remessa;

// Credits to accounts: two records an item, every field of segments A and B
// filled.
void RenderizaLoteEmMemoria(benchmark::State& state)
{
    const QStringList colunas{
        "TIPO", "MODALIDADE_PAGAMENTO", "VALOR_BRUTO", "DESPESAS", "TAXA_BOLETO", "VALOR_MORA", "MULTA", "MORA_DIARIA",
        "ABATIMENTO", "DATA_DESCONTO1", "TIPO_DESCONTO", "DESCONTO", "DATA_VENCIMENTO_ORIGINAL", "DESCONTO_DIARIO",
        "DIAS_ATRASO", "CODIGO_BANCO_FORNECEDOR", "CODIGO_COMPENSACAO", "VALOR_DOCUMENTO", "CODIGO_AGENCIA_FORNECEDOR",
        "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE", "RAZAO_SOCIAL_FAVORECIDO",
        "SEQUENCIAL_ITEM_PAGAMENTO", "TIPO_PESSOA_FAVORECIDO", "CNPJ_FAVORECIDO", "ENDERECO_FORNECEDOR",
        "BAIRRO_FORNECEDOR", "CIDADE_FORNECEDOR", "CEP_FORNECEDOR", "UF_FORNECEDOR", "DATA_VENCIMENTO_SEM_FORMATO"};
    const QDateTime dia(QDate(2025, 3, 17), QTime(0, 0));
    auto itens = conjunto(colunas, Itens, [&](TMemDataSet& d, int i) {
        define(d, "TIPO", QStringLiteral("D"));
        define(d, "MODALIDADE_PAGAMENTO", QStringLiteral("03"));
        define(d, "VALOR_BRUTO", Variant::fromValue(Currency::fromCents(10000 + i)));
        define(d, "CODIGO_BANCO_FORNECEDOR", QStringLiteral("341"));
        define(d, "CODIGO_COMPENSACAO", QStringLiteral("018"));
        define(d, "CODIGO_AGENCIA_FORNECEDOR", QStringLiteral("445"));
        define(d, "CONTA_CORRENTE", QString::number(70000 + i));
        define(d, "DIGITO_CONTA_CORRENTE", QStringLiteral("2"));
        define(d, "RAZAO_SOCIAL_FAVORECIDO", QStringLiteral("Fornecedor de Peças Número %1 Ltda").arg(i));
        define(d, "SEQUENCIAL_ITEM_PAGAMENTO", QString::number(100000 + i));
        define(d, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("J"));
        define(d, "CNPJ_FAVORECIDO", QStringLiteral("45.781.234/0001-51"));
        define(d, "ENDERECO_FORNECEDOR", QStringLiteral("Avenida São João 1500"));
        define(d, "BAIRRO_FORNECEDOR", QStringLiteral("Jardim América"));
        define(d, "CIDADE_FORNECEDOR", QStringLiteral("São José do Rio Preto"));
        define(d, "CEP_FORNECEDOR", QStringLiteral("15085-340"));
        define(d, "UF_FORNECEDOR", QStringLiteral("SP"));
        define(d, "DATA_VENCIMENTO_SEM_FORMATO", dia);
        define(d, "DATA_VENCIMENTO_ORIGINAL", dia);
    });
    auto parametro = conjunto({"TIPO_INSCRICAO_EMPRESA", "CNPJ_EMPRESA", "CODIGO_CONVENIO_PAGAMENTO", "CODIGO_AGENCIA",
                               "DIGITO_AGENCIA", "NUMERO_CONTA", "DIGITO_CONTA", "RAZAO_SOCIAL_EMPRESA", "ENDERECO",
                               "CIDADE", "CEP", "COMPLEMENTO_CEP", "UF", "CODIGO_BANCO"},
                              1, [](TMemDataSet& d, int) {
                                  define(d, "TIPO_INSCRICAO_EMPRESA", QStringLiteral("02"));
                                  define(d, "CNPJ_EMPRESA", QStringLiteral("11222333000181"));
                                  define(d, "RAZAO_SOCIAL_EMPRESA", QStringLiteral("Comércio de Ferragens Exemplo Ltda"));
                                  define(d, "CODIGO_BANCO", QStringLiteral("1"));
                              });
    auto pagamento = conjunto({"NUMERO_PAGAMENTO", "DATA_PAGAMENTO"}, 1, [&](TMemDataSet& d, int) {
        define(d, "NUMERO_PAGAMENTO", QStringLiteral("1"));
        define(d, "DATA_PAGAMENTO", dia);
    });
    auto lote = conjunto({"NUMERO_LOTE", "FINALIDADE_DOC", "MODALIDADE_PAGAMENTO", "QTDE_LOTES"}, 1, [](TMemDataSet& d, int) {
        define(d, "NUMERO_LOTE", QStringLiteral("1"));
        define(d, "FINALIDADE_DOC", QStringLiteral("20"));
        define(d, "MODALIDADE_PAGAMENTO", QStringLiteral("03"));
        define(d, "QTDE_LOTES", QStringLiteral("1"));
    });
    qint64 registros = 0;
    for (auto _ : state) {
        TSaidaMemoria saida;
        saida.Registros.reserve(2 * Itens + 4);
        TRemessaEstado estado;
        TArquivoCnab240 arquivo(BancoBrasil(), saida, estado, *parametro, *pagamento, dia);
        arquivo.EscreveLote(*lote, *itens);
        arquivo.EscreveTrailer(lote.get());
        registros += saida.Registros.size();
        benchmark::DoNotOptimize(saida.Registros);
    }
    state.counters["registros/s"] = benchmark::Counter(double(registros), benchmark::Counter::kIsRate);
}

// 10,000 items: credits, boletos and DARFs in equal parts.
void ExecucaoCompletaNoBanco(benchmark::State& state)
{
    BancoDeTeste banco;
    if (!banco.conn) {
        state.SkipWithError("no database (set ZORVA_BENCH_DB or install PostgreSQL)");
        return;
    }
    banco.exec("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
               "sequencial_conta_corrente, data_pagamento) VALUES (900, 900, 1, 1, '2025-03-17')");
    banco.exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, "
               "codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original, valor) "
               "SELECT 100000 + g, 1, 'NF ' || g, 10, '2025-03-01', '2025-03-20', '2025-03-20', 100 + g / 100.0 "
               "FROM generate_series(1, 10000) g");
    banco.exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, "
               "modalidade_pagamento, finalidade_doc, codigo_banco_modalidade, codigo_compensacao, codigo_banco_fornecedor, "
               "codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, "
               "campo_livre, valor_documento, codigo_barra_boleto, tipo_contribuinte, id_contribuinte, nome_contribuinte, "
               "codigo_receita_tributo, exercicio) "
               "SELECT 100000 + g, 100000 + g, 100 + g / 100.0, "
               "CASE g % 3 WHEN 0 THEN '03' WHEN 1 THEN '31' ELSE '16' END, "
               "CASE g % 3 WHEN 0 THEN '20' WHEN 1 THEN '98' ELSE '22' END, 1, '018', 237, 3381, '0', 10000 + g, '6', "
               "'3381090001234567800123450', 0, NULL, '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', "
               "'0561', '28022025' FROM generate_series(1, 10000) g");
    banco.exec("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
               "sequencial_titulo_pagar, id_titulo_pagar_modalidade) "
               "SELECT 100000 + g, 900, 100000 + g, 100000 + g FROM generate_series(1, 10000) g");
    banco.exec("UPDATE zorva.config_zorva SET validar_cnpj_cpf = 1");
    ExecutaLote(state, banco, 900, 1, [](TF_Enviar_Pagamento_Banco& envio, TF_Enviar_Pagamento_Banco_Senha& senha,
                                        const TServicosRemessa& servicos) {
        TEscritorBrasil escritor;
        TExecucaoRemessa(envio, senha, escritor, servicos).Executa();
        // 3,333 credits (A, B), 3,334 boletos (J, J-52), 3,333 DARFs (N), 3 lotes.
        return senha.QtdeRegistrosRemessa == 16675;
    });
}

}  // namespace

BENCHMARK(RenderizaLoteEmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoCompletaNoBanco)->Unit(benchmark::kMillisecond)->Iterations(3);

ZORVA_BENCH_MAIN()

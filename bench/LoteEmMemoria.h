/*
 * Builds one payment batch as data sets in memory and runs the CNAB 240 writer over it, with no
 * database involved. The batch is filled once, before any timing, and each pass then borrows the
 * same data sets, so filling them is not part of the measure. The item count given to the builder
 * and to the renderer must be the same, because the renderer derives from it the number of records
 * it expects.
 */
#pragma once
// A batch in memory for the CNAB 240 writers' benchmarks, and the loop that
// renders it.
#include "remittance/cnab240/QuadroCnab240.h"

#include "platform/db/Query.h"

#include "ConjuntoDeBenchmark.h"

#include <benchmark/benchmark.h>

#include "RenderizaArquivo.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

// A lote of credits to accounts (method "03"): two records an item, every
// field of segments A and B filled; the paying account and the batch.
struct LoteEmMemoria {
    // All four must be set before rendering: RenderizaLote dereferences them without a null check.
    // The struct owns them and has to outlive the benchmark loop.
    std::unique_ptr<TMemDataSet> itens, parametro, pagamento, lote;
    QDateTime dia;
};

inline LoteEmMemoria LoteDeCreditos(int Itens, const QString& codigoBanco)
{
    // Each name set below appears in this list. Some columns, such as DESPESAS and MULTA, are
    // declared but given no value here.
    const QStringList colunas{
        "TIPO", "MODALIDADE_PAGAMENTO", "VALOR_BRUTO", "DESPESAS", "TAXA_BOLETO", "VALOR_MORA", "MULTA", "MORA_DIARIA",
        "ABATIMENTO", "DATA_DESCONTO1", "TIPO_DESCONTO", "DESCONTO", "DATA_VENCIMENTO_ORIGINAL", "DESCONTO_DIARIO",
        "DIAS_ATRASO", "CODIGO_BANCO_FORNECEDOR", "CODIGO_COMPENSACAO", "VALOR_DOCUMENTO", "CODIGO_AGENCIA_FORNECEDOR",
        "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE", "RAZAO_SOCIAL_FAVORECIDO",
        "SEQUENCIAL_ITEM_PAGAMENTO", "TIPO_PESSOA_FAVORECIDO", "CNPJ_FAVORECIDO", "ENDERECO_FORNECEDOR",
        "BAIRRO_FORNECEDOR", "CIDADE_FORNECEDOR", "CEP_FORNECEDOR", "UF_FORNECEDOR", "DATA_VENCIMENTO_SEM_FORMATO",
        "COMP_TIPO_SERVICO", "FINALIDADE_DOC", "TIPO_CONTA_TITULO_PAGAR", "PAGAMENTO_FGTS"};
    // A fixed day keeps the rendered file the same whenever the benchmark runs.
    const QDateTime dia(QDate(2025, 3, 17), QTime(0, 0));
    auto itens = conjunto(colunas, Itens, [&](TMemDataSet& d, int i) {
        define(d, "TIPO", QStringLiteral("D"));
        define(d, "MODALIDADE_PAGAMENTO", QStringLiteral("03"));
        // The amount is in cents and changes with the row: i = 25 gives 10025, that is 100.25.
        define(d, "VALOR_BRUTO", Variant::fromValue(Currency::fromCents(10000 + i)));
        define(d, "CODIGO_BANCO_FORNECEDOR", QStringLiteral("341"));
        define(d, "CODIGO_COMPENSACAO", QStringLiteral("018"));
        define(d, "CODIGO_AGENCIA_FORNECEDOR", QStringLiteral("445"));
        // Five digits as long as i stays below 30000; from there on the number has six.
        define(d, "CONTA_CORRENTE", QString::number(70000 + i));
        define(d, "DIGITO_CONTA_CORRENTE", QStringLiteral("2"));
        define(d, "RAZAO_SOCIAL_FAVORECIDO", QStringLiteral("Fornecedor de Peças Número %1 Ltda").arg(i));
        define(d, "SEQUENCIAL_ITEM_PAGAMENTO", QString::number(100000 + i));
        define(d, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("J"));
        // Punctuated here, 18 characters for 14 digits, while the paying company's CNPJ below is
        // bare digits.
        define(d, "CNPJ_FAVORECIDO", QStringLiteral("45.781.234/0001-51"));
        define(d, "ENDERECO_FORNECEDOR", QStringLiteral("Avenida São João 1500"));
        define(d, "BAIRRO_FORNECEDOR", QStringLiteral("Jardim América"));
        define(d, "CIDADE_FORNECEDOR", QStringLiteral("São José do Rio Preto"));
        define(d, "CEP_FORNECEDOR", QStringLiteral("15085-340"));
        define(d, "UF_FORNECEDOR", QStringLiteral("SP"));
        // A date value, not text, despite the column's name.
        define(d, "DATA_VENCIMENTO_SEM_FORMATO", dia);
        define(d, "DATA_VENCIMENTO_ORIGINAL", dia);
        define(d, "COMP_TIPO_SERVICO", QStringLiteral("01"));
        define(d, "FINALIDADE_DOC", QStringLiteral("20"));
    });
    auto parametro = conjunto(QStringList{"TIPO_INSCRICAO_EMPRESA", "CNPJ_EMPRESA", "CODIGO_CONVENIO_PAGAMENTO", "CODIGO_AGENCIA",
                               "DIGITO_AGENCIA", "NUMERO_CONTA", "DIGITO_CONTA", "RAZAO_SOCIAL_EMPRESA", "ENDERECO",
                               "CIDADE", "CEP", "COMPLEMENTO_CEP", "UF", "CODIGO_BANCO", "BANCO",
                               "VERSAO_LEIAUTE_ARQUIVO_PAGFOR", "DENSIDADE_GRAVACAO_PAGFOR"},
                              1, [&](TMemDataSet& d, int) {
                                  define(d, "TIPO_INSCRICAO_EMPRESA", QStringLiteral("02"));
                                  define(d, "CNPJ_EMPRESA", QStringLiteral("11222333000181"));
                                  define(d, "RAZAO_SOCIAL_EMPRESA", QStringLiteral("Comércio de Ferragens Exemplo Ltda"));
                                  // The only value that follows the bank asked for; the bank's
                                  // name and the suppliers' bank stay fixed.
                                  define(d, "CODIGO_BANCO", codigoBanco);
                                  define(d, "BANCO", QStringLiteral("BANCO DO FORNECEDOR S.A."));
                                  define(d, "VERSAO_LEIAUTE_ARQUIVO_PAGFOR", QStringLiteral("089"));
                                  define(d, "DENSIDADE_GRAVACAO_PAGFOR", QStringLiteral("1600"));
                              });
    auto pagamento = conjunto({"NUMERO_PAGAMENTO", "DATA_PAGAMENTO", "REMESSA_PIX"}, 1, [&](TMemDataSet& d, int) {
        define(d, "NUMERO_PAGAMENTO", QStringLiteral("1"));
        define(d, "REMESSA_PIX", QStringLiteral("0"));
        define(d, "DATA_PAGAMENTO", dia);
    });
    auto lote = conjunto({"NUMERO_LOTE", "FINALIDADE_DOC", "MODALIDADE_PAGAMENTO", "QTDE_LOTES"}, 1, [](TMemDataSet& d, int) {
        define(d, "NUMERO_LOTE", QStringLiteral("1"));
        // The purpose and the method repeat those of the items, so batch and details agree.
        define(d, "FINALIDADE_DOC", QStringLiteral("20"));
        define(d, "MODALIDADE_PAGAMENTO", QStringLiteral("03"));
        define(d, "QTDE_LOTES", QStringLiteral("1"));
    });
    // The order must follow the struct's declaration: the four pointers share one type, so a swap
    // would still compile.
    return {std::move(itens), std::move(parametro), std::move(pagamento), std::move(lote), dia};
}

// Renders the lote and the file trailer on each pass, counting the records in
// real time, and the plain render of the same lines as its ceiling.
inline void RenderizaLote(benchmark::State& state, const TBancoCnab240& banco, const LoteEmMemoria& m, int Itens)
{
    // Two records an item plus four for the file and batch headers and trailers: 1000 items give
    // 2004. Another count in the last pass fails the benchmark.
    RenderizaArquivo(state, 2 * Itens + 4, [&](TSaidaRemessa& saida, TRemessaEstado& estado) {
        // A new writer on each pass, over a fresh estado, so no count carries over; building it is
        // part of the time measured.
        TArquivoCnab240 arquivo(banco, saida, estado, *m.parametro, *m.pagamento, m.dia);
        // The const on m does not reach the data sets behind its pointers, so their position can
        // move. Every pass has to read the items from the first again.
        arquivo.EscreveLote(*m.lote, *m.itens);
        arquivo.EscreveTrailer(m.lote.get());
    });
}

}  // namespace bench

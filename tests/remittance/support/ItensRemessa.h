/*
 * Builds one-table data sets in memory, so that a record can be rendered without a database. The
 * set builders pass a column list and rows of text or numbers to conjunto, which hands them on
 * together with tipoDa, so a column's type follows from its name alone. The sets come back as
 * unique_ptr: a rendering context that keeps the raw pointers needs them held by the caller until
 * the record is made. The payment date is Monday 17/03/2025 and the clock Friday 14/03/2025, so a
 * record that takes one for the other shows it.
 */
#pragma once
// Small in-memory stand-ins for the host's queries as the CNAB 240 and
// Unibanco writers read them: one row each, the columns typed as the database
// gives them.
#include "platform/db/Query.h"
#include "remittance/support/ConjuntosRemessa.h"

#include <QVariantMap>
#include <memory>

namespace fixture {

// The tests run in order, amounts first, and the first match decides. VALOR_MORA gives BCD,
// DIAS_ATRASO gives LargeInt, DATA_PAGAMENTO gives DateTime and CODIGO_AGENCIA falls through to
// String.
inline TFieldType tipoDa(const QString& coluna)
{
    // Amounts are matched by full name, as several have no common prefix (MULTA, DESPESAS). A new
    // amount column has to be added here, or it comes out as text.
    static const QStringList dinheiro{"VALOR_BRUTO", "DESPESAS", "TAXA_BOLETO", "VALOR_MORA", "MULTA", "MORA_DIARIA",
                                      "ABATIMENTO", "DESCONTO", "DESCONTO_DIARIO", "VALOR_DOCUMENTO",
                                      "VALOR_OUTRAS_ENTIDADES", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_TOTAL",
                                      "VALOR_HONORARIO"};
    // Only the codes listed here are numbers. CODIGO_COMPENSACAO or CODIGO_RECEITA_TRIBUTO, absent
    // from the list, stay text and so keep leading zeros.
    static const QStringList inteiros{"SEQUENCIAL_TITULO_PAGAR", "CODIGO_FORNECEDOR", "DIAS_ATRASO",
                                      "CODIGO_BANCO_FORNECEDOR", "SEQUENCIAL_ITEM_PAGAMENTO", "CODIGO_INDICE",
                                      "PAGAMENTO_FGTS", "QTD_PAGAMENTOS", "NUMERO_LOTE", "QTDE_LOTES", "CODIGO_BANCO",
                                      "CODIGO_BANCO_BOLETO",
                                      "SEQUENCIAL_PAGAMENTO", "NUMERO_PAGAMENTO"};
    if (dinheiro.contains(coluna))
        return TFieldType::BCD;
    if (inteiros.contains(coluna))
        return TFieldType::LargeInt;
    // The prefix takes the underscore too, and covers DATA_VENCIMENTO_SEM_FORMATO in spite of its
    // name: it is a date here, not a text.
    if (coluna.startsWith(u"DATA_"))
        return TFieldType::DateTime;
    return TFieldType::String;
}

// The columns of an item whatever its kind, payment, boleto or tax, so one list serves every case
// and a row names just those its case needs.
inline const QStringList& colunasItem()
{
    static const QStringList c{
        "TIPO", "SEQUENCIAL_TITULO_PAGAR", "CODIGO_FORNECEDOR", "MODALIDADE_PAGAMENTO", "FINALIDADE_DOC", "CAMPO_LIVRE",
        "VALOR_BRUTO", "DESPESAS", "TAXA_BOLETO", "VALOR_MORA", "MULTA", "MORA_DIARIA", "ABATIMENTO", "DATA_DESCONTO1",
        "TIPO_DESCONTO", "DESCONTO", "DATA_VENCIMENTO_ORIGINAL", "DESCONTO_DIARIO", "DIAS_ATRASO",
        "CODIGO_BANCO_FORNECEDOR", "CODIGO_COMPENSACAO", "VALOR_DOCUMENTO", "CODIGO_AGENCIA_FORNECEDOR",
        "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE", "RAZAO_SOCIAL_FAVORECIDO",
        "SEQUENCIAL_ITEM_PAGAMENTO", "TIPO_PESSOA_FAVORECIDO", "CNPJ_FAVORECIDO", "ENDERECO_FORNECEDOR",
        "BAIRRO_FORNECEDOR", "CIDADE_FORNECEDOR", "CEP_FORNECEDOR", "UF_FORNECEDOR", "DATA_VENCIMENTO_SEM_FORMATO",
        "DIGITO_CODIGO_BARRA", "FATOR_VENCIMENTO", "NOSSO_NUMERO", "CODIGO_INDICE", "TIPO_PESSOA_PAGADOR",
        "CNPJ_CPF_PAGADOR", "RAZAO_SOCIAL_PAGADOR", "TIPO_PESSOA_SACADOR", "CNPJ_CPF_SACADOR", "RAZAO_SOCIAL_SACADOR",
        "CODIGO_BARRA_BOLETO", "PAGAMENTO_FGTS", "NOME_CONTRIBUINTE", "CODIGO_RECEITA_TRIBUTO", "TIPO_CONTRIBUINTE",
        "ID_CONTRIBUINTE", "EXERCICIO", "NUMERO_REFERENCIA_TRIBUTO", "VALOR_OUTRAS_ENTIDADES",
        "VALOR_RECEITA_BRUTA_ACUMULADA", "INSCRICAO_ESTADUAL_TRIBUTO", "CODIGO_DIVIDA_ATIVA",
        "NUMERO_PARCELA_NOTIFICACAO", "NUMERO_TITULO", "ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL",
        "DIGITO_LACRE_CONECT_SOCIAL", "CGC_FORNECEDOR", "VALOR_TOTAL", "QTD_PAGAMENTOS", "CODIGO_BANCO_BOLETO",
        "LINHA_DIGITAVEL_BOLETO"};
    return c;
}

// The base item with the changes over it (the stand-in queries' own).
inline constexpr auto& com = conjuntos::Com;

// A data set of the columns with the rows given (values as text: amounts
// "150.00", dates "2025-03-17"); columns not given are null.
inline std::unique_ptr<TMemDataSet> conjunto(const QStringList& colunas, const std::vector<QVariantMap>& linhas)
{
    // tipoDa goes along as the callback that types each column; a set with other column names gets
    // its types from the same lists.
    return conjuntos::Conjunto(colunas, linhas, tipoDa);
}

inline std::unique_ptr<TMemDataSet> itens(const std::vector<QVariantMap>& linhas) { return conjunto(colunasItem(), linhas); }

// The paying account used when a bank's test gives none of its own. The CNPJ carries its
// punctuation and the names their accents, while the agency, account and agreement are text, so
// "000987654" keeps its zeros.
inline std::unique_ptr<TMemDataSet> parametro()
{
    return conjunto({"TIPO_INSCRICAO_EMPRESA", "CNPJ_EMPRESA", "CODIGO_CONVENIO_PAGAMENTO", "CODIGO_AGENCIA",
                     "DIGITO_AGENCIA", "NUMERO_CONTA", "DIGITO_CONTA", "RAZAO_SOCIAL_EMPRESA", "ENDERECO", "CIDADE",
                     "CEP", "COMPLEMENTO_CEP", "UF", "CODIGO_BANCO"},
                    {{{"TIPO_INSCRICAO_EMPRESA", "02"},
                      {"CNPJ_EMPRESA", "11.222.333/0001-81"},
                      {"CODIGO_CONVENIO_PAGAMENTO", "000987654"},
                      {"CODIGO_AGENCIA", "3065"},
                      {"DIGITO_AGENCIA", "1"},
                      {"NUMERO_CONTA", "45120"},
                      {"DIGITO_CONTA", "9"},
                      {"RAZAO_SOCIAL_EMPRESA", "Comércio de Ferragens Exemplo Ltda"},
                      {"ENDERECO", "Rua das Palmeiras 120"},
                      {"CIDADE", "Ribeirão Preto"},
                      {"CEP", "14010"},
                      {"COMPLEMENTO_CEP", "060"},
                      {"UF", "SP"},
                      {"CODIGO_BANCO", 1}}});
}

inline std::unique_ptr<TMemDataSet> pagamento()
{
    return conjunto({"SEQUENCIAL_PAGAMENTO", "NUMERO_PAGAMENTO", "DATA_PAGAMENTO"},
                    {{{"SEQUENCIAL_PAGAMENTO", 1}, {"NUMERO_PAGAMENTO", 1}, {"DATA_PAGAMENTO", "2025-03-17"}}});
}

// servico lands in FINALIDADE_DOC and metodo in MODALIDADE_PAGAMENTO. Both are plain strings, so
// swapping them compiles and only shows in the record written.
inline std::unique_ptr<TMemDataSet> lote(const QString& servico, const QString& metodo, int numero = 1, int quantos = 1)
{
    return conjunto({"NUMERO_LOTE", "FINALIDADE_DOC", "MODALIDADE_PAGAMENTO", "QTDE_LOTES"},
                    {{{"NUMERO_LOTE", numero}, {"FINALIDADE_DOC", servico}, {"MODALIDADE_PAGAMENTO", metodo},
                      {"QTDE_LOTES", quantos}}});
}

// The writer's clock in every case: Friday 14/03/2025 10:30:05.
inline QDateTime agora() { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); }

}  // namespace fixture

/*
 * Builds in memory the data sets the PAG-FOR writer takes as input, so its tests need no database.
 * tipoDa gives each column a type from its name, conjunto joins a column list and rows under those
 * types, and itens, parametro and pagamento call it for the three inputs. agora fixes the clock,
 * and credito is the complete row from which tests derive others by laying changed columns over
 * it. Each builder call returns a new data set owned by the caller, so moving the cursor of one
 * cannot disturb another.
 */
#pragma once
// Small in-memory stand-ins for the host's queries as the PAG-FOR writer reads
// them: the columns typed as the database gives them (the items query's dates
// for the file are already text, "YYYYMMDD").
#include "platform/db/Query.h"
#include "remittance/support/ConjuntosRemessa.h"
#include "remittance/pagfor/RegistrosPagFor.h"

#include <QVariantMap>
#include <memory>

namespace fixture_pagfor {

// The match is on the exact, case-sensitive name. A money, integer or date column used in a new
// row must also enter one of the lists, since a name in none of them is typed as text even when
// its values are numbers: VALOR_BRUTO gives BCD, DIAS_ATRASO gives LargeInt and NUMERO_TITULO
// gives String.
inline TFieldType tipoDa(const QString& coluna)
{
    static const QStringList dinheiro{"VALOR_BRUTO", "DESPESAS", "TAXA_BOLETO", "VALOR_MORA", "MULTA", "MORA_DIARIA",
                                      "ABATIMENTO", "DESCONTO", "DESCONTO_DIARIO", "VALOR_DOCUMENTO", "VALOR_TOTAL"};
    static const QStringList inteiros{"SEQUENCIAL_TITULO_PAGAR", "CODIGO_FORNECEDOR", "DIAS_ATRASO",
                                      "CODIGO_BANCO_FORNECEDOR", "SEQUENCIAL_ITEM_PAGAMENTO", "CODIGO_INDICE",
                                      "SEQUENCIAL_PAGAMENTO", "NUMERO_PAGAMENTO", "CODIGO_BANCO_BOLETO"};
    // DATA_VENCIMENTO, DATA_EMISSAO and DATA_DESCONTO are absent because they hold text such as
    // "20250317". DATA_VENCIMENTO_ORIGINAL and DATA_DESCONTO1 are their date-time counterparts,
    // given as "2025-03-17".
    static const QStringList momentos{"DATA_DESCONTO1", "DATA_VENCIMENTO_ORIGINAL", "DATA_PAGAMENTO"};
    if (dinheiro.contains(coluna))
        return TFieldType::BCD;
    if (inteiros.contains(coluna))
        return TFieldType::LargeInt;
    if (momentos.contains(coluna))
        return TFieldType::DateTime;
    return TFieldType::String;
}

inline const QStringList& colunasItem()
{
    // A column listed here but not set in a row exists and is null; one left out of the list does
    // not exist, and reading it raises an error. Columns that a test row sets therefore belong
    // here too.
    static const QStringList c{
        "TIPO", "SEQUENCIAL_ITEM_PAGAMENTO", "SEQUENCIAL_TITULO_PAGAR", "CODIGO_FORNECEDOR", "MODALIDADE_PAGAMENTO",
        "TIPO_PESSOA", "CGC_FORNECEDOR", "CPF_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "ENDERECO_FORNECEDOR",
        "CEP_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO", "CNPJ_FAVORECIDO", "CPF_FAVORECIDO",
        "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE",
        "DIGITO_CONTA_CORRENTE", "CODIGO_RASTREAMENTO", "CARTEIRA", "NOSSO_NUMERO", "DATA_VENCIMENTO", "DATA_EMISSAO",
        "DATA_DESCONTO", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO", "VALOR_BRUTO", "TIPO_DOCUMENTO", "NUMERO_TITULO",
        "HORA_CONSULTA_SALDO", "INSTRUCAO", "CAMPO_LIVRE", "FINALIDADE_DOC", "TIPO_CONTA_TITULO_PAGAR",
        "DIGITO_CODIGO_BARRA", "CODIGO_INDICE", "MOEDA", "RECONHECIMENTO_DIVIDA", "CODIGO_MOTIVO_ALEGACAO", "ORIGEM",
        "TIPO_CONTA", "DESPESAS", "TAXA_BOLETO", "VALOR_MORA", "MULTA", "MORA_DIARIA", "ABATIMENTO", "DATA_DESCONTO1",
        "TIPO_DESCONTO", "DESCONTO", "DATA_VENCIMENTO_ORIGINAL", "DESCONTO_DIARIO", "DIAS_ATRASO", "VALOR_TOTAL",
        "CODIGO_BANCO_BOLETO"};
    return c;
}

// A data set of the columns with the rows given (values as text: amounts
// "150.00", dates "2025-03-17"); columns not given are null.
inline std::unique_ptr<TMemDataSet> conjunto(const QStringList& colunas, const std::vector<QVariantMap>& linhas)
{
    // The type function is passed along with the names, so a shortened column list still gets the
    // same type for each column it keeps.
    return conjuntos::Conjunto(colunas, linhas, tipoDa);
}

inline std::unique_ptr<TMemDataSet> itens(const std::vector<QVariantMap>& linhas) { return conjunto(colunasItem(), linhas); }

inline std::unique_ptr<TMemDataSet> parametro()
{
    return conjunto({"IDENTIFICACAO_EMPRESA", "CNPJ_EMPRESA", "RAZAO_SOCIAL_EMPRESA", "CONTA_COMPLEMENTAR"},
                    {{{"IDENTIFICACAO_EMPRESA", "345678"},
                      {"CNPJ_EMPRESA", "11.222.333/0001-81"},
                      {"RAZAO_SOCIAL_EMPRESA", "Comércio de Ferragens Exemplo Ltda"},
                      {"CONTA_COMPLEMENTAR", "4512"}}});
}

inline std::unique_ptr<TMemDataSet> pagamento()
{
    // The payment day is held twice, as a date-time and as the text for the file. Both must name
    // the same day, 17/03/2025, or a test would mix two payment dates.
    return conjunto({"SEQUENCIAL_PAGAMENTO", "NUMERO_PAGAMENTO", "DATA_PAGAMENTO", "DATA_PAGAMENTO_ARQUIVO"},
                    {{{"SEQUENCIAL_PAGAMENTO", 21},
                      {"NUMERO_PAGAMENTO", 21},
                      {"DATA_PAGAMENTO", "2025-03-17"},
                      {"DATA_PAGAMENTO_ARQUIVO", "20250317"}}});
}

// The writer's clock in every case: Friday 14/03/2025 10:30:05.
inline QDateTime agora() { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); }

// A title paid by credit in an account at Bradesco, to the supplier.
inline const QVariantMap& credito()
{
    // The amount is already net: 990.00 is what is paid after the 10.00 of ABATIMENTO. The account
    // digit " 4 " has blanks around it, so it fits its two-character field only once trimmed. The
    // map is shared and const; tests change a copy.
    static const QVariantMap c{{"TIPO", "D"},
                               {"SEQUENCIAL_ITEM_PAGAMENTO", 4711},
                               {"SEQUENCIAL_TITULO_PAGAR", 71},
                               {"CODIGO_FORNECEDOR", 10},
                               {"MODALIDADE_PAGAMENTO", "01"},
                               {"TIPO_PESSOA", "J"},
                               {"CGC_FORNECEDOR", "45.781.234/0001-51"},
                               {"CPF_FORNECEDOR", "457812340000151"},
                               {"RAZAO_SOCIAL_FORNECEDOR", "Distribuidora Paraná de Aço Ltda"},
                               {"ENDERECO_FORNECEDOR", "Avenida São João da Boa Vista Reunidas 1500"},
                               {"CEP_FORNECEDOR", "15085-340"},
                               {"CODIGO_BANCO_FORNECEDOR", 237},
                               {"CODIGO_AGENCIA_FORNECEDOR", "1234"},
                               {"DIGITO_AGENCIA_FORNECEDOR", "5"},
                               {"CONTA_CORRENTE", "98765"},
                               {"DIGITO_CONTA_CORRENTE", " 4 "},
                               {"DATA_VENCIMENTO", "20250317"},
                               {"DATA_EMISSAO", "20250215"},
                               {"DATA_VENCIMENTO_ORIGINAL", "2025-03-17"},
                               {"VALOR_BRUTO", "990.00"},
                               {"ABATIMENTO", "10.00"},
                               {"TIPO_DOCUMENTO", "01"},
                               {"NUMERO_TITULO", "12-345/1"},
                               {"HORA_CONSULTA_SALDO", "1015"},
                               {"ORIGEM", "L"},
                               {"TIPO_CONTA", "1"},
                               {"CODIGO_INDICE", 9},
                               {"DIGITO_CODIGO_BARRA", "0"}};
    return c;
}

}  // namespace fixture_pagfor

/*
 * Builds the two forms a remittance run works on: one carries five queries over the payment
 * tables, the other a file dialog's settings, two document checkers and the figures of the last
 * run. Data flows from the batch list outward: a batch chosen in Q_Pagamento gives the sequence
 * and payment date that Q_Arquivo, Q_Lote and Q_Remessa take as parameters, while Q_Parametro is
 * keyed by the paying account. The constructors only set texts and create objects; no query is
 * opened and no parameter bound here, so the code that runs the remittance must bind and then open
 * each one.
 */
#pragma once
// The host's send-to-bank form and its password form, as the remittance
// exports receive them. Both the host program and the library compile these
// classes (each links its own copy of the platform code), so the library reaches
// the members directly and never casts between Qt meta-objects. They are
// plain forms of the form layer, so Enter, Esc and the exit button behave as on
// every other screen.
//
// The form's queries are designed here as the host designs them: the batches
// not yet sent, the paying account's parameters, the items of a batch (title
// items "D" and transfer items "T" in one result, ordered so that the file is
// the same on every run), the daily file number and the lotes.
#include "framework/CheckCGC.h"
#include "framework/CheckCPF.h"
#include "framework/C_Form.h"
#include "platform/app/Currency.h"
#include "platform/db/Query.h"

#include <QString>

// A file-open dialog's settings; the library shows it through its dialog seam.
class TOpenDialog : public QObject {
public:
    // The class carries no Q_OBJECT, so Qt knows its objects only as QObject; the settings are
    // reached through a TOpenDialog pointer as plain members. The owner goes to QObject as the
    // parent, which deletes the object with it, so an owned dialog must not be deleted again by
    // hand.
    explicit TOpenDialog(QObject* owner = nullptr) : QObject(owner) {}
    // Empty until somebody assigns it; an empty text therefore means that no file has been named
    // yet.
    QString FileName;
    // Held without the dot: the text is the bare extension.
    QString DefaultExt = QStringLiteral("REM");
    // Pairs of caption and masks, split by "|", with ";" between the masks of one pair. There are
    // two pairs here, so a new kind of file needs both its caption and its masks, or the later
    // pairs shift by one.
    QString Filter = QStringLiteral("Arquivos de remessa (*.REM *.TXT)|*.REM;*.TXT|Todos (*.*)|*.*");
    // Starts empty. The account's DIRETORIO_ARQUIVO_REMESSA comes with Q_Parametro, but nothing in
    // this class copies it here.
    QString InitialDir;
    QString Title = QStringLiteral("Arquivo de remessa");
};

namespace host_sql {

// Batches of type "E" the screen offers: only those not yet sent.
inline const char* const Pagamento =
    "SELECT V.*, TO_CHAR(V.DATA_PAGAMENTO, 'YYYYMMDD') AS DATA_PAGAMENTO_ARQUIVO,\n"
    "       I.QTDE_PAGAMENTOS, I.VALOR_PAGAMENTOS\n"
    "  FROM ZORVA_FIN.V_PAGAMENTO_ELETRONICO V\n"
    "  LEFT JOIN LATERAL (SELECT COUNT(*) AS QTDE_PAGAMENTOS, COALESCE(SUM(X.VALOR), 0) AS VALOR_PAGAMENTOS\n"
    "                       FROM (SELECT M.VALOR FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO IP\n"
    "                               JOIN ZORVA_FIN.TITULO_PAGAR_MODALIDADE M\n"
    "                                 ON M.ID_TITULO_PAGAR_MODALIDADE = IP.ID_TITULO_PAGAR_MODALIDADE\n"
    "                              WHERE IP.SEQUENCIAL_PAGAMENTO = V.SEQUENCIAL_PAGAMENTO\n"
    "                             UNION ALL\n"
    "                             SELECT T.VALOR FROM ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA T\n"
    "                              WHERE T.SEQUENCIAL_PAGAMENTO = V.SEQUENCIAL_PAGAMENTO) X) I ON TRUE\n"
    " WHERE V.TIPO = 'E'\n"
    "   AND COALESCE(V.SITUACAO, ' ') <> 'E'\n"
    " ORDER BY V.DATA_PAGAMENTO, V.SEQUENCIAL_PAGAMENTO";

// The paying account's electronic-payment parameters with its agency, bank and
// company.
inline const char* const Parametro =
    "SELECT P.SEQUENCIAL_CONTA_CORRENTE, P.DIRETORIO_ARQUIVO_REMESSA, P.DIRETORIO_ARQUIVO_RETORNO,\n"
    "       P.SEQUENCIAL_PAGA_ELETRONICO,\n"
    "       E.CODIGO_EMPRESA, E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, E.CNPJ AS CNPJ_EMPRESA,\n"
    "       CASE WHEN E.TIPO_PESSOA = 'F' THEN '01' ELSE '02' END AS TIPO_INSCRICAO_EMPRESA,\n"
    "       E.ENDERECO || ' ' || COALESCE(E.NUMERO, '') AS ENDERECO, E.CIDADE, E.UF,\n"
    "       SUBSTR(ZORVA.SO_NUMERO(E.CEP), 1, 5) AS CEP, SUBSTR(ZORVA.SO_NUMERO(E.CEP), 6, 3) AS COMPLEMENTO_CEP,\n"
    "       B.CODIGO_BANCO, B.NOME AS BANCO, B.VERSAO_LEIAUTE_ARQUIVO_PAGFOR, B.DENSIDADE_GRAVACAO_PAGFOR,\n"
    "       A.CODIGO_AGENCIA, A.DIGITO_AGENCIA,\n"
    "       C.NUMERO_CONTA, C.DIGITO_CONTA, C.NUMERO_CONTA_HSBC, C.DIGITO_CONTA_HSBC,\n"
    "       C.IDENTIFICACAO_EMPRESA, C.CODIGO_CONVENIO_PAGAMENTO, C.CODIGO_CONVENIO_SANTANDER,\n"
    "       C.CONTA_COMPLEMENTAR\n"
    "  FROM ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO P\n"
    "  JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = P.SEQUENCIAL_CONTA_CORRENTE\n"
    "  JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
    "  JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO\n"
    "  JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA\n"
    " WHERE P.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE";

// The items of a batch. The CNAB 240 writers append a condition on V, so the
// text ends with the derived table and its ordering is inside it.
inline const char* const Arquivo =
    "SELECT V.*\n"
    "  FROM (SELECT X.*, COUNT(*) OVER () AS QTD_PAGAMENTOS, SUM(X.VALOR_BRUTO) OVER () AS VALOR_TOTAL\n"
    "          FROM (SELECT 'D' AS TIPO, TP.CODIGO_EMPRESA, I.SEQUENCIAL_ITEM_PAGAMENTO, TP.SEQUENCIAL_TITULO_PAGAR,\n"
    "                       E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, E.CNPJ AS CGC_EMPRESA,\n"
    "                       E.INSCRICAO_ESTADUAL AS INSCRICAO_EMPRESA,\n"
    "                       TP.NUMERO_TITULO, TP.NUMERO_TITULO_BANCO,\n"
    "                       TP.DATA_EMISSAO AS DATA_EMISSAO_SEM_FORMATO,\n"
    "                       TO_CHAR(TP.DATA_EMISSAO, 'YYYYMMDD') AS DATA_EMISSAO,\n"
    "                       TP.DATA_VENCIMENTO AS DATA_VENCIMENTO_SEM_FORMATO,\n"
    "                       CASE WHEN M.CODIGO_BANCO_MODALIDADE = 399 THEN TO_CHAR(TP.DATA_VENCIMENTO, 'DDMMYYYY')\n"
    "                            ELSE TO_CHAR(TP.DATA_VENCIMENTO, 'YYYYMMDD') END AS DATA_VENCIMENTO,\n"
    "                       TO_CHAR(TP.DATA_DESCONTO, 'YYYYMMDD') AS DATA_DESCONTO,\n"
    "                       TP.DATA_DESCONTO AS DATA_DESCONTO1, TP.DATA_VENCIMENTO_ORIGINAL,\n"
    "                       TP.TIPO_DESCONTO, TP.DESCONTO, TP.DESCONTO_DIARIO, TP.DESPESAS, TP.ABATIMENTO,\n"
    "                       TP.MULTA, TP.MORA_DIARIA,\n"
    "                       M.TIPO_DOCUMENTO, M.DIGITO_CODIGO_BARRA, M.DATA_VENCIMENTO_BOLETO, M.DATA_PAGAMENTO_BOLETO,\n"
    "                       CASE WHEN M.CODIGO_INDICE = 1 THEN 9 ELSE M.CODIGO_INDICE END AS CODIGO_INDICE,\n"
    "                       M.CODIGO_INDICE AS CODIGO_MOEDA, M.VALOR_DOCUMENTO,\n"
    "                       ZORVA_FIN.DIAS_ATRASO(CAST(:DATA_PAGAMENTO AS timestamp), TP.DATA_VENCIMENTO_ORIGINAL)\n"
    "                         AS DIAS_ATRASO,\n"
    "                       M.CARTEIRA, M.NOSSO_NUMERO, M.FATOR_VENCIMENTO, M.MODALIDADE_PAGAMENTO,\n"
    "                       M.DESCRICAO_MODALIDADE, M.CAMPO_LIVRE, M.INSTRUCAO,\n"
    "                       CAST(M.FINALIDADE_DOC AS varchar) AS FINALIDADE_DOC,\n"
    "                       M.TIPO_CONTA AS TIPO_CONTA_TITULO_PAGAR,\n"
    "                       F.TIPO_PESSOA, F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL AS RAZAO_SOCIAL_FORNECEDOR,\n"
    "                       F.BAIRRO AS BAIRRO_FORNECEDOR, F.CIDADE AS CIDADE_FORNECEDOR, F.CEP AS CEP_FORNECEDOR,\n"
    "                       F.CGC AS CGC_FORNECEDOR, F.UF AS UF_FORNECEDOR,\n"
    "                       F.ENDERECO || ' ' || COALESCE(F.NUMERO, '') AS ENDERECO_FORNECEDOR,\n"
    "                       ZORVA_FIN.DOCUMENTO15(F.CGC) AS CPF_FORNECEDOR,\n"
    "                       CASE WHEN M.CODIGO_BANCO_MODALIDADE = 33 THEN M.TIPO_CONTA\n"
    "                            WHEN M.TIPO_CONTA = 'CC' THEN '1'\n"
    "                            WHEN M.TIPO_CONTA = 'PP' THEN '2'\n"
    "                            WHEN M.TIPO_CONTA ~ '^ *[0-9]+ *$' THEN CAST(CAST(TRIM(M.TIPO_CONTA) AS numeric) AS varchar)\n"
    "                            ELSE M.TIPO_CONTA END AS TIPO_CONTA,\n"
    "                       M.CODIGO_BANCO_FORNECEDOR,\n"
    "                       CAST(M.CODIGO_AGENCIA_FORNECEDOR AS varchar) AS CODIGO_AGENCIA_FORNECEDOR,\n"
    "                       M.DIGITO_AGENCIA_FORNECEDOR,\n"
    "                       CAST(M.CONTA_CORRENTE_FORNECEDOR AS varchar) AS CONTA_CORRENTE,\n"
    "                       M.DIGITO_CONTA_FORNECEDOR AS DIGITO_CONTA_CORRENTE,\n"
    "                       CAST(M.CONTA_CORRENTE_FORNECEDOR AS varchar)\n"
    "                         || CASE WHEN LENGTH(TRIM(M.DIGITO_CONTA_FORNECEDOR)) > 1\n"
    "                                 THEN SUBSTR(TRIM(M.DIGITO_CONTA_FORNECEDOR), 1,\n"
    "                                             LENGTH(TRIM(M.DIGITO_CONTA_FORNECEDOR)) - 1)\n"
    "                                 ELSE '' END AS CONTA_CORRENTE_HSBC,\n"
    "                       RIGHT(TRIM(M.DIGITO_CONTA_FORNECEDOR), 1) AS DIGITO_CONTA_CORRENTE_HSBC,\n"
    "                       CASE WHEN M.CODIGO_BANCO_MODALIDADE IN (399, 341, 1)\n"
    "                            THEN COALESCE(M.RAZAO_SOCIAL_FAVORECIDO, F.RAZAO_SOCIAL)\n"
    "                            ELSE M.RAZAO_SOCIAL_FAVORECIDO END AS RAZAO_SOCIAL_FAVORECIDO,\n"
    "                       CASE WHEN M.CODIGO_BANCO_MODALIDADE IN (399, 341, 1)\n"
    "                            THEN COALESCE(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA)\n"
    "                            ELSE M.TIPO_PESSOA_FAVORECIDO END AS TIPO_PESSOA_FAVORECIDO,\n"
    "                       CASE WHEN M.CODIGO_BANCO_MODALIDADE IN (399, 341, 1)\n"
    "                            THEN COALESCE(TRIM(M.CNPJ_CPF_FAVORECIDO), F.CGC)\n"
    "                            ELSE TRIM(M.CNPJ_CPF_FAVORECIDO) END AS CNPJ_FAVORECIDO,\n"
    "                       ZORVA_FIN.DOCUMENTO15(TRIM(M.CNPJ_CPF_FAVORECIDO)) AS CPF_FAVORECIDO,\n"
    "                       TO_CHAR(M.HORA_CONSULTA_SALDO, 'HH24MI') AS HORA_CONSULTA_SALDO,\n"
    "                       M.VALOR AS VALOR_BRUTO, M.CODIGO_COMPENSACAO, P.CODIGO AS CODIGO_PARAMETRO_PAG_INSS,\n"
    "                       M.TIPO_CONTRIBUINTE, M.ID_CONTRIBUINTE, M.NOME_CONTRIBUINTE, M.CODIGO_RECEITA_TRIBUTO,\n"
    "                       M.NUMERO_REFERENCIA_TRIBUTO, M.CODIGO_DIVIDA_ATIVA,\n"
    "                       M.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRIBUTO, M.NUMERO_PARCELA_NOTIFICACAO,\n"
    "                       M.EXERCICIO, M.RENAVAM, M.NOVO_RENAVAM, M.UNIDADE_FEDERATIVA, M.CODIGO_MUNICIPIO,\n"
    "                       M.PLACA, M.VALOR_RECEITA_BRUTA_ACUMULADA, M.PAGAMENTO_FGTS, M.ID_FGTS,\n"
    "                       M.NUMERO_LACRE_CONECT_SOCIAL, M.DIGITO_LACRE_CONECT_SOCIAL,\n"
    "                       B.NOME AS NOME_BANCO_FORNECEDOR, M.CODIGO_FILIAL,\n"
    "                       F.EMAIL AS EMAIL_FORNECEDOR, F.FONE AS FONE_FORNECEDOR,\n"
    "                       M.LINHA_DIGITAVEL_BOLETO, M.CODIGO_BARRA_BOLETO, M.VALOR_HONORARIO, TP.TAXA_BOLETO,\n"
    "                       TP.VALOR AS VALOR_NOMINAL_TITULO, M.VALOR_OUTRAS_ENTIDADES, TP.ORIGEM,\n"
    "                       M.CODIGO_RASTREAMENTO, M.CODIGO_MOTIVO_ALEGACAO, M.RECONHECIMENTO_DIVIDA, M.MOEDA,\n"
    "                       M.RAZAO_SOCIAL_PAGADOR, M.TIPO_PESSOA_PAGADOR, M.CNPJ_CPF_PAGADOR,\n"
    "                       M.RAZAO_SOCIAL_SACADOR, M.TIPO_PESSOA_SACADOR, M.CNPJ_CPF_SACADOR,\n"
    "                       M.TIPO_CHAVE, M.CHAVE_PIX, M.PIX_QRCODE, B.CODIGO_ISPB,\n"
    "                       CASE WHEN M.MODALIDADE_PAGAMENTO IN ('45', '47') THEN 1 ELSE 0 END AS REMESSA_PIX,\n"
    "                       LPAD(ZORVA.SO_NUMERO(M.CNPJ_CPF_FAVORECIDO), 14, '0') || COALESCE(B.CODIGO_ISPB, '')\n"
    "                         || COALESCE(M.TIPO_CONTA, '') AS INFORMACAO_PIX,\n"
    "                       M.COMP_TIPO_SERVICO, PE.DATA_PAGAMENTO AS DATA_PAGAMENTO_SEM_FORMATO,\n"
    "                       TP.OBSERVACAO_PAGFOR, M.INDICATIVO_FORMA_PAGAMENTO,\n"
    "                       CASE WHEN ZORVA_FIN.DIAS_ATRASO(CAST(:DATA_PAGAMENTO AS timestamp), TP.DATA_VENCIMENTO_ORIGINAL) > 0\n"
    "                            THEN ZORVA_FIN.DIAS_ATRASO(CAST(:DATA_PAGAMENTO AS timestamp), TP.DATA_VENCIMENTO_ORIGINAL)\n"
    "                                 * TP.MORA_DIARIA\n"
    "                            ELSE 0 END AS VALOR_MORA,\n"
    "                       M.CODIGO_BANCO AS CODIGO_BANCO_BOLETO\n"
    "                  FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
    "                  JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO PE ON PE.SEQUENCIAL_PAGAMENTO = I.SEQUENCIAL_PAGAMENTO\n"
    "                  JOIN ZORVA_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = I.SEQUENCIAL_TITULO_PAGAR\n"
    "                  JOIN ZORVA_FIN.TITULO_PAGAR_MODALIDADE M\n"
    "                    ON M.ID_TITULO_PAGAR_MODALIDADE = I.ID_TITULO_PAGAR_MODALIDADE\n"
    "                  JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR\n"
    "                  JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA\n"
    "                  LEFT JOIN ZORVA_RH.PARAMETRO_PAGAMENTO_INSS P\n"
    "                    ON P.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS\n"
    "                  LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = M.CODIGO_BANCO_FORNECEDOR\n"
    "                 WHERE I.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO\n"
    "                UNION ALL\n"
    "                SELECT 'T', PE.CODIGO_EMPRESA, T.ID_ITEM_PAGAMENTO_TRANSF, 0,\n"
    "                       E.RAZAO_SOCIAL, E.CNPJ, E.INSCRICAO_ESTADUAL,\n"
    "                       SUBSTR(COALESCE(T.DOCUMENTO, '') || '/' || COALESCE(T.COMPLEMENTO, ''), 1, 35),\n"
    "                       T.DOCUMENTO, NULL, '00000000', PE.DATA_PAGAMENTO, TO_CHAR(PE.DATA_PAGAMENTO, 'YYYYMMDD'),\n"
    "                       '00000000', NULL, PE.DATA_PAGAMENTO,\n"
    "                       'P', 0, 0, 0, 0, 0, 0,\n"
    "                       '01', '0', NULL, NULL, 9, 9, T.VALOR, 0,\n"
    "                       '0', NULL, '0', T.MODALIDADE_PAGAMENTO, ' ', T.TIPO_DOC, NULL,\n"
    "                       CAST(T.FINALIDADE_DOC AS varchar), T.TIPO_CONTA,\n"
    "                       ED.TIPO_PESSOA, ED.CODIGO_EMPRESA, ED.RAZAO_SOCIAL, ED.BAIRRO, ED.CIDADE, ED.CEP,\n"
    "                       ED.CNPJ, ED.UF, ED.ENDERECO || ' ' || COALESCE(ED.NUMERO, ''),\n"
    "                       ZORVA_FIN.DOCUMENTO15(ED.CNPJ),\n"
    "                       '1',\n"
    "                       AD.CODIGO_BANCO, AD.CODIGO_AGENCIA, AD.DIGITO_AGENCIA, CD.NUMERO_CONTA, CD.DIGITO_CONTA,\n"
    "                       CD.NUMERO_CONTA, CD.DIGITO_CONTA,\n"
    "                       ED.RAZAO_SOCIAL, ED.TIPO_PESSOA, ED.CNPJ, ED.CNPJ,\n"
    "                       NULL, T.VALOR, NULL, 0,\n"
    "                       NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,\n"
    "                       NULL, NULL, NULL, NULL, NULL,\n"
    "                       NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, T.VALOR, 0, 'X',\n"
    "                       NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,\n"
    "                       NULL, NULL, NULL, NULL, PE.REMESSA_PIX, NULL, NULL, PE.DATA_PAGAMENTO,\n"
    "                       NULL, '1', 0, NULL\n"
    "                  FROM ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA T\n"
    "                  JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO PE ON PE.SEQUENCIAL_PAGAMENTO = T.SEQUENCIAL_PAGAMENTO\n"
    "                  JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = PE.CODIGO_EMPRESA\n"
    "                  JOIN ZORVA_FIN.CONTA_CORRENTE CD ON CD.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_DESTINO\n"
    "                  JOIN ZORVA_FIN.AGENCIA AD ON AD.SEQUENCIAL_AGENCIA = CD.SEQUENCIAL_AGENCIA\n"
    "                  JOIN ZORVA_FIS.EMPRESA ED ON ED.CODIGO_EMPRESA = CD.CODIGO_EMPRESA\n"
    "                 WHERE T.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO) X\n"
    "         ORDER BY X.TIPO, X.SEQUENCIAL_ITEM_PAGAMENTO) V\n";

// The next two-digit file number of a payment day: 1 plus the highest number
// among the names stored for that day, 0 for the first.
inline const char* const Remessa =
    "SELECT COALESCE(MAX(CAST(RIGHT(NOME_ARQUIVO, 2) AS integer)) + 1, 0) AS REMESSA\n"
    "  FROM ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
    " WHERE DATA_PAGAMENTO >= CAST(CAST(:data AS timestamp) AS date)\n"
    "   AND DATA_PAGAMENTO < CAST(CAST(:data AS timestamp) AS date) + 1\n"
    "   AND NOME_ARQUIVO ~ '[0-9][0-9]$'";

// The lotes of a batch: the distinct pairs of service purpose and payment
// method of its items, numbered in order.
inline const char* const Lote =
    "SELECT L.FINALIDADE_DOC, L.MODALIDADE_PAGAMENTO,\n"
    "       ROW_NUMBER() OVER (ORDER BY L.FINALIDADE_DOC, L.MODALIDADE_PAGAMENTO) AS NUMERO_LOTE,\n"
    "       COUNT(*) OVER () AS QTDE_LOTES\n"
    "  FROM (SELECT CAST(M.FINALIDADE_DOC AS varchar) AS FINALIDADE_DOC, M.MODALIDADE_PAGAMENTO\n"
    "          FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
    "          JOIN ZORVA_FIN.TITULO_PAGAR_MODALIDADE M\n"
    "            ON M.ID_TITULO_PAGAR_MODALIDADE = I.ID_TITULO_PAGAR_MODALIDADE\n"
    "         WHERE I.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO\n"
    "        UNION\n"
    "        SELECT CAST(T.FINALIDADE_DOC AS varchar), T.MODALIDADE_PAGAMENTO\n"
    "          FROM ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA T\n"
    "         WHERE T.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO) L\n"
    " WHERE L.FINALIDADE_DOC IS NOT NULL\n"
    " ORDER BY NUMERO_LOTE";

}  // namespace host_sql

// The members are initialised in the order they are declared, not in the order of the
// constructor's list. SQL_INICIAL_Arquivo reads the text back through Q_Arquivo, so it must stay
// declared after that pointer; moved above it, it would read through a pointer not yet set. Since
// the members are reached directly from separately compiled programs, adding, removing or
// reordering one changes the layout, and host and library must then be rebuilt together.
class TF_Enviar_Pagamento_Banco : public TF_Single_Form {
public:
    // The queries run on the host's own database component.
    explicit TF_Enviar_Pagamento_Banco(TDatabase* database, QObject* owner = nullptr)
        : TF_Single_Form(owner, QStringLiteral("F_Enviar_Pagamento_Banco")),
          Q_Pagamento(consulta(database, "Q_Pagamento", host_sql::Pagamento)),
          Q_Parametro(consulta(database, "Q_Parametro", host_sql::Parametro)),
          Q_Arquivo(consulta(database, "Q_Arquivo", host_sql::Arquivo)),
          Q_Remessa(consulta(database, "Q_Remessa", host_sql::Remessa)),
          Q_Lote(consulta(database, "Q_Lote", host_sql::Lote)),
          SQL_INICIAL_Arquivo(Q_Arquivo->SQL().Text())
    {
        SetCaption(QStringLiteral("Enviar Pagamento ao Banco"));
    }

    // A batch with a null SITUACAO is offered too, because the null is read as a blank before the
    // comparison with 'E'. The count and sum come from an aggregate without GROUP BY, which gives
    // one row even for no items, so an empty batch shows 0 and 0 instead of vanishing. UNION ALL
    // matters for the sum: title parts of 100 and 50 and a transfer of 100 give 3 payments and
    // 250, where a plain UNION would fold the two equal amounts and give 2 and 150.
    TQuery* Q_Pagamento;
    // The joins are all inner, so an account lacking its parameter row, agency, bank or company
    // yields no row at all, not a row with gaps. TIPO_INSCRICAO_EMPRESA is '01' for TIPO_PESSOA
    // 'F' and '02' for anything else, null included. The street number is coalesced to an empty
    // text because joining a null with || would make the whole address null. The postal code is
    // cut by position, characters 1 to 5 and then 6 to 8, after ZORVA.SO_NUMERO has handled it.
    TQuery* Q_Parametro;
    // QTD_PAGAMENTOS and VALOR_TOTAL are computed inside the derived table, before any condition
    // appended on V: in a batch of 100, 50 and 25, a condition that keeps two items still shows 3
    // and 175 on each row. The "D" and "T" halves of the UNION ALL match by position and take
    // their names from the first, so a new column goes at the same place in both. A transfer fills
    // the supplier columns from the company owning the destination account. VALOR_MORA is days
    // late times MORA_DIARIA, 3 days at 2.50 giving 7.50, and 0 when not late or for a transfer.
    TQuery* Q_Arquivo;
    // Names that do not end in two digits, and null names, are filtered out before the cast to
    // integer, which would otherwise fail on them. With names ending in 00 and 07 stored for the
    // day, the result is 8: an integer without its leading zero, so whoever builds the file name
    // must pad it. With no name stored, MAX is null, null plus 1 stays null, and COALESCE turns it
    // into 0. The day is taken as midnight up to, but not including, the next midnight, so a
    // payment date with a time of day still counts.
    TQuery* Q_Remessa;
    // The plain UNION removes repeated pairs within and across title and transfer items: pairs
    // 01/03, 01/41 and 01/41 again make two lotes. Items without a FINALIDADE_DOC form no lote.
    // They are dropped before the rows are numbered, so NUMERO_LOTE runs from 1 to QTDE_LOTES
    // without gaps. The purpose is compared as text, which would normally put '10' before '5';
    // code matching items to lotes should go by the pair, not by an assumed numeric order.
    TQuery* Q_Lote;
    // The items query's base text, which every run puts back before it opens it.
    QString SQL_INICIAL_Arquivo;

private:
    // Called from the constructor's initialiser list, while the form's own members are still being
    // set. That works because the base form is already built, so "this" can serve as owner, and
    // because the function reads none of the class's fields; it must stay that way.
    TQuery* consulta(TDatabase* database, const char* nome, const char* sql)
    {
        // The form is given as owner, so the five query pointers are for use only and must not be
        // deleted by those who reach them.
        auto* q = new TQuery(this);
        q->SetName(QLatin1String(nome));
        // The database belongs to the host: the form neither creates nor frees it, so it must
        // remain alive for as long as the queries are used.
        q->SetDatabase(database);
        // For Q_Arquivo this must happen before the function returns: SQL_INICIAL_Arquivo is read
        // back from the query next, and an unset text would be kept as the base of every later
        // run.
        q->SQL().SetText(QString::fromUtf8(sql));
        return q;
    }
};

// Only a holder as far as its own members go: it has no method that uses the dialog settings, the
// checkers or the figures. The code performing the run does that through the public members, which
// again ties the layout to both programs that compile it.
class TF_Enviar_Pagamento_Banco_Senha : public TF_Single_Form {
public:
    // The three helpers are created with the form as owner and do not depend on one another, so
    // their order is free. Their pointers are set before the body runs and can be used as soon as
    // the form exists.
    explicit TF_Enviar_Pagamento_Banco_Senha(QObject* owner = nullptr)
        : TF_Single_Form(owner, QStringLiteral("F_Enviar_Pagamento_Banco_Senha")),
          OpenDialog1(new TOpenDialog(this)), CheckCPF1(new TCheckCPF(this)), CheckCGC1(new TCheckCGC(this))
    {
        SetCaption(QStringLiteral("Confirmação"));
    }

    // Settings only, kept in one object for the form's lifetime, so a change made for one run,
    // such as FileName or InitialDir, is still there at the next unless it is set again.
    TOpenDialog* OpenDialog1;
    TCheckCPF* CheckCPF1;
    TCheckCGC* CheckCGC1;

    // The running numbers of the last run, copied from its state for the host.
    Currency ValorTotalRemessa;
    // Like ValorTotalRemessa, it has no initialiser here and starts from whatever Currency's
    // default constructor gives.
    Currency ValorGeradoRemessa;
    // The explicit zero is needed: a plain integer member would otherwise hold an indeterminate
    // value if the host read it before a first run. No method of this class sets it back, so a
    // figure stays until the next assignment.
    qint64 QtdeRegistrosRemessa = 0;
    // A count separate from QtdeRegistrosRemessa; nothing here derives one from the other, so a
    // run must assign both.
    qint64 QtdeRegistrosControleRemessa = 0;
};

#pragma once
// The host's side of the boleto prints: its data set of boleto rows (one row
// per receivable title, selected and ordered by the host) and the text printer
// the boleto exports receive. Host and library both compile this header.
#include <zorva/RDprint.h>

#include "platform/db/Query.h"

namespace host_sql {

// The titles listed under key 1 of ZORVA.CLAUSULA_IN, by due date. The first
// boleto number follows the highest one given so far.
inline const char* const Boletos =
    "SELECT (SELECT COALESCE(MAX(X.NUMERO_TITULO_BANCO), 0) + 1 FROM ZORVA_FIN.TITULO_RECEBER X) AS NUMERO_PRIMEIRO_BOLETO,\n"
    "       T.SEQUENCIAL_TITULO_RECEBER, T.DATA_VENCIMENTO, T.DATA_EMISSAO, T.NUMERO_TITULO, T.VALOR,\n"
    "       T.MORA_DIARIA, T.DESCONTO AS VALOR_DESCONTO, T.DATA_DESCONTO,\n"
    "       E.CNPJ, C.RAZAO_SOCIAL, C.CGC AS CNPJ_CLIENTE,\n"
    "       C.RAZAO_SOCIAL || ' - ' || COALESCE(C.CGC, '') AS NOME_CGC_CLIENTE,\n"
    "       C.ENDERECO || COALESCE(', ' || C.NUMERO, '') AS ENDERECO, C.BAIRRO, C.CEP, C.CIDADE, C.UF,\n"
    "       C.CODIGO_CLIENTE, T.CODIGO_REPRESENTANTE,\n"
    "       C.CODIGO_CLIENTE || '/' || COALESCE(CAST(T.CODIGO_REPRESENTANTE AS varchar), '') AS CODIGO_CLIENTE_REPRESENTANTE,\n"
    "       CF.VALOR_MINIMO_BOLETO, CF.TAXA_ADICIONAL_BOLETO AS TAXA_ADICIONAL, CF.MORA_BOLETO AS MORA,\n"
    "       EC.OBSERVACAO_ESPECIE\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER T\n"
    "  JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    "  LEFT JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA EC ON EC.SEQUENCIAL_ESPECIE_COBRANCA = T.SEQUENCIAL_ESPECIE_COBRANCA\n"
    "  LEFT JOIN LATERAL (SELECT Z.VALOR_MINIMO_BOLETO, Z.TAXA_ADICIONAL_BOLETO, Z.MORA_BOLETO\n"
    "                       FROM ZORVA.CONFIG_ZORVA Z LIMIT 1) CF ON TRUE\n"
    " WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1)\n"
    " ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER";

}  // namespace host_sql

// The host's boleto print: its data set (not opened: the export opens it) and
// its printer, each left to the host.
class TBoletosHost : public QObject {
public:
    explicit TBoletosHost(TDatabase* Banco, QObject* owner = nullptr) : QObject(owner)
    {
        Q_Boletos = new TQuery(this);
        Q_Boletos->SetDatabase(Banco);
        Q_Boletos->SQL().SetText(QString::fromUtf8(host_sql::Boletos));
        RDprint1 = new TRDprint(this);
    }

    TQuery* Q_Boletos;
    TRDprint* RDprint1;
};

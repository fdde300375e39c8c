#pragma once
// The host's outgoing-invoice form, as the trade-bill exports receive it: its
// trade-bill query (whose statement the export rebuilds), the invoice list of
// the chosen invoices with the count and alternative trade-bill queries, the
// observation query, its amount-in-words component and text printer, and the
// form's variables the exports fill. Host and library both compile this class;
// everything here stays the host's.
#include <zorva/RDprint.h>

#include "framework/Extenso.h"
#include "platform/db/Query.h"

#include <QByteArray>
#include <QString>

namespace host_sql {

// The trade bills of the invoices: titles written by the invoice itself. The
// export adds the selection and the order.
inline const char* const DuplicataInicial =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.DATA_EMISSAO, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR,\n"
    "       NF.NOTA_SAIDA, C.RAZAO_SOCIAL, C.ENDERECO || COALESCE(', ' || C.NUMERO, '') AS ENDERECO,\n"
    "       C.CIDADE AS DESCRICAO, C.UF, C.CEP, C.CGC, C.INSCRICAO_ESTADUAL\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA NF\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_NOTA_SAIDA = NF.SEQUENCIAL_NOTA_SAIDA\n"
    "  JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NF.CODIGO_CLIENTE\n"
    " WHERE T.DATA_BAIXA IS NULL";

// The same for titles generated for the load list (romaneio), which reach
// their invoice only through the title's relationship.
inline const char* const DuplicataRomaneio =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.DATA_EMISSAO, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR,\n"
    "       NF.NOTA_SAIDA, C.RAZAO_SOCIAL, C.ENDERECO || COALESCE(', ' || C.NUMERO, '') AS ENDERECO,\n"
    "       C.CIDADE AS DESCRICAO, C.UF, C.CEP, C.CGC, C.INSCRICAO_ESTADUAL\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA NF\n"
    "  JOIN ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_NOTA_SAIDA = NF.SEQUENCIAL_NOTA_SAIDA\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER\n"
    "  JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NF.CODIGO_CLIENTE\n"
    " WHERE T.DATA_BAIXA IS NULL";

// The invoices chosen (key 0 of ZORVA.CLAUSULA_IN), as the form lists them.
inline const char* const NotasFaturadas =
    "SELECT NF.SEQUENCIAL_NOTA_SAIDA, NF.NOTA_SAIDA, NF.DATA_EMISSAO, NF.SEQUENCIAL_ROMANEIO, C.RAZAO_SOCIAL\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA NF\n"
    "  JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NF.CODIGO_CLIENTE\n"
    " WHERE NF.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 0)\n"
    " ORDER BY NF.NOTA_SAIDA";

// Titles of a load list that reach their invoice through the relationship.
inline const char* const QuantidadeDuplicata =
    "SELECT COUNT(*) AS QUANTIDADE\n"
    "  FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA NF ON NF.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA\n"
    " WHERE NF.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO";

}  // namespace host_sql

class TF_Nota_Faturada : public QObject {
public:
    explicit TF_Nota_Faturada(TDatabase* Banco, QObject* owner = nullptr) : QObject(owner)
    {
        auto query = [&](const char* sql) {
            auto* q = new TQuery(this);
            q->SetDatabase(Banco);
            if (sql)
                q->SQL().SetText(QString::fromUtf8(sql));
            return q;
        };
        Q_Impressao_Duplicata = query(nullptr);
        Q_Nota_Faturada = query(host_sql::NotasFaturadas);
        Q_Quantidade_Duplicata = query(host_sql::QuantidadeDuplicata);
        Q_Impressao_Duplicata_Romaneio = query(host_sql::DuplicataRomaneio);
        Q_Titulo_Observacao = query(nullptr);
        Extenso1 = new TExtenso(this);
        RDprint1 = new TRDprint(this);
        SQL_INICIAL_Duplicata = QString::fromUtf8(host_sql::DuplicataInicial);
    }

    TQuery* Q_Impressao_Duplicata;
    // The invoices of the form; its current row names the load list.
    TQuery* Q_Nota_Faturada;
    TQuery* Q_Quantidade_Duplicata;
    TQuery* Q_Impressao_Duplicata_Romaneio;
    TQuery* Q_Titulo_Observacao;
    TExtenso* Extenso1;
    TRDprint* RDprint1;

    QString SQL_INICIAL_Duplicata;
    // The contents of "Dup.txt" as last composed.
    QByteArray ArquivoDuplicata;
    QString ExtensoDuplicata;
    QString ExtensoLinha1;
    QString ExtensoLinha2;
    QString ExtensoLinha3;
    QString CondicaoEspecial;
    bool CondicaoInformada = false;
};

// What the database keeps of a sent batch, tried as a workstation's login of
// the application's role would try it with plain SQL: batch 1 of the sample
// recorded as sent, batch 2 held by the marker of a run interrupted once its
// file was written. Each statement runs in a transaction of its own that is
// rolled back.
#include <zorva/U_Enviar_Pagamento_Banco.h>

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string lerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class LoteEnviado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dono_ = testdb::connect();
        for (const char* amostra : {"/db/sample/000_company.sql", "/db/sample/100_pagamento_eletronico.sql"})
            testdb::exec(dono_, lerArquivo(std::string(ZORVA_SOURCE_DIR) + amostra));
        // As the run records a batch, and as it leaves one it could not record.
        testdb::exec(dono_, "UPDATE zorva_fin.pagamento_eletronico SET nome_arquivo = 'PG140300' WHERE sequencial_pagamento = 1;"
                            "UPDATE zorva_fin.pagamento_eletronico SET situacao = 'E' WHERE sequencial_pagamento = 1;"
                            "INSERT INTO zorva_fin.remessa_pendente (sequencial_pagamento, estacao, caminho, temporario,"
                            " nome_arquivo, resumo) VALUES (2, 'CAIXA-2', '/r/PG140301.REM', '/r/~PG140301.REM.tmp',"
                            " 'PG140301', 'abc')");
        estacao_ = testdb::connectWorkstation();
    }
    static void TearDownTestSuite()
    {
        PQfinish(estacao_);
        PQfinish(dono_);
    }

    // The error of the statements as the workstation's login, empty when they
    // went through; rolled back either way.
    static QString erro(const QString& comandos)
    {
        testdb::exec(estacao_, "BEGIN");
        PGresult* r = PQexec(estacao_, comandos.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        const QString texto = ok ? QString() : QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        PQclear(r);
        testdb::exec(estacao_, "ROLLBACK");
        return texto;
    }

    static QString escalar(const QString& sql) { return testdb::scalar(dono_, sql.toUtf8().constData()); }

    // An UPDATE that gives the column another value, whatever its type.
    static QString mudaColuna(const QString& tabela, const QString& coluna, const QString& onde)
    {
        const QString tipo = escalar(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_schema || '.' || "
                                                    "table_name = '%1' AND column_name = '%2'")
                                         .arg(tabela, coluna.toLower()));
        QString novo;
        if (tipo.contains(u"char") || tipo == u"text")
            novo = QStringLiteral("CASE WHEN %1 = 'Z' THEN 'Y' ELSE 'Z' END");
        else if (tipo.startsWith(u"timestamp") || tipo == u"date")
            novo = QStringLiteral("COALESCE(%1, timestamp '2000-01-01') + interval '1 day'");
        else if (tipo.startsWith(u"time"))
            novo = QStringLiteral("COALESCE(%1, time '00:00') + interval '1 minute'");
        else if (tipo == u"numeric" || tipo.contains(u"int"))
            novo = QStringLiteral("COALESCE(%1, 0) + 1");
        EXPECT_FALSE(novo.isEmpty()) << tabela.toStdString() << '.' << coluna.toStdString() << ": tipo " << tipo.toStdString();
        return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4").arg(tabela, coluna, novo.arg(coluna), onde);
    }

    static inline PGconn* dono_ = nullptr;
    static inline PGconn* estacao_ = nullptr;
};

const QString enviado = QStringLiteral("O lote 1 já foi enviado ao banco no arquivo PG140300");
const QString interrompido = QStringLiteral("O lote 2 teve o envio interrompido depois de gravar o arquivo PG140301");

TEST_F(LoteEnviado, PlainSqlOnWhatTheBankHasIsRefusedInPortuguese)
{
    const QString parcela = QStringLiteral("A parcela de pagamento 1 do título 1 está no lote 1, que já foi enviado ao banco no "
                                           "arquivo PG140300: ela não pode ser alterada.");
    const QString titulo = QStringLiteral("O título 1 tem a parcela de pagamento 1 no lote 1, que já foi enviado ao banco no "
                                          "arquivo PG140300: ");
    const QString transferencia = enviado + QStringLiteral(": seus itens não podem ser alterados.");
    struct Caso {
        const char* comando;
        QString recusa;  // the start of the refusal
    };
    const Caso casos[] = {
        // The batch row.
        {"UPDATE zorva_fin.pagamento_eletronico SET situacao = 'A' WHERE sequencial_pagamento = 1", enviado},
        {"UPDATE zorva_fin.pagamento_eletronico SET situacao = NULL WHERE sequencial_pagamento = 1", enviado},
        {"UPDATE zorva_fin.pagamento_eletronico SET nome_arquivo = 'PG140399' WHERE sequencial_pagamento = 1", enviado},
        {"UPDATE zorva_fin.pagamento_eletronico SET sequencial_conta_corrente = 2 WHERE sequencial_pagamento = 1", enviado},
        {"UPDATE zorva_fin.pagamento_eletronico SET data_pagamento = '2025-03-18' WHERE sequencial_pagamento = 1", enviado},
        {"UPDATE zorva_fin.pagamento_eletronico SET codigo_empresa = 2 WHERE sequencial_pagamento = 1", enviado},
        {"UPDATE zorva_fin.pagamento_eletronico SET remessa_pix = 1 WHERE sequencial_pagamento = 1", enviado},
        {"UPDATE zorva_fin.pagamento_eletronico SET data_pagamento = '2025-03-18' WHERE sequencial_pagamento = 2", interrompido},
        {"UPDATE zorva_fin.pagamento_eletronico SET sequencial_conta_corrente = 2 WHERE sequencial_pagamento = 2", interrompido},
        // Its items, titles and transfers.
        {"DELETE FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 101",
         enviado + QStringLiteral(": nenhum item pode ser retirado dele.")},
        {"UPDATE zorva_fin.item_pagamento_eletronico SET sequencial_item_pagamento = 109 WHERE sequencial_item_pagamento = 101",
         enviado},
        {"INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,"
         " sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES (109, 1, 9, 9)",
         enviado + QStringLiteral(": nenhum item pode ser incluído nele.")},
        {"UPDATE zorva_fin.item_pagamento_transferencia SET valor = 1 WHERE id_item_pagamento_transf = 501", transferencia},
        {"UPDATE zorva_fin.item_pagamento_transferencia SET documento = 'X' WHERE id_item_pagamento_transf = 501", transferencia},
        {"DELETE FROM zorva_fin.item_pagamento_transferencia WHERE id_item_pagamento_transf = 501",
         enviado + QStringLiteral(": nenhum item pode ser retirado dele.")},
        {"INSERT INTO zorva_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,"
         " sequencial_conta_destino, valor) VALUES (509, 1, 2, 10)",
         enviado + QStringLiteral(": nenhum item pode ser incluído nele.")},
        {"UPDATE zorva_fin.item_pagamento_transferencia SET valor = 1 WHERE id_item_pagamento_transf = 502",
         QStringLiteral("O lote 2 teve o envio interrompido")},
        // The payment part and the title's values the amount comes from.
        {"UPDATE zorva_fin.titulo_pagar_modalidade SET campo_livre = '1' WHERE id_titulo_pagar_modalidade = 1", parcela},
        {"UPDATE zorva_fin.titulo_pagar_modalidade SET finalidade_ted = '1' WHERE id_titulo_pagar_modalidade = 1", parcela},
        {"UPDATE zorva_fin.titulo_pagar SET desconto = 10 WHERE sequencial_titulo_pagar = 1", titulo},
        {"UPDATE zorva_fin.titulo_pagar SET data_vencimento_original = data_vencimento_original + interval '1 day'"
         " WHERE sequencial_titulo_pagar = 1",
         titulo},
        // Emptied whole.
        {"TRUNCATE zorva_fin.item_pagamento_eletronico", QStringLiteral("A tabela zorva_fin.item_pagamento_eletronico não pode ser esvaziada")},
        // Reopened and then changed in the same transaction.
        {"UPDATE zorva_fin.pagamento_eletronico SET situacao = 'A' WHERE sequencial_pagamento = 1;"
         "DELETE FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 101",
         enviado},
    };
    for (const Caso& c : casos)
        EXPECT_TRUE(erro(QString::fromUtf8(c.comando)).startsWith(c.recusa))
            << c.comando << "\n  -> " << erro(QString::fromUtf8(c.comando)).toStdString();
}

TEST_F(LoteEnviado, EveryTableOfPaymentsRefusesTruncate)
{
    for (const char* tabela : {"pagamento_eletronico", "item_pagamento_eletronico", "item_pagamento_transferencia",
                               "titulo_pagar_modalidade", "remessa_pendente", "remessa_interrompida",
                               "historico_cancelamento_pagfor"}) {
        // With the tables that refer to it (a table a key refers to is
        // refused by the server before any trigger).
        const QString nome = QStringLiteral("zorva_fin.") + QString::fromUtf8(tabela);
        const QString esperado = QStringLiteral("A tabela zorva_fin.");
        const QString e = erro(QStringLiteral("TRUNCATE ") + nome + QStringLiteral(" CASCADE"));
        EXPECT_TRUE(e.startsWith(esperado) && e.contains(QStringLiteral("não pode ser esvaziada"))) << tabela << ": " << e.toStdString();
        // Nor by the owner, nor together with a table of another schema.
        testdb::exec(dono_, "BEGIN");
        PGresult* r = PQexec(dono_, ("TRUNCATE zorva.dual, " + nome + " CASCADE").toUtf8().constData());
        EXPECT_TRUE(QString::fromUtf8(PQresultErrorMessage(r)).contains(QStringLiteral("não pode ser esvaziada")))
            << tabela << ": " << PQresultErrorMessage(r);
        PQclear(r);
        testdb::exec(dono_, "ROLLBACK");
    }
    // Nor can the application's role take the refusal away.
    EXPECT_FALSE(erro(QStringLiteral("ALTER TABLE zorva_fin.item_pagamento_eletronico DISABLE TRIGGER recusa_truncate")).isEmpty());
    EXPECT_FALSE(erro(QStringLiteral("SET session_replication_role = replica")).isEmpty());
}

// What stays possible on the same rows.
TEST_F(LoteEnviado, WhatTheHostDoesWithASentBatchGoesThrough)
{
    const char* casos[] = {
        // The batch's note.
        "UPDATE zorva_fin.pagamento_eletronico SET observacao = 'conferido' WHERE sequencial_pagamento = 1",
        // The settlement's marks.
        "UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'O', data_retorno = now() WHERE sequencial_item_pagamento = 101",
        "UPDATE zorva_fin.item_pagamento_transferencia SET retorno = 'O', data_retorno = now() WHERE id_item_pagamento_transf = 501",
        // A rejected part corrected.
        "UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'R' WHERE sequencial_item_pagamento = 102;"
        "UPDATE zorva_fin.titulo_pagar_modalidade SET valor = 1, conta_corrente_fornecedor = 1 WHERE id_titulo_pagar_modalidade = 2",
        // The host's cancellation, recorded in the title's history.
        "INSERT INTO zorva_fin.historico_cancelamento_pagfor (sequencial_titulo_pagar, sequencial_pagamento,"
        " id_titulo_pagar_modalidade) VALUES (3, 1, 3);"
        "DELETE FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_item_pagamento = 103",
        // The registers.
        "UPDATE zorva_mat.fornecedor SET razao_social = razao_social || ' Ltda', cgc = cgc WHERE codigo_fornecedor = 1",
        "UPDATE zorva_fin.banco SET nome = 'Outro nome' WHERE codigo_banco = 1",
        "UPDATE zorva_fis.empresa SET razao_social = razao_social || ' S.A.' WHERE codigo_empresa = 1",
        // The title's other columns; its amount's once the bank answered; the
        // editor's save that writes every column back as it was.
        "UPDATE zorva_fin.titulo_pagar SET observacao_pagfor = 'x', numero_titulo = 'NF-1', valor = valor + 1"
        " WHERE sequencial_titulo_pagar = 1",
        "UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'O' WHERE sequencial_item_pagamento = 101;"
        "UPDATE zorva_fin.titulo_pagar SET desconto = 10, multa = 2 WHERE sequencial_titulo_pagar = 1",
        "UPDATE zorva_fin.titulo_pagar SET desconto = desconto, tipo_desconto = tipo_desconto, data_desconto = data_desconto,"
        " desconto_diario = desconto_diario, multa = multa, mora_diaria = mora_diaria, abatimento = abatimento,"
        " despesas = despesas, taxa_boleto = taxa_boleto, data_vencimento_original = data_vencimento_original,"
        " observacao = 'salvo' WHERE sequencial_titulo_pagar = 1;"
        "UPDATE zorva_fin.titulo_pagar_modalidade SET valor = valor, chave_pix = chave_pix WHERE id_titulo_pagar_modalidade = 1",
        // The run's recording of the held batch (as the "Sim" answer records it).
        "UPDATE zorva_fin.pagamento_eletronico SET nome_arquivo = 'PG140301' WHERE sequencial_pagamento = 2;"
        "UPDATE zorva_fin.pagamento_eletronico SET situacao = 'E' WHERE sequencial_pagamento = 2;"
        "DELETE FROM zorva_fin.remessa_pendente WHERE sequencial_pagamento = 2",
        "UPDATE zorva_fin.pagamento_eletronico SET observacao = 'x' WHERE sequencial_pagamento = 2",
    };
    for (const char* c : casos)
        EXPECT_EQ(erro(QString::fromUtf8(c)), QString()) << c;
}

// Every column the items query writes into the file, by the table it is read
// from: a column of the payment part, the transfer, the item and the batch is
// refused once sent; of the title, refused while the part is unanswered or
// named free; the registers are free (the bank has its copy in the file).
TEST_F(LoteEnviado, EveryColumnTheItemsQueryReadsIsGuardedOrNamedFree)
{
    struct Tabela {
        QString nome;
        QString linha;  // the row of batch 1 that is tried
    };
    const std::map<QString, Tabela> guardadas = {
        {QStringLiteral("M"), {QStringLiteral("zorva_fin.titulo_pagar_modalidade"), QStringLiteral("id_titulo_pagar_modalidade = 1")}},
        {QStringLiteral("T"), {QStringLiteral("zorva_fin.item_pagamento_transferencia"), QStringLiteral("id_item_pagamento_transf = 501")}},
        {QStringLiteral("I"), {QStringLiteral("zorva_fin.item_pagamento_eletronico"), QStringLiteral("sequencial_item_pagamento = 101")}},
        {QStringLiteral("PE"), {QStringLiteral("zorva_fin.pagamento_eletronico"), QStringLiteral("sequencial_pagamento = 1")}},
    };
    const QSet<QString> cadastros = {QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("B"), QStringLiteral("P"),
                                     QStringLiteral("CD"), QStringLiteral("AD"), QStringLiteral("ED")};
    const QSet<QString> valoresDoTitulo = {
        QStringLiteral("DESCONTO"), QStringLiteral("TIPO_DESCONTO"), QStringLiteral("DATA_DESCONTO"),
        QStringLiteral("DESCONTO_DIARIO"), QStringLiteral("MULTA"), QStringLiteral("MORA_DIARIA"),
        QStringLiteral("ABATIMENTO"), QStringLiteral("DESPESAS"), QStringLiteral("TAXA_BOLETO"),
        QStringLiteral("DATA_VENCIMENTO_ORIGINAL")};
    // What the title gives the file besides the amount: its number, dates and
    // notes, which the clerk may correct while the bank has the payment.
    const QSet<QString> livresDoTitulo = {
        QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), QStringLiteral("NUMERO_TITULO"),
        QStringLiteral("NUMERO_TITULO_BANCO"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_VENCIMENTO"),
        QStringLiteral("VALOR"), QStringLiteral("ORIGEM"), QStringLiteral("OBSERVACAO_PAGFOR"),
        QStringLiteral("CODIGO_FORNECEDOR")};

    const QString consulta = QString::fromUtf8(host_sql::Arquivo);
    static const QRegularExpression coluna(QStringLiteral("\\b([A-Z]{1,2})\\.([A-Z][A-Z_0-9]*)\\b"));
    std::map<QString, QSet<QString>> lidas;
    for (auto it = coluna.globalMatch(consulta); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) != u"V" && m.captured(1) != u"X")
            lidas[m.captured(1)].insert(m.captured(2));
    }
    ASSERT_GT(lidas[QStringLiteral("M")].size(), 60);
    for (const auto& [alias, colunas] : lidas) {
        for (const QString& c : colunas) {
            const std::string nome = (alias + u'.' + c).toStdString();
            if (cadastros.contains(alias))
                continue;
            if (alias == u"TP") {
                ASSERT_TRUE(valoresDoTitulo.contains(c) || livresDoTitulo.contains(c)) << nome << ": neither guarded nor named free";
                const QString e = erro(mudaColuna(QStringLiteral("zorva_fin.titulo_pagar"), c, QStringLiteral("sequencial_titulo_pagar = 1")));
                if (valoresDoTitulo.contains(c))
                    EXPECT_TRUE(e.startsWith(QStringLiteral("O título 1 tem a parcela de pagamento 1 no lote 1"))) << nome << ": " << e.toStdString();
                else if (c != u"SEQUENCIAL_TITULO_PAGAR" && c != u"CODIGO_EMPRESA" && c != u"CODIGO_FORNECEDOR")
                    EXPECT_EQ(e, QString()) << nome;  // keys move with their references
                continue;
            }
            const auto tabela = guardadas.find(alias);
            ASSERT_NE(tabela, guardadas.end()) << nome << ": read from a table the guard does not know";
            const QString e = erro(mudaColuna(tabela->second.nome, c, tabela->second.linha));
            EXPECT_TRUE(e.contains(QStringLiteral("lote 1")) && (e.startsWith(u"O lote") || e.startsWith(u"A parcela")))
                << nome << ": " << e.toStdString();
        }
    }
}

}  // namespace

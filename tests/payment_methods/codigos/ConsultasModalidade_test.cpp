/*
 * Runs the supplier and bank queries against a real PostgreSQL database. The fixture opens a
 * transaction, inserts a few rows with high numbers, and rolls everything back after each test, so
 * the tests leave no rows behind and do not depend on their order.
 */
#include "QtPrinters.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"
#include "payment_methods/codigos/ConsultasModalidadeBanco.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

namespace {

class ConsultasModalidadeTest : public ::testing::Test {
protected:
    // The rows are never committed, so only queries on this same connection can see them. That is
    // why db is given the handle that opened the transaction.
    void SetUp() override
    {
        conn = testdb::connect();
        db.SetHandle(conn);
        testdb::exec(conn, "BEGIN");
        testdb::exec(conn,
                     "INSERT INTO zorva_fin.banco (codigo_banco, nome) VALUES (90033, 'SANTANDER T'), (90341, 'ITAU T'),"
                     " (90237, 'BRADESCO T'), (90001, 'BRASIL T');"
                     "INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, codigo_banco, id_entidade,"
                     " chave_pix, tipo_chave) VALUES (9070, 'SEM BANCO', NULL, 9900, NULL, NULL),"
                     " (9071, 'COM BANCO', 90341, NULL, 'fornecedor@exemplo.com.br', '02');"
                     "INSERT INTO zorva_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade,"
                     " codigo_banco, ativa) VALUES (99001, 9900, 90237, 0), (99002, 9900, 90033, 1);"
                     "INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, codigo_fornecedor)"
                     " VALUES (9001, 'T1', 9070), (9002, 'T2', 9071);"
                     "INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade,"
                     " sequencial_titulo_pagar, codigo_banco_fornecedor) VALUES (9010, 9001, 90001), (9011, 9001, NULL)");
    }
    void TearDown() override
    {
        // Order matters: roll back while the connection is open, detach it from db, and close it
        // last, so that db never holds a freed handle.
        testdb::exec(conn, "ROLLBACK");
        db.SetHandle(nullptr);
        PQfinish(conn);
    }

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    ConsultasModalidadeBanco consultas;
};

// Shows the order of the sources. The bank stored on the part wins (90001), then the entity's
// active account (90033, not the inactive 90237), then the supplier's own bank (90341). An unknown
// title gives an empty result.
TEST_F(ConsultasModalidadeTest, BancoPadraoDoFornecedor)
{
    const struct {
        const char* Caso;
        Variant Titulo;
        Variant Parte;
        QString Banco;
    } casos[] = {
        {"a parte gravada tem banco", qlonglong(9001), qlonglong(9010), QStringLiteral("90001")},
        {"parte sem banco: conta ativa da entidade", qlonglong(9001), qlonglong(9011), QStringLiteral("90033")},
        {"parte nova: conta ativa da entidade", qlonglong(9001), Null(), QStringLiteral("90033")},
        {"banco do fornecedor", qlonglong(9002), Null(), QStringLiteral("90341")},
        {"título desconhecido", qlonglong(9999), Null(), QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(VarToStr(consultas.BancoPadraoFornecedor(c.Titulo, c.Parte)), c.Banco) << c.Caso;
}

// An unknown bank and a supplier without a key both answer null.
TEST_F(ConsultasModalidadeTest, NomeEChaveDoFornecedor)
{
    EXPECT_EQ(VarToStr(consultas.NomeBanco(qlonglong(90033))), QStringLiteral("SANTANDER T"));
    EXPECT_TRUE(VarIsNull(consultas.NomeBanco(qlonglong(1234))));
    EXPECT_EQ(VarToStr(consultas.ChavePixFornecedor(qlonglong(9071))), QStringLiteral("fornecedor@exemplo.com.br"));
    EXPECT_EQ(VarToStr(consultas.TipoChaveFornecedor(qlonglong(9071))), QStringLiteral("02"));
    EXPECT_TRUE(VarIsNull(consultas.ChavePixFornecedor(qlonglong(9070))));
}

}  // namespace

/*
 * Builds a known database state for each editor test and tears it down afterwards. SetUp opens two
 * connections and hands conn to db, so SQL run by the test and by the forms shares one session and
 * one transaction. Tests then create forms, which TearDown frees while db still holds its handle;
 * the connections close last.
 */
#include "EditoresFixture.h"

void EditoresTest::SetUp()
{
    conn = testdb::connect();
    other = testdb::connect();
    db.SetHandle(conn);
    exec("DROP TABLE IF EXISTS ed_host, ed_referencia");
    // The host's own work, which the editors must leave alone.
    exec("CREATE TABLE ed_host (x integer)");
    // A row that keeps register 2 from being deleted.
    exec("CREATE TABLE ed_referencia (codigo numeric(10))");
    // The rows come before the foreign key, which PostgreSQL checks against existing data:
    // reference 2 needs register 2.
    restauraCadastro();
    exec("ALTER TABLE ed_referencia ADD FOREIGN KEY (codigo) REFERENCES zorva.exemplo_cadastro");
    exec("CREATE OR REPLACE FUNCTION ed_grava() RETURNS integer LANGUAGE plpgsql AS "
         "$$ BEGIN INSERT INTO ed_host VALUES (99); RETURN 1; END $$");
    proibe(0, 0, 0);
}

void EditoresTest::restauraCadastro()
{
    // References go first, since the foreign key would refuse deleting register 2 while one
    // remains.
    exec("DELETE FROM ed_referencia");
    exec("DELETE FROM zorva.exemplo_cadastro");
    exec("INSERT INTO zorva.exemplo_cadastro (codigo, nome, cidade, uf, limite, data_cadastro, ativo) VALUES"
         " (1, 'ALFA', 'Campinas', 'SP', 100.00, '2024-01-10', 1),"
         " (2, 'BETA', 'Recife', 'PE', 2500.50, '2023-05-02', 0),"
         " (3, 'GAMA', 'Santos', 'SP', 900.00, '2022-12-31', 1)");
    exec("INSERT INTO ed_referencia VALUES (2)");
    exec("SELECT setval('zorva.sq_exemplo_cadastro', 100)");
}

void EditoresTest::TearDown()
{
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        (*it)->Free();
    forms.clear();
    db.CloseDataSets();
    // Also true for a transaction left in the failed state, where PostgreSQL accepts little
    // besides a rollback.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        exec("ROLLBACK");
    db.SetHandle(nullptr);
    PQfinish(conn);
    PQfinish(other);
}

QString EditoresTest::scalarOn(PGconn* c, const char* sql)
{
    return testdb::scalar(c, sql);
}

void EditoresTest::proibe(int insert, int update, int del)
{
    exec(QStringLiteral("SELECT zorva.pkg_zorva__set_proibicoes(%1, %2, %3)").arg(insert).arg(update).arg(del).toUtf8().constData());
}

TF_Cadastro_Exemplo* EditoresTest::lista()
{
    auto* f = CreateForm<TF_Cadastro_Exemplo>(&TApplication::instance());
    forms.push_back(f);
    f->MainTable->Open();
    return f;
}

QStringList EditoresTest::mensagens()
{
    QStringList out;
    // lidas moves past records of other kinds too, so no record is looked at twice.
    for (; lidas < dialogs.records.size(); ++lidas)
        if (dialogs.records[lidas].kind.startsWith(u"message"))
            out << dialogs.records[lidas].text;
    return out;
}


/*
 * Gives each lookup test its own session: SetUp hands one connection to the data module and
 * creates the temporary table on it, which only that session can see.
 */
#include "LookupFixture.h"


void LookupFixture::SetUp()
{
    conn = testdb::connect();
    dm = new TDataModule_Library;
    EntregaSessaoDoHost(*dm->Database1, conn);
    testdb::exec(conn, "CREATE TEMP TABLE banco_teste (codigo numeric(5), nome varchar(60), ativo numeric(1), "
                       "fundacao date)");
    testdb::exec(conn, "INSERT INTO banco_teste VALUES "
                       "(1, 'Banco do Brasil', 1, '1808-10-12'), (33, 'Santander', 1, '1857-01-01'), "
                       "(341, 'Itaú Unibanco', 0, '1945-01-01'), (237, 'Bradesco', 1, '1943-03-10'), "
                       "(104, 'D''Ávila 10% Crédito', 0, '1861-01-12'), (756, 'Sicoob\\Central', 1, NULL)");
}

void LookupFixture::TearDown()
{
    // The module uses conn, so it goes before the connection is closed.
    delete dm;
    PQfinish(conn);
}

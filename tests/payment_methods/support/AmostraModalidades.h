#pragma once
// The sample titles with their payment parts (and what the title list needs
// to show them) loaded once into a test binary's database.
#include "TestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <string>

inline void CarregaAmostraModalidades()
{
    PGconn* c = testdb::connect();
    if (testdb::scalar(c, "SELECT count(*) FROM zorva_fin.especie_titulo") == "0")
        for (const char* relativo : {"db/sample/000_company.sql", "db/sample/200_titulos_pagar.sql", "db/sample/210_titulo_pagar_detalhe.sql",
                                     "db/sample/400_modalidade_pagamento.sql"}) {
            QFile f(QStringLiteral(ZORVA_SOURCE_DIR) + u'/' + QString::fromLatin1(relativo));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relativo;
            testdb::exec(c, f.readAll().toStdString());
        }
    PQfinish(c);
}

#pragma once
// What the writers' tests read of a refusal: the messages a writer's
// validation gives an item, case by case of a table, and the inconsistency log
// a run leaves in the database.
#include "platform/db/DataSet.h"

#include "TestDatabase.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace recusas {

// The messages the writer's validation logs for the item on the current row,
// in order.
template <class Escritor>
QStringList Registradas(Escritor& escritor, const TDataSet& itens)
{
    QStringList registradas;
    escritor.ValidaItem(itens, [&](const QString& m) { registradas << m; });
    return registradas;
}

// Each case of the table (with its nome and mensagens): the items Itens(caso)
// makes of it, on their first row, get from the writer's validation exactly
// the case's messages, in order.
template <class Escritor, class Casos, class Itens>
void Confere(Escritor& escritor, const Casos& casos, Itens itens)
{
    for (const auto& c : casos) {
        auto conjunto = itens(c);
        EXPECT_EQ(Registradas(escritor, *conjunto), c.mensagens) << c.nome;
    }
}

// The first column of each row of a query, in order.
inline QStringList Linhas(PGconn* conn, const QString& consulta)
{
    PGresult* r = PQexec(conn, consulta.toUtf8().constData());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    QStringList linhas;
    for (int i = 0; i < PQntuples(r); ++i)
        linhas << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return linhas;
}

// The inconsistency log of this session: title|message, in order.
inline QStringList Log(PGconn* conn)
{
    return Linhas(conn, QStringLiteral("SELECT sequencial_titulo_pagar || '|' || observacao FROM zorva_fin.log_remessa_pagfor "
                                       "ORDER BY 1"));
}

}  // namespace recusas

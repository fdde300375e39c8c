#pragma once
// What the round trips of a remittance through its return share: one value read from the database, and a text
// put into a line at a column.
#include <libpq-fe.h>

#include <QString>

namespace ida_e_volta {

inline QString valor(PGconn* c, const QString& sql)
{
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const QString v = PQntuples(r) && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

inline QString em(QString linha, int coluna, const QString& texto) { return linha.replace(coluna - 1, texto.size(), texto); }

}  // namespace ida_e_volta

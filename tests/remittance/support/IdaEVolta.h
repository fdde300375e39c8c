#pragma once
// What the round trips of a remittance through its return share: one value
// read from the database, a text put into a line at a column, and the bank's
// return file written from its lines.
#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace ida_e_volta {

inline QString valor(PGconn* c, const QString& sql)
{
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const QString v = PQntuples(r) && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

inline QString em(QString linha, int coluna, const QString& texto) { return linha.replace(coluna - 1, texto.size(), texto); }

// The return file RETORNO.RET in the folder, one line each ended by CR LF; its path.
inline QString GravaRetorno(const QString& pasta, const QStringList& linhas)
{
    const QString caminho = QDir(pasta).filePath(QStringLiteral("RETORNO.RET"));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(caminho);
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return caminho;
}

}  // namespace ida_e_volta

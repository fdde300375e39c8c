#pragma once
// A small file of known records, as a writer writes them (Windows-1252, CR LF),
// for the checks that read a file back.
#include "platform/app/Cp1252.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace arquivo_teste {

inline QString GravaArquivo(const QTemporaryDir& dir, const QStringList& linhas)
{
    const QString caminho = dir.filePath(QStringLiteral("PG.REM"));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& l : linhas)
        f.write(toCp1252(l) + "\r\n");
    return caminho;
}

}  // namespace arquivo_teste

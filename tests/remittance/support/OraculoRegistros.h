#pragma once
// The expected contents of a layout's records, position by position, from a
// small CSV written from the bank's layout tables: caso,inicio,fim,"esperado",
// where "b" is all blanks, "z" all zeros and a text ending in "~" is followed
// by blanks up to the end of the field. Lines starting with # are comments.
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QString>
#include <QTextStream>
#include <vector>

namespace oraculo {

struct Esperado {
    int inicio;
    int fim;
    QString texto;
};

inline QMap<QString, std::vector<Esperado>> Carrega(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(caminho);
    QMap<QString, std::vector<Esperado>> r;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString linha = in.readLine();
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        const QStringList p = linha.section(u'"', 0, 0).split(u',');
        const QString texto = linha.section(u'"', 1, -2);
        const int inicio = p[1].toInt(), fim = p[2].toInt(), largura = fim - inicio + 1;
        QString esperado = texto;
        if (texto == u"b")
            esperado = QString(largura, u' ');
        else if (texto == u"z")
            esperado = QString(largura, u'0');
        else if (texto.endsWith(u'~'))
            esperado = texto.chopped(1).leftJustified(largura, u' ');
        EXPECT_EQ(esperado.size(), largura) << qPrintable(linha);
        r[p[0]].push_back({inicio, fim, esperado});
    }
    return r;
}

// Every expected field of a case against the rendered line (and its width,
// when given).
inline void Confere(const QString& caso, const QString& linha, const std::vector<Esperado>& esperados, int largura = -1)
{
    if (largura >= 0) {
        EXPECT_EQ(linha.size(), largura) << qPrintable(caso);
    }
    for (const Esperado& e : esperados)
        EXPECT_EQ(linha.mid(e.inicio - 1, e.fim - e.inicio + 1), e.texto)
            << qPrintable(caso) << " " << e.inicio << "-" << e.fim << "\n" << qPrintable(linha);
}

}  // namespace oraculo

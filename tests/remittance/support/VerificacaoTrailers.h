#pragma once
// A writer's trailer check on files of known records: the file as written
// passes, and each change of a count or an amount is refused naming the
// trailer that disagrees.
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/support/ArquivoTeste.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

namespace verificacao {

// The lines in a file of the folder, in Windows-1252 with CR LF.
inline QString GravaLinhas(const QTemporaryDir& dir, const QStringList& linhas) { return arquivo_teste::GravaArquivo(dir, linhas); }

// The lines with a text written over one line from a position (1-based).
inline QStringList Troca(QStringList linhas, int linha, int inicio, const QString& texto)
{
    linhas[linha].replace(inicio - 1, texto.size(), texto);
    return linhas;
}

struct Caso {
    const char* nome;
    QStringList linhas;
    int linhaDaMensagem;  // the trailer's line (1-based); 0: passes
};

inline void Confere(TEscritorRemessa& escritor, const std::vector<Caso>& casos)
{
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        const QStringList m = escritor.VerificaArquivo(GravaLinhas(dir, c.linhas));
        if (c.linhaDaMensagem == 0) {
            EXPECT_TRUE(m.isEmpty()) << c.nome << ": " << qPrintable(m.join(u' '));
        } else {
            ASSERT_EQ(m.size(), 1) << c.nome;
            EXPECT_EQ(m[0], QStringLiteral("Os totais do registro Trailler(linha %1) não conferem com os registros do "
                                           "arquivo! Tente gerá-lo novamente!")
                                .arg(c.linhaDaMensagem))
                << c.nome;
        }
    }
}

}  // namespace verificacao

#pragma once
// A fake lpstat that answers as CUPS does in the C locale, set up in a test's
// folder and named by ZORVA_FIN_LPSTAT: the default queue is the one in the
// file "padrao" (none without it), a queue is stopped (disabled: lp would
// still take and hold its jobs) while the file "parada" exists, and unknown
// while "inexistente" does. Each question is added to "perguntas" with the
// locale it was asked in.
#include <QDir>
#include <QFile>

#include <sys/stat.h>

inline void EscreveArquivoDeTeste(const QString& caminho, const QByteArray& conteudo, int modo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write(conteudo);
    f.close();
    ::chmod(QFile::encodeName(caminho).constData(), mode_t(modo));
}

inline void UsaLpstatFalso(const QDir& pasta, const QByteArray& filaPadrao = "matricial")
{
    EscreveArquivoDeTeste(pasta.filePath(QStringLiteral("lpstat")),
                          "#!/bin/sh\nd=$(dirname \"$0\")\necho \"$LC_ALL $*\" >> \"$d/perguntas\"\n"
                          "if [ \"$1\" = -d ]; then\n"
                          "  if [ -f \"$d/padrao\" ]; then echo \"system default destination: $(cat \"$d/padrao\")\";"
                          " else echo 'no system default destination'; fi\n"
                          "elif [ -f \"$d/inexistente\" ]; then echo \"lpstat: Invalid destination name in list \\\"$2\\\".\" >&2; exit 1\n"
                          "elif [ -f \"$d/parada\" ]; then printf 'printer %s disabled since Wed Dec 16 19:00:00 2026 -\\n\\tPaused\\n' \"$2\"\n"
                          "else printf 'printer %s is idle.  enabled since Wed Dec 16 19:00:00 2026\\n' \"$2\"; fi\n",
                          0700);
    if (!filaPadrao.isEmpty())
        EscreveArquivoDeTeste(pasta.filePath(QStringLiteral("padrao")), filaPadrao + "\n", 0600);
    qputenv("ZORVA_FIN_LPSTAT", QFile::encodeName(pasta.filePath(QStringLiteral("lpstat"))));
}

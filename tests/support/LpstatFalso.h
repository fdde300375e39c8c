#pragma once
// A fake lpstat that answers as CUPS does in the C locale, set up in a test's
// folder and named by ZORVA_FIN_LPSTAT: the default queue is the one in the
// file "padrao" (none without it), a queue is stopped (disabled: lp would
// still take and hold its jobs) while the file "parada" exists, and unknown
// while "inexistente" does; while "sem-servico" exists the print service is
// stopped (every queue is then unknown, as the real one says). A queue named
// "classe" is a class whose members are the lines of the file "membros"; a
// member is stopped while a file "parada-MEMBRO" exists. While "retem" exists
// the queue holds every job: lpstat -l -o lists job teste-1 held, and the fake
// cancel beside it (UsaCancelFalso) records what it cancels in "canceladas"
// (or refuses while "nao-cancela" exists). After lp: while "imprimindo"
// exists the job is still printing; while "para-depois" exists the queue
// was stopped after the check before lp (lpstat -p alone says disabled) and
// the job waits on it; while "recusa-depois" exists the queue no longer
// accepts jobs and the job waits; once gone from the open jobs, the job was
// aborted while "aborta" exists, cancelled while "cancelada" does, else
// completed. Each question is added to "perguntas" with the locale it was
// asked in.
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
                          "estado() {\n"
                          "  if [ -f \"$d/parada\" ] || [ -f \"$d/parada-$1\" ]; then"
                          " printf 'printer %s disabled since Wed Dec 16 19:00:00 2026 -\\n\\tPaused\\n' \"$1\"\n"
                          "  else printf 'printer %s is idle.  enabled since Wed Dec 16 19:00:00 2026\\n' \"$1\"; fi\n"
                          "}\n"
                          "if [ \"$1\" = -r ]; then\n"
                          "  if [ -f \"$d/sem-servico\" ]; then echo 'scheduler is not running'; else echo 'scheduler is running'; fi\n"
                          "elif [ \"$1\" = -d ]; then\n"
                          "  if [ -f \"$d/padrao\" ] && [ ! -f \"$d/sem-servico\" ]; then"
                          " echo \"system default destination: $(cat \"$d/padrao\")\";"
                          " else echo 'no system default destination'; fi\n"
                          "elif [ -f \"$d/inexistente\" ] || [ -f \"$d/sem-servico\" ]; then"
                          " echo \"lpstat: Invalid destination name in list \\\"$2\\\".\" >&2; exit 1\n"
                          "elif [ \"$1\" = -W ]; then\n"
                          "  if [ -f \"$d/aborta\" ]; then m=aborted-by-system;"
                          " elif [ -f \"$d/cancelada\" ]; then m=job-canceled-by-user; else m=job-completed-successfully; fi\n"
                          "  printf 'teste-1                 root              1024   Wed Dec 16 19:00:00 2026\\n"
                          "\\tAlerts: %s\\n\\tqueued for %s\\n' \"$m\" \"$5\"\n"
                          "elif [ \"$1\" = -a ]; then\n"
                          "  if [ -f \"$d/recusa-depois\" ]; then"
                          " printf '%s not accepting requests since Wed Dec 16 19:00:00 2026 -\\n\\tRejecting Jobs\\n' \"$2\";"
                          " else printf '%s accepting requests since Wed Dec 16 19:00:00 2026\\n' \"$2\"; fi\n"
                          "elif [ \"$1\" = -l ]; then\n"
                          "  if [ -f \"$d/retem\" ]; then m=job-hold-until-specified;"
                          " elif [ -f \"$d/imprimindo\" ] || [ -f \"$d/para-depois\" ] || [ -f \"$d/recusa-depois\" ]; then"
                          " m=job-printing; else m=; fi\n"
                          "  if [ -n \"$m\" ]; then"
                          " printf 'teste-1                 root              1024   Wed Dec 16 19:00:00 2026\\n"
                          "\\tAlerts: %s\\n\\tqueued for %s\\n' \"$m\" \"$3\"; fi\n"
                          "elif [ \"$3\" != -c ] && [ -f \"$d/para-depois\" ]; then\n"
                          "  printf 'printer %s disabled since Wed Dec 16 19:00:00 2026 -\\n\\tPaused\\n' \"$2\"\n"
                          "else\n"
                          "  shift; fila=$1\n"
                          "  if [ \"$2\" = -c ]; then estado \"$fila\"; shift 2;"
                          "    if [ \"$fila\" = classe ]; then echo 'members of class classe:';"
                          " sed 's/^/\\t/' \"$d/membros\"; fi\n"
                          "  else for f; do estado \"$f\"; done; fi\n"
                          "fi\n",
                          0700);
    if (!filaPadrao.isEmpty())
        EscreveArquivoDeTeste(pasta.filePath(QStringLiteral("padrao")), filaPadrao + "\n", 0600);
    qputenv("ZORVA_FIN_LPSTAT", QFile::encodeName(pasta.filePath(QStringLiteral("lpstat"))));
    EscreveArquivoDeTeste(pasta.filePath(QStringLiteral("cancel")),
                          "#!/bin/sh\nd=$(dirname \"$0\")\n"
                          "if [ -f \"$d/nao-cancela\" ]; then echo 'cancel: Job #1 is already completed - can'\\''t cancel.' >&2;"
                          " exit 1; fi\n"
                          "echo \"$*\" >> \"$d/canceladas\"\n",
                          0700);
}

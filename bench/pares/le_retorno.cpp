// The reader's side of the peer comparison: a whole process that reads a
// return into the return screen (offscreen, never shown), with its item
// lookups in the database, as the host's screen does, and says how many rows
// it shows. Run by bench/pares/compara.sh, which times the whole process.
//   pares_le_retorno prepara CONEXAO ARQUIVO LINHAS   the items and the file
//   pares_le_retorno CONEXAO ARQUIVO                  one reading
//   pares_le_retorno baixa CONEXAO ARQUIVO            one reading, then
//       "Processa Retorno" on it, undone; with the process's peak memory
//       after each (the settlement's share of a large return's memory)
#include "platform/db/Database.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/ProcessarRetornoHost.h>
#include <zorva/TF_Processar_Retorno.h>

#include <QApplication>
#include <QFile>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "../RetornoDeBenchmark.h"

namespace {

PGconn* conecta(const char* conexao)
{
    PGconn* c = PQconnectdb(conexao);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        std::exit(1);
    }
    return c;
}

int prepara(const char* conexao, const char* arquivo, int linhas)
{
    PGconn* c = conecta(conexao);
    for (const std::string& sql : bench_retorno::Itens(bench_retorno::Detalhes(linhas))) {
        PGresult* r = PQexec(c, sql.c_str());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok)
            std::fprintf(stderr, "%s", PQresultErrorMessage(r));
        PQclear(r);
        if (!ok)
            return 1;
    }
    PQfinish(c);
    return bench_retorno::EscreveArquivo(QString::fromLocal8Bit(arquivo), linhas) ? 0 : 1;
}

// The process's peak resident memory, in MB.
double picoMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "prepara") == 0)
        return prepara(argv[2], argv[3], std::atoi(argv[4]));
    const bool baixa = argc == 4 && std::strcmp(argv[1], "baixa") == 0;
    if (baixa) {
        --argc;
        ++argv;
    }
    if (argc != 3) {
        std::fprintf(stderr, "uso: pares_le_retorno [prepara|baixa] CONEXAO ARQUIVO [LINHAS]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir = "/tmp/zorva-pares-runtime-" + std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    QApplication app(argc, argv);
    PGconn* c = conecta(argv[1]);
    TDatabase db;
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.SetHandle(c);
    int linhas = 0;
    {
        TF_Processar_Retorno tela;
        tela.Edit2->setText(QString::fromLocal8Bit(argv[2]));
        ProcessarRetornoBrasil(tela);
        linhas = tela.Q_Retorno->RecordCount();
        if (baixa) {
            tela.MostraLeitura(QStringLiteral("brasil"));
            const double leitura = picoMB();
            db.Execute(QStringLiteral("begin"));
            const retorno_host::ResultadoBaixa r = BaixaRetorno(tela);
            db.Execute(QStringLiteral("rollback"));
            std::printf("leitura: pico de %.0f MB; baixa (%d liquidados, %d rejeitados, desfeita): pico de %.0f MB\n",
                        leitura, r.liquidados, r.rejeitados, picoMB());
        }
    }
    db.SetHandle(nullptr);
    PQfinish(c);
    std::printf("%d linhas na grade\n", linhas);
    return 0;
}

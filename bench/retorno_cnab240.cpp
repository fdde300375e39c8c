// Reading a Banco do Brasil CNAB 240 return of 100,000 lines into the return
// screen, every detail looked up in the database.
//
// The database: ZORVA_DB (a connection string to a database with the schema),
// or a private cluster started under the build folder for the run.
#include "platform/db/Database.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/TF_Processar_Retorno.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int Linhas = 100'000;
constexpr int Detalhes = Linhas - 4;

PGconn* g_conn = nullptr;
QString g_cluster;

bool exec(const char* sql)
{
    PGresult* r = PQexec(g_conn, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

bool conecta()
{
    std::string conninfo;
    if (const char* db = std::getenv("ZORVA_DB"); db && *db) {
        conninfo = db;
    } else {
        g_cluster = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        g_cluster = QFileInfo(g_cluster).absolutePath() + QStringLiteral("/benchpg");
        const QString script = QStringLiteral(ZORVA_SOURCE_DIR "/db/cluster.sh");
        const std::string start = "\"" + script.toStdString() + "\" start \"" + g_cluster.toStdString() + "\"";
        const std::string tmpl = "\"" + script.toStdString() + "\" template \"" + g_cluster.toStdString()
                                 + "\" zorva_bench >/dev/null";
        if (std::system(start.c_str()) != 0 || std::system(tmpl.c_str()) != 0)
            return false;
        conninfo = "host=" + g_cluster.toStdString() + " dbname=zorva_bench user=postgres";
    }
    g_conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(g_conn) != CONNECTION_OK) {
        std::fprintf(stderr, "%s\n", PQerrorMessage(g_conn));
        return false;
    }
    // One item per detail, without its batch and title; every tenth already
    // settled.
    QFile semPais(QStringLiteral(ZORVA_SOURCE_DIR "/db/test/itens_sem_pais.sql"));
    if (!semPais.open(QIODevice::ReadOnly))
        return false;
    return exec("set session_replication_role = replica") && exec(semPais.readAll().constData())
           && exec("delete from zorva_fin.item_pagamento_eletronico")
           && exec("insert into zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento,"
                   " sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno)"
                   " select n, 500000 + n, 900000 + n, case when n % 10 = 0 then 'O' end"
                   " from generate_series(1, 99996) n")
           && exec("analyze zorva_fin.item_pagamento_eletronico");
}

QByteArray linha(QByteArray l)
{
    l.resize(240, ' ');
    return l + "\r\n";
}

QByteArray detalheA(int item)
{
    QByteArray l(240, ' ');
    auto em = [&](int coluna, const QByteArray& t) { l.replace(coluna - 1, t.size(), t); };
    em(1, "0010001300001A000");
    em(21, "00101234500000001234567");
    em(44, "FORNECEDOR DE TESTE LTDA");
    em(74, QByteArray::number(item).rightJustified(20, '0'));
    em(94, "10032024");
    em(155, "15032024");
    em(163, "000000000012345");
    em(231, item % 7 == 0 ? "BD" : "00");
    return l + "\r\n";
}

void LeituraCnab240(benchmark::State& state)
{
    if (!g_conn) {
        state.SkipWithError("no database");
        return;
    }
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("RETORNO.RET"));
    {
        QByteArray dados;
        dados.reserve(qsizetype(Linhas) * 242);
        dados += linha("00100000") + linha("00100011C2003");
        for (int i = 1; i <= Detalhes; ++i)
            dados += detalheA(i);
        dados += linha("00100015") + linha("00199999");
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size()) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    TDatabase db;
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.SetHandle(g_conn);
    TF_Processar_Retorno tela;
    tela.Edit2->setText(caminho);
    for (auto _ : state) {
        ProcessarRetornoBrasil(tela);
        benchmark::DoNotOptimize(tela.Q_Retorno->RecordCount());
    }
    if (tela.Q_Retorno->RecordCount() != Detalhes - Detalhes / 10)
        state.SkipWithError("unexpected row count");
    state.counters["linhas/s"] = benchmark::Counter(double(Linhas), benchmark::Counter::kIsIterationInvariantRate);
    db.SetHandle(nullptr);
}
BENCHMARK(LeituraCnab240)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!conecta())
        std::fprintf(stderr, "retorno_cnab240: no database; the benchmark is skipped\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_conn)
        PQfinish(g_conn);
    if (!g_cluster.isEmpty())
        std::system(("\"" ZORVA_SOURCE_DIR "/db/cluster.sh\" stop \"" + g_cluster.toStdString() + "\"").c_str());
    return 0;
}

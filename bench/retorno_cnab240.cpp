// Reading a Banco do Brasil CNAB 240 return of 100,000 lines into the return
// screen: every detail looked up in the database (the first reading of the
// process apart, and the peak memory), and the same reading with the lookups
// answered from memory; each beside its ceiling.
//
// The database: ZORVA_DB (a connection string to a database with the schema),
// or a private cluster started under the build folder for the run.
#include "platform/db/Database.h"
#include "returns/LeitorRetorno.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/TF_Processar_Retorno.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Tetos.h"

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

// The return of 100,000 lines: file and lote headers, the details (segment A,
// every seventh scheduled), lote and file trailers.
bool EscreveArquivo(const QString& caminho)
{
    QByteArray dados;
    dados.reserve(qsizetype(Linhas) * 242);
    dados += linha("00100000") + linha("00100011C2003");
    for (int i = 1; i <= Detalhes; ++i)
        dados += detalheA(i);
    dados += linha("00100015") + linha("00199999");
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

// The process's resident memory, peak since the last reset and now, in MB
// (/proc/self/status).
double MemoriaMB(const char* chave)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(chave))
            return l.mid(qsizetype(std::strlen(chave))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
// The peak starts again from what the process holds now, the heap freed
// before given back first, so a measure after another counts its own memory.
void ZeraPico()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The ceiling of a reading: the file sliced by hand, a record per detail
// (the columns the reader writes, as bytes), and the same block lookups sent
// bare through libpq. Seconds.
struct TetoDaLeitura {
    double segundos = 0;
    double memoriaMB = 0;
};
TetoDaLeitura Teto(const QString& caminho, bool noBanco)
{
    struct Registro {
        std::string fornecedor, banco, agencia, conta, digitos, numero, vencimento, pagamento, ocorrencias;
        long long valor = 0;
        std::string titulo, modalidade;
    };
    ZeraPico();
    const double antes = MemoriaMB("VmRSS:");
    TetoDaLeitura t;
    t.segundos = bench_tetos::MelhorTempo(3, [&] {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray dados = f.readAll();
        std::vector<Registro> registros;
        std::vector<long long> numeros;
        const char* p = dados.constData();
        const char* fim = p + dados.size();
        while (p < fim) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(fim - p)));
            const char* l = p;
            p = eol ? eol + 1 : fim;
            if (p - l < 240 || l[7] != '3' || l[13] != 'A')
                continue;
            auto campo = [&](int i, int f) { return std::string(l + i - 1, size_t(f - i + 1)); };
            Registro r{campo(44, 73), campo(21, 23), campo(24, 28), campo(30, 41), campo(29, 29) + campo(42, 42),
                       campo(74, 93), campo(94, 101), campo(155, 162), campo(231, 240), 0, {}, {}};
            r.valor = std::atoll(campo(163, 177).c_str());
            numeros.push_back(std::atoll(r.numero.c_str()));
            registros.push_back(std::move(r));
        }
        // The reader's blocks of 5,000 numbers, or the items answered from
        // memory as the reading without the database has them.
        std::unordered_map<long long, std::pair<std::string, std::string>> achados;
        for (size_t i = 0; i < numeros.size() && !noBanco; i += 5000) {
            std::string chaves = "{";
            for (size_t j = i; j < std::min(numeros.size(), i + 5000); ++j)
                chaves += (j > i ? "," : "") + std::to_string(numeros[j]);
            chaves += '}';
            const char* valores[] = {chaves.c_str()};
            PGresult* res = PQexecParams(g_conn,
                                         "select sequencial_item_pagamento, sequencial_titulo_pagar, id_titulo_pagar_modalidade"
                                         " from zorva_fin.item_pagamento_eletronico"
                                         " where sequencial_item_pagamento = any (cast($1 as numeric[]))"
                                         " and (retorno <> 'O' or retorno is null)",
                                         1, nullptr, valores, nullptr, nullptr, 0);
            for (int k = 0; k < PQntuples(res); ++k)
                achados.emplace(std::atoll(PQgetvalue(res, k, 0)), std::pair{PQgetvalue(res, k, 1), PQgetvalue(res, k, 2)});
            PQclear(res);
        }
        if (noBanco)
            for (long long n : numeros)
                if (n % 10 != 0)
                    achados.emplace(n, std::pair{std::to_string(500000 + n), std::to_string(900000 + n)});
        for (Registro& r : registros)
            if (const auto a = achados.find(std::atoll(r.numero.c_str())); a != achados.end()) {
                r.titulo = a->second.first;
                r.modalidade = a->second.second;
            }
        benchmark::DoNotOptimize(registros.data());
    });
    t.memoriaMB = MemoriaMB("VmHWM:") - antes;
    return t;
}

// Each reading timed apart: the first one of the process (cold) is reported
// beside the rest.
void LeituraCnab240(benchmark::State& state)
{
    if (!g_conn) {
        state.SkipWithError("no database");
        return;
    }
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("RETORNO.RET"));
    if (!EscreveArquivo(caminho)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    TDatabase db;
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.SetHandle(g_conn);
    double segundos = 0, primeira = 0, picoMB = 0;
    {
        TF_Processar_Retorno tela;
        tela.Edit2->setText(caminho);
        ZeraPico();
        const double antes = MemoriaMB("VmRSS:");
        for (auto _ : state) {
            const auto inicio = std::chrono::steady_clock::now();
            ProcessarRetornoBrasil(tela);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
            if (primeira == 0)
                primeira = s;
            segundos += s;
            benchmark::DoNotOptimize(tela.Q_Retorno->RecordCount());
        }
        picoMB = MemoriaMB("VmHWM:") - antes;
        if (tela.Q_Retorno->RecordCount() != Detalhes - Detalhes / 10)
            state.SkipWithError("unexpected row count");
    }
    const TetoDaLeitura teto = Teto(caminho, false);
    const double media = segundos / double(state.iterations());
    bench_tetos::Reporta(state, "linhas", double(Linhas) / media, double(Linhas) / teto.segundos);
    state.counters["s por leitura"] = media;
    state.counters["s da primeira leitura"] = primeira;
    state.counters["teto s"] = teto.segundos;
    state.counters["memoria MB"] = picoMB;
    state.counters["teto memoria MB"] = teto.memoriaMB;
    db.SetHandle(nullptr);
}
BENCHMARK(LeituraCnab240)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reading with its lookups answered from memory, as the database would
// (every tenth item settled): the parse alone, beside the plain slicing of
// the same fields.
void LeituraSemBanco(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("RETORNO.RET"));
    if (!EscreveArquivo(caminho)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    // The answers are made before the readings, as a server has its rows
    // before it is asked: the measure holds what the reader does with them.
    auto responde = [](const QStringList& bloco) {
        retorno::LinhasAchadas linhas{3, {}};
        for (const QString& k : bloco)
            if (const qlonglong n = k.toLongLong(); n % 10 != 0)
                linhas.valores.insert(linhas.valores.end(), {QString::number(n), QString::number(500000 + n),
                                                             QString::number(900000 + n)});
        return linhas;
    };
    // The reader asks in blocks of 5,000 numbers in the file's order (by the
    // block's first number; another block is answered when asked).
    QHash<QString, std::pair<QStringList, retorno::LinhasAchadas>> respostas;
    for (int i = 1; i <= Detalhes; i += 5000) {
        QStringList bloco;
        for (int n = i; n < std::min(i + 5000, Detalhes + 1); ++n)
            bloco << QString::number(n);
        respostas.insert(bloco.first(), {bloco, responde(bloco)});
    }
    const retorno::BuscaDeBloco antes =
        retorno::DefineBuscaDeBloco([&](const QString& sql, const QStringList& bloco) {
            // The file's bare numbers are also looked for among the transfers: none is open.
            if (sql.contains(QStringLiteral("item_pagamento_transferencia")))
                return retorno::LinhasAchadas{4, {}};
            const auto r = bloco.isEmpty() ? respostas.cend() : respostas.constFind(bloco.first());
            return r != respostas.cend() && r->first == bloco ? r->second : responde(bloco);
        });
    double segundos = 0;
    {
        TF_Processar_Retorno tela;
        tela.Edit2->setText(caminho);
        for (auto _ : state) {
            const auto inicio = std::chrono::steady_clock::now();
            ProcessarRetornoBrasil(tela);
            segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        }
        if (tela.Q_Retorno->RecordCount() != Detalhes - Detalhes / 10)
            state.SkipWithError("unexpected row count");
    }
    retorno::DefineBuscaDeBloco(antes);
    const TetoDaLeitura teto = Teto(caminho, true);
    const double media = segundos / double(state.iterations());
    bench_tetos::Reporta(state, "linhas", double(Linhas) / media, double(Linhas) / teto.segundos);
    state.counters["s por leitura"] = media;
    state.counters["teto s"] = teto.segundos;
}
BENCHMARK(LeituraSemBanco)->Unit(benchmark::kMillisecond)->Iterations(3);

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

/*
 * Builds Qt data sets in memory and times a remittance batch against PostgreSQL. A BancoDeTeste
 * opens and owns the one connection; its conn has to be checked for null before ExecutaLote gets
 * it. ExecutaLote lends that connection to a library database and a host database, positions the
 * forms' queries on the batch, times the caller's Corpo and rolls everything back, so each
 * iteration starts from the same rows.
 */
#pragma once
// What the remittance benchmarks share: in-memory stand-ins for the host's
// queries, a private database with the schema and the samples, the timed run
// of one batch against it, and the program's start (the host's forms are
// widgets, so the application object comes first, offscreen without a display).
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/ExecucaoRemessa.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

namespace bench_remessa {

// ExecutaLote multiplies the iterations by this for its rate, so the batch it is given must hold
// this many items: 3 iterations report 30,000.
constexpr int Itens = 10'000;

// VALOR and DATA_ match as prefixes, the other amounts only as whole names: VALOR_TOTAL is BCD,
// but MULTA_PAGA or a plain DATA is String.
inline TFieldType tipoDa(const QString& c)
{
    if (c.startsWith(u"VALOR") || c == u"ABATIMENTO" || c == u"MULTA" || c == u"DESCONTO" || c == u"DESPESAS")
        return TFieldType::BCD;
    if (c.startsWith(u"DATA_"))
        return TFieldType::DateTime;
    return TFieldType::String;
}

// preenche gets the row index from 0 and runs between Append and Post, so it only sets fields.
// With linhas 0 it is not called and the set comes back open and empty.
inline std::unique_ptr<TMemDataSet> conjunto(const QStringList& colunas, int linhas, const std::function<void(TMemDataSet&, int)>& preenche)
{
    auto ds = std::make_unique<TMemDataSet>();
    for (const QString& c : colunas)
        ds->AddFieldDef(c, tipoDa(c), 0);
    ds->Open();
    for (int i = 0; i < linhas; ++i) {
        ds->Append();
        preenche(*ds, i);
        ds->Post();
    }
    ds->First();
    return ds;
}

inline void define(TMemDataSet& ds, const char* coluna, const Variant& v) { ds.FieldByName(QLatin1String(coluna))->SetValue(v); }

// A private database with the schema and the samples, or ZORVA_BENCH_DB.
class BancoDeTeste {
public:
    // Failure throws nothing and leaves conn null. With ZORVA_BENCH_DB set, pasta_ stays empty,
    // which tells the destructor that there is no cluster to stop.
    BancoDeTeste()
    {
        std::string conninfo;
        if (const char* dado = std::getenv("ZORVA_BENCH_DB")) {
            conninfo = dado;
        } else {
            // The process id keeps benchmarks running at the same time in separate folders.
            pasta_ = "/tmp/zorva-benchpg-" + std::to_string(getpid());
            const std::string cluster = std::string(ZORVA_SOURCE_DIR) + "/db/cluster.sh";
            // The first step that fails ends the chain; pasta_ is already set, so the destructor
            // still tries to stop the cluster.
            if (std::system((cluster + " start " + pasta_ + " >/dev/null && " + cluster + " template " + pasta_ +
                             " zorva_bench >/dev/null 2>&1 && " + cluster + " sample " + pasta_ + " zorva_bench >/dev/null")
                                .c_str()) != 0)
                return;
            // libpq takes a host that starts with a slash as the directory of a Unix socket.
            conninfo = "host=" + pasta_ + " dbname=zorva_bench user=postgres";
        }
        conn = PQconnectdb(conninfo.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            // PQconnectdb hands back an object even when the connection fails, and it has to be
            // freed; the null then keeps the destructor from freeing it twice.
            PQfinish(conn);
            conn = nullptr;
            return;
        }
    }
    ~BancoDeTeste()
    {
        if (conn)
            PQfinish(conn);
        // The folder is removed only if the stop succeeds, so the files are not deleted under a
        // running server.
        if (!pasta_.empty())
            std::system((std::string(ZORVA_SOURCE_DIR) + "/db/cluster.sh stop " + pasta_ + " && rm -rf " + pasta_).c_str());
    }
    void exec(const char* sql)
    {
        PGresult* r = PQexec(conn, sql);
        PQclear(r);
    }
    PGconn* conn = nullptr;

private:
    std::string pasta_;
};

// The whole run of batch Lote on account Conta, timed; Corpo runs the
// writer and says whether the file is the one expected.
using CorpoDoLote = std::function<bool(TF_Enviar_Pagamento_Banco&, TF_Enviar_Pagamento_Banco_Senha&, const TServicosRemessa&)>;
inline void ExecutaLote(benchmark::State& state, BancoDeTeste& banco, qlonglong Lote, int Conta, const CorpoDoLote& Corpo)
{
    QTemporaryDir dir;
    // Both databases share one session, so statements sent through either fall inside the BEGIN
    // and ROLLBACK below.
    TDatabase biblioteca;
    biblioteca.SetDatabaseName(QStringLiteral("Data_Base"));
    biblioteca.SetAllowOwnConnection(false);
    biblioteca.SetHandle(banco.conn);
    TDatabase host;
    host.SetAllowOwnConnection(false);
    host.SetHandle(banco.conn);
    ScriptedDialogs dialogos;

    for (auto _ : state) {
        state.PauseTiming();
        banco.exec("BEGIN");
        // Done inside the transaction, so the rollback also restores the configured folder.
        const QByteArray atualiza = "UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '" +
                                    dir.path().toUtf8() + "/'";
        banco.exec(atualiza.constData());
        TF_Enviar_Pagamento_Banco envio(&host);
        TF_Enviar_Pagamento_Banco_Senha senha;
        envio.Q_Pagamento->Open();
        envio.Q_Pagamento->Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(Lote));
        envio.Q_Parametro->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetAsInteger(Conta);
        envio.Q_Parametro->Open();
        TServicosRemessa servicos = ServicosRemessaPadrao();
        // A fixed clock keeps whatever the run derives from the time identical in each iteration,
        // so the file can be compared with an expected one.
        servicos.Agora = [] { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); };
        state.ResumeTiming();

        // Only this call is timed, including whatever checking of the file Corpo does itself.
        const bool esperado = Corpo(envio, senha, servicos);

        state.PauseTiming();
        if (!esperado)
            state.SkipWithError("unexpected file");
        banco.exec("ROLLBACK");
        // Files are outside the transaction, so they are removed by hand, dot files included.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(f));
        dialogos.records.clear();
        state.ResumeTiming();
    }
    // The connection belongs to banco, so both databases let go of it before they are destroyed.
    biblioteca.SetHandle(nullptr);
    host.SetHandle(nullptr);
    state.SetItemsProcessed(state.iterations() * Itens);
}

}  // namespace bench_remessa

// The platform is set before QApplication is constructed, because that is when Qt chooses its
// plugin; a QT_QPA_PLATFORM already set is kept.
#define ZORVA_BENCH_MAIN()                                                       \
    int main(int argc, char** argv)                                              \
    {                                                                            \
        if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))          \
            setenv("QT_QPA_PLATFORM", "offscreen", 1);                           \
        QApplication app(argc, argv);                                            \
        benchmark::Initialize(&argc, argv);                                      \
        benchmark::RunSpecifiedBenchmarks();                                     \
        benchmark::Shutdown();                                                   \
        return 0;                                                                \
    }

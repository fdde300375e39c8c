#pragma once
// What the remittance benchmarks share: in-memory data sets, a private
// database with the schema and the sample (or ZORVA_BENCH_DB), and the whole run of one writer's export on
// a batch of it, timed without the set-up of the host's forms.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/ExecucaoRemessa.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

// An in-memory data set of the columns (typed by Tipo) with the rows Preenche
// fills.
inline std::unique_ptr<TMemDataSet> ConjuntoDeBenchmark(const QStringList& colunas, int linhas,
                                                        TFieldType (*tipo)(const QString&),
                                                        const std::function<void(TMemDataSet&, int)>& preenche)
{
    auto ds = std::make_unique<TMemDataSet>();
    for (const QString& c : colunas)
        ds->AddFieldDef(c, tipo(c), 0);
    ds->Open();
    for (int i = 0; i < linhas; ++i) {
        ds->Append();
        preenche(*ds, i);
        ds->Post();
    }
    ds->First();
    return ds;
}

inline void Define(TMemDataSet& ds, const char* coluna, const Variant& v) { ds.FieldByName(QLatin1String(coluna))->SetValue(v); }

class BancoDeTeste {
public:
    BancoDeTeste()
    {
        std::string conninfo;
        if (const char* dado = std::getenv("ZORVA_BENCH_DB")) {
            conninfo = dado;
        } else {
            pasta_ = "/tmp/zorva-benchpg-" + std::to_string(getpid());
            const std::string cluster = std::string(ZORVA_SOURCE_DIR) + "/db/cluster.sh";
            if (std::system((cluster + " start " + pasta_ + " >/dev/null && " + cluster + " template " + pasta_ +
                             " zorva_bench >/dev/null 2>&1 && " + cluster + " sample " + pasta_ + " zorva_bench >/dev/null")
                                .c_str()) != 0)
                return;
            conninfo = "host=" + pasta_ + " dbname=zorva_bench user=postgres";
        }
        conn = PQconnectdb(conninfo.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            PQfinish(conn);
            conn = nullptr;
        }
    }
    ~BancoDeTeste()
    {
        if (conn)
            PQfinish(conn);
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

// Runs the writer on the batch (paid from the account) once per iteration,
// each in a transaction rolled back afterwards; a file of another number of
// records than expected ends the benchmark with an error.
template <class Escritor>
void ExecutaNoBanco(benchmark::State& state, BancoDeTeste& banco, qint64 lote, qint64 conta, qint64 registrosEsperados)
{
    QTemporaryDir dir;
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
        const QByteArray atualiza = "UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '" +
                                    dir.path().toUtf8() + "/'";
        banco.exec(atualiza.constData());
        TF_Enviar_Pagamento_Banco envio(&host);
        TF_Enviar_Pagamento_Banco_Senha senha;
        envio.Q_Pagamento->Open();
        envio.Q_Pagamento->Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(lote));
        envio.Q_Parametro->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetAsInteger(conta);
        envio.Q_Parametro->Open();
        TServicosRemessa servicos = ServicosRemessaPadrao();
        servicos.Agora = [] { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); };
        Escritor escritor;
        state.ResumeTiming();

        TExecucaoRemessa(envio, senha, escritor, servicos).Executa();

        state.PauseTiming();
        if (senha.QtdeRegistrosRemessa != registrosEsperados)
            state.SkipWithError("unexpected file");
        banco.exec("ROLLBACK");
        banco.exec("DELETE FROM zorva_fin.remessa_pendente");
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(f));
        dialogos.records.clear();
        state.ResumeTiming();
    }
    biblioteca.SetHandle(nullptr);
    host.SetHandle(nullptr);
}

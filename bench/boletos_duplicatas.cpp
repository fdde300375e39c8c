// The pre-printed prints at volume, into the text printer's file destination:
// 1,000 Banco do Brasil boletos from the host's data set (composed, sent and
// numbered) and 1,000 trade bills of the first customer layout (read, written
// as "Dup.txt", sent and marked). Goal: at most 2 s each.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "printing/U_Impressao_Duplicata_Ostrafield.h"
#include "printing/U_Imprime_Boletos_Nota_Saida.h"

#include <zorva/BoletosHost.h>
#include <zorva/TF_Nota_Faturada.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

#include "BancoDeBenchmark.h"

namespace {

constexpr int Quantidade = 1'000;

// Titles 100001-101000, one invoice each, listed under keys 0 and 1.
class BancoDeTeste : public BancoDeBenchmark {
public:
    BancoDeTeste() : BancoDeBenchmark("zorva-benchbol")
    {
        if (!conn)
            return;
        const std::string n = std::to_string(Quantidade);
        exec("INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao,"
             " data_saida, sequencial_romaneio) SELECT 200000 + g, 10000 + g, 1, 701, CURRENT_DATE, CURRENT_DATE, 900"
             " FROM generate_series(1, " + n + ") g");
        exec("INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente, numero_titulo, valor,"
             " data_emissao, data_vencimento, mora_diaria, sequencial_especie_cobranca, sequencial_nota_saida, situacao_duplicata)"
             " SELECT 100000 + g, 1, 701, 'B-' || g, 100 + g % 5000 + 0.37, CURRENT_DATE, CURRENT_DATE + 30, 0.5, 1, 200000 + g, 'G'"
             " FROM generate_series(1, " + n + ") g");
        exec("ANALYZE");
    }
};

BancoDeTeste& banco()
{
    static BancoDeTeste b;
    return b;
}

struct Biblioteca {
    Biblioteca()
    {
        db.SetDatabaseName(QStringLiteral("Data_Base"));
        db.SetAllowOwnConnection(false);
        db.SetHandle(banco().conn);
        qputenv("ZORVA_FIN_CONFIG", QFile::encodeName(pasta.filePath(QStringLiteral("sem.conf"))));
        banco().exec("BEGIN");
        for (int chave : {0, 1}) {
            banco().exec("DELETE FROM zorva.clausula_in WHERE chave = " + std::to_string(chave));
            banco().exec("INSERT INTO zorva.clausula_in (chave, numero) SELECT " + std::to_string(chave) + ", " +
                         (chave == 0 ? "200000" : "100000") + " + g FROM generate_series(1, " + std::to_string(Quantidade) + ") g");
        }
    }
    ~Biblioteca()
    {
        db.CloseDataSets();
        banco().exec("ROLLBACK");
        db.SetHandle(nullptr);
    }
    TDatabase db;
    ScriptedDialogs dialogos;
    QTemporaryDir pasta;
};

// Imprime, a round that reads the titles (Lidos of them) and leaves the
// print's mark (Marca, a condition on the row) on every one; otherwise, or
// when it is refused, the benchmark fails with what the round was told (Falta
// names what is missing) instead of timing a print of nothing.
bool impresso(benchmark::State& state, const Biblioteca& b, const std::function<qint64()>& Imprime, const std::string& Marca,
              const std::string& Falta)
{
    qint64 Lidos = -1;
    std::string recusa;
    try {
        Lidos = Imprime();
    } catch (const std::exception& e) {
        recusa = std::string(" | ") + e.what();
    }
    state.PauseTiming();
    PGresult* r = PQexec(banco().conn, ("SELECT count(*) FROM zorva_fin.titulo_receber"
                                        " WHERE sequencial_titulo_receber > 100000 AND " + Marca).c_str());
    const long marcados = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atol(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    state.ResumeTiming();
    if (Lidos == Quantidade && marcados == Quantidade)
        return true;
    state.SkipWithError((std::to_string(Lidos) + " lidos, " + std::to_string(marcados) + " " + Falta + ": " +
                         b.dialogos.messages().join(u" | ").toStdString() + recusa).c_str());
    return false;
}

void paraArquivo(TRDprint& p, const QString& arquivo)
{
    p.Destino.kind = textprint::DestinationKind::File;
    p.Destino.file = arquivo;
    p.PerguntaDestino = false;
}

void BM_MilBoletosBancoDoBrasil(benchmark::State& state)
{
    if (!banco().conn) {
        state.SkipWithError("sem banco de dados");
        return;
    }
    Biblioteca b;
    for (auto _ : state) {
        // Each round prints the same boletos anew: a boleto printed already
        // is refused, so the numbers and marks of the last round are undone.
        state.PauseTiming();
        banco().exec("UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL, situacao = NULL"
                     " WHERE sequencial_titulo_receber > 100000");
        state.ResumeTiming();
        TBoletosHost host(&b.db);
        paraArquivo(*host.RDprint1, b.pasta.filePath(QStringLiteral("boletos.prn")));
        const auto imprime = [&] {
            U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(*host.Q_Boletos, *host.RDprint1);
            return qint64(host.Q_Boletos->RecordCount());
        };
        if (!impresso(state, b, imprime, "numero_titulo_banco IS NOT NULL AND situacao = 'I'", "boletos numerados e marcados"))
            break;
    }
}

void BM_MilDuplicatasOstrafield(benchmark::State& state)
{
    if (!banco().conn) {
        state.SkipWithError("sem banco de dados");
        return;
    }
    Biblioteca b;
    for (auto _ : state) {
        state.PauseTiming();
        banco().exec("UPDATE zorva_fin.titulo_receber SET situacao_duplicata = 'G' WHERE sequencial_titulo_receber > 100000");
        state.ResumeTiming();
        TF_Nota_Faturada nota(&b.db);
        nota.Q_Nota_Faturada->Open();
        paraArquivo(*nota.RDprint1, b.pasta.filePath(QStringLiteral("Dup.txt")));
        const auto imprime = [&] {
            U_Impressao_Duplicata_Ostrafield(nota);
            return qint64(nota.Q_Impressao_Duplicata->RecordCount());
        };
        if (!impresso(state, b, imprime, "situacao_duplicata = 'I'", "duplicatas marcadas impressas"))
            break;
    }
}

BENCHMARK(BM_MilBoletosBancoDoBrasil)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MilDuplicatasOstrafield)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// The Banco do Brasil writer: records rendered per second for a batch of
// 10,000 items in memory, and the whole run (reload, validation, lotes, file,
// checks, recording) of batches of 10,000 and 100,000 items against
// the database.
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"

#include "ExecucaoNoBanco.h"
#include "LoteEmMemoria.h"

namespace {

constexpr int Itens = 10'000;

using namespace bench;

void RenderizaLoteEmMemoria(benchmark::State& state)
{
    RenderizaLote(state, BancoBrasil(), LoteDeCreditos(Itens, QStringLiteral("1")), Itens);
}

// a third credits (A, B), a third boletos (J, J-52), a third DARFs (N), 3 lotes.
void ExecucaoCompletaNoBanco(benchmark::State& state)
{
    ExecutaLoteCnab240NoBanco(state, 1, [] { return std::make_unique<TEscritorBrasil>(); }, 2, 2, 1);
}

// A batch of 300,000 items: its lote of 100,000 credits (A, B) passes the
// 99,999 records a lote numbers, and the run refuses it before it reads an
// item (goal: within 2 s), nothing written.
void RecusaDoLoteGrandeDemais(benchmark::State& state)
{
    BancoDeBenchmark banco;
    if (!banco.conn) {
        state.SkipWithError("no database (set ZORVA_BENCH_DB or install PostgreSQL)");
        return;
    }
    CriaLoteCnab240(banco, 1, 300'000, {.PrimeiraChave = 1'000'000});
    RecusaLoteNoBanco(state, banco, 900, 1, [] { return std::make_unique<TEscritorBrasil>(); },
                      QStringLiteral("Os itens do serviço 20 com a modalidade 03 passam de 99.999 registros"));
}

}  // namespace

BENCHMARK(RenderizaLoteEmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoCompletaNoBanco)->Apply(bench::TamanhosDoLote);
BENCHMARK(RecusaDoLoteGrandeDemais)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::Principal(argc, argv); }

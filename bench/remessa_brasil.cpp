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

}  // namespace

BENCHMARK(RenderizaLoteEmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoCompletaNoBanco)->Apply(bench::TamanhosDoLote);

int main(int argc, char** argv) { return bench::Principal(argc, argv); }

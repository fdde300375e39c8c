// The Banco Real writer: records rendered per second for a lote of 10,000
// credits in memory, and the whole run of batches of 10,000 and 100,000 items against the
// database.
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"

#include "ExecucaoNoBanco.h"
#include "LoteEmMemoria.h"

namespace {

constexpr int Itens = 10'000;

using namespace bench;

void RenderizaLoteRealEmMemoria(benchmark::State& state)
{
    RenderizaLote(state, BancoReal(), LoteDeCreditos(Itens, QStringLiteral("356")), Itens);
}

// Through the sample account at Real: a third credits (A, B), a third boletos (J
// alone), a third DARFs (N), 3 lotes.
void ExecucaoRealNoBanco(benchmark::State& state)
{
    ExecutaLoteCnab240NoBanco(state, 356, [] { return std::make_unique<TEscritorReal>(); }, 2, 1, 1);
}

}  // namespace

BENCHMARK(RenderizaLoteRealEmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoRealNoBanco)->Apply(bench::TamanhosDoLote);

int main(int argc, char** argv) { return bench::Principal(argc, argv); }

// The generic CNAB 240 writer: records rendered per second for a lote of
// 10,000 credits in memory, and the whole run of batches of 10,000 and 100,000 items
// against the database.
#include "remittance/cnab240/U_GeraPagamentoEletronicoCnab240.h"

#include "ExecucaoNoBanco.h"
#include "LoteEmMemoria.h"

namespace {

constexpr int Itens = 10'000;

using namespace bench;

void RenderizaLoteCnab240EmMemoria(benchmark::State& state)
{
    RenderizaLote(state, BancoCnab240Generico(), LoteDeCreditos(Itens, QStringLiteral("756")), Itens);
}

// Through the sample account at a bank with no layout of its own: 3,333
// credits (A, B), a third boletos (J, J-52), a third DARFs (N), 3 lotes.
void ExecucaoCnab240NoBanco(benchmark::State& state)
{
    ExecutaLoteCnab240NoBanco(state, 756, [] { return std::make_unique<TEscritorCnab240Generico>(); }, 2, 2, 1);
}

}  // namespace

BENCHMARK(RenderizaLoteCnab240EmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoCnab240NoBanco)->Apply(bench::TamanhosDoLote);

int main(int argc, char** argv) { return bench::Principal(argc, argv); }

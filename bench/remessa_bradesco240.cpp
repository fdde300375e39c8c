// The Bradesco CNAB 240 writer: records rendered per second for a lote of
// 10,000 credits in memory, and the whole run of batches of 10,000 and 100,000 items
// against the database.
#include "remittance/cnab240/U_GeraPagamentoEletronicoBradescoCnab240.h"

#include "ExecucaoNoBanco.h"
#include "LoteEmMemoria.h"

namespace {

constexpr int Itens = 10'000;

using namespace bench;

void RenderizaLoteBradescoCnab240EmMemoria(benchmark::State& state)
{
    RenderizaLote(state, BancoBradescoCnab240(), LoteDeCreditos(Itens, QStringLiteral("237")), Itens);
}

// Through the sample account sent in Bradesco's CNAB 240 file: a third DOCs
// (A, B), a third boletos of Bradesco (J, J-52), a third DARFs (N), 3 lotes.
void ExecucaoBradescoCnab240NoBanco(benchmark::State& state)
{
    ExecutaLoteCnab240NoBanco(state, 2370, [] { return std::make_unique<TEscritorBradescoCnab240>(); }, 2, 2, 1);
}

}  // namespace

BENCHMARK(RenderizaLoteBradescoCnab240EmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoBradescoCnab240NoBanco)->Apply(bench::TamanhosDoLote);

int main(int argc, char** argv) { return bench::Principal(argc, argv); }

// The Banco Real writer: records rendered per second for a lote of 10,000
// credits in memory.
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"

#include "LoteEmMemoria.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int Itens = 10'000;

void RenderizaLoteRealEmMemoria(benchmark::State& state)
{
    bench_remessa::RenderizaLote(state, BancoReal(), bench_remessa::LoteDeCreditos(Itens, QStringLiteral("356")), Itens);
}

}  // namespace

BENCHMARK(RenderizaLoteRealEmMemoria)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

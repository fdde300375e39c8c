// The file checker over a CNAB 240 file of 100,000 lines, as a large batch
// gives, beside a bare read of the same file.
#include "remittance/verificacao/VerificaArquivoRemessa.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "Tetos.h"

#include <chrono>

namespace {

// A detail carries its place in its lote in positions 9-13.
QByteArray registro(char tipo, int numeroNoLote = 0)
{
    QByteArray r(240, '0');
    r.replace(0, 3, "341");
    r[7] = tipo;
    r.replace(8, 5, QByteArray::number(numeroNoLote).rightJustified(5, '0'));
    return r + "\r\n";
}

void VerificaCnab240(benchmark::State& state)
{
    constexpr int Linhas = 100'000;
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("PG100501.REM"));
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the file");
            return;
        }
        QByteArray dados;
        dados.reserve(qsizetype(Linhas) * 242);
        dados += registro('0') + registro('1');
        for (int i = 0; i < Linhas - 4; ++i)
            dados += registro('3', i + 1);
        dados += registro('5') + registro('9');
        f.write(dados);
    }
    TRemessaEstado estado;
    estado.QtdeRegistrosRemessa = Linhas;
    estado.QtdeRegistrosControleRemessa = 4;
    estado.QtdeDetalhesRemessa = Linhas - 4;
    // Each check followed by a bare read of the same file, its ceiling, so
    // that both are timed in turn.
    std::vector<char> bloco;
    qint64 lidas = 0;
    double segundos = 0, teto = 0;
    for (auto _ : state) {
        TVerificacaoRemessa r;
        segundos += bench_tetos::Tempo([&] { r = VerificaArquivoRemessa(341, QStringLiteral("CNAB 240"), caminho, estado); });
        if (!r.Aprovado)
            state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        teto += bench_tetos::LeituraSimplesUmaVez(caminho, bloco, lidas);
        state.ResumeTiming();
    }
    const double passes = double(state.iterations());
    bench_tetos::Reporta(state, "linhas", passes * Linhas / segundos, passes * double(lidas) / teto);
}

}  // namespace

BENCHMARK(VerificaCnab240)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

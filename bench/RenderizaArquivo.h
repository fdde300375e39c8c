#pragma once
// Rendering a whole file from memory, pass after pass, into a sink whose lines
// stay from pass to pass, so the measure is the writer's and not the sink's;
// the plain render of the same lines, in the same run, as its ceiling.
#include "remittance/execucao/EstadoRemessa.h"
#include "remittance/execucao/ExecucaoRemessa.h"

#include <benchmark/benchmark.h>

#include "Tetos.h"

#include <cstring>
#include <functional>
#include <vector>

namespace bench {

// Each record's characters copied into a buffer that already has the room:
// the engine's own line is never shared and nothing is allocated once the
// first pass is over.
class SaidaReutilizada : public TSaidaRemessa {
public:
    void Grava(const QString& registro) override
    {
        if (usadas_ == linhas_.size())
            linhas_.emplace_back();
        auto& linha = linhas_[usadas_++];
        linha.resize(size_t(registro.size()));
        std::memcpy(linha.data(), registro.constData(), sizeof(QChar) * linha.size());
    }
    void Recomeca() { usadas_ = 0; }
    qsizetype Quantas() const { return qsizetype(usadas_); }
    QStringList Linhas() const
    {
        QStringList l;
        for (size_t i = 0; i < usadas_; ++i)
            l << QString(linhas_[i].data(), qsizetype(linhas_[i].size()));
        return l;
    }

private:
    std::vector<std::vector<QChar>> linhas_;
    size_t usadas_ = 0;
};

// Passe writes one whole file into the sink; its records are counted in real
// time, each pass followed by a plain render of the same lines, its ceiling,
// so that both are timed in turn. A file of another number of records than
// Registros fails the benchmark.
inline void RenderizaArquivo(benchmark::State& state, qsizetype Registros,
                             const std::function<void(TSaidaRemessa&, TRemessaEstado&)>& Passe)
{
    SaidaReutilizada saida;
    auto passe = [&] {
        saida.Recomeca();
        TRemessaEstado estado;
        Passe(saida, estado);
    };
    // A pass before the timing gives the sink its lines, and the ceiling the
    // lines it copies.
    passe();
    const bench_tetos::RenderSimples simples(saida.Linhas());
    std::vector<std::string> copia;
    simples.Segundos(copia);
    qint64 registros = 0;
    double segundos = 0, teto = 0;
    for (auto _ : state) {
        segundos += bench_tetos::Tempo(passe);
        registros += saida.Quantas();
        benchmark::DoNotOptimize(saida);
        state.PauseTiming();
        teto += simples.Segundos(copia);
        state.ResumeTiming();
    }
    if (saida.Quantas() != Registros)
        state.SkipWithError("unexpected record count");
    const double passes = double(state.iterations());
    bench_tetos::Reporta(state, "registros", double(registros) / segundos, passes * double(simples.Linhas()) / teto);
}

}  // namespace bench

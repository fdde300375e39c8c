#pragma once
// Ceilings measured in the same run as the measure they bound: the plainest
// C++ that does the same work (a render by hand of the same lines, a bare read
// of the same file). A benchmark reports its own rate in real time beside the
// ceiling's and their ratio, so both goals are read from one run whatever the
// machine's load.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench_tetos {

// The real time, in seconds, of one call of f.
template <class F>
double Tempo(F&& f)
{
    const auto inicio = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// The best real time, in seconds, of Vezes calls of f.
template <class F>
double MelhorTempo(int Vezes, F&& f)
{
    double melhor = 1e300;
    for (int i = 0; i < Vezes; ++i) {
        const auto inicio = std::chrono::steady_clock::now();
        f();
        melhor = std::min(melhor, std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
    return melhor;
}

// The lines as a hand-written renderer would build them: each line's fields
// (cut here every 8 characters) already at hand as bytes, copied into place in
// a line of its width.
class RenderSimples {
public:
    explicit RenderSimples(const QStringList& Linhas)
    {
        for (const QString& l : Linhas) {
            const QByteArray b = l.toLatin1();
            Linha linha;
            linha.largura = b.size();
            for (qsizetype i = 0; i < b.size(); i += 8)
                linha.campos.emplace_back(b.constData() + i, size_t(std::min<qsizetype>(8, b.size() - i)));
            linhas_.push_back(std::move(linha));
        }
    }
    // The seconds of one render of every line into Saida, whose lines stay
    // from pass to pass (the first pass gives them their room).
    double Segundos(std::vector<std::string>& saida) const
    {
        saida.resize(linhas_.size());
        return Tempo([&] {
            for (size_t i = 0; i < linhas_.size(); ++i) {
                std::string& s = saida[i];
                s.resize(size_t(linhas_[i].largura));
                char* p = s.data();
                for (const std::string& c : linhas_[i].campos) {
                    std::memcpy(p, c.data(), c.size());
                    p += c.size();
                }
            }
            benchmark::DoNotOptimize(saida.data());
            benchmark::ClobberMemory();
        });
    }
    // Lines per second, the best of Vezes passes.
    double Taxa(int Vezes = 5) const
    {
        std::vector<std::string> saida;
        double t = 1e300;
        for (int i = 0; i < Vezes; ++i)
            t = std::min(t, Segundos(saida));
        return double(linhas_.size()) / t;
    }
    qsizetype Linhas() const { return qsizetype(linhas_.size()); }

private:
    struct Linha {
        int largura = 0;
        std::vector<std::string> campos;
    };
    std::vector<Linha> linhas_;
};

// A bare read of the file: its bytes, block by block into Bloco, a buffer
// that stays from pass to pass, and its line ends. (A fresh buffer of the
// whole file per pass would measure the page faults of the allocation, not
// the read.) The seconds of one pass; Linhas, the lines it counted.
inline double LeituraSimplesUmaVez(const QString& Caminho, std::vector<char>& Bloco, qint64& Linhas)
{
    Bloco.resize(1 << 20);
    return Tempo([&] {
        QFile f(Caminho);
        if (!f.open(QIODevice::ReadOnly))
            return;
        Linhas = 0;
        qint64 lidos;
        while ((lidos = f.read(Bloco.data(), qint64(Bloco.size()))) > 0) {
            const char* p = Bloco.data();
            const char* fim = p + lidos;
            while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(fim - p))))) {
                ++Linhas;
                ++p;
            }
        }
        benchmark::DoNotOptimize(Linhas);
    });
}

// Lines per second of that read, the best of Vezes passes.
inline double LeituraSimples(const QString& Caminho, int Vezes = 5)
{
    std::vector<char> bloco;
    qint64 linhas = 0;
    double t = 1e300;
    for (int i = 0; i < Vezes; ++i)
        t = std::min(t, LeituraSimplesUmaVez(Caminho, bloco, linhas));
    return double(linhas) / t;
}

// The process's resident memory, peak since the last reset and now, in MB
// (/proc/self/status).
inline double MemoriaMB(const char* chave)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(chave))
            return l.mid(qsizetype(std::strlen(chave))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
// The peak starts again from what the process holds now, the heap freed
// before given back first, so a measure after another counts its own memory.
inline void ZeraPico()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
// The peak memory f takes beyond what the process held before it, in MB.
template <class F>
double PicoMB(F&& f)
{
    ZeraPico();
    const double antes = MemoriaMB("VmRSS:");
    f();
    return MemoriaMB("VmHWM:") - antes;
}

// The same measure at several sizes in one run: the seconds of each size
// beside those of the first size the measure ran at (the smallest), so that
// how the time grows with the work is read off one run.
inline void ReportaEscala(benchmark::State& state, const std::string& Medida, double Segundos)
{
    static std::map<std::string, double> primeiras;
    const double primeira = primeiras.emplace(Medida, Segundos).first->second;
    state.counters["x do menor"] = primeira > 0 ? Segundos / primeira : 0;
}

// The measure beside its ceiling: both rates and the share of the ceiling
// reached (the ratio goals read it directly).
inline void Reporta(benchmark::State& state, const char* Unidade, double Taxa, double Teto)
{
    state.counters[std::string(Unidade) + "/s"] = Taxa;
    state.counters[std::string("teto ") + Unidade + "/s"] = Teto;
    state.counters["fracao do teto"] = Teto > 0 ? Taxa / Teto : 0;
}

}  // namespace bench_tetos

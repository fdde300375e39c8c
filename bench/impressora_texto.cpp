// The text printer: 10,000 boleto-like pages composed through the printer
// object, encoded and sent to the file destination. Goal: at most 1 s, and
// within its ceiling's ratio as before (docs/BENCHMARKS.md). The ceiling,
// timed in turn with it: the same texts put by hand into the printer's bytes
// (each converted by one converter made once, its position and pitch written
// before it) and the file written.
#include "Tetos.h"

#include <zorva/RDprint.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Paginas = 10'000;

struct Texto {
    int linha, coluna;
    QString texto;
    TEstilosImpressao estilos;
};

// The page's texts, the running numbers of page i among them.
std::vector<Texto> TextosDaPagina(int i)
{
    const QString valor = QStringLiteral("1.234,56");
    return {
        {2, 67, QStringLiteral("15/12/2026"), negrito | comp12},
        {5, 2, QStringLiteral("01/12/2026"), 0},
        {5, 14, QString::number(100000 + i), 0},
        {5, 38, QStringLiteral("DM"), 0},
        {5, 47, QStringLiteral("N"), 0},
        {6, 81 - int(valor.size()), valor, 0},
        {8, 2, QString::number(500 + i), 0},
        {9, 2, QStringLiteral("Permanencia por dia: R$ 0,41"), 0},
        {10, 2, QStringLiteral("Apos o vencimento pagar somente no Banco do Brasil."), 0},
        {12, 2, QStringLiteral("PROTESTAR 05 DIAS APÓS O VENCIMENTO"), 0},
        {15, 6, QStringLiteral("COMÉRCIO DE FERRAGENS EXEMPLO LTDA"), 0},
        {16, 6, QStringLiteral("RUA DAS ACÁCIAS, 1234 - CENTRO"), 0},
        {17, 6, QStringLiteral("01234-567 - SÃO PAULO"), comp17},
    };
}

bool ImprimePaginas(const QString& arquivo)
{
    TRDprint p;
    p.FonteTamanhoPadrao = S12cpp;
    p.TamanhoQteColunas = 82;
    p.TamanhoQteLinhas = 24;
    p.Destino.kind = textprint::DestinationKind::File;
    p.Destino.file = arquivo;
    p.Abrir();
    for (int i = 0; i < Paginas; ++i) {
        if (i > 0)
            p.Novapagina();
        for (const Texto& t : TextosDaPagina(i))
            p.ImpF(t.linha, t.coluna, t.texto, t.estilos);
    }
    return p.Fechar();
}

void TetoDasPaginas(const QString& arquivo)
{
    QStringEncoder conversor("IBM850", QStringConverter::Flag::Stateless);
    QByteArray bytes;
    bytes.reserve(qsizetype(Paginas) * 512);
    bytes += "\x1B@\x1B"
             "2";
    for (int i = 0; i < Paginas; ++i) {
        int linha = 1;
        for (const Texto& t : TextosDaPagina(i)) {
            for (; linha < t.linha; ++linha)
                bytes += "\r\n";
            bytes += (t.estilos & comp17) ? '\x0F' : '\x12';
            bytes += (t.estilos & negrito) ? "\x1B" "E" : "\x1B" "F";
            const int pos = (t.coluna - 1) * 5;
            bytes += '\x1B';
            bytes += '$';
            bytes += char(pos & 0xFF);
            bytes += char(pos >> 8);
            bytes += conversor.encode(t.texto);
        }
        bytes += "\r\x0C";
    }
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void BM_DezMilPaginasEmArquivo(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("ZORVA_FIN_CONFIG", QFile::encodeName(dir.filePath(QStringLiteral("sem.conf"))));
    const QString arquivo = dir.filePath(QStringLiteral("boletos.prn"));
    const QString arquivoTeto = dir.filePath(QStringLiteral("teto.prn"));
    double segundos = 0, segundosTeto = 0;
    for (auto _ : state) {
        bool impresso = false;
        const double s = bench_tetos::Tempo([&] { impresso = ImprimePaginas(arquivo); });
        // A job refused or not sent prints nothing: no timing of it.
        if (!impresso) {
            state.SkipWithError("the pages were not printed");
            break;
        }
        state.SetIterationTime(s);
        segundos += s;
        segundosTeto += bench_tetos::Tempo([&] { TetoDasPaginas(arquivoTeto); });
    }
    const double media = segundos / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double mediaTeto = segundosTeto / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    bench_tetos::Reporta(state, "paginas", Paginas / media, Paginas / mediaTeto);
    state.counters["teto s"] = mediaTeto;
    state.counters["x do teto"] = mediaTeto > 0 ? media / mediaTeto : 0;
    state.SetItemsProcessed(state.iterations() * Paginas);
}
BENCHMARK(BM_DezMilPaginasEmArquivo)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The text printer: 10,000 boleto-like pages composed through the printer
// object, encoded and sent to the file destination. Goal: at most 1 s.
#include <zorva/RDprint.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_DezMilPaginasEmArquivo(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("ZORVA_FIN_CONFIG", QFile::encodeName(dir.filePath(QStringLiteral("sem.conf"))));
    const QString valor = QStringLiteral("1.234,56");
    for (auto _ : state) {
        TRDprint p;
        p.FonteTamanhoPadrao = S12cpp;
        p.TamanhoQteColunas = 82;
        p.TamanhoQteLinhas = 24;
        p.Destino.kind = textprint::DestinationKind::File;
        p.Destino.file = dir.filePath(QStringLiteral("boletos.prn"));
        p.Abrir();
        for (int i = 0; i < 10'000; ++i) {
            if (i > 0)
                p.Novapagina();
            p.ImpF(2, 67, QStringLiteral("15/12/2026"), negrito | comp12);
            p.Imp(5, 2, QStringLiteral("01/12/2026"));
            p.Imp(5, 14, QString::number(100000 + i));
            p.Imp(5, 38, QStringLiteral("DM"));
            p.Imp(5, 47, QStringLiteral("N"));
            p.Imp(6, 81 - int(valor.size()), valor);
            p.Imp(8, 2, QString::number(500 + i));
            p.Imp(9, 2, QStringLiteral("Permanencia por dia: R$ 0,41"));
            p.Imp(10, 2, QStringLiteral("Apos o vencimento pagar somente no Banco do Brasil."));
            p.Imp(12, 2, QStringLiteral("PROTESTAR 05 DIAS APÓS O VENCIMENTO"));
            p.Imp(15, 6, QStringLiteral("COMÉRCIO DE FERRAGENS EXEMPLO LTDA"));
            p.Imp(16, 6, QStringLiteral("RUA DAS ACÁCIAS, 1234 - CENTRO"));
            p.ImpF(17, 6, QStringLiteral("01234-567 - SÃO PAULO"), comp17);
        }
        // A job refused or not sent prints nothing: no timing of it.
        if (!p.Fechar()) {
            state.SkipWithError("the pages were not printed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_DezMilPaginasEmArquivo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

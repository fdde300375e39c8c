// The Santander writer: records rendered per second for a lote of 10,000
// credits in memory (segments A and B, with the columns Santander's records
// read), and the whole run of batches of 10,000 and 100,000 items against the
// database.
#include "remittance/cnab240/U_GeraPagamentoEletronicoSantander.h"

#include "ExecucaoNoBanco.h"
#include "LoteEmMemoria.h"

namespace {

constexpr int Itens = 10'000;

// The rows of a data set again, with more columns filled by extra.
std::unique_ptr<TMemDataSet> comColunas(TMemDataSet& origem, const QStringList& novas, int linhas,
                                        const std::function<void(TMemDataSet&)>& extra)
{
    using namespace bench;
    QStringList colunas;
    for (int i = 0; i < origem.FieldCount(); ++i)
        colunas << origem.Field(i)->FieldName();
    origem.First();
    auto r = conjunto(colunas + novas, linhas, [&](TMemDataSet& d, int) {
        for (int i = 0; i < origem.FieldCount(); ++i)
            d.FieldByName(origem.Field(i)->FieldName())->SetValue(origem.Field(i)->Value());
        extra(d);
        origem.Next();
    });
    return r;
}

void RenderizaLoteSantanderEmMemoria(benchmark::State& state)
{
    using namespace bench;
    LoteEmMemoria m = LoteDeCreditos(Itens, QStringLiteral("33"));
    m.itens = comColunas(*m.itens, {"DATA_PAGAMENTO_SEM_FORMATO", "NOSSO_NUMERO", "OBSERVACAO_PAGFOR"}, Itens,
                         [&](TMemDataSet& d) {
                             define(d, "DATA_PAGAMENTO_SEM_FORMATO", m.dia);
                             define(d, "OBSERVACAO_PAGFOR", QStringLiteral("Pagamento de peças do mês de março"));
                         });
    m.parametro = comColunas(*m.parametro, {"CODIGO_CONVENIO_SANTANDER", "IDENTIFICACAO_EMPRESA"}, 1, [](TMemDataSet& d) {
        define(d, "CODIGO_CONVENIO_SANTANDER", QStringLiteral("0334417000008812345"));
        define(d, "IDENTIFICACAO_EMPRESA", QStringLiteral("8812345"));
    });
    RenderizaLote(state, BancoSantander(), m, Itens);
}

// Through the sample account at Santander: a third credits (A, B), a third
// boletos (J, J-52) with their bar code, a third DARFs (N, B), 3 lotes.
void ExecucaoSantanderNoBanco(benchmark::State& state)
{
    bench::LoteCnab240 lote;
    lote.CodigoBarras = bench::CodigoDeBoleto(QStringLiteral("237"), QStringLiteral("1033"), 10001,
                                              QStringLiteral("3381090001234567800123450"));
    bench::ExecutaLoteCnab240NoBanco(state, 33, [] { return std::make_unique<TEscritorSantander>(); }, 2, 2, 2, lote);
}

}  // namespace

BENCHMARK(RenderizaLoteSantanderEmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoSantanderNoBanco)->Apply(bench::TamanhosDoLote);

int main(int argc, char** argv) { return bench::Principal(argc, argv); }

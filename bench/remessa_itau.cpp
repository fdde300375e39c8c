// The Itaú writer: records rendered per second for a lote of 10,000 credits
// in memory (segments A and B, with the columns Itaú's records read), and the
// whole run of batches of 10,000 and 100,000 items against the database.
#include "remittance/cnab240/U_GeraPagamentoEletronicoItau.h"

#include "ExecucaoNoBanco.h"
#include "LoteEmMemoria.h"

namespace {

constexpr int Itens = 10'000;

void RenderizaLoteItauEmMemoria(benchmark::State& state)
{
    using namespace bench;
    LoteEmMemoria m = LoteDeCreditos(Itens, QStringLiteral("341"));
    const std::unique_ptr<TMemDataSet> base = std::move(m.itens);
    QStringList colunas;
    for (int i = 0; i < base->FieldCount(); ++i)
        colunas << base->Field(i)->FieldName();
    colunas << QStringLiteral("DATA_PAGAMENTO_SEM_FORMATO") << QStringLiteral("EMAIL_FORNECEDOR");
    // The same credits, with the payment date and the e-mail of segment B.
    base->First();
    m.itens = conjunto(colunas, Itens, [&](TMemDataSet& d, int) {
        for (int i = 0; i < base->FieldCount(); ++i)
            d.FieldByName(base->Field(i)->FieldName())->SetValue(base->Field(i)->Value());
        define(d, "DATA_PAGAMENTO_SEM_FORMATO", m.dia);
        define(d, "EMAIL_FORNECEDOR", QStringLiteral("financeiro@fornecedor.com.br"));
        base->Next();
    });
    RenderizaLote(state, BancoItau(), m, Itens);
}

// Through the sample account at Itaú: a third credits (A, B), a third boletos
// (J, J-52, B) in two services, a third DARFs (N, B), 4 lotes.
void ExecucaoItauNoBanco(benchmark::State& state)
{
    bench::LoteCnab240 lote;
    lote.BoletosEmDoisServicos = true;
    bench::ExecutaLoteCnab240NoBanco(state, 341, [] { return std::make_unique<TEscritorItau>(); }, 2, 3, 2, lote);
}

}  // namespace

BENCHMARK(RenderizaLoteItauEmMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecucaoItauNoBanco)->Apply(bench::TamanhosDoLote);

int main(int argc, char** argv) { return bench::Principal(argc, argv); }

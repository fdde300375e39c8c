// The HSBC writer: the whole run (reload, validation, file, checks, recording)
// of batches of 10,000 and 100,000 items against the database.
#include "remittance/cnab240/U_GeraPagamentoEletronicoHSBC.h"

#include "ExecucaoNoBanco.h"

namespace {

// Through the sample account at HSBC, which pays no DARF: a third credits (A,
// B), a third boletos (J alone), a third credits in accounts at HSBC (A, B), 3
// lotes.
void ExecucaoHSBCNoBanco(benchmark::State& state)
{
    bench::LoteCnab240 lote;
    lote.Terceira = "01";
    lote.BancoDaTerceira = 399;
    bench::ExecutaLoteCnab240NoBanco(state, 399, [] { return std::make_unique<TEscritorHSBC>(); }, 2, 1, 2, lote);
}

}  // namespace

BENCHMARK(ExecucaoHSBCNoBanco)->Apply(bench::TamanhosDoLote);

int main(int argc, char** argv) { return bench::Principal(argc, argv); }

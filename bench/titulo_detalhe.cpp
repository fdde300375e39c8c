// The payable-title editor shown on one title of a 100,000-title database,
// the title with 200 payments, 50 cost-split lines and 20 occurrences: from
// the list's change button to the editor on screen with its locks and its
// payments read, then closed. Goal: within 300 ms, real time.
#include "framework/U_Rotinas_Banco.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "BancoDeBenchmark.h"
#include "BibliotecaDeBenchmark.h"

namespace {

constexpr int Titulos = 100'000;
// Outside the generated keys, which run from 1,000,001 to 1,100,000, so this title cannot collide
// with them.
constexpr int Chave = 2'000'000;

class BancoDeTeste : public BancoDeBenchmark {
public:
    BancoDeTeste() : BancoDeBenchmark("zorva-benchtd")
    {
        // Without a connection nothing is inserted; the benchmark tests conn itself and skips.
        if (!conn)
            return;
        // Even g are settled five days ago and odd g stay open, so 50,000 titles are open, due
        // from today to 59 days ahead. For g = 61: open, due tomorrow, supplier 502, value 161.
        exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, numero_titulo,"
             " codigo_fornecedor, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice, data_emissao,"
             " data_vencimento_original, data_vencimento, data_baixa, valor, valor_pago)"
             " SELECT 1000000 + g, 1, 1, 'BENCH ' || g, 501 + g % 3, 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 30,"
             " CURRENT_DATE + g % 60, CURRENT_DATE + g % 60, CASE WHEN g % 2 = 0 THEN CURRENT_DATE - 5 END, 100 + g % 1000, 0"
             " FROM generate_series(1, " + std::to_string(Titulos) + ") g");
        const std::string k = std::to_string(Chave);
        // Left without a data_baixa and due in 20 days, so that the default search, open and not
        // yet due, lists it.
        exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, numero_titulo,"
             " codigo_fornecedor, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice, data_emissao,"
             " data_vencimento_original, data_vencimento, valor, valor_pago) VALUES (" + k +
             ", 1, 1, 'DETALHE', 501, 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 30, CURRENT_DATE + 20,"
             " CURRENT_DATE + 20, 100000, 0)");
        // Movement 5000000 + g is the one payment g refers to below, so both series must keep the
        // same base and count.
        exec("INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, codigo_especie_movimento, documento, data, valor, situacao)"
             " SELECT 5000000 + g, 'TED', 'DOC' || g, CURRENT_DATE - 30 + g % 30, 10, 'C' FROM generate_series(1, 200) g");
        exec("INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data,"
             " valor_bruto, valor_liquido, moeda_pagamento) SELECT 5000000 + g, " + k +
             ", 5000000 + g, CURRENT_DATE - 30 + g % 30, 10, 10, 1 FROM generate_series(1, 200) g");
        // The 50 lines of 2000 add up to the title's value of 100000.
        exec("INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor)"
             " SELECT 5000000 + g, " + k + ", g, 2000 FROM generate_series(1, 50) g");
        exec("INSERT INTO zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar, complemento)"
             " SELECT 5000000 + g, " + k + ", 2, 'Ocorrência ' || g FROM generate_series(1, 20) g");
        // Refreshes the planner's statistics after the bulk inserts, so that plans are chosen for
        // the real row counts.
        exec("ANALYZE");
    }
};

BancoDeTeste& banco()
{
    // Built on the first call, then shared, so the inserts run once and outside the timed loop.
    static BancoDeTeste b;
    return b;
}

void MostraTitulo(benchmark::State& state)
{
    if (!banco().conn) {
        state.SkipWithError("no database (set ZORVA_BENCH_DB or install PostgreSQL)");
        return;
    }
    BibliotecaDeBenchmark biblioteca(banco().conn, 1);
    ScriptedDialogs dialogos;
    auto* f = CreateForm<TF_Titulo_Pagar>(&TApplication::instance());
    f->Show();
    f->B_PesquisaClick(nullptr);
    // Makes the title the list's current row before the change button is clicked.
    if (!f->Q_TituloPagar->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(Chave))) {
        state.SkipWithError("the title is not in the list");
        f->Close();
        f->Free();
        return;
    }
    int pagamentos = 0;
    for (auto _ : state) {
        // Queued before the click, since the editor is modal: the script runs while it is open,
        // and its mrCancel closes it. One is queued per iteration.
        dialogos.modalScripts.push_back([&](QWidget*) {
            // Handles pending events, painting included, inside the timed span.
            QApplication::processEvents();
            pagamentos = f->F_Titulo_Pagar_Detalhe->Q_Baixa->RecordCount();
            return int(mrCancel);
        });
        f->B_AlteraClick(nullptr);
    }
    // The count starts at 0, so a script that never ran fails here too.
    if (pagamentos != 200)
        state.SkipWithError("the editor did not read the title's payments");
    state.counters["pagamentos"] = pagamentos;
    f->Close();
    f->Free();
}

}  // namespace

// Real time, because CPU time would leave out the work done in the server's process.
BENCHMARK(MostraTitulo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed; a platform
    // already set in the environment is kept.
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

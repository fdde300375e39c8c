// Printing 1,000 pending cheques of one account, each paying two titles: the
// faces (and their numbers), the backs and the text copies, every job into a
// file. Goal: the whole print within 1 s; beside it, the round trips one
// print makes (`idas e voltas`), counted on a run of its own after the timed ones.
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "printing/cheque/U_Impressao_Cheque_Drumeta.h"
#include "printing/cheque/U_Impressao_Cheque_Drumeta_Numero.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "BancoDeBenchmark.h"
#include "BibliotecaDeBenchmark.h"
#include "IdasEVoltas.h"

namespace {

constexpr int Cheques = 1'000;

class BancoDeTeste : public BancoDeBenchmark {
public:
    BancoDeTeste() : BancoDeBenchmark("zorva-benchcheque") {}
    // The cheques pending again, with their titles.
    void prepara()
    {
        exec("DELETE FROM zorva_fin.pagamento_titulo WHERE id_pagamento_titulo >= 3000000;"
             "DELETE FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar >= 3000000;"
             "DELETE FROM zorva_fin.movimento_bancario WHERE sequencial_conta_corrente = 1 AND codigo_especie_movimento = 'CHE'");
        const std::string n = std::to_string(Cheques);
        exec("INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente,"
             " codigo_especie_movimento, documento, nominal, data, valor, codigo_empresa)"
             " SELECT 2000000 + g, 1, 'CHE', '-', 'FAVORECIDO ' || g, CURRENT_DATE, 100 + g, 1 FROM generate_series(1, " + n + ") g");
        exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,"
             " numero_titulo_banco, sequencial_especie_titulo, origem)"
             " SELECT 3000000 + g, 1, 501 + g % 2, 'NF ' || g, '.', 1, 'D' FROM generate_series(1, " + std::to_string(2 * Cheques) + ") g");
        exec("INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario,"
             " data, valor_bruto, valor_liquido)"
             " SELECT 3000000 + g, 3000000 + g, 2000000 + (g + 1) / 2, CURRENT_DATE, 50, 50 FROM generate_series(1, "
             + std::to_string(2 * Cheques) + ") g");
        exec("ANALYZE zorva_fin.movimento_bancario; ANALYZE zorva_fin.pagamento_titulo");
    }
};

BancoDeTeste& banco()
{
    static BancoDeTeste b;
    return b;
}

void ImprimeMilCheques(benchmark::State& state)
{
    if (!banco().conn) {
        state.SkipWithError("no database (set ZORVA_BENCH_DB or install PostgreSQL)");
        return;
    }
    BibliotecaDeBenchmark biblioteca(banco().conn, 1);
    ScriptedDialogs dialogos;
    QTemporaryDir pasta;
    int numerados = 0;
    // One whole print: false, with the reason given to the state, when not
    // every job was printed.
    auto imprime = [&](auto&& medindo) {
        banco().prepara();
        auto* f = CreateForm<TF_Impressao_Cheque_Drumeta>(nullptr);
        int trabalho = 0;
        f->RDprint1->AoConfigurar = [&](textprint::Destination& d) {
            d.kind = textprint::DestinationKind::File;
            d.file = pasta.filePath(QStringLiteral("trabalho%1.prn").arg(++trabalho));
            return true;
        };
        f->E_Banco->SetValue(1);
        f->E_BancoExit(nullptr);
        f->E_Agencia->SetText(QStringLiteral("3065"));
        f->E_AgenciaExit(nullptr);
        f->E_Conta->SetValue(45120);
        f->E_ContaExit(nullptr);
        f->b_executaClick(nullptr);
        f->E_Inicial->SetValue(1);
        // Faces, the information that their file was written, backs, copies;
        // not the list of cheques issued.
        dialogos.messageAnswers = {mrYes, mrOk, mrYes, mrYes, mrNo};
        dialogos.modalScripts.push_back([](QWidget*) { return int(mrOk); });
        QString erro;
        medindo([&] {
            try {
                f->B_PrintClick(nullptr);
            } catch (const std::exception& e) {
                erro = QString::fromUtf8(e.what());
            }
        });
        numerados = int(f->clausula_in_movimento.size());
        f->Free();
        if (trabalho != 3 || !erro.isEmpty()) {
            const std::string motivo = "faces, backs and copies were not all printed: " + std::to_string(trabalho) + " jobs "
                                       + erro.toStdString() + " " + dialogos.messages().join(u'|').toStdString();
            state.SkipWithError(motivo.c_str());
            return false;
        }
        return true;
    };
    bool impresso = true;
    for (auto _ : state) {
        state.PauseTiming();
        impresso = imprime([&](auto&& impressao) {
            state.ResumeTiming();
            impressao();
            state.PauseTiming();
        });
        // A print refused or cut short is not timed (its error was given).
        if (!impresso)
            break;
        state.ResumeTiming();
    }
    if (impresso) {
        long idas = -1;
        impresso = imprime([&](auto&& impressao) {
            IdasEVoltas contagem(banco().conn);
            impressao();
            idas = contagem.termina();
        });
        state.counters["idas e voltas"] = double(idas);
    }
    if (numerados != Cheques)
        state.SkipWithError("not every cheque was numbered");
    state.counters["cheques"] = numerados;
}

}  // namespace

BENCHMARK(ImprimeMilCheques)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The payment-method editor shown on a stored payment part of one title in a
// 100,000-title database (each title with a part of its own): from the
// change to the editor on screen with its bank tab, screen rules and payee
// locks, then closed. Goal: within 150 ms, real time.
#include "payment_methods/editor/LinhaModalidade.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "BancoDeBenchmark.h"

namespace {

constexpr int Titulos = 100'000;
constexpr int Chave = 3'000'000;

class BancoDeTeste : public BancoDeBenchmark {
public:
    BancoDeTeste() : BancoDeBenchmark("zorva-benchme")
    {
        if (!conn)
            return;
        exec("INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, codigo_banco,"
             " codigo_agencia, conta_corrente_fornecedor) VALUES (3000001, 'FORNECEDOR BENCH', 'J', '11444777000161',"
             " 341, '0123', '45678') ON CONFLICT DO NOTHING");
        exec("INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, leiaute_pagfor)"
             " VALUES (745, 'CITIBANK', 'S', 'CNAB 240') ON CONFLICT (codigo_banco) DO UPDATE SET"
             " remessa_pagamento_eletronico = 'S'");
        exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
             " numero_titulo, codigo_fornecedor, valor) SELECT " + std::to_string(Chave) +
             " + g, 1, 1, 'BENCH ' || g, 3000001, 100 FROM generate_series(0, " + std::to_string(Titulos - 1) + ") g");
        exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,"
             " valor, modalidade_pagamento, descricao_modalidade, codigo_banco_modalidade, codigo_banco_fornecedor,"
             " codigo_filial) SELECT " + std::to_string(Chave) + " + g, " + std::to_string(Chave) +
             " + g, 100, '073', 'Crédito em Conta Corrente', 745, 341, '001' FROM generate_series(0, " +
             std::to_string(Titulos - 1) + ") g");
        exec("ANALYZE");
    }
};

BancoDeTeste& banco()
{
    static BancoDeTeste b;
    return b;
}

void MostraModalidade(benchmark::State& state)
{
    if (!banco().conn) {
        state.SkipWithError("no database (set ZORVA_BENCH_DB or install PostgreSQL)");
        return;
    }
    TDatabase db;
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.SetAllowOwnConnection(false);
    db.SetHandle(banco().conn);
    ScriptedDialogs dialogos;
    TQuery* titulo = NovoTituloDaModalidade(nullptr);
    TQuery* linha = NovaLinhaModalidade(nullptr);
    auto* f = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(&TApplication::instance());
    f->Titulo = titulo;
    const int alvo = Chave + Titulos / 2;
    titulo->ParamByName(QStringLiteral("t")).SetValue(alvo);
    linha->ParamByName(QStringLiteral("t")).SetValue(alvo);
    bool filial = false;
    for (auto _ : state) {
        titulo->Close();
        titulo->Open();
        linha->Close();
        linha->Open();
        dialogos.modalScripts.push_back([&](QWidget*) {
            QApplication::processEvents();
            filial = f->Controle<TPanel>(QStringLiteral("pnlFilialCCCtb"))->Visible() &&
                     f->TabCitibank->TabVisible();
            return int(mrCancel);
        });
        f->AlteraRegistro(linha);
    }
    if (!filial)
        state.SkipWithError("the editor did not show the part's Citibank branch");
    f->Free();
    delete linha;
    delete titulo;
    db.CloseDataSets();
    db.SetHandle(nullptr);
}

}  // namespace

BENCHMARK(MostraModalidade)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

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

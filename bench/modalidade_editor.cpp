// The payment-method editor shown on a stored payment part of one title in a
// 100,000-title database (each title with a part of its own), from the
// title's detail form: from the parts page's Modify to the editor on screen
// with its bank tab, screen rules and payee locks, then closed and the parts
// read again. Goal: within 150 ms, real time.
#include "payables/ListaNoTitulo.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payment_methods/modalidade/ModalidadesTitulo.h"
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
             " numero_titulo, codigo_fornecedor, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice,"
             " data_emissao, data_vencimento_original, data_vencimento, valor, valor_pago) SELECT " + std::to_string(Chave) +
             " + g, 1, 1, 'BENCH ' || g, 3000001, 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 30,"
             " CURRENT_DATE + 20, CURRENT_DATE + 20, 100, 0 FROM generate_series(0, " + std::to_string(Titulos - 1) + ") g");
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
    BibliotecaDeBenchmark biblioteca(banco().conn, 1);
    ScriptedDialogs dialogos;
    auto* lista = CreateForm<TF_Titulo_Pagar>(&TApplication::instance());
    const int alvo = Chave + Titulos / 2;
    if (!MostraTituloNaLista(*lista, alvo)) {
        state.SkipWithError("the title is not in the list");
        lista->Free();
        return;
    }
    bool filial = false;
    // Inside the title's detail form, on its payment parts' page: each
    // iteration is the page's Modify on the stored part, up to the editor
    // closed and the parts read again.
    dialogos.modalScripts.push_back([&](QWidget* w) {
        auto* detalhe = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        if (!detalhe)
            return int(mrCancel);
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet4);
        for (auto _ : state) {
            dialogos.modalScripts.push_back([&](QWidget*) {
                QApplication::processEvents();
                auto* f = detalhe->F_Modalidade;
                filial = f->MainTable->State() == TDataSetState::Edit &&
                         f->Controle<TPanel>(QStringLiteral("pnlFilialCCCtb"))->Visible() && f->TabCitibank->TabVisible();
                return int(mrCancel);
            });
            detalhe->SpeedButton2->Click();
        }
        return int(mrCancel);
    });
    lista->B_AlteraClick(nullptr);
    if (!filial)
        state.SkipWithError("the editor did not show the part's Citibank branch");
    lista->Free();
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

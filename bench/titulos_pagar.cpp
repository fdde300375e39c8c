// The payable-title list over 100,000 titles, 3,000 of them open and not yet
// due (the default search): from the search's start to the grid filled with
// those rows, the statement with the same text and values on a query of its
// own, and the same statement sent bare through libpq, its rows read as text,
// as its ceiling. Goal: the search within 1 s.
//
// The same at 50,000 rows, the titles open and overdue ("Vencidos" alone):
// the list's search timed in turn with its bare statement, whose time it
// must stay within three times of (the columns fitted to their widest value,
// the grid's rows counted and painted, all of it linear in the rows).
#include "framework/U_Rotinas_Banco.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/PgValues.h"
#include "platform/db/SqlParams.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BancoDeBenchmark.h"
#include "BibliotecaDeBenchmark.h"

namespace {

constexpr int Titulos = 100'000;
constexpr int AbertosAVencer = 3'000;
constexpr int Vencidos = 50'000;

// The searches timed: the default one, and "Vencidos" alone.
enum class Pesquisa { Padrao, Vencidos };

void Marca(TF_Titulo_Pagar* f, Pesquisa p)
{
    if (p == Pesquisa::Vencidos) {
        f->CheckBox1->SetChecked(false);
        f->CheckBox3->SetChecked(true);
    }
}

// The schema, the sample and the titles.
class BancoDeTeste : public BancoDeBenchmark {
public:
    BancoDeTeste() : BancoDeBenchmark("zorva-benchtp")
    {
        if (!conn)
            return;
        // Open and not yet due, then settled (a payment each), then open and overdue.
        exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, numero_titulo,"
             " codigo_fornecedor, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice, data_emissao,"
             " data_vencimento_original, data_vencimento, data_baixa, valor, valor_pago, multa, mora_diaria)"
             " SELECT 1000000 + g, 1, 1, 'BENCH ' || g, 501 + g % 3, 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 30,"
             " d, d, CASE WHEN g > " + std::to_string(AbertosAVencer) + " AND g <= 50000 THEN CURRENT_DATE - 5 END,"
             " 100 + g % 1000, 0, 5, 0.25"
             " FROM (SELECT g, CASE WHEN g <= " + std::to_string(AbertosAVencer) + " THEN CURRENT_DATE + g % 60"
             " WHEN g <= 50000 THEN CURRENT_DATE - 10 ELSE CURRENT_DATE - 1 - g % 300 END AS d"
             " FROM generate_series(1, " + std::to_string(Titulos) + ") g) x");
        exec("INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, data, valor_bruto, valor_liquido)"
             " SELECT sequencial_titulo_pagar, sequencial_titulo_pagar, data_baixa, valor, valor FROM zorva_fin.titulo_pagar"
             " WHERE sequencial_titulo_pagar >= 1000000 AND data_baixa IS NOT NULL");
        exec("ANALYZE");
    }
};

BancoDeTeste& banco()
{
    static BancoDeTeste b;
    return b;
}

// The library's "Data_Base" on the benchmark's session, its dialogs scripted.
struct Biblioteca : BibliotecaDeBenchmark {
    Biblioteca() : BibliotecaDeBenchmark(banco().conn, 1) {}
    ScriptedDialogs dialogos;
};

// The list form over the benchmark's database; nullptr (the benchmark
// skipped) when there is none.
TF_Titulo_Pagar* lista(benchmark::State& state)
{
    if (!banco().conn) {
        state.SkipWithError("no database (set ZORVA_BENCH_DB or install PostgreSQL)");
        return nullptr;
    }
    return CreateForm<TF_Titulo_Pagar>(&TApplication::instance());
}

void PesquisaPadrao(benchmark::State& state)
{
    Biblioteca biblioteca;
    TF_Titulo_Pagar* f = lista(state);
    if (!f)
        return;
    int linhas = 0;
    for (auto _ : state) {
        f->B_PesquisaClick(nullptr);
        QApplication::processEvents();
        linhas = f->DBGrid1->model()->rowCount();
    }
    if (linhas < AbertosAVencer)
        state.SkipWithError("the search did not list the open titles");
    state.counters["linhas"] = linhas;
    f->Free();
}

// The statement the default search runs and its values by name; nothing
// (the benchmark skipped) without a database.
struct Declaracao {
    QString texto;
    std::vector<TParam> valores;
};
std::optional<Declaracao> DeclaracaoDaPesquisa(benchmark::State& state, Pesquisa p = Pesquisa::Padrao)
{
    TF_Titulo_Pagar* f = lista(state);
    if (!f)
        return std::nullopt;
    Marca(f, p);
    f->B_PesquisaClick(nullptr);
    Declaracao d{f->Q_TituloPagar->SQL().Text(), {}};
    for (const QString& nome : parseSqlParameters(d.texto).names)
        d.valores.push_back(f->Q_TituloPagar->ParamByName(nome));
    f->Free();
    return d;
}

// A query of its own with the statement and values of a search.
void PreparaNua(TQuery& q, const Declaracao& d)
{
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetText(d.texto);
    for (const TParam& p : d.valores) {
        TParam& destino = q.ParamByName(p.Name());
        destino.SetDataType(p.DataType());
        destino.SetValue(p.Value());
    }
}

// The statement the search ran, with its values, on a query of its own.
void DeclaracaoNua(benchmark::State& state)
{
    Biblioteca biblioteca;
    const std::optional<Declaracao> d = DeclaracaoDaPesquisa(state);
    if (!d)
        return;
    TQuery q;
    PreparaNua(q, *d);
    int linhas = 0;
    for (auto _ : state) {
        q.Close();
        q.Open();
        linhas = q.RecordCount();
    }
    state.counters["linhas"] = linhas;
}

// The list's search at 50,000 rows, each timed in turn with its statement
// bare on a query of its own (the time reported is the list's).
void ListaDe50Mil(benchmark::State& state)
{
    Biblioteca biblioteca;
    const std::optional<Declaracao> d = DeclaracaoDaPesquisa(state, Pesquisa::Vencidos);
    if (!d)
        return;
    // Shown, so that the grid paints what the clerk would see.
    TF_Titulo_Pagar* f = lista(state);
    f->Show();
    Marca(f, Pesquisa::Vencidos);
    TQuery q;
    PreparaNua(q, *d);
    using Relogio = std::chrono::steady_clock;
    int linhas = 0, nuas = 0;
    double lista = 0, nua = 0;
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        f->B_PesquisaClick(nullptr);
        QApplication::processEvents();
        linhas = f->DBGrid1->model()->rowCount();
        const double s = std::chrono::duration<double>(Relogio::now() - inicio).count();
        state.SetIterationTime(s);
        lista += s;
        const auto inicioNua = Relogio::now();
        q.Close();
        q.Open();
        nuas = q.RecordCount();
        nua += std::chrono::duration<double>(Relogio::now() - inicioNua).count();
    }
    // The sample's own overdue titles come with the benchmark's.
    if (linhas < Vencidos || linhas != nuas)
        state.SkipWithError("the search did not list the overdue titles");
    state.counters["linhas"] = linhas;
    state.counters["s da declaracao nua"] = nua / double(state.iterations());
    state.counters["x da declaracao nua"] = lista / nua;
    f->Free();
}

// The same statement and values through libpq alone: its parameters bound
// as the data layer binds them, every cell of the result read once.
void DeclaracaoNaLibpq(benchmark::State& state)
{
    Biblioteca biblioteca;
    const std::optional<Declaracao> d = DeclaracaoDaPesquisa(state);
    if (!d)
        return;
    std::vector<const TParam*> ponteiros;
    for (const TParam& p : d->valores)
        ponteiros.push_back(&p);
    const PgBoundParams params(ponteiros);
    const QByteArray texto = parseSqlParameters(d->texto).text.toUtf8();
    int linhas = 0;
    for (auto _ : state) {
        PGresult* r = PQexecParams(banco().conn, texto.constData(), int(ponteiros.size()), params.types(), params.values(),
                                   params.lengths(), params.formats(), 0);
        linhas = PQntuples(r);
        size_t bytes = 0;
        for (int i = 0; i < linhas; ++i)
            for (int c = 0; c < PQnfields(r); ++c)
                bytes += size_t(PQgetlength(r, i, c));
        benchmark::DoNotOptimize(bytes);
        PQclear(r);
    }
    state.counters["linhas"] = linhas;
}

}  // namespace

BENCHMARK(PesquisaPadrao)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DeclaracaoNua)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DeclaracaoNaLibpq)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ListaDe50Mil)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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

// The payable-title list over 100,000 titles, 3,000 of them open and not yet
// due (the default search): from the search's start to the grid filled with
// those rows, the statement with the same text and values on a query of its
// own, and the same statement sent bare through libpq, its rows read as text,
// as its ceiling. Goal: the search within 1 s.
//
// The same at 50,000 rows, the titles open and overdue ("Vencidos" alone),
// timed in turn: the list's search (the columns fitted to their widest value,
// the grid's rows counted and painted), its statement sent bare through
// libpq as the list sends it (in a transaction of its own, without the
// server's compiler), and a plain SELECT of the same rows and joins that
// calls the host's amount functions once per row. Goals: the list within
// 1.5x its statement through libpq; the statement within 2x the plain
// SELECT; the list's own memory (what the process holds after the search
// beyond what it held before it) at most 2 KB a row.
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
#include "Tetos.h"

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
Declaracao DeclaracaoDe(TF_Titulo_Pagar* f)
{
    Declaracao d{f->Q_TituloPagar->SQL().Text(), {}};
    for (const QString& nome : parseSqlParameters(d.texto).names)
        d.valores.push_back(f->Q_TituloPagar->ParamByName(nome));
    return d;
}
std::optional<Declaracao> DeclaracaoDaPesquisa(benchmark::State& state, Pesquisa p = Pesquisa::Padrao)
{
    TF_Titulo_Pagar* f = lista(state);
    if (!f)
        return std::nullopt;
    Marca(f, p);
    f->B_PesquisaClick(nullptr);
    Declaracao d = DeclaracaoDe(f);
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

// A statement sent bare through libpq as the list sends its own: in a
// transaction of its own without the server's compiler, every cell of the
// result read once; its seconds, and its rows in Linhas.
double SemJitNaLibpq(const QByteArray& texto, const PgBoundParams& params, int n, int& Linhas)
{
    return bench_tetos::Tempo([&] {
        PQclear(PQexec(banco().conn, "BEGIN"));
        PQclear(PQexec(banco().conn, "SET LOCAL jit = off"));
        PGresult* r = PQexecParams(banco().conn, texto.constData(), n, params.types(), params.values(), params.lengths(),
                                   params.formats(), 0);
        Linhas = PQntuples(r);
        size_t bytes = 0;
        for (int i = 0; i < Linhas; ++i)
            for (int c = 0; c < PQnfields(r); ++c)
                bytes += size_t(PQgetlength(r, i, c));
        benchmark::DoNotOptimize(bytes);
        PQclear(r);
        PQclear(PQexec(banco().conn, "COMMIT"));
    });
}

// A search's statement and values as libpq takes them.
struct NaLibpq {
    explicit NaLibpq(const Declaracao& d)
        : ponteiros(Ponteiros(d)), params(ponteiros), texto(parseSqlParameters(d.texto).text.toUtf8())
    {
    }
    static std::vector<const TParam*> Ponteiros(const Declaracao& d)
    {
        std::vector<const TParam*> p;
        for (const TParam& v : d.valores)
            p.push_back(&v);
        return p;
    }
    double Tempo(int& Linhas) const { return SemJitNaLibpq(texto, params, int(ponteiros.size()), Linhas); }
    std::vector<const TParam*> ponteiros;
    PgBoundParams params;
    QByteArray texto;
};

// The rows of the "Vencidos" search with the same joins, and the host's
// amount functions called once per row, nothing aggregated: $1 is the
// list's date, $2 its user.
const char* const kSelectSimples =
    "SELECT T.*, I.MASCARA, I.CIFRA, I.DESCRICAO, E.CODIGO_ESPECIE, E.DESCRICAO, F.RAZAO_SOCIAL, F.CGC, F.NOME_FANTASIA,"
    "  CLI.RAZAO_SOCIAL, CLI.CGC, FAV.RAZAO_SOCIAL, EMP.RAZAO_SOCIAL, LOC.RAZAO_SOCIAL, B.NOME, CCE.CNPJ_CPF, BF.NOME,"
    "  ZORVA_FIN.VALOR_INDICE(T.CODIGO_INDICE, CAST($1 AS DATE)),"
    "  ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, CAST($1 AS DATE), T.CODIGO_INDICE),"
    "  ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, CAST($1 AS DATE)),"
    "  ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, CAST($1 AS DATE))"
    "  FROM ZORVA_FIN.TITULO_PAGAR T"
    "  JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE"
    "  JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"
    "  JOIN ZORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA"
    "  JOIN ZORVA_FIS.EMPRESA LOC ON LOC.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL"
    "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
    "  LEFT JOIN ZORVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE"
    "  LEFT JOIN ZORVA_MAT.FORNECEDOR FAV ON FAV.CODIGO_FORNECEDOR = T.CODIGO_FAVORECIDO"
    "  LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO"
    "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE ON CCE.ID_CONTA_CORRENTE_ENTIDADE = T.ID_CONTA_CORRENTE_ENTIDADE"
    "  LEFT JOIN ZORVA_FIN.BANCO BF ON BF.CODIGO_BANCO = COALESCE(CCE.CODIGO_BANCO, FAV.CODIGO_BANCO)"
    " WHERE T.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS EP)"
    "   AND T.CODIGO_EMPRESA_LOCAL IN (SELECT EP.CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS EP)"
    "   AND T.DATA_BAIXA IS NULL"
    "   AND T.DATA_VENCIMENTO < CAST($1 AS DATE)"
    "   AND EXISTS (SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO EU"
    "     WHERE EU.ID_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO AND EU.USUARIO = $2)"
    " ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR";

// The list's search at 50,000 rows, each timed in turn with its statement
// through libpq and with the plain SELECT (the time reported is the list's);
// beside them the list's own memory on the first search, the process's first
// of that size (memory a larger search gave back would be taken again
// unseen).
void ListaDe50Mil(benchmark::State& state)
{
    Biblioteca biblioteca;
    // Shown, so that the grid paints what the clerk would see.
    TF_Titulo_Pagar* f = lista(state);
    if (!f)
        return;
    f->Show();
    Marca(f, Pesquisa::Vencidos);
    // The statement and values of the first search.
    std::optional<Declaracao> d;
    std::optional<NaLibpq> declaracao;
    TParam pHoje(QStringLiteral("HOJE"), TFieldType::String), pUsuario(QStringLiteral("USUARIO"), TFieldType::String);
    std::optional<PgBoundParams> simples;
    using Relogio = std::chrono::steady_clock;
    int linhas = 0, naLibpq = 0, nasSimples = 0;
    double lista = 0, libpq = 0, select = 0, memoria = 0;
    for (auto _ : state) {
        f->Q_TituloPagar->Close();
        bench_tetos::ZeraPico();
        const double antes = bench_tetos::MemoriaMB("VmRSS:");
        const auto inicio = Relogio::now();
        f->B_PesquisaClick(nullptr);
        QApplication::processEvents();
        linhas = f->DBGrid1->model()->rowCount();
        const double s = std::chrono::duration<double>(Relogio::now() - inicio).count();
        if (!d) {
            memoria = bench_tetos::MemoriaMB("VmRSS:") - antes;
            d = DeclaracaoDe(f);
            declaracao.emplace(*d);
            for (const TParam& p : d->valores) {
                if (p.Name() == u"HOJE")
                    pHoje.SetValue(VarToDateTime(p.Value()).date().toString(Qt::ISODate));
                else if (p.Name() == u"USUARIO")
                    pUsuario.SetValue(VarToStr(p.Value()));
            }
            simples.emplace(std::vector<const TParam*>{&pHoje, &pUsuario});
        }
        state.SetIterationTime(s);
        lista += s;
        libpq += declaracao->Tempo(naLibpq);
        select += SemJitNaLibpq(kSelectSimples, *simples, 2, nasSimples);
    }
    // The sample's own overdue titles come with the benchmark's.
    if (linhas < Vencidos || linhas != naLibpq || linhas != nasSimples)
        state.SkipWithError(("the search did not list the overdue titles: " + std::to_string(linhas) + " listed, " +
                             std::to_string(naLibpq) + " by its statement, " + std::to_string(nasSimples) + " by the plain SELECT")
                                .c_str());
    const double vezes = double(state.iterations());
    state.counters["linhas"] = linhas;
    state.counters["s da declaracao na libpq"] = libpq / vezes;
    state.counters["x da declaracao na libpq"] = lista / libpq;
    state.counters["s do select simples"] = select / vezes;
    state.counters["declaracao x select simples"] = libpq / select;
    state.counters["memoria da lista MB"] = memoria;
    state.counters["KB por linha"] = memoria * 1024 / double(linhas);
    f->Free();
}

// The default search's statement and values through libpq alone, as the
// list sends it: its parameters bound as the data layer binds them.
void DeclaracaoNaLibpq(benchmark::State& state)
{
    Biblioteca biblioteca;
    const std::optional<Declaracao> d = DeclaracaoDaPesquisa(state);
    if (!d)
        return;
    const NaLibpq declaracao(*d);
    int linhas = 0;
    for (auto _ : state)
        declaracao.Tempo(linhas);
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

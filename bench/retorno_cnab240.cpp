// Reading a Banco do Brasil CNAB 240 return into the return screen, at
// 100,000 and at 1,000,000 lines: every detail looked up in the database
// (with the first reading and the peak memory), and the same reading with the
// lookups answered from memory; and "Processa Retorno" on the rows of a
// return of 10,000 and of 100,000 lines. Each timed in turn with its ceiling.
//
// The database: ZORVA_DB (a connection string to a database with the schema),
// or a private cluster started under the build folder for the run.
#include "platform/db/Database.h"
#include "returns/LeitorRetorno.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/ProcessarRetornoHost.h>
#include <zorva/TF_Processar_Retorno.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RetornoDeBenchmark.h"
#include "Tetos.h"

namespace {

// The sizes read (the database holds the items of the largest).
constexpr int Menor = 100'000;
constexpr int Maior = 1'000'000;
using bench_retorno::Detalhes;
using bench_retorno::EscreveArquivo;

PGconn* g_conn = nullptr;
QString g_cluster;

bool exec(const std::string& sql)
{
    PGresult* r = PQexec(g_conn, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

bool conecta()
{
    std::string conninfo;
    if (const char* db = std::getenv("ZORVA_DB"); db && *db) {
        conninfo = db;
    } else {
        g_cluster = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        g_cluster = QFileInfo(g_cluster).absolutePath() + QStringLiteral("/benchpg");
        const QString script = QStringLiteral(ZORVA_SOURCE_DIR "/db/cluster.sh");
        const std::string start = "\"" + script.toStdString() + "\" start \"" + g_cluster.toStdString() + "\" --volatile";
        const std::string tmpl = "\"" + script.toStdString() + "\" template \"" + g_cluster.toStdString()
                                 + "\" zorva_bench >/dev/null";
        if (std::system(start.c_str()) != 0 || std::system(tmpl.c_str()) != 0)
            return false;
        conninfo = "host=" + g_cluster.toStdString() + " dbname=zorva_bench user=postgres";
    }
    g_conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(g_conn) != CONNECTION_OK) {
        std::fprintf(stderr, "%s\n", PQerrorMessage(g_conn));
        return false;
    }
    for (const std::string& sql : bench_retorno::Itens(Detalhes(Maior)))
        if (!exec(sql))
            return false;
    return true;
}

// What a reading without the database is answered, made before the readings
// as a server has its rows before it is asked: the title and payment part of
// item n at n, as texts one after another in one buffer.
struct RespostasEmMemoria {
    struct Resposta {
        std::uint32_t inicio = 0;
        std::uint8_t titulo = 0, parte = 0;  // lengths: the title, then the part
    };
    std::string textos;
    std::vector<Resposta> de;
};
RespostasEmMemoria Respostas(int detalhes)
{
    RespostasEmMemoria r;
    r.de.resize(size_t(detalhes) + 1);
    for (int n = 1; n <= detalhes; ++n) {
        const std::string titulo = std::to_string(500000 + n), parte = std::to_string(900000 + n);
        r.de[size_t(n)] = {std::uint32_t(r.textos.size()), std::uint8_t(titulo.size()), std::uint8_t(parte.size())};
        r.textos += titulo + parte;
    }
    return r;
}

// The ceiling of a reading, as a plain C++ reader would do it: the file read
// into one buffer and sliced into views of it, a record per detail (the
// columns the reader writes) in a vector reserved for the lines, and the same
// block lookups sent bare through libpq (their answers read in place), or
// answered from memory.
class TetoDaLeitura {
public:
    TetoDaLeitura(const QString& caminho, const RespostasEmMemoria* emMemoria)
        : caminho_(caminho.toStdString()), emMemoria_(emMemoria)
    {
    }
    // Seconds of one reading; its peak memory in memoriaMB.
    double Le()
    {
        double segundos = 0;
        memoriaMB = bench_tetos::PicoMB([&] { segundos = bench_tetos::Tempo([&] { le(); }); });
        return segundos;
    }
    double memoriaMB = 0;

private:
    struct Registro {
        std::string_view fornecedor, banco, agencia, digitoAgencia, conta, digitoConta, numero, vencimento, pagamento,
            ocorrencias, titulo, modalidade;
        long long item = 0, valor = 0;
    };
    static long long numero(std::string_view v)
    {
        long long n = 0;
        std::from_chars(v.data(), v.data() + v.size(), n);
        return n;
    }
    void le()
    {
        FILE* f = std::fopen(caminho_.c_str(), "rb");
        if (!f)
            return;
        std::fseek(f, 0, SEEK_END);
        std::string dados(size_t(std::ftell(f)), '\0');
        std::fseek(f, 0, SEEK_SET);
        dados.resize(std::fread(dados.data(), 1, dados.size(), f));
        std::fclose(f);
        std::vector<Registro> registros;
        registros.reserve(dados.size() / 240 + 1);
        const char* p = dados.data();
        const char* fim = p + dados.size();
        while (p < fim) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(fim - p)));
            const char* l = p;
            p = eol ? eol + 1 : fim;
            if (p - l < 240 || l[7] != '3' || l[13] != 'A')
                continue;
            auto campo = [&](int i, int f) { return std::string_view(l + i - 1, size_t(f - i + 1)); };
            Registro& r = registros.emplace_back();
            r.fornecedor = campo(44, 73);
            r.banco = campo(21, 23);
            r.agencia = campo(24, 28);
            r.digitoAgencia = campo(29, 29);
            r.conta = campo(30, 41);
            r.digitoConta = campo(42, 42);
            r.numero = campo(74, 93);
            r.vencimento = campo(94, 101);
            r.pagamento = campo(155, 162);
            r.ocorrencias = campo(231, 240);
            r.item = numero(r.numero);
            r.valor = numero(campo(163, 177));
        }
        // The reader's blocks of 5,000 numbers, each among the titles and
        // among the transfers: by the range of its numbers when they lie
        // close together, as the reader asks, else by their list.
        std::unordered_map<long long, std::pair<std::string_view, std::string_view>> achados;
        achados.reserve(registros.size());
        std::vector<PGresult*> respostas;
        std::string chaves, de, ate;
        auto busca = [&](const char* porFaixa, const char* porLista, bool faixa) {
            const char* valores[] = {faixa ? de.c_str() : chaves.c_str(), ate.c_str()};
            PGresult* res = PQexecParams(g_conn, faixa ? porFaixa : porLista, faixa ? 2 : 1, nullptr, valores,
                                         nullptr, nullptr, 0);
            respostas.push_back(res);
            return res;
        };
        for (size_t i = 0; i < registros.size() && !emMemoria_; i += 5000) {
            const size_t fim = std::min(registros.size(), i + 5000);
            chaves = "{";
            long long menor = registros[i].item, maior = menor;
            for (size_t j = i; j < fim; ++j) {
                if (j > i)
                    chaves += ',';
                chaves += registros[j].numero;
                menor = std::min(menor, registros[j].item);
                maior = std::max(maior, registros[j].item);
            }
            chaves += '}';
            const bool faixa = maior - menor < 2 * (long long)(fim - i);
            de = std::to_string(menor);
            ate = std::to_string(maior);
            // Settled items come too (a bare number's kind is told among
            // them), with each item's batch.
            PGresult* res = busca("select sequencial_item_pagamento, sequencial_titulo_pagar, id_titulo_pagar_modalidade,"
                                  " null, sequencial_pagamento, retorno is not distinct from 'O'"
                                  " from zorva_fin.item_pagamento_eletronico"
                                  " where sequencial_item_pagamento between cast($1 as numeric) and cast($2 as numeric)",
                                  "select sequencial_item_pagamento, sequencial_titulo_pagar, id_titulo_pagar_modalidade,"
                                  " null, sequencial_pagamento, retorno is not distinct from 'O'"
                                  " from zorva_fin.item_pagamento_eletronico"
                                  " where sequencial_item_pagamento = any (cast($1 as numeric[]))",
                                  faixa);
            for (int k = 0; k < PQntuples(res); ++k)
                if (*PQgetvalue(res, k, 5) != 't')
                    achados.emplace(numero(PQgetvalue(res, k, 0)),
                                    std::pair{std::string_view(PQgetvalue(res, k, 1), size_t(PQgetlength(res, k, 1))),
                                              std::string_view(PQgetvalue(res, k, 2), size_t(PQgetlength(res, k, 2)))});
            // None is open among the transfers.
            busca("select id_item_pagamento_transf, id_item_pagamento_transf, 0, valor, sequencial_pagamento,"
                  " retorno is not distinct from 'O'"
                  " from zorva_fin.item_pagamento_transferencia"
                  " where id_item_pagamento_transf between cast($1 as numeric) and cast($2 as numeric)",
                  "select id_item_pagamento_transf, id_item_pagamento_transf, 0, valor, sequencial_pagamento,"
                  " retorno is not distinct from 'O'"
                  " from zorva_fin.item_pagamento_transferencia"
                  " where id_item_pagamento_transf = any (cast($1 as numeric[]))",
                  faixa);
        }
        if (emMemoria_)
            for (const Registro& r : registros)
                if (r.item % 10 != 0 && r.item > 0 && size_t(r.item) < emMemoria_->de.size()) {
                    const RespostasEmMemoria::Resposta& a = emMemoria_->de[size_t(r.item)];
                    const char* t = emMemoria_->textos.data() + a.inicio;
                    achados.emplace(r.item, std::pair{std::string_view(t, a.titulo), std::string_view(t + a.titulo, a.parte)});
                }
        for (Registro& r : registros)
            if (const auto a = achados.find(r.item); a != achados.end()) {
                r.titulo = a->second.first;
                r.modalidade = a->second.second;
            }
        benchmark::DoNotOptimize(registros.data());
        for (PGresult* res : respostas)
            PQclear(res);
    }
    std::string caminho_;
    const RespostasEmMemoria* emMemoria_;
};

// The process's first reading, cold: its seconds and its measure.
bool g_primeira = true;
double g_segundosPrimeira = 0;
const char* g_medidaDaPrimeira = nullptr;

// Each reading, then its ceiling, in turn: the reading's real time is the
// iteration's, with the first reading of the process (cold), the peak memory
// the readings took beside the ceiling's, and what the grid holds after. The
// larger file's reading is weighed against readings of the smaller one timed
// in turn with it: this machine runs the same work at speeds that differ by
// half from one minute to the next, and the two rows are minutes apart. Each
// reading follows its own file's ceiling, as in the smaller file's row (a
// ceiling leaves its memory to be taken again): the larger file's ceiling and
// reading, then the smaller's. The smaller file is read on a screen of its
// own whose grid is emptied after each reading, untimed, so that neither
// reading lets go of the other's rows. The smaller file's readings in turn
// find the memory of the smaller row's readings before them; the larger
// file's first reading is the first of its size, whose memory the kernel
// clears page by page, so it is timed apart, before the others (with its
// ratio to the process's first reading when that one was the smaller
// file's), and the ratio in turn is of the readings after it.
void Leituras(benchmark::State& state, const char* Medida, const RespostasEmMemoria* emMemoria)
{
    const int linhas = int(state.range(0));
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("RETORNO.RET"));
    const QString menor = dir.filePath(QStringLiteral("MENOR.RET"));
    const bool comMenor = linhas > Menor;
    if (!EscreveArquivo(caminho, linhas) || (comMenor && !EscreveArquivo(menor, Menor))) {
        state.SkipWithError("cannot write the file");
        return;
    }
    TetoDaLeitura teto(caminho, emMemoria), tetoMenor(menor, emMemoria);
    double segundos = 0, segundosTeto = 0, segundosMenor = 0, primeira = -1, picoMB = 0, picoTetoMB = 0, gradeMB = 0;
    {
        TF_Processar_Retorno tela, telaMenor;
        tela.Edit2->setText(caminho);
        telaMenor.Edit2->setText(menor);
        bench_tetos::ZeraPico();
        const double antes = bench_tetos::MemoriaMB("VmRSS:");
        if (comMenor) {
            teto.Le();
            bench_tetos::ZeraPico();
            primeira = bench_tetos::Tempo([&] { ProcessarRetornoBrasil(tela); });
            picoMB = bench_tetos::MemoriaMB("VmHWM:") - antes;
            g_primeira = false;
        }
        for (auto _ : state) {
            if (comMenor) {
                segundosTeto += teto.Le();
                picoTetoMB = std::max(picoTetoMB, teto.memoriaMB);
            }
            bench_tetos::ZeraPico();
            const double s = bench_tetos::Tempo([&] { ProcessarRetornoBrasil(tela); });
            picoMB = std::max(picoMB, bench_tetos::MemoriaMB("VmHWM:") - antes);
            state.SetIterationTime(s);
            if (primeira < 0 && std::exchange(g_primeira, false)) {
                g_segundosPrimeira = primeira = s;
                g_medidaDaPrimeira = Medida;
            }
            segundos += s;
            benchmark::DoNotOptimize(tela.Q_Retorno->RecordCount());
            if (comMenor) {
                tetoMenor.Le();
                segundosMenor += bench_tetos::Tempo([&] { ProcessarRetornoBrasil(telaMenor); });
                telaMenor.Q_Retorno->Close();
            } else {
                segundosTeto += teto.Le();
                picoTetoMB = std::max(picoTetoMB, teto.memoriaMB);
            }
        }
        if (tela.Q_Retorno->RecordCount() != Detalhes(linhas) - Detalhes(linhas) / 10)
            state.SkipWithError("unexpected row count");
        // What the grid's rows hold once the reading is over.
        bench_tetos::ZeraPico();
        gradeMB = bench_tetos::MemoriaMB("VmRSS:") - antes;
    }
    const double media = segundos / double(state.iterations());
    const double mediaTeto = segundosTeto / double(state.iterations());
    bench_tetos::Reporta(state, "linhas", double(linhas) / media, double(linhas) / mediaTeto);
    if (comMenor) {
        const double mediaMenor = segundosMenor / double(state.iterations());
        state.counters["s do menor no revezamento"] = mediaMenor;
        state.counters["x do menor"] = mediaMenor > 0 ? media / mediaMenor : 0;
    } else {
        bench_tetos::ReportaEscala(state, Medida, media);
    }
    state.counters["s por leitura"] = media;
    state.counters["teto s"] = mediaTeto;
    if (primeira >= 0)
        state.counters["s da primeira leitura"] = primeira;
    if (comMenor && g_medidaDaPrimeira && std::strcmp(g_medidaDaPrimeira, Medida) == 0)
        state.counters["x da primeira do processo"] = primeira / g_segundosPrimeira;
    state.counters["memoria MB"] = picoMB;
    state.counters["memoria da grade MB"] = gradeMB;
    state.counters["teto memoria MB"] = picoTetoMB;
}

void LeituraCnab240(benchmark::State& state)
{
    if (!g_conn) {
        state.SkipWithError("no database");
        return;
    }
    TDatabase db;
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.SetHandle(g_conn);
    Leituras(state, "LeituraCnab240", nullptr);
    db.SetHandle(nullptr);
}
BENCHMARK(LeituraCnab240)->ArgName("linhas")->Arg(Menor)->Arg(Maior)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The reading with its lookups answered from memory, as the database would
// (every tenth item settled): the parse alone, beside the plain slicing of
// the same fields.
void LeituraSemBanco(benchmark::State& state)
{
    const int detalhes = Detalhes(int(state.range(0)));
    // The reader asks in blocks of 5,000 numbers in the file's order (by the
    // block's first number; another block is answered when asked).
    const RespostasEmMemoria emMemoria = Respostas(detalhes);
    // Every item of batch 1; every tenth settled.
    auto responde = [&](const QStringList& bloco) {
        retorno::LinhasAchadas linhas{6, {}};
        for (const QString& k : bloco) {
            const qlonglong n = k.toLongLong();
            linhas.valores.insert(linhas.valores.end(),
                                  {QString::number(n), QString::number(500000 + n), QString::number(900000 + n),
                                   Variant(), QStringLiteral("1"), n % 10 == 0 ? QStringLiteral("t") : QStringLiteral("f")});
        }
        return linhas;
    };
    QHash<QString, std::pair<QStringList, retorno::LinhasAchadas>> respostas;
    for (int i = 1; i <= detalhes; i += 5000) {
        QStringList bloco;
        for (int n = i; n < std::min(i + 5000, detalhes + 1); ++n)
            bloco << QString::number(n);
        respostas.insert(bloco.first(), {bloco, responde(bloco)});
    }
    const retorno::BuscaDeBloco antes =
        retorno::DefineBuscaDeBloco([&](const QString& sql, const QStringList& bloco) {
            // The file's bare numbers are also looked for among the transfers: there is none.
            if (sql.contains(QStringLiteral("item_pagamento_transferencia")))
                return retorno::LinhasAchadas{6, {}};
            // Batch 1, sent through Banco do Brasil from the file's account.
            if (sql.contains(QStringLiteral("v_lote_retorno")))
                return retorno::LinhasAchadas{7, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1234"),
                                                  QStringLiteral("56789"), Variant(), QStringLiteral("t"), Variant()}};
            const auto r = bloco.isEmpty() ? respostas.cend() : respostas.constFind(bloco.first());
            return r != respostas.cend() && r->first == bloco ? r->second : responde(bloco);
        });
    Leituras(state, "LeituraSemBanco", &emMemoria);
    retorno::DefineBuscaDeBloco(antes);
}
BENCHMARK(LeituraSemBanco)->ArgName("linhas")->Arg(Menor)->Arg(Maior)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A plain set-based form of the settlement's marking of title items, the
// ceiling of how well its statement is written: the same work (the part,
// the re-mark of a refused item, a batch sent or whose run was interrupted
// after its file was written, the bank, the transfer check), an UPDATE that
// joins the items on their number and keeps every other condition as a
// plain filter.
const char* const kMarcaPlana =
    "update zorva_fin.item_pagamento_eletronico i\n"
    "   set retorno = $5, data_retorno = v.data\n"
    "  from unnest(cast($1 as numeric[]), cast($2 as numeric[]), cast($3 as date[]), cast($4 as boolean[]))\n"
    "       as v (numero, parcela, data, so_sem_outro)\n"
    " where i.sequencial_item_pagamento = v.numero\n"
    "   and i.sequencial_pagamento in (select l.sequencial_pagamento from zorva_fin.v_lote_retorno l\n"
    "                                   where (l.enviado or l.arquivo_interrompido is not null)\n"
    "                                     and (cast($6 as numeric) is null or l.codigo_banco = cast($6 as numeric)))\n"
    "   and coalesce(i.id_titulo_pagar_modalidade, 0) = v.parcela\n"
    "   and (i.retorno is null or (i.retorno <> 'O' and i.retorno <> $5))\n"
    "   and (not v.so_sem_outro\n"
    "        or v.numero not in (select t.id_item_pagamento_transf from zorva_fin.item_pagamento_transferencia t\n"
    "                             where t.retorno <> 'O' or t.retorno is null))";

// The settlement's statements sent bare through libpq, their arrays made
// before: one transaction, the rows locked, the payments settled and the
// refusals marked; with marca, the marking by that statement instead.
double TetoDaBaixa(const retorno_host::ItensDoRetorno& itens, const char* marca = retorno_host::kMarcaTitulos)
{
    using namespace retorno_host;
    auto envia = [](const char* sql, std::initializer_list<std::string> valores) {
        std::vector<const char*> v;
        for (const std::string& t : valores)
            v.push_back(t.c_str());
        PGresult* r = PQexecParams(g_conn, sql, int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
        PQclear(r);
    };
    const ItensDeUmTipo &o = itens.titulos, &r = itens.titulosRejeitados;
    const std::string travados = ItensDeUmTipo::Numeros({&o, &r}).toStdString();
    const std::string numeros = o.Numeros().toStdString(), parcelas = o.Parcelas().toStdString(),
                      datas = o.Datas().toStdString(), so = o.SoSemOutro().toStdString();
    const std::string numerosR = r.Numeros().toStdString(), parcelasR = r.Parcelas().toStdString(),
                      datasR = r.Datas().toStdString(), soR = r.SoSemOutro().toStdString();
    return bench_tetos::Tempo([&] {
        envia("begin", {});
        envia(kTravaTitulos, {travados});
        envia(marca, {numeros, parcelas, datas, so, "O", "1"});
        envia(marca, {numerosR, parcelasR, datasR, soR, "R", "1"});
        envia("commit", {});
    });
}

// "Processa Retorno" on the rows of a return read before (untimed), beside
// its statements sent bare and beside the plain set-based ceiling, the three
// timed in turn; the items are opened again before each.
void LiquidacaoCnab240(benchmark::State& state)
{
    if (!g_conn) {
        state.SkipWithError("no database");
        return;
    }
    const int linhas = int(state.range(0));
    TDatabase db;
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.SetHandle(g_conn);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("RETORNO.RET"));
    if (!EscreveArquivo(caminho, linhas)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    TF_Processar_Retorno tela;
    tela.Edit2->setText(caminho);
    ProcessarRetornoBrasil(tela);
    tela.MostraLeitura(QStringLiteral("brasil"));
    const retorno_host::ItensDoRetorno itens = retorno_host::ItensDaTela(tela);
    const std::string reabre = "update zorva_fin.item_pagamento_eletronico"
                               " set retorno = case when sequencial_item_pagamento % 10 = 0 then 'O' end,"
                               " data_retorno = null where sequencial_item_pagamento <= "
                               + std::to_string(Detalhes(linhas)) + " and retorno is distinct from"
                               " case when sequencial_item_pagamento % 10 = 0 then 'O' end";
    double segundos = 0, segundosTeto = 0, segundosPlano = 0;
    retorno_host::ResultadoBaixa r;
    for (auto _ : state) {
        exec(reabre);
        const double s = bench_tetos::Tempo([&] { r = BaixaRetorno(tela); });
        state.SetIterationTime(s);
        segundos += s;
        exec(reabre);
        segundosTeto += TetoDaBaixa(itens);
        exec(reabre);
        segundosPlano += TetoDaBaixa(itens, kMarcaPlana);
    }
    exec(reabre);
    db.SetHandle(nullptr);
    const double media = segundos / double(state.iterations());
    const double mediaTeto = segundosTeto / double(state.iterations());
    bench_tetos::Reporta(state, "linhas", double(linhas) / media, double(linhas) / mediaTeto);
    state.counters["s por baixa"] = media;
    state.counters["teto s"] = mediaTeto;
    state.counters["x do teto"] = mediaTeto > 0 ? media / mediaTeto : 0;
    const double mediaPlano = segundosPlano / double(state.iterations());
    state.counters["teto plano s"] = mediaPlano;
    state.counters["x do teto plano"] = mediaPlano > 0 ? media / mediaPlano : 0;
    state.counters["liquidados"] = r.liquidados;
    state.counters["rejeitados"] = r.rejeitados;
}
BENCHMARK(LiquidacaoCnab240)->ArgName("linhas")->Arg(10'000)->Arg(Menor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!conecta())
        std::fprintf(stderr, "retorno_cnab240: no database; the benchmark is skipped\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_conn)
        PQfinish(g_conn);
    if (!g_cluster.isEmpty())
        std::system(("\"" ZORVA_SOURCE_DIR "/db/cluster.sh\" stop \"" + g_cluster.toStdString() + "\"").c_str());
    return 0;
}

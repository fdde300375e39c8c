#pragma once
// The whole remittance run (reload, validation, file, checks, recording) of a
// batch against a private database, for the writers' benchmarks, and the
// program's start they share.
#include "framework/DigitosVerificadores.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/ExecucaoRemessa.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "Tetos.h"

#include <algorithm>
#include <chrono>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "BancoDeBenchmark.h"

namespace bench {

// The run's SQL sent bare through libpq, as its ceiling: the items query of
// the batch, the validation data of all its titles in one query, and the
// lotes. Each call of Tempo sends them once and gives its seconds of real
// time. The ceiling is strict: it leaves out the run's own statements (the
// claim of the batch and its parts, the batch header, the check of what is
// already with the bank), about a fifth of it.
//
// TempoSemJanela sends the same with the items query as the run sends it: the
// batch's count and total from one grouped query, then the items with them as
// constants in place of the window that adds them up over every row.
class SqlNuDaExecucao {
public:
    SqlNuDaExecucao(PGconn* conn, qint64 Lote);
    double Tempo()
    {
        return bench_tetos::Tempo([&] {
            exec(itens_, {lote_, dataPagamento_});
            exec(validacao_, {titulos_});
            exec(lotes_, {lote_});
        });
    }
    double TempoSemJanela()
    {
        return bench_tetos::Tempo([&] {
            exec(grupos_, {lote_});
            exec(itensSemJanela_, {lote_, dataPagamento_});
            exec(validacao_, {titulos_});
            exec(lotes_, {lote_});
        });
    }

private:
    void exec(const QByteArray& sql, const std::vector<QByteArray>& valores)
    {
        std::vector<const char*> p;
        for (const QByteArray& v : valores)
            p.push_back(v.constData());
        PQclear(PQexecParams(conn_, sql.constData(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0));
    }
    PGconn* conn_;
    QByteArray lote_, dataPagamento_, titulos_, itens_, validacao_, lotes_, grupos_, itensSemJanela_;
};

inline SqlNuDaExecucao::SqlNuDaExecucao(PGconn* conn, qint64 Lote) : conn_(conn)
{
    const QByteArray lote = QByteArray::number(Lote);
    PGresult* d = PQexecParams(conn, "SELECT to_char(data_pagamento, 'YYYY-MM-DD HH24:MI:SS') FROM zorva_fin.pagamento_eletronico"
                                     " WHERE sequencial_pagamento = $1",
                               1, nullptr, std::vector<const char*>{lote.constData()}.data(), nullptr, nullptr, 0);
    const QByteArray DataPagamento = PQntuples(d) == 1 ? QByteArray(PQgetvalue(d, 0, 0)) : QByteArray();
    PQclear(d);
    QString itens = QString::fromUtf8(host_sql::Arquivo);
    itens.replace(QStringLiteral(":SEQUENCIAL_PAGAMENTO"), QStringLiteral("$1"));
    itens.replace(QStringLiteral(":DATA_PAGAMENTO"), QStringLiteral("$2"));
    QString lotes = QString::fromUtf8(host_sql::Lote);
    lotes.replace(QStringLiteral(":SEQUENCIAL_PAGAMENTO"), QStringLiteral("$1"));
    const QString chaves = QStringLiteral(
        "SELECT '{' || string_agg(CAST(sequencial_titulo_pagar AS text), ',') || '}'"
        "  FROM zorva_fin.item_pagamento_eletronico WHERE sequencial_pagamento = $1");
    PGresult* r = PQexecParams(conn, chaves.toUtf8().constData(), 1, nullptr, std::vector<const char*>{lote.constData()}.data(),
                               nullptr, nullptr, 0);
    const QByteArray titulos = PQntuples(r) == 1 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray("{}");
    PQclear(r);
    const QString validacao = QStringLiteral(
        "SELECT sequencial_titulo_pagar, codigo_fornecedor FROM zorva_fin.titulo_pagar"
        " WHERE sequencial_titulo_pagar = ANY (CAST($1 AS numeric[])) AND data_baixa IS NOT NULL");
    lote_ = lote;
    dataPagamento_ = DataPagamento;
    titulos_ = titulos;
    itens_ = itens.toUtf8();
    validacao_ = validacao.toUtf8();
    lotes_ = lotes.toUtf8();

    QString grupos = TExecucaoRemessa::ContagemDosItens();
    grupos.replace(QStringLiteral(":SEQUENCIAL_PAGAMENTO"), QStringLiteral("$1"));
    grupos_ = grupos.toUtf8();
    const char* v[1] = {lote_.constData()};
    PGresult* g = PQexecParams(conn, grupos_.constData(), 1, nullptr, v, nullptr, nullptr, 0);
    const int total = PQntuples(g) - 1;
    const QString quantos = total >= 0 ? QString::fromUtf8(PQgetvalue(g, total, 3)) : QStringLiteral("0");
    const QString soma = total >= 0 && !PQgetisnull(g, total, 4) ? QString::fromUtf8(PQgetvalue(g, total, 4)) : QString();
    PQclear(g);
    QString constantes = TExecucaoRemessa::ItensComTotais(QString::fromUtf8(host_sql::Arquivo), quantos, soma);
    constantes.replace(QStringLiteral(":SEQUENCIAL_PAGAMENTO"), QStringLiteral("$1"));
    constantes.replace(QStringLiteral(":DATA_PAGAMENTO"), QStringLiteral("$2"));
    itensSemJanela_ = constantes.toUtf8();
}

// Runs of batch Lote, paid from account Conta, against the benchmark's
// database, each in a transaction rolled back afterwards, its file written
// into a folder of its own and removed after it.
class ExecucoesNoBanco {
public:
    ExecucoesNoBanco(BancoDeBenchmark& banco, qint64 Lote, qint64 Conta) : banco_(banco), lote_(Lote), conta_(Conta)
    {
        biblioteca_.SetDatabaseName(QStringLiteral("Data_Base"));
        biblioteca_.SetAllowOwnConnection(false);
        biblioteca_.SetHandle(banco.conn);
        host_.SetAllowOwnConnection(false);
        host_.SetHandle(banco.conn);
    }
    ~ExecucoesNoBanco()
    {
        biblioteca_.SetHandle(nullptr);
        host_.SetHandle(nullptr);
    }

    struct Execucao {
        double segundos = 0;
        QString parou;          // what a run that stopped said (its messages, its error, its log), else empty
        qint64 registros = 0;   // of its file
        QStringList arquivos;   // left in the folder
        double memoriaMB = 0;   // its own peak, beyond what the process held before it
    };
    // One run, timed alone: the state's timing is paused around it.
    Execucao Executa(benchmark::State& state, TEscritorRemessa& escritor)
    {
        state.PauseTiming();
        banco_.exec("BEGIN");
        banco_.exec("UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '" +
                    dir_.path().toStdString() + "/'");
        TF_Enviar_Pagamento_Banco envio(&host_);
        TF_Enviar_Pagamento_Banco_Senha senha;
        envio.Q_Pagamento->Open();
        envio.Q_Pagamento->Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(lote_));
        envio.Q_Parametro->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetAsInteger(conta_);
        envio.Q_Parametro->Open();
        TServicosRemessa servicos = ServicosRemessaPadrao();
        servicos.Agora = [] { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); };
        bench_tetos::ZeraPico();
        const double antes = bench_tetos::MemoriaMB("VmRSS:");
        state.ResumeTiming();

        // A run that stops (its log, a message) says so, instead of ending
        // the program.
        Execucao e;
        e.segundos = bench_tetos::Tempo([&] {
            try {
                TExecucaoRemessa(envio, senha, escritor, servicos).Executa();
            } catch (const std::exception& x) {
                e.parou = dialogos_.messages().join(u" | ") + QStringLiteral(" | ") + QString::fromUtf8(x.what());
            }
        });

        state.PauseTiming();
        e.memoriaMB = bench_tetos::MemoriaMB("VmHWM:") - antes;
        if (!e.parou.isEmpty()) {
            PGresult* log = PQexec(banco_.conn, "SELECT observacao, count(*) FROM zorva_fin.log_remessa_pagfor"
                                                " GROUP BY observacao ORDER BY 2 DESC LIMIT 3");
            for (int i = 0; log && i < PQntuples(log); ++i)
                e.parou += QStringLiteral(" | log: %1 (%2)").arg(QString::fromUtf8(PQgetvalue(log, i, 0)),
                                                                 QString::fromUtf8(PQgetvalue(log, i, 1)));
            PQclear(log);
        }
        e.registros = senha.QtdeRegistrosRemessa;
        banco_.exec("ROLLBACK");
        // The rollback undid the recording that deletes the run's marker; the
        // log is written on a connection of its own.
        banco_.exec("DELETE FROM zorva_fin.remessa_pendente");
        banco_.exec("DELETE FROM zorva_fin.log_remessa_pagfor");
        e.arquivos = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : e.arquivos)
            QFile::remove(dir_.filePath(f));
        dialogos_.records.clear();
        state.ResumeTiming();
        return e;
    }

private:
    BancoDeBenchmark& banco_;
    const qint64 lote_, conta_;
    QTemporaryDir dir_;
    TDatabase biblioteca_, host_;
    ScriptedDialogs dialogos_;
};

// Batch Lote, paid from account Conta, run once per iteration and followed by
// its bare SQL, so that both are timed in turn; a run that stops, or a file of
// another number of records than Registros, fails the benchmark. Beside the
// rates, the runs' own peak memory.
inline void ExecutaLoteNoBanco(benchmark::State& state, BancoDeBenchmark& banco, qint64 Lote, qint64 Conta,
                               const std::function<std::unique_ptr<TEscritorRemessa>()>& NovoEscritor, qint64 Registros,
                               qint64 Itens)
{
    SqlNuDaExecucao sqlNu(banco.conn, Lote);
    ExecucoesNoBanco execucoes(banco, Lote, Conta);
    double segundos = 0, teto = 0, tetoSemJanela = 0, picoMB = 0;
    for (auto _ : state) {
        std::unique_ptr<TEscritorRemessa> escritor = NovoEscritor();
        const ExecucoesNoBanco::Execucao e = execucoes.Executa(state, *escritor);
        state.PauseTiming();
        segundos += e.segundos;
        if (!e.parou.isEmpty()) {
            state.SkipWithError(("the run stopped: " + e.parou.toStdString()).c_str());
            break;
        }
        if (e.registros != Registros)
            state.SkipWithError(("the file has " + std::to_string(e.registros) + " records, " +
                                 std::to_string(Registros) + " expected").c_str());
        picoMB = std::max(picoMB, e.memoriaMB);
        teto += sqlNu.Tempo();
        tetoSemJanela += sqlNu.TempoSemJanela();
        state.ResumeTiming();
    }
    const double vezes = double(state.iterations());
    bench_tetos::Reporta(state, "itens", vezes * double(Itens) / segundos, vezes * double(Itens) / teto);
    bench_tetos::ReportaEscala(state, "ExecucaoNoBanco", segundos / vezes);
    state.counters["s por execucao"] = segundos / vezes;
    state.counters["teto s"] = teto / vezes;
    state.counters["teto sem janela s"] = tetoSemJanela / vezes;
    state.counters["x do teto sem janela"] = tetoSemJanela > 0 ? segundos / tetoSemJanela : 0;
    state.counters["memoria MB"] = picoMB;
}

// Batch Lote, which the run must refuse: each run is to stop with Recusa in
// what it said, and no file left; its seconds per run.
inline void RecusaLoteNoBanco(benchmark::State& state, BancoDeBenchmark& banco, qint64 Lote, qint64 Conta,
                              const std::function<std::unique_ptr<TEscritorRemessa>()>& NovoEscritor, const QString& Recusa)
{
    ExecucoesNoBanco execucoes(banco, Lote, Conta);
    double segundos = 0;
    for (auto _ : state) {
        std::unique_ptr<TEscritorRemessa> escritor = NovoEscritor();
        const ExecucoesNoBanco::Execucao e = execucoes.Executa(state, *escritor);
        segundos += e.segundos;
        if (!e.parou.contains(Recusa) || !e.arquivos.isEmpty()) {
            state.SkipWithError(("the run did not refuse the batch as expected: " + e.parou.toStdString() + " / files: " +
                                 e.arquivos.join(u' ').toStdString()).c_str());
            break;
        }
    }
    state.counters["s por execucao"] = segundos / double(state.iterations());
}

// A private database that Prepara fills with a batch of as many items as the
// benchmark's argument says, then the run above on it; Registros gives the
// file's records for that many items.
inline void ExecutaLoteNoBanco(benchmark::State& state, const std::function<void(BancoDeBenchmark&, int Itens)>& Prepara,
                               qint64 Lote, qint64 Conta,
                               const std::function<std::unique_ptr<TEscritorRemessa>()>& NovoEscritor,
                               const std::function<qint64(qint64 Itens)>& Registros)
{
    const int itens = int(state.range(0));
    BancoDeBenchmark banco;
    if (!banco.conn) {
        state.SkipWithError("no database (set ZORVA_BENCH_DB or install PostgreSQL)");
        return;
    }
    Prepara(banco, itens);
    ExecutaLoteNoBanco(state, banco, Lote, Conta, NovoEscritor, Registros(itens), itens);
}

// The batch sizes a run is measured at, side by side.
inline void TamanhosDoLote(benchmark::internal::Benchmark* b)
{
    b->ArgName("itens")->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

// A boleto's bar code as the payment-method editor stores it: bank Banco,
// currency 9, due factor Fator, the value in centavos and the free field,
// with its general digit worked out by the check every writer applies.
inline QString CodigoDeBoleto(const QString& Banco, const QString& Fator, qint64 Centavos, const QString& CampoLivre)
{
    QString codigo = Banco + QStringLiteral("90") + Fator + QString::number(Centavos).rightJustified(10, u'0') + CampoLivre;
    codigo[4] = QChar(u'0' + DigitoCodigoBarras(codigo));
    return codigo;
}

// A table bench_boleto (g, codigo) with the bar code Codigo(g) of each item g
// of 1..Itens, for a batch whose boletos' values differ from item to item.
inline void CriaCodigosDeBoleto(BancoDeBenchmark& banco, int Itens, const std::function<QString(int g)>& Codigo)
{
    std::string valores;
    valores.reserve(size_t(Itens) * 60);
    for (int g = 1; g <= Itens; ++g)
        valores += (g > 1 ? ",(" : "(") + std::to_string(g) + ",'" + Codigo(g).toStdString() + "')";
    banco.exec("CREATE TABLE bench_boleto (g integer PRIMARY KEY, codigo varchar(44) NOT NULL)");
    banco.exec("INSERT INTO bench_boleto (g, codigo) VALUES " + valores);
}

// What a bank's CNAB 240 batch below differs in. Terceira: the method of the
// third that are DARFs elsewhere, for a bank that pays no DARF, paid into an
// account at BancoDaTerceira (the paying bank itself for a credit in own-bank
// account, "01"). CodigoBarras: the whole bar code stored on each boleto,
// for a bank that pays a boleto by it only. BoletosEmDoisServicos: every
// other boleto under service 20 instead of 98, so that a bank writing three
// records a boleto keeps each lote of 100,000 items within the 99,999 records
// a lote numbers (one lote more).
struct LoteCnab240 {
    std::string Terceira = "16";
    int BancoDaTerceira = 237;
    QString CodigoBarras;
    bool BoletosEmDoisServicos = false;
    // The first item's key less one (titles, parts and items alike): a
    // batch past 137,000 items starts clear of the sample's titles.
    qint64 PrimeiraChave = 100'000;
};

// The boletos' parts when no whole code is stored: Bradesco's (237) code due
// at factor 1033, of no read value, with its general digit.
inline const QString& CodigoDasPartesCnab240()
{
    static const QString codigo = CodigoDeBoleto(QStringLiteral("237"), QStringLiteral("1033"), 0,
                                                 QStringLiteral("3381090001234567800123450"));
    return codigo;
}

// A batch of Itens items (batch 900) paid through the sample account Conta:
// credits, boletos and DARFs in equal parts, for the CNAB 240 writers. Each
// boleto names the bank that issued it (237) and its parts give a code whose
// digit checks; where a whole code is stored, the parts are that code's.
inline void CriaLoteCnab240(BancoDeBenchmark& banco, int Conta, int Itens, const LoteCnab240& Lote = {})
{
    const QString& codigo = Lote.CodigoBarras.isEmpty() ? CodigoDasPartesCnab240() : Lote.CodigoBarras;
    const std::string codigoBarras =
        Lote.CodigoBarras.isEmpty() ? "NULL" : "CASE g % 3 WHEN 1 THEN '" + Lote.CodigoBarras.toStdString() + "' END";
    const std::string servicoBoleto = Lote.BoletosEmDoisServicos ? "CASE g % 6 WHEN 1 THEN '98' ELSE '20' END" : "'98'";
    const std::string chave = std::to_string(Lote.PrimeiraChave) + " + g";
    const std::string serie = "generate_series(1, " + std::to_string(Itens) + ") g";
    banco.exec("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
               "sequencial_conta_corrente, data_pagamento) VALUES (900, 900, 1, " + std::to_string(Conta) + ", '2025-03-17')");
    banco.exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, "
               "codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original, valor) "
               "SELECT " + chave + ", 1, 'NF ' || g, 10, '2025-03-01', '2025-03-20', '2025-03-20', 100 + g / 100.0 "
               "FROM " + serie);
    banco.exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, "
               "modalidade_pagamento, finalidade_doc, codigo_banco_modalidade, codigo_compensacao, codigo_banco_fornecedor, "
               "codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, "
               "campo_livre, valor_documento, codigo_barra_boleto, tipo_contribuinte, id_contribuinte, nome_contribuinte, "
               "codigo_receita_tributo, exercicio, carteira, nosso_numero, digito_codigo_barra, fator_vencimento, "
               "codigo_banco) "
               "SELECT " + chave + ", " + chave + ", 100 + g / 100.0, "
               "CASE g % 3 WHEN 0 THEN '03' WHEN 1 THEN '31' ELSE '" + Lote.Terceira + "' END, "
               "CASE g % 3 WHEN 0 THEN '20' WHEN 1 THEN " + servicoBoleto + " ELSE '22' END, 1, '018', "
               "CASE g % 3 WHEN 2 THEN " + std::to_string(Lote.BancoDaTerceira) + " ELSE 237 END, 3381, '0', 10000 + g, '6', '" +
               codigo.mid(19, 25).toStdString() + "', 0, " + codigoBarras +
               ", '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', "
               "'0561', '28022025', '09', '00012345678', '" + codigo.mid(4, 1).toStdString() + "', '" +
               codigo.mid(5, 4).toStdString() + "', CASE g % 3 WHEN 1 THEN " + codigo.left(3).toStdString() +
               " END FROM " + serie);
    banco.exec("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
               "sequencial_titulo_pagar, id_titulo_pagar_modalidade) "
               "SELECT " + chave + ", 900, " + chave + ", " + chave + " FROM " + serie);
    banco.exec("UPDATE zorva.config_zorva SET validar_cnpj_cpf = 1");
}

// The CNAB 240 batch above through a writer whose file holds, besides its
// headers and trailers (three lotes, four with the boletos in two services),
// so many records per credit, per boleto and per DARF (or per item of the
// method Terceira).
inline void ExecutaLoteCnab240NoBanco(benchmark::State& state, int Conta,
                                      const std::function<std::unique_ptr<TEscritorRemessa>()>& NovoEscritor,
                                      int PorCredito, int PorBoleto, int PorDarf, const LoteCnab240& Lote = {})
{
    const int lotes = Lote.BoletosEmDoisServicos ? 4 : 3;
    ExecutaLoteNoBanco(
        state,
        [=](BancoDeBenchmark& banco, int itens) { CriaLoteCnab240(banco, Conta, itens, Lote); },
        900, Conta,
        NovoEscritor, [=](qint64 itens) {
            // Item g is a credit when g % 3 is 0, a boleto when 1, a DARF when 2.
            return 2 + lotes * 2 + itens / 3 * PorCredito + (itens + 2) / 3 * PorBoleto + (itens + 1) / 3 * PorDarf;
        });
}

// The host's forms are widgets: the application object comes first, offscreen
// without a display.
inline int Principal(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench

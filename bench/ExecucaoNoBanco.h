#pragma once
// The whole remittance run (reload, validation, file, checks, recording) of a
// batch against a private database, for the writers' benchmarks, and the
// program's start they share.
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

#include <chrono>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "BancoDeBenchmark.h"

namespace bench {

// The run's SQL sent bare through libpq, as its ceiling: the items query of
// the batch, the validation data of all its titles in one query, and the
// lotes. Seconds of real time, the best of three.
inline double SqlNuDaExecucao(PGconn* conn, qint64 Lote)
{
    auto exec = [&](const QString& sql, std::vector<QByteArray> valores) {
        std::vector<const char*> p;
        for (const QByteArray& v : valores)
            p.push_back(v.constData());
        PGresult* r = PQexecParams(conn, sql.toUtf8().constData(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
        const int linhas = PQntuples(r);
        PQclear(r);
        return linhas;
    };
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
    return bench_tetos::MelhorTempo(3, [&] {
        exec(itens, {lote, DataPagamento});
        exec(validacao, {titulos});
        exec(lotes, {lote});
    });
}

// Batch Lote, paid from account Conta, run once per iteration, each in a
// transaction rolled back afterwards; a file of another number of records than
// Registros fails the benchmark.
inline void ExecutaLoteNoBanco(benchmark::State& state, BancoDeBenchmark& banco, qint64 Lote, qint64 Conta,
                               const std::function<std::unique_ptr<TEscritorRemessa>()>& NovoEscritor, qint64 Registros,
                               qint64 Itens)
{
    QTemporaryDir dir;
    TDatabase biblioteca;
    biblioteca.SetDatabaseName(QStringLiteral("Data_Base"));
    biblioteca.SetAllowOwnConnection(false);
    biblioteca.SetHandle(banco.conn);
    TDatabase host;
    host.SetAllowOwnConnection(false);
    host.SetHandle(banco.conn);
    ScriptedDialogs dialogos;

    double segundos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        banco.exec("BEGIN");
        banco.exec("UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '" +
                   dir.path().toStdString() + "/'");
        TF_Enviar_Pagamento_Banco envio(&host);
        TF_Enviar_Pagamento_Banco_Senha senha;
        envio.Q_Pagamento->Open();
        envio.Q_Pagamento->Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(Lote));
        envio.Q_Parametro->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetAsInteger(Conta);
        envio.Q_Parametro->Open();
        TServicosRemessa servicos = ServicosRemessaPadrao();
        servicos.Agora = [] { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); };
        std::unique_ptr<TEscritorRemessa> escritor = NovoEscritor();
        state.ResumeTiming();

        const auto inicio = std::chrono::steady_clock::now();
        TExecucaoRemessa(envio, senha, *escritor, servicos).Executa();
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();

        state.PauseTiming();
        if (senha.QtdeRegistrosRemessa != Registros)
            state.SkipWithError("unexpected file");
        banco.exec("ROLLBACK");
        // The rollback undid the recording that deletes the run's marker.
        banco.exec("DELETE FROM zorva_fin.remessa_pendente");
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(f));
        dialogos.records.clear();
        state.ResumeTiming();
    }
    biblioteca.SetHandle(nullptr);
    host.SetHandle(nullptr);
    const double teto = SqlNuDaExecucao(banco.conn, Lote);
    bench_tetos::Reporta(state, "itens", double(state.iterations()) * double(Itens) / segundos, double(Itens) / teto);
    state.counters["s por execucao"] = segundos / double(state.iterations());
    state.counters["teto s"] = teto;
}

// A private database that Prepara fills, then the run above on it.
inline void ExecutaLoteNoBanco(benchmark::State& state, const std::function<void(BancoDeBenchmark&)>& Prepara, qint64 Lote,
                               qint64 Conta, const std::function<std::unique_ptr<TEscritorRemessa>()>& NovoEscritor,
                               qint64 Registros, qint64 Itens)
{
    BancoDeBenchmark banco;
    if (!banco.conn) {
        state.SkipWithError("no database (set ZORVA_BENCH_DB or install PostgreSQL)");
        return;
    }
    Prepara(banco);
    ExecutaLoteNoBanco(state, banco, Lote, Conta, NovoEscritor, Registros, Itens);
}

// A batch of 10,000 items (batch 900) paid through the sample account Conta:
// credits, boletos and DARFs in equal parts, for the CNAB 240 writers.
constexpr int ItensCnab240 = 10'000;

inline void CriaLoteCnab240(BancoDeBenchmark& banco, int Conta)
{
    banco.exec("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
               "sequencial_conta_corrente, data_pagamento) VALUES (900, 900, 1, " + std::to_string(Conta) + ", '2025-03-17')");
    banco.exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, "
               "codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original, valor) "
               "SELECT 100000 + g, 1, 'NF ' || g, 10, '2025-03-01', '2025-03-20', '2025-03-20', 100 + g / 100.0 "
               "FROM generate_series(1, 10000) g");
    banco.exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, "
               "modalidade_pagamento, finalidade_doc, codigo_banco_modalidade, codigo_compensacao, codigo_banco_fornecedor, "
               "codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, "
               "campo_livre, valor_documento, codigo_barra_boleto, tipo_contribuinte, id_contribuinte, nome_contribuinte, "
               "codigo_receita_tributo, exercicio, carteira, nosso_numero, digito_codigo_barra, fator_vencimento) "
               "SELECT 100000 + g, 100000 + g, 100 + g / 100.0, "
               "CASE g % 3 WHEN 0 THEN '03' WHEN 1 THEN '31' ELSE '16' END, "
               "CASE g % 3 WHEN 0 THEN '20' WHEN 1 THEN '98' ELSE '22' END, 1, '018', 237, 3381, '0', 10000 + g, '6', "
               "'3381090001234567800123450', 0, NULL, '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', "
               "'0561', '28022025', '09', '00012345678', '4', '1033' FROM generate_series(1, 10000) g");
    banco.exec("INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, "
               "sequencial_titulo_pagar, id_titulo_pagar_modalidade) "
               "SELECT 100000 + g, 900, 100000 + g, 100000 + g FROM generate_series(1, 10000) g");
    banco.exec("UPDATE zorva.config_zorva SET validar_cnpj_cpf = 1");
}

// The CNAB 240 batch above through a writer.
inline void ExecutaLoteCnab240NoBanco(benchmark::State& state, int Conta,
                                      const std::function<std::unique_ptr<TEscritorRemessa>()>& NovoEscritor, int Registros)
{
    ExecutaLoteNoBanco(state, [Conta](BancoDeBenchmark& banco) { CriaLoteCnab240(banco, Conta); }, 900, Conta, NovoEscritor,
                       Registros, ItensCnab240);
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

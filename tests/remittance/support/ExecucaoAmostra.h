#pragma once
// A remittance run against the database on the sample batches of db/sample,
// as the host's send-to-bank screen starts it: the batch located, its paying
// account opened, the clock fixed. Every test runs in a transaction that is
// rolled back; the file goes to a temporary folder.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/support/Recusas.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace amostra {

inline std::string LerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every sample file, in the order the host loads them.
inline void CarregaAmostras(PGconn* conn)
{
    const QDir pasta(QStringLiteral(ZORVA_SOURCE_DIR "/db/sample"));
    for (const QString& f : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        testdb::exec(conn, LerArquivo(pasta.filePath(f).toStdString()));
}

// Line by line, then whole: a difference names its line.
inline void ConfereBytes(const std::string& escrito, const std::string& esperado)
{
    std::istringstream a(escrito), b(esperado);
    std::string la, lb;
    for (int n = 1; std::getline(a, la) && std::getline(b, lb); ++n)
        EXPECT_EQ(la, lb) << "linha " << n;
    EXPECT_EQ(escrito.size(), esperado.size());
    EXPECT_TRUE(escrito == esperado);
}

// The host's screen on a batch, with its paying account.
struct TelaEnvio {
    TelaEnvio(PGconn* conn, qint64 lote) : banco(conn), envio(&banco.db)
    {
        envio.Q_Pagamento->Open();
        EXPECT_TRUE(envio.Q_Pagamento->Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(lote)));
        envio.Q_Parametro->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
            .SetValue(envio.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))->Value());
        envio.Q_Parametro->Open();
    }
    envio_banco_host::BancoHost banco;
    TF_Enviar_Pagamento_Banco envio;
    TF_Enviar_Pagamento_Banco_Senha senha;
};

// The run with the clock fixed.
inline void Executa(TelaEnvio& tela, TEscritorRemessa& escritor, const QDateTime& agora)
{
    TServicosRemessa s = ServicosRemessaPadrao();
    s.Agora = [agora] { return agora; };
    TExecucaoRemessa(tela.envio, tela.senha, escritor, s).Executa();
}

class ExecucaoAmostra : public ::testing::Test {
protected:
    static inline PGconn* g_conn = nullptr;
    static inline TDatabase* g_biblioteca = nullptr;

    static void SetUpTestSuite()
    {
        g_conn = testdb::connect();
        CarregaAmostras(g_conn);
        g_biblioteca = new BaseDaBiblioteca(g_conn);
    }
    static void TearDownTestSuite()
    {
        g_biblioteca->SetHandle(nullptr);
        delete g_biblioteca;
        PQfinish(g_conn);
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sql(QStringLiteral("BEGIN"));
        const QByteArray pasta = (dir.path() + u'/').toUtf8();
        const char* valores[] = {pasta.constData()};
        PQclear(PQexecParams(g_conn, "UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = $1", 1,
                             nullptr, valores, nullptr, nullptr, 0));
    }
    void TearDown() override
    {
        sql(QStringLiteral("ROLLBACK"));
        sql(QStringLiteral("DELETE FROM zorva_fin.log_remessa_pagfor_dados"));
        // The rollback undid the recording that deletes the run's marker: the
        // next run would take it for an interrupted sending.
        sql(QStringLiteral("DELETE FROM zorva_fin.remessa_pendente"));
    }

    static QString valor(const QString& consulta)
    {
        PGresult* r = PQexec(g_conn, consulta.toUtf8().constData());
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
        const QString v = PQntuples(r) && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return v;
    }
    static QStringList linhas(const QString& consulta) { return recusas::Linhas(g_conn, consulta); }
    static QStringList log() { return recusas::Log(g_conn); }
    static void sql(const QString& comando) { testdb::exec(g_conn, comando.toStdString()); }

    struct Tela : TelaEnvio {
        explicit Tela(qint64 lote) : TelaEnvio(g_conn, lote) {}
    };

    static void Executa(Tela& tela, TEscritorRemessa& escritor, const QDateTime& agora)
    {
        amostra::Executa(tela, escritor, agora);
    }

    QStringList arquivos() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    ScriptedDialogs dialogos;
};

}  // namespace amostra

#pragma once
// A writer's whole run against the test database, as the host's send-to-bank
// screen starts it: the sample company and batches of db/sample loaded once,
// each test in a transaction that is rolled back, the file
// written into a folder of its own, the clock fixed at Friday 14/03/2025
// 10:30:05 unless the test gives its own.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/support/Recusas.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>

#include "BaseDaBiblioteca.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>

namespace execucao_banco {

inline std::string LerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
inline std::string LerArquivo(const QString& caminho) { return LerArquivo(caminho.toStdString()); }
inline std::string LerArquivo(const char* caminho) { return LerArquivo(std::string(caminho)); }

inline const QDateTime& Agora()
{
    static const QDateTime agora(QDate(2025, 3, 14), QTime(10, 30, 5));
    return agora;
}

// Every sample file, in the order the host loads them.
inline void CarregaAmostras(PGconn* conn)
{
    const QDir pasta(QStringLiteral(ZORVA_SOURCE_DIR "/db/sample"));
    for (const QString& f : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        testdb::exec(conn, LerArquivo(pasta.filePath(f)));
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

// The host's forms as its screen builds them, standing on the batch, with
// its paying account.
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
inline void Executa(TelaEnvio& tela, TEscritorRemessa& escritor, const QDateTime& agora = Agora())
{
    TServicosRemessa s = ServicosRemessaPadrao();
    s.Agora = [agora] { return agora; };
    TExecucaoRemessa(tela.envio, tela.senha, escritor, s).Executa();
}

class Execucao : public ::testing::Test {
public:
    // The test's session, and what the library sees as its database on it.
    static PGconn* Conexao() { return conn_; }
    static void Sql(const QString& comando) { testdb::exec(conn_, comando.toStdString()); }
    static QString Valor(const QString& sql)
    {
        PGresult* r = PQexec(conn_, sql.toUtf8().constData());
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
        const QString v = PQntuples(r) && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return v;
    }
    static QStringList Linhas(const QString& consulta) { return recusas::Linhas(conn_, consulta); }
    // The inconsistency log: title|message, in order.
    static QStringList Log() { return recusas::Log(conn_); }
    // Situation, file name and the account's counter of a batch.
    static QString EstadoDoLote(int lote)
    {
        return Valor(QStringLiteral("SELECT COALESCE(p.situacao, '') || '|' || COALESCE(p.nome_arquivo, '') || '|' || "
                                    "COALESCE(q.sequencial_paga_eletronico, 0) FROM zorva_fin.pagamento_eletronico p "
                                    "JOIN zorva_fin.parametro_pagamento_eletronico q "
                                    "ON q.sequencial_conta_corrente = p.sequencial_conta_corrente "
                                    "WHERE p.sequencial_pagamento = %1")
                         .arg(lote));
    }

protected:
    // The suite's session and the library's database on it, with the sample
    // files named (every one of db/sample when none is), each loaded once in
    // the test program: what a suite's crash test committed stays for the next.
    static void AbreSessao(std::initializer_list<const char*> amostras = {})
    {
        conn_ = testdb::connect();
        static std::set<QString> carregadas;
        const QDir pasta(QStringLiteral(ZORVA_SOURCE_DIR "/db/sample"));
        QStringList nomes;
        for (const char* a : amostras)
            nomes << QString::fromUtf8(a);
        if (nomes.isEmpty())
            nomes = pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString& f : nomes)
            if (carregadas.insert(f).second)
                testdb::exec(conn_, LerArquivo(pasta.filePath(f)));
        biblioteca_ = new BaseDaBiblioteca(conn_);
    }
    static void SetUpTestSuite() { AbreSessao(); }
    static void TearDownTestSuite()
    {
        biblioteca_->SetHandle(nullptr);
        delete biblioteca_;
        PQfinish(conn_);
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Sql(QStringLiteral("BEGIN"));
        const QByteArray d = (dir.path() + u'/').toUtf8();
        const char* v[1] = {d.constData()};
        PQclear(PQexecParams(conn_, "UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = $1", 1,
                             nullptr, v, nullptr, nullptr, 0));
    }
    void TearDown() override
    {
        Sql(QStringLiteral("ROLLBACK"));
        // The log is written on a connection of its own, and so is a run's
        // marker: the batch it names was rolled back with the test, and the
        // next run would take it for an interrupted sending.
        Sql(QStringLiteral("DELETE FROM zorva_fin.log_remessa_pagfor_dados"));
        Sql(QStringLiteral("DELETE FROM zorva_fin.remessa_pendente"));
    }

    // The session the tests' statements and the library's database use
    // from now on (a test that works on a session of its own).
    static void UsaConexao(PGconn* c)
    {
        conn_ = c;
        biblioteca_->SetHandle(c);
    }
    static TDatabase* Biblioteca() { return biblioteca_; }

    struct Tela : TelaEnvio {
        explicit Tela(qint64 lote) : TelaEnvio(conn_, lote) {}
    };
    static void Executa(TelaEnvio& tela, TEscritorRemessa& escritor, const QDateTime& agora = Agora())
    {
        execucao_banco::Executa(tela, escritor, agora);
    }

    QStringList Arquivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The written file against the hand-built one, line by line, then byte for byte.
    static void ConfereArquivo(const QString& escrito, const QString& esperado)
    {
        ConfereBytes(LerArquivo(escrito), LerArquivo(esperado));
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogos;

private:
    static inline PGconn* conn_ = nullptr;
    static inline TDatabase* biblioteca_ = nullptr;
};

}  // namespace execucao_banco

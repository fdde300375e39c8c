#pragma once
// A writer's whole run against the test database, as the host's send-to-bank
// screen starts it: the sample company and batches loaded once, each test in a
// transaction that is rolled back, the file written into a folder of its own,
// the clock fixed at Friday 14/03/2025 10:30:05.
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/support/Recusas.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace execucao_banco {

inline std::string LerArquivo(const QString& caminho)
{
    std::ifstream f(caminho.toStdString(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline const QDateTime& Agora()
{
    static const QDateTime agora(QDate(2025, 3, 14), QTime(10, 30, 5));
    return agora;
}

class Execucao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        conn_ = testdb::connect();
        biblioteca_ = new BaseDaBiblioteca(conn_);
        static bool carregada = false;
        if (!std::exchange(carregada, true)) {
            QDir amostras(QStringLiteral(ZORVA_SOURCE_DIR "/db/sample"));
            for (const QString& f : amostras.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
                testdb::exec(conn_, LerArquivo(amostras.filePath(f)));
        }
    }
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
        Sql(QStringLiteral("DELETE FROM zorva_fin.log_remessa_pagfor"));
        Sql(QStringLiteral("DELETE FROM zorva_fin.remessa_pendente"));
    }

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

    // The host's forms as its screen builds them, standing on the batch.
    struct Tela {
        explicit Tela(qint64 lote) : banco(conn_), envio(&banco.db)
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

    void Executa(Tela& tela, TEscritorRemessa& escritor)
    {
        TServicosRemessa s = ServicosRemessaPadrao();
        s.Agora = [] { return Agora(); };
        TExecucaoRemessa(tela.envio, tela.senha, escritor, s).Executa();
    }

    QStringList Arquivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The written file against the hand-built one, line by line, then byte for byte.
    static void ConfereArquivo(const QString& escrito, const QString& esperado)
    {
        const std::string a = LerArquivo(escrito), b = LerArquivo(esperado);
        std::istringstream la(a), lb(b);
        std::string x, y;
        for (int n = 1; std::getline(la, x) && std::getline(lb, y); ++n)
            EXPECT_EQ(x, y) << "linha " << n;
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogos;

private:
    static inline PGconn* conn_ = nullptr;
    static inline TDatabase* biblioteca_ = nullptr;
};

}  // namespace execucao_banco

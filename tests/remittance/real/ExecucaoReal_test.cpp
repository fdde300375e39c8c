// The Banco Real run against the database on its sample batch: the file passes
// the checker and its trailer check, holds every record kind, carries what the
// batch pays and is recorded as sent; the log is emptied first, of this
// session's rows only. Every test rolls its transaction back.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "remittance/ExecucaoRemessa.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include <algorithm>



namespace {

// Drives the remittance engine directly with the Banco Real writer, instead of through the
// exported function, so that the clock can be fixed. The suite loads the sample rows once over one
// connection, which the free functions, the library's database object and the forms all share.
// Each test then opens a transaction, points the remittance directory at its own temporary folder,
// builds a Tela positioned on the batch and passes it to executa. Results are read back from the
// folder, the forms' totals and the same connection, before the rollback.
PGconn* g_conn = nullptr;
TDatabase* g_biblioteca = nullptr;

// Binary mode keeps the CR of each CR LF, which the line-length check counts. A file that cannot
// be opened comes back as an empty string, not as an error.
std::string lerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Returns the first column of the first row. No row and an SQL NULL both give a null QString, so a
// test cannot tell them apart here.
QString valor(const QString& sql)
{
    PGresult* r = PQexec(g_conn, sql.toUtf8().constData());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    const QString v = PQntuples(r) && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

void sql(const QString& comando) { testdb::exec(g_conn, comando.toStdString()); }

constexpr int loteReal = 356;

class ExecucaoReal : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_conn = testdb::connect();
        for (const char* amostra :
             {"/db/sample/000_company.sql", "/db/sample/100_pagamento_eletronico.sql", "/db/sample/110_pagamento_real.sql"})
            testdb::exec(g_conn, lerArquivo(std::string(ZORVA_SOURCE_DIR) + amostra));
        g_biblioteca = new TDatabase;
        // The library works on the tests' own connection, so what it does there falls inside the
        // transaction SetUp opens.
        g_biblioteca->SetDatabaseName(QStringLiteral("Data_Base"));
        g_biblioteca->SetAllowOwnConnection(false);
        g_biblioteca->SetHandle(g_conn);
    }
    static void TearDownTestSuite()
    {
        // The handle is taken back before the object is deleted, leaving PQfinish as the one place
        // that closes the connection.
        g_biblioteca->SetHandle(nullptr);
        delete g_biblioteca;
        PQfinish(g_conn);
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sql(QStringLiteral("BEGIN"));
        // No WHERE: every account gets this test's folder, with its trailing slash. The temporary
        // byte array and vector live until the end of the full expression, so the pointers hold
        // for the whole call.
        PGresult* r = PQexecParams(g_conn, "UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = $1",
                                   1, nullptr, std::vector<const char*>{(dir.path() + u'/').toUtf8().constData()}.data(),
                                   nullptr, nullptr, 0);
        PQclear(r);
    }
    void TearDown() override
    {
        sql(QStringLiteral("ROLLBACK"));
        // Runs after the rollback, so the delete is not undone with it. It clears log rows that
        // were committed, which the rollback cannot reach.
        sql(QStringLiteral("DELETE FROM zorva_fin.log_remessa_pagfor_dados"));
        // The rollback undid the recording that deletes the run's marker: the
        // next run would take it for an interrupted sending.
        sql(QStringLiteral("DELETE FROM zorva_fin.remessa_pendente"));
    }

    // The forms as a run needs them. banco is declared before envio because envio is built on
    // banco.db, and so it is also destroyed after it.
    struct Tela {
        explicit Tela(int lote) : banco(g_conn), envio(&banco.db)
        {
            envio.Q_Pagamento->Open();
            EXPECT_TRUE(envio.Q_Pagamento->Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(lote)));
            // The account comes from the row Locate stopped on, so the parameter must be set after
            // the Locate and before Q_Parametro opens.
            envio.Q_Parametro->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
                .SetValue(envio.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))->Value());
            envio.Q_Parametro->Open();
        }
        envio_banco_host::BancoHost banco;
        TF_Enviar_Pagamento_Banco envio;
        TF_Enviar_Pagamento_Banco_Senha senha;
    };

    // Only the clock is replaced among the default services. 21/03/2025 gives the name
    // PG210300.REM (day 21, month 03, then 00) and keeps the header's date and time equal to the
    // hand-built file's. An EAbort from the run passes through to the caller.
    void executa(Tela& tela)
    {
        TServicosRemessa s = ServicosRemessaPadrao();
        s.Agora = [] { return QDateTime(QDate(2025, 3, 21), QTime(9, 15, 0)); };
        TEscritorReal escritor;
        TExecucaoRemessa(tela.envio, tela.senha, escritor, s).Executa();
    }

    // Google Test builds a new fixture for each test, so the folder starts empty and any file in
    // it is from that test's run.
    QTemporaryDir dir;
    ScriptedDialogs dialogos;
};

TEST_F(ExecucaoReal, SampleBatchPassesTheCheckerWithEveryRecordKindAndIsRecordedAsSent)
{
    Tela tela(loteReal);
    executa(tela);
    const QStringList arquivos = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos, QStringList{QStringLiteral("PG210300.REM")});
    const std::string escrito = lerArquivo(dir.filePath(arquivos[0]).toStdString());

    // Byte for byte the file built by hand from the layout tables.
    const std::string esperado = lerArquivo(ZORVA_TESTDATA_DIR "/PG210300.REM");
    {
        std::istringstream a(escrito), b(esperado);
        std::string la, lb;
        // Comparing by line names the line that differs, but the loop ends with the shorter file;
        // the whole comparison after it catches missing or extra lines.
        for (int n = 1; std::getline(a, la) && std::getline(b, lb); ++n)
            EXPECT_EQ(la, lb) << "linha " << n;
    }
    EXPECT_TRUE(escrito == esperado);

    // Windows-1252 lines of 240 characters ended by CR LF; one segment per kind.
    std::string segmentos;
    std::istringstream linhas(escrito);
    std::string l;
    while (std::getline(linhas, l)) {
        // getline drops the LF, leaving 240 characters plus the CR. The assertion also guards the
        // indexing of positions 8 and 14 below.
        ASSERT_EQ(l.size(), 241u) << l;
        EXPECT_EQ(l.back(), '\r');
        EXPECT_EQ(l.substr(0, 3), "356");
        // Position 8 is the record type and position 14 a detail's segment letter: a type 3 record
        // adds its letter, such as A, and other records add their type digit. The string therefore
        // runs from the file header's 0 to the file trailer's 9.
        segmentos += l[7] == '3' ? l[13] : l[7];
    }
    // Lotes in the order of the lote query: the credits, the bills (with the
    // FGTS W), the DARF, GPS and IPVA, the boletos.
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'A'), 2);
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'B'), 2);
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'J'), 2);
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'O'), 2);
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'W'), 1);
    EXPECT_EQ(std::count(segmentos.begin(), segmentos.end(), 'N'), 3);
    EXPECT_EQ(segmentos.front(), '0');
    EXPECT_EQ(segmentos.back(), '9');

    EXPECT_EQ(valor(QStringLiteral("SELECT situacao || '|' || nome_arquivo FROM zorva_fin.pagamento_eletronico "
                                   "WHERE sequencial_pagamento = %1").arg(loteReal)),
              QStringLiteral("E|PG210300"));
    EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("17025.30")));
    // Equal totals mean that no part of the batch's amount was left out of the file.
    EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa);
}

TEST_F(ExecucaoReal, TheLogIsEmptiedFirstOfThisSessionsRowsOnly)
{
    sql(QStringLiteral("INSERT INTO zorva_fin.log_remessa_pagfor_dados (sessao, sequencial_titulo_pagar, codigo_fornecedor, "
                       "observacao) VALUES ('outra-estacao', 1, 10, 'de outra estação')"));
    // sessao is left to the column's default, which marks the row as this session's.
    sql(QStringLiteral("INSERT INTO zorva_fin.log_remessa_pagfor_dados (sequencial_titulo_pagar, codigo_fornecedor, "
                       "observacao) VALUES (2, 11, 'de uma execução anterior')"));
    // The log is emptied on a connection of its own, which would not see rows still uncommitted
    // here. The new BEGIN gives the run a transaction that TearDown can roll back.
    sql(QStringLiteral("COMMIT"));
    sql(QStringLiteral("BEGIN"));
    Tela tela(loteReal);
    executa(tela);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM zorva_fin.log_remessa_pagfor")), QStringLiteral("0"));
    // Read from the underlying table, because log_remessa_pagfor does not show the other session's
    // row.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(observacao, '|') FROM zorva_fin.log_remessa_pagfor_dados")),
              QStringLiteral("de outra estação"));
}

TEST_F(ExecucaoReal, ItemsTheFileCannotCarryGoToTheLogAndNothingIsWritten)
{
    // Two items are spoiled so that the log must name both: the check does not stop at the first
    // refusal. In this sample a payment part and its title share the same number, so 35607 is also
    // the key expected in the log.
    sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET modalidade_pagamento = '19' "
                       "WHERE id_titulo_pagar_modalidade = 35607"));
    sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET modalidade_pagamento = 'X1' "
                       "WHERE id_titulo_pagar_modalidade = 35601"));
    Tela tela(loteReal);
    EXPECT_THROW(executa(tela), EAbort);
    PGresult* r = PQexec(g_conn, "SELECT sequencial_titulo_pagar || '|' || observacao FROM zorva_fin.log_remessa_pagfor "
                                 "ORDER BY 1");
    QStringList linhas;
    for (int i = 0; i < PQntuples(r); ++i)
        linhas << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("35601|Modalidade de pagamento X1 não é aceita no arquivo do Banco Real!"),
                                   QStringLiteral("35607|Modalidade de pagamento 19 não é aceita no arquivo do Banco Real!")}));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // Still A, read inside the same transaction: the cancelled run did not record the batch as
    // sent.
    EXPECT_EQ(valor(QStringLiteral("SELECT situacao FROM zorva_fin.pagamento_eletronico WHERE sequencial_pagamento = %1")
                        .arg(loteReal)),
              QStringLiteral("A"));
}

}  // namespace

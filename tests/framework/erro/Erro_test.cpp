// The error form: ordinary errors, the online-accounting failure list, and the
// cases where the database cannot answer.
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/app/Application.h"
#include "platform/db/Query.h"

#include <zorva/errors.h>

#include "Screenshot.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// The library is handed the same PostgreSQL session that the test holds in conn. A test can
// therefore open a transaction, create temporary tables or break the session on conn, and the
// form's own queries see the effect.
struct ErroFixture : ::testing::Test {
    PGconn* conn = nullptr;
    TDataModule_Library* dm = nullptr;
    ScriptedDialogs dialogs;
    TF_Erro* F = nullptr;
    void SetUp() override
    {
        conn = testdb::connect();
        dm = new TDataModule_Library;
        EntregaSessaoDoHost(*dm->Database1, conn);
        // The company must exist before it is made the current one in the next statement. ON
        // CONFLICT keeps a row that is already there. The accounting test later expects this name
        // in capitals.
        testdb::exec(conn, "INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Empresa Teste') "
                           "ON CONFLICT DO NOTHING");
        testdb::exec(conn, "SELECT zorva.pkg_zorva__set_empresa(1)");
        F = CreateForm<TF_Erro>(&TApplication::instance());
    }
    // The order matters: the form goes first, then the data module that was given the connection,
    // and the connection itself is closed last.
    void TearDown() override
    {
        F->Free();
        delete dm;
        PQfinish(conn);
    }
    QString scalar(const char* sql) { return testdb::scalar(conn, sql); }
    // The error a statement of the library raises.
    EDatabaseError falha(const char* message)
    {
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        // The message is pasted into a quoted literal that RAISE also reads as a format, so it
        // must hold neither an apostrophe nor a percent sign.
        q.SQL().Add(QStringLiteral("DO $$BEGIN RAISE EXCEPTION '%1'; END$$").arg(QString::fromUtf8(message)));
        try {
            q.ExecSQL();
        } catch (const EDatabaseError& e) {
            return e;
        }
        // ADD_FAILURE marks the test as failed without leaving the function, so an empty error is
        // still returned to the caller.
        ADD_FAILURE() << "the statement did not fail";
        return EDatabaseError(QString());
    }
    // Registers one pending inconsistency for company 1. Only the key and the kind vary; both are
    // joined into the SQL as they are, so they must not contain quotes.
    void pendente(const char* chave, const char* especie)
    {
        testdb::exec(conn, std::string("SELECT zorva_fis.pkg_inconsistencia_contabil__registra_inconsistencia(1, "
                                       "'2024-03-05', '") + chave + "', '" + especie + "', 'NF 10', 'Conta contábil não informada')");
    }
};

}  // namespace

TEST_F(ErroFixture, OrdinaryErrorsShowTheUserTextAndKeepTheTechnicalOne)
{
    testdb::exec(conn, "INSERT INTO zorva.erro_mensagem VALUES ('uk_banco', 'Banco já cadastrado.')");
    struct Case { const char* name; QString message; QString shown; };
    // The first message contains the key uk_banco, so the text stored for that key is shown. The
    // second matches no key: the "ERROR:  " prefix and everything after the first line are
    // dropped, leaving "division by zero". The third shows that the accounting marker is matched
    // with regard to case.
    const Case cases[] = {
        {"known message", QStringLiteral("ERROR:  duplicate key value violates unique constraint \"uk_banco\"\nDETAIL: x"),
         QStringLiteral("Banco já cadastrado.")},
        {"first line of any other", QStringLiteral("ERROR:  division by zero\nCONTEXT: y"), QStringLiteral("division by zero")},
        {"marker in lower case is ordinary", QStringLiteral("ctb_online: falhou"), QStringLiteral("ctb_online: falhou")},
    };
    for (const Case& c : cases) {
        // The memo is copied while the form is open, and compared only after Translate has
        // returned.
        QString memo;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            memo = F->Memo1->Text();
            EXPECT_EQ(w, F) << c.name;
            // The form's own button is clicked and the script returns mrNone, so it supplies no
            // modal result of its own.
            F->SpeedButton1->Click();
            return mrNone;
        });
        F->Translate(nullptr, Exception(c.message));
        EXPECT_EQ(memo, c.shown) << c.name;
        EXPECT_EQ(F->sMensagemTecnica, c.message) << c.name;
    }
    // The form keeps the texts of the last error, so the clipboard holds those of the third case,
    // where the shown and the technical text are the same.
    F->Copiarinformaestcnicas1->Click();
    EXPECT_EQ(ClipboardText(), QStringLiteral("****** Mensagem Exibida ******\r\nctb_online: falhou\r\n\r\n"
                                              "****** Mensagem Técnica ******\r\nctb_online: falhou\r\n"));
}

TEST_F(ErroFixture, ClipboardKeepsTheUserTextsLineBreaks)
{
    // The E prefix makes the server store a real line feed. The clipboard is then expected to hold
    // a carriage return and line feed at that place.
    testdb::exec(conn, "INSERT INTO zorva.erro_mensagem VALUES ('duas_linhas', E'Primeira linha\\nSegunda linha')");
    dialogs.modalScripts.push_back([this](QWidget*) {
        F->Copiarinformaestcnicas1->Click();
        return mrOk;
    });
    F->Translate(nullptr, Exception(QStringLiteral("erro duas_linhas")));
    EXPECT_EQ(ClipboardText(), QStringLiteral("****** Mensagem Exibida ******\r\nPrimeira linha\r\nSegunda linha\r\n\r\n"
                                              "****** Mensagem Técnica ******\r\nerro duas_linhas\r\n"));
}

TEST_F(ErroFixture, SilentAbortShowsNothing)
{
    dialogs.strict = true;
    // EAbort is the silent exception: it ends an operation without telling the user anything, so
    // no dialog may be recorded.
    F->Translate(nullptr, EAbort());
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_F(ErroFixture, AccountingFailureShowsTheListAndClearsIt)
{
    testdb::exec(conn, "BEGIN");  // the host's transaction
    pendente("101", "NFE");
    pendente("102", "CTE");
    // The CTB_ONLINE marker in capitals is what selects the list of inconsistencies instead of the
    // ordinary error form. The statement fails inside the transaction opened above, as it would in
    // the host.
    EDatabaseError e = falha("CTB_ONLINE: lançamento sem conta");
    bool shown = false;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        shown = true;
        auto* f = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), "Inconsistências Contábeis");
        // The two rows registered above must be the whole list; the footer counts the same two as
        // "Total:2".
        EXPECT_EQ(f->Q_Inconsistencia->RecordCount(), 2);
        TcxGridDBTableView* v = f->cxGrid1DBTableView1;
        EXPECT_EQ(v->FooterText(v->Columns(0)), "Total:2");
        EXPECT_EQ(v->CellText(1, v->Columns(5)), "Conta contábil não informada");
        EXPECT_EQ(f->sEmpresaContabil, "EMPRESA TESTE");
        // Only the shape of the period is checked, two dates in DD/MM/AAAA form joined by " a ",
        // not the dates themselves.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} a \\d\\d/\\d\\d/\\d{4}$")).match(f->sPeriodoContabil).hasMatch())
            << f->sPeriodoContabil.toStdString();
        // The report is prepared in memory and its first page read back as text lines.
        // QStringList::value gives an empty string for a missing line, so a short page fails the
        // comparison instead of breaking the test.
        const QStringList linhas = f->Relatorio->Prepare().Pages[0].Lines();
        EXPECT_EQ(linhas.value(1), "Empresa: EMPRESA TESTE") << "the printed list carries the form's texts";
        EXPECT_EQ(linhas.value(2), QStringLiteral("Período: ") + f->sPeriodoContabil);
        ExpectNotBlank(w, QStringLiteral("TF_ProcessarContabilizacaoInconsistencia"));
        f->B_Sair->Click();
        return mrNone;
    });
    F->Translate(nullptr, e);
    EXPECT_TRUE(shown);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr) << "the list form lives for one failure";
    // Showing the list also uses it up: both tables must be empty afterwards, or the next failure
    // would show these rows again.
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fis.inconsistencia_contabilizacao"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fis.inconsistencia_contabil_pendente"), "0");
    // libpq reports PQTRANS_INTRANS for an open transaction that still accepts statements. After
    // an unhandled failure it would report PQTRANS_INERROR, and the host could do nothing but roll
    // back.
    EXPECT_EQ(PQtransactionStatus(conn), PQTRANS_INTRANS) << "the host's transaction is still usable";
    testdb::exec(conn, "ROLLBACK");
}

TEST_F(ErroFixture, AccountingFailureWithoutRowsShowsNothing)
{
    dialogs.strict = true;
    // The marker is found although other text comes before it. With no inconsistency registered
    // there is nothing to list, and neither the list nor the ordinary error form opens.
    F->Translate(nullptr, Exception(QStringLiteral("ORA-20001: CTB_ONLINE sem inconsistência")));
    EXPECT_TRUE(dialogs.records.empty());
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fis.inconsistencia_contabilizacao"), "0");
}

TEST_F(ErroFixture, FailingTranslationRaisesAndTheHandlerStillShowsTheError)
{
    testdb::exec(conn, "BEGIN");
    // With the function renamed, the query that looks up the user's text fails. DDL is
    // transactional in PostgreSQL, so the ROLLBACK at the end restores the name for the other
    // tests.
    testdb::exec(conn, "ALTER FUNCTION zorva.pkg_erro__mensagem_erro(text) RENAME TO mensagem_erro_fora");
    dialogs.strict = true;
    EXPECT_THROW(F->Translate(nullptr, Exception(QStringLiteral("erro original"))), EDatabaseError);
    EXPECT_TRUE(dialogs.records.empty()) << "the error form is not shown";
    // Translate lets the lookup's own error out, whereas HandleException copes with it and falls
    // back to one plain message that begins with the original error.
    F->HandleException(Exception(QStringLiteral("erro original")));
    ASSERT_EQ(dialogs.records.size(), 1u);
    EXPECT_TRUE(dialogs.records[0].text.startsWith(QStringLiteral("erro original"))) << "nothing is lost";
    testdb::exec(conn, "ROLLBACK");
}

TEST_F(ErroFixture, FailedTransactionShowsTheTechnicalText)
{
    testdb::exec(conn, "BEGIN");
    // Run directly through libpq, so the error stays on the session and the transaction is left
    // aborted. The result is not needed, but PQclear must still free it.
    PQclear(PQexec(conn, "SELECT 1/0"));  // the host's own failed statement
    ASSERT_EQ(PQtransactionStatus(conn), PQTRANS_INERROR);
    // In an aborted transaction the server refuses every query until the rollback, so neither the
    // message table nor the inconsistencies can be read. Both messages therefore appear unchanged,
    // including the "ERROR:  " prefix that is normally removed.
    for (const char* m : {"ERROR:  falha da sessão", "CTB_ONLINE: falha da sessão"}) {
        QString memo;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            memo = F->Memo1->Text();
            ExpectNotBlank(w, QStringLiteral("TF_Erro"));
            return mrOk;
        });
        F->Translate(nullptr, Exception(QString::fromUtf8(m)));
        EXPECT_EQ(memo, QString::fromUtf8(m));
    }
    testdb::exec(conn, "ROLLBACK");
}

// Each class of server error reaches the user in Portuguese, without the
// values of the row, while the technical text keeps the server's words and code.
TEST_F(ErroFixture, ServerErrorsShowTheTextOfTheirClass)
{
    // Temporary tables belong to the session, so the library's queries can use them through the
    // shared connection and they disappear when it closes.
    testdb::exec(conn, "CREATE TEMP TABLE pai (id int PRIMARY KEY)");
    testdb::exec(conn, "CREATE TEMP TABLE filho (id int PRIMARY KEY, pai int REFERENCES pai, nome text NOT NULL, "
                       "valor numeric CHECK (valor > 0))");
    testdb::exec(conn, "INSERT INTO pai VALUES (1); INSERT INTO filho VALUES (7, 1, 'segredo-7', 10)");
    // A session never waits for its own row locks, so a second one has to hold the lock. The
    // locked table cannot be temporary, because the other session would not see it, and its row
    // must be committed before the lock is taken.
    PGconn* outra = testdb::connect();
    testdb::exec(conn, "CREATE TABLE IF NOT EXISTS zorva.erro_travado (id int PRIMARY KEY); "
                       "INSERT INTO zorva.erro_travado VALUES (1) ON CONFLICT DO NOTHING");
    testdb::exec(outra, "BEGIN; SELECT * FROM zorva.erro_travado FOR UPDATE");

    struct Case {
        const char* name;
        const char* before;  // on the session, before the statement
        const char* sql;     // empty: the error below, as the connection layer raises it
        const char* state;
        const char* shown;
    };
    // The statements carry the word "segredo" in values or in a column name, so the check below
    // can tell whether server details reach the user. Code 23503 appears twice because a missing
    // parent and a parent still in use share one state and one text.
    const Case cases[] = {
        {"unique", "", "INSERT INTO filho VALUES (7, 1, 'segredo-8', 5)", "23505",
         "Já existe um registro com estes dados. O valor informado não pode se repetir."},
        {"foreign key", "", "INSERT INTO filho VALUES (8, 99, 'segredo-8', 5)", "23503",
         "O registro está ligado a outros dados: ele se refere a um cadastro que não existe, ou outros registros "
         "dependem dele e ele não pode ser excluído."},
        {"foreign key on delete", "", "DELETE FROM pai", "23503",
         "O registro está ligado a outros dados: ele se refere a um cadastro que não existe, ou outros registros "
         "dependem dele e ele não pode ser excluído."},
        {"not null", "", "INSERT INTO filho VALUES (8, 1, NULL, 5)", "23502", "Um campo obrigatório não foi preenchido."},
        {"check", "", "INSERT INTO filho VALUES (8, 1, 'segredo-8', -5)", "23514",
         "Um valor informado não é aceito pelas regras do cadastro. Verifique os campos."},
        {"division by zero", "", "SELECT 1 / 0", "22012", "Divisão por zero no cálculo."},
        {"syntax error in a criterion", "", "SELECT * FROM (SELECT 1 AS a) X WHERE (a = )", "42601",
         "Erro de sintaxe no critério. Verifique o texto do critério de seleção."},
        {"unknown column in a criterion", "", "SELECT * FROM (SELECT 1 AS a) X WHERE (segredo = 1)", "42703",
         "O critério de seleção se refere a uma coluna, tabela ou função que não existe, ou compara tipos diferentes. "
         "Verifique o texto do critério."},
        {"lock timeout", "SET lock_timeout = 50", "SELECT * FROM zorva.erro_travado FOR UPDATE", "55P03",
         "O registro está bloqueado por outro usuário. Tente novamente em instantes."},
        {"filter's time limit", "SET statement_timeout = 50", "SELECT pg_sleep(5)", "57014",
         "O critério do filtro excedeu o tempo limite. Restrinja o critério e tente novamente."},
        {"connection lost", "", "", "08006", "A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente."},
    };
    for (const Case& c : cases) {
        // This stands for a lost connection, which no statement here can provoke. Cases with a
        // statement replace it with the error the server really raises; the case without one keeps
        // it.
        EDatabaseError e(QStringLiteral("server closed the connection unexpectedly"), QString::fromLatin1(c.state));
        if (*c.sql) {
            // The limit is 50 milliseconds. The lock wait would otherwise last until the other
            // session let go, and pg_sleep(5) would run its full five seconds.
            if (*c.before)
                testdb::exec(conn, c.before);
            TQuery q;
            q.SetDatabaseName(QStringLiteral("Data_Base"));
            q.SQL().Add(QString::fromUtf8(c.sql));
            try {
                q.ExecSQL();
                ADD_FAILURE() << c.name << ": the statement did not fail";
            } catch (const EDatabaseError& raised) {
                e = raised;
            }
            // Both limits are lifted before Translate runs, so that its own lookup is not cut
            // short by them.
            testdb::exec(conn, "RESET lock_timeout; RESET statement_timeout");
        }
        EXPECT_EQ(e.SqlState(), QString::fromLatin1(c.state)) << c.name;
        QString memo;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            memo = F->Memo1->Text();
            ExpectNotBlank(w, QStringLiteral("TF_Erro_") + QString::fromLatin1(c.state));
            return mrOk;
        });
        F->Translate(nullptr, e);
        EXPECT_EQ(memo, QString::fromUtf8(c.shown)) << c.name;
        EXPECT_FALSE(memo.contains(QStringLiteral("segredo"))) << c.name;
        // The technical text keeps the code and the server's words, for example "SQLSTATE 08006:
        // server closed the connection unexpectedly".
        EXPECT_EQ(F->sMensagemTecnica, QStringLiteral("SQLSTATE %1: %2").arg(QString::fromLatin1(c.state), e.Message()))
            << c.name;
    }
    // Ends the transaction that holds the row lock before the second connection is closed.
    testdb::exec(outra, "ROLLBACK");
    PQfinish(outra);
}

TEST_F(ErroFixture, LostConnectionIsSaidInPortugueseWhenTheDatabaseCannotAnswer)
{
    TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    db->SetHandle(nullptr);  // the session is gone: the message query fails too
    F->HandleException(EDatabaseError(QStringLiteral("no connection to the server"), QStringLiteral("08006")));
    // With no session the error form cannot do its work, so a single message carries both texts:
    // the Portuguese one, a blank line, then the technical one.
    ASSERT_EQ(dialogs.records.size(), 1u);
    EXPECT_TRUE(dialogs.records[0].text.startsWith(
        QStringLiteral("A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.\n\n"
                       "SQLSTATE 08006: no connection to the server")))
        << dialogs.records[0].text.toStdString();
    // The handle is put back so that the teardown finds the data module attached to its connection
    // again.
    db->SetHandle(conn);
}

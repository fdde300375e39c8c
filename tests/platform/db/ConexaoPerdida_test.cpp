// A session lost under the data layer: the server stopped at once and started
// again, or every session ended because another backend crashed. The next
// statement fails with an exception at once (never waits for ever), every
// later one too, none is sent again on a new connection, and what the open
// transaction did is gone.
#include "platform/db/Database.h"

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QTimer>

#include <csignal>
#include <functional>
#include <sched.h>
#include <string>

namespace {

// Returns once the backend process is gone.
void esperaFim(int pid)
{
    while (::kill(pid, 0) == 0)
        sched_yield();
}

// Returns once the server takes connections again.
void esperaServidor()
{
    while (PQping(testdb::conninfo().c_str()) != PQPING_OK)
        sched_yield();
}

struct Queda {
    const char* nome;
    std::function<void(int backend)> derruba;  // ends the session whose backend is given
    const char* aviso;                         // the server's notice, put after the error
};

const Queda kQuedas[] = {
    {"servidor reiniciado de imediato",
     [](int) { testdb::restartServer(); },
     "terminating connection due to immediate shutdown command"},
    {"outra sessão do servidor caiu",
     [](int backend) {
         PGconn* outra = testdb::connect();
         const int vitima = PQbackendPID(outra);
         ASSERT_EQ(::kill(vitima, SIGKILL), 0);
         // The server ends every session, this one's too, then starts afresh.
         esperaFim(backend);
         PQfinish(outra);
         esperaServidor();
     },
     "terminating connection because of crash of another server process"},
};

TEST(ConexaoPerdida, TheNextStatementFailsAtOnceAndNothingIsKept)
{
    {
        PGconn* c = testdb::connect();
        testdb::exec(c, "CREATE TABLE IF NOT EXISTS cp_item (id integer)");
        PQfinish(c);
    }
    for (const Queda& q : kQuedas) {
        for (const bool emTransacao : {true, false}) {
            const std::string nome = std::string(q.nome) + (emTransacao ? " (em transação)" : " (fora de transação)");
            PGconn* sessao = testdb::connect();
            BaseDaBiblioteca db(sessao);
            if (emTransacao) {
                db.Execute(QStringLiteral("BEGIN"));
                db.Execute(QStringLiteral("INSERT INTO cp_item VALUES (1)"));
            }
            const int backend = PQbackendPID(sessao);
            q.derruba(backend);
            esperaFim(backend);

            testing::internal::CaptureStderr();
            QString estado, mensagem;
            try {
                db.Execute(QStringLiteral("INSERT INTO cp_item VALUES (2)"));
                ADD_FAILURE() << nome << ": the statement went through";
            } catch (const EDatabaseError& e) {
                estado = e.SqlState();
                mensagem = e.Message();
            }
            // The session's own printer said nothing before the error was shown.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << nome;
            EXPECT_TRUE(estado.startsWith(u"08") || estado.startsWith(u"57P")) << nome << ": " << estado.toStdString();
            // The server's notice follows the error's own text.
            EXPECT_TRUE(mensagem.contains(QString::fromLatin1(q.aviso))) << nome << ": " << mensagem.toStdString();

            // Lost for good: the same session, marked bad, refuses every statement.
            for (const char* depois : {"COMMIT", "SELECT 1"}) {
                try {
                    db.Execute(QString::fromLatin1(depois));
                    ADD_FAILURE() << nome << ": " << depois << " went through";
                } catch (const EDatabaseError& e) {
                    EXPECT_EQ(e.SqlState(), u"08006") << nome << ": " << depois;
                }
            }
            EXPECT_EQ(db.Handle(), sessao) << nome;
            EXPECT_EQ(PQstatus(sessao), CONNECTION_BAD) << nome;
            EXPECT_FALSE(db.InTransaction()) << nome;
            db.SetHandle(nullptr);
            PQfinish(sessao);

            PGconn* confere = testdb::connect();
            EXPECT_EQ(testdb::scalar(confere, "SELECT count(*) FROM cp_item"), u"0") << nome;
            testdb::exec(confere, "DELETE FROM cp_item");
            PQfinish(confere);
        }
    }
}

// A statement that waits in an event loop: what the thread is sent meanwhile
// runs, a statement asked for meanwhile is refused, and Cancel has the server
// cancel it (inside a transaction or not), after which the session goes on.
TEST(EsperaComEventos, TheStatementOnItsWayIsCancelledAtTheServerAndOthersWait)
{
    PGconn* c = testdb::connect();
    testdb::exec(c, "CREATE TABLE IF NOT EXISTS cp_trava (id integer)");
    PQfinish(c);
    for (const bool emTransacao : {false, true}) {
        const std::string nome = emTransacao ? "em transação" : "fora de transação";
        PGconn* sessao = testdb::connect();
        BaseDaBiblioteca db(sessao);
        if (emTransacao)
            db.Execute(QStringLiteral("BEGIN"));
        PGconn* outra = testdb::connect();
        testdb::exec(outra, "BEGIN; LOCK TABLE cp_trava IN ACCESS EXCLUSIVE MODE");
        PGconn* observa = testdb::connect();
        const std::string esperando =
            "SELECT count(*) FROM pg_locks WHERE NOT granted AND pid = " + std::to_string(PQbackendPID(sessao));

        QString recusa;
        bool cancelou = false;
        {
            TWaitInEventLoop espera(db, true);
            TWaitInEventLoop::OnWaiting() = [&] {
                QTimer::singleShot(0, [&] {
                    try {
                        db.Execute(QStringLiteral("SELECT 1"));
                    } catch (const EDatabaseError& e) {
                        recusa = e.Message();
                    }
                    while (testdb::scalar(observa, esperando.c_str()) == u"0") {
                    }
                    espera.Cancel();
                });
            };
            try {
                db.Execute(QStringLiteral("SELECT count(*) FROM cp_trava"));
                ADD_FAILURE() << nome << ": the statement went through";
            } catch (const EAbort&) {
                cancelou = true;
            }
            TWaitInEventLoop::OnWaiting() = nullptr;
            EXPECT_THROW(db.Execute(QStringLiteral("SELECT 1")), EAbort) << nome << ": a later statement of the wait";
        }
        EXPECT_TRUE(cancelou) << nome;
        EXPECT_EQ(recusa, QStringLiteral("O banco de dados ainda responde a outra consulta: aguarde que ela termine.")) << nome;
        testdb::exec(outra, "ROLLBACK");
        EXPECT_EQ(db.Execute(QStringLiteral("SELECT count(*) FROM cp_trava")).rows(), 1) << nome;
        EXPECT_EQ(db.InTransaction(), emTransacao) << nome;
        db.SetHandle(nullptr);
        for (PGconn* p : {sessao, outra, observa})
            PQfinish(p);
    }
}

}  // namespace

// A criterion typed in the filter against the database: it cannot cancel the
// program's condition however it quotes or comments, and it runs confined
// (time limit, criteria role), leaving other sessions and the host's
// transaction alone.
#include "EditoresFixture.h"

#include "framework/C_FiltroGlobal.h"

namespace {

// A list whose program filters by company.
class ListaEmpresas : public TF_EntryGrid2 {
public:
    explicit ListaEmpresas(QObject* owner) : TF_EntryGrid2(owner)
    {
        q = new TQuery(this);
        q->SetDatabaseName(QStringLiteral("Data_Base"));
        q->SQL().Add(QStringLiteral("SELECT empresa, nome FROM ed_empresa"));
    }
    void FormCreate(QObject* s) override
    {
        TF_EntryGrid2::FormCreate(s);
        MainTable = q;
    }
    TQuery* q;
};

class CriterioTest : public EditoresTest {
protected:
    void SetUp() override
    {
        EditoresTest::SetUp();
        exec("DROP TABLE IF EXISTS ed_empresa");
        exec("CREATE TABLE ed_empresa (empresa integer, nome text)");
        exec("INSERT INTO ed_empresa VALUES (1, 'ALFA'), (2, 'BETA'), (1, 'GAMA')");
        exec("GRANT SELECT ON ed_empresa TO zorva_criterio, zorva_user");
        qunsetenv("ZORVA_FIN_LIMITE_CRITERIO_MS");
    }
    void TearDown() override
    {
        qunsetenv("ZORVA_FIN_LIMITE_CRITERIO_MS");
        EditoresTest::TearDown();
    }
    ListaEmpresas* lista()
    {
        auto* f = CreateForm<ListaEmpresas>(&TApplication::instance());
        forms.push_back(f);
        f->FormShow(f);
        return f;
    }
    // The remembered criterion under the program's condition; true when it
    // was accepted. The list never shows another company either way.
    bool aplica(ListaEmpresas* f, const QString& criterio, const char* caso)
    {
        f->ULTIMO_CRITERIO_Filtro = criterio;
        bool aceito = true;
        try {
            f->AplicaFiltro(QStringLiteral("empresa = 1"));
        } catch (const EAbort&) {
            aceito = false;
        } catch (const EDatabaseError&) {
            aceito = false;
        }
        if (f->MainTable->Active() && f->MainTable->SQL().Text().contains(u"empresa = 1")) {
            for (f->MainTable->First(); !f->MainTable->Eof(); f->MainTable->Next()) {
                EXPECT_EQ(f->MainTable->FieldByName("empresa")->AsInteger(), 1) << caso;
            }
        }
        return aceito;
    }
    // The message of the last refusal, after "Erro no filtro!".
    QString recusa(const char* caso)
    {
        const QStringList m = mensagens();
        EXPECT_EQ(m.size(), 1) << caso;
        if (m.isEmpty())
            return QString();
        EXPECT_TRUE(m[0].startsWith("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r")) << caso;
        return m[0];
    }
};

}  // namespace

TEST_F(CriterioTest, NoQuotingOrCommentCancelsTheProgramsCondition)
{
    struct Case {
        const char* name;
        const char* criterio;
        bool standardStrings = true;
    };
    const Case cases[] = {
        {"E-string", "'x' <> E'\\' ' ) OR (1=1) --'"},
        {"e-string", "'x' <> e'\\' ' ) OR (1=1) --'"},
        {"E-string continued on the next line", "nome = E'a'\n'\\' ' ) OR (1=1) --'"},
        {"comment ended by a carriage return", "nome > '' -- x\r) OR (1=1"},
        {"nested comment", "nome > '' /* a /* b */ ) OR (1=1 */ ) OR (1=1"},
        {"dollar quote with a non-ASCII tag", "nome = $€$ ' $€$ ) OR (1=1 -- '"},
        {"U& literal", "nome <> U&'\\' ) OR (1=1) --'"},
        {"a second statement", "1=1; SELECT * FROM ed_empresa"},
        {"backslash in a plain literal, standard_conforming_strings off", "nome <> 'a\\' ' ) OR (1=1) --'", false},
    };
    ListaEmpresas* f = lista();
    for (const Case& c : cases) {
        exec(c.standardStrings ? "SET standard_conforming_strings = on" : "SET standard_conforming_strings = off");
        EXPECT_FALSE(aplica(f, QString::fromUtf8(c.criterio), c.name)) << c.name;
        recusa(c.name);
    }
    exec("SET standard_conforming_strings = on");
    // A criterion that means what it says still filters under the condition.
    EXPECT_TRUE(aplica(f, QStringLiteral("nome <> E'\\'' AND nome <> 'GAMA'"), "plain"));
    EXPECT_EQ(f->MainTable->RecordCount(), 1);
    EXPECT_EQ(f->MainTable->FieldByName("nome")->AsString(), "ALFA");
}

TEST_F(CriterioTest, CriterionPastTheTimeLimitIsStoppedWithAMessage)
{
    qputenv("ZORVA_FIN_LIMITE_CRITERIO_MS", "200");
    ListaEmpresas* f = lista();
    exec("BEGIN");
    exec("INSERT INTO ed_host VALUES (7)");
    // the test run evaluates it on the first row, under the limit
    EXPECT_FALSE(aplica(f, QStringLiteral("pg_sleep(2) IS NOT NULL"), "sleep"));
    const QString m = recusa("sleep");
    EXPECT_TRUE(m.endsWith(MensagemTempoCriterio(200))) << m.toStdString();
    // The limit and the role ended with the unit; the host's work is there.
    EXPECT_EQ(scalar("SHOW statement_timeout"), "0");
    EXPECT_EQ(scalar("SELECT current_user"), "postgres");
    EXPECT_EQ(scalar("SELECT string_agg(x::text, ',') FROM ed_host"), "7");
    exec("COMMIT");
}

TEST_F(CriterioTest, CriterionCannotActOnOtherSessionsOrOutliveItsUnit)
{
    // The ERP's login, as a deployment has it: a member of the application's role.
    exec("DO $$ BEGIN CREATE ROLE ed_login LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$");
    exec("GRANT zorva_user TO ed_login");
    const std::string login = testdb::conninfo() + " user=ed_login";
    PGconn* estacao = PQconnectdb(login.c_str());
    PGconn* outra = PQconnectdb(login.c_str());
    ASSERT_EQ(PQstatus(estacao), CONNECTION_OK) << PQerrorMessage(estacao);
    ASSERT_EQ(PQstatus(outra), CONNECTION_OK) << PQerrorMessage(outra);
    db.SetHandle(estacao);
    const QString pidOutra = QString::number(PQbackendPID(outra));
    // Without the role the login may end its own other session: that is what is confined.
    EXPECT_EQ(scalarOn(estacao, "SELECT has_function_privilege('pg_advisory_lock(bigint)', 'execute')"), "t");
    struct Case {
        const char* name;
        QString criterio;
        const char* razao;
    };
    const Case cases[] = {
        {"ending the login's other workstation", "pg_terminate_backend(" + pidOutra + ")", "pg_signal_backend"},
        {"cancelling it", "pg_cancel_backend(" + pidOutra + ")", "pg_signal_backend"},
        {"an advisory lock that outlives the unit", QStringLiteral("pg_advisory_lock(4242) IS NOT NULL"), "permission denied"},
        {"undoing the role", QStringLiteral("set_config('role', 'none', true) IS NOT NULL AND pg_terminate_backend(") +
                                 pidOutra + ")", "permission denied"},
        {"undoing the limit", QStringLiteral("set_config('statement_timeout', '0', true) IS NOT NULL"), "permission denied"},
        {"a table the lists do not read", QStringLiteral("EXISTS (SELECT 1 FROM ed_host)"), "permission denied"},
    };
    ListaEmpresas* f = lista();
    for (const Case& c : cases) {
        EXPECT_FALSE(aplica(f, c.criterio, c.name)) << c.name;
        const QString m = recusa(c.name);
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.razao))) << c.name << ": " << m.toStdString();
    }
    // The other session is untouched and no lock is left behind.
    EXPECT_EQ(PQstatus(outra), CONNECTION_OK);
    EXPECT_EQ(scalarOn(outra, "SELECT pg_try_advisory_lock(4242)"), "t");
    EXPECT_EQ(scalarOn(estacao, "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()"), "0");
    EXPECT_EQ(scalarOn(estacao, "SELECT current_user"), "ed_login");
    // The session still filters under the role.
    EXPECT_TRUE(aplica(f, QStringLiteral("nome = 'GAMA'"), "plain"));
    EXPECT_EQ(f->MainTable->RecordCount(), 1);
    db.CloseDataSets();
    db.SetHandle(conn);
    PQfinish(estacao);
    PQfinish(outra);
}

/*
 * Exercises the shared database routines, from text replacement and station names, which need no
 * connection, to lookups, sequences, criteria sections and session tables, which run against
 * PostgreSQL. Tests on RoutinesTest open a connection and hand the same one to the library's data
 * module. Rows prepared through conn are therefore visible to the routines, and what the routines
 * write can be read back with testdb::scalar, even in tables private to the session.
 */
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Rotinas_Banco.h"

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// Each test gets a new fixture, and with it a new connection and data module, so session settings
// and session-private rows do not pass from one test to the next.
class RoutinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = testdb::connect();
        dm = new TDataModule_Library;
        EntregaSessaoDoHost(*dm->Database1, conn);
        // Company 1 becomes the session's current one, which CompanyUserAndClock reads back
        // through EmpresaAtual.
        testdb::exec(conn, "SELECT zorva.pkg_zorva__set_empresa(1)");
    }
    void TearDown() override
    {
        // The data module was given conn, so it goes first, while the connection is still open.
        delete dm;
        PQfinish(conn);
    }
    // Both start null because TearDown runs even when SetUp fails; delete and PQfinish each accept
    // null.
    PGconn* conn = nullptr;
    TDataModule_Library* dm = nullptr;
};

TEST(TextRoutines, SubstituiTextoNeverRescans)
{
    // Each "a" is replaced once and the result is not searched again: three become six, where a
    // rescan would never end. The next two lines require that an empty search text changes nothing
    // and that case counts, so the "A" stays.
    EXPECT_EQ(SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("aAa", "a", "b"), "bAb");
}

TEST(TextRoutines, NomeEstacaoFallsBackToTheComputerName)
{
    struct Case { const char* name; QString client; const char* expected; };
    // A client name that is taken comes back in upper case with its blanks kept; one that is
    // refused gives the second argument, "servidor", in upper case.
    const Case cases[] = {
        {"remote client", "estacao7", "ESTACAO7"},
        {"three letters", "ABC", "SERVIDOR"},
        {"console", "Console", "SERVIDOR"},
        {"blank", "   ", "SERVIDOR"},
        {"unreadable", QString::fromUtf8("ab?cd"), "SERVIDOR"},
        {"y with diaeresis", QString::fromUtf8("abcÿd"), "SERVIDOR"},
        {"kept untrimmed", " pc01 ", " PC01 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NomeEstacaoDe(c.client, "servidor"), c.expected) << c.name;
}

TEST_F(RoutinesTest, CompanyUserAndClock)
{
    // Code 0 stands for all companies and needs no row; an unknown code such as 99 below gives an
    // empty name, not an error.
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    testdb::exec(conn, "INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'Ação Ltda')");
    // The accented letters must be raised too, which an ASCII-only conversion would miss.
    EXPECT_EQ(NomeEmpresa(7), QString::fromUtf8("AÇÃO LTDA"));
    EXPECT_EQ(NomeEmpresa(99), "");
    EXPECT_EQ(EmpresaAtual().toInt(), 1);
    EXPECT_EQ(UsuarioAtual(), "POSTGRES");
    EXPECT_GT(CodigoUsuarioAtual(), 0);
    EXPECT_EQ(LogotipoEmpresa(), nullptr);

    // The server's wall clock moves inside a transaction.
    testdb::exec(conn, "BEGIN");
    // PostgreSQL's now() stands still within a transaction, so a routine built on it would give
    // the same time twice. The 20 ms pause is well above QDateTime's millisecond, so the two
    // readings must differ.
    QDateTime a = DataServidor();
    testdb::exec(conn, "SELECT pg_sleep(0.02)");
    QDateTime b = DataServidor();
    testdb::exec(conn, "ROLLBACK");
    EXPECT_LT(a, b);
}

TEST_F(RoutinesTest, LookupsBindTheKeyWithItsType)
{
    testdb::exec(conn, "INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social, cnpj) VALUES (12, 'Doze', '1')");
    EXPECT_EQ(BuscaValor("ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 12).toString(), "Doze");
    // The same key as a floating-point Variant must find the same row; a Null key, next, finds
    // none and gives Null.
    EXPECT_EQ(BuscaValor("ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 12.0).toString(), "Doze");
    EXPECT_TRUE(VarIsNull(BuscaValor("ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant())));
    // The row exists with CNPJ '1', so only the extra condition with its own named value can
    // exclude it.
    EXPECT_TRUE(VarIsNull(BuscaValor("ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "CNPJ = :CNPJ", 12,
                                     {{"CNPJ", QString("2")}})));
    auto rec = BuscaRegistro("ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL, CNPJ, LOGOTIPO", "CODIGO_EMPRESA", "", 12);
    ASSERT_TRUE(rec);
    ASSERT_EQ(rec->Count(), 3);
    EXPECT_EQ((*rec)[0].Name(), "RAZAO_SOCIAL");
    EXPECT_EQ((*rec)[1].AsString(), "1");
    // The logo was never filled in, and a null field reads as empty text.
    EXPECT_EQ((*rec)[2].AsString(), "");
    // With no row BuscaRegistro gives a null pointer, where BuscaValor gives Null.
    EXPECT_EQ(BuscaRegistro("ZORVA_FIS.EMPRESA", "CNPJ", "CODIGO_EMPRESA", "", 13), nullptr);
    // A key column that is not a name never reaches the statement.
    EXPECT_THROW(BuscaValor("ZORVA_FIS.EMPRESA", "CNPJ", "1=1 OR CODIGO_EMPRESA", "", 1), EDatabaseError);
    // A column name cannot be sent as a bound value, so text that is more than a name has to be
    // refused.
    EXPECT_THROW(ValorConfiguracao("validar_cnpj_cpf FROM zorva.dual --"), EDatabaseError);
}

TEST_F(RoutinesTest, ConfigurationAndSequences)
{
    // The table has no row yet, which reads as Null and raises nothing; the name's outer blanks,
    // below, are ignored.
    EXPECT_TRUE(VarIsNull(ValorConfiguracao("validar_cnpj_cpf")));
    testdb::exec(conn, "INSERT INTO zorva.config_zorva (validar_cnpj_cpf) VALUES (1)");
    EXPECT_EQ(VarToInt(ValorConfiguracao(" validar_cnpj_cpf ")), 1);

    testdb::exec(conn, "CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_teste START 41");
    // A sequence's first value is its START, hence 41 and not 42.
    EXPECT_EQ(ProximoSequencial(" zorva_fin.sq_teste "), 41.0);
    try {
        ProximoSequencial("zorva_fin.sq_nenhuma");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Sequence zorva_fin.sq_nenhuma não existe!"));
    }
    try {
        // The quote must end in the routine's own "Sequence ..." message, not in a syntax error
        // from the server.
        ProximoSequencial("x'); drop table y; --");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith("Sequence "));
    }
}

TEST_F(RoutinesTest, ClausulaInByTypeAndPrivateToTheSession)
{
    LimpaClausulaIn(0);
    InsereClausulaIn(0, 42);
    InsereClausulaIn(0, 2.5);
    InsereClausulaIn(0, QVariant::fromValue(Currency::fromCents(199)));
    InsereClausulaIn(0, QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
    InsereClausulaIn(0, QString("abc"));
    InsereClausulaIn(0, QVariant::fromValue<qlonglong>(5));  // the tables' keys are 64-bit
    // Numbers land in numero, text in caracter and dates in data. PostgreSQL sorts nulls last, so
    // the numbers come first in ascending order (199 cents as 1.99), then the text, then the date,
    // which has neither.
    EXPECT_EQ(testdb::scalar(conn, "select string_agg(coalesce(numero::text, '') || '|' || coalesce(caracter, '') || '|' || "
                           "coalesce(to_char(data, 'DD/MM/YYYY HH24:MI'), ''), ';' order by numero, caracter) "
                           "from zorva.clausula_in where chave = 0"),
              "1.99||;2.5||;5||;42||;|abc|;||01/12/2026 10:00");
    for (const QVariant& bad : {QVariant(), QVariant(true)}) {
        try {
            InsereClausulaIn(0, bad);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("Tipo de dado inválido!"));
        }
    }
    // Counted from a second connection while the first still holds its six rows; after
    // LimpaClausulaIn a zero would prove nothing about privacy.
    PGconn* other = testdb::connect();
    EXPECT_EQ(testdb::scalar(other, "select count(*) from zorva.clausula_in"), "0");
    PQfinish(other);
    LimpaClausulaIn(0);
    EXPECT_EQ(testdb::scalar(conn, "select count(*) from zorva.clausula_in"), "0");
}

TEST_F(RoutinesTest, AtivaCriterioSwitchesEverySectionBackAndForth)
{
    TQuery q;
    q.SetDatabaseName("Data_Base");
    // The same criterion marks two sections, so switching only the first would show.
    const QString active = "select 1 from zorva.dual where 1 = 1\n"
                           "/*CRITERIO-A(I)*/ and current_date >= :data /*CRITERIO-A(F)*/\n"
                           "/*CRITERIO-A(I)*/ and 2 = :dois /*CRITERIO-A(F)*/\n";
    q.SQL().SetText(active);
    EXPECT_EQ(q.Params().Count(), 2);
    AtivaCriterio(q, {"CRITERIO-A"}, false);
    // Switched off, each section becomes one comment, and ":data" is doubled to "::data" so that
    // it no longer counts as a parameter. Line ends are made alike before comparing.
    EXPECT_EQ(q.SQL().Text().replace("\r\n", "\n"),
              "select 1 from zorva.dual where 1 = 1\n"
              "/*CRITERIO-A(R) and current_date >= ::data CRITERIO-A(R)*/\n"
              "/*CRITERIO-A(R) and 2 = ::dois CRITERIO-A(R)*/\n");
    EXPECT_EQ(q.Params().Count(), 0);
    q.Open();  // the switched-off sections are comments
    EXPECT_EQ(q.RecordCount(), 1);
    // A second switch-off must not double the colons again, and a name that marks no section must
    // change nothing; otherwise the text would not come back equal to active.
    AtivaCriterio(q, {"CRITERIO-A"}, false);  // already off: unchanged
    AtivaCriterio(q, {"OUTRO"}, true);
    AtivaCriterio(q, {"CRITERIO-A"}, true);
    EXPECT_EQ(q.SQL().Text().replace("\r\n", "\n"), active);
    // The parameters exist again after switching on. A past date and 2 satisfy both conditions, so
    // the single row still comes back.
    q.ParamByName("data").SetAsDateTime(QDateTime(QDate(2000, 1, 1), QTime()));
    q.ParamByName("dois").SetAsInteger(2);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
}

TEST_F(RoutinesTest, RegistroAlteradoByState)
{
    testdb::exec(conn, "CREATE TABLE IF NOT EXISTS ra_t (id integer, nome varchar(10), d timestamp)");
    testdb::exec(conn, "INSERT INTO ra_t VALUES (1, 'a', NULL)");
    TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SetCachedUpdates(true);
    // A query not yet opened counts as unchanged.
    EXPECT_FALSE(RegistroAlterado(&q));
    q.SQL().Add("select * from ra_t");
    q.Open();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.Edit();
    EXPECT_FALSE(RegistroAlterado(&q));
    // Writing the value already there is no change: contents are compared, not the fact that a
    // field was written. Empty text in the null date, next, stays equal to null in the same way.
    q.FieldByName("nome")->SetAsString("a");
    EXPECT_FALSE(RegistroAlterado(&q));
    q.FieldByName("d")->SetAsString("");
    EXPECT_FALSE(RegistroAlterado(&q));
    q.FieldByName("nome")->SetAsString("b");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.Cancel();
    q.Append();
    EXPECT_FALSE(RegistroAlterado(&q));  // every field null
    q.FieldByName("id")->SetAsInteger(2);
    EXPECT_TRUE(RegistroAlterado(&q));
    q.Cancel();
}

TEST_F(RoutinesTest, EntidadeEVencimento)
{
    testdb::exec(conn, "INSERT INTO zorva_ven.entidade VALUES (5, 'E', 1), (6, 'F', NULL)");
    // Only entity 5 has a 1 in its last column; a null there (6) and a missing entity (7) both
    // give 0.
    EXPECT_EQ(EntidadeAtiva(5), 1);
    EXPECT_EQ(EntidadeAtiva(6), 0);
    EXPECT_EQ(EntidadeAtiva(7), 0);
    testdb::exec(conn, "INSERT INTO zorva_fin.liberacao_vencimento VALUES (1, 9, 'NF-1', 'MARIA', '2026-12-20')");
    QDateTime due(QDate(2026, 12, 20), QTime(0, 0));
    // The stored user is 'MARIA', so the name's case must not matter; the document number has to
    // match, as NF-2 shows.
    EXPECT_EQ(LiberacaoVencimento(1, 9, "NF-1", "maria", due), 1);
    EXPECT_EQ(LiberacaoVencimento(1, 9, "NF-2", "maria", due), 0);
}

TEST_F(RoutinesTest, AbreQueryBindsNamedValues)
{
    TQuery* q = nullptr;
    // Only ":a" is a parameter; the "::integer" cast after it must be left alone.
    AbreQuery(q, "select :a::integer + 1 as r", {{"a", 41}});
    // AbreQuery fills the null pointer with a query that the caller owns. It is wrapped before the
    // assertions, so a failed one still frees it.
    std::unique_ptr<TQuery> owned(q);
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(q->FieldByName("R")->AsInteger(), 42);
}

TEST_F(RoutinesTest, SessionTableRowsInOrderAndDeleted)
{
    // The rows are inserted out of order on purpose: n_value gives the order of the lines. OUTRO
    // has the lowest n_value but lacks the "*BDE*" prefix, so it must be neither read nor deleted.
    testdb::exec(conn, "INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES "
                       "('*BDE*LANGUAGE', '3', 2), ('*BDE*USER NAME', 'joao', 1), ('*BDE*X*BDE*Y', 'v', 3), "
                       "('OUTRO', 'z', 0), ('*BDE*VAZIO', NULL, 4)");
    QString lines;
    LeParametrosSessao(lines);
    // Every "*BDE*" is removed from a name, not just the first, so "*BDE*X*BDE*Y" becomes "XY"; a
    // null value leaves nothing after the equals sign.
    EXPECT_EQ(lines, "USER NAME=joao\r\nLANGUAGE=3\r\nXY=v\r\nVAZIO=\r\n");
    EXPECT_EQ(testdb::scalar(conn, "select string_agg(name, ',') from zorva.zorva_session"), "OUTRO");
    // The rows went with the first reading, and the second must replace the old text in lines with
    // nothing.
    LeParametrosSessao(lines);
    EXPECT_EQ(lines, "");
}

}  // namespace

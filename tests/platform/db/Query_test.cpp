#include "platform/db/Query.h"

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <variant>

namespace {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = testdb::connect();
        db.SetHandle(conn);
        exec("DROP TABLE IF EXISTS qt_item");
        exec("CREATE TABLE qt_item (id integer PRIMARY KEY, nome varchar(10), valor numeric(15,2), "
             "quando timestamp, grande numeric(20), obs text)");
        exec("INSERT INTO qt_item VALUES (1, 'um', 10.50, '2026-01-02 03:04:05', 12345678901234567890, NULL),"
             " (2, 'dois', 0.05, NULL, NULL, 'x')");
    }
    void TearDown() override
    {
        if (PQtransactionStatus(conn) != PQTRANS_IDLE)
            exec("ROLLBACK");
        db.SetHandle(nullptr);
        PQfinish(conn);
    }
    void exec(const char* sql) { testdb::exec(conn, sql); }
    // Rows 3 to 40 of every kind of cell: empty and Null texts, Null times,
    // numbers past 64 bits, accented texts.
    void insereItensVariados()
    {
        exec("INSERT INTO qt_item (id, nome, valor, quando, grande, obs)"
             " SELECT g, CASE g % 4 WHEN 0 THEN '' WHEN 1 THEN NULL ELSE 'n' || (g / 3) END, g / 7.0,"
             " CASE WHEN g % 5 = 0 THEN NULL ELSE timestamp '2026-03-01 10:20:30.125' + g * interval '1 hour' END,"
             " g * 1000000000000, CASE WHEN g % 3 = 0 THEN 'Comércio São José ' || g ELSE '' END"
             " FROM generate_series(3, 40) g");
    }
    QString scalar(const char* sql) { return testdb::scalar(conn, sql); }
    TQuery* query(const char* sql)
    {
        auto* q = new TQuery(&owner);
        q->SetDatabaseName(QStringLiteral("data_base"));  // the name matches without regard to case
        q->SQL().Add(QString::fromUtf8(sql));
        return q;
    }

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    QObject owner;
};

TEST_F(QueryTest, ReadsTypedFieldsWithOracleTextSemantics)
{
    TQuery* q = query("select * from qt_item order by id");
    q->Open();
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName("NOME")->DataType(), TFieldType::String);
    EXPECT_EQ(q->FieldByName("nome")->Size(), 10);
    EXPECT_EQ(q->FieldByName("VALOR")->DataType(), TFieldType::BCD);
    EXPECT_EQ(q->FieldByName("VALOR")->AsCurrency(), Currency::fromCents(1050));
    EXPECT_EQ(q->FieldByName("QUANDO")->AsDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    // 20 digits keep every digit
    EXPECT_EQ(q->FieldByName("GRANDE")->AsString(), "12345678901234567890");
    EXPECT_TRUE(q->FieldByName("OBS")->IsNull());
    EXPECT_EQ(q->FieldByName("OBS")->AsString(), "");
    q->Next();
    EXPECT_EQ(q->FieldByName("VALOR")->AsCurrency().roundedCents(), 5);
    EXPECT_TRUE(q->FieldByName("QUANDO")->IsNull());
}

TEST_F(QueryTest, EmptyTextIsBoundAsNull)
{
    TQuery* q = query("insert into qt_item (id, nome) values (:id, :nome)");
    q->ParamByName("id").SetAsInteger(3);
    q->ParamByName("nome").SetAsString("");
    q->ExecSQL();
    EXPECT_EQ(scalar("select count(*) from qt_item where id = 3 and nome is null"), "1");
}

TEST_F(QueryTest, NumbersAndDatesBindWithTheirTypes)
{
    TQuery* q = query("select count(*) n from qt_item where valor = :v and quando < :d and id = :k");
    q->ParamByName("v").SetAsCurrency(Currency::fromCents(1050));
    q->ParamByName("d").SetAsDateTime(QDateTime(QDate(2026, 1, 3), QTime(0, 0)));
    q->ParamByName("k").SetAsFloat(1.0);
    q->Open();
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 1);
}

TEST_F(QueryTest, FailedStatementLeavesTheTransactionUsable)
{
    exec("BEGIN");
    exec("INSERT INTO qt_item (id, nome) VALUES (10, 'antes')");
    TQuery* bad = query("insert into qt_item (id) values (1)");  // duplicate key
    try {
        bad->ExecSQL();
        FAIL() << "duplicate key accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.SqlState(), "23505");
    }
    EXPECT_EQ(PQtransactionStatus(conn), PQTRANS_INTRANS);
    TQuery* q = query("select nome from qt_item where id = 10");
    q->Open();
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "antes");
    exec("COMMIT");
    EXPECT_EQ(scalar("select nome from qt_item where id = 10"), "antes");
}

TEST_F(QueryTest, LocalTransactionNeverTouchesTheHostsWork)
{
    exec("BEGIN");
    exec("INSERT INTO qt_item (id, nome) VALUES (20, 'host')");
    {
        TLocalTransaction t(db);
        EXPECT_FALSE(t.OwnsTransaction());
        query("insert into qt_item (id, nome) values (21, 'lib')")->ExecSQL();
        t.Rollback();
    }
    {
        TLocalTransaction t(db);
        query("insert into qt_item (id, nome) values (22, 'lib')")->ExecSQL();
        t.Commit();  // releases the savepoint only
    }
    EXPECT_EQ(PQtransactionStatus(conn), PQTRANS_INTRANS);
    exec("COMMIT");
    EXPECT_EQ(scalar("select string_agg(id::text, ',' order by id) from qt_item where id >= 20"), "20,22");

    {
        TLocalTransaction t(db);
        EXPECT_TRUE(t.OwnsTransaction());
        query("insert into qt_item (id) values (23)")->ExecSQL();
    }  // not committed: rolled back
    EXPECT_EQ(scalar("select count(*) from qt_item where id = 23"), "0");
}

TEST_F(QueryTest, CachedUpdatesApplyThroughUpdateStatements)
{
    TQuery* q = query("select id, nome, valor from qt_item order by id");
    TUpdateSQL upd;
    upd.InsertSQL.Add("insert into qt_item (id, nome, valor) values (:id, :nome, :valor)");
    upd.ModifySQL.Add("update qt_item set id = :id, nome = :nome, valor = :valor where id = :OLD_id");
    upd.DeleteSQL.Add("delete from qt_item where id = :OLD_id");
    upd.RefreshSQL.Add("select nome, valor from qt_item where id = :id");
    q->SetUpdateObject(&upd);
    q->SetCachedUpdates(true);
    q->Open();

    q->Edit();
    q->FieldByName("ID")->SetAsInteger(5);
    q->FieldByName("NOME")->SetAsString("um novo nome");  // cut to the column width
    EXPECT_EQ(q->FieldByName("ID")->OldValue().toInt(), 1);
    q->Post();
    q->Append();
    q->FieldByName("ID")->SetAsInteger(7);
    q->FieldByName("VALOR")->SetAsString("1,25");
    q->Post();
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(scalar("select count(*) from qt_item where id in (5, 7)"), "0");

    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(scalar("select nome from qt_item where id = 5"), "um novo no");
    EXPECT_EQ(scalar("select valor from qt_item where id = 7"), "1.25");

    // Refreshing one row leaves another row's pending change alone.
    exec("UPDATE qt_item SET nome = 'fora' WHERE id = 7");
    q->First();
    q->Next();  // id 2
    q->Edit();
    q->FieldByName("NOME")->SetAsString("pendente");
    q->Post();
    q->Last();  // id 7
    q->RefreshRecord();
    EXPECT_EQ(q->FieldByName("NOME")->AsString(), "fora");
    EXPECT_TRUE(q->UpdatesPending());
    q->CancelUpdates();
    q->SetRecNo(2);
    EXPECT_EQ(q->FieldByName("NOME")->AsString(), "dois");
}

TEST_F(QueryTest, ChangeOfAnotherUserIsReported)
{
    TQuery* q = query("select id, nome from qt_item where id = 1");
    TUpdateSQL upd;
    upd.ModifySQL.Add("update qt_item set nome = :nome where id = :OLD_id");
    q->SetUpdateObject(&upd);
    q->SetCachedUpdates(true);
    q->Open();
    exec("DELETE FROM qt_item WHERE id = 1");
    q->Edit();
    q->FieldByName("NOME")->SetAsString("x");
    q->Post();
    EXPECT_THROW(q->ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(q->UpdatesPending());
}

TEST_F(QueryTest, DatabaseBoundToTheHostNeverConnectsByItself)
{
    TDatabase lone;
    lone.SetDatabaseName(QStringLiteral("Lone"));
    lone.SetParamsText(QString::fromStdString("CONNINFO=" + testdb::conninfo()));
    lone.SetAllowOwnConnection(false);
    TQuery q;
    q.SetDatabase(&lone);
    q.SQL().Add("select 1");
    EXPECT_THROW(q.Open(), EDatabaseError);
    EXPECT_FALSE(lone.Connected());

    // Parameters cannot change while a handle is held.
    EXPECT_THROW(db.SetParamsText("A=1"), EDatabaseError);
}

TEST(MemDataSet, KeepsColumnWidthsAndConvertsText)
{
    TMemDataSet m;
    m.AddFieldDef("NOME", TFieldType::String, 5);
    m.AddFieldDef("VALOR", TFieldType::BCD);
    m.AddFieldDef("DATA", TFieldType::DateTime);
    m.Open();
    m.Append();
    m.FieldByName("NOME")->SetAsString("ABCDEFG");
    m.FieldByName("VALOR")->SetAsString("12,34");
    m.FieldByName("DATA")->SetAsString("");
    m.Post();
    EXPECT_EQ(m.FieldByName("NOME")->AsString(), "ABCDE");
    EXPECT_EQ(m.FieldByName("VALOR")->AsCurrency(), Currency::fromCents(1234));
    EXPECT_TRUE(m.FieldByName("DATA")->IsNull());
    m.Append();
    m.Post();
    EXPECT_EQ(m.RecordCount(), 2);
    m.First();
    m.Delete();
    EXPECT_EQ(m.RecordCount(), 1);
    EXPECT_TRUE(m.FieldByName("NOME")->IsNull());
}

// Rows read one after another share a repeated date instead of converting it
// again: each row must still read its own value, and a null between equal
// values must stay null.
TEST_F(QueryTest, RepeatedDatesReadAsEachRowsOwn)
{
    exec("INSERT INTO qt_item (id, quando) VALUES (3, '2026-01-02 03:04:05'), (4, '2026-01-02 03:04:05'),"
         " (5, NULL), (6, '2026-01-02 03:04:05'), (7, '2025-12-31 23:59:59.250')");
    TQuery* q = query("select id, quando from qt_item where id >= 3 order by id");
    q->Open();
    const QDateTime igual(QDate(2026, 1, 2), QTime(3, 4, 5));
    const QDateTime esperado[] = {igual, igual, QDateTime(), igual, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 250))};
    for (const QDateTime& e : esperado) {
        SCOPED_TRACE(q->FieldByName("id")->AsString().toStdString());
        EXPECT_EQ(q->FieldByName("quando")->IsNull(), !e.isValid());
        EXPECT_EQ(q->FieldByName("quando")->AsDateTime(), e);
        q->Next();
    }
}

// A cell equal to the row above's shares that row's value: every kind of
// column must still read as each row's own, an empty text stay apart from
// the text around it, and a change to one row leave the other alone.
TEST_F(QueryTest, RepeatedValuesStayEachRowsOwn)
{
    exec("INSERT INTO qt_item VALUES (3, 'igual', 7.25, '2026-01-02 03:04:05', 5, 'a'),"
         " (4, 'igual', 7.25, '2026-01-02 03:04:05', 5, ''), (5, 'igual', 7.25, NULL, 5, 'a')");
    TQuery* q = query("select id, nome, valor, quando, grande, obs from qt_item where id >= 3 order by id");
    TUpdateSQL upd;
    upd.ModifySQL.Add("update qt_item set nome = :nome where id = :OLD_id and nome = :OLD_nome");
    q->SetUpdateObject(&upd);
    q->SetCachedUpdates(true);
    q->Open();
    struct Linha {
        int id;
        const char* obs;
        bool semData;
    };
    const Linha linhas[] = {{3, "a", false}, {4, "", false}, {5, "a", true}};
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.id);
        ASSERT_FALSE(q->Eof());
        EXPECT_EQ(q->FieldByName("ID")->AsInteger(), l.id);
        EXPECT_EQ(q->FieldByName("NOME")->AsString(), "igual");
        EXPECT_EQ(q->FieldByName("VALOR")->AsCurrency(), Currency::fromCents(725));
        EXPECT_EQ(q->FieldByName("GRANDE")->AsInteger(), 5);
        EXPECT_EQ(q->FieldByName("OBS")->AsString(), QString::fromLatin1(l.obs));
        EXPECT_EQ(q->FieldByName("OBS")->IsNull(), !*l.obs);
        EXPECT_EQ(q->FieldByName("QUANDO")->IsNull(), l.semData);
        q->Next();
    }
    q->SetRecNo(2);
    q->Edit();
    q->FieldByName("NOME")->SetAsString("outro");
    q->Post();
    EXPECT_EQ(q->FieldByName("NOME")->OldValue().toString(), "igual");
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(scalar("select string_agg(nome, ',' order by id) from qt_item where id >= 3"), "igual,outro,igual");
    for (int recNo : {1, 3}) {
        q->SetRecNo(recNo);
        EXPECT_EQ(q->FieldByName("NOME")->AsString(), "igual") << recNo;
    }
}

// The values a record was read with stay its own through edits, deletes and
// their undoing, whether or not it was ever edited; an inserted record has
// none.
TEST_F(QueryTest, UpdateStatementsReadTheValuesAsRead)
{
    TQuery* q = query("select id, nome from qt_item order by id");
    TUpdateSQL upd;
    upd.InsertSQL.Add("insert into qt_item (id, nome) values (:id, coalesce(:OLD_nome, 'sem antigo'))");
    upd.DeleteSQL.Add("delete from qt_item where id = :OLD_id and nome = :OLD_nome");
    q->SetUpdateObject(&upd);
    q->SetCachedUpdates(true);
    q->Open();
    q->Edit();
    q->FieldByName("NOME")->SetAsString("mudado");
    q->Post();
    const TDataSet::TBookmark primeiro = q->GetBookmark();
    q->Delete();  // id 1, edited before: deleted by the name it was read with
    q->Delete();  // id 2, never edited
    EXPECT_TRUE(q->IsEmpty());
    ASSERT_TRUE(q->RevertUpdate(primeiro));
    EXPECT_EQ(q->FieldByName("NOME")->AsString(), "mudado");
    q->Delete();
    q->Append();
    q->FieldByName("ID")->SetAsInteger(9);
    q->FieldByName("NOME")->SetAsString("novo");
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(scalar("select string_agg(id || ':' || nome, ',' order by id) from qt_item"), "9:sem antigo");

    // Without cached updates a delete goes straight to the statement.
    exec("INSERT INTO qt_item (id, nome) VALUES (10, 'dez')");
    TQuery* direta = query("select id, nome from qt_item where id = 10");
    direta->SetUpdateObject(&upd);
    direta->Open();
    direta->Delete();
    EXPECT_EQ(scalar("select count(*) from qt_item where id = 10"), "0");
}

// Cells are converted when first read: a value written, refreshed or deleted
// before the cell was ever read must stay what was written, Null included,
// and never come back from the result the query read.
TEST_F(QueryTest, CellsReadLateKeepWhatWasWrittenOverThem)
{
    TQuery* q = query("select id, nome, valor, quando from qt_item order by id");
    TUpdateSQL upd;
    upd.ModifySQL.Add("update qt_item set nome = :nome where id = :OLD_id and nome = :OLD_nome");
    upd.RefreshSQL.Add("select null::varchar as nome, valor from qt_item where id = :id");
    q->SetUpdateObject(&upd);
    q->SetCachedUpdates(true);
    q->Open();
    q->Edit();  // row 1, no cell read before
    q->FieldByName("NOME")->SetAsString("");
    q->Post();
    EXPECT_TRUE(q->FieldByName("NOME")->IsNull());
    EXPECT_EQ(q->FieldByName("NOME")->OldValue().toString(), "um");
    EXPECT_EQ(q->FieldByName("VALOR")->AsCurrency(), Currency::fromCents(1050));
    q->Next();
    q->RefreshRecord();  // row 2: its name comes back null
    EXPECT_TRUE(q->FieldByName("NOME")->IsNull());
    EXPECT_EQ(q->FieldByName("VALOR")->AsCurrency(), Currency::fromCents(5));
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(scalar("select coalesce(nome, '<null>') from qt_item where id = 1"), "<null>");
    q->First();
    EXPECT_TRUE(q->FieldByName("NOME")->IsNull());
    EXPECT_EQ(q->FieldByName("QUANDO")->AsDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    q->Delete();
    q->CancelUpdates();
    EXPECT_EQ(q->RecordCount(), 2);
    q->First();
    EXPECT_TRUE(q->FieldByName("NOME")->IsNull()) << "the committed value, not the one first read";
}

// A query's cells are converted when first read: the reads give the same
// before a cell is converted, once it is, and as its value converted the
// whole way gives, Nulls included.
TEST_F(QueryTest, ReadsOfCellsReadOrNotAgreeWithTheirValues)
{
    static const char* const colunas[] = {"ID", "NOME", "VALOR", "QUANDO", "GRANDE", "OBS"};
    // Each kind of read, as text (all three the same text), amount or date.
    enum Leitura { Texto, TextoRef, TextoPeloNome, Dinheiro, Momento };
    using Lido = std::variant<std::monostate, QString, Currency, QDateTime>;
    auto le = [](TQuery* q, const char* coluna, Leitura como) -> Lido {
        const TField* f = q->FieldByStaticName(coluna);
        QString spare;
        try {
            switch (como) {
            case Texto: return f->AsString();
            case TextoRef: return f->AsStringRef(spare);
            case TextoPeloNome: return q->StaticStringRef(coluna, spare);
            case Dinheiro: return f->AsCurrency();
            case Momento: return f->AsDateTime();
            }
        } catch (const EConvertError&) {
        }
        return std::monostate();
    };
    TQuery* referencia = query("select * from qt_item order by id");
    referencia->Open();
    for (const Leitura como : {Texto, TextoRef, TextoPeloNome, Dinheiro, Momento}) {
        // A query of its own for each kind, so its first read is of cells not
        // yet converted; the second reads them converted.
        TQuery* lida = query("select * from qt_item order by id");
        lida->Open();
        referencia->First();
        for (int linha = 0; linha < 2; ++linha) {
            for (const char* coluna : colunas) {
                const TField* r = referencia->FieldByStaticName(coluna);
                const Variant valor = r->Value();
                Lido esperado;
                try {
                    esperado = como == Dinheiro  ? Lido(VarToCurrency(valor))
                               : como == Momento ? Lido(VarToDateTime(valor))
                                                 : Lido(r->TextOf(valor));
                } catch (const EConvertError&) {
                }
                for (int vez = 0; vez < 2; ++vez)
                    EXPECT_EQ(le(lida, coluna, como), esperado) << coluna << " " << como << " " << linha << " " << vez;
            }
            lida->Next();
            referencia->Next();
        }
    }
}

// Null and an empty text read alike, but a filter can still ask which one the
// server sent, as a statement's "is null" would; a record changed since is
// no longer what the server sent.
TEST_F(QueryTest, EmptyTextReadApartFromNull)
{
    exec("INSERT INTO qt_item (id, nome, obs) VALUES (3, '', ''), (4, NULL, 'y'), (5, 'z', NULL)");
    TQuery* q = query("select id, nome, obs from qt_item where id >= 3 order by id");
    TUpdateSQL upd;
    upd.ModifySQL.Add("update qt_item set obs = :obs where id = :OLD_id");
    q->SetUpdateObject(&upd);
    q->SetCachedUpdates(true);
    q->Open();
    const int nome = q->FieldByName("NOME")->Index();
    const int obs = q->FieldByName("OBS")->Index();
    struct Caso {
        int linha;
        int campo;
        bool vazio;
    };
    const Caso casos[] = {{0, nome, true}, {0, obs, true}, {1, nome, false}, {1, obs, false}, {2, nome, false}, {2, obs, false}};
    for (const Caso& c : casos) {
        if (c.vazio)
            EXPECT_TRUE(VarIsNull(q->StoredCell(c.linha, c.campo))) << c.linha << "/" << c.campo;
        EXPECT_EQ(q->ReadAsEmptyText(c.linha, c.campo), c.vazio) << c.linha << "/" << c.campo;
    }
    q->FilterRowsAt([&](int linha) { return VarIsNull(q->StoredCell(linha, nome)) && !q->ReadAsEmptyText(linha, nome); });
    ASSERT_EQ(q->RecordCount(), 1);
    q->First();
    EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 4);
    q->ClearRowFilter();
    q->First();
    q->Edit();
    q->FieldByName("OBS")->SetAsString("");
    q->Post();
    EXPECT_FALSE(q->ReadAsEmptyText(0, obs));
    TMemDataSet m;
    m.AddFieldDef("T", TFieldType::String);
    m.Open();
    m.Append();
    m.Post();
    EXPECT_FALSE(m.ReadAsEmptyText(0, 0));
}

// A result read through a cursor a few rows at a time reads as the same
// result read whole: every value of the same type, an empty text told from a
// Null, across the blocks; the cursor is gone after the opening.
TEST_F(QueryTest, ResultReadInBlocksReadsAsTheWholeResult)
{
    insereItensVariados();
    const char* sql = "select id, nome, valor, quando, grande, obs, cast(quando as time) as hora, cast(quando as date) as dia,"
                      " count(*) over () as qtd, sum(valor) over () as total from qt_item where id >= :de order by id";
    TQuery* inteira = query(sql);
    inteira->ParamByName("de").SetAsInteger(2);
    inteira->Open();
    exec("BEGIN");
    for (const int porBloco : {1, 7, 39, 100}) {
        TQuery* blocos = query(sql);
        blocos->ParamByName("de").SetAsInteger(2);
        blocos->SetRowsPerFetch(porBloco);
        blocos->Open();
        ASSERT_EQ(blocos->RecordCount(), 39) << porBloco;
        ASSERT_EQ(blocos->FieldCount(), inteira->FieldCount());
        for (int c = 0; c < inteira->FieldCount(); ++c)
            EXPECT_EQ(blocos->Field(c)->DataType(), inteira->Field(c)->DataType()) << c;
        for (int r = 0; r < inteira->RecordCount(); ++r)
            for (int c = 0; c < inteira->FieldCount(); ++c) {
                const Variant a = blocos->StoredCell(r, c), b = inteira->StoredCell(r, c);
                ASSERT_EQ(a, b) << porBloco << ": " << r << "/" << c;
                ASSERT_EQ(a.typeId(), b.typeId()) << porBloco << ": " << r << "/" << c;
                ASSERT_EQ(blocos->ReadAsEmptyText(r, c), inteira->ReadAsEmptyText(r, c)) << porBloco << ": " << r << "/" << c;
            }
        const int nome = blocos->FieldByName("NOME")->Index();
        blocos->FilterRowsAt([&](int linha) { return VarIsNull(blocos->StoredCell(linha, nome)) && !blocos->ReadAsEmptyText(linha, nome); });
        EXPECT_EQ(blocos->RecordCount(), 9) << porBloco;
        EXPECT_EQ(scalar("select count(*) from pg_cursors"), "0");
    }
    exec("ROLLBACK");
}

// Read in a unit of its own, outside a transaction as inside the host's, a
// query of cached updates reads as the whole result, leaves no transaction,
// cursor or setting behind, and its rows take changes as any row does: the
// edited and deleted ones are written by what they were read with, a
// reverted one reads as read, the others as they came.
TEST_F(QueryTest, ResultReadInAUnitOfItsOwnTakesCachedUpdates)
{
    const char* sql = "select id, nome, valor, quando, obs, current_setting('jit') as jit from qt_item order by id";
    const QString jit = scalar("show jit");
    for (const bool naDoHost : {false, true}) {
        exec("DELETE FROM qt_item WHERE id > 2");
        exec("UPDATE qt_item SET nome = 'dois' WHERE id = 2");
        insereItensVariados();
        TQuery* inteira = query(sql);
        inteira->Open();
        if (naDoHost)
            exec("BEGIN");
        TQuery* q = query(sql);
        TUpdateSQL upd;
        upd.ModifySQL.Add("update qt_item set nome = :nome where id = :OLD_id and nome is not distinct from :OLD_nome");
        upd.DeleteSQL.Add("delete from qt_item where id = :OLD_id");
        q->SetUpdateObject(&upd);
        q->SetCachedUpdates(true);
        q->SetRowsPerFetch(7);
        q->SetReadUnit(true, {QStringLiteral("jit = off")});
        q->Open();
        EXPECT_EQ(PQtransactionStatus(conn), naDoHost ? PQTRANS_INTRANS : PQTRANS_IDLE);
        EXPECT_EQ(scalar("show jit"), jit);
        EXPECT_EQ(scalar("select count(*) from pg_cursors"), "0");
        ASSERT_EQ(q->RecordCount(), 40);
        const int jitCampo = q->FieldByName("JIT")->Index();
        for (int r = 0; r < 40; ++r) {
            EXPECT_EQ(VarToStr(q->StoredCell(r, jitCampo)), "off");
            for (int c = 0; c < jitCampo; ++c) {
                ASSERT_EQ(q->StoredCell(r, c), inteira->StoredCell(r, c)) << naDoHost << ": " << r << "/" << c;
                ASSERT_EQ(q->ReadAsEmptyText(r, c), inteira->ReadAsEmptyText(r, c)) << naDoHost << ": " << r << "/" << c;
            }
        }
        q->SetRecNo(2);
        q->Edit();
        q->FieldByName("NOME")->SetAsString("novo");
        q->Post();
        EXPECT_EQ(q->FieldByName("NOME")->OldValue(), Variant(QStringLiteral("dois")));
        q->SetRecNo(3);
        q->Delete();
        ASSERT_TRUE(q->Locate("ID", Variant(6)));
        q->Edit();
        q->FieldByName("NOME")->SetAsString("desfeito");
        q->Post();
        EXPECT_TRUE(q->RevertUpdate(q->GetBookmark()));
        EXPECT_EQ(q->FieldByName("NOME")->AsString(), "n2");
        q->ApplyUpdates();
        q->CommitUpdates();
        EXPECT_EQ(scalar("select string_agg(coalesce(nome, '-'), ',' order by id) from qt_item where id <= 6"), "um,novo,,-,n2");
        EXPECT_EQ(q->RecordCount(), 39);
        for (int r = 2; r < 39; ++r)
            for (int c = 0; c < jitCampo; ++c)
                ASSERT_EQ(q->StoredCell(r, c), inteira->StoredCell(r + 1, c)) << naDoHost << ": " << r << "/" << c;
        if (naDoHost)
            exec("COMMIT");
    }
}

// Read by windows, a result holds one block at a time and reads as the
// whole result, pass after pass (the later passes from the spool, after the
// cursor is gone), with a filter by row kept across the blocks (blocks that
// show nothing included) and IsEmpty true only when no block shows a record.
TEST_F(QueryTest, ResultReadByWindowsReadsAsTheWholeResultPassAfterPass)
{
    insereItensVariados();
    const char* sql = "select id, nome, valor, quando, grande, obs, cast(quando as date) as dia,"
                      " count(*) over () as qtd from qt_item where id >= :de order by id";
    TQuery* inteira = query(sql);
    inteira->ParamByName("de").SetAsInteger(2);
    inteira->Open();
    const int nome = inteira->FieldByName("NOME")->Index();
    exec("BEGIN");
    for (const int porBloco : {1, 7, 39, 100}) {
        TQuery* janelas = query(sql);
        janelas->ParamByName("de").SetAsInteger(2);
        janelas->SetRowsPerFetch(porBloco);
        janelas->SetWindowed(true);
        janelas->Open();
        EXPECT_LE(janelas->RecordCount(), porBloco);
        EXPECT_FALSE(janelas->IsEmpty());
        for (int passe = 0; passe < 3; ++passe) {
            int r = 0;
            for (janelas->First(); !janelas->Eof(); janelas->Next(), ++r) {
                ASSERT_LT(r, inteira->RecordCount()) << porBloco;
                inteira->SetRecNo(r + 1);
                for (int c = 0; c < inteira->FieldCount(); ++c) {
                    const Variant a = janelas->Field(c)->Value(), b = inteira->Field(c)->Value();
                    ASSERT_EQ(a, b) << porBloco << "/" << passe << ": " << r << "/" << c;
                    ASSERT_EQ(a.typeId(), b.typeId()) << porBloco << "/" << passe << ": " << r << "/" << c;
                }
                ASSERT_EQ(janelas->ReadAsEmptyText(janelas->RecNo() - 1, nome), inteira->ReadAsEmptyText(r, nome))
                    << porBloco << ": " << r;
            }
            EXPECT_EQ(r, 39) << porBloco << "/" << passe;
            EXPECT_EQ(scalar("select count(*) from pg_cursors"), "0") << porBloco;
        }
        // A filter no block passes (7 and 31 hold texts), then one that two
        // blocks far apart pass.
        janelas->FilterRowsAt([&](int linha) {
            const qint64 id = VarToInt(janelas->StoredCell(linha, 0));
            return (id == 7 || id == 31) && VarIsNull(janelas->StoredCell(linha, nome)) && !janelas->ReadAsEmptyText(linha, nome);
        });
        EXPECT_TRUE(janelas->IsEmpty()) << porBloco;
        std::vector<qint64> vistos;
        for (janelas->First(); !janelas->Eof(); janelas->Next())
            vistos.push_back(janelas->FieldByName("ID")->AsInteger());
        EXPECT_EQ(vistos, (std::vector<qint64>{}));
        EXPECT_TRUE(janelas->IsEmpty()) << porBloco;
        janelas->FilterRowsAt([&](int linha) {
            const qint64 id = VarToInt(janelas->StoredCell(linha, 0));
            return id == 8 || id == 40 || (id == 33 && janelas->ReadAsEmptyText(linha, nome));
        });
        for (janelas->First(); !janelas->Eof(); janelas->Next())
            vistos.push_back(janelas->FieldByName("ID")->AsInteger());
        EXPECT_EQ(vistos, (std::vector<qint64>{8, 40})) << porBloco;
        EXPECT_FALSE(janelas->IsEmpty()) << porBloco;
        janelas->ClearRowFilter();
        janelas->First();
        EXPECT_EQ(janelas->FieldByName("ID")->AsInteger(), 2);
        janelas->Close();
    }
    // Closed half-way, the query leaves no cursor behind; an empty result is empty.
    TQuery* meio = query(sql);
    meio->ParamByName("de").SetAsInteger(2);
    meio->SetRowsPerFetch(5);
    meio->SetWindowed(true);
    meio->Open();
    for (int i = 0; i < 12; ++i)
        meio->Next();
    EXPECT_EQ(meio->FieldByName("ID")->AsInteger(), 14);
    EXPECT_EQ(scalar("select count(*) from pg_cursors"), "1");
    meio->Close();
    EXPECT_EQ(scalar("select count(*) from pg_cursors"), "0");
    meio->ParamByName("de").SetAsInteger(100);
    meio->Open();
    EXPECT_TRUE(meio->IsEmpty());
    EXPECT_TRUE(meio->Eof());
    meio->Close();
    exec("ROLLBACK");
}

// A statement that fails in a later block raises its error, leaves no
// cursor open and the transaction usable; outside a transaction the result
// comes whole.
TEST_F(QueryTest, ResultReadInBlocksFailsWhole)
{
    exec("INSERT INTO qt_item (id) SELECT g FROM generate_series(3, 30) g");
    exec("BEGIN");
    TQuery* q = query("select id, 100 / (25 - id) as n from qt_item order by id");
    q->SetRowsPerFetch(5);
    try {
        q->Open();
        FAIL() << "division by zero accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.SqlState(), "22012");
    }
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(PQtransactionStatus(conn), PQTRANS_INTRANS);
    EXPECT_EQ(scalar("select count(*) from pg_cursors"), "0");
    exec("ROLLBACK");
    TQuery* fora = query("select id from qt_item where id < :ate order by id");
    fora->ParamByName("ate").SetAsInteger(10);
    fora->SetRowsPerFetch(2);
    fora->Open();
    EXPECT_EQ(fora->RecordCount(), 9);
}

// Appended rows share a text equal to the row above's: each row must keep
// reading its own, and a change to one leave the others alone.
TEST(MemDataSet, RepeatedTextsStayEachRowsOwn)
{
    TMemDataSet m;
    m.AddFieldDef("SITUACAO", TFieldType::String, 26);
    m.AddFieldDef("N", TFieldType::Integer);
    m.Open();
    m.ReserveRecords(4);
    const char* situacoes[] = {"OK", "OK", "", "OK"};
    for (int i = 0; i < 4; ++i) {
        m.Append();
        m.FieldByName("SITUACAO")->SetAsString(QString::fromLatin1(situacoes[i]));
        m.FieldByName("N")->SetAsInteger(i);
        m.Post();
    }
    m.SetRecNo(2);
    m.Edit();
    m.FieldByName("SITUACAO")->SetAsString("REJEITADO");
    m.Post();
    const char* esperado[] = {"OK", "REJEITADO", "", "OK"};
    for (int i = 0; i < 4; ++i) {
        m.SetRecNo(i + 1);
        EXPECT_EQ(m.FieldByName("SITUACAO")->AsString(), QString::fromLatin1(esperado[i])) << i;
        EXPECT_EQ(m.FieldByName("SITUACAO")->IsNull(), !*esperado[i]) << i;
    }
}

TEST(MemDataSet, FilteredRowsAreSkippedUntilTheFilterGoes)
{
    TMemDataSet m;
    m.AddFieldDef("N", TFieldType::Integer);
    m.Open();
    for (int i = 1; i <= 6; ++i) {
        m.Append();
        m.FieldByName("N")->SetAsInteger(i);
        m.Post();
    }
    auto lidos = [&] {
        QList<qint64> r;
        for (m.First(); !m.Eof(); m.Next())
            r << m.FieldByName("N")->AsInteger();
        return r;
    };
    m.FilterRows([](std::span<const Variant> v) { return VarToInt(v[0]) % 2 == 0; });
    EXPECT_EQ(lidos(), (QList<qint64>{2, 4, 6}));
    EXPECT_EQ(m.RecordCount(), 3);
    m.FilterRows([](std::span<const Variant>) { return false; });
    EXPECT_TRUE(m.IsEmpty());
    m.First();
    EXPECT_TRUE(m.Eof());
    m.ClearRowFilter();
    EXPECT_EQ(lidos(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    // A reopened data set shows every row.
    m.FilterRows([](std::span<const Variant>) { return false; });
    m.Close();
    m.Open();
    m.Append();
    m.Post();
    EXPECT_EQ(m.RecordCount(), 1);
}

// Counts, record numbers and bookmarks are kept apart from the rows and must
// follow every change of which rows show; the walk from record to record
// looks at the rows themselves, so it is the oracle.
TEST(MemDataSet, RecordNumbersFollowEveryChangeOfTheRowsShown)
{
    TMemDataSet m;
    m.AddFieldDef("N", TFieldType::Integer);
    m.Open();
    for (int i = 1; i <= 8; ++i) {
        m.Append();
        m.FieldByName("N")->SetAsInteger(i);
        m.Post();
    }
    // Deletes of the rows as read are kept, and can be reverted.
    m.SetCachedUpdates(true);
    auto vaiPara = [&](qint64 n) { ASSERT_TRUE(m.Locate("N", Variant::fromValue<qlonglong>(n))) << n; };
    auto insereAntes = [&](qint64 antes, qint64 n) {
        vaiPara(antes);
        m.Insert();
        m.FieldByName("N")->SetAsInteger(n);
        m.Post();
    };
    TDataSet::TBookmark apagado = 0;
    struct Passo {
        const char* nome;
        std::function<void()> faz;
    };
    const Passo passos[] = {
        {"deleted in the middle", [&] { vaiPara(3); apagado = m.GetBookmark(); m.Delete(); }},
        {"deleted first and last", [&] { m.First(); m.Delete(); m.Last(); m.Delete(); }},
        {"inserted before another", [&] { insereAntes(5, 50); }},
        {"appended", [&] { m.Append(); m.FieldByName("N")->SetAsInteger(9); m.Post(); }},
        {"insert cancelled", [&] { vaiPara(4); m.Insert(); m.Cancel(); }},
        {"filtered", [&] { m.FilterRows([](std::span<const Variant> v) { return VarToInt(v[0]) % 2 == 0; }); }},
        {"deleted while filtered", [&] { vaiPara(4); m.Delete(); }},
        {"appended while filtered", [&] { m.Append(); m.FieldByName("N")->SetAsInteger(11); m.Post(); }},
        {"filter cleared", [&] { m.ClearRowFilter(); }},
        {"a delete reverted", [&] { ASSERT_TRUE(m.RevertUpdate(apagado)); }},
        {"committed", [&] { m.CommitUpdates(); }},
        {"deleted while the filter hides it", [&] {
             vaiPara(5);
             m.FilterRows([](std::span<const Variant> v) { return VarToInt(v[0]) % 2 == 0; });
             m.Delete();
             m.ClearRowFilter();
         }},
        {"deleted after the commit, then cancelled", [&] { vaiPara(6); m.Delete(); m.CancelUpdates(); }},
        {"deleted without cached updates", [&] { m.SetCachedUpdates(false); vaiPara(2); m.Delete(); }},
        {"inserted without cached updates", [&] { insereAntes(5, 40); }},
        {"emptied", [&] { while (!m.IsEmpty()) m.Delete(); }},
    };
    for (const Passo& p : passos) {
        p.faz();
        QList<qint64> vistos;
        QList<TDataSet::TBookmark> marcas;
        for (m.First(); !m.Eof(); m.Next()) {
            vistos << m.FieldByName("N")->AsInteger();
            marcas << m.GetBookmark();
        }
        ASSERT_EQ(m.RecordCount(), vistos.size()) << p.nome;
        EXPECT_EQ(m.IsEmpty(), vistos.isEmpty()) << p.nome;
        for (int k = 1; k <= vistos.size(); ++k) {
            EXPECT_EQ(VarToInt(m.RecordValue(k, 0)), vistos[k - 1]) << p.nome << ", record " << k;
            EXPECT_EQ(m.RecordBookmark(k), marcas[k - 1]) << p.nome << ", record " << k;
            EXPECT_EQ(m.RecordOfBookmark(marcas[k - 1]), k) << p.nome << ", record " << k;
            m.SetRecNo(k);
            EXPECT_EQ(m.RecNo(), k) << p.nome << ", record " << k;
            EXPECT_TRUE(m.GotoBookmark(marcas[k - 1])) << p.nome << ", record " << k;
            EXPECT_EQ(m.FieldByName("N")->AsInteger(), vistos[k - 1]) << p.nome << ", record " << k;
        }
        if (apagado && !marcas.contains(apagado)) {
            EXPECT_EQ(m.RecordOfBookmark(apagado), 0) << p.nome;
            EXPECT_FALSE(m.BookmarkValid(apagado)) << p.nome;
        }
        EXPECT_TRUE(VarIsNull(m.RecordValue(int(vistos.size()) + 1, 0))) << p.nome;
        EXPECT_EQ(m.RecordBookmark(int(vistos.size()) + 1), 0) << p.nome;
    }
}

// A column found by the address of its name must follow the fields the data
// set has now, and by name without regard to case as FieldByName does.
TEST(MemDataSet, FieldsByStaticNameFollowTheFieldList)
{
    static const char* const nome = "Codigo";
    TMemDataSet m;
    m.AddFieldDef("A", TFieldType::String);
    m.AddFieldDef("CODIGO", TFieldType::String);
    m.Open();
    EXPECT_EQ(m.FieldByStaticName(nome), m.FieldByName("codigo"));
    EXPECT_EQ(m.FindField(QStringLiteral("cÓdigo")), nullptr);
    EXPECT_THROW(m.FieldByStaticName("B"), EDatabaseError);
    m.Close();
    EXPECT_THROW(m.FieldByStaticName(nome), EDatabaseError);
    TMemDataSet outro;
    outro.AddFieldDef("CÓDIGO", TFieldType::String);
    outro.AddFieldDef("codigo", TFieldType::String);
    outro.Open();
    EXPECT_EQ(outro.FindField(QStringLiteral("cóDIGO")), outro.Field(0));
    EXPECT_EQ(outro.FieldByStaticName(nome), outro.Field(1));
}

}  // namespace

// Queries bound directly to databases without a name (the host's own session
// objects) leave their database when they are freed, whatever other databases
// exist: closing the database afterwards touches no freed query.
TEST_F(QueryTest, FreedQueryLeavesItsUnnamedDatabase)
{
    TDatabase outra;
    TDatabase host;
    host.SetAllowOwnConnection(false);
    host.SetHandle(conn);
    {
        TQuery q;
        q.SetDatabase(&host);
        q.SQL().Add("select 1");
        q.Open();
    }
    host.CloseDataSets();
    host.SetHandle(nullptr);
}

// Recovering from failed work: a failed apply, a reverted change, the
// read-only unit for text a user wrote, and the refresh of one row.
#include "platform/db/Query.h"

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// Gives each test a fresh three-row table and a query with cached updates open over it. Rows come
// ordered by id, so record n starts out as id n.
class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = testdb::connect();
        db.SetHandle(conn);
        exec("DROP TABLE IF EXISTS rc_item");
        exec("CREATE TABLE rc_item (id integer PRIMARY KEY, nome varchar(20) NOT NULL, valor integer)");
        exec("INSERT INTO rc_item VALUES (1, 'um', 10), (2, 'dois', 20), (3, 'tres', 30)");
        exec("DROP SEQUENCE IF EXISTS rc_seq");
        exec("CREATE SEQUENCE rc_seq");
        // Deletes every row from within a select, so a statement that reads like a query still
        // writes.
        exec("CREATE OR REPLACE FUNCTION rc_grava() RETURNS integer LANGUAGE plpgsql AS "
             "$$ BEGIN DELETE FROM rc_item; RETURN 1; END $$");
        q = new TQuery(&owner);
        q->SetDatabaseName(QStringLiteral("Data_Base"));
        q->SQL().Add(QStringLiteral("select id, nome, valor from rc_item order by id"));
        // Post only fills the cache; these three statements reach the table when ApplyUpdates
        // runs.
        upd.InsertSQL.Add(QStringLiteral("insert into rc_item values (:id, :nome, :valor)"));
        upd.ModifySQL.Add(QStringLiteral("update rc_item set nome = :nome, valor = :valor where id = :OLD_id"));
        upd.DeleteSQL.Add(QStringLiteral("delete from rc_item where id = :OLD_id"));
        q->SetUpdateObject(&upd);
        q->SetCachedUpdates(true);
        q->Open();
    }
    void TearDown() override
    {
        // A BEGIN sent by hand has no guard object, so a test ended early by an exception can
        // leave its transaction open.
        if (PQtransactionStatus(conn) != PQTRANS_IDLE)
            exec("ROLLBACK");
        // db outlives TearDown, so it must let go of the connection before PQfinish frees it.
        db.SetHandle(nullptr);
        PQfinish(conn);
    }
    void exec(const char* sql) { testdb::exec(conn, sql); }
    QString scalar(const char* sql) { return testdb::scalar(conn, sql); }
    // Edits by position among the records now visible, not by id: the two part ways once a record
    // is deleted.
    void change(int recNo, const char* nome)
    {
        q->SetRecNo(recNo);
        q->Edit();
        q->FieldByName("nome")->SetAsString(QString::fromUtf8(nome));
        q->Post();
    }

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    QObject owner;
    TUpdateSQL upd;
    TQuery* q = nullptr;
};

// Record 1 is updated before the insert fails, then undone with the transaction. Were it marked as
// written by the failed apply, the second one would skip it and the table would keep 'um'.
TEST_F(RecoveryTest, ChangesWrittenBeforeAFailureAreWrittenAgainAfterTheRollback)
{
    change(1, "primeiro");
    q->Append();
    q->FieldByName("id")->SetAsInteger(2);  // duplicate key: this one fails
    q->FieldByName("nome")->SetAsString("novo");
    q->Post();
    {
        TLocalTransaction t(db);
        EXPECT_THROW(q->ApplyUpdates(), EDatabaseError);
    }
    // The appended record is still current and still a pending insert, so changing its key from 2
    // to 4 is enough to retry.
    q->Edit();
    q->FieldByName("id")->SetAsInteger(4);
    q->Post();
    TLocalTransaction t(db);
    q->ApplyUpdates();
    t.Commit();
    // Comes after Commit, so the cache gives up its changes only once the database has kept them.
    q->CommitUpdates();
    EXPECT_EQ(scalar("select nome from rc_item where id = 1"), "primeiro");
    EXPECT_EQ(scalar("select nome from rc_item where id = 4"), "novo");
}

TEST_F(RecoveryTest, RevertingOneRecordLeavesTheOtherPendingChanges)
{
    change(1, "mudou");
    change(3, "tambem");
    q->SetRecNo(3);
    // Taken before Delete, since a deleted record has no record number left to find it by.
    const auto deleted = q->GetBookmark();
    q->Delete();
    q->SetRecNo(2);
    q->Edit();
    q->FieldByName("valor")->SetAsInteger(99);
    q->Post();
    ASSERT_EQ(q->RecordCount(), 2);

    // Undoes one step, the delete, and makes the record current again: the cursor was on 'dois',
    // yet the next reads see 'tambem'.
    EXPECT_TRUE(q->RevertUpdate(deleted));
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "tambem");  // its change before the delete came back
    EXPECT_EQ(q->UpdateStatus(), TUpdateStatus::Modified);
    EXPECT_FALSE(q->RevertUpdate(q->GetBookmark() + 1000));

    TLocalTransaction t(db);
    q->ApplyUpdates();
    t.Commit();
    q->CommitUpdates();
    EXPECT_EQ(scalar("select string_agg(nome || valor, ',' order by id) from rc_item"), "mudou10,dois99,tambem30");
}

TEST_F(RecoveryTest, ReadOnlyUnitRefusesWritesAndLeavesTheHostsTransactionAlone)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    // PostgreSQL does not roll nextval back, so for the sequence the exception is what shows the
    // refusal.
    const Case writes[] = {
        {"insert", "insert into rc_item values (9, 'x', 0)"},
        {"sequence", "select nextval('rc_seq')"},
        {"write inside a function", "select * from rc_item where rc_grava() > 0"},
    };
    // The first pass runs the unit on its own, the second inside a transaction that already holds
    // an uncommitted change.
    for (bool hostTransaction : {false, true}) {
        if (hostTransaction) {
            exec("BEGIN");
            exec("UPDATE rc_item SET nome = 'do host' WHERE id = 1");
        }
        for (const Case& c : writes) {
            TLocalTransaction ro(db, true);
            TQuery w;
            w.SetDatabaseName(QStringLiteral("Data_Base"));
            w.SQL().Add(QString::fromUtf8(c.sql));
            EXPECT_THROW(w.Open(), EDatabaseError) << c.name << (hostTransaction ? " in the host's transaction" : "");
            // In PostgreSQL an error blocks the rest of its transaction. This rollback must clear
            // it without ending the host's, or the update of valor below would fail.
            ro.Rollback();
        }
        EXPECT_EQ(db.InTransaction(), hostTransaction);
        if (hostTransaction) {
            exec("UPDATE rc_item SET valor = 11 WHERE id = 1");  // still writable
            exec("COMMIT");
        }
    }
    // Both host updates survive, the one before the units and the one after; a count of 3 shows
    // that rc_grava deleted nothing.
    EXPECT_EQ(scalar("select nome || valor from rc_item where id = 1"), "do host11");
    EXPECT_EQ(scalar("select count(*) from rc_item"), "3");
}

TEST_F(RecoveryTest, RefreshWithTheCallersStatementBindsItsOwnParameters)
{
    change(1, "pendente");
    // Sent straight over the connection, so the query still holds 'dois' and 20 until the refresh.
    exec("UPDATE rc_item SET nome = 'de fora', valor = 25 WHERE id = 2");
    q->SetRecNo(2);
    // "valor" is also a field: the parameter list, not the row, gives its value.
    const QString sql = QStringLiteral("select * from rc_item where valor > :valor and id = :pChaveUnica");
    TParams params;
    params.CreateParam(TFieldType::Integer, QStringLiteral("valor")).SetValue(0);
    params.CreateParam(TFieldType::Integer, QStringLiteral("pChaveUnica")).SetValue(2);
    EXPECT_TRUE(q->RefreshRecord(sql, params));
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "de fora");
    EXPECT_EQ(q->FieldByName("valor")->AsInteger(), 25);
    // Refreshed values count as read, not as an edit, so they leave nothing to apply for this
    // record.
    EXPECT_EQ(q->UpdateStatus(), TUpdateStatus::Unmodified);

    // No row has id 77: the refresh returns false and the record keeps the values it had.
    params.ParamByName(QStringLiteral("pChaveUnica")).SetValue(77);
    EXPECT_FALSE(q->RefreshRecord(sql, params));
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "de fora");
    q->SetRecNo(1);
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "pendente");
    EXPECT_TRUE(q->UpdatesPending());
}

// The claim before an apply: every modified record it will write, in the
// order they changed, read where it lies (no scroll, the current record
// kept); a refused claim writes nothing and leaves every change pending.
TEST_F(RecoveryTest, TheClaimBeforeAnApplySeesEveryModifiedRecordWhereItLies)
{
    // Record 3 changes before record 1, so the order of changes differs from the order of rows and
    // the expected list can tell them apart.
    change(3, "tres novo");
    change(1, "um novo");
    q->Append();
    q->FieldByName("id")->SetAsInteger(4);
    q->FieldByName("nome")->SetAsString("quatro");
    q->FieldByName("valor")->SetAsInteger(40);
    q->Post();
    q->SetRecNo(2);
    q->Delete();
    // With id 2 gone the records are 1, 3 and 4, so position 2 is now id 3.
    q->SetRecNo(2);
    const auto atual = q->GetBookmark();
    int rolagens = 0;
    // Set after the moves above, so that just the scrolls made from here on are counted.
    q->BeforeScroll = q->AfterScroll = [&](TDataSet*) { ++rolagens; };
    QStringList vistos;
    bool recusa = true;
    // Notes old and new name through each view; the field names the column, while the view
    // supplies the record. Throwing here is how the claim is refused.
    q->BeforeApplyModified = [&](const std::vector<TDataSet::RecordView>& registros) {
        for (const TDataSet::RecordView& r : registros)
            vistos << r.OldValue(*q->FieldByName("nome")).toString() + u'>' + r.Value(*q->FieldByName("nome")).toString();
        if (recusa)
            throw EDatabaseError(QStringLiteral("recusado"));
    };
    const char* const tudo = "select string_agg(nome || valor, ',' order by id) from rc_item";
    {
        TLocalTransaction t(db);
        EXPECT_THROW(q->ApplyUpdates(), EDatabaseError);
    }
    EXPECT_EQ(vistos, QStringList({"tres>tres novo", "um>um novo"}));
    EXPECT_EQ(scalar(tudo), "um10,dois20,tres30");
    EXPECT_EQ(rolagens, 0);
    EXPECT_EQ(q->GetBookmark(), atual);
    EXPECT_TRUE(q->UpdatesPending(TUpdateStatus::Modified));
    EXPECT_TRUE(q->UpdatesPending(TUpdateStatus::Inserted));
    EXPECT_TRUE(q->UpdatesPending(TUpdateStatus::Deleted));

    // The same changes go through without being edited again, and the handler is called anew with
    // the same two records.
    recusa = false;
    vistos.clear();
    TLocalTransaction t(db);
    q->ApplyUpdates();
    t.Commit();
    q->CommitUpdates();
    EXPECT_EQ(vistos, QStringList({"tres>tres novo", "um>um novo"}));
    // Id 1 and id 3 carry their new names with valor untouched, id 2 is deleted and id 4 inserted.
    EXPECT_EQ(scalar(tudo), "um novo10,tres novo30,quatro40");
    EXPECT_EQ(rolagens, 0);
}

}  // namespace

#pragma once
// The database component: one PostgreSQL session, either adopted from the host
// (a foreign PGconn* that it never opens, closes or reconnects) or opened by
// itself from its stored parameters, after which its after-connect step runs.
//
// Inside a transaction every statement runs under a savepoint of its own, sent
// in one pipeline with the statement, so a failed statement leaves the
// transaction usable as the host's database did (no extra round trip unless it
// fails). Transaction control statements are exempt.
#include "platform/db/Params.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

class TDataSet;
class TWaitInEventLoop;

// A finished statement's result (owned; freed with the object).
class TPgResult {
public:
    explicit TPgResult(PGresult* r = nullptr) : r_(r) {}
    ~TPgResult();
    TPgResult(TPgResult&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    TPgResult& operator=(TPgResult&& o) noexcept;
    TPgResult(const TPgResult&) = delete;
    TPgResult& operator=(const TPgResult&) = delete;
    PGresult* get() const { return r_; }
    int rows() const;
    int columns() const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    int affected() const;

private:
    PGresult* r_;
};

class TDatabase : public QObject {
public:
    explicit TDatabase(QObject* owner = nullptr);
    ~TDatabase() override;

    // The name by which queries find the database, matched without regard to case.
    const QString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& name);
    static TDatabase* FindDatabase(const QString& name);
    // Whether the object is a database that still exists (any name, or none).
    static bool Exists(const TDatabase* db);

    // Connection parameters, NAME=VALUE lines. They may only be replaced while
    // the database holds no handle.
    const TStrings& Params() const { return params_; }
    void SetParamsText(const QString& text);

    // The session handle: adopting one opens no connection and fires no
    // after-connect step; nullptr releases it without closing it.
    PGconn* Handle() const { return conn_; }
    void SetHandle(PGconn* handle);
    bool OwnsConnection() const { return ownsConnection_; }

    // Whether the database may open a connection of its own when a statement
    // needs one and it holds no handle.
    bool AllowOwnConnection() const { return allowOwnConnection_; }
    void SetAllowOwnConnection(bool allow) { allowOwnConnection_ = allow; }

    // Opens a connection of its own from the parameters (CONNINFO, or SERVER
    // NAME / USER NAME / PASSWORD), then runs AfterConnect.
    void Open();
    // Closes the data sets and, when the connection is its own, the connection;
    // an adopted handle is released, never closed.
    void Close();
    bool Connected() const { return conn_ != nullptr; }
    std::function<void(TDatabase*)> AfterConnect;

    // Transactions of the session, whoever started them.
    bool InTransaction() const;
    bool InFailedTransaction() const;
    void StartTransaction();
    void Commit();
    void Rollback();

    // The session's standard_conforming_strings as the server last reported
    // it (on when unknown): off, backslashes escape in plain literals.
    bool StandardConformingStrings() const;

    // Runs one statement with its parameters (in order of $1, $2 ...).
    TPgResult Execute(const QString& sql, const std::vector<const TParam*>& params = {});

    // A statement its owner sent ahead on the connection and reads later:
    // the connection takes one statement at a time, so any statement run
    // meanwhile first has the owner read it (readIt leaves the connection
    // idle, and throws nothing: it runs before the session closes or changes
    // hands too). An empty function clears it.
    void SetStatementAhead(std::function<void()> readIt) { ahead_ = std::move(readIt); }
    bool HasStatementAhead() const { return bool(ahead_); }
    // Has the owner of a statement on its way read it (and clears it).
    void FinishStatementAhead() const;

    // Data sets on this database (closed with it).
    void RegisterDataSet(TDataSet* ds);
    void UnregisterDataSet(TDataSet* ds);
    void CloseDataSets();

    // The connection, opened by the database itself when allowed.
    PGconn* Connection();

private:
    friend class TWaitInEventLoop;
    // The next result of the statement on its way (waiting as a standing
    // TWaitInEventLoop says); nullptr ends a query's results.
    PGresult* nextResult();
    // Raises the error of a failed statement; a connection found lost on the
    // way is dropped first, and the error says so (SQLSTATE 08006).
    [[noreturn]] void failed(PGresult* res);
    void dropLost();
    TPgResult runDirect(const QByteArray& sql, const std::vector<const TParam*>& params);
    TPgResult runUnderSavepoint(const QByteArray& sql, const std::vector<const TParam*>& params);
    QString connectionString() const;

    QString databaseName_;
    TStrings params_;
    PGconn* conn_ = nullptr;
    bool ownsConnection_ = false;
    bool allowOwnConnection_ = true;
    std::vector<TDataSet*> dataSets_;
    mutable std::function<void()> ahead_;
    TWaitInEventLoop* wait_ = nullptr;
    bool busy_ = false;
};

// While one stands, the statements of the database wait for the server in an
// event loop of their own, so the windows go on painting (the screen says
// meanwhile what it waits for). User input waits for the statement, unless the
// wait is cancellable: the screen then offers a Cancelar that calls Cancel(),
// which has the server cancel the statement on its way; it and every later
// statement of the wait end with EAbort. A statement asked for while another
// one waits (from another window) is refused.
class TWaitInEventLoop {
public:
    explicit TWaitInEventLoop(TDatabase& db, bool cancellable = false);
    ~TWaitInEventLoop();
    TWaitInEventLoop(const TWaitInEventLoop&) = delete;
    TWaitInEventLoop& operator=(const TWaitInEventLoop&) = delete;
    void Cancel();
    bool Cancelled() const { return cancelled_; }
    // Tests: called as each statement starts to wait for the server.
    static std::function<void()>& OnWaiting();

private:
    friend class TDatabase;
    void waitForServer(PGconn* conn);

    TDatabase& db_;
    TWaitInEventLoop* previous_;
    bool cancellable_;
    bool cancelled_ = false;
};

// A unit of work of the library's own: a transaction when none is open, or a
// savepoint inside one that someone else (the host) started, so the library
// never commits or rolls back work it did not start. Rolls back when destroyed
// before Commit.
//
// A read-only unit (statements that run text the user wrote) refuses every
// write, also through functions and sequences; inside the host's transaction
// the mode lasts only until the savepoint ends, so the host's work is never
// made read-only. Roll it back when done: it has nothing to keep.
class TLocalTransaction {
public:
    explicit TLocalTransaction(TDatabase& db, bool readOnly = false);
    ~TLocalTransaction();
    TLocalTransaction(const TLocalTransaction&) = delete;
    TLocalTransaction& operator=(const TLocalTransaction&) = delete;
    void Commit();
    void Rollback();
    // True when this unit started the session's transaction.
    bool OwnsTransaction() const { return own_; }
    bool Active() const { return active_; }

private:
    TDatabase& db_;
    bool own_ = false;
    bool active_ = false;
    QString savepoint_;
};

// A new connection with the parameters Source was opened with, under its own
// application name. Raises EDatabaseError with the server's reason.
PGconn* ConnectLike(PGconn* Source, const char* ApplicationName);

// Raises EDatabaseError from a failed result or connection error.
[[noreturn]] void RaiseDatabaseError(PGconn* conn, PGresult* res);

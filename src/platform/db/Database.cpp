/*
 * Runs SQL on a PostgreSQL session through libpq and turns each failure into an exception. Execute
 * is the gate: it finishes a statement left ahead, refuses a nested call, opens the connection if
 * needed, then sends the text alone or, inside a healthy transaction, wrapped in a savepoint. Both
 * ways read their answers through nextResult, which blocks or, while a TWaitInEventLoop is alive,
 * keeps Qt events running, and both report errors through failed. TLocalTransaction builds on
 * Execute to nest units of work. A connection is finished here only when Open made it; one passed
 * to SetHandle stays the caller's.
 */
#include "platform/db/Database.h"

#include "platform/db/DataSet.h"
#include "platform/db/PgValues.h"
#include "platform/db/SqlParams.h"

#include <zorva/errors.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include <libpq-fe.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <utility>

namespace {

// A static inside a function is built on first use, so a TDatabase that is itself a global can
// register at any point of startup, and the list outlives it at exit.
std::vector<TDatabase*>& registry()
{
    static std::vector<TDatabase*> r;
    return r;
}

QString firstKeyword(const QString& sql, int* end = nullptr)
{
    int i = end ? *end : 0;
    const int n = int(sql.size());
    while (i < n) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == u"--") {
            int j = int(sql.indexOf(u'\n', i));
            i = j < 0 ? n : j;
        } else if (sql.mid(i, 2) == u"/*") {
            int j = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            i = j < 0 ? n : j + 2;
        } else {
            break;
        }
    }
    int j = i;
    while (j < n && sql[j].isLetter())
        ++j;
    if (end)
        *end = j;
    return sql.mid(i, j - i).toUpper();
}

// Statements that open, close or mark transactions must not be wrapped by runUnderSavepoint. A
// SAVEPOINT a run inside zorva_stmt would vanish with RELEASE SAVEPOINT zorva_stmt, since
// releasing a savepoint also destroys those set after it.
bool isTransactionControl(const QString& sql)
{
    static const QStringList words = {u"BEGIN"_qs, u"START"_qs, u"COMMIT"_qs, u"END"_qs, u"ROLLBACK"_qs,
                                      u"ABORT"_qs, u"SAVEPOINT"_qs, u"RELEASE"_qs, u"PREPARE"_qs};
    int end = 0;
    const QString first = firstKeyword(sql, &end);
    if (words.contains(first))
        return true;
    // A transaction's mode holds only in the (sub)transaction that sets it, so
    // it must not run under a statement savepoint of its own.
    return first == u"SET" && firstKeyword(sql, &end) == u"TRANSACTION";
}

// The notices the server sends while a statement of the data layer runs,
// held until it ends: handed on as the session would have shown them when it
// succeeds, or put after the statement's own error when it fails, so that the
// clerk reads the system's text first (the server sends "terminating
// connection ..." as a warning before it drops the session). Only the session's
// default notice printer is stood in for; a host that set its own keeps it.
class HeldNotices {
public:
    explicit HeldNotices(PGconn* conn) : conn_(conn)
    {
        // With a null processor libpq changes nothing and just returns the one in use, so this is
        // a pure query. A null conn_ then marks the object as inactive for the destructor.
        if (PQsetNoticeProcessor(conn, nullptr, nullptr) == defaultProcessor())
            PQsetNoticeProcessor(conn, &HeldNotices::hold, this);
        else
            conn_ = nullptr;
    }
    ~HeldNotices()
    {
        if (!conn_)
            return;
        // The processor holds a pointer to this object, so it must be taken off the session before
        // the object goes.
        PQsetNoticeProcessor(conn_, defaultProcessor(), nullptr);
        if (!taken_ && !text_.isEmpty())
            defaultProcessor()(nullptr, text_.constData());
    }
    HeldNotices(const HeldNotices&) = delete;
    HeldNotices& operator=(const HeldNotices&) = delete;

    // The error with the notices after its text; they are not shown again.
    EDatabaseError after(const EDatabaseError& e)
    {
        taken_ = true;
        const QString notices = QString::fromUtf8(text_).trimmed();
        return notices.isEmpty() ? e : EDatabaseError(e.Message() + u'\n' + notices, e.SqlState());
    }

private:
    static void hold(void* self, const char* message) { static_cast<HeldNotices*>(self)->text_ += message; }
    // libpq's own printer, as every new session has it.
    static PQnoticeProcessor defaultProcessor()
    {
        static const PQnoticeProcessor p = [] {
            // An unknown option makes libpq give up while it parses the string, so no network is
            // touched, yet the object returned already carries the default processor. It must
            // still be finished.
            PGconn* none = PQconnectStart("zorva_sem_conexao=1");
            PQnoticeProcessor own = none ? PQsetNoticeProcessor(none, nullptr, nullptr) : nullptr;
            PQfinish(none);
            return own;
        }();
        return p;
    }

    PGconn* conn_;
    QByteArray text_;
    bool taken_ = false;
};

// The non-localized severity is compared because the plain severity field is translated to the
// server's language. A null result, or one without the field, counts as not fatal.
bool fatal(const PGresult* r)
{
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED) : nullptr;
    return s && (qstrcmp(s, "FATAL") == 0 || qstrcmp(s, "PANIC") == 0);
}

}  // namespace

// ---------------------------------------------------------------- errors

void RaiseDatabaseError(PGconn* conn, PGresult* res)
{
    QString message;
    QString state;
    if (res && PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY)) {
        message = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
        if (const char* d = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL))
            message += u'\n' + QString::fromUtf8(d);
        if (const char* s = PQresultErrorField(res, PG_DIAG_SQLSTATE))
            state = QString::fromLatin1(s);
    } else if (conn) {
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        if (PQstatus(conn) == CONNECTION_BAD)
            state = QStringLiteral("08006");
    }
    if (message.isEmpty())
        message = QStringLiteral("Erro de banco de dados");
    throw EDatabaseError(message, state);
}

// ---------------------------------------------------------------- TPgResult

TPgResult::~TPgResult()
{
    if (r_)
        PQclear(r_);
}

TPgResult& TPgResult::operator=(TPgResult&& o) noexcept
{
    if (this != &o) {
        // The old result is freed before the new one is taken over, which lets runDirect assign in
        // a loop without leaking.
        if (r_)
            PQclear(r_);
        r_ = o.r_;
        o.r_ = nullptr;
    }
    return *this;
}

int TPgResult::rows() const { return r_ ? PQntuples(r_) : 0; }
int TPgResult::columns() const { return r_ ? PQnfields(r_) : 0; }

// libpq gives an empty string for commands that have no row count, such as CREATE TABLE; that and
// a null result both yield 0.
int TPgResult::affected() const
{
    if (!r_)
        return 0;
    const char* t = PQcmdTuples(r_);
    return t && *t ? atoi(t) : 0;
}

// ---------------------------------------------------------------- TDatabase

TDatabase::TDatabase(QObject* owner) : QObject(owner) { registry().push_back(this); }

TDatabase::~TDatabase()
{
    // The order matters: the statement ahead and the data sets may still need the connection, so
    // they end before PQfinish. The registry entry goes last, so Exists still answers true while
    // the data sets close.
    FinishStatementAhead();
    CloseDataSets();
    dataSets_.clear();
    if (ownsConnection_ && conn_)
        PQfinish(conn_);
    conn_ = nullptr;
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void TDatabase::SetDatabaseName(const QString& name)
{
    databaseName_ = name;
    setObjectName(name);
}

// The comparison ignores case, and with duplicate names the one created first wins, because the
// registry keeps creation order. Returns null when there is no match.
TDatabase* TDatabase::FindDatabase(const QString& name)
{
    for (TDatabase* db : registry())
        if (db->databaseName_.compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

// Only compares addresses and never follows the pointer, so it can be asked about an object that
// may already be destroyed.
bool TDatabase::Exists(const TDatabase* db)
{
    const auto& r = registry();
    return std::find(r.begin(), r.end(), db) != r.end();
}

void TDatabase::SetParamsText(const QString& text)
{
    // The parameters are read only when Open builds the connection string, so a change made now
    // would not reach the current session. A handle given by SetHandle blocks the change as well.
    if (conn_)
        throw EDatabaseError(QStringLiteral("Os parâmetros do banco de dados não podem ser alterados enquanto ele tem uma conexão"));
    params_.SetText(text);
}

// Adopts a session that the caller keeps owning; it must outlive its use here. Passing the current
// handle changes nothing, not even ownership. A previous session is finished only if Open made it,
// after its data sets are closed. Null leaves the object unconnected.
void TDatabase::SetHandle(PGconn* handle)
{
    if (handle == conn_)
        return;
    FinishStatementAhead();
    if (conn_ && ownsConnection_) {
        CloseDataSets();
        PQfinish(conn_);
    }
    conn_ = handle;
    ownsConnection_ = false;
}

// CONNINFO, when present, is used whole and the other parameters are ignored. Otherwise SERVER
// NAME is taken as a full connection string if it looks like one, else as a database name:
// "vendas" with user "ana" gives dbname='vendas' user='ana'.
QString TDatabase::connectionString() const
{
    QString ci = params_.Values(QStringLiteral("CONNINFO"));
    if (!ci.isEmpty())
        return ci;
    auto quote = [](QString v) {
        // Backslashes are doubled first; in the other order, the backslash put before each quote
        // would be doubled too and the quote would end the value early. So a'b becomes 'a\'b'.
        v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        return u'\'' + v + u'\'';
    };
    QString server = params_.Values(QStringLiteral("SERVER NAME"));
    if (server.contains(u'=') || server.startsWith(u"postgres"))
        ci = server;
    else if (!server.isEmpty())
        ci = QStringLiteral("dbname=") + quote(server);
    QString user = params_.Values(QStringLiteral("USER NAME"));
    if (!user.isEmpty())
        ci += QStringLiteral(" user=") + quote(user);
    QString password = params_.Values(QStringLiteral("PASSWORD"));
    if (!password.isEmpty())
        ci += QStringLiteral(" password=") + quote(password);
    return ci;
}

void TDatabase::Open()
{
    if (conn_)
        return;
    // A database tied to a session handed in from outside must not quietly open a second one.
    // 08003 is the standard state for a connection that does not exist.
    if (!allowOwnConnection_)
        throw EDatabaseError(QStringLiteral("O banco de dados '%1' não está ligado à sessão do sistema").arg(databaseName_),
                             QStringLiteral("08003"));
    QByteArray ci = connectionString().toUtf8();
    PGconn* c = PQconnectdb(ci.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        // The connection string may hold the password: the message is the server's only.
        QString msg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        // The message was copied above because its text belongs to the connection object. That
        // object exists even after a failed attempt and has to be finished.
        PQfinish(c);
        throw EDatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(msg),
                             QStringLiteral("08001"));
    }
    PQsetClientEncoding(c, "UTF8");
    conn_ = c;
    ownsConnection_ = true;
    // The hook runs with conn_ already set, so it can execute statements on this database. If it
    // throws, the session is undone completely, and the next Open starts afresh instead of finding
    // one half set up.
    if (AfterConnect) {
        try {
            AfterConnect(this);
        } catch (...) {
            PQfinish(conn_);
            conn_ = nullptr;
            ownsConnection_ = false;
            throw;
        }
    }
}

// A handle that is not owned is only forgotten, not finished. A later Connection call goes through
// Open again.
void TDatabase::Close()
{
    FinishStatementAhead();
    CloseDataSets();
    if (conn_ && ownsConnection_)
        PQfinish(conn_);
    conn_ = nullptr;
    ownsConnection_ = false;
}

PGconn* TDatabase::Connection()
{
    if (!conn_)
        Open();
    return conn_;
}

void TDatabase::FinishStatementAhead() const
{
    // The callback is taken out of ahead_ before it runs, so if it comes back here through Execute
    // or InTransaction it finds nothing pending and does not recurse.
    if (ahead_)
        std::exchange(ahead_, nullptr)();
}

bool TDatabase::InTransaction() const
{
    // A statement on its way makes the session look busy, not in a transaction.
    FinishStatementAhead();
    if (!conn_)
        return false;
    PGTransactionStatusType s = PQtransactionStatus(conn_);
    // A failed transaction counts too: it is still open and needs a rollback before a new BEGIN.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

bool TDatabase::InFailedTransaction() const
{
    FinishStatementAhead();
    return conn_ && PQtransactionStatus(conn_) == PQTRANS_INERROR;
}

void TDatabase::StartTransaction()
{
    if (InTransaction())
        throw EDatabaseError(QStringLiteral("Já existe uma transação ativa"));
    Execute(QStringLiteral("BEGIN"));
}

void TDatabase::Commit() { Execute(QStringLiteral("COMMIT")); }
void TDatabase::Rollback() { Execute(QStringLiteral("ROLLBACK")); }

// The server reports this setting by itself, so no query is sent. An absent value or no connection
// counts as on; only an explicit "off" returns false.
bool TDatabase::StandardConformingStrings() const
{
    const char* v = conn_ ? PQparameterStatus(conn_, "standard_conforming_strings") : nullptr;
    return !v || qstrcmp(v, "off") != 0;
}

TPgResult TDatabase::Execute(const QString& sql, const std::vector<const TParam*>& params)
{
    FinishStatementAhead();
    // While a TWaitInEventLoop waits, timers and user actions may run and call back into this
    // method. libpq handles one statement at a time here, so the inner call is refused rather than
    // mixed into the outer one's results.
    if (busy_)
        throw EDatabaseError(QStringLiteral("O banco de dados ainda responde a outra consulta: aguarde que ela termine."));
    if (wait_ && wait_->Cancelled())
        throw EAbort();
    // The connection opens before busy_ is set; otherwise statements run by AfterConnect would be
    // refused as nested.
    Connection();
    QByteArray text = sql.toUtf8();
    HeldNotices notices(conn_);
    busy_ = true;
    // Clears busy_ on every way out, exceptions included; a flag left set would block the database
    // for good.
    struct Idle {
        bool& b;
        ~Idle() { b = false; }
    } idle{busy_};
    try {
        // Only a healthy open transaction gets the savepoint. Outside one, SAVEPOINT is an error,
        // and in a failed one the server refuses it, so those cases go direct.
        if (PQtransactionStatus(conn_) == PQTRANS_INTRANS && !isTransactionControl(sql))
            return runUnderSavepoint(text, params);
        return runDirect(text, params);
    } catch (const EDatabaseError& e) {
        // After Cancel the server answers with an ordinary error; it becomes EAbort so that
        // callers see a cancellation, not a database failure.
        if (wait_ && wait_->Cancelled())
            throw EAbort();
        throw notices.after(e);
    }
}

PGresult* TDatabase::nextResult()
{
    if (wait_) {
        bool waiting = false;
        // PQgetResult would block, so it is called only once a whole result has arrived. One
        // wake-up may bring just part of it, hence the loop. If reading fails the loop ends and
        // PQgetResult reports the error. OnWaiting fires at most once per call, and not at all
        // when the answer is already there.
        while (PQconsumeInput(conn_) && PQisBusy(conn_)) {
            if (!std::exchange(waiting, true) && TWaitInEventLoop::OnWaiting())
                TWaitInEventLoop::OnWaiting()();
            wait_->waitForServer(conn_);
        }
    }
    return PQgetResult(conn_);
}

// Always throws, and leaves res to its owner. A fatal server error such as 57P01 first drops the
// session, yet the exception keeps that state and text. Without a server state on a bad
// connection, 08006 is used. An ordinary error, such as a syntax error, leaves the connection
// alone.
void TDatabase::failed(PGresult* res)
{
    // A session the server ended, or one whose socket failed (libpq may tell
    // a failed write only by the error, leaving the connection looking good),
    // is over: it is dropped here, so that every later statement fails at
    // once, as on any lost connection, and none is ever sent on it again.
    const bool noServerState = !res || !PQresultErrorField(res, PG_DIAG_SQLSTATE);
    if (PQstatus(conn_) == CONNECTION_OK && (fatal(res) || noServerState)) {
        if (fatal(res) || !PQconsumeInput(conn_) || PQstatus(conn_) == CONNECTION_BAD)
            dropLost();
    }
    if (PQstatus(conn_) == CONNECTION_BAD && noServerState) {
        const QString why = res && *PQresultErrorMessage(res) ? QString::fromUtf8(PQresultErrorMessage(res)).trimmed()
                                                              : QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        throw EDatabaseError(why.isEmpty() ? QStringLiteral("A conexão com o banco de dados foi perdida.") : why,
                             QStringLiteral("08006"));
    }
    RaiseDatabaseError(conn_, res);
}

void TDatabase::dropLost()
{
    if (PQstatus(conn_) != CONNECTION_OK)
        return;
    // Shuts the socket down without closing it: the descriptor and conn_ still belong to libpq,
    // and whoever owns the connection finishes it later. The pointer stays valid; only its status
    // turns bad.
    if (PQsocket(conn_) >= 0)
        ::shutdown(PQsocket(conn_), SHUT_RDWR);
    // libpq reads what is left, then the end of the stream, and marks the
    // connection bad.
    for (int i = 0; i < 1000 && PQstatus(conn_) == CONNECTION_OK && PQconsumeInput(conn_); ++i) {
    }
}

TPgResult TDatabase::runDirect(const QByteArray& sql, const std::vector<const TParam*>& params)
{
    PgBoundParams b(params);
    if (!PQsendQueryParams(conn_, sql.constData(), int(params.size()), b.types(), b.values(), b.lengths(), b.formats(), 0))
        failed(nullptr);
    // The last result is the statement's, as PQexec keeps it.
    TPgResult r;
    // Results must be read until null, or libpq refuses the next statement on this connection.
    while (PGresult* next = nextResult())
        r = TPgResult(next);
    ExecStatusType st = r.get() ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        failed(r.get());
    return r;
}

// Sends SAVEPOINT, the statement and RELEASE in one pipeline, so the protection costs a single
// round trip. If the statement fails, the server skips the RELEASE and the savepoint is still
// there to roll back to.
TPgResult TDatabase::runUnderSavepoint(const QByteArray& sql, const std::vector<const TParam*>& params)
{
    static const char* kSave = "SAVEPOINT zorva_stmt";
    static const char* kRelease = "RELEASE SAVEPOINT zorva_stmt";
    PgBoundParams b(params);
    // libpq refuses pipeline mode when the connection is not idle; the statement then runs without
    // its savepoint.
    if (!PQenterPipelineMode(conn_))
        return runDirect(sql, params);
    const bool saved = PQsendQueryParams(conn_, kSave, 0, nullptr, nullptr, nullptr, nullptr, 0);
    const bool all = saved &&
                     PQsendQueryParams(conn_, sql.constData(), int(params.size()), b.types(), b.values(), b.lengths(),
                                       b.formats(), 0) &&
                     PQsendQueryParams(conn_, kRelease, 0, nullptr, nullptr, nullptr, nullptr, 0);
    // The sync goes also after a statement libpq refused to send, so that
    // what was sent drains.
    const bool sent = PQpipelineSync(conn_) && saved;
    // Collect the three results and the sync. Each query's results end with
    // an empty one; two in a row mean that nothing more is on its way (the
    // connection failed under the pipeline), and the sync will never come.
    TPgResult results[3];
    TPgResult lastError;
    int query = 0;
    bool synced = false;
    bool ended = false;
    // A good run reads: savepoint result, null, statement result, null, release result, null,
    // sync. Each null moves query on by one, so results[1] is always the statement's. An error
    // arriving after its slot is filled goes to lastError.
    while (sent && !synced) {
        PGresult* r = nextResult();
        if (!r) {
            if (std::exchange(ended, true) || PQstatus(conn_) == CONNECTION_BAD)
                break;
            if (query < 3)
                ++query;
            continue;
        }
        ended = false;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            synced = true;
            break;
        }
        if (query < 3 && !results[query].get())
            results[query] = TPgResult(r);
        else if (PQresultStatus(r) == PGRES_FATAL_ERROR)
            lastError = TPgResult(r);
        else
            PQclear(r);
    }
    if (!sent || !synced) {
        // What failed is said by the server's error when it sent one, else by libpq's.
        PGresult* why = nullptr;
        for (const TPgResult* r : {&results[0], &results[1], &results[2], &lastError}) {
            if (!r->get() || PQresultStatus(r->get()) != PGRES_FATAL_ERROR)
                continue;
            // The first error is kept unless a later one has an SQLSTATE and it has none: the
            // server's account says more than libpq's "connection lost".
            if (!why || (!PQresultErrorField(why, PG_DIAG_SQLSTATE) && PQresultErrorField(r->get(), PG_DIAG_SQLSTATE)))
                why = r->get();
        }
        // Without the sync nobody knows which answers are still to come, and a later statement
        // could read them as its own, so the session is given up.
        if (sent)
            dropLost();
        PQexitPipelineMode(conn_);
        failed(why);
    }
    PQexitPipelineMode(conn_);
    if (!all) {
        // Refused by libpq before it went: only the savepoint ran.
        const QString why = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        if (results[0].get() && PQresultStatus(results[0].get()) == PGRES_COMMAND_OK)
            PQclear(PQexec(conn_, kRelease));
        throw EDatabaseError(why.isEmpty() ? QStringLiteral("Erro de banco de dados") : why);
    }

    auto ok = [](const TPgResult& r) {
        ExecStatusType st = r.get() ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    };
    if (!ok(results[0]))
        failed(results[0].get());
    if (!ok(results[1])) {
        // Back to the state before the statement: the transaction stays usable.
        if (!fatal(results[1].get()) && PQstatus(conn_) == CONNECTION_OK) {
            // ROLLBACK TO undoes the statement but keeps the savepoint, so a RELEASE follows;
            // otherwise one would pile up for each failed statement. This runs before failed,
            // which throws. The error to report is safe in results[1].
            PGresult* back = PQexec(conn_, "ROLLBACK TO SAVEPOINT zorva_stmt; RELEASE SAVEPOINT zorva_stmt");
            PQclear(back);
        }
        failed(results[1].get());
    }
    if (!ok(results[2]))
        failed(results[2].get());
    // An array element is not moved implicitly on return, so the move is spelled out.
    return std::move(results[1]);
}

void TDatabase::RegisterDataSet(TDataSet* ds)
{
    if (std::find(dataSets_.begin(), dataSets_.end(), ds) == dataSets_.end())
        dataSets_.push_back(ds);
}

void TDatabase::UnregisterDataSet(TDataSet* ds)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), ds), dataSets_.end());
}

void TDatabase::CloseDataSets()
{
    // Works on a copy, so a data set that unregisters itself while closing does not upset the
    // loop.
    auto sets = dataSets_;
    for (TDataSet* ds : sets)
        ds->Close();
}

// ---------------------------------------------------------------- TWaitInEventLoop

TWaitInEventLoop::TWaitInEventLoop(TDatabase& db, bool cancellable)
    : db_(db), previous_(db.wait_), cancellable_(cancellable)
{
    db.wait_ = this;
}

TWaitInEventLoop::~TWaitInEventLoop() { db_.wait_ = previous_; }

std::function<void()>& TWaitInEventLoop::OnWaiting()
{
    static std::function<void()> f;
    return f;
}

void TWaitInEventLoop::Cancel()
{
    // The flag is set even when no statement is running: the next Execute then stops with EAbort
    // before sending anything. Repeated calls send no second request.
    if (std::exchange(cancelled_, true))
        return;
    PGconn* conn = db_.Handle();
    if (!conn || !db_.busy_)
        return;
    // The server answers the statement with its cancellation, which ends the wait.
    if (PGcancel* c = PQgetCancel(conn)) {
        char why[256];
        // PQcancel only delivers the request, over a connection of its own. The statement may
        // still finish first, in which case its result is returned as usual.
        PQcancel(c, why, int(sizeof why));
        PQfreeCancel(c);
    }
}

void TWaitInEventLoop::waitForServer(PGconn* conn)
{
    const int socket = PQsocket(conn);
    if (socket < 0)
        return;
    if (!QCoreApplication::instance()) {
        // No event loop to run: the thread waits for the server.
        pollfd p{socket, POLLIN, 0};
        ::poll(&p, 1, -1);
        return;
    }
    QEventLoop loop;
    QSocketNotifier ready(qintptr(socket), QSocketNotifier::Read);
    QObject::connect(&ready, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    // Returns at the first readable data, complete or not; nextResult checks and may call again.
    // Unless the wait is cancellable, user input is held back, so clicks and keys cannot start
    // other work meanwhile.
    loop.exec(cancellable_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------- TLocalTransaction

TLocalTransaction::TLocalTransaction(TDatabase& db, bool readOnly) : db_(db)
{
    static int counter = 0;
    if (db.InTransaction()) {
        // The counter is shared by all databases, so nested objects get distinct names, such as
        // zorva_local_1 and zorva_local_2, and each ends only its own savepoint.
        savepoint_ = QStringLiteral("zorva_local_%1").arg(++counter);
        db.Execute(QStringLiteral("SAVEPOINT ") + savepoint_);
        active_ = true;
        if (readOnly)
            db.Execute(QStringLiteral("SET TRANSACTION READ ONLY"));
    } else {
        db.Execute(readOnly ? QStringLiteral("BEGIN TRANSACTION READ ONLY") : QStringLiteral("BEGIN"));
        own_ = true;
        active_ = true;
    }
}

TLocalTransaction::~TLocalTransaction()
{
    // Work not committed by the end of the scope is undone. Errors are swallowed because a
    // destructor must not throw, least of all while another exception is unwinding.
    if (active_) {
        try {
            Rollback();
        } catch (...) {
        }
    }
}

void TLocalTransaction::Commit()
{
    if (!active_)
        return;
    // Cleared before the statement runs, so if it throws, the destructor does not try a rollback
    // on top. A second Commit or Rollback does nothing.
    active_ = false;
    if (own_)
        db_.Commit();
    else
        db_.Execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
}

void TLocalTransaction::Rollback()
{
    if (!active_)
        return;
    active_ = false;
    if (own_)
        db_.Rollback();
    else
    {
        // Rolling back to a savepoint leaves it defined, hence the release after it. The outer
        // transaction goes on, even if it had been in the failed state.
        db_.Execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint_);
        db_.Execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
    }
}

// Opens a second session with the same parameters as Source but its own application name. The
// caller owns the result and must call PQfinish on it. A null Source, or parameters that cannot be
// read, ends in an exception.
PGconn* ConnectLike(PGconn* Source, const char* ApplicationName)
{
    PQconninfoOption* options = Source ? PQconninfo(Source) : nullptr;
    if (!options)
        throw EDatabaseError(QStringLiteral("Não foi possível ler os parâmetros da conexão \"Data_Base\"."));
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        // Unset options are left out so that libpq applies its defaults, and the source's
        // application name is skipped because the new one is added below.
        if (!o->val || !*o->val || qstrcmp(o->keyword, "application_name") == 0)
            continue;
        keys.push_back(o->keyword);
        values.push_back(o->val);
    }
    keys.push_back("application_name");
    values.push_back(ApplicationName);
    // libpq finds the end of both arrays by the null key.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    // The arrays point into options, so it can be freed only after the connection attempt.
    PQconninfoFree(options);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw EDatabaseError(QStringLiteral("Não foi possível abrir outra conexão ao banco de dados: ") + why);
    }
    PQsetClientEncoding(conn, "UTF8");
    return conn;
}

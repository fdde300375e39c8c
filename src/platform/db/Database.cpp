#include "platform/db/Database.h"

#include "platform/db/DataSet.h"
#include "platform/db/PgValues.h"
#include "platform/db/SqlParams.h"

#include <zorva/errors.h>

#include <libpq-fe.h>

#include <algorithm>
#include <utility>

namespace {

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
        if (r_)
            PQclear(r_);
        r_ = o.r_;
        o.r_ = nullptr;
    }
    return *this;
}

int TPgResult::rows() const { return r_ ? PQntuples(r_) : 0; }
int TPgResult::columns() const { return r_ ? PQnfields(r_) : 0; }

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

TDatabase* TDatabase::FindDatabase(const QString& name)
{
    for (TDatabase* db : registry())
        if (db->databaseName_.compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

bool TDatabase::Exists(const TDatabase* db)
{
    const auto& r = registry();
    return std::find(r.begin(), r.end(), db) != r.end();
}

void TDatabase::SetParamsText(const QString& text)
{
    if (conn_)
        throw EDatabaseError(QStringLiteral("Os parâmetros do banco de dados não podem ser alterados enquanto ele tem uma conexão"));
    params_.SetText(text);
}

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

QString TDatabase::connectionString() const
{
    QString ci = params_.Values(QStringLiteral("CONNINFO"));
    if (!ci.isEmpty())
        return ci;
    auto quote = [](QString v) {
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
    if (!allowOwnConnection_)
        throw EDatabaseError(QStringLiteral("O banco de dados '%1' não está ligado à sessão do sistema").arg(databaseName_),
                             QStringLiteral("08003"));
    QByteArray ci = connectionString().toUtf8();
    PGconn* c = PQconnectdb(ci.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        // The connection string may hold the password: the message is the server's only.
        QString msg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        PQfinish(c);
        throw EDatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(msg),
                             QStringLiteral("08001"));
    }
    PQsetClientEncoding(c, "UTF8");
    conn_ = c;
    ownsConnection_ = true;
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

bool TDatabase::StandardConformingStrings() const
{
    const char* v = conn_ ? PQparameterStatus(conn_, "standard_conforming_strings") : nullptr;
    return !v || qstrcmp(v, "off") != 0;
}

TPgResult TDatabase::Execute(const QString& sql, const std::vector<const TParam*>& params)
{
    FinishStatementAhead();
    Connection();
    QByteArray text = sql.toUtf8();
    if (PQtransactionStatus(conn_) == PQTRANS_INTRANS && !isTransactionControl(sql))
        return runUnderSavepoint(text, params);
    return runDirect(text, params);
}

TPgResult TDatabase::runDirect(const QByteArray& sql, const std::vector<const TParam*>& params)
{
    PgBoundParams b(params);
    TPgResult r(PQexecParams(conn_, sql.constData(), int(params.size()), b.types(), b.values(), b.lengths(),
                             b.formats(), 0));
    ExecStatusType st = r.get() ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        RaiseDatabaseError(conn_, r.get());
    return r;
}

TPgResult TDatabase::runUnderSavepoint(const QByteArray& sql, const std::vector<const TParam*>& params)
{
    static const char* kSave = "SAVEPOINT zorva_stmt";
    static const char* kRelease = "RELEASE SAVEPOINT zorva_stmt";
    PgBoundParams b(params);
    if (!PQenterPipelineMode(conn_))
        return runDirect(sql, params);
    bool sent = PQsendQueryParams(conn_, kSave, 0, nullptr, nullptr, nullptr, nullptr, 0) &&
                PQsendQueryParams(conn_, sql.constData(), int(params.size()), b.types(), b.values(), b.lengths(),
                                  b.formats(), 0) &&
                PQsendQueryParams(conn_, kRelease, 0, nullptr, nullptr, nullptr, nullptr, 0) &&
                PQpipelineSync(conn_);
    // Collect the three results and the sync.
    TPgResult results[3];
    int query = 0;
    bool synced = false;
    while (sent && !synced) {
        PGresult* r = PQgetResult(conn_);
        if (!r) {
            if (query < 3)
                ++query;
            if (PQstatus(conn_) == CONNECTION_BAD)
                break;
            continue;
        }
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            synced = true;
            break;
        }
        if (query < 3 && !results[query].get())
            results[query] = TPgResult(r);
        else
            PQclear(r);
    }
    PQexitPipelineMode(conn_);
    if (!sent || !synced)
        RaiseDatabaseError(conn_, nullptr);

    auto ok = [](const TPgResult& r) {
        ExecStatusType st = r.get() ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    };
    if (!ok(results[0]))
        RaiseDatabaseError(conn_, results[0].get());
    if (!ok(results[1])) {
        // Back to the state before the statement: the transaction stays usable.
        PGresult* back = PQexec(conn_, "ROLLBACK TO SAVEPOINT zorva_stmt; RELEASE SAVEPOINT zorva_stmt");
        PQclear(back);
        RaiseDatabaseError(conn_, results[1].get());
    }
    if (!ok(results[2]))
        RaiseDatabaseError(conn_, results[2].get());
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
    auto sets = dataSets_;
    for (TDataSet* ds : sets)
        ds->Close();
}

// ---------------------------------------------------------------- TLocalTransaction

TLocalTransaction::TLocalTransaction(TDatabase& db, bool readOnly) : db_(db)
{
    static int counter = 0;
    if (db.InTransaction()) {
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
        db_.Execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint_);
        db_.Execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
    }
}

PGconn* ConnectLike(PGconn* Source, const char* ApplicationName)
{
    PQconninfoOption* options = Source ? PQconninfo(Source) : nullptr;
    if (!options)
        throw EDatabaseError(QStringLiteral("Não foi possível ler os parâmetros da conexão \"Data_Base\"."));
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || !*o->val || qstrcmp(o->keyword, "application_name") == 0)
            continue;
        keys.push_back(o->keyword);
        values.push_back(o->val);
    }
    keys.push_back("application_name");
    values.push_back(ApplicationName);
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    PQconninfoFree(options);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw EDatabaseError(QStringLiteral("Não foi possível abrir outra conexão ao banco de dados: ") + why);
    }
    PQsetClientEncoding(conn, "UTF8");
    return conn;
}

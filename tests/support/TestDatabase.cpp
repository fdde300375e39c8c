/*
 * Gives the process one PostgreSQL database, cloned from zorva_template, and opens connections to
 * it. Setup is lazy: the first conninfo() creates the database, which asks host() for a server,
 * and that may first start a private cluster. Removal is left to atexit handlers. Setup and exec()
 * failures are thrown as std::runtime_error, while scalar() turns a failed query into an empty
 * string.
 */
#include "TestDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

namespace testdb {
namespace {

// A binary whose tests stop and crash the server gets a cluster of its own
// (ZORVA_TEST_OWN_SERVER), started on first use and removed at the end.
std::string g_ownCluster;

std::string clusterScript() { return std::string(ZORVA_SOURCE_DIR) + "/db/cluster.sh"; }

void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("test cluster: " + command + " failed");
}

void removeOwnCluster()
{
    std::system((clusterScript() + " stop " + g_ownCluster + " >/dev/null 2>&1").c_str());
    std::system(("rm -rf -- " + g_ownCluster).c_str());
}

const std::string& ownCluster()
{
    static std::once_flag once;
    // The removal handler is registered before the start command, so a cluster that fails halfway
    // is still removed at exit.
    std::call_once(once, [] {
        g_ownCluster = "/tmp/zorva-own-" + std::to_string(getpid());
        std::atexit(removeOwnCluster);
        run(clusterScript() + " start " + g_ownCluster + " --volatile");
        run(clusterScript() + " template " + g_ownCluster + " zorva_template >" + g_ownCluster + "/template.log 2>&1");
    });
    return g_ownCluster;
}

bool ownServer()
{
    const char* o = std::getenv("ZORVA_TEST_OWN_SERVER");
    // Only the first character counts: "1" turns it on, while "0", an empty value or an unset
    // variable leaves it off.
    return o && *o == '1';
}

std::string host()
{
    if (ownServer())
        return ownCluster();
    const char* h = std::getenv("ZORVA_TEST_PGHOST");
    if (!h || !*h)
        throw std::runtime_error("ZORVA_TEST_PGHOST is not set: run the tests through ctest, and not from a folder of "
                                 "ZORVA_TESTS_SEM_BANCO (tests/CMakeLists.txt), which gets no database");
    return h;
}

// Quotes for a libpq connection string, not for SQL: a quote or backslash gets a backslash before
// it, so a'b becomes 'a\'b'.
std::string quoteValue(const std::string& v)
{
    std::string out = "'";
    for (char c : v) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

std::string g_dbname;
std::once_flag g_once;

void dropDatabase()
{
    // Connects to the postgres database because a session cannot drop the one it is in; FORCE ends
    // sessions the tests left open.
    PGconn* c = PQconnectdb(("host=" + quoteValue(host()) + " dbname=postgres user=postgres").c_str());
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, ("DROP DATABASE IF EXISTS \"" + g_dbname + "\" WITH (FORCE)").c_str());
        PQclear(r);
    }
    PQfinish(c);
}

void createDatabase()
{
    char exe[512] = {0};
    // readlink adds no terminator and returns -1 on failure, so the length comes from n and the
    // name falls back to "test".
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string base = n > 0 ? std::string(exe, size_t(n)) : "test";
    base = base.substr(base.find_last_of('/') + 1);
    for (char& ch : base)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    // The executable /x/ida-volta running as pid 4321 gets t_ida_volta_4321; the pid keeps
    // parallel runs of one binary apart.
    g_dbname = "t_" + base + "_" + std::to_string(getpid());
    PGconn* c = PQconnectdb(("host=" + quoteValue(host()) + " dbname=postgres user=postgres").c_str());
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(std::string("test cluster: ") + PQerrorMessage(c));
    exec(c, "CREATE DATABASE \"" + g_dbname + "\" TEMPLATE zorva_template");
    PQfinish(c);
    // Handlers run in reverse order of registration, so this drop comes before a private cluster,
    // started earlier through host(), is removed.
    std::atexit(dropDatabase);
}

}  // namespace

bool available()
{
    const char* h = std::getenv("ZORVA_TEST_PGHOST");
    return ownServer() || (h && *h);
}

std::string conninfo()
{
    std::call_once(g_once, createDatabase);
    return "host=" + quoteValue(host()) + " dbname=" + quoteValue(g_dbname) + " user=postgres";
}

PGconn* connect()
{
    PGconn* c = PQconnectdb(conninfo().c_str());
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(std::string("test database: ") + PQerrorMessage(c));
    return c;
}

PGconn* connectWorkstation()
{
    static std::once_flag once;
    std::call_once(once, [] {
        PGconn* c = connect();
        // Roles belong to the cluster, which other test binaries share.
        exec(c, "DO $$BEGIN CREATE ROLE zorva_estacao_teste LOGIN IN ROLE zorva_user; "
                "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$$");
        PQfinish(c);
    });
    // libpq lets the last of repeated keywords win, so this user replaces the postgres one from
    // conninfo().
    PGconn* c = PQconnectdb((conninfo() + " user=zorva_estacao_teste").c_str());
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(std::string("test database: ") + PQerrorMessage(c));
    return c;
}

void exec(PGconn* conn, const std::string& sql)
{
    PGresult* r = PQexec(conn, sql.c_str());
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        // The message belongs to the result, so it is copied before PQclear frees it.
        std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("SQL failed: " + msg + "\n" + sql);
    }
    PQclear(r);
}

void restartServer()
{
    if (!ownServer())
        throw std::runtime_error("restartServer: the binary shares the test run's server (ZORVA_TEST_OWN_SERVER)");
    run(clusterScript() + " restart " + ownCluster());
}

QString scalar(PGconn* conn, const char* sql)
{
    PGresult* r = PQexec(conn, sql);
    // A failed query, no row and an SQL NULL all give an empty string here.
    QString v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

}  // namespace testdb

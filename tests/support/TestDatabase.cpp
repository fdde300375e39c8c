#include "TestDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

namespace testdb {
namespace {

std::string host()
{
    const char* h = std::getenv("ZORVA_TEST_PGHOST");
    if (!h || !*h)
        throw std::runtime_error("ZORVA_TEST_PGHOST is not set: run the tests through ctest, and not from a folder of "
                                 "ZORVA_TESTS_SEM_BANCO (tests/CMakeLists.txt), which gets no database");
    return h;
}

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
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string base = n > 0 ? std::string(exe, size_t(n)) : "test";
    base = base.substr(base.find_last_of('/') + 1);
    for (char& ch : base)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    g_dbname = "t_" + base + "_" + std::to_string(getpid());
    PGconn* c = PQconnectdb(("host=" + quoteValue(host()) + " dbname=postgres user=postgres").c_str());
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(std::string("test cluster: ") + PQerrorMessage(c));
    exec(c, "CREATE DATABASE \"" + g_dbname + "\" TEMPLATE zorva_template");
    PQfinish(c);
    std::atexit(dropDatabase);
}

}  // namespace

bool available()
{
    const char* h = std::getenv("ZORVA_TEST_PGHOST");
    return h && *h;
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
        std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("SQL failed: " + msg + "\n" + sql);
    }
    PQclear(r);
}

QString scalar(PGconn* conn, const char* sql)
{
    PGresult* r = PQexec(conn, sql);
    QString v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

}  // namespace testdb

#pragma once
// Each test binary works in a database of its own, copied from the template
// that the test run builds once (see pg_fixture.sh).
#include <QString>
#include <libpq-fe.h>
#include <string>

namespace testdb {

// Connection string of this binary's database; created on first use.
std::string conninfo();

// A new connection to it; the caller finishes it.
PGconn* connect();

// A new connection as a workstation's login role: a member of zorva_user, not a
// superuser, so it meets the grants an application session meets.
PGconn* connectWorkstation();

// Runs SQL on a connection and fails the test process on error.
void exec(PGconn* conn, const std::string& sql);

// Stops the server at once, as an immediate shutdown does (every session ends
// without a word of its own), and starts it again; returns once it takes
// connections. Only for a binary with a server of its own
// (ZORVA_TESTS_SERVIDOR_PROPRIO in tests/CMakeLists.txt).
void restartServer();

// First column of the first row of a query (empty when there is no row).
QString scalar(PGconn* conn, const char* sql);

// True when the test run has a database cluster (ZORVA_TEST_PGHOST is set), or
// the binary one of its own (ZORVA_TEST_OWN_SERVER).
bool available();

}  // namespace testdb

#pragma once
// A private database for a benchmark: the project's cluster under /tmp with
// the schema and the sample, or the one ZORVA_BENCH_DB names; stopped and
// removed afterwards. conn is null when no database could be had.
#include <libpq-fe.h>
#include <cstdlib>
#include <string>
#include <unistd.h>

class BancoDeBenchmark {
public:
    explicit BancoDeBenchmark(const std::string& prefixo = "zorva-benchpg")
    {
        std::string conninfo;
        if (const char* dado = std::getenv("ZORVA_BENCH_DB")) {
            conninfo = dado;
        } else {
            pasta_ = "/tmp/" + prefixo + "-" + std::to_string(getpid());
            const std::string cluster = std::string(ZORVA_SOURCE_DIR) + "/db/cluster.sh";
            if (std::system((cluster + " start " + pasta_ + " --volatile >/dev/null && " + cluster + " template " + pasta_ +
                             " zorva_bench >/dev/null 2>&1 && " + cluster + " sample " + pasta_ + " zorva_bench >/dev/null")
                                .c_str()) != 0)
                return;
            conninfo = "host=" + pasta_ + " dbname=zorva_bench user=postgres";
        }
        conn = PQconnectdb(conninfo.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            PQfinish(conn);
            conn = nullptr;
        }
    }
    ~BancoDeBenchmark()
    {
        if (conn)
            PQfinish(conn);
        if (!pasta_.empty())
            std::system((std::string(ZORVA_SOURCE_DIR) + "/db/cluster.sh stop " + pasta_ + " && rm -rf " + pasta_).c_str());
    }
    BancoDeBenchmark(const BancoDeBenchmark&) = delete;
    BancoDeBenchmark& operator=(const BancoDeBenchmark&) = delete;
    void exec(const std::string& sql) { PQclear(PQexec(conn, sql.c_str())); }
    PGconn* conn = nullptr;

private:
    std::string pasta_;
};

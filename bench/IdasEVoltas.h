#pragma once
// Counts the round trips a piece of work makes on a connection: libpq's trace
// of the messages the client sends, where every Sync (the end of a statement
// sent with parameters, or of a pipeline) and every simple Query waits for the
// server's answer. The trace costs time: count on a run apart from the timed ones.
#include <libpq-fe.h>

#include <cstdio>
#include <cstring>

class IdasEVoltas {
public:
    explicit IdasEVoltas(PGconn* conn) : conn_(conn), trace_(std::tmpfile())
    {
        if (!trace_)
            return;
        PQtrace(conn_, trace_);
        PQsetTraceFlags(conn_, PQTRACE_SUPPRESS_TIMESTAMPS);
    }
    ~IdasEVoltas() { termina(); }
    IdasEVoltas(const IdasEVoltas&) = delete;
    IdasEVoltas& operator=(const IdasEVoltas&) = delete;

    // Stops the count; the round trips made since it began (-1 without a trace).
    long termina()
    {
        if (!trace_)
            return total_;
        PQuntrace(conn_);
        std::rewind(trace_);
        total_ = 0;
        char linha[512];
        bool inicio = true;
        while (std::fgets(linha, sizeof linha, trace_)) {
            // A message's line is "F\t<length>\t<name>..."; a long message goes on in further chunks.
            if (inicio && linha[0] == 'F' && linha[1] == '\t') {
                const char* nome = std::strchr(linha + 2, '\t');
                if (nome && (std::strncmp(nome + 1, "Sync", 4) == 0 || std::strncmp(nome + 1, "Query", 5) == 0))
                    ++total_;
            }
            inicio = std::strchr(linha, '\n') != nullptr;
        }
        std::fclose(trace_);
        trace_ = nullptr;
        return total_;
    }

private:
    PGconn* conn_;
    std::FILE* trace_;
    long total_ = -1;
};

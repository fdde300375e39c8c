#pragma once
// The library's "Data_Base" on a benchmark's session, handed over as the host
// hands its own: the only session, so that with none a statement fails
// instead of opening another, and working as the company given. At the end
// its data sets are closed and the session released, never closed.
#include "platform/db/Database.h"

#include <libpq-fe.h>
#include <string>

class BibliotecaDeBenchmark {
public:
    BibliotecaDeBenchmark(PGconn* sessao, int empresa)
    {
        db.SetDatabaseName(QStringLiteral("Data_Base"));
        db.SetAllowOwnConnection(false);
        db.SetHandle(sessao);
        PQclear(PQexec(sessao, ("SELECT zorva.pkg_zorva__set_empresa(" + std::to_string(empresa) + ")").c_str()));
    }
    ~BibliotecaDeBenchmark()
    {
        db.CloseDataSets();
        db.SetHandle(nullptr);
    }
    BibliotecaDeBenchmark(const BibliotecaDeBenchmark&) = delete;
    BibliotecaDeBenchmark& operator=(const BibliotecaDeBenchmark&) = delete;

    TDatabase db;
};

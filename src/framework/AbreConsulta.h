#pragma once
// AbreQuery with the query owned by the caller's pointer.
#include "framework/U_Rotinas_Banco.h"

#include <memory>

inline std::unique_ptr<TQuery> AbreConsulta(SqlText SQL, const NamedValues& Valores = {})
{
    TQuery* q = nullptr;
    AbreQuery(q, SQL, Valores);
    return std::unique_ptr<TQuery>(q);
}

#pragma once
// The library's database in a test, on a session the test opened and finishes
// itself: a database releases a session it was handed, never closes it.
#include "platform/db/Database.h"

// Hands db the test's session as the host hands the library its own: the only
// one, so that with none a statement fails instead of opening another.
inline void EntregaSessaoDoHost(TDatabase& db, PGconn* sessao)
{
    db.SetAllowOwnConnection(false);
    db.SetHandle(sessao);
}

// A database under the name the library's queries find it by.
class BaseDaBiblioteca : public TDatabase {
public:
    BaseDaBiblioteca() { SetDatabaseName(QStringLiteral("Data_Base")); }
    // Holding the host's session (EntregaSessaoDoHost).
    explicit BaseDaBiblioteca(PGconn* sessaoDoHost) : BaseDaBiblioteca() { EntregaSessaoDoHost(*this, sessaoDoHost); }
};

// The sample register: the host's own list form on the library's browse-list
// and record-editor bases, in the host's copy of them, on the host's session.
#include "BancoDoHost.h"
#include "HostCommands.h"
#include "HostSession.h"
#include "HostWindow.h"

#include "framework/exemplo/U_Cadastro_Exemplo.h"
#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>

namespace {

// Opens the list form when windows may be shown; otherwise reads the same kind of records itself
// and prints one line for each.
int listaExemplo(HostContext& ctx)
{
    // Held for its lifetime and declared before the query, which reaches the session only through
    // the database name "Data_Base".
    BancoDoHost banco(ctx.session);
    if (ctx.interactive) {
        // The active window is passed to the list form; it is null when no window of the
        // application is active.
        AbreListaExemplo(QApplication::activeWindow());
        return 0;
    }
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().Add(QStringLiteral("SELECT codigo, nome, cidade, uf, limite FROM zorva.exemplo_cadastro ORDER BY nome"));
    q.Open();
    ctx.out << "Cadastro de exemplo: " << q.RecordCount() << " registros (use --janelas para abrir a lista)" << Qt::endl;
    // Starts from the first record explicitly, so the listing does not depend on where the count
    // above left the cursor. An empty table prints just the heading.
    for (q.First(); !q.Eof(); q.Next())
        ctx.out << "  " << q.FieldByName("codigo")->AsString() << "  " << q.FieldByName("nome")->AsString() << " — "
                << q.FieldByName("cidade")->AsString() << "/" << q.FieldByName("uf")->AsString() << Qt::endl;
    return 0;
}

HostRegistrar comando(QStringLiteral("lista-exemplo"), QStringLiteral("lista-exemplo"), listaExemplo);
HostRegistrar menu(QStringLiteral("Cadastros"), QStringLiteral("Lista de exemplo"),
                   [](HostContext& ctx) {
                       // The menu runs outside listaExemplo, so it needs its own hold on the
                       // host's database while opening the list.
                       BancoDoHost banco(ctx.session);
                       AbreListaExemplo(QApplication::activeWindow());
                   },
                   0);

}  // namespace

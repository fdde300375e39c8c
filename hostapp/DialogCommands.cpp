// The framework's dialogs over sample data, from the host's window. They run in
// the host's own copy of the framework, on the host's session.
#include "HostCommands.h"
#include "HostSession.h"

#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/U_Erro.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <zorva/errors.h>

namespace {

// Lends the host's connection to the framework under the name "Data_Base" for as long as the
// object lives. Queries find it by that name, so it must be declared before them and outlive them.
struct SessaoDoHost {
    TDatabase db;
    explicit SessaoDoHost(HostSession& s)
    {
        db.SetDatabaseName(QStringLiteral("Data_Base"));
        // Keeps the database to the handle it is lent, with no connection of its own.
        db.SetAllowOwnConnection(false);
        db.SetHandle(s.conn());
    }
    ~SessaoDoHost()
    {
        // Order matters: datasets are closed while the connection is still attached, then the
        // handle is dropped so that db's destruction leaves the host's connection alone.
        db.CloseDataSets();
        db.SetHandle(nullptr);
    }
};

void pesquisaFornecedor(HostContext& ctx)
{
    SessaoDoHost s(ctx.session);
    TF_PesquisaGlobal2* f = CreateForm<TF_PesquisaGlobal2>(nullptr);
    Variant v = f->Open("select codigo_fornecedor, razao_social from zorva_mat.fornecedor", 1, 2, 1,
                        pgWordSearch);
    // Freed while s still exists; the choice is already held in v, which is null when nothing was
    // picked.
    f->Free();
    MessageDlg(VarIsNull(v) ? QStringLiteral("Nenhum fornecedor escolhido.")
                            : QStringLiteral("Fornecedor escolhido: ") + VarToStr(v),
               TMsgDlgType::Information, mbOK);
}

void erroExemplo(HostContext& ctx)
{
    SessaoDoHost s(ctx.session);
    TF_Erro* f = CreateForm<TF_Erro>(nullptr);
    try {
        // Lives inside the try, so the failed query is destroyed before the error form shows the
        // exception. The division by zero is there to make Open fail on the server.
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL().Add(QStringLiteral("select 1 / 0 as x"));
        q.Open();
    } catch (const std::exception& e) {
        f->HandleException(e);
    }
    f->Free();
}

HostRegistrar m1("&Diálogos", "Pesquisa de fornecedor...", pesquisaFornecedor, 0);
HostRegistrar m2("&Diálogos", "Formulário de erro (divisão por zero)...", erroExemplo, 0);

}  // namespace

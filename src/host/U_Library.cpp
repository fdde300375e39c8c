#include "host/U_Library.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "platform/lang/siLang.h"
#include "platform/ui/Forms.h"
#include "framework/U_Rotinas_Banco.h"
#include "platform/app/Application.h"
#include "platform/app/IdiomaQt.h"
#include "platform/ui/Dialogs.h"
#include "payables/ocorrencias/ArquivosAnexos.h"
#include "remittance/execucao/U_Log_Remessa.h"

#include <zorva/errors.h>

#include <libpq-fe.h>

namespace {

int g_language = 1;
QString g_loadError;
// LibExit freed the global objects; InicializaBiblioteca (a new DBSync) brings them back.
bool g_finalizada = false;

// Errors raised inside the library's forms reach the error form.
void showError(const std::exception& e)
{
    if (F_Erro)
        F_Erro->HandleException(e);
    else
        MessageDlg(QString::fromUtf8(e.what()), TMsgDlgType::Error, mbOK);
}

template <typename T>
void freeGlobal(T*& global)
{
    T* object = global;
    global = nullptr;
    delete object;
}

}  // namespace

int LibraryLanguage() { return g_language; }
QString LibraryLoadError() { return g_loadError; }
void SetLibraryLoadError(const QString& message) { g_loadError = message; }

void CheckLibraryLoaded()
{
    if (!g_loadError.isEmpty())
        throw Exception(g_loadError);
    // LibExit freed the global objects: nothing the exports rely on is left.
    if (g_finalizada)
        throw Exception(QStringLiteral("A biblioteca financeira já foi finalizada (LibExit): "
                                       "chame DBSync de novo antes de usá-la."));
}

void InicializaBiblioteca()
{
    QObject* owner = &TApplication::instance();
    // Until DBSync reads the session's language, the forms made now are Portuguese.
    AplicaIdiomaQt(LangPortuguese);
    if (!F_PesquisaGlobal)
        F_PesquisaGlobal = CreateForm<TF_PesquisaGlobal>(owner);
    if (!F_PesquisaGlobal2)
        F_PesquisaGlobal2 = CreateForm<TF_PesquisaGlobal2>(owner);
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = CreateForm<TF_PesquisaGlobal5>(owner);
    if (!F_PesquisaGlobal5Report)
        F_PesquisaGlobal5Report = CreateForm<TF_PesquisaGlobal5Report>(owner);
    if (!F_Erro)
        F_Erro = CreateForm<TF_Erro>(owner);
    if (!DataModule_Library)
        DataModule_Library = new TDataModule_Library(owner);
    formatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    g_finalizada = false;
}

void Library_DBSync(void* handle)
{
    // Checked before anything changes, so a refused call leaves the library as it was.
    if (!handle)
        throw Exception(QStringLiteral("DBSync: o programa não informou a conexão com o banco de dados."));
    // After LibExit a new DBSync brings the global objects back.
    if (g_loadError.isEmpty() && (g_finalizada || !DataModule_Library))
        InicializaBiblioteca();
    CheckLibraryLoaded();
    TApplication& app = TApplication::instance();
    // The host passes no window handle (the first and third arguments are
    // unused): the application object keeps none. The database handle is not
    // a window and is never stored as one.
    app.SetOnException(showError);

    TDatabase* db = DataModule_Library->Database1;
    // From now on the library works only in the host's session: it never opens
    // a connection of its own, also not after a failed DBSync.
    db->SetAllowOwnConnection(false);
    db->CloseDataSets();
    db->Close();
    PGconn* conn = static_cast<PGconn*>(handle);
    db->SetHandle(conn);
    QString lines;
    LeParametrosSessao(lines);
    db->SetHandle(nullptr);
    db->SetParamsText(lines);
    db->SetHandle(conn);

    SetFormLanguage(db->Params().Values(QStringLiteral("LANGUAGE")));
    // The language the forms use: a number without a language (above 3, say) is 1.
    g_language = siLangDispatcher_Main().ActiveLanguage();
    AplicaIdiomaQt(g_language);
}

void Library_LibExit()
{
    FechaConexaoLogRemessa();
    RemovePastaSessaoAnexos();
    FreeAndNil(F_PesquisaGlobal);
    FreeAndNil(F_PesquisaGlobal2);
    FreeAndNil(F_PesquisaGlobal5);
    FreeAndNil(F_Erro);
    freeGlobal(DataModule_Library);
    // Freed here too, after the other globals: a widget destroyed at unload,
    // after the toolkit, could bring the host down.
    FreeAndNil(F_PesquisaGlobal5Report);
    g_finalizada = true;
    // Errors of library forms still open show in a plain box from now on.
    TApplication::instance().SetOnException(nullptr);
    RemoveIdiomaQt();
}

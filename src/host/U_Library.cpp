#include "host/U_Library.h"

#include "framework/U_Datamodule_Library.h"
#include "framework/U_Rotinas_Banco.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"
#include "remittance/U_Log_Remessa.h"

#include <zorva/errors.h>

#include <libpq-fe.h>

namespace {

int g_language = 1;
QString g_loadError;

// Until the error form exists, errors inside library forms are shown plainly.
void showError(const std::exception& e)
{
    MessageDlg(QString::fromUtf8(e.what()), TMsgDlgType::Error, mbOK);
}

}  // namespace

int LibraryLanguage() { return g_language; }
QString LibraryLoadError() { return g_loadError; }
void SetLibraryLoadError(const QString& message) { g_loadError = message; }

void CheckLibraryLoaded()
{
    if (!g_loadError.isEmpty())
        throw Exception(g_loadError);
}

void InicializaBiblioteca()
{
    QObject* owner = &TApplication::instance();
    if (!DataModule_Library)
        DataModule_Library = new TDataModule_Library(owner);
    formatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void Library_DBSync(void* handle)
{
    CheckLibraryLoaded();
    if (!DataModule_Library)
        InicializaBiblioteca();
    TApplication& app = TApplication::instance();
    app.SetHandle(reinterpret_cast<quintptr>(handle));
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

    bool ok = false;
    int language = db->Params().Values(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    g_language = ok ? language : 1;
}

void Library_LibExit()
{
    FechaConexaoLogRemessa();
    TDataModule_Library* dm = DataModule_Library;
    DataModule_Library = nullptr;
    delete dm;
    TApplication::instance().SetOnException(nullptr);
}

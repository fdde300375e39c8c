/*
 * Shows a form after reading the server's and the local clock, and frees it on every path except
 * the one that reaches the non-modal Show.
 */
#include "host/ExibeFormulario.h"

#include "framework/U_Rotinas_Banco.h"

void ExibeFormulario(TForm* Form, std::intptr_t Modal)
{
    ExibeFormulario(Form, Modal, [] { return DataServidor(); }, [] { return QDateTime::currentDateTime(); });
}

void ExibeFormulario(TForm* Form, std::intptr_t Modal, const std::function<QDateTime()>& RelogioServidor,
                     const std::function<QDateTime()>& RelogioLocal)
{
    QDateTime servidor, local;
    try {
        servidor = RelogioServidor();
        local = RelogioLocal();
    } catch (...) {
        // Nothing was shown; the form the export created for this call goes with it.
        Form->Free();
        throw;
    }
    // 0x100 has a zero low byte and so counts as not modal.
    if ((Modal & 0xFF) == 0) {
        Form->Show();
        return;
    }
    constexpr qint64 tresHoras = 3 * 60 * 60;
    try {
        // With the server at 15:00, local times from 12:00 to 18:00 pass; 11:59 and 18:01 bring
        // the warning.
        if (servidor.addSecs(-tresHoras) > local || servidor.addSecs(tresHoras) < local)
            MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                       TMsgDlgType::Warning, mbOK);
        else
            Form->ShowModal();
    } catch (...) {
        Form->Free();
        throw;
    }
    Form->Free();
}

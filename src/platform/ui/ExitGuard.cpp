/*
 * Puts its own handler into an edit's OnExit and keeps the replaced one in saved_, so that
 * SetControl can hand it back and an accepted text can still reach it.
 */
#include "platform/ui/ExitGuard.h"

#include "platform/ui/Dialogs.h"

TExitGuard::TExitGuard(std::function<bool(const QString&)> check) : check_(std::move(check)) {}

TExitGuard::~TExitGuard() { SetControl(nullptr); }

void TExitGuard::SetControl(TCustomEdit* edit)
{
    if (Control() == edit)
        return;
    // Control() is null once the widget was freed, so a dead edit is not written to.
    if (TCustomEdit* old = Control())
        old->OnExit = saved_;
    saved_ = nullptr;
    edit_ = edit;
    widget_ = edit ? edit->Widget() : nullptr;
    if (!edit)
        return;
    saved_ = edit->OnExit;
    edit->OnExit = [this](QObject* Sender) { onExit(Sender); };
}

void TExitGuard::onExit(QObject* Sender)
{
    TCustomEdit* edit = Control();
    if (!edit)
        return;
    if (!check_(edit->Text())) {
        if (OnRefused)
            OnRefused(edit->Widget());
        else
            Beep();
        edit->SelectAll();
        edit->SetFocus();
        return;
    }
    if (saved_)
        saved_(Sender);
}

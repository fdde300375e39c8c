#pragma once
// Guards the exit of an edit: while attached, leaving the edit with a text the
// check refuses runs OnRefused (the default beep when none is set), selects the
// text and keeps the focus in the edit, and the edit's own exit handler does
// not run; for an accepted text the edit's own exit handler runs. Detaching
// (another edit, nullptr, or the guard's end) gives the edit its own handler back.
#include "platform/ui/Controls.h"

#include <QPointer>

class TExitGuard {
public:
    explicit TExitGuard(std::function<bool(const QString&)> check);
    ~TExitGuard();
    TExitGuard(const TExitGuard&) = delete;
    TExitGuard& operator=(const TExitGuard&) = delete;

    // The guarded edit; nullptr once it was freed.
    TCustomEdit* Control() const { return widget_ ? edit_ : nullptr; }
    void SetControl(TCustomEdit* edit);

    TNotifyEvent OnRefused;

private:
    void onExit(QObject* Sender);
    std::function<bool(const QString&)> check_;
    TCustomEdit* edit_ = nullptr;
    QPointer<QWidget> widget_;
    TNotifyEvent saved_;
};

#pragma once
// A window waiting for the database: a panel over one of its controls says what
// it waits for, the hourglass shows, and the database's statements wait for
// the server in an event loop meanwhile, so the window goes on painting. User
// input waits for the statement; with a Cancelar, the rest of the window is
// disabled and the button has the server cancel the statement on its way (the
// statement, and every later one of the wait, end with EAbort), which gives
// the window back.
#include "platform/db/Database.h"
#include "platform/ui/Forms.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class TButton;

class TWaitPanel {
public:
    TWaitPanel(QWidget* over, TDatabase& db, const QString& text, bool cancellable = false);
    ~TWaitPanel();
    TWaitPanel(const TWaitPanel&) = delete;
    TWaitPanel& operator=(const TWaitPanel&) = delete;

    void SetText(const QString& text);
    bool Cancelled() const { return wait_.Cancelled(); }
    // The panel's text and its Cancelar (nullptr without one).
    QLabel* Label() const { return label_; }
    TButton* CancelButton() const { return cancel_; }
    // The panel standing now, if any (tests).
    static TWaitPanel* Current();

private:
    THourGlass hourglass_;
    TWaitInEventLoop wait_;
    QPointer<QWidget> over_;
    QPointer<QFrame> frame_;
    QLabel* label_ = nullptr;
    TButton* cancel_ = nullptr;
    std::vector<QPointer<QWidget>> disabled_;
    TWaitPanel* previous_;
};

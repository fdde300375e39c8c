#pragma once
// The host's small main window: one menu per area, one entry per export or dialog.
#include "HostCommands.h"

#include <QMainWindow>
#include <exception>

class HostSession;

// Shows an error of the host's forms in the error form, which asks the
// session for the user's text; the silent abort shows nothing.
void MostraErroDoHost(HostSession& session, const std::exception& e);

class HostWindow : public QMainWindow {
public:
    explicit HostWindow(HostContext& ctx);

private:
    HostContext& ctx_;
};

#pragma once
// The host's small main window: one menu per area, one entry per export or dialog.
#include "HostCommands.h"

#include <QMainWindow>

class HostWindow : public QMainWindow {
public:
    explicit HostWindow(HostContext& ctx);

private:
    HostContext& ctx_;
};

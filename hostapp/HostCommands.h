#pragma once
// Commands and menu entries of the stand-in host. Each feature's file registers
// its own with a static Registrar, so features never edit a shared table.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <vector>

class HostSession;
class HostLibrary;

struct HostContext {
    HostSession& session;
    HostLibrary& lib;
    QStringList args;  // after the command name
    QTextStream& out;
    bool interactive;  // a window may be shown (the main window, or --janelas)
    QString status = {};  // what a menu action did, for the window's status bar
};

using HostCommand = std::function<int(HostContext&)>;
using HostMenuAction = std::function<void(HostContext&)>;

struct HostCommandDef {
    QString name;
    QString usage;
    HostCommand run;
};
struct HostMenuDef {
    QString menu;
    QString caption;
    HostMenuAction run;
};

std::vector<HostCommandDef>& hostCommands();
std::vector<HostMenuDef>& hostMenus();

struct HostRegistrar {
    HostRegistrar(const QString& name, const QString& usage, HostCommand run)
    {
        hostCommands().push_back({name, usage, std::move(run)});
    }
    HostRegistrar(const QString& menu, const QString& caption, HostMenuAction run, int /*menuTag*/)
    {
        hostMenus().push_back({menu, caption, std::move(run)});
    }
};

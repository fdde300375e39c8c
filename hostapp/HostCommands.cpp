/*
 * Holds the command and menu tables as function statics, built on first call, so registrars in
 * other files can fill them during static initialisation in any order.
 */
#include "HostCommands.h"

std::vector<HostCommandDef>& hostCommands()
{
    static std::vector<HostCommandDef> c;
    return c;
}

std::vector<HostMenuDef>& hostMenus()
{
    static std::vector<HostMenuDef> m;
    return m;
}

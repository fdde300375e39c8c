#include "HostLibrary.h"

#include <dlfcn.h>

HostLibrary::HostLibrary(const QString& path)
{
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(std::string("não foi possível carregar a biblioteca: ") + dlerror());
    DBSync = proc<DBSyncProc>("DBSync");
    LibExit = proc<LibExitProc>("LibExit");
}

HostLibrary::~HostLibrary()
{
    // The library stays loaded until the program ends, as in the host: its Qt
    // objects must not outlive their code.
}

void* HostLibrary::symbol(const char* name) const
{
    void* s = dlsym(handle_, name);
    if (!s)
        throw std::runtime_error(std::string("a biblioteca não exporta ") + name);
    return s;
}

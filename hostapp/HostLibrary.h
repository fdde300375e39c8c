#pragma once
// The library as the host sees it: loaded with dlopen, exports resolved by name.
#include <zorva/exports.h>

#include <QString>
#include <stdexcept>

class HostLibrary {
public:
    explicit HostLibrary(const QString& path);
    ~HostLibrary();
    HostLibrary(const HostLibrary&) = delete;
    HostLibrary& operator=(const HostLibrary&) = delete;

    // An export by name; raises std::runtime_error when the library has none.
    void* symbol(const char* name) const;
    template <typename F>
    F proc(const char* name) const { return reinterpret_cast<F>(symbol(name)); }

    DBSyncProc DBSync;
    LibExitProc LibExit;

private:
    void* handle_ = nullptr;
};

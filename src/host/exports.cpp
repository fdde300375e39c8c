// The export table: thin entries that hand their arguments to the routine
// that does the work.
#include <zorva/exports.h>

#include "host/U_Library.h"

#define ZORVA_EXPORT extern "C" __attribute__((visibility("default")))

ZORVA_EXPORT void DBSync(void* unused1, void* databaseHandle, void* unused3) { Library_DBSync(databaseHandle); }

ZORVA_EXPORT void LibExit() { Library_LibExit(); }

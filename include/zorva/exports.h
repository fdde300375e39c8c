#pragma once
// The library's exported procedures, as the host resolves them by name.
// Arguments are positional; "by reference" arguments are the address of the
// host's own variable that holds the object.
extern "C" {

// Binds the library to the host's open database session. Only the second
// argument is used: the host's PGconn*.
void DBSync(void* unused1, void* databaseHandle, void* unused3);
typedef void (*DBSyncProc)(void*, void*, void*);

// Frees the library's global objects before the library is unloaded.
void LibExit();
typedef void (*LibExitProc)();

}

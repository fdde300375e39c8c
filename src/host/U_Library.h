#pragma once
// Start-up, session adoption and shut-down of the library.

// Runs once when the library is loaded: creates the global objects.
void InicializaBiblioteca();

// DBSync: adopts the host's database handle (a PGconn*).
void Library_DBSync(void* handle);

// LibExit: frees the global objects.
void Library_LibExit();

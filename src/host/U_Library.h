#pragma once
// Start-up, session adoption and shut-down of the library.
#include <QString>

// Runs once when the library is loaded: creates the global objects and sets the
// short date format. Needs the host's Qt application object.
void InicializaBiblioteca();

// DBSync: binds the library to the host's open session (a PGconn*); a null
// handle is refused with a message and changes nothing.
void Library_DBSync(void* handle);

// LibExit: frees the global objects; the host's connection stays open.
void Library_LibExit();

// The form language that DBSync set (1 Portuguese, 2 Spanish, 3 English).
int LibraryLanguage();

// Why the library cannot work (no Qt application object at load); empty when it can.
QString LibraryLoadError();
// Records that the load could not create the global objects.
void SetLibraryLoadError(const QString& message);
// Raises the load error, if there was one, or that LibExit freed the global
// objects; every export calls it first.
void CheckLibraryLoaded();

#include "host/U_Library.h"

void InicializaBiblioteca() {}
void Library_DBSync(void*) {}
void Library_LibExit() {}

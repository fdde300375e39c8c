// What runs when the host loads the shared library. It is a file of its own so
// that programs linking the static library (the tests) do not run it.
#include "host/U_Library.h"

#include <QApplication>
#include <cstdio>

namespace {

__attribute__((constructor)) void libraryLoad()
{
    // The global objects are widgets: they need the host's Qt application object.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QString msg = QStringLiteral(
            "zorvafin: o programa deve criar o objeto de aplicação Qt (QApplication) antes de carregar a biblioteca");
        std::fprintf(stderr, "%s\n", msg.toUtf8().constData());
        SetLibraryLoadError(msg);
        return;
    }
    InicializaBiblioteca();
}

}  // namespace

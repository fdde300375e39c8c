#include "platform/app/IdiomaQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Debian's Portuguese file leaves the main key's name in English: the menus
// would show "Fechar  Return". The keyboards here call it Enter.
class TeclasPortugues : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(source, "Return") == 0)
            return QStringLiteral("Enter");
        return QString();
    }
};

// Owned here and taken out at unload, so the application never holds a
// translator of a library that is gone.
QTranslator* g_tradutor = nullptr;
QTranslator* g_teclas = nullptr;

}  // namespace

QLocale LocaleDoIdioma(int idioma)
{
    switch (idioma) {
    case 2: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 3: return QLocale(QLocale::English, QLocale::UnitedStates);
    default: return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

void RemoveIdiomaQt()
{
    for (QTranslator** t : {&g_teclas, &g_tradutor}) {
        if (!*t)
            continue;
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(*t);
        delete *t;
        *t = nullptr;
    }
}

bool AplicaIdiomaQt(int idioma)
{
    if (idioma < 1 || idioma > 3)
        idioma = 1;
    QLocale::setDefault(LocaleDoIdioma(idioma));
    RemoveIdiomaQt();
    if (idioma == 3 || !QCoreApplication::instance())
        return idioma == 3;
    auto* t = new QTranslator;
    const QString arquivo = idioma == 2 ? QStringLiteral("qtbase_es") : QStringLiteral("qtbase_pt_BR");
    if (!t->load(arquivo, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    g_tradutor = t;
    if (idioma == 1) {
        // Installed last, so it is asked first; what it does not know goes on to Qt's file.
        g_teclas = new TeclasPortugues;
        QCoreApplication::installTranslator(g_teclas);
    }
    return true;
}

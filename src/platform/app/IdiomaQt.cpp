#include "platform/app/IdiomaQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// What Debian's Portuguese file leaves in English: the main key's name (the
// menus would show "Fechar  Return"; the keyboards here call it Enter) and the
// kinds the file dialog names without a type of its own ("Folder").
class LacunasDoPortugues : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        static const struct {
            const char* context;
            const char* source;
            const char* texto;
        } kLacunas[] = {
            {"QShortcut", "Return", "Enter"},
            {"QAbstractFileIconProvider", "Folder", "Pasta"},
            {"QAbstractFileIconProvider", "Drive", "Unidade"},
            {"QAbstractFileIconProvider", "File", "Arquivo"},
            {"QAbstractFileIconProvider", "%1 File", "Arquivo %1"},
            {"QAbstractFileIconProvider", "Shortcut", "Atalho"},
        };
        for (const auto& l : kLacunas)
            if (qstrcmp(context, l.context) == 0 && qstrcmp(source, l.source) == 0)
                return QString::fromUtf8(l.texto);
        return QString();
    }
};

// Owned here and taken out at unload, so the application never holds a
// translator of a library that is gone.
QTranslator* g_tradutor = nullptr;
QTranslator* g_lacunas = nullptr;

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
    for (QTranslator** t : {&g_lacunas, &g_tradutor}) {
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
        g_lacunas = new LacunasDoPortugues;
        QCoreApplication::installTranslator(g_lacunas);
    }
    return true;
}

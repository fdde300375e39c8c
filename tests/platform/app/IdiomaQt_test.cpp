// Qt's own texts and the locale of dates follow the library's language,
// whatever the environment says (the tests run under LC_ALL=C.UTF-8).
#include "platform/app/IdiomaQt.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QKeySequence>
#include <gtest/gtest.h>

TEST(IdiomaQt, StandardTextsKeyNamesAndDatesFollowTheLanguage)
{
    struct Case {
        const char* name;
        int idioma;
        QString cancel, yes, altReturn, weekday, locale;
    };
    const Case cases[] = {
        {"Portuguese", 1, "Cancelar", "&Sim", "Alt+Enter", "terça-feira", "pt_BR"},
        {"Spanish", 2, "Cancelar", "&Sí", "Alt+Retorno", "martes", "es_ES"},
        {"English", 3, "Cancel", "&Yes", "Alt+Return", "Tuesday", "en_US"},
        {"no such language means Portuguese", 9, "Cancelar", "&Sim", "Alt+Enter", "terça-feira", "pt_BR"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(AplicaIdiomaQt(c.idioma)) << c.name;
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), c.cancel) << c.name;
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), c.yes) << c.name;
        EXPECT_EQ(QKeySequence(Qt::ALT | Qt::Key_Return).toString(QKeySequence::NativeText), c.altReturn) << c.name;
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 15), QStringLiteral("dddd")), c.weekday) << c.name;
        QCalendarWidget calendario;
        EXPECT_EQ(calendario.locale().name(), c.locale) << c.name;
    }
    RemoveIdiomaQt();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QLocale::setDefault(QLocale::c());
}

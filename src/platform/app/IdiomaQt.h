#pragma once
// Qt's own texts (the standard buttons, the file and print dialogs, key names)
// and the locale of dates and calendars follow the library's language, not the
// environment: 1 Portuguese (Brazil), 2 Spanish, 3 English. The translation
// files are Debian's (qt6-translations-l10n); English needs none.
#include <QLocale>

// Installs the translation of Qt's texts for the language into the running
// application, in place of the one installed before, and makes the language's
// locale the default. A number with no language means Portuguese. False when
// the translation file of the language could not be loaded (Qt's texts stay
// in English then; the locale is set all the same).
bool AplicaIdiomaQt(int idioma);
// Takes the translation out of the application again (before the library goes).
void RemoveIdiomaQt();
// The locale of a language.
QLocale LocaleDoIdioma(int idioma);

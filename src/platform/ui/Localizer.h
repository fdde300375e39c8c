#pragma once
// The component suite's own texts: what the suite's controls show of their
// own (the buttons of the date pop-up, the text of an empty grid view), under
// the names that the suite's translation file uses. They are built in
// Portuguese; the data module replaces them with the texts of the language it
// takes from "traducaodevexpress.ini". A control reads its text when it shows
// it, so a file loaded later reaches controls that already exist.
#include <QHash>
#include <QString>

// Names of the texts in the translation file.
inline constexpr const char* cxSDateToday = "cxSDateToday";
inline constexpr const char* cxSDateClear = "cxSDateClear";
inline constexpr const char* cxSGridNoDataInfoText = "cxSGridNoDataInfoText";

// The text under that name: the loaded one, else the built-in one.
QString cxGetResourceString(const char* name);

// Replaces the loaded texts; an empty table brings the built-in ones back.
// A name loaded with an empty text keeps its built-in text.
void cxSetResourceStrings(const QHash<QString, QString>& texts);

#pragma once
// Whole-number text as the platform reads it: leading blanks, an optional sign,
// then digits only. Anything else raises EConvertError with the text.
#include <QStringView>
#include <QtGlobal>

qint64 StrToInt(QStringView texto);

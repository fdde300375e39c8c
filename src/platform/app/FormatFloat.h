#pragma once
// Number pictures in the platform's manner ("Total:,0", "#,##0.00",
// ",0.00;-,0.00"): '0' a digit always shown, '#' a digit shown when needed,
// '.' the decimal separator, ',' anywhere before it turns thousands grouping
// on; other characters (or text in quotes) stand as they are. Up to three
// sections: positive; negative; zero. The library's separators are used.
#include "platform/app/Currency.h"

#include <QString>

QString FormatFloat(const QString& format, Currency value);

#pragma once
// Variant values as the routines use them: a QVariant whose invalid state is
// Null. Amounts travel as Currency, whole numbers as qlonglong, dates as
// QDateTime (date and time) or QDate.
#include "platform/app/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

using Variant = QVariant;

inline Variant Null() { return Variant(); }
inline bool VarIsNull(const Variant& v) { return !v.isValid() || v.isNull(); }

// Kinds a Variant can hold, as the routines tell them apart.
enum class VarKind { Null, Boolean, SmallInt, Integer, Int64, Double, Currency, Date, DateTime, String, Bytes, Other };
VarKind VarKindOf(const Variant& v);

// Text of a value: Null gives empty text; numbers use the library's decimal
// separator, dates its short date format (with the time when it is not 00:00).
QString VarToStr(const Variant& v);
// Value as an amount; Null gives 0; text that is not an amount raises EConvertError.
Currency VarToCurrency(const Variant& v);
qint64 VarToInt(const Variant& v);
double VarToFloat(const Variant& v);
QDateTime VarToDateTime(const Variant& v);

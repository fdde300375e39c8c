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

// The value's type id, read from the variant's own type record: a cell read
// asks it every time, and QVariant's typeId() goes through calls out of line.
inline int VarTypeId(const Variant& v)
{
    const QtPrivate::QMetaTypeInterface* tipo = v.data_ptr().typeInterface();
    if (!tipo)
        return QMetaType::UnknownType;
    if (const int id = tipo->typeId.loadRelaxed())
        return id;
    return v.typeId();  // a type registered at run time, not yet given its id
}
// Whether the value is a QString: its type record is Qt's own, one for the
// process, so comparing its address is enough.
inline bool VarHoldsString(const Variant& v)
{
    return v.data_ptr().typeInterface() == QtPrivate::qMetaTypeInterfaceForType<QString>();
}
// isValid(), read the same way: a data set's cell asks it at every read.
inline bool VarIsValid(const Variant& v) { return v.data_ptr().typeInterface() != nullptr; }
// Whether the value is a T that is not null, so that constData() is that T.
template <class T>
inline bool VarHoldsValueOf(const Variant& v)
{
    const Variant::DataPtr& d = v.data_ptr();
    return d.typeInterface() == QtPrivate::qMetaTypeInterfaceForType<T>() && !d.is_null;
}
// The id Currency was registered under.
inline int CurrencyTypeId()
{
    static const int id = qMetaTypeId<Currency>();
    return id;
}
// !isValid() || isNull(), read the same way.
inline bool VarIsNull(const Variant& v)
{
    const Variant::DataPtr& d = v.data_ptr();
    const QtPrivate::QMetaTypeInterface* tipo = d.typeInterface();
    if (!tipo || d.is_null)
        return true;
    return (tipo->flags & QMetaType::IsPointer) && v.isNull();
}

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

/*
 * Sorts a variant into one kind and converts it to text, amount, whole number, floating point or
 * date. Each conversion switches on that kind first, so Null yields an empty or zero result
 * instead of an error, and stored values can be read in place once their type is known. Text is
 * read and written with the library's current format settings, fetched at each call. Text that
 * cannot be converted raises EConvertError.
 */
#include "platform/db/Variant.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/app/Digitos.h"

#include <zorva/errors.h>

namespace {

// The value of a variant already known to hold a T, read in place.
template <class T>
const T& guardado(const Variant& v)
{
    // The cast checks nothing, so T must match the stored type exactly. Callers get here only from
    // the VarKindOf case for that type, which also rules out Null.
    return *static_cast<const T*>(v.constData());
}

}  // namespace

VarKind VarKindOf(const Variant& v)
{
    // A variant can carry a type and still be null, so this test comes before the type id is
    // looked at; otherwise such a value would be sorted by its type.
    if (VarIsNull(v))
        return VarKind::Null;
    const int tipo = VarTypeId(v);
    switch (tipo) {
    case QMetaType::Bool: return VarKind::Boolean;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar: return VarKind::SmallInt;
    case QMetaType::Int:
    case QMetaType::UInt: return VarKind::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return VarKind::Int64;
    case QMetaType::Double:
    case QMetaType::Float: return VarKind::Double;
    case QMetaType::QDate: return VarKind::Date;
    case QMetaType::QDateTime: return VarKind::DateTime;
    case QMetaType::QString: return VarKind::String;
    case QMetaType::QByteArray: return VarKind::Bytes;
    default: break;
    }
    // Currency gets its id when it is registered at run time, so it cannot be a case label above.
    if (tipo == CurrencyTypeId())
        return VarKind::Currency;
    return VarKind::Other;
}

QString VarToStr(const Variant& v)
{
    const FormatSettings& fs = formatSettings();
    switch (VarKindOf(v)) {
    case VarKind::Null: return QString();
    case VarKind::Currency: return guardado<Currency>(v).toPlainString(fs.DecimalSeparator);
    case VarKind::Double: {
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3", not
        // "0.30000000000000004". From 1e15 up the text takes an exponent.
        QString s = QString::number(v.toDouble(), 'g', 15);
        // QString::number writes a point whatever the locale, so the separator is swapped
        // afterwards.
        if (fs.DecimalSeparator != u'.')
            s.replace(u'.', fs.DecimalSeparator);
        return s;
    }
    case VarKind::Date: return v.toDate().toString(fs.qtDateFormat());
    case VarKind::DateTime: {
        QDateTime dt = v.toDateTime();
        // Only exact midnight drops the time; one second past it is printed with both parts.
        // VarToDateTime accepts either form back.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(fs.qtDateFormat());
        return dt.toString(fs.qtDateFormat() + u' ' + fs.qtTimeFormat());
    }
    case VarKind::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case VarKind::Bytes: return QString::fromLatin1(v.toByteArray());
    case VarKind::String: return guardado<QString>(v);
    default: return v.toString();
    }
}

// Whole numbers convert directly, while doubles and text go through the Currency parser. Kinds
// without a case here, such as Boolean and Date, raise an error.
Currency VarToCurrency(const Variant& v)
{
    switch (VarKindOf(v)) {
    case VarKind::Null: return Currency();
    case VarKind::Currency: return guardado<Currency>(v);
    case VarKind::SmallInt:
    case VarKind::Integer:
    case VarKind::Int64: return Currency::fromInteger(v.toLongLong());
    case VarKind::Double: {
        // Shortest text that reads back as the same double, then exact parsing.
        auto c = Currency::parse(QString::number(v.toDouble(), 'g', 17));
        if (!c)
            throw EConvertError(QStringLiteral("'%1' não é um valor válido").arg(v.toDouble()));
        return *c;
    }
    case VarKind::String: {
        // The view points into the variant's own string, so it is valid only while v is unchanged.
        // Blank text counts as zero, unlike in VarToInt, where it raises an error.
        const QStringView s = QStringView(guardado<QString>(v)).trimmed();
        if (s.isEmpty())
            return Currency();
        // The configured separator is tried first; text it rejects gets a second attempt with a
        // point.
        if (auto c = Currency::parse(s, formatSettings().DecimalSeparator))
            return *c;
        return Currency::fromString(s.toString(), u'.');
    }
    default: throw EConvertError(QStringLiteral("Valor inválido para conversão em moeda"));
    }
}

qint64 VarToInt(const Variant& v)
{
    switch (VarKindOf(v)) {
    case VarKind::Null: return 0;
    case VarKind::Currency: return guardado<Currency>(v).truncatedUnits();
    case VarKind::String: {
        bool ok = false;
        // Only a whole base 10 number passes: " 42 " gives 42, while "12.5" and empty text raise
        // the error below.
        qint64 n = QStringView(guardado<QString>(v)).trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
        return n;
    }
    default: return v.toLongLong();
    }
}

double VarToFloat(const Variant& v)
{
    switch (VarKindOf(v)) {
    case VarKind::Null: return 0;
    case VarKind::Currency: return guardado<Currency>(v).toDouble();
    case VarKind::String: {
        QString s = v.toString().trimmed();
        // Plain digits (the keys the database gives as text) are a whole
        // number read exactly, without the general conversion.
        if (s.size() <= 15 && SoDigitos(s)) {
            // At most 15 digits stay below 2^53, so neither the sum nor the conversion to double
            // loses anything. "407" runs 4, 40, 407.
            qint64 n = 0;
            for (const QChar c : s)
                n = n * 10 + (c.unicode() - u'0');
            return double(n);
        }
        s.replace(formatSettings().DecimalSeparator, u'.');
        bool ok = false;
        double d = s.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(v.toString()));
        return d;
    }
    default: return v.toDouble();
    }
}

QDateTime VarToDateTime(const Variant& v)
{
    switch (VarKindOf(v)) {
    case VarKind::Null: return QDateTime();
    // startOfDay gives the first moment that exists on that date, which can be later than 00:00
    // where a clock change skips midnight.
    case VarKind::Date: return v.toDate().startOfDay();
    case VarKind::DateTime: return guardado<QDateTime>(v);
    case VarKind::String: {
        const FormatSettings& fs = formatSettings();
        QString s = v.toString().trimmed();
        QDateTime dt = QDateTime::fromString(s, fs.qtDateFormat() + u' ' + fs.qtTimeFormat());
        // Text without a time fails the combined format and is tried as a date alone. A date that
        // fails too stays invalid through startOfDay, so the single check below covers both
        // attempts.
        if (!dt.isValid())
            dt = QDate::fromString(s, fs.qtDateFormat()).startOfDay();
        if (!dt.isValid())
            throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(s));
        return dt;
    }
    default: throw EConvertError(QStringLiteral("Valor inválido para conversão em data"));
    }
}

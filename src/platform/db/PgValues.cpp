/*
 * Converts values in both directions between typed fields and libpq. Outgoing parameters become
 * four parallel arrays in the form PQexecParams takes, mostly as text with an explicit type.
 * Incoming columns first get a field type from pgColumnType, and that type then tells pgTextValue
 * how to read each cell's text. An empty text or blob comes back as Null, so a caller that must
 * tell the two apart has to look at the cell's length itself.
 */
#include "platform/db/PgValues.h"

#include <zorva/errors.h>

#include <libpq-fe.h>

#include <charconv>
#include <cstring>

namespace {

// PostgreSQL's fixed ids for its built-in types; libpq-fe.h does not define them.
enum : Oid {
    OidBool = 16, OidBytea = 17, OidChar = 18, OidName = 19, OidInt8 = 20, OidInt2 = 21, OidInt4 = 23,
    OidText = 25, OidOid = 26, OidFloat4 = 700, OidFloat8 = 701, OidBpchar = 1042, OidVarchar = 1043,
    OidDate = 1082, OidTime = 1083, OidTimestamp = 1114, OidTimestampTz = 1184, OidNumeric = 1700,
};

QDateTime parseTimestamp(const QByteArray& s)
{
    // ISO output: "2026-12-15 03:26:52.123456" (a zone suffix is ignored).
    QDate d = QDate::fromString(QString::fromLatin1(s.left(10)), Qt::ISODate);
    // Values with no calendar date, such as "infinity", end here.
    if (!d.isValid())
        throw EConvertError(QStringLiteral("Data em formato inesperado: %1").arg(QString::fromLatin1(s)));
    int h = 0, m = 0, sec = 0, ms = 0;
    if (s.size() >= 19) {
        h = s.mid(11, 2).toInt();
        m = s.mid(14, 2).toInt();
        sec = s.mid(17, 2).toInt();
        if (s.size() > 20 && s[19] == '.') {
            QByteArray frac;
            for (int i = 20; i < s.size() && isdigit(static_cast<unsigned char>(s[i])); ++i)
                frac += s[i];
            // Pads, then cuts to three digits: ".5" becomes "5000" and gives 500 ms, ".123456"
            // gives 123. Digits past the millisecond are dropped, not rounded.
            ms = (frac + "000").left(3).toInt();
        }
    }
    return QDateTime(d, QTime(h, m, sec, ms));
}

}  // namespace

// Position i of every array describes $i+1. The pointers lead into data_, which gets its full size
// before the loop so that no buffer moves; the object must outlive the call that sends the arrays.
PgBoundParams::PgBoundParams(const std::vector<const TParam*>& params)
{
    const size_t n = params.size();
    types_.resize(n);
    data_.resize(n);
    ptrs_.resize(n);
    lengths_.resize(n);
    formats_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const TParam& p = *params[i];
        TFieldType t = p.DataType();
        const Variant& v = p.Value();
        // A probe works out the type by the rules of SetValue and leaves the caller's parameter as
        // it is.
        if (t == TFieldType::Unknown) {
            TParam probe;
            probe.SetValue(v);
            t = probe.DataType();
        }
        formats_[i] = 0;
        switch (t) {
        case TFieldType::SmallInt:
        case TFieldType::Integer:
        case TFieldType::LargeInt: types_[i] = OidInt8; break;
        case TFieldType::Float:
        case TFieldType::BCD:
        case TFieldType::FMTBcd: types_[i] = OidNumeric; break;
        case TFieldType::Boolean: types_[i] = OidBool; break;
        case TFieldType::Date: types_[i] = OidDate; break;
        case TFieldType::Time:
        case TFieldType::DateTime: types_[i] = OidTimestamp; break;
        // Blobs alone go in binary format, where the server relies on the length; for the text
        // formats libpq reads up to the zero byte.
        case TFieldType::Blob: types_[i] = OidBytea; formats_[i] = 1; break;
        default: types_[i] = 0; break;  // text: the server infers the type from the statement
        }
        // A null pointer is how libpq is told of a Null. The type set above is still sent with it.
        if (VarIsNull(v)) {
            ptrs_[i] = nullptr;
            lengths_[i] = 0;
            continue;
        }
        QByteArray& d = data_[i];
        switch (t) {
        case TFieldType::SmallInt:
        case TFieldType::Integer:
        case TFieldType::LargeInt: d = QByteArray::number(VarToInt(v)); break;
        case TFieldType::Float:
            // The shortest form that reads back as the same double, so 0.1 is sent as 0.1 and not
            // with its binary tail.
            if (VarKindOf(v) == VarKind::Double)
                d = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
            else
                d = VarToCurrency(v).toPlainString().toLatin1();
            break;
        case TFieldType::BCD: d = VarToCurrency(v).toPlainString().toLatin1(); break;
        case TFieldType::FMTBcd:
            if (VarKindOf(v) == VarKind::String) {
                QString s = v.toString().trimmed();
                s.replace(u',', u'.');
                d = s.toLatin1();
            } else {
                d = VarToCurrency(v).toPlainString().toLatin1();
            }
            break;
        case TFieldType::Boolean: d = v.toBool() ? "t" : "f"; break;
        case TFieldType::Date: d = VarToDateTime(v).date().toString(Qt::ISODate).toLatin1(); break;
        case TFieldType::Time:
        case TFieldType::DateTime: d = VarToDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1(); break;
        case TFieldType::Blob: d = v.toByteArray(); break;
        default: d = VarToStr(v).toUtf8(); break;
        }
        // Taken only after d has its final content, as an assignment may replace the buffer. An
        // empty blob still has a non-null pointer here, so it is sent as empty and not as Null.
        ptrs_[i] = d.constData();
        lengths_[i] = int(d.size());
    }
}

PgColumnType pgColumnType(Oid oid, int typmod)
{
    switch (oid) {
    case OidBool: return {TFieldType::Boolean, 0, 0};
    case OidBytea: return {TFieldType::Blob, 0, 0};
    case OidInt2: return {TFieldType::SmallInt, 0, 0};
    case OidInt4: return {TFieldType::Integer, 0, 0};
    case OidInt8:
    case OidOid: return {TFieldType::LargeInt, 0, 0};
    case OidFloat4:
    case OidFloat8: return {TFieldType::Float, 0, 0};
    // The modifier packs precision and scale, plus 4: numeric(15,2) arrives as 983046, less 4 is
    // 983042, whose high half is 15 and low half 2. A modifier below 4 means the column declares
    // no precision.
    case OidNumeric: {
        if (typmod < 4)
            return {TFieldType::FMTBcd, 0, 0};
        int precision = ((typmod - 4) >> 16) & 0xffff;
        int scale = (typmod - 4) & 0xffff;
        // Whole numbers take the smallest type that surely holds them: nine digits fit an int and
        // eighteen a 64-bit integer.
        if (scale == 0 && precision <= 9)
            return {TFieldType::Integer, 0, precision};
        if (scale == 0 && precision <= 18)
            return {TFieldType::LargeInt, 0, precision};
        // Fourteen whole digits and four decimals make eighteen digits, which fit the amount's
        // 64-bit integer. So numeric(15,2) is BCD, while numeric(18,2), with sixteen whole digits,
        // stays FMTBcd.
        if (scale <= 4 && precision - scale <= 14)
            return {TFieldType::BCD, scale, precision};
        return {TFieldType::FMTBcd, scale, precision};
    }
    case OidDate: return {TFieldType::Date, 0, 0};
    case OidTime: return {TFieldType::Time, 0, 0};
    case OidTimestamp:
    case OidTimestampTz: return {TFieldType::DateTime, 0, 0};
    case OidVarchar:
    // The modifier counts 4 more than the declared length: varchar(30) arrives as 34. Without a
    // limit the size is 0.
    case OidBpchar: return {TFieldType::String, typmod > 4 ? typmod - 4 : 0, 0};
    case OidChar: return {TFieldType::String, 1, 0};
    default: return {TFieldType::String, 0, 0};
    }
}

Variant pgCellValue(const PGresult* res, int row, int column, TFieldType type)
{
    // Asked first because PQgetvalue gives an empty text for a Null too.
    if (PQgetisnull(res, row, column))
        return Variant();
    return pgTextValue(PQgetvalue(res, row, column), PQgetlength(res, row, column), type);
}

namespace {

// A numeric as the server writes it (a minus sign, digits, a point and at
// most the amount's four decimals), read straight from its bytes into the
// amount's integer; any other text (more decimals, to be rounded) is left to
// Currency::parse, which reads this one alike.
std::optional<Currency> valorDoServidor(const char* p, int len)
{
    const char* fim = p + len;
    const bool negativo = p < fim && *p == '-';
    if (negativo)
        ++p;
    qint64 unidades = 0;
    int inteiros = 0;
    for (; p < fim && *p >= '0' && *p <= '9'; ++p) {
        // Keeps the scaled amount below the limit of 64 bits. Leading zeros count as digits as
        // well.
        if (++inteiros > 14)
            return std::nullopt;
        unidades = unidades * 10 + (*p - '0');
    }
    qint64 fracao = 0;
    int decimais = 0;
    if (p < fim && *p == '.')
        for (++p; p < fim && *p >= '0' && *p <= '9'; ++p) {
            if (++decimais > Currency::Decimals)
                return std::nullopt;
            fracao = fracao * 10 + (*p - '0');
        }
    // Anything left over, or no digit at all, is refused: "NaN" and a lone "-" both end here.
    if (p != fim || (inteiros == 0 && decimais == 0))
        return std::nullopt;
    // Brings the decimals up to the scale: for "-12.5" the 5 becomes 5000, added to 12 times the
    // scale, and the sign comes last.
    for (int k = decimais; k < Currency::Decimals; ++k)
        fracao *= 10;
    const qint64 bruto = unidades * Currency::Scale + fracao;
    return Currency::fromRaw(negativo ? -bruto : bruto);
}

}  // namespace

Variant pgTextValue(const char* raw, int len, TFieldType type)
{
    switch (type) {
    case TFieldType::Boolean: return raw[0] == 't';
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::LargeInt: {
        // The whole part; a text that is no number (or out of range) reads 0.
        const char* fim = static_cast<const char*>(std::memchr(raw, '.', size_t(len)));
        qlonglong n = 0;
        const auto [p, erro] = std::from_chars(raw, fim ? fim : raw + len, n);
        // from_chars must use up the whole part. The fallback accepts forms it refuses, such as a
        // leading plus sign or blanks, and gives 0 for the rest.
        if (erro != std::errc() || p != (fim ? fim : raw + len))
            n = QByteArray(raw, fim ? fim - raw : len).toLongLong();
        if (type != TFieldType::LargeInt)
            return int(n);
        return Variant::fromValue<qlonglong>(n);
    }
    case TFieldType::Float: return QByteArray(raw, len).toDouble();
    case TFieldType::BCD: {
        if (const std::optional<Currency> c = valorDoServidor(raw, len))
            return Variant::fromValue(*c);
        // Parsed from a copy on the stack: a numeric's text is short.
        char16_t texto[64];
        std::optional<Currency> c;
        if (len <= 64) {
            for (int i = 0; i < len; ++i)
                texto[i] = char16_t(static_cast<unsigned char>(raw[i]));
            c = Currency::parse(QStringView(texto, len));
        } else {
            c = Currency::parse(QString::fromLatin1(raw, len));
        }
        if (c)
            return Variant::fromValue(*c);
        // A text that is no amount is kept as it came, so a BCD field can hold a string.
        return QString::fromLatin1(raw, len);
    }
    case TFieldType::FMTBcd: return QString::fromLatin1(raw, len);
    case TFieldType::Date: return QDate::fromString(QString::fromLatin1(raw, len), Qt::ISODate);
    case TFieldType::Time: {
        // Twelve characters reach the milliseconds: "03:26:52.123456" is cut to "03:26:52.123",
        // which also drops a zone. The fixed day below makes it a full QDateTime.
        QTime t = QTime::fromString(QString::fromLatin1(raw, qMin(len, 12)), Qt::ISODateWithMs);
        return QDateTime(QDate(1899, 12, 30), t);
    }
    case TFieldType::DateTime: return parseTimestamp(QByteArray(raw, len));
    case TFieldType::Blob: {
        size_t n = 0;
        // Reads up to the zero byte, so raw must be terminated. The result belongs to libpq and is
        // copied before PQfreemem.
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &n);
        QByteArray out(reinterpret_cast<const char*>(b), qsizetype(n));
        PQfreemem(b);
        return out.isEmpty() ? Variant() : Variant(out);
    }
    default: {
        if (len == 0)
            return Variant();
        return QString::fromUtf8(raw, len);
    }
    }
}

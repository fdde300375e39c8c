/*
 * Packs rows into one byte array, a fixed stride per row, and rebuilds a Variant from its cell on
 * request. Reset picks a kind for each column and comes before Append, which first turns the row's
 * values into scratch numbers or 32-bit text cells, widening columns on the way, and then writes
 * the row. Value takes the same path backwards, testing the Null and kept-apart marks before it
 * decodes a cell. The keys of others_ are built from the column count, so the columns stay fixed
 * until the next Reset.
 */
#include "platform/db/CompactRows.h"

#include "platform/db/Params.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A null that still carries a type fails here without being empty, so it goes to others_ and keeps
// its type.
template <class T>
bool holds(const Variant& v)
{
    const Variant::DataPtr& d = v.data_ptr();
    return d.typeInterface() == QtPrivate::qMetaTypeInterfaceForType<T>() && !d.is_null;
}

// An invalid value: the Null a field holds.
bool empty(const Variant& v) { return !v.data_ptr().typeInterface(); }

// UTF-16 units below 256 to their bytes, sixteen at a time where the
// processor packs them.
void narrow(const char16_t* d, qsizetype n, char* p)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // The pack saturates to 0..255, which leaves units below 256 as they are. Loads and store are
    // unaligned, since a text may start at any byte of a block.
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < n; ++i)
        p[i] = char(d[i]);
}

}  // namespace

// FMTBcd has no number kind: Reset gives it a text column, where values other than strings go to
// others_.
bool CompactRows::Holds(TFieldType type)
{
    switch (type) {
    case TFieldType::String:
    case TFieldType::FMTBcd:
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::LargeInt:
    case TFieldType::Float:
    case TFieldType::BCD:
    case TFieldType::Boolean:
    case TFieldType::Date:
    case TFieldType::Time:
    case TFieldType::DateTime: return true;
    default: return false;
    }
}

char* CompactRows::TextBlocks::New()
{
    static_assert(bigmemory::kOwnMapping % kBlock == 0);
    if (spare_ > 0) {
        --spare_;
        return std::exchange(next_, next_ + kBlock);
    }
    // The first two calls take one block each. The third takes a whole mapping, returns its first
    // block and leaves seven spare, which the next seven calls hand out.
    const size_t bytes = owned_.size() < kFromHeap ? kBlock : bigmemory::kOwnMapping;
    // Room in the list comes first, so that recording the new memory cannot fail and lose it.
    owned_.reserve(owned_.size() + 1);
    char* p = static_cast<char*>(bigmemory::Allocate(bytes));
    owned_.emplace_back(p, bytes);
    next_ = p + kBlock;
    spare_ = bytes / kBlock - 1;
    return p;
}

// The pointers New gave out end here too, which is why Reset empties blocks_ along with this.
void CompactRows::TextBlocks::Clear() noexcept
{
    for (const auto& [p, bytes] : owned_)
        bigmemory::Free(p, bytes);
    owned_.clear();
    next_ = nullptr;
    spare_ = 0;
}

void CompactRows::Reset(const std::vector<TFieldType>& types)
{
    columns_.clear();
    cells_.clear();
    blocks_.clear();
    memory_.Clear();
    // A last block that counts as full makes the first text that needs one ask for it, before
    // blocks_.back() is used.
    used_ = kBlock;
    others_.clear();
    rows_ = 0;
    columns_.resize(types.size());
    scratch_.assign(types.size(), 0);
    for (size_t i = 0; i < types.size(); ++i) {
        Column& c = columns_[i];
        switch (types[i]) {
        case TFieldType::SmallInt:
        case TFieldType::Integer: c.kind = Kind::Int32; break;
        case TFieldType::LargeInt: c.kind = Kind::Int64; break;
        case TFieldType::BCD: c.kind = Kind::Currency; break;
        case TFieldType::Float: c.kind = Kind::Double; break;
        case TFieldType::Boolean: c.kind = Kind::Boolean; break;
        case TFieldType::Date: c.kind = Kind::Date; break;
        case TFieldType::Time:
        case TFieldType::DateTime: c.kind = Kind::DateTime; break;
        default: c.kind = Kind::Text; break;
        }
        // Numbers start at one byte and grow through widen.
        c.width = c.kind == Kind::Text ? 4 : 1;
    }
    layOut();
}

void CompactRows::layOut()
{
    // The texts' cells first: their four bytes never move.
    stride_ = 0;
    for (Column& c : columns_)
        if (c.kind == Kind::Text) {
            c.offset = std::uint32_t(stride_);
            stride_ += c.width;
        }
    // Widths of 1 and 2 around a text give the text offset 0, the numbers 4 and 5, and a stride of
    // 7. Number cells may thus be unaligned, so they are read and written with memcpy.
    for (Column& c : columns_)
        if (c.kind != Kind::Text) {
            c.offset = std::uint32_t(stride_);
            stride_ += c.width;
        }
}

// Needs the columns Reset made. A text and two numbers count 4 + 8 + 8 = 20 bytes a row, whatever
// their present widths.
void CompactRows::Reserve(size_t rows)
{
    const size_t n = rows_ + rows;
    // As wide as the rows can grow: the pages past what the rows fill are
    // never touched.
    size_t widest = 0;
    for (const Column& c : columns_)
        widest += c.kind == Kind::Text ? 4 : 8;
    cells_.reserve(n * widest);
}

void CompactRows::setBit(Bits& bits, size_t i, bool on)
{
    // The bits reach only as far as the last one set, and bit reads 0 past the end: a column
    // without Nulls takes no memory for them. Row 130 is bit 2 of word 2.
    if (i / 64 >= bits.size()) {
        if (!on)
            return;
        bits.resize(i / 64 + 1, 0);
    }
    if (on)
        bits[i / 64] |= quint64(1) << (i % 64);
    else
        bits[i / 64] &= ~(quint64(1) << (i % 64));
}

// A value that fails is stored whole in others_, so an int put in a Double column reads back as an
// int.
bool CompactRows::ownKind(Kind kind, const Variant& v)
{
    switch (kind) {
    case Kind::Int32: return holds<int>(v);
    case Kind::Int64: return holds<qlonglong>(v);
    // (A type registered at run time has a type record in each copy of the
    // code: its id tells it.)
    case Kind::Currency: return VarTypeId(v) == CurrencyTypeId() && !v.data_ptr().is_null;
    case Kind::Double: return holds<double>(v);
    case Kind::Boolean: return holds<bool>(v);
    case Kind::Date: return holds<QDate>(v);
    // A local date and time only: one of another zone or offset is kept apart.
    case Kind::DateTime:
        return holds<QDateTime>(v) && static_cast<const QDateTime*>(v.constData())->timeSpec() == Qt::LocalTime
               && static_cast<const QDateTime*>(v.constData())->isValid();
    case Kind::Text: return holds<QString>(v);
    }
    return false;
}

namespace {

// The fewest bytes that hold n as a signed number.
std::uint8_t widthOf(qint64 n)
{
    // A cast that loses nothing gives n back: 127 takes one byte, 128 and -129 two, 40000 four.
    if (n == qint8(n))
        return 1;
    if (n == qint16(n))
        return 2;
    if (n == qint32(n))
        return 4;
    return 8;
}

template <class T>
void put(unsigned char* p, qint64 n)
{
    const T v = T(n);
    std::memcpy(p, &v, sizeof v);
}

void putNumber(unsigned char* p, std::uint8_t width, qint64 n)
{
    switch (width) {
    case 1: put<qint8>(p, n); break;
    case 2: put<qint16>(p, n); break;
    case 4: put<qint32>(p, n); break;
    default: put<qint64>(p, n); break;
    }
}

template <class T>
qint64 get(const unsigned char* p)
{
    // T is signed, so the return extends the sign: a byte holding -1 comes back as -1, not 255.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

qint64 CompactRows::number(const unsigned char* p, std::uint8_t width)
{
    switch (width) {
    case 1: return get<qint8>(p);
    case 2: return get<qint16>(p);
    case 4: return get<qint32>(p);
    default: return get<qint64>(p);
    }
}

// The width must be larger than the present one, as the backward pass relies on a growing stride.
// Going through 2, 4 and 8 bytes, a column comes here at most three times between Resets.
void CompactRows::widen(size_t column, std::uint8_t width)
{
    struct Lugar {
        std::uint32_t offset;
        std::uint8_t width;
    };
    // The old places are saved because layOut overwrites them, and the number columns after the
    // widened one shift too.
    std::vector<Lugar> antes;
    antes.reserve(columns_.size());
    for (const Column& c : columns_)
        antes.push_back({c.offset, c.width});
    const size_t strideAntes = stride_;
    columns_[column].width = width;
    layOut();
    // In place, from the last row back: a row's new place starts at or after
    // its old one, so writing it covers only its own old place, set aside
    // first, and those of the rows after it, already moved. (Reserve made
    // room for the widest rows: the array itself is not copied.)
    cells_.resize(rows_ * stride_);
    std::vector<unsigned char> linha(strideAntes);
    for (size_t row = rows_; row-- > 0;) {
        std::memcpy(linha.data(), cells_.data() + row * strideAntes, strideAntes);
        // From stride 5 to 6, row 2 moves from byte 10 to 12 while row 1, at bytes 5 to 9, is
        // still whole.
        unsigned char* to = cells_.data() + row * stride_;
        for (size_t i = 0; i < columns_.size(); ++i) {
            const Lugar a = antes[i];
            const Column& b = columns_[i];
            if (a.width == b.width)
                std::memcpy(to + b.offset, linha.data() + a.offset, a.width);
            else
                putNumber(to + b.offset, b.width, number(linha.data() + a.offset, a.width));
        }
    }
}

qint64 CompactRows::numberCell(Column& c, size_t row, size_t column, Variant& v)
{
    qint64 n = 0;
    // A Null or a value kept apart leaves n at 0, which fits one byte and so does not widen the
    // column.
    if (empty(v)) {
        setBit(c.nulls, row, true);
    } else if (!ownKind(c.kind, v)) {
        setBit(c.others, row, true);
        others_.insert(key(row, column), std::move(v));
    } else {
        const void* p = v.constData();
        switch (c.kind) {
        case Kind::Int32: n = *static_cast<const int*>(p); break;
        case Kind::Int64: n = *static_cast<const qlonglong*>(p); break;
        case Kind::Currency: n = static_cast<const Currency*>(p)->raw(); break;
        // The bits are taken as an integer: 0.0 fits in one byte, while 1.0 needs all eight.
        case Kind::Double: std::memcpy(&n, p, sizeof n); break;
        case Kind::Boolean: n = *static_cast<const bool*>(p); break;
        case Kind::Date: n = static_cast<const QDate*>(p)->toJulianDay(); break;
        case Kind::DateTime: {
            const QDateTime& t = *static_cast<const QDateTime*>(p);
            // Noon of Julian day 2440588 gives 2440588 * 86400000 + 43200000 = 210866846400000.
            n = t.date().toJulianDay() * kDayMs + t.time().msecsSinceStartOfDay();
            break;
        }
        case Kind::Text: break;
        }
    }
    v.clear();
    return n;
}

std::uint32_t CompactRows::textCell(Column& c, size_t row, size_t column, Variant& v)
{
    if (empty(v))
        return kNull;
    std::uint32_t ref = kOther;
    if (holds<QString>(v)) {
        const QString& s = *static_cast<const QString*>(v.constData());
        const qsizetype n = s.size();
        const char16_t* d = reinterpret_cast<const char16_t*>(s.utf16());
        // The limit comes from the two-byte length, which has 15 bits for the count.
        const bool latin1 = n < 0x8000 && QtPrivate::isLatin1(QStringView(s));
        bool digits = latin1 && n >= 4 && n <= 7;
        std::uint32_t value = 0;
        for (qsizetype i = 0; digits && i < n; ++i) {
            digits = d[i] >= u'0' && d[i] <= u'9';
            value = value * 10 + (d[i] - u'0');
        }
        const size_t prefixo = n < 0x80 ? 1 : 2;
        if (latin1 && digits) {
            // "0042" becomes 0xC000002A, the length bringing its zeros back. The largest value,
            // 9999999, stays below the low 24 bits of kNull and kOther, so no digits look like
            // either.
            ref = kDigits | std::uint32_t(n - 4) << 24 | value;
        } else if (latin1 && n <= 3) {
            // "AB" becomes 0x82004241. An empty text is 0x80000000, which is not kNull.
            ref = kInline | std::uint32_t(n) << 24;
            for (qsizetype i = 0; i < n; ++i)
                ref |= std::uint32_t(s[i].unicode()) << (8 * i);
        } else if (latin1 && !(c.last & kInline) && blockText(c.last) == QStringView(s)) {
            ref = c.last;  // the row above's text, kept once
        } else if (latin1 && prefixo + size_t(n) <= kBlock
                   && (used_ + prefixo + size_t(n) <= kBlock || blocks_.size() < kMaxBlocks)) {
            // A text does not cross blocks: when it does not fit, the rest of the block stays
            // unused.
            if (used_ + prefixo + size_t(n) > kBlock) {
                blocks_.push_back(memory_.New());
                used_ = 0;
            }
            char* p = blocks_.back() + used_;
            // Block 1, offset 5 gives 262149. The limit of kMaxBlocks keeps the result below
            // kInline.
            ref = std::uint32_t((blocks_.size() - 1) << kBlockBits | used_);
            // A length under 128 takes one byte; 300 is written as 0x81, 0x2C.
            if (prefixo == 1) {
                *p++ = char(n);
            } else {
                *p++ = char(0x80 | n >> 8);
                *p++ = char(n & 0xFF);
            }
            narrow(d, n, p);
            used_ += prefixo + size_t(n);
        }
        if (ref != kOther)
            c.last = ref;
    }
    // Here come other types, texts beyond Latin-1 or too long, and texts that found the blocks at
    // their limit.
    if (ref == kOther) {
        others_.insert(key(row, column), std::move(v));
        c.last = kNull;
    }
    v.clear();
    return ref;
}

// Takes only a cell with the top bit clear. The view points into the block, so it must not outlive
// a Reset.
QLatin1StringView CompactRows::blockText(std::uint32_t ref) const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(blocks_[ref >> kBlockBits]) + (ref & (kBlock - 1));
    qsizetype n = *p++;
    if (n & 0x80)
        n = (n & 0x7F) << 8 | *p++;
    return QLatin1StringView(reinterpret_cast<const char*>(p), n);
}

size_t CompactRows::Append(Variant* values)
{
    const size_t row = rows_;
    const size_t n = columns_.size();
    // The row's cells first, so that a column widened lays out the rows
    // before this one only, and the row is then written in one go.
    for (size_t i = 0; i < n; ++i) {
        Column& c = columns_[i];
        if (c.kind == Kind::Text) {
            scratch_[i] = textCell(c, row, i, values[i]);
        } else {
            scratch_[i] = numberCell(c, row, i, values[i]);
            if (const std::uint8_t width = widthOf(scratch_[i]); width > c.width)
                widen(i, width);
        }
    }
    // The stride is final only now; the cells so far fill exactly rows_ of it, widened or not.
    cells_.resize(cells_.size() + stride_);
    unsigned char* p = cells_.data() + row * stride_;
    for (size_t i = 0; i < n; ++i) {
        const Column& c = columns_[i];
        if (c.kind == Kind::Text) {
            const std::uint32_t ref = std::uint32_t(scratch_[i]);
            std::memcpy(p + c.offset, &ref, sizeof ref);
        } else {
            putNumber(p + c.offset, c.width, scratch_[i]);
        }
    }
    ++rows_;
    return row;
}

Variant CompactRows::Value(size_t row, size_t column) const
{
    if (row >= rows_ || column >= columns_.size())
        return Variant();
    const Column& c = columns_[column];
    const unsigned char* cell = cellAt(row, c);
    if (c.kind == Kind::Text) {
        std::uint32_t ref;
        std::memcpy(&ref, cell, sizeof ref);
        if (ref == kNull)
            return Variant();
        if (ref == kOther)
            return others_.value(key(row, column));
        // Digits cells have the kInline bit as well, and kNull and kOther have both bits, so the
        // order of these tests matters.
        if ((ref & kDigits) == kDigits) {
            const int n = 4 + int(ref >> 24 & 3);
            std::uint32_t value = ref & 0xFFFFFF;
            QString s(n, Qt::Uninitialized);
            // Filling from the right writes the leading zeros: value 42 with length 4 gives
            // "0042".
            for (int i = n - 1; i >= 0; --i, value /= 10)
                s[i] = QChar(char16_t(u'0' + value % 10));
            return Variant(std::move(s));
        }
        if (ref & kInline) {
            const int n = int(ref >> 24 & 3);
            QString s(n, Qt::Uninitialized);
            for (int i = 0; i < n; ++i)
                s[i] = QChar(char16_t(ref >> (8 * i) & 0xFF));
            return Variant(std::move(s));
        }
        return Variant(QString(blockText(ref)));
    }
    // The marks come first, since the cell's 0 would otherwise read as a real zero.
    if (bit(c.nulls, row))
        return Variant();
    if (bit(c.others, row))
        return others_.value(key(row, column));
    const qint64 n = number(cell, c.width);
    switch (c.kind) {
    case Kind::Int32: return Variant(int(n));
    case Kind::Int64: return Variant(qlonglong(n));
    case Kind::Currency: return Variant::fromValue(Currency::fromRaw(n));
    case Kind::Double: {
        double d;
        std::memcpy(&d, &n, sizeof d);
        return Variant(d);
    }
    case Kind::Boolean: return Variant(n != 0);
    case Kind::Date: return Variant(QDate::fromJulianDay(n));
    case Kind::DateTime: {
        // The day and time apart, the Julian day of an early date negative.
        qint64 dia = n / kDayMs, ms = n % kDayMs;
        // Division rounds toward zero: -1 gives day 0 and -1 ms, put right to day -1 and 86399999
        // ms.
        if (ms < 0) {
            ms += kDayMs;
            --dia;
        }
        return Variant(QDateTime(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(int(ms))));
    }
    case Kind::Text: break;
    }
    return Variant();
}

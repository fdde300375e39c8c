#pragma once
// The rows of a data set that holds very many of them (a return file read
// into its grid), kept as plain cells instead of a value object per cell:
// whole numbers, amounts and dates as plain numbers in the fewest bytes that
// hold every value of their column, texts as their bytes in a few large
// blocks the columns share (a text of up to three characters, or of four to
// seven digits, in the cell itself, a text equal to the row above's once), a
// local date and time as its day and milliseconds, and a Null as a bit. A
// value read back is the one stored, of the same type. A value of any other
// kind (a text beyond Latin-1, an amount in a decimal column) is kept as it
// is, apart.
#include "platform/app/BigBuffer.h"
#include "platform/db/Variant.h"

#include <QHash>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

enum class TFieldType;

class CompactRows {
public:
    // Whether a field of the type can be kept here.
    static bool Holds(TFieldType type);

    // No rows, for fields of these types (each one Holds).
    void Reset(const std::vector<TFieldType>& types);
    size_t Columns() const { return columns_.size(); }
    size_t Size() const { return rows_; }
    // Room for that many rows more than there are.
    void Reserve(size_t rows);

    // Stores the values, one per column, as the next row and gives its
    // place; each value is moved out, leaving a Null.
    size_t Append(Variant* values);
    Variant Value(size_t row, size_t column) const;

private:
    enum class Kind : std::uint8_t { Int32, Int64, Currency, Double, Boolean, Date, DateTime, Text };
    // A text cell: kNull, an inline text (kInline, its length in bits 24-25
    // and its bytes below), a text of digits (kDigits, its length less four
    // in bits 24-25 and its value below), or the place of its length and
    // bytes in the blocks.
    static constexpr std::uint32_t kNull = 0xFFFFFFFFu;
    static constexpr std::uint32_t kInline = 0x80000000u;
    static constexpr std::uint32_t kDigits = 0xC0000000u;
    static constexpr std::uint32_t kOther = 0xFFFFFFFEu;  // kept apart
    static constexpr size_t kBlockBits = 18;             // 256 KB
    static constexpr size_t kBlock = size_t(1) << kBlockBits;
    static constexpr size_t kMaxBlocks = (size_t(1) << 31) >> kBlockBits;
    static constexpr qint64 kDayMs = 86400000;

    // The text blocks, which the columns share: the first few from the
    // heap, the others cut eight at a time from 2 MB mappings that the kernel
    // may back with one large page each. A block of fresh memory in small
    // pages would fault 64 times, and a fault costs microseconds.
    class TextBlocks {
    public:
        TextBlocks() = default;
        TextBlocks(const TextBlocks&) = delete;
        TextBlocks& operator=(const TextBlocks&) = delete;
        ~TextBlocks() { Clear(); }
        char* New();
        void Clear() noexcept;

    private:
        static constexpr size_t kFromHeap = 2;
        std::vector<std::pair<void*, size_t>> owned_;  // as bigmemory gave them
        char* next_ = nullptr;                         // in the last mapping
        size_t spare_ = 0;                             // blocks left there
    };

    struct Column {
        Kind kind = Kind::Text;
        // Where the column's cell lies in a row, and its bytes: a text's cell
        // takes four; a number (an amount's raw units, a date's Julian day, a
        // date and time's Julian day times a day's milliseconds plus the
        // time's, a double's bits) the fewest that hold every value of the
        // column, widened when a value needs more. A Null number or one kept
        // apart is marked in nulls or others.
        std::uint32_t offset = 0;
        std::uint8_t width = 4;
        std::vector<quint64, BigAllocator<quint64>> nulls, others;
        std::uint32_t last = kNull;  // the last text's cell
    };
    using Bits = std::vector<quint64, BigAllocator<quint64>>;
    static void setBit(Bits& bits, size_t i, bool on);
    static bool bit(const Bits& bits, size_t i)
    {
        return i / 64 < bits.size() && (bits[i / 64] >> (i % 64) & 1);
    }
    // Whether the value is of the column's own kind (not Null).
    static bool ownKind(Kind kind, const Variant& v);
    // A number's cell, or 0 for a Null or a value kept apart (marked).
    qint64 numberCell(Column& c, size_t row, size_t column, Variant& v);
    std::uint32_t textCell(Column& c, size_t row, size_t column, Variant& v);
    // Lays the rows out again with a number column widened.
    void widen(size_t column, std::uint8_t width);
    // The columns' places in a row for their widths.
    void layOut();
    const unsigned char* cellAt(size_t row, const Column& c) const { return cells_.data() + row * stride_ + c.offset; }
    static qint64 number(const unsigned char* p, std::uint8_t width);
    // A text kept in the blocks, by its cell.
    QLatin1StringView blockText(std::uint32_t ref) const;
    quint64 key(size_t row, size_t column) const { return quint64(row) * columns_.size() + column; }

    std::vector<Column> columns_;
    // The rows one after another, stride_ bytes each: a row is written in
    // one place, not a column's stream apiece (some forty streams written at
    // once outrun what the processor fetches ahead).
    std::vector<unsigned char, BigAllocator<unsigned char>> cells_;
    size_t stride_ = 0;
    // A row's cells as they are made, before they are written.
    std::vector<qint64> scratch_;
    TextBlocks memory_;
    std::vector<char*> blocks_;  // from memory_
    size_t used_ = kBlock;       // in the last block
    QHash<quint64, Variant> others_;
    size_t rows_ = 0;
};

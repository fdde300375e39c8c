#pragma once
// The records of a data set and the memory their values lie in.
#include "platform/app/BigBuffer.h"
#include "platform/db/Variant.h"

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

class CellArena;
class CompactRows;
class TField;

enum class TUpdateStatus { Unmodified, Modified, Inserted, Deleted };

// A data set's records, in their order, each holding its values one of three
// ways, chosen when the record is added and kept until it changes:
// - Lazy (`lazy`, not `compact`): a query's result read whole (no rows per
//   fetch, or outside a transaction), and each window of a query read by
//   windows, come in as records of Null cells that point at their row of the
//   result the query keeps (`source`, AppendLazy). A cell is converted from
//   the result (Owner::convertCell) when it is first read, and every cell
//   before the record changes or is copied whole (Materialize).
// - By column (`compact`): while compact rows are on (UseCompact: a query
//   read through a cursor in chunks, not by windows) and every field is of a
//   type CompactRows::Holds, a record read from the cursor (AppendRead) or
//   appended whole by TNewRecord, no field being required, keeps its values
//   in CompactRows, at `source` (Compact gives the columns, or null when a
//   record may not go there). The last few records read keep their values
//   decoded. A record that changes (an edit, a delete, a refresh, with
//   updates cached or not) takes them as cells first, and from then on keeps
//   its values as read apart as any record of cells does.
// - As cells: every other record (a memory data set's, one inserted or
//   appended through the data set, one read or appended when the columns may
//   not hold it, and a lazy or compact record once it changes) holds a
//   Variant per field, from the store's CellArena (NewCells).
// A read gives the same value whichever way the record holds it.
class RowStore {
public:
    // A record's values, one per field. The data set's records hold theirs
    // in the store's blocks (NewCells); copies kept apart (the values
    // before an edit or a delete) are on the heap.
    using Cells = std::pmr::vector<Variant>;

    // What a record keeps apart only once a blob changes or the record is
    // deleted: most records never need it, so it costs a pointer until then.
    struct RowChanges {
        std::vector<bool> blobModified;
        // A deleted record's values and state before the delete, to revert it.
        Cells beforeDelete;
        TUpdateStatus statusBeforeDelete = TUpdateStatus::Unmodified;
    };
    class RowChangesSlot {
    public:
        RowChangesSlot() = default;
        RowChangesSlot(const RowChangesSlot& o) : p_(o.p_ ? std::make_unique<RowChanges>(*o.p_) : nullptr) {}
        RowChangesSlot(RowChangesSlot&&) noexcept = default;
        RowChangesSlot& operator=(const RowChangesSlot& o)
        {
            if (this != &o)
                p_ = o.p_ ? std::make_unique<RowChanges>(*o.p_) : nullptr;
            return *this;
        }
        RowChangesSlot& operator=(RowChangesSlot&&) noexcept = default;
        const RowChanges* get() const { return p_.get(); }
        RowChanges& make()
        {
            if (!p_)
                p_ = std::make_unique<RowChanges>();
            return *p_;
        }
        void clearBlobFlags()
        {
            if (p_)
                p_->blobModified.clear();
        }

    private:
        std::unique_ptr<RowChanges> p_;
    };


    // A record (used by the data set, its descendants and its fields).
    struct Row {
        qint64 id = 0;
        Row() = default;
        // A record of the given cells (moved in with their memory).
        Row(qint64 rowId, Cells cells) : id(rowId), values(std::move(cells)) {}
        Cells values;    // current
        Cells original;  // as read or as last committed
        TUpdateStatus status = TUpdateStatus::Unmodified;
        // The record's row in the result a descendant keeps (-1: none).
        int source = -1;
        bool applied = false;
        bool filteredOut = false;  // left out by FilterRows
        // Cells not yet read are Null here and converted from the kept result
        // when first read; a record that changes converts them all first.
        bool lazy = false;
        // The record's values are kept by column (compact rows), at source;
        // values is empty until the record changes.
        bool compact = false;
        RowChangesSlot changes;
        bool pending() const { return status != TUpdateStatus::Unmodified; }
    };
    using List = std::vector<Row, BigAllocator<Row>>;
    using Fields = std::vector<std::unique_ptr<TField>>;

    // What the store asks of the data set that holds it.
    class Owner {
    public:
        // Fills a lazy record's cell from the result the data set keeps
        // (left Null when the result's value is Null).
        virtual void convertCell(Row& row, size_t fieldIndex) const = 0;

    protected:
        ~Owner() = default;
    };

    explicit RowStore(const Owner& owner);
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;
    ~RowStore();

    // The records as a list.
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    Row& operator[](size_t i) { return rows_[i]; }
    const Row& operator[](size_t i) const { return rows_[i]; }
    Row* data() { return rows_.data(); }
    const Row* data() const { return rows_.data(); }
    List::iterator begin() { return rows_.begin(); }
    List::iterator end() { return rows_.end(); }
    List::const_iterator begin() const { return rows_.begin(); }
    List::const_iterator end() const { return rows_.end(); }
    void reserve(size_t n) { rows_.reserve(n); }
    List::iterator insert(List::const_iterator at, Row&& r) { return rows_.insert(at, std::move(r)); }
    List::iterator erase(List::const_iterator at) { return rows_.erase(at); }

    // No records, and their cells' memory emptied for the next ones; the
    // columns too unless only a window's records go.
    void Clear();
    void ClearWindow();

    // Null cells for a new record: they stay valid until the store is
    // cleared, so they may only go into its records.
    Cells NewCells(size_t fields) const;
    // A lazy record at the end, for the row source of the kept result.
    void AppendLazy(qint64 id, int source, size_t fields);
    // A record at the end whose values (one per field) move in, each leaving
    // a Null: by column when Compact gives the columns, else as cells whose
    // row source is the record's place.
    void AppendRead(qint64 id, Variant* values, const Fields& fields);
    // A record of the values given (moved in), to be placed by the data set:
    // by column (Compact gave the columns), or as cells, the first n values
    // and Nulls up to the field count.
    Row CompactRow(qint64 id, Variant* values);
    Row CellsRow(qint64 id, Variant* values, size_t n, size_t fields) const;

    // Whether records read or appended whole may be kept by column.
    void UseCompact(bool on) { compactOn_ = on; }
    // The columns for the next record appended whole, or null when records
    // are kept as cells.
    CompactRows* Compact(const Fields& fields);

    // A record's cell, converted first when the record is lazy; current is
    // the data set's current record, whose decoded values a read of another
    // compact record keeps.
    const Variant& Cell(const Row& row, size_t fieldIndex, int current) const
    {
        if (row.compact) [[unlikely]]
            return compactCell(row, fieldIndex, current);
        const Variant& v = row.values[fieldIndex];
        if (row.lazy && !VarIsValid(v))
            owner_->convertCell(const_cast<Row&>(row), fieldIndex);
        return v;
    }
    // The same, a Null past the record's cells.
    const Variant& CellOrNull(const Row& row, size_t fieldIndex, int current) const
    {
        if (fieldIndex >= row.values.size())
            return row.compact ? compactCell(row, fieldIndex, current) : NullCell();
        return Cell(row, fieldIndex, current);
    }
    // The cell as the record holds it, or null when there is no such cell or
    // it is a lazy record's cell not yet read: an invalid cell it gives is a
    // Null.
    static const Variant* Held(const Row& row, size_t fieldIndex)
    {
        if (fieldIndex >= row.values.size())
            return nullptr;
        const Variant* v = &row.values[fieldIndex];
        return row.lazy && !VarIsValid(*v) ? nullptr : v;
    }
    size_t CellCount(const Row& row, size_t fields) const { return row.compact ? fields : row.values.size(); }
    static const Variant& NullCell();

    // Converts every cell still to be read: the record is about to be copied
    // whole or read by an update statement.
    void Materialize(Row& row) const;
    // The same before the record's values change: it no longer stands for its
    // row of the result.
    void Detach(Row& row) const;

private:
    // A compact record's value, made from its columns and kept for the
    // record's next reads (the last few records read keep theirs, the
    // current one among them).
    const Variant& compactCell(const Row& row, size_t fieldIndex, int current) const;
    void forgetCompact();

    const Owner* owner_;
    // Before the records: their cells must go before the memory they lie in.
    std::unique_ptr<CellArena> arena_;
    List rows_;
    bool compactOn_ = false;
    std::unique_ptr<CompactRows> compact_;
    struct Decoded {
        size_t row = size_t(-1);
        std::vector<Variant> cells;
        std::vector<bool> ready;
    };
    mutable Decoded decoded_[4];
    mutable unsigned nextDecoded_ = 0;
};

/*
 * Adds records to a data set's list and produces their values on demand, whether these lie in
 * cells, in columns or still in the owner's result. Appending picks the form; reading a compact
 * record goes through a small ring of decoded rows. Materialize turns a lazy or compact record
 * into plain cells, and Detach does so before a change. Clearing drops the records before the
 * memory their cells occupy.
 */
#include "platform/db/RowStore.h"

#include "platform/db/CellArena.h"
#include "platform/db/CompactRows.h"
#include "platform/db/DataSet.h"

#include <iterator>

RowStore::RowStore(const Owner& owner) : owner_(&owner), arena_(std::make_unique<CellArena>()) {}

RowStore::~RowStore() = default;

const Variant& RowStore::NullCell()
{
    static const Variant null;
    return null;
}

void RowStore::Clear()
{
    ClearWindow();
    forgetCompact();
}

void RowStore::ClearWindow()
{
    // The records must go first: destroying them still touches cells that lie in the arena.
    rows_.clear();
    arena_->Reset();
}

RowStore::Cells RowStore::NewCells(size_t fields) const
{
    Cells c(arena_.get());
    c.resize(fields);
    return c;
}

void RowStore::AppendLazy(qint64 id, int source, size_t fields)
{
    Row& r = rows_.emplace_back(id, NewCells(fields));
    r.source = source;
    r.lazy = true;
}

void RowStore::AppendRead(qint64 id, Variant* values, const Fields& fields)
{
    // Taken before the append, so the first record gets 0; a compact record uses its row in the
    // columns instead.
    const int source = int(rows_.size());
    if (Compact(fields)) {
        rows_.push_back(CompactRow(id, values));
        return;
    }
    Cells cells = NewCells(fields.size());
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = std::move(values[i]);
    Row& r = rows_.emplace_back(id, std::move(cells));
    r.source = source;
}

RowStore::Row RowStore::CompactRow(qint64 id, Variant* values)
{
    // Empty, but already tied to the arena, so Materialize can later hand its cells over without
    // moving them one by one.
    Row r(id, Cells(arena_.get()));
    r.source = int(compact_->Append(values));
    r.compact = true;
    r.lazy = true;
    return r;
}

RowStore::Row RowStore::CellsRow(qint64 id, Variant* values, size_t n, size_t fields) const
{
    Cells cells(arena_.get());
    cells.reserve(fields);
    for (size_t i = 0; i < n; ++i)
        cells.emplace_back(std::move(values[i]));
    cells.resize(fields);
    return Row(id, std::move(cells));
}

CompactRows* RowStore::Compact(const Fields& fields)
{
    if (!compactOn_ || fields.empty())
        return nullptr;
    if (!compact_)
        compact_ = std::make_unique<CompactRows>();
    // Types are examined only when the counts differ; an equal count is taken as the same layout.
    if (compact_->Columns() != fields.size()) {
        std::vector<TFieldType> tipos;
        for (const auto& f : fields) {
            if (!CompactRows::Holds(f->DataType()))
                return nullptr;
            tipos.push_back(f->DataType());
        }
        compact_->Reset(tipos);
    }
    return compact_.get();
}

void RowStore::forgetCompact()
{
    if (compact_)
        compact_->Reset({});
    // Row numbers start again after a reset, so a decoded row left marked would answer for a new
    // record.
    for (Decoded& d : decoded_)
        d.row = size_t(-1);
}

void RowStore::Materialize(Row& row) const
{
    if (!row.lazy)
        return;
    if (row.compact) {
        Cells cells = NewCells(compact_->Columns());
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = compact_->Value(size_t(row.source), i);
        row.values = std::move(cells);
        row.compact = false;
        row.lazy = false;
        return;
    }
    // Cells already read are kept; only those still Null are asked of the owner.
    for (size_t i = 0; i < row.values.size(); ++i)
        if (!row.values[i].isValid())
            owner_->convertCell(row, i);
    row.lazy = false;
}

void RowStore::Detach(Row& row) const
{
    Materialize(row);
    // Only after Materialize, which finds the values through source.
    row.source = -1;
}

const Variant& RowStore::compactCell(const Row& row, size_t fieldIndex, int current) const
{
    const size_t fields = compact_->Columns();
    if (fieldIndex >= fields)
        return NullCell();
    const size_t k = size_t(row.source);
    Decoded* d = nullptr;
    for (Decoded& e : decoded_)
        if (e.row == k)
            d = &e;
    if (!d) {
        // The current record keeps its values while others are read.
        const Row* atual = current < 0 || size_t(current) >= rows_.size() ? nullptr : &rows_[size_t(current)];
        // With nextDecoded_ at 5, slot 1 is taken; if that holds the current record, slot 2 is
        // used and the counter ends at 7. A returned reference lasts until its slot is reused.
        d = &decoded_[nextDecoded_++ % std::size(decoded_)];
        if (atual && atual->compact && d->row == size_t(atual->source))
            d = &decoded_[nextDecoded_++ % std::size(decoded_)];
        d->row = k;
        d->cells.assign(fields, Variant());
        d->ready.assign(fields, false);
    }
    if (!d->ready[fieldIndex]) {
        d->cells[fieldIndex] = compact_->Value(k, fieldIndex);
        d->ready[fieldIndex] = true;
    }
    return d->cells[fieldIndex];
}

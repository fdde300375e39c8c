#pragma once
// A record keeps its values as read apart from its current ones only once
// they may differ: a record read or appended holds one copy of its values. An
// empty `original` stands for the current values, or for Null values in a
// record inserted and not yet written.
#include "platform/db/RowStore.h"

namespace original_values {

inline const Variant& Of(const RowStore::Row& r, size_t i)
{
    static const Variant null;
    if (!r.original.empty())
        return r.original[i];
    return r.status == TUpdateStatus::Inserted ? null : r.values[i];
}

// Gives the record its own copy before its current values change (or before
// an update statement reads it).
inline void Separate(RowStore::Row& r)
{
    if (!r.original.empty())
        return;
    if (r.status == TUpdateStatus::Inserted)
        r.original.assign(r.values.size(), Variant());
    else
        r.original = r.values;
}

// The current values are the values as read again.
inline void Share(RowStore::Row& r)
{
    r.original.clear();
    r.original.shrink_to_fit();
}

}  // namespace original_values

#pragma once
// Values between the data layer and the server: parameters bound with their
// types (never as locale-formatted text) and result columns read into typed
// fields.
#include "platform/db/Params.h"

#include <QByteArray>
#include <vector>

typedef struct pg_result PGresult;
typedef unsigned int Oid;

class PgBoundParams {
public:
    explicit PgBoundParams(const std::vector<const TParam*>& params);
    const Oid* types() const { return types_.empty() ? nullptr : types_.data(); }
    const char* const* values() const { return ptrs_.empty() ? nullptr : ptrs_.data(); }
    const int* lengths() const { return lengths_.empty() ? nullptr : lengths_.data(); }
    const int* formats() const { return formats_.empty() ? nullptr : formats_.data(); }

private:
    std::vector<Oid> types_;
    std::vector<QByteArray> data_;
    std::vector<const char*> ptrs_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

// Field type and size of a result column.
struct PgColumnType {
    TFieldType type;
    int size;
    int precision;
};
PgColumnType pgColumnType(Oid oid, int typmod);

// Value of a result cell for a field of that type (an empty text is Null).
Variant pgCellValue(const PGresult* res, int row, int column, TFieldType type);
// The same of a cell's text as the server sent it (not Null; ended by a zero
// byte after its length).
Variant pgTextValue(const char* raw, int len, TFieldType type);

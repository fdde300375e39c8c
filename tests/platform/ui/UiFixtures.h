#pragma once
// Small data sets and forms the UI tests share.
#include "platform/db/Query.h"
#include "platform/ui/Forms.h"

#include <memory>

// A memory data set with CODIGO, NOME, VALOR and ATIVO, filled with the rows given.
struct Rows {
    struct Row { qint64 codigo; const char* nome; const char* valor; int ativo; };
    explicit Rows(std::initializer_list<Row> rows);
    TMemDataSet ds;
    TDataSource src{nullptr, &ds};
};

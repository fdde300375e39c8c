#pragma once
// Named parameters in SQL text: ":name" (or ":1") outside string literals,
// quoted names and comments. "::" is never a parameter and reaches the server
// unchanged, so casts work.
#include <QString>
#include <QStringList>

struct ParsedSql {
    QString text;             // with $1, $2 ... in place of the parameters
    QStringList names;        // distinct parameter names, in order of first use
    QStringList occurrences;  // every occurrence, in order (a name may repeat)
};

ParsedSql parseSqlParameters(const QString& sql);

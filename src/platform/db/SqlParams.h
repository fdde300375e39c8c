#pragma once
// Named parameters in SQL text: ":name" (or ":1") outside string literals,
// quoted names and comments. "::" is never a parameter and reaches the server
// unchanged, so casts work.
#include <QString>
#include <QStringList>
#include <vector>

struct ParsedSql {
    QString text;             // with $1, $2 ... in place of the parameters
    QStringList names;        // distinct parameter names, in order of first use
    QStringList occurrences;  // every occurrence, in order (a name may repeat)
};

ParsedSql parseSqlParameters(const QString& sql);

// SQL text cut into the pieces the server tells apart: plain code, string
// literals, quoted names, comments (block comments nest) and dollar-quoted
// bodies. Code that rewrites statements looks only at Code pieces, so text
// inside literals and comments never counts as SQL.
enum class SqlSegmentKind { Code, Literal, QuotedName, LineComment, BlockComment, DollarQuoted };
struct SqlSegment {
    SqlSegmentKind kind;
    int start;
    int length;
    // False when the text ends inside the literal, quoted name or comment.
    bool closed = true;
};
std::vector<SqlSegment> scanSql(const QString& sql);

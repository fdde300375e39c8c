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

// standardStrings: the session's standard_conforming_strings; off, a
// backslash escapes the next character in a plain '…' literal too. A
// placeholder never glues to the text around it: "$q:a" becomes "$q $1", not
// the start of a dollar quote.
ParsedSql parseSqlParameters(const QString& sql, bool standardStrings = true);

// SQL text cut into the pieces PostgreSQL's own lexer tells apart: plain
// code; string literals ('…' with '' inside, E'…' with backslash escapes,
// U&'…', B'…', X'…', and a literal continued on a later line after
// whitespace or "--" comments); quoted names ("…", U&"…"); "--" comments up to
// a line feed or carriage return; block comments, which nest; dollar-quoted
// bodies ($$…$$, $tag$…$tag$, a tag of letters, digits after the first, "_"
// or any non-ASCII character; "$1" is a parameter, and a "$" inside a name
// starts nothing). Code that rewrites or checks statements looks only at Code
// pieces, so text inside literals and comments never counts as SQL.
enum class SqlSegmentKind { Code, Literal, QuotedName, LineComment, BlockComment, DollarQuoted };
struct SqlSegment {
    SqlSegmentKind kind;
    int start;
    int length;
    // False when the text ends inside the literal, quoted name or comment.
    bool closed = true;
    bool operator==(const SqlSegment&) const = default;
};
std::vector<SqlSegment> scanSql(const QString& sql, bool standardStrings = true);

// Whether the text splits the same whether or not backslashes escape in
// plain literals, so it means the same under either setting of
// standard_conforming_strings.
bool sameSplitUnderEitherStringSetting(const QString& sql);

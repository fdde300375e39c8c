#include "platform/db/SqlParams.h"

namespace {

// Character classes of PostgreSQL's lexer: names and dollar-quote tags take
// ASCII letters, "_" and every byte of a non-ASCII character.
bool asciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool identStart(QChar c) { return asciiLetter(c) || c == u'_' || c.unicode() >= 0x80; }
bool identCont(QChar c) { return identStart(c) || asciiDigit(c) || c == u'$'; }
bool newline(QChar c) { return c == u'\n' || c == u'\r'; }
bool horizSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\f' || c == u'\v'; }

// Characters of a ":name" parameter (the host's names may carry "$" and "#").
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// Length of a dollar-quote delimiter at i ("$$" or "$tag$"), 0 when there is none.
int dollarTag(const QString& s, int i)
{
    const int n = int(s.size());
    int j = i + 1;
    if (j < n && identStart(s[j])) {
        ++j;
        while (j < n && (identStart(s[j]) || asciiDigit(s[j])))
            ++j;
    }
    return j < n && s[j] == u'$' ? j - i + 1 : 0;
}

// Where a literal closed before k goes on: whitespace holding a line end,
// "--" comments included, then a quote. Returns the position after that
// quote, or -1 when the literal ends at k.
int continuation(const QString& s, int k)
{
    const int n = int(s.size());
    bool lineEnd = false;
    while (k < n) {
        if (horizSpace(s[k])) {
            ++k;
        } else if (newline(s[k])) {
            lineEnd = true;
            ++k;
        } else if (s[k] == u'-' && k + 1 < n && s[k + 1] == u'-') {
            while (k < n && !newline(s[k]))
                ++k;
        } else {
            break;
        }
    }
    return lineEnd && k < n && s[k] == u'\'' ? k + 1 : -1;
}

// End of a literal whose body starts at j (after the opening quote).
int literalEnd(const QString& s, int j, bool escapes, bool& closed)
{
    const int n = int(s.size());
    closed = false;
    while (j < n) {
        if (escapes && s[j] == u'\\') {
            j += 2;
        } else if (s[j] == u'\'') {
            if (j + 1 < n && s[j + 1] == u'\'') {
                j += 2;
                continue;
            }
            const int next = continuation(s, j + 1);
            if (next < 0) {
                closed = true;
                return j + 1;
            }
            j = next;
        } else {
            ++j;
        }
    }
    return n;
}

int quotedNameEnd(const QString& s, int j, bool& closed)
{
    const int n = int(s.size());
    closed = false;
    while (j < n) {
        if (s[j] == u'"') {
            if (j + 1 < n && s[j + 1] == u'"') {
                j += 2;
                continue;
            }
            closed = true;
            return j + 1;
        }
        ++j;
    }
    return n;
}

}  // namespace

std::vector<SqlSegment> scanSql(const QString& s, bool standardStrings)
{
    std::vector<SqlSegment> out;
    const int n = int(s.size());
    int code = 0;  // start of the pending code piece
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        SqlSegmentKind kind;
        int j;
        bool closed = true;
        if (identStart(c)) {
            // Prefixed literals start only where a name would start.
            if ((c == u'e' || c == u'E') && next == u'\'') {
                kind = SqlSegmentKind::Literal;
                j = literalEnd(s, i + 2, true, closed);
            } else if ((c == u'b' || c == u'B' || c == u'x' || c == u'X') && next == u'\'') {
                kind = SqlSegmentKind::Literal;
                j = literalEnd(s, i + 2, false, closed);
            } else if ((c == u'u' || c == u'U') && next == u'&' && i + 2 < n && s[i + 2] == u'\'') {
                kind = SqlSegmentKind::Literal;
                j = literalEnd(s, i + 3, false, closed);
            } else if ((c == u'u' || c == u'U') && next == u'&' && i + 2 < n && s[i + 2] == u'"') {
                kind = SqlSegmentKind::QuotedName;
                j = quotedNameEnd(s, i + 3, closed);
            } else {
                // a name: a "$" inside it starts nothing
                j = i + 1;
                while (j < n && identCont(s[j]))
                    ++j;
                i = j;
                continue;
            }
        } else if (asciiDigit(c)) {
            j = i + 1;
            while (j < n && (asciiDigit(s[j]) || s[j] == u'.'))
                ++j;
            i = j;
            continue;
        } else if (c == u'\'') {
            kind = SqlSegmentKind::Literal;
            j = literalEnd(s, i + 1, !standardStrings, closed);
        } else if (c == u'"') {
            kind = SqlSegmentKind::QuotedName;
            j = quotedNameEnd(s, i + 1, closed);
        } else if (c == u'-' && next == u'-') {
            kind = SqlSegmentKind::LineComment;
            j = i + 2;
            while (j < n && !newline(s[j]))
                ++j;
        } else if (c == u'/' && next == u'*') {
            // comments nest on this server
            kind = SqlSegmentKind::BlockComment;
            int depth = 1;
            j = i + 2;
            while (j < n && depth > 0) {
                if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                    ++depth;
                    j += 2;
                } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            closed = depth == 0;
        } else if (c == u'$' && asciiDigit(next)) {
            j = i + 1;  // a positional parameter
            while (j < n && asciiDigit(s[j]))
                ++j;
            i = j;
            continue;
        } else if (int tag = c == u'$' ? dollarTag(s, i) : 0) {
            kind = SqlSegmentKind::DollarQuoted;
            const int k = int(s.indexOf(QStringView(s).mid(i, tag), i + tag));
            closed = k >= 0;
            j = k < 0 ? n : k + tag;
        } else {
            ++i;
            continue;
        }
        if (i > code)
            out.push_back({SqlSegmentKind::Code, code, i - code, true});
        out.push_back({kind, i, j - i, closed});
        i = code = j;
    }
    if (n > code)
        out.push_back({SqlSegmentKind::Code, code, n - code, true});
    return out;
}

bool sameSplitUnderEitherStringSetting(const QString& sql) { return scanSql(sql, true) == scanSql(sql, false); }

ParsedSql parseSqlParameters(const QString& s, bool standardStrings)
{
    ParsedSql out;
    out.text.reserve(s.size());
    for (const SqlSegment& seg : scanSql(s, standardStrings)) {
        if (seg.kind != SqlSegmentKind::Code) {
            out.text += QStringView(s).mid(seg.start, seg.length);
            continue;
        }
        const int end = seg.start + seg.length;
        int i = seg.start;
        while (i < end) {
            QChar c = s[i];
            if (c != u':') {
                out.text += c;
                ++i;
            } else if (i + 1 < end && s[i + 1] == u':') {
                out.text += QStringLiteral("::");
                i += 2;
            } else if (i + 1 < end && isNameChar(s[i + 1]) && s[i + 1] != u'$') {
                int j = i + 1;
                while (j < end && isNameChar(s[j]))
                    ++j;
                QString name = s.mid(i + 1, j - i - 1);
                int index = -1;
                for (int k = 0; k < out.names.size(); ++k)
                    if (out.names[k].compare(name, Qt::CaseInsensitive) == 0)
                        index = k;
                if (index < 0) {
                    out.names << name;
                    index = int(out.names.size()) - 1;
                }
                out.occurrences << name;
                // The placeholder stays a token of its own: glued to a name
                // or a "$" before it, or to a name character after it, the
                // server would read another token ("$q$1" opens a quote).
                if (!out.text.isEmpty() && identCont(out.text.back()))
                    out.text += u' ';
                out.text += u'$' + QString::number(index + 1);
                if (j < int(s.size()) && identCont(s[j]))
                    out.text += u' ';
                i = j;
            } else {
                out.text += c;
                ++i;
            }
        }
    }
    return out;
}

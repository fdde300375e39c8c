#include "platform/db/SqlParams.h"

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// Length of a dollar-quote tag at i ("$$" or "$tag$"), 0 when there is none.
int dollarTag(const QString& s, int i)
{
    if (s[i] != u'$')
        return 0;
    if (i > 0 && isNameChar(s[i - 1]))
        return 0;
    int j = i + 1;
    while (j < s.size() && (s[j].isLetter() || s[j] == u'_' || (j > i + 1 && s[j].isDigit())))
        ++j;
    if (j < s.size() && s[j] == u'$')
        return j - i + 1;
    return 0;
}

}  // namespace

std::vector<SqlSegment> scanSql(const QString& s)
{
    std::vector<SqlSegment> out;
    const int n = int(s.size());
    int code = 0;  // start of the pending code piece
    auto flushCode = [&](int end) {
        if (end > code)
            out.push_back({SqlSegmentKind::Code, code, end - code, true});
    };
    int i = 0;
    while (i < n) {
        QChar c = s[i];
        SqlSegmentKind kind;
        int j;
        bool closed = true;
        if (c == u'\'' || c == u'"') {
            // a doubled quote stays inside
            kind = c == u'\'' ? SqlSegmentKind::Literal : SqlSegmentKind::QuotedName;
            j = i + 1;
            closed = false;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                ++j;
            }
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            kind = SqlSegmentKind::LineComment;
            j = int(s.indexOf(u'\n', i));
            if (j < 0)
                j = n;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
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
        } else if (int tag = dollarTag(s, i)) {
            kind = SqlSegmentKind::DollarQuoted;
            int k = int(s.indexOf(s.mid(i, tag), i + tag));
            closed = k >= 0;
            j = k < 0 ? n : k + tag;
        } else {
            ++i;
            continue;
        }
        flushCode(i);
        out.push_back({kind, i, j - i, closed});
        i = code = j;
    }
    flushCode(n);
    return out;
}

ParsedSql parseSqlParameters(const QString& s)
{
    ParsedSql out;
    out.text.reserve(s.size());
    for (const SqlSegment& seg : scanSql(s)) {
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
                out.text += u'$' + QString::number(index + 1);
                i = j;
            } else {
                out.text += c;
                ++i;
            }
        }
    }
    return out;
}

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

ParsedSql parseSqlParameters(const QString& s)
{
    ParsedSql out;
    out.text.reserve(s.size());
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            // literal or quoted name; a doubled quote stays inside
            int j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.text += s.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            int j = s.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out.text += s.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            // comments nest on this server
            int depth = 1;
            int j = i + 2;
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
            out.text += s.mid(i, j - i);
            i = j;
        } else if (int tag = dollarTag(s, i)) {
            QString t = s.mid(i, tag);
            int j = s.indexOf(t, i + tag);
            j = j < 0 ? n : j + tag;
            out.text += s.mid(i, j - i);
            i = j;
        } else if (c == u':') {
            if (i + 1 < n && s[i + 1] == u':') {
                out.text += QStringLiteral("::");
                i += 2;
            } else if (i + 1 < n && isNameChar(s[i + 1]) && s[i + 1] != u'$') {
                int j = i + 1;
                while (j < n && isNameChar(s[j]))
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
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

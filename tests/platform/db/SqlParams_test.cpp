/*
 * Checks how named parameters such as :a are turned into numbered placeholders such as $1, and
 * that the rewrite leaves the rest of the SQL reading the same. A table of cases pins the
 * rewritten text and the list of names, and a second test covers backslashes, whose meaning in
 * plain literals depends on a session setting. The last test compares the output of scanSql before
 * and after parseSqlParameters over every short text from a small alphabet, so it catches
 * combinations the table does not list.
 */
#include "platform/db/SqlParams.h"

#include <gtest/gtest.h>

TEST(SqlParams, FindsNamesOutsideLiteralsAndComments)
{
    struct Case {
        const char* name;
        const char* sql;
        const char* text;
        // Position in this list gives the number: the first name is $1, the second $2. A name
        // repeated in another case shares the entry and keeps its first spelling, so :a and :A
        // give just "a".
        QStringList names;
    };
    // The last rows expect an added space because the placeholder would otherwise fuse with its
    // neighbour: x:a would become the single name x$1, and $q:a would become $q$1, where $q$ opens
    // a dollar quote.
    const Case cases[] = {
        {"plain", "select * from t where a = :a and b = :B", "select * from t where a = $1 and b = $2", {"a", "B"}},
        {"repeated name is one value", "x = :a or y = :A", "x = $1 or y = $1", {"a"}},
        {"numbered", "where k = :1", "where k = $1", {"1"}},
        {"cast is not a parameter", "select x::numeric, :v::text", "select x::numeric, $1::text", {"v"}},
        {"inside a literal", "select ':a', 'it''s :b' from t where c = :c", "select ':a', 'it''s :b' from t where c = $1", {"c"}},
        {"inside a quoted name", "select \":a\" from t", "select \":a\" from t", {}},
        {"line comment", "select 1 -- :a\n, :b", "select 1 -- :a\n, $1", {"b"}},
        {"block comment, nested", "/* x /* :a */ :b */ :c", "/* x /* :a */ :b */ $1", {"c"}},
        {"doubled colons of a switched-off section", "/*C(R) and d = ::data C(R)*/", "/*C(R) and d = ::data C(R)*/", {}},
        {"dollar quoting", "do $$ begin :x; end $$ ; :y", "do $$ begin :x; end $$ ; $1", {"y"}},
        {"lone colon", "select a : b", "select a : b", {}},
        {"E-string: an escaped quote stays inside", "E'\\' :a' = :b", "E'\\' :a' = $1", {"b"}},
        {"an E ending a name starts no E-string", "nomE'\\' = :b", "nomE'\\' = $1", {"b"}},
        {"E-string continued on a later line", "E'x'\n'\\' :a' :b", "E'x'\n'\\' :a' $1", {"b"}},
        {"line comment ended by a carriage return", "1 -- :a\r, :b", "1 -- :a\r, $1", {"b"}},
        {"U& literal and name", "U&'d\\0061t :a' || U&\":b\" || :c", "U&'d\\0061t :a' || U&\":b\" || $1", {"c"}},
        {"dollar tag of non-letters", "$€$ :a $€$ :b", "$€$ :a $€$ $1", {"b"}},
        {"$1 is a parameter, not a tag", "$1 :a $1", "$1 $1 $1", {"a"}},
        {"a $ inside a name starts no quote", "a$b$ :a", "a$b$ $1", {"a"}},
        {"placeholder after a $ stays apart from it", "$q:a", "$q $1", {"a"}},
        {"placeholder after a name stays apart from it", "x:a", "x $1", {"a"}},
        {"placeholder before a non-ASCII character stays apart from it", ":a€", "$1 €", {"a"}},
    };
    for (const Case& c : cases) {
        ParsedSql p = parseSqlParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(p.names, c.names) << c.name;
    }
}

TEST(SqlParams, BackslashesInPlainLiteralsFollowTheSession)
{
    // With standard strings 'a\' is a whole literal, so :x is a parameter and ' :y ' is a literal.
    // With backslash escapes the quote after the backslash does not close, so the literal runs to
    // the quote before :y, and :z falls inside an unclosed one.
    const QString sql = QStringLiteral("'a\\' :x ' :y ' = :z");
    EXPECT_EQ(parseSqlParameters(sql, true).names, (QStringList{"x", "z"}));
    EXPECT_EQ(parseSqlParameters(sql, false).names, QStringList{"y"});
    EXPECT_FALSE(sameSplitUnderEitherStringSetting(sql));
    // Only the final '\' differs between the settings; E'' strings and dollar quotes, as in the
    // next check, read the same under both.
    EXPECT_FALSE(sameSplitUnderEitherStringSetting(QStringLiteral("'a''b' || E'\\'' || '\\'")));
    EXPECT_TRUE(sameSplitUnderEitherStringSetting(QStringLiteral("'a''b' || E'\\'' || $$\\$$")));
}

namespace {

// The pieces other than code, with their text: what the server would read as
// literals, names, comments and quoted bodies.
QStringList pedacos(const QString& sql, bool standardStrings)
{
    QStringList out;
    // Code is left out because placeholders are meant to change it. The + or - mark makes a piece
    // that lost or gained its closing quote count as different even when its text matches.
    for (const SqlSegment& s : scanSql(sql, standardStrings))
        if (s.kind != SqlSegmentKind::Code)
            out << QString::number(int(s.kind)) + (s.closed ? u'+' : u'-') + sql.mid(s.start, s.length);
    return out;
}

}  // namespace

// Replacing the parameters must never change how the server splits the text:
// every short text over the characters that matter keeps its literals,
// names, comments and quoted bodies exactly.
TEST(SqlParams, PlaceholdersNeverChangeHowTheTextSplits)
{
    const QString alfabeto = QStringLiteral(":a$'E\\-\r/*1\"");
    const int n = int(alfabeto.size());
    for (bool standard : {true, false}) {
        int falhas = 0;
        for (int tamanho = 1; tamanho <= 5; ++tamanho) {
            std::vector<int> idx(size_t(tamanho), 0);
            for (;;) {
                QString sql;
                for (int k : idx)
                    sql += alfabeto[k];
                const ParsedSql p = parseSqlParameters(sql, standard);
                // Every mismatch is counted, but only the first five are printed.
                if (pedacos(p.text, standard) != pedacos(sql, standard) && ++falhas <= 5)
                    ADD_FAILURE() << "\"" << sql.toStdString() << "\" became \"" << p.text.toStdString() << "\"";
                // Steps idx like an odometer with n values per digit: {0, 11} wraps its last digit
                // and carries to {1, 0}. When the first digit wraps too, k drops below zero and
                // this length is done.
                int k = tamanho - 1;
                while (k >= 0 && ++idx[size_t(k)] == n)
                    idx[size_t(k--)] = 0;
                if (k < 0)
                    break;
            }
        }
        EXPECT_EQ(falhas, 0) << (standard ? "standard strings" : "backslash escapes");
    }
}

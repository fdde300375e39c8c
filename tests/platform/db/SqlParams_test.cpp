#include "platform/db/SqlParams.h"

#include <gtest/gtest.h>

TEST(SqlParams, FindsNamesOutsideLiteralsAndComments)
{
    struct Case {
        const char* name;
        const char* sql;
        const char* text;
        QStringList names;
    };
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
    };
    for (const Case& c : cases) {
        ParsedSql p = parseSqlParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(p.names, c.names) << c.name;
    }
}

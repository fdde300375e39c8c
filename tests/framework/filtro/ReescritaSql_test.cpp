/*
 * Checks, on plain strings and without a database, how SQL statements are rewritten for sorting
 * and filtering. A statement is either cut at its ordering marker or wrapped as a derived table X,
 * and the new ORDER BY follows the marker, so repeated clicks do not pile up. The filter puts the
 * user's criterion and the program's condition in separate WHERE clauses and raises an exception
 * for a criterion that could leave its parentheses. Comparisons are exact, down to line breaks,
 * because the output of one rewrite is the input of the next.
 */
#include "framework/ReescritaSql.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>

namespace {

// The marker stands on a line of its own. Later rewrites look for this comment to find where the
// old ordering begins.
const QString kOrdem = QStringLiteral("\n/* Clausula ORDER BY */\n");

// The trailing comment records the direction, and the next click on the same title reads it to
// decide whether to turn the order round. The name is not escaped here, so the case with a quote
// in the name spells out its expected text.
QString asc(const char* campo) { return QStringLiteral("ORDER BY \"%1\" ASC /* ORDER ASC */").arg(QString::fromUtf8(campo)); }
QString desc(const char* campo) { return QStringLiteral("ORDER BY \"%1\" DESC /* ORDER DESC */").arg(QString::fromUtf8(campo)); }

}  // namespace

TEST(ReescritaSql, TitleClickWrapsOnceTogglesAndCutsAtTheRealMarker)
{
    struct Case {
        const char* name;
        QString sql;
        const char* campo;
        QString expected;
    };
    // The line break at the end of the statement is kept inside the parentheses when it is
    // wrapped.
    const QString base = QStringLiteral("SELECT a, b FROM t\r\n");
    const QString wrapped = QStringLiteral("SELECT * FROM (SELECT a, b FROM t\r\n) X");
    // A marker is a place to cut only when it lies outside literals and parentheses, no ORDER BY
    // comes before it at that level, and nothing but an ORDER BY follows it. In every other case
    // the whole statement is wrapped, which keeps a LIMIT or the caller's own ordering intact. A
    // statement ending in a line comment gets a line break first, or the closing parenthesis would
    // become part of the comment.
    const Case cases[] = {
        {"no marker: wrapped once", base, "a", wrapped + kOrdem + asc("a")},
        {"same title again: descending, not wrapped again", wrapped + kOrdem + asc("a"), "a", wrapped + kOrdem + desc("a")},
        {"and again: ascending", wrapped + kOrdem + desc("a"), "a", wrapped + kOrdem + asc("a")},
        {"another title starts ascending", wrapped + kOrdem + desc("a"), "b", wrapped + kOrdem + asc("b")},
        {"filter result: cut at the marker line after the program's condition",
         QStringLiteral("SELECT * FROM (SELECT * FROM ( SELECT a FROM t\r\n) X where (a > 1)\n) X\nWHERE (e = 1)"
                        "\n/* Clausula ORDER BY */\norder by \"b\""),
         "a", QStringLiteral("SELECT * FROM (SELECT * FROM ( SELECT a FROM t\r\n) X where (a > 1)\n) X\nWHERE (e = 1)") + kOrdem + asc("a")},
        {"older filter text: cut at the marker on the where line",
         QStringLiteral("SELECT * FROM ( SELECT a FROM t\r\n) X where (a > 1)/* Clausula ORDER BY */ order by \"b\""), "a",
         QStringLiteral("SELECT * FROM ( SELECT a FROM t\r\n) X where (a > 1)") + kOrdem + asc("a")},
        {"host list with its own marker lines",
         QStringLiteral("SELECT a FROM t\r\n/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\nORDER BY a\r\n"), "a",
         QStringLiteral("SELECT a FROM t\r\n/* Clausula WHERE */") + kOrdem + asc("a")},
        {"caller's own ORDER BY without marker stays inside the derived table",
         QStringLiteral("SELECT a FROM t ORDER BY b"), "a",
         QStringLiteral("SELECT * FROM (SELECT a FROM t ORDER BY b) X") + kOrdem + asc("a")},
        {"marker before the caller's own ORDER BY is no place to cut",
         QStringLiteral("SELECT a FROM t ORDER BY b /* Clausula ORDER BY */"), "a",
         QStringLiteral("SELECT * FROM (SELECT a FROM t ORDER BY b /* Clausula ORDER BY */) X") + kOrdem + asc("a")},
        {"marker followed by more than an ORDER BY",
         QStringLiteral("SELECT a FROM t /* Clausula ORDER BY */ ORDER BY a LIMIT 5"), "a",
         QStringLiteral("SELECT * FROM (SELECT a FROM t /* Clausula ORDER BY */ ORDER BY a LIMIT 5) X") + kOrdem + asc("a")},
        {"marker inside a literal",
         QStringLiteral("SELECT '/* Clausula ORDER BY */' AS m FROM t"), "m",
         QStringLiteral("SELECT * FROM (SELECT '/* Clausula ORDER BY */' AS m FROM t) X") + kOrdem + asc("m")},
        {"marker inside a sub-select",
         QStringLiteral("SELECT * FROM ( SELECT a FROM t /* Clausula ORDER BY */ ORDER BY a\r\n) X"), "a",
         QStringLiteral("SELECT * FROM (SELECT * FROM ( SELECT a FROM t /* Clausula ORDER BY */ ORDER BY a\r\n) X) X") + kOrdem + asc("a")},
        {"an earlier ascending sort quoted in a literal does not toggle",
         QStringLiteral("SELECT 'ORDER BY \"a\" ASC /* ORDER ASC */' AS a FROM t"), "a",
         QStringLiteral("SELECT * FROM (SELECT 'ORDER BY \"a\" ASC /* ORDER ASC */' AS a FROM t) X") + kOrdem + asc("a")},
        {"statement ending in a line comment", QStringLiteral("SELECT a FROM t -- fim"), "a",
         QStringLiteral("SELECT * FROM (SELECT a FROM t -- fim\n) X") + kOrdem + asc("a")},
        {"quote inside the column name", base, "a\"b", wrapped + kOrdem + QStringLiteral("ORDER BY \"a\"\"b\" ASC /* ORDER ASC */")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlCliqueTitulo(c.sql, QString::fromUtf8(c.campo)), c.expected) << c.name;
}

TEST(ReescritaSql, ColumnSortIsAscendingWithoutDirection)
{
    const QString once = SqlOrdenaColuna(QStringLiteral("SELECT a FROM t\r\n"), QStringLiteral("a"));
    EXPECT_EQ(once, QStringLiteral("SELECT * FROM (SELECT a FROM t\r\n) X") + kOrdem + QStringLiteral("ORDER BY \"a\""));
    // Applying the same sort again gives the same text: the old ordering is cut at the marker and
    // written anew. There is no direction comment and so nothing to toggle.
    EXPECT_EQ(SqlOrdenaColuna(once, QStringLiteral("a")), once);
}

TEST(ReescritaSql, EditorTitleSortKeepsExactlyOneOrderBy)
{
    struct Case {
        const char* name;
        QString sql;
        QString expected;
    };
    // The detail editor also marks the end of the WHERE, one line before the ordering marker.
    const QString ordem = QStringLiteral("\n/* Clausula WHERE */") + kOrdem;
    // Unlike the list's title click, this one adds to a statement without an ordering directly, so
    // ":k" stays in the outermost WHERE and the final line break is dropped. Wrapping is kept for
    // a statement with its own ORDER BY, since a second one at the same level would be a syntax
    // error.
    const Case cases[] = {
        {"first click marks the end of the where", QStringLiteral("SELECT a, b FROM t WHERE k = :k\r\n"),
         QStringLiteral("SELECT a, b FROM t WHERE k = :k") + ordem + QStringLiteral("ORDER BY \"b\"")},
        {"second click replaces the first", QStringLiteral("SELECT a, b FROM t") + ordem + QStringLiteral("ORDER BY \"a\""),
         QStringLiteral("SELECT a, b FROM t") + ordem + QStringLiteral("ORDER BY \"b\"")},
        {"caller's own ORDER BY: wrapped, not a second ORDER BY", QStringLiteral("SELECT a, b FROM t ORDER BY a\r\n"),
         QStringLiteral("SELECT * FROM (SELECT a, b FROM t ORDER BY a\r\n) X") + kOrdem + QStringLiteral("ORDER BY \"b\"")},
        {"marker on the line of the select is cut there, not the whole line",
         QStringLiteral("SELECT * FROM ( SELECT a, b FROM t\r\n) X/* Clausula ORDER BY */ order by \"a\""),
         QStringLiteral("SELECT * FROM ( SELECT a, b FROM t\r\n) X") + kOrdem + QStringLiteral("ORDER BY \"b\"")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlCliqueTituloDetalhe(c.sql, QStringLiteral("b")), c.expected) << c.name;
}

TEST(ReescritaSql, UserCriterionCannotCancelTheProgramsCondition)
{
    struct Case {
        const char* name;
        const char* criterio;
        const char* extra;
        const char* expected;  // nullptr: refused
        // Tells whether the server treats a backslash in a plain literal as an ordinary character,
        // which is the PostgreSQL default. When false, a backslash protects the quote after it and
        // the same text has to be read differently.
        bool standardStrings = true;
    };
    const QString base = QStringLiteral("SELECT * FROM t");
    // In an E-string, \' is a quote inside the literal, so the literal ends at the next quote and
    // the parenthesis after it is real SQL. Read as a plain literal, it would end at the backslash
    // and the parenthesis would seem to be quoted text.
    const char* const kAtaque = "'x' <> E'\\' ' ) OR (1=1) --'";
    // The criterion has to be split into tokens the way the server does it, since only a
    // parenthesis outside literals and comments counts. With "1=1) OR (1=1" the count falls below
    // zero at the first parenthesis, so it is refused although the totals match. When both
    // conditions are present, the program's goes around the finished user query, so no OR in the
    // criterion can widen it.
    const Case cases[] = {
        {"both: the program's condition over the user's result",
         "valor > 10", "empresa = 1",
         "SELECT * FROM (SELECT * FROM ( SELECT * FROM t) X where (valor > 10)\n) X\nWHERE (empresa = 1)"},
        {"only the user's", " nome like 'A%' ", "", "SELECT * FROM ( SELECT * FROM t) X where ( nome like 'A%' )"},
        {"only the program's, on its own line", "  ", "empresa = 1", "SELECT * FROM ( SELECT * FROM t) X\nWHERE (empresa = 1)"},
        {"neither", "", " ", "SELECT * FROM ( SELECT * FROM t) X"},
        {"parenthesis in a literal is text", "nome = ')'", "", "SELECT * FROM ( SELECT * FROM t) X where (nome = ')')"},
        {"line comment ends before the closing parenthesis", "valor > 10 -- maiores", "",
         "SELECT * FROM ( SELECT * FROM t) X where (valor > 10 -- maiores\n)"},
        {"breaking out of the parentheses", "1=1) OR (1=1", "empresa = 1", nullptr},
        {"parenthesis left open", "(valor > 10", "empresa = 1", nullptr},
        {"a second statement", "1=1; delete from t", "", nullptr},
        {"literal without its end", "nome = 'x", "empresa = 1", nullptr},
        {"comment without its end", "1=1 /* ", "empresa = 1", nullptr},
        {"E-string: the backslash keeps the quote inside", kAtaque, "empresa = 1", nullptr},
        {"e-string in lower case", "'x' <> e'\\' ' ) OR (1=1) --'", "empresa = 1", nullptr},
        {"E-string continued on the next line", "nome = E'a'\n'\\' ' ) OR (1=1) --'", "empresa = 1", nullptr},
        {"E-string continued after a comment", "nome = E'a' -- c\n'\\' ' ) OR (1=1) --'", "empresa = 1", nullptr},
        {"an E at the end of a name starts no E-string", "nomE'\\' = '\\'", "",
         "SELECT * FROM ( SELECT * FROM t) X where (nomE'\\' = '\\')"},
        {"comment ended by a carriage return", "valor > 10 -- x\r) OR (1=1", "empresa = 1", nullptr},
        {"nested comment still open", "1=1 /* a /* b */ ) OR (1=1", "empresa = 1", nullptr},
        {"nested comment closed", "1=1 /* a /* b */ ) */", "", "SELECT * FROM ( SELECT * FROM t) X where (1=1 /* a /* b */ ) */)"},
        {"dollar quote with a non-letter tag", "nome = $€$ ' $€$ ) OR (1=1 -- '", "empresa = 1", nullptr},
        {"dollar quote with an accented tag", "nome = $ação$ ' $ação$ ) OR (1=1 -- '", "empresa = 1", nullptr},
        {"U& literal and name", "U&\"n\" = U&'d\\0061t'", "",
         "SELECT * FROM ( SELECT * FROM t) X where (U&\"n\" = U&'d\\0061t')"},
        {"backslash in a plain literal, standard strings on", "nome = 'a\\' ' ) OR (1=1) --'", "",
         "SELECT * FROM ( SELECT * FROM t) X where (nome = 'a\\' ' ) OR (1=1) --')"},
        {"the same with standard strings off", "nome = 'a\\' ' ) OR (1=1) --'", "", nullptr, false},
        {"plain literals without backslashes, standard strings off", "nome = 'a''b'", "",
         "SELECT * FROM ( SELECT * FROM t) X where (nome = 'a''b')", false},
    };
    for (const Case& c : cases) {
        PartesFiltro p;
        p.criterio = QString::fromUtf8(c.criterio);
        p.condicaoExtra = QString::fromUtf8(c.extra);
        p.standardStrings = c.standardStrings;
        // A null expectation means that SqlFiltro must throw and return no statement at all.
        if (c.expected)
            EXPECT_EQ(SqlFiltro(base, p), QString::fromUtf8(c.expected)) << c.name;
        else
            EXPECT_THROW(SqlFiltro(base, p), Exception) << c.name;
    }
}

TEST(ReescritaSql, FilterStatementAndItsTest)
{
    struct Case {
        const char* name;
        QString criterio;
        QString extra;
        QStringList ordem;
        QString result;
        QString test;
    };
    const QString base = QStringLiteral("SELECT * FROM t\r\n");
    const QString w = QStringLiteral("SELECT * FROM ( SELECT * FROM t\r\n) X");
    // The test form of the statement limits the inner query to one row and applies the criterion
    // outside that limit. The server still checks the whole criterion, but evaluates it on one row
    // at most, even when no row satisfies it.
    const QString um = QStringLiteral("SELECT * FROM (SELECT * FROM ( SELECT * FROM t\r\n) X LIMIT 1) X");
    const QString o = QStringLiteral("\n/* Clausula ORDER BY */\norder by \"VALOR\" desc,\"nome\"");
    // The extra condition and the ordering must appear in both forms, so an error in any of them
    // shows up in the test statement too.
    const Case cases[] = {
        {"nothing chosen", QString(), QString(), {}, w, um},
        {"criterion: evaluated on the first row", QStringLiteral("a = 1"), QString(), {}, w + QStringLiteral(" where (a = 1)"),
         um + QStringLiteral(" where (a = 1)")},
        {"criterion, program's condition and ordering", QStringLiteral("a = 1"), QStringLiteral("e = 2"),
         {QStringLiteral("VALOR desc"), QStringLiteral("nome")},
         QStringLiteral("SELECT * FROM (") + w + QStringLiteral(" where (a = 1)\n) X\nWHERE (e = 2)") + o,
         QStringLiteral("SELECT * FROM (") + um + QStringLiteral(" where (a = 1)\n) X\nWHERE (e = 2)") + o},
    };
    for (const Case& c : cases) {
        // The members are filled by position: criterion, program's condition, ready-made ordering.
        // The flag for standard strings keeps its default.
        PartesFiltro p{c.criterio, c.extra, MontaOrderBy(c.ordem)};
        EXPECT_EQ(SqlFiltro(base, p), c.result) << c.name;
        EXPECT_EQ(SqlTesteFiltro(base, p), c.test) << c.name;
        // The title sort cuts the filter's own ordering off, and nothing else.
        if (!c.ordem.isEmpty()) {
            // The filter's result must be cuttable by the title sort, so the position found has to
            // be that of the only marker in the text.
            EXPECT_EQ(PosicaoCorteOrdenacao(c.result), c.result.indexOf(QStringLiteral("/* Clausula ORDER BY */"))) << c.name;
        }
    }
    // Only the final " desc" is taken as a direction. The space inside "Valor Total" stays part of
    // the name, and a quote within a name is doubled.
    EXPECT_EQ(MontaOrderBy({QStringLiteral("Valor Total desc"), QStringLiteral("a\"b")}),
              QStringLiteral("\"Valor Total\" desc,\"a\"\"b\""));
}

TEST(ReescritaSql, RowRefreshStatementHasItsAlias)
{
    // The derived table needs its alias X because PostgreSQL before version 16 rejects a subquery
    // in FROM without one. The key stays a parameter, to be bound by the caller.
    EXPECT_EQ(SqlAtualizaRegistro(QStringLiteral("SELECT * FROM t\r\n"), QStringLiteral("codigo")),
              QStringLiteral("SELECT * FROM ( SELECT * FROM t\r\n ) X WHERE \"codigo\" = :pChaveUnica"));
    // The literal comes back with its enclosing quotes and the inner apostrophe doubled, so
    // callers must not add quotes of their own.
    EXPECT_EQ(LiteralSql(QStringLiteral("d'água")), QStringLiteral("'d''água'"));
}

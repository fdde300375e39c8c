// Lookup dialogs 1, 2 and 5.
#include "LookupFixture.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"

#include <QTest>
#include <functional>
#include <type_traits>

namespace {

// Collects one column over all rows and then returns to the row it started from. The dialogs hand
// back the current row on acceptance, so a check that moved the cursor would change the result of
// the test.
QStringList coluna(TDataSet* ds, const char* field)
{
    QStringList out;
    TDataSet::TBookmark b = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next())
        out << ds->FieldByName(QString::fromLatin1(field))->AsString();
    ds->GotoBookmark(b);
    return out;
}

// Dialog 1 with a ready statement that a test may replace. Columns count from 1 here: ResultField
// 2 is NOME, and GetResults(1) is CODIGO.
struct Pesquisa1 : LookupFixture {
    TF_PesquisaGlobal* F = nullptr;
    void SetUp() override
    {
        LookupFixture::SetUp();
        F = CreateForm<TF_PesquisaGlobal>(&TApplication::instance());
        F->Query->DefineSQL("select codigo, nome from banco_teste where upper(nome) like :wordsearch\n"
                            "order by codigo");
        F->ResultField = 2;
        F->WordSearch = true;
    }
    void TearDown() override
    {
        F->Free();
        LookupFixture::TearDown();
    }
};

}  // namespace

// The searches compare upper(nome) in the database with text the dialog has put in upper case. If
// the two sides folded accents differently, as PostgreSQL does under a plain C locale, "itaú"
// would never find "ITAÚ". This test makes such a set-up fail with a clear cause.
TEST_F(Pesquisa1, TheDatabaseFoldsCaseAsTheDialogsDo)
{
    PGresult* r = PQexec(conn, "SELECT upper('ação') = 'AÇÃO', lower('ÇÃO') = 'ção'");
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "t");
    EXPECT_STREQ(PQgetvalue(r, 0, 1), "t");
    PQclear(r);
    EXPECT_EQ(QStringLiteral("ação").toUpper(), QStringLiteral("AÇÃO"));
}

TEST_F(Pesquisa1, SearchModesBindTheFoldedText)
{
    // The search mode is a pointer to a member, so the table can name a radio button without
    // holding a form; F->*c.mode picks the button at run time.
    struct Case { const char* name; TRadioButton* TF_PesquisaGlobal::*mode; const char* text; const char* param; QStringList codes; };
    // The leading blank of " ban" is dropped before the pattern is built. A typed percent stays a
    // wildcard: "10%cr" finds "10% Crédito" only because % also covers the blank, which a literal
    // match would not. The apostrophe goes through undoubled, because the text is bound as a
    // parameter.
    const Case cases[] = {
        {"Iniciado por", &TF_PesquisaGlobal::RadioButton2, " ban", "BAN%", {"1"}},
        {"Conteúdo, accents folded", &TF_PesquisaGlobal::RadioButton1, "itaú", "%ITAÚ%", {"341"}},
        {"Finalizado por", &TF_PesquisaGlobal::RadioButton3, "o", "%O", {"237", "341", "104"}},
        {"percent keeps its meaning", &TF_PesquisaGlobal::RadioButton1, "10%cr", "%10%CR%", {"104"}},
        {"apostrophe as typed", &TF_PesquisaGlobal::RadioButton1, "d'á", "%D'Á%", {"104"}},
    };
    for (const Case& c : cases) {
        dialogs.modalScripts.push_back([&](QWidget*) {
            EXPECT_TRUE(F->Panel1->Visible()) << c.name;
            // An empty search text matches every name, so the dialog opens on the full list.
            EXPECT_EQ(F->Query->RecordCount(), 6) << c.name << ": the first search has an empty text";
            (F->*c.mode)->SetChecked(true);
            F->Word_Search->setText(QString::fromUtf8(c.text));
            F->B_Pesquisa->Click();
            // The statement writes the parameter as :wordsearch; its name is looked up without
            // regard to case.
            EXPECT_EQ(F->Query->ParamByName(QStringLiteral("WordSearch")).AsString(), QString::fromUtf8(c.param)) << c.name;
            QStringList codes = coluna(F->Query, "codigo");
            // Both lists are sorted as text, so only the set of rows is compared, not their order.
            codes.sort();
            QStringList expected = c.codes;
            expected.sort();
            EXPECT_EQ(codes, expected) << c.name;
            F->OK1->Click();
            return mrNone;
        });
        Variant v = F->Open();
        // The query is closed by now, yet GetResults still answers: the chosen row's values
        // outlive it.
        EXPECT_FALSE(F->Query->Active()) << c.name;
        EXPECT_EQ(VarToStr(F->GetResults(2)), VarToStr(v)) << c.name << ": the ResultField column";
        EXPECT_TRUE(c.codes.contains(VarToStr(F->GetResults(1)))) << c.name << ": all columns of the chosen row";
    }
}

TEST_F(Pesquisa1, CancelReturnsNullAndNoWordSearchHidesThePanel)
{
    // With no search text to supply, the statement is replaced by one without the :wordsearch
    // parameter.
    F->WordSearch = false;
    F->Query->DefineSQL("select codigo, nome from banco_teste order by codigo");
    dialogs.modalScripts.push_back([&](QWidget*) {
        EXPECT_FALSE(F->Panel1->Visible());
        EXPECT_FALSE(F->Pesquisar1->Enabled());
        // Moves to a real row before cancelling, so the null result comes from the cancel and not
        // from an empty position.
        F->Query->Last();
        return mrCancel;
    });
    EXPECT_TRUE(VarIsNull(F->Open()));
    dialogs.modalScripts.push_back([&](QWidget*) {
        F->Query->Last();
        // A double click accepts the current row. Ordered by CODIGO, the last row is 756, and Open
        // returns its NOME.
        F->DBGrid1DblClick(F->DBGrid1);
        return mrNone;
    });
    EXPECT_EQ(VarToStr(F->Open()), "Sicoob\\Central");
    EXPECT_EQ(VarToInt(F->GetResults(1)), 756);
}

// A click on a title rewrites the ordering of whatever statement the dialog was given. To do so it
// must find the statement's own WHERE and ORDER BY and pass over the same words in sub-selects,
// literals, quoted names and comments.
TEST_F(Pesquisa1, TitleSortSplitsOnlyAtTheStatementsOwnWords)
{
    struct Case { const char* name; SqlText sql; };
    // The last statement also ends in a comment, which would swallow an ordering added on the same
    // line. Its extra condition excludes no row, so all the cases expect the same six codes.
    const Case cases[] = {
        {"plain", "select codigo, nome from banco_teste where upper(nome) like :WordSearch order by codigo"},
        {"sub-select with its own where and order by",
         "select codigo, nome from (select * from banco_teste where ativo in (0, 1) order by nome) b\n"
         "where upper(nome) like :WordSearch"},
        {"literal and names holding the words",
         "select codigo, nome, 'where x order by y' as \"order by\" from banco_teste\n"
         "where upper(nome) like :WordSearch and nome <> 'order by' -- where"},
    };
    for (const Case& c : cases) {
        F->Query->DefineSQL(c.sql);
        dialogs.modalScripts.push_back([&](QWidget*) {
            TGridColumn* nome = F->DBGrid1->ColumnByFieldName(QStringLiteral("nome"));
            F->DBGrid1TitleClick(nome);
            // The order by NOME: Banco, Bradesco, D'Ávila, Itaú, Santander, Sicoob.
            EXPECT_EQ(coluna(F->Query, "codigo"), (QStringList{"1", "237", "104", "341", "33", "756"})) << c.name;
            F->DBGrid1TitleClick(nome);
            EXPECT_EQ(coluna(F->Query, "codigo").first(), "756") << c.name << ": descending";
            // The second click reverses the ordering in place; the statement does not gather one
            // more with each click.
            EXPECT_EQ(F->Query->TextoSQL().count(QStringLiteral("ORDER DESC")), 1) << c.name;
            EXPECT_TRUE(dialogs.messages().isEmpty()) << c.name;
            return mrCancel;
        });
        F->Open();
    }
}

TEST_F(Pesquisa1, FailedTitleSortRestoresTheStatement)
{
    dialogs.modalScripts.push_back([&](QWidget*) {
        const QString before = F->Query->TextoSQL();
        // A column whose field the query lacks, so the rewritten statement fails when it is
        // opened.
        TGridColumn bogus(F->DBGrid1, QStringLiteral("inexistente"));
        F->DBGrid1TitleClick(&bogus);
        EXPECT_EQ(dialogs.messages(), QStringList{"Erro no filtro!"});
        // After the message the old text is back and the query is open again with all its rows, so
        // the user can go on working in the dialog.
        EXPECT_EQ(F->Query->TextoSQL(), before);
        EXPECT_TRUE(F->Query->Active());
        EXPECT_EQ(F->Query->RecordCount(), 6);
        return mrCancel;
    });
    F->Open();
}

namespace {
// Shared by the tests of dialogs 2 and 5. They name columns by position from 1, so CODIGO is 1 and
// NOME is 2, and changing the column order here would change what they return and search.
constexpr SqlText sql = "select codigo, nome, ativo, fundacao from banco_teste";
using Pesquisa25 = LookupFixture;
}  // namespace

TEST_F(Pesquisa25, OperatorsAndCaseModesOfDialog2)
{
    // One form serves all the cases; each Open must bring back the default field and operator,
    // which is checked before the case makes its own choices.
    auto* F = CreateForm<TF_PesquisaGlobal2>(&TApplication::instance());
    struct Case { const char* name; const char* column; const char* op; TRadioButton* TF_PesquisaGlobal2::*mode; const char* text; QStringList codes; };
    // ">" with "300" has to compare numbers: as text, "33" is greater than "300" and would be
    // listed too. "SIL" in lower case matches the end of "banco do brasil". An unescaped "\C"
    // would be read by LIKE as a plain C and would also find "Crédito", row 104. A date ends in
    // its year only in the form shown on screen, not as 1945-01-01.
    const Case cases[] = {
        {"= compares the number with the text", "codigo", "=", &TF_PesquisaGlobal2::RadioIdentico, "33", {"33"}},
        {"= in upper case", "codigo", "=", &TF_PesquisaGlobal2::RadioMaiuscula, "33", {"33"}},
        {"number searched as text", "codigo", "Iniciado", &TF_PesquisaGlobal2::RadioMaiuscula, "3", {"33", "341"}},
        {"greater than", "codigo", ">", &TF_PesquisaGlobal2::RadioIdentico, "300", {"341", "756"}},
        {"contains, folded", "nome", "Contendo", &TF_PesquisaGlobal2::RadioMaiuscula, "itaú", {"341"}},
        {"lower case", "nome", "Finalizado", &TF_PesquisaGlobal2::RadioMinuscula, "SIL", {"1"}},
        {"identical keeps the case", "nome", "Contendo", &TF_PesquisaGlobal2::RadioIdentico, "BANCO", {}},
        {"backslash as typed", "nome", "Contendo", &TF_PesquisaGlobal2::RadioIdentico, "\\C", {"756"}},
        {"dates as shown", "fundacao", "Finalizado", &TF_PesquisaGlobal2::RadioIdentico, "1945", {"341"}},
    };
    for (const Case& c : cases) {
        dialogs.modalScripts.push_back([&](QWidget*) {
            EXPECT_EQ(F->ComboBox1->Text(), "nome") << c.name << ": default field";
            EXPECT_EQ(F->ComboBox2->Text(), "Contendo") << c.name << ": default operator";
            F->ComboBox1->SetText(QString::fromLatin1(c.column));
            F->ComboBox2->SetText(QString::fromLatin1(c.op));
            (F->*c.mode)->SetChecked(true);
            F->Word_Search->setText(QString::fromUtf8(c.text));
            F->B_Pesquisa->Click();
            QStringList codes = coluna(F->Query, "codigo");
            codes.sort();
            QStringList expected = c.codes;
            expected.sort();
            EXPECT_EQ(codes, expected) << c.name;
            // The typed text never becomes part of the statement; only the parameter's name
            // appears there.
            EXPECT_TRUE(F->Query->TextoSQL().contains(QStringLiteral(":VALOR_PESQUISA"))) << c.name << ": bound";
            return mrCancel;
        });
        // The numbers are the result column, the default field and the default operator. Operator
        // 1 is "Contendo" in this dialog, whereas dialog 5 uses 3 for it.
        EXPECT_TRUE(VarIsNull(F->Open(sql, 1, 2, 1, pgWordSearch))) << c.name;
    }
    // With pgSingle there is no search panel, and the list is filled as soon as the dialog opens.
    dialogs.modalScripts.push_back([&](QWidget*) {
        EXPECT_FALSE(F->Panel1->Visible());
        EXPECT_FALSE(F->Pesquisar1->Enabled());
        EXPECT_EQ(F->Query->RecordCount(), 6) << "the whole list at once";
        F->DBGrid1TitleClick(F->DBGrid1->Columns(1));
        // A second click on the same title, which in dialog 1 would turn the order round.
        F->DBGrid1TitleClick(F->DBGrid1->Columns(1));
        EXPECT_EQ(coluna(F->Query, "codigo").first(), "1") << "title clicks stay ascending";
        EXPECT_EQ(F->Query->TextoSQL().count(QStringLiteral("ORDER BY")), 2) << "marker and one ordering";
        F->B_OK->Click();
        return mrNone;
    });
    EXPECT_EQ(VarToInt(F->Open(sql, 1, 2, 1, pgSingle)), 1);
    F->Free();
}

TEST_F(Pesquisa25, Dialog5ClosesOnOneRowAndHidesRowid)
{
    // Unlike dialog 2, this dialog takes an ordering for its first list and closes by itself when
    // a search leaves one row.
    auto* F = CreateForm<TF_PesquisaGlobal5>(&TApplication::instance());
    // ROWID is the first column, so CODIGO is column 2 and NOME column 3 in the call to Open:
    // positions still count the column that the dialog hides.
    constexpr SqlText comRowid = "select ctid::text as rowid, codigo, nome from banco_teste";
    dialogs.modalScripts.push_back([&](QWidget*) {
        EXPECT_EQ(F->ComboBox1->Items(), (QStringList{"codigo", "nome"})) << "ROWID left out of the list";
        EXPECT_FALSE(F->DBGrid1->ColumnByFieldName(QStringLiteral("rowid"))->Visible());
        EXPECT_EQ(F->ComboBox2->Text(), "Contendo") << "operator 3 is Contendo here";
        EXPECT_EQ(coluna(F->Query, "codigo"), (QStringList{"1", "237", "104", "341", "33", "756"})) << "ordered by NOME";
        // The search button works only once some text has been typed.
        EXPECT_FALSE(F->B_Localiza->Enabled());
        F->Word_Search->setText(QStringLiteral("zzz"));
        EXPECT_TRUE(F->B_Localiza->Enabled());
        F->B_Localiza->Click();
        EXPECT_TRUE(F->Visible()) << "no row: the dialog stays open";
        EXPECT_EQ(F->ModalResult(), mrNone);
        // Only Bradesco matches, so the search itself accepts the dialog. The script then returns
        // mrNone, and Open yields 237 from column 2.
        F->Word_Search->setText(QStringLiteral("brades"));
        F->B_Localiza->Click();
        EXPECT_EQ(F->ModalResult(), mrOk) << "one row: accepted at once";
        return mrNone;
    });
    EXPECT_EQ(VarToInt(F->Open(comRowid, 2, 3, 3, pgWordSearch, QStringLiteral("NOME"))), 237);
    F->Free();
}

TEST_F(Pesquisa25, OrderFieldByNumber)
{
    auto* F = CreateForm<TF_PesquisaGlobal5>(&TApplication::instance());
    dialogs.modalScripts.push_back([&](QWidget*) {
        EXPECT_EQ(coluna(F->Query, "codigo").first(), "1");
        EXPECT_EQ(F->Tag(), 0);
        return mrCancel;
    });
    // The ordering is given as a column number in text form, where the other tests pass a name;
    // column 2 is NOME, whose first row is Banco do Brasil.
    EXPECT_TRUE(VarIsNull(F->Open(sql, 1, 2, 1, pgSingle, QStringLiteral("2"))));
    F->Free();
}

TEST_F(Pesquisa25, ScreenshotsOfTheLookups)
{
    auto* F1 = CreateForm<TF_PesquisaGlobal>(&TApplication::instance());
    F1->Query->DefineSQL("select codigo, nome from banco_teste where upper(nome) like :WordSearch");
    F1->WordSearch = true;
    F1->ResultField = 1;
    auto* F2 = CreateForm<TF_PesquisaGlobal2>(&TApplication::instance());
    auto* F5 = CreateForm<TF_PesquisaGlobal5>(&TApplication::instance());
    // The scripts are used up in the order they were queued, one for each dialog shown, so they
    // must match the order of the three Open calls below or the pictures would get the wrong
    // names.
    dialogs.modalScripts.push_back([](QWidget* w) { ExpectNotBlank(w, QStringLiteral("TF_PesquisaGlobal")); return mrCancel; });
    dialogs.modalScripts.push_back([](QWidget* w) { ExpectNotBlank(w, QStringLiteral("TF_PesquisaGlobal2")); return mrCancel; });
    dialogs.modalScripts.push_back([](QWidget* w) { ExpectNotBlank(w, QStringLiteral("TF_PesquisaGlobal5")); return mrCancel; });
    F1->Open();
    F2->Open(sql, 1, 2, 1, pgWordSearch);
    F5->Open(sql, 1, 2, 3, pgWordSearch, QStringLiteral("nome"));
    // The list's type is spelled out because the three pointers have different classes.
    for (TForm* f : std::initializer_list<TForm*>{F1, F2, F5})
        f->Free();
}

namespace {
// Statements of the lookups are program text only; run-time text cannot become one.
template <class Q>
concept TextoEditavel = requires(Q& q) { q.SQL(); };
// Checked at compile time: the query of the dialogs must offer no SQL() through which its text
// could be edited.
static_assert(!TextoEditavel<TQueryPesquisa>);
// A literal converts to SqlText, as the constants in these tests show, but neither a QString nor a
// char pointer does. Loosening this would let text made at run time reach the database as a
// statement.
static_assert(!std::is_constructible_v<SqlText, QString>);
static_assert(!std::is_constructible_v<SqlText, const char*>);

constexpr SqlText ativos = "select codigo, nome from banco_teste where ativo = :ativo";

// Sorts as text, not by number, so "237" comes before "33" in the expected lists.
QStringList ordenados(QStringList l)
{
    l.sort();
    return l;
}
}  // namespace

// The caller's values travel bound and stay bound through the dialogs' own
// rewrites of the statement: the search condition, the title sort, the first
// ordering.
TEST_F(Pesquisa25, CallersValuesStayBoundThroughSearchAndSort)
{
    const NamedValues valores{{QStringLiteral("ativo"), Variant(1)}};
    // The three codes stand in the same order as text, by CODIGO and by NOME, so the list serves
    // the searched and the sorted checks alike.
    const QStringList ativosComCo{"1", "237", "756"};  // "Itaú Unibanco" is inactive

    auto* F1 = CreateForm<TF_PesquisaGlobal>(&TApplication::instance());
    // The statement mixes the dialog's own parameter with the caller's; each new search sets the
    // first and must leave the second bound.
    F1->Query->DefineSQL("select codigo, nome from banco_teste where upper(nome) like :WordSearch and ativo = :ativo",
                         valores);
    F1->WordSearch = true;
    dialogs.modalScripts.push_back([&](QWidget*) {
        EXPECT_EQ(F1->Query->RecordCount(), 4) << "dialog 1 opened";
        F1->Word_Search->setText(QStringLiteral("co"));
        F1->B_Pesquisa->Click();
        EXPECT_EQ(ordenados(coluna(F1->Query, "codigo")), ativosComCo) << "dialog 1 searched";
        F1->DBGrid1TitleClick(F1->DBGrid1->ColumnByFieldName(QStringLiteral("nome")));
        EXPECT_EQ(coluna(F1->Query, "codigo"), (QStringList{"1", "237", "756"})) << "dialog 1 sorted";
        return mrCancel;
    });
    F1->Open();
    F1->Free();

    auto* F2 = CreateForm<TF_PesquisaGlobal2>(&TApplication::instance());
    auto* F5 = CreateForm<TF_PesquisaGlobal5>(&TApplication::instance());
    // Lets one script drive both dialogs: they share a base class for fields and grid, but their
    // search buttons have different names and their Open calls take different arguments, so these
    // are kept per case.
    struct Caso {
        const char* nome;
        TF_PesquisaColunas* F;
        TSpeedButton* pesquisa;
        std::function<Variant()> abre;
    };
    const Caso casos[] = {
        {"dialog 2", F2, F2->B_Pesquisa, [&] { return F2->Open(ativos, 1, 2, 1, pgWordSearch, valores); }},
        {"dialog 5", F5, F5->B_Localiza,
         [&] { return F5->Open(ativos, 1, 2, 3, pgWordSearch, QStringLiteral("nome"), valores); }},
    };
    for (const Caso& c : casos) {
        dialogs.modalScripts.push_back([&](QWidget*) {
            EXPECT_EQ(ordenados(coluna(c.F->Query, "codigo")), (QStringList{"1", "237", "33", "756"})) << c.nome;
            c.F->ComboBox1->SetText(QStringLiteral("nome"));
            c.F->ComboBox2->SetText(QStringLiteral("Contendo"));
            c.F->RadioMaiuscula->SetChecked(true);
            c.F->Word_Search->setText(QStringLiteral("co"));
            // Three rows match, so dialog 5 does not close by itself and the sort can still be
            // tried.
            c.pesquisa->Click();
            EXPECT_EQ(ordenados(coluna(c.F->Query, "codigo")), ativosComCo) << c.nome << ": searched";
            c.F->DBGrid1TitleClick(c.F->DBGrid1->ColumnByFieldName(QStringLiteral("codigo")));
            EXPECT_EQ(coluna(c.F->Query, "codigo"), (QStringList{"1", "237", "756"})) << c.nome << ": sorted";
            return mrCancel;
        });
        EXPECT_TRUE(VarIsNull(c.abre())) << c.nome;
    }
    // The table of cases holds plain pointers and lambdas that use both forms, so they are freed
    // only after the loop.
    F2->Free();
    F5->Free();
}

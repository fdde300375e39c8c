// Base forms: Enter and Esc, the OK/Cancel dialog's result, and the modes of
// the small record dialog.
#include "framework/C_DetailGrid2.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_Detail_Grid.h"
#include "framework/C_Filter.h"
#include "framework/C_Form.h"
#include "framework/C_Form5.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Erro.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Grids.h"

#include <zorva/errors.h>

#include "Screenshot.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QTabBar>
#include <QTest>
#include <libpq-fe.h>
#include <gtest/gtest.h>

namespace {

// A form of each base with an edit, a memo, a data grid and a last edit.
template <class Base>
struct Campos : Base {
    // The order of creation matters more than the places: Edit2 sits to the right of Edit1 on the
    // same row but is made last, and the Enter test expects the focus to go from Edit1 to the memo
    // and then to the grid.
    explicit Campos(QObject* owner) : Base(owner)
    {
        this->resize(400, 300);
        this->SetCaption(QStringLiteral("Cadastro de exemplo"));
        Edit1 = new TEdit(this, QStringLiteral("Edit1"));
        Edit1->SetBounds(10, 48, 180, 22);
        Memo1 = new TMemo(this, QStringLiteral("Memo1"));
        Memo1->SetBounds(10, 78, 380, 50);
        Grid = new TDBGrid(this, QStringLiteral("DBGrid1"));
        Grid->SetBounds(10, 136, 380, 120);
        Edit2 = new TEdit(this, QStringLiteral("Edit2"));
        Edit2->SetBounds(210, 48, 180, 22);
    }
    TEdit* Edit1;
    TMemo* Memo1;
    TDBGrid* Grid;
    TEdit* Edit2;
};

// One posted record, so a form starts from a dataset in browse state. The field order also gives
// the grid its columns: CODIGO is 0, NOME is 1 and OBS is 2.
struct Dados {
    Dados()
    {
        ds.AddFieldDef(QStringLiteral("CODIGO"), TFieldType::LargeInt);
        ds.AddFieldDef(QStringLiteral("NOME"), TFieldType::String, 30);
        ds.AddFieldDef(QStringLiteral("OBS"), TFieldType::Memo);
        ds.Open();
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(1);
        ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("UM"));
        ds.Post();
    }
    TMemDataSet ds;
    // Declared after ds because it takes its address. Members are destroyed in reverse order, so
    // the source goes while the dataset still exists.
    TDataSource src{nullptr, &ds};
};

// The key goes to the control's own widget after the form has moved the focus there, so the move
// that follows starts from a known control.
template <class F>
void enterFrom(F* f, TControl* c)
{
    f->FocusControl(c);
    QTest::keyClick(c->Widget(), Qt::Key_Return);
}

}  // namespace

TEST(BaseForms, EnterMovesOnExceptInMemosOfTheBasesThatKeepIt)
{
    // The form comes from a factory because each case needs a fresh one of a different class; only
    // the common TForm pointer is shared.
    struct Case { const char* name; std::function<TForm*()> make; bool memoKeepsEnter; };
    QObject* app = &TApplication::instance();
    const Case cases[] = {
        {"TF_Single_Form", [app] { return CreateForm<Campos<TF_Single_Form>>(app); }, false},
        {"TF_Single_Form5", [app] { return CreateForm<Campos<TF_Single_Form5>>(app); }, true},
        {"TFilter", [app] { return CreateForm<Campos<TFilter>>(app); }, true},
        {"TF_Detail_Grid", [app] { return CreateForm<Campos<TF_Detail_Grid>>(app); }, true},
    };
    for (const Case& c : cases) {
        // Lives for one iteration and is declared before the form, which is freed at the end of
        // the loop body while its grid still points at d.src.
        Dados d;
        TForm* form = c.make();
        // The fields of each Campos<Base> are reached through the form's children.
        auto* edit1 = form->findChild<TEdit*>(QStringLiteral("Edit1"));
        auto* memo = form->findChild<TMemo*>(QStringLiteral("Memo1"));
        auto* grid = form->findChild<TDBGrid*>(QStringLiteral("DBGrid1"));
        grid->SetDataSource(&d.src);

        enterFrom(form, edit1);
        EXPECT_EQ(form->ActiveControl(), memo) << c.name << ": edit to memo";
        enterFrom(form, memo);
        // The cast is needed because the two branches of the conditional are unrelated pointer
        // types; both must be seen as TControl.
        EXPECT_EQ(form->ActiveControl(), c.memoKeepsEnter ? static_cast<TControl*>(memo) : grid) << c.name;
        // The memo starts empty, so a kept Enter leaves exactly one line break. Where the focus
        // moves on, the key must not also reach the text.
        EXPECT_EQ(memo->toPlainText(), c.memoKeepsEnter ? "\n" : "") << c.name << ": line break in the memo";

        form->FocusControl(grid);
        // Starts on the middle of three columns so that two presses cover both cases: 1 goes to 2,
        // and 2 wraps to 0 instead of leaving the grid.
        grid->SetSelectedIndex(1);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->SelectedIndex(), 2) << c.name << ": next column";
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->SelectedIndex(), 0) << c.name << ": last column back to the first";
        EXPECT_EQ(form->ActiveControl(), grid) << c.name << ": the grid keeps the focus";
        // Freed here, before d goes out of scope at the end of the iteration.
        form->Free();
    }
}

TEST(BaseForms, EscClosesThroughSair1)
{
    ScriptedDialogs dialogs;
    for (int kind = 0; kind < 2; ++kind) {
        // Without the cast the two branches would be pointers to different form classes with no
        // common type.
        TForm* f = kind == 0 ? static_cast<TForm*>(CreateForm<TF_Single_Form>(&TApplication::instance()))
                             : CreateForm<TF_Single_Form5>(&TApplication::instance());
        auto* edit = new TEdit(f);
        // The script has to be queued before ShowModal, which does not return until the form
        // closes. It returns mrNone, so it names no result of its own, and the mrCancel expected
        // below is put down to the key.
        dialogs.modalScripts.push_back([edit](QWidget*) {
            QTest::keyClick(edit, Qt::Key_Escape);
            return mrNone;
        });
        EXPECT_EQ(f->ShowModal(), mrCancel) << kind;
        f->Free();
    }
}

// The dialogs close on Esc from the field that has the focus, which holds no
// menu with that key: the filter's edits, the lookups' search box, the error
// form's text.
TEST(BaseForms, EscClosesTheDialogsFromTheirFields)
{
    struct Case {
        const char* name;
        std::function<TForm*()> make;
        const char* field;
        int result;
        // Shows the form as its callers do.
        std::function<void(TForm*)> show = [](TForm* f) { f->ShowModal(); };
    };
    QObject* app = &TApplication::instance();
    // One row that needs no table. An empty result is therefore not the reason Open returns null;
    // the user's refusal is.
    constexpr SqlText sql = "SELECT 1 AS codigo, 'UM' AS nome";
    // Esc does not give the same result everywhere: the filter and the lookups end with mrCancel,
    // the error form with mrOk.
    const Case cases[] = {
        {"filter dialog", [app] { return CreateForm<Campos<TFilter>>(app); }, "Edit1", mrCancel},
        {"lookup", [app] { return CreateForm<TF_PesquisaGlobal2>(app); }, "Word_Search", mrCancel,
         [sql](TForm* f) { EXPECT_TRUE(VarIsNull(dynamic_cast<TF_PesquisaGlobal2*>(f)->Open(sql, 1, 2, 1, pgWordSearch))); }},
        {"lookup 5", [app] { return CreateForm<TF_PesquisaGlobal5>(app); }, "Word_Search", mrCancel,
         [sql](TForm* f) {
             EXPECT_TRUE(VarIsNull(dynamic_cast<TF_PesquisaGlobal5*>(f)->Open(sql, 1, 2, 1, pgWordSearch, QString())));
         }},
        {"error form", [app] { return CreateForm<TF_Erro>(app); }, "Memo1", mrOk},
    };
    // The lookups' queries work in the session's database.
    PGconn* conn = testdb::connect();
    BaseDaBiblioteca db(conn);
    ScriptedDialogs dialogs;
    for (const Case& c : cases) {
        TForm* f = c.make();
        auto* field = f->findChild<QWidget*>(QString::fromLatin1(c.field));
        // A mistyped field name ends the test here, before the script would send a key to a null
        // widget.
        ASSERT_NE(field, nullptr) << c.name;
        int chosen = mrNone;
        // The result is read inside the script, straight after the key, so a close made later by
        // the dialog harness cannot pass for one made by Esc. Capturing by reference works because
        // c.show(f) runs the script before this iteration ends.
        dialogs.modalScripts.push_back([&](QWidget*) {
            f->FocusControl(dynamic_cast<TControl*>(field));
            QTest::keyClick(field, Qt::Key_Escape);
            chosen = f->ModalResult();
            return mrNone;
        });
        c.show(f);
        EXPECT_EQ(chosen, c.result) << c.name << ": Esc itself closed it";
        f->Free();
    }
    // The handle is taken back before PQfinish because db is destroyed only at the end of the test
    // and would otherwise still hold a finished connection.
    db.SetHandle(nullptr);
    PQfinish(conn);
}

TEST(BaseForms, FilterResultIsCancelUnlessTheHandlerChoseOne)
{
    // Sets its result before calling the inherited handler, the way a real filter does when it
    // accepts. The inherited click must close the form without overwriting that choice.
    struct TF_Escolha : TFilter {
        using TFilter::TFilter;
        void B_OKClick(QObject* s) override
        {
            SetModalResult(mrOk);
            TFilter::B_OKClick(s);
        }
    };
    ScriptedDialogs dialogs;
    auto* plain = CreateForm<TFilter>(&TApplication::instance());
    auto* chooses = CreateForm<TF_Escolha>(&TApplication::instance());
    // Two scripts, one for each ShowModal below. Both press OK in the same way, so the handler is
    // the only difference between the two forms.
    for (int i = 0; i < 2; ++i)
        dialogs.modalScripts.push_back([](QWidget* w) {
            dynamic_cast<TFilter*>(w)->B_OK->Click();
            return mrNone;
        });
    // Pressing OK is not enough to get mrOk: a filter whose handler sets nothing reports mrCancel,
    // and callers cannot tell that from a refusal.
    EXPECT_EQ(plain->ShowModal(), mrCancel);
    EXPECT_EQ(chooses->ShowModal(), mrOk);
    plain->Free();
    chooses->Free();
}

namespace {
struct TF_Detalhe : TF_Detail_Grid {
    explicit TF_Detalhe(QObject* owner, TDataSource* src) : TF_Detail_Grid(owner)
    {
        SetCaption(QStringLiteral("Banco"));
        resize(320, 160);
        DBEdit1 = new TDBEdit(this, QStringLiteral("DBEdit1"));
        DBEdit1->SetBounds(10, 48, 200, 22);
        DBEdit1->SetDataSource(src);
        DBEdit1->SetDataField(QStringLiteral("NOME"));
        DBMemo1 = new TDBMemo(this, QStringLiteral("DBMemo1"));
        DBMemo1->SetBounds(10, 78, 300, 70);
        DBMemo1->SetDataSource(src);
        DBMemo1->SetDataField(QStringLiteral("OBS"));
        // The control that should have the focus when the dialog opens; the change mode test
        // checks for it inside its script.
        FirstTabField = DBEdit1;
    }
    TDBEdit* DBEdit1;
    TDBMemo* DBMemo1;
};

// Each test gets a new fixture, and so starts again from the single record UM.
struct DetailFixture : ::testing::Test {
    ScriptedDialogs dialogs;
    Dados d;
    // Takes the address of d.src, so d has to stay declared above it.
    TF_Detalhe* F = CreateForm<TF_Detalhe>(&TApplication::instance(), &d.src);
    // The form goes first: TearDown runs before the fixture's members are destroyed, so the bound
    // fields never outlive their source.
    void TearDown() override { F->Free(); }
    // Selecting everything first makes the typed text replace the old value. Without it, ALTERADO
    // would be mixed with the UM already in the field.
    void type(const QString& text)
    {
        F->DBEdit1->selectAll();
        QTest::keyClicks(F->DBEdit1, text);
    }
};
}  // namespace

TEST_F(DetailFixture, ChangeModeEditsFocusesAndPostsOnOK)
{
    // When the script starts, the dataset must already be in edit state: AlteraRegistro opens the
    // edit itself, before the user types anything.
    dialogs.modalScripts.push_back([this](QWidget*) {
        EXPECT_EQ(d.ds.State(), TDataSetState::Edit);
        EXPECT_EQ(F->ActiveControl(), F->DBEdit1);
        type(QStringLiteral("ALTERADO"));
        F->B_OK->Click();
        return mrNone;
    });
    // Returns only after the dialog has closed, so the checks below see the final state: the OK
    // click has posted the record.
    F->AlteraRegistro(&d.ds);
    EXPECT_EQ(d.ds.State(), TDataSetState::Browse);
    EXPECT_EQ(d.ds.FieldByName(QStringLiteral("NOME"))->AsString(), "ALTERADO");
}

TEST_F(DetailFixture, ClosingWithoutOKCancels)
{
    // The same refusal in both modes, where cancelling undoes different things. After A the old
    // NOME must come back; after N the inserted row must vanish, leaving a count of 1 with UM as
    // the current record.
    for (QChar op : {QChar(u'A'), QChar(u'N')}) {
        dialogs.modalScripts.push_back([this](QWidget*) {
            type(QStringLiteral("DESCARTADO"));
            return mrCancel;  // the close box
        });
        op == u'A' ? F->AlteraRegistro(&d.ds) : F->NovoRegistro(&d.ds);
        EXPECT_EQ(d.ds.State(), TDataSetState::Browse) << op.toLatin1();
        EXPECT_EQ(d.ds.RecordCount(), 1) << op.toLatin1();
        EXPECT_EQ(d.ds.FieldByName(QStringLiteral("NOME"))->AsString(), "UM") << op.toLatin1();
    }
}

TEST_F(DetailFixture, NewModeStoresEachOKAndLeavesNothingPendingAtClose)
{
    dialogs.modalScripts.push_back([this](QWidget*) {
        // NovoRegistro has already opened an insert, so the text goes straight into a new record.
        type(QStringLiteral("DOIS"));
        F->B_OK->Click();
        EXPECT_EQ(d.ds.State(), TDataSetState::Insert) << "ready for the next record";
        F->DoActivate();  // activated again after a message box
        // The 3 here is UM, the stored DOIS and the insert still open. The 3 after closing is a
        // different sum: UM, DOIS and TRES, with the pending insert dropped.
        EXPECT_EQ(d.ds.RecordCount(), 3) << "no second insert on re-activation";
        type(QStringLiteral("TRES"));
        F->B_OK->Click();
        // The second OK has again opened an insert. Leaving by cancel must discard that one and
        // keep the two records already stored.
        return mrCancel;
    });
    F->NovoRegistro(&d.ds);
    EXPECT_EQ(d.ds.State(), TDataSetState::Browse);
    EXPECT_EQ(d.ds.RecordCount(), 3) << "two stored, the third never posted";
    QStringList nomes;
    for (d.ds.First(); !d.ds.Eof(); d.ds.Next())
        nomes << d.ds.FieldByName(QStringLiteral("NOME"))->AsString();
    // Sorted so that the check does not depend on where the dataset places inserted rows.
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"DOIS", "TRES", "UM"}));
}

TEST_F(DetailFixture, ConsultModeDisablesTheFieldsForTheShowingOnly)
{
    dialogs.modalScripts.push_back([this](QWidget*) {
        EXPECT_FALSE(F->DBEdit1->isEnabled());
        EXPECT_FALSE(F->DBMemo1->isEnabled());
        // Only the data fields are locked. The buttons must stay enabled or the user could not
        // leave the dialog.
        EXPECT_TRUE(F->B_OK->isEnabled());
        EXPECT_TRUE(F->B_Cancela->isEnabled());
        // The expected value is the class name of DBMemo1, the field created second.
        EXPECT_EQ(F->ObjectFieldClass, "TDBMemo");
        F->B_OK->Click();
        return mrNone;
    });
    // OK only closes in this mode. There is nothing to store, so the caller gets mrCancel even
    // though OK was pressed.
    EXPECT_EQ(F->ConsultaRegistro(&d.ds), mrCancel);
    // The same form object can be shown again in another mode, so the lock must be undone when
    // this showing ends.
    EXPECT_TRUE(F->DBEdit1->isEnabled()) << "a later change showing can edit";
    EXPECT_EQ(d.ds.State(), TDataSetState::Browse);
}

TEST_F(DetailFixture, ShowingWithoutAnEntryPointReportsAndAborts)
{
    // No modal script is queued, because the form must stop before it is ever shown.
    dialogs.strict = true;
    // ShowModal is called directly, without AlteraRegistro, NovoRegistro or ConsultaRegistro
    // having set a mode first. The form reports the mistake and then throws EAbort, so the caller
    // does not carry on.
    EXPECT_THROW(F->ShowModal(), EAbort);
    // Being an assertion, it also ends the test before records[0] is read when nothing was
    // reported.
    ASSERT_EQ(dialogs.messages(), QStringList{"Procedimento inválido de ativação do formulário."});
    EXPECT_EQ(dialogs.records[0].type, int(TMsgDlgType::Error));
    EXPECT_FALSE(F->Visible());
}

TEST(BaseForms, ScreenshotsOfTheBases)
{
    ScriptedDialogs dialogs;
    Dados d;
    std::vector<std::pair<TForm*, QString>> forms{
        {CreateForm<Campos<TF_Single_Form>>(&TApplication::instance()), QStringLiteral("TF_Single_Form")},
        {CreateForm<Campos<TF_Single_Form5>>(&TApplication::instance()), QStringLiteral("TF_Single_Form5")},
        {CreateForm<Campos<TFilter>>(&TApplication::instance()), QStringLiteral("TFilter")},
        {CreateForm<TF_Detalhe>(&TApplication::instance(), &d.src), QStringLiteral("TF_Detail_Grid")},
    };
    for (auto& [f, name] : forms) {
        // Null for TF_Detalhe, which has no grid and got its source through the constructor.
        if (auto* grid = f->findChild<TDBGrid*>())
            grid->SetDataSource(&d.src);
        // The init-capture gives the script its own copy of the name, and avoids capturing a
        // structured binding directly.
        dialogs.modalScripts.push_back([name = name](QWidget* w) {
            ExpectNotBlank(w, name);
            return mrCancel;
        });
        // A detail form cannot be shown by a bare ShowModal, which aborts when no mode was set, so
        // it goes through the change mode. The mrCancel from the script then drops the edit.
        if (auto* detail = dynamic_cast<TF_Detail_Grid*>(f))
            detail->AlteraRegistro(&d.ds);
        else
            f->ShowModal();
        f->Free();
    }
}

namespace {

// A record editor with an amount on its first page and a field on its second.
template <class Base>
struct Paginas : Base {
    // The amount and a plain edit share the first page, so the focus can be asked to move within
    // the page as well as to another tab.
    explicit Paginas(QObject* owner, TDataSource* src) : Base(owner, QStringLiteral("F_Paginas"))
    {
        this->resize(420, 260);
        Abas = new TPageControl(this, QStringLiteral("PageControl1"));
        Abas->SetBounds(8, 40, 400, 200);
        auto* p1 = new TTabSheet(Abas, QStringLiteral("TabSheet1"));
        p1->SetCaption(QStringLiteral("Título"));
        auto* p2 = new TTabSheet(Abas, QStringLiteral("TabSheet2"));
        p2->SetCaption(QStringLiteral("Distribuição Financeira"));
        Valor = new TDBEdit(p1, QStringLiteral("DBEdit14"));
        Valor->SetBounds(10, 10, 100, 22);
        Valor->SetDataSource(src);
        Valor->SetDataField(QStringLiteral("DESPESAS"));
        Nome = new TEdit(p1, QStringLiteral("Edit1"));
        Nome->SetBounds(10, 40, 100, 22);
        Outro = new TEdit(p2, QStringLiteral("Edit2"));
        Outro->SetBounds(10, 10, 100, 22);
    }
    TPageControl* Abas;
    TDBEdit* Valor;
    TEdit* Nome;
    TEdit* Outro;
};

// Runs every way of leaving the field against one form. It returns void because the ASSERT macro
// used inside needs that; a failed assertion leaves this helper, not the whole test.
template <class Base>
void recusaUmaVez()
{
    ScriptedDialogs dialogs;
    TMemDataSet ds;
    ds.AddFieldDef(QStringLiteral("DESPESAS"), TFieldType::Float);
    ds.Open();
    // Leaves the dataset in an open insert, which the amount field writes into. Nothing is posted
    // here; the record is cancelled at the end.
    ds.Append();
    TDataSource src(nullptr, &ds);
    auto* f = CreateForm<Paginas<Base>>(&TApplication::instance(), &src);
    f->Show();
    // Qt gives keyboard focus only within the active window, and the checks on
    // QApplication::focusWidget() below depend on it.
    QApplication::setActiveWindow(f);
    // The routes differ in how they try to leave: a mouse event on the second tab, a key, a direct
    // focus change, two button clicks made by call, and closing the window. All must meet the same
    // refusal.
    const struct {
        const char* nome;
        std::function<void()> clique;
    } casos[] = {
        {"a tab", [f] { QTest::mouseClick(f->Abas->tabBar(), Qt::LeftButton, {}, f->Abas->tabBar()->tabRect(1).center()); }},
        {"Ctrl+Tab", [f] { QTest::keyClick(f->Valor, Qt::Key_Tab, Qt::ControlModifier); }},
        {"a plain control", [f] { f->Nome->setFocus(Qt::MouseFocusReason); }},
        {"the save button", [f] { f->B_Grava->click(); }},
        {"the exit button", [f] { f->B_Sair->click(); }},
        {"the window's close", [f] { f->close(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        f->FocusControl(f->Valor);
        // The text left by the previous case is replaced, so each round types abc afresh and the
        // field reads abc, not abcabc.
        f->Valor->selectAll();
        QTest::keyClicks(f->Valor, QStringLiteral("abc"));
        // Marks where this case's reports begin. If the first case left one record, the second
        // starts reading at index 1 and does not count it again.
        const size_t antes = dialogs.records.size();
        c.clique();
        QStringList vistas;
        // The kind comes first in the joined text, so the startsWith check below tests the kind of
        // dialog and the contains check tests its wording.
        for (size_t i = antes; i < dialogs.records.size(); ++i)
            vistas << dialogs.records[i].kind + u' ' + dialogs.records[i].text;
        // Two reports are as wrong as none: a leave attempt can set off more than one check of the
        // same value. The assertion also keeps first() from being called on an empty list.
        ASSERT_EQ(vistas.size(), 1) << vistas.join(u'|').toStdString();
        EXPECT_TRUE(vistas.first().startsWith(QStringLiteral("message"))) << vistas.first().toStdString();
        EXPECT_TRUE(vistas.first().contains(QStringLiteral("'abc' não é um valor"))) << vistas.first().toStdString();
        EXPECT_TRUE(f->Visible());
        EXPECT_EQ(f->Abas->ActivePageIndex(), 0);
        // The form's own idea of the active control and Qt's real focus are checked separately,
        // since a refused move must leave the two in agreement.
        EXPECT_EQ(f->ActiveControl(), f->Valor);
        EXPECT_EQ(QApplication::focusWidget(), f->Valor);
        EXPECT_EQ(f->Valor->text(), QStringLiteral("abc"));
    }
    // Once the value is mended the same click goes through.
    f->Valor->selectAll();
    // The comma is the decimal separator, so this text must reach the field as 3000.0.
    QTest::keyClicks(f->Valor, QStringLiteral("3000,00"));
    QTest::mouseClick(f->Abas->tabBar(), Qt::LeftButton, {}, f->Abas->tabBar()->tabRect(1).center());
    EXPECT_EQ(f->Abas->ActivePageIndex(), 1);
    // The value is already in the dataset although the record was never posted: leaving the field
    // is what writes it.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DESPESAS"))->AsFloat(), 3000.0);
    // Drops the insert opened by Append, so the form closes with no record pending.
    ds.Cancel();
    f->Close();
    f->Free();
}

}  // namespace

// A refused value in a field of a record editor is reported once, whatever the
// clerk clicks next, and the focus stays in the field with what was typed.
TEST(BaseForms, RefusedExitReportsOnceAndKeepsTheFocusWhateverWasClicked)
{
    recusaUmaVez<TF_DetailGrid2>();
    recusaUmaVez<TF_DetailGrid5>();
}

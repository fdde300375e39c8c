// The form stand-in: showing through the dialog seam, modal results, the form
// events, keys as the form sees them first, and focus through exit handlers.
#include "platform/app/Application.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <zorva/errors.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// Test form with handlers that write their names to log, so a test can check which ran and in what
// order. Its controls cover the focus cases: a hidden edit, a disabled one, one inside a panel,
// and a speed button, which Tab passes over.
class TF_Teste : public TForm {
public:
    explicit TF_Teste(QObject* owner) : TForm(owner, QStringLiteral("F_Teste"))
    {
        SetCaption(QStringLiteral("Teste"));
        resize(300, 200);
        // Creation order matters: no tab order is set, and the Tab test expects the controls in
        // the order in which they are made here.
        Edit1 = new TEdit(this, QStringLiteral("Edit1"));
        Edit1->SetBounds(10, 10, 100, 22);
        Oculto = new TEdit(this, QStringLiteral("Oculto"));
        Oculto->Hide();
        Desabilitado = new TEdit(this, QStringLiteral("Desabilitado"));
        Desabilitado->SetEnabled(false);
        Panel1 = new TPanel(this, QStringLiteral("Panel1"));
        Panel1->SetBounds(10, 40, 200, 60);
        Edit2 = new TEdit(Panel1, QStringLiteral("Edit2"));
        B_OK = new TButton(this, QStringLiteral("B_OK"));
        B_OK->SetCaption(QStringLiteral("&OK"));
        B_OK->SetModalResult(mrOk);
        B_Sair = new TSpeedButton(this, QStringLiteral("B_Sair"));
        B_Sair->OnClick = [this](QObject*) { Close(); };
        Menu = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
        // Esc runs this item, which clicks B_Sair, which calls Close; a modal showing ended this
        // way returns mrCancel.
        Sair1 = Menu->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                          [this](QObject*) { B_Sair->Click(); });
        SetPopupMenu(Menu);
    }
    void FormCreate(QObject*) override { log << "create"; }
    void FormShow(QObject*) override { log << "show"; }
    void FormActivate(QObject*) override { log << "activate"; }
    void FormCloseQuery(QObject*, bool& can) override
    {
        log << "closequery";
        can = allowClose;
    }
    void FormClose(QObject*, TCloseAction&) override { log << "close"; }
    // The result goes through a pointer so that a test can read it from its own variable after the
    // form is gone.
    void FormDestroy(QObject*) override { *destroyed = true; }
    void FormKeyDown(QObject*, int& key, Qt::KeyboardModifiers) override
    {
        if (key == Qt::Key_F9) {
            log << "F9";
            // Zero tells the form that the key has been handled.
            key = 0;
        }
    }

    TEdit *Edit1, *Oculto, *Desabilitado, *Edit2;
    TPanel* Panel1;
    TButton* B_OK;
    TSpeedButton* B_Sair;
    TPopupMenu* Menu;
    TMenuItem* Sair1;
    QStringList log;
    bool allowClose = true;
    // Points at the form's own member until a test supplies a flag, so FormDestroy has a valid
    // address to write to in either case.
    bool* destroyed = &ignored;
    bool ignored = false;
};

// The form is owned by the application object and not by the fixture, so TearDown has to free it.
// A test may free it earlier; destroyed then prevents a second Free.
struct FormFixture : ::testing::Test {
    ScriptedDialogs dialogs;
    TF_Teste* F = nullptr;
    bool destroyed = false;
    void SetUp() override
    {
        F = CreateForm<TF_Teste>(&TApplication::instance());
        // The form keeps the address of this fixture member, so it must be freed before the
        // fixture ends.
        F->destroyed = &destroyed;
    }
    void TearDown() override
    {
        if (!destroyed)
            F->Free();
    }
};

}  // namespace

TEST_F(FormFixture, ModalShowingRunsTheEventsAndReturnsTheResult)
{
    struct Case {
        const char* name;
        std::function<int(TF_Teste*)> script;
        bool allowClose;
        int expected;
        QStringList log;
    };
    const QStringList opened{"create", "show", "activate"};
    // The first result wins: B_OK closes the form with mrOk, and the mrCancel that the script
    // returns afterwards is ignored. With no click, the script's own answer closes the form. When
    // FormCloseQuery refuses, "close" is not logged and ShowModal returns mrNone, although both
    // the button and the script gave mrOk.
    const Case cases[] = {
        {"button with a modal result", [](TF_Teste* f) { f->B_OK->Click(); return mrCancel; }, true, mrOk,
         opened + QStringList{"closequery", "close"}},
        {"script answer closes the form", [](TF_Teste*) { return mrYes; }, true, mrYes,
         opened + QStringList{"closequery", "close"}},
        {"Esc through Sair1", [](TF_Teste* f) { QTest::keyClick(f->Edit1, Qt::Key_Escape); return mrNone; }, true,
         mrCancel, opened + QStringList{"closequery", "close"}},
        {"refused close ends without a result", [](TF_Teste* f) { f->B_OK->Click(); return mrOk; }, false, mrNone,
         opened + QStringList{"closequery"}},
    };
    for (const Case& c : cases) {
        // The form is created once and shown once per case, so the "create" entry is put back by
        // hand. Closing merely hides the form, which is why F can be shown again in the next
        // round.
        F->log = QStringList{"create"};
        F->allowClose = c.allowClose;
        // One script is queued for each showing. It may hold c by reference because ShowModal runs
        // it before this round ends.
        dialogs.modalScripts.push_back([&](QWidget* w) { return c.script(dynamic_cast<TF_Teste*>(w)); });
        EXPECT_EQ(F->ShowModal(), c.expected) << c.name;
        EXPECT_EQ(F->log, c.log) << c.name;
        EXPECT_FALSE(F->Visible()) << c.name;
    }
    EXPECT_EQ(dialogs.records.back().kind, "modal");
    EXPECT_EQ(dialogs.records.back().text, "F_Teste");
}

TEST_F(FormFixture, FreeRunsFormDestroy)
{
    F->Free();
    EXPECT_TRUE(destroyed);
}

TEST_F(FormFixture, OwnedFormsAreFreedWithTheirOwner)
{
    bool childGone = false;
    auto* child = CreateForm<TF_Teste>(F);
    child->destroyed = &childGone;
    // Freeing the owner also sets the fixture's flag, so TearDown leaves F alone.
    F->Free();
    EXPECT_TRUE(childGone);
}

TEST_F(FormFixture, TabWalksFocusableControlsInOrderAndWraps)
{
    dialogs.modalScripts.push_back([](QWidget* w) {
        auto* f = dynamic_cast<TF_Teste*>(w);
        QStringList seen{f->ActiveControl()->Name()};
        // There are three stops, so the third Tab wraps from B_OK to Edit1, and the Backtab after
        // the loop wraps the other way. Each key goes to the control that is active at that
        // moment, as a real key press would.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(f->ActiveControl()->Widget(), Qt::Key_Tab);
            seen << f->ActiveControl()->Name();
        }
        QTest::keyClick(f->ActiveControl()->Widget(), Qt::Key_Backtab);
        seen << f->ActiveControl()->Name();
        // hidden, disabled and speed buttons are skipped; the panel's edit is walked into
        EXPECT_EQ(seen, (QStringList{"Edit1", "Edit2", "B_OK", "Edit1", "B_OK"}));
        return mrCancel;
    });
    F->ShowModal();
}

TEST_F(FormFixture, KeyPreviewSeesKeysFirst)
{
    F->SetKeyPreview(true);
    QTest::keyClick(F->Edit1, Qt::Key_F9);
    EXPECT_TRUE(F->log.contains("F9"));
    F->SetKeyPreview(false);
    // Without this the entry from the first F9 would still be there and the last check would fail.
    F->log.clear();
    QTest::keyClick(F->Edit1, Qt::Key_F9);
    EXPECT_FALSE(F->log.contains("F9"));
}

TEST_F(FormFixture, DisabledMenuItemSwallowsItsShortcut)
{
    // The form has to stay open on the first Esc. The second one, with the item enabled again,
    // closes it, which proves that the key does reach the menu.
    F->Sair1->SetEnabled(false);
    F->Show();
    QTest::keyClick(F->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(F->Visible());
    F->Sair1->SetEnabled(true);
    QTest::keyClick(F->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(F->Visible());
}

TEST_F(FormFixture, ExitHandlerCanKeepTheFocus)
{
    struct Case {
        const char* name;
        std::function<void(TF_Teste*)> onExit;
        bool arrives;
        bool raises;
    };
    const Case cases[] = {
        {"exit handler lets go", [](TF_Teste*) {}, true, false},
        {"exit handler takes the focus back", [](TF_Teste* f) { f->Edit1->SelectAll(); f->Edit1->SetFocus(); }, false, false},
        {"exit handler raises", [](TF_Teste*) { throw Exception(QStringLiteral("inválido")); }, false, true},
    };
    for (const Case& c : cases) {
        F->FocusControl(F->Edit1);
        int entered = 0;
        F->Edit2->OnEnter = [&](QObject*) { ++entered; };
        F->Edit1->OnExit = [&](QObject*) { c.onExit(F); };
        // Stays false when the exit handler raises, since the exception leaves FocusControl before
        // the assignment. When the handler takes the focus back, FocusControl itself returns
        // false. In both cases Edit1 stays active and OnEnter of Edit2 does not run.
        bool arrived = false;
        if (c.raises)
            EXPECT_THROW(arrived = F->FocusControl(F->Edit2), Exception) << c.name;
        else
            arrived = F->FocusControl(F->Edit2);
        EXPECT_EQ(arrived, c.arrives) << c.name;
        EXPECT_EQ(F->ActiveControl(), c.arrives ? static_cast<TControl*>(F->Edit2) : F->Edit1) << c.name;
        EXPECT_EQ(entered, c.arrives ? 1 : 0) << c.name;
        // The handler refers to this round's case, so it is removed before the round ends.
        F->Edit1->OnExit = nullptr;
        F->FocusControl(F->Edit1);
    }
}

TEST_F(FormFixture, FocusByTheUserRunsTheExitGuardToo)
{
    F->Show();
    QApplication::setActiveWindow(F);
    F->FocusControl(F->Edit1);
    F->Edit1->OnExit = [this](QObject*) { F->Edit1->SetFocus(); };
    // This is Qt's own setFocus, which does not go through FocusControl, so the exit handler has
    // to run from the focus change itself. Afterwards the form's active control and Qt's focus
    // widget must agree on Edit1.
    F->Edit2->setFocus(Qt::MouseFocusReason);  // as a click on the other edit does
    EXPECT_EQ(F->ActiveControl(), F->Edit1);
    EXPECT_EQ(QApplication::focusWidget(), F->Edit1);
}

TEST_F(FormFixture, FocusingAControlThatCannotTakeItRaises)
{
    EXPECT_THROW(F->FocusControl(F->Desabilitado), Exception);
    EXPECT_THROW(F->FocusControl(F->Oculto), Exception);
}

TEST(ControlKinds, KindOfAndExactlyTellTheClassesApart)
{
    TPanel panel;
    auto* edit = new TEdit(&panel);
    struct TEditFilho : TEdit {
        using TEdit::TEdit;
    };
    auto* dbEdit = new TDBEdit(&panel);
    auto* memo = new TMemo(&panel);
    auto* filho = new TEditFilho(&panel);
    // Plain QWidget pointers hide the static types, so the answers below have to come from the
    // real class of each object.
    QWidget* e = edit;
    QWidget* d = dbEdit;
    QWidget* m = memo;
    QWidget* c = filho;
    EXPECT_TRUE(IsKindOf<TCustomEdit>(e));
    EXPECT_TRUE(IsKindOf<TCustomEdit>(d));
    EXPECT_TRUE(IsKindOf<TCustomEdit>(m));
    EXPECT_FALSE(IsKindOf<TEdit>(d)) << "the data-aware edit is no plain edit";
    EXPECT_TRUE(IsKindOf<TCustomMemo>(m));
    EXPECT_TRUE(IsExactly<TEdit>(e));
    EXPECT_TRUE(IsKindOf<TEdit>(c));
    EXPECT_FALSE(IsExactly<TEdit>(c)) << "a descendant is no exact match";
    EXPECT_EQ(ClassName(d), "TDBEdit");
}

// A memo's limit holds for typing, Enter and pasting, leaves room for a typed
// replacement of the selection, and never cuts a text the program shows.
TEST(ControlKinds, MemoMaxLengthBoundsTypingAndPasting)
{
    TPanel panel;
    auto* memo = new TMemo(&panel);
    memo->SetMaxLength(5);
    EXPECT_EQ(memo->MaxLength(), 5);
    QTest::keyClicks(memo, QStringLiteral("abcdefg"));
    EXPECT_EQ(memo->Text(), QStringLiteral("abcde"));
    // A line break counts as one character, so a full memo refuses Enter as well.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->Text(), QStringLiteral("abcde"));
    // The selected characters are about to go and do not count against the limit: 5 - 5 + 1 leaves
    // room for the "x".
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("x"));
    EXPECT_EQ(memo->Text(), QStringLiteral("x"));
    QGuiApplication::clipboard()->setText(QStringLiteral("12\r\n3456789"));
    // "x" uses one of the five characters, so four of the pasted ones fit: 1, 2, the line break
    // and 3. The rest is dropped.
    memo->paste();
    EXPECT_EQ(memo->Text(), QStringLiteral("x12\n3")) << "a pasted CR LF is one line break";
    memo->SetText(QStringLiteral("0123456789"));
    EXPECT_EQ(memo->Text(), QStringLiteral("0123456789"));
    // Zero means no limit. The cursor is then moved to the end so that "ab" is added after the ten
    // digits, wherever SetText left it.
    memo->SetMaxLength(0);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    EXPECT_EQ(memo->Text(), QStringLiteral("0123456789ab"));
}

// A page leaves its control's list when it is freed first; a control freed with
// its pages frees them without reaching back into its freed list (the
// sanitized build catches that).
TEST(PageControl, PagesAndControlFreeEachOtherInEitherOrder)
{
    auto* form = new TForm(nullptr, QStringLiteral("F_Paginas"));
    auto* paginas = new TPageControl(form, QStringLiteral("PageControl1"));
    auto* p1 = new TTabSheet(paginas, QStringLiteral("TabSheet1"));
    auto* p2 = new TTabSheet(paginas, QStringLiteral("TabSheet2"));
    auto* p3 = new TTabSheet(paginas, QStringLiteral("TabSheet3"));
    p2->SetCaption(QStringLiteral("Critérios"));
    ASSERT_EQ(paginas->PageCount(), 3);

    // The pages behind the freed one move up: p2 goes to index 0 and p3 from 2 to 1.
    delete p1;
    ASSERT_EQ(paginas->PageCount(), 2);
    EXPECT_EQ(paginas->Pages(0), p2);
    EXPECT_EQ(p3->PageIndex(), 1);

    // A QPointer turns null when its object is destroyed, so the page can be checked after the
    // form has been deleted, where a plain pointer would dangle.
    QPointer<TTabSheet> restante(p3);
    delete form;
    EXPECT_TRUE(restante.isNull());
}

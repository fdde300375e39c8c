// The locking routines over a form holding every control kind they tell apart.
#include "framework/CheckCPF.h"
#include "framework/HabilitaControles.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The defaulted comparison covers all four members, so one EXPECT_EQ checks a control's whole
// state.
struct Estado {
    bool enabled, readOnly, tabStop, menuColour;
    bool operator==(const Estado&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints named values when a
// comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Estado& e)
{
    return os << "{enabled " << e.enabled << ", readOnly " << e.readOnly << ", tabStop " << e.tabStop << ", menu "
              << e.menuColour << "}";
}

// These families do not share one read-only property, so each is tried in turn. A control outside
// them gives false, which means only that it has no such state to report.
bool readOnlyOf(QWidget* w)
{
    if (auto* e = dynamic_cast<TCustomEdit*>(w))
        return e->ReadOnly();
    if (auto* c = dynamic_cast<TcxCustomEdit*>(w))
        return c->PropertiesReadOnly();
    if (auto* l = dynamic_cast<TLookupComboBase*>(w))
        return l->ReadOnly();
    if (auto* c = dynamic_cast<TDBComboBox*>(w))
        return c->ReadOnly();
    return false;
}

Estado estado(QWidget* w)
{
    // The widget must also be a TControl; the result is used without a check, which holds for the
    // controls made in this file.
    auto* c = dynamic_cast<TControl*>(w);
    return {w->isEnabled(), readOnlyOf(w), c->TabStop(), c->Color() == clMenu};
}

// PanelB holds a single control and PanelA all the others. The two locking routines treat a panel
// with one control differently, so adding anything to PanelB would change what Sozinho tests.
struct Tela : TForm {
    Tela()
    {
        PanelA = new TPanel(this, QStringLiteral("PanelA"));
        PanelB = new TPanel(this, QStringLiteral("PanelB"));
        Sozinho = new TEdit(PanelB, QStringLiteral("Sozinho"));
        add<TEdit>("TEdit");
        add<TDBEdit>("TDBEdit");
        add<TMemo>("TMemo");
        add<TDBMemo>("TDBMemo");
        add<TDBDateEdit>("TDBDateEdit");
        add<TSpinEdit>("TSpinEdit");
        add<TButton>("TButton");
        add<TSpeedButton>("TSpeedButton");
        add<TRadioGroup>("TRadioGroup");
        add<TCheckBox>("TCheckBox");
        add<TDBCheckBox>("TDBCheckBox");
        add<TcxRadioGroup>("TcxRadioGroup");
        add<TcxDBRadioGroup>("TcxDBRadioGroup");
        add<TcxDateEdit>("TcxDateEdit");
        add<TcxDBDateEdit>("TcxDBDateEdit");
        add<TDBLookupComboBox>("TDBLookupComboBox");
        add<TcxGrid>("TcxGrid");
        add<TcxDBCheckBox>("TcxDBCheckBox");
        add<TcxDBCalcEdit>("TcxDBCalcEdit");
        add<TDBComboBox>("TDBComboBox");
        add<TcxDBMemo>("TcxDBMemo");
        add<TComboBox>("TComboBox");
    }
    template <class T>
    void add(const char* name)
    {
        // The class name serves as both object name and map key, so a failure message says which
        // kind of control went wrong.
        controls[name] = new T(PanelA, QString::fromLatin1(name));
    }
    // at() throws on an unknown name, whereas the map's own operator[] would add a null widget and
    // return it.
    QWidget* operator[](const char* name) { return controls.at(name); }
    TPanel *PanelA, *PanelB;
    TEdit* Sozinho;
    std::map<std::string, QWidget*> controls;
};

// Short names for the expected states.
const Estado livre{true, false, true, false};        // as created
const Estado semFoco{true, false, false, false};     // a speed button as created
const Estado desabilitado{false, false, true, false};
const Estado somenteLeitura{true, true, true, false};
const Estado travado{true, true, false, true};       // HabilitaCampo(false)
const Estado travadoMemo{true, true, true, true};    // memos keep their tab stop

}  // namespace

TEST(HabilitaControles, HabilitaComponentesLocksByKind)
{
    Tela t;
    HabilitaComponentes(&t, false);
    // Three outcomes: TEdit and TDBEdit become read-only but stay enabled, the last four kinds are
    // not touched, and the rest are disabled. The speed button is spelled out because it has no
    // tab stop even before locking, so desabilitado would not match it.
    const std::map<std::string, Estado> expected = {
        {"TEdit", somenteLeitura}, {"TDBEdit", somenteLeitura}, {"TMemo", desabilitado}, {"TDBMemo", desabilitado},
        {"TDBDateEdit", desabilitado}, {"TSpinEdit", desabilitado}, {"TButton", desabilitado},
        {"TSpeedButton", {false, false, false, false}}, {"TRadioGroup", desabilitado}, {"TCheckBox", desabilitado},
        {"TDBCheckBox", desabilitado}, {"TcxRadioGroup", desabilitado}, {"TcxDBRadioGroup", desabilitado},
        {"TcxDateEdit", desabilitado}, {"TcxDBDateEdit", desabilitado}, {"TDBLookupComboBox", desabilitado},
        {"TcxGrid", desabilitado}, {"TcxDBCheckBox", desabilitado}, {"TcxDBCalcEdit", livre},
        {"TDBComboBox", livre}, {"TcxDBMemo", livre}, {"TComboBox", livre},
    };
    for (const auto& [name, e] : expected)
        EXPECT_EQ(estado(t[name.c_str()]), e) << name;
    EXPECT_EQ(estado(t.Sozinho), somenteLeitura) << "a panel with one control is entered";
    HabilitaComponentes(&t, true);
    // Only Enabled is compared over all kinds; the read-only flag is checked for TEdit alone, just
    // below.
    for (const auto& [name, e] : expected)
        EXPECT_EQ(estado(t[name.c_str()]).enabled, true) << name;
    EXPECT_FALSE(readOnlyOf(t["TEdit"]));
}

TEST(HabilitaControles, HabilitaEdicaoLocksFieldsThroughHabilitaCampo)
{
    Tela t;
    HabilitaEdicao(&t, false);
    // Unlike HabilitaComponentes, this turns memos and date fields read-only with the menu colour
    // instead of disabling them. TcxDBRadioGroup is read-only but keeps its colour and tab stop,
    // and TSpinEdit and TcxGrid, disabled by the other routine, are left free.
    const std::map<std::string, Estado> expected = {
        {"TEdit", travado}, {"TDBEdit", travado}, {"TMemo", travadoMemo}, {"TDBMemo", travadoMemo},
        {"TDBDateEdit", travado}, {"TSpinEdit", livre}, {"TButton", desabilitado},
        {"TSpeedButton", {false, false, false, false}}, {"TRadioGroup", desabilitado}, {"TCheckBox", desabilitado},
        {"TDBCheckBox", desabilitado}, {"TcxRadioGroup", desabilitado}, {"TcxDBRadioGroup", somenteLeitura},
        {"TcxDateEdit", travado}, {"TcxDBDateEdit", travado}, {"TDBLookupComboBox", travado},
        {"TcxGrid", livre}, {"TcxDBCheckBox", livre}, {"TcxDBCalcEdit", travado},
        {"TDBComboBox", travado}, {"TcxDBMemo", livre}, {"TComboBox", livre},
    };
    for (const auto& [name, e] : expected)
        EXPECT_EQ(estado(t[name.c_str()]), e) << name;
    EXPECT_EQ(estado(t.Sozinho), livre) << "the only control of its panel is left alone";

    HabilitaEdicao(&t, true);
    for (const char* name : {"TEdit", "TDBMemo", "TcxDBDateEdit", "TDBLookupComboBox", "TButton"})
        EXPECT_EQ(estado(t[name]), livre) << name;
    EXPECT_EQ(estado(t["TSpeedButton"]), semFoco) << "a speed button comes back as it was created";
    // The state livre says only that the colour is no longer clMenu, so the return to white is
    // checked on its own.
    EXPECT_EQ(t["TEdit"]->palette().color(QPalette::Base), clWhite);
}

TEST(HabilitaControles, HabilitaCampoActsOnExactClassesOnly)
{
    Tela t;
    // A dynamic_cast to TEdit would accept this class, so the test fails if the exact class
    // comparison is ever loosened to one.
    struct TEditFilho : TEdit {
        using TEdit::TEdit;
    };
    auto* filho = new TEditFilho(t.PanelA);
    HabilitaCampo(filho, false);
    EXPECT_EQ(estado(filho), livre) << "a descendant of TEdit is left alone";

    // HabilitaEdicao leaves a TcxDBMemo alone, as the test above shows; this call does lock it.
    HabilitaCampoEdicao(t["TcxDBMemo"], false);
    EXPECT_EQ(estado(t["TcxDBMemo"]), travadoMemo) << "the suite's memo keeps its tab stop";

    t["TEdit"]->setEnabled(false);
    HabilitaCampo(t["TEdit"], false);
    EXPECT_FALSE(t["TEdit"]->isEnabled()) << "locking never changes Enabled";
    // Unlocking does not restore the earlier state: the edit was disabled before it was locked and
    // still comes back enabled.
    HabilitaCampo(t["TEdit"], true);
    EXPECT_EQ(estado(t["TEdit"]), livre) << "unlocking enables";
}

TEST(FocusGuard, InvalidCpfKeepsTheFocusAndSkipsTheEditsOwnExit)
{
    ScriptedDialogs dialogs;
    TForm form;
    auto* cpf = new TEdit(&form, QStringLiteral("EditCPF"));
    auto* outro = new TEdit(&form, QStringLiteral("Outro"));
    int ownExits = 0;
    // Set before the check is attached, because SetFocusControl takes over the exit event and
    // gives this handler back when released.
    cpf->OnExit = [&](QObject*) { ++ownExits; };
    TCheckCPF check;
    check.SetFocusControl(cpf);
    struct Case { const char* name; const char* text; bool withOnError; bool leaves; int errors; bool beep; };
    // By the CPF rule, 123456789 needs the check digits 09, so 00 fails; nine ones need 11, so 12
    // fails on the last digit. For 111444777 the first weighted sum is 162, remainder 8 by 11,
    // digit 3; the second is 204, remainder 6, digit 5, so 35 is valid.
    const Case cases[] = {
        {"invalid with OnError", "123.456.789-00", true, false, 1, false},
        {"invalid beeps without OnError", "11111111112", false, false, 0, true},
        {"valid", "111.444.777-35", true, true, 0, false},
        {"empty is valid", "", true, true, 0, false},
    };
    for (const Case& c : cases) {
        dialogs.records.clear();
        ownExits = 0;
        int errors = 0;
        // A call with the wrong sender adds 100 rather than 1, so it cannot pass for the single
        // expected error. With no handler set, the beep takes its place.
        check.OnError = c.withOnError ? TNotifyEvent([&](QObject* s) { errors += s == cpf ? 1 : 100; }) : nullptr;
        form.FocusControl(cpf);
        cpf->setText(QString::fromUtf8(c.text));
        // Clears any selection first, so the selected text found after a refusal must have been
        // selected by the check.
        cpf->deselect();
        form.FocusControl(outro);
        EXPECT_EQ(form.ActiveControl() == outro, c.leaves) << c.name;
        // A refused exit must not run the edit's own handler, which would otherwise act on an
        // invalid number.
        EXPECT_EQ(ownExits, c.leaves ? 1 : 0) << c.name;
        EXPECT_EQ(errors, c.errors) << c.name;
        EXPECT_EQ(!dialogs.records.empty() && dialogs.records[0].kind == "beep", c.beep) << c.name;
        if (!c.leaves) {
            EXPECT_EQ(cpf->selectedText(), QString::fromUtf8(c.text)) << c.name << ": the text is selected";
        }
    }
    check.SetFocusControl(nullptr);
    ownExits = 0;
    // Too short to be a CPF, so the focus could not leave if the check were still attached.
    cpf->setText(QStringLiteral("1"));
    form.FocusControl(cpf);
    form.FocusControl(outro);
    EXPECT_EQ(form.ActiveControl(), outro) << "released: the edit's own handler is back";
    EXPECT_EQ(ownExits, 1);
}

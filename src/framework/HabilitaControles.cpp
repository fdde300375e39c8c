/*
 * Locks or unlocks data-entry controls according to their class. HabilitaComponentes and
 * HabilitaEdicao both walk the widget tree recursively through controlsOf; the second hands
 * edit-like controls to HabilitaCampo, which works with read-only state, colour and tab order. No
 * earlier state is remembered, so unlocking sets fixed values and not those a control had before
 * it was locked.
 */
#include "framework/HabilitaControles.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/Grids.h"

namespace {

// A TControl answers with its own list. For any other widget the direct children are taken,
// without those that are windows, so a dialog parented to the container is not touched.
QList<QWidget*> controlsOf(QWidget* container)
{
    if (auto* c = dynamic_cast<TControl*>(container))
        return c->Controls();
    QList<QWidget*> out;
    for (QWidget* w : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            out << w;
    return out;
}

template <class... T>
bool kindOf(const QWidget* w)
{
    return (IsKindOf<T>(w) || ...);
}

template <class... T>
bool exactly(const QWidget* w)
{
    return (IsExactly<T>(w) || ...);
}

void setReadOnly(QWidget* w, bool r)
{
    if (auto* e = dynamic_cast<TCustomEdit*>(w))
        e->SetReadOnly(r);
    else if (auto* l = dynamic_cast<TLookupComboBase*>(w))
        l->SetReadOnly(r);
    else if (auto* c = dynamic_cast<TDBComboBox*>(w))
        c->SetReadOnly(r);
}

void setTabStop(QWidget* w, bool t)
{
    if (auto* c = dynamic_cast<TControl*>(w))
        c->SetTabStop(t);
}

void setColor(QWidget* w, const QColor& color)
{
    if (auto* c = dynamic_cast<TControl*>(w))
        c->SetColor(color);
}

}  // namespace

void HabilitaComponentes(QWidget* Container, bool Habilita)
{
    for (QWidget* w : controlsOf(Container)) {
        // A control that holds others is walked and then still tested itself, so a composite
        // control gets both treatments.
        if (!controlsOf(w).isEmpty())
            HabilitaComponentes(w, Habilita);
        // This test must stay ahead of the next one: an edit that reached the TCustomEdit there
        // would be disabled instead of made read-only.
        if (kindOf<TEdit, TDBEdit>(w))
            setReadOnly(w, !Habilita);
        else if (kindOf<TCustomEdit, TButton, TSpeedButton, TCustomRadioGroup, TCheckBox, TDBCheckBox, TcxRadioGroup,
                        TcxDBRadioGroup, TcxDateEdit, TcxDBDateEdit, TDBLookupComboBox, TcxGrid, TcxDBCheckBox>(w))
            w->setEnabled(Habilita);
    }
}

void HabilitaEdicao(QWidget* Container, bool Habilita)
{
    for (QWidget* w : controlsOf(Container)) {
        // Here a container that is walked is not tested itself, and one with a single inner
        // control counts as a control, not as a container.
        if (controlsOf(w).size() > 1)
            HabilitaEdicao(w, Habilita);
        else if (kindOf<TEdit, TDBEdit, TCustomEdit>(w))
            HabilitaCampo(w, Habilita);
        else if (kindOf<TButton, TSpeedButton, TCustomRadioGroup, TCheckBox, TDBCheckBox, TcxRadioGroup>(w))
            w->setEnabled(Habilita);
        else if (auto* rg = dynamic_cast<TcxDBRadioGroup*>(w))
            rg->SetPropertiesReadOnly(!Habilita);
        else if (kindOf<TcxDateEdit, TcxDBDateEdit, TDBLookupComboBox, TcxDBCalcEdit, TDBComboBox>(w))
            HabilitaCampo(w, Habilita);
    }
}

void HabilitaCampo(QWidget* Controle, bool Habilita)
{
    if (!Controle)
        return;
    // The match is on the exact class: a descendant that passed the kind-of tests of
    // HabilitaEdicao falls through every branch here and stays as it is.
    if (exactly<TEdit, TDBEdit, TMemo, TDBMemo, TDBLookupComboBox, TDBDateEdit, TDBComboBox>(Controle)) {
        if (Habilita) {
            Controle->setEnabled(true);
            setReadOnly(Controle, false);
            setTabStop(Controle, true);
            setColor(Controle, clWhite);
        } else {
            setReadOnly(Controle, true);
            setColor(Controle, clMenu);
            // A locked memo keeps its tab stop, so its text can still be reached and scrolled from
            // the keyboard.
            setTabStop(Controle, exactly<TMemo, TDBMemo>(Controle));
        }
    } else if (exactly<TcxDateEdit, TcxDBDateEdit, TcxDBCalcEdit>(Controle)) {
        // The cast is used unchecked, so a class added to this test must descend from
        // TcxCustomEdit.
        auto* cx = dynamic_cast<TcxCustomEdit*>(Controle);
        if (Habilita)
            Controle->setEnabled(true);
        cx->SetPropertiesReadOnly(!Habilita);
        cx->SetTabStop(Habilita);
        cx->SetStyleColor(Habilita ? clWhite : clMenu);
    } else if (exactly<TcxDBMemo>(Controle)) {
        // Only read-only state and colour change here; the memo's tab stop and enabled state are
        // left alone in both directions.
        auto* cx = dynamic_cast<TcxCustomEdit*>(Controle);
        cx->SetPropertiesReadOnly(!Habilita);
        cx->SetStyleColor(Habilita ? clWhite : clMenu);
    }
}

void HabilitaCampoEdicao(QWidget* Controle, bool Habilita) { HabilitaCampo(Controle, Habilita); }

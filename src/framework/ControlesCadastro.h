#pragma once
// Small builders for the forms: a caption above a control, a control bound
// to a field, a button with its handler, an identity field's lock.
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"

inline TLabel* Rotulo(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w = 160)
{
    auto* l = new TLabel(parent, name);
    l->SetCaption(caption);
    l->SetBounds(x, y, w, 16);
    return l;
}

template <class T>
T* CampoDe(QWidget* parent, const QString& name, TDataSource* ds, const QString& field, int x, int y, int w, int h = 22)
{
    auto* c = new T(parent, name);
    c->SetDataSource(ds);
    c->SetDataField(field);
    c->SetBounds(x, y, w, h);
    return c;
}

template <class T = TSpeedButton>
T* Botao(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w, int h, TNotifyEvent click)
{
    auto* b = new T(parent, name);
    b->SetCaption(caption);
    b->SetBounds(x, y, w, h);
    b->OnClick = std::move(click);
    return b;
}

// An identity field locked or free (read-only in the menu colour, or editable).
inline void TravaCampo(TDBEdit* e, bool travado)
{
    e->SetReadOnly(travado);
    e->SetTabStop(!travado);
    e->SetColor(travado ? clMenu : clWindow);
}

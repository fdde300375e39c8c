/*
 * Connects OK and Cancel to handlers that merely close the form, so a descendant sets its modal
 * result before calling them, while TeclaEnter handles Enter and TeclaEsc gets the cancel button
 * to act on.
 */
#include "framework/C_Filter.h"

TFilter::TFilter(QObject* owner, const QString& name) : TForm(owner, name)
{
    SetCaption(QStringLiteral("Filter"));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    SetKeyPreview(true);
    MontaBarraFerramentas(this, 76, 25);
    BotoesOKCancela(76, 25, B_OK, B_Cancela);
    B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](QObject* s) { B_CancelaClick(s); };
}

void TFilter::FormKeyPress(QObject*, QChar& Key) { TeclaEnter(this, Key, true); }
void TFilter::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift) { TeclaEsc(Key, Shift, B_Cancela); }
void TFilter::B_OKClick(QObject*) { Close(); }
void TFilter::B_CancelaClick(QObject*) { Close(); }

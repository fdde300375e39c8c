/*
 * Builds a centred form with a tool bar; derived constructors run afterwards, so its caption and
 * border are only defaults.
 */
#include "framework/C_Global_Form.h"

TF_Global_Form::TF_Global_Form(QObject* owner, const QString& name) : TForm(owner, name)
{
    SetCaption(QStringLiteral("<Inserir um Título>"));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    MontaBarraFerramentas(this, 70, 26);
}

void TF_Global_Form::B_SairClick(QObject*) { Close(); }

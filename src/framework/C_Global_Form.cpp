#include "framework/C_Global_Form.h"

TF_Global_Form::TF_Global_Form(QObject* owner, const QString& name) : TForm(owner, name)
{
    SetCaption(QStringLiteral("<Inserir um Título>"));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    TBarraFerramentas b = MontaBarraFerramentas(this, QStringLiteral("ToolBar1"), 70, 26);
    Panel_ToolBar = b.Panel_ToolBar;
    Panel_TopToolBar = b.Panel_TopToolBar;
    ToolBar1 = b.ToolBar;
    Bevel_Panel = b.Bevel_Panel;
}

void TF_Global_Form::B_SairClick(QObject*) { Close(); }

/*
 * Builds a centred form with a tool bar and a white separator panel one pixel wide; derived
 * constructors run later and may replace the caption and border set here.
 */
#include "framework/C_Global_Form5.h"

TF_Global_Form5::TF_Global_Form5(QObject* owner, const QString& name) : TForm(owner, name)
{
    SetCaption(QStringLiteral("<Inserir um Título>"));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    MontaBarraFerramentas(this, 70, 26);
    Panel_Separator_1 = new TPanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->SetBevelOuter(TBevelCut::bvNone);
    Panel_Separator_1->SetColor(clWhite);
    Panel_Separator_1->resize(1, 26);
}

void TF_Global_Form5::B_SairClick(QObject*) { Close(); }

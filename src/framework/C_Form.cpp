/*
 * Puts an exit button, an Escape menu item and Enter handling on top of the tool-bar frame. Escape
 * runs Sair1Click, which clicks B_Sair, so the button's virtual B_SairClick is reached from
 * keyboard and mouse alike.
 */
#include "framework/C_Form.h"

TF_Single_Form::TF_Single_Form(QObject* owner, const QString& name) : TF_Global_Form(owner, name)
{
    SetBorderStyle(TBorderStyle::bsSizeable);
    SetBorderIcons(true, false);
    SetKeyPreview(true);
    B_Sair = BotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Cerra la pantalla"), 80, 26);
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
    PopupMenu3 = new TPopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->Add(QStringLiteral("Sair1"), QStringLiteral("&Salir"), QKeySequence(Qt::Key_Escape),
                            [this](QObject* s) { Sair1Click(s); });
    SetPopupMenu(PopupMenu3);
}

void TF_Single_Form::FormCreate(QObject*) { ProcessMessages(); }
void TF_Single_Form::FormShow(QObject*) {}
void TF_Single_Form::FormDestroy(QObject*) {}
// The false makes Enter move on even out of a memo, where TF_Single_Form5 passes true.
void TF_Single_Form::FormKeyPress(QObject*, QChar& Key) { TeclaEnter(this, Key, false); }

void TF_Single_Form::B_SairClick(QObject* Sender)
{
    TF_Global_Form::B_SairClick(Sender);
    Close();
}

void TF_Single_Form::Sair1Click(QObject*) { B_Sair->Click(); }

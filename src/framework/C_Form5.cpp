/*
 * Gives the second family's frame its exit button, Escape shortcut and Enter handling. Escape and
 * the mouse both arrive at the virtual B_SairClick, one through Sair1Click and the other directly,
 * so a derived screen that overrides B_SairClick changes both routes.
 */
#include "framework/C_Form5.h"

#include <QStyle>

TF_Single_Form5::TF_Single_Form5(QObject* owner, const QString& name) : TF_Global_Form5(owner, name)
{
    SetBorderStyle(TBorderStyle::bsSizeable);
    SetBorderIcons(true, false);
    SetKeyPreview(true);
    B_Sair = BotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"), 65, 26);
    B_Sair->SetGlyph(style()->standardIcon(QStyle::SP_DialogCloseButton));
    B_Sair->SetLayoutTop(false);
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
    PopupMenu3 = new TPopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                            [this](QObject* s) { Sair1Click(s); });
    SetPopupMenu(PopupMenu3);
}

void TF_Single_Form5::FormCreate(QObject*) { ProcessMessages(); }
void TF_Single_Form5::FormShow(QObject*) {}
void TF_Single_Form5::FormDestroy(QObject*) {}
// The true leaves Enter to a memo for its line break instead of moving on.
void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) { TeclaEnter(this, Key, true); }
void TF_Single_Form5::B_SairClick(QObject*) { Close(); }
void TF_Single_Form5::Sair1Click(QObject*) { B_Sair->Click(); }

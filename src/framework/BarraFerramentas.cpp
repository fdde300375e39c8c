/*
 * Builds the white tool bar that the base forms share and handles their Enter and Esc keys. The
 * frame must be built before its buttons, because BotoesOKCancela places them on ToolBar1. The two
 * key functions keep no state: they take the key by reference and zero it to consume it.
 */
#include "framework/BarraFerramentas.h"

#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"

void TBarraFerramentas::MontaBarraFerramentas(TForm* form, int buttonWidth, int buttonHeight)
{
    Panel_ToolBar = new TPanel(form, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->SetBevelOuter(TBevelCut::bvNone);
    Panel_ToolBar->SetColor(clWhite);
    Panel_ToolBar->SetHeight(37);
    Panel_ToolBar->SetAlign(TAlign::alTop);
    Panel_TopToolBar = new TPanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->SetBevelOuter(TBevelCut::bvNone);
    Panel_TopToolBar->SetColor(clWhite);
    Panel_TopToolBar->SetHeight(5);
    Panel_TopToolBar->SetAlign(TAlign::alTop);
    Bevel_Panel = new TBevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"));
    Bevel_Panel->SetShape(TBevelShape::bsBottomLine);
    Bevel_Panel->SetHeight(3);
    Bevel_Panel->SetAlign(TAlign::alBottom);
    ToolBar1 = new TToolBar(Panel_ToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->SetColor(clWhite);
    ToolBar1->SetButtonSize(buttonWidth, buttonHeight);
    // Fills what the two strips leave of the panel: 37 - 5 - 3 = 29 pixels of height.
    ToolBar1->SetAlign(TAlign::alClient);
}

void TBarraFerramentas::BotoesOKCancela(int width, int height, TSpeedButton*& ok, TSpeedButton*& cancela)
{
    ok = BotaoBarra(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), width, height);
    cancela = BotaoBarra(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), width, height);
}

TSpeedButton* BotaoBarra(TToolBar* bar, const QString& name, const QString& caption, const QString& hint, int width,
                         int height)
{
    auto* b = new TSpeedButton(bar, name);
    b->SetCaption(caption);
    b->SetHint(hint);
    b->SetFontBold(true);
    b->SetFontColor(clNavy);
    b->resize(width, height);
    // Comes after the resize, so that the bar lays the button out at its final size.
    bar->Arrange();
    return b;
}

void TeclaEsc(int& Key, Qt::KeyboardModifiers Shift, TSpeedButton* fecha)
{
    // With a modifier held or no button given, Key keeps its value and the key press is not
    // consumed.
    if (Key != Qt::Key_Escape || NormalizeModifiers(Shift) != Qt::NoModifier || !fecha)
        return;
    Key = 0;
    fecha->Click();
}

void TeclaEnter(TForm* form, QChar& Key, bool memoRecebeEnter)
{
    if (Key != QChar(u'\r'))
        return;
    // Null when nothing has the focus; both casts then fail and SelectNext receives the null.
    TControl* active = form->ActiveControl();
    if (auto* grid = dynamic_cast<TDBGrid*>(active)) {
        grid->SelectNextColumn();
        return;
    }
    if (memoRecebeEnter && dynamic_cast<TCustomMemo*>(active))
        return;
    // Cleared before the move, so Enter is consumed even if the focus stays where it is.
    Key = QChar();
    form->SelectNext(active, true, true);
}

#include "framework/BarraFerramentas.h"

#include "platform/ui/Grids.h"

TBarraFerramentas MontaBarraFerramentas(TForm* form, const QString& toolBarName, int buttonWidth, int buttonHeight)
{
    TBarraFerramentas b;
    b.Panel_ToolBar = new TPanel(form, QStringLiteral("Panel_ToolBar"));
    b.Panel_ToolBar->SetBevelOuter(TBevelCut::bvNone);
    b.Panel_ToolBar->SetColor(clWhite);
    b.Panel_ToolBar->SetHeight(37);
    b.Panel_ToolBar->SetAlign(TAlign::alTop);
    b.Panel_TopToolBar = new TPanel(b.Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    b.Panel_TopToolBar->SetBevelOuter(TBevelCut::bvNone);
    b.Panel_TopToolBar->SetColor(clWhite);
    b.Panel_TopToolBar->SetHeight(5);
    b.Panel_TopToolBar->SetAlign(TAlign::alTop);
    b.Bevel_Panel = new TBevel(b.Panel_ToolBar, QStringLiteral("Bevel_Panel"));
    b.Bevel_Panel->SetShape(TBevelShape::bsBottomLine);
    b.Bevel_Panel->SetHeight(3);
    b.Bevel_Panel->SetAlign(TAlign::alBottom);
    b.ToolBar = new TToolBar(b.Panel_ToolBar, toolBarName);
    b.ToolBar->SetColor(clWhite);
    b.ToolBar->SetButtonSize(buttonWidth, buttonHeight);
    b.ToolBar->SetAlign(TAlign::alClient);
    return b;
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
    bar->Arrange();
    return b;
}

void TeclaEnter(TForm* form, QChar& Key, bool memoRecebeEnter)
{
    if (Key != QChar(u'\r'))
        return;
    TControl* active = form->ActiveControl();
    if (auto* grid = dynamic_cast<TDBGrid*>(active)) {
        grid->SelectNextColumn();
        return;
    }
    if (memoRecebeEnter && dynamic_cast<TCustomMemo*>(active))
        return;
    Key = QChar();
    form->SelectNext(active, true, true);
}

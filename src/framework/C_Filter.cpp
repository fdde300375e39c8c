#include "framework/C_Filter.h"

TFilter::TFilter(QObject* owner, const QString& name) : TForm(owner, name)
{
    SetCaption(QStringLiteral("Filter"));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    SetKeyPreview(true);
    TBarraFerramentas b = MontaBarraFerramentas(this, QStringLiteral("ToolBar1"), 76, 25);
    Panel_ToolBar = b.Panel_ToolBar;
    Panel_TopToolBar = b.Panel_TopToolBar;
    ToolBar1 = b.ToolBar;
    Bevel_Panel = b.Bevel_Panel;
    B_OK = BotaoBarra(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), 76, 25);
    B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
    B_Cancela = BotaoBarra(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), 76, 25);
    B_Cancela->OnClick = [this](QObject* s) { B_CancelaClick(s); };
}

void TFilter::FormKeyPress(QObject*, QChar& Key) { TeclaEnter(this, Key, true); }
void TFilter::B_OKClick(QObject*) { Close(); }
void TFilter::B_CancelaClick(QObject*) { Close(); }

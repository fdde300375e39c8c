/*
 * Gives the column-choosing lookup its own search button and lets Enter in the grid accept the
 * row. Open hands everything to abre, which comes back to this class through botaoPesquisa to show
 * or hide the button; a click on it runs pesquisa.
 */
#include "framework/C_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QObject* owner)
    : TF_PesquisaColunas(owner, QStringLiteral("F_PesquisaGlobal2"), 705, 440, OperadoresPesquisa2())
{
    SetKeyPreview(true);
    Word_Search->SetBounds(266, 8, 330, 22);
    B_Pesquisa = new TSpeedButton(Panel1, QStringLiteral("B_Pesquisa"));
    B_Pesquisa->SetCaption(QStringLiteral("&Pesquisar"));
    B_Pesquisa->SetFontBold(true);
    B_Pesquisa->SetFontColor(clNavy);
    B_Pesquisa->SetBounds(604, 6, 90, 26);
    B_Pesquisa->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
    Panel1->SetPopupMenu(PopupMenu2);
    DBGrid1->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { DBGrid1KeyDown(s, k, m); };
}

Variant TF_PesquisaGlobal2::Open(SqlText SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                                 const NamedValues& Valores)
{
    // There is no first ordering here, so abre skips its probe query and adds no ORDER BY line.
    return abre(SQL, Valores, ResultField, DefaultField, DefaultOperator, Style, QString());
}

void TF_PesquisaGlobal2::FormShow(QObject*)
{
    // With pgSingle the panel is hidden, so the box cannot take the focus.
    if (Word_Search->CanFocus())
        Word_Search->SetFocus();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return)
        B_OK->Click();
}

void TF_PesquisaGlobal2::Word_SearchChange(QObject*) { B_Pesquisa->SetEnabled(!Word_Search->text().isEmpty()); }

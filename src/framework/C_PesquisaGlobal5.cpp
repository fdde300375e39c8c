/*
 * Adds to the column-choosing lookup a search button on the tool bar, hidden ROWID columns and the
 * rule that a search with one hit accepts it. Open passes through abre, which calls estiloAplicado
 * before the dialog shows; that leaves the style in Tag, where FormShow reads it to pick the
 * control to focus. RegraUmaLinha is a free function because the report lookup uses it too.
 */
#include "framework/C_PesquisaGlobal5.h"
#include "platform/app/Application.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5* PesquisaGlobal5()
{
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = CreateForm<TF_PesquisaGlobal5>(&TApplication::instance());
    return F_PesquisaGlobal5;
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QObject* owner)
    : TF_PesquisaColunas(owner, QStringLiteral("F_PesquisaGlobal5"), 540, 438, OperadoresPesquisa5())
{
    SetPosition(TPosition::poDesigned);
    // Both names point to the same tool bar, which is renamed rather than made anew.
    ToolBar2 = ToolBar1;
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolButton1 = new TToolButton(ToolBar2, QStringLiteral("ToolButton1"));
    B_Localiza = BotaoBarra(ToolBar2, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                            QStringLiteral("Localiza um registro"), 70, 26);
    B_Localiza->SetEnabled(false);
    B_Localiza->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
    Pesquisar1->SetCaption(QStringLiteral("&Localizar"));
    Localizar1->SetCaption(QStringLiteral("Localizar"));
    Word_Search->SetBounds(266, 8, 262, 22);
    Word_Search->SetPopupMenu(PopupMenu2);
    Word_Search->OnChange = [this](QObject* s) { Word_SearchChange(s); };
    // Runs after searches and re-sorts as well, since they reopen the query.
    Query->AfterOpen = [this](TDataSet* ds) { QueryAfterOpen(ds); };
}

Variant TF_PesquisaGlobal5::Open(SqlText SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const QString& OrderField, const NamedValues& Valores)
{
    return abre(SQL, Valores, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobal5::estiloAplicado(pgStyle style)
{
    if (style == pgWordSearch) {
        // Goes backwards because removing an item shifts the ones after it.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemText(i).toUpper() == u"ROWID")
                ComboBox1->removeItem(i);
        SetTag(1);
    } else {
        SetTag(0);
    }
}

void TF_PesquisaGlobal5::QueryAfterOpen(TDataSet*)
{
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        if (DBGrid1->Columns(i)->FieldName().toUpper() == u"ROWID")
            DBGrid1->Columns(i)->SetVisible(false);
}

void TF_PesquisaGlobal5::FormShow(QObject*)
{
    if (Tag() == 1 && Word_Search->CanFocus()) {
        Word_Search->SetFocus();
        Word_Search->selectAll();
    } else if (DBGrid1->CanFocus()) {
        DBGrid1->SetFocus();
    }
}

// With no rows nothing happens and the dialog stays open for another search.
void RegraUmaLinha(TDataSet* query, TSpeedButton* ok)
{
    if (query->RecordCount() == 1)
        ok->Click();
    else if (query->RecordCount() > 1)
        query->First();
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*)
{
    pesquisa();
    // Has to follow the search, as it counts the rows just found.
    RegraUmaLinha(Query, B_OK);
}

void TF_PesquisaGlobal5::Word_SearchChange(QObject*) { B_Localiza->SetEnabled(!Word_Search->text().isEmpty()); }

/*
 * Builds, opens and shows a lookup over the caller's statement wrapped as a sub-select with two
 * marker lines, then searches and sorts it by rewriting the text at those markers. abre has to run
 * first: it sets the statement, records the field types in tipos_ and shows the dialog modally.
 * While the dialog is up, pesquisa replaces the condition and DBGrid1TitleClick the ordering, both
 * closing and reopening the same Query.
 */
#include "framework/C_PesquisaColunas.h"

TF_PesquisaColunas::TF_PesquisaColunas(QObject* owner, const QString& name, int width, int height,
                                       const QStringList& operadores)
    : TF_PesquisaBase(owner, name, width, height)
{
    MontaPainelColunas(Panel1, operadores);
    Word_Search->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { Word_SearchKeyDown(s, k, m); };
    Localizar1 = PopupMenu2->Add(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"),
                                 QKeySequence(Qt::Key_Return), [this](QObject* s) { Localizar1Click(s); });

    DBGrid1 = criaGrade([this](TGridColumn* c) { DBGrid1TitleClick(c); });
}

Variant TF_PesquisaColunas::abre(SqlText SQL, const NamedValues& valores, int resultField, int defaultField,
                                 int defaultOperator, pgStyle style, const QString& orderField)
{
    Query->Close();
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL.str(), QStringLiteral(") X"),
                      QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */")};
    // ORDER BY gets a quoted name, so a number or a name in another letter case has to become the
    // real field name first. The probe fetches no rows (LIMIT 0). With fields CODIGO and NOME, "2"
    // and "nome" both give ORDER BY "NOME".
    if (!orderField.trimmed().isEmpty()) {
        // The caller's name (or number) of the column, as the query returns it.
        TQuery probe;
        probe.SetDatabaseName(QStringLiteral("Data_Base"));
        probe.SQL().SetLines({QStringLiteral("SELECT * FROM ("), SQL.str(), QStringLiteral(") X LIMIT 0")});
        LigaValores(probe, valores);
        probe.Open();
        TField* f = CampoPorNome(&probe, orderField);
        lines << QStringLiteral("ORDER BY ") + NomeColunaSQL(f ? f->FieldName() : orderField.trimmed());
    }
    Query->SQL().SetLines(lines);
    LigaValores(*Query, valores);
    Query->Open();
    tipos_.clear();
    for (int i = 0; i < Query->FieldCount(); ++i)
        tipos_.insert(Query->Field(i)->FieldName(), Query->Field(i)->DataType());
    ResultField = resultField;
    if (style == pgWordSearch) {
        botaoPesquisa()->Show();
        Panel1->Show();
        Pesquisar1->SetEnabled(true);
        ComboBox1->SetItems(Query->FieldNames());
        ComboBox1->SetItemIndex(defaultField - 1);
        ComboBox2->SetItemIndex(defaultOperator - 1);
    } else {
        botaoPesquisa()->Hide();
        Panel1->Hide();
        Pesquisar1->SetEnabled(false);
    }
    // Runs after the lists are filled and before the dialog shows, so an override can still change
    // them.
    estiloAplicado(style);
    Variant result;
    // The value is read before the query closes; a cancelled dialog leaves result Null.
    try {
        if (ShowModal() == mrOk)
            result = valorColuna(ResultField);
    } catch (...) {
        Query->Close();
        throw;
    }
    Query->Close();
    return result;
}

void TF_PesquisaColunas::pesquisa()
{
    THourGlass hourGlass;
    const TCondicaoPesquisa c = condicao(tipos_);
    Query->Close();
    TrocaCondicao(Query->SQL(), c.sql);
    // The parameter comes into the statement with the condition, so it is bound after
    // TrocaCondicao.
    Query->ParamByName(ParametroPesquisa).SetAsString(c.valor);
    Query->Open();
}

void TF_PesquisaColunas::DBGrid1TitleClick(TGridColumn* Column)
{
    THourGlass hourGlass;
    Query->Close();
    // The condition stands above the ORDER BY marker, so sorting keeps the current search.
    TrocaOrdem(Query->SQL(), Column->FieldName());
    Query->Open();
}

void TF_PesquisaColunas::Localizar1Click(QObject*)
{
    botaoPesquisa()->Click();
    if (DBGrid1->CanFocus())
        DBGrid1->SetFocus();
}

void TF_PesquisaColunas::Word_SearchKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return)
        botaoPesquisa()->Click();
}

#pragma once
// What the two lookups that search a chosen column share (TF_PesquisaGlobal2,
// TF_PesquisaGlobal5): the caller's statement wrapped as a sub-select with the
// WHERE and ORDER BY marker lines, the column, operator and case choice, the
// bound search value and the plain re-sort by a column title.
#include "framework/C_PesquisaBase.h"
#include "platform/ui/Grids.h"

#include <QHash>

class TF_PesquisaColunas : public TF_PesquisaBase, public TPainelColunas {
public:
    TF_PesquisaColunas(QObject* owner, const QString& name, int width, int height, const QStringList& operadores);

    TDBGrid* DBGrid1;
    TMenuItem* Localizar1;

    // The comparison part of the search condition; the value to bind goes to valorLigado.
    QString Predicado(const QString& operador, const QString& valor, QString& valorLigado) const
    {
        return PredicadoPesquisa(operador, valor, valorLigado);
    }

    virtual void DBGrid1TitleClick(TGridColumn* Column);
    virtual void Localizar1Click(QObject* Sender);
    virtual void Word_SearchKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

protected:
    // Open of dialogs 2 and 5: wraps, opens, shows modally, returns the column.
    Variant abre(SqlText SQL, const NamedValues& valores, int resultField, int defaultField, int defaultOperator,
                 pgStyle style, const QString& orderField);
    // Runs the search on the chosen column.
    void pesquisa();
    // The dialog's search button (B_Pesquisa in 2, B_Localiza in 5).
    virtual TSpeedButton* botaoPesquisa() const = 0;
    virtual void estiloAplicado(pgStyle style) {}

private:
    QHash<QString, TFieldType> tipos_;
};

#pragma once
// The filter and sort dialog "Filtro" of the browse lists: a selection
// criterion written by the user (free SQL condition text, or built with the
// operator buttons on a chosen column) and an ordering chosen from the list's
// columns. It returns the list's statement as first shown, wrapped as a
// derived table with the criterion and the ordering, after proving it once.
//
// The user's criterion is SQL by design; it runs only as one condition inside
// parentheses of its own, under the program's condition applied by an outer
// query, in one statement, and confined (AbreSomenteLeitura): read-only, in a
// unit of work of its own that is always rolled back, under a time limit and
// the criteria role zorva_criterio, which reads what the lists read and can
// act on nothing outside its own statement. The test run evaluates the
// criterion on the list's first row the same way.
#include "framework/C_Filter.h"
#include "platform/db/Query.h"

#include <vector>

// One parameter of the list query, as the dialog keeps it for the caller.
struct TParametroFiltro {
    Variant Valor;
    QString Nome;
    TFieldType Tipo = TFieldType::Unknown;
};

class TF_FiltroGlobal : public TFilter {
public:
    explicit TF_FiltroGlobal(QObject* owner = nullptr);

    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TLabel* Label1;
    TListBox* ListFieldWhere;
    TLabel* Label2;
    TMemo* MemoWhere;
    TSpeedButton* SpeedButton1;  // Limpar
    TSpeedButton* SpeedButton2;  // Restaurar
    TGroupBox* GroupBox1;
    TSpeedButton* SpeedButton3;   // =
    TSpeedButton* SpeedButton4;   // (
    TSpeedButton* SpeedButton5;   // )
    TSpeedButton* SpeedButton6;   // <>
    TSpeedButton* SpeedButton7;   // Iniciado por
    TSpeedButton* SpeedButton8;   // OU
    TSpeedButton* SpeedButton9;   // E
    TSpeedButton* SpeedButton10;  // Finalizado por
    TSpeedButton* SpeedButton11;  // Contendo
    TSpeedButton* SpeedButton12;  // Período
    TSpeedButton* SpeedButton13;  // <=
    TSpeedButton* SpeedButton14;  // <
    TSpeedButton* SpeedButton15;  // >=
    TSpeedButton* SpeedButton16;  // >
    TTabSheet* TabSheet2;
    TLabel* Label3;
    TListBox* ListFieldOrder;
    TLabel* Label4;
    TListBox* ListFieldOrderSelect;
    TSpeedButton* B_adiciona;
    TSpeedButton* B_Remove;
    TCheckBox* ckDesc;
    TQuery* Query1;

    QString ResultCommand;
    std::vector<TParametroFiltro> ParametersValues;
    int ParametersCount = 0;
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;

    // The new statement, or the list query's current text when the user
    // cancels. Hidden: the OK logic runs at once; a failing test ends the
    // caller's action with the silent abort.
    QString Filtro(TQuery*& MainTable, bool Oculto);

    // One comparison on the selected column, or empty text.
    QString Expressao(const QString& titulo, const QString& operador);
    // One pattern comparison (1 starts with, 2 contains, 3 ends with), or empty text.
    QString ExpressaoLike(int opcao);
    // The typed value as an SQL value for the selected column's type; shows
    // the reason and ends with the silent abort when it is no value of it.
    QString FormataValor(const QString& valor);
    // The ORDER BY list of an ordering comma text.
    QString MontaOrderBy(const QString& commaText);

    void B_OKClick(QObject* Sender) override;
    void B_CancelaClick(QObject* Sender) override;
    void B_adicionaClick(QObject* Sender);
    void B_RemoveClick(QObject* Sender);
    void ListFieldOrderDblClick(QObject* Sender);
    void ListFieldOrderSelectDblClick(QObject* Sender);
    void ListFieldWhereDblClick(QObject* Sender);
    void SpeedButtonClick(QObject* Sender);

private:
    TQuery* MTable = nullptr;
    QString StrWhere;
    QString campoSelecionado() const;
    void acrescenta(const QString& texto);
    TSpeedButton* botao(QWidget* parent, const QString& name, const QString& caption, const QString& hint, int x,
                        int y, int w);
};

// Opens a query whose text carries a criterion the user wrote: read-only,
// under a unit of work of its own that is rolled back afterwards, with the
// deployment's time limit and the criteria role. A statement past the limit
// raises EDatabaseError with MensagemTempoCriterio (SQLSTATE 57014).
void AbreSomenteLeitura(TQuery* Query);
QString MensagemTempoCriterio(int limiteMs);

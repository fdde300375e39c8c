#pragma once
// Base of the browse lists: a grid over one list query with new, change,
// delete, filter, print and close; the user's prohibitions; the filter round
// trip through TF_FiltroGlobal; re-sorting by a column title; a listing of
// the grid; and the refresh of the current row.
//
// A descendant builds its grid in its constructor, sets MainTable (and Grid to
// print) in its FormCreate after calling the base, binds its grid's title click
// to OnCliqueTitulo and opens its record editor from its own B_NovoClick,
// B_AlteraClick and B_ExcluiClick (calling the base first):
//
//     void FormCreate(QObject* s) override { TF_EntryGrid2::FormCreate(s); MainTable = Q_Lista; Grid = DBGrid1; }
//     void B_AlteraClick(QObject* s) override { TF_EntryGrid2::B_AlteraClick(s); Editor->AlteraRegistro(MainTable); }
#include "framework/BarraFerramentas.h"
#include "platform/db/Query.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"

#include <QStringList>

class TF_EntryGrid2 : public TForm, public TBarraFerramentas {
public:
    explicit TF_EntryGrid2(QObject* owner = nullptr, const QString& name = QStringLiteral("F_EntryGrid2"));

    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Altera1;
    TMenuItem* Exclui1;
    TMenuItem* N1;
    TMenuItem* Filtro1;
    TMenuItem* Imprime1;
    TMenuItem* N2;
    TMenuItem* Sair1;
    TMenuItem* N3;
    TMenuItem* Permisses1;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Altera;
    TSpeedButton* B_Exclui;
    TToolButton* ToolButton5;
    TSpeedButton* B_Filtro;
    TSpeedButton* B_Print;
    TToolButton* ToolButton6;
    TSpeedButton* B_Sair;

    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    TQuery* MainTableFiltro = nullptr;
    QObject* Report = nullptr;
    TDBGrid* Grid = nullptr;
    TcxGridDBTableView* cxGridTV = nullptr;
    TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    TQuery* MainTable = nullptr;
    QStringList ReportFields;
    QString Log_Zorva;

    void SetMaintableFiltro(TQuery* Query) { MainTableFiltro = Query; }
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    // The list's statement as first shown; empty before that.
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // Applies a condition of the program's without showing the dialog,
    // keeping the user's last criterion and ordering.
    void AplicaFiltro(const QString& Condicao);
    // Re-reads the current row of MainTable by its key column; the other rows
    // and their pending changes are left alone. A key no longer in the
    // database leaves the row as it was.
    void AtualizaValueFields(const QString& pChaveUnica);

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    virtual void B_NovoClick(QObject* Sender);
    virtual void B_AlteraClick(QObject* Sender);
    virtual void B_ExcluiClick(QObject* Sender);
    virtual void B_FiltroClick(QObject* Sender);
    virtual void B_PrintClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    void Novo1Click(QObject* Sender) { B_Novo->Click(); }
    void Altera1Click(QObject* Sender) { B_Altera->Click(); }
    void Exclui1Click(QObject* Sender) { B_Exclui->Click(); }
    void Filtro1Click(QObject* Sender) { B_Filtro->Click(); }
    void Imprime1Click(QObject* Sender) { B_Print->Click(); }
    void Sair1Click(QObject* Sender) { B_Sair->Click(); }
    // Re-sorts by a column title, ascending and descending in turn.
    void OnCliqueTitulo(TGridColumn* Column);

private:
    void filtra(const QString& condicaoExtra, bool oculto);
    bool iniciado_ = false;
};

// Re-sorts the query behind the column by it, ascending (the grid is not used).
void OrdenaColunaGrid(TCustomDBGrid* Grid, TGridColumn* Column);

// Reopens the query behind the column with the statement the rewrite gives
// for its field; a list that filters this query remembers the column for its
// next filter dialog. Refused while the query has unsaved changes, which a
// reopen would drop.
void ReordenaPorColuna(TGridColumn* Column, QString (*reescreve)(const QString& sql, const QString& campo));

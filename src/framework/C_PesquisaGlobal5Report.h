#pragma once
// Multi-select lookup for report parameter screens: returns a list of values,
// can let the user tick several rows, and can restrict the list to active or
// inactive records. The caller fills parametrosPesquisa before every Open (it
// is reset after each showing). Ticks live in the query's cache only: its
// update object holds no statements and nothing applies it.
#include "framework/C_PesquisaBase.h"
#include "platform/ui/Grids.h"

#include <optional>

struct TParametrosPesquisa {
    SqlText Sql;
    NamedValues Valores;  // bound to the parameters Sql names
    int ResultField = 1;
    int DefaultField = 2;
    int DefaultOperator = 3;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaBase, public TPainelColunas {
public:
    explicit TF_PesquisaGlobal5Report(QObject* owner = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    TToolButton* ToolButton1;
    TSpeedButton* B_Localiza;
    TPanel* pnlAtivo;
    TCheckBox* chkAtivos;
    TCheckBox* chkInativos;
    TPanel* pnlMultiplasSelecao;
    TSpeedButton* b_SelecionarTodos;
    TSpeedButton* b_DesmarcarTodos;
    TSpeedButton* b_InverterSelecao;
    TcxGrid* cxGrid1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    TGridColumn* grdColunSelecionado;
    std::vector<TGridColumn*> cxGrid1DBTableView1Column;  // Column2 .. Column10, at [0] .. [8]
    TGridColumn* grdAtivo;
    TUpdateSQL* UPD_Query;
    TMenuItem* Localizar1;

    // The chosen values as text; nothing when the user cancels or the dialog fails.
    std::optional<QStringList> Open();
    QString Predicado(const QString& operador, const QString& valor, QString& valorLigado) const
    {
        return PredicadoPesquisa(operador, valor, valorLigado);
    }

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormCloseQuery(QObject* Sender, bool& CanClose) override;
    void Pesquisar1Click(QObject* Sender) override { B_Localiza->Click(); }
    virtual void B_LocalizaClick(QObject* Sender);
    virtual void Localizar1Click(QObject* Sender);
    virtual void Word_SearchChange(QObject* Sender);
    virtual void Word_SearchKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    virtual void chkAtivosClick(QObject* Sender);
    virtual void chkInativosClick(QObject* Sender);
    virtual void cxGrid1DBTableView1DblClick(QObject* Sender);
    virtual void cxGrid1DBTableView1CustomDrawCell(QObject* Sender, TGridDrawArgs& Args);
    virtual void b_SelecionarTodosClick(QObject* Sender);
    virtual void b_DesmarcarTodosClick(QObject* Sender);
    virtual void b_InverterSelecaoClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender) { Close(); }
    virtual void B_SairClick2(QObject* Sender) { Close(); }

private:
    void reset();
    QStringList textoBase() const;
    void marca(int modo);  // 1 all, 0 none, -1 invert
    QString campoAtivo_;   // the activity column as the query returns it
    QHash<QString, TFieldType> tipos_;
    bool mostrando_ = false;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

#pragma once
// What the lookup dialogs share: the tool bar with OK and Cancel, the search
// panel, the query on "Data_Base" with its data source, the grid's pop-up menu
// (F3 search, Enter OK, Esc cancel), and the search statement of the dialogs
// that search a chosen column.
//
// The search value always travels as a bound text parameter. Typed text is
// folded with full Unicode case mapping, as the database folds it; columns
// that are not text are turned into text before Upper, Lower and LIKE. Column
// names are the names the query returns, written in double quotes.
#include "framework/BarraFerramentas.h"
#include "framework/U_Rotinas_Banco.h"
#include "platform/db/Query.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"

#include <QHash>

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// Operators of the search, as the operator lists name them.
QStringList OperadoresPesquisa2();  // "Contendo" first
QStringList OperadoresPesquisa5();  // "Iniciado" first

// A column name in double quotes (an embedded quote doubled).
QString NomeColunaSQL(const QString& name);
// The field of an open data set whose name matches without regard to case (or,
// for digits, the field at that 1-based position); nullptr when none does.
TField* CampoPorNome(TDataSet* ds, const QString& nameOrNumber);

enum class TModoCaixa { Maiusculas, Minusculas, Identico };

// The search condition of a chosen column: column expression, blank, the
// comparison of Predicado. The value to bind goes to valor.
struct TCondicaoPesquisa {
    QString sql;    // "WHERE Upper("NOME") LIKE :VALOR_PESQUISA"
    QString valor;
};
extern const QString ParametroPesquisa;  // "VALOR_PESQUISA"
TCondicaoPesquisa CondicaoPesquisa(TFieldType tipo, const QString& nomeColuna, TModoCaixa modo,
                                   const QString& operador, const QString& texto);
// The comparison part for an operator and the (already folded) value: the SQL
// naming the parameter, and the value to bind with its wildcards.
QString PredicadoPesquisa(const QString& operador, const QString& valor, QString& valorLigado);

// Replaces the old condition between the last WHERE and ORDER BY marker lines.
void TrocaCondicao(TStrings& sql, const QString& linhaCondicao);
// Cuts the statement at its last ORDER BY marker line and orders by the column.
void TrocaOrdem(TStrings& sql, const QString& nomeColuna);

// Top-level "where" and "order by" of a statement (not inside parentheses,
// literals, quoted names or comments, and only as whole words); -1 when absent.
struct TPartesSQL {
    int where = -1;
    int orderBy = -1;
    int orderByEnd = -1;  // just after "by"
};
TPartesSQL DivideSQL(const QString& sql);

// The lookups' query. Its statement comes only as program text (SqlText), with
// what the caller passes as bound values, so no text built at run time reaches
// it; the dialogs alone rewrite it (condition, ordering).
class TQueryPesquisa : public TQuery {
public:
    using TQuery::TQuery;
    void DefineSQL(SqlText SQL, const NamedValues& Valores = {});
    QString TextoSQL() const { return TQuery::SQL().Text(); }

private:
    using TQuery::SQL;
    friend class TF_PesquisaBase;
    friend class TF_PesquisaGlobal;
    friend class TF_PesquisaColunas;
    friend class TF_PesquisaGlobal5Report;
};

class TF_PesquisaBase : public TForm, public TBarraFerramentas {
public:
    TF_PesquisaBase(QObject* owner, const QString& name, int width, int height);

    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;
    TSpeedButton* B_Tabela;
    TPanel* Panel1;
    TQueryPesquisa* Query;
    TDataSource* DataSource1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Pesquisar1;
    TMenuItem* OK1;
    TMenuItem* Cancela1;
    TPopupMenu* PopupMenu2;

    int ResultField = 1;
    bool WordSearch = false;
    QObject* TableForm = nullptr;

    virtual void B_OKClick(QObject* Sender);
    virtual void B_CancelaClick(QObject* Sender);
    virtual void OK1Click(QObject* Sender) { B_OK->Click(); }
    virtual void Cancela1Click(QObject* Sender) { B_Cancela->Click(); }
    // Esc cancels also from the search box, which holds no menu with it.
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) override;
    // The search button of the dialog (Pesquisar1 clicks it).
    virtual void Pesquisar1Click(QObject* Sender) = 0;
    virtual void DBGrid1DblClick(QObject* Sender) { B_OK->Click(); }
    virtual void DBGrid3D1DblClick(QObject* Sender) { B_OK->Click(); }

protected:
    // The value of a 1-based column of the current row; Null when there is none.
    Variant valorColuna(int coluna) const;
    // The read-only grid over the query (DBGrid1) filling the rest of the dialog.
    TDBGrid* criaGrade(std::function<void(TGridColumn*)> tituloClicado);
};

// The search panel of the dialogs that search a chosen column: column and
// operator lists, the search box and the three case buttons.
class TPainelColunas {
public:
    TComboBox* ComboBox1 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TEdit* Word_Search = nullptr;
    TRadioButton* RadioMinuscula = nullptr;
    TRadioButton* RadioMaiuscula = nullptr;
    TRadioButton* RadioIdentico = nullptr;
    TModoCaixa Modo() const;

protected:
    void MontaPainelColunas(TPanel* panel, const QStringList& operadores);
    // The search condition of the chosen column with the typed text.
    TCondicaoPesquisa condicao(const QHash<QString, TFieldType>& tipos) const;
};

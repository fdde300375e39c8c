/*
 * A browse list and its record editor work on one shared cached query over zorva.exemplo_cadastro.
 * The list's constructor builds the query, its insert, update and delete statements and the grid;
 * FormCreate then makes the editor and ties its controls to that same query. The button handlers
 * run the base behaviour first, then hand MainTable to the editor, and after an insert or change
 * the current row is read again from the database. So FormCreate has to run before a button
 * handler, because it sets both MainTable and F_Detalhe.
 */
#include "framework/exemplo/U_Cadastro_Exemplo.h"

#include "framework/ControlesCadastro.h"
#include "framework/U_Rotinas_Banco.h"
#include "platform/app/Application.h"

#include <QDate>

// Lays out the editor. Each field control names its column on DS_Exemplo, which has no data set
// until Liga is called, so the constructor touches no data.
TF_Cadastro_Exemplo_Detalhe::TF_Cadastro_Exemplo_Detalhe(QObject* owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Cadastro_Exemplo_Detalhe"))
{
    SetCaption(QStringLiteral("Cadastro de Exemplo"));
    SetClientSize(470, 330);
    DS_Exemplo = new TDataSource(this);
    L_Codigo = Rotulo(this, "L_Codigo", "Código", 12, 48, 120);
    E_Codigo = CampoDe<TDBEdit>(this, "E_Codigo", DS_Exemplo, "codigo", 12, 66, 80);
    // The key comes from the sequence in Novo, so the user can neither type in it nor tab to it.
    E_Codigo->SetReadOnly(true);
    E_Codigo->SetTabStop(false);
    E_Codigo->SetColor(clMenu);
    L_Nome = Rotulo(this, "L_Nome", "Nome", 100, 48, 120);
    E_Nome = CampoDe<TDBEdit>(this, "E_Nome", DS_Exemplo, "nome", 100, 66, 358);
    E_Nome->SetUpperCase(true);
    L_Cidade = Rotulo(this, "L_Cidade", "Cidade", 12, 96, 120);
    E_Cidade = CampoDe<TDBEdit>(this, "E_Cidade", DS_Exemplo, "cidade", 12, 114, 300);
    L_UF = Rotulo(this, "L_UF", "UF", 320, 96, 120);
    E_UF = CampoDe<TDBEdit>(this, "E_UF", DS_Exemplo, "uf", 320, 114, 40);
    E_UF->SetUpperCase(true);
    L_Limite = Rotulo(this, "L_Limite", "Limite de crédito", 12, 144, 120);
    E_Limite = CampoDe<TDBEdit>(this, "E_Limite", DS_Exemplo, "limite", 12, 162, 140);
    E_Limite->setAlignment(Qt::AlignRight);
    L_Cadastro = Rotulo(this, "L_Cadastro", "Data de cadastro", 160, 144, 120);
    E_Cadastro = CampoDe<TDBDateEdit>(this, "E_Cadastro", DS_Exemplo, "data_cadastro", 160, 162, 110);
    C_Ativo = CampoDe<TDBCheckBox>(this, "C_Ativo", DS_Exemplo, "ativo", 290, 162, 100);
    C_Ativo->SetCaption(QStringLiteral("Ativo"));
    // The column holds a number, while the check box compares text: "1" shows as checked and "0"
    // as unchecked. Novo stores 1, so a new record starts checked.
    C_Ativo->SetValueChecked(QStringLiteral("1"));
    C_Ativo->SetValueUnchecked(QStringLiteral("0"));
    L_Observacao = Rotulo(this, "L_Observacao", "Observação", 12, 192, 120);
    M_Observacao = CampoDe<TDBMemo>(this, "M_Observacao", DS_Exemplo, "observacao", 12, 210, 446, 108);
    // E_Codigo is out of the tab order, so the name is the first field that can be filled in.
    FirstTabField = E_Nome;
}

// The editor gets the list's own query, not a copy, so it edits the row on which the list stands.
void TF_Cadastro_Exemplo_Detalhe::Liga(TQuery* Query) { DS_Exemplo->SetDataSet(Query); }

void TF_Cadastro_Exemplo_Detalhe::Novo()
{
    // The base goes first, because the assignments below write into the row on which MainTable
    // stands.
    TF_DetailGrid2::Novo();
    // A sequence value is not given back when the insert is abandoned, so gaps in codigo are
    // normal. A missing sequence raises an error here, before the defaults are set.
    MainTable->FieldByName(QStringLiteral("codigo"))->SetAsInteger(qint64(ProximoSequencial(QStringLiteral("zorva.sq_exemplo_cadastro"))));
    MainTable->FieldByName(QStringLiteral("limite"))->SetAsCurrency(Currency());
    // The date is the workstation's, not the one from DataServidor. Qt turns the null QTime into
    // midnight, so the column gets a date with no time of day.
    MainTable->FieldByName(QStringLiteral("data_cadastro"))->SetAsDateTime(QDateTime(QDate::currentDate(), QTime()));
    MainTable->FieldByName(QStringLiteral("ativo"))->SetAsInteger(1);
}

// Builds the query, its update statements, the field attributes and the grid. MainTable and Grid
// stay unassigned here; FormCreate sets them.
TF_Cadastro_Exemplo::TF_Cadastro_Exemplo(QObject* owner) : TF_EntryGrid2(owner, QStringLiteral("F_Cadastro_Exemplo"))
{
    SetCaption(QStringLiteral("Cadastro de Exemplo"));
    SetClientSize(760, 420);
    Q_Exemplo = new TQuery(this);
    Q_Exemplo->SetName(QStringLiteral("Q_Exemplo"));
    Q_Exemplo->SetDatabaseName(QStringLiteral("Data_Base"));
    // The columns here must cover every parameter of the insert and update statements below, which
    // take their values from the fields of those names. Without another order, the list is sorted
    // by nome.
    Q_Exemplo->SQL().SetLines({
        QStringLiteral("SELECT codigo, nome, cidade, uf, limite, data_cadastro, ativo, observacao, alterado_em"),
        QStringLiteral("  FROM zorva.exemplo_cadastro"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral("ORDER BY nome"),
    });
    U_Exemplo = new TUpdateSQL(this);
    U_Exemplo->InsertSQL.Add(QStringLiteral(
        "INSERT INTO zorva.exemplo_cadastro (codigo, nome, cidade, uf, limite, data_cadastro, ativo, observacao) "
        "VALUES (:codigo, :nome, :cidade, :uf, :limite, :data_cadastro, :ativo, :observacao)"));
    // OLD_codigo is the key as it was read, so the statement finds the stored row. alterado_em is
    // left out of the insert and the update because the database fills it.
    U_Exemplo->ModifySQL.Add(QStringLiteral(
        "UPDATE zorva.exemplo_cadastro SET nome = :nome, cidade = :cidade, uf = :uf, limite = :limite, "
        "data_cadastro = :data_cadastro, ativo = :ativo, observacao = :observacao WHERE codigo = :OLD_codigo"));
    U_Exemplo->DeleteSQL.Add(QStringLiteral("DELETE FROM zorva.exemplo_cadastro WHERE codigo = :OLD_codigo"));
    Q_Exemplo->SetUpdateObject(U_Exemplo);
    // Changes are held in the query until they are applied, and then go through U_Exemplo's three
    // statements.
    Q_Exemplo->SetCachedUpdates(true);
    // From here to the end of the constructor this local type hides the Rotulo function that the
    // editor uses to make labels.
    struct Rotulo {
        const char* campo;
        const char* titulo;
        const char* formato;
    };
    for (const Rotulo& r : {Rotulo{"codigo", "Código", ""}, Rotulo{"nome", "Nome", ""}, Rotulo{"cidade", "Cidade", ""},
                            Rotulo{"uf", "UF", ""}, Rotulo{"limite", "Limite", "#,##0.00"},
                            Rotulo{"data_cadastro", "Cadastro", "dd/mm/yyyy"}, Rotulo{"ativo", "Ativo", ""},
                            Rotulo{"observacao", "Observação", ""}, Rotulo{"alterado_em", "Alterado em", "dd/mm/yyyy hh:nn"}}) {
        TFieldAttributes& a = Q_Exemplo->FieldAttributes(QString::fromUtf8(r.campo));
        a.DisplayLabel = QString::fromUtf8(r.titulo);
        a.DisplayFormat = QString::fromUtf8(r.formato);
    }
    // nome is the one field marked as required here.
    Q_Exemplo->FieldAttributes(QStringLiteral("nome")).Required = true;

    DS_Lista = new TDataSource(this, Q_Exemplo);
    DBGrid1 = new TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(DS_Lista);
    DBGrid1->SetAlign(TAlign::alClient);
    // The grid only shows rows; changes go through the editor.
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    DBGrid1->AddColumn(QStringLiteral("codigo"), QStringLiteral("Código"), 60);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 190);
    DBGrid1->AddColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"), 120);
    DBGrid1->AddColumn(QStringLiteral("uf"), QStringLiteral("UF"), 34);
    DBGrid1->AddColumn(QStringLiteral("limite"), QStringLiteral("Limite"), 100)->SetTitleAlignment(Qt::AlignRight);
    DBGrid1->AddColumn(QStringLiteral("data_cadastro"), QStringLiteral("Cadastro"), 80);
    DBGrid1->AddColumn(QStringLiteral("ativo"), QStringLiteral("Ativo"), 44)->SetCheckBox(QStringLiteral("1"), QStringLiteral("0"));
    DBGrid1->AddColumn(QStringLiteral("alterado_em"), QStringLiteral("Alterado em"), 122);
    DBGrid1->OnTitleClick = [this](QObject*, TGridColumn* c) { OnCliqueTitulo(c); };
    // A double click takes the same path as the change button, so B_AlteraClick's test for an
    // empty list covers it too.
    DBGrid1->OnDblClick = [this](QObject*) { B_Altera->Click(); };
    DBGrid1->SetPopupMenu(PopupMenu1);
    B_Print->SetEnabled(true);
}

void TF_Cadastro_Exemplo::FormCreate(QObject* Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Exemplo;
    Grid = DBGrid1;
    F_Detalhe = CreateForm<TF_Cadastro_Exemplo_Detalhe>(this);
    F_Detalhe->Liga(Q_Exemplo);
}

// Reads the current row again by codigo after the editor returns. It is skipped when the list is
// empty, and while cached changes are pending, since the database does not have those values yet.
void TF_Cadastro_Exemplo::atualizaLinha()
{
    // The database fills some columns itself (upper-case name, time of change).
    if (!MainTable->IsEmpty() && !MainTable->UpdatesPending())
        AtualizaValueFields(QStringLiteral("codigo"));
}

void TF_Cadastro_Exemplo::B_NovoClick(QObject* Sender)
{
    TF_EntryGrid2::B_NovoClick(Sender);
    F_Detalhe->NovoRegistro(MainTable);
    atualizaLinha();
}

void TF_Cadastro_Exemplo::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    // An empty list has no current row to edit. B_NovoClick needs no such test, since it adds one.
    if (MainTable->IsEmpty())
        return;
    F_Detalhe->AlteraRegistro(MainTable);
    atualizaLinha();
}

void TF_Cadastro_Exemplo::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (MainTable->IsEmpty())
        return;
    // No atualizaLinha here: after a deletion there is no stored row of that key to read again.
    F_Detalhe->ExcluiRegistro(MainTable);
}

void AbreListaExemplo(QWidget* parent)
{
    // The casts give both branches the type QObject*, which the conditional operator needs.
    // Without a parent the application object owns the form.
    QObject* owner = parent ? static_cast<QObject*>(parent) : static_cast<QObject*>(&TApplication::instance());
    auto* f = CreateForm<TF_Cadastro_Exemplo>(owner);
    // The destructor frees the form on leaving the function, also when ShowModal throws.
    struct Libera {
        TForm* f;
        ~Libera() { f->Free(); }
    } libera{f};
    f->ShowModal();
}

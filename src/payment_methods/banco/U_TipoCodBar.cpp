/*
 * Edits one bar-code layout of a bank together with its fields. The layout row belongs to the bank
 * detail form's query; the fields are in this form's own query, filtered by the layout's id.
 * Adding or changing a field first saves a pending layout, then hands the field query to the
 * TF_Config_Boleto dialog, and finally reloads the list. Handlers on the two queries fill the keys
 * of new fields and refuse a post that breaks a rule: a second default layout for the bank, an
 * invalid column name, or a repeated VALOR_DOCUMENTO in one type.
 */
#include "payment_methods/banco/U_TipoCodBar.h"

#include "framework/U_Rotinas_Banco.h"
#include "framework/ControlesCadastro.h"
#include "payment_methods/banco/RegrasBanco.h"
#include "payment_methods/banco/U_Banco_Detalhe.h"
#include "payment_methods/banco/U_Config_Boleto.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

TF_TipoCodBar* F_TipoCodBar = nullptr;

namespace {

const QString mensagemPadrao =
    QStringLiteral("Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco.");

// Abort raises a silent exception, so this function does not return; its callers rely on that to
// stop the post or the save without a second message.
void recusaPadrao()
{
    Application_MessageBox(mensagemPadrao, QStringLiteral(".:: Informação ::."), MB_OK | MB_ICONINFORMATION);
    Abort();
}

}  // namespace

TF_TipoCodBar::TF_TipoCodBar(QObject* owner) : TF_DetailGrid2(owner, QStringLiteral("F_TipoCodBar"))
{
    F_TipoCodBar = this;
    SetCaption(QStringLiteral("Tipo de CodBar"));
    SetClientSize(640, 440);
    auto* banco = dynamic_cast<TF_Banco_Detalhe*>(owner);
    DS_TipoCodBar = banco ? banco->DS_TipoCodBar : nullptr;
    // The query belongs to the bank detail form, yet its posts are checked here. The lambda holds
    // this form's pointer, so the form has to outlive every post on that query.
    if (banco)
        banco->Q_TipoCodBar->BeforePost = [this](TDataSet* d) { Q_TipoCodBarBeforePost(d); };

    Rotulo(this, "L_Codigo", "Código", 12, 44, 80);
    E_Codigo = CampoDe<TDBEdit>(this, "E_Codigo", DS_TipoCodBar, "id_tipo_codbar", 12, 62, 80);
    // The code is drawn from a sequence in Novo and is not meant to be typed.
    TravaCampo(E_Codigo, true);
    Rotulo(this, "L_Descricao", "Descrição", 100, 44);
    E_Descricao = CampoDe<TDBEdit>(this, "E_Descricao", DS_TipoCodBar, "descricao", 100, 62, 420);
    E_Descricao->SetUpperCase(true);
    C_Padrao = CampoDe<TDBCheckBox>(this, "C_Padrao", DS_TipoCodBar, "codigo_barra_padrao", 536, 62, 90);
    C_Padrao->SetCaption(QStringLiteral("Padrão"));
    C_Padrao->SetValueChecked(QStringLiteral("1"));
    C_Padrao->SetValueUnchecked(QStringLiteral("0"));

    Q_Config_Boleto = new TQuery(this);
    Q_Config_Boleto->SetName(QStringLiteral("Q_Config_Boleto"));
    Q_Config_Boleto->SetDatabaseName(QStringLiteral("Data_Base"));
    // Rows are read from a view, which supplies descricao_tipo for the grid's grouping, while the
    // update object writes to the table and leaves that column out. Sorting by tipo first keeps
    // the rows of a group together; a new editable column has to be added to this select and to
    // both the insert and update statements.
    Q_Config_Boleto->SQL().SetLines({
        QStringLiteral("select sequencial_config_boleto, id_tipo_codbar, codigo_banco, tipo, ordem, descricao,"),
        QStringLiteral("       nome_campo, posicao, tamanho, descricao_tipo"),
        QStringLiteral("  from zorva_fin.v_config_boleto"),
        QStringLiteral(" where id_tipo_codbar = :id_tipo_codbar /*PRG #3467*/"),
        QStringLiteral(" order by tipo, ordem"),
    });
    const QString colunas = QStringLiteral(
        "sequencial_config_boleto, id_tipo_codbar, codigo_banco, tipo, ordem, descricao, nome_campo, posicao, tamanho");
    U_Config_Boleto = new TUpdateSQL(this);
    U_Config_Boleto->InsertSQL.Add(QStringLiteral("insert into zorva_fin.config_boleto (") + colunas +
                                   QStringLiteral(") values (:sequencial_config_boleto, :id_tipo_codbar, :codigo_banco, "
                                                  ":tipo, :ordem, :descricao, :nome_campo, :posicao, :tamanho) /*PRG #3467*/"));
    // The OLD_ prefix binds the key as it was read, so the row is still found if the key field is
    // changed in memory.
    U_Config_Boleto->ModifySQL.Add(QStringLiteral(
        "update zorva_fin.config_boleto set sequencial_config_boleto = :sequencial_config_boleto, id_tipo_codbar = "
        ":id_tipo_codbar, codigo_banco = :codigo_banco, tipo = :tipo, ordem = :ordem, descricao = :descricao, "
        "nome_campo = :nome_campo, posicao = :posicao, tamanho = :tamanho where sequencial_config_boleto = "
        ":OLD_sequencial_config_boleto /*PRG #3467*/"));
    U_Config_Boleto->DeleteSQL.Add(QStringLiteral(
        "delete from zorva_fin.config_boleto where sequencial_config_boleto = :OLD_sequencial_config_boleto /*PRG #3467*/"));
    Q_Config_Boleto->SetUpdateObject(U_Config_Boleto);
    // With cached updates a post stays in memory until the updates are applied, and the statements
    // of U_Config_Boleto are used at that point.
    Q_Config_Boleto->SetCachedUpdates(true);
    Q_Config_Boleto->AfterInsert = [this](TDataSet* d) { Q_Config_BoletoAfterInsert(d); };
    Q_Config_Boleto->BeforePost = [this](TDataSet* d) { Q_Config_BoletoBeforePost(d); };
    Q_Config_Boleto->FieldAttributes(QStringLiteral("descricao_tipo")).DisplayLabel = QStringLiteral("Tipo");
    DS_Config_Boleto = new TDataSource(this, Q_Config_Boleto);

    G_Config_Boleto = new TGroupedDBGrid(this, QStringLiteral("G_Config_Boleto"));
    G_Config_Boleto->SetBounds(12, 96, 500, 332);
    G_Config_Boleto->AddColumn(QStringLiteral("ordem"), QStringLiteral("Ordem"), 70);
    G_Config_Boleto->AddColumn(QStringLiteral("nome_campo"), QStringLiteral("Campo"), 150);
    G_Config_Boleto->AddColumn(QStringLiteral("descricao"), QStringLiteral("Descrição Campo"), 140);
    G_Config_Boleto->AddColumn(QStringLiteral("posicao"), QStringLiteral("Posição"), 60);
    G_Config_Boleto->AddColumn(QStringLiteral("tamanho"), QStringLiteral("Tamanho"), 60);
    G_Config_Boleto->SetGroupField(QStringLiteral("descricao_tipo"));
    G_Config_Boleto->SetDataSource(DS_Config_Boleto);
    // One handler serves the three buttons and tells them apart by Sender. A double click on a row
    // is turned into a click on B_Modifica, so it takes the same path as the button.
    auto clique = [this](QObject* s) { ChamaCadastroConfigBoleto(s); };
    B_Adiciona = Botao(this, "B_Adiciona", "Adiciona", 520, 96, 108, 26, clique);
    B_Modifica = Botao(this, "B_Modifica", "Modifica", 520, 128, 108, 26, clique);
    B_Exclui = Botao(this, "B_Exclui", "Exclui", 520, 160, 108, 26, clique);
    G_Config_Boleto->OnDblClickRow = [this](QObject*) { B_Modifica->Click(); };
    FirstTabField = E_Descricao;
}

TF_TipoCodBar::~TF_TipoCodBar()
{
    // The global is cleared only if it still points to this form, so destroying an older form does
    // not drop the pointer to a newer one.
    if (F_TipoCodBar == this)
        F_TipoCodBar = nullptr;
}

void TF_TipoCodBar::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    // The dialog must have this form as its owner: its constructor casts the owner to reach
    // DS_Config_Boleto, which this form's constructor has already created.
    F_Config_Boleto = CreateForm<TF_Config_Boleto>(this);
}

void TF_TipoCodBar::FormDestroy(QObject* Sender)
{
    // The dialog is freed before the base teardown, while the data source that its controls use
    // still exists.
    if (F_Config_Boleto)
        F_Config_Boleto->Free();
    F_Config_Boleto = nullptr;
    TF_DetailGrid2::FormDestroy(Sender);
}

void TF_TipoCodBar::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // The fields are reloaded at each show, because the query otherwise keeps the rows of the
    // layout it was last opened for.
    AbreCampos();
    if (!Q_Config_Boleto->IsEmpty())
        G_Config_Boleto->FullExpand();
}

void TF_TipoCodBar::AbreCampos()
{
    // A new parameter value takes effect only when the query is opened again. Without a MainTable
    // the id is null, and since an SQL comparison with null matches no row, the list comes up
    // empty.
    Q_Config_Boleto->Close();
    Q_Config_Boleto->ParamByName(QStringLiteral("id_tipo_codbar"))
        .SetValue(MainTable ? MainTable->FieldByName(QStringLiteral("id_tipo_codbar"))->Value() : Variant());
    Q_Config_Boleto->Open();
}

void TF_TipoCodBar::Novo()
{
    TF_DetailGrid2::Novo();
    // The id is set as soon as the layout is created, because fields added later copy it from this
    // row.
    MainTable->FieldByName(QStringLiteral("id_tipo_codbar"))
        ->SetAsInteger(qint64(ProximoSequencial(QStringLiteral("zorva_fin.sq_tipo_codbar"))));
    // The default check in BeforePost and the insertion of fields both read the bank code from
    // this row, so it is taken from the bank being edited.
    if (F_Banco_Detalhe && F_Banco_Detalhe->MainTable)
        MainTable->FieldByName(QStringLiteral("codigo_banco"))
            ->SetValue(F_Banco_Detalhe->MainTable->FieldByName(QStringLiteral("codigo_banco"))->Value());
    MainTable->FieldByName(QStringLiteral("codigo_barra_padrao"))->SetAsInteger(0);
}

void TF_TipoCodBar::Grava()
{
    try {
        TF_DetailGrid2::Grava();
    } catch (const EDatabaseError& e) {
        // Another session marked its default between the check and the save.
        if (e.SqlState() == u"23505" && e.Message().contains(QLatin1String(IndiceTipoCodBarPadrao)))
            recusaPadrao();
        throw;
    }
}

void TF_TipoCodBar::Q_TipoCodBarBeforePost(TDataSet* DataSet)
{
    // Whatever is not 1, null included, counts as not default. It skips the check and is stored as
    // 0 at the end, so the column holds only 0 or 1 after this handler.
    const bool padrao = DataSet->FieldByName(QStringLiteral("codigo_barra_padrao"))->AsInteger() == 1;
    if (padrao && ExisteTipoCodBarPadrao(DataSet->FieldByName(QStringLiteral("codigo_banco"))->Value(),
                                         DataSet->FieldByName(QStringLiteral("id_tipo_codbar"))->Value()))
        recusaPadrao();
    DataSet->FieldByName(QStringLiteral("codigo_barra_padrao"))->SetAsInteger(padrao ? 1 : 0);
}

void TF_TipoCodBar::Q_Config_BoletoAfterInsert(TDataSet* DataSet)
{
    DataSet->FieldByName(QStringLiteral("sequencial_config_boleto"))
        ->SetAsInteger(qint64(ProximoSequencial(QStringLiteral("zorva_fin.sq_config_boleto"))));
    // Both keys come from the layout's current row, so MainTable must stand on the layout that
    // owns the new field.
    const Variant id = MainTable->FieldByName(QStringLiteral("id_tipo_codbar"))->Value();
    DataSet->FieldByName(QStringLiteral("id_tipo_codbar"))->SetValue(id);
    DataSet->FieldByName(QStringLiteral("codigo_banco"))->SetValue(MainTable->FieldByName(QStringLiteral("codigo_banco"))->Value());
    DataSet->FieldByName(QStringLiteral("tipo"))->SetAsInteger(0);
    // The proposal is worked out for the starting type, 0, and remembered so that BeforePost can
    // tell whether the row still carries it.
    ordemProposta_ = ProximaOrdemConfigBoleto(id, 0);
    DataSet->FieldByName(QStringLiteral("ordem"))->SetAsInteger(ordemProposta_);
}

void TF_TipoCodBar::Q_Config_BoletoBeforePost(TDataSet* DataSet)
{
    TField* nome = DataSet->FieldByName(QStringLiteral("nome_campo"));
    // ColunaModalidade returns an empty string for a name it does not accept. Otherwise its result
    // replaces what was typed, so the row stores the column's own spelling, and the comparison
    // with VALOR_DOCUMENTO below relies on that spelling.
    const QString coluna = ColunaModalidade(nome->AsString());
    if (coluna.isEmpty()) {
        MessageDlg(QStringLiteral("Nome de Campo Inválido!"), TMsgDlgType::Error, mbOK);
        Abort();
    }
    nome->SetAsString(coluna);
    const Variant id = DataSet->FieldByName(QStringLiteral("id_tipo_codbar"))->Value();
    const int tipo = int(DataSet->FieldByName(QStringLiteral("tipo"))->AsInteger());
    // The order proposed on insert counted TIPO 0; the row's own TIPO decides,
    // unless the user typed an order of his own.
    TField* ordem = DataSet->FieldByName(QStringLiteral("ordem"));
    // Say the next order is 5 for type 0 and 3 for type 1. A new row starts with 5; switched to
    // type 1 with the 5 left alone, it is posted with 3, while a typed 8 stays 8. An existing row
    // keeps its order even if its type changes.
    if (DataSet->State() == TDataSetState::Insert && ordem->AsInteger() == ordemProposta_)
        ordem->SetAsInteger(ProximaOrdemConfigBoleto(id, tipo));
    // The capture reads VALOR_DOCUMENTO as an amount: a second slice would be
    // joined to it as text and give a wrong value.
    if (coluna == u"VALOR_DOCUMENTO" &&
        ValorDocumentoJaInformado(id, tipo, DataSet->FieldByName(QStringLiteral("sequencial_config_boleto"))->Value())) {
        MessageDlg(QStringLiteral("Campo VALOR_DOCUMENTO já informado neste tipo de CodBar!"), TMsgDlgType::Error, mbOK);
        Abort();
    }
}

void TF_TipoCodBar::ChamaCadastroConfigBoleto(QObject* Sender)
{
    // Deletion skips the save, the reload and the repositioning that the other two buttons go
    // through. It leaves the layout in edit mode if it was only browsing.
    if (Sender == B_Exclui) {
        if (Q_Config_Boleto->IsEmpty())
            return;
        F_Config_Boleto->ExcluiRegistro(Q_Config_Boleto);
        if (MainTable->State() == TDataSetState::Browse)
            MainTable->Edit();
        return;
    }
    // A pending layout is saved before the dialog opens, since the fields carry its id. If the
    // save is refused, for example for a second default, the exception ends this handler and no
    // field is touched.
    if (MainTable->State() == TDataSetState::Insert || MainTable->State() == TDataSetState::Edit)
        Grava();
    // The save can leave the layout browsing, so it is put back in edit mode for the user to go on
    // with.
    if (MainTable->State() == TDataSetState::Browse)
        MainTable->Edit();
    // The key is remembered instead of the row position, because AbreCampos closes the query and
    // loads it again. It is read before the dialog runs, so after an addition the cursor returns
    // to the field that was current before.
    const Variant lembrado =
        Q_Config_Boleto->IsEmpty() ? Variant() : Q_Config_Boleto->FieldByName(QStringLiteral("sequencial_config_boleto"))->Value();
    if (Sender == B_Adiciona)
        F_Config_Boleto->NovoRegistro(Q_Config_Boleto);
    else if (!Q_Config_Boleto->IsEmpty())
        F_Config_Boleto->AlteraRegistro(Q_Config_Boleto);
    AbreCampos();
    // If the list was empty at the start there is no key to look for, and the cursor stays where
    // opening the query put it.
    if (!VarIsNull(lembrado))
        Q_Config_Boleto->Locate(QStringLiteral("sequencial_config_boleto"), lembrado);
}

/*
 * Edits one field of a bar-code layout directly in the dataset of the layout editor that owns the
 * form, so nothing is stored here. The column name can be typed, and is then checked when the edit
 * is left, or picked from a list and written straight to the row. The exit check only warns; the
 * layout editor repeats it in its BeforePost handler, where a bad name stops the post.
 */
#include "payment_methods/banco/U_Config_Boleto.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/ControlesCadastro.h"
#include "payment_methods/banco/RegrasBanco.h"
#include "payment_methods/banco/U_TipoCodBar.h"
#include "platform/ui/Dialogs.h"

TF_Config_Boleto::TF_Config_Boleto(QObject* owner) : TF_DetailGrid2(owner, QStringLiteral("F_Config_Boleto"))
{
    SetCaption(QStringLiteral("Detalhes Pagamento Eletrônico"));
    SetClientSize(470, 210);
    // The cast gives null for a missing owner or one of another class, and the controls below are
    // then bound to no data source.
    auto* tipo = dynamic_cast<TF_TipoCodBar*>(owner);
    DS_Config_Boleto = tipo ? tipo->DS_Config_Boleto : nullptr;

    Rotulo(this, "L_Ordem", "Ordem", 12, 44, 80);
    E_Ordem = CampoDe<TDBEdit>(this, "E_Ordem", DS_Config_Boleto, "ordem", 12, 62, 70);
    Rotulo(this, "L_Campo", "Campo", 90, 44, 120);
    E_Campo = CampoDe<TDBEdit>(this, "E_Campo", DS_Config_Boleto, "nome_campo", 90, 62, 250);
    E_Campo->SetUpperCase(true);
    E_Campo->OnExit = [this](QObject* s) { E_CampoExit(s); };
    E_Campo->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3) {
            Key = 0;
            PesquisaCampo();
        }
    };
    B_Pesquisa = Botao(this, "B_Pesquisa", "...", 342, 62, 24, 22, [this](QObject*) { PesquisaCampo(); });
    B_Pesquisa->SetHint(QStringLiteral("Pesquisa Proprietário"));
    Rotulo(this, "L_Descricao", "Descrição", 12, 92, 120);
    E_Descricao = CampoDe<TDBEdit>(this, "E_Descricao", DS_Config_Boleto, "descricao", 12, 110, 446);
    Rotulo(this, "L_Posicao", "Posição", 12, 140, 80);
    E_Posicao = CampoDe<TDBEdit>(this, "E_Posicao", DS_Config_Boleto, "posicao", 12, 158, 70);
    Rotulo(this, "L_Tamanho", "Tamanho", 90, 140, 80);
    E_Tamanho = CampoDe<TDBEdit>(this, "E_Tamanho", DS_Config_Boleto, "tamanho", 90, 158, 70);
    RG_Tipo = CampoDe<TDBRadioGroup>(this, "RG_Tipo", DS_Config_Boleto, "tipo", 180, 140, 278, 52);
    RG_Tipo->SetCaption(QStringLiteral(" Tipo "));
    RG_Tipo->SetItems({QStringLiteral("Código Barra"), QStringLiteral("Linha Digitável")});
    // Values pair with captions by position: 0 is Código Barra, 1 is Linha Digitável. Reordering
    // one list alone would swap the meaning of saved rows.
    RG_Tipo->SetValues({QStringLiteral("0"), QStringLiteral("1")});
    RG_Tipo->SetColumns(2);
    FirstTabField = E_Campo;
}

void TF_Config_Boleto::E_CampoExit(QObject*)
{
    if (!MainTable || MainTable->State() == TDataSetState::Browse)
        return;
    const QString nome = MainTable->FieldByName(QStringLiteral("nome_campo"))->AsString();
    if (nome.trimmed().isEmpty())
        return;
    // Only a column of the payment part is accepted, compared as a bound value.
    const QString coluna = ColunaModalidade(nome);
    // The message neither raises nor holds the focus, so the wrong name stays in the row until it
    // is corrected or the post is aborted.
    if (coluna.isEmpty()) {
        MessageDlg(QStringLiteral("Nome de Campo Inválido!"), TMsgDlgType::Error, mbOK);
        return;
    }
    // Only a new row whose description is still null takes the column name as its description;
    // text already typed is kept.
    TField* descricao = MainTable->FieldByName(QStringLiteral("descricao"));
    if (MainTable->State() == TDataSetState::Insert && descricao->IsNull())
        descricao->SetAsString(coluna);
}

void TF_Config_Boleto::PesquisaCampo()
{
    if (!MainTable)
        return;
    PesquisaGlobal()->Query->Close();
    PesquisaGlobal()->Query->DefineSQL("select column_name as \"Nome do Campo\""
                                       "  from zorva_fin.v_coluna_titulo_pagar_modalidade"
                                       " order by column_name /*PRG #3496*/");
    // ResultField counts the selected columns from 1. WordSearch is off because this SQL has no
    // :wordsearch parameter; both are set on each call since the search object keeps its settings.
    PesquisaGlobal()->ResultField = 1;
    PesquisaGlobal()->WordSearch = false;
    const Variant escolhido = PesquisaGlobal()->Open();
    if (VarIsNull(escolhido))
        return;
    // A dataset that is only browsing refuses field writes, while a row already being inserted or
    // edited keeps its state.
    if (MainTable->State() == TDataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("nome_campo"))->SetValue(escolhido);
}

/*
 * Edits one statement mapping of a bank: the text found on the statement, the credit and debit
 * histories it stands for, and how the text is matched. It works on the query owned by the bank
 * editor, which starts the add, change or delete. A history code is typed or picked with
 * PesquisaHistorico, and both ways end in HistoricoExit, which checks its type and fills in the
 * description. The query's BeforePost hook refuses a row without text.
 */
#include "payment_methods/banco/U_Banco_Detalhe_Extrato_Bancario.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ControlesCadastro.h"
#include "payment_methods/banco/U_Banco.h"
#include "payment_methods/banco/U_Banco_Detalhe.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

namespace {

// Holds what differs between the credit and the debit side, so that HistoricoExit and
// PesquisaHistorico can serve both: the code field, the description field and the message for a
// code of the wrong type.
struct LadoHistorico {
    const char* campo;
    const char* descricao;
    const char* mensagemTipo;
};

// The letter C gives the credit side and anything else gives the debit side, so callers should
// pass just C or D.
LadoHistorico lado(char tipo)
{
    if (tipo == 'C')
        return {"codigo_historico_bancario", "desc_hist_cre", "Histórico Bancário não é do tipo 'Crédito'."};
    return {"codigo_historico_bancario_deb", "desc_hist_deb", "Histórico Bancário não é do tipo 'Débito'."};
}

}  // namespace

TF_Banco_Detalhe_Extrato_Bancario::TF_Banco_Detalhe_Extrato_Bancario(QObject* owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Banco_Detalhe_Extrato_Bancario"))
{
    SetCaption(QStringLiteral("Banco Extrato Bancário"));
    SetClientSize(520, 250);
    auto* banco = dynamic_cast<TF_Banco_Detalhe*>(owner);
    DS_HistConcBanco = banco ? banco->DS_HistConcBanco : nullptr;
    // The check is hung on the owner's query, so it runs for a Post on that query wherever it is
    // started. This form must therefore outlive the posting of rows.
    if (banco)
        banco->Q_HistConcBanco->BeforePost = [this](TDataSet* d) { Q_HistConcBancoBeforePost(d); };

    Rotulo(this, "L_Descricao", "Descrição", 12, 44);
    E_Descricao = CampoDe<TDBEdit>(this, "E_Descricao", DS_HistConcBanco, "historico_correspondente", 12, 62, 496);
    E_Descricao->SetUpperCase(true);
    Rotulo(this, "L_Credito", "Histórico Bancário Crédito", 12, 92, 200);
    E_HistoricoCredito = CampoDe<TDBEdit>(this, "E_HistoricoCredito", DS_HistConcBanco, "codigo_historico_bancario", 12, 110, 90);
    B_PesquisaCredito = Botao(this, "B_PesquisaCredito", "...", 104, 110, 24, 22, [this](QObject*) { PesquisaHistorico('C'); });
    T_DescCredito = CampoDe<TDBText>(this, "T_DescCredito", DS_HistConcBanco, "desc_hist_cre", 136, 113, 372);
    Rotulo(this, "L_Debito", "Histórico Bancário Débito", 12, 140, 200);
    E_HistoricoDebito = CampoDe<TDBEdit>(this, "E_HistoricoDebito", DS_HistConcBanco, "codigo_historico_bancario_deb", 12, 158, 90);
    B_PesquisaDebito = Botao(this, "B_PesquisaDebito", "...", 104, 158, 24, 22, [this](QObject*) { PesquisaHistorico('D'); });
    T_DescDebito = CampoDe<TDBText>(this, "T_DescDebito", DS_HistConcBanco, "desc_hist_deb", 136, 161, 372);
    for (auto [edit, tipo] : {std::pair{E_HistoricoCredito, 'C'}, std::pair{E_HistoricoDebito, 'D'}}) {
        // Copied to a plain variable because a lambda could not capture a structured binding
        // before C++20.
        const char t = tipo;
        edit->OnExit = [this, t](QObject*) { HistoricoExit(t); };
        edit->OnKeyDown = [this, t](QObject*, int& Key, Qt::KeyboardModifiers) {
            // F3 opens the same search as the button beside the edit. Key is set to 0 first, so
            // the key press counts as used up.
            if (Key == Qt::Key_F3) {
                Key = 0;
                PesquisaHistorico(t);
            }
        };
    }
    C_AtualizaExtrato = CampoDe<TDBCheckBox>(this, "C_AtualizaExtrato", DS_HistConcBanco, "atualiza_extrato", 12, 196, 150);
    C_AtualizaExtrato->SetCaption(QStringLiteral("Atualiza Extrato"));
    C_AtualizaExtrato->SetValueChecked(QStringLiteral("1"));
    C_AtualizaExtrato->SetValueUnchecked(QStringLiteral("0"));
    RG_FormaBusca = CampoDe<TDBRadioGroup>(this, "RG_FormaBusca", DS_HistConcBanco, "forma_busca_hist_bancario", 200, 188, 308, 52);
    RG_FormaBusca->SetCaption(QStringLiteral("Forma Busca"));
    RG_FormaBusca->SetItems({QStringLiteral("Texto Exato"), QStringLiteral("Texto Iniciado Por")});
    // The values pair with the items by position: "Texto Exato" stores 0 and "Texto Iniciado Por"
    // stores 1. Changing the order of one list without the other would swap the meaning of stored
    // rows.
    RG_FormaBusca->SetValues({QStringLiteral("0"), QStringLiteral("1")});
    RG_FormaBusca->SetColumns(2);
    FirstTabField = E_Descricao;
}

void TF_Banco_Detalhe_Extrato_Bancario::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // Focus is requested only when the edit can take it, since asking a hidden or disabled control
    // for focus is an error in this kind of form.
    if (E_Descricao->CanFocus())
        E_Descricao->SetFocus();
}

void TF_Banco_Detalhe_Extrato_Bancario::B_NovoClick(QObject* Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    if (E_Descricao->CanFocus())
        E_Descricao->SetFocus();
}

void TF_Banco_Detalhe_Extrato_Bancario::Novo()
{
    // The defaults go in after the base method has begun the new record. The row gets its key from
    // the sequence, the code of the list's current bank, updating switched on, and exact text (0)
    // as the search form.
    TF_DetailGrid2::Novo();
    MainTable->FieldByName(QStringLiteral("id_histor_conciliacao_extrato"))
        ->SetAsInteger(qint64(ProximoSequencial(QStringLiteral("zorva_fin.sq_histor_conciliacao_extrato"))));
    if (F_Banco)
        MainTable->FieldByName(QStringLiteral("codigo_banco"))->SetValue(F_Banco->Q_Banco->FieldByName(QStringLiteral("codigo_banco"))->Value());
    MainTable->FieldByName(QStringLiteral("atualiza_extrato"))->SetAsInteger(1);
    MainTable->FieldByName(QStringLiteral("forma_busca_hist_bancario"))->SetAsInteger(0);
}

// Leaves quietly when nothing is being edited, so merely passing through the field changes
// nothing. An emptied code is valid and clears its description; a filled one must exist and be of
// the right type.
void TF_Banco_Detalhe_Extrato_Bancario::HistoricoExit(char Tipo)
{
    if (!MainTable || MainTable->State() == TDataSetState::Browse)
        return;
    const LadoHistorico l = lado(Tipo);
    TField* codigo = MainTable->FieldByName(QString::fromLatin1(l.campo));
    TField* descricao = MainTable->FieldByName(QString::fromLatin1(l.descricao));
    TDBEdit* edit = Tipo == 'C' ? E_HistoricoCredito : E_HistoricoDebito;
    if (codigo->IsNull()) {
        descricao->Clear();
        return;
    }
    // The left join keeps a history that has no movement kind, so such a code is reported as the
    // wrong type and not as missing.
    auto historico = BuscaRegistro("zorva_fin.historico_bancario hb left join zorva_fin.especie_movimento esp"
                                   " on esp.codigo_especie_movimento = hb.codigo_especie_movimento",
                                   "hb.descricao, esp.tipo", QStringLiteral("hb.codigo_historico_bancario"), "",
                                   codigo->Value());
    if (!historico) {
        MessageDlg(QStringLiteral("Histórico Bancário Inexistente."), TMsgDlgType::Information, mbOK);
        if (edit->CanFocus())
            edit->SetFocus();
        Abort();
    }
    // A code whose kind is D typed in the credit field, for example, shows the credit message,
    // puts the focus back and aborts, so the description is not filled in.
    if (historico->ParamByName(QStringLiteral("TIPO")).AsString() != QChar::fromLatin1(Tipo)) {
        MessageDlg(QString::fromUtf8(l.mensagemTipo), TMsgDlgType::Information, mbOK);
        if (edit->CanFocus())
            edit->SetFocus();
        Abort();
    }
    descricao->SetAsString(historico->ParamByName(QStringLiteral("DESCRICAO")).AsString());
}

void TF_Banco_Detalhe_Extrato_Bancario::PesquisaHistorico(char Tipo)
{
    if (!MainTable)
        return;
    PesquisaGlobal()->Query->Close();
    if (Tipo == 'C')
        PesquisaGlobal()->Query->DefineSQL(
            "select hb.descricao as \"Descrição\", hb.codigo_historico_bancario as \"Código\""
            "  from zorva_fin.historico_bancario hb"
            "  join zorva_fin.especie_movimento esp on esp.codigo_especie_movimento = hb.codigo_especie_movimento"
            " where hb.descricao like :WordSearch and esp.tipo = 'C' /*PRG #3467*/");
    else
        PesquisaGlobal()->Query->DefineSQL(
            "select hb.descricao as \"Descrição\", hb.codigo_historico_bancario as \"Código\""
            "  from zorva_fin.historico_bancario hb"
            "  join zorva_fin.especie_movimento esp on esp.codigo_especie_movimento = hb.codigo_especie_movimento"
            " where hb.descricao like :WordSearch and esp.tipo = 'D' /*PRG #3467*/");
    // Field 2 is the code, the second column of both selects, and that is the value Open hands
    // back.
    PesquisaGlobal()->ResultField = 2;
    PesquisaGlobal()->WordSearch = true;
    const Variant escolhido = PesquisaGlobal()->Open();
    if (VarIsNull(escolhido))
        return;
    // The edit must start before the field is set, and also before HistoricoExit, which does
    // nothing in Browse and would leave the old description beside the new code.
    if (MainTable->State() == TDataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QString::fromLatin1(lado(Tipo).campo))->SetValue(escolhido);
    HistoricoExit(Tipo);
}

void TF_Banco_Detalhe_Extrato_Bancario::Q_HistConcBancoBeforePost(TDataSet* DataSet)
{
    // The text is trimmed first, so one made of blanks counts as empty. Abort stops the Post and
    // leaves the row open for correction.
    if (DataSet->FieldByName(QStringLiteral("historico_correspondente"))->AsString().trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("Campo descrição precisa ser preenchido."), TMsgDlgType::Information, mbOK);
        Abort();
    }
}

/*
 * Supplies a record editor with its texts in Portuguese, Spanish and English and with its button
 * handlers, and leaves the record work to inherited steps such as entraExclusao, consulta and
 * gravaTransacao. A save click first runs the exit of the focused field, then stores the record,
 * and then either closes the form or starts a new record. The answer to a delete and the state of
 * the save and new controls go down as lambdas, so the inherited step decides when they run.
 */
#include "framework/C_DetailGrid5.h"

#include "framework/C_EntryGrid2.h"
#include "framework/ReescritaSql.h"
#include "platform/ui/Dialogs.h"

TF_DetailGrid5::TF_DetailGrid5(QObject* owner, const QString& name)
    : TEditorRegistro(owner, {name, QStringLiteral("F_DetailGrid5"), QStringLiteral("siLang_F_DetailGrid5"),
                              QStringLiteral("Gravar e inserir um registro"), QStringLiteral("Gravar e fechar a tela"),
                              QStringLiteral("Fechar a janela"), true, QKeySequence(Qt::Key_Return)})
{
    // The public pointer is a second name for the inherited siLang_, so texts added through either
    // are the same.
    siLang_F_DetailGrid5 = siLang_;
    siLang_->AddString(QStringLiteral("IDS_0"), QStringLiteral("Deseja excluir registro?"),
                       QStringLiteral("Desea borrar el registro?"), QStringLiteral("Do you delete record?"));
    siLang_->AddString(QStringLiteral("IDS_1"), QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                       QStringLiteral("Desea gravar el registro?"), QStringLiteral("Do you save record?"));
    siLang_->AddString(QStringLiteral("IDS_SEM_INCLUSAO"), MensagemSemPermissao(TAcaoRegistro::Inclusao),
                       QStringLiteral("Usuario sin permiso para incluir registros."),
                       QStringLiteral("User not allowed to insert records."));
    siLang_->AddString(QStringLiteral("IDS_SEM_ALTERACAO"), MensagemSemPermissao(TAcaoRegistro::Alteracao),
                       QStringLiteral("Usuario sin permiso para modificar registros."),
                       QStringLiteral("User not allowed to change records."));
    siLang_->AddString(QStringLiteral("IDS_SEM_EXCLUSAO"), MensagemSemPermissao(TAcaoRegistro::Exclusao),
                       QStringLiteral("Usuario sin permiso para borrar registros."),
                       QStringLiteral("User not allowed to delete records."));
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
}

QString TF_DetailGrid5::perguntaGravacao() const { return siLang_->GetText(QStringLiteral("IDS_1")); }

QString TF_DetailGrid5::semPermissao(TAcaoRegistro acao) const
{
    // Exclusao breaks out to the last return, which also gives the function a result for a value
    // outside the enumeration.
    switch (acao) {
    case TAcaoRegistro::Inclusao: return siLang_->GetText(QStringLiteral("IDS_SEM_INCLUSAO"));
    case TAcaoRegistro::Alteracao: return siLang_->GetText(QStringLiteral("IDS_SEM_ALTERACAO"));
    case TAcaoRegistro::Exclusao: break;
    }
    return siLang_->GetText(QStringLiteral("IDS_SEM_EXCLUSAO"));
}

void TF_DetailGrid5::FormCreate(QObject*)
{
    // Both start as callbacks that do nothing, so calling one before another is assigned has no
    // effect.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(QObject*)
{
    if (FirstTabField && FirstTabField->CanFocus())
        FirstTabField->SetFocus();
}

void TF_DetailGrid5::ExcluiRegistro(TQuery*& MTable, bool Pergunta, int Retorno)
{
    // With Pergunta false no dialog appears: Retorno mrYes confirms the delete, and any other
    // value makes the lambda return false.
    entraExclusao(MTable, [this, Pergunta, Retorno] {
        const int resposta =
            Pergunta ? MessageDlg(siLang_->GetText(QStringLiteral("IDS_0")), TMsgDlgType::Confirmation, mbYesNo) : Retorno;
        return resposta == mrYes;
    });
}

void TF_DetailGrid5::ConsultaRegistro(TQuery*& MTable)
{
    // Read before consulta runs, because the lambda puts these values back afterwards. Each button
    // takes the state of its menu item, not its own earlier one.
    const bool grava = Grava1->Enabled();
    const bool novo = Novo1->Enabled();
    consulta(MTable, [this, grava, novo] {
        B_Grava->SetEnabled(grava);
        Grava1->SetEnabled(grava);
        B_Novo->SetEnabled(novo);
        Novo1->SetEnabled(novo);
    });
}

void TF_DetailGrid5::Novo() { MainTable->Insert(); }
void TF_DetailGrid5::Grava() { gravaTransacao(); }
void TF_DetailGrid5::ExecutaOnExit() { executaOnExitDe(ActiveControl(), true); }

void TF_DetailGrid5::B_NovoClick(QObject*)
{
    // The field exit must come first, or the value still being typed could miss the save. The
    // permissions are read again before the insert, when the edited record is already stored.
    ExecutaOnExit();
    Grava();
    lePermissoes();
    exigeInclusao();
    Novo();
    repeteFormShow();
}

void TF_DetailGrid5::B_GravaClick(QObject*)
{
    ExecutaOnExit();
    Grava();
    Close();
}

void TF_DetailGrid5::FormClose(QObject*, TCloseAction& Action)
{
    // Only a record in edit or insert has a field exit worth running, and it runs before
    // perguntaAoFechar so that the question concerns the final values.
    if (MainTable && (MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert))
        ExecutaOnExit();
    perguntaAoFechar(Action);
}

void TF_DetailGrid5::CliqueTitulo(TGridColumn* Column) { ReordenaPorColuna(Column, SqlCliqueTituloDetalhe); }

/*
 * Supplies the steps that the editor base leaves open: inserting, saving and the save made on
 * closing. Button clicks and closing reach the save through gravaRegistro, which forwards to the
 * virtual Grava, so a descendant's override runs on each of these paths. Grava runs the focused
 * control's exit rule before the transaction, so that what the rule changes is saved too.
 */
#include "framework/C_DetailGrid2.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/Dialogs.h"

TF_DetailGrid2::TF_DetailGrid2(QObject* owner, const QString& name)
    : TEditorRegistro(owner, {name, QStringLiteral("F_DetailGrid2"), QStringLiteral("siLang_F_DetailGrid2"),
                              QStringLiteral("Grava e insere um novo registro"), QStringLiteral("Grava e fecha a tela"),
                              QStringLiteral("Fechar a tela"), false, QKeySequence(Qt::ALT | Qt::Key_Return)})
{
    siLang_F_DetailGrid2 = siLang_;
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
}

void TF_DetailGrid2::FormCreate(QObject*)
{
    // Do-nothing defaults; handlers assigned before FormCreate runs are replaced here.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::FormShow(QObject*)
{
    try {
        if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus())
            FirstTabField->SetFocus();
    } catch (...) {
    }
}

void TF_DetailGrid2::ExcluiRegistro(TQuery*& MTable)
{
    // The question goes in as a callback, so entraExclusao decides when to ask it; an answer other
    // than Yes gives false.
    entraExclusao(MTable, [] {
        return MessageDlg(QStringLiteral("Deseja excluir registro?"), TMsgDlgType::Confirmation, mbYesNo) == mrYes;
    });
}

void TF_DetailGrid2::ConsultaRegistro(TQuery*& MTable)
{
    consulta(MTable, [this] {
        B_Grava->SetEnabled(true);
        B_Novo->SetEnabled(true);
        Grava1->SetEnabled(true);
        Novo1->SetEnabled(true);
    });
}

void TF_DetailGrid2::Novo() { MainTable->Insert(); }

void TF_DetailGrid2::Grava()
{
    ExecutaOnExit();
    gravaTransacao();
}

void TF_DetailGrid2::ExecutaOnExit() { executaOnExitDe(ActiveControl(), false); }

void TF_DetailGrid2::B_NovoClick(QObject*)
{
    // If the save throws, no new row is begun; once it succeeds, the record stays stored whatever
    // the rights check decides.
    gravaRegistro();
    lePermissoes();
    exigeInclusao();
    Novo();
    repeteFormShow();
}

void TF_DetailGrid2::B_GravaClick(QObject*)
{
    gravaRegistro();
    Close();
}

void TF_DetailGrid2::gravaAoFechar()
{
    // A TDBEdit is skipped because Grava runs its exit rule, which DoExit would run a second time.
    if (TControl* ativo = ActiveControl(); ativo && !IsKindOf<TDBEdit>(ativo))
        ativo->DoExit();
    gravaRegistro();
}

void TF_DetailGrid2::FormClose(QObject*, TCloseAction& Action) { perguntaAoFechar(Action); }

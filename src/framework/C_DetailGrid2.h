#pragma once
// Base of the record editors. A list form hands the editor its own
// cached-updates query; the editor inserts or edits the current row, saves it
// in a unit of work of its own, asks before discarding changes and turns
// read-only when the user may not change data (see EditorRegistro.h for the
// rules every editor keeps).
//
// A descendant places its data-aware controls on the form, sets FirstTabField,
// calls the base handlers first from its own, and may override Novo and Grava
// (an overriding Grava calls the inherited one at its end). Read-only mode
// locks every control but B_Sair on activation; a descendant that wants a
// control usable there enables it in its own FormActivate after the base.
#include "framework/EditorRegistro.h"

class TF_DetailGrid2 : public TEditorRegistro {
public:
    explicit TF_DetailGrid2(QObject* owner = nullptr, const QString& name = QStringLiteral("F_DetailGrid2"));

    TsiLang* siLang_F_DetailGrid2;

    // Deletes the current row after confirmation (refused without the delete right).
    void ExcluiRegistro(TQuery*& MTable);
    // Shows the current row, read-only, without the save buttons.
    void ConsultaRegistro(TQuery*& MTable);

    virtual void Novo();
    virtual void Grava();
    void ExecutaOnExit();

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    virtual void B_NovoClick(QObject* Sender);
    virtual void B_GravaClick(QObject* Sender);

protected:
    void novoRegistro() override { Novo(); }
    void gravaRegistro() override { Grava(); }
    // What leaving the focused control runs (a data-aware edit's own rule runs
    // with Grava), then the save, so that "Sim" stores what Tab and Grava store.
    void gravaAoFechar() override;
    void executaOnExit() override { ExecutaOnExit(); }
    QString perguntaGravacao() const override { return QStringLiteral("Dados alterados. Deseja gravar o registro?"); }
};

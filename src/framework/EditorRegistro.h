#pragma once
// What the two record-editor bases (TF_DetailGrid2, TF_DetailGrid5) share:
// the frame, the caller's cached-updates query, the user's prohibitions, the
// save and delete in a unit of work of the editor's own, the read-only mode
// and the question about unsaved changes.
//
// Decisions the editors keep, whatever the caller or descendant does:
// - The editor commits only what it started: its save and delete run in a
//   TLocalTransaction, a transaction of its own or a savepoint inside the
//   host's, so the host's pending work is never committed or rolled back.
// - Rights are read again and checked where the action happens (new row, save,
//   delete), not only by disabling buttons; a refused action says why and
//   ends with the silent abort, changing nothing.
// - Read-only mode locks every data-entry control and button but the exit,
//   and gives each back its own state at the next entry.
// - A failed save leaves every pending change pending, to be written again; a
//   failed delete brings the deleted row back and leaves the other pending
//   changes alone.
// - A save never overwrites a row another session changed since it was read
//   (LinhaComoLida.h): it is refused with the typing kept on screen.
// - A value a field refuses traps no one: it is reported once, whatever was
//   clicked (another control, a tab, a tool-bar button, the window's close),
//   and the focus stays in the field.
#include "framework/BarraFerramentas.h"
#include "framework/Proibicoes.h"
#include "platform/db/Query.h"
#include "platform/lang/siLang.h"
#include "platform/ui/Menus.h"

#include <QColor>
#include <QPointer>
#include <functional>
#include <vector>

// One state that read-only mode saved, to give it back.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;
    bool Enabled = true;
    bool ReadOnly = false;
    // A locked edit shows the menu colour, as locked fields do elsewhere.
    QColor Color;
    // How the state was taken away (the form itself, a disabled control or
    // menu item, a read-only edit or grid).
    enum class Trava { Formulario, Desabilitado, SomenteLeitura } Modo = Trava::Desabilitado;
};

class TEditorRegistro : public TForm, public TBarraFerramentas {
public:
    TQuery* MainTable = nullptr;
    TControl* FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Called inside the save (False) or delete (True) unit of work.
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel;
    bool SaveObjectsNow = false;
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0;

    TSpeedButton* B_Novo;
    TSpeedButton* B_Grava;
    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Grava1;
    TMenuItem* N1;
    TMenuItem* Sair1;
    TPopupMenu* PopupMenu2;
    TMenuItem* Adiciona1;
    TMenuItem* Modifica1;
    TMenuItem* Exclui1;

    // Edits a new row of MTable modally (refused without the insert right).
    void NovoRegistro(TQuery*& MTable);
    // Edits the current row of MTable modally, read-only without the update right.
    void AlteraRegistro(TQuery*& MTable);
    // Puts MainTable into edit state.
    void Altera();
    // Cancels the cached updates of MainTable.
    void Cancela();

    void FormActivate(QObject* Sender) override;
    // Closing leaves the field that has the focus first: a value it refuses is
    // reported once and the editor stays open with the focus in that field.
    void FormCloseQuery(QObject* Sender, bool& CanClose) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    virtual void B_SairClick(QObject* Sender);
    void Novo1Click(QObject* Sender) { B_Novo->Click(); }
    void Grava1Click(QObject* Sender) { B_Grava->Click(); }
    void Sair1Click(QObject* Sender) { B_Sair->Click(); }

protected:
    struct Textos {
        QString nomeForm, caption, siLang;
        QString dicaNovo, dicaGrava, dicaSair;
        bool separadores;
        QKeySequence atalhoModifica;
    };
    TEditorRegistro(QObject* owner, const Textos& textos);
    TsiLang* siLang_;

    // The operations the two bases expose under their own rules.
    virtual void novoRegistro() = 0;
    virtual void gravaRegistro() = 0;
    // The close question's "Sim": the save the Grava button makes (by
    // default gravaRegistro); a base whose button leaves the focused control
    // first does so here too.
    virtual void gravaAoFechar() { gravaRegistro(); }
    virtual void executaOnExit() = 0;
    virtual QString perguntaGravacao() const = 0;
    virtual QString semPermissao(TAcaoRegistro acao) const;

    void lePermissoes();
    void restauraEstados();
    // Refuses a new row when the user may not insert.
    void exigeInclusao();
    // Refuses a save (or the delete of the current row) of Tabela when it would
    // write a kind of change the user may not make; the rights are read again.
    void exigeDireitosDaGravacao(TQuery* Tabela, bool exclusao);
    // The delete of the current row (confirma answers whether to go on).
    void entraExclusao(TQuery*& MTable, const std::function<bool()>& confirma);
    // The save or delete steps in one unit of work; on failure the work is
    // rolled back, the changes are left to be written again and desfaz runs.
    void unidadeDeTrabalho(const std::function<void()>& passos, const std::function<void()>& desfaz);
    // Shows the editor modally; a row still being edited afterwards is cancelled.
    void mostra();
    // The save: rights, post, apply, OnCommit and commit in one unit of work.
    void gravaTransacao();
    // Whether closing must ask about unsaved changes the user may save.
    bool temAlteracaoPermitida() const;
    // The close question: Yes saves, No cancels, Cancel keeps the form open.
    void perguntaAoFechar(TCloseAction& Action);
    void executaOnExitDe(TControl* ativo, bool qualquerControle);
    // Runs the show handler again, unless read-only mode took it away.
    void repeteFormShow();
    void consulta(TQuery*& MTable, const std::function<void()>& devolveBotoes);

private:
    void travaSomenteLeitura();
    bool consultando_ = false;
    bool onShowRetirado_ = false;
};

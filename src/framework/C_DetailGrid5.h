#pragma once
// The translated record-editor base: the contract of TF_DetailGrid2 with its
// questions in the active language, Novo and Grava that descendants cannot
// replace, a delete the caller may confirm itself, and a re-sort of the
// editor's query by a grid column title.
#include "framework/EditorRegistro.h"

class TGridColumn;

class TF_DetailGrid5 : public TEditorRegistro {
public:
    explicit TF_DetailGrid5(QObject* owner = nullptr, const QString& name = QStringLiteral("F_DetailGrid5"));

    TsiLang* siLang_F_DetailGrid5;

    // Pergunta: ask "IDS_0"; otherwise Retorno is the answer. Deletes only on Yes (mrYes).
    void ExcluiRegistro(TQuery*& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(TQuery*& MTable);

    void Novo();
    void Grava();
    void ExecutaOnExit();
    // Re-sorts the query behind the column's grid by it (ascending).
    void CliqueTitulo(TGridColumn* Column);

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    virtual void B_NovoClick(QObject* Sender);
    virtual void B_GravaClick(QObject* Sender);

protected:
    void novoRegistro() final { Novo(); }
    void gravaRegistro() final { Grava(); }
    void executaOnExit() final { ExecutaOnExit(); }
    QString perguntaGravacao() const final;
    QString semPermissao(TAcaoRegistro acao) const final;
};

#pragma once
// Lookup over a statement handed to Open, with an optional first ordering:
// operators "Iniciado" first, a ROWID column hidden, the search button on the
// tool bar (enabled while the search box has text), and a search that finds
// exactly one row closes the dialog with it.
#include "framework/C_PesquisaColunas.h"

class TF_PesquisaGlobal5 : public TF_PesquisaColunas {
public:
    explicit TF_PesquisaGlobal5(QObject* owner = nullptr);

    TToolButton* ToolButton1;
    TSpeedButton* B_Localiza;
    TToolBar* ToolBar2;

    // Valores are bound to the parameters SQL names.
    Variant Open(SqlText SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const QString& OrderField, const NamedValues& Valores = {});

    void FormShow(QObject* Sender) override;
    void Pesquisar1Click(QObject* Sender) override { B_Localiza->Click(); }
    virtual void B_LocalizaClick(QObject* Sender);
    virtual void Word_SearchChange(QObject* Sender);
    virtual void QueryAfterOpen(TDataSet* DataSet);
    virtual void B_SairClick(QObject* Sender) { Close(); }
    virtual void B_SairClick2(QObject* Sender) { Close(); }

protected:
    TSpeedButton* botaoPesquisa() const override { return B_Localiza; }
    void estiloAplicado(pgStyle style) override;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

// The shared lookup, made on first use where the library was not started
// (the host's own copy of these forms).
TF_PesquisaGlobal5* PesquisaGlobal5();

// The one-row rule of the searches of dialogs 5: one row accepts it at once,
// more go back to the first.
void RegraUmaLinha(TDataSet* query, TSpeedButton* ok);

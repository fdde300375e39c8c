#pragma once
// Lookup over a query the caller writes: the caller sets Query's statement with
// Query->DefineSQL (with a parameter WordSearch, any letter case, when
// WordSearch is set), ResultField and WordSearch, then calls Open.
#include "framework/C_PesquisaBase.h"
#include "platform/ui/Grids.h"

class TF_PesquisaGlobal : public TF_PesquisaBase {
public:
    explicit TF_PesquisaGlobal(QObject* owner = nullptr);

    TButton* B_Pesquisa;
    TLabel* Label1;
    TEdit* Word_Search;
    TRadioButton* RadioButton1;  // "Conteúdo"
    TRadioButton* RadioButton2;  // "Iniciado por"
    TRadioButton* RadioButton3;  // "Finalizado por"
    TDBGrid* DBGrid1;
    TMenuItem* Pesquisar2;

    // The ResultField column of the chosen row; Null when cancelled.
    Variant Open();
    // A 1-based column of the row the last accepted Open chose.
    Variant GetResults(int index) const;

    void FormShow(QObject* Sender) override;
    void Pesquisar1Click(QObject* Sender) override { B_Pesquisa->Click(); }
    virtual void B_PesquisaClick(QObject* Sender);
    virtual void Pesquisar2Click(QObject* Sender);
    virtual void DBGrid1TitleClick(TGridColumn* Column);

private:
    void ligaParametro();
    std::vector<Variant> Results;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

// The shared lookup, made on first use where the library was not started
// (the host's own copy of these forms).
TF_PesquisaGlobal* PesquisaGlobal();

#pragma once
// Lookup over a statement handed to Open: the column, operator ("Contendo"
// first) and case are chosen in the search panel.
#include "framework/C_PesquisaColunas.h"

class TF_PesquisaGlobal2 : public TF_PesquisaColunas {
public:
    explicit TF_PesquisaGlobal2(QObject* owner = nullptr);

    TSpeedButton* B_Pesquisa;

    // The ResultField column (1-based) of the chosen row; Null when cancelled.
    // Valores are bound to the parameters SQL names.
    Variant Open(SqlText SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const NamedValues& Valores = {});

    void FormShow(QObject* Sender) override;
    void Pesquisar1Click(QObject* Sender) override { B_Pesquisa->Click(); }
    virtual void B_PesquisaClick(QObject* Sender) { pesquisa(); }
    virtual void DBGrid1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    virtual void Word_SearchChange(QObject* Sender);

protected:
    TSpeedButton* botaoPesquisa() const override { return B_Pesquisa; }
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

#pragma once
// Statement mapping of a bank: a text of the bank's statement and the bank
// histories its credits and debits take, each checked against its movement kind.
#include "framework/C_DetailGrid2.h"
#include "platform/ui/DBControls.h"

class TF_Banco_Detalhe_Extrato_Bancario : public TF_DetailGrid2 {
public:
    explicit TF_Banco_Detalhe_Extrato_Bancario(QObject* owner = nullptr);

    TDataSource* DS_HistConcBanco;
    TDBEdit *E_Descricao, *E_HistoricoCredito, *E_HistoricoDebito;
    TDBText *T_DescCredito, *T_DescDebito;
    TSpeedButton *B_PesquisaCredito, *B_PesquisaDebito;
    TDBCheckBox* C_AtualizaExtrato;
    TDBRadioGroup* RG_FormaBusca;

    void FormShow(QObject* Sender) override;
    void B_NovoClick(QObject* Sender) override;
    void Novo() override;
    // The exit check of a history edit: 'C' for credits, 'D' for debits.
    void HistoricoExit(char Tipo);
    void PesquisaHistorico(char Tipo);

    void Q_HistConcBancoBeforePost(TDataSet* DataSet);
};

#pragma once
// A bar-code layout of a bank and its fields, grouped by the code they cut
// (bar code or typed line). The layout's rules: one default per bank (the
// database's unique index decides between sessions), the order a new field
// takes in its layout and TIPO, the columns a field may fill, and
// VALOR_DOCUMENTO at most once per layout and TIPO.
#include "framework/C_DetailGrid2.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/GroupedGrid.h"

class TF_Config_Boleto;

class TF_TipoCodBar : public TF_DetailGrid2 {
public:
    explicit TF_TipoCodBar(QObject* owner = nullptr);
    ~TF_TipoCodBar() override;

    TDataSource* DS_TipoCodBar;  // the bank editor's
    TDBEdit* E_Codigo;
    TDBEdit* E_Descricao;
    TDBCheckBox* C_Padrao;
    TQuery* Q_Config_Boleto;
    TUpdateSQL* U_Config_Boleto;
    TDataSource* DS_Config_Boleto;
    TGroupedDBGrid* G_Config_Boleto;
    TSpeedButton *B_Adiciona, *B_Modifica, *B_Exclui;
    TF_Config_Boleto* F_Config_Boleto = nullptr;

    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void Novo() override;
    void Grava() override;
    void ChamaCadastroConfigBoleto(QObject* Sender);

    void Q_TipoCodBarBeforePost(TDataSet* DataSet);
    void Q_Config_BoletoAfterInsert(TDataSet* DataSet);
    void Q_Config_BoletoBeforePost(TDataSet* DataSet);
    // Reopens the field grid for the current layout.
    void AbreCampos();

private:
    int ordemProposta_ = 0;
};

extern TF_TipoCodBar* F_TipoCodBar;

#pragma once
// The bank editor: identity and payment-file settings of the list's current
// bank, and its sub-tabs: cheque layout, bar-code layouts, statement mappings
// and financial products. Every sub-tab action that writes rows referring to
// the bank saves the bank first, so the bank exists before them.
#include "framework/C_DetailGrid2.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Grids.h"

class TF_Banco;
class TF_TipoCodBar;
class TF_Banco_Detalhe_Extrato_Bancario;

class TF_Banco_Detalhe : public TF_DetailGrid2 {
public:
    explicit TF_Banco_Detalhe(QObject* owner = nullptr);
    ~TF_Banco_Detalhe() override;

    TDataSource* DS_Banco;  // the list's
    TDBEdit *E_Codigo, *E_Nome, *E_HomePage, *E_Remessa, *E_Retorno, *E_ISPB, *E_Versao, *E_Densidade,
        *E_NumeroInicial;
    TDBCheckBox* C_Correspondente;
    TDBComboBox* CB_Leiaute;
    TPageControl* PageControl1;
    TTabSheet *TabCheque, *TabTipoCodBar, *TabExtrato, *TabProdutos;

    // Cheque tab.
    TPanel* P_Cheque;
    TSpeedButton *B_Valor, *B_Extenso, *B_Extenso2, *B_Nominal, *B_Data, *B_Ano, *B_Vencimento;
    TRxDBSpinEdit *E_QuantidadeCheques, *E_QuantidadeLinhas, *E_Largura;
    TDBEdit* E_DigitoImpressora;

    // Bar-code layouts tab.
    TQuery* Q_TipoCodBar;
    TUpdateSQL* U_TipoCodBar;
    TDataSource* DS_TipoCodBar;
    TDBGrid* G_TipoCodBar;
    TSpeedButton *bt_AdicionaTpCodBar, *bt_ModificaTpCodBar, *bt_ExcluirTpCodBar, *b_copiaTpCodBar;
    TPopupMenu* PM_TipoCodBar;

    // Statement mappings tab.
    TQuery* Q_HistConcBanco;
    TUpdateSQL* U_HistConcBanco;
    TDataSource* DS_HistConcBanco;
    TDBGrid* G_HistConcBanco;
    TSpeedButton *b_adiciona, *b_modifica, *b_exclui;
    TPopupMenu* PM_HistConcBanco;

    // Financial products tab.
    TQuery* Q_ProdutoFinanceiro;
    TUpdateSQL* U_ProdutoFinanceiro;
    TDataSource* DS_ProdutoFinanceiro;
    TDBGrid* G_ProdutoFinanceiro;
    TSpeedButton *b_adicionaProduto, *b_excluiProduto;

    TF_TipoCodBar* F_TipoCodBar_ = nullptr;
    TF_Banco_Detalhe_Extrato_Bancario* F_Extrato = nullptr;

    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void FormShow(QObject* Sender) override;

    // Locks code, name and correspondent flag of a bank with a homologated
    // boleto account; a stored bank's code is always locked.
    void LiberaEdicaoBanco();
    void E_CodigoExit(QObject* Sender);

    void ChequeClick(QObject* Sender);
    void TipoCodBarClick(QObject* Sender);
    void ExcluiTipoCodBarClick(QObject* Sender);
    void CopiaTipoCodBarClick(QObject* Sender);
    void HistConcBancoClick(QObject* Sender);
    void AdicionaProdutoClick(QObject* Sender);
    void ExcluiProdutoClick(QObject* Sender);

    // Saves the bank when it is being inserted or edited, and leaves it in edit.
    void GravaBancoAntes();
    // The sub-tabs' queries for the current bank.
    void AbreSubConsultas();

private:
    void montaCheque(QWidget* tab);
    void montaTipoCodBar(QWidget* tab);
    void montaExtrato(QWidget* tab);
    void montaProdutos(QWidget* tab);
    void aplicaProdutos();
    QString codigoVerificado_;
};

extern TF_Banco_Detalhe* F_Banco_Detalhe;

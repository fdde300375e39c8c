#pragma once
// "Adicionar Cheques": the account's cheque movements not in the work list's
// pending rows, not yet numbered or numbered in a period, to add to the list
// (a printed one comes back to be printed, and numbered, again).
#include "framework/C_Form.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Grids.h"

class TF_Impressao_Cheque_Drumeta;

class TF_Impressao_Cheque_Adiciona_Drumeta : public TF_Single_Form {
public:
    explicit TF_Impressao_Cheque_Adiciona_Drumeta(TF_Impressao_Cheque_Drumeta* owner);

    TRadioGroup* RG_Tipo;  // "Não Impressos", "Impressos"
    TDateEdit* E_DataInicial;
    TDateEdit* E_DataFinal;
    TSpeedButton* b_executa;
    TSpeedButton* B_Cancela;
    TQuery* Q_Movimentos;
    TDataSource* DS_Movimentos;
    TDBGrid* DBGrid1;

    void RG_TipoClick(QObject* Sender);
    void b_executaClick(QObject* Sender);
    // "&OK": adds the chosen movement; the dialog stays open.
    void B_SairClick(QObject* Sender) override;
    void Sair1Click(QObject* Sender) override;

private:
    TF_Impressao_Cheque_Drumeta* cheques_;
};

#pragma once
// "Modificar Cheque": the payee of a work row (its number and value shown).
#include "framework/C_Detail_Grid.h"
#include "platform/ui/DBControls.h"

class TF_Impressao_Cheque_Modifica_Drumeta : public TF_Detail_Grid {
public:
    explicit TF_Impressao_Cheque_Modifica_Drumeta(QObject* owner = nullptr);

    TDataSource* DS_Work_Cheque;
    TDBEdit* E_Documento;
    TDBEdit* E_Nominal;
    // The amount, shown as everywhere else ("###,###,##0.00"); it cannot change.
    TEdit* E_Valor;

    void FormShow(QObject* Sender) override;
};

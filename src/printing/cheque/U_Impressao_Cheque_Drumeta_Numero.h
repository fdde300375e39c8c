#pragma once
// "Informe o número da cópia cheque...": the number of the first text copy.
#include "framework/C_Filter.h"
#include "platform/ui/Controls.h"

class TF_Impressao_Cheque_Drumeta_Numero : public TFilter {
public:
    explicit TF_Impressao_Cheque_Drumeta_Numero(QObject* owner = nullptr);
    TSpinEdit* E_Copia;
    void B_OKClick(QObject* Sender) override;
};

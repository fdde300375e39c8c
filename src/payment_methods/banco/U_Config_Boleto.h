#pragma once
// One field of a bar-code layout: where it lies in the bar code or typed line
// and which payment-part column receives it. The column is chosen from the
// payment part's own columns (F3 or the search button) and checked on leaving.
#include "framework/C_DetailGrid2.h"
#include "platform/ui/DBControls.h"

class TF_Config_Boleto : public TF_DetailGrid2 {
public:
    explicit TF_Config_Boleto(QObject* owner = nullptr);

    TDataSource* DS_Config_Boleto;  // the layout editor's
    TDBEdit *E_Ordem, *E_Campo, *E_Descricao, *E_Posicao, *E_Tamanho;
    TSpeedButton* B_Pesquisa;
    TDBRadioGroup* RG_Tipo;

    void E_CampoExit(QObject* Sender);
    void PesquisaCampo();
};

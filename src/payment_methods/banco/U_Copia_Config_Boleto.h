#pragma once
// Copies a bar-code layout with its fields to another bank.
#include "framework/C_Filter.h"
#include "platform/ui/Controls.h"

class TF_Copia_Config_Boleto : public TFilter {
public:
    explicit TF_Copia_Config_Boleto(QObject* owner = nullptr);

    double codigoBancoOrigem = 0;
    double idTipoCodBarOrigem = 0;

    TLabel *L_Origem, *L_TipoCodBar, *L_NomeDestino;
    TEdit* E_Destino;
    TSpeedButton* B_Pesquisa;

    // The two source texts ("code - name", "id - description").
    void MostraOrigem(const QString& Banco, const QString& TipoCodBar);
    void B_OKClick(QObject* Sender) override;
    void E_DestinoExit(QObject* Sender);
    void PesquisaBanco();
};

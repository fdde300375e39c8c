#pragma once
// "Impressão de Recibos": the receipts of the cheques selected in the cheque
// form, previewed or printed.
#include "framework/C_Print_Form.h"

class TF_Impressao_Cheque_Drumeta;

class TF_Relatorio_Recibo : public TF_Print_Form {
public:
    explicit TF_Relatorio_Recibo(QObject* owner = nullptr);

    TF_Impressao_Cheque_Drumeta* Cheques = nullptr;

    void FormShow(QObject* Sender) override;
    // Both buttons: the printer dialog, then (printing) once more, then the report.
    void Imprime(QObject* Sender);
};

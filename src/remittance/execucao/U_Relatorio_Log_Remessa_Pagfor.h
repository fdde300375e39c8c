#pragma once
// The remittance inconsistency report: this session's log rows with the number
// of each row's title and the name of that title's supplier, under the batch's
// company, number and payment date.
#include "framework/U_Relatorio_Default.h"

class TQuery;

class TF_Relatorio_Log_Remessa_Pagfor : public TF_Relatorio_Default {
public:
    // Its query reads on the log's own connection (ConexaoLogRemessa).
    explicit TF_Relatorio_Log_Remessa_Pagfor(QObject* owner = nullptr);
    ~TF_Relatorio_Log_Remessa_Pagfor() override;

    TQRLabel* QRLabel2;   // "Empresa: ..."
    TQRLabel* QRLabel11;  // "Número Pagamento: ..."
    TQRLabel* QRLabel3;   // "Data Pagamento: ..."
    TQRShape* QRShape3;
    TQRBand* ColumnHeaderBand1;
    TQRBand* DetailBand1;
    TQuery* Q_Relatorio;
};

#pragma once
// The later twin of the list frame: prints when empty, titled "Visualização",
// the logo loaded before the report and before its header band prints.
#include "framework/U_Relatorio_Default.h"

class TF_Relatorio_Default5 : public TQuickRep {
public:
    explicit TF_Relatorio_Default5(QObject* owner = nullptr);

    TQRBand* QRBand2;
    TQRImage* QRImage1;
    TQRLabel* QRLabel1;
    TQRShape* QRShape2;
    TQRBand* QRBand4;
    TQRShape* ShapeRodape;
    TQRLabel* QRLabel4;
    TQRLabel* QRLabel5;
    TQRSysData* QRSysData1;
    TQRLabel* QRLabel6;
    TQRSysData* QRSysData2;

    void QuickRepBeforePrint(TQuickRep* Sender, bool& PrintReport);
    void QRBand2BeforePrint(TQRBand* Sender, bool& PrintBand);
};

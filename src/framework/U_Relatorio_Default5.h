#pragma once
// The later twin of the list frame: prints when empty, titled "Visualização",
// the logo loaded before the report and before its header band prints.
#include "framework/U_Relatorio_Default.h"

class TF_Relatorio_Default5 : public TRelatorioMoldura {
public:
    explicit TF_Relatorio_Default5(QObject* owner = nullptr);

    TQRShape* QRShape2;     // under the header
    TQRShape* ShapeRodape;  // over the footer

    void QuickRepBeforePrint(TQuickRep* Sender, bool& PrintReport);
    void QRBand2BeforePrint(TQRBand* Sender, bool& PrintBand);
};

/*
 * Builds the later version of the shared list frame and loads the logo from two hooks, the
 * report's and the header band's; the image's Tag makes the second call do nothing.
 */
#include "framework/U_Relatorio_Default5.h"

// Here QRShape2 is the line under the header, while in TF_Relatorio_Default the same name is the
// line over the footer.
TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* owner)
    : TRelatorioMoldura(TVersaoMoldura::Default5, owner), QRShape2(linhaCabecalho_), ShapeRodape(linhaRodape_)
{
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    BeforePrint = [this](TQuickRep* sender, bool& print) { QuickRepBeforePrint(sender, print); };
    QRBand2->BeforePrint = [this](TQRBand* sender, bool& print) { QRBand2BeforePrint(sender, print); };
}

void TF_Relatorio_Default5::QuickRepBeforePrint(TQuickRep*, bool&) { CarregaLogotipo(QRImage1); }

void TF_Relatorio_Default5::QRBand2BeforePrint(TQRBand*, bool&) { CarregaLogotipo(QRImage1); }

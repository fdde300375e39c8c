#include "framework/U_Relatorio_Default5.h"

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* owner) : TQuickRep(owner)
{
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    const TMolduraRelatorio m = MontaMolduraRelatorio(*this, TVersaoMoldura::Default5);
    QRBand2 = m.Cabecalho;
    QRImage1 = m.Logotipo;
    QRLabel1 = m.Titulo;
    QRShape2 = m.LinhaCabecalho;
    QRBand4 = m.Rodape;
    ShapeRodape = m.LinhaRodape;
    QRLabel4 = m.Sistema;
    QRLabel5 = m.Emissao;
    QRSysData1 = m.DataHora;
    QRLabel6 = m.Pagina;
    QRSysData2 = m.NumeroPagina;
    BeforePrint = [this](TQuickRep* sender, bool& print) { QuickRepBeforePrint(sender, print); };
    QRBand2->BeforePrint = [this](TQRBand* sender, bool& print) { QRBand2BeforePrint(sender, print); };
}

void TF_Relatorio_Default5::QuickRepBeforePrint(TQuickRep*, bool&) { CarregaLogotipo(QRImage1); }

void TF_Relatorio_Default5::QRBand2BeforePrint(TQRBand*, bool&) { CarregaLogotipo(QRImage1); }

/*
 * Lays out the page header and footer shared by two list frames and loads the company logo as
 * printing starts. The TRelatorioMoldura constructor builds the bands for either version;
 * TF_Relatorio_Default then gives the two lines its own names and hooks CarregaLogotipo to
 * BeforePrint, so building a report does not query the logo.
 */
#include "framework/U_Relatorio_Default.h"

#include "framework/U_Rotinas_Banco.h"

TRelatorioMoldura::TRelatorioMoldura(TVersaoMoldura versao, QObject* owner) : TQuickRep(owner)
{
    const bool v5 = versao == TVersaoMoldura::Default5;
    Font = QFont(QStringLiteral("Arial"), 10);
    PrintIfEmpty = v5;
    ReportTitle = v5 ? QStringLiteral("Visualização") : QString();
    PreviewMaximized = true;
    PreviewZoom = TQRZoom::FitToPage;

    QRBand2 = AddBand(TQRBandType::PageHeader);
    QRBand2->Height = 56;
    QRImage1 = QRBand2->AddImage(0, 0, 146, 47);
    QRImage1->Stretch = true;
    QRLabel1 = QRBand2->AddLabel(0, 8, QStringLiteral("Título do Relatório"));
    QRLabel1->AlignToBand = true;
    QRLabel1->Alignment = Qt::AlignRight;
    QRLabel1->Font = QFont(v5 ? QStringLiteral("Arial") : QStringLiteral("Tahoma"), 14);
    linhaCabecalho_ = QRBand2->AddShape(0, 49, QRBand2->Width(), 6, TQRShapeType::HorLine);

    QRBand4 = AddBand(TQRBandType::PageFooter);
    QRBand4->Height = v5 ? 33 : 34;
    linhaRodape_ = QRBand4->AddShape(0, 0, QRBand4->Width(), 5, TQRShapeType::HorLine);
    QRLabel4 = QRBand4->AddLabel(0, 12, v5 ? QStringLiteral(" ZORVA - Sistemas Corporativos")
                                           : QStringLiteral("ZORVA - Sistemas Corporativos"));
    QRLabel4->AlignToBand = v5;
    QRLabel5 = QRBand4->AddLabel(370, 12, QStringLiteral("Emissão:"));
    // The widths keep the footer fields apart: this label ends at 370 + 58 = 428 before the date
    // at 434, the date ends at 584 before the page label at 606, and that ends at 658 before the
    // number at 662.
    QRLabel5->Width = 58;
    QRSysData1 = QRBand4->AddSysData(434, 12, TQRSysDataType::DateTime);
    QRSysData1->Width = 150;
    QRLabel6 = QRBand4->AddLabel(606, 12, QStringLiteral("Página:"));
    QRLabel6->Width = 52;
    QRSysData2 = QRBand4->AddSysData(662, 12, TQRSysDataType::PageNumber);
    QRSysData2->Width = 48;
}

void CarregaLogotipo(TQRImage* imagem)
{
    if (!imagem || !imagem->Enabled || imagem->Tag != 0)
        return;
    // Marked before the load, so a missing or failed logo is not looked up again on later calls. A
    // disabled image returns earlier with Tag still 0, so it can load once it is enabled.
    imagem->Tag = 1;
    try {
        std::unique_ptr<QImage> logo = LogotipoEmpresa();
        imagem->Picture = logo ? *logo : QImage();
    } catch (...) {
        imagem->Picture = QImage();
    }
}

TF_Relatorio_Default::TF_Relatorio_Default(QObject* owner)
    : TRelatorioMoldura(TVersaoMoldura::Default, owner), QRShape1(linhaCabecalho_), QRShape2(linhaRodape_)
{
    setObjectName(QStringLiteral("F_Relatorio_Default"));
    BeforePrint = [this](TQuickRep* sender, bool& print) { F_Relatorio_DefaultBeforePrint(sender, print); };
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TQuickRep*, bool&) { CarregaLogotipo(QRImage1); }

#include "framework/U_Relatorio_Default.h"

#include "framework/U_Rotinas_Banco.h"

TMolduraRelatorio MontaMolduraRelatorio(TQuickRep& rep, TVersaoMoldura versao)
{
    const bool v5 = versao == TVersaoMoldura::Default5;
    rep.Page = TQRPage();
    rep.Options.FirstPageHeader = true;
    rep.Options.LastPageFooter = true;
    rep.Font = QFont(QStringLiteral("Arial"), 10);
    rep.PrintIfEmpty = v5;
    rep.ReportTitle = v5 ? QStringLiteral("Visualização") : QString();
    rep.PreviewMaximized = true;
    rep.PreviewZoom = TQRZoom::FitToPage;

    TMolduraRelatorio m{};
    m.Cabecalho = rep.AddBand(TQRBandType::PageHeader);
    m.Cabecalho->Height = 56;
    m.Logotipo = m.Cabecalho->AddImage(0, 0, 146, 47);
    m.Logotipo->Stretch = true;
    m.Titulo = m.Cabecalho->AddLabel(0, 8, QStringLiteral("Título do Relatório"));
    m.Titulo->AlignToBand = true;
    m.Titulo->Alignment = Qt::AlignRight;
    m.Titulo->Font = QFont(v5 ? QStringLiteral("Arial") : QStringLiteral("Tahoma"), 14);
    m.LinhaCabecalho = m.Cabecalho->AddShape(0, 49, m.Cabecalho->Width(), 6, TQRShapeType::HorLine);

    m.Rodape = rep.AddBand(TQRBandType::PageFooter);
    m.Rodape->Height = v5 ? 33 : 34;
    m.LinhaRodape = m.Rodape->AddShape(0, 0, m.Rodape->Width(), 5, TQRShapeType::HorLine);
    m.Sistema = m.Rodape->AddLabel(0, 12, v5 ? QStringLiteral(" ZORVA - Sistemas Corporativos")
                                             : QStringLiteral("ZORVA - Sistemas Corporativos"));
    m.Sistema->AlignToBand = v5;
    m.Emissao = m.Rodape->AddLabel(370, 12, QStringLiteral("Emissão:"));
    m.DataHora = m.Rodape->AddSysData(432, 12, TQRSysDataType::DateTime);
    m.Pagina = m.Rodape->AddLabel(606, 12, QStringLiteral("Página:"));
    m.NumeroPagina = m.Rodape->AddSysData(662, 12, TQRSysDataType::PageNumber);
    m.Emissao->Width = 58;
    m.DataHora->Width = 150;
    m.Pagina->Width = 52;
    m.NumeroPagina->Width = 48;
    return m;
}

void CarregaLogotipo(TQRImage* imagem)
{
    if (!imagem || !imagem->Enabled || imagem->Tag != 0)
        return;
    imagem->Tag = 1;
    try {
        std::unique_ptr<QImage> logo = LogotipoEmpresa();
        imagem->Picture = logo ? *logo : QImage();
    } catch (...) {
        imagem->Picture = QImage();
    }
}

TF_Relatorio_Default::TF_Relatorio_Default(QObject* owner) : TQuickRep(owner)
{
    setObjectName(QStringLiteral("F_Relatorio_Default"));
    const TMolduraRelatorio m = MontaMolduraRelatorio(*this, TVersaoMoldura::Default);
    QRBand2 = m.Cabecalho;
    QRImage1 = m.Logotipo;
    QRLabel1 = m.Titulo;
    QRShape1 = m.LinhaCabecalho;
    QRBand4 = m.Rodape;
    QRShape2 = m.LinhaRodape;
    QRLabel4 = m.Sistema;
    QRLabel5 = m.Emissao;
    QRSysData1 = m.DataHora;
    QRLabel6 = m.Pagina;
    QRSysData2 = m.NumeroPagina;
    BeforePrint = [this](TQuickRep* sender, bool& print) { F_Relatorio_DefaultBeforePrint(sender, print); };
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TQuickRep*, bool&) { CarregaLogotipo(QRImage1); }

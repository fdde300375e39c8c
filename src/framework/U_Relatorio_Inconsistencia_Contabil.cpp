/*
 * Lays out the printed list of accounting inconsistencies: a header with company and period,
 * column headings, a detail band over the data set it is given, and a footer with date and page.
 * One table of columns drives both the headings and the detail fields, which keeps them aligned.
 * The header texts are filled when printing begins, not when the report is built.
 */
#include "framework/U_Relatorio_Inconsistencia_Contabil.h"

namespace {

struct Coluna {
    const char* titulo;
    const char* campo;
    double left;
    // Left plus width must stay short of the next column's left: Empresa ends at 62 and Espécie
    // starts at 68; the description ends at 548 and Data starts at 552.
    double width;
};
// The description takes the rest of the line and wraps: it prints whole.
const Coluna kColunas[] = {
    {"Empresa", "CODIGO_EMPRESA", 0, 62},     {"Espécie", "ESPECIE", 68, 78},
    {"Documento", "DOCUMENTO", 150, 96},      {"Descrição", "DESCRICAO_ERRO", 250, 298},
    {"Data", "DATA", 552, 76},                {"Chave", "CHAVE", 632, 86},
};

}  // namespace

TRelatorioInconsistenciaContabil::TRelatorioInconsistenciaContabil(TDataSet* Dados, QObject* owner) : TQuickRep(owner)
{
    setObjectName(QStringLiteral("Relatorio"));
    ReportTitle = QStringLiteral("Relação Inconsistências Contabilização");
    Font = QFont(QStringLiteral("Arial"), 9);
    SetDataSet(Dados);
    QFont bold = Font;
    bold.setBold(true);

    Cabecalho = AddBand(TQRBandType::PageHeader);
    Cabecalho->Height = 78;
    Titulo = Cabecalho->AddLabel(0, 4, ReportTitle);
    Titulo->AlignToBand = true;
    Titulo->Alignment = Qt::AlignHCenter;
    Titulo->Font = QFont(QStringLiteral("Arial"), 13, QFont::Bold);
    Cabecalho->AddLabel(0, 36, QStringLiteral("Empresa:"))->Font = bold;
    LabelEmpresa = Cabecalho->AddLabel(70, 36, QString());
    Cabecalho->AddLabel(0, 54, QStringLiteral("Período:"))->Font = bold;
    LabelPeriodo = Cabecalho->AddLabel(70, 54, QString());
    Cabecalho->AddShape(0, 72, Cabecalho->Width(), 6, TQRShapeType::HorLine);

    Colunas = AddBand(TQRBandType::ColumnHeader);
    Colunas->Height = 22;
    Detalhe = AddBand(TQRBandType::Detail);
    Detalhe->Height = 17;
    for (const Coluna& c : kColunas) {
        Colunas->AddLabel(c.left, 2, QString::fromUtf8(c.titulo))->Font = bold;
        TQRDBText* t = Detalhe->AddDBText(c.left, 1, c.width, QString::fromLatin1(c.campo));
        // The view compares characters; == on two plain char pointers would compare addresses.
        if (QByteArrayView(c.campo) == "DESCRICAO_ERRO") {
            t->WordWrap = true;
            t->AutoStretch = true;
        }
    }
    Colunas->AddShape(0, 17, Colunas->Width(), 5, TQRShapeType::HorLine);

    Rodape = AddBand(TQRBandType::PageFooter);
    Rodape->Height = 28;
    Rodape->AddShape(0, 0, Rodape->Width(), 5, TQRShapeType::HorLine);
    Rodape->AddLabel(0, 8, QStringLiteral("Zorva - Sistemas Corporativos - RB"));
    Rodape->AddLabel(420, 8, QStringLiteral("Emissão:"));
    Rodape->AddSysData(478, 8, TQRSysDataType::Date);
    Rodape->AddLabel(620, 8, QStringLiteral("Pag.:"));
    Rodape->AddSysData(660, 8, TQRSysDataType::PageNumber);

    // The handler runs first because it may set the two texts that the labels then copy; without a
    // handler the labels show what the members already hold.
    BeforePrint = [this](TQuickRep*, bool&) {
        if (RelatorioBeforePrint)
            RelatorioBeforePrint(this);
        LabelEmpresa->Caption = sEmpresaContabil;
        LabelPeriodo->Caption = sPeriodoContabil;
    };
}

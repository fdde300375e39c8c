/*
 * Builds a printed list from one column table and fills it from a caller's data set. The
 * constructor fixes the bands, headings, row fields and totals; the filter labels stay blank until
 * Prepara gives them the search that produced the rows. Prepara also stamps the print time, so a
 * caller that wants another moment calls SetDataImpressao after it. The data set is handed over by
 * pointer and has to stay alive while the report prints.
 */
#include "payables/U_Relatorio_Titulo_Pagar.h"

#include "framework/U_Rotinas_Banco.h"

namespace {

// One report column: heading, field and horizontal place; valor marks an amount, which is aligned
// right and summed in the total band.
struct Coluna {
    const char* titulo;
    const char* campo;
    double esquerda;
    double largura;
    bool valor;
};
// Left edges and widths are set by hand so that columns do not overlap: Favorecido starts at 188
// and is 152 wide, ending at 340, two units before Emissão at 342. A wider column means moving
// those to its right.
const Coluna kColunas[] = {
    {"Emp.", "CODIGO_EMPRESA", 0, 28, false},
    {"Chave", "SEQUENCIAL_TITULO_PAGAR", 30, 44, false},
    {"Esp.", "CODIGO_ESPECIE", 76, 30, false},
    {"Número", "NUMERO_TITULO", 108, 78, false},
    {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR", 188, 152, false},
    {"Emissão", "DATA_EMISSAO", 342, 56, false},
    {"Vencimento", "DATA_VENCIMENTO", 400, 58, false},
    {"Vr. Original", "VALOR", 460, 66, true},
    {"Vr. Aberto", "VALOR_ABERTO", 530, 66, true},
    {"Vr. Atualizado", "VALOR_ATUALIZADO", 600, 76, true},
    {"Vr.Pago", "VALOR_PAGO", 680, 64, true},
};

QString marca(bool ligado, const char* texto) { return QString::fromUtf8(ligado ? "[X] " : "[ ] ") + QString::fromUtf8(texto); }

}  // namespace

TF_Relatorio_Titulo_Pagar::TF_Relatorio_Titulo_Pagar(QObject* owner) : TF_Relatorio_Default(owner)
{
    setObjectName(QStringLiteral("ppRelatorio"));
    Page.PaperSize = TQRPaperSize::A4;
    Page.Orientation = TQROrientation::Portrait;
    Page.TopMargin = Page.BottomMargin = Page.LeftMargin = Page.RightMargin = 6.35;
    QRLabel1->Caption = QStringLiteral("Listagem de Títulos a Pagar");
    // The frame's lines follow the narrower margins.
    QRShape1->Width = QRBand2->Width();
    QRShape2->Width = QRBand4->Width();
    Font = QFont(QStringLiteral("Arial"), 7);

    BandaFiltro = AddBand(TQRBandType::PageHeader);
    BandaFiltro->Height = 20;
    LabelAbertos = BandaFiltro->AddLabel(0, 2, QString());
    LabelLiquidados = BandaFiltro->AddLabel(70, 2, QString());
    LabelVencidos = BandaFiltro->AddLabel(150, 2, QString());
    LabelPagFor = BandaFiltro->AddLabel(226, 2, QString());
    LabelEmpresa = BandaFiltro->AddLabel(300, 2, QString());

    BandaTitulos = AddBand(TQRBandType::ColumnHeader);
    BandaTitulos->Height = 16;
    BandaTitulos->Frame.DrawBottom = true;
    BandaDetalhe = AddBand(TQRBandType::Detail);
    BandaDetalhe->Height = 13;
    BandaTotal = AddBand(TQRBandType::Summary);
    BandaTotal->Height = 18;
    BandaTotal->Frame.DrawTop = true;
    BandaTotal->AddLabel(188, 3, QStringLiteral("Total"))->Font.setBold(true);
    for (const Coluna& c : kColunas) {
        TQRLabel* t = BandaTitulos->AddLabel(c.esquerda, 2, QString::fromUtf8(c.titulo));
        t->Font.setBold(true);
        TQRDBText* d = BandaDetalhe->AddDBText(c.esquerda, 0, c.largura, QString::fromLatin1(c.campo));
        d->AutoSize = false;
        // Text columns stop here: they keep left-aligned headings and get no sum.
        if (!c.valor)
            continue;
        t->AutoSize = false;
        t->Width = c.largura;
        t->Alignment = Qt::AlignRight;
        d->Alignment = Qt::AlignRight;
        auto* soma = new TQRExpr(BandaTotal);
        soma->Left = c.esquerda;
        soma->Top = 3;
        soma->Width = c.largura;
        soma->AutoSize = false;
        soma->Alignment = Qt::AlignRight;
        soma->DataField = QString::fromLatin1(c.campo);
        soma->Font.setBold(true);
    }

    // Day first, as the rest of the system prints dates.
    QRSysData1->OnPrint = [this](TQRCustomLabel*, QString& texto) {
        // Reads the member when the footer prints, so a moment set after the constructor still
        // shows.
        texto = dataImpressao_.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    };
    LabelUsuario = QRBand4->AddLabel(0, 32, QString());
    QRBand4->Height = 46;
}

void TF_Relatorio_Titulo_Pagar::Prepara(TDataSet& Lista, bool Abertos, bool Liquidados, bool Vencidos, bool PagFor,
                                         const QString& Empresa)
{
    SetDataSet(&Lista);
    LabelAbertos->Caption = marca(Abertos, "Abertos");
    LabelLiquidados->Caption = marca(Liquidados, "Liquidados");
    LabelVencidos->Caption = marca(Vencidos, "Vencidos");
    LabelPagFor->Caption = marca(PagFor, "PagFor");
    LabelEmpresa->Caption = QStringLiteral("Empresa: ") + Empresa;
    LabelUsuario->Caption = QStringLiteral("Usuário: ") + UsuarioAtual();
    SetDataImpressao(QDateTime::currentDateTime());
}

void TF_Relatorio_Titulo_Pagar::SetDataImpressao(const QDateTime& Quando)
{
    // The moment is kept twice: here for the footer text and in the base report through
    // SetPrintDateTime.
    dataImpressao_ = Quando;
    SetPrintDateTime(Quando);
}

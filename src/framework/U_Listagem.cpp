/*
 * Lays out a printed table from a grid's description. CriaRelatorio passes each visible column to
 * adicionaColuna, which places a heading and a value side by side with the earlier ones, turns the
 * page when the width runs out and takes back what still does not fit. The titles taken back
 * gather in omitidas_ and are reported in one message at the end. criaBandas has to run before the
 * first column is added, which the constructor sees to.
 */
#include "framework/U_Listagem.h"

#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cmath>

namespace {

// How far the footer's date and page number move when the page turns.
constexpr double kDeslocamentoPaisagem = 328;
// Room inside each column on either side: twice this between two columns.
constexpr double kFolga = 4;

// Yes/no fields print as words, not as true/false or the check box's values.
void simNao(TQRDBText* texto, const TColunaGrade& coluna, TDataSet* dataSet)
{
    // The type is read once, when the column is added. With a closed data set a boolean field is
    // not recognised, and only a check-box column gets the words.
    TField* campo = dataSet && dataSet->Active() ? dataSet->FindField(coluna.Campo) : nullptr;
    const bool logico = campo && campo->DataType() == TFieldType::Boolean;
    if (!logico && !coluna.CaixaMarcacao)
        return;
    // Runs at print time for the current record. The column is captured by copy because the
    // caller's may be gone by then; the data set is captured as a pointer and must outlive the
    // printing.
    texto->OnPrint = [dataSet, coluna, logico](TQRCustomLabel*, QString& valor) {
        TField* f = dataSet->FindField(coluna.Campo);
        // A null field keeps the text it came with, so it prints as neither yes nor no. The same
        // holds for a check-box value that matches neither of the two stored ones.
        if (!f || f->IsNull())
            return;
        if (logico)
            valor = f->AsBoolean() ? QStringLiteral("Sim") : QStringLiteral("Não");
        else if (f->AsString() == coluna.ValorMarcado)
            valor = QStringLiteral("Sim");
        else if (f->AsString() == coluna.ValorDesmarcado)
            valor = QStringLiteral("Não");
    };
}

}  // namespace

void TListagemColunas::cabeTexto(TQRBand* band, TQRCustomLabel* item)
{
    item->Height = item->LineHeight();
    band->Height = std::max(band->Height, std::ceil(item->Top + item->Height + 1));
}

void TListagemColunas::adicionaColuna(TRelatorioMoldura& rep, const TColunaGrade& coluna, TDataSet* dataSet,
                                      Qt::Alignment titulo, Qt::Alignment valor)
{
    // Taken before the new label joins the band. The value below copies the label's left edge and
    // width, which keeps both in one column.
    const double left = ColumnHeaderBand1->NextLeft();
    auto* label = new TQRLabel(ColumnHeaderBand1);
    label->AutoSize = false;
    label->Caption = coluna.Titulo;
    label->Left = left;
    label->Top = 2;
    label->Width = coluna.Largura;
    label->Font.setBold(true);
    label->Alignment = titulo;
    label->Transparent = true;
    label->Padding = kFolga;
    cabeTexto(ColumnHeaderBand1, label);

    auto* texto = new TQRDBText(DetailBand1);
    texto->DataSet = dataSet;
    texto->DataField = coluna.Campo;
    texto->Left = label->Left;
    texto->Top = 1;
    texto->Width = label->Width;
    texto->Font = FonteDetalhe;
    texto->Alignment = valor;
    texto->Padding = kFolga;
    cabeTexto(DetailBand1, texto);
    simNao(texto, coluna, dataSet);

    // The test for portrait lets the page turn, and the footer move, at most once per report.
    // Without it each further wide column would push the footer items another 328 to the right.
    if (texto->Right() > DetailBand1->Width() && rep.Page.Orientation == TQROrientation::Portrait) {
        rep.Page.Orientation = TQROrientation::Landscape;
        for (TQRPrintable* item : {static_cast<TQRPrintable*>(rep.QRLabel5), static_cast<TQRPrintable*>(rep.QRSysData1),
                                   static_cast<TQRPrintable*>(rep.QRLabel6), static_cast<TQRPrintable*>(rep.QRSysData2)})
            item->Left += kDeslocamentoPaisagem;
    }
    // Measured again because the page may just have been turned. Heading and value leave together,
    // and the columns after this one are still tried.
    if (texto->Right() > DetailBand1->Width()) {
        omitidas_ << coluna.Titulo;
        ColumnHeaderBand1->RemoveItem(label);
        DetailBand1->RemoveItem(texto);
    }
}

void TListagemColunas::criaBandas(TRelatorioMoldura& rep, double alturaTitulos, double alturaDetalhe)
{
    // Uses a band of the frame, so the frame must be built before this call. The two heights are
    // starting values that cabeTexto may raise.
    rep.QRBand4->Frame.DrawTop = true;
    ColumnHeaderBand1 = rep.AddBand(TQRBandType::ColumnHeader);
    ColumnHeaderBand1->Color = QColor(192, 192, 192);
    ColumnHeaderBand1->Height = alturaTitulos;
    DetailBand1 = rep.AddBand(TQRBandType::Detail);
    DetailBand1->Color = Qt::white;
    DetailBand1->Height = alturaDetalhe;
}

void TListagemColunas::avisaOmitidas() const
{
    if (omitidas_.isEmpty())
        return;
    // The separator closes and reopens the quotes, so titles A and B read "A", "B" inside the pair
    // already in the sentence.
    const QString msg =
        omitidas_.size() == 1
            ? QStringLiteral("A coluna \"%1\" não cabe na página e não será impressa.").arg(omitidas_.first())
            : QStringLiteral("As colunas \"%1\" não cabem na página e não serão impressas.")
                  .arg(omitidas_.join(QStringLiteral("\", \"")));
    MessageDlg(msg, TMsgDlgType::Warning, mbOK);
}

TF_Listagem::TF_Listagem(QObject* owner) : TF_Relatorio_Default(owner)
{
    setObjectName(QStringLiteral("F_Listagem"));
    QRBand2->Height = 49;
    QRImage1->Height = 41;
    QRShape1->Enabled = false;
    QRShape2->Enabled = false;
    criaBandas(*this, 18, 14);
    FonteDetalhe = QFont(QStringLiteral("Arial"));
    FonteDetalhe.setPixelSize(12);
}

void TF_Listagem::CriaRelatorio(const TGradeListagem& Grid)
{
    SetDataSet(Grid.DataSet);
    if (!Grid.DataSet)
        return;
    // Columns are appended and omitidas_ is not emptied, so a report object is meant to be filled
    // once.
    for (const TColunaGrade& c : Grid.Colunas)
        if (c.Visivel)
            AdicionaColuna(c, Grid.DataSet);
    avisaOmitidas();
}

void TF_Listagem::AdicionaColuna(const TColunaGrade& Coluna, TDataSet* DataSet)
{
    adicionaColuna(*this, Coluna, DataSet, Coluna.AlinhamentoTitulo, Coluna.Alinhamento);
}

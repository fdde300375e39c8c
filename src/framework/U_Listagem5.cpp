/*
 * Lays out the same kind of table on another frame, but takes the alignment from each field's type
 * and the kind of grid instead of the grid's own settings.
 */
#include "framework/U_Listagem5.h"

bool AlinhaDireitaListagem5(TFieldType Tipo, TTipoGrade Grade)
{
    switch (Tipo) {
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::LargeInt:
    case TFieldType::Float:
    case TFieldType::BCD:
    case TFieldType::FMTBcd:
        return true;
    case TFieldType::String:
    // PostgreSQL's date columns are the date-time fields of the grid's type list.
    case TFieldType::Date:
    case TFieldType::DateTime:
        // Text and dates go right except in a DataGrid: a String field is right-aligned in a
        // TableView and left-aligned in a DataGrid.
        return Grade != TTipoGrade::DataGrid;
    default:
        return false;
    }
}

TF_Listagem5::TF_Listagem5(QObject* owner) : TF_Relatorio_Default5(owner)
{
    setObjectName(QStringLiteral("F_Listagem5"));
    QRBand2->Height = 66;
    QRImage1->Height = 61;
    QRLabel1->Top = 40;
    QRShape2->Top = 60;
    ShapeRodape->Enabled = false;
    criaBandas(*this, 20, 17);
    FonteDetalhe = Font;
}

void TF_Listagem5::CriaRelatorio(const TGradeListagem& Grid)
{
    SetDataSet(Grid.DataSet);
    if (!Grid.DataSet)
        return;
    // Visivel counts only for a BandedView; the other kinds print their hidden columns too.
    for (const TColunaGrade& c : Grid.Colunas)
        if (c.Visivel || Grid.Tipo != TTipoGrade::BandedView)
            AdicionaColuna(c, Grid.DataSet, Grid.Tipo);
    avisaOmitidas();
}

void TF_Listagem5::AdicionaColuna(const TColunaGrade& Coluna, TDataSet* DataSet, TTipoGrade Tipo)
{
    // A closed data set or an unknown field gives null and so left alignment; open the data set
    // first to get numbers on the right.
    TField* field = DataSet && DataSet->Active() ? DataSet->FindField(Coluna.Campo) : nullptr;
    const Qt::Alignment a =
        field && AlinhaDireitaListagem5(field->DataType(), Tipo) ? Qt::AlignRight : Qt::AlignLeft;
    adicionaColuna(*this, Coluna, DataSet, a, a);
}

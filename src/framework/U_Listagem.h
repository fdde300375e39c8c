#pragma once
// Listings built at run time from what a grid shows, on the list frame: one
// report column per grid column, with the grid's titles, widths and fields.
// The first column that does not fit on a portrait page turns the page to
// landscape; columns that do not fit on a landscape page are left out, and the
// user is told which.
#include "framework/U_Relatorio_Default.h"

#include <QStringList>
#include <vector>

class TDataSet;

// One column of a grid, as the listing reads it.
struct TColunaGrade {
    QString Titulo;
    int Largura = 64;  // pixels
    QString Campo;
    bool Visivel = true;
    Qt::Alignment AlinhamentoTitulo = Qt::AlignLeft;
    Qt::Alignment Alinhamento = Qt::AlignLeft;
    // A check-box column: the field holds one of these two values.
    bool CaixaMarcacao = false;
    QString ValorMarcado;
    QString ValorDesmarcado;
};

// The kinds of grid a listing is made from; they differ in which columns are
// listed and where the alignment comes from.
enum class TTipoGrade { DataGrid, TableView, BandedView };

struct TGradeListagem {
    TTipoGrade Tipo = TTipoGrade::DataGrid;
    TDataSet* DataSet = nullptr;
    std::vector<TColunaGrade> Colunas;
};

// What the two listings share: the bands of the columns and the placing rule.
class TListagemColunas {
public:
    TQRBand* ColumnHeaderBand1 = nullptr;
    TQRBand* DetailBand1 = nullptr;
    // Font of the values on the detail band.
    QFont FonteDetalhe;
    // Titles of the columns left out because they did not fit.
    const QStringList& ColunasOmitidas() const { return omitidas_; }

protected:
    // The silver column-header band, the white detail band and the frame line
    // over the footer.
    void criaBandas(TRelatorioMoldura& rep, double alturaTitulos, double alturaDetalhe);
    // Appends the heading and the value of one column; the footer's date and
    // page number follow a page turned to landscape.
    void adicionaColuna(TRelatorioMoldura& rep, const TColunaGrade& coluna, TDataSet* dataSet, Qt::Alignment titulo,
                        Qt::Alignment valor);
    void avisaOmitidas() const;
    // Grows a band to hold an item's line of text with a pixel to spare below,
    // so the next band's fill never covers its bottom (the comma of 13.000,50).
    static void cabeTexto(TQRBand* band, TQRCustomLabel* item);
    QStringList omitidas_;
};

class TF_Listagem : public TF_Relatorio_Default, public TListagemColunas {
public:
    explicit TF_Listagem(QObject* owner = nullptr);
    // Visible columns only, aligned as the grid aligns title and value.
    void CriaRelatorio(const TGradeListagem& Grid);
    void AdicionaColuna(const TColunaGrade& Coluna, TDataSet* DataSet);
};

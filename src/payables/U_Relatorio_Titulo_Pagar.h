#pragma once
// The list report of the payable titles (ppRelatorio): the list's rows with
// their original, open, updated and paid amounts, the status boxes and the
// company of the search, the totals, and who printed it when.
#include "framework/U_Relatorio_Default.h"

#include <QDateTime>

class TDataSet;

class TF_Relatorio_Titulo_Pagar : public TF_Relatorio_Default {
public:
    explicit TF_Relatorio_Titulo_Pagar(QObject* owner = nullptr);

    TQRBand* BandaFiltro;
    TQRLabel *LabelAbertos, *LabelLiquidados, *LabelVencidos, *LabelPagFor, *LabelEmpresa;
    TQRBand* BandaTitulos;
    TQRBand* BandaDetalhe;
    TQRBand* BandaTotal;
    TQRLabel* LabelUsuario;

    // The list's rows, the four status boxes and the company shown.
    void Prepara(TDataSet& Lista, bool Abertos, bool Liquidados, bool Vencidos, bool PagFor, const QString& Empresa);
    // The moment the footer shows (now, unless a caller fixes it).
    void SetDataImpressao(const QDateTime& Quando);

private:
    QDateTime dataImpressao_;
};

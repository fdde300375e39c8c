#pragma once
// The frame of the system's printed lists: the company logo and the title at
// the top of each page; the system's name, the print date and time and the
// page number at the bottom. Designed reports and the run-time listings derive
// from it (TF_Relatorio_Default5 is its later twin).
#include "platform/report/QuickRep.h"

enum class TVersaoMoldura { Default, Default5 };

// What both frames build; each names its two lines in its own way.
class TRelatorioMoldura : public TQuickRep {
public:
    TRelatorioMoldura(TVersaoMoldura Versao, QObject* owner);

    TQRBand* QRBand2;      // page header
    TQRImage* QRImage1;    // logo; Tag 1 once loaded
    TQRLabel* QRLabel1;    // title
    TQRBand* QRBand4;      // page footer
    TQRLabel* QRLabel4;    // the system's name
    TQRLabel* QRLabel5;    // "Emissão:"
    TQRSysData* QRSysData1;
    TQRLabel* QRLabel6;    // "Página:"
    TQRSysData* QRSysData2;

protected:
    TQRShape* linhaCabecalho_;
    TQRShape* linhaRodape_;
};

// Loads the current company's logo into the picture once per report (its Tag
// marks it loaded); no logo, or any failure, leaves the picture empty.
void CarregaLogotipo(TQRImage* Imagem);

class TF_Relatorio_Default : public TRelatorioMoldura {
public:
    explicit TF_Relatorio_Default(QObject* owner = nullptr);

    TQRShape* QRShape1;  // under the header
    TQRShape* QRShape2;  // over the footer

    void F_Relatorio_DefaultBeforePrint(TQuickRep* Sender, bool& PrintReport);
};

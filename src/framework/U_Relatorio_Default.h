#pragma once
// The frame of the system's printed lists: the company logo and the title at
// the top of each page; the system's name, the print date and time and the
// page number at the bottom. Designed reports and the run-time listings derive
// from it (TF_Relatorio_Default5 is its later twin).
#include "platform/report/QuickRep.h"

// The frame's bands and items, as both frames build them.
struct TMolduraRelatorio {
    TQRBand* Cabecalho;        // page header
    TQRImage* Logotipo;
    TQRLabel* Titulo;
    TQRShape* LinhaCabecalho;
    TQRBand* Rodape;           // page footer
    TQRShape* LinhaRodape;
    TQRLabel* Sistema;
    TQRLabel* Emissao;
    TQRSysData* DataHora;
    TQRLabel* Pagina;
    TQRSysData* NumeroPagina;
};

enum class TVersaoMoldura { Default, Default5 };

// Sets up the page and builds the frame on a report.
TMolduraRelatorio MontaMolduraRelatorio(TQuickRep& Relatorio, TVersaoMoldura Versao);

// Loads the current company's logo into the picture once per report (its Tag
// marks it loaded); no logo, or any failure, leaves the picture empty.
void CarregaLogotipo(TQRImage* Imagem);

class TF_Relatorio_Default : public TQuickRep {
public:
    explicit TF_Relatorio_Default(QObject* owner = nullptr);

    TQRBand* QRBand2;
    TQRImage* QRImage1;
    TQRLabel* QRLabel1;
    TQRShape* QRShape1;
    TQRBand* QRBand4;
    TQRShape* QRShape2;
    TQRLabel* QRLabel4;
    TQRLabel* QRLabel5;
    TQRSysData* QRSysData1;
    TQRLabel* QRLabel6;
    TQRSysData* QRSysData2;

    void F_Relatorio_DefaultBeforePrint(TQuickRep* Sender, bool& PrintReport);
};

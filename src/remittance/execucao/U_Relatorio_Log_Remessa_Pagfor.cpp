#include "remittance/execucao/U_Relatorio_Log_Remessa_Pagfor.h"

#include "platform/db/Query.h"
#include "remittance/execucao/U_Log_Remessa.h"

#include <algorithm>
#include <cmath>

TF_Relatorio_Log_Remessa_Pagfor::TF_Relatorio_Log_Remessa_Pagfor(QObject* owner) : TF_Relatorio_Default(owner)
{
    setObjectName(QStringLiteral("F_Relatorio_Log_Remessa_Pagfor"));
    ReportTitle = QStringLiteral("Inconsistências Arquivo Remessa Pag-For");
    QRLabel1->Caption = ReportTitle;

    QRBand2->Height = 118;
    QRLabel2 = QRBand2->AddLabel(0, 58, QString());
    QRLabel11 = QRBand2->AddLabel(0, 75, QString());
    QRLabel3 = QRBand2->AddLabel(0, 92, QString());
    QRShape3 = QRBand2->AddShape(0, 110, QRBand2->Width(), 6, TQRShapeType::HorLine);

    // Columns side by side within the band, a gap of twice the padding between
    // them. The keys hold ten digits on a line; every column wraps what does
    // not fit its width (a long name, a title number, a longer key), so nothing
    // is cut and nothing runs into the next column or off the page.
    constexpr double folga = 3;
    struct Coluna {
        const char* titulo;  // heading over the column, none for the supplier's name
        const char* campo;
        double left;
        double width;
    };
    const double largura = QRBand2->Width();
    const Coluna colunas[] = {
        {"Chave", "SEQUENCIAL_TITULO_PAGAR", 0, 92},
        {"Título", "NUMERO_TITULO", 92, 104},
        {"Fornecedor", "CODIGO_FORNECEDOR", 196, 92},
        {nullptr, "RAZAO_SOCIAL", 288, 190},
        {"Observação", "OBSERVACAO", 478, largura - 478},
    };

    ColumnHeaderBand1 = AddBand(TQRBandType::ColumnHeader);
    QFont bold = Font;
    bold.setBold(true);
    ColumnHeaderBand1->Height = 0;
    DetailBand1 = AddBand(TQRBandType::Detail);
    DetailBand1->Height = 0;
    for (const Coluna& c : colunas) {
        if (c.titulo) {
            TQRLabel* l = ColumnHeaderBand1->AddLabel(c.left, 2, QString::fromUtf8(c.titulo));
            l->Font = bold;
            l->Padding = folga;
            l->Height = l->LineHeight();
            ColumnHeaderBand1->Height = std::max(ColumnHeaderBand1->Height, std::ceil(l->Top + l->Height) + 6);
        }
        TQRDBText* t = DetailBand1->AddDBText(c.left, 1, c.width, QString::fromLatin1(c.campo));
        t->Padding = folga;
        t->WordWrap = true;
        t->AutoStretch = true;
        t->Height = t->LineHeight();
        DetailBand1->Height = std::max(DetailBand1->Height, std::ceil(t->Top + t->Height + 2));
    }
    ColumnHeaderBand1->AddShape(0, ColumnHeaderBand1->Height - 6, ColumnHeaderBand1->Width(), 6, TQRShapeType::HorLine);

    Q_Relatorio = new TQuery(this);
    Q_Relatorio->SetName(QStringLiteral("Q_Relatorio"));
    Q_Relatorio->SetDatabase(&ConexaoLogRemessa());
    Q_Relatorio->SQL().SetLines({
        QStringLiteral("SELECT L.*,"),
        QStringLiteral("P.NUMERO_TITULO,"),
        QStringLiteral("F.RAZAO_SOCIAL"),
        QStringLiteral("FROM  ZORVA_FIN.LOG_REMESSA_PAGFOR L"),
        QStringLiteral("LEFT JOIN ZORVA_FIN.TITULO_PAGAR P ON L.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("LEFT JOIN ZORVA_MAT.FORNECEDOR F ON P.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR"),
        QStringLiteral("ORDER BY L.ID_LOG_REMESSA"),
    });
    SetDataSet(Q_Relatorio);
}

TF_Relatorio_Log_Remessa_Pagfor::~TF_Relatorio_Log_Remessa_Pagfor() = default;

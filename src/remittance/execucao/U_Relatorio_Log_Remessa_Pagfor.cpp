/*
 * Builds the inconsistency report once, in its constructor: heading labels, a column header, one
 * detail line per log row, and the query that feeds them. The query is left closed and three
 * heading labels blank; ExibeRelatorioLogRemessa fills the labels, opens the query and then shows
 * the preview, so the rows are read at that moment.
 */
#include "remittance/execucao/U_Relatorio_Log_Remessa_Pagfor.h"

#include "platform/db/Query.h"
#include "remittance/execucao/U_Log_Remessa.h"

TF_Relatorio_Log_Remessa_Pagfor::TF_Relatorio_Log_Remessa_Pagfor(QObject* owner) : TF_Relatorio_Default(owner)
{
    setObjectName(QStringLiteral("F_Relatorio_Log_Remessa_Pagfor"));
    ReportTitle = QStringLiteral("Inconsistências Arquivo Remessa Pag-For");
    QRLabel1->Caption = ReportTitle;

    // The three lines stand 17 apart and the rule at 110 is 6 high, ending at 116 inside the 118
    // band; a further line needs a taller band.
    QRBand2->Height = 118;
    QRLabel2 = QRBand2->AddLabel(0, 58, QString());
    QRLabel11 = QRBand2->AddLabel(0, 75, QString());
    QRLabel3 = QRBand2->AddLabel(0, 92, QString());
    QRShape3 = QRBand2->AddShape(0, 110, QRBand2->Width(), 6, TQRShapeType::HorLine);

    ColumnHeaderBand1 = AddBand(TQRBandType::ColumnHeader);
    ColumnHeaderBand1->Height = 24;
    QFont bold = Font;
    bold.setBold(true);
    struct Coluna {
        const char* titulo;
        double left;
    };
    // These left positions are repeated by hand in the detail band, so move both together.
    // "Fornecedor" covers two detail fields, the code at 176 and the name at 230.
    for (const Coluna& c : {Coluna{"Chave", 0}, Coluna{"Título", 66}, Coluna{"Fornecedor", 176}, Coluna{"Observação", 426}}) {
        TQRLabel* l = ColumnHeaderBand1->AddLabel(c.left, 2, QString::fromUtf8(c.titulo));
        l->Font = bold;
    }
    ColumnHeaderBand1->AddShape(0, 18, ColumnHeaderBand1->Width(), 6, TQRShapeType::HorLine);

    DetailBand1 = AddBand(TQRBandType::Detail);
    DetailBand1->Height = 18;
    DetailBand1->AddDBText(0, 1, 60, QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
    DetailBand1->AddDBText(66, 1, 104, QStringLiteral("NUMERO_TITULO"));
    DetailBand1->AddDBText(176, 1, 50, QStringLiteral("CODIGO_FORNECEDOR"));
    DetailBand1->AddDBText(230, 1, 190, QStringLiteral("RAZAO_SOCIAL"));
    TQRDBText* observacao = DetailBand1->AddDBText(426, 1, DetailBand1->Width() - 426, QStringLiteral("OBSERVACAO"));
    // A long message wraps rather than being cut.
    observacao->WordWrap = true;
    observacao->AutoStretch = true;

    Q_Relatorio = new TQuery(this);
    Q_Relatorio->SetName(QStringLiteral("Q_Relatorio"));
    // This may open the connection, so constructing the report can raise. The query keeps a
    // pointer to it, so the report must be gone before FechaConexaoLogRemessa deletes it.
    Q_Relatorio->SetDatabase(&ConexaoLogRemessa());
    // The left joins keep log rows that match no title, such as a transfer item's key 0. The name
    // comes from the title's supplier, not from the code logged in the row.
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

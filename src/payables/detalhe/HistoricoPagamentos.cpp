// The title's payments history: the payments grid (reversals in red), the
// summary of what was paid per currency, the print of the history and the
// cancelled electronic payments and settlements.
#include "framework/ControlesCadastro.h"
#include "framework/U_Preview.h"
#include "framework/U_Relatorio_Default.h"
#include "framework/ConsultaTitulo.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/detalhe/RegrasCabecalho.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace {

// Display format for the amount fields of the payments and of the cancelled settlements; amounts
// put into captions go through FormataValor instead.
constexpr const char* kFormato = "##,###,##0.00";

// Makes one right-aligned amount bound to a field. The x given is only a starting point: the right
// alignment is what AjustaPaineisMoeda looks for when it moves amounts to the panel's edge, so an
// amount aligned otherwise would stay where it was made.
TDBText* valorTitulo(QWidget* pai, const QString& nome, const char* campo, int x, int y)
{
    auto* t = new TDBText(pai, nome);
    t->SetDataField(QString::fromLatin1(campo));
    t->SetBounds(x, y, 100, 16);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return t;
}

// The printed history: the title's header, a line per payment, the summary.
class TR_HistoricoPagamento : public TF_Relatorio_Default {
public:
    explicit TR_HistoricoPagamento(QObject* owner) : TF_Relatorio_Default(owner)
    {
        setObjectName(QStringLiteral("RB_Relatorio"));
        Page.PaperSize = TQRPaperSize::A4;
        Page.Orientation = TQROrientation::Portrait;
        QRLabel1->Caption = QStringLiteral("Histórico Pagamento");
        QRLabel4->Caption = QStringLiteral("ZORVA - Sistemas Corporativos (RB)");
        QRLabel5->Caption = QStringLiteral("Emissão :");
        // The page with the page count: "1 de 3".
        QRSysData2->Data = TQRSysDataType::PageNumberOfCount;
        QRSysData2->Width = 70;
        Font = QFont(QStringLiteral("Arial"), 7);
        cabecalho = AddBand(TQRBandType::PageHeader);
        cabecalho->Height = 44;
        const char* const rotulos[] = {"Empresa:", "N° Título:", "Fornecedor:", "Vencimento:", "Valor:"};
        for (int i = 0; i < 5; ++i) {
            // Indexes 0 and 1 stack at x 0, indexes 2 and 3 at x 260, and index 4 stands alone at
            // x 520. The upper row is y 2 and the lower y 16, so index 3 (Vencimento) lands at
            // 260, 16, right under Fornecedor.
            const double x = i < 2 ? 0 : i == 2 ? 260 : i == 3 ? 260 : 520;
            const double y = i == 0 || i == 2 || i == 4 ? 2 : 16;
            TQRLabel* rotulo = cabecalho->AddLabel(x, y, QString::fromUtf8(rotulos[i]));
            // Bold goes on before the widths are measured below, because bold text is wider and a
            // value could otherwise start over its label.
            rotulo->Font.setBold(true);
            // Each value a space after the wider label of its column.
            const int par = i < 2 ? 1 - i : i == 2 ? 3 : i == 3 ? 2 : i;
            // Both labels of a column are measured, so the two values start at the same x. The
            // pairs are 0 with 1 and 2 with 3; index 4 has no partner and is compared with itself.
            const double largura = std::max(rotulo->TextWidth(rotulo->Caption), rotulo->TextWidth(QString::fromUtf8(rotulos[par])));
            // The value starts empty; b_imprimirClick fills it by the same index, so the order of
            // rotulos and of the captions set there must agree.
            dados[i] = cabecalho->AddLabel(x + largura + 6, y, QString());
        }
        auto* titulos = AddBand(TQRBandType::ColumnHeader);
        titulos->Height = 16;
        titulos->Frame.DrawBottom = true;
        auto* detalhe = AddBand(TQRBandType::Detail);
        detalhe->Height = 13;
        // Title and value come from the same entry, which keeps them lined up. A money column
        // fixes the title's width too, since right alignment needs the full column width to work
        // against; the other titles keep their own size at the left.
        for (const Coluna& c : kColunas) {
            TQRLabel* t = titulos->AddLabel(c.x, 2, QString::fromUtf8(c.titulo));
            t->Font.setBold(true);
            TQRDBText* d = detalhe->AddDBText(c.x, 0, c.w, QString::fromLatin1(c.campo));
            d->AutoSize = false;
            if (c.valor) {
                t->AutoSize = false;
                t->Width = c.w;
                t->Alignment = Qt::AlignRight;
                d->Alignment = Qt::AlignRight;
            }
        }
        // The band stays without lines until Linhas fills it and sets its height.
        resumo = AddBand(TQRBandType::Summary);
        resumo->Frame.DrawTop = true;
        // The text is made when the label prints, not here, so emissao may be set after
        // construction but must be set before the report runs.
        QRSysData1->OnPrint = [this](TQRCustomLabel*, QString& texto) { texto = emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); };
    }

    // One printed column: title, field of the payments query, left edge and width. valor marks a
    // money column, whose title and amount are right-aligned.
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, w;
        bool valor;
    };
    // Each column as wide as its bold title, with room between neighbours.
    static constexpr Coluna kColunas[] = {
        {"Conc.", "CONCILIADO", 0, 24, false},        {"Data", "DATA", 30, 46, false},
        {"Tipo", "CODIGO_TIPO_BAIXA", 82, 22, false}, {"Moeda", "CIFRA", 108, 28, false},
        {"Bruto", "VALOR_BRUTO", 140, 50, true},      {"Acréscimos", "ACRESCIMOS", 196, 54, true},
        {"Descontos", "DESCONTOS", 256, 50, true},    {"Líquido", "VALOR_LIQUIDO", 312, 52, true},
        {"Banco", "CODIGO_BANCO", 372, 30, false},    {"Agência", "CODIGO_AGENCIA", 408, 38, false},
        {"Conta", "NUMERO_CONTA", 452, 48, false},    {"Documento", "DOCUMENTO", 506, 124, false},
        {"Usuário", "USUARIO", 636, 62, false},
    };
    // Picked by position, counting from 0: Conc. is 0, Acréscimos 5 and Líquido 7. A column
    // inserted before these shifts both this index and the 5 used in Linhas.
    static constexpr const Coluna& kLiquido = kColunas[7];

    // One summary line per caption and amount, in the order given.
    void Linhas(const std::vector<std::pair<QString, Currency>>& linhas)
    {
        // Lines are added below one another and none is removed, so this is to be called once per
        // report.
        double y = 3;
        for (const auto& [legenda, valor] : linhas) {
            // The captions under the charges, the amounts under the net column.
            resumo->AddLabel(kColunas[5].x, y, legenda)->Font.setBold(true);
            TQRLabel* v = resumo->AddLabel(kLiquido.x, y, FormataValor(valor));
            v->AutoSize = false;
            v->Width = kLiquido.w;
            v->Alignment = Qt::AlignRight;
            y += 13;
        }
        // The height follows the number of lines: four lines take y from 3 to 55 and give a band
        // of 59, five give 72.
        resumo->Height = y + 4;
    }

    TQRBand* cabecalho;
    TQRBand* resumo;
    // Header values in the order Empresa, N° Título, Fornecedor, Vencimento, Valor.
    TQRLabel* dados[5];
    // Moment of issue, set by b_imprimirClick before the preview runs.
    QDateTime emissao;
};

}  // namespace

// Builds the page once, with its queries still closed. It has to run before AbreHistoricos and
// LegendasResumo, which find the labels made here by name and use some of them without testing for
// null. The names with a row number (LbLinha, LbValor, DBTextLiquidoDolar) are therefore part of
// the contract.
void TF_Titulo_Pagar_Detalhe::montaHistorico()
{
    auto* barra = new TPanel(TabSheet3, QStringLiteral("Panel14"));
    barra->SetAlign(TAlign::alTop);
    barra->SetHeight(30);
    barra->SetBevelOuter(TBevelCut::bvNone);
    // The button already exists and is moved into the bar. Qt hides a widget when its parent
    // changes, so it must be shown again below.
    b_imprimir->setParent(barra);
    b_imprimir->SetBounds(8, 4, 90, 22);
    b_imprimir->setProperty("ativo", true);
    b_imprimir->SetVisible(true);
    b_imprimir->OnClick = [this](QObject* s) { b_imprimirClick(s); };
    auto* menu = new TPopupMenu(DBGrid1, QStringLiteral("PopupMenu3"));
    // The menu goes through the button's click, so both share one handler, and it does nothing
    // while the button is disabled.
    MenuItem6 = menu->Add(QStringLiteral("MenuItem6"), QStringLiteral("Imprime"), QKeySequence(), [this](QObject*) {
        if (b_imprimir->isEnabled())
            b_imprimir->Click();
    });
    DBGrid1->SetPopupMenu(menu);
    DBGrid1->OnDrawColumnCell = [this](QObject*, TGridDrawArgs& a) {
        // The focused selection keeps the highlight colours, even on a reversal, so red text never
        // falls on the highlight. A row selected in a grid without focus is coloured like the
        // rest.
        if (a.Selected && a.Focused) {
            a.FontColor = clWhite;
            a.BrushColor = clHighlight;
            return;
        }
        a.FontColor = VarToInt(a.Value(QStringLiteral("ESTORNO"))) == 1 ? clRed : clBlack;
    };
    // Hooked up before the payments are opened, because the handler is what fills the open amount.
    Q_Baixa->AfterOpen = [this](TDataSet* d) { Q_BaixaAfterOpen(d); };

    Panel3 = new TPanel(TabSheet3, QStringLiteral("Panel3"));
    Panel3->SetAlign(TAlign::alBottom);
    Panel3->SetBevelOuter(TBevelCut::bvNone);
    pLegenda = new TPanel(Panel3, QStringLiteral("pLegenda"));
    pLegenda->SetBounds(4, 4, 110, 70);
    Rotulo(pLegenda, QStringLiteral("Label47"), QStringLiteral("Legenda"), 8, 4, 90)->SetFontColor(clNavy);
    Rotulo(pLegenda, QStringLiteral("Label48"), QStringLiteral("Liquidação"), 8, 24, 90)->SetFontColor(clBlack);
    TLabel* estorno = Rotulo(pLegenda, QStringLiteral("Label49"), QStringLiteral("Estorno"), 8, 44, 90);
    estorno->SetFontColor(clRed);
    estorno->SetFontBold(true);

    pMoedaNacional = new TPanel(Panel3, QStringLiteral("pMoedaNacional"));
    pCotacao = new TPanel(Panel3, QStringLiteral("pCotacao"));
    pMoedaEstrangeira = new TPanel(Panel3, QStringLiteral("pMoedaEstrangeira"));
    lbMoedaNacional = Rotulo(pMoedaNacional, QStringLiteral("lbMoedaNacional"), QStringLiteral("Moeda Nacional"), 8, 4, 220);
    Rotulo(pCotacao, QStringLiteral("Label50"), QStringLiteral("Cotação"), 8, 4, 100);
    lbMoedaEstrangeira = Rotulo(pMoedaEstrangeira, QStringLiteral("lbMoedaEstrangeira"), QString(), 8, 4, 150);
    for (TLabel* l : {lbMoedaNacional, lbMoedaEstrangeira})
        l->SetFontBold(true);
    // The plain caption is kept because LegendasResumo adds the currency symbol to it for each
    // title; starting from the shown caption would pile up one symbol after another.
    legendaNacional_ = lbMoedaNacional->Caption();
    const char* const legendas[] = {"Original", "Atualizado", "Liquidado", "Liquidado", "Liquidado", "Em Aberto"};
    // Rows are 18 apart from y 24: row 2 is at 60 and row 5, "Em Aberto", at 114, the height used
    // below for the open amounts of all three panels.
    for (int i = 0; i < 6; ++i)
        Rotulo(pMoedaNacional, QStringLiteral("LbLinha%1").arg(i), QString::fromUtf8(legendas[i]), 8, 24 + 18 * i, 118);
    // The three "Liquidado" rows: 2 is the national currency, 3 and 4 the first and second foreign
    // ones.
    LbNacional = findChild<TLabel*>(QStringLiteral("LbLinha2"));
    LbEstrangeira1 = findChild<TLabel*>(QStringLiteral("LbLinha3"));
    LbEstrangeira2 = findChild<TLabel*>(QStringLiteral("LbLinha4"));
    // The foreign captions get a symbol added as well, so their plain text is kept for
    // RestauraLegendasResumo.
    for (TLabel* l : {LbEstrangeira1, LbEstrangeira2})
        legendasDesenho_.emplace_back(l, l->Caption());
    valorTitulo(pMoedaNacional, QStringLiteral("DBText8"), "VALOR_TITULO", 128, 24);
    valorTitulo(pMoedaNacional, QStringLiteral("DBText9"), "VALOR_ATUALIZADO", 128, 42);
    // These three are plain labels: AbreHistoricos fills them from the three columns of Q_Resumo.
    for (int i = 2; i < 5; ++i) {
        TLabel* v = Rotulo(pMoedaNacional, QStringLiteral("LbValor%1").arg(i), QString(), 128, 24 + 18 * i, 100);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Not bound to a field, unlike its neighbours: Q_BaixaAfterOpen sets it, since its amount
    // comes from the payments or, when there are none, from the title.
    DBText11 = Rotulo(pMoedaNacional, QStringLiteral("DBText11"), QString(), 128, 114, 100);
    DBText11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText11->SetFontBold(true);
    valorTitulo(pCotacao, QStringLiteral("DBText12"), "VALOR_CAMBIO", 8, 24);
    valorTitulo(pCotacao, QStringLiteral("DBText13"), "COTACAO_HOJE", 8, 42);
    valorTitulo(pCotacao, QStringLiteral("DBText14"), "COTACAO_HOJE", 8, 114);
    valorTitulo(pMoedaEstrangeira, QStringLiteral("DBText15"), "VALOR_TOTAL", 8, 24);
    valorTitulo(pMoedaEstrangeira, QStringLiteral("DBText17"), "VALOR_ATUALIZADO_DOLAR", 8, 42);
    // The number at the end of each name is its row, which lets LegendasResumo hide and move these
    // together with the caption and the national amount.
    for (int i = 2; i < 5; ++i)
        valorTitulo(pMoedaEstrangeira, QStringLiteral("DBTextLiquidoDolar%1").arg(i), "VALOR_LIQUIDO_DOLAR", 8, 24 + 18 * i);
    valorTitulo(pMoedaEstrangeira, QStringLiteral("DBText18"), "VALOR_ATUALIZADO_DOLAR", 8, 114);
    // The exchange column is narrow: its rates keep inside it.
    for (TDBText* t : pCotacao->findChildren<TDBText*>())
        t->SetWidth(62);
    // The national panel spans 185 to 793 here and covers the place of the exchange panel at 602,
    // which works only while the foreign panels are hidden.
    pLegenda->SetBounds(0, 4, 179, 70);
    pMoedaNacional->SetBounds(185, 4, 608, 140);
    pCotacao->SetBounds(602, 4, 74, 140);
    pMoedaEstrangeira->SetBounds(680, 4, 210, 140);
    Panel3->SetHeight(148);
    // Starts in the national layout. It comes after the bounds are set because it places the
    // amounts by the panels' widths.
    AjustaPaineisMoeda(false);

    // Makes a closed query owned by the form; AbreHistoricos sets the parameters and opens it.
    auto consulta = [this](const char* nome, QStringList sql) {
        auto* q = new TQuery(this);
        q->SetName(QString::fromLatin1(nome));
        q->SetDatabaseName(QStringLiteral("Data_Base"));
        q->SQL().SetLines(sql);
        return q;
    };
    // The currencies the title was paid in other than the national one, in
    // the order of their bank movements; two payments in one currency give it twice.
    Q_ConfigZorva = consulta("Q_ConfigZorva", {});
    // Payments are numbered by bank movement and the first two become columns: currencies 3, 5 and
    // 7 in that order give 3 and 5, and the 7 is left out. Selecting from C keeps the row even
    // when nothing was paid in another currency, with both columns null, which LegendasResumo
    // relies on.
    Q_ConfigZorva->SQL().SetLines({
        QStringLiteral("WITH C AS (SELECT CONTA_MOEDA_INTERNACIONAL, MOEDA_NACIONAL FROM ZORVA.CONFIG_ZORVA LIMIT 1),"),
        QStringLiteral("     PAGOS AS (SELECT PT.MOEDA_PAGAMENTO,"),
        QStringLiteral("                      ROW_NUMBER() OVER (ORDER BY PT.SEQUENCIAL_MOVIMENTO_BANCARIO, PT.ID_PAGAMENTO_TITULO) AS N"),
        QStringLiteral("                 FROM ZORVA_FIN.PAGAMENTO_TITULO PT, C"),
        QStringLiteral("                WHERE PT.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar AND PT.MOEDA_PAGAMENTO <> C.MOEDA_NACIONAL)"),
        QStringLiteral("SELECT C.CONTA_MOEDA_INTERNACIONAL,"),
        QStringLiteral("       (SELECT P.MOEDA_PAGAMENTO FROM PAGOS P WHERE P.N = 1) AS MOEDA_INTERNACIONAL1,"),
        QStringLiteral("       (SELECT P.MOEDA_PAGAMENTO FROM PAGOS P WHERE P.N = 2) AS MOEDA_INTERNACIONAL2"),
        QStringLiteral("  FROM C"),
    });
    // Adds up the net payments by currency. UNION ALL keeps two equal payments apart, where UNION
    // would merge them into one. An invoice payment counts in the title's currency only if that is
    // the first configured foreign one, otherwise as national. With the account setting at 0, sums
    // of 250 in the configured currency and 80 in the paid one give 250; with the setting at 1, or
    // a configured sum of 0, they give 80. Without payments the sums are 0, not null.
    Q_Resumo = consulta("Q_Resumo", {
        QStringLiteral("WITH C AS (SELECT CONTA_MOEDA_INTERNACIONAL, MOEDA_NACIONAL, MOEDA_ESTRANGEIRA1, MOEDA_ESTRANGEIRA2"),
        QStringLiteral("             FROM ZORVA.CONFIG_ZORVA LIMIT 1),"),
        QStringLiteral("     B AS (SELECT PT.MOEDA_PAGAMENTO AS MOEDA, PT.VALOR_LIQUIDO FROM ZORVA_FIN.PAGAMENTO_TITULO PT"),
        QStringLiteral("            WHERE PT.SEQUENCIAL_TITULO_PAGAR = :sequencial"),
        QStringLiteral("           UNION ALL"),
        QStringLiteral("           SELECT CASE WHEN T.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1 THEN T.CODIGO_INDICE ELSE C.MOEDA_NACIONAL END, F.VALOR_LIQUIDO"),
        QStringLiteral("             FROM ZORVA_FIN.PAGAMENTO_FATURA F JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR, C"),
        QStringLiteral("            WHERE F.SEQUENCIAL_TITULO_PAGAR = :sequencial),"),
        QStringLiteral("     S AS (SELECT COALESCE(SUM(CASE WHEN B.MOEDA = C.MOEDA_NACIONAL THEN B.VALOR_LIQUIDO END), 0) AS N,"),
        QStringLiteral("                  COALESCE(SUM(CASE WHEN B.MOEDA = C.MOEDA_ESTRANGEIRA1 THEN B.VALOR_LIQUIDO END), 0) AS E1,"),
        QStringLiteral("                  COALESCE(SUM(CASE WHEN B.MOEDA = C.MOEDA_ESTRANGEIRA2 THEN B.VALOR_LIQUIDO END), 0) AS E2,"),
        QStringLiteral("                  COALESCE(SUM(CASE WHEN B.MOEDA = COALESCE(CAST(:moeda_internacional1 AS NUMERIC), 0) THEN B.VALOR_LIQUIDO END), 0) AS P1,"),
        QStringLiteral("                  COALESCE(SUM(CASE WHEN B.MOEDA = COALESCE(CAST(:moeda_internacional2 AS NUMERIC), 0) THEN B.VALOR_LIQUIDO END), 0) AS P2"),
        QStringLiteral("             FROM B, C)"),
        QStringLiteral("SELECT S.N AS VALOR_LIQUIDADO_N,"),
        QStringLiteral("       CASE WHEN COALESCE(C.CONTA_MOEDA_INTERNACIONAL, 0) = 0 AND S.E1 <> 0 THEN S.E1 ELSE S.P1 END AS VALOR_LIQUIDADO1_E,"),
        QStringLiteral("       CASE WHEN COALESCE(C.CONTA_MOEDA_INTERNACIONAL, 0) = 0 AND S.E2 <> 0 THEN S.E2 ELSE S.P2 END AS VALOR_LIQUIDADO2_E"),
        QStringLiteral("  FROM S, C"),
    });
    // The left joins keep a cancellation in the list even if its payment or its modality is no
    // longer found. A return code other than the four listed shows as empty.
    Q_HistoricoCancelamentoPagFor = consulta("Q_HistoricoCancelamentoPagFor", {
        QStringLiteral("SELECT H.SEQUENCIAL_PAGAMENTO, PE.NUMERO_PAGAMENTO, PE.DATA_PAGAMENTO, TPM.MODALIDADE_PAGAMENTO AS MODALIDADE,"),
        QStringLiteral("       CASE H.RETORNO WHEN 'E' THEN 'Enviado' WHEN 'O' THEN 'OK' WHEN 'R' THEN 'Rejeitado' WHEN 'F' THEN 'Finalizado' END AS RETORNO,"),
        QStringLiteral("       H.DATA_BAIXA, H.USUARIO_CANCELAMENTO, H.DATA_CANCELAMENTO"),
        QStringLiteral("  FROM ZORVA_FIN.HISTORICO_CANCELAMENTO_PAGFOR H"),
        QStringLiteral("  LEFT JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO PE ON PE.SEQUENCIAL_PAGAMENTO = H.SEQUENCIAL_PAGAMENTO"),
        QStringLiteral("  LEFT JOIN ZORVA_FIN.TITULO_PAGAR_MODALIDADE TPM ON TPM.ID_TITULO_PAGAR_MODALIDADE = H.ID_TITULO_PAGAR_MODALIDADE"),
        QStringLiteral(" WHERE H.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar"),
        QStringLiteral(" ORDER BY H.DATA_CANCELAMENTO DESC"),
    });
    // ID_DOCUMENTO is compared with the title's key only among rows of type 'P', so a row of
    // another type with the same number does not appear.
    Q_HistoricoCancelamento = consulta("Q_HistoricoCancelamento", {
        QStringLiteral("SELECT H.DATA_CRIACAO, H.DATA, H.USUARIO, H.VALOR FROM ZORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA H"),
        QStringLiteral(" WHERE H.TIPO = 'P' AND H.ID_DOCUMENTO = :sequencial_titulo ORDER BY H.DATA_CRIACAO DESC"),
    });
    Q_HistoricoCancelamento->AfterOpen = [](TDataSet* d) {
        d->FieldAttributes(QStringLiteral("VALOR")).DisplayFormat = QString::fromLatin1(kFormato);
    };
    DSQ_HistoricoCancelamentoPagFor = new TDataSource(this, Q_HistoricoCancelamentoPagFor);
    DSQ_HistoricoCancelamento = new TDataSource(this, Q_HistoricoCancelamento);
    DBGrid6->SetDataSource(DSQ_HistoricoCancelamentoPagFor);
    DBGridCancelamento->SetDataSource(DSQ_HistoricoCancelamento);
}

// Switches between the national panel alone and the three panels side by side. It sets visibility,
// left edges and widths; the heights belong to LegendasResumo.
void TF_Titulo_Pagar_Detalhe::AjustaPaineisMoeda(bool Estrangeira)
{
    pLegenda->SetVisible(true);
    pMoedaNacional->SetVisible(true);
    pCotacao->SetVisible(Estrangeira);
    pMoedaEstrangeira->SetVisible(Estrangeira);
    if (Estrangeira) {
        for (TPanel* p : {pCotacao, pMoedaEstrangeira, pMoedaNacional})
            p->raise();
        pCotacao->SetLeft(602);
        pMoedaEstrangeira->SetLeft(680);
        pMoedaNacional->SetLeft(185);
        pLegenda->SetLeft(0);
        // Narrowed so that nothing overlaps: 185 + 409 ends at 594, before the exchange panel at
        // 602, which ends at 676, before the foreign one at 680.
        pMoedaNacional->SetWidth(409);
    } else {
        pMoedaNacional->SetWidth(608);
    }
    // The amounts keep to the right edge of their panel, whatever its width.
    for (TPanel* p : {pMoedaNacional, pCotacao, pMoedaEstrangeira})
        for (QLabel* l : p->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (l->alignment() & Qt::AlignRight)
                l->move(p->Width() - l->width() - 10, l->y());
}

// Chooses the layout from the currency of the current title. It replaces the whole foreign
// heading, so anything added to that heading must be added after this call.
void TF_Titulo_Pagar_Detalhe::ajustaMoedaDoTitulo()
{
    const Variant indice = MainTable->FieldByName(QStringLiteral("CODIGO_INDICE"))->Value();
    // A title without a currency counts as national, as does one whose currency equals the
    // configured one.
    const bool estrangeira = !VarIsNull(indice) && VarToInt(indice) != VarToInt(ValorConfiguracao(QStringLiteral("MOEDA_NACIONAL")));
    AjustaPaineisMoeda(estrangeira);
    if (estrangeira)
        lbMoedaEstrangeira->SetCaption(CifraMoeda(indice));
}

// Runs after each opening of the payments: formats their amounts and refreshes the open amount on
// the screen.
void TF_Titulo_Pagar_Detalhe::Q_BaixaAfterOpen(TDataSet* d)
{
    for (const char* c : {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "DESCONTO_DIARIO", "VALOR_ABERTO", "VALOR_COTACAO",
                          "VALOR_LIQUIDADO"})
        d->FieldAttributes(QString::fromLatin1(c)).DisplayFormat = QString::fromLatin1(kFormato);
    // The formats above need only the dataset; the rest needs the label, made by montaHistorico,
    // and the title's table.
    if (!DBText11 || !MainTable)
        return;
    // Without payments there is no row to read, so the whole updated value of the title is still
    // open: an updated 500.00 shows as 500.00. Otherwise the open value comes from the row the
    // dataset stands on after opening.
    const Variant aberto = d->IsEmpty() ? MainTable->FieldByName(QStringLiteral("VALOR_ATUALIZADO"))->Value()
                                        : d->FieldByName(QStringLiteral("VALOR_ABERTO"))->Value();
    DBText11->SetCaption(FormataValor(VarToCurrency(aberto)));
}

// Loads the summary and both cancellation lists for the title in MainTable. LegendasResumo reads
// the currencies found here, so it has to come after this.
void TF_Titulo_Pagar_Detalhe::AbreHistoricos()
{
    const Variant chave = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value();
    // This query goes first because its two currencies are parameters of Q_Resumo. Each query is
    // closed before its key changes, so that opening it runs it again for the new title.
    Q_ConfigZorva->Close();
    Q_ConfigZorva->ParamByName(QStringLiteral("sequencial_titulo_pagar")).SetValue(chave);
    Q_ConfigZorva->Open();
    Q_Resumo->Close();
    Q_Resumo->ParamByName(QStringLiteral("sequencial")).SetValue(chave);
    Q_Resumo->ParamByName(QStringLiteral("moeda_internacional1")).SetValue(Q_ConfigZorva->FieldByName(QStringLiteral("MOEDA_INTERNACIONAL1"))->Value());
    Q_Resumo->ParamByName(QStringLiteral("moeda_internacional2")).SetValue(Q_ConfigZorva->FieldByName(QStringLiteral("MOEDA_INTERNACIONAL2"))->Value());
    Q_Resumo->Open();
    const char* const colunas[] = {"VALOR_LIQUIDADO_N", "VALOR_LIQUIDADO1_E", "VALOR_LIQUIDADO2_E"};
    // Columns 0 to 2 go to rows 2 to 4: LbValor2 is national, LbValor3 and LbValor4 foreign.
    for (int i = 0; i < 3; ++i)
        findChild<TLabel*>(QStringLiteral("LbValor%1").arg(i + 2))
            ->SetCaption(FormataValor(Q_Resumo->FieldByName(QString::fromLatin1(colunas[i]))->AsCurrency()));
    Q_HistoricoCancelamentoPagFor->Close();
    Q_HistoricoCancelamentoPagFor->ParamByName(QStringLiteral("sequencial_titulo_pagar")).SetValue(chave);
    Q_HistoricoCancelamentoPagFor->Open();
    // The page of cancelled electronic payments appears only for a title that has some.
    TabSheet7->SetTabVisible(!Q_HistoricoCancelamentoPagFor->IsEmpty());
    Q_HistoricoCancelamento->Close();
    Q_HistoricoCancelamento->ParamByName(QStringLiteral("sequencial_titulo")).SetValue(chave);
    Q_HistoricoCancelamento->Open();
}

// Writes the currency symbols into the summary captions and closes up the rows not in use. It
// starts from the plain captions each time, so it can run again for every title.
void TF_Titulo_Pagar_Detalhe::LegendasResumo()
{
    // Without this the symbols of the previous title would stay and the new ones be added after
    // them.
    RestauraLegendasResumo();
    ConsultaTitulo c("SELECT (SELECT I.CIFRA FROM ZORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_NACIONAL) AS CIFRA_NACIONAL,"
                     " (SELECT I.CIFRA FROM ZORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1) AS CIFRA_ESTRANGEIRA1,"
                     " COALESCE(C.CONTA_MOEDA_INTERNACIONAL, 0) AS CONTA_MOEDA_INTERNACIONAL,"
                     " (SELECT I.CIFRA FROM ZORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = CAST(:M1 AS NUMERIC)) AS CIFRA_INTERNACIONAL1,"
                     " (SELECT I.CIFRA FROM ZORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = CAST(:M2 AS NUMERIC)) AS CIFRA_INTERNACIONAL2"
                     " FROM ZORVA.CONFIG_ZORVA C LIMIT 1",
                     {{QStringLiteral("M1"), Q_ConfigZorva->FieldByName(QStringLiteral("MOEDA_INTERNACIONAL1"))->Value()},
                      {QStringLiteral("M2"), Q_ConfigZorva->FieldByName(QStringLiteral("MOEDA_INTERNACIONAL2"))->Value()}});
    // Trimmed so that a symbol made only of blanks counts as empty in the tests below.
    auto s = [&c](const char* n) { return VarToStr(c.Valor(QString::fromLatin1(n))).trimmed(); };
    lbMoedaNacional->SetCaption(legendaNacional_ + QStringLiteral(" (") + s("CIFRA_NACIONAL") + QStringLiteral(") "));
    lbMoedaEstrangeira->SetCaption(MainTable->FieldByName(QStringLiteral("CIFRA"))->AsString());
    // Comes before the symbols are added below, because for a foreign title it rewrites the
    // foreign heading.
    ajustaMoedaDoTitulo();
    const QString internacional1 = s("CIFRA_INTERNACIONAL1");
    const QString internacional2 = s("CIFRA_INTERNACIONAL2");
    const int conta = int(VarToInt(c.Valor(QStringLiteral("CONTA_MOEDA_INTERNACIONAL"))));
    // The first column holds the earliest payment in another currency, so null there means there
    // was none and the second is null as well.
    const bool semPagamentoEstrangeiro = VarIsNull(Q_ConfigZorva->FieldByName(QStringLiteral("MOEDA_INTERNACIONAL1"))->Value());
    bool mostra1 = false, mostra2 = false;
    auto sufixo = [](const QString& cifra) { return QStringLiteral(" (") + cifra + QStringLiteral(") "); };
    // Three cases: no foreign row when nothing is configured, the setting is 0 and nothing foreign
    // was paid; the first configured currency alone when nothing foreign was paid and the setting
    // is not 1; otherwise the currencies actually paid. With the setting at 1 and no foreign
    // payment the last case applies, and both symbols are empty, so both rows hide.
    if (s("CIFRA_ESTRANGEIRA1").isEmpty() && conta == 0 && semPagamentoEstrangeiro) {
        // No foreign currency at all.
    } else if (conta != 1 && semPagamentoEstrangeiro) {
        mostra1 = true;
        LbEstrangeira1->SetCaption(LbEstrangeira1->Caption() + sufixo(s("CIFRA_ESTRANGEIRA1")));
    } else {
        lbMoedaEstrangeira->SetCaption(lbMoedaEstrangeira->Caption() + sufixo(internacional1));
        // Each row depends on its own symbol, so one payment in a foreign currency shows row 3 and
        // leaves row 4 hidden.
        mostra1 = !internacional1.isEmpty();
        mostra2 = !internacional2.isEmpty();
        if (mostra1)
            LbEstrangeira1->SetCaption(LbEstrangeira1->Caption() + sufixo(internacional1));
        if (mostra2)
            LbEstrangeira2->SetCaption(LbEstrangeira2->Caption() + sufixo(internacional2));
    }
    // A row shows or hides whole, and "Em Aberto" stands right under the last one shown.
    const bool mostra[] = {true, true, true, mostra1, mostra2};
    // y is the place of the next row shown. With only the first foreign row, the rows stand at 24,
    // 42, 60 and 78 and "Em Aberto" goes to 96; with both it goes to 114, with neither to 78.
    int y = 24;
    for (int i = 0; i < 5; ++i) {
        const QString sufixos[] = {QStringLiteral("LbLinha%1"), QStringLiteral("LbValor%1"), QStringLiteral("DBTextLiquidoDolar%1")};
        // Rows 0 and 1 never move or hide; they only take up their 18 each.
        if (i >= 2)
            for (const QString& n : sufixos)
                if (auto* w = findChild<QWidget*>(n.arg(i))) {
                    // The hidden state set here also decides whether b_imprimirClick prints the
                    // first foreign line.
                    w->setVisible(mostra[i]);
                    w->move(w->x(), y);
                }
        if (mostra[i])
            y += 18;
    }
    // The "Em Aberto" caption and the open amounts of the three panels share one y, so they stay
    // on one line across them.
    for (const char* n : {"LbLinha5", "DBText11", "DBText14", "DBText18"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(n)))
            w->move(w->x(), y);
    // Panels end 22 below the start of the last row. Panel3 gets 8 more, for their top offset of 4
    // and as much beneath: with y at 96 they are 118 and 126 high.
    for (TPanel* p : {pMoedaNacional, pCotacao, pMoedaEstrangeira})
        p->SetHeight(y + 22);
    Panel3->SetHeight(y + 30);
}

// Puts back the captions that LegendasResumo adds to. The foreign heading is not among them, since
// that method sets it afresh from the title.
void TF_Titulo_Pagar_Detalhe::RestauraLegendasResumo()
{
    lbMoedaNacional->SetCaption(legendaNacional_);
    for (const auto& [l, texto] : legendasDesenho_)
        l->SetCaption(texto);
}

// Prints the payments already loaded, with the header from the title and the summary from the
// captions and amounts of the screen.
void TF_Titulo_Pagar_Detalhe::b_imprimirClick(QObject*)
{
    if (!Q_Baixa->Active() || Q_Baixa->IsEmpty()) {
        MessageDlg(QStringLiteral("Não há Dados para Imprimir! "), TMsgDlgType::Information, mbOK);
        // Abort leaves by exception, so no preview is created when there is nothing to print.
        Abort();
    }
    auto* preview = new TF_Preview(&TApplication::instance());
    // The preview owns the report, so freeing the preview frees the report too; it must not be
    // freed separately.
    auto* rel = new TR_HistoricoPagamento(preview);
    rel->SetDataSet(Q_Baixa);
    TQuery* t = MainTable;
    // Same order as the header labels made in the report's constructor.
    rel->dados[0]->Caption = t->FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))->AsString();
    rel->dados[1]->Caption = t->FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString();
    rel->dados[2]->Caption = t->FieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))->AsString();
    rel->dados[3]->Caption = t->FieldByName(QStringLiteral("DATA_VENCIMENTO"))->AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    rel->dados[4]->Caption = FormataValor(t->FieldByName(QStringLiteral("VALOR"))->AsCurrency());
    // The foreign line only when the screen shows it; "Em Aberto" takes its place otherwise.
    std::vector<std::pair<QString, Currency>> linhas = {
        {QStringLiteral("Original"), t->FieldByName(QStringLiteral("VALOR"))->AsCurrency()},
        {QStringLiteral("Atualizado"), t->FieldByName(QStringLiteral("VALOR_LIQUIDO"))->AsCurrency()},
        {LbNacional->Caption(), Q_Resumo->Active() ? Q_Resumo->FieldByName(QStringLiteral("VALOR_LIQUIDADO_N"))->AsCurrency() : Currency()},
    };
    // isHidden tells whether the label itself was hidden by LegendasResumo. isVisible would also
    // be false whenever its page is not on screen, and the line would be lost. The trim drops the
    // blank that ends the symbol's suffix.
    if (!LbEstrangeira1->isHidden())
        linhas.emplace_back(LbEstrangeira1->Caption().trimmed(), Q_Resumo->FieldByName(QStringLiteral("VALOR_LIQUIDADO1_E"))->AsCurrency());
    linhas.emplace_back(QStringLiteral("Em Aberto"), Q_Baixa->FieldByName(QStringLiteral("VALOR_ABERTO"))->AsCurrency());
    // Called after the optional foreign line has been decided, because the band's height is fixed
    // from the complete list.
    rel->Linhas(linhas);
    // The time is taken once from the server and used for both the printed label and the report's
    // print date, so the two cannot differ.
    rel->emissao = DataServidor();
    rel->SetPrintDateTime(rel->emissao);
    CarregaLogotipo(rel->QRImage1);
    try {
        preview->Execute(rel);
    } catch (...) {
        // Frees the preview on failure as well, then passes the error on. The application is its
        // owner, so without this it would stay alive until the program ends.
        preview->Free();
        throw;
    }
    preview->Free();
}

// Where the title came from and what is linked to it: the origin group, the
// contract and enrolment of their origins, the incoming invoices the title
// pays, an advance's compensation and the titles paid with it, the advances
// that paid the title and the conversion it took part in. The lists are
// read-only; the invoices' detach is written with the title's next save.
#include "framework/C_PesquisaGlobal5.h"
#include "framework/ConsultaTitulo.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/detalhe/RegrasCabecalho.h"
#include "payables/ocorrencias/U_Titulo_Pagar_Notas_Entrada.h"
#include "framework/ControlesCadastro.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

namespace {

// Both searches below pass it as the fourth argument of Open.
constexpr int kIniciado = 1;

// Makes a named query on Data_Base with its SQL lines and leaves it closed. montaOrigens creates
// the queries this way, and AbreDocumentosVinculados sets their parameters and opens them for a
// given title.
TQuery* novaConsulta(QObject* dono, const char* nome, const QStringList& sql)
{
    auto* q = new TQuery(dono);
    q->SetName(QString::fromLatin1(nome));
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL().SetLines(sql);
    return q;
}

// Builds a read-only grid from pairs of field name and column title. The pairs set the column
// order, and every column starts 90 wide. The caller sets the alignment, since the helper does not
// know what else shares the parent.
TDBGrid* grade(QWidget* pai, const char* nome, TDataSource* fonte, std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    auto* g = new TDBGrid(pai, QString::fromLatin1(nome));
    g->SetReadOnly(true);
    // Field names are plain ASCII, so Latin-1 reads them correctly. Titles such as "Espécie" hold
    // accents and must go through UTF-8, or they would show as broken characters.
    for (const auto& [f, c] : colunas)
        g->AddColumn(QString::fromLatin1(f), QString::fromUtf8(c), 90);
    g->SetDataSource(fonte);
    return g;
}

// Gives the same display mask to several fields of one dataset. The AfterOpen handlers call it, so
// the masks are set again each time a query is reopened.
void formato(TDataSet* d, std::initializer_list<const char*> campos, const char* mascara)
{
    for (const char* c : campos)
        d->FieldAttributes(QString::fromLatin1(c)).DisplayFormat = QString::fromLatin1(mascara);
}

// The title's own row navy and bold, any other black; the selection as selected.
void destacaTitulo(TGridDrawArgs& a, const Variant& chave)
{
    // The selection colours need both flags. A selected row in a grid without the focus falls
    // through and is painted like an ordinary row, so the title's own row can still be told apart
    // there.
    if (a.Selected && a.Focused) {
        a.FontColor = clWhite;
        a.BrushColor = clHighlight;
        return;
    }
    const Variant linha = a.Value(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
    // Both keys must be non-null before they are compared as integers, so two missing keys do not
    // count as a match. With the title 120 on screen, row 120 turns navy and bold and row 121
    // stays black.
    const bool proprio = !VarIsNull(linha) && !VarIsNull(chave) && VarToInt(linha) == VarToInt(chave);
    a.FontColor = proprio ? clNavy : clBlack;
    // Bold is set in both cases, not just switched on, so a row that is not the title's own
    // explicitly gets normal weight.
    a.FontBold = proprio;
}

// SQL fragment whose %1 takes the column holding an invoice key. It yields the invoice's purchase
// orders as one text, cut at 250 characters, or '0' when the function returns null. The first two
// parts of Q_NotaEntrada use it; the cattle settlement part builds its own text.
const QString kOrdemCompra = QStringLiteral(
    "COALESCE(SUBSTR(ZORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE__CONCATENA_ORDEM_COMPRA(%1), 1, 250), '0')");

}  // namespace

// Creates the extra controls, queries and grids of the origin pages and connects their events. It
// opens no query; AbreDocumentosVinculados does that once a title is loaded. Panel1, the two tab
// pages and the edits and buttons used here must exist before the call.
void TF_Titulo_Pagar_Detalhe::montaOrigens()
{
    // The contract field names the contract; the document field the enrolment.
    Label40 = new TLabel(Panel1, QStringLiteral("Label40"));
    Label40->SetCaption(QStringLiteral("Contrato"));
    Label40->SetBounds(622, 52, 70, 16);
    DBEdit18->SetBounds(622, 68, 70, 22);
    B_Contrato->SetBounds(694, 68, 24, 22);
    // It gets no position here. RG_OrigemChange lays it over Label40, because contract and
    // enrolment share one place on the panel.
    lblDocumento = new TLabel(Panel1, QStringLiteral("lblDocumento"));
    lblDocumento->SetCaption(QStringLiteral("Documento"));
    // Both sets start hidden, since no title has been read yet. RG_OrigemChange later shows the
    // contract set, the enrolment set or neither, according to ORIGEM.
    for (QWidget* w : std::initializer_list<QWidget*>{Label40, DBEdit18, B_Contrato, lblDocumento, dbdtDocumento, b_Matricula})
        w->setVisible(false);
    for (TSpeedButton* b : {B_Contrato, b_Matricula})
        b->setProperty("ativo", true);
    B_Contrato->OnClick = [this](QObject* s) { B_ContratoClick(s); };
    b_Matricula->OnClick = [this](QObject* s) { b_MatriculaClick(s); };
    DBEdit18->OnExit = [this](QObject* s) { DBEdit18Exit(s); };
    // F3 goes through the button's own Click, so keyboard and mouse run the same search, and a
    // disabled button also blocks the key.
    DBEdit18->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3 && B_Contrato->isEnabled())
            B_Contrato->Click();
    };
    dbdtDocumento->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3 && b_Matricula->isEnabled())
            b_Matricula->Click();
    };
    // The three handlers depend on one another: entering the group stores the current item in
    // oldOrigem, a click may have to go back to that item, and leaving moves the focus on to the
    // contract field.
    RG_Origem->OnEnter = [this](QObject* s) { RG_OrigemEnter(s); };
    RG_Origem->OnClick = [this](QObject* s) { RG_OrigemClick(s); };
    RG_Origem->OnExit = [this](QObject* s) { RG_OrigemExit(s); };

    // Three sources joined by UNION ALL that do not overlap. Part 1 skips invoices having due-date
    // rows, which are what part 2 reads, and both skip titles used in a settlement, which part 3
    // needs. In part 2, ADIANTAMENTO adds up the invoice's due-date rows that belong to advances,
    // whichever title is open: an invoice with 700 on this title and 300 on an advance shows 700
    // paid and 300 advance. Two due-date rows of one invoice on the title give two lines.
    Q_NotaEntrada = novaConsulta(this, "Q_NotaEntrada", {
        QStringLiteral("SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,"),
        QStringLiteral("       CONCAT(CN.SEQUENCIAL_CATEGORIA_ENTRADA, ' - ', CN.DESCRICAO) AS DESC_CATEGORIA, N.VALOR_TOTAL,"),
        QStringLiteral("       X.VALOR_PAGO, X.ADIANTAMENTO, X.ORDEM_COMPRA"),
        QStringLiteral("  FROM ("),
        // 1: the title's own invoice, without due-date rows and not paid through a cattle settlement.
        QStringLiteral("  SELECT T.SEQUENCIAL_NOTA_ENTRADA AS NOTA, NE.VALOR_TOTAL AS VALOR_PAGO,"),
        QStringLiteral("         CASE WHEN T.ORIGEM = 'A' AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V"),
        QStringLiteral("              WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) THEN T.VALOR ELSE 0 END AS ADIANTAMENTO,"),
        QStringLiteral("         CAST(%1 AS VARCHAR(250)) AS ORDEM_COMPRA").arg(kOrdemCompra.arg(QStringLiteral("T.SEQUENCIAL_NOTA_ENTRADA"))),
        QStringLiteral("    FROM ZORVA_FIN.TITULO_PAGAR T"),
        QStringLiteral("    JOIN ZORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("   WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("     AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA)"),
        QStringLiteral("     AND NOT EXISTS (SELECT 1 FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"),
        // 2: invoices whose due-date rows point to the title.
        QStringLiteral("  UNION ALL"),
        QStringLiteral("  SELECT VN.SEQUENCIAL_NOTA_ENTRADA, VN.VALOR_PAGO,"),
        QStringLiteral("         COALESCE((SELECT SUM(V2.VALOR_PAGO) FROM ZORVA_MAT.VENCIMENTOS_NOTA V2"),
        QStringLiteral("                     JOIN ZORVA_FIN.TITULO_PAGAR TA ON TA.SEQUENCIAL_TITULO_PAGAR = V2.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("                    WHERE V2.SEQUENCIAL_NOTA_ENTRADA = VN.SEQUENCIAL_NOTA_ENTRADA AND TA.ORIGEM = 'A'), 0),"),
        QStringLiteral("         CAST(%1 AS VARCHAR(250))").arg(kOrdemCompra.arg(QStringLiteral("VN.SEQUENCIAL_NOTA_ENTRADA"))),
        QStringLiteral("    FROM ZORVA_MAT.VENCIMENTOS_NOTA VN"),
        QStringLiteral("   WHERE VN.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("     AND NOT EXISTS (SELECT 1 FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF WHERE AF.SEQUENCIAL_TITULO_PAGAR = VN.SEQUENCIAL_TITULO_PAGAR)"),
        // 3: the invoices of a cattle settlement this title pays.
        QStringLiteral("  UNION ALL"),
        QStringLiteral("  SELECT ANF.SEQUENCIAL_NOTA_ENTRADA, NE.VALOR_TOTAL, COALESCE(A.VALOR_ADIANTAMENTO, 0),"),
        QStringLiteral("         CAST(CONCAT(A.ID_ORDEM_COMPRA_GADO, ' - ', TO_CHAR(A.DATA, 'DD/MM/YYYY')) AS VARCHAR(250))"),
        QStringLiteral("    FROM ZORVA_PEC.ACERTO A"),
        QStringLiteral("    JOIN ZORVA_PEC.ACERTO_NOTA_FISCAL ANF ON ANF.ID_ACERTO = A.ID_ACERTO"),
        QStringLiteral("    JOIN ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF ON AF.ID_ACERTO = A.ID_ACERTO"),
        QStringLiteral("    JOIN ZORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("   WHERE AF.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("  ) X"),
        QStringLiteral("  JOIN ZORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = X.NOTA"),
        QStringLiteral("  LEFT JOIN ZORVA_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA"),
        QStringLiteral(" ORDER BY N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA"),
    });
    Q_NotaEntrada->AfterOpen = [this](TDataSet* d) { Q_NotaEntradaAfterOpen(d); };
    DSQ_NotaEntrada = new TDataSource(this, Q_NotaEntrada);

    // An advance's compensation: what invoices, occurrences and titles paid
    // with it compensated, and what receivables reimbursed.
    Q_Total = novaConsulta(this, "Q_Total", {
        QStringLiteral("WITH T AS (SELECT T.* FROM ZORVA_FIN.TITULO_PAGAR T"),
        QStringLiteral("            WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND T.ORIGEM = 'A' AND COALESCE(T.SITUACAO_APROVACAO, 'N') <> 'R'"),
        QStringLiteral("              AND T.CODIGO_FORNECEDOR IS NOT NULL AND T.CODIGO_EMPRESA IS NOT NULL"),
        QStringLiteral("              AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.ADIANTAMENTO_FORNECEDOR AF"),
        QStringLiteral("                   JOIN ZORVA_VEN.ADIANTAMENTO_VIAGEM AV ON AV.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR"),
        QStringLiteral("                  WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)),"),
        QStringLiteral("     TC AS (SELECT T.* FROM T WHERE EXISTS (SELECT 1 FROM ZORVA_FIN.CUSTO_TITULO_PAGAR C"),
        QStringLiteral("            WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)),"),
        QStringLiteral("     TE AS (SELECT T.* FROM T WHERE EXISTS (SELECT 1 FROM ZORVA_FIN.CUSTO_TITULO_PAGAR C"),
        QStringLiteral("            JOIN ZORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)),"),
        QStringLiteral("     R AS (SELECT AF.VALOR_ADIANTAMENTO, TR.VALOR,"),
        QStringLiteral("                  ZORVA_FIN.PKG_TITULO_RECEBER__VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER, LOCALTIMESTAMP) AS ABERTO"),
        QStringLiteral("             FROM TE JOIN ZORVA_FIN.ADIANTAMENTO_FORNECEDOR AF ON AF.SEQUENCIAL_TITULO_PAGAR = TE.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("             JOIN ZORVA_FIN.ADIANTAMENTO_RESARCIMENTO AR ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR"),
        QStringLiteral("             JOIN ZORVA_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER),"),
        QStringLiteral("     S AS (SELECT R.VALOR_ADIANTAMENTO, CAST(0 AS NUMERIC) AS COMPENSADO, R.VALOR - COALESCE(R.ABERTO, 0) AS RESARCIDO, R.VALOR AS VALOR_DOC FROM R"),
        QStringLiteral("           UNION ALL"),
        QStringLiteral("           SELECT TE.VALOR, VN.VALOR_PAGO, 0, NE.VALOR_TOTAL FROM TE"),
        QStringLiteral("             JOIN ZORVA_MAT.VENCIMENTOS_NOTA VN ON VN.SEQUENCIAL_TITULO_PAGAR = TE.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("             JOIN ZORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = VN.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("           UNION ALL"),
        QStringLiteral("           SELECT TC.VALOR, TC.VALOR - COALESCE((SELECT SUM(VN.VALOR_PAGO) FROM ZORVA_MAT.VENCIMENTOS_NOTA VN"),
        QStringLiteral("                  WHERE VN.SEQUENCIAL_TITULO_PAGAR = TC.SEQUENCIAL_TITULO_PAGAR), 0), 0, NULL FROM TC"),
        QStringLiteral("             JOIN ZORVA_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = TC.CODIGO_EMPRESA"),
        QStringLiteral("             JOIN ZORVA_FIN.HISTORICO_OCORRENCIA H ON H.SEQUENCIAL_TITULO_PAGAR = TC.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("                  AND H.ID_OCORRENCIA_PAGAR = P.OCORRENCIA_ADIANTAMENTO"),
        QStringLiteral("           UNION ALL"),
        QStringLiteral("           SELECT TE.VALOR, LEAST(NE.VALOR_TOTAL, TE.VALOR), 0, NE.VALOR_TOTAL FROM TE"),
        QStringLiteral("             JOIN ZORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = TE.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("            WHERE NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA VN WHERE VN.SEQUENCIAL_TITULO_PAGAR = TE.SEQUENCIAL_TITULO_PAGAR)"),
        QStringLiteral("           UNION ALL"),
        QStringLiteral("           SELECT TA.VALOR, PA.VALOR_PAGO, 0, 0 FROM ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PA"),
        QStringLiteral("             JOIN ZORVA_FIN.TITULO_PAGAR TA ON TA.SEQUENCIAL_TITULO_PAGAR = PA.SEQUENCIAL_TITULO_ADIANTAMENTO"),
        QStringLiteral("            WHERE PA.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE"),
        QStringLiteral("           UNION ALL"),
        QStringLiteral("           SELECT TE.VALOR, NULL, NULL, NULL FROM TE"),
        QStringLiteral("            WHERE TE.SEQUENCIAL_NOTA_ENTRADA IS NULL AND NOT EXISTS (SELECT 1 FROM R)"),
        QStringLiteral("              AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA VN WHERE VN.SEQUENCIAL_TITULO_PAGAR = TE.SEQUENCIAL_TITULO_PAGAR))"),
        QStringLiteral("SELECT S.VALOR_ADIANTAMENTO, COALESCE(SUM(S.COMPENSADO), 0) AS T_COMPENSADO, COALESCE(SUM(S.RESARCIDO), 0) AS T_RESARCIDO,"),
        QStringLiteral("       S.VALOR_ADIANTAMENTO - COALESCE(SUM(S.COMPENSADO), 0) - COALESCE(SUM(S.RESARCIDO), 0) AS SALDO"),
        QStringLiteral("  FROM S GROUP BY S.VALOR_ADIANTAMENTO ORDER BY S.VALOR_ADIANTAMENTO"),
    });
    // S collects one row per compensation or reimbursement, each repeating the advance's value,
    // and the final SELECT groups on that value. An advance of 1000 with due-date rows of 400 and
    // 250 gives 650 compensated and a balance of 350. A receivable of 500 with 200 still open
    // counts as 300 reimbursed. The title's own invoice counts up to the advance's value: 1200
    // against 1000 counts as 1000. The last branch adds a row of nulls, so an advance with nothing
    // linked still shows zeros and its full balance.
    Q_Total->AfterOpen = [this](TDataSet* d) { Q_TotalAfterOpen(d); };

    // Read from the advance's side: CHAVE is the advance, and the rows are the titles paid with
    // it. Q_TitulosAdiantamento reads the same payment table from the other side.
    Q_TipoBaixa = novaConsulta(this, "Q_TipoBaixa", {
        QStringLiteral("SELECT PA.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, F.RAZAO_SOCIAL, T.DATA_BAIXA, PA.VALOR_PAGO"),
        QStringLiteral("  FROM ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PA"),
        QStringLiteral("  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = PA.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = PA.CODIGO_FORNECEDOR"),
        QStringLiteral(" WHERE PA.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE ORDER BY PA.SEQUENCIAL_TITULO_PAGAR"),
    });
    Q_TipoBaixa->AfterOpen = [](TDataSet* d) { formato(d, {"VALOR_PAGO"}, ",0.00"); };
    DSQ_TipoBaixa = new TDataSource(this, Q_TipoBaixa);

    // Here the parameter is the paid title and the rows are the advances used on it. The window
    // SUM repeats the total on each row, so payments of 300 and 200 both carry a TOTAL_PAGO of
    // 500, and the footer can read it from the current row without a second query.
    Q_TitulosAdiantamento = novaConsulta(this, "Q_TitulosAdiantamento", {
        QStringLiteral("SELECT TA.SEQUENCIAL_TITULO_PAGAR, TA.NUMERO_TITULO, TA.VALOR, TA.DATA_BAIXA, TA.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL,"),
        QStringLiteral("       PA.VALOR_PAGO, SUM(PA.VALOR_PAGO) OVER () AS TOTAL_PAGO"),
        QStringLiteral("  FROM ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PA"),
        QStringLiteral("  JOIN ZORVA_FIN.TITULO_PAGAR TA ON TA.SEQUENCIAL_TITULO_PAGAR = PA.SEQUENCIAL_TITULO_ADIANTAMENTO"),
        QStringLiteral("  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = TA.CODIGO_FORNECEDOR"),
        QStringLiteral(" WHERE PA.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR ORDER BY TA.SEQUENCIAL_TITULO_PAGAR"),
    });
    Q_TitulosAdiantamento->AfterOpen = [this](TDataSet* d) { Q_TitulosAdiantamentoAfterOpen(d); };
    DSQ_TitulosAdiantamento = new TDataSource(this, Q_TitulosAdiantamento);

    // Builds the SQL for either side of a conversion. lado names the item column that leads to the
    // title, valor the amount to show, and distinto is either empty or DISTINCT. Both results have
    // the same fields, which lets the two grids share one column list.
    const auto conversao = [](const char* valor, const char* lado, const char* distinto) {
        return QStringList{
            QStringLiteral("SELECT %1 T.SEQUENCIAL_TITULO_PAGAR, F.RAZAO_SOCIAL, T.DATA_EMISSAO, T.DATA_VENCIMENTO, %2 AS VALOR,")
                .arg(QString::fromLatin1(distinto), QString::fromLatin1(valor)),
            QStringLiteral("       T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA, T.NUMERO_TITULO, C.SEQUENCIAL_CONVERSAO, C.DATA, E.CODIGO_ESPECIE"),
            QStringLiteral("  FROM ZORVA_FIN.CONVERSAO_TITULO_PAGAR C"),
            QStringLiteral("  JOIN ZORVA_FIN.ITEM_CONVERSAO_PAGAR I ON I.SEQUENCIAL_CONVERSAO = C.SEQUENCIAL_CONVERSAO"),
            QStringLiteral("  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = I.%1 AND T.CODIGO_EMPRESA = C.CODIGO_EMPRESA")
                .arg(QString::fromLatin1(lado)),
            QStringLiteral("  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"),
            QStringLiteral("  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"),
            QStringLiteral(" WHERE C.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO"),
            QStringLiteral(" ORDER BY T.SEQUENCIAL_TITULO_PAGAR"),
        };
    };
    // An origin shows the amount of its conversion item, so a title that appears in two items is
    // listed once for each with its own amount.
    Q_ConversaoOrigem = novaConsulta(this, "Q_ConversaoOrigem", conversao("I.VALOR", "SEQUENCIAL_TITULO_ORIGEM", ""));
    // A destination shows its full title value, and several items can point to it. If origins 10
    // and 11 were both converted into title 20, the join gives title 20 twice; DISTINCT brings it
    // down to one line.
    Q_ConversaoDestino = novaConsulta(this, "Q_ConversaoDestino", conversao("T.VALOR", "SEQUENCIAL_TITULO_DESTINO", "DISTINCT"));
    for (TQuery* q : {Q_ConversaoOrigem, Q_ConversaoDestino})
        q->AfterOpen = [](TDataSet* d) { formato(d, {"VALOR"}, ",0.00"); };
    // Looks at the destination side alone: it returns the items, with their origin titles, from
    // which the current title was created.
    Q_Conversao = novaConsulta(this, "Q_Conversao", {
        QStringLiteral("SELECT I.SEQUENCIAL_CONVERSAO, I.SEQUENCIAL_TITULO_ORIGEM, I.VALOR FROM ZORVA_FIN.ITEM_CONVERSAO_PAGAR I"),
        QStringLiteral(" WHERE I.SEQUENCIAL_TITULO_DESTINO = :SEQUENCIAL_TITULO_PAGAR"),
    });
    DSQ_ConversaoOrigem = new TDataSource(this, Q_ConversaoOrigem);
    DSQ_ConversaoDestino = new TDataSource(this, Q_ConversaoDestino);

    // The invoice page: the invoices, an advance's totals, the titles it paid.
    delete DBGrid5;
    // The pointer is cleared right after the delete, so it does not refer to a destroyed grid
    // while the new page is being built. The replacement is assigned further down, inside the
    // group box.
    DBGrid5 = nullptr;
    gbNotaEntrada = new TGroupBox(TabSheet6, QStringLiteral("gbNotaEntrada"));
    gbNotaEntrada->SetCaption(QStringLiteral("Nota Entrada"));
    gbNotaEntrada->SetAlign(TAlign::alClient);
    auto* botoes = new TPanel(gbNotaEntrada, QStringLiteral("Panel15"));
    botoes->SetAlign(TAlign::alTop);
    botoes->SetHeight(30);
    botoes->SetBevelOuter(TBevelCut::bvNone);
    SpeedButton6 = new TSpeedButton(botoes, QStringLiteral("SpeedButton6"));
    SpeedButton6->SetCaption(QStringLiteral("&Vencimentos"));
    SpeedButton6->SetBounds(8, 4, 100, 22);
    B_AnexosNotaEntrada = new TSpeedButton(botoes, QStringLiteral("B_AnexosNotaEntrada"));
    B_AnexosNotaEntrada->SetCaption(QStringLiteral(" &Anexos"));
    B_AnexosNotaEntrada->SetBounds(114, 4, 100, 22);
    for (TSpeedButton* b : {SpeedButton6, B_AnexosNotaEntrada})
        b->setProperty("ativo", true);
    // Both look at the invoice of the row chosen in the list.
    const auto notaEscolhida = [this] {
        // The row is read when a button is clicked, not when the page is built. A closed or empty
        // list gives a null Variant, for instance after a detach has been asked for and
        // RG_OrigemClick has closed the query.
        return Q_NotaEntrada->Active() && !Q_NotaEntrada->IsEmpty() ? Q_NotaEntrada->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))->Value()
                                                                    : Variant();
    };
    // The handlers keep their own copy of notaEscolhida. It is a local of this method, so
    // capturing it by reference would leave the buttons with a dangling reference once the method
    // returns.
    SpeedButton6->OnClick = [this, notaEscolhida](QObject*) { MostraVencimentosNotaEntrada(this, notaEscolhida()); };
    B_AnexosNotaEntrada->OnClick = [this, notaEscolhida](QObject*) { MostraAnexosNotaEntrada(this, notaEscolhida()); };
    DBGrid5 = grade(gbNotaEntrada, "DBGrid5", DSQ_NotaEntrada,
                    {{"NOTA_ENTRADA", "Nota Entrada"}, {"ESPECIE", "Espécie"}, {"SERIE", "Série"}, {"DATA_ENTRADA", "Data Entrada"},
                     {"DATA_EMISSAO", "Data Emissão"}, {"DESC_CATEGORIA", "Categoria"}, {"VALOR_TOTAL", "Valor Total"},
                     {"VALOR_PAGO", "Valor Pago"}, {"ADIANTAMENTO", "Valor Adiantamento"}, {"ORDEM_COMPRA", "Ordem Compra"}});
    DBGrid5->SetAlign(TAlign::alClient);
    auto* menu = new TPopupMenu(DBGrid5, QStringLiteral("PopupMenu4"));
    // The menu entry hands over to the button and checks first that it is enabled, so both ways of
    // opening the due dates obey the same state.
    Vencimentos1 = menu->Add(QStringLiteral("Vencimentos1"), QStringLiteral("&Vencimentos"), QKeySequence(), [this](QObject*) {
        if (SpeedButton6->isEnabled())
            SpeedButton6->Click();
    });
    DBGrid5->SetPopupMenu(menu);
    p_Total = new TPanel(TabSheet6, QStringLiteral("p_Total"));
    p_Total->SetAlign(TAlign::alBottom);
    p_Total->SetHeight(28);
    p_Total->SetBevelOuter(TBevelCut::bvNone);
    const char* const totais[] = {"Valor Título", "Compensado", "Ressarcido", "Saldo"};
    // Addresses of the member pointers, so the loop can create a label and store it in the right
    // member. The order must match totais above: the first caption goes with lbTotalValor and the
    // last with lbTotalSaldo.
    TLabel** valores[] = {&lbTotalValor, &lbTotalCompensado, &lbTotalRessarcido, &lbTotalSaldo};
    // Each caption and value pair is 210 pixels to the right of the one before. For i = 2 the
    // caption starts at 428 and its value at 510, ending at 620, which leaves a gap before the
    // fourth caption at 638.
    for (int i = 0; i < 4; ++i) {
        auto* r = new TLabel(p_Total, QStringLiteral("LbTotal%1").arg(i));
        r->SetCaption(QString::fromUtf8(totais[i]));
        r->SetBounds(8 + 210 * i, 6, 80, 16);
        *valores[i] = new TLabel(p_Total, QStringLiteral("LbTotalValor%1").arg(i));
        (*valores[i])->SetBounds(90 + 210 * i, 6, 110, 16);
        (*valores[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*valores[i])->SetFontBold(true);
    }
    gbTipoBaixa = new TGroupBox(TabSheet6, QStringLiteral("gbTipoBaixa"));
    gbTipoBaixa->SetCaption(QStringLiteral("Tipo Baixa"));
    gbTipoBaixa->SetAlign(TAlign::alBottom);
    gbTipoBaixa->SetHeight(130);
    auto* tipoBaixa = grade(gbTipoBaixa, "DBGrid8", DSQ_TipoBaixa,
                            {{"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"NUMERO_TITULO", "Número"}, {"RAZAO_SOCIAL", "Fornecedor"},
                             {"DATA_BAIXA", "Data Baixa"}, {"VALOR_PAGO", "Valor Pago"}});
    tipoBaixa->SetAlign(TAlign::alClient);

    // The advances that paid the title.
    delete DBGridAdiantamento;
    DBGridAdiantamento = nullptr;
    tabTitulosAdiantamento->SetCaption(QStringLiteral("Títulos Adiantamento"));
    auto* rodape = new TPanel(tabTitulosAdiantamento, QStringLiteral("Panel16"));
    rodape->SetAlign(TAlign::alBottom);
    rodape->SetHeight(26);
    rodape->SetBevelOuter(TBevelCut::bvNone);
    auto* rotuloTotal = new TLabel(rodape, QStringLiteral("Label51"));
    rotuloTotal->SetCaption(QStringLiteral("Total Pago"));
    rotuloTotal->SetBounds(8, 5, 80, 16);
    // Filled in by Q_TitulosAdiantamentoAfterOpen each time the list is opened.
    lbTotalPago = new TLabel(rodape, QStringLiteral("lbTotalPago"));
    lbTotalPago->SetBounds(90, 5, 110, 16);
    lbTotalPago->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbTotalPago->SetFontBold(true);
    DBGrid7 = grade(tabTitulosAdiantamento, "DBGrid7", DSQ_TitulosAdiantamento,
                    {{"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"NUMERO_TITULO", "Número Título"}, {"VALOR", "Valor Título"},
                     {"DATA_BAIXA", "Data Baixa"}, {"RAZAO_SOCIAL", "Fornecedor"}, {"VALOR_PAGO", "Valor Pago"}});
    DBGrid7->SetAlign(TAlign::alClient);

    // The conversion: its header, its origins and its destinations.
    delete DBGridConversao;
    DBGridConversao = nullptr;
    auto* topo = new TPanel(tbs_Conversao, QStringLiteral("Panel17"));
    topo->SetAlign(TAlign::alTop);
    topo->SetHeight(26);
    topo->SetBevelOuter(TBevelCut::bvNone);
    // One line for the conversion's number, date and value. AbreDocumentosVinculados writes it, or
    // blanks it when there is no conversion.
    lbConversao = new TLabel(topo, QStringLiteral("lbConversao"));
    lbConversao->SetBounds(8, 5, 600, 16);
    auto* origem = new TGroupBox(tbs_Conversao, QStringLiteral("gbOrigem"));
    origem->SetCaption(QStringLiteral("Origem"));
    origem->SetAlign(TAlign::alTop);
    origem->SetHeight(170);
    auto* destino = new TGroupBox(tbs_Conversao, QStringLiteral("gbDestino"));
    destino->SetCaption(QStringLiteral("Destino"));
    destino->SetAlign(TAlign::alClient);
    // The two queries come from the same builder, so one list serves both grids. The named list
    // keeps its pairs alive until the method ends, which covers both calls below.
    const std::initializer_list<std::pair<const char*, const char*>> colunas = {
        {"CODIGO_EMPRESA_LOCAL", "Local"}, {"CODIGO_EMPRESA", "Empresa"},   {"SEQUENCIAL_TITULO_PAGAR", "Chave"},
        {"CODIGO_ESPECIE", "Esp"},        {"NUMERO_TITULO", "Número Título"}, {"DATA_EMISSAO", "Emissão"},
        {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}};
    dbg_Origem = grade(origem, "dbg_Origem", DSQ_ConversaoOrigem, colunas);
    dbg_Destino = grade(destino, "dbg_Destino", DSQ_ConversaoDestino, colunas);
    for (TDBGrid* g : {dbg_Origem, dbg_Destino}) {
        g->SetAlign(TAlign::alClient);
        // The title's key is fetched from MainTable while drawing, so the highlight follows the
        // title on screen without reconnecting anything. Without a MainTable the key is null and
        // no row is marked.
        g->OnDrawColumnCell = [this](QObject*, TGridDrawArgs& a) {
            destacaTitulo(a, MainTable ? MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value() : Variant());
        };
    }
}

// Wraps the current OnCommit handler instead of replacing it: the old one is copied into the
// lambda before the new one is assigned. Whatever was in OnCommit at the time of this call keeps
// running, while a later plain assignment to OnCommit would drop the detach.
void TF_Titulo_Pagar_Detalhe::ligaDesvinculo()
{
    // The detach asked for is written with the title's save, or dropped with it.
    OnCommit = [this, anterior = OnCommit](bool exclusao) {
        // The earlier handler runs first, and it may be empty. If it throws, the detach is not
        // reached and stays pending.
        if (anterior)
            anterior(exclusao);
        // When the title itself is being deleted, the detach is skipped even if it was asked for.
        if (!exclusao && desvinculoPendente_)
            desvincula();
    };
}

// Reloads what is linked to the title now in MainTable and decides which pages and totals are
// visible. Each query is closed before its parameter changes, so its rows are fetched again for
// the new key.
void TF_Titulo_Pagar_Detalhe::AbreDocumentosVinculados()
{
    const Variant chave = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value();
    // Reloading drops a detach that was not saved. desvincula takes its key from MainTable when it
    // runs, so a flag left over from the previous title would remove the invoices of the one just
    // loaded.
    desvinculoPendente_ = false;
    // Sets the visible fields and the invoice tab from ORIGEM before the lists are filled.
    RG_OrigemChange(RG_Origem);
    Q_NotaEntrada->Close();
    Q_NotaEntrada->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
    Q_NotaEntrada->Open();
    Q_TipoBaixa->Close();
    Q_TipoBaixa->ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
    Q_TipoBaixa->Open();
    // Closed for every title but reopened just for advances, so the totals of an advance seen
    // earlier do not stay behind on another kind of title.
    Q_Total->Close();
    // The trim matters if the column comes back padded with blanks, as fixed-length text does; "A
    // " would otherwise not count as an advance.
    const bool adiantamento = MainTable->FieldByName(QStringLiteral("ORIGEM"))->AsString().trimmed() == u"A";
    p_Total->SetVisible(adiantamento);
    gbTipoBaixa->SetVisible(adiantamento);
    // The labels are blanked before the query opens because Q_TotalAfterOpen leaves them alone
    // when there is no row. Without this, the figures of the last advance would remain.
    for (TLabel* l : {lbTotalValor, lbTotalCompensado, lbTotalRessarcido, lbTotalSaldo})
        l->SetCaption(QString());
    if (adiantamento) {
        Q_Total->ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
        Q_Total->Open();
    }
    // The first conversion the title took part in, as origin or destination.
    const Variant conversao = ConsultaTitulo("SELECT COALESCE(MIN(SEQUENCIAL_CONVERSAO), 0) FROM ZORVA_FIN.ITEM_CONVERSAO_PAGAR"
                                             " WHERE SEQUENCIAL_TITULO_ORIGEM = :CHAVE OR SEQUENCIAL_TITULO_DESTINO = :CHAVE",
                                             {{QStringLiteral("CHAVE"), chave}})
                                  .Valor();
    // A title in no conversion arrives here with 0, since MIN over no rows is null and the
    // COALESCE replaces it. Both lists are still reopened then, which clears the rows of the
    // previous title.
    for (TQuery* q : {Q_ConversaoOrigem, Q_ConversaoDestino}) {
        q->Close();
        q->ParamByName(QStringLiteral("SEQUENCIAL_CONVERSAO")).SetValue(conversao);
        q->Open();
    }
    // The destination list decides whether the tab appears, and the caption below uses the same
    // test, because on an empty list there is no row to read the number and date from.
    tbs_Conversao->SetTabVisible(!Q_ConversaoDestino->IsEmpty());
    lbConversao->SetCaption(Q_ConversaoDestino->IsEmpty()
                                ? QString()
                                : QStringLiteral("Conversão: %1    Data: %2    Valor: %3")
                                      .arg(Q_ConversaoDestino->FieldByName(QStringLiteral("SEQUENCIAL_CONVERSAO"))->AsString(),
                                           Q_ConversaoDestino->FieldByName(QStringLiteral("DATA"))->AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                                           FormataValor(Q_ConversaoDestino->FieldByName(QStringLiteral("VALOR"))->AsCurrency())));
    Q_Conversao->Close();
    Q_Conversao->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
    Q_Conversao->Open();
    Q_TitulosAdiantamento->Close();
    Q_TitulosAdiantamento->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
    Q_TitulosAdiantamento->Open();
    // The tab appears when at least one advance paid this title. It must be decided after the
    // Open, as it depends on the rows just read.
    tabTitulosAdiantamento->SetTabVisible(!Q_TitulosAdiantamento->IsEmpty());
}

// Runs after each opening of the invoice list: sets the amount masks and lets attachments be
// opened when there is an invoice to show them for.
void TF_Titulo_Pagar_Detalhe::Q_NotaEntradaAfterOpen(TDataSet* d)
{
    formato(d, {"VALOR_TOTAL", "VALOR_PAGO", "ADIANTAMENTO"}, ",0.00");
    B_AnexosNotaEntrada->SetEnabled(!d->IsEmpty());
}

// Copies the totals row into the four labels. Q_Total can come back empty even for an advance, for
// example one whose approval is 'R' and that paid no other title; the labels then keep the blanks
// set by AbreDocumentosVinculados.
void TF_Titulo_Pagar_Detalhe::Q_TotalAfterOpen(TDataSet* d)
{
    formato(d, {"VALOR_ADIANTAMENTO", "T_COMPENSADO", "T_RESARCIDO", "SALDO"}, "##,###,##0.00");
    if (d->IsEmpty())
        return;
    // This array and the next run in parallel. Moving an entry in one without the other would put
    // an amount under the wrong caption.
    const char* const campos[] = {"VALOR_ADIANTAMENTO", "T_COMPENSADO", "T_RESARCIDO", "SALDO"};
    TLabel* const valores[] = {lbTotalValor, lbTotalCompensado, lbTotalRessarcido, lbTotalSaldo};
    for (int i = 0; i < 4; ++i)
        valores[i]->SetCaption(FormataValor(d->FieldByName(QString::fromLatin1(campos[i]))->AsCurrency()));
}

void TF_Titulo_Pagar_Detalhe::Q_TitulosAdiantamentoAfterOpen(TDataSet* d)
{
    formato(d, {"VALOR", "VALOR_PAGO", "TOTAL_PAGO"}, ",0.00");
    // TOTAL_PAGO is the same on each row, so the current row is enough. An empty list blanks the
    // footer instead of keeping the previous title's total.
    lbTotalPago->SetCaption(d->IsEmpty() ? QString() : FormataValor(d->FieldByName(QStringLiteral("TOTAL_PAGO"))->AsCurrency()));
}

// ---------------------------------------------------------------- the origin group

void TF_Titulo_Pagar_Detalhe::RG_OrigemEnter(QObject*) { oldOrigem = RG_Origem->ItemIndex(); }

// Shows the controls that fit the ORIGEM stored in the record, not the item marked in the group.
// Callers that change the field must therefore do so before calling it, as volta does. The sender
// is not used.
void TF_Titulo_Pagar_Detalhe::RG_OrigemChange(QObject*)
{
    // Without a MainTable the value is empty, which matches no origin, so the contract, the
    // enrolment and the invoice tab are hidden.
    const QString valor = MainTable ? MainTable->FieldByName(QStringLiteral("ORIGEM"))->AsString().trimmed() : QString();
    const bool nota = valor == u"M" || valor == u"T" || valor == u"A";
    Label32->SetVisible(nota);
    TabSheet6->SetTabVisible(nota);
    // Origin T shows the contract when CONTRATO_CAMBIO is 0. RG_OrigemExit repeats this condition
    // before it moves the focus there, so the two should change together.
    const bool contrato = valor == u"T" && MainTable && MainTable->FieldByName(QStringLiteral("CONTRATO_CAMBIO"))->AsInteger() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Label40, DBEdit18, B_Contrato})
        w->setVisible(contrato);
    // The enrolment takes the contract's place, which an academic title never shows.
    const bool academico = valor == u"C";
    // The bounds are copied from the contract controls at run time, so moving those in
    // montaOrigens moves the enrolment too. They cannot cover each other, as one set needs T and
    // the other C.
    lblDocumento->SetBounds(Label40->Left(), Label40->Top(), 70, 16);
    dbdtDocumento->SetBounds(DBEdit18->Left(), DBEdit18->Top(), DBEdit18->Width(), DBEdit18->Height());
    b_Matricula->SetBounds(B_Contrato->Left(), B_Contrato->Top(), B_Contrato->Width(), B_Contrato->Height());
    for (QWidget* w : std::initializer_list<QWidget*>{lblDocumento, dbdtDocumento, b_Matricula})
        w->setVisible(academico);
}

// Reacts to a new choice in the origin group. It first adjusts the company fields and pages, then,
// if the choice would part the title from its invoices, asks for confirmation. A refusal or a paid
// due date puts the old origin back; acceptance sets a flag that the save acts on.
void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(QObject*)
{
    const int item = RG_Origem->ItemIndex();
    // Turns the item's position into its origin code. With nothing selected (-1) or a position
    // past the end of codigosOrigem_, the code is a null character and counts as an origin without
    // an invoice.
    const QChar codigo = item >= 0 && item < codigosOrigem_.size() ? codigosOrigem_[item] : QChar();
    const bool comNota = codigo == u'M' || codigo == u'T' || codigo == u'A';
    TabSheet6->SetTabVisible(comNota);
    // For an origin with an invoice the company can't be typed or searched. A title in Edit state
    // then goes through travas below, which may set this differently.
    DBEdit20->SetEnabled(!comNota);
    b_Empresa->SetEnabled(!comNota);
    if (codigo == u'M' && editando())
        MainTable->FieldByName(QStringLiteral("ORIGEM"))->SetAsString(QStringLiteral("M"));
    // A title being changed keeps the company field the replication setting gives it.
    if (MainTable && MainTable->Active() && MainTable->State() == TDataSetState::Edit)
        travas(::RegraEmpresa);
    // The colours are taken from the enabled state, so this has to come after the lines above that
    // change it.
    for (TDBEdit* e : {DBEdit2, DBEdit20})
        e->SetColor(e->isEnabled() ? clWindow : clBtnFace);
    AjustaEmpresaLocal();
    RG_OrigemChange(RG_Origem);
    // The first three positions keep the invoices and end here, and so does a title without any in
    // the list. The test is on the position and not on the code, so reordering the items of the
    // group would change which origins lead to the question.
    if (item <= 2 || !Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty())
        return;
    // Undoes the choice: the group goes back to oldOrigem, and the field too while the record is
    // being edited. RG_OrigemChange comes after the field is restored because it reads the field.
    // The range test covers a group that had nothing selected on entry.
    const auto volta = [this] {
        RG_Origem->SetItemIndex(oldOrigem);
        if (editando() && oldOrigem >= 0 && oldOrigem < codigosOrigem_.size())
            MainTable->FieldByName(QStringLiteral("ORIGEM"))->SetAsString(QString(codigosOrigem_[oldOrigem]));
        RG_Origem->update();
        RG_OrigemChange(RG_Origem);
        if (RG_Origem->CanFocus())
            RG_Origem->SetFocus();
    };
    // Anything other than Yes counts as a refusal, including closing the dialog.
    if (MessageDlg(QStringLiteral("As notas relacionadas ao título serão excluidas!\rConfirma a exclusão?"), TMsgDlgType::Warning,
                   mbYesNo) != mrYes) {
        volta();
        return;
    }
    // Deleting a due-date row the host recorded as paid would lose that payment.
    if (!ConsultaTitulo("SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE AND VALOR_PAGO > 0",
                        {{QStringLiteral("CHAVE"), MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value()}})
             .Vazia()) {
        MessageDlg(QStringLiteral("Atenção! A nota possui vencimentos pagos. O título não pode ser desvinculado!"), TMsgDlgType::Warning,
                   mbOK);
        volta();
        return;
    }
    // Nothing is deleted at this point. The flag makes the OnCommit handler call desvincula, so
    // cancelling the edit leaves the due-date rows in the database untouched.
    desvinculoPendente_ = true;
    if (editando())
        MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))->Clear();
    // Until the save the page shows what the title will keep: no invoice.
    Q_NotaEntrada->Close();
    // Closing the query does not run its AfterOpen handler, which is where this button is
    // otherwise switched, so it has to be disabled by hand.
    B_AnexosNotaEntrada->SetEnabled(false);
}

// Does the detach that RG_OrigemClick announced, called from OnCommit. The payment check is
// repeated because time passes between the click and the save; it comes before the two writes, so
// a refusal has changed nothing here.
void TF_Titulo_Pagar_Detalhe::desvincula()
{
    const Variant chave = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value();
    // Paid meanwhile by the host: the save stops, nothing of it is stored.
    if (!ConsultaTitulo("SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE AND VALOR_PAGO > 0",
                        {{QStringLiteral("CHAVE"), chave}})
             .Vazia())
        throw Exception(QStringLiteral("Atenção! A nota possui vencimentos pagos. O título não pode ser desvinculado!"));
    // Clears the link directly in the table. The click clears the field in the record just when it
    // is being edited, so this does not rely on it.
    ConsultaTitulo::Executa("UPDATE ZORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                            {{QStringLiteral("CHAVE"), chave}});
    // Removes every due-date row that points to the title, from whichever invoice. The check above
    // has made sure that none of them carries a paid amount.
    ConsultaTitulo::Executa("DELETE FROM ZORVA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE", {{QStringLiteral("CHAVE"), chave}});
    // Cleared last: if one of the statements throws, the detach is still marked as pending for the
    // next save.
    desvinculoPendente_ = false;
}

// Takes the user straight to the contract after choosing an origin that needs one. CanFocus is
// tested because the field may be hidden or disabled at that moment.
void TF_Titulo_Pagar_Detalhe::RG_OrigemExit(QObject*)
{
    if (MainTable && MainTable->FieldByName(QStringLiteral("ORIGEM"))->AsString().trimmed() == u"T" &&
        MainTable->FieldByName(QStringLiteral("CONTRATO_CAMBIO"))->AsInteger() == 0 && DBEdit18->CanFocus())
        DBEdit18->SetFocus();
}

// ---------------------------------------------------------------- contract and enrolment

void TF_Titulo_Pagar_Detalhe::B_ContratoClick(QObject*)
{
    // The focus goes to the contract field before the search opens, so the exit check in
    // DBEdit18Exit follows when the user moves on from it.
    if (DBEdit18->CanFocus())
        DBEdit18->SetFocus();
    // Offers contracts of three types that belong to the title's supplier or name no supplier. For
    // the latter, the name shown comes from the contract type. If the title has no supplier yet,
    // the equality is null and just the contracts without one are listed.
    const Variant v = PesquisaGlobal5()->Open(
        "SELECT C.CODIGO_EMPRESA AS \"Empresa\", C.ID_CONTRATO AS \"Contrato\", F.RAZAO_SOCIAL AS \"Fornecedor\","
        " C.DATA_EMISSAO AS \"Emissão\", C.DATA_VENCIMENTO AS \"Vencimento\", C.VALOR AS \"Valor\""
        " FROM ZORVA_FIN.CONTRATO C JOIN ZORVA_FIN.TIPO_CONTRATO T ON T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO"
        " LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = COALESCE(C.CODIGO_FORNECEDOR, T.CODIGO_FORNECEDOR_TIT)"
        " WHERE T.TIPO IN ('FO', 'DP', 'CG')"
        " AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = CAST(:FORNECEDOR AS NUMERIC))"
        " ORDER BY C.ID_CONTRATO",
        2, 1, kIniciado, pgWordSearch, QString(),
        {{QStringLiteral("FORNECEDOR"), MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->Value()}});
    // The contract is taken as chosen: its exit check runs when the field is left.
    lookup(DBEdit18, v, [] {});
}

// Refuses a contract that does not fit the title's supplier. Other origins and an empty field pass
// without a query, so a contract can be removed freely.
void TF_Titulo_Pagar_Detalhe::DBEdit18Exit(QObject*)
{
    if (MainTable->FieldByName(QStringLiteral("ORIGEM"))->AsString().trimmed() != u"T" || DBEdit18->Text().trimmed().isEmpty())
        return;
    // A contract with no supplier of its own takes the title's through COALESCE and so fits any
    // supplier. A contract of supplier 7 finds a row for a title of supplier 7 and none for
    // supplier 9. When the title has no supplier, both sides cannot be equal in SQL and the
    // contract is refused, so the supplier has to be filled in first.
    if (ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.CONTRATO C JOIN ZORVA_FIN.TIPO_CONTRATO T ON T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO"
                       " WHERE T.TIPO IN ('FO', 'DP', 'CG') AND C.ID_CONTRATO = CAST(:p_id_contrato AS NUMERIC)"
                       " AND COALESCE(C.CODIGO_FORNECEDOR, CAST(:p_fornecedor AS NUMERIC)) = CAST(:p_fornecedor AS NUMERIC)",
                       {{QStringLiteral("p_id_contrato"), MainTable->FieldByName(QStringLiteral("ID_CONTRATO"))->Value()},
                        {QStringLiteral("p_fornecedor"), MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->Value()}})
            .Vazia()) {
        MessageDlg(QStringLiteral("Este contrato não pertence a este fornecedor !"), TMsgDlgType::Warning, mbOK);
        if (DBEdit18->CanFocus())
            DBEdit18->SetFocus();
        // Breaks off the action that was leaving the field, after the message and with the focus
        // already returned, so the user stays on the contract until it is corrected or emptied.
        Abort();
    }
}

// Searches the enrolments of the title's company. An enrolment has no company in this query; it is
// reached through its series and that series' course, so the company must be set on the title
// before the search can find anything.
void TF_Titulo_Pagar_Detalhe::b_MatriculaClick(QObject*)
{
    if (dbdtDocumento->CanFocus())
        dbdtDocumento->SetFocus();
    const Variant v = PesquisaGlobal5()->Open(
        "SELECT M.ID_MATRICULA AS \"Matricula\", M.ANO AS \"Ano\", P.ID_PESSOA AS \"Código\", P.NOME AS \"Aluno\", M.SITUACAO AS \"Situação\""
        " FROM ZORVA_ACAD.MATRICULA M JOIN ZORVA_ACAD.PESSOA P ON P.ID_PESSOA = M.ID_PESSOA"
        " JOIN ZORVA_ACAD.SERIE S ON S.ID_SERIE = M.ID_SERIE JOIN ZORVA_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO"
        " WHERE C.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC) ORDER BY P.NOME, M.ANO",
        1, 1, kIniciado, pgWordSearch, QString(),
        {{QStringLiteral("EMPRESA"), MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value()}});
    // The enrolment id, as text, through the field that shows it; its company
    // is checked again before the post.
    lookup(dbdtDocumento, VarIsNull(v) ? v : Variant(VarToStr(v)), [] {});
}

/*
 * Asks for the payment date and also holds the queries and report layouts from which the receipts
 * are printed. Outside layout A, a row of Q_Recibo is one payee with its settled or open titles,
 * and that row supplies the keys for the payment, history and title queries. Q_Recibo must
 * therefore be open and on the wanted receipt before those are opened. They share one date, read
 * through DataDosRecibos, where no date is bound as null. Layout A has a separate query with title
 * rows, and Relatorio maps the layout letter to its report.
 */
#include "payables/recibos/U_Titulo_Pagar_DataPagamento.h"

#include "framework/RotinasTexto.h"
#include "framework/U_Rotinas_Banco.h"
#include "payables/ComposicaoValorLiquido.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/Dialogs.h"

// Works in whole cents, so no fraction is lost in floating point, and sets the sign aside while
// the digits are split. For 1234567.8 the cents are 123456780, giving "1234567" and 80, printed as
// "1.234.567,80". The sign comes from the cents, so -0.05 still prints as "-0,05" although its
// whole part is zero.
QString FormataValorRecibo(Currency Valor)
{
    const qint64 centavos = Valor.roundedCents();
    const qint64 absoluto = centavos < 0 ? -centavos : centavos;
    QString inteiro = QString::number(absoluto / 100);
    // Dots go in from the right, so the positions still to come do not shift. Seven digits get
    // them at 4 and then 1; three digits start at 0 and get none.
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, u'.');
    return (centavos < 0 ? QStringLiteral("-") : QString()) + inteiro + u',' +
           QStringLiteral("%1").arg(absoluto % 100, 2, 10, QChar(u'0'));
}

// With MesComNoveCaracteres the month is padded on the right to nine characters, so a four-letter
// month is followed by five blanks and the year starts at the same character position. A longer
// name would not be cut.
QString DataPorExtensoRecibo(const QDate& Data, bool MesComNoveCaracteres)
{
    QString mes = MesPorExtensoMaiusculo(Data.month()).trimmed();
    if (MesComNoveCaracteres)
        mes = mes.leftJustified(9, u' ');
    return Data.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + mes + QStringLiteral(" de ") +
           QString::number(Data.year());
}

// Values one title as of its settlement date, or as of Hoje while it is open, so charges on a
// settled title stop growing with the day of printing.
ValoresReciboA CalculaValoresReciboA(const TDataSet& Titulo, const QDate& Hoje)
{
    const QDate baixa = Titulo.FieldByName(QStringLiteral("DATA_BAIXA"))->AsDate();
    const ComposicaoLiquido c = ComposicaoValorLiquido(Titulo, baixa.isValid() ? baixa : Hoje);
    ValoresReciboA v;
    // Each group is summed first and rounded once: charges of 0.333 and 0.333 give 0.67, not 0.66.
    // The net is then built from the rounded figures, so the printed amounts add up: 100.00 + 2.50
    // - 1.00 = 101.50.
    v.Valor = c.Valor.roundedToCents();
    v.Acrescimos = (c.Multa + c.Mora + c.Juros + c.TaxaBoleto).roundedToCents();
    v.Descontos = (c.Abatimento + c.Descontos).roundedToCents();
    v.Liquido = v.Valor + v.Acrescimos - v.Descontos;
    return v;
}

namespace {

// The query is created closed, with the form as owner. Parameters are bound later, by the caller
// or just before opening.
TQuery* consulta(QObject* owner, const char* nome, const QStringList& linhas)
{
    auto* q = new TQuery(owner);
    q->SetName(QString::fromLatin1(nome));
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL().SetLines(linhas);
    return q;
}

// The payee of a receipt row, its titles and group, as the package routines take them.
const QString kChaveRecibo = QStringLiteral(":cliente, :codigo_fornecedor, :baixa_liquidada");

// Both company queries share this text and differ in the formatted document columns. concat_ws
// skips nulls, so an address without a number leaves no dangling comma.
QStringList sqlEmpresa(bool formatado)
{
    QStringList l{QStringLiteral("SELECT /*PRG #4043*/ E.CODIGO_EMPRESA, E.RAZAO_SOCIAL, E.UF,"),
                  QStringLiteral("       concat_ws(', ', trim(E.ENDERECO), trim(E.NUMERO)) AS \"Filial\","),
                  QStringLiteral("       concat_ws(' - ', trim(E.CIDADE), trim(E.CEP)) AS \"Endereço\","),
                  QStringLiteral("       E.CIDADE, concat_ws(' - ', trim(E.CIDADE), trim(E.UF)) AS CIDADE_UF,"),
                  QStringLiteral("       E.FAX, E.CGC, E.INSCRICAO_ESTADUAL")};
    // The base list ends without a comma, so the optional columns bring their own in front.
    if (formatado)
        l << QStringLiteral(", CASE WHEN E.TIPO_PESSOA = 'J' THEN ZORVA.FORMATA_CNPJ(E.CGC) ELSE ZORVA.FORMATA_CPF(E.CGC) END AS CGC_FORMATADO,")
          << QStringLiteral("       ZORVA.FORMATA_RG_INSCRICAO(E.INSCRICAO_ESTADUAL, E.TIPO_PESSOA, E.UF) AS INSCRICAO_ESTADUAL_FORMATADO");
    l << QStringLiteral("  FROM ZORVA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    return l;
}

// The payee's columns, from the supplier or the customer joined as F and C.
const QStringList kColunasFavorecido{
    QStringLiteral("       COALESCE(C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) AS %1,"),
    QStringLiteral("       CASE WHEN C.CODIGO_CLIENTE IS NOT NULL THEN concat_ws(', ', trim(C.ENDERECO), trim(C.NUMERO))"),
    QStringLiteral("            ELSE concat_ws(', ', trim(F.ENDERECO), trim(F.NUMERO)) END AS %2,"),
    QStringLiteral("       COALESCE(C.CIDADE, F.CIDADE) AS %3, COALESCE(C.UF, F.UF) AS UF,"),
    QStringLiteral("       CASE WHEN COALESCE(C.TIPO_PESSOA, F.TIPO_PESSOA) = 'J' THEN ZORVA.FORMATA_CNPJ(COALESCE(C.CGC, F.CGC))"),
    QStringLiteral("            ELSE ZORVA.FORMATA_CPF(COALESCE(C.CGC, F.CGC)) END AS CGC,"),
    QStringLiteral("       COALESCE(C.FONE, F.FONE) AS FONE, F.CODIGO_BANCO,"),
    QStringLiteral("       nullif(concat_ws('-', trim(F.CODIGO_AGENCIA), trim(F.DIGITO_AGENCIA)), '') AS CODIGO_AGENCIA,"),
    QStringLiteral("       nullif(concat_ws('-', trim(F.CONTA_CORRENTE_FORNECEDOR), trim(F.DIGITO_CONTA_CORRENTE)), '') AS CONTA_CORRENTE_FORNECEDOR"),
};

// Fills the column names into a copy, leaving the shared template as it is. The indexes 0, 2 and 3
// are the lines of kColunasFavorecido that hold %1, %2 and %3, so adding or moving a line there
// means changing them here. The result ends without a comma: what follows must start with one or
// with FROM.
QStringList colunasFavorecido(const char* nome, const char* endereco, const char* cidade)
{
    QStringList l = kColunasFavorecido;
    l[0] = l[0].arg(QString::fromLatin1(nome));
    l[2] = l[2].arg(QString::fromLatin1(endereco));
    l[3] = l[3].arg(QString::fromLatin1(cidade));
    return l;
}

// Payments of payable settlement types.
const QString kTiposPagar = QStringLiteral("TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', 'D')");

}  // namespace

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(QObject* owner)
    : TFilter(owner, QStringLiteral("F_Titulo_Pagar_DataPagamento"))
{
    SetCaption(QStringLiteral("Informe a data"));
    SetClientSize(260, 110);
    Label1 = Rotulo(this, QStringLiteral("Label1"), QStringLiteral("Data Pagamento"), 24, 42, 140);
    data_pagamento = new TDateEdit(this, QStringLiteral("data_pagamento"));
    data_pagamento->setGeometry(24, 60, 120, 22);
    Label1->SetFocusControl(data_pagamento);
    Extenso1 = new TExtenso(this);
    Extenso1->SetCurrency({QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"), QStringLiteral("centavos")});
    montaConsultas();
    montaLayoutA();
    ppReport1 = new TQuickRep(this);
    montaLayoutB(ppReport1, false);
    // Layouts B and E come from the same builder and differ by its flag, so a change in
    // montaLayoutB reaches both.
    ppReport5 = new TQuickRep(this);
    montaLayoutB(ppReport5, true);
    montaLayoutC();
    montaLayoutD();
    montaLayoutF();
}

void TF_Titulo_Pagar_DataPagamento::FormCreate(QObject* Sender)
{
    TFilter::FormCreate(Sender);
    // With 'N' Q_Recibo adds up T.VALOR as VALOR_TITULO; another value makes it add up
    // T.VALOR_PAGO.
    v_lista_valor_liquidado = QStringLiteral("N");
}

// On a missing or invalid date the method returns before setting the modal result, so the dialog
// stays open for a correction. B_ReciboClick goes on only after mrOk.
void TF_Titulo_Pagar_DataPagamento::B_OKClick(QObject* Sender)
{
    if (data_pagamento->IsEmpty() || !data_pagamento->Date().isValid()) {
        MessageDlg(QStringLiteral("Informe uma data válida !"), TMsgDlgType::Error, mbOK);
        data_pagamento->setFocus();
        return;
    }
    SetModalResult(mrOk);
    TFilter::B_OKClick(Sender);
}

QDate TF_Titulo_Pagar_DataPagamento::hojeServidor() const { return DataServidor().date(); }

// The single reading of the date for the receipt queries, so that they agree on the day. Dates
// from 1970-01-01 to 3650 days after the server's today are kept, both ends included; 1969-12-31
// counts as no date. An invalid QDate is the sign for "none" and must be tested before use.
QDate TF_Titulo_Pagar_DataPagamento::DataDosRecibos() const
{
    if (data_pagamento->IsEmpty())
        return QDate();
    const QDate d = data_pagamento->Date();
    if (!d.isValid() || d < QDate(1970, 1, 1) || d > hojeServidor().addDays(3650))
        return QDate();
    return d;
}

namespace {

// The three names are both the parameters of kChaveRecibo and columns of Q_Recibo, so renaming one
// means renaming it in both statements. CLIENTE has to travel with the code, because it tells
// customer 10 from supplier 10.
void ligaChaveRecibo(TQuery* q, TQuery* recibo)
{
    for (const char* c : {"cliente", "codigo_fornecedor", "baixa_liquidada"})
        q->ParamByName(QString::fromLatin1(c)).SetValue(recibo->FieldByName(QString::fromLatin1(c))->Value());
}

// The receipt row's titles are those of the receipts' date.
void ligaData(TQuery* q, const QDate& d, const char* nome = "data")
{
    // An invalid date becomes an empty Variant, sent as null. The statements cast the parameter to
    // date, which gives the null a type.
    q->ParamByName(QString::fromLatin1(nome)).SetValue(d.isValid() ? Variant(d) : Variant());
}

}  // namespace

// Binding at each open lets a plain Close and Open pick up the date now in the dialog.
void TF_Titulo_Pagar_DataPagamento::Q_ReciboBeforeOpen(TDataSet*)
{
    ligaData(Q_Recibo, DataDosRecibos());
    Q_Recibo->ParamByName(QStringLiteral("LISTA_VALOR_LIQUIDADO")).SetValue(Variant(v_lista_valor_liquidado));
}


// The keys are read when the query opens. Moving Q_Recibo alone leaves the earlier receipt's
// payments in place, so this query has to be closed and opened again for the next one.
void TF_Titulo_Pagar_DataPagamento::Q_FormaPagamentoBeforeOpen(TDataSet*)
{
    ligaChaveRecibo(Q_FormaPagamento, Q_Recibo);
    ligaData(Q_FormaPagamento, DataDosRecibos());
}

// Returns the total paid on the current receipt and leaves Q_Pagamento open on it. The statement
// aggregates with COALESCE, so a receipt without payments gives one row with zero, not an empty
// result. The keys are bound here and not in a BeforeOpen handler, so opening the query directly
// would reuse old ones.
Currency TF_Titulo_Pagar_DataPagamento::AbrePagamento()
{
    Q_Pagamento->Close();
    ligaChaveRecibo(Q_Pagamento, Q_Recibo);
    ligaData(Q_Pagamento, DataDosRecibos());
    // The statement merely returns this value as the column LISTA; it does not change the sum.
    Q_Pagamento->ParamByName(QStringLiteral("lista_valor_liquidado")).SetValue(Variant(v_lista_valor_liquidado));
    Q_Pagamento->Open();
    return Q_Pagamento->FieldByName(QStringLiteral("VALOR_PAGO"))->AsCurrency();
}

// This query needs a date. It compares the payment day with :Data by equality, and a comparison
// with null matches nothing, so without a date the history is empty.
void TF_Titulo_Pagar_DataPagamento::AbreHistorico()
{
    Q_HistoricoPagamento->Close();
    ligaChaveRecibo(Q_HistoricoPagamento, Q_Recibo);
    ligaData(Q_HistoricoPagamento, DataDosRecibos(), "Data");
    Q_HistoricoPagamento->Open();
}

// Makes one line of text per row of the history, which AbreHistorico must have opened for the
// current receipt. A row reads like "<type> Nº 123 do Banco 1 - <bank>", with the amount added
// where it is needed.
QStringList TF_Titulo_Pagar_DataPagamento::DescricoesHistorico()
{
    QStringList linhas;
    TQuery* h = Q_HistoricoPagamento;
    auto f = [h](const char* nome) { return h->FieldByName(QString::fromLatin1(nome)); };
    for (h->First(); !h->Eof(); h->Next()) {
        QString d = f("DESCRICAO_TIPO")->AsString();
        // Settlement type 29 is printed without a document number.
        if (f("CODIGO_TIPO_BAIXA")->AsInteger() != 29)
            d += QStringLiteral(" Nº ") + f("DOCUMENTO")->AsString();
        d += QStringLiteral(" do Banco ") + f("CODIGO_BANCO")->AsString() + QStringLiteral(" - ") + f("NOME_BANCO")->AsString();
        // The amount is added for invoice payments and when the title has several direct payments
        // that day. Payments of 60.00 and 40.00 on one title both carry a count of 2, so both
        // lines state their value; a single direct payment does not.
        if (f("FATURA")->AsInteger() == 1 || f("PAGAMENTOS_DO_DIA")->AsInteger() > 1)
            d += QStringLiteral(" no valor de R$") + FormataValorRecibo(f("VALOR_LIQUIDO")->AsCurrency());
        linhas << d;
    }
    // The loop has reached the end, so the dataset goes back to the first row for whoever reads it
    // next.
    h->First();
    return linhas;
}

// Lists the titles behind the current Q_Recibo row, with the same keys and date as its payments.
// They come sorted by number, then by sequence for equal numbers, so the first element is the one
// B_ReciboClick names in its message. The query is local and disturbs no shared dataset.
std::vector<std::pair<qint64, QString>> TF_Titulo_Pagar_DataPagamento::TitulosDoRecibo()
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetLines({QStringLiteral("SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO FROM ZORVA_FIN.TITULO_PAGAR T"),
                      QStringLiteral(" WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT ZORVA_FIN.PKG_TITULO_PAGAR__TITULOS_DO_RECIBO(") +
                          kChaveRecibo + QStringLiteral(", CAST(:data AS date)))"),
                      QStringLiteral(" ORDER BY T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_PAGAR")});
    ligaChaveRecibo(&q, Q_Recibo);
    ligaData(&q, DataDosRecibos());
    q.Open();
    std::vector<std::pair<qint64, QString>> titulos;
    for (; !q.Eof(); q.Next())
        titulos.emplace_back(q.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->AsInteger(),
                             q.FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString());
    return titulos;
}

QString TF_Titulo_Pagar_DataPagamento::ValorPorExtenso(Currency Valor) const
{
    return QStringLiteral("(") + Extenso1->GetExtenso(Valor) + QStringLiteral(")");
}

// Fills the logo images when asked, not while the layouts are built. Tag 0 marks an image not yet
// tried and 1 one already handled, so repeated calls for the same report do not load it again.
// Disabled images keep their Tag and can still be filled once enabled.
void TF_Titulo_Pagar_DataPagamento::CarregaLogotipos(TQuickRep* Report)
{
    for (TQRBand* b : Report->Bands())
        for (TQRPrintable* item : b->Items())
            if (auto* img = dynamic_cast<TQRImage*>(item); img && img->Enabled && img->Tag == 0) {
                // A missing logo leaves the image empty; it is not asked for again.
                if (std::unique_ptr<QImage> logo = LogotipoEmpresa())
                    img->Picture = *logo;
                img->Tag = 1;
            }
}

// The report numbers do not follow the letters: A is ppReport4 and E is ppReport5. Any letter
// without a case also gets A's report. The form keeps the reports, so the caller must not free
// them.
TQuickRep* TF_Titulo_Pagar_DataPagamento::Relatorio(QChar Layout) const
{
    switch (Layout.unicode()) {
    case u'B': return ppReport1;
    case u'C': return ppReport2;
    case u'D': return ppReport3;
    case u'E': return ppReport5;
    case u'F': return ppRLayout_F;
    default: return ppReport4;
    }
}

// Builds the statements without running them. Fragments such as kChaveRecibo and kTiposPagar are
// shared, so an edit to one of them changes several queries.
void TF_Titulo_Pagar_DataPagamento::montaConsultas()
{
    Q_Empresa_Report = consulta(this, "Q_Empresa_Report", sqlEmpresa(true));
    Q_Firma = consulta(this, "Q_Firma", sqlEmpresa(false));

    // The three keys come first, which makes the payee's name column 4, the one ORDER BY 4 sorts
    // on; a column added before it would change the order. Grouping by CODIGO_FORNECEDOR and
    // CODIGO_CLIENTE lets PostgreSQL accept the other F and C columns without an aggregate,
    // provided those are the tables' primary keys.
    QStringList recibo{QStringLiteral("SELECT /*PRG #4043*/ R.CLIENTE, R.CODIGO AS CODIGO_FORNECEDOR, R.LIQUIDADA AS BAIXA_LIQUIDADA,")};
    recibo << colunasFavorecido("RAZAO_SOCIAL_FORNECEDOR", "ENDERECO_FORNECEDOR", "CIDADE_FORNECEDOR");
    // Without a date DATA_RECIBO prints the database's current day, while the package functions
    // receive the null itself. The joins test R.CLIENTE, so code 10 with CLIENTE = 1 finds
    // customer 10 and leaves F null. The bank columns, read from F alone, are then null as well.
    recibo << QStringLiteral(", COALESCE(CAST(:data AS date), CURRENT_DATE) AS DATA_RECIBO,")
           << QStringLiteral("       ZORVA_FIN.PKG_TITULO_PAGAR__CONCATENA_NUMERO_TITULO(R.CLIENTE, R.CODIGO, R.LIQUIDADA, CAST(:data AS date)) AS NUMERO_TITULO,")
           << QStringLiteral("       trim(ZORVA_FIN.PKG_TITULO_PAGAR__CONCATENA_DATA_EMISSAO(R.CLIENTE, R.CODIGO, R.LIQUIDADA, CAST(:data AS date))) AS EMISSAO,")
           << QStringLiteral("       ZORVA_FIN.PKG_TITULO_PAGAR__CONCATENA_DATA_VENCIMENTO(R.CLIENTE, R.CODIGO, R.LIQUIDADA, CAST(:data AS date)) AS VENCIMENTO,")
           << QStringLiteral("       trim(ZORVA_FIN.PKG_TITULO_PAGAR__CONCATENA_OBS_TITULO_RECIBO(R.CLIENTE, R.CODIGO, R.LIQUIDADA, CAST(:data AS date))) AS OBSERVACAO,")
           << QStringLiteral("       SUM(CASE WHEN :LISTA_VALOR_LIQUIDADO = 'N' THEN T.VALOR ELSE T.VALOR_PAGO END) AS VALOR_TITULO,")
           << QStringLiteral("       SUM(ZORVA_FIN.VALOR_LIQUIDO_PAGAR(T.SEQUENCIAL_TITULO_PAGAR)) AS VALOR_LIQUIDO,")
           << QStringLiteral("       SUM(COALESCE(T.MULTA, 0) + COALESCE(T.VALOR_JUROS, 0)) AS ACRESCIMOS,")
           << QStringLiteral("       SUM(COALESCE(T.DESCONTO, 0) + COALESCE(T.ABATIMENTO, 0)) AS DESCONTOS")
           << QStringLiteral("  FROM ZORVA_FIN.PKG_TITULO_PAGAR__TITULOS_RECIBO(CAST(:data AS date)) R")
           << QStringLiteral("  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = R.SEQUENCIAL_TITULO_PAGAR")
           << QStringLiteral("  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON R.CLIENTE = 0 AND F.CODIGO_FORNECEDOR = R.CODIGO")
           << QStringLiteral("  LEFT JOIN ZORVA_FIN.CLIENTE C ON R.CLIENTE = 1 AND C.CODIGO_CLIENTE = R.CODIGO")
           << QStringLiteral(" GROUP BY R.CLIENTE, R.CODIGO, R.LIQUIDADA, F.CODIGO_FORNECEDOR, C.CODIGO_CLIENTE")
           << QStringLiteral(" ORDER BY 4, R.CODIGO, R.CLIENTE, R.LIQUIDADA DESC");
    Q_Recibo = consulta(this, "Q_Recibo", recibo);
    Q_Recibo->BeforeOpen = [this](TDataSet* ds) { Q_ReciboBeforeOpen(ds); };

    Q_Pagamento = consulta(this, "Q_Pagamento",
                           {QStringLiteral("SELECT /*PRG #4043*/ COALESCE(SUM(P.VALOR_LIQUIDO), 0) AS VALOR_PAGO, CAST(:lista_valor_liquidado AS text) AS LISTA"),
                            QStringLiteral("  FROM ZORVA_FIN.PKG_TITULO_PAGAR__PAGAMENTOS_RECIBO(") + kChaveRecibo + QStringLiteral(", CAST(:data AS date)) P")});
    // Reads the same package function with the same keys and date as Q_Pagamento, so the payments
    // listed here add up to its VALOR_PAGO.
    Q_FormaPagamento = consulta(this, "Q_FormaPagamento",
                                {QStringLiteral("SELECT /*PRG #4043*/ P.DATA, P.TIPO AS DESCRICAO_TIPO, P.DOCUMENTO AS DOCUMENTO_PAGAMENTO, P.VALOR_LIQUIDO"),
                                 QStringLiteral("  FROM ZORVA_FIN.PKG_TITULO_PAGAR__PAGAMENTOS_RECIBO(") + kChaveRecibo + QStringLiteral(", CAST(:data AS date)) P"),
                                 QStringLiteral(" ORDER BY P.DATA")});
    Q_FormaPagamento->BeforeOpen = [this](TDataSet* ds) { Q_FormaPagamentoBeforeOpen(ds); };

    // Both halves of the history use this subquery, so direct and invoice payments are looked up
    // for the same titles.
    const QString titulos = QStringLiteral("(SELECT ZORVA_FIN.PKG_TITULO_PAGAR__TITULOS_DO_RECIBO(") + kChaveRecibo +
                            QStringLiteral(", CAST(:Data AS date)))");
    // UNION ALL matches columns by position, so both halves must keep the same order. Direct
    // payments have FATURA 0 and reach the bank through left joins, which keep a payment without a
    // bank movement. Invoice payments have FATURA 1, the title number as DOCUMENTO and a fixed
    // bank code 0. PAGAMENTOS_DO_DIA counts a title's direct payments on the chosen day, while
    // QTD_BAIXAS counts both kinds on any day: three direct payments, two of them that day, give 2
    // and 3.
    Q_HistoricoPagamento = consulta(this, "Q_HistoricoPagamento", {
        QStringLiteral("WITH LINHAS AS ("),
        QStringLiteral(" SELECT /*PRG #4044*/ 0 AS FATURA, P.DATA, T.DATA_BAIXA, P.CODIGO_TIPO_BAIXA, TB.DESCRICAO AS DESCRICAO_TIPO,"),
        QStringLiteral("        M.DOCUMENTO, B.CODIGO_BANCO, B.NOME AS NOME_BANCO, P.VALOR_LIQUIDO, P.OBSERVACAO,"),
        QStringLiteral("        T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO AS NUMERO, P.ID_PAGAMENTO_TITULO AS ORDEM"),
        QStringLiteral("   FROM ZORVA_FIN.PAGAMENTO_TITULO P"),
        QStringLiteral("   JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("   JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA AND ") + kTiposPagar,
        QStringLiteral("   LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO"),
        QStringLiteral("   LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE"),
        QStringLiteral("   LEFT JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA"),
        QStringLiteral("   LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO"),
        QStringLiteral("  WHERE P.SEQUENCIAL_TITULO_PAGAR IN ") + titulos + QStringLiteral(" AND P.DATA::date = CAST(:Data AS date)"),
        QStringLiteral(" UNION ALL"),
        QStringLiteral(" SELECT 1, F.DATA, T.DATA_BAIXA, F.CODIGO_TIPO_BAIXA, TB.DESCRICAO, T.NUMERO_TITULO, 0, '', F.VALOR_LIQUIDO,"),
        QStringLiteral("        F.OBSERVACAO, T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, F.ID_PAGAMENTO_FATURA"),
        QStringLiteral("   FROM ZORVA_FIN.PAGAMENTO_FATURA F"),
        QStringLiteral("   JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("   JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA AND ") + kTiposPagar,
        QStringLiteral("  WHERE F.SEQUENCIAL_TITULO_PAGAR IN ") + titulos + QStringLiteral(" AND F.DATA::date = CAST(:Data AS date))"),
        QStringLiteral("SELECT L.DATA::date AS DATA_PAGAMENTO, L.DATA_BAIXA::date AS DATA_BAIXA, L.FATURA, L.CODIGO_TIPO_BAIXA,"),
        QStringLiteral("       L.DESCRICAO_TIPO, L.DOCUMENTO, L.CODIGO_BANCO, L.NOME_BANCO, L.VALOR_LIQUIDO, L.SEQUENCIAL_TITULO_PAGAR,"),
        QStringLiteral("       'Título No. ' || L.NUMERO || ': ' AS NUMERO_TITULO, L.OBSERVACAO,"),
        QStringLiteral("       SUM(L.VALOR_LIQUIDO) OVER () AS TOTAL_VALOR_LIQUIDO,"),
        QStringLiteral("       COUNT(*) FILTER (WHERE L.FATURA = 0) OVER (PARTITION BY L.SEQUENCIAL_TITULO_PAGAR) AS PAGAMENTOS_DO_DIA,"),
        QStringLiteral("       (SELECT COUNT(*) FROM ZORVA_FIN.PAGAMENTO_TITULO P2 JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P2.CODIGO_TIPO_BAIXA"),
        QStringLiteral("         WHERE P2.SEQUENCIAL_TITULO_PAGAR = L.SEQUENCIAL_TITULO_PAGAR AND ") + kTiposPagar + QStringLiteral(")"),
        QStringLiteral("     + (SELECT COUNT(*) FROM ZORVA_FIN.PAGAMENTO_FATURA F2 JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F2.CODIGO_TIPO_BAIXA"),
        QStringLiteral("         WHERE F2.SEQUENCIAL_TITULO_PAGAR = L.SEQUENCIAL_TITULO_PAGAR AND ") + kTiposPagar + QStringLiteral(") AS QTD_BAIXAS"),
        QStringLiteral("  FROM LINHAS L ORDER BY L.DATA, L.FATURA, L.ORDEM")});

    // The rows are titles, not payee groups, and carry the dates, charges and discounts from which
    // CalculaValoresReciboA can work out the totals. No date is bound, so the dialog has no
    // influence here.
    QStringList a{QStringLiteral("SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.VALOR, T.NUMERO_TITULO, T.VALOR_LIQUIDO, T.DATA_BAIXA,"),
                  QStringLiteral("       T.DATA_VENCIMENTO, T.DATA_VENCIMENTO_ORIGINAL, T.MULTA, T.MORA_DIARIA, T.VALOR_JUROS, T.TAXA_BOLETO,"),
                  QStringLiteral("       T.ABATIMENTO, T.DESCONTO, T.DATA_DESCONTO, T.DESC_TIPO_DESCONTO, T.DESCONTO_DIARIO,"),
                  QStringLiteral("       upper(EMP.CIDADE) AS CIDADE_EMPRESA, 'Recebemos de ' || upper(EMP.RAZAO_SOCIAL) AS RECEBEMOS_DE,")};
    a << colunasFavorecido("RAZAO_SOCIAL", "ENDERECO", "CIDADE");
    // The supplier is joined when the title has no customer, the same preference B_ReciboClick
    // uses to count payees. A selected title whose company is not in EMPRESAS_PERMITIDAS drops out
    // without a message.
    a << QStringLiteral("  FROM ZORVA_FIN.V_TITULO_PAGAR T")
      << QStringLiteral("  JOIN ZORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA")
      << QStringLiteral("  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON T.CODIGO_CLIENTE IS NULL AND F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR")
      << QStringLiteral("  LEFT JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE")
      << QStringLiteral(" WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT CI.NUMERO FROM ZORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 0)")
      << QStringLiteral("   AND T.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS EP)")
      << QStringLiteral(" ORDER BY T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_PAGAR");
    Q_Recibo_layoutA = consulta(this, "Q_Recibo_layoutA", a);
}

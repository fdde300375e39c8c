/*
 * Lays out and fills a Letter-size cheque list with a subtotal per supplier group and a grand
 * total. The constructor builds the bands once, taking headings and detail fields from one column
 * table so that they line up. Prepara then supplies the bank's name and the query rows, and has to
 * run before the report is shown. Layout and SQL meet only through field names, so an alias
 * renamed in the query must be renamed in the layout too.
 */
#include "printing/cheque/U_Rel_Cheque_Emitido.h"

#include "framework/U_Rotinas_Banco.h"
#include "printing/cheque/U_Impressao_Cheque_Drumeta.h"

namespace {

// One printed column; valor marks an amount, whose heading and field are both right-aligned over
// the full width.
struct Coluna {
    const char* titulo;
    const char* campo;
    double esquerda;
    double largura;
    bool valor;
};
// Each column starts a small gap after the previous one ends: 86 is 0 + 80 + 6, and 604 is 392 +
// 208 + 4.
const Coluna kColunas[] = {
    {"Cta. Contabil", "CODIGO_CONTA_CONTABIL", 0, 80, false},
    {"No. Título", "NUMERO_TITULO", 86, 80, false},
    {"No. Tit. Banco", "NUMERO_TITULO_BANCO", 172, 90, false},
    {"Data", "DATA", 268, 62, false},
    {"Cheque", "DOCUMENTO", 336, 50, false},
    {"Favorecido", "NOMINAL", 392, 208, false},
    {"Valor", "VALOR", 604, 100, true},
};
const char* const kMascara = "###,###,##0.00";

// Sums VALOR under the Valor column, whose 604 and 100 are repeated here and must change with the
// table. With zera the sum restarts after each printing, giving a group subtotal; without it the
// sum runs to the end of the report.
TQRExpr* soma(TQRBand* banda, bool zera)
{
    auto* e = new TQRExpr(banda);
    e->DataField = QStringLiteral("VALOR");
    e->Left = 604;
    e->Top = 2;
    e->Width = 100;
    e->AutoSize = false;
    e->Alignment = Qt::AlignRight;
    e->ResetAfterPrint = zera;
    e->Font.setBold(true);
    return e;
}

}  // namespace

TF_Rel_Cheque_Emitido::TF_Rel_Cheque_Emitido(QObject* owner) : TF_Relatorio_Default(owner)
{
    setObjectName(QStringLiteral("F_Rel_Cheque_Emitido"));
    Page.PaperSize = TQRPaperSize::Letter;
    Options.FirstPageHeader = true;
    QRLabel1->Caption = QStringLiteral("Relação Cheques Emitidos");
    Font = QFont(QStringLiteral("Arial"), 8);
    ReportTitle = QRLabel1->Caption;

    Q_Relatorio = new TQuery(this);
    Q_Relatorio->SetDatabaseName(QStringLiteral("Data_Base"));
    SetDataSet(Q_Relatorio);

    TQRBand* banco = AddBand(TQRBandType::PageHeader);
    banco->Height = 18;
    L_Banco = banco->AddLabel(0, 2, QString());
    L_Banco->Font.setBold(true);

    TQRBand* titulos = AddBand(TQRBandType::ColumnHeader);
    titulos->Height = 16;
    titulos->Frame.DrawBottom = true;
    // The footer band comes before the group because AddGroup takes it as an argument.
    TQRBand* rodapeGrupo = AddBand(TQRBandType::GroupFooter);
    rodapeGrupo->Height = 18;
    rodapeGrupo->Frame.DrawTop = true;
    GrupoFornecedor = AddGroup(QStringLiteral("CODIGO_FORNECEDOR"), rodapeGrupo);
    GrupoFornecedor->Height = 18;
    GrupoFornecedor->AddLabel(0, 3, QStringLiteral("Fornecedor"))->Font.setBold(true);
    GrupoFornecedor->AddDBText(86, 3, 400, QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))->Font.setBold(true);
    TQRBand* detalhe = AddBand(TQRBandType::Detail);
    detalhe->Height = 14;
    for (const Coluna& c : kColunas) {
        TQRLabel* t = titulos->AddLabel(c.esquerda, 2, QString::fromUtf8(c.titulo));
        t->Font.setBold(true);
        TQRDBText* d = detalhe->AddDBText(c.esquerda, 0, c.largura, QString::fromLatin1(c.campo));
        if (c.valor) {
            t->AutoSize = false;
            t->Width = c.largura;
            t->Alignment = Qt::AlignRight;
            d->Alignment = Qt::AlignRight;
        }
    }
    soma(rodapeGrupo, true);
    TQRBand* total = AddBand(TQRBandType::Summary);
    total->Height = 20;
    total->Frame.DrawTop = true;
    total->AddLabel(360, 3, QStringLiteral("Total"))->Font.setBold(true);
    soma(total, false);
}

void TF_Rel_Cheque_Emitido::Prepara(const std::vector<qint64>& Movimentos, const QString& NomeBanco)
{
    L_Banco->Caption = QStringLiteral("Banco: ") + NomeBanco;
    Q_Relatorio->Close();
    Q_Relatorio->SQL().Clear();
    // The two selects pair their columns by position and take the names of the first. A linked
    // title gives a row with its own net amount, so a cheque paying titles of 300 and 200 prints
    // two rows adding up to 500; the second select uses the cheque's own amount when no title is
    // linked. Plain union would merge equal rows and lower the totals.
    Q_Relatorio->SQL().Add(QStringLiteral(
        "select m.documento, case when t.codigo_cliente is not null then cli.codigo_conta_contabil"
        " else f.codigo_conta_contabil end codigo_conta_contabil,"
        " coalesce(f.razao_social, cli.razao_social) razao_social_fornecedor,"
        " coalesce(f.codigo_fornecedor, cli.codigo_cliente) codigo_fornecedor,"
        " m.nominal, p.valor_liquido valor, t.sequencial_titulo_pagar, t.numero_titulo, t.numero_titulo_banco,"
        " t.data_vencimento, cast(m.data as date) data /*PRG cheques*/"
        " from zorva_fin.movimento_bancario m"
        " join zorva_fin.pagamento_titulo p on p.sequencial_movimento_bancario = m.sequencial_movimento_bancario"
        " join zorva_fin.titulo_pagar t on t.sequencial_titulo_pagar = p.sequencial_titulo_pagar"
        " left join zorva_mat.fornecedor f on f.codigo_fornecedor = t.codigo_fornecedor"
        " left join zorva_fin.cliente cli on cli.codigo_cliente = t.codigo_cliente"
        " where m.sequencial_movimento_bancario = any (cast(:movimentos as numeric[]))"
        " union all"
        " select m.documento, 0, m.nominal, 0, m.nominal, m.valor, 0, null, null, null, cast(m.data as date)"
        " from zorva_fin.movimento_bancario m"
        " where m.sequencial_movimento_bancario = any (cast(:movimentos as numeric[]))"
        " and not exists (select 1 from zorva_fin.pagamento_titulo p"
        " where p.sequencial_movimento_bancario = m.sequencial_movimento_bancario and p.sequencial_titulo_pagar > 0)"
        " order by data, codigo_fornecedor, documento"));
    // Both selects use the same parameter name, so the list of keys is bound once.
    LigaValores(*Q_Relatorio, {{QStringLiteral("movimentos"), ListaDeChaves(Movimentos)}});
    Q_Relatorio->Open();
    Q_Relatorio->FieldAttributes(QStringLiteral("valor")).DisplayFormat = QString::fromLatin1(kMascara);
}

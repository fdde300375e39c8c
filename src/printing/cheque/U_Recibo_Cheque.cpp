/*
 * Prints receipts for cheque movements of one account, one detail band per row of Q_Recibo. The
 * constructor lays out the band once: most texts are bound to query columns, while the payer line,
 * the amount in words and the place and date are filled by the band's BeforePrint handler from the
 * current row. Prepara must run before printing, since it writes the SQL, binds the account and
 * movements and opens the query. The column names in that SQL are therefore shared with the layout
 * and the handler, and a rename has to reach all three.
 */
#include "printing/cheque/U_Recibo_Cheque.h"

#include "framework/RotinasTexto.h"
#include "framework/U_Rotinas_Banco.h"
#include "printing/cheque/U_Impressao_Cheque_Drumeta.h"

namespace {

// Millimetres in report pixels.
double mm(double v) { return v * 96.0 / 25.4; }

}  // namespace

TF_Recibo_Cheque::TF_Recibo_Cheque(QObject* owner) : TQuickRep(owner)
{
    setObjectName(QStringLiteral("F_Recibo_Cheque"));
    Page.PaperSize = TQRPaperSize::A4;
    Page.TopMargin = Page.BottomMargin = 10;
    Page.LeftMargin = Page.RightMargin = 15;
    // With no rows the report prints nothing, rather than a blank receipt.
    PrintIfEmpty = false;
    Font = QFont(QStringLiteral("Arial"), 10);
    Q_Recibo = new TQuery(this);
    Q_Recibo->SetDatabaseName(QStringLiteral("Data_Base"));
    SetDataSet(Q_Recibo);
    QRExtenso = new TExtenso(this);
    QRExtenso->SetCurrency({QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"), QStringLiteral("centavos")});

    Detalhe = AddBand(TQRBandType::Detail);
    // 135 mm becomes about 510 pixels (135 * 96 / 25.4). With the margins counted in millimetres,
    // A4 leaves 277 mm of height, so two receipts fit on a page.
    Detalhe->Height = mm(135);
    Detalhe->Frame = {true, true, true, true, 1, Qt::black};
    const double w = Detalhe->Width();
    TQRLabel* titulo = Detalhe->AddLabel(0, mm(6), QStringLiteral("R E C I B O"));
    titulo->AlignToBand = true;
    titulo->Alignment = Qt::AlignHCenter;
    titulo->Font.setPointSize(16);
    titulo->Font.setBold(true);

    // Both helpers take millimetres from the band's corner and convert them, so the positions
    // below can be measured on paper.
    auto rotulo = [this](double x, double y, const char* texto, bool negrito = false) {
        TQRLabel* l = Detalhe->AddLabel(mm(x), mm(y), QString::fromUtf8(texto));
        l->Font.setBold(negrito);
        return l;
    };
    auto campo = [this](double x, double y, double largura, const char* campo) {
        return Detalhe->AddDBText(mm(x), mm(y), mm(largura), QString::fromLatin1(campo));
    };
    // Created empty and kept in a member because BeforePrint writes its caption for each receipt.
    L_Recebemos = rotulo(5, 20, "", true);
    campo(5, 27, 150, "RAZAO_SOCIAL");
    campo(5, 33, 120, "ENDERECO");
    campo(5, 39, 80, "CIDADE");
    campo(90, 39, 15, "UF");
    rotulo(110, 39, "CNPJ/CPF");
    campo(130, 39, 50, "CGC");
    rotulo(5, 47, "A Importância de :", true);
    // Starts at 50 mm and is 55 mm narrower than the band, which leaves 5 mm free on the right.
    R_Extenso = Detalhe->AddRichText(mm(50), mm(47), w - mm(55), mm(12));
    rotulo(5, 62, "Referente a:", true);
    TQRDBText* relacao = campo(35, 62, 145, "RELACAO_TITULOS");
    // The list of titles has no fixed length: it wraps within its 145 mm and the field grows
    // downwards.
    relacao->WordWrap = true;
    relacao->AutoStretch = true;

    // Caption and column pairs, printed in this order; the monospaced font set below keeps the
    // dotted captions aligned.
    const char* valores[][2] = {{"VALOR............... R$", "VALOR_BRUTO"},
                                {"ACRÉSCIMOS.......... R$", "ACRESCIMO1"},
                                {".....................R$", "ACRESCIMO2"},
                                {"DESCONTOS........... R$", "DESCONTO1"},
                                {".....................R$", "DESCONTO2"},
                                {"LÍQUIDO............. R$", "VALOR_LIQUIDO"}};
    // Six rows, 6 mm apart, run from 76 to 106 mm and so end above the place and date at 115 mm. A
    // further row would land at 112 mm.
    double y = 76;
    for (const auto& v : valores) {
        TQRLabel* l = rotulo(5, y, v[0]);
        l->Font.setFamily(QStringLiteral("DejaVu Sans Mono"));
        TQRDBText* d = campo(60, y, 35, v[1]);
        d->Alignment = Qt::AlignRight;
        y += 6;
    }
    rotulo(110, 76, "NUMERO DO CHEQUE:", true);
    campo(160, 76, 25, "DOCUMENTO");
    rotulo(110, 82, "Banco: ", true);
    campo(125, 82, 60, "NOME_BANCO");
    L_LocalData = rotulo(5, 115, "");
    TQRShape* assinatura = Detalhe->AddShape(mm(100), mm(122), mm(80), 1, TQRShapeType::HorLine);
    (void)assinatura;

    // Runs before each band is printed, when the query stands on that receipt's row, so values
    // from different rows do not mix.
    Detalhe->BeforePrint = [this](TQRBand*, bool&) {
        L_Recebemos->Caption = QStringLiteral("Recebemos de ") + Q_Recibo->FieldByName(QStringLiteral("razao_social_empresa"))->AsString().toUpper();
        // The words state what this receipt's row receives.
        R_Extenso->Lines = QRExtenso->GetExtenso(Q_Recibo->FieldByName(QStringLiteral("valor_liquido"))->AsCurrency()).toUpper();
        const QDate data = Q_Recibo->FieldByName(QStringLiteral("data"))->AsDate();
        // For 5 March 2024 the day prints as "05" and the year as "2024", with the month's name
        // between them.
        L_LocalData->Caption = Q_Recibo->FieldByName(QStringLiteral("cidade_empresa"))->AsString().toUpper() + QStringLiteral(", ")
                               + data.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + MesPorExtensoMaiusculo(data.month())
                               + QStringLiteral(" de ") + data.toString(QStringLiteral("yyyy"));
    };
}

// Closes the query before its text is replaced, so it can be called again for another selection.
// An empty list leaves the query closed and without SQL.
void TF_Recibo_Cheque::Prepara(const std::vector<qint64>& Movimentos, qint64 Conta)
{
    Q_Recibo->Close();
    Q_Recibo->SQL().Clear();
    if (Movimentos.empty())
        return;
    // The first half sums the payments of each movement by title description, supplier and
    // company, so a cheque paying 100 and 200 under two descriptions gives two receipts, not one
    // of 300. The second half covers movements with no payment tied to a title: the whole value is
    // both gross and net, and the payee is the movement's own nominal. A movement whose titles all
    // fail the first half's filters is not picked up by the second. The halves match by position,
    // so their columns must keep the same order; "order by 3, 4" is number, then date.
    Q_Recibo->SQL().Add(QStringLiteral(
        "select m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.documento, cast(m.data as date) data,"
        " sum(p.valor_bruto) valor_bruto, sum(p.acrescimo1) acrescimo1, sum(p.acrescimo2) acrescimo2,"
        " sum(p.desconto1) desconto1, sum(p.desconto2) desconto2, sum(p.valor_liquido) valor_liquido, m.valor liquido,"
        " zorva_fin.descricao_titulo(t.sequencial_titulo_pagar) razao_social,"
        " nullif(concat_ws(', ', trim(f.endereco), trim(f.numero)), '') endereco, f.uf, f.cidade, f.cgc,"
        " emp.razao_social razao_social_empresa, emp.cidade cidade_empresa,"
        " zorva_fin.f_titulos_pagos_cheque(m.sequencial_movimento_bancario) relacao_titulos,"
        " b.codigo_banco || ' - ' || b.nome nome_banco /*PRG cheques*/"
        " from zorva_fin.movimento_bancario m"
        " join zorva_fin.pagamento_titulo p on p.sequencial_movimento_bancario = m.sequencial_movimento_bancario"
        " join zorva_fin.conta_corrente cc on cc.sequencial_conta_corrente = m.sequencial_conta_corrente"
        " join zorva_fin.agencia a on a.sequencial_agencia = cc.sequencial_agencia"
        " join zorva_fin.banco b on b.codigo_banco = a.codigo_banco"
        " join zorva_fin.titulo_pagar t on t.sequencial_titulo_pagar = p.sequencial_titulo_pagar"
        " left join zorva_mat.fornecedor f on f.codigo_fornecedor = t.codigo_fornecedor"
        " left join zorva_fin.especie_titulo e on e.sequencial_especie_titulo = t.sequencial_especie_titulo"
        " join zorva_fis.empresa emp on emp.codigo_empresa = t.codigo_empresa"
        " left join zorva_fis.conta_contabil ca1 on ca1.id_conta_contabil = p.conta_acrescimo1"
        " left join zorva_fis.conta_contabil ca2 on ca2.id_conta_contabil = p.conta_acrescimo2"
        " left join zorva_fis.conta_contabil cd1 on cd1.id_conta_contabil = p.conta_desconto1"
        " left join zorva_fis.conta_contabil cd2 on cd2.id_conta_contabil = p.conta_desconto2"
        " where (:obrigatorio <> 1 or t.codigo_banco is not null)"
        " and (coalesce(e.codigo_especie, '') <> 'REC' or t.origem = 'F')"
        " and t.codigo_empresa = :empresa and m.sequencial_conta_corrente = :conta"
        " and m.sequencial_movimento_bancario = any (cast(:movimentos as numeric[]))"
        " group by m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.documento, cast(m.data as date), m.valor,"
        " zorva_fin.descricao_titulo(t.sequencial_titulo_pagar), f.endereco, f.numero, f.uf, f.cidade, f.cgc,"
        " emp.razao_social, emp.cidade, b.codigo_banco, b.nome"
        " union all"
        " select m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.documento, cast(m.data as date),"
        " m.valor, 0, 0, 0, 0, m.valor, m.valor, m.nominal, null, null, null, null, emp.razao_social, emp.cidade,"
        " zorva_fin.f_titulos_pagos_cheque(m.sequencial_movimento_bancario), b.codigo_banco || ' - ' || b.nome"
        " from zorva_fin.movimento_bancario m"
        " join zorva_fin.conta_corrente cc on cc.sequencial_conta_corrente = m.sequencial_conta_corrente"
        " join zorva_fin.agencia a on a.sequencial_agencia = cc.sequencial_agencia"
        " join zorva_fin.banco b on b.codigo_banco = a.codigo_banco"
        " join zorva_fis.empresa emp on emp.codigo_empresa = cc.codigo_empresa"
        " where emp.codigo_empresa = :empresa and m.sequencial_conta_corrente = :conta"
        " and m.sequencial_movimento_bancario = any (cast(:movimentos as numeric[]))"
        " and not exists (select 1 from zorva_fin.pagamento_titulo p2"
        " where p2.sequencial_movimento_bancario = m.sequencial_movimento_bancario and p2.sequencial_titulo_pagar > 0)"
        " order by 3, 4"));
    // A missing setting counts as 0, which switches the bank condition off; only 1 limits the
    // first half to titles that have a bank.
    const Variant obrigatorio = ValorConfiguracao(QStringLiteral("obrigatorio_banco_pagar"));
    // The company, account and movements are used by both halves; the movements go in as one
    // array, so the SQL text stays the same for any number of cheques.
    LigaValores(*Q_Recibo, {{QStringLiteral("obrigatorio"), VarIsNull(obrigatorio) ? 0 : VarToInt(obrigatorio)},
                            {QStringLiteral("empresa"), EmpresaAtual()},
                            {QStringLiteral("conta"), qlonglong(Conta)},
                            {QStringLiteral("movimentos"), ListaDeChaves(Movimentos)}});
    Q_Recibo->Open();
    // Formats only the displayed text; the amount in words is still made from the field's currency
    // value.
    for (const char* c : {"valor_bruto", "acrescimo1", "acrescimo2", "desconto1", "desconto2", "valor_liquido"})
        Q_Recibo->FieldAttributes(QString::fromLatin1(c)).DisplayFormat = QStringLiteral("##,###,##0.00");
}

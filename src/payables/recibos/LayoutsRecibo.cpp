// The six receipt layouts of the payment-date dialog and the rules that fill
// them while they print. Every amount a receipt states in figures is also
// the one its words spell.
#include "payables/recibos/U_Titulo_Pagar_DataPagamento.h"

#include "framework/U_Rotinas_Banco.h"

#include <span>

namespace {

// Converts millimetres to report units at 96 per inch: mm(25.4) is 96 and mm(142) is about 536.7.
// Positions and sizes in the layouts are written in millimetres and pass through here.
double mm(double v) { return v * 96.0 / 25.4; }

// A row of the blocks, in millimetres: two copies and their lists share half an A4 page.
constexpr double kLinha = 4.0;

const QString kQuitacao = QStringLiteral(
    "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada mais tendo a receber. ");
const QString kSemQuitacao = QStringLiteral("Por ser verdade, firmo o presente recibo. ");

// The closing of every layout: full quittance only for titles settled, never
// for a payment that leaves something owed.
const QString& fechamento(bool quita) { return quita ? kQuitacao : kSemQuitacao; }

// The receipt row's titles are settled (the row's group of settled titles).
bool liquidada(TDataSet& recibo) { return recibo.FieldByName(QStringLiteral("BAIXA_LIQUIDADA"))->AsString() != u"0"; }

}  // namespace

// Holds the items of one printed copy whose content is only known while printing. The layout code
// creates them once and the BeforePrint handlers rewrite them for each receipt. A pointer stays
// null when the layout has no such item: B and E have no payment list, and only C has
// observations. Code that fills several layouts must therefore test the optional ones.
struct TF_Titulo_Pagar_DataPagamento::ViaRecibo {
    TQRLabel* ValorBox = nullptr;
    TQRLabel* ValorDeclaracao = nullptr;
    TQRRichText* Extenso = nullptr;
    TQRLabel* Referente = nullptr;
    TQRLabel* LocalData = nullptr;
    TQRRichText* Fechamento = nullptr;
    TQRLabel* TituloPagamentos = nullptr;
    TQRRichText* Pagamentos = nullptr;
    TQRLabel* TituloObservacoes = nullptr;
    TQRRichText* TitulosObs = nullptr;
    TQRRichText* Observacoes = nullptr;
    QString Cidade;  // the field of Q_Firma the place takes
};

namespace {

using Via = TF_Titulo_Pagar_DataPagamento::ViaRecibo;

// Places items on a band from a top, in millimetres.
struct Pincel {
    TQRBand* band;
    // Added to every y, so the same drawing code can place both copies on one band: with a top of
    // 142, a y of 14 lands at 156 mm.
    double top;
    TQRLabel* rotulo(double x, double y, const QString& texto, bool negrito = false, int tamanho = 9)
    {
        TQRLabel* l = band->AddLabel(mm(x), mm(top + y), texto);
        l->Font.setPointSize(tamanho);
        l->Font.setBold(negrito);
        return l;
    }
    TQRDBText* campo(double x, double y, double largura, TDataSet* ds, const char* nome, int tamanho = 9)
    {
        TQRDBText* t = band->AddDBText(mm(x), mm(top + y), mm(largura), QString::fromUtf8(nome));
        t->DataSet = ds;
        t->Font.setPointSize(tamanho);
        // Has to follow the font size, because the line height depends on it.
        t->Height = t->LineHeight();
        return t;
    }
    TQRRichText* texto(double x, double y, double largura, double altura, int tamanho = 9)
    {
        TQRRichText* r = band->AddRichText(mm(x), mm(top + y), mm(largura), mm(altura));
        r->Font.setPointSize(tamanho);
        return r;
    }
    void caixa(double x, double y, double largura, double altura)
    {
        band->AddShape(mm(x), mm(top + y), mm(largura), mm(altura), TQRShapeType::Rectangle);
    }
    void linha(double x, double y, double largura)
    {
        // The thickness of 1 is in report units and is not converted from millimetres.
        band->AddShape(mm(x), mm(top + y), mm(largura), 1, TQRShapeType::HorLine);
    }
};

// Switches that let the same drawing functions serve layouts B to F. The defaults draw a first
// copy with the ordinary wording and without due dates.
struct OpcoesVia {
    bool layoutF = false;
    bool vencimentos = false;      // E
    bool pagamentos = false;       // C: payment and observation lists
    const char* via = "1ª Via";
};

// Heading, logo, company block and amount box; the next free top.
double cabecalhoVia(Pincel& p, TF_Titulo_Pagar_DataPagamento* d, Via& v, const OpcoesVia& o)
{
    p.rotulo(4, 3, QStringLiteral("  Recibo"), true, 16);
    // Added straight on the band, so p.top has to be included by hand. No picture is set here; the
    // layouts that use this heading call CarregaLogotipos when their report starts.
    p.band->AddImage(mm(150), mm(p.top + 2), mm(40), mm(14))->Center = true;
    struct Linha {
        const char* rotulo;
        const char* campo;
        const char* campo2;
    };
    const Linha normal[] = {{"Empresa", "RAZAO_SOCIAL", nullptr}, {"Filial", "Filial", "Endereço"},
                            {"Inscr. Est.", "INSCRICAO_ESTADUAL", nullptr}, {"CNPJ", "CGC", nullptr}, {"Fone/Fax", "FAX", nullptr}};
    const Linha f[] = {{"Empresa", "RAZAO_SOCIAL", nullptr}, {"Endereço", "Filial", "Endereço"},
                       {"Inscrição Estadual", "INSCRICAO_ESTADUAL_FORMATADO", nullptr}, {"CNPJ", "CGC_FORMATADO", nullptr},
                       {"Fone/Fax", "FAX", nullptr}};
    // Both tables have five rows, so y runs from 14 to 34 and the next block starts at 36 in every
    // layout. A sixth row would move everything below it.
    double y = 14;
    for (const Linha& l : o.layoutF ? std::span<const Linha>(f) : std::span<const Linha>(normal)) {
        p.rotulo(4, y, QString::fromUtf8(l.rotulo), true);
        // F's longer captions push its values to the right.
        const double x = o.layoutF ? 40 : 34;
        // A row with a second field splits its width: 55 mm for the first and, after a gap of 1
        // mm, 48 mm for the second.
        if (l.campo2) {
            p.campo(x, y, 55, d->Q_Empresa_Report, l.campo);
            p.campo(x + 56, y, 48, d->Q_Empresa_Report, l.campo2);
        } else {
            p.campo(x, y, 100, d->Q_Empresa_Report, l.campo);
        }
        y += kLinha;
    }
    p.caixa(145, 18, 46, 14);
    p.rotulo(148, 19, QStringLiteral("Valor Recebido"), true);
    p.rotulo(148, 25, QStringLiteral("R$"), true, 11);
    v.ValorBox = p.rotulo(156, 25, QString(), true, 11);
    return y + 2;
}

// Declaration, titles and dates; the next free top.
double declaracaoVia(Pincel& p, TF_Titulo_Pagar_DataPagamento* d, Via& v, const OpcoesVia& o, double y)
{
    p.rotulo(4, y, o.layoutF ? QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da empresa ")
                             : QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma"));
    p.campo(o.layoutF ? 121 : 108, y, o.layoutF ? 70 : 83, d->Q_Firma, "RAZAO_SOCIAL");
    y += kLinha;
    p.rotulo(4, y, QStringLiteral("a importância líquida de R$"));
    v.ValorDeclaracao = p.rotulo(48.5, y, QString(), true);
    v.Extenso = p.texto(72, y, 119, 8);
    // The rows below sit at fixed tops 8 mm further down, so a text that grew would run over them.
    v.Extenso->AutoStretch = false;
    y += 8;
    v.Referente = p.rotulo(4, y, QStringLiteral("referente ao pagamento do(s):"));
    y += kLinha;
    p.rotulo(4, y, QStringLiteral("Título(s):"), true);
    TQRDBText* titulos = p.campo(34, y, 157, d->Q_Recibo, "NUMERO_TITULO");
    titulos->WordWrap = true;
    // The row's title numbers may wrap, so two lines are reserved and the following step is 7.5 mm
    // instead of one row.
    titulos->Height = titulos->LineHeight() * 2;
    y += 7.5;
    p.rotulo(4, y, o.layoutF ? QStringLiteral("Data de Emissão:") : QStringLiteral("Emissão(ões):"), true);
    p.campo(34, y, 157, d->Q_Recibo, "EMISSAO");
    y += kLinha;
    if (o.vencimentos) {
        p.rotulo(4, y, QStringLiteral("Vencimento(s):"), true);
        p.campo(34, y, 157, d->Q_Recibo, "VENCIMENTO");
        y += kLinha;
    }
    // Starting from 36, the blocks end at 63.5, or at 67.5 with due dates, so the next free top is
    // 64.5 or 68.5.
    return y + 1;
}

// Closing, place and date, signature, payee block and copy label, from a top.
// `acima` is the growing item the blocks move down below (layout F).
void fechamentoVia(Pincel& p, TF_Titulo_Pagar_DataPagamento* d, Via& v, const OpcoesVia& o, double y, TQRPrintable* acima)
{
    // With a null acima the items stay at the tops given here; otherwise they move down when that
    // item grows. Each item of the closing has to pass through this helper, or it would stay
    // behind while the others move.
    auto abaixo = [acima](TQRPrintable* item) {
        item->ShiftRelativeTo = acima;
        return item;
    };
    v.Fechamento = p.texto(4, y, 187, 8);
    // Only an initial text: the BeforePrint handlers replace it with the closing that fits the
    // row's payments.
    v.Fechamento->Lines = kQuitacao;
    abaixo(v.Fechamento);
    y += 8.5;
    // The helper returns the base type. The cast back is valid because rotulo has just created a
    // TQRLabel.
    v.LocalData = static_cast<TQRLabel*>(abaixo(p.rotulo(4, y, QString())));
    // Only the field's name is kept, because the place is read from Q_Firma while printing.
    v.Cidade = o.layoutF ? QStringLiteral("CIDADE_UF") : QStringLiteral("CIDADE");
    y += 8;
    abaixo(p.band->AddShape(mm(110), mm(p.top + y), mm(80), 1, TQRShapeType::HorLine));
    abaixo(p.rotulo(140, y + 1, QStringLiteral("Assinatura")));
    y += 4.5;
    struct Linha {
        const char* rotulo;
        const char* campo;
    };
    for (const Linha& l : {Linha{"Nome", "RAZAO_SOCIAL_FORNECEDOR"}, Linha{"Endereço", "ENDERECO_FORNECEDOR"},
                           Linha{"Cidade", "CIDADE_FORNECEDOR"}, Linha{"CPF/CNPJ:", "CGC"}}) {
        abaixo(p.rotulo(4, y, QString::fromUtf8(l.rotulo), true));
        abaixo(p.campo(24, y, 84, d->Q_Recibo, l.campo));
        y += kLinha;
    }
    // After the loop y is one row past the payee block, so subtracting kLinha puts the copy label
    // beside the last row, CPF/CNPJ. From its starting top the whole closing takes 37 mm.
    abaixo(p.rotulo(172, y - kLinha, QString::fromUtf8(o.via), true, 10));
}

}  // namespace

// A page of two copies per receipt row: one group per payee and settled or
// open titles, kept on its page; the detail band the copies are drawn on.
static TQRBand* duasViasPorPagina(TQuickRep* rep, TDataSet* recibos)
{
    rep->Page.TopMargin = rep->Page.BottomMargin = rep->Page.LeftMargin = rep->Page.RightMargin = 6.35;
    rep->PrintIfEmpty = false;
    rep->SetDataSet(recibos);
    // The group has no height and prints nothing itself. Including BAIXA_LIQUIDADA keeps settled
    // and open titles of the same payee on separate receipts.
    TQRGroup* grupo = rep->AddGroup(QStringLiteral("CODIGO_FORNECEDOR;CLIENTE;BAIXA_LIQUIDADA"));
    grupo->Height = 0;
    grupo->KeepTogether = true;
    TQRBand* detalhe = rep->AddBand(TQRBandType::Detail);
    // An A4 page of 297 mm less two margins of 6.35 mm leaves 284.3 mm, so one receipt row fills a
    // page with two copies of 142 mm.
    detalhe->Height = mm(284);
    return detalhe;
}

// Serves layouts B and E, which differ only in the due-date line, the report's name and the key in
// vias_. The caller passes in the report. Every call appends two copies under its letter, so it
// must run once per letter.
void TF_Titulo_Pagar_DataPagamento::montaLayoutB(TQuickRep* rep, bool vencimentos)
{
    const QChar letra = vencimentos ? u'E' : u'B';
    rep->setObjectName(vencimentos ? QStringLiteral("ppReport5") : QStringLiteral("ppReport1"));
    TQRBand* detalhe = duasViasPorPagina(rep, Q_Recibo);
    for (int copia = 0; copia < 2; ++copia) {
        auto via = std::make_shared<ViaRecibo>();
        Pincel p{detalhe, copia * 142.0};
        OpcoesVia o;
        o.vencimentos = vencimentos;
        o.via = copia == 0 ? "1ª Via" : "2ª Via";
        p.caixa(1, 1, 195, 139);
        double y = cabecalhoVia(p, this, *via, o);
        y = declaracaoVia(p, this, *via, o, y);
        // The preceding blocks end at 64.5, or at 68.5 in E, so the maximum gives 86 in both cases
        // and the closings line up. They end at 123, inside the frame that reaches 140.
        fechamentoVia(p, this, *via, o, std::max(y + 2, 86.0), nullptr);
        vias_[letra].push_back(via);
    }
    rep->BeforePrint = [this, rep](TQuickRep*, bool&) { CarregaLogotipos(rep); };
    // Runs before each receipt row prints and fills both copies from a single reading, so they
    // cannot differ. The quittance depends on the row's BAIXA_LIQUIDADA, where any value other
    // than "0" counts as settled.
    detalhe->BeforePrint = [this, letra](TQRBand*, bool&) {
        // The words spell the figure printed: what was paid on the row's titles.
        const Currency pago = AbrePagamento();
        const QString data = DataPorExtensoRecibo(Q_Recibo->FieldByName(QStringLiteral("DATA_RECIBO"))->AsDate());
        const bool quita = liquidada(*Q_Recibo);
        for (const auto& v : vias_[letra]) {
            v->ValorBox->Caption = FormataValorRecibo(pago);
            v->ValorDeclaracao->Caption = FormataValorRecibo(pago);
            v->Extenso->Lines = ValorPorExtenso(pago);
            v->Fechamento->Lines = fechamento(quita);
            v->LocalData->Caption = Q_Firma->FieldByName(v->Cidade)->AsString() + QStringLiteral(", ") + data;
        }
    };
}

// Fills the given copies from the payment history of the current receipt row; layouts C and D
// share it. A limite of 0 means that all payments are listed. With an empty history the reference
// line and the lists are blank, the amount stays at its initial value and no quittance is given.
// v_valor_titulo keeps the printed total after the call.
void TF_Titulo_Pagar_DataPagamento::preencheHistorico(const std::vector<ViaRecibo*>& vias, int limite)
{
    v_valor_titulo = Currency();
    QString texto;
    AbreHistorico();
    QStringList pagamentos, observacoes, titulos;
    TQuery* h = Q_HistoricoPagamento;
    // Quittance only when every payment of the date settled its title: a
    // partial one, on any of the payee's titles, leaves something owed.
    bool quita = liquidada(*Q_Recibo) && !h->IsEmpty();
    // Stops at the first payment whose settlement date differs from its payment date. Two payments
    // settled on the day they were paid keep the quittance; one that left its title open removes
    // it.
    for (h->First(); quita && !h->Eof(); h->Next())
        quita = h->FieldByName(QStringLiteral("DATA_BAIXA"))->AsDate() == h->FieldByName(QStringLiteral("DATA_PAGAMENTO"))->AsDate();
    if (!h->IsEmpty()) {
        h->First();
        // The first history row decides the wording. With equal dates, one payment gives "total"
        // and three give "final"; with different dates both cases give "parcial". A count of 0
        // leaves the line empty.
        const qint64 qtd = h->FieldByName(QStringLiteral("QTD_BAIXAS"))->AsInteger();
        // An open title has no settlement date, and so differs.
        const bool difere = h->FieldByName(QStringLiteral("DATA_BAIXA"))->AsDate() != h->FieldByName(QStringLiteral("DATA_PAGAMENTO"))->AsDate();
        if (qtd > 1)
            texto = difere ? QStringLiteral("referente ao pagamento parcial do(s):") : QStringLiteral("referente ao pagamento final do(s):");
        else if (qtd == 1)
            texto = difere ? QStringLiteral("referente ao pagamento parcial do(s):") : QStringLiteral("referente ao pagamento total do(s):");
        // Taken from the first row's total and not summed from the lines, so cutting the list to
        // limite does not change the amount printed.
        v_valor_titulo = h->FieldByName(QStringLiteral("TOTAL_VALOR_LIQUIDO"))->AsCurrency();
        pagamentos = DescricoesHistorico();
        if (limite > 0 && pagamentos.size() > limite)
            pagamentos = pagamentos.mid(0, limite);
        qint64 anterior = -1;
        // Collects at most four observations; blank ones are skipped and do not count. The two
        // lists grow together so that their lines face each other: observations of titles 7, 7 and
        // 9 give the number of 7, a space, and the number of 9. The space keeps the line when the
        // title repeats.
        for (h->First(); !h->Eof() && observacoes.size() < 4; h->Next()) {
            const QString obs = h->FieldByName(QStringLiteral("OBSERVACAO"))->AsString();
            if (obs.trimmed().isEmpty())
                continue;
            const qint64 titulo = h->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->AsInteger();
            observacoes << obs;
            titulos << (titulo != anterior ? h->FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString() : QStringLiteral(" "));
            anterior = titulo;
        }
        h->First();
    }
    for (ViaRecibo* v : vias) {
        v->Referente->Caption = texto;
        v->Fechamento->Lines = fechamento(quita);
        v->ValorBox->Caption = FormataValorRecibo(v_valor_titulo);
        v->ValorDeclaracao->Caption = FormataValorRecibo(v_valor_titulo);
        v->Extenso->Lines = ValorPorExtenso(v_valor_titulo);
        v->Pagamentos->Lines = pagamentos.join(u'\n');
        v->TituloPagamentos->Enabled = v->Pagamentos->Enabled = true;
        // Only layout C creates the observation blocks, always both together, so testing one
        // pointer covers the pair.
        if (v->Observacoes) {
            v->Observacoes->Lines = observacoes.join(u'\n');
            v->TitulosObs->Lines = titulos.join(u'\n');
        }
        v->LocalData->Caption = Q_Firma->FieldByName(v->Cidade)->AsString() + QStringLiteral(", ") +
                                DataPorExtensoRecibo(Q_Recibo->FieldByName(QStringLiteral("DATA_RECIBO"))->AsDate());
    }
}

// Uses the same two-copy page as layout B and adds the payments and the observations between the
// declaration and the closing. The room is tight, so every block here has a fixed height.
void TF_Titulo_Pagar_DataPagamento::montaLayoutC()
{
    ppReport2 = new TQuickRep(this);
    ppReport2->setObjectName(QStringLiteral("ppReport2"));
    TQuickRep* rep = ppReport2;
    TQRBand* detalhe = duasViasPorPagina(rep, Q_Recibo);
    for (int copia = 0; copia < 2; ++copia) {
        auto via = std::make_shared<ViaRecibo>();
        Pincel p{detalhe, copia * 142.0};
        OpcoesVia o;
        o.via = copia == 0 ? "1ª Via" : "2ª Via";
        p.caixa(1, 1, 195, 139);
        double y = cabecalhoVia(p, this, *via, o);
        y = declaracaoVia(p, this, *via, o, y);
        via->TituloPagamentos = p.rotulo(4, y, QStringLiteral("Através das formas de pagamento:"), true);
        via->Pagamentos = p.texto(4, y + 4, 187, 13, 8);
        // The next heading starts 17.5 mm below this one, which holds only while the list keeps
        // its 13 mm.
        via->Pagamentos->AutoStretch = false;
        y += 17.5;
        via->TituloObservacoes = p.rotulo(4, y, QStringLiteral("Observações:"), true);
        via->TitulosObs = p.texto(4, y + 4, 50, 13, 8);
        via->TitulosObs->AutoStretch = false;
        via->Observacoes = p.texto(55, y + 4, 136, 13, 8);
        via->Observacoes->AutoStretch = false;
        // The declaration ends at 64.5 and the observations start at 82, so the closing begins at
        // 99.5 and ends at 136.5. The frame ends at 140, which leaves 3.5 mm for anything added
        // above.
        fechamentoVia(p, this, *via, o, y + 17.5, nullptr);
        vias_[u'C'].push_back(via);
    }
    rep->BeforePrint = [this, rep](TQuickRep*, bool&) { CarregaLogotipos(rep); };
    // The raw pointers stay valid during the call because vias_ shares ownership of the copies.
    // The limit of 4 applies to the payments; observations have their own limit of four.
    detalhe->BeforePrint = [this](TQRBand*, bool&) {
        std::vector<ViaRecibo*> vias;
        for (const auto& v : vias_[u'C'])
            vias.push_back(v.get());
        preencheHistorico(vias, 4);
    };
}

// Prints a single copy spread over three bands: heading and declaration in the group header,
// payments in the detail, closing in the footer. The payment list has neither a fixed height nor a
// line limit, and the closing comes after it because it is on a band of its own.
void TF_Titulo_Pagar_DataPagamento::montaLayoutD()
{
    ppReport3 = new TQuickRep(this);
    ppReport3->setObjectName(QStringLiteral("ppReport3"));
    TQuickRep* rep = ppReport3;
    rep->Page.TopMargin = rep->Page.BottomMargin = rep->Page.LeftMargin = rep->Page.RightMargin = 6.35;
    rep->PrintIfEmpty = false;
    rep->SetDataSet(Q_Recibo);
    // The footer is created before the group because AddGroup receives it as an argument.
    TQRBand* rodape = new TQRBand(rep, TQRBandType::GroupFooter);
    TQRGroup* grupo = rep->AddGroup(QStringLiteral("CODIGO_FORNECEDOR;CLIENTE;BAIXA_LIQUIDADA"), rodape);
    grupo->KeepTogether = true;
    auto via = std::make_shared<ViaRecibo>();
    OpcoesVia o;
    Pincel cab{grupo, 0};
    double y = cabecalhoVia(cab, this, *via, o);
    y = declaracaoVia(cab, this, *via, o, y);
    grupo->Height = mm(y + 1);
    TQRBand* detalhe = rep->AddBand(TQRBandType::Detail);
    Pincel det{detalhe, 0};
    via->TituloPagamentos = det.rotulo(4, 0, QStringLiteral("Através das formas de pagamento:"), true);
    via->Pagamentos = det.texto(4, 4.2, 187, 4, 8);
    detalhe->Height = mm(9);
    Pincel rod{rodape, 0};
    fechamentoVia(rod, this, *via, o, 2, nullptr);
    rodape->Height = mm(48);
    vias_[u'D'].push_back(via);
    rep->BeforePrint = [this, rep](TQuickRep*, bool&) { CarregaLogotipos(rep); };
    // Filled when the group header prints, since that band already shows the amount and its words.
    // Waiting for the detail band would be too late for them.
    grupo->BeforePrint = [this](TQRBand*, bool&) { preencheHistorico({vias_[u'D'].front().get()}, 0); };
}

// Each copy has its own band here and may grow with its payments and observation, unlike the fixed
// halves of layouts B and C. The group leaves out BAIXA_LIQUIDADA, so settled and open rows of one
// payee stay in the same group, and each group starts a new page.
void TF_Titulo_Pagar_DataPagamento::montaLayoutF()
{
    ppRLayout_F = new TQuickRep(this);
    ppRLayout_F->setObjectName(QStringLiteral("ppRLayout_F"));
    TQuickRep* rep = ppRLayout_F;
    rep->Page.TopMargin = rep->Page.BottomMargin = rep->Page.LeftMargin = rep->Page.RightMargin = 5.08;
    rep->PrintIfEmpty = false;
    rep->SetDataSet(Q_Recibo);
    TQRGroup* grupo = rep->AddGroup(QStringLiteral("CODIGO_FORNECEDOR;CLIENTE"));
    grupo->Height = 0;
    grupo->ForceNewPage = true;
    TQRBand* detalhe = rep->AddBand(TQRBandType::Detail);
    // The child band prints after the detail band, which puts the second copy below the first for
    // the same receipt row.
    TQRBand* segunda = rep->AddChildBand(detalhe);
    for (TQRBand* banda : {detalhe, segunda}) {
        auto via = std::make_shared<ViaRecibo>();
        Pincel p{banda, 0};
        OpcoesVia o;
        o.layoutF = true;
        o.via = banda == detalhe ? "1ª Via" : "2ª Via";
        double y = cabecalhoVia(p, this, *via, o);
        y = declaracaoVia(p, this, *via, o, y);
        via->TituloPagamentos = p.rotulo(4, y, QStringLiteral("Através das formas de Pagamento:"), true);
        via->Pagamentos = p.texto(4, y + 4.2, 187, 4, 8);
        y += 9;
        TQRLabel* obs = p.rotulo(4, y, QStringLiteral("Observação:"), true);
        // Growth is passed on in a chain: a longer payment list moves the observation down, and
        // the observation field moves the closing. Breaking one link would let the blocks overlap.
        obs->ShiftRelativeTo = via->Pagamentos;
        TQRDBText* observacao = p.campo(30, y, 161, Q_Recibo, "OBSERVACAO");
        observacao->WordWrap = true;
        observacao->AutoStretch = true;
        observacao->ShiftRelativeTo = via->Pagamentos;
        fechamentoVia(p, this, *via, o, y + 6, observacao);
        // With y at 73.5, the band starts out 127.5 mm high. The closing runs from 79.5 to 116.5,
        // which leaves 11 mm free at the bottom before anything grows.
        banda->Height = mm(y + 6 + 48);
        banda->Frame = {true, true, true, true, 1, Qt::black};
        vias_[u'F'].push_back(via);
    }
    rep->BeforePrint = [this, rep](TQuickRep*, bool&) { CarregaLogotipos(rep); };
    // Fills both copies although it belongs to the detail band: the child band prints afterwards
    // and finds its items ready.
    detalhe->BeforePrint = [this](TQRBand*, bool&) {
        // Reopened for each receipt row so that the payment lines are not those of the row before.
        Q_FormaPagamento->Close();
        Q_FormaPagamento->Open();
        QStringList linhas;
        // Type and document are padded or cut to 30 and 35 characters, so that the parts after
        // them start at the same character in each line.
        for (TQuery* q = Q_FormaPagamento; !q->Eof(); q->Next())
            linhas << (QStringLiteral("Tipo: ") + q->FieldByName(QStringLiteral("DESCRICAO_TIPO"))->AsString().leftJustified(30, u' ', true) +
                       QStringLiteral("  Documento: ") + q->FieldByName(QStringLiteral("DOCUMENTO_PAGAMENTO"))->AsString().leftJustified(35, u' ', true) +
                       QStringLiteral("  Data: ") + q->FieldByName(QStringLiteral("DATA"))->AsDate().toString(QStringLiteral("dd/MM/yyyy")) +
                       QStringLiteral("  Valor : ") + FormataValorRecibo(q->FieldByName(QStringLiteral("VALOR_LIQUIDO"))->AsCurrency()));
        const Currency pago = AbrePagamento();
        const bool quita = liquidada(*Q_Recibo);
        const QString data = DataPorExtensoRecibo(Q_Recibo->FieldByName(QStringLiteral("DATA_RECIBO"))->AsDate());
        for (const auto& v : vias_[u'F']) {
            v->ValorBox->Caption = FormataValorRecibo(pago);
            v->ValorDeclaracao->Caption = FormataValorRecibo(pago);
            v->Extenso->Lines = ValorPorExtenso(pago);
            v->Fechamento->Lines = fechamento(quita);
            v->Pagamentos->Lines = linhas.join(u'\n');
            v->LocalData->Caption = Q_Firma->FieldByName(v->Cidade)->AsString() + QStringLiteral(", ") + data;
        }
    };
}

// Prints one receipt per title from a dataset of its own and does not use ViaRecibo. Everything is
// drawn on the group header, and the few items that change are captured by its BeforePrint
// handler.
void TF_Titulo_Pagar_DataPagamento::montaLayoutA()
{
    ppReport4 = new TQuickRep(this);
    ppReport4->setObjectName(QStringLiteral("ppReport4"));
    TQuickRep* rep = ppReport4;
    rep->Page.TopMargin = rep->Page.BottomMargin = rep->Page.LeftMargin = rep->Page.RightMargin = 6.35;
    rep->PrintIfEmpty = false;
    rep->SetDataSet(Q_Recibo_layoutA);
    // The sequence is part of the key so that two titles with the same number still get separate
    // receipts.
    TQRGroup* grupo = rep->AddGroup(QStringLiteral("NUMERO_TITULO;SEQUENCIAL_TITULO_PAGAR"));
    grupo->KeepTogether = true;
    grupo->Frame = {true, true, true, true, 1, Qt::black};
    TQuery* q = Q_Recibo_layoutA;
    Pincel p{grupo, 0};
    TQRLabel* titulo = p.rotulo(0, 5, QStringLiteral("R E C I B O"), true, 16);
    titulo->AlignToBand = true;
    titulo->Alignment = Qt::AlignHCenter;
    p.campo(5, 18, 180, q, "RECEBEMOS_DE")->Font.setBold(true);
    p.rotulo(5, 25, QStringLiteral("A Importância de :"), true);
    TQRRichText* extenso = p.texto(40, 25, 150, 9);
    extenso->AutoStretch = false;
    p.rotulo(5, 36, QStringLiteral("Referente a:"), true);
    p.campo(30, 36, 160, q, "NUMERO_TITULO");
    const char* nomes[] = {"VALOR .....................", "ACRÉSCIMOS..........", "DESCONTOS...........", "LÍQUIDO..................."};
    std::vector<TQRLabel*> valores;
    // The four rows stand at 44, 49.5, 55 and 60.5 mm; the first three share their tops with the
    // bank, agency and account on the right.
    for (int i = 0; i < 4; ++i) {
        p.rotulo(5, 44 + i * 5.5, QString::fromUtf8(nomes[i]));
        p.rotulo(45, 44 + i * 5.5, QStringLiteral("R$"));
        TQRLabel* v = p.rotulo(52, 44 + i * 5.5, QString());
        // A fixed width is needed for the right alignment, which lines up the figures under each
        // other.
        v->AutoSize = false;
        v->Width = mm(30);
        v->Alignment = Qt::AlignRight;
        valores.push_back(v);
    }
    p.rotulo(100, 44, QStringLiteral("BANCO"), true);
    p.campo(125, 44, 40, q, "CODIGO_BANCO");
    p.rotulo(100, 49.5, QStringLiteral("AGENCIA"), true);
    p.campo(125, 49.5, 40, q, "CODIGO_AGENCIA");
    p.rotulo(100, 55, QStringLiteral("C/ CORRENTE"), true);
    p.campo(125, 55, 40, q, "CONTA_CORRENTE_FORNECEDOR");
    p.campo(5, 70, 120, q, "RAZAO_SOCIAL");
    p.campo(5, 75, 120, q, "ENDERECO");
    p.campo(5, 80, 70, q, "CIDADE");
    p.campo(78, 80, 10, q, "UF");
    p.rotulo(5, 85, QStringLiteral("CNPJ/CPF:"), true);
    p.campo(24, 85, 50, q, "CGC");
    p.rotulo(80, 85, QStringLiteral("FONE:"), true);
    p.campo(92, 85, 40, q, "FONE");
    TQRLabel* localData = p.rotulo(5, 95, QString());
    p.linha(110, 103, 80);
    grupo->Height = mm(110);
    TQRBand* detalhe = rep->AddBand(TQRBandType::Detail);
    // The detail band takes no space, since the group header already carries the whole receipt.
    detalhe->Height = 0;
    TQRBand* separador = new TQRBand(rep, TQRBandType::GroupFooter);
    separador->Height = mm(6);
    // The empty footer leaves 6 mm between one framed receipt and the next.
    grupo->FooterBand = separador;
    // The items are captured by value because the local variables are gone by the time the report
    // prints.
    grupo->BeforePrint = [this, q, extenso, valores, localData](TQRBand*, bool&) {
        const ValoresReciboA v = CalculaValoresReciboA(*q, hojeServidor());
        // The words spell the VALOR line, not the LÍQUIDO line.
        extenso->Lines = ValorPorExtenso(v.Valor);
        // The order must match the captions in nomes, because the labels were stored in that order
        // and are filled by index.
        const Currency figuras[] = {v.Valor, v.Acrescimos, v.Descontos, v.Liquido};
        for (int i = 0; i < 4; ++i)
            valores[size_t(i)]->Caption = FormataValorRecibo(figuras[i]);
        // The date beside the city is the title's due date, not the day of printing.
        localData->Caption = q->FieldByName(QStringLiteral("CIDADE_EMPRESA"))->AsString() + QStringLiteral(", ") +
                             DataPorExtensoRecibo(q->FieldByName(QStringLiteral("DATA_VENCIMENTO"))->AsDate(), true);
    };
}

// The Bradesco PAG-FOR and HSBC pages' field rules on the editor: the DOC
// page's type, purpose lists and account type, its balance-enquiry time, the
// DDA page's bank, account and document type, the HSBC credit page's account
// type and the favoured party's edits, each with its exit or click rule
// (RegrasPaginasPagForHsbc.h).
#include "framework/U_Rotinas_Banco.h"
#include "payment_methods/editor/ControlesDasRegras.h"
#include "payment_methods/editor/RegrasPaginasPagForHsbc.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The unnamed edit of a column inside a panel gets the system's name.
TDBEdit* NomeiaEdit(QWidget* painel, const char* coluna, const char* nome)
{
    if (!painel)
        return nullptr;
    for (TDBEdit* e : TF_Titulo_Pagar_Detalhe_Modalidade::ControlesDe<TDBEdit>(painel))
        if (e->DataField() == S(coluna)) {
            if (e->Name().isEmpty())
                e->SetName(S(nome));
            return e;
        }
    return nullptr;
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::montaPaginasPagForHsbc()
{
    using B = BancoModalidade;
    using G = PaginaBanco;
    TDataSource* ds = DS_Modalidade;

    // PAG-FOR DOC page: the DOC/TED type, the full and the short purpose
    // lists (both on FINALIDADE_DOC) and the two-digit account type.
    auto* doc = Controle<TTabSheet>(S("TabSheet_doc"));
    Renomeia(doc, "rgTipoDocTed", "KelvorRadioGroup2");
    Renomeia(doc, "rgFinalidadeDOC", "KelvorRadioGroup3");
    Renomeia(doc, "rgFinalidadeTED", "KelvorRadioGroup4");
    auto* tipo = Controle<TDBRadioGroup>(S("KelvorRadioGroup2"));
    auto* completa = Controle<TDBRadioGroup>(S("KelvorRadioGroup3"));
    auto* curta = Controle<TDBRadioGroup>(S("KelvorRadioGroup4"));
    AplicaOpcoes(tipo, B::BradescoPagFor, G::Doc, S("CAMPO_LIVRE"));
    AplicaOpcoes(completa, B::BradescoPagFor, G::Doc, S("FINALIDADE_DOC"));
    AplicaOpcoes(curta, B::BradescoPagFor, G::DocMesmaTitularidade, S("FINALIDADE_DOC"));
    tipo->SetCaption(S("Tipo DOC/TED"));
    completa->SetCaption(S("Finalidade"));
    curta->SetCaption(S("Finalidade"));
    const int topo = tipo->geometry().y();
    tipo->SetBounds(4, topo, 170, 82);
    tipo->SetColumns(1);
    auto* conta = GrupoCodificado(doc, ds, "KelvorDBRadioGroup1", "Tipo de Conta", B::BradescoPagFor, G::Doc,
                                  "TIPO_CONTA", QRect(178, topo, 690, 82), 2);
    completa->SetBounds(4, topo + 88, 864, 130);
    completa->SetColumns(3);
    curta->SetBounds(4, topo + 88, 428, 68);
    curta->SetColumns(1);
    curta->Hide();
    const int y = topo + 224;
    if (auto* valor = Controle<QWidget>(S("dbeValorDOC")))
        if (auto* p = valor->parentWidget(); p && p != doc) {
            p->move(4, y);
        }
    if (auto* hora = Controle<TPanel>(S("pnlHoraConsultaSaldoDOC"))) {
        hora->SetBounds(440, y, 428, 42);
        if (auto* e = NomeiaEdit(hora, "HORA_CONSULTA_SALDO", "KelvorDBDateTimeEdit4"))
            e->OnExit = [this](QObject* s) { KelvorDBDateTimeEdit4Exit(s); };
    }
    tipo->OnClick = [this](QObject* s) { KelvorRadioGroup2Click(s); };
    tipo->OnExit = [this](QObject* s) { KelvorRadioGroup2Exit(s); };
    completa->OnExit = [this](QObject* s) { KelvorRadioGroup3Exit(s); };
    (void)conta;
    // The screen rules run the type's click rule when they show the DOC page.
    rgTipoDocTedClick = [this] { KelvorRadioGroup2Click(Controle<QWidget>(S("KelvorRadioGroup2"))); };

    // PAG-FOR DDA page: the supplier's bank, the account type and the document type.
    auto* dda = Controle<TTabSheet>(S("TabDDA"));
    if (!Controle<QWidget>(S("DBEdit115"))) {
        int base = 4;
        for (QWidget* w : dda->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            base = std::max(base, w->geometry().bottom() + 6);
        auto* p = new TPanel(dda, QString());
        p->SetBevelOuter(TBevelCut::bvNone);
        p->SetBounds(4, base, 864, 42);
        auto* l = new TLabel(p, QString());
        l->SetCaption(S("Banco do Fornecedor"));
        l->SetBounds(2, 2, 200, 16);
        auto* e = new TDBEdit(p, S("DBEdit115"));
        e->SetDataSource(ds);
        e->SetDataField(S("CODIGO_BANCO_FORNECEDOR"));
        e->SetBounds(2, 18, 50, 22);
        auto* b = new TSpeedButton(p, S("SpeedButton4"));
        b->SetCaption(S("..."));
        b->SetHint(S("Pesquisa Banco"));
        b->SetBounds(56, 18, 22, 22);
        auto* n = new TDBText(p, QString());
        n->SetDataSource(ds);
        n->SetDataField(S("BANCO_CREDITO"));
        n->SetBounds(84, 20, 400, 18);
        e->OnExit = [this](QObject* s) { DBEdit115Exit(s); };
        auto* contaDda = GrupoCodificado(dda, ds, "cxDBRadioGroup10", "Tipo de Conta", B::BradescoPagFor, G::Dda, "TIPO_CONTA",
                               QRect(4, base + 48, 300, 46), 2);
        GrupoCodificado(dda, ds, "cxDBRadioGroup18", "Tipo de Documento", B::BradescoPagFor, G::Dda, "TIPO_DOCUMENTO",
              QRect(312, base + 48, 556, 68), 3);
        contaDda->OnExit = [this](QObject* s) { cxDBRadioGroup10Exit(s); };
    }

    // The favoured party's name on the PAG-FOR tab, and on the HSBC tab its
    // name, its document and the credit page's account type.
    if (auto* e = NomeiaEdit(Controle<QWidget>(S("pnlFavorecidoPagFor")), "RAZAO_SOCIAL_FAVORECIDO", "DBEdit32"))
        e->OnExit = [this](QObject* s) { DBEdit32Exit(s); };
    if (auto* e = NomeiaEdit(Controle<QWidget>(S("pnlFavorecidoHSBC")), "RAZAO_SOCIAL_FAVORECIDO", "DBEdit4"))
        e->OnExit = [this](QObject* s) { DBEdit4Exit(s); };
    if (auto* e = NomeiaEdit(Controle<QWidget>(S("pnlDadosFavorecidoHSBC")), "CNPJ_CPF_FAVORECIDO", "DBEdit5"))
        e->OnExit = [this](QObject* s) { DBEdit5Exit(s); };
    // HSBC credit page: the bank's purpose set, the account type, the amount and the INSS code.
    auto* t1 = Controle<TTabSheet>(S("TabSheet1"));
    auto* finalidade = Controle<TDBRadioGroup>(S("rgFinalidadeDocHSBC"));
    AplicaOpcoes(finalidade, B::Hsbc, G::Credito, S("FINALIDADE_DOC"));
    finalidade->SetColumns(2);
    const int base = finalidade->geometry().y();
    finalidade->SetBounds(4, base, 864, 22 + 10 * 19);
    const int abaixo = base + 22 + 10 * 19 + 6;
    if (!Controle<QWidget>(S("KelvorDBRadioGroup6"))) {
        auto* g = GrupoCodificado(t1, ds, "KelvorDBRadioGroup6", "Tipo de Conta", B::Hsbc, G::Credito, "TIPO_CONTA",
                                  QRect(4, abaixo, 300, 46), 2);
        g->OnExit = [this](QObject* s) { KelvorDBRadioGroup6Exit(s); };
    }
    // Account type, clearing chamber and amount in one row, the INSS code under them.
    if (!Controle<QWidget>(S("rgCamaraCompensacaoHSBC")))
        GrupoCodificado(t1, ds, "rgCamaraCompensacaoHSBC", "Câmara de Compensação", B::Hsbc, G::Credito,
                        "CODIGO_COMPENSACAO", QRect(312, abaixo, 260, 46), 2);
    if (auto* valor = Controle<QWidget>(S("dbeValorHSBC")); valor && valor->parentWidget() != t1)
        valor->parentWidget()->setGeometry(580, abaixo, 280, valor->parentWidget()->height());
    if (auto* inss = Controle<TPanel>(S("pnlInssHSBC")))
        inss->SetBounds(4, abaixo + 52, 864, 44);
}

// ---------------------------------------------------------------- handlers

void TF_Titulo_Pagar_Detalhe_Modalidade::aplicaRegraCampo(const EstadoTela& Estado, const QString& Foco)
{
    Aplica(Estado);
    if (Foco.isEmpty())
        return;
    if (auto* w = findChild<QWidget*>(Foco))
        if (TControl* c = ControlOf(w))
            c->SetFocus();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::KelvorRadioGroup2Click(QObject*)
{
    Aplica(::KelvorRadioGroup2Click(VarToStr(Entrada(GatilhoTela::MudancaCombo).Valor(S("CAMPO_LIVRE")))));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::KelvorRadioGroup2Exit(QObject*)
{
    const bool curta = Controle<TDBRadioGroup>(S("KelvorRadioGroup4"))->Visible();
    const RegraCampo r = ::KelvorRadioGroup2Exit(Entrada(GatilhoTela::MudancaCombo), curta);
    aplicaRegraCampo(r.Estado, r.Foco);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::KelvorRadioGroup3Exit(QObject*)
{
    const RegraCampo r = ::KelvorRadioGroup3Exit(Entrada(GatilhoTela::MudancaCombo));
    aplicaRegraCampo(r.Estado, r.Foco);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::KelvorDBDateTimeEdit4Exit(QObject*)
{
    const RegraCampo r = ::KelvorDBDateTimeEdit4Exit(Entrada(GatilhoTela::MudancaCombo));
    aplicaRegraCampo(r.Estado, r.Foco);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::cxDBRadioGroup10Exit(QObject*)
{
    const bool visivel = Controle<TDBRadioGroup>(S("cxDBRadioGroup18"))->Visible();
    const RegraCampo r = ::cxDBRadioGroup10Exit(Entrada(GatilhoTela::MudancaCombo), visivel);
    aplicaRegraCampo(r.Estado, r.Foco);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit115Exit(QObject*)
{
    const EntradaTela e = Entrada(GatilhoTela::MudancaCombo);
    const Variant banco = e.Valor(S("CODIGO_BANCO_FORNECEDOR"));
    EstadoTela s;
    try {
        s = ::DBEdit115Exit(e, BuscaValor("ZORVA_FIN.BANCO", "NOME", S("CODIGO_BANCO"), "", banco));
    } catch (const std::exception&) {
        // The name is only shown: a failing lookup leaves it as it was.
        s = ::DBEdit115Exit(e, Null());
        s.Gravacoes.clear();
    }
    Aplica(s);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit32Exit(QObject*)
{
    Aplica(NomeFavorecidoExit(Entrada(GatilhoTela::MudancaCombo)).Estado);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit4Exit(QObject*)
{
    Aplica(NomeFavorecidoExit(Entrada(GatilhoTela::MudancaCombo)).Estado);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::KelvorDBRadioGroup6Exit(QObject*)
{
    Aplica(::KelvorDBRadioGroup6Exit(Entrada(GatilhoTela::MudancaCombo)).Estado);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit(QObject*)
{
    Aplica(::DBEdit5Exit(Entrada(GatilhoTela::MudancaCombo)).Estado);
}

// The bank tabs' modality lists and coded choices, bound to the code tables:
// each list takes its items from the bank's table and its change runs the
// bank's rule (writes into the row, messages through the dialog seam, the
// page it activates, then the screen rules); each coded radio group takes
// its captions and stored values from its bank's page, so a stored value out
// of the page's set shows no item and stays. Also the tab-show font rules.
#include "payment_methods/codigos/ConsultasModalidadeBanco.h"
#include "payment_methods/codigos/EscolhasCodificadas.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/ui/Dialogs.h"

#include <QFontMetrics>
#include <algorithm>
#include <stdexcept>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The page of a bank tab each sub-tab is, for its coded choices.
PaginaBanco PaginaDaSubAba(const QString& aba)
{
    static const std::map<QString, PaginaBanco> paginas = [] {
        using G = PaginaBanco;
        const std::pair<const char*, G> lista[] = {
            {"TabCreditoCCBB", G::Credito}, {"TabDupBancariaBB", G::Titulo}, {"TabTributoBB", G::Tributo},
            {"TabCreditoCCReal", G::Credito}, {"TabDupBancariaReal", G::Titulo}, {"TabTributoReal", G::Tributo},
            {"TabIpvaReal", G::Ipva},
            {"TabCreditoCCUnb", G::Credito}, {"TabDupBancariaUnb", G::Titulo}, {"TabTributoUnb", G::Tributo},
            {"TabCreditoCCCtb", G::Credito}, {"TabDupBancariaCtb", G::Titulo},
            {"TabCreditoCCItau", G::Credito}, {"TabDupBancariaItau", G::Titulo}, {"TabTributoItau", G::Tributo},
            {"TabIpvaItau", G::Ipva}, {"tbPIX", G::Pix},
            {"TabCreditoCCSantander", G::Credito}, {"TabContasTributosComCodigoBarrasSantander", G::ContasCodigoBarras},
            {"TabTributoSantander", G::Tributo}, {"TabIpvaSantander", G::Ipva}, {"TabDupBancariaSantander", G::Titulo},
            {"TabCreditoCCBradesco", G::Credito}, {"TabContasTributosComCodigoBarras", G::ContasCodigoBarras},
            {"TabDupBancariaBradesco", G::Titulo}, {"TabTributoBradesco", G::Tributo}, {"TabIpvaBradeco", G::Ipva},
            {"TabPix", G::Pix},
            {"TabSheet_cc", G::Credito}, {"TabSheet_doc", G::Doc}, {"TabSheet_terceiro", G::Titulo},
            {"TabDDA", G::Dda},
            {"TabSheet1", G::Credito}, {"TabSheet2", G::Titulo},
            {"TbSCreditoCCSicoob", G::Credito}, {"TbSDupBancariaSicoob", G::Titulo},
            {"TbSContasTributosComCodigoBarrasSicoob", G::ContasCodigoBarras}, {"TbSTributoSicoob", G::Tributo},
            {"tabSofisaContaCorrente", G::Credito}, {"tabSofisaTT", G::Titulo},
            {"tabSofisaContasTributosComCodigoBarras", G::ContasCodigoBarras}, {"tabSofisaTributo", G::Tributo},
            {"tabSofisaPIX", G::Pix},
            {"tabBanrisulContaCorrente", G::Credito}, {"tabBanrisulTT", G::Titulo},
            {"tabBanrisulContasTributosComCodigoBarras", G::ContasCodigoBarras}, {"tabBanrisulTributo", G::Tributo},
            {"tabSafraContaCorrente", G::Credito}, {"tabSafraTitulo", G::Titulo},
        };
        std::map<QString, PaginaBanco> m;
        for (const auto& [nome, pagina] : lista)
            m.emplace(S(nome), pagina);
        return m;
    }();
    auto it = paginas.find(aba);
    return it == paginas.end() ? PaginaBanco::Aba : it->second;
}

// The sub-tab a control sits on; its bank tab when it sits beside the pages.
PaginaBanco PaginaDoControle(QWidget* w, QWidget* abaDoBanco)
{
    for (QWidget* p = w->parentWidget(); p && p != abaDoBanco; p = p->parentWidget())
        if (auto* a = dynamic_cast<TTabSheet*>(p))
            return PaginaDaSubAba(a->Name());
    return PaginaBanco::Aba;
}

// A control grown by Delta pixels: what stands below it in its container
// moves down, and a panel holding it grows with it.
void Cresce(QWidget* w, int delta)
{
    QWidget* pai = w->parentWidget();
    const int fundo = w->geometry().bottom();
    for (QWidget* irmao : pai->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (irmao != w && irmao->y() > fundo)
            irmao->move(irmao->x(), irmao->y() + delta);
    w->resize(w->width(), w->height() + delta);
    if (dynamic_cast<TPanel*>(pai) && pai->parentWidget() && !dynamic_cast<TTabSheet*>(pai))
        Cresce(pai, delta);
}

// The items of a coded set, each caption whole: as many columns as fit,
// the group widened across the page when nothing stands to its right, and
// made taller when the rows still do not fit.
void PoeOpcoes(TDBRadioGroup* g, const ConjuntoOpcoes& opcoes)
{
    QStringList legendas, valores;
    for (const OpcaoCodificada& o : opcoes) {
        legendas << o.Legenda;
        valores << o.Valor;
    }
    g->SetItems(legendas);
    g->SetValues(valores);
    if (legendas.isEmpty())
        return;

    const QFontMetrics fm = g->fontMetrics();
    int item = 0;
    for (const QString& l : legendas)
        item = std::max(item, fm.horizontalAdvance(l) + 24);
    const int n = int(legendas.size()), linha = fm.height() + 4, topo = fm.height() + 8;
    const auto linhas = [n](int colunas) { return (n + colunas - 1) / colunas; };
    // The group as it was drawn already holds them.
    if ((g->width() - 16) / g->Columns() >= item && topo + linhas(g->Columns()) * linha <= g->height())
        return;
    auto altura = [&](int largura) { return topo + linhas(std::clamp((largura - 16) / item, 1, n)) * linha; };
    QWidget* pai = g->parentWidget();
    const QRect r = g->geometry();
    const int cheia = dynamic_cast<TTabSheet*>(pai) ? 864 : pai->width() - r.x();
    if (altura(r.width()) > r.height() && r.x() <= 8 && cheia > r.width()) {
        // Across the page; what stood to its right goes under it, the rest
        // of the page further down.
        std::vector<QWidget*> direita;
        int alturaDireita = 0;
        for (QWidget* irmao : pai->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (irmao != g && irmao->x() > r.right() && irmao->y() <= r.bottom() && irmao->geometry().bottom() >= r.y()) {
                direita.push_back(irmao);
                alturaDireita = std::max(alturaDireita, irmao->geometry().bottom() - r.y() + 5);
            }
        const int falta = std::max(0, altura(cheia) - r.height());
        const int desce = falta + alturaDireita;
        if (desce > 0) {
            for (QWidget* irmao : pai->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (irmao != g && irmao->y() > r.bottom())
                    irmao->move(irmao->x(), irmao->y() + desce);
            for (QWidget* w : direita)
                w->move(w->x(), w->y() + r.height() + falta + 4);
            if (dynamic_cast<TPanel*>(pai) && pai->parentWidget())
                Cresce(pai, desce);
        }
        g->resize(cheia, r.height() + falta);
    } else if (const int falta = altura(r.width()) - r.height(); falta > 0) {
        Cresce(g, falta);
    }
    g->SetColumns(std::clamp((g->width() - 16) / item, 1, n));
}

// Regular: the handlers of the tabs' showing take any emphasis off.
void FonteNormal(QWidget* w)
{
    if (!w)
        return;
    QFont f = w->font();
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    w->setFont(f);
}

TDBRadioGroup* Grupo(QWidget* pai, const char* nome, const char* titulo, TDataSource* ds, const char* coluna,
                     const QRect& r)
{
    auto* g = new TDBRadioGroup(pai, S(nome));
    g->SetCaption(S(titulo));
    g->SetDataSource(ds);
    g->SetDataField(S(coluna));
    g->SetBounds(r.x(), r.y(), r.width(), r.height());
    return g;
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::montaListasModalidade()
{
    ConsultasListas = std::make_unique<ConsultasModalidadeBanco>();

    // The Real credit page's clearing chamber and service type.
    if (auto* cc = Controle<TTabSheet>(S("TabCreditoCCReal"))) {
        Grupo(cc, "rgCamaraCompensacaoReal", "Câmara de Compensação", DS_Modalidade, "CODIGO_COMPENSACAO",
              QRect(4, 50, 428, 84))
            ->SetColumns(2);
        Grupo(cc, "rgTipoServicoReal", "Tipo do Serviço", DS_Modalidade, "FINALIDADE_DOC", QRect(4, 138, 864, 170));
    }

    // The fiscal-year labels the rules caption ("Exercício (MMAAAA) / N° Parcela") across their panel.
    for (TLabel* l : ControlesDe<TLabel>(PageControl1))
        if (l->Name().startsWith(u"lblExercicio") && l->parentWidget())
            l->resize(std::max(l->width(), l->parentWidget()->width() - l->x() - 4), l->height());

    for (const TabelaModalidades* t : TabelasModalidades()) {
        auto* aba = Controle<TTabSheet>(AbaModalidadeDe(t->Banco)->Aba);
        auto* lista = Controle<TDBComboBox>(t->Controle);
        if (!lista) {
            // The list across the top of its tab, above the payee.
            auto* topo = new TPanel(aba, QString());
            topo->SetBevelOuter(TBevelCut::bvNone);
            topo->SetAlign(TAlign::alTop);
            topo->SetHeight(46);
            topo->lower();
            auto* rotulo = new TLabel(topo, QString());
            rotulo->SetCaption(S("Forma de Lançamento"));
            rotulo->SetBounds(6, 2, 200, 16);
            lista = new TDBComboBox(topo, t->Controle);
            lista->SetDataSource(DS_Modalidade);
            lista->SetDataField(S("DESCRICAO_MODALIDADE"));
            lista->SetBounds(6, 18, 480, 22);
        }
        // PAG-FOR and HSBC keep an edit that shows any stored text; no key reaches it.
        lista->SetDropDownList(!t->SoMouse || t->Banco == BancoModalidade::Brasil);
        lista->SetItems(TextosDaLista(*t));
        const BancoModalidade banco = t->Banco;
        lista->OnChange = [this, banco, lista](QObject*) { FormaLancamentoChange(banco, lista); };
        if (t->SoMouse) {
            lista->OnKeyDown = [](QObject*, int& Key, Qt::KeyboardModifiers) { Key = 0; };
            lista->OnKeyPress = [](QObject*, QChar& Key) { Key = QChar(); };
        }
    }
    dbFormaLancamento = Controle<TDBComboBox>(S("dbFormaLancamento"));
    dbFormaLancamentoReal = Controle<TDBComboBox>(S("dbFormaLancamentoReal"));
    dbFormaLancamentoItau = Controle<TDBComboBox>(S("dbFormaLancamentoItau"));
    DBCBFormaLancamentoBradesco = Controle<TDBComboBox>(S("DBCBFormaLancamentoBradesco"));
    DBComboBox2 = Controle<TDBComboBox>(S("DBComboBox2"));
    dbFormaLancamentoUnb = Controle<TDBComboBox>(S("dbFormaLancamentoUnb"));
    dbFormaLancamentoCtb = Controle<TDBComboBox>(S("dbFormaLancamentoCtb"));

    // The editor shows a Banco do Brasil part with its defaults applied again.
    AplicaFormaLancamentoBB = [this] {
        if (!MainTable || !MainTable->Active())
            return;
        AplicaResultadoModalidade(BancoModalidade::Brasil, ::AplicaFormaLancamentoBB(LinhaDasRegras(), ContextoDasRegras()));
    };

    // Every coded choice of a bank tab from its bank's page.
    for (const AbaDeBanco& a : AbasDeBanco()) {
        auto* aba = Controle<TTabSheet>(S(a.Aba));
        const auto banco = BancoModalidadeDe(a.Banco, S(a.Cnab240 == 1 ? "CNAB 240" : ""));
        if (!aba || !banco)
            continue;
        for (TDBRadioGroup* g : ControlesDe<TDBRadioGroup>(aba)) {
            PaginaBanco pagina = PaginaDoControle(g, aba);
            // The DOC page's second purpose list is the short one, for the same holder.
            if (g->Name() == u"KelvorRadioGroup4")
                pagina = PaginaBanco::DocMesmaTitularidade;
            if (const ConjuntoOpcoes* o = OpcoesDaPagina(*banco, pagina, g->DataField()))
                PoeOpcoes(g, *o);
            if (g->DataField() == u"TIPO_PESSOA_FAVORECIDO" && g->Name().isEmpty()) {
                if (a.Banco == 1)
                    g->SetName(S("rgTipoPessoaBB"));
                else if (a.Banco == 356)
                    g->SetName(S("rgTipoPessoaReal"));
            }
        }
    }

    QObject::connect(PageControl1, &QTabWidget::currentChanged, PageControl1, [this](int) {
        TTabSheet* a = PageControl1->ActivePage();
        if (a == TabBrasil)
            TabBrasilShow();
        else if (a == TabReal)
            TabRealShow();
    });
    static const std::pair<const char*, const char*> creditos[] = {
        {"pgFormaLancBB", "TabCreditoCCBB"},          {"pgFormaLancReal", "TabCreditoCCReal"},
        {"pgFormaLancUnb", "TabCreditoCCUnb"},        {"pgFormaLancItau", "TabCreditoCCItau"},
        {"pgFormaLancSantander", "TabCreditoCCSantander"}, {"pgFormaLancBradesco", "TabCreditoCCBradesco"},
    };
    for (const auto& [paginas, credito] : creditos) {
        auto* pc = Controle<TPageControl>(S(paginas));
        auto* cc = Controle<TTabSheet>(S(credito));
        QObject::connect(pc, &QTabWidget::currentChanged, pc, [this, pc, cc](int) {
            if (pc->ActivePage() == cc)
                TabCreditoCCShow();
        });
    }
}

LinhaModalidade TF_Titulo_Pagar_Detalhe_Modalidade::LinhaDasRegras() const
{
    LinhaModalidade l;
    for (int i = 0; i < MainTable->FieldCount(); ++i)
        l.Define(MainTable->Field(i)->FieldName(), MainTable->Field(i)->Value());
    return l;
}

ContextoModalidade TF_Titulo_Pagar_Detalhe_Modalidade::ContextoDasRegras()
{
    ContextoModalidade c;
    switch (MainTable->State()) {
    case TDataSetState::Insert: c.Estado = EstadoLinha::Inclusao; break;
    case TDataSetState::Edit: c.Estado = EstadoLinha::Edicao; break;
    default: c.Estado = EstadoLinha::Consulta; break;
    }
    if (Titulo && Titulo->Active() && !Titulo->IsEmpty()) {
        if (TField* f = Titulo->FindField(S("CODIGO_FORNECEDOR")))
            c.CodigoFornecedor = f->Value();
        if (TField* f = Titulo->FindField(S("OBSERVACAO_PAGFOR")))
            c.ObservacaoPagfor = f->AsString();
    }
    c.Consultas = ConsultasListas.get();
    return c;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormaLancamentoChange(BancoModalidade Banco, TCustomComboBox* Lista)
{
    if (!MainTable || !MainTable->Active())
        return;
    AplicaResultadoModalidade(Banco, AplicaModalidade(Banco, LinhaDasRegras(), ContextoDasRegras(), Lista->Text()));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaResultadoModalidade(BancoModalidade Banco,
                                                                 const ResultadoModalidade& Resultado)
{
    // The messages first: the Santander one tells why the payee's bank becomes 33.
    for (const MensagemModalidade& m : Resultado.Mensagens) {
        if (m.Titulo.isEmpty())
            MessageDlg(m.Texto, m.Tipo, mbOK);
        else
            Application_MessageBox(m.Texto, m.Titulo, MB_OK | MB_ICONINFORMATION);
    }

    // The writes through the binder: only in edit or insert, only what differs.
    EstadoTela tela;
    for (const EscritaColuna& e : Resultado.Escritas)
        tela.Grava(e.Coluna, e.Valor);
    if (!Resultado.PaginaAtiva.isEmpty())
        tela.Ativa(Resultado.PaginaAtiva);
    Aplica(tela);
    QStringList seguintes = Resultado.Seguimentos;
    // PAG-FOR and HSBC switch their own pages for the code now stored, as the showing does.
    if (Banco == BancoModalidade::BradescoPagFor || Banco == BancoModalidade::Hsbc) {
        EstadoTela paginas = SubAbasNaExibicao(Entrada(GatilhoTela::MudancaCombo));
        for (const QString& p : paginas.Passos)
            if (!seguintes.contains(p))
                seguintes << p;
        paginas.Passos.clear();
        Aplica(paginas);
    }

    PassosTela mapa = passos();
    mapa[S("DBEdit6Exit")] = [this] {
        if (DBEdit6Exit)
            DBEdit6Exit();
    };
    mapa[S("AjustaTelaModalidade")] = [this] { AjustaTelaModalidade(); };
    for (const QString& p : seguintes) {
        auto it = mapa.find(p);
        if (it == mapa.end())
            throw std::logic_error(("Passo inexistente na tela: " + p).toStdString());
        it->second();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TabBrasilShow() { FonteNormal(Controle<QWidget>(S("rgTipoPessoaBB"))); }

void TF_Titulo_Pagar_Detalhe_Modalidade::TabRealShow() { FonteNormal(Controle<QWidget>(S("rgTipoPessoaReal"))); }

void TF_Titulo_Pagar_Detalhe_Modalidade::TabCreditoCCShow()
{
    FonteNormal(Controle<QWidget>(S("rgCamaraCompensacaoReal")));
    FonteNormal(Controle<QWidget>(S("rgTipoServicoReal")));
}

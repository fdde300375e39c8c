// The tabs of the four paying banks whose modalities come from the database
// views (Banrisul, Safra, Sofisa, Sicoob): the controls their rules drive
// (purpose lookups over the views, clearing-house and coded choices, the tax
// page's reference and payment-code fields), the system's names for the
// account edits, and the handlers of their modality combos and of Banrisul's
// clearing-house choice. The rules themselves are TelaBancosVisao.h.
#include "framework/ControlesCadastro.h"
#include "payment_methods/codbar/SecoesCodBar.h"
#include "payment_methods/editor/ControlesDasRegras.h"
#include "payment_methods/editor/TelaBancosVisao.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

namespace {

// Decodes as UTF-8 because the captions in this file carry accented letters; names and column
// names take the same path.
QString S(const char* s) { return QString::fromUtf8(s); }

// Places new controls in rows under what a page already holds.
class Fila {
public:
    // Starts below the lowest direct child, whatever its column or order of creation. A child at y
    // 10 with height 44 has bottom 53, so the first row begins at 59; on an empty page it begins
    // at 4. Children nested in panels don't count, because their geometry is relative to the
    // panel. The parent must not be null.
    explicit Fila(QWidget* pai) : pai_(pai)
    {
        for (QWidget* w : pai->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            y_ = std::max(y_, w->geometry().bottom() + 6);
    }
    // Hands out the next cell from left to right and moves on, so the order of calls is the order
    // on screen. With cells 428 wide, the first takes x 4 and the second x 440, ending at 868; a
    // third would start at 876 and so wraps to a new row.
    QRect proxima(int largura, int altura)
    {
        if (x_ + largura > 870) {
            // The step down uses the tallest cell of the finished row, so a short control placed
            // last can't make the next row overlap a taller neighbour.
            y_ += alturaLinha_ + 4;
            x_ = 4;
            alturaLinha_ = 0;
        }
        const QRect r(x_, y_, largura, altura);
        x_ += largura + 8;
        alturaLinha_ = std::max(alturaLinha_, altura);
        return r;
    }
    QWidget* pai() const { return pai_; }

private:
    QWidget* pai_;
    // Corner of the next free cell and the height of the current row. The height goes back to zero
    // at each wrap.
    int x_ = 4, y_ = 4, alturaLinha_ = 0;
};

void Poe(TControl* c, const QRect& r) { c->SetBounds(r.x(), r.y(), r.width(), r.height()); }

// A choice of the page's coded set in the next place of the row, as tall as its items need.
TDBRadioGroup* Escolha(Fila& f, TDataSource* ds, const char* nome, const char* titulo, BancoModalidade banco,
                       PaginaBanco pagina, const char* coluna, int largura, int colunas)
{
    // Rounds the number of rows up: five options in two columns give (5 + 1) / 2 = 3 rows, hence a
    // height of 22 + 66 = 88. A null set counts as no options and leaves just the 22 for the
    // title. The column count must be at least one.
    const ConjuntoOpcoes* o = OpcoesDaPagina(banco, pagina, S(coluna));
    const int linhas = (int(o ? o->size() : 0) + colunas - 1) / colunas;
    return GrupoCodificado(f.pai(), ds, nome, titulo, banco, pagina, coluna, f.proxima(largura, 22 + linhas * 22),
                           colunas);
}

// A lookup over one of the bank's views, with its caption.
TDBLookupComboBox* Lookup(Fila& f, TDataSource* ds, TDataSource* lista, const char* nome, const char* titulo,
                          const char* coluna, const char* descricao)
{
    // Caption and combo share one borderless panel, so they take a single cell and their
    // coordinates are relative to it. At 428 wide, two lookups fit on a row.
    auto* p = new TPanel(f.pai(), QString());
    p->SetBevelOuter(TBevelCut::bvNone);
    Poe(p, f.proxima(428, 44));
    Rotulo(p, QString(), S(titulo), 2, 2, 420);
    auto* c = new TDBLookupComboBox(p, S(nome));
    c->SetDataSource(ds);
    c->SetDataField(S(coluna));
    c->SetListSource(lista);
    // The same column name is used on both sides: the list's key is what gets stored in the
    // record's field, while the user sees the description column. The view must therefore expose
    // the key under the record's own field name.
    c->SetKeyField(S(coluna));
    c->SetListField(S(descricao));
    c->SetBounds(2, 18, 420, 22);
    return c;
}

// The tax page's reference number and INSS payment code, shown by the rules only for "16".
void CamposTributo(Fila& f, TDataSource* ds, const char* banco, const char* botao)
{
    // The panel names are built from the bank, for example pnlBanrisulTributoReferencia, so each
    // bank's pair can be found and shown separately.
    auto* ref = new TPanel(f.pai(), S("pnl") + S(banco) + S("TributoReferencia"));
    ref->SetBevelOuter(TBevelCut::bvNone);
    Poe(ref, f.proxima(200, 44));
    Rotulo(ref, QString(), S("Número de Referência"), 2, 2, 190);
    CampoDe<TDBEdit>(ref, QString(), ds, S("NUMERO_REFERENCIA_TRIBUTO"), 2, 18, 180);
    auto* cod = new TPanel(f.pai(), S("pnl") + S(banco) + S("TributoCodPagamento"));
    cod->SetBevelOuter(TBevelCut::bvNone);
    // On a tax page one lookup comes first, so the reference panel fits beside it (440 + 200 =
    // 640) but this one doesn't (648 + 560 = 1208) and opens a new row.
    Poe(cod, f.proxima(560, 44));
    Rotulo(cod, QString(), S("Código de Pagamento"), 2, 2, 190);
    CampoDe<TDBEdit>(cod, QString(), ds, S("CODIGO_PARAMETRO_PAG_INSS"), 2, 18, 80);
    auto* b = new TSpeedButton(cod, S(botao));
    b->SetCaption(S("..."));
    b->SetHint(S("Pesquisa Código de Pagamento"));
    b->SetBounds(86, 18, 22, 22);
    // Read-only text bound to the description of the code, so it follows the record without any
    // code here.
    auto* d = new TDBText(cod, QString());
    d->SetDataSource(ds);
    d->SetDataField(S("DESCRICAO_PARAMETRO_PAG_INSS"));
    d->SetBounds(114, 20, 440, 18);
}

// The exercise edit of a tax page gets a name of its own (its room changes with the modality).
void NomeiaExercicio(QWidget* raiz, const char* painel, const char* nome)
{
    // Does nothing when the panel is absent or the name is already in use, so a repeated call
    // won't produce two controls with one name.
    auto* p = raiz->findChild<QWidget*>(S(painel));
    if (!p || raiz->findChild<QWidget*>(S(nome)))
        return;
    // The edit is recognised by the field it is bound to, since it can't be looked up by name
    // before this point.
    for (TDBEdit* e : TF_Titulo_Pagar_Detalhe_Modalidade::ControlesDe<TDBEdit>(p))
        if (e->DataField() == S("EXERCICIO"))
            e->SetName(S(nome));
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::montaPaginasDasRegras()
{
    montaBancosVisao();
    montaPaginasPagForHsbc();
}

// Needs the tabs and their basic controls to exist already: it renames them, adds controls below
// them and attaches events. Several lookups are used without a null check, so the named combos and
// radio groups must be present on the form.
void TF_Titulo_Pagar_Detalhe_Modalidade::montaBancosVisao()
{
    using B = BancoModalidade;
    using G = PaginaBanco;
    TDataSource* ds = DS_Modalidade;
    auto pagina = [this](const char* nome) { return Controle<TTabSheet>(S(nome)); };
    // The purposes of the credit, title and tax pages come from the bank's
    // views; the tax page also has its reference and payment-code fields.
    auto paginasDaVisao = [&](const char* banco, const char* credito, const char* titulo, const char* tributo,
                              const char* botaoCodPagamento, QWidget* aba) {
        Fila c(pagina(credito));
        // The temporary byte array behind constData() lives until the end of the whole call, and
        // Lookup turns the name back into a QString before returning. Keeping the pointer in a
        // variable for a later statement would leave it dangling.
        Lookup(c, ds, DS_FinalidadeDocPagto, (S("cmb") + S(banco) + S("FinalidadeDoc")).toUtf8().constData(),
               "Finalidade DOC", "FINALIDADE_DOC", "DESCRICAO_FINALIDADE_DOC");
        Lookup(c, ds, DS_CompTipoServicoPagto, (S("cmb") + S(banco) + S("CompTipoServico")).toUtf8().constData(),
               "Complemento do Tipo de Serviço", "COMP_TIPO_SERVICO", "DESCRICAO_COMP_TIPO_SERVICO");
        Lookup(c, ds, DS_FinalidadeTedPagto, (S("cmb") + S(banco) + S("FinalidadeTed")).toUtf8().constData(),
               "Finalidade TED", "FINALIDADE_TED", "DESCRICAO_FINALIDADE_TED");
        // The title and tax pages use the same list and the same field as the credit page's DOC
        // purpose; only the control name differs (suffix TT or Tributo), which lets each page's
        // combo be addressed separately.
        Fila t(pagina(titulo));
        Lookup(t, ds, DS_FinalidadeDocPagto, (S("cmb") + S(banco) + S("FinalidadeDocTT")).toUtf8().constData(),
               "Finalidade", "FINALIDADE_DOC", "DESCRICAO_FINALIDADE_DOC");
        Fila x(pagina(tributo));
        Lookup(x, ds, DS_FinalidadeDocPagto, (S("cmb") + S(banco) + S("FinalidadeDocTributo")).toUtf8().constData(),
               "Finalidade", "FINALIDADE_DOC", "DESCRICAO_FINALIDADE_DOC");
        CamposTributo(x, ds, banco, botaoCodPagamento);
        NomeiaExercicio(aba, (S("pnlDataExercicio") + S(banco)).toUtf8().constData(),
                        (S("edtExercicio") + S(banco)).toUtf8().constData());
    };
    // Sofisa's and Sicoob's credit pages: the clearing house and the payment indicator.
    auto creditoDaVisao = [&](BancoModalidade banco, const char* credito, const char* camara, const char* indicativo) {
        Fila f(pagina(credito));
        // Both groups are 428 wide and land side by side; the row is as tall as the taller one.
        Escolha(f, ds, camara, "Câmara de Compensação", banco, G::Credito, "CODIGO_COMPENSACAO", 428, 2);
        Escolha(f, ds, indicativo, "Forma de Pagamento", banco, G::Credito, "INDICATIVO_FORMA_PAGAMENTO", 428, 1);
    };

    // Banrisul.
    for (const auto& [de, para] : {std::pair{"dbeCodBancoFornBanrisul", "edtBanrisulBancoFornecedor"},
                                   {"dbeAgFornBanrisul", "edtBanrisulAgenciaFornecedor"},
                                   {"dbeDigAgFornBanrisul", "edtBanrisulDigitoAgenciaFornecedor"},
                                   {"dbeCcFornBanrisul", "edtBanrisulContaCorrenteFornecedor"},
                                   {"dbeDigCcFornBanrisul", "edtBanrisulDigitoContaCorrenteFornecedor"},
                                   {"psqBancoBanrisul", "btnBanrisulBancoFornecedor"}})
        Renomeia(tabBanrisul, de, para);
    // The radio group's own name serves as the mark that this was done; without the test, another
    // run would stack a second group in the panel. The panel is given a fixed height to hold the
    // added group.
    if (auto* pix = Controle<TPanel>(S("pnlBanrisulPix")); pix && !Controle<QWidget>(S("rgpBanrisulTipoContaPix"))) {
        pix->SetHeight(140);
        Fila f(pix);
        Escolha(f, ds, "rgpBanrisulTipoContaPix", "Tipo de Conta PIX", B::Banrisul, G::Credito, "TIPO_CONTA", 540, 3);
    }
    paginasDaVisao("Banrisul", "tabBanrisulContaCorrente", "tabBanrisulTT", "tabBanrisulTributo",
                   "btnBanrisulTributoCodPagamento", tabBanrisul);
    // The handler captures the form and goes to the method of the same name, which lets the rules
    // decide on the click.
    Controle<TDBRadioGroup>(S("rgpBanrisulCamaraCompensacao"))->OnClick = [this](QObject* s) {
        rgpBanrisulCamaraCompensacaoClick(s);
    };
    Controle<TDBLookupComboBox>(S("cmbBanrisulModalidade"))->OnChange = [this](QObject* s) {
        cmbBanrisulModalidadeChange(s);
    };

    // Safra: its clearing-house choice in a panel of its own (hidden for a cheque), with the bank's codes.
    for (const auto& [de, para] : {std::pair{"dbeCodBancoFornSafra", "edtSafraBancoFornecedor"},
                                   {"dbeAgFornSafra", "edtSafraAgenciaFornecedor"},
                                   {"dbeDigAgFornSafra", "edtSafraDigitoAgenciaFornecedor"},
                                   {"dbeCcFornSafra", "edtSafraContaCorrenteFornecedor"},
                                   {"dbeDigCcFornSafra", "edtSafraDigitoContaCorrenteFornecedor"},
                                   {"psqBancoSafra", "btnSafraBancoFornecedor"}})
        Renomeia(tabSafra, de, para);
    {
        auto* cc = pagina("tabSafraContaCorrente");
        auto* camara = Controle<TDBRadioGroup>(S("rgpSafraCamaraCompensacao"));
        // Wraps the existing group in a new panel at the same position, once only. The geometry is
        // copied first, because after the change of parent the group's coordinates count from the
        // panel's corner.
        if (!Controle<QWidget>(S("pnlSafraCamaraCompensacao"))) {
            auto* p = new TPanel(cc, S("pnlSafraCamaraCompensacao"));
            p->SetBevelOuter(TBevelCut::bvNone);
            const QRect r = camara->geometry();
            p->SetBounds(r.x(), r.y(), r.width(), r.height());
            camara->setParent(p);
            camara->SetBounds(0, 0, r.width(), r.height());
            // Qt hides a widget when its parent changes, so without this the group would stay
            // invisible inside its panel.
            camara->show();
        }
        // Outside the block above, so the bank's codes are applied even when the panel already
        // exists.
        AplicaOpcoes(camara, B::Safra, G::Credito, S("CODIGO_COMPENSACAO"));
        // Created after the wrapping: the new panel is now the direct child that marks the space
        // taken by the clearing-house choice, and the next groups go below it.
        Fila f(cc);
        Escolha(f, ds, "rgpSafraTipoDocumento", "Tipo de Documento", B::Safra, G::Credito, "TIPO_DOCUMENTO", 428, 3);
        Escolha(f, ds, "rgpSafraOcorrencia", "Ocorrência", B::Safra, G::Credito, "INDICATIVO_FORMA_PAGAMENTO", 428, 3);
        Fila t(pagina("tabSafraTitulo"));
        Escolha(t, ds, "rgpSafraTipoDocumentoTT", "Tipo de Documento", B::Safra, G::Titulo, "TIPO_DOCUMENTO", 428, 3);
        Escolha(t, ds, "rgpSafraOcorrenciaTT", "Ocorrência", B::Safra, G::Titulo, "INDICATIVO_FORMA_PAGAMENTO", 428, 3);
    }
    Controle<TDBLookupComboBox>(S("cmbSafraModalidade"))->OnChange = [this](QObject* s) { cmbSafraModalidadeChange(s); };

    // Sofisa.
    for (const auto& [de, para] : {std::pair{"dbeCodBancoFornSofisa", "edtSofisaBancoFornecedor"},
                                   {"psqBancoSofisa", "btnSofisaBancoFornecedor"},
                                   {"rgTipoChaveSofisa", "ckb_Sofisa_tipo_chave_pix"},
                                   {"memoChaveSofisa", "edt_Sofisa_chave_pix"}})
        Renomeia(tabSofisa, de, para);
    // Must come before paginasDaVisao: each call starts under what the page already holds, so this
    // order puts the radio groups above the purpose lookups.
    creditoDaVisao(B::Sofisa, "tabSofisaContaCorrente", "rgpSofisaCamaraCompensacao", "rgpSofisaIndicativoPagamento");
    paginasDaVisao("Sofisa", "tabSofisaContaCorrente", "tabSofisaTT", "tabSofisaTributo",
                   "btnSofisaTributoCodPagamento", tabSofisa);
    // The PIX purpose offers the whole CNAB purpose set, below the key and the QR code.
    if (auto* g = Controle<TDBRadioGroup>(S("rgFinalidadePixSofisa"))) {
        AplicaOpcoes(g, B::Sofisa, G::Pix, S("FINALIDADE_DOC"));
        // The group itself is left out of the search for the lowest control; otherwise its old
        // position would push it further down on every run.
        int base = 4;
        for (QWidget* w : g->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != g)
                base = std::max(base, w->geometry().bottom() + 6);
        g->SetColumns(2);
        // Height is 22 for the title plus nine rows of 19, or 193; in two columns that gives room
        // for up to eighteen options.
        g->SetBounds(4, base, 864, 22 + 9 * 19);
    }
    Controle<TDBLookupComboBox>(S("cmbSofisaModalidade"))->OnChange = [this](QObject* s) {
        cmbSofisaModalidadeChange(s);
    };

    // Sicoob.
    Renomeia(TbSSicoob, "dbeCodBancoFornSicoob", "DBEdit156");
    // Same order as for Sofisa: the radio groups first, then the lookups below them.
    creditoDaVisao(B::Sicoob, "TbSCreditoCCSicoob", "RdGCamaraCompensacaoSicoob", "RdGIndicativoPagamentoSicoob");
    paginasDaVisao("Sicoob", "TbSCreditoCCSicoob", "TbSDupBancariaSicoob", "TbSTributoSicoob",
                   "SpBCodigoPagamentoSicoob", TbSSicoob);
    Controle<TDBLookupComboBox>(S("DBLkC_ModalidadeSicoob"))->OnChange = [this](QObject* s) {
        DBLkC_ModalidadeSicoobChange(s);
    };
}

// ---------------------------------------------------------------- handlers

void TF_Titulo_Pagar_Detalhe_Modalidade::modalidadeDaVisaoMudou(QObject* Combo)
{
    // The sender must be a widget or null for the static cast to hold. A widget that isn't a
    // lookup combo gives null here and skips the description, but the screen is still adjusted.
    auto* c = dynamic_cast<TLookupComboBase*>(static_cast<QWidget*>(Combo));
    // The description is stored beside the code only while the record is being edited or inserted,
    // as a dataset that is merely browsing doesn't accept field changes. An equal value isn't
    // written again, which avoids a needless change to the record.
    if (c && MainTable && (MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert))
        if (TField* f = MainTable->FindField(S("DESCRICAO_MODALIDADE")); f && ValorDifere(f->Value(), c->currentText()))
            f->SetValue(c->currentText());
    // Runs in every dataset state and after the description is written, so the rules work on the
    // updated record.
    AjustaTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::cmbBanrisulModalidadeChange(QObject* Sender) { modalidadeDaVisaoMudou(Sender); }
void TF_Titulo_Pagar_Detalhe_Modalidade::cmbSafraModalidadeChange(QObject* Sender) { modalidadeDaVisaoMudou(Sender); }
void TF_Titulo_Pagar_Detalhe_Modalidade::cmbSofisaModalidadeChange(QObject* Sender) { modalidadeDaVisaoMudou(Sender); }
void TF_Titulo_Pagar_Detalhe_Modalidade::DBLkC_ModalidadeSicoobChange(QObject* Sender) { modalidadeDaVisaoMudou(Sender); }

void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick(QObject*)
{
    // The leading :: picks the free rule function; without it the name would resolve to this
    // method. The rule gets a snapshot of the screen and returns both the new state and whether
    // the choice is refused.
    const CliqueCamara r = ::rgpBanrisulCamaraCompensacaoClick(Entrada(GatilhoTela::MudancaCombo));
    // Applied before the refusal is handled, so the screen already shows the rule's result when
    // the message appears.
    Aplica(r.Estado);
    if (r.Recusa) {
        Application_MessageBox(MensagemPixRecusado, TituloPixRecusado, MB_OK | MB_ICONINFORMATION);
        // Has to be last: in the VCL manner it raises a silent exception that stops the event, and
        // nothing after it would run.
        Abort();
    }
}

// ---------------------------------------------------------------- what the rules read and run

void TF_Titulo_Pagar_Detalhe_Modalidade::leEntradaBancosVisao(EntradaTela& e) const
{
    for (const char* nome : {"rgpBanrisulCamaraCompensacao", "RdGTipoLayoutTributosBanrisul",
                             "RdGTipoLayoutTributosSofisa", "RdGTipoLayoutTributosSicoob"}) {
        // A missing control gives null, fails the cast below and is skipped, so it gets no entry
        // in either map.
        auto* w = findChild<QWidget*>(S(nome));
        int item = -1;
        if (auto* g = dynamic_cast<TCustomRadioGroup*>(w))
            item = g->ItemIndex();
        else
            continue;
        // With nothing selected the index is -1 and no item is recorded, though the enabled state
        // still is. Readers of the map must treat a missing key as no choice.
        if (item >= 0)
            e.Itens[S(nome)] = item;
        // Its own switch, whatever its page shows.
        e.Habilitados[S(nome)] = w->isEnabledTo(w->parentWidget());
    }
}

// Fills the table of named steps that the rules can ask for. The closures run later, so they hold
// the form's pointer and are valid only while the form exists.
void TF_Titulo_Pagar_Detalhe_Modalidade::passosBancosVisao(PassosTela& p) const
{
    // The method is const because building the table changes nothing, but the steps act on the
    // form when they run.
    auto* self = const_cast<TF_Titulo_Pagar_Detalhe_Modalidade*>(this);
    // Captures the hook by reference, not by value, so a handler assigned after this table is
    // built is still the one called. An empty hook makes the step do nothing.
    auto gancho = [](const std::function<void()>& f) { return [&f] { if (f) f(); }; };
    for (const auto& [nome, f] :
         {std::pair<const char*, const std::function<void()>*>{"edtBanrisulBancoFornecedorExit", &edtBanrisulBancoFornecedorExit},
          {"edtSafraBancoFornecedorExit", &edtSafraBancoFornecedorExit},
          {"edtSofisaBancoFornecedorExit", &edtSofisaBancoFornecedorExit},
          {"DBEdit156Exit", &DBEdit156Exit},
          {"edtBanrisulBancoFornecedorTTExit", &edtBanrisulBancoFornecedorTTExit},
          {"edtSafraBancoFornecedorTTExit", &edtSafraBancoFornecedorTTExit},
          {"edtSofisaBancoFornecedorTTExit", &edtSofisaBancoFornecedorTTExit},
          {"DBEdtCodBancoFornSicoobExit", &DBEdtCodBancoFornSicoobExit},
          {"ckb_Banrisul_tipo_chave_pixClick", &ckb_Banrisul_tipo_chave_pixClick}})
        p[S(nome)] = gancho(*f);
    // The layout letter is part of the key, giving one step for each letter; the captured pointer
    // is to a string literal and stays valid.
    for (const char* layout : {"B", "L"})
        p[PassoAlternaLayout + S(layout)] = [self, layout] { self->AlternaLayoutContas(S(layout)); };

    // The bar-code section of the paying bank: its entry, its labels and the field grid.
    auto secao = [self] {
        // Read each time a step runs, so the section follows the bank of the current record.
        // Without a table, or with a null field, the bank is taken as 0.
        const Variant banco = self->MainTable ? self->MainTable->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->Value() : Null();
        return SecaoBoletoDe(VarIsNull(banco) ? 0 : int(VarToFloat(banco)), self->leiaute_pagfor);
    };
    // Captures the section lookup by value, since the local variable is gone by the time the step
    // runs. When the bank has no section, the step leaves the screen alone.
    auto limpaCaptura = [self, secao] {
        if (const SecaoBoleto* s = secao())
            if (auto* e = self->Controle<TEdit>(S(s->editCaptura)))
                e->SetText(QString());
    };
    auto limpaRotulos = [self, secao] {
        const SecaoBoleto* s = secao();
        if (!s)
            return;
        // The section names its supplier-bank edit but not that edit's label, so the label comes
        // from the title page listing the same edit. qstrcmp compares the text; comparing the
        // pointers could miss equal names held in different tables.
        for (const PaginaBancoTitulo& p : PaginasBancoTitulo())
            if (qstrcmp(p.editBanco, s->editBancoFornecedor) == 0)
                if (auto* l = self->Controle<TLabel>(S(p.rotuloBanco)))
                    l->SetCaption(QString());
        if (auto* l = self->Controle<TLabel>(S(s->rotuloTipo)))
            l->SetCaption(QString());
    };
    p[PassoLimpaCapturaCodBar] = limpaCaptura;
    p[PassoLimpaRotulosCodBar] = limpaRotulos;
    p[PassoFechaGridBoleto] = [self] { self->Q_Grid->Close(); };
    // Does the work of the three steps above in one go. It keeps its own copies of the two
    // closures, so it doesn't depend on the table's entries staying as they are.
    p[PassoReiniciaCodBar] = [self, limpaCaptura, limpaRotulos] {
        limpaCaptura();
        limpaRotulos();
        self->Q_Grid->Close();
    };
}

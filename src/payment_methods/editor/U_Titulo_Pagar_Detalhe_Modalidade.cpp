/*
 * Runs the payment-method detail editor: it builds the controls and queries, gathers the row, the
 * title and what the screen shows into one input, and puts on the form what the screen rules
 * answer. Control mostly runs Entrada, then a rule function, then Aplica, which sets controls and
 * writes columns first and runs the named follow-up steps afterwards. The form is reused, so
 * FormShow first restores the state recorded at the end of the constructor and then runs the rules
 * in a fixed order. The flag aplicando_ keeps page changes made by code from being taken for the
 * user's, and leiaute_pagfor must be current before a rule runs, since Entrada passes it on.
 * Saving goes through Grava and gravaRegistro, which add checks ahead of the base class's work.
 */
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ControlesCadastro.h"
#include "payment_methods/banco/U_Banco.h"
#include "payment_methods/codbar/ConsultasCodBar.h"
#include "payment_methods/editor/TelaCnab240.h"
#include "payment_methods/modalidade/AtualizaFornecedor.h"
#include "payment_methods/modalidade/ChecagemModalidade.h"
#include "payment_methods/modalidade/ModalidadesTitulo.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <QScopedValueRollback>

// The editor last constructed; its destructor clears the pointer only while it still points to
// itself.
TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

namespace {

// Decodes literals as UTF-8, which the accented captions and messages here depend on.
QString S(const char* s) { return QString::fromUtf8(s); }

// With no sql given, as for Q_Grid, the query is only named and tied to the database, and its text
// must be set before it is opened.
TQuery* Consulta(QObject* owner, const char* nome, const QString& sql = QString())
{
    auto* q = new TQuery(owner);
    q->SetName(S(nome));
    q->SetDatabaseName(S("Data_Base"));
    if (!sql.isEmpty())
        q->SQL().SetText(sql);
    return q;
}

// Quotes a text for SQL, doubling inner apostrophes so they do not end the literal: D'Ouro becomes
// 'D''Ouro'.
QString Literal(const QString& texto) { return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Null and blank text count as empty, but zero does not: a code of 0 reads as "0". Callers that
// treat 0 as "none" test for it separately.
bool Vazio(const Variant& v) { return VarIsNull(v) || VarToStr(v).trimmed().isEmpty(); }

// The one-row template of the boleto field grid; the markers are replaced
// by the bar-code capture.
QString ModeloBoleto()
{
    // Each marker sits inside a quoted literal, so a value put in its place lands between
    // apostrophes and needs its own apostrophes doubled.
    return S("select ") + Literal(S("/*DESCRICAO_CAMPO*/")) + S(" as DESCRICAO_CAMPO, ") +
           Literal(S("/*VALOR_CAMPO*/")) + S(" as VALOR_CAMPO, ") + Literal(S("/*NOME_CAMPO*/")) +
           S(" as NOME_CAMPO /*PRG #6018*/");
}

// Answers the rules' lookups from the database, so the rule functions themselves hold no query.
class ConsultasDoEditor : public ConsultasTela {
public:
    explicit ConsultasDoEditor(TQuery* q) : q_(q) {}
    std::optional<EmpresaLocal> Empresa(const Variant& codigo) override
    {
        // Closed before the parameter changes, so that Open runs the query again for this company
        // and does not keep the earlier result.
        q_->Close();
        q_->ParamByName(S("codigo_empresa")).SetValue(codigo);
        q_->Open();
        // An unknown company is told apart from one with blank columns: the rules get no value at
        // all.
        if (q_->IsEmpty())
            return std::nullopt;
        return EmpresaLocal{q_->FieldByName(S("cgc"))->AsString(), q_->FieldByName(S("razao_social"))->AsString(),
                            q_->FieldByName(S("tipo_pessoa"))->AsString()};
    }
    Variant ValorFornecedor(const QString& coluna, const Variant& fornecedor) override
    {
        // Only the supplier's PIX key and its kind are asked for.
        if (coluna == S("CHAVE_PIX"))
            return BuscaValor("ZORVA_MAT.FORNECEDOR", "CHAVE_PIX", S("CODIGO_FORNECEDOR"), "", fornecedor);
        if (coluna == S("TIPO_CHAVE"))
            return BuscaValor("ZORVA_MAT.FORNECEDOR", "TIPO_CHAVE", S("CODIGO_FORNECEDOR"), "", fornecedor);
        // A column outside the two above gives null without a lookup; a rule that needs another
        // one must have its branch added here.
        return Null();
    }

private:
    // Borrowed from the form, which creates it as Q_EmpresaLocal; this class does not delete it.
    TQuery* q_;
};

// The columns of the payee's account the favoured party locks.
const QStringList& ColunasFavorecido()
{
    // Built once and matched by column name, ignoring case, so the lock reaches the edits of
    // different bank tabs that are bound to the same column.
    static const QStringList c = {S("CODIGO_BANCO_FORNECEDOR"),   S("CODIGO_AGENCIA_FORNECEDOR"),
                                  S("DIGITO_AGENCIA_FORNECEDOR"), S("DIGITO_CONTA_FORNECEDOR"),
                                  S("RAZAO_SOCIAL_FAVORECIDO"),   S("CONTA_CORRENTE_FORNECEDOR"),
                                  S("CNPJ_CPF_FAVORECIDO")};
    return c;
}

}  // namespace

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(QObject* owner)
    : TF_DetailGrid2(owner, S("F_Titulo_Pagar_Detalhe_Modalidade"))
{
    F_Titulo_Pagar_Detalhe_Modalidade = this;
    SetCaption(S("Modalidade de Pagamento"));
    SetClientSize(900, 680);

    B_AtualizaCadForn = BotaoBarra(ToolBar1, S("B_AtualizaCadForn"), S("&Atualizar Fornecedor"),
                                   S("Atualizar dados de conta corrente no cadastro do fornecedor"), 150, 26);
    B_AtualizaCadForn->OnClick = [this](QObject* s) { B_AtualizaCadFornClick(s); };
    // The reader's own screen takes this button over.
    B_Leitor = BotaoBarra(ToolBar1, S("B_Leitor"), S("&Leitor"), S("Leitor de código de barras"), 76, 26);
    ToolBar1->Arrange();

    DS_Modalidade = new TDataSource(this);
    DS_Modalidade->setObjectName(S("DS_Modalidade"));

    Panel1 = new TPanel(this, S("Panel1"));
    Panel1->SetAlign(TAlign::alTop);
    Panel1->SetHeight(52);
    Label1 = Rotulo(Panel1, S("Label1"), S("Banco"), 8, 4, 80);
    DBEdit2 = CampoDe<TDBEdit>(Panel1, S("DBEdit2"), DS_Modalidade, S("CODIGO_BANCO_MODALIDADE"), 8, 22, 60);
    DBEdit2->OnExit = [this](QObject* s) { DBEdit2Exit(s); };
    DBEdit2->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { DBEdit2KeyDown(s, k, m); };
    SpeedButton6 = Botao(Panel1, S("SpeedButton6"), S("..."), 70, 22, 22, 22, [this](QObject* s) { SpeedButton6Click(s); });
    SpeedButton6->SetHint(S("Pesquisa Banco"));
    SpeedButton7 = Botao(Panel1, S("SpeedButton7"), S("+"), 94, 22, 22, 22, [this](QObject* s) { SpeedButton7Click(s); });
    SpeedButton7->SetHint(S("Cadastrar Bancos"));
    DBText2 = CampoDe<TDBText>(Panel1, S("DBText2"), DS_Modalidade, S("BANCO_MODALIDADE"), 122, 24, 400, 18);
    Label2 = Rotulo(Panel1, S("Label2"), S("Valor"), 700, 4, 80);
    DBEdit1 = CampoDe<TDBEdit>(Panel1, S("DBEdit1"), DS_Modalidade, S("VALOR"), 700, 22, 130);

    // This query and the next three are only defined here. AbreConsultasModalidadeBanco gives them
    // the paying bank and opens them together.
    Q_ModalidadePagFor = Consulta(this, "Q_ModalidadePagFor",
                                  S("select MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, CODIGO_BANCO, TIPO, "
                                    "EVIAR_OBSERVACAO from ZORVA_FIN.V_DESCRICAO_MODALIDADE_PAGTO "
                                    "where CODIGO_BANCO = :codigo_banco order by DESCRICAO_MODALIDADE"));
    Q_FinalidadeDocPagto = Consulta(this, "Q_FinalidadeDocPagto",
                                    S("select FINALIDADE_DOC, DESCRICAO_FINALIDADE_DOC, CODIGO_BANCO from "
                                      "ZORVA_FIN.V_FINALIDADE_DOC_PAGTO where CODIGO_BANCO = :codigo_banco"));
    Q_CompTipoServicoPagto = Consulta(this, "Q_CompTipoServicoPagto",
                                      S("select COMP_TIPO_SERVICO, DESCRICAO_COMP_TIPO_SERVICO, CODIGO_BANCO from "
                                        "ZORVA_FIN.V_COMP_TIPO_SERVICO_PAGTO where CODIGO_BANCO = :codigo_banco"));
    Q_FinalidadeTedPagto = Consulta(this, "Q_FinalidadeTedPagto",
                                    S("select FINALIDADE_TED, DESCRICAO_FINALIDADE_TED, CODIGO_BANCO from "
                                      "ZORVA_FIN.V_FINALIDADE_TED_PAGTO where CODIGO_BANCO = :codigo_banco"));
    DS_ModalidadePagFor = new TDataSource(this, Q_ModalidadePagFor);
    DS_FinalidadeDocPagto = new TDataSource(this, Q_FinalidadeDocPagto);
    DS_CompTipoServicoPagto = new TDataSource(this, Q_CompTipoServicoPagto);
    DS_FinalidadeTedPagto = new TDataSource(this, Q_FinalidadeTedPagto);
    Q_Grid = Consulta(this, "Q_Grid");
    Upd_Grid = new TUpdateSQL(this);
    Upd_Grid->setObjectName(S("Upd_Grid"));
    Q_Grid->SetUpdateObject(Upd_Grid);
    // Changes to the grid's rows stay in the query's cache until they are applied, and Upd_Grid is
    // the object tied to the query for writing them.
    Q_Grid->SetCachedUpdates(true);
    DS_Grid = new TDataSource(this, Q_Grid);
    Q_EmpresaLocal = Consulta(this, "Q_EmpresaLocal",
                              S("select cgc, razao_social, tipo_pessoa from ZORVA_FIS.EMPRESA "
                                "where codigo_empresa = :codigo_empresa"));
    Q_ParametroPerifericos = Consulta(this, "Q_ParametroPerifericos");
    // Must follow the creation of Q_EmpresaLocal, because the pointer is copied here.
    Consultas = std::make_unique<ConsultasDoEditor>(Q_EmpresaLocal);

    PageControl1 = new TPageControl(this, S("PageControl1"));
    PageControl1->SetAlign(TAlign::alClient);
    // One bank tab shows at a time: a reused editor's bar must not keep the
    // scroll of an earlier bank and cut the caption.
    PageControl1->setUsesScrollButtons(false);
    montaAbas();
    // A page activated by a rule or by the restore also raises this event; without the flag the
    // rules would run again in the middle of being applied.
    PageControl1->OnChange = [this](QObject* s) {
        if (!aplicando_)
            PageControl1Change(s);
    };
    FirstTabField = DBEdit2;
    // Kept last: the snapshot walks the children of PageControl1 and Panel1, so a control created
    // after it would keep its changes from one showing to the next.
    guardaEstadoCriacao();
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade()
{
    // Another editor may have taken the global since, and its pointer must survive this one's end.
    if (F_Titulo_Pagar_Detalhe_Modalidade == this)
        F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    SQL_TipoDocUnb = SqlTipoDocUnb().str();
    SQL_FilialCitiBank = SqlFilialCitiBank().str();
    // Holds the template with its markers still in place.
    SQL_Boleto = ModeloBoleto();
}

// ---------------------------------------------------------------- creation state

void TF_Titulo_Pagar_Detalhe_Modalidade::guardaEstadoCriacao()
{
    // Records how each control looks before any rule has touched it. RestauraEstadoCriacao plays
    // the list back at every showing.
    criacao_.clear();
    QList<QWidget*> todos = PageControl1->findChildren<QWidget*>();
    // findChildren gives descendants only, so the page control is added by hand to have its own
    // state and active page recorded.
    todos << PageControl1 << Panel1->findChildren<QWidget*>();
    for (QWidget* w : todos) {
        // Controls, and the items of the radio groups (the inner parts of a
        // control follow their control).
        TControl* c = ControlOf(w);
        // ControlOf can answer with the control that encloses an inner widget; such a part is not
        // recorded on its own unless it is a radio button.
        if (c && c->Widget() != w)
            c = nullptr;
        if (!c && !qobject_cast<QRadioButton*>(w))
            continue;
        // isHidden() tells whether the widget itself is hidden, whereas isVisible() would also be
        // false just because the window is not yet on screen. The read-only flag, tab flag,
        // caption, colour and page start as defaults and are filled below only for the kinds of
        // control that have them.
        EstadoCriado e{w, c ? c->Visible() : !w->isHidden(), w->isEnabled(), false, true, QString(), QColor(), nullptr};
        if (auto* a = dynamic_cast<TTabSheet*>(w)) {
            e.abaVisivel = a->TabVisible();
            e.titulo = a->Caption();
        } else if (auto* l = dynamic_cast<TLabel*>(w)) {
            e.titulo = l->Caption();
        }
        if (auto* ed = dynamic_cast<TCustomEdit*>(w))
            e.somenteLeitura = ed->ReadOnly();
        else if (auto* g = dynamic_cast<TDBRadioGroup*>(w))
            e.somenteLeitura = g->ReadOnly();
        if (c)
            e.cor = c->Color();
        if (auto* pc = dynamic_cast<TPageControl*>(w))
            e.paginaAtiva = pc->ActivePage();
        criacao_.push_back(e);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::RestauraEstadoCriacao()
{
    // Setting the active pages below must not start PageControl1Change. The guard puts the former
    // value back even when an exception leaves the method.
    const QScopedValueRollback<bool> guarda(aplicando_, true);
    for (const EstadoCriado& e : criacao_) {
        QWidget* w = e.w;
        // The entry holds a guarded pointer, so a widget destroyed since the snapshot reads as
        // null and is passed over.
        if (!w)
            continue;
        TControl* c = ControlOf(w);
        if (c && c->Widget() != w)
            c = nullptr;
        // For a tab sheet the tab's own flag is restored, not the widget's visibility, which
        // depends on the page that is active.
        if (auto* a = dynamic_cast<TTabSheet*>(w)) {
            a->SetTabVisible(e.abaVisivel);
            a->SetCaption(e.titulo);
        } else if (c) {
            c->SetVisible(e.visivel);
        } else {
            w->setVisible(e.visivel);
        }
        if (auto* l = dynamic_cast<TLabel*>(w))
            l->SetCaption(e.titulo);
        w->setEnabled(e.habilitado);
        if (auto* ed = dynamic_cast<TCustomEdit*>(w))
            ed->SetReadOnly(e.somenteLeitura);
        else if (auto* g = dynamic_cast<TDBRadioGroup*>(w))
            g->SetReadOnly(e.somenteLeitura);
        if (c && e.cor.isValid() && c->Color() != e.cor)
            c->SetColor(e.cor);
    }
    // A second pass, once all the tabs have their visibility back, because showing or hiding tabs
    // can itself move the active page.
    for (const EstadoCriado& e : criacao_)
        if (auto* pc = dynamic_cast<TPageControl*>(e.w.data()); pc && e.paginaAtiva)
            pc->SetActivePage(static_cast<TTabSheet*>(e.paginaAtiva.data()));
}

// ---------------------------------------------------------------- rules on the form

EntradaTela TF_Titulo_Pagar_Detalhe_Modalidade::Entrada(GatilhoTela Gatilho) const
{
    // Takes a fresh picture of the row, the title and the screen on every call, so a rule sees
    // what the rules before it have changed. With no active table the state stays Fechada and
    // Linha stays empty, which the rules read as null columns.
    EntradaTela e;
    e.Gatilho = Gatilho;
    e.Leiaute = leiaute_pagfor;
    e.VModalidade = V_ModalidadePagamento;
    if (MainTable && MainTable->Active()) {
        switch (MainTable->State()) {
        case TDataSetState::Edit: e.Estado = EstadoLinhaModalidade::Editando; break;
        case TDataSetState::Insert: e.Estado = EstadoLinhaModalidade::Inserindo; break;
        default: e.Estado = EstadoLinhaModalidade::Navegando; break;
        }
        // An empty table that is not inserting has no current row to copy. During an insert the
        // row exists even if the table still counts as empty, so its values are taken. Keys are in
        // upper case, and lookups must use the same form.
        if (!MainTable->IsEmpty() || MainTable->State() == TDataSetState::Insert)
            for (int i = 0; i < MainTable->FieldCount(); ++i)
                e.Linha[MainTable->Field(i)->FieldName().toUpper()] = MainTable->Field(i)->Value();
    }
    if (Titulo && Titulo->Active() && !Titulo->IsEmpty())
        for (int i = 0; i < Titulo->FieldCount(); ++i)
            e.Titulo[Titulo->Field(i)->FieldName().toUpper()] = Titulo->Field(i)->Value();
    // Read through Valor, so this must come after Linha is filled.
    e.Banco = int(VarToFloat(e.Valor(S("CODIGO_BANCO_MODALIDADE"))));
    e.Modalidade = VarToStr(e.Valor(S("MODALIDADE_PAGAMENTO")));
    // Visiveis is keyed by name, so unnamed panels are left out; under a shared empty key they
    // would overwrite each other.
    for (auto* p : ControlesDe<TPanel>(PageControl1))
        if (!p->Name().isEmpty())
            e.Visiveis[p->Name()] = p->Visible();
    // Uses the tab's flag, so a page standing behind the active one still counts as shown.
    for (auto* a : ControlesDe<TTabSheet>(PageControl1))
        e.Visiveis[a->Name()] = a->TabVisible();
    if (auto* c = Controle<TDBComboBox>(S("dbFormaLancamentoSantander")))
        e.TextoComboSantander = c->Text();
    leEntradaBancosVisao(e);
    return e;
}

PassosTela TF_Titulo_Pagar_Detalhe_Modalidade::passos() const
{
    // The hook is taken by reference and tested when the step runs, so one assigned after this map
    // was built still works and an unset one does nothing.
    auto gancho = [](const std::function<void()>& f) { return [&f] { if (f) f(); }; };
    // The method is const, but the last step opens queries on the form and needs it non-const.
    auto* self = const_cast<TF_Titulo_Pagar_Detalhe_Modalidade*>(this);
    PassosTela p = {
        {S("MontaGridCamposBoleto"), gancho(MontaGridCamposBoleto)},
        {S("dbeFilialCitiBankExit"), gancho(dbeFilialCitiBankExit)},
        {S("edBancoExit"), gancho(edBancoExit)},
        {S("DBEdit13Exit"), gancho(DBEdit13Exit)},
        {S("DBEdit19Exit"), gancho(DBEdit19Exit)},
        {S("rgTipoDocTedClick"), gancho(rgTipoDocTedClick)},
        {S("AplicaFormaLancamentoBB"), gancho(AplicaFormaLancamentoBB)},
        {S("AbreConsultasModalidadeBanco"), [self] { self->AbreConsultasModalidadeBanco(); }},
    };
    passosBancosVisao(p);
    return p;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::tipoPessoaPeloDocumento(std::vector<std::pair<QString, Variant>>& Gravacoes) const
{
    // Settles the document first and only then corrects the person type, so the order of the two
    // columns in the writes makes no difference.
    const QString tipo = S("TIPO_PESSOA_FAVORECIDO"), documento = S("CNPJ_CPF_FAVORECIDO");
    Variant doc = MainTable && MainTable->Active() && MainTable->FindField(documento) ? MainTable->FieldByName(documento)->Value()
                                                                                       : Null();
    // A document written by the same rule beats the one in the row, and with several such writes
    // the last one counts.
    for (const auto& [coluna, valor] : Gravacoes)
        if (coluna.compare(documento, Qt::CaseInsensitive) == 0)
            doc = valor;
    // A write that clears the person type is left as it is; only a filled one is replaced, with
    // the rule's own value handed over as the second argument.
    for (auto& [coluna, valor] : Gravacoes)
        if (coluna.compare(tipo, Qt::CaseInsensitive) == 0 && !Vazio(valor))
            valor = TipoPessoaDoDocumento(doc, VarToStr(valor));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Aplica(const EstadoTela& Estado)
{
    // Splits the state in two: after the swap, tela holds everything except the steps and
    // seguintes holds only the steps.
    EstadoTela tela = Estado, seguintes;
    std::swap(tela.Passos, seguintes.Passos);
    // A rule's person type gives way to the payee's document.
    tipoPessoaPeloDocumento(tela.Gravacoes);
    {
        // Pages the rules activate are no tab change of the user's.
        const QScopedValueRollback<bool> guarda(aplicando_, true);
        AplicaEstadoTela(this, tela, MainTable, {});
    }
    // Runs outside the guard, when the controls and columns are already in place, so the steps can
    // read them. No table is passed because this half has no writes.
    AplicaEstadoTela(this, seguintes, nullptr, passos());
    // Set after the steps, so a step that reads V_ModalidadePagamento still finds the value from
    // before the rule.
    if (Estado.VModalidade)
        V_ModalidadePagamento = *Estado.VModalidade;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco()
{
    // The leading :: reaches the free function of the same name; without it the member would hide
    // the rule.
    Aplica(::MostraTabBanco(Entrada(GatilhoTela::MudancaBanco), *Consultas));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaTelaModalidade()
{
    Aplica(::AjustaTelaModalidade(Entrada(GatilhoTela::MudancaCombo), *Consultas));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PageControl1Change(QObject*)
{
    // Reached when the user changes the page, as the event handler is skipped while aplicando_ is
    // set.
    Aplica(::AjustaTelaModalidade(Entrada(GatilhoTela::MudancaAba), *Consultas));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreConsultasModalidadeBanco()
{
    // An empty paying bank gives a null parameter, and an equality with null matches no row, so
    // the four lists open empty.
    const Variant banco = MainTable ? MainTable->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->Value() : Null();
    for (TQuery* q : {Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto}) {
        q->Close();
        q->ParamByName(S("codigo_banco")).SetValue(banco);
        q->Open();
    }
}

// ---------------------------------------------------------------- showing

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(QObject* Sender)
{
    // Must come before any rule: the rules lay changes over what is shown, and hidden tabs, locks
    // or colours from the previous part would otherwise carry over.
    RestauraEstadoCriacao();
    FirstTabField = DBEdit2;
    // A query assigned here takes the place of the current MainTable; what follows uses MainTable
    // without testing it, so one of them must be set.
    if (Q_Titulo_Modalidade)
        MainTable = Q_Titulo_Modalidade;
    DS_Modalidade->SetDataSet(MainTable);
    // A consultation keeps its save and new buttons off.
    B_Novo->SetEnabled(B_Grava->Enabled());

    // An edited row brings its own layout when it has the column; in states other than edit and
    // insert the layout already held is kept.
    if (MainTable->State() == TDataSetState::Edit) {
        if (TField* f = MainTable->FindField(S("LEIAUTE_PAGFOR")))
            leiaute_pagfor = f->AsString();
    } else if (MainTable->State() == TDataSetState::Insert) {
        // A new row's layout is its paying bank's, not the last part's.
        const Variant banco = MainTable->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->Value();
        leiaute_pagfor = Vazio(banco) ? QString()
                                      : VarToStr(BuscaValor("ZORVA_FIN.BANCO", "LEIAUTE_PAGFOR", S("CODIGO_BANCO"),
                                                            "REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL", banco));
    }

    Controle<TPanel>(S("pnlPagadorItau"))->Hide();
    MostraTabBanco();
    TF_DetailGrid2::FormShow(Sender);
    // Closed so that the field grid of the previously shown part does not stay open.
    Q_Grid->Close();

    const QString modalidade = MainTable->FieldByName(S("MODALIDADE_PAGAMENTO"))->AsString();
    // A value loaded from the row raises no exit event, so the hook is called by hand, but only
    // for a filled field and a modality other than 45 and 47.
    if (modalidade != S("45") && modalidade != S("47") &&
        !Controle<TDBEdit>(S("DBEdit19"))->Text().trimmed().isEmpty() && DBEdit19Exit)
        DBEdit19Exit();

    // These edits are not bound to the row, so moving to another part does not empty them and the
    // last bar code would remain. Each name must exist on the form, since the result is used
    // unchecked.
    for (const char* nome : {"ed_Codigo_Barra", "edtCodBarHSBC", "edtCodBarBB", "edtCodBarReal", "edtCodBarUnb",
                             "edtCodBarCtb", "edtCodBarItau", "edtCodBarSantander", "edtCodBarBradesco"})
        Controle<TEdit>(S(nome))->SetText(QString());
    // Unbound as well, so each layout choice goes back to its first item.
    for (const char* nome : {"rg_Linha_Barra", "rgTipoLayoutHSBC", "rgTipoLayoutBB", "rgTipoLayoutReal",
                             "rgTipoLayoutUnb", "rgTipoLayoutCtb", "rgTipoLayoutItau", "rgTipoLayoutSantander",
                             "rgTipoLayoutBradesco", "RdGTipoLayoutSicoob", "RdGTipoLayoutTributosSicoob",
                             "rgTipoLayoutSantanderCtaTriComCodigoBarra", "rgTipoLayoutBradescoCtaTriComCodigoBarra"})
        Controle<TRadioGroup>(S(nome))->SetItemIndex(0);

    Aplica(SubAbasNaExibicao(Entrada(GatilhoTela::Exibicao)));

    Controle<TTabSheet>(S("TabPix"))->SetTabVisible(false);
    if (AplicaFormaLancamentoBB)
        AplicaFormaLancamentoBB();
    // Entrada is called anew, so this rule starts from the sub-tabs and visibility left by the
    // steps above.
    Aplica(::AjustaTelaModalidade(Entrada(GatilhoTela::Exibicao), *Consultas));

    // Comes after the rules and fills only empty columns, so a value written by a rule wins over
    // the supplier's default.
    if (MainTable->State() == TDataSetState::Insert)
        padroesFornecedor();
    Aplica(LimpaPixNaExibicao(Entrada(GatilhoTela::Exibicao)));
    LimitaChavesPix();

    const Variant favorecido = Titulo && Titulo->Active() ? Titulo->FieldByName(S("CODIGO_FAVORECIDO"))->Value() : Null();
    // Null or 0 means no favoured party: the button can be on and the account stays open. A code
    // such as 12 turns the button off and locks the account below. The stored part is not checked
    // here; the click does that.
    B_AtualizaCadForn->SetEnabled((Vazio(favorecido) || VarToFloat(favorecido) == 0) && !somenteConsulta(false));
    if (ConfiguraLeitorCodBar)
        ConfiguraLeitorCodBar();
    // Kept after the rules, which set read-only flags and colours themselves and could undo the
    // lock.
    if (!Vazio(favorecido) && VarToFloat(favorecido) > 0)
        travaFavorecido();
    // Read at the end, so it includes a bank code that the rules or the supplier's defaults have
    // just filled in.
    NovoCodBanco = MainTable->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->AsFloat();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::padroesFornecedor()
{
    // Fills the payee's account on a new row from the supplier's register, column by column.
    // Without an open title that has a supplier column, nothing is filled.
    if (!Titulo || !Titulo->Active() || !Titulo->FindField(S("CODIGO_FORNECEDOR")))
        return;
    const Variant fornecedor = Titulo->FieldByName(S("CODIGO_FORNECEDOR"))->Value();
    // The row's column on the left, the supplier's on the right.
    static const char* pares[][2] = {
        {"CODIGO_BANCO_FORNECEDOR", "codigo_banco"},
        {"CONTA_CORRENTE_FORNECEDOR", "conta_corrente_fornecedor"},
        {"DIGITO_CONTA_FORNECEDOR", "digito_conta_corrente"},
        {"CODIGO_AGENCIA_FORNECEDOR", "codigo_agencia"},
        {"DIGITO_AGENCIA_FORNECEDOR", "digito_agencia"},
    };
    for (const auto& p : pares) {
        TField* f = MainTable->FindField(S(p[0]));
        // A column the table lacks, or one already filled, is left alone.
        if (!f || !Vazio(f->Value()))
            continue;
        try {
            Variant v;
            const QString coluna = S(p[1]);
            // The last else stands for digito_agencia, so a new pair above needs its own branch
            // here or it would be filled with the agency digit.
            if (coluna == S("codigo_banco"))
                v = BuscaValor("ZORVA_MAT.FORNECEDOR", "codigo_banco", S("codigo_fornecedor"), "", fornecedor);
            else if (coluna == S("conta_corrente_fornecedor"))
                v = BuscaValor("ZORVA_MAT.FORNECEDOR", "conta_corrente_fornecedor", S("codigo_fornecedor"), "", fornecedor);
            else if (coluna == S("digito_conta_corrente"))
                v = BuscaValor("ZORVA_MAT.FORNECEDOR", "digito_conta_corrente", S("codigo_fornecedor"), "", fornecedor);
            else if (coluna == S("codigo_agencia"))
                v = BuscaValor("ZORVA_MAT.FORNECEDOR", "codigo_agencia", S("codigo_fornecedor"), "", fornecedor);
            else
                v = BuscaValor("ZORVA_MAT.FORNECEDOR", "digito_agencia", S("codigo_fornecedor"), "", fornecedor);
            // An empty answer is not written, which leaves the column untouched.
            if (!Vazio(v))
                f->SetValue(v);
        } catch (const std::exception&) {
            // A failing lookup leaves this field as it is; the others still run.
        }
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::travaFavorecido()
{
    // Turns off the search buttons first; a name not found on the form is simply passed over. The
    // next showing undoes the lock on the controls covered by the creation snapshot.
    for (const char* nome : {"SpeedButton29", "SpeedButton2", "SpeedButton8", "psqBancoBB1", "psqBancoReal1",
                             "psqBancoUnb1", "psqBancoCtb1", "psqBancoItau1", "psqBancoSantander1", "psqBancoBradesco"})
        if (auto* b = Controle<TSpeedButton>(S(nome)))
            b->SetEnabled(false);
    for (TDBEdit* e : ControlesDe<TDBEdit>(this)) {
        if (ColunasFavorecido().contains(e->DataField(), Qt::CaseInsensitive))
            e->SetReadOnly(true);
        // Greys each read-only edit of the form, including those locked by a bank's rule and not
        // just the payee's columns.
        if (e->ReadOnly())
            e->SetColor(clBtnFace);
    }
    for (TDBRadioGroup* g : ControlesDe<TDBRadioGroup>(this))
        if (g->DataField().compare(S("TIPO_PESSOA_FAVORECIDO"), Qt::CaseInsensitive) == 0)
            g->SetReadOnly(true);
}

// ---------------------------------------------------------------- paying bank

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(QObject*)
{
    // An empty or zero bank skips the lookups and goes straight to MostraTabBanco with the layout
    // already held.
    TField* banco = MainTable->FieldByName(S("CODIGO_BANCO_MODALIDADE"));
    const bool editando =
        MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert;
    if (!Vazio(banco->Value()) && banco->AsFloat() != 0) {
        if (editando) {
            // Filled by AbreQuery and deleted below, once its value has been taken.
            TQuery* q = nullptr;
            const NamedValues valores = {
                {S("titulo"), MainTable->FieldByName(S("SEQUENCIAL_TITULO_PAGAR"))->Value()},
                {S("titulo_modalidade"), MainTable->FieldByName(S("ID_TITULO_PAGAR_MODALIDADE"))->Value()}};
            // The first bank that is not null wins: the one stored with this part, then the
            // supplier's own, then that of the supplier's active account with the lowest id. If
            // the part has none stored and the supplier has 33, the result is 33 and the accounts
            // do not matter.
            AbreQuery(q,
                      "select coalesce("
                      " (select m.codigo_banco_fornecedor from zorva_fin.titulo_pagar_modalidade m"
                      "   where m.id_titulo_pagar_modalidade = :titulo_modalidade limit 1),"
                      " (select f.codigo_banco from zorva_fin.titulo_pagar t"
                      "    join zorva_mat.fornecedor f on f.codigo_fornecedor = t.codigo_fornecedor"
                      "   where t.sequencial_titulo_pagar = :titulo),"
                      " (select c.codigo_banco from zorva_fin.titulo_pagar t"
                      "    join zorva_mat.fornecedor f on f.codigo_fornecedor = t.codigo_fornecedor"
                      "    join zorva_fin.conta_corrente_entidade c on c.id_entidade = f.id_entidade and c.ativa = 1"
                      "   where t.sequencial_titulo_pagar = :titulo"
                      "   order by c.id_conta_corrente_entidade limit 1)) as codigo_banco /*PRG #6018*/",
                      valores);
            const Variant padrao = q->Field(0)->Value();
            delete q;
            if (!Vazio(padrao)) {
                const Variant favorecido =
                    Titulo && Titulo->Active() ? Titulo->FieldByName(S("CODIGO_FAVORECIDO"))->Value() : Null();
                const bool livre = Vazio(favorecido) || VarToFloat(favorecido) == 0;
                TField* payee = MainTable->FieldByName(S("CODIGO_BANCO_FORNECEDOR"));
                const bool novo = MainTable->State() == TDataSetState::Insert;
                // A new row keeps a payee bank already filled in. An edited row takes the query's
                // result, which is its stored bank when there is one. With a favoured party the
                // bank is not written.
                if (livre && (!novo || Vazio(payee->Value())))
                    payee->SetValue(padrao);
                if (TField* nome = MainTable->FindField(S("BANCO_CREDITO")))
                    nome->SetValue(BuscaValor("ZORVA_FIN.BANCO", "NOME", S("CODIGO_BANCO"), "", padrao));
            }
        }
        const Variant nome = BuscaValor("ZORVA_FIN.BANCO", "NOME", S("CODIGO_BANCO"),
                                        "REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL", banco->Value());
        // Written only when different, so leaving the field with the same bank does not change the
        // column.
        if (editando)
            if (TField* f = MainTable->FindField(S("BANCO_MODALIDADE")); f && ValorDifere(f->Value(), nome))
                f->SetValue(nome);
        // Refreshed before MostraTabBanco, which picks the tab by bank and layout.
        leiaute_pagfor = VarToStr(BuscaValor("ZORVA_FIN.BANCO", "LEIAUTE_PAGFOR", S("CODIGO_BANCO"),
                                             "REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL", banco->Value()));
        // A bank without a layout has no tab to show: all of them are hidden, focus returns to the
        // code, and Abort ends the handler before MostraTabBanco.
        if (leiaute_pagfor.trimmed().isEmpty()) {
            for (const AbaDeBanco& a : AbasDeBanco())
                Controle<TTabSheet>(S(a.Aba))->SetTabVisible(false);
            MessageDlg(S("Banco não Localizado! Por favor, verifique!"), TMsgDlgType::Error, mbOK);
            DBEdit2->SetFocus();
            Abort();
        }
    }
    MostraTabBanco();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3 && SpeedButton6->Enabled()) {
        // Zeroing the key marks it as used, so it is not handled further.
        Key = 0;
        SpeedButton6->Click();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(QObject*)
{
    DBEdit2->SetFocus();
    TF_PesquisaGlobal* p = PesquisaGlobal();
    p->Query->Close();
    p->Query->DefineSQL("select NOME as \"Nome\", CODIGO_BANCO as \"Código\" from ZORVA_FIN.Banco"
                        " where REMESSA_PAGAMENTO_ELETRONICO is not null and upper(NOME) like :wordsearch"
                        " /*PRG #6018*/");
    // The result is the second column of the select, the bank code, while the user searches by
    // name.
    p->ResultField = 2;
    p->WordSearch = true;
    const Variant codigo = p->Open();
    // Null means nothing was chosen, and the row stays as it was.
    if (VarIsNull(codigo))
        return;
    // A column can only be set in edit or insert, so a row being browsed is put in edit first.
    if (MainTable->State() == TDataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->SetValue(codigo);
    // Setting the column raises no exit event, so the handler is called directly to bring in the
    // names, the layout and the tab.
    DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton7Click(QObject*)
{
    // An assigned hook replaces the standard bank register.
    if (CadastraBancos)
        CadastraBancos();
    else
        CadastrarBancos(this);
}

// ---------------------------------------------------------------- save

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava()
{
    // For bank 41 the checks run before the base class saves, and each Abort leaves the part
    // unsaved.
    if (MainTable && MainTable->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->AsFloat() == 41) {
        const QString modalidade = MainTable->FieldByName(S("MODALIDADE_PAGAMENTO"))->AsString();
        const QString titulo = S(".:: Opção Não Disponível ::.");
        const QString pix = S("\"Transferências via PIX\"");
        auto* camara = Controle<TDBRadioGroup>(S("rgpBanrisulCamaraCompensacao"));
        auto* tipo = Controle<TDBRadioGroup>(S("ckb_Banrisul_tipo_chave_pix"));
        auto* chave = Controle<TDBEdit>(S("edt_Banrisul_chave_pix"));
        // The third item goes only with modality 45: item 2 with any other modality is refused.
        if (camara->ItemIndex() == 2 && modalidade != S("45")) {
            Application_MessageBox(S("Atenção: Somente é permitido PIX para Forma de Lançamento = ") + pix, titulo,
                                   MB_OK | MB_ICONINFORMATION);
            Abort();
        }
        // An index of -1 means no item is chosen.
        if (modalidade == S("45") && tipo->ItemIndex() < 0) {
            Application_MessageBox(S("Atenção: para Forma de Lançamento = ") + pix +
                                       S(" é obrigatório o campo \"Tipo PIX\" prenchido! Por favor verifique"),
                                   titulo, MB_OK | MB_ICONINFORMATION);
            Abort();
        }
        // Items 0 to 3 require a key. With item 1 and a blank key the save stops; with item 4 a
        // blank key is accepted.
        if (modalidade == S("45") && tipo->ItemIndex() >= 0 && tipo->ItemIndex() < 4 &&
            chave->Text().trimmed().isEmpty()) {
            Application_MessageBox(S("Atenção: para Forma de Lançamento = ") + pix +
                                       S(" é obrigatório o campo \"CHAVE PIX\" prenchido! Por favor verifique"),
                                   titulo, MB_OK | MB_ICONINFORMATION);
            Abort();
        }
    }
    TF_DetailGrid2::Grava();
    // Said once the part is stored, of the part as it was saved.
    if (const QString semLayout = MainTable && MainTable->Active() ? AvisoBoletoSemLayout(*MainTable) : QString(); !semLayout.isEmpty())
        MessageDlg(semLayout, TMsgDlgType::Warning, mbOK);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::gravaRegistro()
{
    // Runs the key field's exit hook before the record is stored, since saving need not move the
    // focus out of the field; what the hook changes in the row is then stored too.
    if (MainTable && MainTable->FieldByName(S("MODALIDADE_PAGAMENTO"))->AsString() == S("45") && DBM_chave_pixExit)
        DBM_chave_pixExit();
    TF_DetailGrid2::gravaRegistro();
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::somenteConsulta(bool Armazenada) const
{
    // Tells whether the part may only be looked at. A closed table, a blocking flag or a disabled
    // save button decides at once; otherwise an insert is open and states other than edit are
    // closed.
    if (!MainTable || !MainTable->Active() || NO_Update || SaveObjectsNow || !B_Grava->Enabled())
        return true;
    if (MainTable->State() == TDataSetState::Insert)
        return false;
    if (MainTable->State() != TDataSetState::Edit)
        return true;
    // The stored part is looked up only when the caller asks for it, by the id's old value, which
    // identifies the row as it was read.
    return Armazenada && ModalidadesTitulo::SomenteConsulta(MainTable->FieldByName(S("ID_TITULO_PAGAR_MODALIDADE"))->OldValue());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick(QObject*)
{
    if (!MainTable)
        return;
    // With no open title the supplier goes on as null. The stored part is checked here too, a
    // stricter test than the one that enabled the button.
    const Variant fornecedor = Titulo && Titulo->Active() ? Titulo->FieldByName(S("CODIGO_FORNECEDOR"))->Value() : Null();
    AtualizaFornecedorDaModalidade(*MainTable, fornecedor, somenteConsulta(true));
}

// The per-bank lookups and field rules (ConsultasBancos.h) bound to the
// controls of the editor's bank tabs. A member whose edit a tab does not hold
// is passed over; a search or register button a tab lacks is placed beside
// its edit.
#include "framework/C_PesquisaGlobal.h"
#include "framework/ControlesCadastro.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <QLabel>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A missing dataset counts as not editing, so callers need no null test of their own.
bool Editando(TDataSet* d)
{
    return d && (d->State() == TDataSetState::Edit || d->State() == TDataSetState::Insert);
}

// Another handler of the same event runs first.
void Encadeia(TNotifyEvent& evento, TNotifyEvent novo)
{
    // An empty slot takes the new handler as it is, since calling an empty function would throw.
    if (!evento) {
        evento = std::move(novo);
        return;
    }
    // The earlier handler is copied into the lambda before the slot is overwritten, so the chain
    // does not call itself. If the earlier one leaves by an exception, the new one does not run.
    evento = [antes = evento, novo = std::move(novo)](QObject* s) {
        antes(s);
        novo(s);
    };
}

// The data-aware edit on a column inside a container, given its name when it has none.
TDBEdit* EditDaColuna(QWidget* dentro, const QString& coluna, const QString& nome)
{
    if (!dentro)
        return nullptr;
    // Edits that already have a name are passed over, so a second edit on the same column is not
    // renamed; the first nameless match wins.
    for (TDBEdit* e : TF_Titulo_Pagar_Detalhe_Modalidade::ControlesDe<TDBEdit>(dentro))
        if (e->DataField().compare(coluna, Qt::CaseInsensitive) == 0 && e->Name().isEmpty()) {
            e->SetName(nome);
            return e;
        }
    return nullptr;
}

// A small button to the right of an edit, past the controls already there.
TSpeedButton* BotaoAoLado(TControl* controle, const QString& nome, const QString& legenda, const QString& dica)
{
    QWidget* edit = controle->Widget();
    QWidget* pai = edit->parentWidget();
    // QRect::right() is the last pixel inside, so an edit at x 10 with width 50 ends at 59 and the
    // button starts at 62.
    QRect r(edit->geometry().right() + 3, edit->geometry().top(), 22, 22);
    // Passes repeat until one finds no overlap, because a move past one sibling may land on
    // another looked at earlier. It ends because the button moves only to the right, by at least
    // 24 pixels each time. isVisibleTo counts siblings on a tab page that is not showing at the
    // moment.
    for (bool ocupado = true; ocupado;) {
        ocupado = false;
        for (QWidget* irmao : pai->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            // Captions may run wider than their text: only controls take room.
            if (irmao != edit && !qobject_cast<QLabel*>(irmao) && irmao->isVisibleTo(pai) &&
                irmao->geometry().intersects(r)) {
                // With the button at 62 and a sibling covering 62 to 83, both terms give 86, which
                // leaves a gap of 3.
                r.moveLeft(std::max(r.left() + 24, irmao->geometry().right() + 3));
                ocupado = true;
            }
    }
    // A caption that begins where the button goes (the bank's name beside
    // its code) moves past it, so the button never covers its text.
    for (auto* rotulo : pai->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (rotulo->geometry().intersects(r) && rotulo->x() > edit->geometry().right())
            rotulo->move(r.right() + 6, rotulo->y());
    // The name given here is how the later steps of ligaConsultasBancos, F3 among them, find the
    // button again.
    auto* b = new TSpeedButton(pai, nome);
    b->SetCaption(legenda);
    b->SetHint(dica);
    b->SetBounds(r.x(), r.y(), r.width(), r.height());
    return b;
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::gravaCampos(const GravacoesCampos& Gravacoes)
{
    // Outside edit and insert the writes are dropped without notice, so a rule run while browsing
    // does not alter the row.
    if (!Editando(MainTable))
        return;
    // tipoPessoaPeloDocumento works on a copy, so the caller's effect stays as the rule gave it.
    GravacoesCampos g = Gravacoes;
    tipoPessoaPeloDocumento(g);
    // Columns the dataset lacks are skipped, and equal values are not set again, so running a rule
    // twice does not write the same value twice.
    for (const auto& [coluna, valor] : g)
        if (TField* f = MainTable->FindField(coluna); f && ValorDifere(f->Value(), valor))
            f->SetValue(valor);
}

// The order matters: edits get their names first, then missing buttons are made, and F3 comes
// after both because it looks them up by name. It is meant to run once per form, since Encadeia
// adds to the exit handlers and a second run would make each rule fire twice.
void TF_Titulo_Pagar_Detalhe_Modalidade::ligaConsultasBancos()
{
    // Must be set before any handler can fire, as the rules dereference it without a test. The
    // lambda reads SQL_FilialCitiBank at each lookup, not the text it had at binding.
    ConsultasDosCampos = std::make_shared<ConsultasCamposBanco>([this] { return SQL_FilialCitiBank; });

    // Edits the tabs hold without the names the rules go by.
    EditDaColuna(Controle<TTabSheet>(S("TabTributoUnb")), S("CODIGO_RECEITA_TRIBUTO"), S("dbeCodReceitaUnb"));
    // A control that already bears the name is left alone; otherwise the page's nameless edit on
    // that column receives it.
    for (const PesquisaInss& p : PesquisasInss())
        if (!Controle<TCustomEdit>(S(p.edit)))
            EditDaColuna(Controle<TTabSheet>(S(p.pagina)), S("CODIGO_PARAMETRO_PAG_INSS"), S(p.edit));
    for (const EditFavorecido& f : EditsNomeFavorecido())
        if (!Controle<TCustomEdit>(S(f.edit)))
            EditDaColuna(Controle<TPanel>(S(f.painel)), S("RAZAO_SOCIAL_FAVORECIDO"), S(f.edit));

    // Bank names.
    for (const MembroNome& m : MembrosNomeBanco())
        if (auto* e = Controle<TCustomEdit>(S(m.edit)))
            Encadeia(e->OnExit, [this, nome = S(m.edit)](QObject*) { RegraNomeDoEdit(nome, true); });
    // These entries run the same rule with Saindo false: message and focus still happen, but no
    // abort cuts off the code that calls them. The exit handlers above pass true.
    edtBanrisulBancoFornecedorExit = [this] { RegraNomeDoEdit(S("edtBanrisulBancoFornecedor"), false); };
    edtSafraBancoFornecedorExit = [this] { RegraNomeDoEdit(S("edtSafraBancoFornecedor"), false); };
    edtSofisaBancoFornecedorExit = [this] { RegraNomeDoEdit(S("edtSofisaBancoFornecedor"), false); };
    DBEdit156Exit = [this] { RegraNomeDoEdit(S("DBEdit156"), false); };
    DBEdit19Exit = [this] { RegraNomeDoEdit(S("DBEdit19"), false); };
    DBEdit6Exit = [this] { RegraNomeDoEdit(S("DBEdit6"), false); };

    // Bank searches and the register.
    for (const PesquisaBanco& p : PesquisasBanco()) {
        auto* e = Controle<TCustomEdit>(S(p.edit));
        auto* b = Controle<TSpeedButton>(S(p.botao));
        // A button can only be placed beside an existing edit; when both are absent the entry is
        // skipped.
        if (!b && e)
            b = BotaoAoLado(e, S(p.botao), S("..."), S("Pesquisa Banco"));
        if (b)
            b->OnClick = [this, &p](QObject*) { PesquisaBancoClick(p); };
    }
    for (const CadastroBancos& c : CadastrosBancos()) {
        auto* e = Controle<TCustomEdit>(S(c.edit));
        auto* b = Controle<TSpeedButton>(S(c.botao));
        if (!b && e)
            b = BotaoAoLado(e, S(c.botao), S("+"), S("Cadastrar Bancos"));
        if (b)
            b->OnClick = [this](QObject* s) { SpeedButton7Click(s); };
    }

    // INSS codes.
    for (const PesquisaInss& p : PesquisasInss()) {
        auto* e = Controle<TDBEdit>(S(p.edit));
        if (!e)
            continue;
        auto* b = Controle<TSpeedButton>(S(p.botao));
        // A tab without the button also gets a text showing the stored description, placed 6
        // pixels after the button. A tab that has the button gets no extra text.
        if (!b) {
            b = BotaoAoLado(e, S(p.botao), S("..."), S("Pesquisa Código de Pagamento"));
            auto* d = new TDBText(e->Widget()->parentWidget(), QString());
            d->SetDataSource(DS_Modalidade);
            d->SetDataField(S("DESCRICAO_PARAMETRO_PAG_INSS"));
            d->SetBounds(b->geometry().right() + 6, e->Widget()->geometry().top() + 2, 300, 18);
        }
        b->OnClick = [this, &p](QObject*) { PesquisaInssClick(p); };
        // PesquisaInssClick calls this exit handler too, so a typed code and a chosen one go
        // through the same rule.
        Encadeia(e->OnExit, [this](QObject*) { RegraInssDoEdit(); });
    }

    // Unibanco's GPS lists and Citibank's branch.
    if (auto* e = Controle<TCustomEdit>(S("dbeCodReceitaUnb")); e && !Controle<TSpeedButton>(S("psqCodPagGPSUnb")))
        BotaoAoLado(e, S("psqCodPagGPSUnb"), S("..."), S("Pesquisa Código Pagamento GPS"));
    if (auto* e = Controle<TCustomEdit>(S("dbeTipoDocUnb")); e && !Controle<TSpeedButton>(S("psqTipoDocUnb")))
        BotaoAoLado(e, S("psqTipoDocUnb"), S("..."), S("Pesquisa Tipo Documento"));
    // Looked up afresh because the button may come from the tab or from the lines just above.
    if (auto* b = Controle<TSpeedButton>(S("psqCodPagGPSUnb")))
        b->OnClick = [this](QObject* s) { psqCodPagGPSUnbClick(s); };
    if (auto* b = Controle<TSpeedButton>(S("psqTipoDocUnb")))
        b->OnClick = [this](QObject* s) { psqTipoDocUnbClick(s); };
    if (auto* e = Controle<TCustomEdit>(S("dbeFilialCitiBank"))) {
        auto* b = Controle<TSpeedButton>(S("psqFilialCitiBank"));
        if (!b)
            b = BotaoAoLado(e, S("psqFilialCitiBank"), S("..."), S("Pesquisa Filial"));
        b->OnClick = [this](QObject* s) { psqFilialCitiBankClick(s); };
        Encadeia(e->OnExit, [this](QObject*) { dbeFilialCitiBankAtualiza(); });
    }
    dbeFilialCitiBankExit = [this] { dbeFilialCitiBankAtualiza(); };

    // F3 clicks the edit's search button.
    for (const MembroF3& m : MembrosF3()) {
        auto* e = Controle<TCustomEdit>(S(m.edit));
        auto* b = Controle<TSpeedButton>(S(m.botao));
        // Both are needed, so the key is not bound where the tab lacks either one.
        if (!e || !b)
            continue;
        auto antes = e->OnKeyDown;
        // The condition is copied under its own name because the parameter m hides the loop's m.
        // Enabled and visible states are read at each key press, so later changes by the screen
        // rules count.
        e->OnKeyDown = [e, b, antes, condicao = m.condicao](QObject* s, int& Key, Qt::KeyboardModifiers m) {
            if (Key == Qt::Key_F3 && F3ClicaBotao(condicao, e->Enabled(), b->Enabled(), b->Visible())) {
                // The key is zeroed before the click. The earlier handler still runs afterwards
                // but sees 0, so it does not act on F3 a second time; an F3 that is refused
                // reaches it unchanged.
                Key = 0;
                b->Click();
            }
            if (antes)
                antes(s, Key, m);
        };
    }

    // Small field rules.
    for (const EditFavorecido& f : EditsNomeFavorecido())
        if (auto* e = Controle<TCustomEdit>(S(f.edit)))
            Encadeia(e->OnExit, [this, e](QObject*) { gravaCampos(RegraNomeFavorecido(e->Text())); });
    for (const char* nome : CaixasFgts())
        if (auto* c = Controle<TDBCheckBox>(S(nome)))
            Encadeia(c->OnClick, [this](QObject*) {
                // Edit and insert are passed apart because the rule writes only for a new row.
                // Without a dataset both are false and the rule returns an empty effect.
                const EfeitoFgts ef = RegraCaixaFgts(MainTable && MainTable->State() == TDataSetState::Edit,
                                                     MainTable && MainTable->State() == TDataSetState::Insert,
                                                     MainTable ? MainTable->FieldByName(S("PAGAMENTO_FGTS"))->Value()
                                                               : Null());
                // The write comes first so that AjustaTelaModalidade already sees the new
                // contributor type.
                gravaCampos(ef.Gravacoes);
                if (ef.Ajusta)
                    AjustaTelaModalidade();
            });
}

void TF_Titulo_Pagar_Detalhe_Modalidade::RegraNomeDoEdit(const QString& Edit, bool Saindo)
{
    auto* e = Controle<TCustomEdit>(Edit);
    const MembroNome* m = MembroNomeDe(Edit);
    // Leaves quietly when the tab lacks the edit, the edit has no rule or there is no open row
    // source, so the screen rules may call this for any bank.
    if (!e || !m || !MainTable || !MainTable->Active())
        return;
    const Variant codigo = MainTable->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->Value();
    const EfeitoNome ef = RegraNomeBanco(m->regra, e->Text(), codigo, *ConsultasDosCampos);
    // The steps run in a fixed order: writes, panel, message, focus, abort. The abort leaves by an
    // exception, so anything placed after it would be skipped.
    gravaCampos(ef.Gravacoes);
    // The panel depends on the code alone, whether or not the name was found: 341 shows it, 237 or
    // a Null code hides it.
    if (Edit == u"DBEdit115")
        if (auto* dda = Controle<TPanel>(S("Panel14")))
            dda->SetVisible(!VarIsNull(codigo) && VarToFloat(codigo) != 237);
    if (!ef.Mensagem.isEmpty())
        MessageDlg(ef.Mensagem, TMsgDlgType::Error, mbOK);
    // An edit that cannot take the focus, for example on a hidden page, is left alone.
    if (ef.Foca && e->CanFocus())
        e->SetFocus();
    if (ef.Aborta && Saindo)
        Abort();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::RegraInssDoEdit()
{
    TField* codigo = MainTable ? MainTable->FindField(S("CODIGO_PARAMETRO_PAG_INSS")) : nullptr;
    if (!codigo)
        return;
    // A database error leaves here before any write, so the id and description keep their former
    // values.
    const EfeitoInss ef = RegraCodigoInss(codigo->Value(), *ConsultasDosCampos);
    gravaCampos(ef.Gravacoes);
    if (!ef.Mensagem.isEmpty())
        MessageDlg(ef.Mensagem, TMsgDlgType::Error, mbOK);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankAtualiza()
{
    auto* rotulo = Controle<TLabel>(S("lblFilialCitiBank"));
    if (!rotulo)
        return;
    // A row being inserted into an empty table counts as a row, so its branch code is looked up
    // too.
    const bool temLinha = MainTable && MainTable->Active() &&
                          (!MainTable->IsEmpty() || MainTable->State() == TDataSetState::Insert);
    // The field is read only when there is a row; otherwise Null stands in and the label becomes
    // empty.
    const Variant filial = temLinha ? MainTable->FieldByName(S("CODIGO_FILIAL"))->Value() : Null();
    rotulo->SetCaption(RotuloFilial(temLinha, filial, *ConsultasDosCampos));
}

namespace {

// The focus to the edit, the lookup dialog over the statement; a chosen value
// goes into the column (as text when asked). False when nothing was chosen.
bool EscolheNaColuna(TF_Titulo_Pagar_Detalhe_Modalidade* f, const char* edit, SqlText sql, int coluna,
                     bool palavras, const char* campo, bool comoTexto = false)
{
    auto* e = f->Controle<TCustomEdit>(S(edit));
    if (!e || !f->MainTable)
        return false;
    // The focus moves first, so the exit rule of the edit left behind runs before the dialog opens
    // and not after the choice.
    e->SetFocus();
    TF_PesquisaGlobal* p = PesquisaGlobal();
    p->Query->Close();
    p->Query->DefineSQL(sql);
    // Result columns count from 1: SqlPesquisaBanco has its code second and asks for 2. WordSearch
    // is true for the statements with a :WordSearch parameter and false for the fixed lists.
    p->ResultField = coluna;
    p->WordSearch = palavras;
    const Variant v = p->Open();
    if (VarIsNull(v))
        return false;
    // A row being browsed is put into edit before the value is stored. This also lets the exit
    // rule that follows write its columns, since gravaCampos drops them outside edit and insert.
    if (f->MainTable->State() == TDataSetState::Browse)
        f->MainTable->Edit();
    f->MainTable->FieldByName(S(campo))->SetValue(comoTexto ? Variant(VarToStr(v)) : v);
    return true;
}

// The edit's own exit rule, as leaving it runs it.
void Sai(TCustomEdit* e)
{
    // Calls the whole chain, earlier handlers included, and like a real exit it may end in an
    // abort.
    if (e && e->OnExit)
        e->OnExit(e->Widget());
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBancoClick(const PesquisaBanco& P)
{
    // Closing the dialog without a choice ends here, so neither the row nor the name changes.
    if (!EscolheNaColuna(this, P.edit, SqlPesquisaBanco(), 2, true, "CODIGO_BANCO_FORNECEDOR"))
        return;
    // The names are compared by content, as the pointers of equal literals need not be equal.
    if (qstrcmp(P.botao, "SpeedButton3") == 0) {
        // The DOC page's bank edit has no exit rule of its own.
        if (auto* credito = Controle<TCustomEdit>(S("DBEdit19")); credito && !credito->Text().trimmed().isEmpty())
            RegraNomeDoEdit(S("DBEdit19"), true);
    } else {
        Sai(Controle<TCustomEdit>(S(P.edit)));
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaInssClick(const PesquisaInss& P)
{
    // The choice stores just the code; the exit rule then fills in the id and the description.
    if (EscolheNaColuna(this, P.edit, SqlPesquisaInss(), 1, true, "CODIGO_PARAMETRO_PAG_INSS"))
        Sai(Controle<TCustomEdit>(S(P.edit)));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick(QObject*)
{
    // Column 3 is the document type: choosing the row of code 2100 stores "3".
    EscolheNaColuna(this, "dbeTipoDocUnb", SqlTipoDocUnb(), 3, false, "TIPO_DOCUMENTO", true);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqCodPagGPSUnbClick(QObject*)
{
    // The same list read at column 1: choosing that row stores "2100", turned into text because
    // the list holds it as a number.
    EscolheNaColuna(this, "dbeCodReceitaUnb", SqlTipoDocUnb(), 1, false, "CODIGO_RECEITA_TRIBUTO", true);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick(QObject*)
{
    // Stored as text, so '003' keeps its zeros. The branch label follows when the edit is left, as
    // no exit rule is called here.
    EscolheNaColuna(this, "dbeFilialCitiBank", SqlFilialCitiBank(), 1, false, "CODIGO_FILIAL", true);
}

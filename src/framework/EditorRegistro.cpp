/*
 * Base form for editing a record of a query with cached updates: it builds the toolbar, menus and
 * translations, and is shown modally to insert, change or consult, while a delete runs without
 * showing it. The entry points set MainTable, the query that the other methods work on. Saves and
 * deletes pass through unidadeDeTrabalho, which applies the cached updates in one transaction and
 * keeps them pending if a step throws. For a view-only opening SaveObjectsNow is set, FormActivate
 * then locks the controls, and restauraEstados later undoes the lock from SavedObjects.
 */
#include "framework/EditorRegistro.h"

#include "framework/LinhaComoLida.h"
#include "framework/U_Rotinas_Banco.h"
#include "platform/app/Application.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Grids.h"

#include <zorva/errors.h>

namespace {

// Tells which widgets travaSomenteLeitura passes over. Disabling a container in Qt disables its
// children too, so the lock goes control by control instead.
bool ehContainerOuRotulo(QWidget* w)
{
    auto* c = dynamic_cast<TControl*>(w);
    return !c || c->IsContainer() || IsKindOf<TLabel>(w) || IsKindOf<TBevel>(w) || IsKindOf<TImage>(w) ||
           IsKindOf<TDBText>(w) || IsKindOf<TToolButton>(w) || IsKindOf<TcxGrid>(w);
}

// Puts the old read-only state in valor and sets the new one. False means that the widget has no
// such state, as with check boxes and radio groups; valor is then untouched and the caller
// disables the widget instead.
bool somenteLeitura(QWidget* w, bool* valor, bool novo)
{
    if (auto* g = dynamic_cast<TCustomDBGrid*>(w)) {
        *valor = g->ReadOnly();
        g->SetReadOnly(novo);
    } else if (auto* e = dynamic_cast<TCustomEdit*>(w)) {
        *valor = e->ReadOnly();
        e->SetReadOnly(novo);
    } else if (auto* cx = dynamic_cast<TcxCustomEdit*>(w); cx && !dynamic_cast<TcxCustomCheckBox*>(w) &&
                                                             !dynamic_cast<TcxCustomRadioGroup*>(w)) {
        *valor = cx->PropertiesReadOnly();
        cx->SetPropertiesReadOnly(novo);
    } else {
        return false;
    }
    return true;
}

}  // namespace

TEditorRegistro::TEditorRegistro(QObject* owner, const Textos& t) : TForm(owner, t.nomeForm)
{
    SetCaption(t.caption);
    SetBorderIcons(true, false);
    SetPosition(TPosition::poScreenCenter);
    SetKeyPreview(true);
    MontaBarraFerramentas(this, 76, 26);
    B_Novo = BotaoBarra(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), t.dicaNovo, 76, 26);
    B_Grava = BotaoBarra(ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"), t.dicaGrava, 76, 26);
    if (t.separadores)
        new TToolButton(ToolBar1, QStringLiteral("Template_Separator1"));
    B_Sair = BotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), t.dicaSair, 76, 26);
    if (t.separadores)
        new TToolButton(ToolBar1, QStringLiteral("Template_Separator2"));
    ToolBar1->Arrange();

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->Add(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                            [this](QObject* s) { Novo1Click(s); });
    Grava1 = PopupMenu1->Add(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S),
                             [this](QObject* s) { Grava1Click(s); });
    N1 = PopupMenu1->AddSeparator(QStringLiteral("N1"));
    Sair1 = PopupMenu1->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                            [this](QObject* s) { Sair1Click(s); });
    SetPopupMenu(PopupMenu1);
    PopupMenu2 = new TPopupMenu(this, QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->Add(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->Add(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), t.atalhoModifica);
    Exclui1 = PopupMenu2->Add(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    siLang_ = new TsiLang(this, t.siLang);
    // Registers a caption's setter with its Portuguese, Spanish and English texts; a button or
    // menu item added above needs its own entry here to be translated.
    auto caption = [this](const char* nome, std::function<void(const QString&)> set, const char* pt, const char* es,
                          const char* en) {
        siLang_->AddProperty(QString::fromUtf8(nome), std::move(set), QString::fromUtf8(pt), QString::fromUtf8(es),
                             QString::fromUtf8(en));
    };
    caption("B_Novo.Caption", [this](const QString& s) { B_Novo->SetCaption(s); }, "&Novo", "&Nuevo", "&New");
    caption("B_Grava.Caption", [this](const QString& s) { B_Grava->SetCaption(s); }, "&Grava", "&Graba", "&Save");
    caption("B_Sair.Caption", [this](const QString& s) { B_Sair->SetCaption(s); }, "&Sair", "&Salir", "&Exit");
    caption("Novo1.Caption", [this](const QString& s) { Novo1->SetCaption(s); }, "&Novo", "&Nuevo", "&New");
    caption("Grava1.Caption", [this](const QString& s) { Grava1->SetCaption(s); }, "&Grava", "&Graba", "&Save");
    caption("Sair1.Caption", [this](const QString& s) { Sair1->SetCaption(s); }, "&Sair", "&Salir", "&Exit");
    caption("Adiciona1.Caption", [this](const QString& s) { Adiciona1->SetCaption(s); }, "&Adiciona", "&Agrega", "&Add");
    caption("Modifica1.Caption", [this](const QString& s) { Modifica1->SetCaption(s); }, "&Modifica", "&Modifica", "&Modify");
    caption("Exclui1.Caption", [this](const QString& s) { Exclui1->SetCaption(s); }, "&Exclui", "&Borra", "&Delete");

    // Handlers that do nothing, so that saving and deleting can call OnCommit without testing it.
    OnCommit = [](bool) {};
    OnCancel = [] {};
}

QString TEditorRegistro::semPermissao(TAcaoRegistro acao) const { return MensagemSemPermissao(acao); }

void TEditorRegistro::Altera() { MainTable->Edit(); }

// Acts on the cached updates of the whole query, not on the current record alone as the
// RevertUpdate of entraExclusao does.
void TEditorRegistro::Cancela()
{
    if (MainTable)
        MainTable->CancelUpdates();
}

// Called on opening for insert or change and again before each write, so a right withdrawn while
// the form is open still counts.
void TEditorRegistro::lePermissoes()
{
    const TProibicoes p = LeProibicoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

void TEditorRegistro::exigeInclusao()
{
    if (NO_Insert)
        RecusaSemPermissao(semPermissao(TAcaoRegistro::Inclusao));
}

// Undoes travaSomenteLeitura. With nothing saved it changes nothing, so the entry points call it
// without asking whether the form was locked.
void TEditorRegistro::restauraEstados()
{
    for (const TSavedObject& s : SavedObjects) {
        QObject* o = s.SavedObject;
        if (!o)
            continue;
        switch (s.Modo) {
        case TSavedObject::Trava::Formulario: onShowRetirado_ = false; break;
        case TSavedObject::Trava::Desabilitado:
            if (auto* m = dynamic_cast<TMenuItem*>(o))
                m->SetEnabled(s.Enabled);
            else if (auto* w = dynamic_cast<QWidget*>(o))
                w->setEnabled(s.Enabled);
            break;
        case TSavedObject::Trava::SomenteLeitura: {
            bool antes = false;
            if (auto* w = dynamic_cast<QWidget*>(o))
                somenteLeitura(w, &antes, s.ReadOnly);
            // Grids are saved without a colour because the lock leaves theirs alone; an invalid
            // colour is therefore not applied.
            if (auto* c = dynamic_cast<TControl*>(o); c && s.Color.isValid())
                c->SetColor(s.Color);
            break;
        }
        }
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
}

// Saves each control's state and then makes it read-only or disabled. It must not run twice
// without restauraEstados between, or the locked states would be saved as the original ones.
void TEditorRegistro::travaSomenteLeitura()
{
    SavedObjects.clear();
    TSavedObject form;
    form.SavedObject = this;
    form.SavedClass = ClassName(this);
    form.Modo = TSavedObject::Trava::Formulario;
    SavedObjects.push_back(form);
    // While this is set, repeteFormShow does not run FormShow again.
    onShowRetirado_ = true;
    for (QWidget* w : findChildren<QWidget*>()) {
        // B_Sair stays enabled so that a locked form can still be closed.
        if (w == B_Sair || ehContainerOuRotulo(w))
            continue;
        TSavedObject s;
        s.SavedObject = w;
        s.SavedClass = ClassName(w);
        if (somenteLeitura(w, &s.ReadOnly, true)) {
            s.Modo = TSavedObject::Trava::SomenteLeitura;
            if (auto* c = dynamic_cast<TControl*>(w); c && !IsKindOf<TCustomDBGrid>(w)) {
                s.Color = c->Color();
                c->SetColor(clMenu);
            }
        } else {
            s.Enabled = w->isEnabled();
            s.Modo = TSavedObject::Trava::Desabilitado;
            w->setEnabled(false);
        }
        SavedObjects.push_back(s);
    }
    for (TPopupMenu* menu : findChildren<TPopupMenu*>()) {
        for (int i = 0; i < menu->Count(); ++i) {
            TMenuItem* m = menu->Items(i);
            if (m == Sair1 || m->Separator())
                continue;
            // Modo keeps its default here, which has to be Desabilitado for restauraEstados to
            // give the item its Enabled back.
            TSavedObject s;
            s.SavedObject = m;
            s.SavedClass = QStringLiteral("TMenuItem");
            s.Enabled = m->Enabled();
            m->SetEnabled(false);
            SavedObjects.push_back(s);
        }
    }
    SavedObjectsCount = int(SavedObjects.size());
}

void TEditorRegistro::FormActivate(QObject*)
{
    if (!SaveObjectsNow)
        return;
    travaSomenteLeitura();
    // Cleared so that a later activation does not lock the form again and save the locked states.
    SaveObjectsNow = false;
}

void TEditorRegistro::FormCloseQuery(QObject*, bool&)
{
    // The field's typing goes into its data first, as leaving it would; its
    // own exit rule runs when the row is saved. A memo's typing too: the
    // question about unsaved changes sees only what is in the data.
    TControl* ativo = ActiveControl();
    // In a consultation nothing typed has to reach the data.
    if (!ativo || consultando_)
        return;
    if (!IsKindOf<TDBEdit>(ativo)) {
        if (auto* dados = dynamic_cast<TDBControl*>(ativo))
            dados->DataLink().UpdateRecord();
        return;
    }
    TNotifyEvent handler = ativo->OnExit;
    ativo->OnExit = nullptr;
    // The destructor gives the control its handler back even when DoExit throws.
    struct Devolve {
        TControl* c;
        TNotifyEvent& h;
        ~Devolve() { c->OnExit = h; }
    } devolve{ativo, handler};
    ativo->DoExit();
}

void TEditorRegistro::FormKeyPress(QObject*, QChar& Key) { TeclaEnter(this, Key, true); }

void TEditorRegistro::B_SairClick(QObject*) { Close(); }

void TEditorRegistro::mostra()
{
    // However the modal loop ends, by closing or by an exception, an edit or insert still open is
    // cancelled, so the query does not return to its list in the middle of an edit.
    struct Depois {
        TEditorRegistro* f;
        ~Depois()
        {
            if (f->MainTable && (f->MainTable->State() == TDataSetState::Edit || f->MainTable->State() == TDataSetState::Insert))
                f->MainTable->Cancel();
        }
    } depois{this};
    ShowModal();
}

void TEditorRegistro::repeteFormShow()
{
    if (!onShowRetirado_)
        FormShow(this);
}

void TEditorRegistro::NovoRegistro(TQuery*& MTable)
{
    MainTable = MTable;
    lePermissoes();
    restauraEstados();
    SaveObjectsNow = false;
    // The right is checked before novoRegistro, so a refusal comes before a row is started.
    exigeInclusao();
    novoRegistro();
    mostra();
}

void TEditorRegistro::AlteraRegistro(TQuery*& MTable)
{
    MainTable = MTable;
    lePermissoes();
    restauraEstados();
    // Without the right to change, the form still opens, but FormActivate locks it for viewing.
    SaveObjectsNow = NO_Update;
    // Remembered before Altera, while the row still has the values read; the save compares against
    // them.
    LembraLinhaComoLida(MainTable);
    Altera();
    mostra();
}

void TEditorRegistro::exigeDireitosDaGravacao(TQuery* Tabela, bool exclusao)
{
    // Applying the cached updates writes every pending change of the query,
    // other records' too, so each kind it would write needs its right; lacking
    // one, nothing is written and every pending change stays.
    lePermissoes();
    // A delete cancels the edit of the current record, so only a save writes it.
    const bool editando = !exclusao && Tabela->State() == TDataSetState::Edit &&
                          Tabela->UpdateStatus() != TUpdateStatus::Inserted;
    // The row being edited is not yet pending as modified, so editando adds it. A new row reopened
    // for editing is still Inserted and needs only the right to insert.
    const struct {
        bool escreve;
        bool proibido;
        TAcaoRegistro acao;
    } tipos[] = {
        {Tabela->UpdatesPending(TUpdateStatus::Inserted), NO_Insert, TAcaoRegistro::Inclusao},
        {editando || Tabela->UpdatesPending(TUpdateStatus::Modified), NO_Update, TAcaoRegistro::Alteracao},
        {exclusao || Tabela->UpdatesPending(TUpdateStatus::Deleted), NO_Delete, TAcaoRegistro::Exclusao},
    };
    for (const auto& t : tipos)
        if (t.escreve && t.proibido)
            RecusaSemPermissao(semPermissao(t.acao));
}

void TEditorRegistro::entraExclusao(TQuery*& MTable, const std::function<bool()>& confirma)
{
    // Rights and confirmation come before MainTable is set, so a refusal or a "no" leaves the
    // editor on its previous query.
    exigeDireitosDaGravacao(MTable, true);
    if (!confirma())
        return;
    MainTable = MTable;
    // Taken before Delete, which moves the query off the row; the undo needs it to find this one
    // delete among the pending changes.
    const TDataSet::TBookmark excluido = MainTable->GetBookmark();
    unidadeDeTrabalho(
        [this] {
            // The row is claimed as it was read before anything of the
            // delete runs (a title's delete rules change it through its
            // dependents): a delete never takes away a change another
            // session saved since the row was read.
            ExigeLinhaAtualComoLida(MainTable);
            MainTable->Delete();
            // The other changes the apply writes with the delete are claimed.
            ExigeLinhasComoLidas(MainTable);
            MainTable->ApplyUpdates();
            // Runs inside the transaction: if OnCommit throws, the delete is rolled back too.
            OnCommit(true);
        },
        // Only the delete is undone; the other pending changes wait to be saved.
        [this, excluido] { MainTable->RevertUpdate(excluido); });
}

void TEditorRegistro::gravaTransacao()
{
    exigeDireitosDaGravacao(MainTable, false);
    unidadeDeTrabalho(
        [this] {
            // Post is part of the unit, so a failure in it takes the same way back as one in the
            // apply.
            MainTable->Post();
            // No row another user saved since it was read is overwritten,
            // this one or another the list holds changed: the save is refused
            // and the typing stays, to be applied again.
            ExigeLinhasComoLidas(MainTable);
            MainTable->ApplyUpdates();
            OnCommit(false);
        },
        [this] {
            // After a successful Post the row is in Browse; if a later step failed, Edit reopens
            // it so that the user can go on typing. If Post itself failed, the row is still being
            // edited and is left so.
            if (MainTable->Active() && !MainTable->IsEmpty() && MainTable->State() == TDataSetState::Browse)
                MainTable->Edit();
        });
    // Reached only after the commit, since a failure is thrown on. The saved row becomes the one
    // that the next save compares with.
    LembraLinhaGravada(MainTable);
}

// Runs passos in a transaction and, on failure, desfaz after the rollback; the error then goes on
// to the caller. MainTable must be set, as it supplies the database.
void TEditorRegistro::unidadeDeTrabalho(const std::function<void()>& passos, const std::function<void()>& desfaz)
{
    TLocalTransaction unidade(*MainTable->Database());
    try {
        passos();
        unidade.Commit();
    } catch (...) {
        // An error in the rollback is swallowed so that the cache is still put back and the caller
        // gets the first error, the one that explains the failure.
        try {
            unidade.Rollback();
        } catch (...) {
        }
        // Comes before desfaz, which works on the changes as pending again.
        MainTable->UnapplyUpdates();
        desfaz();
        throw;
    }
    // The cache is let go only once the database has committed; earlier, a failed commit would
    // lose the pending changes.
    MainTable->CommitUpdates();
}

bool TEditorRegistro::temAlteracaoPermitida() const
{
    if (!MainTable || consultando_ || !MainTable->CachedUpdates())
        return false;
    // UpdatesPending sees changes already posted to the cache, RegistroAlterado those typed in the
    // current record but not posted.
    if (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable))
        return false;
    // A new row counts as an insert even when reopened for editing: with only NO_Update set it can
    // still be saved, and a change to an existing row cannot.
    const bool inclusao = MainTable->State() == TDataSetState::Insert || MainTable->UpdateStatus() == TUpdateStatus::Inserted;
    return inclusao ? !NO_Insert : !NO_Update;
}

void TEditorRegistro::perguntaAoFechar(TCloseAction& Action)
{
    // With nothing that may be saved, the form closes without a question.
    if (!temAlteracaoPermitida())
        return;
    switch (MessageDlg(perguntaGravacao(), TMsgDlgType::Confirmation, mbYesNoCancel)) {
    case mrYes: gravaAoFechar(); break;
    case mrNo: Cancela(); break;
    // Cancel, or closing the question itself, keeps the form open.
    default: Action = TCloseAction::caNone; break;
    }
}

void TEditorRegistro::executaOnExitDe(TControl* ativo, bool qualquerControle)
{
    if (!ativo)
        return;
    if (IsKindOf<TDBEdit>(ativo)) {
        // Its text goes into the field first; then its own exit handler runs.
        TNotifyEvent handler = ativo->OnExit;
        // Detached so that DoExit does not run the handler as well, which would make it run twice.
        // Unlike FormCloseQuery, this method does run it, and both ways out put it back.
        ativo->OnExit = nullptr;
        try {
            ativo->DoExit();
            if (handler)
                handler(ativo->Widget());
        } catch (...) {
            ativo->OnExit = handler;
            throw;
        }
        ativo->OnExit = handler;
    } else if (qualquerControle) {
        ativo->DoExit();
    }
}

void TEditorRegistro::consulta(TQuery*& MTable, const std::function<void()>& devolveBotoes)
{
    restauraEstados();
    MainTable = MTable;
    // Makes FormCloseQuery and temAlteracaoPermitida stand aside, so closing neither stores typing
    // nor asks about saving.
    consultando_ = true;
    SaveObjectsNow = true;
    B_Grava->SetEnabled(false);
    B_Novo->SetEnabled(false);
    Grava1->SetEnabled(false);
    Novo1->SetEnabled(false);
    // The order matters: the menu items disabled above are saved as disabled when the form locks,
    // and restauraEstados leaves them so. Only devolve, run after it, can enable them again.
    struct Fim {
        TEditorRegistro* f;
        const std::function<void()>& devolve;
        ~Fim()
        {
            f->consultando_ = false;
            f->SaveObjectsNow = false;
            f->restauraEstados();
            devolve();
        }
    } fim{this, devolveBotoes};
    mostra();
}

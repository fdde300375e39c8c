/*
 * Shows a lookup that returns a list of values, from one row or from several ticked ones, with an
 * optional filter on active and inactive rows. The caller fills parametrosPesquisa and calls Open,
 * which opens the bare statement to learn its fields, lays out the grid and the lists, and shows
 * the dialog. FormShow then clicks B_Localiza, whose handler rebuilds the statement with the
 * condition and the active filter. Ticks live in the query's SEL field, which marca and a double
 * click write and Open reads back. mostrando_ tells whether a click on a filter box may start a
 * search.
 */
#include "framework/C_PesquisaGlobal5Report.h"

#include "framework/C_PesquisaGlobal5.h"

#include <zorva/errors.h>

#include <QStyle>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QObject* owner)
    : TF_PesquisaBase(owner, QStringLiteral("F_PesquisaGlobal5Report"), 526, 380)
{
    ToolButton1 = new TToolButton(ToolBar1, QStringLiteral("ToolButton1"));
    B_Localiza = BotaoBarra(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                            QStringLiteral("Localiza um registro"), 70, 26);
    B_Localiza->SetEnabled(false);
    B_Localiza->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
    Pesquisar1->SetCaption(QStringLiteral("&Localizar"));

    MontaPainelColunas(Panel1, OperadoresPesquisa5());
    Word_Search->SetBounds(266, 8, 250, 22);
    Word_Search->OnChange = [this](QObject* s) { Word_SearchChange(s); };
    Word_Search->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { Word_SearchKeyDown(s, k, m); };
    Word_Search->SetPopupMenu(PopupMenu2);
    Localizar1 = PopupMenu2->Add(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_Return),
                                 [this](QObject* s) { Localizar1Click(s); });

    pnlAtivo = new TPanel(Panel1, QStringLiteral("pnlAtivo"));
    pnlAtivo->SetBevelOuter(TBevelCut::bvNone);
    pnlAtivo->SetBounds(330, 34, 186, 26);
    chkAtivos = new TCheckBox(pnlAtivo, QStringLiteral("chkAtivos"));
    chkAtivos->SetCaption(QStringLiteral("Ativos"));
    chkAtivos->SetBounds(4, 3, 80, 20);
    chkAtivos->SetChecked(true);
    chkAtivos->OnClick = [this](QObject* s) { chkAtivosClick(s); };
    chkInativos = new TCheckBox(pnlAtivo, QStringLiteral("chkInativos"));
    chkInativos->SetCaption(QStringLiteral("Inativos"));
    chkInativos->SetBounds(92, 3, 90, 20);
    chkInativos->OnClick = [this](QObject* s) { chkInativosClick(s); };

    pnlMultiplasSelecao = new TPanel(this, QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->SetBevelOuter(TBevelCut::bvNone);
    pnlMultiplasSelecao->SetHeight(30);
    pnlMultiplasSelecao->SetAlign(TAlign::alBottom);
    // Makes one button of the selection bar; the member pointer lets the three share this code
    // while each calls its own handler.
    auto botao = [this](const char* name, const char* hint, QStyle::StandardPixmap icon, int x,
                        void (TF_PesquisaGlobal5Report::*handler)(QObject*)) {
        auto* b = new TSpeedButton(pnlMultiplasSelecao, QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(hint));
        b->SetHint(QString::fromUtf8(hint));
        b->SetGlyph(style()->standardIcon(icon));
        b->SetBounds(x, 3, 130, 24);
        b->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
        return b;
    };
    b_SelecionarTodos = botao("b_SelecionarTodos", "Selecionar Todos", QStyle::SP_DialogApplyButton, 4,
                              &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
    b_DesmarcarTodos = botao("b_DesmarcarTodos", "Desmarcar Todos", QStyle::SP_DialogDiscardButton, 138,
                             &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
    b_InverterSelecao = botao("b_InverterSelecao", "Inverter Seleção", QStyle::SP_BrowserReload, 272,
                              &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);

    cxGrid1 = new TcxGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->SetAlign(TAlign::alClient);
    cxGrid1DBTableView1 = cxGrid1->CreateView<TcxGridDBTableView>(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->SetDataSource(DataSource1);
    cxGrid1DBTableView1->SetTitleBold(true);
    cxGrid1DBTableView1->SetPopupMenu(PopupMenu1);
    // The tick column: it shows a check box for the values "1" and "0" and, unlike the nine
    // columns made next, is not set read-only.
    grdColunSelecionado = cxGrid1DBTableView1->CreateColumn(QString(), QString(), 24);
    grdColunSelecionado->SetName(QStringLiteral("grdColunSelecionado"));
    grdColunSelecionado->SetCheckBox(QStringLiteral("1"), QStringLiteral("0"));
    for (int i = 2; i <= 10; ++i) {
        TGridColumn* c = cxGrid1DBTableView1->CreateColumn(QString(), QString(), i == 2 ? 50 : 64);
        c->SetName(QStringLiteral("cxGrid1DBTableView1Column%1").arg(i));
        c->SetReadOnly(true);
        cxGrid1DBTableView1Column.push_back(c);
    }
    grdAtivo = cxGrid1DBTableView1->CreateColumn();
    grdAtivo->SetName(QStringLiteral("grdAtivo"));
    grdAtivo->SetVisible(false);
    cxGrid1DBTableView1->OnDblClick = [this](QObject* s) { cxGrid1DBTableView1DblClick(s); };
    cxGrid1DBTableView1->OnDrawColumnCell = [this](QObject* s, TGridDrawArgs& a) {
        cxGrid1DBTableView1CustomDrawCell(s, a);
    };

    UPD_Query = new TUpdateSQL(this);
    UPD_Query->setObjectName(QStringLiteral("UPD_Query"));
    // With cached updates a posted row changes in the query's cache, so ticking SEL does not write
    // to the database by itself; no method here applies the updates. Reopening the query for a new
    // search drops the ticks.
    Query->SetCachedUpdates(true);
    Query->SetUpdateObject(UPD_Query);
    reset();
}

void TF_PesquisaGlobal5Report::reset() { parametrosPesquisa = TParametrosPesquisa(); }

void TF_PesquisaGlobal5Report::FormCreate(QObject*) { reset(); }

// The statement with empty markers. Open and B_LocalizaClick both start from it, so no condition
// or active filter of an earlier search is left in the text.
QStringList TF_PesquisaGlobal5Report::textoBase() const
{
    return {QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql.str(), QStringLiteral(") T "),
            QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */")};
}

// The result has no value when the dialog is cancelled or something throws; an empty list means it
// was accepted with nothing chosen. The parameters are cleared at the end in either case, so the
// caller has to fill them again before the next Open.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> result;
    TParametrosPesquisa& pp = parametrosPesquisa;
    try {
        const bool multi = pp.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->SetVisible(multi);
        grdColunSelecionado->SetVisible(multi);
        // A caller that names no active field gets ATIVO as soon as that word occurs anywhere in
        // its statement, in any letter case.
        if (pp.nomeCampoAtivo.isEmpty() && pp.Sql.str().toUpper().contains(u"ATIVO"))
            pp.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->SetVisible(!pp.nomeCampoAtivo.isEmpty());

        Query->Close();
        Query->SQL().SetLines(textoBase());
        LigaValores(*Query, pp.Valores);
        // Opened without a condition so that the field names and types are known before the lists
        // and the grid are set up.
        Query->Open();
        tipos_.clear();
        for (int i = 0; i < Query->FieldCount(); ++i)
            tipos_.insert(Query->Field(i)->FieldName(), Query->Field(i)->DataType());
        // Takes the name as the query returns it, because it is later written in double quotes,
        // where letter case can matter.
        TField* ativo = pp.nomeCampoAtivo.isEmpty() ? nullptr : CampoPorNome(Query, pp.nomeCampoAtivo);
        campoAtivo_ = ativo ? ativo->FieldName() : pp.nomeCampoAtivo;
        grdAtivo->SetFieldName(pnlAtivo->Visible() ? campoAtivo_ : QString());

        B_Localiza->Show();
        Panel1->Show();
        Pesquisar1->SetEnabled(true);

        // The grid's ten data columns take the fields in order; in single
        // selection the first one (the ticks) stays out of it.
        const QStringList names = Query->FieldNames();
        ComboBox1->SetItems(names);
        std::vector<TGridColumn*> colunas{grdColunSelecionado};
        colunas.insert(colunas.end(), cxGrid1DBTableView1Column.begin(), cxGrid1DBTableView1Column.end());
        // The form is reused, so field names from an earlier Open are cleared first.
        for (TGridColumn* c : colunas)
            c->SetFieldName(QString());
        // In multiple selection field 0 goes to the tick column, so SEL has to come first in the
        // statement. With SEL, CODIGO, NOME, CODIGO lands in colunas[1]; in single selection with
        // CODIGO, NOME it lands there too, because positions start at 1. Fields beyond the last
        // column are left out of the grid.
        for (int k = 0; k < names.size(); ++k) {
            int posicao = multi ? k : k + 1;
            if (posicao < int(colunas.size()))
                colunas[size_t(posicao)]->SetFieldName(names[k]);
        }
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (!campoAtivo_.isEmpty() && ComboBox1->itemText(i).compare(campoAtivo_, Qt::CaseInsensitive) == 0)
                ComboBox1->removeItem(i);
        // Counted after the active field has left the list but while SEL is still in it. For SEL,
        // CODIGO, NOME, ATIVO left is 3, so columns 1 and 2 show and ATIVO in column 3 is hidden;
        // in single selection without SEL left is 2 and the same two show. The active field
        // therefore has to come last in the statement.
        const int left = ComboBox1->count();
        for (int i = 1; i < int(colunas.size()); ++i)
            colunas[size_t(i)]->SetVisible(multi ? i < left : i < left + 1);
        if (multi)
            grdColunSelecionado->SetCaption(QStringLiteral(""));
        if (left > 3)
            cxGrid1DBTableView1->ApplyBestFit();
        else
            cxGrid1DBTableView1->SetColumnAutoWidth(true);
        // SEL goes only now, since the count above includes it. DefaultField below then counts the
        // searchable columns alone, from 1.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemText(i).toUpper() == u"SEL")
                ComboBox1->removeItem(i);
        ComboBox1->SetItemIndex(pp.DefaultField - 1);
        ComboBox2->SetItemIndex(pp.DefaultOperator - 1);
        SetTag(1);

        mostrando_ = true;
        const int r = ShowModal();
        mostrando_ = false;
        if (r == mrOk) {
            QStringList list;
            TField* sel = multi ? Query->FindField(QStringLiteral("SEL")) : nullptr;
            // ResultField counts from 1 without SEL. With SEL as field 0, ResultField 1 is
            // Field(1) in multiple selection; in single selection it is Field(0).
            const int col = multi ? pp.ResultField : pp.ResultField - 1;
            if (col < 0 || col >= Query->FieldCount())
                throw Exception(QStringLiteral("Coluna de resultado inválida: %1").arg(pp.ResultField));
            // A lone row is taken without a tick, which lets the one-row rule accept it in
            // multiple selection too.
            if (multi && Query->RecordCount() == 1) {
                list << Query->Field(col)->AsString();
            } else if (multi) {
                // Walks the rows in the query's order and takes those with SEL equal to 1; without
                // a SEL field the list stays empty.
                for (Query->First(); !Query->Eof(); Query->Next())
                    if (sel && sel->AsInteger() == 1)
                        list << Query->Field(col)->AsString();
            } else if (!Query->IsEmpty()) {
                list << Query->Field(col)->AsString();
            }
            result = list;
        }
    } catch (...) {
        mostrando_ = false;
        result.reset();
    }
    reset();
    Query->Close();
    return result;
}

void TF_PesquisaGlobal5Report::FormCloseQuery(QObject*, bool&)
{
    // After OK the parameters have to survive the closing, because Open still reads ResultField
    // from them once ShowModal returns.
    if (ModalResult() != mrOk)
        reset();
}

void TF_PesquisaGlobal5Report::FormShow(QObject*)
{
    if (Tag() == 1 && Word_Search->CanFocus()) {
        Word_Search->SetFocus();
        Word_Search->selectAll();
    } else if (cxGrid1->CanFocus()) {
        cxGrid1->SetFocus();
    }
    mostrando_ = false;  // setting the boxes runs no search of its own
    chkInativos->SetChecked(false);
    chkAtivos->SetChecked(true);
    mostrando_ = true;
    B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject*)
{
    // With both boxes cleared there is no situation to look for, so the rows on show stay as they
    // are.
    if (pnlAtivo->Visible() && !chkAtivos->Checked() && !chkInativos->Checked()) {
        MessageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), TMsgDlgType::Information, mbOK);
        return;
    }
    const TCondicaoPesquisa c = condicao(tipos_);
    {
        THourGlass hourGlass;
        Query->Close();
        Query->SQL().SetLines(textoBase());
        TrocaCondicao(Query->SQL(), c.sql);
        if (pnlAtivo->Visible()) {
            // The ORDER BY marker holds no ordering here, so this line goes on with the condition.
            const QString campo = NomeColunaSQL(campoAtivo_);
            // One ticked box adds a comparison with 1 or 0; both ticked need no filter, so an
            // empty line is added.
            if (chkAtivos->Checked() && !chkInativos->Checked())
                Query->SQL().Add(QStringLiteral(" AND ") + campo + QStringLiteral(" = 1 "));
            else if (chkInativos->Checked() && !chkAtivos->Checked())
                Query->SQL().Add(QStringLiteral(" AND ") + campo + QStringLiteral(" = 0 "));
            else
                Query->SQL().Add(QString());
        }
        // The statement was set anew, so the caller's values are bound again along with the search
        // value.
        LigaValores(*Query, parametrosPesquisa.Valores);
        Query->ParamByName(ParametroPesquisa).SetAsString(c.valor);
        Query->Open();
    }
    // Placed after the inner block, so hourGlass is gone before a single hit accepts the dialog.
    RegraUmaLinha(Query, B_OK);
}

void TF_PesquisaGlobal5Report::Localizar1Click(QObject*)
{
    B_Localiza->Click();
    if (cxGrid1->CanFocus())
        cxGrid1->SetFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange(QObject*) { B_Localiza->SetEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5Report::Word_SearchKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return)
        B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::chkAtivosClick(QObject*)
{
    // FormShow clears the flag while it sets the boxes, so that their clicks do not each start a
    // search.
    if (mostrando_)
        B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::chkInativosClick(QObject*)
{
    if (mostrando_)
        B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(QObject*)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    // Ticks the row before accepting, since Open collects ticked rows; rows ticked earlier are
    // returned with it.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->Edit();
        Query->FieldByName(QStringLiteral("SEL"))->SetAsInteger(1);
        Query->Post();
    }
    B_OK->Click();
}

// Writes SEL in the rows the query holds: 1 ticks, 0 clears and a negative modo flips, turning 1
// into 0 and other values into 1. The walk moves the current row, so a bookmark brings it back.
void TF_PesquisaGlobal5Report::marca(int modo)
{
    if (!Query->Active())
        Query->Open();
    if (Query->IsEmpty())
        return;
    const TDataSet::TBookmark atual = Query->GetBookmark();
    TField* sel = Query->FieldByName(QStringLiteral("SEL"));
    // Keeps the grid from following each step of the walk. The catch block has to enable the
    // controls again, or the grid would stay cut off from the query after an error.
    Query->DisableControls();
    try {
        for (Query->First(); !Query->Eof(); Query->Next()) {
            Query->Edit();
            sel->SetAsInteger(modo < 0 ? (sel->AsInteger() == 1 ? 0 : 1) : modo);
            Query->Post();
        }
    } catch (...) {
        Query->EnableControls();
        throw;
    }
    Query->GotoBookmark(atual);
    Query->EnableControls();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject*) { marca(1); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject*) { marca(0); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject*) { marca(-1); }

// The current row is white on dark blue whatever its state. In other rows, while the active filter
// is on show, a value other than 1, Null included, gives red text.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(QObject*, TGridDrawArgs& Args)
{
    if (Args.CurrentRow) {
        Args.BrushColor = QColor(0x0A, 0x24, 0x6A);
        Args.FontColor = clWhite;
    } else {
        Args.BrushColor = clWhite;
        const bool inativo = pnlAtivo->Visible() && VarToStr(Args.Value(campoAtivo_)) != u"1";
        Args.FontColor = inativo ? clRed : clBlack;
    }
}

/*
 * Drives a browse list whose query is rewritten and reopened by filters and title clicks. The
 * first showing keeps the statement in SQL_INICIAL_Filtro, and each filter starts from that text,
 * so criteria replace one another instead of piling up. The last criterion, ordering and extra
 * condition are fields that seed the next filter form, and a title click can update the ordering
 * too. Both routes refuse to run over unsaved changes and reopen through AbreSomenteLeitura. Menu
 * items click the matching buttons, so an overridden button handler serves the shortcut as well.
 */
#include "framework/C_EntryGrid2.h"

#include "framework/C_FiltroGlobal.h"
#include "framework/Proibicoes.h"
#include "framework/ReescritaSql.h"
#include "framework/U_Listagem5.h"
#include "platform/app/Application.h"

#include <memory>

namespace {

// Frees the form when the scope ends, also when the filter leaves by an exception. The form is
// created under the application, so without this each filter would leave one behind.
struct LiberaForm {
    TForm* form;
    ~LiberaForm()
    {
        if (form)
            form->Free();
    }
};

// Reopening a query drops its pending cached changes, so a sort or filter
// waits until they are saved or cancelled.
void ExigeSemPendencias(TQuery* q)
{
    // A row still being edited is not posted yet, so its state is tested apart from the cached
    // updates. Abort leaves by an exception, so the caller's next step, which changes the
    // statement, is not reached.
    if (q->UpdatesPending() || q->State() == TDataSetState::Edit || q->State() == TDataSetState::Insert) {
        MessageDlg(QStringLiteral("Grave ou cancele as alterações antes de reordenar ou filtrar os registros."),
                   TMsgDlgType::Warning, mbOK);
        Abort();
    }
}

// Copies what a listing needs from the grid's columns, in grid order. Hidden columns are copied
// too, with Visivel false, so the listing has to look at that flag.
TGradeListagem GradeListagem(TCustomDBGrid* grid, TTipoGrade tipo)
{
    TGradeListagem g;
    g.Tipo = tipo;
    g.DataSet = grid->DataSet();
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TGridColumn* c = grid->Columns(i);
        TColunaGrade col;
        col.Titulo = c->Caption();
        col.Largura = c->Width();
        col.Campo = c->FieldName();
        col.Visivel = c->Visible();
        col.AlinhamentoTitulo = c->TitleAlignment() & Qt::AlignHorizontal_Mask;
        // The mask drops the vertical part: AlignRight with AlignVCenter becomes AlignRight, while
        // AlignVCenter alone becomes zero and counts as not set. An unset column is then aligned
        // by its field type, numbers to the right and the rest to the left, and a column without a
        // field goes left.
        Qt::Alignment a = c->Alignment() & Qt::AlignHorizontal_Mask;
        if (!a)
            a = c->Field() && IsNumericType(c->Field()->DataType()) ? Qt::AlignRight : Qt::AlignLeft;
        col.Alinhamento = a;
        col.CaixaMarcacao = c->IsCheckBox();
        col.ValorMarcado = c->ValueChecked();
        col.ValorDesmarcado = c->ValueUnchecked();
        g.Colunas.push_back(col);
    }
    return g;
}

}  // namespace

TF_EntryGrid2::TF_EntryGrid2(QObject* owner, const QString& name) : TForm(owner, name)
{
    SetKeyPreview(true);
    SetPosition(TPosition::poScreenCenter);

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->Add(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                            [this](QObject* s) { Novo1Click(s); });
    Altera1 = PopupMenu1->Add(QStringLiteral("Altera1"), QStringLiteral("&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return),
                              [this](QObject* s) { Altera1Click(s); });
    Exclui1 = PopupMenu1->Add(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                              [this](QObject* s) { Exclui1Click(s); });
    N1 = PopupMenu1->AddSeparator(QStringLiteral("N1"));
    Filtro1 = PopupMenu1->Add(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F),
                              [this](QObject* s) { Filtro1Click(s); });
    Imprime1 = PopupMenu1->Add(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                               [this](QObject* s) { Imprime1Click(s); });
    N2 = PopupMenu1->AddSeparator(QStringLiteral("N2"));
    Sair1 = PopupMenu1->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4),
                            [this](QObject* s) { Sair1Click(s); });
    N3 = PopupMenu1->AddSeparator(QStringLiteral("N3"));
    Permisses1 = PopupMenu1->Add(QStringLiteral("Permisses1"), QStringLiteral("Permissões"));
    SetPopupMenu(PopupMenu1);

    MontaBarraFerramentas(this, 67, 26);
    B_Novo = BotaoBarra(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"), 67, 26);
    B_Altera = BotaoBarra(ToolBar1, QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                          QStringLiteral("Altera o registro corrente"), 67, 26);
    B_Exclui = BotaoBarra(ToolBar1, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                          QStringLiteral("Exclui o registro corrente"), 67, 26);
    ToolButton5 = new TToolButton(ToolBar1, QStringLiteral("ToolButton5"));
    B_Filtro = BotaoBarra(ToolBar1, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"), 67, 26);
    B_Print = BotaoBarra(ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                         QStringLiteral("Imprime relatório de conferência"), 67, 26);
    // Printing starts disabled and FormShow leaves it so; a list that offers it enables the button
    // itself.
    B_Print->SetEnabled(false);
    ToolButton6 = new TToolButton(ToolBar1, QStringLiteral("ToolButton6"));
    B_Sair = BotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"), 67, 26);
    ToolBar1->Arrange();
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
    B_Filtro->OnClick = [this](QObject* s) { B_FiltroClick(s); };
    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
}

void TF_EntryGrid2::FormCreate(QObject*) {}

void TF_EntryGrid2::FormShow(QObject*)
{
    // A descendant that names no separate filter query has its main one filtered.
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    // Taken at the first showing only. At a later one the text could already hold a criterion,
    // which would then become a fixed part of every filter.
    if (!iniciado_ && MainTableFiltro) {
        SQL_INICIAL_Filtro = MainTableFiltro->SQL().Text();
        iniciado_ = true;
    }
    ProcessMessages();
    const TProibicoes p = LeProibicoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    B_Novo->SetEnabled(!NO_Insert);
    // Without the update right the button stays enabled and only its caption changes, so the
    // record can still be opened for viewing. NO_Update is left for the code that opens the editor
    // to consult.
    B_Altera->SetCaption(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->SetEnabled(!NO_Delete);
    // The menu items copy the buttons, so these lines must follow the ones that set the buttons.
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    if (MainTable)
        MainTable->Open();
}

void TF_EntryGrid2::FormDestroy(QObject*)
{
    if (MainTable)
        MainTable->Close();
}

void TF_EntryGrid2::FormKeyPress(QObject*, QChar& Key)
{
    if (Key != QChar(u'\r'))
        return;
    // The key is cleared so that Enter only moves the focus and is not handled again by the
    // control.
    Key = QChar();
    SelectNext(ActiveControl(), true, true);
}

void TF_EntryGrid2::B_NovoClick(QObject*) {}
void TF_EntryGrid2::B_AlteraClick(QObject*) {}
void TF_EntryGrid2::B_ExcluiClick(QObject*) {}
void TF_EntryGrid2::B_SairClick(QObject*) { Close(); }
// The stored extra condition goes along, so one set by the program stays in force while the user
// changes the criterion.
void TF_EntryGrid2::B_FiltroClick(QObject*) { filtra(ULTIMA_CONDICAO_EXTRA, false); }
void TF_EntryGrid2::AplicaFiltro(const QString& Condicao) { filtra(Condicao, true); }

void TF_EntryGrid2::filtra(const QString& condicaoExtra, bool oculto)
{
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    const QString antigo = MainTableFiltro->SQL().Text();
    std::vector<TParametroFiltro> parametros;
    QString criterio, ordem, extra, novo;
    {
        auto* f = CreateForm<TF_FiltroGlobal>(&TApplication::instance());
        LiberaForm libera{f};
        // The form gets the first statement, not the current one. After a filter on A, replacing A
        // by B in the memo gives the first statement with B alone.
        f->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        f->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
        f->CONDICAO_EXTRA = condicaoExtra;
        f->ListFieldOrderSelect->SetCommaText(ULTIMO_ORDER_BY_Filtro);
        TQuery* q = MainTableFiltro;
        novo = f->Filtro(q, oculto);
        // The results are taken out inside this block, because the form that holds them is freed
        // at its end.
        parametros = std::move(f->ParametersValues);
        f->ParametersCount = 0;
        criterio = f->MemoWhere->Text();
        ordem = f->ListFieldOrderSelect->CommaText();
        extra = f->CONDICAO_EXTRA;
    }
    // A cancelled dialog hands back the current statement, so equal text ends here with no reopen
    // and with the remembered criterion untouched.
    if (novo.compare(antigo, Qt::CaseInsensitive) == 0)
        return;
    ExigeSemPendencias(MainTableFiltro);
    THourGlass ampulheta;
    const QStringList linhasAntigas = MainTableFiltro->SQL().Lines();
    MainTableFiltro->SQL().SetLines({novo});
    // Values are put back by name after the text has changed; a parameter the new statement does
    // not have is skipped.
    for (const TParametroFiltro& p : parametros)
        if (TParam* q = MainTableFiltro->Params().FindParam(p.Nome)) {
            q->SetDataType(p.Tipo);
            q->SetValue(p.Valor);
        }
    try {
        AbreSomenteLeitura(MainTableFiltro);
    } catch (...) {
        // The test run selects no row, so a criterion can still fail here:
        // the list goes back to what it showed and the error is reported.
        MainTableFiltro->SQL().SetLines(linhasAntigas);
        // A second failure is swallowed here, so that the throw below reports the first error, the
        // one the new statement caused.
        try {
            AbreSomenteLeitura(MainTableFiltro);
        } catch (...) {
        }
        throw;
    }
    // Stored only after a successful open, so the next dialog never starts from a criterion that
    // failed here. The extra condition changes only when the program supplied it, that is, with
    // oculto.
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    if (oculto)
        ULTIMA_CONDICAO_EXTRA = extra;
}

void TF_EntryGrid2::OnCliqueTitulo(TGridColumn* Column) { ReordenaPorColuna(Column, SqlCliqueTitulo); }

void OrdenaColunaGrid(TCustomDBGrid*, TGridColumn* Column) { ReordenaPorColuna(Column, SqlOrdenaColuna); }

void ReordenaPorColuna(TGridColumn* Column, QString (*reescreve)(const QString&, const QString&))
{
    THourGlass ampulheta;
    // A missing column, or a grid over a data set that is no TQuery, has no statement to rewrite
    // and is left alone.
    auto* q = Column ? dynamic_cast<TQuery*>(Column->Grid()->DataSet()) : nullptr;
    if (!q)
        return;
    ExigeSemPendencias(q);
    const QString campo = Column->Field() ? Column->Field()->FieldName() : Column->FieldName();
    q->SQL().SetLines({reescreve(q->SQL().Text(), campo)});
    // The statement may carry the criterion a user wrote in the filter.
    AbreSomenteLeitura(q);
    // The list is found as the query's parent. A query with another parent, or one that is not the
    // list's filter query, is sorted but not remembered.
    if (auto* lista = dynamic_cast<TF_EntryGrid2*>(q->parent()); lista && lista->MainTableFiltro == q)
        lista->ULTIMO_ORDER_BY_Filtro = NomeColunaSQL(campo);
}

void TF_EntryGrid2::B_PrintClick(QObject*)
{
    const QString titulo = QStringLiteral("Listagem ") + Caption();
    // Grid goes before the two views, and the table view before the banded one. With none of them
    // set nothing is printed.
    if (Grid) {
        TF_Listagem rel(&TApplication::instance());
        rel.CriaRelatorio(GradeListagem(Grid, TTipoGrade::DataGrid));
        rel.QRLabel1->Caption = titulo;
        rel.Preview();
    } else if (cxGridTV || cxGridBandTV) {
        TF_Listagem5 rel(&TApplication::instance());
        rel.CriaRelatorio(cxGridTV ? GradeListagem(cxGridTV, TTipoGrade::TableView)
                                   : GradeListagem(cxGridBandTV, TTipoGrade::BandedView));
        rel.QRLabel1->Caption = titulo;
        rel.Preview();
    }
}

void TF_EntryGrid2::AtualizaValueFields(const QString& pChaveUnica)
{
    // Without a current row there is no key value to search by.
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty())
        return;
    TField* chave = MainTable->FieldByName(pChaveUnica);
    TQuery* dono = MainTableFiltro ? MainTableFiltro : MainTable;
    // The row is read through the first statement rather than the filtered one, so a record that
    // no longer meets the criterion after a change is still found. Before the first showing that
    // text is empty and the query's current one serves.
    const QString base = SQL_INICIAL_Filtro.isEmpty() ? dono->SQL().Text() : SQL_INICIAL_Filtro;
    // The set is built anew: the list's own parameters, which the base statement may still use,
    // and then the key. The list's open parameters are not altered.
    TParams params;
    for (int i = 0; i < dono->Params().Count(); ++i) {
        const TParam& p = dono->Params()[i];
        params.CreateParam(p.DataType(), p.Name()).SetValue(p.Value());
    }
    // The quoted name is the parameter's, while the argument spelled the same way names the key
    // column.
    params.CreateParam(chave->DataType(), QStringLiteral("pChaveUnica")).SetValue(chave->Value());
    MainTable->RefreshRecord(SqlAtualizaRegistro(base, chave->FieldName()), params);
}

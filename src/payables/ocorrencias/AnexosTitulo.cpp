// The attachments page of the payable-title editor: the list (the bytes are
// never read for it), the add, change and delete buttons, the line form and
// the opening of a stored file through the safe opener (ArquivosAnexos.h).
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "framework/U_Rotinas_Banco.h"
#include "framework/ConsultaTitulo.h"
#include "payables/ocorrencias/ArquivosAnexos.h"
#include "payables/ocorrencias/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"

namespace {

// Decodes literals as UTF-8, which the accented captions and messages below depend on.
QString S(const char* t) { return QString::fromUtf8(t); }

// The buttons share top and size, so only x places them: 90 wide at 8, 104 and 200 leaves a gap of
// 6 between neighbours.
TSpeedButton* botaoAnexo(QWidget* pai, const char* nome, const char* texto, const char* dica, int x, TNotifyEvent clique)
{
    auto* b = new TSpeedButton(pai, S(nome));
    b->SetCaption(S(texto));
    b->SetHint(S(dica));
    b->SetBounds(x, 4, 90, 22);
    b->OnClick = std::move(clique);
    return b;
}

}  // namespace

// Builds the page's controls, query and line form, and must run before the other methods here,
// which use these pointers unchecked.
void TF_Titulo_Pagar_Detalhe::montaAnexos()
{
    auto* barra = new TPanel(tabAnexos, S("PanelAnexos"));
    barra->SetAlign(TAlign::alTop);
    barra->SetHeight(30);
    barra->SetBevelOuter(TBevelCut::bvNone);
    // Enabled is tested inside the handler because the popup menu and the grid's double click call
    // OnClick directly; without the test they would act while the button is greyed out.
    B_AdicionaAnexos = botaoAnexo(barra, "B_AdicionaAnexos", "&Adiciona", "Adiciona Anexo", 8, [this](QObject* s) {
        if (B_AdicionaAnexos->Enabled())
            B_AdicionaAnexosClick(s);
    });
    B_ModificaAnexos = botaoAnexo(barra, "B_ModificaAnexos", "&Modifica", "Modifica Anexo", 104, [this](QObject* s) {
        if (B_ModificaAnexos->Enabled())
            B_ModificaAnexosClick(s);
    });
    B_ExcluiAnexos = botaoAnexo(barra, "B_ExcluiAnexos", "E&xclui   ", "Exclui Anexo", 200, [this](QObject* s) {
        if (B_ExcluiAnexos->Enabled())
            B_ExcluiAnexosClick(s);
    });

    Q_TituloPagarAnexos = new TQuery(this);
    Q_TituloPagarAnexos->SetName(S("Q_TituloPagarAnexos"));
    Q_TituloPagarAnexos->SetDatabaseName(S("Data_Base"));
    // ARQUIVO, the column with the file's bytes, is left out here and in the insert and update
    // statements below, so listing or applying rows neither loads nor writes it.
    Q_TituloPagarAnexos->SQL().SetLines(
        {S("SELECT A.ID_TITULO_PAGAR_ANEXOS, A.SEQUENCIAL_TITULO_PAGAR, A.DESCRICAO, A.NOME_ARQUIVO"),
         S("  FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS A"),
         S(" WHERE A.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR /*PRG #4044*/"),
         S(" ORDER BY A.ID_TITULO_PAGAR_ANEXOS")});
    UPD_TituloPagarAnexos = new TUpdateSQL(this);
    UPD_TituloPagarAnexos->InsertSQL.Add(
        S("INSERT INTO ZORVA_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, NOME_ARQUIVO)"
          " VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :DESCRICAO, :NOME_ARQUIVO) /*PRG #4044*/"));
    // The OLD_ parameter carries the key as it was before the edit, so the stored row is still
    // found even if the key field was changed.
    UPD_TituloPagarAnexos->ModifySQL.Add(
        S("UPDATE ZORVA_FIN.TITULO_PAGAR_ANEXOS SET ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS,"
          " SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR, DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO"
          " WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS /*PRG #4044*/"));
    UPD_TituloPagarAnexos->DeleteSQL.Add(
        S("DELETE FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS /*PRG #4044*/"));
    Q_TituloPagarAnexos->SetUpdateObject(UPD_TituloPagarAnexos);
    // With cached updates a Post changes only the dataset's cache; the table changes when the
    // updates are applied through the statements above.
    Q_TituloPagarAnexos->SetCachedUpdates(true);
    Q_TituloPagarAnexos->AfterInsert = [this](TDataSet* d) { Q_TituloPagarAnexosAfterInsert(d); };
    Q_TituloPagarAnexos->BeforePost = [this](TDataSet* d) { Q_TituloPagarAnexosBeforePost(d); };
    // Runs on every open, so each reload by abreAnexos also brings these two buttons in line with
    // whether the list has rows.
    Q_TituloPagarAnexos->AfterOpen = [this](TDataSet* d) {
        B_ModificaAnexos->SetEnabled(!d->IsEmpty());
        B_ExcluiAnexos->SetEnabled(!d->IsEmpty());
    };
    DS_TituloPagarAnexos = new TDataSource(this, Q_TituloPagarAnexos);

    cxGridAnexos = new TDBGrid(tabAnexos, S("cxGridAnexos"));
    cxGridAnexos->SetAlign(TAlign::alClient);
    cxGridAnexos->SetReadOnly(true);
    cxGridAnexos->SetRowSelect(true);
    cxGridAnexos->SetDataSource(DS_TituloPagarAnexos);
    cxGridAnexos->AddColumn(S("DESCRICAO"), S("Descrição"), 520);
    TGridColumn* arquivo = cxGridAnexos->AddColumn(S("NOME_ARQUIVO"), S("Arquivo"), 300);
    // The file name reads as a link: a click opens it.
    cxGridAnexos->OnDrawColumnCell = [arquivo](QObject*, TGridDrawArgs& a) {
        if (a.Column == arquivo && !a.Selected)
            a.FontColor = QColor(0, 0, 204);
    };
    cxGridAnexos->OnCellClick = [this, arquivo](QObject* s, TGridColumn* c) {
        if (c == arquivo)
            cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(s);
    };
    cxGridAnexos->OnDblClick = [this](QObject* s) { B_ModificaAnexos->OnClick(s); };
    PopupAnexos = new TPopupMenu(this, S("PopupAnexos"));
    PopupAnexos->Add(S("Adiciona3"), S("&Adiciona"), QKeySequence(Qt::Key_Insert), [this](QObject* s) { B_AdicionaAnexos->OnClick(s); });
    PopupAnexos->Add(S("Modifica3"), S("&Modifica"), QKeySequence(Qt::ALT | Qt::Key_Return),
                     [this](QObject* s) { B_ModificaAnexos->OnClick(s); });
    PopupAnexos->Add(S("Exclui3"), S("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this](QObject* s) { B_ExcluiAnexos->OnClick(s); });
    cxGridAnexos->SetPopupMenu(PopupAnexos);
    // The page's show handler hangs on the tab change, so the buttons are set again whenever this
    // page becomes the active one.
    QObject::connect(PageControl1, &QTabWidget::currentChanged, PageControl1, [this](int) {
        if (PageControl1->ActivePage() == tabAnexos)
            tabAnexosShow(tabAnexos);
    });

    // Created last because Liga is handed the query, which has to exist by then.
    F_Titulo_Pagar_Detalhe_Anexos = CreateForm<TF_Titulo_Pagar_Detalhe_Anexos>(this);
    F_Titulo_Pagar_Detalhe_Anexos->Liga(Q_TituloPagarAnexos);
}

// Reloads the list for the current title. Closing comes first so that the new parameter takes
// effect on Open, and so that the list is left closed, not showing another title's rows, when
// MainTable is missing or inactive.
void TF_Titulo_Pagar_Detalhe::abreAnexos()
{
    Q_TituloPagarAnexos->Close();
    if (!MainTable || !MainTable->Active())
        return;
    Q_TituloPagarAnexos->ParamByName(S("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(MainTable->FieldByName(S("SEQUENCIAL_TITULO_PAGAR"))->Value());
    Q_TituloPagarAnexos->Open();
}

// Adding needs no existing row, so that button is always enabled here; the other two need an open
// list with at least one row. Active is tested first because the list may be closed.
void TF_Titulo_Pagar_Detalhe::tabAnexosShow(QObject*)
{
    B_AdicionaAnexos->SetEnabled(true);
    const bool tem = Q_TituloPagarAnexos->Active() && !Q_TituloPagarAnexos->IsEmpty();
    B_ModificaAnexos->SetEnabled(tem);
    B_ExcluiAnexos->SetEnabled(tem);
}

void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexosClick(QObject*)
{
    // The state is read once, before Gravar, since saving can move MainTable out of Insert and the
    // choice must rest on the state at the click.
    const TDataSetState estado = MainTable->State();
    if (estado == TDataSetState::Edit || estado == TDataSetState::Insert) {
        // A title still being inserted is saved before its first attachment, because the
        // attachment row refers to it by SEQUENCIAL_TITULO_PAGAR.
        if (estado == TDataSetState::Insert)
            Gravar(MainTable);
        F_Titulo_Pagar_Detalhe_Anexos->NovoRegistro(Q_TituloPagarAnexos);
    }
    // If the title is in Browse by now, for instance after the save, it goes into Edit. A closed
    // or empty MainTable is skipped because it has no record to edit.
    if (MainTable->Active() && !MainTable->IsEmpty() && MainTable->State() == TDataSetState::Browse)
        MainTable->Edit();
    // Rereads the rows from the table, so the list shows what is stored there, and AfterOpen
    // resets the buttons.
    abreAnexos();
}

// Edits the current row in the list's own dataset, so no reload follows, unlike adding and
// deleting. A title still in Insert is saved first, as when adding.
void TF_Titulo_Pagar_Detalhe::B_ModificaAnexosClick(QObject*)
{
    if (!Q_TituloPagarAnexos->Active() || Q_TituloPagarAnexos->IsEmpty())
        return;
    if (MainTable->State() == TDataSetState::Insert)
        Gravar(MainTable);
    F_Titulo_Pagar_Detalhe_Anexos->AlteraRegistro(Q_TituloPagarAnexos);
}

void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexosClick(QObject*)
{
    if (!Q_TituloPagarAnexos->Active() || Q_TituloPagarAnexos->IsEmpty())
        return;
    F_Titulo_Pagar_Detalhe_Anexos->ExcluiRegistro(Q_TituloPagarAnexos, true, 0);
    // The reload also covers deleting the last row: the list comes back empty and AfterOpen
    // disables change and delete.
    abreAnexos();
}

// Fills both keys as soon as a row is inserted, before the user types anything. The title's key is
// copied from MainTable, so it must already be set there, or the attachment would not be linked to
// its title.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterInsert(TDataSet* d)
{
    d->FieldByName(S("ID_TITULO_PAGAR_ANEXOS"))->SetAsInteger(qint64(ProximoSequencial(S("ZORVA_FIN.SQ_TITULO_PAGAR_ANEXOS"))));
    d->FieldByName(S("SEQUENCIAL_TITULO_PAGAR"))->SetValue(MainTable->FieldByName(S("SEQUENCIAL_TITULO_PAGAR"))->Value());
}

// Checks a row before each Post, for new and changed rows alike. Abort raises a silent exception,
// so the Post does not happen and the row stays open for correction. Values made only of spaces
// count as empty, and the file is checked first, so a row lacking both shows just the file
// message.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosBeforePost(TDataSet* d)
{
    if (d->FieldByName(S("NOME_ARQUIVO"))->AsString().trimmed().isEmpty()) {
        MessageDlg(S("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."), TMsgDlgType::Error, mbOK);
        Abort();
    }
    if (d->FieldByName(S("DESCRICAO"))->AsString().trimmed().isEmpty()) {
        MessageDlg(S("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique."),
                   TMsgDlgType::Error, mbOK);
        Abort();
    }
}

void TF_Titulo_Pagar_Detalhe::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject*)
{
    if (!Q_TituloPagarAnexos->Active() || Q_TituloPagarAnexos->IsEmpty())
        return;
    // The bytes are fetched only now, for the clicked row alone, by its key. The name is read in
    // the same query, so name and content come from the same stored row.
    ConsultaTitulo a("SELECT NOME_ARQUIVO, ARQUIVO FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS"
                     " WHERE ID_TITULO_PAGAR_ANEXOS = :ID /*PRG #4044*/",
                     {{S("ID"), Q_TituloPagarAnexos->FieldByName(S("ID_TITULO_PAGAR_ANEXOS"))->Value()}});
    // The row may be in the list but no longer in the table, for example when another user has
    // deleted it; the click then does nothing.
    if (a.Vazia())
        return;
    AbreOuSalvaAnexo(a.Query().FieldByName(S("NOME_ARQUIVO"))->AsString(), a.Query().FieldByName(S("ARQUIVO"))->AsBytes());
}

// The occurrences page of the payable-title editor: its query with the
// update statements, the add and delete buttons with their permission rules,
// the order in which title-changing occurrences may go, and the observation
// viewer. A title-changing type changes the title in the database when the
// row is stored or deleted, so the title is read again after each.
//
// Decisions kept here:
// - Title-changing occurrences go newest first by creation time and, for
//   rows created in the same instant, by key: the database's trigger keeps
//   the same order, so neither can restore a value out of turn.
// - The viewer leaves the occurrence query as it was: occurrences are never
//   changed from this editor.
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "framework/U_Rotinas_Banco.h"
#include "framework/ConsultaTitulo.h"
#include "payables/ocorrencias/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"


namespace {

// The literals are UTF-8, so accented captions such as "Descrição" must be decoded as such.
QString S(const char* t) { return QString::fromUtf8(t); }

// Null, empty and blanks-only all count as empty; a "0" does not.
bool vazio(TField* f) { return f->IsNull() || f->AsString().trimmed().isEmpty(); }

}  // namespace

// Builds the whole page in code: button bar, query with its update statements and event hooks,
// grid, popup menu and the entry form. It has to run before abreOcorrencias and the click
// handlers, which use these objects without testing that they exist.
void TF_Titulo_Pagar_Detalhe::montaOcorrencias()
{
    auto* barra = new TPanel(TabSheet5, S("PanelOcorrencia"));
    barra->SetAlign(TAlign::alTop);
    barra->SetHeight(30);
    barra->SetBevelOuter(TBevelCut::bvNone);
    b_add_ocorrencia = new TSpeedButton(barra, S("b_add_ocorrencia"));
    b_add_ocorrencia->SetCaption(S("&Adiciona"));
    b_add_ocorrencia->SetHint(S("Adiciona uma ocorrência"));
    b_add_ocorrencia->SetBounds(8, 4, 90, 22);
    b_add_ocorrencia->OnClick = [this](QObject* s) { b_add_ocorrenciaClick(s); };
    b_del_ocorrencia = new TSpeedButton(barra, S("b_del_ocorrencia"));
    b_del_ocorrencia->SetCaption(S("&Exclui"));
    b_del_ocorrencia->SetHint(S("Exclui a ocorrência"));
    b_del_ocorrencia->SetBounds(104, 4, 90, 22);
    b_del_ocorrencia->OnClick = [this](QObject* s) { b_del_ocorrenciaClick(s); };

    Q_HistoricoOcorrencia = new TQuery(this);
    Q_HistoricoOcorrencia->SetName(S("Q_HistoricoOcorrencia"));
    Q_HistoricoOcorrencia->SetDatabaseName(S("Data_Base"));
    // The joined columns serve the rules further down. The LEFT JOIN keeps occurrences that have
    // no logistics record, and b_del_ocorrenciaClick reads a null ID_OCORRENCIA_LOGISTICA as "not
    // from logistics". Rows come oldest first by creation time and then key, the same pair that
    // Q_HistoricoOcorrenciaBeforeDelete compares.
    Q_HistoricoOcorrencia->SQL().SetLines(
        {S("SELECT H.ID_HISTORICO_OCORRENCIA, H.ID_OCORRENCIA_PAGAR, H.SEQUENCIAL_TITULO_PAGAR, H.DATA, H.USUARIO,"),
         S("       H.COMPLEMENTO, H.OBSERVACAO, H.DATA_CRIACAO, H.SEQUENCIAL_NOTA_ENTRADA, H.ORIGEM,"),
         S("       O.DESCRICAO AS DESCRICAO_OCORRENCIA, O.CAMPO_MODIFICACAO, O.ID_OCORRENCIA_PAGAR AS ID_TIPO_OCORRENCIA,"),
         S("       SUBSTR(H.OBSERVACAO, 1, 250) AS OBSERVACAO_MOSTRAR, L.ID_OCORRENCIA_LOGISTICA"),
         S("  FROM ZORVA_FIN.HISTORICO_OCORRENCIA H"),
         S("  JOIN ZORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR"),
         S("  LEFT JOIN ZORVA_FIN.OCORRENCIA_LOGISTICA L ON L.ID_HISTORICO_OCORRENCIA = H.ID_HISTORICO_OCORRENCIA"),
         S(" WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR /*PRG #4044*/"),
         S(" ORDER BY H.DATA_CRIACAO, H.SEQUENCIAL_TITULO_PAGAR, H.ID_HISTORICO_OCORRENCIA")});
    Upd_HistoricoOcorrencia = new TUpdateSQL(this);
    // Only columns of HISTORICO_OCORRENCIA are written, not the joined ones.
    // SEQUENCIAL_NOTA_ENTRADA and ORIGEM are left out, so this statement does not give a row the
    // marks by which the delete check recognises a generated occurrence.
    Upd_HistoricoOcorrencia->InsertSQL.Add(
        S("INSERT INTO ZORVA_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
          " DATA, USUARIO, COMPLEMENTO, OBSERVACAO, DATA_CRIACAO) VALUES (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR,"
          " :SEQUENCIAL_TITULO_PAGAR, :DATA, :USUARIO, :COMPLEMENTO, :OBSERVACAO, :DATA_CRIACAO) /*PRG #4044*/"));
    // DATA_CRIACAO is not updated, so changing a row through this statement does not move it in
    // the order that decides which one may be deleted first.
    Upd_HistoricoOcorrencia->ModifySQL.Add(
        S("UPDATE ZORVA_FIN.HISTORICO_OCORRENCIA SET ID_OCORRENCIA_PAGAR = :ID_OCORRENCIA_PAGAR,"
          " SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR, DATA = :DATA, USUARIO = :USUARIO, COMPLEMENTO = :COMPLEMENTO,"
          " OBSERVACAO = :OBSERVACAO WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA /*PRG #4044*/"));
    Upd_HistoricoOcorrencia->DeleteSQL.Add(
        S("DELETE FROM ZORVA_FIN.HISTORICO_OCORRENCIA WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA /*PRG #4044*/"));
    Q_HistoricoOcorrencia->SetUpdateObject(Upd_HistoricoOcorrencia);
    Q_HistoricoOcorrencia->SetCachedUpdates(true);
    // The checks hang on the dataset's events and not on the buttons, so they apply to a post or
    // delete whichever control starts it.
    Q_HistoricoOcorrencia->AfterInsert = [this](TDataSet* d) { Q_HistoricoOcorrenciaAfterInsert(d); };
    Q_HistoricoOcorrencia->BeforePost = [this](TDataSet* d) { Q_HistoricoOcorrenciaBeforePost(d); };
    Q_HistoricoOcorrencia->BeforeDelete = [this](TDataSet* d) { Q_HistoricoOcorrenciaBeforeDelete(d); };
    DS_HistoricoOcorrencia = new TDataSource(this, Q_HistoricoOcorrencia);

    DBGrid4 = new TDBGrid(TabSheet5, S("DBGrid4"));
    DBGrid4->SetAlign(TAlign::alClient);
    // Rows are not typed into the grid; additions and deletions go through the click handlers,
    // which hold the permission checks and read the title again.
    DBGrid4->SetReadOnly(true);
    DBGrid4->SetRowSelect(true);
    DBGrid4->SetDataSource(DS_HistoricoOcorrencia);
    // The order of the entries matters: DBGrid4CellClick compares with column index 4, which
    // counted from 0 is "Descrição". Moving a column or putting one before it changes which cell
    // opens the viewer.
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {{"ID_HISTORICO_OCORRENCIA", "Id", 60},      {"DATA", "Data", 80},
                   {"USUARIO", "Usuário", 90},                 {"ID_OCORRENCIA_PAGAR", "Ocorrência", 84},
                   {"DESCRICAO_OCORRENCIA", "Descrição", 180}, {"COMPLEMENTO", "Complemento", 120},
                   {"OBSERVACAO_MOSTRAR", "Observação", 260}};
    for (const auto& c : colunas)
        DBGrid4->AddColumn(S(c.campo), S(c.titulo), c.largura);
    DBGrid4->OnCellClick = [this](QObject* s, TGridColumn* c) { DBGrid4CellClick(s, c); };
    PopupOcorrencia = new TPopupMenu(this, S("PopupOcorrencia"));
    // A menu item and its shortcut do not pass through the button, so the button's enabled state
    // is tested here; otherwise Insert would work while the button is off. "Exclui" below does the
    // same for Ctrl+Delete.
    Adiciona2 = PopupOcorrencia->Add(S("Adiciona2"), S("Adiciona"), QKeySequence(Qt::Key_Insert), [this](QObject* s) {
        if (b_add_ocorrencia->Enabled())
            b_add_ocorrenciaClick(s);
    });
    Exclui2 = PopupOcorrencia->Add(S("Exclui2"), S("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this](QObject* s) {
        if (b_del_ocorrencia->Enabled())
            b_del_ocorrenciaClick(s);
    });
    DBGrid4->SetPopupMenu(PopupOcorrencia);

    // One form serves the whole life of the editor: both click handlers bind it with Liga before
    // use, and Q_HistoricoOcorrenciaBeforePost moves the focus among its edits.
    F_Titulo_Pagar_Detalhe_Ocorrencia = CreateForm<TF_Titulo_Pagar_Detalhe_Ocorrencia>(this);
}

// Loads the occurrences of the title now in MainTable. Closing comes first, so with no active
// title the list is left closed and does not go on showing the previous title's rows.
void TF_Titulo_Pagar_Detalhe::abreOcorrencias()
{
    Q_HistoricoOcorrencia->Close();
    if (!MainTable || !MainTable->Active())
        return;
    // The parameter takes the title's key as it is at this moment; it does not follow MainTable,
    // so this method must be called again when the title changes.
    Q_HistoricoOcorrencia->ParamByName(S("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(MainTable->FieldByName(S("SEQUENCIAL_TITULO_PAGAR"))->Value());
    Q_HistoricoOcorrencia->Open();
}

void TF_Titulo_Pagar_Detalhe::b_add_ocorrenciaClick(QObject*)
{
    const TDataSetState estado = MainTable->State();
    // A title being inserted is saved whatever its fields hold; one being edited is saved here
    // only while DATA_BAIXA is empty. The save comes before the occurrence because the occurrence
    // carries the title's key and may change the title in the database.
    if ((estado == TDataSetState::Edit && vazio(MainTable->FieldByName(S("DATA_BAIXA")))) || estado == TDataSetState::Insert)
        Gravar(MainTable);
    F_Titulo_Pagar_Detalhe_Ocorrencia->Liga(Q_HistoricoOcorrencia, MainTable);
    F_Titulo_Pagar_Detalhe_Ocorrencia->NovoRegistro(Q_HistoricoOcorrencia);
    // The stored occurrence may have changed the title, so the copy in memory is read again, put
    // back into edit when there is a row, and the list reloaded.
    RecarregaTitulo();
    if (MainTable->Active() && !MainTable->IsEmpty())
        MainTable->Edit();
    abreOcorrencias();
}

// Deletes the current occurrence after three refusals in turn: the user's general right, the right
// on this type, and occurrences that belong to logistics. Each shows its message and aborts, so
// the deletion below is not reached. Q_HistoricoOcorrenciaBeforeDelete adds the checks on
// generated rows and on order.
void TF_Titulo_Pagar_Detalhe::b_del_ocorrenciaClick(QObject*)
{
    if (!Q_HistoricoOcorrencia->Active() || Q_HistoricoOcorrencia->IsEmpty())
        return;
    const QString usuario = UsuarioAtual().trimmed();
    ConsultaTitulo funcionario("SELECT F.PERMITE_EXCLUIR_OCORRENCIA FROM ZORVA_RH.FUNCIONARIO F"
                               " WHERE F.USERNAME = :USUARIO /*PRG #4044*/",
                               {{S("USUARIO"), Variant(usuario)}});
    // Refused unless the employee record says exactly "1": a user with no record, a null and "0"
    // all end here.
    if (funcionario.Vazia() || VarToStr(funcionario.Valor()).trimmed() != u"1") {
        MessageDlg(S("Usuário não possui permissão para excluir a Ocorrência !"), TMsgDlgType::Information, mbOK);
        Abort();
    }
    const std::optional<TipoOcorrenciaLido> tipo = LeTipoOcorrencia(Q_HistoricoOcorrencia->FieldByName(S("ID_OCORRENCIA_PAGAR"))->Value());
    // A type that could not be read does not block the deletion; only one read and marked as not
    // permitted does.
    if (tipo && !tipo->Permitido) {
        MessageDlg(S("Operação não permitida! Usuário: \"") + UsuarioAtual() +
                       S("\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!"),
                   TMsgDlgType::Error, mbOK);
        Abort();
    }
    // Pending title edits are stored before the deletion, since RecarregaTitulo reads the title
    // from the database afterwards.
    if (MainTable->State() == TDataSetState::Edit && vazio(MainTable->FieldByName(S("DATA_BAIXA"))))
        Gravar(MainTable);
    TField* logistica = Q_HistoricoOcorrencia->FieldByName(S("ID_OCORRENCIA_LOGISTICA"));
    // Null or 0 means there is no logistics occurrence behind the row; a positive id names the one
    // to delete from its own screen.
    if (!logistica->IsNull() && logistica->AsFloat() > 0) {
        MessageDlg(S("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (") + logistica->AsString() +
                       S("). Por favor, efetue a exclusão pela tela de Ocorrência de Logística."),
                   TMsgDlgType::Information, mbOK);
        Abort();
    }
    F_Titulo_Pagar_Detalhe_Ocorrencia->Liga(Q_HistoricoOcorrencia, MainTable);
    F_Titulo_Pagar_Detalhe_Ocorrencia->ExcluiRegistro(Q_HistoricoOcorrencia);
    RecarregaTitulo();
    if (MainTable->Active() && !MainTable->IsEmpty())
        MainTable->Edit();
}

// Fills the new row's key, title, user and dates before the user types anything.
void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaAfterInsert(TDataSet* d)
{
    // One reading of the server's clock feeds both dates, so they cannot fall on different days
    // around midnight, and workstation clocks do not affect the creation order.
    const QDateTime agora = DataServidor();
    d->FieldByName(S("ID_HISTORICO_OCORRENCIA"))->SetAsInteger(qint64(ProximoSequencial(S("zorva_fin.sq_historico_ocorrencia"))));
    d->FieldByName(S("SEQUENCIAL_TITULO_PAGAR"))->SetValue(MainTable->FieldByName(S("SEQUENCIAL_TITULO_PAGAR"))->Value());
    d->FieldByName(S("USUARIO"))->SetAsString(UsuarioAtual());
    // An invalid QTime with a valid date means midnight: created at 14:35, the row gets DATA at
    // 00:00 of that day, while DATA_CRIACAO keeps 14:35.
    d->FieldByName(S("DATA"))->SetAsDateTime(QDateTime(agora.date(), QTime()));
    d->FieldByName(S("DATA_CRIACAO"))->SetAsDateTime(agora);
}

// Last check before the row is stored: the user's right on the chosen type, then the complement.
// Abort stops the post, so the row stays open for correction, with the focus on the field to
// change.
void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforePost(TDataSet* d)
{
    TF_Titulo_Pagar_Detalhe_Ocorrencia* f = F_Titulo_Pagar_Detalhe_Ocorrencia;
    auto focaTipo = [f] {
        if (f->DBEdit1->CanFocus())
            f->DBEdit1->SetFocus();
    };
    const std::optional<TipoOcorrenciaLido> tipo = LeTipoOcorrencia(d->FieldByName(S("ID_OCORRENCIA_PAGAR"))->Value());
    if (tipo && !tipo->Permitido) {
        MessageDlg(MensagemSemPermissaoTipo(UsuarioAtual(), tipo->Tipo.Descricao), TMsgDlgType::Error, mbOK);
        focaTipo();
        Abort();
    }
    const QString complemento = d->FieldByName(S("COMPLEMENTO"))->AsString();
    // When the type was not found an empty type is passed, which leaves only the test for an empty
    // complement; the number and date tests need "N" or "D".
    if (const std::optional<QString> recusa = RecusaComplemento(tipo ? tipo->Tipo.TipoComplemento : QString(), complemento)) {
        MessageDlg(*recusa, TMsgDlgType::Warning, mbOK);
        // An empty complement sends the user back to the type, whose choice fills or unlocks the
        // complement. A wrong value, such as letters for a number, sends the user to the
        // complement itself if it can take the focus.
        if (complemento.trimmed().isEmpty() || !f->KelvorMaskEdit1->CanFocus())
            focaTipo();
        else
            f->KelvorMaskEdit1->SetFocus();
        Abort();
    }
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforeDelete(TDataSet* d)
{
    // All three marks are needed: an entry note, origin "A" and an observation starting with
    // "(CVF)". A row with origin "A" and another observation goes on to the order check.
    if (!vazio(d->FieldByName(S("SEQUENCIAL_NOTA_ENTRADA"))) && d->FieldByName(S("ORIGEM"))->AsString() == u"A" &&
        d->FieldByName(S("OBSERVACAO"))->AsString().left(5) == u"(CVF)") {
        MessageDlg(S("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento em dias Fixo."
                     " Por favor verifique."),
                   TMsgDlgType::Error, mbOK);
        Abort();
    }
    const Variant id = d->FieldByName(S("ID_HISTORICO_OCORRENCIA"))->Value();
    // Counts title-changing occurrences of the same title that come after this one. The join on EO
    // yields no rows when this occurrence's own type does not change the title, so the count is 0
    // and it may go in any order. Dates are compared first, then keys: with 10 and 11 both created
    // at 09:00, deleting 10 counts one and is refused, deleting 11 counts none. COALESCE ranks a
    // missing date as oldest; a plain null would make the comparison unknown and drop the row from
    // the count.
    ConsultaTitulo posterior(
        "SELECT COUNT(*) FROM ZORVA_FIN.HISTORICO_OCORRENCIA H"
        "  JOIN ZORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR"
        "  JOIN ZORVA_FIN.HISTORICO_OCORRENCIA E ON E.ID_HISTORICO_OCORRENCIA = :ID"
        "  JOIN ZORVA_FIN.OCORRENCIA_PAGAR EO ON EO.ID_OCORRENCIA_PAGAR = E.ID_OCORRENCIA_PAGAR AND EO.ATUALIZA_TITULO = 1"
        " WHERE H.SEQUENCIAL_TITULO_PAGAR = E.SEQUENCIAL_TITULO_PAGAR AND O.ATUALIZA_TITULO = 1"
        "   AND H.ID_HISTORICO_OCORRENCIA <> E.ID_HISTORICO_OCORRENCIA"
        "   AND (COALESCE(H.DATA_CRIACAO, '-infinity'), H.ID_HISTORICO_OCORRENCIA)"
        "       > (COALESCE(E.DATA_CRIACAO, '-infinity'), E.ID_HISTORICO_OCORRENCIA) /*PRG #4044*/",
        {{S("ID"), id}});
    if (VarToInt(posterior.Valor()) > 0) {
        MessageDlg(S("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser"
                     " excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser"
                     " excluída."),
                   TMsgDlgType::Error, mbOK);
        Abort();
    }
}

void TF_Titulo_Pagar_Detalhe::DBGrid4CellClick(QObject*, TGridColumn* Column)
{
    // Only a click on the fifth column goes on; the count is tested first so that index 4 exists.
    if (!Column || DBGrid4->ColumnCount() < 5 || Column != DBGrid4->Columns(4))
        return;
    if (!Q_HistoricoOcorrencia->Active() || Q_HistoricoOcorrencia->IsEmpty())
        return;
    const QString texto = Q_HistoricoOcorrencia->FieldByName(S("OBSERVACAO_MOSTRAR"))->AsString();
    // An occurrence without an observation opens no empty window.
    if (texto.isEmpty())
        return;
    auto* viewer = CreateForm<TF_Titulo_Pagar_Ocorrencia>(this);
    // Frees the viewer on leaving the block, also when SetText or ShowModal raises.
    struct Libera {
        TF_Titulo_Pagar_Ocorrencia* f;
        ~Libera() { f->Free(); }
    } libera{viewer};
    viewer->mObservacao->SetText(texto);
    viewer->ShowModal();
}

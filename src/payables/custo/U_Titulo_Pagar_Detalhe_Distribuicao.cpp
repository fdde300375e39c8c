// The detail editor's cost-split page ("Distribuição Financeira"): its rows
// and totals, the add, change and delete buttons with the permission rule,
// the split-total rule, the split generated from an incoming invoice, the
// apportionment table, and the checks before a row is stored or deleted.
//
// Decisions kept here:
// - The host's routines that write a split (from the invoice, from an
//   apportionment table) run in the caller's unit of work and commit nothing
//   of their own: inside the save that stored the title (after its apply, so
//   they read the stored value), else in a unit of work of their own, a
//   savepoint inside the host's. The title's value is never written behind
//   the title's own checks.
// - The minimum due term of a row is counted on the title's own dates, by
//   the title's minimum-term routine for the row's commitment.
#include "framework/C_PesquisaGlobal5.h"
#include "framework/ConsultaTitulo.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/custo/RegrasCusto.h"
#include "payables/custo/U_GerarParcelasContasPagar.h"
#include "payables/custo/U_Titulo_Pagar_Detalhe_Custo.h"
#include "framework/ControlesCadastro.h"
#include "platform/app/Application.h"
#include "platform/app/FormatFloat.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

namespace {

// Field access by a plain literal name. Columns that may be missing from the row go through
// FindField instead, as MASCARA does further down.
TField* campo(TDataSet* d, const char* nome) { return d->FieldByName(QString::fromLatin1(nome)); }

// Reads a setting as a date. A null or blank setting becomes an invalid QDate instead of being
// converted, so the rules that receive it must allow for "no date configured".
QDate dataConfiguracao(const char* nome)
{
    const Variant v = ValorConfiguracao(QString::fromLatin1(nome));
    return VarIsNull(v) || VarToStr(v).trimmed().isEmpty() ? QDate() : VarToDateTime(v).date();
}

// Shows the message and then leaves by Abort's exception. Callers rely on this: no code after a
// recusa call runs, so the checks below need no return or else.
void recusa(const QString& mensagem, TMsgDlgType tipo = TMsgDlgType::Warning)
{
    MessageDlg(mensagem, tipo, mbOK);
    Abort();
}

// The commitment is an inner join, so a line whose commitment has no master row is not listed.
// Cost object and history are left joins because both may be empty. COALESCE matters because
// concatenating a null would blank the whole text: code 12 without a description still shows as
// "(12)".
constexpr SqlText kSqlCusto(
    "SELECT /*PRG #4044*/ C.ID_CUSTO_TITULO_PAGAR, C.SEQUENCIAL_TITULO_PAGAR, C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO, C.VALOR,"
    " C.OBSERVACAO, C.ID_HISTORICO, C.ORIGEM,"
    " CAST(CASE WHEN C.CODIGO_OBJETO_CUSTO IS NULL THEN NULL"
    "      ELSE '(' || trim(C.CODIGO_OBJETO_CUSTO::text) || ') ' || trim(COALESCE(O.DESCRICAO, '')) END AS VARCHAR(120)) AS DESCRICAO_OBJETO_CUSTO,"
    " CAST('(' || trim(C.CODIGO_EMPENHO::text) || ') ' || trim(COALESCE(E.DESCRICAO, '')) AS VARCHAR(120)) AS DESCRICAO_EMPENHO,"
    " H.CODIGO_HISTORICO, CAST(H.DESCRICAO AS VARCHAR(200)) AS DESCRICAO_HISTORICO"
    "  FROM ZORVA_FIN.CUSTO_TITULO_PAGAR C"
    "  JOIN ZORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO"
    "  LEFT JOIN ZORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO"
    "  LEFT JOIN ZORVA_FIS.HISTORICO H ON H.ID_HISTORICO = C.ID_HISTORICO"
    " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"
    " ORDER BY C.CODIGO_OBJETO_CUSTO, C.ID_CUSTO_TITULO_PAGAR");

// Shared by the three places that apply the invoice lock: storing a row, deleting a row and
// applying an apportionment table. It is a narrow string, so each use converts it with fromUtf8.
const char* const kTravaNota =
    "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, é necessário "
    "ajustar a Distribuição Financeira da Nota!";

}  // namespace

// Builds the page in one pass: totals, apportionment box, buttons, the two queries with their
// events, the grid and finally the helper forms. The handlers wired here can run before the line
// form exists, which is why Q_Total_CustoAfterOpen tests for it.
void TF_Titulo_Pagar_Detalhe::montaDistribuicao()
{
    // The totals across the top; the apportionment table beside them (shown
    // by the chart's lock for the unified chart only).
    PanelTotais = new TPanel(TabSheet2, QStringLiteral("PanelTotais"));
    PanelTotais->SetAlign(TAlign::alTop);
    PanelTotais->SetHeight(50);
    PanelTotais->SetBevelOuter(TBevelCut::bvNone);
    Label34 = Rotulo(PanelTotais, QStringLiteral("Label34"), QStringLiteral("Valor Título"), 8, 6, 120);
    L_Valor_Titulo = Rotulo(PanelTotais, QStringLiteral("L_Valor_Titulo"), QString(), 8, 24, 120);
    Label35 = Rotulo(PanelTotais, QStringLiteral("Label35"), QStringLiteral("Distribuído"), 136, 6, 120);
    L_Distribuido = Rotulo(PanelTotais, QStringLiteral("L_Distribuido"), QString(), 136, 24, 120);
    Label36 = Rotulo(PanelTotais, QStringLiteral("Label36"), QStringLiteral("A Distribuir"), 264, 6, 120);
    L_A_Distribuir = Rotulo(PanelTotais, QStringLiteral("L_A_Distribuir"), QString(), 264, 24, 120);
    for (TLabel* l : {L_Valor_Titulo, L_Distribuido, L_A_Distribuir})
        l->SetFontBold(true);
    Panel12 = new TPanel(PanelTotais, QStringLiteral("Panel12"));
    Panel12->SetBounds(400, 0, 490, 50);
    Panel12->SetBevelOuter(TBevelCut::bvNone);
    // Both names point at one panel, so whatever shows or hides PanelTabela also acts on Panel12
    // and takes the table number, its search and the apply button along.
    PanelTabela = Panel12;
    Rotulo(PanelTabela, QStringLiteral("Label40"), QStringLiteral("Tabela"), 4, 6, 120);
    Edit2 = new TEdit(PanelTabela, QStringLiteral("Edit2"));
    Edit2->SetBounds(4, 22, 70, 22);
    for (TLabel* l : {L_Valor_Titulo, L_Distribuido, L_A_Distribuir})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SpeedButton4 = Botao(PanelTabela, QStringLiteral("SpeedButton4"), QStringLiteral("..."), 76, 22, 24, 22,
                         [this](QObject* s) { SpeedButton4Click(s); });
    SpeedButton4->SetHint(QStringLiteral("Pesquisa a tabela de rateio (F3)"));
    Label44 = Rotulo(PanelTabela, QStringLiteral("Label44"), QString(), 106, 25, 250);
    SpeedButton5 = Botao(PanelTabela, QStringLiteral("SpeedButton5"), QStringLiteral("Aplicar"), 362, 22, 80, 22,
                         [this](QObject* s) { SpeedButton5Click(s); });
    SpeedButton5->SetHint(QStringLiteral("Inclui a distribuição pela tabela de rateio"));
    Edit2->OnExit = [this](QObject* s) { Edit2Exit(s); };
    Edit2->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3) {
            // Zeroing the key marks F3 as handled, so the edit does not process it again after the
            // search has opened.
            Key = 0;
            SpeedButton4->Click();
        }
    };

    auto* barra = new TPanel(TabSheet2, QStringLiteral("Panel13"));
    barra->SetAlign(TAlign::alBottom);
    barra->SetHeight(30);
    barra->SetBevelOuter(TBevelCut::bvNone);
    b_adiciona = Botao(barra, QStringLiteral("b_adiciona"), QStringLiteral("A&diciona"), 8, 4, 90, 22, [this](QObject* s) { b_adicionaClick(s); });
    b_modifica = Botao(barra, QStringLiteral("b_modifica"), QStringLiteral("M&odifica"), 104, 4, 90, 22, [this](QObject* s) { b_modificaClick(s); });
    b_exclui = Botao(barra, QStringLiteral("b_exclui"), QStringLiteral("E&xclui"), 200, 4, 90, 22, [this](QObject* s) { b_excluiClick(s); });
    b_adiciona->SetHint(QStringLiteral("Adiciona uma linha da distribuição"));
    b_modifica->SetHint(QStringLiteral("Modifica a linha da distribuição"));
    b_exclui->SetHint(QStringLiteral("Exclui a linha da distribuição"));
    // The menu items click the buttons instead of repeating their logic, so both routes pass
    // through the same permission check.
    Adiciona1->OnClick = [this](QObject*) { b_adiciona->Click(); };
    Modifica1->OnClick = [this](QObject*) { b_modifica->Click(); };
    Exclui1->OnClick = [this](QObject*) { b_exclui->Click(); };

    Q_Custo_Titulo_Pagar = new TQuery(this);
    Q_Custo_Titulo_Pagar->SetName(QStringLiteral("Q_Custo_Titulo_Pagar"));
    Q_Custo_Titulo_Pagar->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Custo_Titulo_Pagar->SQL().SetText(kSqlCusto.str());
    // Edits to a line stay in the dataset until they are applied. The three statements of
    // Upd_Custo_Titulo_Pagar then write them, since a query with joins cannot be updated directly.
    Q_Custo_Titulo_Pagar->SetCachedUpdates(true);
    Upd_Custo_Titulo_Pagar = new TUpdateSQL(this);
    Upd_Custo_Titulo_Pagar->setObjectName(QStringLiteral("Upd_Custo_Titulo_Pagar"));
    // Only the split table's own columns are written. ORIGEM is read by the query but left out
    // here and in the update, so editing a line does not alter it. An empty amount is stored as 0.
    Upd_Custo_Titulo_Pagar->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIN.CUSTO_TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR,"
        " ID_CUSTO_TITULO_PAGAR, OBSERVACAO, ID_HISTORICO) /*PRG #4044*/"
        " VALUES (:SEQUENCIAL_TITULO_PAGAR, :CODIGO_OBJETO_CUSTO, :CODIGO_EMPENHO, COALESCE(:VALOR, 0),"
        " :ID_CUSTO_TITULO_PAGAR, :OBSERVACAO, :ID_HISTORICO)"));
    // The row is found by the key as it was read (OLD_), while the other values come from the
    // edited row.
    Upd_Custo_Titulo_Pagar->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.CUSTO_TITULO_PAGAR SET SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,"
        " CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO = :CODIGO_EMPENHO, VALOR = COALESCE(:VALOR, 0),"
        " OBSERVACAO = :OBSERVACAO, ID_HISTORICO = :ID_HISTORICO /*PRG #4044*/"
        " WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR"));
    Upd_Custo_Titulo_Pagar->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR /*PRG #4044*/"));
    Q_Custo_Titulo_Pagar->SetUpdateObject(Upd_Custo_Titulo_Pagar);
    Q_Custo_Titulo_Pagar->AfterOpen = [this](TDataSet*) {
        Q_Custo_Titulo_Pagar->FieldAttributes(QStringLiteral("VALOR")).DisplayFormat = QStringLiteral("##,###,##0.00");
    };
    // These events carry the page's rules. Insert fills the key and the suggested amount,
    // BeforePost and BeforeDelete can refuse, AfterPost marks the invoice split as due, and
    // AfterScroll refreshes the totals. Any code that edits this dataset, the line form included,
    // triggers them.
    Q_Custo_Titulo_Pagar->AfterInsert = [this](TDataSet* d) { Q_Custo_Titulo_PagarAfterInsert(d); };
    Q_Custo_Titulo_Pagar->AfterPost = [this](TDataSet* d) { Q_Custo_Titulo_PagarAfterPost(d); };
    Q_Custo_Titulo_Pagar->AfterScroll = [this](TDataSet* d) { Q_Custo_Titulo_PagarAfterScroll(d); };
    Q_Custo_Titulo_Pagar->BeforePost = [this](TDataSet* d) { Q_Custo_Titulo_PagarBeforePost(d); };
    Q_Custo_Titulo_Pagar->BeforeDelete = [this](TDataSet* d) { Q_Custo_Titulo_PagarBeforeDelete(d); };
    DSQ_Custo_Titulo_Pagar = new TDataSource(this, Q_Custo_Titulo_Pagar);

    Q_Total_Custo = new TQuery(this);
    Q_Total_Custo->SetName(QStringLiteral("Q_Total_Custo"));
    Q_Total_Custo->SetDatabaseName(QStringLiteral("Data_Base"));
    // Works on stored values, not on a title value still being typed. Lines of 600 and 150 on a
    // title of 1,000 give 750 distributed and 250 left. Because of the join and the GROUP BY, a
    // title without lines returns no row at all instead of zeros, so each reader must treat an
    // empty result as "the whole value is left".
    Q_Total_Custo->SQL().SetText(QStringLiteral(
        "SELECT /*PRG #4044*/ SUM(C.VALOR) AS VALOR_DISTRIBUIDO, T.VALOR - SUM(C.VALOR) AS A_DISTRIBUIR"
        "  FROM ZORVA_FIN.CUSTO_TITULO_PAGAR C"
        "  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR"
        " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"
        " GROUP BY T.VALOR"));
    Q_Total_Custo->AfterOpen = [this](TDataSet* d) { Q_Total_CustoAfterOpen(d); };
    DSQ_Total_Custo = new TDataSource(this, Q_Total_Custo);

    DBGrid2 = new TDBGrid(TabSheet2, QStringLiteral("DBGrid2"));
    DBGrid2->SetAlign(TAlign::alClient);
    DBGrid2->SetReadOnly(true);
    DBGrid2->SetDataSource(DSQ_Custo_Titulo_Pagar);
    DBGrid2->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 110);
    DBGrid2->AddColumn(QStringLiteral("DESCRICAO_OBJETO_CUSTO"), QStringLiteral("Objeto Custo"), 340);
    DBGrid2->AddColumn(QStringLiteral("DESCRICAO_EMPENHO"), QStringLiteral("Empenho"), 380);
    // A double-click reaches the handler without passing through the button, so b_modificaClick
    // tests the button's enabled state itself.
    DBGrid2->OnDblClick = [this](QObject* s) { b_modificaClick(s); };
    DBGrid2->SetPopupMenu(PopupMenu2);

    CreateForm<TF_Titulo_Pagar_Detalhe_Custo>(this, this);
    CreateForm<TF_GerarParcelasContasPagar>(this, this);
    GeraParcelas = [this] { return F_GerarParcelasContasPagar->Gera(); };
    // Lets the editor's save write a pending invoice split through EscreveCustoPendente without
    // knowing this page's routine. Until it is assigned, that method does nothing.
    GravaCustoPendente = [this] { gravaCustoDaNota(); };
    // Leaving the title's value regenerates an invoice title's split; the
    // value's own exit rule, where it has one, ends with the same call.
    if (!DBEdit7->OnExit)
        DBEdit7->OnExit = [this](QObject*) { GeraCustoTituloPagarAgora(); };
}

// A closed query counts as no lines, so this can be called before the page has been opened.
int TF_Titulo_Pagar_Detalhe::LinhasCustoTituloPagar()
{
    return Q_Custo_Titulo_Pagar->Active() ? Q_Custo_Titulo_Pagar->RecordCount() : 0;
}

// Meant for the title's save: it writes the split only if one was marked as due, and is harmless
// to call otherwise.
void TF_Titulo_Pagar_Detalhe::EscreveCustoPendente()
{
    if (custoPendente_ && GravaCustoPendente)
        GravaCustoPendente();
}

// Reloads the lines and then the totals. Without a title the key is bound as null, and since a
// comparison with null matches nothing, the grid comes up empty instead of showing the previous
// title's lines.
void TF_Titulo_Pagar_Detalhe::AbreCusto()
{
    Q_Custo_Titulo_Pagar->Close();
    Q_Custo_Titulo_Pagar->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(MainTable ? campo(MainTable, "SEQUENCIAL_TITULO_PAGAR")->Value() : Variant());
    Q_Custo_Titulo_Pagar->Open();
    AbreTotalCusto();
}

// Kept apart from AbreCusto so that the totals can be refreshed while a line is being inserted or
// scrolled to, without closing the query that holds it.
void TF_Titulo_Pagar_Detalhe::AbreTotalCusto()
{
    Q_Total_Custo->Close();
    Q_Total_Custo->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(MainTable ? campo(MainTable, "SEQUENCIAL_TITULO_PAGAR")->Value() : Variant());
    Q_Total_Custo->Open();
}

void TF_Titulo_Pagar_Detalhe::Q_Total_CustoAfterOpen(TDataSet*)
{
    // The display mask comes from the title row when it has one. FindField is used because the
    // column may be absent, and a blank mask falls back to two decimals.
    QString mascara = MainTable && MainTable->FindField(QStringLiteral("MASCARA")) ? campo(MainTable, "MASCARA")->AsString() : QString();
    if (mascara.trimmed().isEmpty())
        mascara = QStringLiteral("##,###,##0.00");
    for (const char* n : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
        Q_Total_Custo->FieldAttributes(QString::fromLatin1(n)).DisplayFormat = mascara;
    const Currency valor = MainTable ? campo(MainTable, "VALOR")->AsCurrency() : Currency();
    // No totals row means no lines: "Distribuído" stays blank and "A Distribuir" shows the full
    // title value. A title of 1,000 without lines therefore shows 1,000 left.
    const bool temTotais = !Q_Total_Custo->IsEmpty();
    L_Valor_Titulo->SetCaption(FormatFloat(mascara, valor));
    L_Distribuido->SetCaption(temTotais ? FormatFloat(mascara, campo(Q_Total_Custo, "VALOR_DISTRIBUIDO")->AsCurrency()) : QString());
    L_A_Distribuir->SetCaption(FormatFloat(mascara, temTotais ? campo(Q_Total_Custo, "A_DISTRIBUIR")->AsCurrency() : valor));
    // The line form repeats these captions, so it is refreshed here, at the single point where
    // totals change. It may not have been created yet.
    if (F_Titulo_Pagar_Detalhe_Custo)
        F_Titulo_Pagar_Detalhe_Custo->MostraTotais();
}

// Gathers the user's rights, the approval setting and the title's state, and leaves the decision
// to RegrasCusto::RecusaDistribuicao. Acao is 0 to add, 1 to modify and 2 to delete; applying a
// table also asks as 0. A refusal leaves through recusa, so the result is true whenever the method
// returns, and callers ignore it.
bool TF_Titulo_Pagar_Detalhe::PermissaoDistribuicao(int Acao)
{
    RegrasCusto::PermissaoEntradas e;
    ConsultaTitulo f("SELECT /*PRG #4050*/ PERMITE_EXCLUIR_DISTRIB_FIN, ALTERAR_DISTRIBUICAO FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME = :USUARIO",
                     {{QStringLiteral("USUARIO"), UsuarioAtual().trimmed()}});
    // A user without an employee row is told apart from one whose flags are off. A null flag
    // counts as not granted.
    e.temFuncionario = !f.Vazia();
    e.permiteExcluirDistribFin = !VarIsNull(f.Valor(0)) && VarToInt(f.Valor(0)) == 1;
    e.alterarDistribuicao = !VarIsNull(f.Valor(1)) && VarToInt(f.Valor(1)) == 1;
    // The blank test comes before the conversion, so an empty setting reads as "off" instead of
    // being converted to a number.
    const Variant aprovacao = ValorConfiguracao(QStringLiteral("APROVACAO_PAGAMENTO"));
    e.aprovacaoPagamento = !VarIsNull(aprovacao) && !VarToStr(aprovacao).trimmed().isEmpty() && VarToInt(aprovacao) == 1;
    e.situacaoAprovacao = campo(MainTable, "SITUACAO_APROVACAO")->AsString();
    e.origem = campo(MainTable, "ORIGEM")->AsString();
    if (const auto r = RegrasCusto::RecusaDistribuicao(e, Acao))
        recusa(*r, TMsgDlgType::Information);
    return true;
}

// Works in two presses when the title is only being viewed: the first puts it in edit, the second
// stores it and opens the line form. A title already in edit, or one with a changed value, goes
// straight to the second step.
void TF_Titulo_Pagar_Detalhe::b_adicionaClick(QObject*)
{
    PermissaoDistribuicao(0);
    // Compares the value on screen with the one the row was loaded with; false means the title
    // holds an amount not yet stored.
    const bool valorGravado = MesmoValor(TFieldType::BCD, campo(MainTable, "VALOR")->Value(), campo(MainTable, "VALOR")->OldValue());
    if (!editando() && valorGravado) {
        // The first press only opens the title for change.
        MainTable->Edit();
        desabilita_origem_avulso();
        return;
    }
    // The title is stored before the line is created because the totals query reads the title's
    // stored value. If 1,000 had just been changed to 1,200, the new line would otherwise be
    // offered an amount based on 1,000. The lines are reloaded because the save may itself have
    // written a split.
    Gravar(MainTable);
    AbreCusto();
    // The destructor puts the title back in edit once the line form is done, even when it leaves
    // through Abort. It is declared after the save, so a save that fails does not trigger it.
    struct Depois {
        TF_Titulo_Pagar_Detalhe* f;
        ~Depois()
        {
            if (f->MainTable->Active() && !f->MainTable->IsEmpty() && !f->editando())
                f->MainTable->Edit();
            f->desabilita_origem_avulso();
        }
    } depois{this};
    F_Titulo_Pagar_Detalhe_Custo->NovoRegistro(Q_Custo_Titulo_Pagar);
}

// Unlike adding, this does not need the title in edit. It stores the title first only when the
// title is new or its value has changed, so that the totals seen in the line form match the amount
// on screen.
void TF_Titulo_Pagar_Detalhe::b_modificaClick(QObject*)
{
    PermissaoDistribuicao(1);
    if (!b_modifica->Enabled() || !Q_Custo_Titulo_Pagar->Active() || Q_Custo_Titulo_Pagar->IsEmpty())
        return;
    const bool valorGravado = MesmoValor(TFieldType::BCD, campo(MainTable, "VALOR")->Value(), campo(MainTable, "VALOR")->OldValue());
    if (MainTable->State() == TDataSetState::Insert || !valorGravado) {
        // Reloading the lines loses the current position. The key is taken beforehand so that
        // Locate can return to the line the user chose.
        const QVariant chave = campo(Q_Custo_Titulo_Pagar, "ID_CUSTO_TITULO_PAGAR")->Value();
        Gravar(MainTable);
        AbreCusto();
        Q_Custo_Titulo_Pagar->Locate(QStringLiteral("ID_CUSTO_TITULO_PAGAR"), chave);
    }
    F_Titulo_Pagar_Detalhe_Custo->AlteraRegistro(Q_Custo_Titulo_Pagar);
}

// The permission is checked here, while the invoice lock is applied by the dataset's BeforeDelete.
// Afterwards the user is warned if part of the title is still without a split.
void TF_Titulo_Pagar_Detalhe::b_excluiClick(QObject*)
{
    PermissaoDistribuicao(2);
    if (Q_Custo_Titulo_Pagar->Active() && !Q_Custo_Titulo_Pagar->IsEmpty()) {
        // The line form's delete: the editor keeps the title as its own row.
        TQuery* linhas = Q_Custo_Titulo_Pagar;
        F_Titulo_Pagar_Detalhe_Custo->ExcluiRegistro(linhas);
    }
    // Read again so that the warning uses the sum without the deleted line. With no lines left,
    // the amount reported is the whole title value.
    AbreTotalCusto();
    // The amounts as their fields' plain text.
    const QString falta = (!Q_Total_Custo->IsEmpty() ? campo(Q_Total_Custo, "A_DISTRIBUIR") : campo(MainTable, "VALOR"))
                              ->AsCurrency()
                              .toPlainString(u',');
    // With a totals row, the warning depends on a positive remainder: a title of 1,000 with 700
    // left in lines reports 300 missing, while a split that equals or exceeds the value stays
    // silent. Without a totals row, it depends on the grid being empty too.
    const bool avisa = Q_Total_Custo->IsEmpty() ? Q_Custo_Titulo_Pagar->IsEmpty()
                                                 : campo(Q_Total_Custo, "A_DISTRIBUIR")->AsCurrency() > Currency();
    if (avisa)
        MessageDlg(QStringLiteral("Atenção! Faltam ") + falta + QStringLiteral(" a serem distribuídos na apuração dos custos!!!"),
                   TMsgDlgType::Warning, mbOK);
}

// Refuses a title whose split does not add up to its value, but only when the title's kind makes
// the split mandatory. Zero-value titles are let through, and AtivaOuDesativa turns the check off
// altogether.
void TF_Titulo_Pagar_Detalhe::Verifica_Rateio()
{
    if (!AtivaOuDesativa || !MainTable || !MainTable->Active() || MainTable->IsEmpty())
        return;
    const Currency valor = campo(MainTable, "VALOR")->AsCurrency();
    if (valor.isZero())
        return;
    const Variant obrigatorio = ConsultaTitulo("SELECT OBRIGATORIO_RATEIO_CUSTO_PAGAR FROM ZORVA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :CODIGO",
                                               {{QStringLiteral("CODIGO"), campo(MainTable, "CODIGO_ESPECIE")->AsString()}})
                                    .Valor();
    if (VarIsNull(obrigatorio) || VarToInt(obrigatorio) != 1)
        return;
    // The sum comes from the table, so lines not yet written do not count. No lines gives 0, which
    // is then compared like any other sum.
    const Currency soma = VarToCurrency(ConsultaTitulo("SELECT COALESCE(SUM(VALOR), 0) FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                                                       {{QStringLiteral("CHAVE"), campo(MainTable, "SEQUENCIAL_TITULO_PAGAR")->Value()}})
                                            .Valor());
    if (RegrasCusto::RateioConfere(valor, soma))
        return;
    // The reset and the return to edit must come before recusa, which does not return. Otherwise
    // the title would be left outside edit with the user unable to correct it straight away.
    if (F_GerarParcelasContasPagar)
        F_GerarParcelasContasPagar->v_new_sequencial = 0;
    if (!editando())
        MainTable->Edit();
    recusa(QStringLiteral("O total do rateio custo ( ") + RegrasCusto::TextoRateio(soma) + QStringLiteral(" ) não confere com o \r\nvalor do título ( ") +
               RegrasCusto::TextoRateio(valor) + QStringLiteral(" ) !"),
           TMsgDlgType::Error);
}

// Only answers whether the invoice should generate the split; it changes nothing. The facts
// gathered here are the invoice link, the absence of lines, a changed value, the configured start
// date and the issue date. RegrasCusto::GeraCustoDaNota weighs them.
bool TF_Titulo_Pagar_Detalhe::CustoDaNotaDevido()
{
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty())
        return false;
    const Variant chave = campo(MainTable, "SEQUENCIAL_TITULO_PAGAR")->Value();
    const bool semLinhas = ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                                          {{QStringLiteral("CHAVE"), chave}})
                               .Vazia();
    // The comparison is with the table, not with OldValue. Once the title has been applied both
    // sides are equal and the change can no longer be seen, so the question has to be asked before
    // the save and its answer kept in custoPendente_.
    const Variant gravado = ConsultaTitulo("SELECT VALOR FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                                           {{QStringLiteral("CHAVE"), chave}})
                                .Valor();
    const bool alterado = !MesmoValor(TFieldType::BCD, campo(MainTable, "VALOR")->Value(), gravado);
    return RegrasCusto::GeraCustoDaNota(!campo(MainTable, "SEQUENCIAL_NOTA_ENTRADA")->IsNull(), semLinhas, alterado,
                                        dataConfiguracao("Data_Sistema_Custo_NE"), campo(MainTable, "DATA_EMISSAO")->AsDate());
}

// Marks the split as due without writing it. It never clears the mark, so a later call that finds
// nothing due does not cancel an earlier one.
void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar()
{
    if (CustoDaNotaDevido())
        custoPendente_ = true;
}

// Runs the database routine for the marked split. It neither opens nor commits a transaction, so
// the caller must have one open: the title's save, or GeraCustoTituloPagarAgora when the title is
// not being edited.
void TF_Titulo_Pagar_Detalhe::gravaCustoDaNota()
{
    if (!custoPendente_ || !MainTable)
        return;
    ConsultaTitulo::Executa("SELECT ZORVA_MAT.PKG_NOTA_ENTRADA_CUSTO__GERA_CUSTO_TITULO_PAGAR(CAST(:NOTA AS NUMERIC),"
                            " CAST(:CHAVE AS NUMERIC), CAST(:VENCIMENTO AS DATE))",
                            {{QStringLiteral("NOTA"), campo(MainTable, "SEQUENCIAL_NOTA_ENTRADA")->Value()},
                             {QStringLiteral("CHAVE"), campo(MainTable, "SEQUENCIAL_TITULO_PAGAR")->Value()},
                             {QStringLiteral("VENCIMENTO"), campo(MainTable, "DATA_VENCIMENTO")->AsDate()}});
    // Cleared only after the routine has succeeded; if it raises an error, the mark stays and the
    // split is tried again later. The reload that follows is skipped while line changes are
    // pending, since reopening the query would discard them.
    custoPendente_ = false;
    // The rows the routine wrote, unless a row of the page is being saved now.
    if (!Q_Custo_Titulo_Pagar->UpdatesPending())
        AbreCusto();
}

// The immediate form, used when the user leaves the value field: it decides, writes and reloads in
// one call.
void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagarAgora()
{
    // Moving the focus below makes the value field fire its exit, which calls this method again.
    // The flag turns that inner call into a no-op.
    if (geraCustoEmCurso_)
        return;
    // Initialising the guard both sets the flag and binds the reference to it. The destructor
    // clears it on every way out, including an Abort from the save; otherwise the method would
    // stay blocked.
    struct Guarda {
        bool& b;
        ~Guarda() { b = false; }
    } guarda{geraCustoEmCurso_ = true};
    // The value's own exit runs first.
    if (DBEdit7->hasFocus() && dbMultaPerc->CanFocus())
        dbMultaPerc->SetFocus();
    if (!CustoDaNotaDevido())
        return;
    custoPendente_ = true;
    // A title in edit is saved, and the pending split is written as part of that save. Otherwise
    // there is nothing to save, so the routine gets a unit of work of its own, and Commit is
    // reached only if it succeeded.
    if (editando()) {
        Gravar(MainTable);
    } else {
        TLocalTransaction unidade(*MainTable->Database());
        gravaCustoDaNota();
        unidade.Commit();
    }
    AbreCusto();
}

// Gives a new line its key, its link to the title and a suggested amount equal to what is left.
// With 750 of 1,000 already split it suggests 250; on the first line it suggests the full 1,000.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterInsert(TDataSet* d)
{
    campo(d, "ID_CUSTO_TITULO_PAGAR")->SetAsInteger(qint64(ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR"))));
    campo(d, "SEQUENCIAL_TITULO_PAGAR")->SetValue(campo(MainTable, "SEQUENCIAL_TITULO_PAGAR")->Value());
    // Refreshed before the amount is read, so that the suggestion reflects the lines stored up to
    // this moment.
    AbreTotalCusto();
    campo(d, "VALOR")->SetAsCurrency(!Q_Total_Custo->IsEmpty() ? campo(Q_Total_Custo, "A_DISTRIBUIR")->AsCurrency()
                                                               : campo(MainTable, "VALOR")->AsCurrency());
}

// A stored line can make the invoice split due. Only the mark is set here; the writing waits for a
// unit of work.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterPost(TDataSet*) { GeraCustoTituloPagar(); }

// Runs the totals query for every change of row, which also keeps the captions current after the
// lines are reopened.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterScroll(TDataSet*) { AbreTotalCusto(); }

// The last gate before a line is stored. The checks run in the order a to h and the first refusal
// ends the post through Abort, leaving the line in edit. The order matters: step f may change the
// cost object, and step g must judge the result.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost(TDataSet* d)
{
    TQuery* t = MainTable;
    const bool unificado = plano_contas_unificado == 1;
    TF_Titulo_Pagar_Detalhe_Custo* linha = F_Titulo_Pagar_Detalhe_Custo;
    const Variant empresa = CondicoesCusto::Codigo(campo(t, "CODIGO_EMPRESA")->Value());
    const Variant usuario = UsuarioAtual().trimmed();
    // These read the field each time they are called, so they follow changes made to the row along
    // the way. An empty code comes back as 0, which is why temObjeto is kept separately to tell
    // "none" from a code.
    auto empenho = [d] { return CondicoesCusto::Codigo(campo(d, "CODIGO_EMPENHO")->Value()); };
    auto objeto = [d] { return CondicoesCusto::Codigo(campo(d, "CODIGO_OBJETO_CUSTO")->Value()); };
    const bool temObjeto = !campo(d, "CODIGO_OBJETO_CUSTO")->IsNull();
    // Must come before fala is worked out, because PossuiObjetoCusto reports on the account read
    // last. With three cost objects the checks below can refuse; with one or none, the refusals of
    // steps a to c are silenced.
    if (unificado)
        linha->AbreContaContabil(empenho());
    // Unified chart: an account with one cost object or none decides for itself.
    const bool fala = !unificado || linha->PossuiObjetoCusto() > 1;
    // The values are taken once, here. The queries run through existe see the row as it was before
    // step f, whatever that step clears.
    const NamedValues valores = {{QStringLiteral("EMPENHO"), empenho()},
                                 {QStringLiteral("OBJETO"), objeto()},
                                 {QStringLiteral("EMPRESA"), empresa},
                                 {QStringLiteral("USUARIO"), usuario}};
    auto existe = [&](SqlText sql) { return !ConsultaTitulo(sql, valores).Vazia(); };
    (void)usuario;
    // a. Grants.
    const bool metodoC = VarToStr(ValorConfiguracao(QStringLiteral("calculo_faturamento"))).trimmed() == u"METODO_C";
    // This setting skips the grant checks of step a only. The cost object's grant is asked again
    // in step c regardless of it.
    if (!metodoC) {
        const bool empenhoPermitido = CondicoesCusto::EmpenhoConcedido(unificado, empenho(), empresa);
        if (!empenhoPermitido && fala)
            recusa(unificado ? QStringLiteral("Conta Contábil Inexistente ou não permitida para o usuário!")
                             : QStringLiteral("Empenho Inexistente ou não permitido para o usuário!"));
        if (temObjeto && fala && !CondicoesCusto::ObjetoConcedido(unificado, objeto(), empenho(), empresa))
            recusa(unificado ? QStringLiteral("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, "
                                              "verifique no Plano de Contas Unificado, aba Objeto Custo!")
                             : QStringLiteral("Objeto Custo Inexistente ou não permitido para o usuário!"));
    }
    // b. Commitment and cost object belong together.
    const bool juntos =
        unificado ? existe("SELECT 1 /*PRG #1754*/ FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
                           " JOIN ZORVA_FIS.CONTA_CONTABIL C ON C.ID_CONTA_CONTABIL = X.CODIGO_CONTA_CONTABIL"
                           " WHERE X.CODIGO_OBJETO_CUSTO = CAST(:OBJETO AS NUMERIC) AND C.CONTA = CAST(:EMPENHO AS NUMERIC)")
                  : existe("SELECT 1 /*PRG #1754*/ FROM ZORVA_GER.EMPENHO_CONTA EC"
                           " JOIN ZORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO"
                           " WHERE EC.CODIGO_EMPENHO = CAST(:EMPENHO AS NUMERIC) AND EC.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)"
                           " AND EC.CODIGO_OBJETO_CUSTO = CAST(:OBJETO AS NUMERIC) AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1");
    // The pair is looked up even when fala is false, but then the result is ignored. An empty cost
    // object is searched as 0.
    if (!juntos && fala)
        recusa(unificado ? QStringLiteral("Conta Contábil não cadastrada ou não permitida para o objeto de custo!")
                         : QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!"));
    // c. The cost object granted to the user.
    if (temObjeto && fala) {
        // Repeats the test of step a so that it also holds when METODO_C skipped that step. When
        // step a did run, an ungranted object has already been refused there.
        const bool concedido = CondicoesCusto::ObjetoConcedido(unificado, objeto(), empenho(), empresa);
        if (!concedido)
            recusa(QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!"));
    }
    // d. The commitment's group.
    if (!existe("SELECT 1 /*PRG #1754*/ FROM ZORVA_GER.EMPENHO E JOIN ZORVA_GER.GRUPO_EMPENHO G"
                " ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO WHERE E.CODIGO_EMPENHO = CAST(:EMPENHO AS NUMERIC)"
                " AND G.TIPO IN ('D', 'I')"))
        recusa(QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !"), TMsgDlgType::Error);
    // e. Minimum due term, on the title's own dates; a settled title keeps
    // only the commitment's minimum.
    const bool aberto = campo(t, "DATA_BAIXA")->IsNull();
    // Passing a null location for a settled title takes the location's minimum out of the
    // calculation.
    const Variant minimo = ConsultaTitulo("SELECT ZORVA_FIN.PRAZO_MINIMO_VENCIMENTO(CAST(:LOCAL AS NUMERIC), CAST(:EMPRESA AS NUMERIC),"
                                          " ARRAY[CAST(:EMPENHO AS NUMERIC)])",
                                          {{QStringLiteral("LOCAL"), aberto ? CondicoesCusto::Codigo(campo(t, "CODIGO_EMPRESA_LOCAL")->Value()) : Variant()},
                                           {QStringLiteral("EMPRESA"), empresa},
                                           {QStringLiteral("EMPENHO"), empenho()}})
                               .Valor();
    // No configured minimum becomes 0, which switches the check off.
    const int limite = VarIsNull(minimo) ? 0 : int(VarToInt(minimo));
    const QDate emissao = campo(t, "DATA_EMISSAO")->AsDate();
    const QDate vencimento = campo(t, "DATA_VENCIMENTO")->AsDate();
    // Counts calendar days from issue to due date: 1 March to 11 March is 10 days. A minimum of 15
    // refuses that, a minimum of 10 accepts it. If either date is missing the term counts as 0,
    // which falls short of any positive minimum.
    const qint64 dias = emissao.isValid() && vencimento.isValid() ? emissao.daysTo(vencimento) : 0;
    // The release is looked up only when the term is too short, and any result other than 0 lets
    // the line through.
    if (limite > 0 && dias < limite &&
        LiberacaoVencimento(VarToFloat(campo(t, "CODIGO_EMPRESA")->Value()), VarToFloat(campo(t, "CODIGO_FORNECEDOR")->Value()),
                            campo(t, "NUMERO_TITULO")->AsString(), UsuarioAtual().trimmed().toUpper(), QDateTime(vencimento, QTime())) == 0)
        recusa(QStringLiteral("O prazo de vencimento deve ser maior que ") + QString::number(limite) + QStringLiteral(" dias!"),
               TMsgDlgType::Information);
    // f. The unified chart's account rules.
    if (unificado) {
        // Reads the account again and may set or clear the line's cost object. The checks below
        // depend on both effects, so it has to stay ahead of them.
        linha->verifica_conta_contabil(campo(d, "CODIGO_EMPENHO")->Value());
        // An account with cost objects needs an active one linked to it. The code is read again
        // here because the previous call may have just filled it in.
        if (linha->PossuiObjetoCusto() >= 1 &&
            ConsultaTitulo("SELECT 1 /*PRG #1754*/ FROM ZORVA_GER.OBJETO_CUSTO O JOIN ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
                           " ON X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO WHERE O.ATIVO = 1"
                           " AND O.CODIGO_OBJETO_CUSTO = CAST(:OBJETO AS NUMERIC) AND X.CODIGO_CONTA_CONTABIL = CAST(:CONTA AS NUMERIC)",
                           {{QStringLiteral("OBJETO"), objeto()}, {QStringLiteral("CONTA"), CondicoesCusto::Codigo(linha->CodigoContaContabil())}})
                .Vazia())
            recusa(QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "), TMsgDlgType::Error);
        // An account without a cost centre keeps no cost object. The description is cleared with
        // the code so that the grid does not show a text that no longer belongs to the line.
        if (linha->PossuiCentroCusto() == 0) {
            campo(d, "CODIGO_OBJETO_CUSTO")->Clear();
            campo(d, "DESCRICAO_OBJETO_CUSTO")->Clear();
        }
        if (!campo(d, "CODIGO_EMPENHO")->IsNull() && !CondicoesCusto::EmpenhoValido(true, empenho(), empresa))
            recusa(QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de "
                                  "Plano de Contas! "),
                   TMsgDlgType::Error);
    }
    // g. The invoice keeps its titles' destinations.
    const bool novo = d->State() == TDataSetState::Insert;
    // The destination is the commitment and the cost object. On a title locked by its invoice, the
    // amount, observation and history of an existing line can still be changed. A cost object
    // cleared or replaced in step f counts as a change.
    const bool destinoMudou =
        !MesmoValor(TFieldType::BCD, campo(d, "CODIGO_EMPENHO")->Value(), campo(d, "CODIGO_EMPENHO")->OldValue()) ||
        !MesmoValor(TFieldType::BCD, campo(d, "CODIGO_OBJETO_CUSTO")->Value(), campo(d, "CODIGO_OBJETO_CUSTO")->OldValue());
    if ((novo || destinoMudou) && TravaNotaDoTitulo())
        recusa(QString::fromUtf8(kTravaNota), TMsgDlgType::Error);
    // h.
    TField* historico = campo(d, "CODIGO_HISTORICO");
    // The user types the history's code, but the table stores its internal id, so the id is looked
    // up at the end. Emptying the code empties the id too, so no earlier history stays attached.
    campo(d, "ID_HISTORICO")->SetValue(historico->IsNull() ? Variant()
                                                            : BuscaValor("ZORVA_FIS.HISTORICO", "ID_HISTORICO",
                                                                         QStringLiteral("CODIGO_HISTORICO"), "", historico->Value()));
}

// Collects what the lock rule needs and lets RegrasCusto::TravaNota decide. The invoice is queried
// only when the title points to one; notaExiste then separates a link to a missing invoice from a
// real one, and a null entry date is passed as invalid.
bool TF_Titulo_Pagar_Detalhe::TravaNotaDoTitulo()
{
    RegrasCusto::TravaNotaEntradas e;
    e.tituloTemNota = !campo(MainTable, "SEQUENCIAL_NOTA_ENTRADA")->IsNull();
    e.origemTitulo = campo(MainTable, "ORIGEM")->AsString();
    e.dataSistemaCustoNE = dataConfiguracao("Data_Sistema_Custo_NE");
    if (e.tituloTemNota) {
        ConsultaTitulo nota("SELECT ORIGEM, DATA_ENTRADA FROM ZORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                            {{QStringLiteral("NOTA"), campo(MainTable, "SEQUENCIAL_NOTA_ENTRADA")->Value()}});
        e.notaExiste = !nota.Vazia();
        e.origemNota = VarToStr(nota.Valor(0));
        e.dataEntrada = VarIsNull(nota.Valor(1)) ? QDate() : VarToDateTime(nota.Valor(1)).date();
    }
    return RegrasCusto::TravaNota(e);
}

// Placed on the dataset so that the lock holds for whoever deletes a line. Abort stops the
// deletion before the row is touched.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete(TDataSet*)
{
    if (TravaNotaDoTitulo())
        recusa(QString::fromUtf8(kTravaNota), TMsgDlgType::Error);
}

void TF_Titulo_Pagar_Detalhe::SpeedButton4Click(QObject*)
{
    // The search form is created on first use and owned by the application, so it outlives this
    // editor and is reused afterwards.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = CreateForm<TF_PesquisaGlobal5>(&TApplication::instance());
    const Variant tabela = F_PesquisaGlobal5->Open("SELECT ID_TABELA_RATEIO AS \"Tabela\", DESCRICAO AS \"Descrição\" /*PRG #4044*/"
                                                   "  FROM ZORVA_GER.TABELA_RATEIO",
                                                   1, 2, 1, pgWordSearch, QString());
    // A null result means nothing was chosen, and the number already typed is kept.
    if (VarIsNull(tabela))
        return;
    Edit2->SetText(VarToStr(tabela));
    // Setting the text from code does not count as leaving the field, so the exit handler is
    // called by hand to show the table's description.
    Edit2Exit(Edit2);
}

// Shows the description of the table typed. Empty or non-numeric text clears the caption without
// querying and without complaint; SpeedButton5Click is where such text is refused.
void TF_Titulo_Pagar_Detalhe::Edit2Exit(QObject*)
{
    const QString texto = Edit2->Text().trimmed();
    bool ok = false;
    const qint64 numero = texto.toLongLong(&ok);
    Label44->SetCaption(ok ? VarToStr(ConsultaTitulo("SELECT DESCRICAO FROM ZORVA_GER.TABELA_RATEIO WHERE ID_TABELA_RATEIO = :TABELA",
                                                     {{QStringLiteral("TABELA"), numero}})
                                          .Valor())
                           : QString());
}

// Stores the title if needed, asks for confirmation, then has the database write the split from
// the chosen table. The title is stored before the table number is examined, so an empty or wrong
// number ends the action with the title already saved.
void TF_Titulo_Pagar_Detalhe::SpeedButton5Click(QObject*)
{
    // The table writes a whole split: the right and the invoice's lock hold
    // as they do for each line, before the title itself is stored.
    PermissaoDistribuicao(0);
    if (TravaNotaDoTitulo())
        recusa(QString::fromUtf8(kTravaNota), TMsgDlgType::Error);
    const bool valorGravado = MesmoValor(TFieldType::BCD, campo(MainTable, "VALOR")->Value(), campo(MainTable, "VALOR")->OldValue());
    // The save can be skipped when the title exists, its value is unchanged, and it is either not
    // in edit or already settled. An open title in edit is therefore saved first even with the
    // same value, while a settled one in edit is not.
    const bool dispensa = MainTable->State() != TDataSetState::Insert && valorGravado &&
                          (MainTable->State() != TDataSetState::Edit || !campo(MainTable, "DATA_BAIXA")->IsNull());
    // Grava is called with the title in edit, and the title is put back in edit afterwards so that
    // the user can go on working on it.
    if (!dispensa) {
        if (!editando())
            MainTable->Edit();
        Grava();
        if (!editando())
            MainTable->Edit();
    }
    const QString texto = Edit2->Text().trimmed();
    if (texto.isEmpty())
        return;
    bool ok = false;
    const qint64 numero = texto.toLongLong(&ok);
    if (!ok) {
        MessageDlg(QStringLiteral("Informe o número da tabela de rateio!"), TMsgDlgType::Error, mbOK);
        Abort();
    }
    // A speed button does not take the focus, so the number may have been typed without its exit
    // having run. Refreshing here makes the confirmation name the table that will really be used.
    Edit2Exit(Edit2);
    if (MessageDlg(QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ") + Label44->Caption() + u'?',
                   TMsgDlgType::Confirmation, mbYesNo) != mrYes)
        return;
    {
        // The inner block ends the unit of work before the lines are reloaded. An error in the
        // routine skips Commit, so a partly written split is not kept.
        TLocalTransaction unidade(*MainTable->Database());
        ConsultaTitulo::Executa("SELECT ZORVA_GER.PKG_TABELA_RATEIO_ITEM__INCLUIR_CUSTO_TITULO_PAGAR(CAST(:P_ID_TABELA_RATEIO AS NUMERIC),"
                                " CAST(:P_SEQUENCIAL_TITULO_PAGAR AS NUMERIC))",
                                {{QStringLiteral("P_ID_TABELA_RATEIO"), numero},
                                 {QStringLiteral("P_SEQUENCIAL_TITULO_PAGAR"), campo(MainTable, "SEQUENCIAL_TITULO_PAGAR")->Value()}});
        unidade.Commit();
    }
    // The routine writes straight to the table, so the grid and totals show the new lines only
    // after this reload.
    AbreCusto();
}

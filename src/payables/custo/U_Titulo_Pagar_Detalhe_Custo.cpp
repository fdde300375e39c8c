/*
 * Edits one row of a payable title's cost split: amount, commitment or ledger account, cost
 * object, note and accounting history. The CondicoesCusto queries decide which codes are
 * acceptable, and the form applies them when a code field is left. A lookup button writes the
 * chosen code and then calls the same exit handler, so picked and typed codes take one path.
 * FormShow reads the chart-of-accounts mode, and unificado() then selects between two sets of
 * queries throughout. In unified mode verifica_conta_contabil must load Q_ContaContabil before its
 * reader methods are used. A refused code ends the running action through recusa.
 */
#include "payables/custo/U_Titulo_Pagar_Detalhe_Custo.h"

#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ConsultaTitulo.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "framework/ControlesCadastro.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo = nullptr;

namespace CondicoesCusto {

// Turns null or blank text into 0, so the CAST to NUMERIC in the statements gets a number instead
// of an empty string. "  " becomes 0, while "12" passes through unchanged.
Variant Codigo(const Variant& v) { return VarIsNull(v) || VarToStr(v).trimmed().isEmpty() ? Variant(0) : v; }

// True when at least one row meets every condition. Both modes want an active commitment of
// financial type 1 in a group of type D or I; they differ in how it is tied to the company and the
// user.
bool EmpenhoValido(bool unificado, const Variant& empenho, const Variant& empresa)
{
    // One list of values serves both statements. The unified one has no :USUARIO, so in that mode
    // this check does not depend on the user; the grant is asked separately in EmpenhoConcedido.
    const NamedValues valores = {{QStringLiteral("EMPENHO"), Codigo(empenho)},
                                 {QStringLiteral("EMPRESA"), Codigo(empresa)},
                                 {QStringLiteral("USUARIO"), UsuarioAtual().trimmed()}};
    // The account may belong to the company itself or to one that has it as a branch in FILIAL.
    // With a row pairing company 1 with branch 7, a title of company 7 accepts accounts of both 1
    // and 7. POSSUI_FILHOS must also return 0 for the account.
    if (unificado)
        return !ConsultaTitulo("SELECT 1 /*PRG #4046*/ FROM ZORVA_GER.EMPENHO E"
                               " JOIN ZORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
                               " JOIN ZORVA_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO"
                               " WHERE E.CODIGO_EMPENHO = CAST(:EMPENHO AS NUMERIC) AND G.TIPO IN ('D', 'I') AND E.ATIVO = 1"
                               " AND E.TIPO_EMPENHO_FINANCEIRO = 1"
                               " AND (C.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC) OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA"
                               " FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = CAST(:EMPRESA AS NUMERIC)))"
                               " AND ZORVA_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(C.ID_CONTA_CONTABIL) = 0",
                               valores)
                    .Vazia();
    // Here the company must match the EMPENHO_CONTA row exactly, with no branch rule, and the user
    // must hold one of the cost objects linked there. Several linked objects give several rows,
    // which does no harm because only emptiness is tested.
    return !ConsultaTitulo("SELECT 1 /*PRG #4046*/ FROM ZORVA_GER.EMPENHO E"
                           " JOIN ZORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
                           " JOIN ZORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO"
                           "  AND EC.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)"
                           " JOIN ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO"
                           " JOIN ZORVA_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO AND FU.USERNAME = :USUARIO"
                           " WHERE E.CODIGO_EMPENHO = CAST(:EMPENHO AS NUMERIC) AND G.TIPO IN ('D', 'I') AND E.ATIVO = 1"
                           " AND E.TIPO_EMPENHO_FINANCEIRO = 1",
                           valores)
                .Vazia();
}

// Both modes need an active cost object granted to the current user. The link to the commitment
// differs: unified mode goes through the ledger account and only when filtraConta is set, while
// the other mode ignores conta and filtraConta and needs an EMPENHO_CONTA row for the company.
bool ObjetoValido(bool unificado, const Variant& objeto, const Variant& empenho, const Variant& empresa,
                  const Variant& conta, bool filtraConta)
{
    // FILTRA travels as 1 or 0 because the statement casts it to INTEGER and compares it with 0.
    const NamedValues valores = {{QStringLiteral("OBJETO"), Codigo(objeto)},
                                 {QStringLiteral("EMPENHO"), Codigo(empenho)},
                                 {QStringLiteral("EMPRESA"), Codigo(empresa)},
                                 {QStringLiteral("CONTA"), Codigo(conta)},
                                 {QStringLiteral("FILTRA"), filtraConta ? 1 : 0},
                                 {QStringLiteral("USUARIO"), UsuarioAtual().trimmed()}};
    // With FILTRA 0 the OR is already true, so the account places no limit on the object. With
    // FILTRA 1 the object must be linked to the account key in CONTA, and that account must carry
    // the number in EMPENHO, so a key left from another commitment finds nothing.
    if (unificado)
        return !ConsultaTitulo("SELECT 1 /*PRG #4046*/ FROM ZORVA_GER.OBJETO_CUSTO O"
                               " WHERE O.CODIGO_OBJETO_CUSTO = CAST(:OBJETO AS NUMERIC) AND O.ATIVO = 1"
                               " AND EXISTS (SELECT 1 FROM ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF JOIN ZORVA_RH.FUNCIONARIO FU"
                               "  ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO WHERE OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                               "  AND FU.USERNAME = :USUARIO)"
                               " AND (CAST(:FILTRA AS INTEGER) = 0 OR EXISTS (SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
                               "  JOIN ZORVA_FIS.CONTA_CONTABIL C ON C.ID_CONTA_CONTABIL = X.CODIGO_CONTA_CONTABIL"
                               "  WHERE X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND X.CODIGO_CONTA_CONTABIL = CAST(:CONTA AS NUMERIC)"
                               "  AND C.CONTA = CAST(:EMPENHO AS NUMERIC)))",
                               valores)
                    .Vazia();
    // The commitment, company and object must meet in the same EMPENHO_CONTA row. An object linked
    // to the commitment only under another company is refused.
    return !ConsultaTitulo("SELECT 1 /*PRG #4046*/ FROM ZORVA_GER.OBJETO_CUSTO O"
                           " WHERE O.CODIGO_OBJETO_CUSTO = CAST(:OBJETO AS NUMERIC) AND O.ATIVO = 1"
                           " AND EXISTS (SELECT 1 FROM ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF JOIN ZORVA_RH.FUNCIONARIO FU"
                           "  ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO WHERE OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                           "  AND FU.USERNAME = :USUARIO)"
                           " AND EXISTS (SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = CAST(:EMPENHO AS NUMERIC)"
                           "  AND EC.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC) AND EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO)",
                           valores)
                .Vazia();
}

// Asks only whether the user holds some cost object linked to the commitment. Unlike EmpenhoValido
// it does not look at the commitment's active flag, type or group, so neither function can replace
// the other.
bool EmpenhoConcedido(bool unificado, const Variant& empenho, const Variant& empresa)
{
    const NamedValues valores = {{QStringLiteral("EMPENHO"), Codigo(empenho)},
                                 {QStringLiteral("EMPRESA"), Codigo(empresa)},
                                 {QStringLiteral("USUARIO"), UsuarioAtual().trimmed()}};
    // The path is user, granted object, linked account, account number. The company takes no part
    // in this statement, although it is in the shared value list.
    if (unificado)
        return !ConsultaTitulo("SELECT 1 /*PRG #1754*/ FROM ZORVA_GER.OBJETO_CUSTO O"
                               " JOIN ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                               " JOIN ZORVA_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO AND FU.USERNAME = :USUARIO"
                               " JOIN ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X ON X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                               " JOIN ZORVA_FIS.CONTA_CONTABIL C ON C.ID_CONTA_CONTABIL = X.CODIGO_CONTA_CONTABIL"
                               " WHERE O.ATIVO = 1 AND C.CONTA = CAST(:EMPENHO AS NUMERIC)",
                               valores)
                    .Vazia();
    return !ConsultaTitulo("SELECT 1 /*PRG #1754*/ FROM ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF"
                           " JOIN ZORVA_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO AND FU.USERNAME = :USUARIO"
                           " JOIN ZORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO"
                           " WHERE EC.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC) AND EC.CODIGO_EMPENHO = CAST(:EMPENHO AS NUMERIC)",
                           valores)
                .Vazia();
}

// The same grant question as EmpenhoConcedido, narrowed to one object. A blank objeto is searched
// as object 0; it does not mean "any object".
bool ObjetoConcedido(bool unificado, const Variant& objeto, const Variant& empenho, const Variant& empresa)
{
    const NamedValues valores = {{QStringLiteral("OBJETO"), Codigo(objeto)},
                                 {QStringLiteral("EMPENHO"), Codigo(empenho)},
                                 {QStringLiteral("EMPRESA"), Codigo(empresa)},
                                 {QStringLiteral("USUARIO"), UsuarioAtual().trimmed()}};
    if (unificado)
        return !ConsultaTitulo("SELECT 1 /*PRG #1754*/ FROM ZORVA_GER.OBJETO_CUSTO O"
                               " JOIN ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                               " JOIN ZORVA_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO AND FU.USERNAME = :USUARIO"
                               " JOIN ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X ON X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                               " JOIN ZORVA_FIS.CONTA_CONTABIL C ON C.ID_CONTA_CONTABIL = X.CODIGO_CONTA_CONTABIL"
                               " WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO = CAST(:OBJETO AS NUMERIC)"
                               " AND C.CONTA = CAST(:EMPENHO AS NUMERIC)",
                               valores)
                    .Vazia();
    return !ConsultaTitulo("SELECT 1 /*PRG #1754*/ FROM ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF"
                           " JOIN ZORVA_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO AND FU.USERNAME = :USUARIO"
                           " JOIN ZORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO"
                           " WHERE OCF.CODIGO_OBJETO_CUSTO = CAST(:OBJETO AS NUMERIC) AND EC.CODIGO_EMPENHO = CAST(:EMPENHO AS NUMERIC)"
                           " AND EC.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)",
                           valores)
                .Vazia();
}

// Counts the cost objects linked to each account that has this number and is reachable by the
// company, and returns the largest count, not the sum. Two matching accounts with 1 and 3 links
// give 3.
int ObjetosDaConta(const Variant& empenho, const Variant& empresa)
{
    const Variant n = ConsultaTitulo("SELECT max((SELECT count(*) FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
                                     " WHERE X.CODIGO_CONTA_CONTABIL = C.ID_CONTA_CONTABIL)) FROM ZORVA_FIS.CONTA_CONTABIL C"
                                     " WHERE C.CONTA = CAST(:EMPENHO AS NUMERIC) AND (C.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)"
                                     " OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F"
                                     " WHERE F.CODIGO_EMPRESA_FILIAL = CAST(:EMPRESA AS NUMERIC)))",
                                     {{QStringLiteral("EMPENHO"), Codigo(empenho)}, {QStringLiteral("EMPRESA"), Codigo(empresa)}})
                          .Valor();
    // max over no accounts yields a null, so an unknown account gives 0, the same as an account
    // without linked objects.
    return VarIsNull(n) ? 0 : int(VarToInt(n));
}

}  // namespace CondicoesCusto

namespace {

// Returns the shared lookup form, built on first use and kept in its global pointer. It is created
// with the application object and not with this form, so later openings find it again.
TF_PesquisaGlobal2* pesquisa2()
{
    if (!F_PesquisaGlobal2)
        F_PesquisaGlobal2 = CreateForm<TF_PesquisaGlobal2>(&TApplication::instance());
    return F_PesquisaGlobal2;
}

// F3 in a code edit runs its lookup when that is enabled.
void f3(TDBEdit* campo, TSpeedButton* botao)
{
    // The handler keeps the button's pointer, so the button must exist before f3 is called. Its
    // enabled state is read at each key press, so F3 follows whatever verifica_conta_contabil or
    // FormShow last set.
    campo->OnKeyDown = [botao](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3 && botao->Enabled()) {
            // Zeroing the key marks it as handled, so F3 is not processed again after the lookup.
            Key = 0;
            botao->Click();
        }
    };
}

}  // namespace

// Builds the whole layout in code, binds the fields to the editor's cost data source and wires the
// handlers. It tolerates a null editor, but the handlers that read the title's company need a real
// one.
TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(QObject* owner, TF_Titulo_Pagar_Detalhe* editor)
    : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Custo")), Editor(editor)
{
    SetCaption(QStringLiteral("Distribuição Financeira"));
    SetClientSize(620, 410);
    // Must be set before the CampoDe calls below, since each of them receives this pointer as its
    // data source.
    DS_Custo = editor ? editor->DSQ_Custo_Titulo_Pagar : nullptr;
    // Top of the first row; everything below is placed relative to it. With 40, the memo runs from
    // 242 to 322 and the history panel from 330 to 394, inside the client height of 410, so a
    // larger value needs a taller form.
    const int topo = 40;
    Label4 = Rotulo(this, QStringLiteral("Label4"), QStringLiteral("Distribuído"), 330, topo, 130);
    L_Distribuido = Rotulo(this, QStringLiteral("L_Distribuido"), QString(), 330, topo + 16, 130);
    Label5 = Rotulo(this, QStringLiteral("Label5"), QStringLiteral("A Distribuir"), 470, topo, 130);
    L_A_Distribuir = Rotulo(this, QStringLiteral("L_A_Distribuir"), QString(), 470, topo + 16, 130);
    for (TLabel* l : {L_Distribuido, L_A_Distribuir})
        l->SetFontBold(true);

    Label1 = Rotulo(this, QStringLiteral("Label1"), QStringLiteral("Valor"), 12, topo);
    DBEdit1 = CampoDe<TDBEdit>(this, QStringLiteral("DBEdit1"), DS_Custo, QStringLiteral("VALOR"), 12, topo + 16, 130);
    DBEdit1->setAlignment(Qt::AlignRight);

    GroupBox1 = new TGroupBox(this, QStringLiteral("GroupBox1"));
    GroupBox1->SetCaption(QStringLiteral("Destino"));
    GroupBox1->SetBounds(12, topo + 48, 596, 130);
    Label3 = Rotulo(GroupBox1, QStringLiteral("Label3"), QStringLiteral("Empenho"), 10, 20, 120);
    DBEdit3 = CampoDe<TDBEdit>(GroupBox1, QStringLiteral("DBEdit3"), DS_Custo, QStringLiteral("CODIGO_EMPENHO"), 10, 36, 90);
    b_empenho = Botao(GroupBox1, QStringLiteral("b_empenho"), QStringLiteral("..."), 102, 36, 24, 22,
                      [this](QObject* s) { b_empenhoClick(s); });
    DBText1 = CampoDe<TDBText>(GroupBox1, QStringLiteral("DBText1"), DS_Custo, QStringLiteral("DESCRICAO_EMPENHO"), 134, 39, 450);
    Label2 = Rotulo(GroupBox1, QStringLiteral("Label2"), QStringLiteral("Objeto Custo"), 10, 66, 120);
    DBEdit2 = CampoDe<TDBEdit>(GroupBox1, QStringLiteral("DBEdit2"), DS_Custo, QStringLiteral("CODIGO_OBJETO_CUSTO"), 10, 82, 90);
    b_objeto = Botao(GroupBox1, QStringLiteral("b_objeto"), QStringLiteral("..."), 102, 82, 24, 22,
                     [this](QObject* s) { b_objetoClick(s); });
    DBText2 = CampoDe<TDBText>(GroupBox1, QStringLiteral("DBText2"), DS_Custo, QStringLiteral("DESCRICAO_OBJETO_CUSTO"), 134, 85, 450);
    // Filled by preencheContaContabil and shown only outside unified mode, where the user picks a
    // commitment and does not see its ledger account otherwise.
    L_Conta_Contabil = Rotulo(GroupBox1, QStringLiteral("L_Conta_Contabil"), QString(), 10, 108, 574);
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3})
        e->SetHint(QString());
    b_empenho->SetHint(QStringLiteral("Pesquisa o empenho (F3)"));
    b_objeto->SetHint(QStringLiteral("Pesquisa o objeto de custo (F3)"));

    Label6 = Rotulo(this, QStringLiteral("Label6"), QStringLiteral("Observação"), 12, topo + 186);
    DBMemo1 = CampoDe<TDBMemo>(this, QStringLiteral("DBMemo1"), DS_Custo, QStringLiteral("OBSERVACAO"), 12, topo + 202, 596, 80);
    DBMemo1->SetMaxLength(500);

    // The history controls have a panel of their own so that FormShow can hide the label, edit,
    // button and description together.
    Panelhistorico = new TPanel(this, QStringLiteral("Panelhistorico"));
    Panelhistorico->SetBounds(12, topo + 290, 596, 64);
    Panelhistorico->SetBevelOuter(TBevelCut::bvNone);
    Rotulo(Panelhistorico, QStringLiteral("Label7"), QStringLiteral("Histórico Contábil"), 0, 4, 200);
    DBEdit4 = CampoDe<TDBEdit>(Panelhistorico, QStringLiteral("DBEdit4"), DS_Custo, QStringLiteral("CODIGO_HISTORICO"), 0, 22, 90);
    btn_historico = Botao(Panelhistorico, QStringLiteral("btn_historico"), QStringLiteral("..."), 92, 22, 24, 22,
                          [this](QObject* s) { btn_historicoClick(s); });
    btn_historico->SetHint(QStringLiteral("Pesquisa o histórico (F3)"));
    DBText3 = CampoDe<TDBText>(Panelhistorico, QStringLiteral("DBText3"), DS_Custo, QStringLiteral("DESCRICAO_HISTORICO"), 124, 25, 460);

    // Comes after the buttons are created, because f3 stores their pointers as they are at this
    // moment.
    f3(DBEdit2, b_objeto);
    f3(DBEdit3, b_empenho);
    f3(DBEdit4, btn_historico);
    // The exit handlers ignore their sender, which lets the lookups and FormShow call them
    // directly to run the same steps.
    DBEdit3->OnExit = [this](QObject* s) { DBEdit3Exit(s); };
    DBEdit2->OnExit = [this](QObject* s) { DBEdit2Exit(s); };
    DBEdit4->OnExit = [this](QObject* s) { DBEdit4Exit(s); };

    Q_ContaContabil = new TQuery(this);
    Q_ContaContabil->SetName(QStringLiteral("Q_ContaContabil"));
    Q_ContaContabil->SetDatabaseName(QStringLiteral("Data_Base"));
    // Returns one account at most, the matching one with the lowest key. The lateral part is an
    // aggregate, so an account without linked objects still comes back, with a count of 0. The
    // object code and description are given only when exactly one is linked: one link to object 45
    // gives count 1 and code 45, three links give count 3 and a null code, so min never passes for
    // a choice.
    Q_ContaContabil->SQL().SetText(QStringLiteral(
        "SELECT /*PRG #4046*/ E.CODIGO_EMPENHO, C.ID_CONTA_CONTABIL AS CODIGO_CONTA_CONTABIL, C.CONTA,"
        " COALESCE(C.POSSUI_CENTRO_CUSTO, 0) AS POSSUI_CENTRO_CUSTO, X.POSSUI_OBJETO_CUSTO,"
        " CASE WHEN X.POSSUI_OBJETO_CUSTO = 1 THEN X.OBJETO END AS CODIGO_OBJETO_CUSTO,"
        " CASE WHEN X.POSSUI_OBJETO_CUSTO = 1 THEN O.DESCRICAO END AS DESCRICAO"
        "  FROM ZORVA_GER.EMPENHO E"
        "  JOIN ZORVA_FIS.CONTA_CONTABIL C ON E.CODIGO_EMPENHO = C.CONTA"
        "  CROSS JOIN LATERAL (SELECT count(*) AS POSSUI_OBJETO_CUSTO, min(CO.CODIGO_OBJETO_CUSTO) AS OBJETO"
        "                        FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO"
        "                       WHERE CO.CODIGO_CONTA_CONTABIL = C.ID_CONTA_CONTABIL) X"
        "  LEFT JOIN ZORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = X.OBJETO"
        " WHERE E.CODIGO_EMPENHO = CAST(:CODIGO_EMPENHO AS NUMERIC)"
        "   AND (C.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)"
        "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F"
        "                                 WHERE F.CODIGO_EMPRESA_FILIAL = CAST(:EMPRESA AS NUMERIC)))"
        " ORDER BY C.ID_CONTA_CONTABIL LIMIT 1"));
    FirstTabField = DBEdit1;
    // The global points to the instance built last.
    F_Titulo_Pagar_Detalhe_Custo = this;
}

// True when the row's ORIGEM is exactly "A" after trimming. The commitment and cost object of such
// a row may not be changed by the user. Without an open table the answer is false, that is,
// unlocked.
bool TF_Titulo_Pagar_Detalhe_Custo::origemTravada() const
{
    return MainTable && MainTable->Active() && MainTable->FieldByName(QStringLiteral("ORIGEM"))->AsString().trimmed() == u"A";
}

// Copies the captions the editor already shows and computes nothing, so the figures are as fresh
// as the editor's own labels.
void TF_Titulo_Pagar_Detalhe_Custo::MostraTotais()
{
    if (!Editor)
        return;
    L_Distribuido->SetCaption(Editor->L_Distribuido->Caption());
    L_A_Distribuir->SetCaption(Editor->L_A_Distribuir->Caption());
}

void TF_Titulo_Pagar_Detalhe_Custo::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    // A row's post may leave the invoice's split due: written in the row's save.
    OnCommit = [this](bool Exclusao) {
        // A deletion skips this write; only a saved row leads to EscreveCustoPendente.
        if (!Exclusao && Editor)
            Editor->EscreveCustoPendente();
    };
}

// Sets up the form for the current row. The order matters: the mode is read first, then the code
// fields are enabled or locked, and only then are the exit checks run, since they depend on both.
void TF_Titulo_Pagar_Detalhe_Custo::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit1;
    B_Grava->SetEnabled(true);
    B_Novo->SetEnabled(true);
    const Variant plano = ValorConfiguracao(QStringLiteral("plano_contas_unificado"));
    // A missing or blank setting counts as 0. It is read on every showing, so a changed setting
    // takes effect the next time the form opens.
    plano_contas_unificado = VarIsNull(plano) || VarToStr(plano).trimmed().isEmpty() ? 0 : int(VarToInt(plano));
    const bool livre = !origemTravada();
    // Only the commitment and the cost object are locked with their buttons; the amount, note and
    // history are not in the list. This has to precede DBEdit2Exit, which skips its validation
    // when DBEdit2 is disabled.
    for (TControl* c : std::initializer_list<TControl*>{DBEdit3, b_empenho, DBEdit2, b_objeto})
        c->SetEnabled(livre);
    // A new row has no codes to derive an account from, so the caption is just emptied. For an
    // existing row DBEdit2Exit fills it, and in edit state with an enabled, filled object field it
    // also checks the stored object.
    if (MainTable->State() == TDataSetState::Insert)
        L_Conta_Contabil->SetCaption(QString());
    else
        DBEdit2Exit(DBEdit2);
    // Needed besides the call above because DBEdit2Exit returns early on a blank object or a
    // disabled field, before it reaches verifica_conta_contabil. Without this, the object field
    // would not be opened or closed to suit the account.
    if (MainTable->State() == TDataSetState::Edit && unificado())
        verifica_conta_contabil(MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"))->Value());
    Label3->SetCaption(unificado() ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    L_Conta_Contabil->SetVisible(!unificado());
    const Variant historico = ConsultaTitulo("SELECT VALOR_N FROM ZORVA_FIS.PARAMETRO_CONTABIL WHERE NOME = :NOME",
                                             {{QStringLiteral("NOME"), QStringLiteral("p$_visualiza_historico_titulo_pagar")}})
                                  .Valor();
    // The panel appears only when the parameter is exactly 1; a missing parameter hides it.
    Panelhistorico->SetVisible(!VarIsNull(historico) && VarToInt(historico) == 1);
    MostraTotais();
    TF_DetailGrid2::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Custo::FormClose(QObject* Sender, TCloseAction& Action)
{
    // The base class goes first because it may refuse the closing by setting Action to caNone. The
    // editor's total is reopened only when the form really closes.
    TF_DetailGrid2::FormClose(Sender, Action);
    if (Action != TCloseAction::caNone && Editor)
        Editor->AbreTotalCusto();
}

// Refuses a row without a commitment before the base class saves it. Only presence is tested here;
// whether the code is acceptable is settled by DBEdit3Exit, which lets a blank field pass.
void TF_Titulo_Pagar_Detalhe_Custo::gravaRegistro()
{
    if (DBEdit3->Text().trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("Cadastre um empenho válido!"), TMsgDlgType::Information, mbOK);
        // A locked row has this edit disabled, so focus is moved only if the control can take it.
        if (DBEdit3->CanFocus())
            DBEdit3->SetFocus();
        // Leaves by exception, so the base save below is not reached. Abort shows nothing itself,
        // which is why the message comes first.
        Abort();
    }
    TF_DetailGrid2::gravaRegistro();
}

// Loads the account for a commitment number and the title's company. PossuiObjetoCusto,
// PossuiCentroCusto and CodigoContaContabil answer from this result until the next call, so it
// must be reloaded when the commitment changes.
void TF_Titulo_Pagar_Detalhe_Custo::AbreContaContabil(const Variant& empenho)
{
    // Closed first so that the query runs again with the new parameters instead of keeping the old
    // row.
    Q_ContaContabil->Close();
    Q_ContaContabil->ParamByName(QStringLiteral("CODIGO_EMPENHO")).SetValue(CondicoesCusto::Codigo(empenho));
    Q_ContaContabil->ParamByName(QStringLiteral("EMPRESA"))
        .SetValue(CondicoesCusto::Codigo(Editor->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value()));
    Q_ContaContabil->Open();
}

// A count, not a flag: 1 means the object is determined by the account, more than 1 means the
// choice is limited to the linked ones. A closed or empty query gives 0, just like an account
// without links.
int TF_Titulo_Pagar_Detalhe_Custo::PossuiObjetoCusto() const
{
    return Q_ContaContabil->Active() && !Q_ContaContabil->IsEmpty()
               ? int(Q_ContaContabil->FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO"))->AsInteger())
               : 0;
}

int TF_Titulo_Pagar_Detalhe_Custo::PossuiCentroCusto() const
{
    return Q_ContaContabil->Active() && !Q_ContaContabil->IsEmpty()
               ? int(Q_ContaContabil->FieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO"))->AsInteger())
               : 0;
}

// Null when no account is loaded; the callers' values pass through Codigo, which makes it 0.
Variant TF_Titulo_Pagar_Detalhe_Custo::CodigoContaContabil() const
{
    return Q_ContaContabil->Active() && !Q_ContaContabil->IsEmpty()
               ? Q_ContaContabil->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"))->Value()
               : Variant();
}

// Fits the cost object to the account of the given commitment, with three outcomes: filled in and
// fixed, left to the user, or cleared and fixed. It writes to the editor's cost query, so object
// values must be read after this call, not before.
void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const Variant& empenho)
{
    TQuery* q = Editor->Q_Custo_Titulo_Pagar;
    AbreContaContabil(empenho);
    // The branches below may write fields, so a row that is only being browsed is put into edit
    // first.
    if (q->State() != TDataSetState::Edit && q->State() != TDataSetState::Insert)
        q->Edit();
    TField* objeto = q->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    TField* descricao = q->FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    const int centro = PossuiCentroCusto();
    // The account takes a cost object and has just one linked, so there is nothing to choose: with
    // only object 45 linked, 45 and its description are written and the field is closed to typing.
    if (centro == 1 && PossuiObjetoCusto() == 1) {
        objeto->SetValue(Q_ContaContabil->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))->Value());
        descricao->SetValue(Q_ContaContabil->FieldByName(QStringLiteral("DESCRICAO"))->Value());
        DBEdit2->SetReadOnly(true);
        b_objeto->SetEnabled(false);
    } else if (centro != 0) {
        // The account takes a cost object but does not determine it, for instance with none or
        // three linked. The user chooses, though the lookup stays off for a row of locked origin.
        DBEdit2->SetReadOnly(false);
        b_objeto->SetEnabled(!origemTravada());
    } else {
        // Reached when the flag is 0 and also when no account was found, since PossuiCentroCusto
        // gives 0 for both. An object left over from an earlier account is removed so that it is
        // not kept with this one.
        objeto->Clear();
        descricao->Clear();
        DBEdit2->SetReadOnly(true);
        b_objeto->SetEnabled(false);
    }
}

// Does not return to its caller: Abort leaves by exception. The callers rely on this and have no
// else branch, so the statements after a refusal run for accepted codes only.
void TF_Titulo_Pagar_Detalhe_Custo::recusa(TDBEdit* campo, const QString& mensagem)
{
    MessageDlg(mensagem, TMsgDlgType::Warning, mbOK);
    if (campo->CanFocus())
        campo->SetFocus();
    Abort();
}

// Offers commitments under the same conditions as EmpenhoValido. The two must be changed together,
// or the list would offer codes that DBEdit3Exit then refuses.
void TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick(QObject*)
{
    const NamedValues valores = {
        {QStringLiteral("EMPRESA"), CondicoesCusto::Codigo(Editor->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value())},
        {QStringLiteral("USUARIO"), UsuarioAtual().trimmed()}};
    // The second statement needs DISTINCT because its joins give one row per cost object the user
    // holds: a commitment linked to three of them would be listed three times.
    const Variant codigo =
        unificado()
            ? pesquisa2()->Open("SELECT E.DESCRICAO AS \"Descrição\", E.CODIGO_EMPENHO AS \"Conta Contábil\" /*PRG #4046*/"
                                "  FROM ZORVA_GER.EMPENHO E"
                                "  JOIN ZORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
                                "  JOIN ZORVA_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO"
                                " WHERE G.TIPO IN ('D', 'I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"
                                "   AND (C.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC) OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA"
                                "        FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = CAST(:EMPRESA AS NUMERIC)))"
                                "   AND ZORVA_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(C.ID_CONTA_CONTABIL) = 0"
                                "  ",
                                2, 1, 1, pgWordSearch, valores)
            : pesquisa2()->Open("SELECT DISTINCT E.DESCRICAO AS \"Descrição\", E.CODIGO_EMPENHO AS \"Código Empenho\" /*PRG #4046*/"
                                "  FROM ZORVA_GER.EMPENHO E"
                                "  JOIN ZORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
                                "  JOIN ZORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO"
                                "   AND EC.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)"
                                "  JOIN ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO"
                                "  JOIN ZORVA_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO AND FU.USERNAME = :USUARIO"
                                " WHERE G.TIPO IN ('D', 'I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1",
                                2, 1, 1, pgWordSearch, valores);
    // A null answer means nothing was chosen, and the row is left as it was, without being put
    // into edit.
    if (VarIsNull(codigo))
        return;
    if (MainTable->State() != TDataSetState::Edit && MainTable->State() != TDataSetState::Insert)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"))->SetValue(codigo);
    // Setting the field from code does not leave the edit, so the check, the description and the
    // account caption are run here explicitly.
    DBEdit3Exit(DBEdit3);
}

// Checks and completes the commitment code, but only while the row is being changed and the field
// is enabled. A blank code passes here, so the user can move around the form, and is stopped in
// gravaRegistro.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(QObject*)
{
    if (!DBEdit3->Enabled() || DBEdit3->Text().trimmed().isEmpty() || !MainTable ||
        (MainTable->State() != TDataSetState::Edit && MainTable->State() != TDataSetState::Insert))
        return;
    TField* codigo = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"));
    // In unified mode the commitment decides whether a cost object applies at all, so the object
    // is fitted before the rest.
    if (unificado())
        verifica_conta_contabil(codigo->Value());
    const Variant empresa = Editor->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value();
    if (!CondicoesCusto::EmpenhoValido(unificado(), codigo->Value(), empresa))
        recusa(DBEdit3, unificado() ? QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como "
                                                     "visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!")
                                    : QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
                                                     "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!"));
    // Reached only by an accepted code. The description is stored with its code in front: code
    // 1203 described as "Energia" gives "(1203) Energia".
    const Variant descricao = BuscaValor("ZORVA_GER.EMPENHO", "DESCRICAO", QStringLiteral("CODIGO_EMPENHO"), "", codigo->Value());
    MainTable->FieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        ->SetAsString(u'(' + codigo->AsString().trimmed() + QStringLiteral(") ") + VarToStr(descricao).trimmed());
    // The account follows the commitment too, not only the cost object.
    preencheContaContabil();
}

// Offers cost objects under the same conditions as ObjetoValido, so a picked object also passes
// DBEdit2Exit. The two sets of conditions must stay alike.
void TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick(QObject*)
{
    const Variant empenho = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"))->Value();
    // Must run before the values below are built, since CONTA and FILTRA are read from the account
    // it loads.
    if (unificado())
        verifica_conta_contabil(empenho);
    // FILTRA is 1 only when the account has at least two linked objects. With none linked,
    // filtering would leave an empty list, so every active object granted to the user is offered.
    // The statement for the other mode uses neither CONTA nor FILTRA.
    const NamedValues valores = {
        {QStringLiteral("EMPENHO"), CondicoesCusto::Codigo(empenho)},
        {QStringLiteral("EMPRESA"), CondicoesCusto::Codigo(Editor->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value())},
        {QStringLiteral("CONTA"), CondicoesCusto::Codigo(CodigoContaContabil())},
        {QStringLiteral("FILTRA"), PossuiObjetoCusto() > 1 ? 1 : 0},
        {QStringLiteral("USUARIO"), UsuarioAtual().trimmed()}};
    const Variant codigo =
        unificado()
            ? pesquisa2()->Open("SELECT O.DESCRICAO AS \"Descrição\", O.CODIGO_OBJETO_CUSTO AS \"Código\" /*PRG #4046*/"
                                "  FROM ZORVA_GER.OBJETO_CUSTO O"
                                " WHERE O.ATIVO = 1"
                                "   AND EXISTS (SELECT 1 FROM ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF JOIN ZORVA_RH.FUNCIONARIO FU"
                                "        ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO WHERE OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                                "        AND FU.USERNAME = :USUARIO)"
                                "   AND (CAST(:FILTRA AS INTEGER) = 0 OR EXISTS (SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
                                "        JOIN ZORVA_FIS.CONTA_CONTABIL C ON C.ID_CONTA_CONTABIL = X.CODIGO_CONTA_CONTABIL"
                                "        WHERE X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND X.CODIGO_CONTA_CONTABIL = CAST(:CONTA AS NUMERIC)"
                                "        AND C.CONTA = CAST(:EMPENHO AS NUMERIC)))",
                                2, 1, 1, pgWordSearch, valores)
            : pesquisa2()->Open("SELECT O.DESCRICAO AS \"Descrição\", O.CODIGO_OBJETO_CUSTO AS \"Código\" /*PRG #4046*/"
                                "  FROM ZORVA_GER.OBJETO_CUSTO O"
                                " WHERE O.ATIVO = 1"
                                "   AND EXISTS (SELECT 1 FROM ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF JOIN ZORVA_RH.FUNCIONARIO FU"
                                "        ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO WHERE OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                                "        AND FU.USERNAME = :USUARIO)"
                                "   AND EXISTS (SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = CAST(:EMPENHO AS NUMERIC)"
                                "        AND EC.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC) AND EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO)",
                                2, 1, 1, pgWordSearch, valores);
    if (VarIsNull(codigo))
        return;
    if (MainTable->State() != TDataSetState::Edit && MainTable->State() != TDataSetState::Insert)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))->SetValue(codigo);
    DBEdit2Exit(DBEdit2);
}

// Shows the account that the database function finds for the commitment, company and object, in
// the form "1203 - Energia". It changes only the caption and stores nothing in the row.
void TF_Titulo_Pagar_Detalhe_Custo::preencheContaContabil()
{
    // COALESCE keeps an account without a description visible, because joining a null would make
    // the whole text null. If no account matches, the result is null and the caption becomes
    // empty.
    const Variant conta = ConsultaTitulo("SELECT C.CONTA || ' - ' || COALESCE(C.DESCRICAO, '') FROM ZORVA_FIS.CONTA_CONTABIL C"
                                         " WHERE C.CONTA = ZORVA_FIN.PROCURA_CONTA_EMPENHO(CAST(:EMPENHO AS NUMERIC),"
                                         " CAST(:EMPRESA AS NUMERIC), CAST(:OBJETO AS NUMERIC)) ORDER BY C.ID_CONTA_CONTABIL LIMIT 1",
                                         {{QStringLiteral("EMPENHO"), CondicoesCusto::Codigo(MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"))->Value())},
                                          {QStringLiteral("EMPRESA"), CondicoesCusto::Codigo(Editor->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value())},
                                          {QStringLiteral("OBJETO"), CondicoesCusto::Codigo(MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))->Value())}})
                               .Valor();
    L_Conta_Contabil->SetCaption(VarToStr(conta));
}

// Checks and completes the cost object. Once the table is open, each early return still refreshes
// the account caption, which is what lets FormShow use this method for rows that are merely
// displayed.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(QObject*)
{
    if (!MainTable || !MainTable->Active())
        return;
    const bool editando = MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert;
    if (!DBEdit2->Enabled() || !editando) {
        preencheContaContabil();
        return;
    }
    // A blank object is accepted, as some accounts take none. The account is still looked up, with
    // object 0.
    if (DBEdit2->Text().trimmed().isEmpty()) {
        preencheContaContabil();
        return;
    }
    TField* objeto = MainTable->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    const Variant empenho = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"))->Value();
    // Reloads the account for this row's commitment, because the check below takes the account key
    // and the number of linked objects from it.
    if (unificado())
        verifica_conta_contabil(empenho);
    const Variant empresa = Editor->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value();
    // The null test is not covered by the blank test above: verifica_conta_contabil may have
    // cleared or replaced the object in between. The last argument limits the object to the linked
    // ones only when there are at least two, the same rule the lookup uses.
    if (!objeto->IsNull() &&
        !CondicoesCusto::ObjetoValido(unificado(), objeto->Value(), empenho, empresa, CodigoContaContabil(), PossuiObjetoCusto() > 1))
        recusa(DBEdit2, unificado() ? QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode "
                                                     "não estar ativo ou não pertencer a esta conta contábil! Verifique no cadastro de Conta Contábil!")
                                    : QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode "
                                                     "não estar ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!"));
    // Only the plain description is stored, without the code in front as for the commitment. A
    // null object has nothing to look up.
    if (!objeto->IsNull())
        MainTable->FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"))
            ->SetValue(BuscaValor("ZORVA_GER.OBJETO_CUSTO", "DESCRICAO", QStringLiteral("CODIGO_OBJETO_CUSTO"), "", objeto->Value()));
    preencheContaContabil();
}

// Lists every accounting history, with no limit by user or company, and stores the chosen one in
// the row.
void TF_Titulo_Pagar_Detalhe_Custo::btn_historicoClick(QObject*)
{
    const Variant codigo = pesquisa2()->Open("SELECT H.CODIGO_HISTORICO AS \"Código\", H.DESCRICAO AS \"Descrição\" /*PRG #6101*/"
                                             "  FROM ZORVA_FIS.HISTORICO H ORDER BY H.DESCRICAO",
                                             1, 2, 3, pgWordSearch);
    if (VarIsNull(codigo))
        return;
    if (MainTable->State() != TDataSetState::Edit && MainTable->State() != TDataSetState::Insert)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("CODIGO_HISTORICO"))->SetValue(codigo);
    // The row keeps two references to the history: the code the user sees and the ID looked up
    // from it. Both are set here so that they name the same record.
    MainTable->FieldByName(QStringLiteral("ID_HISTORICO"))
        ->SetValue(BuscaValor("ZORVA_FIS.HISTORICO", "ID_HISTORICO", QStringLiteral("CODIGO_HISTORICO"), "", codigo));
    DBEdit4Exit(DBEdit4);
}

// Brings the history description in line with the code while the row is being changed.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(QObject*)
{
    if (!MainTable || (MainTable->State() != TDataSetState::Edit && MainTable->State() != TDataSetState::Insert))
        return;
    TField* codigo = MainTable->FieldByName(QStringLiteral("CODIGO_HISTORICO"));
    // An emptied code also empties the description, so the text of the former history does not
    // stay beside a blank code.
    MainTable->FieldByName(QStringLiteral("DESCRICAO_HISTORICO"))
        ->SetValue(codigo->IsNull() ? Variant()
                                    : BuscaValor("ZORVA_FIS.HISTORICO", "DESCRICAO", QStringLiteral("CODIGO_HISTORICO"), "", codigo->Value()));
}

/*
 * Keeps cheque movements in memory and takes them from the choice of an account to printed,
 * numbered cheques. work_ holds rows of several accounts; Pendentes picks those of seq_conta still
 * marked to print, and mostraPendentes copies them into the grid's table. Bank, agency and account
 * are resolved in that order, since each lookup is filtered by the one before it. B_PrintClick
 * sends one sorted list through Imprime_Cheque, which prints first and numbers in the database
 * afterwards; only after both succeed are backs, copies and the list of issued cheques offered.
 */
#include "printing/cheque/U_Impressao_Cheque_Drumeta.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Erro.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ControlesCadastro.h"
#include "platform/app/Application.h"
#include "platform/app/FormatFloat.h"
#include "platform/ui/Dialogs.h"
#include "printing/MarcaDuplicata.h"
#include "printing/cheque/U_Impressao_Cheque_Adiciona_Drumeta.h"
#include "printing/cheque/U_Impressao_Cheque_Drumeta_Numero.h"
#include "printing/cheque/U_Impressao_Cheque_Modifica_Drumeta.h"
#include "printing/cheque/U_Rel_Cheque_Emitido.h"
#include "printing/cheque/U_Relatorio_Recibo.h"

#include <zorva/errors.h>

#include <algorithm>
#include <map>
#include <memory>

TF_Impressao_Cheque_Drumeta* F_Impressao_Cheque_Drumeta = nullptr;

namespace {

// There is no where clause here: callers append their own, starting with white space so that it
// does not run into the alias, and naming columns through m.
const char* const kColunasMovimento =
    "select m.sequencial_movimento_bancario, m.sequencial_conta_corrente, m.documento, m.nominal, m.valor, m.data,"
    " m.imprime_recibo /*PRG cheques*/ from zorva_fin.movimento_bancario m";

// Returns the query with its values bound but not opened, so each caller must call Open. It has no
// owner object; the unique_ptr frees it when the caller's scope ends. The text is added before
// LigaValores because the parameters are named in that text.
std::unique_ptr<TQuery> consulta(const QString& sql, const NamedValues& valores = {})
{
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL().Add(sql);
    LigaValores(*q, valores);
    return q;
}

void erro(const QString& texto) { MessageDlg(texto, TMsgDlgType::Error, mbOK); }

bool pergunta(const QString& texto) { return MessageDlg(texto, TMsgDlgType::Confirmation, mbYesNo) == mrYes; }

// Keeps the order of the list. Imprime_Cheque depends on this: entry i must belong to the same
// cheque as entry i of the numbers, payees and read documents sent to numera_cheques.
std::vector<qint64> MovimentosDe(const std::vector<LinhaWorkCheque>& cheques)
{
    std::vector<qint64> movimentos;
    movimentos.reserve(cheques.size());
    for (const LinhaWorkCheque& c : cheques)
        movimentos.push_back(c.movimento);
    return movimentos;
}

// Orders by documento, then payee, then movement key. documento is compared as text, so the
// unnumbered "-" comes before any number starting with a digit. The key settles ties, so two
// cheques to the same payee get their numbers in the same order every time.
bool menor(const LinhaWorkCheque& a, const LinhaWorkCheque& b)
{
    if (a.documento != b.documento)
        return a.documento < b.documento;
    if (a.nominal != b.nominal)
        return a.nominal < b.nominal;
    return a.movimento < b.movimento;
}

}  // namespace

TF_Impressao_Cheque_Drumeta::TF_Impressao_Cheque_Drumeta(QObject* owner)
    : TF_Single_Form(owner, QStringLiteral("F_Impressao_Cheque_Drumeta"))
{
    SetCaption(QStringLiteral("Impressão dos Cheques"));
    SetClientSize(640, 470);

    // The button name is plain ASCII, while captions and hints carry accents and so are decoded as
    // UTF-8. A null dica gives an empty hint.
    auto botaoTopo = [this](const char* nome, const char* texto, const char* dica, int largura, TNotifyEvent clique) {
        TSpeedButton* b = BotaoBarra(ToolBar1, QString::fromLatin1(nome), QString::fromUtf8(texto),
                                     dica ? QString::fromUtf8(dica) : QString(), largura, 26);
        b->OnClick = std::move(clique);
        return b;
    };
    B_Print = botaoTopo("B_Print", "&Cheque", "Imprime cheques", 70, [this](QObject* s) { B_PrintClick(s); });
    b_verso = botaoTopo("b_verso", "&Verso", nullptr, 70, [this](QObject* s) { b_versoClick(s); });
    SpeedButton1 = botaoTopo("SpeedButton1", "Cóp&ia ", "Imprime cópia de cheque", 70, [this](QObject* s) { SpeedButton1Click(s); });
    b_relacao = botaoTopo("b_relacao", "&Relação", nullptr, 70, [this](QObject* s) { b_relacaoClick(s); });
    SpeedButton2 = botaoTopo("SpeedButton2", "Reci&bo", "Imprime recibo", 70, [this](QObject* s) { SpeedButton2Click(s); });
    B_selecionar = botaoTopo("B_selecionar", "Selecio&nar Todos", nullptr, 120, [this](QObject* s) { B_selecionarClick(s); });

    Rotulo(this, "L_Banco", "Banco", 8, 48, 60);
    E_Banco = new TSpinEdit(this, QStringLiteral("E_Banco"));
    E_Banco->SetRange(0, 99999);
    E_Banco->SetBounds(8, 64, 70, 22);
    // The three lookups run when the user leaves a field. Code that sets one of these fields
    // itself calls the matching exit handler directly afterwards, so that the names and keys
    // follow the new value.
    E_Banco->OnExit = [this](QObject* s) { E_BancoExit(s); };
    B_PesquisaBanco = Botao(this, "B_PesquisaBanco", "...", 80, 64, 24, 22, [this](QObject* s) { B_PesquisaBancoClick(s); });
    L_NomeBanco = Rotulo(this, "L_NomeBanco", QString(), 108, 68, 300);

    Rotulo(this, "L_Agencia", "Agência", 8, 90, 60);
    E_Agencia = new TEdit(this, QStringLiteral("E_Agencia"));
    E_Agencia->SetMaxLength(10);
    E_Agencia->SetBounds(8, 106, 70, 22);
    E_Agencia->OnExit = [this](QObject* s) { E_AgenciaExit(s); };
    B_PesquisaAgencia = Botao(this, "B_PesquisaAgencia", "...", 80, 106, 24, 22, [this](QObject* s) { B_PesquisaAgenciaClick(s); });
    L_NomeAgencia = Rotulo(this, "L_NomeAgencia", QString(), 108, 110, 300);

    Rotulo(this, "L_Conta", "Conta", 8, 132, 60);
    E_Conta = new TSpinEdit(this, QStringLiteral("E_Conta"));
    E_Conta->SetRange(0, 999999999);
    E_Conta->SetBounds(8, 148, 96, 22);
    E_Conta->OnExit = [this](QObject* s) { E_ContaExit(s); };
    B_PesquisaConta = Botao(this, "B_PesquisaConta", "...", 106, 148, 24, 22, [this](QObject* s) { B_PesquisaContaClick(s); });
    L_NomeConta = Rotulo(this, "L_NomeConta", QString(), 134, 152, 250);
    for (TSpeedButton* b : {B_PesquisaBanco, B_PesquisaAgencia, B_PesquisaConta})
        b->SetHint(QStringLiteral("Pesquisa Número das Contas"));
    b_executa = Botao(this, "b_executa", "E&xecuta", 392, 146, 80, 26, [this](QObject* s) { b_executaClick(s); });
    b_executa->SetHint(QStringLiteral("Executa a consulta"));

    GB_Numeracao = new TGroupBox(this, QStringLiteral("GB_Numeracao"));
    GB_Numeracao->SetCaption(QStringLiteral("Numeração de Cheques"));
    GB_Numeracao->SetBounds(484, 48, 148, 124);
    Rotulo(GB_Numeracao, "L_Inicial", "Inicial", 10, 22, 120);
    E_Inicial = new TSpinEdit(GB_Numeracao, QStringLiteral("E_Inicial"));
    E_Inicial->SetRange(0, 999999999);
    E_Inicial->SetBounds(10, 38, 126, 22);
    Rotulo(GB_Numeracao, "L_Final", "Final", 10, 66, 120);
    E_Final = new TSpinEdit(GB_Numeracao, QStringLiteral("E_Final"));
    E_Final->SetRange(0, 999999999);
    E_Final->SetBounds(10, 82, 126, 22);
    // With the wide default the range hardly limits a run: starting at 101, it leaves room for
    // 999899 cheques. Lowering it makes B_PrintClick print only the first part of the list.
    E_Final->SetValue(999999);

    // A memory table that only feeds the grid. The rows that count are in work_; this table is
    // emptied and filled again from them by mostraPendentes.
    TB_Work_Cheque = new TMemDataSet(this);
    TB_Work_Cheque->SetName(QStringLiteral("TB_Work_Cheque"));
    TB_Work_Cheque->AddFieldDef(QStringLiteral("documento"), TFieldType::String, 30);
    TB_Work_Cheque->AddFieldDef(QStringLiteral("nominal"), TFieldType::String, 60);
    TB_Work_Cheque->AddFieldDef(QStringLiteral("valor"), TFieldType::BCD);
    // The key has no grid column, but it is what leads from a grid row back to its entry in work_
    // when a row is edited, excluded or selected.
    TB_Work_Cheque->AddFieldDef(QStringLiteral("sequencial_movimento_bancario"), TFieldType::LargeInt);
    TB_Work_Cheque->FieldAttributes(QStringLiteral("documento")).DisplayLabel = QStringLiteral("Nº");
    TB_Work_Cheque->FieldAttributes(QStringLiteral("nominal")).DisplayLabel = QStringLiteral("Nominal");
    TB_Work_Cheque->FieldAttributes(QStringLiteral("valor")).DisplayLabel = QStringLiteral("Valor");
    TB_Work_Cheque->FieldAttributes(QStringLiteral("valor")).DisplayFormat = QStringLiteral("###,###,##0.00");
    // Carries an edited payee back to work_. Without it the next mostraPendentes would overwrite
    // the edit, and the cheque would be printed with the old payee.
    TB_Work_Cheque->AfterPost = [this](TDataSet*) { sincronizaNominal(); };
    DS_Work_Cheque = new TDataSource(this, TB_Work_Cheque);

    DBGrid1 = new TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetBounds(8, 180, 540, 250);
    DBGrid1->SetDataSource(DS_Work_Cheque);
    DBGrid1->AddColumn(QStringLiteral("documento"), QStringLiteral("Documento"), 90);
    DBGrid1->AddColumn(QStringLiteral("nominal"), QStringLiteral("Nominal"), 300);
    DBGrid1->AddColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 110);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    DBGrid1->SetMultiSelect(true);
    // b_modifica is created further down, which is fine because the handler reads the member only
    // on a double click. The check keeps the double click under the same rule as the button, which
    // regraBotoes disables on an empty list.
    DBGrid1->OnDblClick = [this](QObject* s) {
        if (b_modifica->Enabled())
            b_modificaClick(s);
    };
    b_adiciona = Botao(this, "b_adiciona", "&Adiciona", 556, 180, 76, 28, [this](QObject* s) { b_adicionaClick(s); });
    b_modifica = Botao(this, "b_modifica", "&Modifica", 556, 212, 76, 28, [this](QObject* s) { b_modificaClick(s); });
    b_exclui = Botao(this, "b_exclui", "&Exclui", 556, 244, 76, 28, [this](QObject* s) { b_excluiClick(s); });
    Rotulo(this, "L_Total", "Valor Total", 300, 440, 90);
    L_ValorTotal = Rotulo(this, "L_ValorTotal", QString(), 392, 440, 156);
    L_ValorTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    RDprint1 = new TRDprint(this);
    RDprint1->setObjectName(QStringLiteral("RDprint1"));
    Extenso1 = new TExtenso(this);
    // Singular and plural of the currency and of its cents, used when ImprimeCopias asks for an
    // amount in words.
    Extenso1->SetCurrency({QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"), QStringLiteral("centavos")});
}

void TF_Impressao_Cheque_Drumeta::FormCreate(QObject* Sender)
{
    TF_Single_Form::FormCreate(Sender);
    // The table has to be open before rows can be appended by mostraPendentes. It is still empty
    // here, so regraBotoes starts with the row buttons disabled.
    TB_Work_Cheque->Open();
    regraBotoes();
    // Every account's pending cheques, kept in this form's memory: nothing of
    // it reaches the database nor meets another form's list.
    carregaMovimentos(QStringLiteral("\n where m.codigo_especie_movimento = 'CHE' and m.documento = '-'"
                                     "\n order by m.documento, m.nominal, m.sequencial_movimento_bancario"),
                      {});
    F_Modifica = CreateForm<TF_Impressao_Cheque_Modifica_Drumeta>(this);
}

// Appends to work_ without looking for a movement already there, so the caller must make sure
// there is none. FormCreate loads once, and AdicionaMovimento erases the old entry first. A
// condition that matches nothing leaves work_ as it was.
void TF_Impressao_Cheque_Drumeta::carregaMovimentos(const QString& condicao, const NamedValues& valores)
{
    auto q = consulta(QString::fromLatin1(kColunasMovimento) + condicao, valores);
    q->Open();
    for (; !q->Eof(); q->Next()) {
        LinhaWorkCheque l;
        l.movimento = q->FieldByName(QStringLiteral("sequencial_movimento_bancario"))->AsInteger();
        l.conta = q->FieldByName(QStringLiteral("sequencial_conta_corrente"))->AsInteger();
        l.documento = q->FieldByName(QStringLiteral("documento"))->AsString();
        // documentoLido keeps the number as the database gave it, apart from documento, which
        // changes when the cheque is numbered. Imprime_Cheque compares it with a fresh read to
        // notice changes made elsewhere.
        l.documentoLido = l.documento;
        l.nominal = q->FieldByName(QStringLiteral("nominal"))->AsString();
        l.valor = q->FieldByName(QStringLiteral("valor"))->AsCurrency();
        l.data = q->FieldByName(QStringLiteral("data"))->AsDate();
        l.recibo = int(q->FieldByName(QStringLiteral("imprime_recibo"))->AsInteger());
        // 1 means still to print. B_PrintClick sets it to 0 once the cheque is numbered; the row
        // then stays in work_ but leaves the pending lists.
        l.imprime = 1;
        work_.push_back(l);
    }
}

// Returns sorted copies, so changes made to the result do not reach work_; B_PrintClick writes
// them back itself. The grid, the total, the backs, the copies and the print run all start from
// this order, so what is seen on screen is the order in which numbers are given.
std::vector<LinhaWorkCheque> TF_Impressao_Cheque_Drumeta::Pendentes() const
{
    std::vector<LinhaWorkCheque> r;
    for (const LinhaWorkCheque& l : work_)
        if (l.imprime == 1 && l.conta == seq_conta)
            r.push_back(l);
    std::stable_sort(r.begin(), r.end(), menor);
    return r;
}

// Unlike Pendentes, this covers pending rows of every account and is not sorted. The add dialog
// passes the keys to its query as movements to leave out.
std::vector<qint64> TF_Impressao_Cheque_Drumeta::MovimentosPendentes() const
{
    std::vector<qint64> r;
    for (const LinhaWorkCheque& l : work_)
        if (l.imprime == 1)
            r.push_back(l.movimento);
    return r;
}

// Sums the pending rows of the current account from work_, not from the grid, so the selection has
// no effect on it. With no rows the total is the default Currency value.
Currency TF_Impressao_Cheque_Drumeta::ValorTotal() const
{
    Currency total;
    for (const LinhaWorkCheque& l : Pendentes())
        total += l.valor;
    return total;
}

// Rebuilds the grid's table from work_. Any change must already be in work_ when this is called,
// because the table's old contents are thrown away.
void TF_Impressao_Cheque_Drumeta::mostraPendentes()
{
    // Each Post below fires AfterPost. The flag makes sincronizaNominal ignore them, since these
    // values have just come from work_ and need no copying back.
    carregando_ = true;
    // The controls are detached while the rows are appended, so the grid does not follow each one,
    // and attached again after the cursor is back on the first row.
    TB_Work_Cheque->DisableControls();
    TB_Work_Cheque->EmptyTable();
    for (const LinhaWorkCheque& l : Pendentes()) {
        TB_Work_Cheque->Append();
        TB_Work_Cheque->FieldByName(QStringLiteral("documento"))->SetAsString(l.documento);
        TB_Work_Cheque->FieldByName(QStringLiteral("nominal"))->SetAsString(l.nominal);
        TB_Work_Cheque->FieldByName(QStringLiteral("valor"))->SetAsCurrency(l.valor);
        TB_Work_Cheque->FieldByName(QStringLiteral("sequencial_movimento_bancario"))->SetAsInteger(l.movimento);
        TB_Work_Cheque->Post();
    }
    TB_Work_Cheque->First();
    TB_Work_Cheque->EnableControls();
    // The selection is kept as bookmarks, and those taken before the table was emptied do not
    // stand for the new rows.
    DBGrid1->ClearSelectedRows();
    carregando_ = false;
}

void TF_Impressao_Cheque_Drumeta::sincronizaNominal()
{
    if (carregando_)
        return;
    const qint64 mov = TB_Work_Cheque->FieldByName(QStringLiteral("sequencial_movimento_bancario"))->AsInteger();
    // Only the payee is copied back; number and amount in the table have no way into work_. The
    // entry is found by movement key, as the table and work_ do not share positions.
    for (LinhaWorkCheque& l : work_)
        if (l.movimento == mov && l.imprime == 1)
            l.nominal = TB_Work_Cheque->FieldByName(QStringLiteral("nominal"))->AsString();
}

// To be called after any change to the list or the account. b_adiciona and b_executa are not in
// the set, so an empty list can still be filled. The total is refreshed here too, which is why
// editing a record also ends with this call.
void TF_Impressao_Cheque_Drumeta::regraBotoes()
{
    const bool linhas = TB_Work_Cheque->Active() && !TB_Work_Cheque->IsEmpty();
    for (TSpeedButton* b : {B_Print, SpeedButton1, b_modifica, b_exclui, SpeedButton2, b_verso, b_relacao, B_selecionar})
        b->SetEnabled(linhas);
    L_ValorTotal->SetCaption(FormatFloat(QStringLiteral("###,###,##0.00"), ValorTotal()));
}

// ---------------------------------------------------------------- bank, agency, account

void TF_Impressao_Cheque_Drumeta::E_BancoExit(QObject*)
{
    // Numbers belong to an account. Going back to 0 lets E_ContaExit suggest the next number for
    // the new account, as it does so only while the field is 0.
    E_Inicial->SetValue(0);
    E_Final->SetValue(999999);
    const int banco = E_Banco->Value();
    if (banco == 0)
        return;
    auto q = consulta(QStringLiteral("select nome, codigo_banco, sequencial_conta_corrente from zorva_fin.banco"
                                       " where codigo_banco = :banco"),
                        {{QStringLiteral("banco"), banco}});
    q->Open();
    if (q->IsEmpty()) {
        erro(QStringLiteral("Banco Inexistente !"));
        E_Banco->SetFocus();
        return;
    }
    L_NomeBanco->SetCaption(q->FieldByName(QStringLiteral("nome"))->AsString());
    // The old bank's agency and account are cleared, both on screen and as keys, before the new
    // bank's own account is looked for. If the bank has none, the form is left with the bank
    // alone.
    E_Agencia->SetText(QString());
    L_NomeAgencia->SetCaption(QString());
    E_Conta->SetValue(0);
    L_NomeConta->SetCaption(QString());
    seq_agencia_ = 0;
    seq_conta = 0;
    const qint64 contaDoBanco = q->FieldByName(QStringLiteral("sequencial_conta_corrente"))->AsInteger();
    if (contaDoBanco == 0)
        return;
    // The account registered on the bank's record is accepted only if its agency belongs to this
    // same bank; otherwise agency and account stay empty for the user to fill in.
    auto c = consulta(QStringLiteral("select c.numero_conta, a.codigo_agencia from zorva_fin.conta_corrente c"
                                       " join zorva_fin.agencia a on a.sequencial_agencia = c.sequencial_agencia"
                                       " where c.sequencial_conta_corrente = :conta and a.codigo_banco = :banco"),
                        {{QStringLiteral("conta"), qlonglong(contaDoBanco)}, {QStringLiteral("banco"), banco}});
    c->Open();
    if (c->IsEmpty())
        return;
    E_Agencia->SetText(c->FieldByName(QStringLiteral("codigo_agencia"))->AsString());
    E_Conta->SetValue(c->FieldByName(QStringLiteral("numero_conta"))->AsString().toInt());
    // Agency first: E_ContaExit searches by seq_agencia_, which this call sets. In the other order
    // the account would be looked for under agency 0.
    E_AgenciaExit(E_Agencia);
    E_ContaExit(E_Conta);
}

void TF_Impressao_Cheque_Drumeta::E_AgenciaExit(QObject*)
{
    // Cleared before the lookup, so that an empty or unknown code does not leave the previous
    // agency's key in force for the account search.
    seq_agencia_ = 0;
    const QString agencia = E_Agencia->Text().trimmed();
    if (agencia.isEmpty())
        return;
    // An agency code is looked up together with the bank, so the bank field must already hold its
    // final value.
    auto q = consulta(QStringLiteral("select nome, sequencial_agencia from zorva_fin.agencia"
                                       " where codigo_banco = :banco and codigo_agencia = :agencia"),
                        {{QStringLiteral("banco"), E_Banco->Value()}, {QStringLiteral("agencia"), agencia}});
    q->Open();
    if (q->IsEmpty()) {
        erro(QStringLiteral("Agência Inexistente !"));
        E_Agencia->SetFocus();
        return;
    }
    seq_agencia_ = int(q->FieldByName(QStringLiteral("sequencial_agencia"))->AsInteger());
    L_NomeAgencia->SetCaption(q->FieldByName(QStringLiteral("nome"))->AsString());
}

void TF_Impressao_Cheque_Drumeta::E_ContaExit(QObject*)
{
    // Cleared first, so that after a zero or unknown number the previous account is no longer the
    // one whose cheques are listed and printed.
    seq_conta = 0;
    const int numero = E_Conta->Value();
    if (numero == 0)
        return;
    // The account of the agency and of the current company: the same number
    // may be another company's account at the same agency.
    auto q = consulta(QStringLiteral("select nome, sequencial_conta_corrente from zorva_fin.conta_corrente"
                                       " where sequencial_agencia = :agencia and numero_conta = :conta"
                                       " and codigo_empresa = :empresa"),
                        {{QStringLiteral("agencia"), seq_agencia_},
                         {QStringLiteral("conta"), QString::number(numero)},
                         {QStringLiteral("empresa"), EmpresaAtual()}});
    q->Open();
    if (q->IsEmpty()) {
        erro(QStringLiteral("Conta Inexistente !"));
        E_Conta->SetFocus();
        return;
    }
    L_NomeConta->SetCaption(q->FieldByName(QStringLiteral("nome"))->AsString());
    seq_conta = int(q->FieldByName(QStringLiteral("sequencial_conta_corrente"))->AsInteger());
    // A number already in the field is kept, whether typed or suggested earlier. This matters
    // because b_executaClick calls this handler again each time.
    if (E_Inicial->Value() == 0)
        proximoNumero();
}

// Suggests the highest number used on the account plus one. The pattern takes only documents of 1
// to 15 digits, so "-" and mixed texts are skipped and the result fits a qint64. The maximum is
// taken on numbers because as text "99" would beat "100".
void TF_Impressao_Cheque_Drumeta::proximoNumero()
{
    // The numeric maximum of the whole-number cheques: "100" follows "99".
    auto q = consulta(QStringLiteral("select max(cast(trim(documento) as numeric)) documento"
                                       " from zorva_fin.movimento_bancario"
                                       " where sequencial_conta_corrente = :sequencial and codigo_especie_movimento = 'CHE'"
                                       " and documento <> '-' and trim(documento) ~ '^[0-9]{1,15}$'"),
                        {{QStringLiteral("sequencial"), seq_conta}});
    q->Open();
    TField* f = q->FieldByName(QStringLiteral("documento"));
    // max over no rows is null, so an account without numbered cheques starts at 1; with 99 as the
    // highest the result is 100.
    const qint64 proximo = f->IsNull() ? 1 : f->AsInteger() + 1;
    // A number above the field's limit of 999999999 is not suggested. The field then stays at 0,
    // which B_PrintClick refuses until the user types a number.
    if (proximo <= E_Inicial->maximum())
        E_Inicial->SetValue(int(proximo));
}

// Lets the user search banks by name and then behaves as if the code had been typed. A null result
// leaves the field and everything under it as they were.
void TF_Impressao_Cheque_Drumeta::B_PesquisaBancoClick(QObject*)
{
    PesquisaGlobal()->Query->Close();
    PesquisaGlobal()->Query->DefineSQL("select codigo_banco as \"Código\", nome as \"Nome do Banco\" from zorva_fin.banco"
                                       " where nome like :wordsearch /*PRG cheques*/");
    PesquisaGlobal()->ResultField = 1;
    PesquisaGlobal()->WordSearch = true;
    const Variant v = PesquisaGlobal()->Open();
    if (VarIsNull(v))
        return;
    E_Banco->SetValue(int(VarToInt(v)));
    // Run directly so that the bank's name, agency and account follow the choice at once, without
    // waiting for the focus to leave the field.
    E_BancoExit(E_Banco);
}

void TF_Impressao_Cheque_Drumeta::B_PesquisaAgenciaClick(QObject*)
{
    PesquisaGlobal()->Query->Close();
    // Restricted to the bank now in the field; the value chosen is a code, which E_AgenciaExit
    // turns into the key.
    PesquisaGlobal()->Query->DefineSQL("select codigo_agencia as \"Código\", nome as \"Nome\" from zorva_fin.agencia"
                                       " where codigo_banco = :banco and nome like :wordsearch order by codigo_agencia",
                                       {{QStringLiteral("banco"), E_Banco->Value()}});
    PesquisaGlobal()->ResultField = 1;
    PesquisaGlobal()->WordSearch = true;
    const Variant v = PesquisaGlobal()->Open();
    if (VarIsNull(v))
        return;
    E_Agencia->SetText(VarToStr(v));
    E_AgenciaExit(E_Agencia);
}

void TF_Impressao_Cheque_Drumeta::B_PesquisaContaClick(QObject*)
{
    PesquisaGlobal()->Query->Close();
    // Uses the same agency and company filters as E_ContaExit, so an account picked here is one
    // that the handler can find again.
    PesquisaGlobal()->Query->DefineSQL("select numero_conta as \"Nro. da Conta\", nome as \"Nome\" from zorva_fin.conta_corrente"
                                       " where sequencial_agencia = :agencia and codigo_empresa = :empresa"
                                       " and nome like :wordsearch order by numero_conta",
                                       {{QStringLiteral("agencia"), seq_agencia_}, {QStringLiteral("empresa"), EmpresaAtual()}});
    PesquisaGlobal()->ResultField = 1;
    PesquisaGlobal()->WordSearch = true;
    const Variant v = PesquisaGlobal()->Open();
    if (VarIsNull(v))
        return;
    // The result comes as text. toInt gives 0 when it is not a whole number in int range, and
    // E_ContaExit then leaves no account chosen.
    E_Conta->SetValue(VarToStr(v).toInt());
    E_ContaExit(E_Conta);
}

// ---------------------------------------------------------------- the list

void TF_Impressao_Cheque_Drumeta::b_executaClick(QObject*)
{
    // The account is resolved again first, because mostraPendentes and the total both filter by
    // seq_conta. The database is not asked for cheques here; only the rows in work_ are shown.
    E_ContaExit(E_Conta);
    mostraPendentes();
    regraBotoes();
}

// Brings one movement into work_ and reports whether it was added. A movement still pending is
// refused with a message. One already printed in this form has an entry with imprime 0, which is
// replaced by a fresh read, so it becomes pending again with its current number and payee.
bool TF_Impressao_Cheque_Drumeta::AdicionaMovimento(qint64 movimento)
{
    for (LinhaWorkCheque& l : work_) {
        if (l.movimento != movimento)
            continue;
        if (l.imprime == 1) {
            erro(QStringLiteral("Este registro já existe !"));
            return false;
        }
    }
    // A printed movement comes back as the database holds it now.
    work_.erase(std::remove_if(work_.begin(), work_.end(), [movimento](const LinhaWorkCheque& l) { return l.movimento == movimento; }),
                work_.end());
    carregaMovimentos(QStringLiteral("\n where m.sequencial_movimento_bancario = :movimento"),
                      {{QStringLiteral("movimento"), qlonglong(movimento)}});
    return true;
}

void TF_Impressao_Cheque_Drumeta::b_adicionaClick(QObject*)
{
    auto* f = CreateForm<TF_Impressao_Cheque_Adiciona_Drumeta>(this);
    try {
        f->ShowModal();
    } catch (...) {
        // The dialog is freed on both paths; the exception then goes on to the caller.
        f->Free();
        throw;
    }
    f->Free();
    // Redrawn however the dialog was closed, as several movements may have been added while it
    // stayed open.
    mostraPendentes();
    regraBotoes();
}

void TF_Impressao_Cheque_Drumeta::b_modificaClick(QObject*)
{
    if (TB_Work_Cheque->IsEmpty())
        return;
    // The form edits the grid's own table. A record posted there reaches work_ through AfterPost,
    // so there is no need to rebuild the grid, only to refresh buttons and total.
    F_Modifica->AlteraRegistro(TB_Work_Cheque);
    regraBotoes();
}

void TF_Impressao_Cheque_Drumeta::b_excluiClick(QObject*)
{
    if (TB_Work_Cheque->IsEmpty() || !pergunta(QStringLiteral("Deseja excluir o registro ?")))
        return;
    const qint64 mov = TB_Work_Cheque->FieldByName(QStringLiteral("sequencial_movimento_bancario"))->AsInteger();
    // Only the entry in memory goes; the movement stays in the database. As its key is no longer
    // among the pending ones, the add dialog can offer it again.
    work_.erase(std::remove_if(work_.begin(), work_.end(), [mov](const LinhaWorkCheque& l) { return l.movimento == mov; }),
                work_.end());
    mostraPendentes();
    regraBotoes();
}

void TF_Impressao_Cheque_Drumeta::B_selecionarClick(QObject*) { DBGrid1->SelectAllRows(); }

// Returns the keys of the marked rows in the table's order, not in the order they were clicked.
// Records are numbered from 1 and read by position, so the table's cursor does not move.
std::vector<qint64> TF_Impressao_Cheque_Drumeta::MovimentosSelecionados() const
{
    std::vector<qint64> r;
    const QList<TDataSet::TBookmark> marcados = DBGrid1->SelectedRows();
    const int campo = TB_Work_Cheque->FieldByName(QStringLiteral("sequencial_movimento_bancario"))->Index();
    for (int rec = 1; rec <= TB_Work_Cheque->RecordCount(); ++rec)
        if (marcados.contains(TB_Work_Cheque->RecordBookmark(rec)))
            r.push_back(VarToInt(TB_Work_Cheque->RecordValue(rec, campo)));
    return r;
}

void TF_Impressao_Cheque_Drumeta::SpeedButton2Click(QObject*)
{
    if (DBGrid1->SelectedCount() == 0) {
        MessageDlg(QStringLiteral("ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !"),
                   TMsgDlgType::Information, mbOK);
        return;
    }
    auto* f = CreateForm<TF_Relatorio_Recibo>(this);
    // Set before ShowModal because the receipt form works on the cheques of this form.
    f->Cheques = this;
    try {
        f->ShowModal();
    } catch (...) {
        f->Free();
        throw;
    }
    f->Free();
}

// ---------------------------------------------------------------- printing

cheque::Leiaute TF_Impressao_Cheque_Drumeta::leiaute() const
{
    auto q = consulta(QStringLiteral("select * from zorva_fin.banco where codigo_banco = :banco"),
                        {{QStringLiteral("banco"), E_Banco->Value()}});
    q->Open();
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Banco Inexistente !"));
    auto n = [&q](const char* campo) { return int(q->FieldByName(QString::fromLatin1(campo))->AsInteger()); };
    cheque::Leiaute l;
    l.banco = E_Banco->Value();
    l.quantidadeLinhas = n("quantidade_linhas");
    l.largura = n("largura");
    l.quantidadeCheques = n("quantidade_cheques");
    // Chooses eight lines per inch for the faces; with any value other than 1, ComporEConfirmar
    // uses six.
    l.oitavos = n("impressao_oitavos") == 1;
    l.linhaValor = n("linha_valor");
    l.colunaValor = n("coluna_valor");
    l.linhaExtenso1 = n("linha_extenso1");
    l.colunaExtenso1 = n("coluna_extenso1");
    l.linhaExtenso2 = n("linha_extenso2");
    l.colunaExtenso2 = n("coluna_extenso2");
    l.linhaNominal = n("linha_nominal");
    l.colunaNominal = n("coluna_nominal");
    l.linhaData = n("linha_data");
    l.colunaData = n("coluna_data");
    l.linhaAno = n("linha_ano");
    l.colunaAno = n("coluna_ano");
    l.anoQuantidadeCasas = n("ano_quantidade_casas");
    return l;
}

QString TF_Impressao_Cheque_Drumeta::cidadeEmpresa() const
{
    return VarToStr(BuscaValor("zorva_fis.empresa", "cidade", QStringLiteral("codigo_empresa"), "", EmpresaAtual()));
}

// Prints the faces and then numbers the movements, returning true only when both are done. Checks
// come first, in an order that leaves nothing printed when one fails: layout, claim, unchanged
// movements, free numbers, composed faces. On success documento of each entry in cheques holds its
// new number; on every false return the list is unchanged and the caller must treat the cheques as
// still pending.
bool TF_Impressao_Cheque_Drumeta::Imprime_Cheque(std::vector<LinhaWorkCheque>& cheques)
{
    if (cheques.empty())
        return false;
    const cheque::Leiaute l = leiaute();
    cheque::ConfereLeiaute(l);

    // One run per account at a time, in any session: two runs would print the
    // same numbers on two sets of sheets.
    ReservaDeImpressao reserva(ReservaDeImpressao::ContaDeCheques, seq_conta);
    if (!reserva.Obtida()) {
        erro(QStringLiteral("Os cheques desta conta estão sendo impressos em outra sessão. Nenhum cheque foi impresso: "
                            "aguarde o fim daquela impressão e tente de novo."));
        return false;
    }

    // Read again under the claim: a cheque numbered or changed since it was
    // gathered is not printed again.
    const std::vector<qint64> movimentos = MovimentosDe(cheques);
    {
        auto atual = consulta(QStringLiteral("select sequencial_movimento_bancario, documento from zorva_fin.movimento_bancario"
                                             " where sequencial_movimento_bancario = any (cast(:movimentos as numeric[]))"),
                              {{QStringLiteral("movimentos"), ListaDeChaves(movimentos)}});
        atual->Open();
        std::map<qint64, QString> documentos;
        for (; !atual->Eof(); atual->Next())
            documentos[atual->Field(0)->AsInteger()] = atual->Field(1)->AsString();
        for (const LinhaWorkCheque& c : cheques) {
            const auto d = documentos.find(c.movimento);
            // A movement deleted since it was read is absent from the map and is refused just like
            // one whose number changed. One such cheque stops the whole job, since leaving it out
            // would shift the numbers of those after it.
            if (d == documentos.end() || d->second != c.documentoLido) {
                erro(QStringLiteral("Cheque do movimento %1 foi alterado por outro usuário. Nenhum cheque foi impresso!")
                         .arg(c.movimento));
                return false;
            }
        }
    }

    // Numbers in use by the account's other cheques are refused before anything prints.
    const qint64 inicial = E_Inicial->Value();
    // Numbers run without gaps: starting at 101 with 3 cheques, the last is 103. The sum is done
    // in 64 bits, so it cannot overflow the int of the field.
    const qint64 final = inicial + qint64(cheques.size()) - 1;
    // The job's own movements are left out, so a cheque being reprinted may keep its number. With
    // 101 to 103 asked for, 102 is refused only if a cheque outside this job has it. The lowest
    // clash is reported, and null means that there is none.
    auto usado = consulta(QStringLiteral("select min(cast(trim(documento) as numeric)) numero from zorva_fin.movimento_bancario"
                                           " where sequencial_conta_corrente = :conta and codigo_especie_movimento = 'CHE'"
                                           " and trim(documento) ~ '^[0-9]{1,15}$'"
                                           " and cast(trim(documento) as numeric) between :inicial and :final"
                                           " and not (sequencial_movimento_bancario = any (cast(:movimentos as numeric[])))"),
                            {{QStringLiteral("conta"), seq_conta},
                             {QStringLiteral("inicial"), qlonglong(inicial)},
                             {QStringLiteral("final"), qlonglong(final)},
                             {QStringLiteral("movimentos"), ListaDeChaves(movimentos)}});
    usado->Open();
    if (!usado->FieldByName(QStringLiteral("numero"))->IsNull()) {
        erro(QStringLiteral("Cheque nº %1 já emitido nesta conta!").arg(usado->FieldByName(QStringLiteral("numero"))->AsInteger()));
        return false;
    }

    // Every face is made, and checked, before the job opens. Whether the
    // amount is written out is the setting of each cheque's company, read
    // for all the job's cheques at once.
    std::map<qint64, bool> extenso;
    {
        auto p = consulta(QStringLiteral("select m.sequencial_movimento_bancario, p.imprimir_valor_extenso"
                                           " from zorva_fin.parametros p"
                                           " join zorva_fin.movimento_bancario m on m.codigo_empresa = p.codigo_empresa"
                                           " where m.sequencial_movimento_bancario = any (cast(:movimentos as numeric[]))"),
                            {{QStringLiteral("movimentos"), ListaDeChaves(movimentos)}});
        p->Open();
        for (; !p->Eof(); p->Next())
            extenso.emplace(p->Field(0)->AsInteger(), p->Field(1)->AsInteger() != 0);
    }
    // One city, that of the current company, goes on all the faces, while the setting for the
    // amount in words is looked up cheque by cheque.
    const QString cidade = cidadeEmpresa();
    const textprint::CodePage pagina = TRDprint::CodigoDePagina();
    std::vector<std::vector<cheque::Trecho>> faces;
    qint64 numero = inicial;
    for (const LinhaWorkCheque& c : cheques) {
        cheque::DadosFace d;
        // Follows the list order, so cheque i is printed with inicial + i, the same sum used below
        // for the numbers sent to the database.
        d.numero = numero++;
        d.valor = c.valor;
        d.nominal = c.nominal;
        d.data = c.data;
        d.cidade = cidade;
        const auto e = extenso.find(c.movimento);
        // A movement whose company has no parameters row is not in the map and counts as not
        // written out.
        d.imprimeValorExtenso = e != extenso.end() && e->second;
        faces.push_back(cheque::FaceDoCheque(l, d, pagina));
    }

    // False means the set-up was declined and the job already discarded. After true the job is
    // still open, and Fechar must end it.
    if (!ComporEConfirmar(l, faces, true))
        return false;
    // Only a true result leads to numbering. A job that was just viewed on screen gets an
    // explanation, as the user may expect its cheques to be numbered.
    if (!RDprint1->Fechar()) {
        if (RDprint1->Visualizado())
            MessageDlg(QStringLiteral("Os cheques foram apenas visualizados na tela: nenhum cheque foi numerado."),
                       TMsgDlgType::Information, mbOK);
        return false;
    }

    // The printer took the job: every movement gets its number and payee, or
    // none when one was changed meanwhile; then the sheets printed are void.
    static const QString inutilize = QStringLiteral("Os cheques impressos nesta vez não valem: inutilize-os.");
    // Parallel to movimentos: position i in all four lists is the same cheque. Sorting or
    // filtering one of them alone would give cheques the numbers or payees of others.
    QStringList numeros, nominais, lidos;
    for (size_t i = 0; i < cheques.size(); ++i) {
        numeros << QString::number(inicial + qint64(i));
        nominais << cheques[i].nominal;
        lidos << cheques[i].documentoLido;
    }
    qint64 alterado = 0;
    try {
        // One call for the whole list. It returns 0 when all were numbered, or the key of a
        // movement that had changed. The documents read earlier go along so that the change can be
        // detected in the database itself.
        auto n = consulta(QStringLiteral("select zorva_fin.numera_cheques(cast(:movimentos as numeric[]), cast(:numeros as text[]),"
                                           " cast(:nominais as text[]), cast(:lidos as text[])) alterado"),
                            {{QStringLiteral("movimentos"), ListaDeChaves(movimentos)},
                             {QStringLiteral("numeros"), ListaDeTextos(numeros)},
                             {QStringLiteral("nominais"), ListaDeTextos(nominais)},
                             {QStringLiteral("lidos"), ListaDeTextos(lidos)}});
        n->Open();
        alterado = n->FieldByName(QStringLiteral("alterado"))->AsInteger();
    } catch (const std::exception& e) {
        // Both values go in a single arg call, which replaces the markers in one pass, so a "%2"
        // inside the error text is left as it is.
        erro(QStringLiteral("Os cheques foram impressos, mas não puderam ser numerados (%1). Nenhum cheque foi numerado! %2")
                 .arg(MensagemDe(e).trimmed(), inutilize));
        return false;
    }
    if (alterado != 0) {
        erro(QStringLiteral("Cheque do movimento %1 foi alterado por outro usuário. Nenhum cheque foi numerado! %2")
                 .arg(alterado)
                 .arg(inutilize));
        return false;
    }
    // The list belongs to the caller, which copies these numbers into work_. This comes after the
    // numbering succeeded, so a failed run leaves the old documents in place.
    for (size_t i = 0; i < cheques.size(); ++i)
        cheques[i].documento = numeros[qsizetype(i)];
    setProperty("ChequesNumerados", int(cheques.size()));
    AvisaEnvio(*RDprint1, cheques.size() == 1 ? QStringLiteral("O cheque %1 foi numerado").arg(numeros.first())
                                              : QStringLiteral("Os cheques %1 a %2 foram numerados").arg(numeros.first(), numeros.last()));
    return true;
}

// Prints the titles paid by each cheque on its back. Titles are read for all the cheques and
// grouped by movement, then the pages are built in the order of the list, not of the query. A
// cheque that paid no title adds no page, so there can be fewer backs than cheques.
void TF_Impressao_Cheque_Drumeta::Impressao_Verso(const std::vector<LinhaWorkCheque>& cheques)
{
    const cheque::Leiaute l = leiaute();
    cheque::ConfereLeiauteVerso(l);
    // The titles of all the job's cheques, in one reading.
    auto q = consulta(QStringLiteral("select p.sequencial_movimento_bancario, trim(t.numero_titulo) numero_titulo,"
                                       " trim(t.numero_titulo_banco) numero_titulo_banco, trim(e.codigo_especie) codigo_especie"
                                       " from zorva_fin.pagamento_titulo p"
                                       " join zorva_fin.titulo_pagar t on t.sequencial_titulo_pagar = p.sequencial_titulo_pagar"
                                       " left join zorva_fin.especie_titulo e on e.sequencial_especie_titulo = t.sequencial_especie_titulo"
                                       " where p.sequencial_movimento_bancario = any (cast(:movimentos as numeric[]))"
                                       " and p.sequencial_titulo_pagar > 0"
                                       " order by p.sequencial_movimento_bancario, t.numero_titulo, t.sequencial_titulo_pagar"),
                        {{QStringLiteral("movimentos"), ListaDeChaves(MovimentosDe(cheques))}});
    q->Open();
    std::map<qint64, std::vector<cheque::TituloVerso>> titulos;
    for (; !q->Eof(); q->Next())
        titulos[q->Field(0)->AsInteger()].push_back({q->Field(3)->AsString(), q->Field(1)->AsString(), q->Field(2)->AsString()});
    q.reset();
    std::vector<std::vector<cheque::Trecho>> versos;
    const textprint::CodePage pagina = TRDprint::CodigoDePagina();
    for (const LinhaWorkCheque& c : cheques) {
        const auto t = titulos.find(c.movimento);
        if (t != titulos.end())
            versos.push_back(cheque::VersoDoCheque(l, cheque::ListaDoVerso(t->second), pagina));
    }
    if (ComporEConfirmar(l, versos, false))
        RDprint1->Fechar();
}

// Composes the pages and asks for the destination. True leaves the job open for the caller to end
// with Fechar; when the user declines, or composing throws, the job is discarded here. Line
// spacing is set only for faces, so backs keep what the printer component already has.
bool TF_Impressao_Cheque_Drumeta::ComporEConfirmar(const cheque::Leiaute& l, const std::vector<std::vector<cheque::Trecho>>& paginas,
                                                    bool faces)
{
    auto formato = [&] {
        if (faces)
            RDprint1->TamanhoQteLPP = l.oitavos ? Oito : Seis;
        RDprint1->TamanhoQteColunas = l.colunasDaPagina();
        RDprint1->TamanhoQteLinhas = l.quantidadeLinhas;
    };
    // The whole job is composed, and each text checked, before the set-up is
    // asked: a text refused part-way drops the job, and nothing of it is sent.
    formato();
    RDprint1->Abrir();
    try {
        cheque::ComporCheques(*RDprint1, l, paginas);
    } catch (...) {
        RDprint1->Descarta();
        throw;
    }
    const bool confirmado = configuraDestino(faces ? Documento::Faces : Documento::Versos);
    // Repeated because the set-up works on the same component: the page size must be the bank's
    // again before the job is closed.
    formato();
    if (!confirmado) {
        RDprint1->Descarta();
        return false;
    }
    return true;
}

// Remembers a destination for each kind of document during the life of the form, so that sending
// copies to the queue does not change where the next faces go. Returns false when the set-up is
// declined.
bool TF_Impressao_Cheque_Drumeta::configuraDestino(Documento documento)
{
    // A destination the host chose itself stays.
    if (!RDprint1->PerguntaDestino)
        return RDprint1->Setup();
    if (!destinoInicial_)
        destinoInicial_ = RDprint1->Destino;
    const auto ultimo = destinos_.find(documento);
    if (ultimo != destinos_.end()) {
        RDprint1->Destino = ultimo->second;
    } else {
        RDprint1->Destino = *destinoInicial_;
        // The copies go to the queue unless the user sends them elsewhere.
        if (documento == Documento::Copias)
            RDprint1->Destino.kind = textprint::DestinationKind::Queue;
    }
    if (!RDprint1->Setup())
        return false;
    // Stored only after confirmation; a declined choice is not offered the next time.
    destinos_[documento] = RDprint1->Destino;
    return true;
}

// Builds one copy for each listed cheque that has details in the database, numbers the copies from
// the value typed in the dialog, and sends them as a single file. The number given to a copy is
// its own sequence, separate from the cheque's number.
void TF_Impressao_Cheque_Drumeta::ImprimeCopias(const std::vector<LinhaWorkCheque>& cheques)
{
    auto* dialogo = CreateForm<TF_Impressao_Cheque_Drumeta_Numero>(this);
    const int resultado = dialogo->ShowModal();
    // Read before Free, as the field goes away with the dialog.
    const int numero = dialogo->E_Copia->Value();
    dialogo->Free();
    inicial_copia = numero;
    if (resultado != mrOk)
        return;
    // Hides the member of the same name. It starts one lower because it is raised before use: 50
    // typed gives 49 here and 50 on the first copy.
    int contador = numero - 1;

    // What every copy shows, for all the job's cheques in one reading.
    auto q = consulta(
        QStringLiteral(
            "select m.codigo_especie_movimento, m.data, rpad(coalesce(t.numero_titulo, ' '), 10) numero_titulo,"
            " t.codigo_fornecedor, rpad(coalesce(zorva_fin.descricao_titulo(t.sequencial_titulo_pagar), ' '), 40) razao_social,"
            " m.nominal, p.valor_liquido, b.nome nome_banco, e.codigo_especie, m.documento, t.sequencial_titulo_pagar ordem,"
            " p.sequencial_movimento_bancario movimento"
            " from zorva_fin.pagamento_titulo p"
            " join zorva_fin.titulo_pagar t on t.sequencial_titulo_pagar = p.sequencial_titulo_pagar"
            " join zorva_fin.movimento_bancario m on m.sequencial_movimento_bancario = p.sequencial_movimento_bancario"
            " join zorva_fin.conta_corrente cc on cc.sequencial_conta_corrente = m.sequencial_conta_corrente"
            " join zorva_fin.agencia a on a.sequencial_agencia = cc.sequencial_agencia"
            " join zorva_fin.banco b on b.codigo_banco = a.codigo_banco"
            " left join zorva_fin.especie_titulo e on e.sequencial_especie_titulo = t.sequencial_especie_titulo"
            " where p.sequencial_movimento_bancario = any (cast(:movimentos as numeric[])) and p.sequencial_titulo_pagar > 0"
            " union all"
            " select m.codigo_especie_movimento, m.data, ' -        ', 0, rpad(coalesce(emp.descricao, ' '), 38),"
            " m.nominal, m.valor, (select b.nome from zorva_fin.banco b where b.codigo_banco = :codigo_banco), '-',"
            " m.documento, 0, m.sequencial_movimento_bancario"
            " from zorva_fin.movimento_bancario m"
            " join zorva_ger.empenho emp on emp.codigo_empenho = m.codigo_empenho"
            " where m.sequencial_movimento_bancario = any (cast(:movimentos as numeric[])) and m.codigo_especie_movimento = 'CHE'"
            " and not exists (select 1 from zorva_fin.pagamento_titulo p2"
            " where p2.sequencial_movimento_bancario = m.sequencial_movimento_bancario and p2.sequencial_titulo_pagar > 0)"
            " order by 12, 10, 11"),
        {{QStringLiteral("movimentos"), ListaDeChaves(MovimentosDe(cheques))}, {QStringLiteral("codigo_banco"), E_Banco->Value()}});
    q->Open();
    const int fMovimento = q->FieldByName(QStringLiteral("movimento"))->Index();
    const int fBanco = q->FieldByName(QStringLiteral("nome_banco"))->Index();
    const int fData = q->FieldByName(QStringLiteral("data"))->Index();
    const int fDocumento = q->FieldByName(QStringLiteral("documento"))->Index();
    const int fNominal = q->FieldByName(QStringLiteral("nominal"))->Index();
    const int fEspecie = q->FieldByName(QStringLiteral("codigo_especie"))->Index();
    const int fTitulo = q->FieldByName(QStringLiteral("numero_titulo"))->Index();
    const int fRazao = q->FieldByName(QStringLiteral("razao_social"))->Index();
    const int fLiquido = q->FieldByName(QStringLiteral("valor_liquido"))->Index();
    std::map<qint64, cheque::DadosCopia> copias;
    for (; !q->Eof(); q->Next()) {
        // try_emplace creates the entry on the first row of a movement only. Bank, date, number
        // and payee are taken from that row, and every row, the first included, adds one title.
        // Two titles paid by one cheque thus give one copy with two lines.
        auto [d, nova] = copias.try_emplace(q->Field(fMovimento)->AsInteger());
        if (nova) {
            d->second.nomeBanco = q->Field(fBanco)->AsString();
            d->second.data = q->Field(fData)->AsDate();
            d->second.documento = q->Field(fDocumento)->AsString();
            d->second.nominal = q->Field(fNominal)->AsString();
        }
        d->second.titulos.push_back({q->Field(fEspecie)->AsString(), q->Field(fTitulo)->AsString(), q->Field(fRazao)->AsString(),
                                     q->Field(fLiquido)->AsCurrency()});
    }
    q.reset();

    QStringList linhas;
    const textprint::CodePage pagina = TRDprint::CodigoDePagina();
    const QString agencia = E_Agencia->Text().trimmed();
    for (const LinhaWorkCheque& c : cheques) {
        const auto copia = copias.find(c.movimento);
        // Skipped before the counter is raised, so a cheque without details leaves no gap in the
        // copy numbers.
        if (copia == copias.end())
            continue;
        ++contador;
        cheque::DadosCopia d = copia->second;
        d.agencia = agencia;
        d.valor = c.valor;
        // The amount in words comes from the same c.valor as the figures. The number and payee
        // come from the query, so copies made after a print run show the new number.
        d.extenso = Extenso1->GetExtenso(c.valor);
        linhas << cheque::CopiaDoCheque(d, contador, pagina);
    }
    // With nothing to send, the user is not asked for a destination.
    if (linhas.isEmpty())
        return;
    const QByteArray arquivo = cheque::ArquivoDeCopias(linhas, pagina);
    // The copies go as a prepared file to the queue, unless the user sends
    // them elsewhere; a refused job keeps its file and names it.
    if (!configuraDestino(Documento::Copias))
        return;
    RDprint1->EnviaArquivo(arquivo, cheque::LinhasPorFolhaCopia);
}

void TF_Impressao_Cheque_Drumeta::b_versoClick(QObject*)
{
    if (TB_Work_Cheque->IsEmpty())
        return;
    // Takes all the pending cheques of the account, whatever is selected in the grid. After a
    // print run B_PrintClick passes its own list instead, because those cheques are no longer
    // pending.
    Impressao_Verso(Pendentes());
}

void TF_Impressao_Cheque_Drumeta::SpeedButton1Click(QObject*)
{
    if (TB_Work_Cheque->IsEmpty())
        return;
    ImprimeCopias(Pendentes());
}

// The report must stay alive until Preview returns, and is deleted both then and when an exception
// passes through. The bank name comes from the label on screen, so it is the bank chosen at that
// moment.
void TF_Impressao_Cheque_Drumeta::RelacaoCheques(const std::vector<qint64>& movimentos)
{
    auto* rel = new TF_Rel_Cheque_Emitido(this);
    try {
        rel->Prepara(movimentos, L_NomeBanco->Caption());
        rel->Preview();
    } catch (...) {
        delete rel;
        throw;
    }
    delete rel;
}

void TF_Impressao_Cheque_Drumeta::b_relacaoClick(QObject*)
{
    // Prefers the cheques of the last successful run, which B_PrintClick leaves in this field. It
    // works on a copy, so the fallback below does not count as a run.
    std::vector<qint64> movimentos = clausula_in_movimento;
    if (movimentos.empty()) {
        const std::vector<LinhaWorkCheque> lista = Pendentes();
        // With no run yet, the list shows the pending cheques that the range would take. max keeps
        // a reversed range from turning into a huge unsigned count: 10 to 5 gives -4, so 0 rows.
        const size_t n = std::min(lista.size(), size_t(std::max(0, E_Final->Value() - E_Inicial->Value() + 1)));
        for (size_t i = 0; i < n; ++i)
            movimentos.push_back(lista[i].movimento);
    }
    RelacaoCheques(movimentos);
}

// Checks the range, prints and numbers, updates memory, then offers the other documents. Nothing
// in work_ changes unless Imprime_Cheque succeeds, so a failed or declined run can be repeated
// with the same list.
void TF_Impressao_Cheque_Drumeta::B_PrintClick(QObject*)
{
    // Reset before any check, so after a refused run the property does not still show the count of
    // the run before.
    setProperty("ChequesNumerados", 0);
    inicial_copia = 0;
    inicial_cheque = E_Inicial->Value();
    // Both ends count: 101 to 105 gives 5. The value is at least 1 where it is used below, since a
    // reversed range returns first.
    contador = E_Final->Value() - E_Inicial->Value() + 1;
    if (E_Inicial->Value() == 0 || E_Final->Value() == 0) {
        erro(QStringLiteral("Número inicial e/ou final não pode ser ZERO !"));
        E_Inicial->SetFocus();
        return;
    }
    if (E_Final->Value() < E_Inicial->Value()) {
        erro(QStringLiteral("Número inicial não pode ser maior que o final !"));
        E_Inicial->SetFocus();
        return;
    }
    if (!pergunta(QStringLiteral("Deseja imprimir o(s) cheque(s) ?")))
        return;

    // One ordered list, limited to the range, drives faces, numbers, backs,
    // copies and the list.
    std::vector<LinhaWorkCheque> lista = Pendentes();
    // The list is cut from the end, after sorting. With 8 pending cheques and a range of 5, the
    // first 5 shown are printed and the other 3 stay pending.
    if (lista.size() > size_t(contador))
        lista.resize(size_t(contador));
    if (!Imprime_Cheque(lista))
        return;

    // Replaced only after success, so the last good run stays available to b_relacaoClick when a
    // later one fails.
    clausula_in_movimento.clear();
    for (const LinhaWorkCheque& c : lista) {
        clausula_in_movimento.push_back(c.movimento);
        for (LinhaWorkCheque& w : work_)
            if (w.movimento == c.movimento) {
                w.documento = c.documento;
                // Both documents take the new number, because that is now what the database holds.
                // imprime 0 removes the row from the pending lists and lets AdicionaMovimento
                // accept the movement again.
                w.documentoLido = c.documento;
                w.nominal = c.nominal;
                w.imprime = 0;
            }
    }
    // Done before the questions, so the screen already shows what remains. The documents below use
    // lista, which still has the printed cheques.
    mostraPendentes();
    regraBotoes();

    // Each answer stands alone: declining the backs does not skip the copies or the list.
    if (pergunta(QStringLiteral("Deseja imprimir o(s) verso(s) do(s) cheque(s) ?")))
        Impressao_Verso(lista);
    if (pergunta(QStringLiteral("Deseja imprimir a(s) cópia(s) de cheque(s) ?")))
        ImprimeCopias(lista);
    if (pergunta(QStringLiteral("Deseja imprimir a relação de cheques emitidos ?")))
        RelacaoCheques(clausula_in_movimento);
}

// The title editor's header fields: their lookups (the button or F3), the
// rules run as each field is left, the charges that follow the value, the
// exchange closing and the favoured party. Every value a statement compares
// with (codes, the user's name) is bound, never written into the text.
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/ConsultaTitulo.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/detalhe/RegrasCabecalho.h"
#include "framework/ControlesCadastro.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

namespace {

// Both numbers go to PesquisaGlobal5's Open as its fourth argument: kIniciado for the company and
// supplier searches, kContendo for the favoured party's.
constexpr int kIniciado = 1;
constexpr int kContendo = 3;

// Looks at the control's text, not at the field, and trims it, so a field holding only blanks
// counts as empty and the exit rules that ask this leave it alone.
bool temTexto(const TDBEdit* e) { return !e->Text().trimmed().isEmpty(); }

// Amounts are read here and written by poeDinheiro as Currency, so the comparisons with zero below
// work on exact decimal values and not on floating point.
Currency dinheiro(TQuery* t, const char* nome) { return t->FieldByName(QString::fromLatin1(nome))->AsCurrency(); }

void poeDinheiro(TQuery* t, const char* nome, Currency v) { t->FieldByName(QString::fromLatin1(nome))->SetAsCurrency(v); }

void foca(TControl* c)
{
    // A control that is disabled or hidden is passed over quietly, so callers may ask for the
    // focus without testing the control. It also means that a control has to be enabled before
    // foca is called on it.
    if (c->CanFocus())
        c->SetFocus();
}

// The configuration's currency codes, as text ("" when unset).
QString moeda(const char* campo) { return VarToStr(ValorConfiguracao(QString::fromLatin1(campo))).trimmed(); }

// Turns a numeric code into plain text so that it can be compared with what moeda returns: 2
// becomes "2" and null becomes "". Callers that look for a foreign currency test for "" as well,
// because a blank code also differs from the national one and would pass for foreign.
QString codigo(const Variant& v) { return VarIsNull(v) ? QString() : QString::number(VarToInt(v)); }

}  // namespace

// The guard used before the record is written to. The pointer is tested first, so it may be called
// before MainTable exists; a table that is closed or only being browsed gives false.
bool TF_Titulo_Pagar_Detalhe::editando() const
{
    return MainTable && MainTable->Active() &&
           (MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert);
}

// Builds the exchange closing panel and the two helper queries, then connects the exit, key and
// click events. The other header controls must exist by now, because they are dereferenced here,
// and the panel must be built before the wiring, since its DBEdit3 is one of the controls wired.
void TF_Titulo_Pagar_Detalhe::ligaCabecalho()
{
    // The exchange closing sits beside the day's exchange.
    pnlFechamentoCambio = new TPanel(TabSheet1, QStringLiteral("pnlFechamentoCambio"));
    pnlFechamentoCambio->SetBevelOuter(TBevelCut::bvNone);
    pnlFechamentoCambio->SetBounds(310, 136, 360, 28);
    auto* rotulo = new TLabel(pnlFechamentoCambio, QStringLiteral("Label46"));
    rotulo->SetCaption(QStringLiteral("Fechamento Câmbio"));
    rotulo->SetBounds(0, 6, 120, 16);
    cxDBDateEdit1 = new TDBDateEdit(pnlFechamentoCambio, QStringLiteral("cxDBDateEdit1"));
    cxDBDateEdit1->SetDataField(QStringLiteral("DATA_FECHAMENTO_CAMBIO"));
    cxDBDateEdit1->SetBounds(124, 2, 110, 22);
    DBEdit3 = new TDBEdit(pnlFechamentoCambio, QStringLiteral("DBEdit3"));
    DBEdit3->SetDataField(QStringLiteral("VALOR_FECHAMENTO_CAMBIO"));
    DBEdit3->SetBounds(240, 2, 110, 22);
    DBEdit3->setAlignment(Qt::AlignRight);
    // Stays hidden until MostraFechamentoCambio finds a title in a currency other than the
    // national one.
    pnlFechamentoCambio->SetVisible(false);

    Q_Cotacao = new TQuery(this);
    Q_Cotacao->SetName(QStringLiteral("Q_Cotacao"));
    Q_Cotacao->SetDatabaseName(QStringLiteral("Data_Base"));
    // With ORIGEM 'T', VALOR_CAMBIO is the amount passed in :VALOR; with another origin, an empty
    // one included, it is the index's value on :HOJE. COTACAO_HOJE is the index's value in both
    // cases.
    Q_Cotacao->SQL().SetLines({
        QStringLiteral("SELECT CASE WHEN CAST(:ORIGEM AS VARCHAR(1)) = 'T' THEN CAST(:VALOR AS NUMERIC)"),
        QStringLiteral("            ELSE ZORVA_FIN.VALOR_INDICE(CAST(:CODIGO_INDICE AS NUMERIC), CAST(:HOJE AS DATE)) END AS VALOR_CAMBIO,"),
        QStringLiteral("       ZORVA_FIN.VALOR_INDICE(CAST(:CODIGO_INDICE AS NUMERIC), CAST(:HOJE AS DATE)) AS COTACAO_HOJE"),
    });
    // The parameters are filled each time the query opens, so whoever needs fresh figures just
    // closes and reopens it, as DBEdit7Exit does.
    Q_Cotacao->BeforeOpen = [this](TDataSet* d) { Q_CotacaoBeforeOpen(d); };
    Q_Cotacao->AfterOpen = [](TDataSet* d) {
        for (const char* c : {"VALOR_CAMBIO", "COTACAO_HOJE"})
            d->FieldAttributes(QString::fromLatin1(c)).DisplayFormat = QStringLiteral(",0.00");
    };
    Q_Aux = new TQuery(this);
    Q_Aux->SetName(QStringLiteral("Q_Aux"));
    Q_Aux->SetDatabaseName(QStringLiteral("Data_Base"));
    // Holds the two document masks; edtFavorecidoExit picks one of them according to the kind of
    // person who owns the account.
    Q_Aux->SQL().SetLines({QStringLiteral("SELECT MASCARA_CNPJ, MASCARA_CPF FROM ZORVA.CONFIG_ZORVA LIMIT 1")});

    auto saida = [](TControl* c, std::function<void(QObject*)> f) { c->OnExit = std::move(f); };
    saida(DBEdit20, [this](QObject* s) { DBEdit20Exit(s); });
    saida(DBEdit13, [this](QObject* s) { DBEdit13Exit(s); });
    saida(DBEdit15, [this](QObject* s) { DBEdit15Exit(s); });
    saida(DBEdit1, [this](QObject* s) { DBEdit1Exit(s); });
    saida(DBEdit2, [this](QObject* s) { DBEdit2Exit(s); });
    saida(DBEdit10, [this](QObject* s) { DBEdit10Exit(s); });
    saida(DBEdit4, [this](QObject* s) { DBEdit4Exit(s); });
    saida(DBDateEdit2, [this](QObject* s) { DBDateEdit2Exit(s); });
    saida(DBDateEdit3, [this](QObject* s) { DBDateEdit3Exit(s); });
    saida(DBEdit7, [this](QObject* s) { DBEdit7Exit(s); });
    // The exchange closing amount shares the rule of the title's value, so leaving either one
    // recalculates the charges and, on a new title, the totals.
    saida(DBEdit3, [this](QObject* s) { DBEdit7Exit(s); });
    saida(dbMultaPerc, [this](QObject* s) { dbMultaPercExit(s); });
    saida(DBEdit8, [this](QObject* s) { DBEdit8Exit(s); });
    // The limit date shares its rule with DBEdit8: both check the date against the due date and
    // then recalculate the net value.
    saida(DBDateEdit4, [this](QObject* s) { DBEdit8Exit(s); });
    saida(dbMoraPerc, [this](QObject* s) { dbMoraPercExit(s); });
    saida(DBEdit9, [this](QObject* s) { DBEdit9Exit(s); });
    saida(DBEdit12, [this](QObject* s) { DBEdit12Exit(s); });
    saida(KelvorDBCalcEdit4, [this](QObject* s) { KelvorDBCalcEdit4Exit(s); });
    saida(DBComboBox1, [this](QObject* s) { DBComboBox1Exit(s); });
    saida(DBEdit16, [this](QObject* s) { DBEdit16Exit(s); });
    saida(dbEdtTaxaBoleto, [this](QObject* s) { dbEdtTaxaBoletoExit(s); });
    saida(edtFavorecido, [this](QObject* s) { edtFavorecidoExit(s); });

    // Each lookup button, and F3 in its field while the button may be used.
    const std::pair<TDBEdit*, TSpeedButton*> pares[] = {{DBEdit20, b_Empresa}, {DBEdit13, B_Local}, {DBEdit15, B_Especie},
                                                        {DBEdit2, b_Fornecedor}, {DBEdit4, b_indice}, {DBEdit10, b_Banco},
                                                        {edtFavorecido, btnFavorecido}};
    for (const auto& [campo, botao] : pares) {
        botao->setProperty("ativo", true);
        botao->SetVisible(true);
        // The button is captured by value under its own name, because a structured binding cannot
        // be captured directly before C++20 and because the handler outlives this loop and its
        // array.
        campo->OnKeyDown = [botao = botao](QObject*, int& Key, Qt::KeyboardModifiers) {
            // F3 obeys the button's state: when AjustaEmpresaLocal locks B_Local, the key opens no
            // search either.
            if (Key == Qt::Key_F3 && botao->isEnabled())
                botao->Click();
        };
    }
    b_Empresa->OnClick = [this](QObject* s) { b_EmpresaClick(s); };
    B_Local->OnClick = [this](QObject* s) { B_LocalClick(s); };
    B_Especie->OnClick = [this](QObject* s) { B_EspecieClick(s); };
    b_Fornecedor->OnClick = [this](QObject* s) { b_FornecedorClick(s); };
    b_indice->OnClick = [this](QObject* s) { b_indiceClick(s); };
    b_Banco->OnClick = [this](QObject* s) { b_BancoClick(s); };
    btnFavorecido->OnClick = [this](QObject* s) { btnFavorecidoClick(s); };
}

// The common end of the lookups: stores the chosen code and runs the field's exit rule at once, so
// a picked code passes the same checks as a typed one and brings its description with it.
void TF_Titulo_Pagar_Detalhe::lookup(TDBEdit* campo, const Variant& escolhido, const std::function<void()>& saida)
{
    // Null means that nothing was chosen. Returning before Edit keeps a cancelled search from
    // putting a title that is only being viewed into edit.
    if (VarIsNull(escolhido))
        return;
    if (!editando())
        MainTable->Edit();
    // The value goes in before the exit rule runs, because the rule reads the code back from the
    // table and does nothing unless the table is in edit or insert.
    campo->Field()->SetValue(escolhido);
    saida();
}

// ---------------------------------------------------------------- companies

namespace {

// Shared by the company and the local company searches, and limited to the permitted companies.
// The code is the first column and the name the second, hence the 1, 2 given to Open; the supplier
// query has them the other way round and gives 2, 1. The first number must point at the code,
// since lookup stores the result in the code field.
constexpr SqlText kEmpresas(
    "SELECT E.CODIGO_EMPRESA AS \"Código Empresa\", E.RAZAO_SOCIAL AS \"Razão Social\" FROM ZORVA_FIS.EMPRESA E"
    " WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS P) /*PRG #4043*/");

}  // namespace

void TF_Titulo_Pagar_Detalhe::b_EmpresaClick(QObject*)
{
    foca(DBEdit20);
    lookup(DBEdit20, PesquisaGlobal5()->Open(kEmpresas, 1, 2, kIniciado, pgWordSearch, QString()), [this] { DBEdit20Exit(DBEdit20); });
}

void TF_Titulo_Pagar_Detalhe::B_LocalClick(QObject*)
{
    foca(DBEdit13);
    lookup(DBEdit13, PesquisaGlobal5()->Open(kEmpresas, 1, 2, kIniciado, pgWordSearch, QString()), [this] { DBEdit13Exit(DBEdit13); });
}

// Refuses by throwing, and the exit rules depend on that to stop before they write the company's
// name. The search list is already restricted, so this mainly catches codes typed by hand.
void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(const Variant& empresa, TDBEdit* campo)
{
    if (ConsultaTitulo("SELECT 1 FROM ZORVA.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)",
                       {{QStringLiteral("EMPRESA"), empresa}})
            .Vazia()) {
        // The focus moves before the throw, since nothing after it would run.
        foca(campo);
        throw Exception(QStringLiteral("Empresa não permitida!"));
    }
}

void TF_Titulo_Pagar_Detalhe::DBEdit20Exit(QObject*)
{
    if (!temTexto(DBEdit20) || !editando())
        return;
    const Variant empresa = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value();
    // The permission comes first, so that a refused company neither changes the local company nor
    // gets its name written.
    VerificaEmpresaPermitida(empresa, DBEdit20);
    AjustaEmpresaLocal();
    MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
        ->SetValue(BuscaValor("ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", QStringLiteral("CODIGO_EMPRESA"), {}, empresa));
}

void TF_Titulo_Pagar_Detalhe::DBEdit13Exit(QObject*)
{
    if (!temTexto(DBEdit13) || !editando())
        return;
    const Variant local = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL"))->Value();
    VerificaEmpresaPermitida(local, DBEdit13);
    MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL"))
        ->SetValue(BuscaValor("ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", QStringLiteral("CODIGO_EMPRESA"), {}, local));
}

// Applies the local company set up for this user and company. When there is one, it is filled in
// where allowed and the field and its button are locked; when there is none, both are opened for
// typing. Titles with an origin other than 'M' return at once, with the controls left as they
// were.
void TF_Titulo_Pagar_Detalhe::AjustaEmpresaLocal()
{
    if (!MainTable || MainTable->FieldByName(QStringLiteral("ORIGEM"))->AsString().trimmed() != u"M")
        return;
    // The user's name is compared without regard to case. With several rows the lowest local code
    // wins: for locals 3 and 7 the result is 3.
    ConsultaTitulo p("SELECT P.CODIGO_EMPRESA_LOCAL, E.RAZAO_SOCIAL FROM ZORVA_FIN.PARAMETRO_LOCAL_COBRANCA P"
                     " JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA_LOCAL"
                     " WHERE P.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC) AND UPPER(P.USUARIO) = UPPER(:USUARIO)"
                     " ORDER BY P.CODIGO_EMPRESA_LOCAL LIMIT 1",
                     {{QStringLiteral("EMPRESA"), MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value()},
                      {QStringLiteral("USUARIO"), UsuarioAtual()}});
    if (p.Vazia()) {
        DBEdit13->SetEnabled(true);
        DBEdit13->SetColor(clWindow);
        B_Local->SetEnabled(true);
        return;
    }
    TField* local = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL"));
    // A new title takes the configured local company even over one already there; a title being
    // edited takes it only when it has none. One stored with local 7 while the parameter says 3
    // therefore keeps 7. A title only being viewed is not written to, though its field is still
    // locked below.
    if (editando() && (MainTable->State() == TDataSetState::Insert || local->AsInteger() == 0)) {
        local->SetValue(p.Valor(0));
        // The name comes from the same row, because DBEdit13Exit does not run when the code is set
        // here.
        MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL"))->SetValue(p.Valor(1));
    }
    DBEdit13->SetEnabled(false);
    DBEdit13->SetColor(clMenu);
    B_Local->SetEnabled(false);
}

// ---------------------------------------------------------------- species, number, supplier

void TF_Titulo_Pagar_Detalhe::B_EspecieClick(QObject*)
{
    foca(DBEdit15);
    TF_PesquisaGlobal* p = PesquisaGlobal();
    // The search form's query is set up anew by the species, bank and currency lookups, so it is
    // closed before its statement is replaced.
    p->Query->Close();
    // Lists only the species granted to the user. The comparison with U.USUARIO is exact, so the
    // name is trimmed and put in upper case before it is bound; DBEdit15Exit must prepare it the
    // same way, or the list and the check would disagree.
    p->Query->DefineSQL("SELECT E.DESCRICAO AS \"Descrição\", E.CODIGO_ESPECIE AS \"Código\" FROM ZORVA_FIN.ESPECIE_TITULO E"
                        " WHERE EXISTS (SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO U"
                        " WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :USUARIO)"
                        " ORDER BY E.DESCRICAO",
                        {{QStringLiteral("USUARIO"), UsuarioAtual().trimmed().toUpper()}});
    p->WordSearch = false;
    // The code is the second column of the statement, and it is the code that lookup has to store.
    p->ResultField = 2;
    lookup(DBEdit15, p->Open(), [this] { DBEdit15Exit(DBEdit15); });
}

void TF_Titulo_Pagar_Detalhe::DBEdit15Exit(QObject*)
{
    if (!editando())
        return;
    TField* codigoEspecie = MainTable->FieldByName(QStringLiteral("CODIGO_ESPECIE"));
    const QString codigo = codigoEspecie->AsString().trimmed();
    // A blank code skips the database and gives null, which the test below treats like a species
    // that does not exist or is not granted to the user. Leaving this field blank during an edit
    // is therefore refused, whereas a blank company, supplier or bank is simply ignored.
    const Variant descricao =
        codigo.isEmpty() ? Variant()
                         : ConsultaTitulo("SELECT E.DESCRICAO FROM ZORVA_FIN.ESPECIE_TITULO E WHERE E.CODIGO_ESPECIE = :CODIGO"
                                          " AND EXISTS (SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO U"
                                          " WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :USUARIO)",
                                          {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("USUARIO"), UsuarioAtual().trimmed().toUpper()}})
                               .Valor();
    TField* nome = MainTable->FieldByName(QStringLiteral("DESCRICAO_ESPECIE_TITULO"));
    if (VarIsNull(descricao)) {
        MessageDlg(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"), TMsgDlgType::Information, mbOK);
        // The control's text is emptied together with both fields, so the refused code does not
        // stay on the screen.
        DBEdit15->SetText(QString());
        codigoEspecie->Clear();
        nome->Clear();
        // Abort raises a silent exception: the user has already seen the message, and the
        // description below must not be written.
        Abort();
    }
    nome->SetValue(descricao);
}

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit(QObject*)
{
    if (!editando())
        return;
    TField* numero = MainTable->FieldByName(QStringLiteral("NUMERO_TITULO"));
    const QString limpo = RegrasCabecalho::LimpaNumeroTitulo(DBEdit1->Text());
    // Writes only when the cleaned number differs from the stored one, so passing through the
    // field without a change does not touch the record.
    if (limpo != numero->AsString())
        numero->SetAsString(limpo);
}

void TF_Titulo_Pagar_Detalhe::b_FornecedorClick(QObject*)
{
    foca(DBEdit2);
    // The join drops suppliers that have no row in V_ENTIDADE, and the condition keeps those with
    // situation 'A'. The code is the second column here, hence the 2, 1.
    const Variant v = PesquisaGlobal5()->Open(
        "SELECT F.RAZAO_SOCIAL AS \"Nome\", F.CODIGO_FORNECEDOR AS \"Código\", F.CGC AS \"CNPJ\", F.NOME_FANTASIA AS \"Nome Fantasia\""
        " FROM ZORVA_MAT.FORNECEDOR F JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE WHERE F.SITUACAO = 'A'",
        2, 1, kIniciado, pgWordSearch, QString());
    lookup(DBEdit2, v, [this] { DBEdit2Exit(DBEdit2); });
}

// There are two kinds of refusal. A code with no active supplier just loses its name and the exit
// goes on quietly; an inactive entity or a blocked supplier shows a message and ends in Abort.
void TF_Titulo_Pagar_Detalhe::DBEdit2Exit(QObject*)
{
    if (!temTexto(DBEdit2) || !editando())
        return;
    // The values are read by position below: 0 name, 1 document, 2 kind of person, 3 entity, 4
    // situation. A column added in the middle would shift them.
    ConsultaTitulo f("SELECT F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, F.ID_ENTIDADE,"
                     " ZORVA_MAT.SITUACAO_FORNECEDOR(F.CODIGO_FORNECEDOR) AS SITUACAO_FORNECEDOR"
                     " FROM ZORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = CAST(:CODIGO AS NUMERIC) AND F.SITUACAO = 'A'",
                     {{QStringLiteral("CODIGO"), MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->Value()}});
    if (f.Vazia()) {
        // The post refuses a title without its supplier's name.
        MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))->Clear();
        return;
    }
    MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))->SetValue(f.Valor(0));
    MainTable->FieldByName(QStringLiteral("CGC_FORNECEDOR"))->SetValue(f.Valor(1));
    MainTable->FieldByName(QStringLiteral("TIPO_PESSOA_FORNECEDOR"))->SetValue(f.Valor(2));
    // A supplier without an entity skips this test, as there is nothing to look up; for the
    // others, 0 from EntidadeAtiva means inactive.
    if (!VarIsNull(f.Valor(3)) && EntidadeAtiva(VarToFloat(f.Valor(3))) == 0) {
        MessageDlg(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
                   TMsgDlgType::Error, mbOK);
        Abort();
    }
    // This situation is worked out by the database function and is not the SITUACAO column
    // filtered above, so a supplier with 'A' there can still come back as 'B' here.
    if (VarToStr(f.Valor(4)).trimmed() == u"B") {
        Application_MessageBox(QStringLiteral("Não é possível realizar esta operação com um fornecedor bloqueado"),
                               QStringLiteral("Fornecedor bloqueado"), MB_ICONWARNING);
        foca(DBEdit2);
        Abort();
    }
}

// ---------------------------------------------------------------- bank and currency

void TF_Titulo_Pagar_Detalhe::b_BancoClick(QObject*)
{
    foca(DBEdit10);
    TF_PesquisaGlobal* p = PesquisaGlobal();
    p->Query->Close();
    p->Query->DefineSQL("SELECT NOME AS \"Banco\", CODIGO_BANCO AS \"Código\" FROM ZORVA_FIN.BANCO WHERE UPPER(NOME) LIKE :WordSearch"
                        " ORDER BY NOME");
    // The statement has a :WordSearch parameter that is not bound here, and this setting goes with
    // it. The species and currency statements have no such parameter and set it to false.
    p->WordSearch = true;
    p->ResultField = 2;
    lookup(DBEdit10, p->Open(), [this] { DBEdit10Exit(DBEdit10); });
}

void TF_Titulo_Pagar_Detalhe::DBEdit10Exit(QObject*)
{
    if (!temTexto(DBEdit10) || !editando())
        return;
    // What BuscaValor finds goes straight into the name; unlike the species, a bank code is
    // neither refused nor reported here.
    MainTable->FieldByName(QStringLiteral("NOME_BANCO"))
        ->SetValue(BuscaValor("ZORVA_FIN.BANCO", "NOME", QStringLiteral("CODIGO_BANCO"), {},
                              MainTable->FieldByName(QStringLiteral("CODIGO_BANCO"))->Value()));
}

void TF_Titulo_Pagar_Detalhe::b_indiceClick(QObject*)
{
    foca(DBEdit4);
    TF_PesquisaGlobal* p = PesquisaGlobal();
    p->Query->Close();
    p->Query->DefineSQL("SELECT DESCRICAO AS \"Descricao\", CODIGO_INDICE AS \"Código\" FROM ZORVA_FIN.INDICE ORDER BY CODIGO_INDICE");
    p->WordSearch = false;
    p->ResultField = 2;
    lookup(DBEdit4, p->Open(), [this] { DBEdit4Exit(DBEdit4); });
}

// The parts that write to the title run only during an edit, while the labels and the two
// adjustments at the end run in any state, so the screen also follows the currency of a title that
// is only being viewed.
void TF_Titulo_Pagar_Detalhe::DBEdit4Exit(QObject*)
{
    TField* indice = MainTable->FieldByName(QStringLiteral("CODIGO_INDICE"));
    if (editando()) {
        if (temTexto(DBEdit4)) {
            MainTable->FieldByName(QStringLiteral("DESCRICAO_INDICE"))
                ->SetValue(BuscaValor("ZORVA_FIN.INDICE", "DESCRICAO", QStringLiteral("CODIGO_INDICE"), {}, indice->Value()));
        } else {
            // Only warns and gives the focus back. There is no Abort, so the rest still runs, with
            // the blank code counting as no other currency.
            MessageDlg(QStringLiteral("Moeda Inválida"), TMsgDlgType::Warning, mbOK);
            foca(DBEdit4);
        }
        // The charges take over the display format of VALOR, so that they are shown in the same
        // way as the amount they belong to.
        const QString formato = MainTable->FieldAttributes(QStringLiteral("VALOR")).DisplayFormat;
        for (const char* nome : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
            MainTable->FieldAttributes(QString::fromLatin1(nome)).DisplayFormat = formato;
    }
    // The day's exchange of a currency neither national nor the first foreign one.
    const QString codigoIndice = codigo(indice->Value());
    // With national currency 1 and first foreign currency 2, a title in 3 gives true, while 1, 2
    // and a blank code give false.
    const bool outra = !codigoIndice.isEmpty() && codigoIndice != moeda("MOEDA_NACIONAL") && codigoIndice != moeda("MOEDA_ESTRANGEIRA1");
    // Builds a text, not a number: the date, a dash and the rate with three decimals, its point
    // turned into a comma. A rate of 5.4321 ends as "5,432" and 0.5 as "0,500", since the format
    // keeps one digit before the point.
    if (outra && editando())
        MainTable->FieldByName(QStringLiteral("COTACAO_DIA"))
            ->SetValue(ConsultaTitulo("SELECT TO_CHAR(CAST(:HOJE AS DATE), 'DD/MM/YYYY') || ' - ' ||"
                                      " TRANSLATE(TO_CHAR(ZORVA_FIN.VALOR_INDICE(CAST(:INDICE AS NUMERIC), CAST(:HOJE AS DATE)), 'FM9990.000'), '.', ',')",
                                      {{QStringLiteral("HOJE"), RegrasTituloPagar::Hoje()}, {QStringLiteral("INDICE"), indice->Value()}})
                           .Valor());
    Label45->SetVisible(outra);
    DBText28->SetVisible(outra);
    AjustaFechamentoCambio();
    ajustaMoedaDoTitulo();
}

// Gives the index's value on the server's current date. An index with no value for the day counts
// as 1, so the callers receive a usable rate instead of null.
Currency TF_Titulo_Pagar_Detalhe::ValorIndiceDia(const Variant& indice)
{
    ConsultaTitulo v("SELECT ZORVA_FIN.VALOR_INDICE(CAST(:INDICE AS NUMERIC), CAST(:DATA AS DATE))",
                     {{QStringLiteral("INDICE"), indice}, {QStringLiteral("DATA"), DataServidor().date()}});
    if (v.Vazia() || VarIsNull(v.Valor()))
        return Currency::fromInteger(1);
    // Read from the field rather than from the Variant, so that the rate arrives as Currency.
    return v.Query().Field(0)->AsCurrency();
}

// Shows the closing panel when the title has a currency and it is not the national one, and
// returns the same answer for AjustaFechamentoCambio to act on. With national currency 1, a title
// in 2 shows the panel and one in 1 hides it. A configuration without a national currency, a blank
// code or a database error hides it too.
bool TF_Titulo_Pagar_Detalhe::MostraFechamentoCambio()
{
    bool mostra = false;
    try {
        const Variant nacional = ConsultaTitulo("SELECT MOEDA_NACIONAL FROM ZORVA.CONFIG_ZORVA LIMIT 1").Valor();
        const QString indice = codigo(MainTable->FieldByName(QStringLiteral("CODIGO_INDICE"))->Value());
        mostra = !VarIsNull(nacional) && !indice.isEmpty() && indice != codigo(nacional);
    } catch (const EDatabaseError&) {
        mostra = false;
    }
    pnlFechamentoCambio->SetVisible(mostra);
    return mostra;
}

void TF_Titulo_Pagar_Detalhe::AjustaFechamentoCambio()
{
    // Only a title being changed loses its exchange closing, and never by
    // being put into edit here: a title only viewed keeps what it stored.
    if (MostraFechamentoCambio() || !editando())
        return;
    TField* data = MainTable->FieldByName(QStringLiteral("DATA_FECHAMENTO_CAMBIO"));
    TField* valor = MainTable->FieldByName(QStringLiteral("VALOR_FECHAMENTO_CAMBIO"));
    if (!data->IsNull())
        data->Clear();
    // Afterwards the amount is zero and not null, while the date above is null. Values already in
    // that state are not written again.
    if (valor->IsNull() || !valor->AsCurrency().isZero())
        valor->SetAsCurrency(Currency());
}

void TF_Titulo_Pagar_Detalhe::Q_CotacaoBeforeOpen(TDataSet*)
{
    // The origin comes from the radio group on the screen, not from the table. With nothing
    // selected the index is -1 and an empty text is sent, which leads the statement to the index's
    // value.
    Q_Cotacao->ParamByName(QStringLiteral("ORIGEM")).SetAsString(RG_Origem->ItemIndex() >= 0 ? RG_Origem->Values().value(RG_Origem->ItemIndex())
                                                                                                : QString());
    Q_Cotacao->ParamByName(QStringLiteral("VALOR")).SetValue(MainTable->FieldByName(QStringLiteral("VALOR_CAMBIO"))->Value());
    // Despite the parameter's name, this is the title's issue date, so both results of the query
    // refer to that day and not to the current one.
    Q_Cotacao->ParamByName(QStringLiteral("HOJE")).SetAsDate(MainTable->FieldByName(QStringLiteral("DATA_EMISSAO"))->AsDate());
    Q_Cotacao->ParamByName(QStringLiteral("CODIGO_INDICE")).SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_INDICE"))->Value());
}

// ---------------------------------------------------------------- dates

namespace {

// The discount limit may not pass the due date: cleared, and focused to be typed again.
void limitaDesconto(TF_Titulo_Pagar_Detalhe* f)
{
    TQuery* t = f->MainTable;
    TField* desconto = t->FieldByName(QStringLiteral("DATA_DESCONTO"));
    TField* vencimento = t->FieldByName(QStringLiteral("DATA_VENCIMENTO"));
    // Equal dates are accepted: with the due date on the 10th, a limit on the 10th passes and one
    // on the 11th is refused. If either date is missing there is nothing to compare.
    if (desconto->IsNull() || vencimento->IsNull() || vencimento->AsDate() >= desconto->AsDate())
        return;
    MessageDlg(QStringLiteral("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!"),
               TMsgDlgType::Information, mbOK);
    // The message may also appear on a title that is only being viewed, where the field must not
    // be cleared. No exception is raised, so the caller carries on with its own work.
    if (t->State() == TDataSetState::Edit || t->State() == TDataSetState::Insert)
        desconto->Clear();
    foca(f->DBDateEdit4);
}

}  // namespace

void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit(QObject*)
{
    TField* vencimento = MainTable->FieldByName(QStringLiteral("DATA_VENCIMENTO"));
    TField* original = MainTable->FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"));
    // Proposes the original due date as the due date. It fills only a blank one, so a date already
    // typed stays, and only when the due date field can take the focus, so a locked field is not
    // filled behind the user's back.
    if (editando() && DBDateEdit3->CanFocus() && vencimento->IsNull() && !original->IsNull())
        vencimento->SetValue(original->Value());
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit(QObject*)
{
    // The due date is required whatever the table's state, and Abort stops the exit before the
    // discount limit is compared with it.
    if (MainTable->FieldByName(QStringLiteral("DATA_VENCIMENTO"))->IsNull()) {
        MessageDlg(QStringLiteral("Atenção! Informe a data de vencimento! "), TMsgDlgType::Information, mbOK);
        foca(DBDateEdit3);
        Abort();
    }
    limitaDesconto(this);
}

void TF_Titulo_Pagar_Detalhe::DBEdit8Exit(QObject*)
{
    // The check comes first because it may clear the limit date, and the net value has to be
    // worked out from the record as it stands after that.
    limitaDesconto(this);
    Calcula_Valor_Liquido();
}

// ---------------------------------------------------------------- value and charges

void TF_Titulo_Pagar_Detalhe::dbMultaPercExit(QObject*)
{
    // A percentage above zero replaces the fine with one worked out on the title's value; without
    // a percentage, the amount typed in MULTA stays.
    if (editando() && dinheiro(MainTable, "JUROS_MULTA") > Currency())
        poeDinheiro(MainTable, "MULTA", RegrasCabecalho::Percentual(dinheiro(MainTable, "JUROS_MULTA"), dinheiro(MainTable, "VALOR")));
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbMoraPercExit(QObject*)
{
    if (!editando())
        return;
    if (dinheiro(MainTable, "JUROS_MORA") > Currency())
        poeDinheiro(MainTable, "MORA_DIARIA", RegrasCabecalho::Percentual(dinheiro(MainTable, "JUROS_MORA"), dinheiro(MainTable, "VALOR")));
    // Daily late interest and a fixed interest amount exclude each other. The test comes after the
    // percentage has been applied, because that step may just have given MORA_DIARIA a value.
    if (!dinheiro(MainTable, "MORA_DIARIA").isZero() && !dinheiro(MainTable, "VALOR_JUROS").isZero())
        poeDinheiro(MainTable, "VALOR_JUROS", Currency());
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit9Exit(QObject*)
{
    // A daily late interest typed last wins over the fixed interest amount.
    if (editando() && !dinheiro(MainTable, "MORA_DIARIA").isZero() && !dinheiro(MainTable, "VALOR_JUROS").isZero())
        poeDinheiro(MainTable, "VALOR_JUROS", Currency());
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit12Exit(QObject*)
{
    if (!editando())
        return;
    // The reverse of DBEdit9Exit: here the fixed amount was typed last and wins.
    if (!dinheiro(MainTable, "VALOR_JUROS").isZero() && !dinheiro(MainTable, "MORA_DIARIA").isZero()) {
        poeDinheiro(MainTable, "MORA_DIARIA", Currency());
        // The percentage must go as well. If it stayed, the next run of dbMoraPercExit, which
        // DBEdit7Exit also calls, would rebuild the daily interest from it and wipe out the fixed
        // amount just typed.
        poeDinheiro(MainTable, "JUROS_MORA", Currency());
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::KelvorDBCalcEdit4Exit(QObject*)
{
    if (!editando())
        return;
    // A fixed discount opens its combo and limit date and cancels the daily discount. Without one,
    // the limit date has no meaning: it is cleared, both controls are locked and the focus skips
    // ahead to DBEdit16. The controls are enabled before foca is called, since a disabled one
    // would not receive the focus.
    if (!dinheiro(MainTable, "DESCONTO").isZero()) {
        DBDateEdit4->SetEnabled(true);
        DBComboBox1->SetEnabled(true);
        DBComboBox1->SetColor(clWindow);
        foca(DBComboBox1);
        if (!dinheiro(MainTable, "DESCONTO_DIARIO").isZero())
            poeDinheiro(MainTable, "DESCONTO_DIARIO", Currency());
    } else {
        MainTable->FieldByName(QStringLiteral("DATA_DESCONTO"))->Clear();
        DBDateEdit4->SetEnabled(false);
        DBComboBox1->SetEnabled(false);
        DBComboBox1->SetColor(clMenu);
        foca(DBEdit16);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBComboBox1Exit(QObject*)
{
    if (!editando())
        return;
    // Tests the discount again and carries the focus one step further: to the limit date when
    // there is a discount, otherwise to DBEdit16.
    if (!dinheiro(MainTable, "DESCONTO").isZero()) {
        DBDateEdit4->SetEnabled(true);
        foca(DBDateEdit4);
        if (!dinheiro(MainTable, "DESCONTO_DIARIO").isZero())
            poeDinheiro(MainTable, "DESCONTO_DIARIO", Currency());
    } else {
        MainTable->FieldByName(QStringLiteral("DATA_DESCONTO"))->Clear();
        DBDateEdit4->SetEnabled(false);
        foca(DBEdit16);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit16Exit(QObject*)
{
    if (!editando())
        return;
    // The daily discount was typed last and wins over the fixed one, whose limit date goes with
    // it. With DESCONTO 50 and DESCONTO_DIARIO 2, the title is left with the daily 2, no fixed
    // discount and no limit date.
    if (dinheiro(MainTable, "DESCONTO_DIARIO") > Currency() && dinheiro(MainTable, "DESCONTO") > Currency()) {
        poeDinheiro(MainTable, "DESCONTO", Currency());
        MainTable->FieldByName(QStringLiteral("DATA_DESCONTO"))->Clear();
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit(QObject*)
{
    if (editando() && !dinheiro(MainTable, "TAXA_BOLETO").isZero())
        Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit7Exit(QObject*)
{
    if (!editando())
        return;
    GeraCustoTituloPagar();
    // The fine and the daily interest may be percentages of the value, so they are worked out
    // again through their own exit rules, which also recalculate the net value.
    dbMultaPercExit(dbMultaPerc);
    dbMoraPercExit(dbMoraPerc);
    // Only a new title gets its totals and exchange from here; a stored one being edited keeps
    // those fields as they are.
    if (MainTable->State() != TDataSetState::Insert)
        return;
    // Closing first makes the query run again with the current record; opening a query that is
    // already open would keep the old result.
    Q_Cotacao->Close();
    Q_Cotacao->Open();
    const Variant indice = MainTable->FieldByName(QStringLiteral("CODIGO_INDICE"))->Value();
    const QString nacional = moeda("MOEDA_NACIONAL");
    const bool ehNacional = codigo(indice) == nacional;
    // Two rates are needed, the title currency's and the national one's. For a title in the
    // national currency they are the same, so the second query is spared.
    const Currency cotacao = ValorIndiceDia(indice);
    const RegrasCabecalho::ValoresNovoTitulo v = RegrasCabecalho::NovoTitulo(
        dinheiro(MainTable, "VALOR"), ehNacional, cotacao, ehNacional ? cotacao : ValorIndiceDia(ValorConfiguracao(QStringLiteral("MOEDA_NACIONAL"))));
    poeDinheiro(MainTable, "VALOR_TOTAL", v.valorTotal);
    poeDinheiro(MainTable, "VALOR_TITULO", v.valorTitulo);
    poeDinheiro(MainTable, "VALOR_ATUALIZADO", v.valorAtualizado);
    poeDinheiro(MainTable, "VALOR_ABERTO", v.valorAberto);
    // The field is both a parameter and a result of the query: with origin 'T' the amount already
    // in the title comes back, and with the others the index's value replaces it.
    MainTable->FieldByName(QStringLiteral("VALOR_CAMBIO"))->SetValue(Q_Cotacao->FieldByName(QStringLiteral("VALOR_CAMBIO"))->Value());
    MainTable->FieldByName(QStringLiteral("COTACAO_HOJE"))->SetValue(Q_Cotacao->FieldByName(QStringLiteral("COTACAO_HOJE"))->Value());
}

// ---------------------------------------------------------------- favoured party

void TF_Titulo_Pagar_Detalhe::btnFavorecidoClick(QObject*)
{
    const Variant fornecedor = MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->Value();
    // The search lists accounts registered under the title's supplier, so it cannot start without
    // one.
    if (VarIsNull(fornecedor) || VarToStr(fornecedor).trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("Informe o Fornecedor!"), TMsgDlgType::Error, mbOK);
        Abort();
    }
    foca(edtFavorecido);
    // F2 is the title's supplier and F the party who owns the account. A party with several
    // accounts appears once for each, but only the code comes back, so edtFavorecidoExit decides
    // which account is used.
    const Variant v = PesquisaGlobal5()->Open(
        "SELECT F.CODIGO_FORNECEDOR AS \"Código\", F.RAZAO_SOCIAL AS \"Razão Social\","
        " CONCAT(CCE.CONTA_CORRENTE, '-', CCE.DIGITO_CONTA) AS \"Conta\", CONCAT(CCE.CODIGO_AGENCIA, '-', CCE.DIGITO_AGENCIA) AS \"Agência\","
        " F.CGC AS \"CNPJ\""
        " FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE"
        " JOIN ZORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO"
        " JOIN ZORVA_MAT.FORNECEDOR F2 ON F2.ID_ENTIDADE = CCE.ID_ENTIDADE"
        " WHERE F2.CODIGO_FORNECEDOR = CAST(:FORNECEDOR AS NUMERIC)",
        1, 2, kContendo, pgWordSearch, QString(), {{QStringLiteral("FORNECEDOR"), fornecedor}});
    lookup(edtFavorecido, v, [this] { edtFavorecidoExit(edtFavorecido); });
}

void TF_Titulo_Pagar_Detalhe::edtFavorecidoExit(QObject*)
{
    const Variant favorecido = MainTable->FieldByName(QStringLiteral("CODIGO_FAVORECIDO"))->Value();
    // A null, blank or zero code means that no favoured party was given, and the record is left as
    // it is. The first two are tested before VarToInt, so that only a value with some text is
    // converted.
    if (VarIsNull(favorecido) || VarToStr(favorecido).trimmed().isEmpty() || VarToInt(favorecido) == 0 || !editando())
        return;
    // Of several accounts of the supplier for the same favoured party, the first registered.
    ConsultaTitulo r("SELECT F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, CCE.CODIGO_BANCO, CCE.CODIGO_AGENCIA AS AGENCIA,"
                     " CCE.DIGITO_AGENCIA, CCE.CONTA_CORRENTE AS CONTA, CCE.DIGITO_CONTA, B.NOME AS NOME_BANCO,"
                     " CCE.TIPO_PESSOA AS TIPO_PESSOA_FAVORECIDO"
                     " FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE"
                     " JOIN ZORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO"
                     " JOIN ZORVA_MAT.FORNECEDOR F2 ON F2.ID_ENTIDADE = CCE.ID_ENTIDADE"
                     " LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = CCE.CODIGO_BANCO"
                     " WHERE F.CODIGO_FORNECEDOR = CAST(:FAVORECIDO AS NUMERIC) AND F2.CODIGO_FORNECEDOR = CAST(:FORNECEDOR AS NUMERIC)"
                     " ORDER BY CCE.ID_CONTA_CORRENTE_ENTIDADE LIMIT 1",
                     {{QStringLiteral("FAVORECIDO"), favorecido},
                      {QStringLiteral("FORNECEDOR"), MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->Value()}});
    auto poe = [this](const char* campo, const Variant& v) { MainTable->FieldByName(QString::fromLatin1(campo))->SetValue(v); };
    // The row needs both codes to match, so a supplier that exists but has no account registered
    // under this title's supplier is refused too. The fields shown on the screen are emptied
    // before the warning.
    if (r.Vazia()) {
        for (const char* c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            poe(c, Variant());
        MessageDlg(QStringLiteral("Favorecido inválido, ou não ativo no Sistema!"), TMsgDlgType::Warning, mbOK);
        Abort();
    }
    // v hands the value over as it is, null included, for fields that hold a single column; s
    // turns it into text, with null as "", for those joined with a dash.
    auto v = [&r](const char* c) { return r.Valor(QString::fromLatin1(c)); };
    auto s = [&r](const char* c) { return VarToStr(r.Valor(QString::fromLatin1(c))); };
    poe("RAZAO_FAVORECIDO", v("RAZAO_SOCIAL"));
    poe("CGC_FAVORECIDO", v("CGC"));
    // The bank comes from a left join, so an account whose bank is not registered is still
    // accepted: code 10 without a name shows as "10-".
    poe("BANCO_FAV", s("CODIGO_BANCO") + u'-' + s("NOME_BANCO"));
    poe("CODIGO_AGENCIA_FAV", s("AGENCIA") + u'-' + s("DIGITO_AGENCIA"));
    poe("CONTA_CORRENTE_FAV", s("CONTA") + u'-' + s("DIGITO_CONTA"));
    // From here on the same account is stored in separate parts, beside the joined texts above,
    // which are meant for reading.
    poe("CODIGO_BANCO_FAVORECIDO_CCE", v("CODIGO_BANCO"));
    poe("TIPO_PESSOA_FAVORECIDO_CCE", v("TIPO_PESSOA_FAVORECIDO"));
    poe("CONTA_FAVORECIDO_CCE", v("CONTA"));
    poe("DIGITO_CONTA_FAVORECIDO_CCE", v("DIGITO_CONTA"));
    poe("AGENCIA_FAVORECIDO_CCE", v("AGENCIA"));
    poe("DIGITO_AGENCIA_CCE", v("DIGITO_AGENCIA"));
    // Follows the kind of person on the account, not the TIPO_PESSOA of the supplier's record,
    // which the query also returns. Anything but 'J', null included, is treated as CPF.
    const bool juridica = s("TIPO_PESSOA_FAVORECIDO").trimmed() == u"J";
    lblCNPJ->SetCaption(juridica ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    Q_Aux->Close();
    Q_Aux->Open();
    // Without a configuration row the field keeps the mask it had.
    if (!Q_Aux->IsEmpty())
        MainTable->FieldAttributes(QStringLiteral("CGC_FAVORECIDO")).EditMask =
            Q_Aux->FieldByName(juridica ? QStringLiteral("MASCARA_CNPJ") : QStringLiteral("MASCARA_CPF"))->AsString();
}

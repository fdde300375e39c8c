/*
 * Modal form that turns one payable title into a run of further instalments, each a copy of the
 * source row with its own key, number, due date and amount, plus a copy of the cost split. Gera
 * fills the fields from the editor's current record, shows the form and returns the key of the
 * last title created, or 0. The work happens in B_OKClick, which first saves pending edits, then
 * computes and checks the whole run in memory, and only then inserts everything in one
 * transaction. RegrasCusto supplies the arithmetic; the form supplies the input, the queries and
 * the refusals.
 */
#include "payables/custo/U_GerarParcelasContasPagar.h"

#include "framework/C_PesquisaGlobal2.h"
#include "framework/Proibicoes.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ConsultaTitulo.h"
#include "payables/RegrasTituloPagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/custo/RegrasCusto.h"
#include "payables/custo/U_Titulo_Pagar_Detalhe_Custo.h"
#include "framework/ControlesCadastro.h"
#include "platform/app/Application.h"
#include "platform/app/FormatFloat.h"
#include "platform/ui/Dialogs.h"

#include <set>

// Points to the form built last, since the constructor overwrites it each time.
TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar = nullptr;

namespace {

TField* campo(TDataSet* d, const char* nome) { return d->FieldByName(QString::fromLatin1(nome)); }

// Ends the calling handler through Abort after the message, so callers may use a checked value
// right after the test without an else branch. The focus moves only when the control can take it,
// which covers inputs hidden by the current mode.
[[noreturn]] void recusa(const QString& mensagem, TMsgDlgType tipo, TControl* foco = nullptr)
{
    MessageDlg(mensagem, tipo, mbOK);
    if (foco && foco->CanFocus())
        foco->SetFocus();
    Abort();
}

// A whole number within the range typed in the edit, else nothing.
std::optional<int> inteiro(const TEdit* e, int minimo, int maximo)
{
    // Empty text fails the conversion as well, so blank, non-numeric and out-of-range input all
    // come back as nothing and callers need a single test.
    bool ok = false;
    const int n = e->Text().trimmed().toInt(&ok);
    if (!ok || n < minimo || n > maximo)
        return std::nullopt;
    return n;
}

// One instalment, computed and checked but not yet written; the list of these separates the
// checking pass from the inserting pass.
struct Parcela {
    QString numero;
    QDate vencimento;
    Currency valor;
};

}  // namespace

TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(QObject* owner, TF_Titulo_Pagar_Detalhe* editor)
    : TF_Single_Form(owner, QStringLiteral("F_GerarParcelasContasPagar")), Editor(editor)
{
    SetCaption(QStringLiteral("Gerar Parcelas Contas Pagar"));
    SetClientSize(470, 340);
    B_OK = BotaoBarra(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QStringLiteral("Grava e fecha a tela"), 80, 26);
    B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
    B_Sair->SetHint(QStringLiteral("Fecha a tela"));
    B_OK->SetTabOrder(0);
    ToolBar1->Arrange();

    const int topo = 44;
    Label1 = Rotulo(this, QStringLiteral("Label1"), QStringLiteral("Parcelas"), 12, topo, 100);
    Edit1 = new TEdit(this, QStringLiteral("Edit1"));
    Edit1->SetBounds(12, topo + 16, 70, 22);
    Edit1->OnExit = [this](QObject* s) { Edit1Exit(s); };
    Label2 = Rotulo(this, QStringLiteral("Label2"), QStringLiteral("Valor Parcela"), 110, topo, 140);
    Label7 = Rotulo(this, QStringLiteral("Label7"), QString(), 110, topo + 19, 140);
    Label7->SetFontBold(true);

    KelvorRadioGroup1 = new TRadioGroup(this, QStringLiteral("KelvorRadioGroup1"));
    KelvorRadioGroup1->SetCaption(QStringLiteral("Vencimento"));
    KelvorRadioGroup1->SetItems({QStringLiteral("Data Fixa"), QStringLiteral("Dia Fixo"), QStringLiteral("Projeção Dias")});
    KelvorRadioGroup1->SetBounds(12, topo + 48, 150, 96);
    KelvorRadioGroup1->OnClick = [this](QObject* s) { KelvorRadioGroup1Click(s); };
    // The date, the days between instalments and the fixed day occupy the same spot, so just one
    // label and edit pair may be visible at a time; KelvorRadioGroup1Click keeps that.
    Label3 = Rotulo(this, QStringLiteral("Label3"), QStringLiteral("Data"), 176, topo + 54, 120);
    cxDateEdit1 = new TcxDateEdit(this, QStringLiteral("cxDateEdit1"));
    cxDateEdit1->SetBounds(176, topo + 70, 110, 22);
    Label4 = Rotulo(this, QStringLiteral("Label4"), QStringLiteral("Dias entre parcelas"), 176, topo + 54, 160);
    Edit2 = new TEdit(this, QStringLiteral("Edit2"));
    Edit2->SetBounds(176, topo + 70, 70, 22);
    Label9 = Rotulo(this, QStringLiteral("Label9"), QStringLiteral("Dia do vencimento"), 176, topo + 54, 160);
    edtDiaFixo = new TEdit(this, QStringLiteral("edtDiaFixo"));
    edtDiaFixo->SetBounds(176, topo + 70, 50, 22);
    edtDiaFixo->SetMaxLength(2);

    cxRadioGroup1 = new TRadioGroup(this, QStringLiteral("cxRadioGroup1"));
    cxRadioGroup1->SetCaption(QStringLiteral("Origem"));
    cxRadioGroup1->SetItems({QStringLiteral("Manter  Origem"), QStringLiteral("Previsão")});
    cxRadioGroup1->SetBounds(12, topo + 152, 446, 48);
    cxRadioGroup1->SetColumns(2);
    cxRadioGroup1->OnClick = [this](QObject* s) { cxRadioGroup1Click(s); };

    // Holds the local company and issue date that replace the source title's own in a forecast
    // run; cxRadioGroup1Click hides it otherwise.
    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->SetBounds(12, topo + 206, 446, 78);
    Panel2->SetBevelOuter(TBevelCut::bvNone);
    Rotulo(Panel2, QStringLiteral("Label8"), QStringLiteral("Empresa Local"), 0, 2, 120);
    EditEmpresaLocal = new TEdit(Panel2, QStringLiteral("EditEmpresaLocal"));
    EditEmpresaLocal->SetBounds(0, 18, 60, 22);
    EditEmpresaLocal->OnExit = [this](QObject* s) { EditEmpresaLocalExit(s); };
    EditEmpresaLocal->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3) {
            // Clearing the key marks F3 as handled before the search opens.
            Key = 0;
            B_Local->Click();
        }
    };
    B_Local = Botao(Panel2, QStringLiteral("B_Local"), QStringLiteral("..."), 62, 18, 24, 22, [this](QObject* s) { B_LocalClick(s); });
    B_Local->SetHint(QStringLiteral("Pesquisa a empresa local (F3)"));
    Label10 = Rotulo(Panel2, QStringLiteral("Label10"), QString(), 92, 21, 350);
    Label11 = Rotulo(Panel2, QStringLiteral("Label11"), QStringLiteral("Emissão"), 0, 44, 60);
    cxDateEdit2 = new TcxDateEdit(Panel2, QStringLiteral("cxDateEdit2"));
    cxDateEdit2->SetBounds(62, 42, 110, 22);
    F_GerarParcelasContasPagar = this;
}

// The defaults must be set before ShowModal, as FormShow then rereads Edit1 and resets the result.
// The return value is 0 unless a run was committed while the form was open.
qint64 TF_GerarParcelasContasPagar::Gera()
{
    TQuery* t = Editor->MainTable;
    Edit1->SetText(QStringLiteral("1"));
    Label7->SetCaption(FormatFloat(QStringLiteral("##,###,##0.00"), campo(t, "VALOR")->AsCurrency()));
    // This date is the starting point in all three modes, even when its edit is hidden. With a due
    // date of 10 March and the default 30 days, the first new instalment falls on 9 April.
    cxDateEdit1->SetDate(campo(t, "DATA_VENCIMENTO_ORIGINAL")->AsDate());
    Edit2->SetText(QStringLiteral("30"));
    edtDiaFixo->SetText(QString());
    KelvorRadioGroup1->SetItemIndex(2);
    // Called directly so that the visible inputs match the mode whether or not setting the index
    // fires the click.
    KelvorRadioGroup1Click(KelvorRadioGroup1);
    ShowModal();
    return v_new_sequencial;
}

void TF_GerarParcelasContasPagar::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    // Tidies the text to a plain number, or blanks it when it is not 1 to 9999. The tighter limit
    // for a run is applied in B_OKClick.
    const auto n = inteiro(Edit1, 1, 9999);
    Edit1->SetText(n ? QString::number(*n) : QString());
    // Clears the result of an earlier showing, so closing without generating returns 0.
    v_new_sequencial = 0;
    cxRadioGroup1->SetItemIndex(0);
    cxRadioGroup1Click(cxRadioGroup1);
    if (Edit1->CanFocus())
        Edit1->SetFocus();
}

void TF_GerarParcelasContasPagar::KelvorRadioGroup1Click(QObject*)
{
    const int modo = KelvorRadioGroup1->ItemIndex();
    // Choosing the fixed date puts the source title's original due date back, dropping whatever
    // was typed there before.
    if (modo == 0)
        cxDateEdit1->SetDate(campo(Editor->MainTable, "DATA_VENCIMENTO_ORIGINAL")->AsDate());
    Label3->SetVisible(modo == 0);
    cxDateEdit1->SetVisible(modo == 0);
    Label9->SetVisible(modo == 1);
    edtDiaFixo->SetVisible(modo == 1);
    Label4->SetVisible(modo == 2);
    Edit2->SetVisible(modo == 2);
}

void TF_GerarParcelasContasPagar::cxRadioGroup1Click(QObject*)
{
    const bool previsao = cxRadioGroup1->ItemIndex() == 1;
    // Must be read before SetVisible changes the panel. The fields are filled only on the step
    // from hidden to shown, so clicking the forecast option again keeps what the user has typed.
    const bool aparece = previsao && !Panel2->isVisible();
    Panel2->SetVisible(previsao);
    if (!aparece)
        return;
    TQuery* t = Editor->MainTable;
    EditEmpresaLocal->SetText(campo(t, "CODIGO_EMPRESA_LOCAL")->AsString());
    Label10->SetCaption(campo(t, "RAZAO_SOCIAL_LOCAL")->AsString());
    cxDateEdit2->SetDate(campo(t, "DATA_EMISSAO")->AsDate());
}

void TF_GerarParcelasContasPagar::B_LocalClick(QObject*)
{
    // The search form is created on first use and kept in its global for later calls.
    if (!F_PesquisaGlobal2)
        F_PesquisaGlobal2 = CreateForm<TF_PesquisaGlobal2>(&TApplication::instance());
    // The list offers only companies the user may use, but a code can also be typed by hand, so
    // B_OKClick checks the permission again.
    const Variant codigo = F_PesquisaGlobal2->Open("SELECT E.CODIGO_EMPRESA AS \"Código Empresa\", E.RAZAO_SOCIAL AS \"Razão Social\" /*PRG #6123*/"
                                                   "  FROM ZORVA_FIS.EMPRESA E"
                                                   " WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS)",
                                                   1, 2, 1, pgWordSearch);
    // A null code means nothing was chosen, and the current company stays as it is.
    if (VarIsNull(codigo))
        return;
    EditEmpresaLocal->SetText(VarToStr(codigo));
    // Run by hand because setting the text does not pass through leaving the field, and the name
    // beside it must follow the new code.
    EditEmpresaLocalExit(EditEmpresaLocal);
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit(QObject*)
{
    // Looks up the name for display only. A blank field leaves the last name showing, a code that
    // is not a number clears it, and nothing is refused here.
    const QString texto = EditEmpresaLocal->Text().trimmed();
    if (texto.isEmpty())
        return;
    bool ok = false;
    const qint64 codigo = texto.toLongLong(&ok);
    Label10->SetCaption(ok ? VarToStr(ConsultaTitulo("SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO",
                                                     {{QStringLiteral("CODIGO"), codigo}})
                                          .Valor())
                           : QString());
}

void TF_GerarParcelasContasPagar::Edit1Exit(QObject*)
{
    // Only a blank is stopped on leaving the field; wrong text or a number out of range is refused
    // later by B_OKClick.
    if (Edit1->Text().trimmed().isEmpty())
        recusa(QStringLiteral("Digite a quantidade de parcelas !"), TMsgDlgType::Error, Edit1);
    Label2->SetVisible(true);
}

// Gives the new title the source's split, scaled to its amount. It opens no transaction of its own
// and relies on the one in B_OKClick, so that a title is not kept without its rows. A source
// without split rows yields none.
void TF_GerarParcelasContasPagar::CopiaCustoParcela(const Variant& origem, const Variant& nova, Currency valor)
{
    // A title that already has split rows is left alone, which keeps a second copy from doubling
    // its total.
    if (!ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :NOVA /*PRG #6123*/",
                        {{QStringLiteral("NOVA"), nova}})
             .Vazia())
        return;
    // The order matters because the last row takes the difference: a 60 and 40 split copied to an
    // instalment of 70 becomes 60 and 10. Sorting by key makes that row the same for each
    // instalment.
    ConsultaTitulo linhas("SELECT ID_CUSTO_TITULO_PAGAR, VALOR FROM ZORVA_FIN.CUSTO_TITULO_PAGAR"
                          " WHERE SEQUENCIAL_TITULO_PAGAR = :ORIGEM ORDER BY ID_CUSTO_TITULO_PAGAR /*PRG #6123*/",
                          {{QStringLiteral("ORIGEM"), origem}});
    // The rows are read in full before the first insert, since the inserts go into the table being
    // read. Both lists share one index, which ties each new amount to its source row.
    std::vector<Variant> ids;
    std::vector<Currency> valores;
    TQuery& q = linhas.Query();
    for (q.First(); !q.Eof(); q.Next()) {
        ids.push_back(q.Field(0)->Value());
        valores.push_back(q.Field(1)->AsCurrency());
    }
    const std::vector<Currency> copia = RegrasCusto::CopiaValoresCusto(valores, valor);
    // The database copies accounts, origin and history from the source row; only the key, the
    // owning title and the amount are new.
    for (size_t i = 0; i < ids.size(); ++i)
        ConsultaTitulo::Executa("INSERT INTO ZORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
                                " CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM, ID_HISTORICO) /*PRG #6123*/"
                                " SELECT nextval('ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR'), CAST(:NOVA AS NUMERIC), CODIGO_OBJETO_CUSTO,"
                                " CODIGO_EMPENHO, CAST(:VALOR AS NUMERIC), ORIGEM, ID_HISTORICO"
                                " FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE ID_CUSTO_TITULO_PAGAR = :ID",
                                {{QStringLiteral("NOVA"), nova},
                                 {QStringLiteral("VALOR"), QVariant::fromValue(copia[i])},
                                 {QStringLiteral("ID"), ids[i]}});
}

// Runs in a fixed order: confirm, save, read the input, check permissions, compute, check each
// instalment, check the split's accounts, insert. Any refusal raised by recusa leaves before the
// inserts, so no instalment is written by halves.
void TF_GerarParcelasContasPagar::B_OKClick(QObject*)
{
    if (MessageDlg(QStringLiteral("Confirma a criação das parcelas?"), TMsgDlgType::Information, mbYesNo) != mrYes) {
        if (Edit1->CanFocus())
            Edit1->SetFocus();
        return;
    }
    TQuery* t = Editor->MainTable;
    // The inserts below copy the source row from the table, not from the screen, so pending edits
    // have to be stored first. A title with DATA_BAIXA filled in is not saved here.
    if (Editor->AtivaOuDesativa && campo(t, "DATA_BAIXA")->IsNull() &&
        (t->State() == TDataSetState::Edit || t->State() == TDataSetState::Insert))
        Editor->Grava();
    // Everything the run needs, checked before anything is written.
    const auto quantidade = inteiro(Edit1, 1, 360);
    if (!quantidade)
        recusa(QStringLiteral("Digite a quantidade de parcelas !"), TMsgDlgType::Error, Edit1);
    const int n = *quantidade;
    // With no option selected the index is -1, which the clamp turns into the fixed date mode.
    const auto modo = RegrasCusto::ModoVencimento(std::clamp(KelvorRadioGroup1->ItemIndex(), 0, 2));
    int dias = 0;
    // The interval is read only in the mode that uses it, so bad text left in the hidden edit does
    // not block the other modes.
    if (modo == RegrasCusto::ModoVencimento::ProjecaoDias) {
        const auto d = inteiro(Edit2, 1, 3650);
        if (!d)
            recusa(QStringLiteral("Informe o número de dias entre as parcelas!"), TMsgDlgType::Error, Edit2);
        dias = *d;
    }
    std::optional<int> diaFixo;
    // A blank day is allowed and leaves diaFixo empty; the instalments then follow the day of the
    // starting date, with the month-end rule of SomaMeses.
    if (modo == RegrasCusto::ModoVencimento::DiaFixo && !edtDiaFixo->Text().trimmed().isEmpty()) {
        diaFixo = inteiro(edtDiaFixo, 1, 31);
        if (!diaFixo)
            recusa(QStringLiteral("Informe um dia entre 1 e 31!"), TMsgDlgType::Error, edtDiaFixo);
    }
    const QDate inicio = cxDateEdit1->Date();
    if (!inicio.isValid())
        recusa(QStringLiteral("Informe a data de vencimento!"), TMsgDlgType::Error, cxDateEdit1);
    Editor->Verifica_Rateio();
    const bool previsao = cxRadioGroup1->ItemIndex() == 1;
    // These start as the source title's own values and are replaced only for a forecast; the later
    // checks and the inserts use whichever pair results.
    Variant local = campo(t, "CODIGO_EMPRESA_LOCAL")->Value();
    QDate emissao = campo(t, "DATA_EMISSAO")->AsDate();
    if (previsao) {
        bool ok = false;
        // The conversion result is judged only after the two blank tests, so that an empty field
        // gets its own message rather than the one about permission.
        const qint64 codigo = EditEmpresaLocal->Text().trimmed().toLongLong(&ok);
        if (EditEmpresaLocal->Text().trimmed().isEmpty())
            recusa(QStringLiteral("É necessário informar a Empresa Local!  "), TMsgDlgType::Error, EditEmpresaLocal);
        if (cxDateEdit2->IsEmpty())
            recusa(QStringLiteral("É necessário informar data de Emissão!  "), TMsgDlgType::Error, cxDateEdit2);
        if (!ok)
            recusa(QStringLiteral("Local de Cobrança não permitido para este usuário! "), TMsgDlgType::Error, EditEmpresaLocal);
        local = codigo;
        emissao = cxDateEdit2->Date();
    }
    const Variant chave = campo(t, "SEQUENCIAL_TITULO_PAGAR")->Value();
    const Variant empresa = campo(t, "CODIGO_EMPRESA")->Value();
    const Variant fornecedor = campo(t, "CODIGO_FORNECEDOR")->Value();
    const Variant especie = campo(t, "SEQUENCIAL_ESPECIE_TITULO")->Value();
    // A forecast is stored with origin "P", the origin that RecusaDistribuicao exempts from its
    // block on approved titles.
    const QString origem = previsao ? QStringLiteral("P") : campo(t, "ORIGEM")->AsString();
    // Each instalment is a new title of the user's.
    if (LeProibicoes().NO_Insert)
        RecusaSemPermissao(MensagemSemPermissao(TAcaoRegistro::Inclusao));
    // One query serves both the title's company and the local one, and no row means not permitted.
    constexpr SqlText permitida("SELECT 1 FROM ZORVA.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)");
    if (ConsultaTitulo(permitida, {{QStringLiteral("EMPRESA"), empresa}}).Vazia())
        recusa(QStringLiteral("Empresa não permitida para este usuário! "), TMsgDlgType::Error);
    // Focus goes to the edit only in a forecast; otherwise the company comes from the title and
    // there is no visible field to correct.
    if (ConsultaTitulo(permitida, {{QStringLiteral("EMPRESA"), local}}).Vazia())
        recusa(QStringLiteral("Local de Cobrança não permitido para este usuário! "), TMsgDlgType::Error, previsao ? EditEmpresaLocal : nullptr);
    // One read serves three refusals: no such supplier, a supplier marked "I", and a linked entity
    // that is inactive. A supplier without ID_ENTIDADE skips the last test.
    ConsultaTitulo dono("SELECT F.SITUACAO, F.ID_ENTIDADE FROM ZORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :FORNECEDOR",
                        {{QStringLiteral("FORNECEDOR"), fornecedor}});
    if (dono.Vazia())
        recusa(QStringLiteral("Fornecedor inexistente ou inativo!"), TMsgDlgType::Error);
    if (VarToStr(dono.Valor(0)) == u"I")
        recusa(QStringLiteral("ATENÇÃO: Este fornecedor está inativo !"), TMsgDlgType::Error);
    if (!VarIsNull(dono.Valor(1)) && EntidadeAtiva(VarToFloat(dono.Valor(1))) == 0)
        recusa(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "), TMsgDlgType::Error);
    // The document type must be granted to the current user, even though the source title already
    // carries it.
    if (ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO WHERE ID_ESPECIE_TITULO = CAST(:ESPECIE AS NUMERIC)"
                       " AND USUARIO = :USUARIO",
                       {{QStringLiteral("ESPECIE"), especie}, {QStringLiteral("USUARIO"), UsuarioAtual().trimmed()}})
            .Vazia())
        recusa(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"), TMsgDlgType::Error);

    // Numbers, dates and amounts of the whole run.
    std::optional<RegrasCusto::Nota> nota;
    // A forecast skips the invoice, so all its instalments keep the source amount. The sum takes
    // in the titles already stored for the invoice, which is why it must be read before the
    // inserts add more. If the invoice row is not found, nota stays empty and no remainder is
    // computed.
    if (!campo(t, "SEQUENCIAL_NOTA_ENTRADA")->IsNull() && !previsao) {
        ConsultaTitulo soma("SELECT N.VALOR_TOTAL, (SELECT COALESCE(SUM(T.VALOR), 0) FROM ZORVA_FIN.TITULO_PAGAR T"
                            " WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)"
                            " FROM ZORVA_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA /*PRG #6123*/",
                            {{QStringLiteral("NOTA"), campo(t, "SEQUENCIAL_NOTA_ENTRADA")->Value()}});
        if (!soma.Vazia())
            nota = RegrasCusto::Nota{VarToCurrency(soma.Valor(0)), VarToCurrency(soma.Valor(1))};
    }
    const std::vector<Currency> valores = RegrasCusto::ValoresDasParcelas(campo(t, "VALOR")->AsCurrency(), n, previsao, nota);
    const RegrasCusto::NumeroParcelas partes = RegrasCusto::DesmontaNumero(campo(t, "NUMERO_TITULO")->AsString());
    std::vector<Parcela> parcelas;
    // Numbers already used in this run are not in the table yet, so the query alone could not
    // notice a repeat among them.
    std::set<QString> numeros;
    const Variant janela = ConsultaTitulo("SELECT DIAS_VENCIMENTO_FUTURO_PAGAR FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)",
                                          {{QStringLiteral("EMPRESA"), local}})
                               .Valor();
    // A missing or zero setting means no upper limit. It is read for the local company, so a
    // forecast follows the limit of the company typed in the panel.
    const qint64 limiteJanela = VarIsNull(janela) ? 0 : VarToInt(janela);
    const int minimo = RegrasTituloPagar::PrazoMinimoVencimento(chave, local, empresa);
    // Checks the whole run without writing, so a problem in the last instalment stops the first
    // one too.
    for (int i = 1; i <= n; ++i) {
        Parcela p{RegrasCusto::NumeroDaParcela(partes, i), RegrasCusto::VencimentoDaParcela(modo, inicio, i, dias, diaFixo),
                  valores[size_t(i - 1)]};
        // Set before the checks, so after a refusal it holds the number that was turned down.
        v_numero_titulo = p.numero;
        // A number clashes only within the same company, document type and supplier. The local
        // company is not part of that key, so choosing another one does not make a number free.
        if (!numeros.insert(p.numero).second ||
            !ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = :NUMERO AND CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)"
                            " AND SEQUENCIAL_ESPECIE_TITULO = CAST(:ESPECIE AS NUMERIC) AND CODIGO_FORNECEDOR = CAST(:FORNECEDOR AS NUMERIC)",
                            {{QStringLiteral("NUMERO"), p.numero},
                             {QStringLiteral("EMPRESA"), empresa},
                             {QStringLiteral("ESPECIE"), especie},
                             {QStringLiteral("FORNECEDOR"), fornecedor}})
                 .Vazia())
            recusa(QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e empresa!"),
                   TMsgDlgType::Warning);
        // Days from issue to due date. Issued on 1 March, with a start of 31 March, steps of 30
        // days and a limit of 60, the first instalment is due on 30 April, exactly 60 days, and
        // passes; the second, at 90, is refused.
        const qint64 prazo = emissao.isValid() ? emissao.daysTo(p.vencimento) : 0;
        if (limiteJanela > 0 && emissao.isValid() && prazo > limiteJanela)
            recusa(QStringLiteral("Data vencimento maior que ") + QString::number(limiteJanela) + QStringLiteral(" dias!"),
                   TMsgDlgType::Information);
        // The release is looked up only for an instalment below the minimum term, by its own
        // number and date, so one released instalment does not clear the others.
        if (minimo > 0 && prazo < minimo &&
            LiberacaoVencimento(VarToFloat(empresa), VarToFloat(fornecedor), p.numero, UsuarioAtual(), QDateTime(p.vencimento, QTime())) == 0)
            recusa(QStringLiteral("O prazo de vencimento deve ser maior que ") + QString::number(minimo) + QStringLiteral(" dias!"),
                   TMsgDlgType::Information);
        parcelas.push_back(p);
    }
    // The copied rows under the user's grants, but for the split an invoice
    // wrote for its own title.
    const bool metodoC = VarToStr(ValorConfiguracao(QStringLiteral("calculo_faturamento"))).trimmed() == u"METODO_C";
    const Variant corte = ValorConfiguracao(QStringLiteral("Data_Sistema_Custo_NE"));
    // Compares the source title's stored issue date, not the one typed for a forecast, and the
    // cut-off day itself counts. An unset or blank setting means the split is not treated as the
    // invoice's.
    const bool daNota = !campo(t, "SEQUENCIAL_NOTA_ENTRADA")->IsNull() && !VarIsNull(corte) && !VarToStr(corte).trimmed().isEmpty() &&
                        VarToDateTime(corte).date() <= campo(t, "DATA_EMISSAO")->AsDate();
    if (!metodoC && !daNota) {
        const bool unificado = Editor->plano_contas_unificado == 1;
        // Checking the source rows once is enough for the whole run, because each copy carries the
        // same accounts and cost objects.
        ConsultaTitulo linhas("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                              {{QStringLiteral("CHAVE"), chave}});
        TQuery& q = linhas.Query();
        for (q.First(); !q.Eof(); q.Next()) {
            const Variant empenho = q.Field(0)->Value();
            const Variant objeto = q.Field(1)->Value();
            // Under the unified chart, a row whose account has at most one object skips both grant
            // checks.
            if (unificado && CondicoesCusto::ObjetosDaConta(empenho, empresa) <= 1)
                continue;
            if (!CondicoesCusto::EmpenhoConcedido(unificado, empenho, empresa))
                recusa(unificado ? QStringLiteral("Conta Contábil Inexistente ou não permitida para o usuário!")
                                 : QStringLiteral("Empenho Inexistente ou não permitido para o usuário!"),
                       TMsgDlgType::Warning);
            // The cost object is optional, so a row without one needs only the account grant.
            if (!VarIsNull(objeto) && !CondicoesCusto::ObjetoConcedido(unificado, objeto, empenho, empresa))
                recusa(QStringLiteral("Objeto Custo Inexistente ou não permitido para o usuário!"), TMsgDlgType::Warning);
        }
    }

    // All titles and their splits, or none.
    v_new_sequencial = 0;
    // Held in a local until the commit, so an exception during the inserts leaves v_new_sequencial
    // at 0 and Gera does not report a title that was not kept.
    qint64 ultima = 0;
    {
        // Commit comes after the last insert, and an exception in the loop leaves this block
        // without reaching it.
        TLocalTransaction unidade(*t->Database());
        for (const Parcela& p : parcelas) {
            // The key is taken before the insert because both the title and its split rows need
            // it.
            const qint64 nova = qint64(ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_TITULO_PAGAR")));
            // The column list and the SELECT list match by position, so a column added to one must
            // be added at the same place in the other. Both due date columns receive the computed
            // date, and columns not listed get their database defaults rather than the source's
            // values.
            ConsultaTitulo::Executa(
                "INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO,"
                " ORIGEM, DATA_EMISSAO, CODIGO_EMPRESA_LOCAL, CODIGO_USUARIO, USUARIO_CRIACAO, CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA,"
                " MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA,"
                " CODIGO_INDICE, NUMERO_TITULO_BANCO, CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA,"
                " JUROS_MORA, ID_CONTRATO, VALOR_JUROS, OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR,"
                " DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, TIPO_DOCUMENTO,"
                " FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA, NOSSO_NUMERO) /*PRG #6123*/"
                " SELECT CAST(:NOVA AS NUMERIC), CAST(:VENCIMENTO AS DATE), CAST(:VENCIMENTO AS DATE), CAST(:VALOR AS NUMERIC), :NUMERO,"
                " :ORIGEM, CAST(:EMISSAO AS DATE), CAST(:LOCAL AS NUMERIC), CAST(:CODIGO_USUARIO AS NUMERIC), :USUARIO, CODIGO_EMPENHO,"
                " CODIGO_FORNECEDOR, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO,"
                " DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO, CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO,"
                " SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA, ID_CONTRATO, VALOR_JUROS, OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE,"
                " CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR,"
                " DIGITO_CONTA_FORNECEDOR, TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO,"
                " DIGITO_CODIGO_BARRA, NOSSO_NUMERO"
                " FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = CAST(:ORIGEM_CHAVE AS NUMERIC)",
                {{QStringLiteral("NOVA"), nova},
                 {QStringLiteral("VENCIMENTO"), p.vencimento},
                 {QStringLiteral("VALOR"), QVariant::fromValue(p.valor)},
                 {QStringLiteral("NUMERO"), p.numero},
                 {QStringLiteral("ORIGEM"), origem},
                 {QStringLiteral("EMISSAO"), emissao},
                 {QStringLiteral("LOCAL"), local},
                 {QStringLiteral("CODIGO_USUARIO"), CodigoUsuarioAtual()},
                 {QStringLiteral("USUARIO"), UsuarioAtual()},
                 {QStringLiteral("ORIGEM_CHAVE"), chave}});
            // Follows the title's insert because the split rows refer to its key, and uses the
            // instalment's amount, which for the last one may differ from the source's.
            CopiaCustoParcela(chave, nova, p.valor);
            ultima = nova;
        }
        unidade.Commit();
    }
    v_new_sequencial = ultima;
    // Shows the last amount, the one that may have taken the invoice's remainder. The list cannot
    // be empty here, as the quantity is at least 1.
    Label7->SetCaption(FormatFloat(QStringLiteral("##,###,##0.00"), parcelas.back().valor));
    MessageDlg(QStringLiteral("Parcelas geradas com sucesso !"), TMsgDlgType::Information, mbOK);
    // The form stays open. Pressing OK again for an unchanged source title builds the same
    // numbers, which the duplicate check refuses while v_new_sequencial keeps the result of the
    // first run.
    if (Edit1->CanFocus())
        Edit1->SetFocus();
}

/*
 * Builds and drives the window where one payable title is viewed, edited, saved and split into
 * instalments. The constructor creates the controls by field name, Liga later gives them a data
 * source, and FormCreate snapshots the result as the design state. FormShow restores that
 * snapshot, opens the payments and other page data, then applies the title's locks; FormClose
 * restores the design again. Locks travel as values: estadoAtual reads the screen into an
 * EstadoTravas, a rule changes it and aplica writes it back. Saving, starting a new title and
 * closing first ask the database whether the title still exists.
 */
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "payables/ComposicaoValorLiquido.h"

#include "framework/ControlesCadastro.h"
#include "framework/EstadoControles.h"
#include "framework/HabilitaControles.h"
#include "framework/LinhaComoLida.h"
#include "framework/ConsultaTitulo.h"
#include "payables/U_Titulo_Pagar.h"
#include "payment_methods/modalidade/ModalidadesTitulo.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

#include <QTabWidget>

// Null until an instance runs FormCreate, which stores itself here; a later instance takes the
// pointer over.
TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe = nullptr;

namespace {

// Only the field name is given here; the control shows nothing until Liga hands it a data source.
// Text interaction is off, so the text can be neither selected nor clicked as a link.
TDBText* texto(QWidget* pai, const char* nome, const char* field, int x, int y, int w)
{
    auto* t = CampoDe<TDBText>(pai, nome, nullptr, field, x, y, w);
    t->setTextInteractionFlags(Qt::NoTextInteraction);
    return t;
}

TDBEdit* valor(QWidget* pai, const char* nome, const char* field, int x, int y, int w)
{
    auto* e = CampoDe<TDBEdit>(pai, nome, nullptr, field, x, y, w);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// A lookup or action button, hidden until the part of the form that gives it
// its screen marks it "ativo" (a button never so marked stays hidden).
TSpeedButton* botao(QWidget* pai, const char* nome, const char* texto, const char* dica, int x, int y, int w = 24)
{
    auto* b = new TSpeedButton(pai, QString::fromLatin1(nome));
    b->SetCaption(QString::fromUtf8(texto));
    b->SetHint(QString::fromUtf8(dica));
    b->SetBounds(x, y, w, 22);
    b->SetVisible(false);
    // aplica reads this mark together with "ativo". While the first is true and the second is not,
    // it writes no visibility for the button, so restoring a saved state cannot bring it up.
    b->setProperty("adiado", true);
    return b;
}

// Each pair is a field name and its caption, and the columns appear in the order of the list.
// Field names are read as Latin-1, captions as UTF-8 because they carry accents. The grid fills
// its page and never edits.
TDBGrid* grade(QWidget* pai, const char* nome, std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    auto* g = new TDBGrid(pai, QString::fromLatin1(nome));
    g->SetAlign(TAlign::alClient);
    g->SetReadOnly(true);
    for (const auto& [f, c] : colunas)
        g->AddColumn(QString::fromLatin1(f), QString::fromUtf8(c), 90);
    return g;
}

TTabSheet* pagina(TPageControl* pc, const char* nome, const char* titulo)
{
    auto* t = new TTabSheet(pc, QString::fromLatin1(nome));
    t->SetCaption(QString::fromUtf8(titulo));
    return t;
}

// A setting counts as on only when its value is 1: null, blank, 0 and 2 all give false. Null and
// blank are ruled out first, so the conversion to a number never meets them.
bool ligado(const char* nome)
{
    const Variant v = ValorConfiguracao(QString::fromLatin1(nome));
    return !VarIsNull(v) && !VarToStr(v).trimmed().isEmpty() && VarToInt(v) == 1;
}

// Nenhuma falls out of the switch and gives an invalid QColor. aplica never asks for it, since it
// leaves the colour alone in that case.
QColor corDe(EstadoControle::Cor c)
{
    switch (c) {
    case EstadoControle::Cor::Branco: return clWindow;
    case EstadoControle::Cor::Cinza: return clBtnFace;
    case EstadoControle::Cor::Menu: return clMenu;
    case EstadoControle::Cor::Nenhuma: break;
    }
    return {};
}

// What the tax title's whole lock takes, as HabilitaComponentes does: edits
// become read-only; the other edits, buttons, radio groups, check boxes and
// lookup combos are disabled; grids and combo boxes keep their state.
bool ehEdicao(QWidget* w) { return IsKindOf<TEdit>(w) || IsKindOf<TDBEdit>(w); }

// The choice goes by class, and estadoAtual uses it to gather the controls of the header and the
// pages. A new kind of entry control stays outside the whole lock until its class is added here.
bool ehTravavel(QWidget* w)
{
    return ehEdicao(w) || IsKindOf<TCustomEdit>(w) || IsKindOf<TButton>(w) || IsKindOf<TSpeedButton>(w) ||
           IsKindOf<TCustomRadioGroup>(w) || IsKindOf<TCheckBox>(w) || IsKindOf<TDBCheckBox>(w) || IsKindOf<TDBLookupComboBox>(w);
}


}  // namespace

Currency ValorLiquidoTitulo(const TDataSet& t, const QDate& hoje)
{
    // A filled DATA_BAIXA settles the matter before any amount is read: the result is then a
    // default Currency, whatever value, interest or discount the title carries.
    if (!t.FieldByName(QStringLiteral("DATA_BAIXA"))->IsNull())
        return Currency();
    return ComposicaoValorLiquido(t, hoje).Liquido();
}

// The order matters. PageControl1 must exist before the two methods that put pages in it, and
// DBGrid1, made by montaPaginas, before it is tied to the payments query. The linking methods come
// after that, when the controls they work on are there.
TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(QObject* owner) : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe"))
{
    SetCaption(QStringLiteral("Título Pagar Detalhe"));
    SetClientSize(900, 660);
    montaCabecalho();
    PageControl1 = new TPageControl(this, QStringLiteral("PageControl1"));
    PageControl1->SetAlign(TAlign::alClient);
    montaDocumento();
    montaPaginas();

    ToolButton1 = new TToolButton(ToolBar1, QStringLiteral("ToolButton1"));
    b_parcela = BotaoBarra(ToolBar1, QStringLiteral("b_parcela"), QStringLiteral("G&erar Parcelas"),
                           QStringLiteral("Gera as parcelas do Título"), 110, 26);
    b_parcela->OnClick = [this](QObject* s) { b_parcelaClick(s); };
    // Shown once the instalment form is there to generate them.
    b_parcela->SetVisible(false);
    b_parcela->setProperty("adiado", true);
    ToolBar1->Arrange();

    Q_Baixa = new TQuery(this);
    Q_Baixa->SetName(QStringLiteral("Q_Baixa"));
    Q_Baixa->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Baixa->SQL().SetLines(SqlBaixa());
    DSQ_Baixa = new TDataSource(this, Q_Baixa);
    // The grid gets its own source now, ahead of Liga, which fills only the controls that have
    // none. Left for later, it would be tied to the title's data instead of the payments.
    DBGrid1->SetDataSource(DSQ_Baixa);

    // Header fields and lookups, origins and linked documents, payments history.
    ligaCabecalho();
    montaOrigens();
    montaHistorico();
    // Connected only once the pages are built: QTabWidget emits currentChanged when its first tab
    // goes in, and an earlier connection would run PageControl1Change before the queries and
    // members it uses were made.
    QObject::connect(PageControl1, &QTabWidget::currentChanged, PageControl1, [this](int) { PageControl1Change(PageControl1); });
    FirstTabField = RG_Origem;
}

void TF_Titulo_Pagar_Detalhe::montaCabecalho()
{
    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->SetAlign(TAlign::alTop);
    Panel1->SetHeight(198);
    Panel1->SetBevelOuter(TBevelCut::bvNone);
    QWidget* p = Panel1;
    Label1 = Rotulo(p, "Label1", "Chave", 12, 6, 70);
    DBText1 = texto(p, "DBText1", "SEQUENCIAL_TITULO_PAGAR", 12, 24, 70);
    DBText1->SetFontBold(true);
    Label3 = Rotulo(p, "Label3", "Empresa", 92, 6, 110);
    DBEdit20 = CampoDe<TDBEdit>(p, "DBEdit20", nullptr, "CODIGO_EMPRESA", 92, 22, 50);
    b_Empresa = botao(p, "b_Empresa", "...", "Empresa do título", 144, 22);
    DBText2 = texto(p, "DBText2", "RAZAO_SOCIAL_EMPRESA", 172, 24, 340);
    Label4 = Rotulo(p, "Label4", "Espécie", 522, 6, 110);
    DBEdit15 = CampoDe<TDBEdit>(p, "DBEdit15", nullptr, "CODIGO_ESPECIE", 522, 22, 50);
    DBEdit15->SetUpperCase(true);
    B_Especie = botao(p, "B_Especie", "...", "Espécie do título", 574, 22);
    DBText3 = texto(p, "DBText3", "DESCRICAO_ESPECIE_TITULO", 602, 24, 286);

    Label5 = Rotulo(p, "Label5", "Número", 12, 52, 110);
    DBEdit1 = CampoDe<TDBEdit>(p, "DBEdit1", nullptr, "NUMERO_TITULO", 12, 68, 130);
    Label2 = Rotulo(p, "Label2", "Local", 152, 52, 110);
    DBEdit13 = CampoDe<TDBEdit>(p, "DBEdit13", nullptr, "CODIGO_EMPRESA_LOCAL", 152, 68, 50);
    B_Local = botao(p, "B_Local", "...", "Local de cobrança", 204, 68);
    DBText16 = texto(p, "DBText16", "RAZAO_SOCIAL_LOCAL", 232, 70, 280);
    Label32 = Rotulo(p, "Label32", "Documento", 522, 52, 110);
    DBEdit18 = CampoDe<TDBEdit>(p, "DBEdit18", nullptr, "ID_CONTRATO", 522, 68, 120);
    B_Contrato = botao(p, "B_Contrato", "...", "Contrato do título", 644, 68);
    // Has the same bounds as B_Contrato, so the two lie on top of each other. Both start hidden;
    // showing both at once would leave one covered.
    b_Matricula = botao(p, "b_Matricula", "...", "Matrícula do título", 644, 68);
    dbdtDocumento = CampoDe<TDBEdit>(p, "dbdtDocumento", nullptr, "DOCUMENTO", 672, 68, 110);
    dbdtDocumento->SetVisible(false);

    Label6 = Rotulo(p, "Label6", "Fornecedor", 12, 98, 110);
    DBEdit2 = CampoDe<TDBEdit>(p, "DBEdit2", nullptr, "CODIGO_FORNECEDOR", 12, 114, 60);
    b_Fornecedor = botao(p, "b_Fornecedor", "...", "Fornecedor do título", 74, 114);
    DBText4 = texto(p, "DBText4", "RAZAO_SOCIAL_FORNECEDOR", 102, 116, 410);
    Label33 = Rotulo(p, "Label33", "CNPJ", 522, 98, 110);
    DBText25 = texto(p, "DBText25", "CGC_FORNECEDOR", 522, 116, 200);

    RG_Origem = CampoDe<TDBRadioGroup>(p, "RG_Origem", nullptr, "ORIGEM", 12, 140, 876, 54);
    RG_Origem->SetCaption(QStringLiteral("Origem"));
    // kNomes in FormCreate knows eight origins, so four columns give at most two rows, which is
    // what the group's height of 54 is laid out for.
    RG_Origem->SetColumns(4);
}

void TF_Titulo_Pagar_Detalhe::montaDocumento()
{
    TabSheet1 = pagina(PageControl1, "TabSheet1", "Documento");
    QWidget* d = TabSheet1;
    Label10 = Rotulo(d, "Label10", "Emissão", 12, 8, 110);
    DBDateEdit1 = CampoDe<TDBDateEdit>(d, "DBDateEdit1", nullptr, "DATA_EMISSAO", 12, 24, 120);
    Label11 = Rotulo(d, "Label11", "Vencimento Original", 146, 8, 134);
    DBDateEdit2 = CampoDe<TDBDateEdit>(d, "DBDateEdit2", nullptr, "DATA_VENCIMENTO_ORIGINAL", 146, 24, 120);
    Label12 = Rotulo(d, "Label12", "Vencimento", 290, 8, 110);
    DBDateEdit3 = CampoDe<TDBDateEdit>(d, "DBDateEdit3", nullptr, "DATA_VENCIMENTO", 290, 24, 120);
    Label13 = Rotulo(d, "Label13", "Valor", 424, 8, 110);
    DBEdit7 = valor(d, "DBEdit7", "VALOR", 424, 24, 120);
    Label14 = Rotulo(d, "Label14", "Moeda", 558, 8, 110);
    DBEdit4 = CampoDe<TDBEdit>(d, "DBEdit4", nullptr, "CODIGO_INDICE", 558, 24, 44);
    b_indice = botao(d, "b_indice", "...", "Moeda do título", 604, 24);
    DBText5 = texto(d, "DBText5", "DESCRICAO_INDICE", 632, 26, 250);

    Label15 = Rotulo(d, "Label15", "Multa", 12, 52, 110);
    DBEdit8 = valor(d, "DBEdit8", "MULTA", 12, 68, 80);
    Rotulo(d, "Label26", "%", 96, 52, 20);
    dbMultaPerc = valor(d, "dbMultaPerc", "JUROS_MULTA", 96, 68, 44);
    Label16 = Rotulo(d, "Label16", "Mora Diária", 150, 52, 110);
    DBEdit9 = valor(d, "DBEdit9", "MORA_DIARIA", 150, 68, 80);
    Rotulo(d, "Label27", "%", 234, 52, 20);
    dbMoraPerc = valor(d, "dbMoraPerc", "JUROS_MORA", 234, 68, 44);
    Label17 = Rotulo(d, "Label17", "Valor Juros", 288, 52, 110);
    DBEdit12 = valor(d, "DBEdit12", "VALOR_JUROS", 288, 68, 90);
    Label18 = Rotulo(d, "Label18", "Desconto", 388, 52, 110);
    KelvorDBCalcEdit4 = valor(d, "KelvorDBCalcEdit4", "DESCONTO", 388, 68, 80);
    DBComboBox1 = CampoDe<TDBComboBox>(d, "DBComboBox1", nullptr, "DESC_TIPO_DESCONTO", 470, 68, 46);
    // These must be the very signs kRecarga puts in DESC_TIPO_DESCONTO: '%' for type P and '$' for
    // type V. Any other type is read there as null, and the box then has no item to match.
    DBComboBox1->SetItems({QStringLiteral("%"), QStringLiteral("$")});
    Label19 = Rotulo(d, "Label19", "Até", 526, 52, 110);
    DBDateEdit4 = CampoDe<TDBDateEdit>(d, "DBDateEdit4", nullptr, "DATA_DESCONTO", 526, 68, 110);
    Label20 = Rotulo(d, "Label20", "Desconto Diário", 646, 52, 140);
    DBEdit16 = valor(d, "DBEdit16", "DESCONTO_DIARIO", 646, 68, 90);
    DBEdit16->SetHint(QStringLiteral("Até Vencimento"));

    Label21 = Rotulo(d, "Label21", "Despesas", 12, 96, 110);
    DBEdit14 = valor(d, "DBEdit14", "DESPESAS", 12, 112, 90);
    Label22 = Rotulo(d, "Label22", "Abatimento", 112, 96, 110);
    DBText26 = texto(d, "DBText26", "ABATIMENTO", 112, 114, 90);
    DBText26->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label23 = Rotulo(d, "Label23", "Nº Título Banco", 212, 96, 120);
    DBEdit11 = CampoDe<TDBEdit>(d, "DBEdit11", nullptr, "NUMERO_TITULO_BANCO", 212, 112, 120);
    Label24 = Rotulo(d, "Label24", "Banco Portador", 342, 96, 120);
    DBEdit10 = CampoDe<TDBEdit>(d, "DBEdit10", nullptr, "CODIGO_BANCO", 342, 112, 50);
    b_Banco = botao(d, "b_Banco", "...", "Banco portador", 394, 112);
    DBText6 = texto(d, "DBText6", "NOME_BANCO", 422, 114, 130);
    Label25 = Rotulo(d, "Label25", "Taxa de Boleto", 562, 96, 110);
    dbEdtTaxaBoleto = valor(d, "dbEdtTaxaBoleto", "TAXA_BOLETO", 562, 112, 90);
    Rotulo(d, "Label28", "Valor Atualizado", 662, 96, 126);
    DBText7 = texto(d, "DBText7", "VALOR_ATUALIZADO", 662, 114, 100);
    DBText7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText7->SetFontBold(true);
    Label45 = Rotulo(d, "Label45", "Cotação Dia", 12, 142, 90);
    DBText28 = texto(d, "DBText28", "COTACAO_DIA", 104, 142, 200);

    gbUsuarios = new TGroupBox(d, QStringLiteral("gbUsuarios"));
    gbUsuarios->SetCaption(QStringLiteral("Usuários"));
    gbUsuarios->SetBounds(12, 166, 380, 132);
    // One row here makes one line of the group: a caption, a user field and a date field. Lines
    // start at 24 and step by 26, so the four sit at 24, 50, 76 and 102 inside a box 132 high; a
    // fifth would start at 128 and need a taller box.
    const struct {
        const char* rotulo;
        const char* usuario;
        const char* data;
    } kUsuarios[] = {{"Criação", "USUARIO_CRIACAO", "DATA_CRIACAO"},
                     {"Visto", "USUARIO_VISTO", "DATA_VISTO"},
                     {"Aprovação", "USUARIO_APROVACAO", "DATA_APROVACAO"},
                     {"Redirecionamento", "USUARIO_REDIRECIONAMENTO", "DATA_HORA_REDIRECIONAMENTO"}};
    int y = 24;
    int n = 0;
    for (const auto& u : kUsuarios) {
        // The counter keeps the names unique, LabelUsuario0 to LabelUsuario3. For the two texts
        // below, the joined name is a temporary that lives only until its statement ends, so the
        // pointer passed on is good only during the call.
        const QByteArray nome = "LabelUsuario" + QByteArray::number(n);
        Rotulo(gbUsuarios, nome.constData(), u.rotulo, 10, y, 112);
        texto(gbUsuarios, ("DBTextUsuario" + QByteArray::number(n)).constData(), u.usuario, 124, y, 110);
        texto(gbUsuarios, ("DBTextData" + QByteArray::number(n)).constData(), u.data, 236, y, 138);
        y += 26;
        ++n;
    }

    pgcObservacao = new TPageControl(d, QStringLiteral("pgcObservacao"));
    pgcObservacao->SetBounds(404, 160, 484, 200);
    tsObservacao = pagina(pgcObservacao, "tsObservacao", "Observação");
    edmObservacao = CampoDe<TDBMemo>(tsObservacao, "edmObservacao", nullptr, "OBSERVACAO", 0, 0, 10, 10);
    // The size of 10 by 10 given at creation has no weight, because this alignment stretches the
    // memo over its whole page.
    edmObservacao->SetAlign(TAlign::alClient);
    edmObservacao->SetMaxLength(1024);
    tsObservacaoPagEletronico = pagina(pgcObservacao, "tsObservacaoPagEletronico", "Observação Pagamento Eletrônico");
    edmObservacaoPagEletronico = CampoDe<TDBMemo>(tsObservacaoPagEletronico, "edmObservacaoPagEletronico", nullptr, "OBSERVACAO_PAGFOR", 0, 0, 10, 10);
    edmObservacaoPagEletronico->SetAlign(TAlign::alClient);
    edmObservacaoPagEletronico->SetMaxLength(40);
}

// Pages are created in the order in which their tabs are to stand. Some are filled here and others
// by a method of their own, and all of it must be done before FormCreate takes its snapshot, or
// the missing controls would have no design state to return to.
void TF_Titulo_Pagar_Detalhe::montaPaginas()
{
    TabSheet2 = pagina(PageControl1, "TabSheet2", "Distribuição Financeira");
    montaDistribuicao();

    tbFavorecido = pagina(PageControl1, "tbFavorecido", "Favorecido");
    QWidget* f = tbFavorecido;
    Rotulo(f, "Label41", "Favorecido", 12, 8, 110);
    edtFavorecido = CampoDe<TDBEdit>(f, "edtFavorecido", nullptr, "CODIGO_FAVORECIDO", 12, 24, 60);
    btnFavorecido = botao(f, "btnFavorecido", "...", "Favorecido do título", 74, 24);
    txtFavorecido = texto(f, "txtFavorecido", "RAZAO_FAVORECIDO", 102, 26, 400);
    lblCNPJ = Rotulo(f, "lblCNPJ", "CNPJ", 12, 54, 110);
    txtCNPJ = texto(f, "txtCNPJ", "CGC_FAVORECIDO", 12, 70, 180);
    Rotulo(f, "Label42", "Banco", 202, 54, 110);
    txtBanco = texto(f, "txtBanco", "BANCO_FAV", 202, 70, 220);
    Rotulo(f, "Label43", "Agência", 432, 54, 110);
    txtAgencia = texto(f, "txtAgencia", "CODIGO_AGENCIA_FAV", 432, 70, 110);
    Rotulo(f, "Label44", "Conta", 552, 54, 110);
    txtConta = texto(f, "txtConta", "CONTA_CORRENTE_FAV", 552, 70, 180);

    TabSheet4 = pagina(PageControl1, "TabSheet4", "Modalidade Pagamento");
    Modalidades = new ModalidadesTitulo(*this, TabSheet4);
    // ModalidadesTitulo makes the controls of this page. The form keeps copies of the pointers, so
    // both names lead to the same control and a change through one is seen through the other.
    SpeedButton1 = Modalidades->SpeedButton1;
    SpeedButton2 = Modalidades->SpeedButton2;
    SpeedButton3 = Modalidades->SpeedButton3;
    DBGrid3 = Modalidades->DBGrid3;

    TabSheet3 = pagina(PageControl1, "TabSheet3", "Histórico Pagamento");
    b_imprimir = botao(TabSheet3, "b_imprimir", "Im&prime", "Imprime Histórico Pagamento", 8, 4, 90);
    DBGrid1 = grade(TabSheet3, "DBGrid1", {{"CONCILIADO", "Conc."}, {"DATA", "Data"}, {"CODIGO_TIPO_BAIXA", "Tipo"},
                                            {"CIFRA", "Moeda"}, {"VALOR_BRUTO", "Bruto"}, {"ACRESCIMOS", "Acréscimos"},
                                            {"DESCONTOS", "Descontos"}, {"VALOR_LIQUIDO", "Líquido"}, {"VALOR_COTACAO", "Cotação"},
                                            {"CODIGO_BANCO", "Banco"}, {"CODIGO_AGENCIA", "Agência"}, {"NUMERO_CONTA", "Conta"},
                                            {"SITUACAO", "Situação"}, {"DOCUMENTO", "Documento"}, {"OBSERVACAO", "Observações"},
                                            {"USUARIO", "Usuário"}, {"DATA_CRIACAO", "Data Criação"}});

    TabSheet5 = pagina(PageControl1, "TabSheet5", "Ocorrências");
    montaOcorrencias();

    tabAnexos = pagina(PageControl1, "tabAnexos", "Anexos");
    montaAnexos();

    TabSheet6 = pagina(PageControl1, "TabSheet6", "Nota Entrada");
    DBGrid5 = grade(TabSheet6, "DBGrid5", {{"NUMERO_NOTA", "Nota"}, {"SERIE", "Série"}, {"DATA_ENTRADA", "Entrada"},
                                            {"VALOR_TOTAL", "Valor"}});
    TabSheet7 = pagina(PageControl1, "TabSheet7", "Histórico Cancelamento PagFor");
    DBGrid6 = grade(TabSheet7, "DBGrid6", {{"SEQUENCIAL_PAGAMENTO", "Chave"}, {"NUMERO_PAGAMENTO", "Número Pagamento"},
                                            {"DATA_PAGAMENTO", "Data Pagamento"}, {"MODALIDADE", "Modalidade"},
                                            {"RETORNO", "Retorno"}, {"DATA_BAIXA", "Data Baixa"},
                                            {"USUARIO_CANCELAMENTO", "Usuário"}, {"DATA_CANCELAMENTO", "Data"}});
    tbs_Conversao = pagina(PageControl1, "tbs_Conversao", "Conversão");
    DBGridConversao = grade(tbs_Conversao, "DBGridConversao", {{"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"NUMERO_TITULO", "Número"},
                                                                {"VALOR", "Valor"}});
    tabTitulosAdiantamento = pagina(PageControl1, "tabTitulosAdiantamento", "Títulos de Adiantamento");
    DBGridAdiantamento = grade(tabTitulosAdiantamento, "DBGridAdiantamento",
                               {{"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"NUMERO_TITULO", "Número"}, {"VALOR", "Valor"}});
    tbHistoricoCancelamentoBaixa = pagina(PageControl1, "tbHistoricoCancelamentoBaixa", "Hist. Cancelamento Baixa");
    DBGridCancelamento = grade(tbHistoricoCancelamentoBaixa, "DBGridCancelamento",
                               {{"DATA_CRIACAO", "Cancelamento"}, {"USUARIO", "Usuário"}, {"DATA", "Baixa"}, {"VALOR", "Valor"}});
    // Shown only when they have rows; their data are opened by the payments
    // history and origins (detalhe/).
    for (TTabSheet* t : {TabSheet7, tbs_Conversao, tabTitulosAdiantamento})
        t->SetTabVisible(false);
}

void TF_Titulo_Pagar_Detalhe::FavorecidoLivre(bool Livre)
{
    edtFavorecido->SetEnabled(Livre);
    btnFavorecido->SetEnabled(Livre);
}

// Searches all descendants as QObject and casts each one, so any data control is found whatever
// its widget class. Only those without a source are bound: a second call with another source does
// not move controls already bound, and controls made afterwards need a call of their own.
void TF_Titulo_Pagar_Detalhe::Liga(TDataSource* Fonte)
{
    // Controls of the pages' own data sets keep theirs.
    for (QObject* o : findChildren<QObject*>())
        if (auto* c = dynamic_cast<TDBControl*>(o); c && !c->DataSource())
            c->SetDataSource(Fonte);
}

// Five sources are joined with UNION ALL, so each must give the same columns in the same order as
// the first, which names and types them. Every source filters by :sequencial; :HOJE serves only
// the outer query. The windowed sum repeats one total on each row: an approved payment of 100, a
// pending one of 50 and a reversed 30 with its reversal give 100 + 0 + 30 - 30 = 100. A foreign
// title of 1000 with 400 settled, at a rate of 5, is open for 600 * 5 = 3000.
QStringList TF_Titulo_Pagar_Detalhe::SqlBaixa()
{
    // The marker stands alone in the first source's conditions, so a total can
    // keep only the payments made without a payment part.
    QStringList linhas = {
        QStringLiteral("SELECT /*PRG #4044*/ B.ESTORNO, B.SITUACAO, B.DATA, B.CODIGO_TIPO_BAIXA, B.USUARIO, B.DATA_CRIACAO, B.CODIGO_BANCO,"),
        QStringLiteral("       B.CODIGO_AGENCIA, B.NUMERO_CONTA, COALESCE(B.DOCUMENTO_DEVOLUCAO, B.DOCUMENTO_ORIGEM) AS DOCUMENTO,"),
        QStringLiteral("       B.ACRESCIMOS, B.DESCONTOS, B.VALOR_LIQUIDO, B.VALOR_BRUTO, B.DESCONTO_DIARIO, B.CONCILIADO, B.CIFRA,"),
        QStringLiteral("       B.DOCUMENTO_DEVOLUCAO, B.VALOR_COTACAO, B.OBSERVACAO, B.CODIGO_INDICE, B.VALOR, B.SEQUENCIAL_TITULO_PAGAR,"),
        QStringLiteral("       CASE WHEN B.CODIGO_INDICE <> CZ.MOEDA_NACIONAL"),
        QStringLiteral("            THEN (B.VALOR - ROUND(ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_LIQUIDADO(B.SEQUENCIAL_TITULO_PAGAR, :HOJE, B.CODIGO_INDICE), 2))"),
        QStringLiteral("                 * ZORVA_FIN.VALOR_INDICE(B.CODIGO_INDICE, :HOJE)"),
        QStringLiteral("            ELSE ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_ABERTO(B.SEQUENCIAL_TITULO_PAGAR, :HOJE) END AS VALOR_ABERTO,"),
        // A reversal takes back what its payment gave; payments awaiting approval count nothing.
        QStringLiteral("       SUM(CASE WHEN B.SITUACAO <> 'Aprovado' THEN 0 WHEN B.ESTORNO = 1 THEN -B.VALOR_LIQUIDO ELSE B.VALOR_LIQUIDO END)"),
        QStringLiteral("           OVER () AS VALOR_LIQUIDADO"),
        QStringLiteral("  FROM ("),
        // 1: direct payments.
        QStringLiteral("  SELECT 0 AS ESTORNO, CAST('Aprovado' AS VARCHAR(30)) AS SITUACAO, PAGAMENTO_TITULO.DATA, PAGAMENTO_TITULO.CODIGO_TIPO_BAIXA,"),
        QStringLiteral("         CAST(PAGAMENTO_TITULO.USUARIO AS VARCHAR(60)) AS USUARIO, PAGAMENTO_TITULO.DATA_CRIACAO,"),
        QStringLiteral("         COALESCE(AG.CODIGO_BANCO, 0) AS CODIGO_BANCO, CAST(COALESCE(AG.CODIGO_AGENCIA, '0') AS VARCHAR(10)) AS CODIGO_AGENCIA,"),
        QStringLiteral("         CAST(COALESCE(CC.NUMERO_CONTA, '0') AS VARCHAR(20)) AS NUMERO_CONTA,"),
        QStringLiteral("         CAST('(' || COALESCE(MB.CODIGO_ESPECIE_MOVIMENTO, '0') || ') ' || COALESCE(MB.DOCUMENTO, '0') AS VARCHAR(60)) AS DOCUMENTO_ORIGEM,"),
        QStringLiteral("         COALESCE(PAGAMENTO_TITULO.ACRESCIMO1, 0) + COALESCE(PAGAMENTO_TITULO.ACRESCIMO2, 0) AS ACRESCIMOS,"),
        QStringLiteral("         COALESCE(PAGAMENTO_TITULO.DESCONTO1, 0) + COALESCE(PAGAMENTO_TITULO.DESCONTO2, 0) AS DESCONTOS,"),
        QStringLiteral("         PAGAMENTO_TITULO.VALOR_LIQUIDO, PAGAMENTO_TITULO.VALOR_BRUTO, T.DESCONTO_DIARIO,"),
        QStringLiteral("         CAST(CASE WHEN MB.SITUACAO = 'C' THEN '*' ELSE '' END AS VARCHAR(1)) AS CONCILIADO, I.CIFRA,"),
        QStringLiteral("         CAST(NULL AS VARCHAR(60)) AS DOCUMENTO_DEVOLUCAO, PAGAMENTO_TITULO.VALOR_COTACAO,"),
        QStringLiteral("         CAST(PAGAMENTO_TITULO.OBSERVACAO AS VARCHAR(200)) AS OBSERVACAO, T.CODIGO_INDICE, T.VALOR, T.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("    FROM ZORVA_FIN.PAGAMENTO_TITULO"),
        QStringLiteral("    JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = PAGAMENTO_TITULO.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("    LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = PAGAMENTO_TITULO.SEQUENCIAL_MOVIMENTO_BANCARIO"),
        QStringLiteral("    LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE"),
        QStringLiteral("    LEFT JOIN ZORVA_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA"),
        QStringLiteral("    LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = PAGAMENTO_TITULO.MOEDA_PAGAMENTO"),
        QStringLiteral("   WHERE PAGAMENTO_TITULO.SEQUENCIAL_TITULO_PAGAR = :sequencial"),
        QStringLiteral("/*FILTRO*/"),
    };
    // 2: invoice payments; 3: those awaiting approval in the workflow.
    const auto fatura = [](const char* situacao, const char* devolucao, const char* origem, const char* condicao) {
        // devolucao is a whole line of the SELECT and must end with its comma; condicao is glued
        // straight after :sequencial, so it must be empty or start with a space. The sign shown is
        // the title's own when its currency is MOEDA_ESTRANGEIRA1 and the national one otherwise.
        // Both this cross join and the outer one need a row in CONFIG_ZORVA, since crossing with
        // an empty set gives no rows.
        return QStringList{
            QStringLiteral("  UNION ALL"),
            QStringLiteral("  SELECT 0, CAST('%1' AS VARCHAR(30)), F.DATA, F.CODIGO_TIPO_BAIXA, F.USUARIO, F.DATA_CRIACAO, 0, '', '0',")
                .arg(QString::fromUtf8(situacao)),
            QStringLiteral("         '(' || E.CODIGO_ESPECIE || ') ' || T.NUMERO_TITULO,"),
            QStringLiteral("         COALESCE(F.ACRESCIMO1, 0) + COALESCE(F.ACRESCIMO2, 0), COALESCE(F.DESCONTO1, 0) + COALESCE(F.DESCONTO2, 0),"),
            QStringLiteral("         F.VALOR_LIQUIDO, F.VALOR_BRUTO, T.DESCONTO_DIARIO, '', I.CIFRA,"),
            QString::fromLatin1(devolucao),
            QStringLiteral("         0, F.OBSERVACAO, T.CODIGO_INDICE, T.VALOR, T.SEQUENCIAL_TITULO_PAGAR"),
            QStringLiteral("    FROM %1 F").arg(QString::fromLatin1(origem)),
            QStringLiteral("    JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR"),
            QStringLiteral("    JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"),
            QStringLiteral("    CROSS JOIN (SELECT MOEDA_NACIONAL, MOEDA_ESTRANGEIRA1 FROM ZORVA.CONFIG_ZORVA LIMIT 1) C"),
            QStringLiteral("    LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = CASE WHEN T.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1 THEN T.CODIGO_INDICE ELSE C.MOEDA_NACIONAL END"),
            QStringLiteral("   WHERE F.SEQUENCIAL_TITULO_PAGAR = :sequencial%1").arg(QString::fromLatin1(condicao)),
        };
    };
    // 4: reversed payments, as the reversed movement; 5: their reversals, as
    // the movement the reversal generated.
    const auto estorno = [](const char* estorno, const char* data, const char* usuario, const char* criacao, const char* movimento) {
        // The four column texts go into one arg call, which replaces all its markers in a single
        // pass, so inserted text is not scanned again. movimento names the column of the reversal
        // that finds the bank movement; its join is a left one, so a reversal without that
        // movement still gives a row, with zeros for bank, agency and account.
        return QStringList{
            QStringLiteral("  UNION ALL"),
            QStringLiteral("  SELECT %1, CAST('Aprovado' AS VARCHAR(30)), %2, EPT.CODIGO_TIPO_BAIXA, %3, %4,")
                .arg(QString::fromLatin1(estorno), QString::fromLatin1(data), QString::fromLatin1(usuario), QString::fromLatin1(criacao)),
            QStringLiteral("         COALESCE(AG.CODIGO_BANCO, 0), COALESCE(AG.CODIGO_AGENCIA, '0'), COALESCE(CC.NUMERO_CONTA, '0'),"),
            QStringLiteral("         '(' || COALESCE(MB.CODIGO_ESPECIE_MOVIMENTO, '0') || ') ' || COALESCE(MB.DOCUMENTO, '0'),"),
            QStringLiteral("         COALESCE(EPT.ACRESCIMO1, 0) + COALESCE(EPT.ACRESCIMO2, 0), COALESCE(EPT.DESCONTO1, 0) + COALESCE(EPT.DESCONTO2, 0),"),
            QStringLiteral("         EPT.VALOR_LIQUIDO, EPT.VALOR_BRUTO, T.DESCONTO_DIARIO, '', I.CIFRA, CAST(NULL AS VARCHAR(60)),"),
            QStringLiteral("         EPT.VALOR_COTACAO, CAST(NULL AS VARCHAR(200)), T.CODIGO_INDICE, T.VALOR, T.SEQUENCIAL_TITULO_PAGAR"),
            QStringLiteral("    FROM ZORVA_FIN.ESTORNO_PAGAMENTO EP"),
            QStringLiteral("    JOIN ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO EPT ON EPT.ID_ESTORNO_PAGAMENTO = EP.ID_ESTORNO_PAGAMENTO"),
            QStringLiteral("    JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = EPT.SEQUENCIAL_TITULO_PAGAR"),
            QStringLiteral("    LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = EP.%1").arg(QString::fromLatin1(movimento)),
            QStringLiteral("    LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE"),
            QStringLiteral("    LEFT JOIN ZORVA_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA"),
            QStringLiteral("    LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = EPT.MOEDA_PAGAMENTO"),
            QStringLiteral("   WHERE EPT.SEQUENCIAL_TITULO_PAGAR = :sequencial"),
        };
    };
    // The returned-goods note is looked up by a subquery that may give only one value, so the
    // lowest ID_NOTA_DEVOLUCAO stands for all of them. The two estorno sources read the same rows
    // with the same positive amounts and differ in the flag: whoever adds up the result must
    // subtract the rows where ESTORNO is 1.
    linhas << fatura("Aprovado",
                     "         (SELECT '(DEV-NF: ' || ND.NUMERO_NOTA_SAIDA || ')' FROM ZORVA_MAT.NOTA_DEVOLUCAO_ABATIMENTO NA"
                     " JOIN ZORVA_MAT.NOTA_DEVOLUCAO ND ON ND.ID_NOTA_DEVOLUCAO = NA.ID_NOTA_DEVOLUCAO"
                     " WHERE NA.ID_PAGAMENTO_FATURA = F.ID_PAGAMENTO_FATURA ORDER BY ND.ID_NOTA_DEVOLUCAO LIMIT 1),",
                     "ZORVA_FIN.PAGAMENTO_FATURA", "")
           << fatura("Aguardando Aprovação", "         CAST(NULL AS VARCHAR(60)),", "ZORVA_GER.PAGAMENTO_FATURA_WF", " AND F.SITUACAO = 'P'")
           << estorno("0", "MB.DATA", "MB.USUARIO_CRIACAO", "MB.DATA_CRIACAO", "ID_MOVIMENTO_ESTORNADO")
           << estorno("1", "EP.DATA", "EP.USUARIO_CRIACAO", "EP.DATA_CRIACAO", "ID_MOVIMENTO_GERADO")
           << QStringList{
        QStringLiteral("  ) B"),
        QStringLiteral("  CROSS JOIN (SELECT MOEDA_NACIONAL FROM ZORVA.CONFIG_ZORVA LIMIT 1) CZ"),
        QStringLiteral(" ORDER BY B.DATA, B.DATA_CRIACAO"),
    };
    return linhas;
}

void TF_Titulo_Pagar_Detalhe::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    // Gravar calls this inside its unit of work, after the title itself is written, so the pending
    // cost split is stored with the title or not at all. On a deletion there is no title left to
    // carry a split, and it is not written.
    OnCommit = [this](bool Exclusao) {
        if (!Exclusao)
            EscreveCustoPendente();
    };
    Modalidades->FormCreate();
    ligaDesvinculo();
    nao_gravou = false;
    F_Titulo_Pagar_Detalhe = this;
    CriaEditorModalidade();
    // Origins in the order of the group; "Acadêmico" by the configuration.
    const bool academico = ligado("utiliza_academico");
    codigosOrigem_ = CodigosOrigem(academico);
    // Looked up with at(), which throws for a missing key: a code that CodigosOrigem returns and
    // this table lacks stops the form from being created. A new origin needs its name here too.
    static const std::map<QChar, const char*> kNomes = {
        {u'M', "Notas de Entradas"}, {u'T', "Contratos"}, {u'A', "Adiantamento"}, {u'D', "Outras Despesas"},
        {u'P', "Previsões"},         {u'C', "Acadêmico"}, {u'O', "Conversão"},    {u'L', "Folha Pagamento"}};
    QStringList itens, valores;
    // Captions and values grow in the same pass, so button k always stands for codigosOrigem_[k].
    // estadoAtual and DesabilitaOrigem find a button by that position and would hit the wrong one
    // if the lists were ordered apart.
    for (QChar c : codigosOrigem_) {
        itens << QString::fromUtf8(kNomes.at(c));
        valores << QString(c);
    }
    RG_Origem->SetItems(itens);
    RG_Origem->SetValues(valores);
    // Done before the snapshot below, so the advance origin is disabled in the design state as
    // well and stays so each time that state is restored. The code must be in the list in both
    // configurations, since its position is used directly as the button's index.
    RG_Origem->Buttons(int(codigosOrigem_.indexOf(u'A')))->setEnabled(false);
    // Each showing starts from the controls as designed, whatever the last
    // one, its closing or a viewing lock left.
    desenho_ = estadoAtual();
}

void TF_Titulo_Pagar_Detalhe::FormDestroy(QObject*)
{
    // A form created later may already have taken the pointer, and clearing it then would lose
    // that live form.
    if (F_Titulo_Pagar_Detalhe == this)
        F_Titulo_Pagar_Detalhe = nullptr;
}

void TF_Titulo_Pagar_Detalhe::abreBaixas(bool SemParcelas)
{
    // The text is laid down afresh at each opening, because a filter put in place of the marker
    // uses the marker up. Unreplaced, the marker is only an SQL comment. It stands in the first
    // source alone, so the filter limits the direct payments and leaves invoice payments and
    // reversals in. Parameters are set after the text that declares them.
    Q_Baixa->Close();
    Q_Baixa->SQL().SetText(sql_baixa.isEmpty() ? SqlBaixa().join(u'\n') : sql_baixa);
    if (SemParcelas)
        SubstituiSQL(*Q_Baixa, QStringLiteral("/*FILTRO*/"), QStringLiteral("AND pagamento_titulo.id_titulo_pagar_modalidade is null"));
    Q_Baixa->ParamByName(QStringLiteral("sequencial")).SetValue(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value());
    Q_Baixa->ParamByName(QStringLiteral("HOJE")).SetAsDate(RegrasTituloPagar::Hoje());
    Q_Baixa->Open();
}

void TF_Titulo_Pagar_Detalhe::FormShow(QObject* Sender)
{
    // Key and origin are taken before anything is changed, so the later steps test the origin as
    // the title was stored, even after an empty one has been given its default of M.
    const Variant chave = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value();
    const QString origem = MainTable->FieldByName(QStringLiteral("ORIGEM"))->AsString();
    aplica(desenho_);
    // An assigned GeraParcelas callback is what makes the button useful: b_parcelaClick generates
    // nothing without one. The bar is laid out again because a button may have appeared or gone.
    b_parcela->SetVisible(bool(GeraParcelas));
    ToolBar1->Arrange();
    // 1, 2. Observation page; the invoice page or, for an advance, the compensation.
    pgcObservacao->SetActivePage(tsObservacao);
    TabSheet6->SetCaption(origem == u"A" ? QStringLiteral("Compensação") : QStringLiteral("Nota Entrada"));
    // 3, 4.
    sql_baixa = SqlBaixa().join(u'\n');
    const Variant calculo = ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO"));
    Label10->SetCaption(VarToStr(calculo).trimmed() == u"METODO_C" ? QStringLiteral("Movimento") : QStringLiteral("Emissão"));
    // 5. First field, then the base's showing.
    if (RG_Origem->Enabled())
        FirstTabField = RG_Origem;
    else if (DBEdit13->Enabled())
        FirstTabField = DBEdit13;
    else if (DBEdit20->Enabled())
        FirstTabField = DBEdit20;
    else
        FirstTabField = DBEdit15;
    // FirstTabField was picked while the controls still stood in their design state, since the
    // title's own locks are applied only near the end of this method.
    TF_DetailGrid2::FormShow(Sender);
    // 6, 7.
    const Variant plano = ValorConfiguracao(QStringLiteral("plano_contas_unificado"));
    // A null or blank setting becomes 0. EntradasDasTravas compares this member with 1, so it must
    // be set before the locks are worked out below.
    plano_contas_unificado = VarIsNull(plano) || VarToStr(plano).trimmed().isEmpty() ? 0 : int(VarToInt(plano));
    PageControl1->SetActivePage(TabSheet1);
    const QString formato = MainTable->FieldAttributes(QStringLiteral("VALOR")).DisplayFormat;
    for (const char* nome : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESCONTO", "DESCONTO_DIARIO"})
        MainTable->FieldAttributes(QString::fromLatin1(nome)).DisplayFormat = formato;
    // 8. The payments page's currency captions are set by that page's summary (LegendasResumo).
    // 9. The day's exchange, for a currency neither national nor the first foreign one.
    const Variant indice = MainTable->FieldByName(QStringLiteral("CODIGO_INDICE"))->Value();
    // Codes are compared as text, so a number and a string holding the same code count as equal.
    // With national currency 1 and first foreign currency 2, a title in 3 shows the rate, while
    // one in 1, in 2 or without a currency hides it.
    const bool outraMoeda = !VarIsNull(indice) && VarToStr(indice) != VarToStr(ValorConfiguracao(QStringLiteral("MOEDA_NACIONAL"))) &&
                            VarToStr(indice) != VarToStr(ValorConfiguracao(QStringLiteral("MOEDA_ESTRANGEIRA1")));
    Label45->SetVisible(outraMoeda);
    DBText28->SetVisible(outraMoeda);
    // 10. Payments, as designed.
    abreBaixas(false);
    b_imprimir->SetEnabled(!Q_Baixa->IsEmpty());
    // 8, 11, 12. The summary and its captions, the cancellations; the exchange
    // closing shown as the currency asks, its values left as stored (showing
    // the title changes nothing), and the payment parts. The occurrences and the
    // attachments; the cost split opens with its page.
    AbreHistoricos();
    LegendasResumo();
    MostraFechamentoCambio();
    Modalidades->Abre();
    abreOcorrencias();
    abreAnexos();
    AbreCusto();
    // The apportionment table is chosen for this title, never kept from the last one.
    Edit2->SetText(QString());
    Label44->SetCaption(QString());
    // 13.
    if ((MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert) && origem.isEmpty())
        MainTable->FieldByName(QStringLiteral("ORIGEM"))->SetAsString(QStringLiteral("M"));
    // 14. Cheque request.
    if (VarToStr(ConsultaTitulo("SELECT PEDIDO_CHEQUE FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                                {{QStringLiteral("CHAVE"), chave}})
                     .Valor()) == u"1")
        MessageDlg(QStringLiteral("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !"), TMsgDlgType::Information, mbOK);
    // 15, 16.
    gerou_parcela = 0;
    // The locks come this late because they read what the earlier steps prepared: the payments
    // query, for whether there are payments, the chart setting, and the default origin just
    // written. They start from the screen as it stands, so whatever no rule touches keeps its
    // state.
    aplica(CalculaTravas(EntradasDasTravas(), estadoAtual()));
    // 17. The origin's fields, the linked invoices, conversions and advance titles.
    AbreDocumentosVinculados();
}

void TF_Titulo_Pagar_Detalhe::FormActivate(QObject* Sender)
{
    // The flag is read before the base runs, so the decision rests on its value as the activation
    // found it.
    const bool trava = SaveObjectsNow;
    TF_DetailGrid2::FormActivate(Sender);
    if (!trava)
        return;
    // The viewing lock leaves what the locked view still offers: the
    // instalments and, for whom may change it, the cost split.
    b_parcela->SetEnabled(true);
    // altera_distribuicao is the right that the last aplica took from the lock state, so these
    // three buttons follow the same rule as the rest of the split.
    for (TSpeedButton* b : {b_adiciona, b_modifica, b_exclui})
        b->SetEnabled(altera_distribuicao);
}

void TF_Titulo_Pagar_Detalhe::PageControl1Change(QObject*)
{
    // The signal also fires when code moves to another page, as FormShow and ReabreNaParcela do,
    // so this is not only a user's click. MainTable is tested before use because a page may change
    // before the form has been given its data set.
    TTabSheet* ativa = PageControl1->ActivePage();
    // 1. Payment parts reopen with their screen; 2. the cost split with its own.
    if (ativa == TabSheet4 && MainTable && MainTable->Active())
        Modalidades->Abre();
    if (ativa == TabSheet2) {
        GeraCustoTituloPagarAgora();
        // The totals with the value as typed (a new title has no lines yet).
        if (Q_Total_Custo->Active())
            Q_Total_CustoAfterOpen(Q_Total_Custo);
    }
    // 3.
    desabilita_origem_avulso();
    // 4.
    if (ativa == TabSheet3 && MainTable)
        ajustaMoedaDoTitulo();
    if (ativa == TabSheet3 && MainTable &&
        (MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert) &&
        MainTable->FieldByName(QStringLiteral("VALOR_ABERTO"))->AsCurrency().isZero())
        // A rate shown, never written: looking at the history changes nothing of the title.
        MainTable->FieldByName(QStringLiteral("COTACAO_HOJE"))->SetStoredValue(Variant::fromValue(Currency()));
    // 5.
    if (ativa == tbFavorecido && MainTable)
        lblCNPJ->SetCaption(MainTable->FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO_CCE"))->AsString() == u"J" ? QStringLiteral("CNPJ")
                                                                                                                    : QStringLiteral("CPF"));
}

void TF_Titulo_Pagar_Detalhe::B_GravaClick(QObject* Sender)
{
    // Nothing is left to save a deleted title onto: the closing says so.
    if (TituloExcluido()) {
        // No message here: closing runs FormClose, which finds the title gone and lets
        // DescartaTituloExcluido tell the user. A message at this point would say it twice.
        Close();
        return;
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Titulo_Pagar_Detalhe::gravaRegistro()
{
    // Both checks come before the data set is touched. Abort leaves by an exception, so after a
    // refusal neither the change to edit state nor the base's save runs, and the user stays on the
    // title as typed.
    if (MainTable->FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString().isEmpty()) {
        MessageDlg(QStringLiteral("Numero do Titulo Precisa Ser Preenchido !"), TMsgDlgType::Error, mbOK);
        Abort();
    }
    if (MainTable->FieldByName(QStringLiteral("CODIGO_ESPECIE"))->AsString().isEmpty()) {
        MessageDlg(QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"), TMsgDlgType::Error, mbOK);
        Abort();
    }
    // The base's save is reached only with the row in edit or insert state; a title that was
    // merely being viewed is put in edit first.
    if (MainTable->State() != TDataSetState::Edit && MainTable->State() != TDataSetState::Insert)
        MainTable->Edit();
    TF_DetailGrid2::gravaRegistro();
}

void TF_Titulo_Pagar_Detalhe::B_NovoClick(QObject* Sender)
{
    if (TituloExcluido()) {
        // Said once; the next title starts without saving the one that is gone.
        DescartaTituloExcluido();
        // This path goes round the base's handler, so the permissions are read and the right to
        // insert is demanded here, before the new row is started.
        lePermissoes();
        exigeInclusao();
        Novo();
        repeteFormShow();
    } else {
        // 1.
        GeraCustoTituloPagarAgora();
        // The check of the split can abort, and it runs before the base moves to a new title, so
        // the user remains on the one whose split is wrong.
        Verifica_Rateio();
        if (MainTable->State() != TDataSetState::Edit && MainTable->State() != TDataSetState::Insert)
            MainTable->Edit();
        TF_DetailGrid2::B_NovoClick(Sender);
    }
    b_parcela->SetEnabled(true);
    if (B_Novo->Enabled() && RG_Origem->CanFocus())
        RG_Origem->SetFocus();
    // Lifts what TravaEmpresa sets, namely the read-only state, the colour and the disabled
    // button, together with the discount and observation fields. It stands after both branches, so
    // a new title is open for entry however it was started, even if the previous one was locked.
    DBEdit20->SetEnabled(true);
    DBEdit20->SetReadOnly(false);
    DBEdit20->SetColor(clWindow);
    for (QWidget* w : std::initializer_list<QWidget*>{b_Empresa, KelvorDBCalcEdit4, DBDateEdit4, edmObservacao, edmObservacaoPagEletronico})
        w->setEnabled(true);
}

void TF_Titulo_Pagar_Detalhe::b_parcelaClick(QObject*)
{
    // Both the field and the text on screen are tested: a value just cleared in the edit may still
    // be in the field, and an edit with text may not have reached it yet. Either one being empty
    // stops the generation.
    if (MainTable->FieldByName(QStringLiteral("VALOR"))->IsNull() || DBEdit7->Text().trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("Valor deve ser digitado !"), TMsgDlgType::Error, mbOK);
        if (DBEdit4->CanFocus())
            DBEdit4->SetFocus();
        return;
    }
    // 2.
    GeraCustoTituloPagarAgora();
    // Pending changes are saved first, so the instalment form finds in the database what the user
    // sees. A settled title, or a form where AtivaOuDesativa is off, goes on without this save.
    if (AtivaOuDesativa && MainTable->FieldByName(QStringLiteral("DATA_BAIXA"))->IsNull() &&
        (MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert))
        Grava();
    // 4. The instalment form; what it generates is its own.
    const qint64 nova = GeraParcelas ? GeraParcelas() : 0;
    // With no callback the key is 0, which ReabreNaParcela takes as no instalment and answers by
    // reopening the current title. The cost split is opened afterwards, because the row on screen
    // may now be another title.
    ReabreNaParcela(nova);
    AbreCusto();
}

void TF_Titulo_Pagar_Detalhe::ReabreNaParcela(qint64 NovaChave)
{
    const qint64 origem = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->AsInteger();
    // The generated instalment when it is there, else the title it came from.
    auto existe = [](qint64 chave) {
        return chave != 0 && !ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                                             {{QStringLiteral("CHAVE"), chave}})
                                  .Vazia();
    };
    // If 812 was generated and is stored, 812 is opened; with 0 or a key not found, the title it
    // came from. When that one is gone too, the method returns before anything is cancelled or
    // closed, and the screen stays as it was.
    const qint64 chave = existe(NovaChave) ? NovaChave : origem;
    if (!existe(chave))
        return;
    // From here on unsaved edits of the current row are dropped, which is why b_parcelaClick saves
    // before it generates.
    if (MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert)
        MainTable->Cancel();
    MainTable->Close();
    if (Lista && !Lista->sql_titulo_pagar.isEmpty())
        MainTable->SQL().SetText(Lista->sql_titulo_pagar);
    if (Lista) {
        // The list's own opening reads its boxes: all states, the one key,
        // whatever the search box held (the closing starts the list over).
        Lista->CheckBox1->SetChecked(true);
        Lista->CheckBox2->SetChecked(true);
        Lista->CheckBox3->SetChecked(true);
        Lista->Word_Search->setText(QString());
    }
    MainTable->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(0);
    MainTable->ParamByName(QStringLiteral("USUARIO")).SetAsString(UsuarioAtual());
    MainTable->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
    // All three state filters are on, so the key alone decides: the title is found whether it is
    // open, settled or overdue.
    MainTable->ParamByName(QStringLiteral("ABERTO")).SetAsString(QStringLiteral("S"));
    MainTable->ParamByName(QStringLiteral("LIQUIDADO")).SetAsString(QStringLiteral("S"));
    MainTable->ParamByName(QStringLiteral("VENCIDO")).SetAsString(QStringLiteral("S"));
    MainTable->Open();
    // Notes the row as just read. Gravar compares it with the database before writing, so each new
    // reading of the row must be noted again, or the next save would be judged against the
    // previous title.
    LembraLinhaComoLida(MainTable);
    // The list holds the one title now: its closing starts the search over.
    gerou_parcela = 1;
    // The flag above is already set at this point, so closing resets the list's search even when
    // the reopening brought no row.
    if (MainTable->IsEmpty())
        return;
    MainTable->Edit();
    PageControl1->SetActivePage(TabSheet1);
    if (DBDateEdit2->CanFocus())
        DBDateEdit2->SetFocus();
}

bool TF_Titulo_Pagar_Detalhe::TituloExcluido()
{
    // A row still being inserted, or inserted but not yet written, is naturally missing from the
    // database and must not be taken for a deleted one. With no open row there is nothing to ask
    // about either.
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty() || MainTable->State() == TDataSetState::Insert ||
        MainTable->UpdateStatus() == TUpdateStatus::Inserted)
        return false;
    return ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                          {{QStringLiteral("CHAVE"), MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value()}})
        .Vazia();
}

void TF_Titulo_Pagar_Detalhe::DescartaTituloExcluido()
{
    MessageDlg(QStringLiteral("Este título foi excluído por outro usuário: o que foi digitado nele não pode ser gravado."),
               TMsgDlgType::Information, mbOK);
    Cancela();
    // The list drops the row the database no longer holds; nothing is
    // written and the list's delete rules, which ask the database about
    // the title, do not run.
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    // exchange takes each handler out and leaves none in its place, so the deletion below runs
    // without the list's rules.
    TDataSetNotifyEvent antes = std::exchange(MainTable->BeforeDelete, nullptr);
    TDataSetNotifyEvent depois = std::exchange(MainTable->AfterDelete, nullptr);
    // Puts the handlers back when the scope ends, even if the deletion throws; otherwise later
    // deletions in the list would run with no rules. It holds references to the two variables
    // above, which are declared before it and so outlive it.
    struct Devolve {
        TQuery* t;
        TDataSetNotifyEvent &antes, &depois;
        ~Devolve()
        {
            t->BeforeDelete = std::move(antes);
            t->AfterDelete = std::move(depois);
        }
    } devolve{MainTable, antes, depois};
    MainTable->Delete();
    // Clears the pending deletion without applying it: the row leaves the list's memory and no
    // statement goes to the database.
    MainTable->CommitUpdates();
}

void TF_Titulo_Pagar_Detalhe::Grava()
{
    try {
        TF_DetailGrid2::Grava();
    } catch (...) {
        // The failure is noted and passed on unchanged. FormClose reads the flag, clears it and
        // has the list read the row again, since the row in memory may still hold values the
        // database refused.
        gravacaoRecusada_ = true;
        throw;
    }
}

void TF_Titulo_Pagar_Detalhe::FormClose(QObject* Sender, TCloseAction& Action)
{
    // 0. A title another user deleted meanwhile is said so once: there is
    // nothing to save it onto, nor a split to check against it.
    const bool excluido = TituloExcluido();
    if (excluido)
        DescartaTituloExcluido();
    // 1. Unsaved changes.
    if (!excluido && temAlteracaoPermitida()) {
        // Yes saves and goes on; No drops the edits and records that nothing was saved. Any other
        // answer, such as Cancel or closing the question, keeps the window open and returns before
        // any of the clean-up below has run.
        switch (MessageDlg(perguntaGravacao(), TMsgDlgType::Confirmation, mbYesNoCancel)) {
        case mrYes: gravaAoFechar(); break;
        case mrNo:
            Cancela();
            nao_gravou = true;
            break;
        default: Action = TCloseAction::caNone; return;
        }
    }
    // 2. The split's total; the minimum due term is checked at every post.
    // After instalments the list's search starts over.
    if (AtivaOuDesativa && !excluido) {
        // Only the abort of a refused check is caught, and it keeps the window open so that the
        // split can be put right. Any other exception goes on to the caller.
        try {
            Verifica_Rateio();
        } catch (const EAbort&) {
            Action = TCloseAction::caNone;
            return;
        }
    }
    // ReabreNaParcela left the list holding one title with all its filters on. The key, the
    // company, the boxes and the search text are set back first and the search runs last, so it
    // sees all of them; the change handler of the first combo is called by hand after its index is
    // set.
    if (AtivaOuDesativa && gerou_parcela == 1 && Lista) {
        MainTable->Close();
        MainTable->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
        Lista->Combo_Empresa->SetKeyValue(Variant(0));
        Lista->CheckBox1->SetChecked(true);
        Lista->CheckBox2->SetChecked(false);
        Lista->CheckBox3->SetChecked(false);
        Lista->ComboBox1->SetItemIndex(0);
        Lista->ComboBox1Change(Lista->ComboBox1);
        Lista->ComboBox2->SetItemIndex(0);
        Lista->Word_Search->setText(QString());
        Lista->B_PesquisaClick(Lista->B_Pesquisa);
    }
    // 3. The summary captions as designed; a detach not saved is dropped.
    RestauraLegendasResumo();
    desvinculoPendente_ = false;
    // 4. The header, and every other control, as designed.
    EstadoTravas e = desenho_;
    // Works on a copy, so freeing the header does not alter desenho_, which the next showing
    // starts from.
    LiberaCabecalho(e);
    aplica(e);
    // 5.
    if (MainTable->Active() && (MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert))
        MainTable->Cancel();
    // 6. A title whose save was refused: the list reads its row again, so
    // the next opening starts from the title as it is stored now.
    if (std::exchange(gravacaoRecusada_, false) && Lista && MainTable->Active() && !MainTable->IsEmpty() &&
        !MainTable->UpdatesPending())
        Lista->AtualizaValueFields(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
}

void TF_Titulo_Pagar_Detalhe::Gravar(TQuery* Tabela)
{
    // The form's table becomes the one being saved, so the code reached from here that reads
    // MainTable, such as the writing of the split, works on the same row.
    MainTable = Tabela;
    if (Tabela->State() != TDataSetState::Edit && Tabela->State() != TDataSetState::Insert)
        Tabela->Edit();
    // Rights are demanded before the unit of work starts, so a refusal leaves nothing to undo.
    exigeDireitosDaGravacao(Tabela, false);
    // The first function does the work in a fixed order: post the row, compare it with what was
    // read, write it, then write the split. The comparison must come before the writing, or it
    // would be made against this save's own values.
    unidadeDeTrabalho(
        [this, Tabela] {
            Tabela->Post();
            // Never over a title another user saved since it was read.
            ExigeLinhasComoLidas(Tabela);
            Tabela->ApplyUpdates();
            // What the post left due is written with it, or not at all.
            OnCommit(false);
        },
        [this, Tabela] {
            // After a refusal the row may already be posted and back in browse state. It is put in
            // edit again so that the user can correct it and try once more; if the post itself
            // failed, the row is still in edit and is left alone.
            gravacaoRecusada_ = true;
            if (Tabela->Active() && !Tabela->IsEmpty() && Tabela->State() == TDataSetState::Browse)
                Tabela->Edit();
        });
    // Cleared only after the unit of work has ended well. Clearing it earlier would lose the split
    // when the save is refused and tried again.
    custoPendente_ = false;
    // The row as saved becomes the reference for the next comparison; otherwise a second save in
    // the same showing would take the first for another user's change. The title then goes on in
    // edit state.
    LembraLinhaGravada(Tabela);
    Tabela->Edit();
}

// Adds up gross amounts, taking away the rows marked as reversals: a payment of 100, a reversed
// one of 30 and its reversal give 100 + 30 - 30 = 100. The marker is replaced as in abreBaixas, so
// direct payments tied to a payment part stay out. Unlike VALOR_LIQUIDADO, the sum does not look
// at SITUACAO. With no rows it stays at its starting value.
Currency TF_Titulo_Pagar_Detalhe::TotalBaixasTitulo()
{
    // A query of its own: the history keeps its statement as designed.
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetText(sql_baixa.isEmpty() ? SqlBaixa().join(u'\n') : sql_baixa);
    SubstituiSQL(q, QStringLiteral("/*FILTRO*/"), QStringLiteral("AND pagamento_titulo.id_titulo_pagar_modalidade is null"));
    q.ParamByName(QStringLiteral("sequencial")).SetValue(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value());
    q.ParamByName(QStringLiteral("HOJE")).SetAsDate(RegrasTituloPagar::Hoje());
    q.Open();
    Currency total;
    for (q.First(); !q.Eof(); q.Next()) {
        const Currency bruto = q.FieldByName(QStringLiteral("VALOR_BRUTO"))->AsCurrency();
        total = VarToInt(q.FieldByName(QStringLiteral("ESTORNO"))->Value()) != 0 ? total - bruto : total + bruto;
    }
    return total;
}

// The leading :: is needed, because inside the class the member hides the free function of the
// same name.
Currency TF_Titulo_Pagar_Detalhe::ValorLiquidoTitulo() const { return ::ValorLiquidoTitulo(*MainTable, RegrasTituloPagar::Hoje()); }

void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido()
{
    if (MainTable->State() != TDataSetState::Edit && MainTable->State() != TDataSetState::Insert)
        return;
    // The database works from the stored title, found by its key, while the net value below is
    // worked out from the fields in memory and so follows what has been typed but not saved.
    const Variant atualizado = ConsultaTitulo("SELECT ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_ATUALIZADO(:CHAVE, CAST(:HOJE AS DATE))",
                                              {{QStringLiteral("CHAVE"), MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value()},
                                               {QStringLiteral("HOJE"), RegrasTituloPagar::Hoje()}})
                                   .Valor();
    // An amount worked out again to what it already holds is no change: only
    // a new value is written, so leaving a field untouched asks nothing on Sair.
    TField* campoAtualizado = MainTable->FieldByName(QStringLiteral("VALOR_ATUALIZADO"));
    // Written when just one side is null, or when both have values that differ. Two nulls, or
    // 150.00 against 150.00, leave the field alone.
    if (campoAtualizado->IsNull() != VarIsNull(atualizado) ||
        (!VarIsNull(atualizado) && campoAtualizado->AsCurrency() != VarToCurrency(atualizado)))
        campoAtualizado->SetValue(atualizado);
    TField* liquido = MainTable->FieldByName(QStringLiteral("VALOR_LIQUIDO"));
    const Currency calculado = ValorLiquidoTitulo();
    if (liquido->IsNull() || liquido->AsCurrency() != calculado)
        liquido->SetAsCurrency(calculado);
}

namespace {

// The stored title as the reload reads it.
constexpr SqlText kRecarga(
    "SELECT T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_OBJETO_CUSTO, T.CODIGO_EMPENHO, T.CODIGO_FORNECEDOR, T.DATA_EMISSAO,"
    " T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.VALOR, T.NUMERO_TITULO, T.MULTA, T.MORA_DIARIA, T.DESCONTO, T.DATA_DESCONTO,"
    " T.DATA_BAIXA, T.VALOR_PAGO, T.SEQUENCIAL_ESPECIE_TITULO, T.ORIGEM, T.JUSTIFICATIVA, T.USUARIO_BAIXA, T.ABATIMENTO, T.DESPESAS,"
    " T.CODIGO_EMPRESA, T.CODIGO_INDICE, T.NUMERO_TITULO_BANCO, T.CODIGO_TIPO_BAIXA, T.NUMERO_RECNO_DATAFLEX, T.CODIGO_USUARIO,"
    " T.CODIGO_BANCO, T.DESCONTO_DIARIO, T.SEQUENCIAL_NOTA_ENTRADA, T.JUROS_MULTA, T.JUROS_MORA, T.FINALIDADE_CHEQUE, T.OBSERVACAO,"
    " T.FINALIDADE_TITULO, T.CODIGO_REPRESENTANTE, T.CODIGO_CLIENTE, T.PEDIDO_CHEQUE, T.CODIGO_BANCO_FORNECEDOR,"
    " T.CODIGO_AGENCIA_FORNECEDOR, T.DIGITO_AGENCIA_FORNECEDOR, T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR,"
    " T.NOSSO_NUMERO, T.ANO_NOSSO_NUMERO, T.STATUS_PAGFOR, T.DATA_BAIXA_PAGFOR, T.CARTEIRA, T.VALOR_DOCUMENTO, T.FATOR_VENCIMENTO,"
    " T.MODALIDADE_PAGAMENTO, T.CAMPO_LIVRE, T.FINALIDADE_DOC, T.DIGITO_CODIGO_BARRA, T.TIPO_DOCUMENTO, T.USUARIO_APROVACAO_PAGTO,"
    " T.DATA_APROVACAO_PAGTO, T.INSTRUCAO, T.ID_CONTRATO, T.VALOR_JUROS, T.SITUACAO_APROVACAO, T.DOCUMENTO, T.USUARIO_CRIACAO,"
    " T.CODIGO_EMPRESA_LOCAL, T.TIPO_CONTA, T.USUARIO_REDIRECIONAMENTO, T.DATA_INTEGRACAO, T.DATA_ENVIO, T.DATA_CRIACAO,"
    " T.RAZAO_SOCIAL_FAVORECIDO, T.TIPO_PESSOA_FAVORECIDO, T.CNPJ_CPF_FAVORECIDO, T.VALOR_CARTEIRA, T.EXCLUIR_FLUXO_CAIXA,"
    " T.DATA_REDIRECIONAMENTO, T.TAXA_BOLETO, T.TIPO_DESCONTO, T.DATA_FECHAMENTO_CAMBIO, T.VALOR_FECHAMENTO_CAMBIO,"
    " T.COMPRA_GADO_APROVADA, T.ID_INTEGRACAO_CONTABIL, T.ID_BOLETIM_OCORRENCIA_DEV, T.ID_BOLETIM_OCORRENCIA_GNRE,"
    " T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.CODIGO_FAVORECIDO, T.ID_CTE_VIAGEM, T.TITULO_ICMS_FRETE, T.ID_ADIANTAMENTO_FORNECEDOR,"
    " T.PAGAMENTO_ANTECIPADO_LIBERADO, T.SEQUENCIAL_ROMANEIO, T.OBSERVACAO_PAGFOR, E.CODIGO_ESPECIE,"
    " CASE T.TIPO_DESCONTO WHEN 'P' THEN '%' WHEN 'V' THEN '$' END AS DESC_TIPO_DESCONTO,"
    " ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, CAST(:HOJE AS DATE)) AS VALOR_LIQUIDO,"
    " ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, CAST(:HOJE AS DATE)) AS VALOR_ATUALIZADO"
    " FROM ZORVA_FIN.TITULO_PAGAR T"
    " JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE");

}  // namespace

void TF_Titulo_Pagar_Detalhe::RecarregaTitulo()
{
    // The destructor does the locking, so the header's locks are worked out again on every way
    // out, including the early returns where the row was not reloaded. The object must be declared
    // before the first of those returns.
    struct Trava {
        TF_Titulo_Pagar_Detalhe* f;
        ~Trava()
        {
            EstadoTravas e = f->estadoAtual();
            TravaCabecalhoRecarregado(f->EntradasDasTravas(), e);
            f->aplica(e);
        }
    } trava{this};
    TQuery* t = MainTable;
    if (!t->Active() || t->IsEmpty())
        return;
    const Variant chave = t->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value();
    // A title no longer stored is left on screen as it is, with its edits, since there are no
    // values to replace them with.
    if (ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE", {{QStringLiteral("CHAVE"), chave}})
            .Vazia())
        return;
    // The edits of the row give way to the stored values; nothing stays pending.
    if (t->State() == TDataSetState::Edit || t->State() == TDataSetState::Insert)
        t->Cancel();
    // Cancel gives up only what has not been posted. Changes already posted in memory but not yet
    // written need this second step before the stored values are read in.
    t->RevertUpdate(t->GetBookmark());
    TParams p;
    p.CreateParam(TFieldType::Integer, QStringLiteral("CHAVE")).SetValue(chave);
    p.CreateParam(TFieldType::Date, QStringLiteral("HOJE")).SetAsDate(RegrasTituloPagar::Hoje());
    // Replaces the current row with the one kRecarga selects, so the cursor stays where it is and
    // the other rows are not read again. The two parameters above are the ones that statement
    // names.
    t->RefreshRecord(kRecarga.str(), p);
    // With every column the next save's claim compares.
    RecarregaLinhaComoLida(t);
}

// Gathers the facts the lock rules decide on, so that the rules themselves need neither the screen
// nor the database. It reads fields of MainTable, which must be open; payments count as present
// only once Q_Baixa has been opened.
EntradasTravas TF_Titulo_Pagar_Detalhe::EntradasDasTravas()
{
    EntradasTravas i;
    TQuery* t = MainTable;
    auto f = [t](const char* nome) { return t->FieldByName(QString::fromLatin1(nome)); };
    i.estado = t->State() == TDataSetState::Insert ? EntradasTravas::Estado::Insert
               : t->State() == TDataSetState::Edit ? EntradasTravas::Estado::Edit
                                                   : EntradasTravas::Estado::Browse;
    i.origem = f("ORIGEM")->AsString().trimmed();
    i.situacaoAprovacao = f("SITUACAO_APROVACAO")->AsString().trimmed();
    // Takes both signs: an integration date and a number other than zero. A date alone, or a
    // number alone, does not make the title integrated.
    i.integrado = !f("DATA_INTEGRACAO")->IsNull() && VarToInt(f("NUMERO_RECNO_DATAFLEX")->Value()) != 0;
    i.tributacaoEntrada = !f("SEQUENCIAL_TRIBUTACAO_ENTRADA")->IsNull();
    i.ativaOuDesativa = AtivaOuDesativa;
    i.aprovacaoPagamento = ligado("APROVACAO_PAGAMENTO");
    i.replicacaoDados = ligado("utiliza_replicacao_dados");
    // Read from the list built in FormCreate, not from the configuration again, so the rules agree
    // with the buttons actually on screen even if the setting has changed since.
    i.academico = codigosOrigem_.contains(u'C');
    i.metodoC = VarToStr(ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO"))).trimmed() == u"METODO_C";
    // The change rule of the title's own company.
    i.alteraTituloPagar = RegrasTituloPagar::PermiteAlterarAprovado(f("CODIGO_EMPRESA")->Value());
    ConsultaTitulo funcionario("SELECT ALTERAR_DISTRIBUICAO FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME = :USUARIO",
                               {{QStringLiteral("USUARIO"), UsuarioAtual().trimmed()}});
    // A user without an employee row leaves the field at its default, and only a value other than
    // zero grants the right.
    if (!funcionario.Vazia())
        i.alterarDistribuicao = VarToInt(funcionario.Valor()) != 0;
    i.temBaixas = Q_Baixa->Active() && !Q_Baixa->IsEmpty();
    i.listaVisivel = Lista && Lista->Visible();
    i.planoContasUnificado = plano_contas_unificado == 1;
    i.habilitarDataEmissao = Lista ? Lista->habilitarDataEmissao(t) : false;
    // The extra query is made for this method alone; otherwise the three fields keep their
    // defaults. The day count is the original due date minus today: 5 when it falls five days
    // ahead and -3 when it passed three days ago. It uses the due date on screen, while the number
    // and the approval state come from the stored title.
    if (i.metodoC) {
        ConsultaTitulo gravado("SELECT NUMERO_RECNO_DATAFLEX, CAST(:VENCIMENTO AS DATE) - CAST(:HOJE AS DATE), SITUACAO_APROVACAO"
                               " FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                               {{QStringLiteral("VENCIMENTO"), f("DATA_VENCIMENTO_ORIGINAL")->Value()},
                                {QStringLiteral("HOJE"), RegrasTituloPagar::Hoje()},
                                {QStringLiteral("CHAVE"), f("SEQUENCIAL_TITULO_PAGAR")->Value()}});
        i.recnoGravado = !VarToStr(gravado.Valor(0)).trimmed().isEmpty();
        i.diasVencimentoOriginal = int(VarToInt(gravado.Valor(1)));
        i.situacaoGravada = VarToStr(gravado.Valor(2)).trimmed();
    }
    return i;
}

// Entries are gathered in two steps, first the entry controls of the header and pages, then the
// names the lock rules mention, and their properties are read afterwards. It must read everything
// aplica writes back, or a restored state would put defaults in place of what was there.
EstadoTravas TF_Titulo_Pagar_Detalhe::estadoAtual()
{
    EstadoTravas e;
    e.alteraDistribuicao = altera_distribuicao;
    // The split's column keeps the chart it was given.
    e.contaContabil = DBGrid2->Columns(2)->Caption() == u"Conta Contábil";
    // Climbs from the control's parent up to the window, so a control at any depth counts as
    // inside, while the container itself does not.
    auto dentro = [](QWidget* w, QWidget* c) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (p == c)
                return true;
        return false;
    };
    // Every data-entry control of the header and the pages, for the tax title's whole lock.
    for (QWidget* w : findChildren<QWidget*>()) {
        // The object name is the key of the state, so a control without one could not be found
        // again when the state is applied.
        if (w->objectName().isEmpty() || !ehTravavel(w) || !(dentro(w, Panel1) || dentro(w, PageControl1)))
            continue;
        EstadoControle& c = e[w->objectName()];
        c.cabecalho = true;
    }
    for (const QString& n : ControlesDasTravas())
        e[n];
    for (auto& [nome, c] : e.controles) {
        // A name may belong to a menu item instead of a widget, or to nothing on this form. Such
        // an entry keeps its defaults here, and menu items are read in the separate pass below.
        auto* w = findChild<QWidget*>(nome);
        if (!w)
            continue;
        c.tipo = ehEdicao(w) ? EstadoControle::Tipo::Edicao : EstadoControle::Tipo::Outro;
        // Reads the control's own flag. In Qt, isEnabled is also false when only a parent is
        // disabled, and writing that back would leave the control disabled after its parent was
        // freed. isHidden is used below for the same reason: isVisible is false for everything
        // while the window is not shown.
        c.enabled = !w->testAttribute(Qt::WA_ForceDisabled);
        if (auto* t = dynamic_cast<TTabSheet*>(w))
            c.visible = t->TabVisible();
        else
            c.visible = !w->isHidden();
        if (auto* ed = dynamic_cast<TCustomEdit*>(w))
            c.readOnly = ed->ReadOnly();
        else if (auto* rg = dynamic_cast<TDBRadioGroup*>(w))
            c.readOnly = rg->ReadOnly();
        // An edit's colour goes with its state: the design's white unless a
        // lock painted it, so a later showing starts from the design's colours.
        if (auto* ctl = dynamic_cast<TControl*>(w); ctl && c.tipo == EstadoControle::Tipo::Edicao) {
            const QColor cor = ctl->Color();
            // Any colour that is neither of the two lock colours is taken for white. The locks
            // must therefore paint with clBtnFace or clMenu, or their colour would be lost when
            // the state is written back.
            c.cor = cor == clBtnFace ? EstadoControle::Cor::Cinza : cor == clMenu ? EstadoControle::Cor::Menu : EstadoControle::Cor::Branco;
        }
    }
    for (const QString& n : ControlesDasTravas())
        if (auto* m = findChild<TMenuItem*>(n))
            e[n].enabled = m->Enabled();
    // Bounded by both lengths, so a list of codes longer than the buttons made so far does no
    // harm. As above, the button's own flag is read and not the effect of a disabled group.
    for (int k = 0; k < int(codigosOrigem_.size()) && k < int(RG_Origem->Items().size()); ++k)
        e.origens[codigosOrigem_[k]] = !RG_Origem->Buttons(k)->testAttribute(Qt::WA_ForceDisabled);
    return e;
}

// Turns the lock state into one set of properties and hands it over in a single call. A property
// left unset is one the pass has nothing to say about, such as the visibility of a button not yet
// in use or a colour of Nenhuma.
void TF_Titulo_Pagar_Detalhe::aplica(const EstadoTravas& e)
{
    // The locks give every property of their controls: the state is the
    // whole of each, as the pass left it.
    EstadoControles tela;
    for (const auto& [nome, c] : e.controles) {
        PropriedadesControle& p = tela.Controles[nome];
        p.Habilitado = c.enabled;
        // A menu item is no widget, so it takes its enabled state and visibility here and skips
        // the steps that need one.
        if (findChild<TMenuItem*>(nome)) {
            p.Visivel = c.visible;
            continue;
        }
        QWidget* w = findChild<QWidget*>(nome);
        if (dynamic_cast<TTabSheet*>(w)) {
            p.Visivel = c.visible;
            continue;
        }
        // Only these kinds are given a read-only state; the other controls are locked by being
        // disabled.
        if (IsKindOf<TCustomEdit>(w) || IsKindOf<TDBRadioGroup>(w) || IsKindOf<TDBComboBox>(w))
            p.SomenteLeitura = c.readOnly;
        // A button no part of the form has marked "ativo" stays hidden whatever its state.
        const bool adiado = IsKindOf<TSpeedButton>(w) && w->property("adiado").toBool() && !w->property("ativo").toBool();
        if (!adiado)
            p.Visivel = c.visible;
        if (c.cor != EstadoControle::Cor::Nenhuma && dynamic_cast<TControl*>(w))
            p.Cor = corDe(c.cor);
    }
    for (const auto& [codigo, habilitado] : e.origens)
        tela.Controles[RG_Origem->objectName() + u':' + codigo].Habilitado = habilitado;
    // Each origin was added under the group's name, a colon and its code, such as RG_Origem:M, so
    // single buttons travel in the same set as whole controls.
    AplicaEstadoControles(this, tela);
    altera_distribuicao = e.alteraDistribuicao;
    // The caption is also where the choice of chart is kept: estadoAtual compares it with "Conta
    // Contábil" to fill contaContabil. The two texts must stay equal, or the choice is lost at the
    // next pass.
    DBGrid2->Columns(2)->SetCaption(e.contaContabil ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    if (e.barraContrato) {
        // No new title from a contract's: the menu item loses its shortcut too.
        Novo1->SetShortCut(QKeySequence());
        ToolBar1->Arrange();
    } else if (B_Novo->isVisible() && Novo1->ShortCut().isEmpty()) {
        // The shortcut comes back only when it is missing, so one already in place is not set
        // again. isVisible is false while the window itself is not shown, so this takes effect
        // only when aplica runs on a visible form.
        Novo1->SetShortCut(QKeySequence(Qt::Key_Insert));
        ToolBar1->Arrange();
    }
}

// Reads the screen, lets one rule change the state and writes it back. Because it starts from the
// present screen, a rule adds to the locks already there; only restoring desenho_ takes them away.
// Without an open data set nothing happens, since the rule's inputs are read from its fields.
void TF_Titulo_Pagar_Detalhe::travas(const std::function<void(const EntradasTravas&, EstadoTravas&)>& passo)
{
    if (!MainTable || !MainTable->Active())
        return;
    EstadoTravas e = estadoAtual();
    passo(EntradasDasTravas(), e);
    aplica(e);
}

// In these three members :: names the free rule function; without it the name would mean the
// member itself.
void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle() { travas(::AtivaDesativaControle); }
void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso() { travas(::desabilita_origem_avulso); }
void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao() { travas(::habilita_origem_previsao); }

void TF_Titulo_Pagar_Detalhe::FocaDataDesconto()
{
    if (DBDateEdit4->CanFocus())
        DBDateEdit4->SetFocus();
}

void TF_Titulo_Pagar_Detalhe::FocaEspecie()
{
    if (DBEdit15->CanFocus())
        DBEdit15->SetFocus();
}

void TF_Titulo_Pagar_Detalhe::FocaVencimentoOriginal()
{
    // The page comes first: a control on a page that is not showing cannot take the focus, and the
    // test below would then do nothing.
    PageControl1->SetActivePage(TabSheet1);
    if (DBDateEdit2->CanFocus())
        DBDateEdit2->SetFocus();
}

void TF_Titulo_Pagar_Detalhe::TravaDataEmissao()
{
    // The grey goes with the disabling because estadoAtual reads it back as Cinza, so a later pass
    // keeps the field looking locked.
    DBDateEdit1->SetEnabled(false);
    DBDateEdit1->SetColor(clBtnFace);
}

void TF_Titulo_Pagar_Detalhe::TravaEmpresa()
{
    // Read-only and not disabled, so the company's code can still be selected and copied, while
    // the lookup button, the other way to change it, is disabled. B_NovoClick undoes all three
    // settings.
    DBEdit20->SetReadOnly(true);
    DBEdit20->SetColor(clMenu);
    b_Empresa->SetEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::DesabilitaOrigem(QChar Codigo)
{
    // A code that is not offered, such as C without the academic setting, gives -1 and nothing is
    // done. The upper test covers a call made before the group has been given its items.
    const qsizetype i = codigosOrigem_.indexOf(Codigo);
    if (i >= 0 && i < RG_Origem->Items().size())
        RG_Origem->Buttons(int(i))->setEnabled(false);
}

// Acts on the group as a whole and does not set the single buttons, whose own flags are what
// estadoAtual records for each origin.
void TF_Titulo_Pagar_Detalhe::DesabilitaOrigens() { RG_Origem->SetEnabled(false); }

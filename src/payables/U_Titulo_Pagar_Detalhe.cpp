#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "payables/ConsultaTitulo.h"
#include "platform/app/Application.h"

namespace {

TLabel* rotulo(QWidget* pai, const char* nome, const char* texto, int x, int y, int w = 120)
{
    auto* l = new TLabel(pai, QString::fromUtf8(nome));
    l->SetCaption(QString::fromUtf8(texto));
    l->SetBounds(x, y, w, 16);
    return l;
}

template <class T>
T* campo(QWidget* pai, const char* nome, const char* field, int x, int y, int w, int h = 22)
{
    auto* c = new T(pai, QString::fromUtf8(nome));
    c->SetDataField(QString::fromLatin1(field));
    c->SetBounds(x, y, w, h);
    return c;
}

TDBText* texto(QWidget* pai, const char* nome, const char* field, int x, int y, int w)
{
    auto* t = campo<TDBText>(pai, nome, field, x, y, w);
    t->setTextInteractionFlags(Qt::NoTextInteraction);
    return t;
}

Currency positivo(const TField* f) { return f->AsCurrency() > Currency() ? f->AsCurrency() : Currency(); }

}  // namespace

TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(QObject* owner) : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe"))
{
    SetCaption(QStringLiteral("Título a Pagar"));
    SetClientSize(760, 520);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->SetAlign(TAlign::alTop);
    Panel1->SetHeight(206);
    Panel1->SetBevelOuter(TBevelCut::bvNone);
    Label1 = rotulo(Panel1, "Label1", "Chave", 12, 6, 60);
    DBTextChave = texto(Panel1, "DBTextChave", "SEQUENCIAL_TITULO_PAGAR", 12, 24, 80);
    DBTextChave->SetFontBold(true);
    Label2 = rotulo(Panel1, "Label2", "Local de cobrança", 100, 6);
    DBEdit13 = campo<TDBEdit>(Panel1, "DBEdit13", "CODIGO_EMPRESA_LOCAL", 100, 24, 60);
    DBTextLocal = texto(Panel1, "DBTextLocal", "RAZAO_SOCIAL_LOCAL", 166, 24, 210);
    Label3 = rotulo(Panel1, "Label3", "Empresa", 384, 6);
    DBEdit20 = campo<TDBEdit>(Panel1, "DBEdit20", "CODIGO_EMPRESA", 384, 24, 60);
    b_Empresa = new TSpeedButton(Panel1, QStringLiteral("b_Empresa"));
    b_Empresa->SetCaption(QStringLiteral("..."));
    b_Empresa->SetHint(QStringLiteral("Empresa do título"));
    b_Empresa->SetBounds(446, 24, 24, 22);
    // Its lookup comes with the header fields' own rules.
    b_Empresa->SetVisible(false);
    DBTextEmpresa = texto(Panel1, "DBTextEmpresa", "RAZAO_SOCIAL_EMPRESA", 450, 24, 298);

    Label4 = rotulo(Panel1, "Label4", "Espécie", 12, 52);
    DBEdit15 = campo<TDBEdit>(Panel1, "DBEdit15", "CODIGO_ESPECIE", 12, 70, 60);
    DBEdit15->SetUpperCase(true);
    DBTextEspecie = texto(Panel1, "DBTextEspecie", "DESCRICAO_ESPECIE_TITULO", 78, 70, 150);
    Label5 = rotulo(Panel1, "Label5", "Número", 236, 52);
    DBEdit1 = campo<TDBEdit>(Panel1, "DBEdit1", "NUMERO_TITULO", 236, 70, 140);
    Label6 = rotulo(Panel1, "Label6", "Fornecedor", 384, 52);
    DBEdit2 = campo<TDBEdit>(Panel1, "DBEdit2", "CODIGO_FORNECEDOR", 384, 70, 60);
    DBTextFornecedor = texto(Panel1, "DBTextFornecedor", "RAZAO_SOCIAL_FORNECEDOR", 450, 70, 298);
    Label7 = rotulo(Panel1, "Label7", "Documento", 12, 98);
    DBEdit18 = campo<TDBEdit>(Panel1, "DBEdit18", "DOCUMENTO", 12, 116, 140);

    RG_Origem = campo<TDBRadioGroup>(Panel1, "RG_Origem", "ORIGEM", 160, 98, 588, 102);
    RG_Origem->SetCaption(QStringLiteral("Origem"));
    RG_Origem->SetColumns(3);

    PageControl1 = new TPageControl(this, QStringLiteral("PageControl1"));
    PageControl1->SetAlign(TAlign::alClient);
    TabSheet1 = new TTabSheet(PageControl1, QStringLiteral("TabSheet1"));
    TabSheet1->SetCaption(QStringLiteral("Documento"));
    QWidget* d = TabSheet1;
    Label10 = rotulo(d, "Label10", "Emissão", 12, 10);
    DBDateEdit1 = campo<TDBDateEdit>(d, "DBDateEdit1", "DATA_EMISSAO", 12, 28, 120);
    Label11 = rotulo(d, "Label11", "Vencto. original", 146, 10);
    DBDateEdit2 = campo<TDBDateEdit>(d, "DBDateEdit2", "DATA_VENCIMENTO_ORIGINAL", 146, 28, 120);
    Label12 = rotulo(d, "Label12", "Vencimento", 280, 10);
    DBDateEdit3 = campo<TDBDateEdit>(d, "DBDateEdit3", "DATA_VENCIMENTO", 280, 28, 120);
    Label13 = rotulo(d, "Label13", "Valor", 414, 10);
    DBEdit4 = campo<TDBEdit>(d, "DBEdit4", "VALOR", 414, 28, 120);
    DBEdit4->setAlignment(Qt::AlignRight);
    Label14 = rotulo(d, "Label14", "Moeda", 548, 10);
    DBEdit7 = campo<TDBEdit>(d, "DBEdit7", "CODIGO_INDICE", 548, 28, 50);
    DBTextIndice = texto(d, "DBTextIndice", "DESCRICAO_INDICE", 604, 28, 140);

    Label15 = rotulo(d, "Label15", "Multa", 12, 60);
    DBEdit8 = campo<TDBEdit>(d, "DBEdit8", "MULTA", 12, 78, 120);
    Label16 = rotulo(d, "Label16", "Mora diária", 146, 60);
    DBEdit9 = campo<TDBEdit>(d, "DBEdit9", "MORA_DIARIA", 146, 78, 120);
    Label17 = rotulo(d, "Label17", "Desconto", 280, 60);
    KelvorDBCalcEdit4 = campo<TDBEdit>(d, "KelvorDBCalcEdit4", "DESCONTO", 280, 78, 72);
    DBComboBox1 = campo<TDBComboBox>(d, "DBComboBox1", "DESC_TIPO_DESCONTO", 354, 78, 46);
    DBComboBox1->SetItems({QStringLiteral("%"), QStringLiteral("$")});
    Label18 = rotulo(d, "Label18", "Limite do desconto", 414, 60, 130);
    DBDateEdit4 = campo<TDBDateEdit>(d, "DBDateEdit4", "DATA_DESCONTO", 414, 78, 120);
    Label19 = rotulo(d, "Label19", "Abatimento", 548, 60);
    DBEdit10 = campo<TDBEdit>(d, "DBEdit10", "ABATIMENTO", 548, 78, 120);
    DBEdit10->SetReadOnly(true);
    DBEdit10->SetTabStop(false);
    DBEdit10->SetColor(clMenu);

    Label20 = rotulo(d, "Label20", "Despesas", 12, 110);
    DBEdit11 = campo<TDBEdit>(d, "DBEdit11", "DESPESAS", 12, 128, 120);
    Label21 = rotulo(d, "Label21", "Taxa do boleto", 146, 110);
    dbEdtTaxaBoleto = campo<TDBEdit>(d, "dbEdtTaxaBoleto", "TAXA_BOLETO", 146, 128, 120);
    Label22 = rotulo(d, "Label22", "Nº título banco", 280, 110);
    DBEdit16 = campo<TDBEdit>(d, "DBEdit16", "NUMERO_TITULO_BANCO", 280, 128, 160);
    rotulo(d, "Label23", "Observação", 12, 160);
    DBMemo1 = campo<TDBMemo>(d, "DBMemo1", "OBSERVACAO", 12, 178, 726, 60);

    b_parcela = BotaoBarra(ToolBar1, QStringLiteral("b_parcela"), QStringLiteral("&Parcelas"),
                           QStringLiteral("Gera as parcelas do título"), 67, 26);
    ToolBar1->Arrange();

    // Codes show their names as they are left, so the checks see what the user sees.
    DBEdit2->OnExit = [this](QObject*) {
        nomeDe(DBEdit2, "SELECT RAZAO_SOCIAL FROM ZORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO", "RAZAO_SOCIAL_FORNECEDOR");
    };
    DBEdit15->OnExit = [this](QObject*) {
        nomeDe(DBEdit15, "SELECT DESCRICAO FROM ZORVA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :CODIGO", "DESCRICAO_ESPECIE_TITULO");
    };
    DBEdit20->OnExit = [this](QObject*) {
        nomeDe(DBEdit20, "SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO", "RAZAO_SOCIAL_EMPRESA");
    };
    DBEdit13->OnExit = [this](QObject*) {
        nomeDe(DBEdit13, "SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO", "RAZAO_SOCIAL_LOCAL");
    };
    DBEdit7->OnExit = [this](QObject*) {
        nomeDe(DBEdit7, "SELECT DESCRICAO FROM ZORVA_FIN.INDICE WHERE CODIGO_INDICE = CAST(:CODIGO AS NUMERIC)", "DESCRICAO_INDICE");
    };
    FirstTabField = RG_Origem;
}

void TF_Titulo_Pagar_Detalhe::Liga(TDataSource* Fonte)
{
    for (QObject* o : findChildren<QObject*>())
        if (auto* c = dynamic_cast<TDBControl*>(o))
            c->SetDataSource(Fonte);
}

void TF_Titulo_Pagar_Detalhe::nomeDe(TDBEdit* Codigo, SqlText Sql, const char* Campo)
{
    TField* f = Codigo->Field();
    if (!f || !MainTable || (MainTable->State() != TDataSetState::Edit && MainTable->State() != TDataSetState::Insert))
        return;
    const Variant nome = f->IsNull() ? Variant() : ConsultaTitulo(Sql, {{QStringLiteral("CODIGO"), f->AsString()}}).Valor();
    MainTable->FieldByName(QString::fromLatin1(Campo))->SetValue(nome);
}

void TF_Titulo_Pagar_Detalhe::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    // Origins in the order of the group; "Acadêmico" by the configuration.
    const Variant academico = ValorConfiguracao(QStringLiteral("utiliza_academico"));
    const bool comAcademico = !VarIsNull(academico) && VarToInt(academico) == 1;
    QStringList itens = {QStringLiteral("Notas de Entrada"), QStringLiteral("Contratos"), QStringLiteral("Adiantamento"),
                         QStringLiteral("Outras Despesas"), QStringLiteral("Previsões")};
    codigosOrigem_ = QStringLiteral("MTADP");
    if (comAcademico) {
        itens << QStringLiteral("Acadêmico");
        codigosOrigem_ += u'C';
    }
    itens << QStringLiteral("Conversão") << QStringLiteral("Folha Pagamento");
    codigosOrigem_ += QStringLiteral("OL");
    QStringList valores;
    for (QChar c : codigosOrigem_)
        valores << QString(c);
    RG_Origem->SetItems(itens);
    RG_Origem->SetValues(valores);
}

void TF_Titulo_Pagar_Detalhe::FormShow(QObject* Sender)
{
    // A new title starts with every origin offered; a changed one keeps what
    // its entry into edit allowed.
    if (MainTable && MainTable->State() == TDataSetState::Insert) {
        RG_Origem->SetEnabled(true);
        for (int i = 0; i < int(RG_Origem->Items().size()); ++i)
            RG_Origem->Buttons(i)->setEnabled(true);
        DBDateEdit1->SetEnabled(true);
        DBDateEdit1->SetColor(clWindow);
    }
    PageControl1->SetActivePageIndex(0);
    TF_DetailGrid2::FormShow(Sender);
}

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

void TF_Titulo_Pagar_Detalhe::TravaDataEmissao()
{
    DBDateEdit1->SetEnabled(false);
    DBDateEdit1->SetColor(clBtnFace);
}

void TF_Titulo_Pagar_Detalhe::TravaEmpresa()
{
    DBEdit20->SetReadOnly(true);
    DBEdit20->SetColor(clMenu);
    b_Empresa->SetEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::DesabilitaOrigem(QChar Codigo)
{
    const qsizetype i = codigosOrigem_.indexOf(Codigo);
    if (i >= 0 && i < RG_Origem->Items().size())
        RG_Origem->Buttons(int(i))->setEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::DesabilitaOrigens() { RG_Origem->SetEnabled(false); }

Currency TF_Titulo_Pagar_Detalhe::ValorLiquidoTitulo(const QDate& hoje) const
{
    const TDataSet* t = MainTable;
    if (!t || !t->FieldByName(QStringLiteral("DATA_BAIXA"))->IsNull())
        return Currency();
    auto f = [t](const char* nome) { return t->FieldByName(QString::fromLatin1(nome)); };
    const Currency valor = f("VALOR")->AsCurrency();
    const Currency abatimento = f("ABATIMENTO")->AsCurrency();
    const Currency base = valor - positivo(f("ABATIMENTO"));
    // A due date on the weekend just before a Monday counts from that Monday.
    const QDate original = f("DATA_VENCIMENTO_ORIGINAL")->AsDate();
    QDate vencimento = original;
    if (vencimento.isValid() && hoje.dayOfWeek() == Qt::Monday && (vencimento.daysTo(hoje) == 1 || vencimento.daysTo(hoje) == 2))
        vencimento = hoje;
    const bool vencido = vencimento.isValid() && hoje > vencimento;
    const Currency multa = vencido ? positivo(f("MULTA")) : Currency();
    const Currency mora = vencido ? positivo(f("MORA_DIARIA")).times(vencimento.daysTo(hoje)) : Currency();
    const Currency bruto = base + multa + mora + positivo(f("VALOR_JUROS"));
    Currency datado;
    const QDate limite = f("DATA_DESCONTO")->AsDate();
    const Currency desconto = f("DESCONTO")->AsCurrency();
    if (limite.isValid() && limite >= hoje && desconto > Currency())
        datado = f("DESC_TIPO_DESCONTO")->AsString() != u"%" ? desconto : valor.mulDiv(desconto.raw(), 100 * Currency::Scale);
    Currency diario;
    if (original.isValid() && original > hoje)
        diario = positivo(f("DESCONTO_DIARIO")).times(hoje.daysTo(original));
    Currency liquido;
    if (abatimento <= Currency())
        liquido = bruto - datado - diario;
    else
        liquido = datado > Currency() ? bruto - datado : bruto - diario;
    return liquido + f("TAXA_BOLETO")->AsCurrency();
}

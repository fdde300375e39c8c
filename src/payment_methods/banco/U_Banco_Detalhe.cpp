/*
 * Edits one bank record, taken from the bank list's data source, with tabs for cheque layout,
 * bar-code layouts, statement mappings and financial products. The constructor builds the controls
 * and the monta methods fill the tabs; FormShow then opens the three sub-queries for the current
 * bank code and locks fields by the bank's state. Adding or changing a child row goes through
 * GravaBancoAntes first, so the bank is stored before a row carries its code. Layouts and mappings
 * are edited in two child forms made in FormCreate, while product links are inserted here and
 * written at once by aplicaProdutos.
 */
#include "payment_methods/banco/U_Banco_Detalhe.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ControlesCadastro.h"
#include "payment_methods/banco/RegrasBanco.h"
#include "payment_methods/banco/U_Banco.h"
#include "payment_methods/banco/U_Banco_Detalhe_Extrato_Bancario.h"
#include "payment_methods/banco/U_Copia_Config_Boleto.h"
#include "payment_methods/banco/U_Detalhe_Banco_Cheque.h"
#include "payment_methods/banco/U_TipoCodBar.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

// Points at the editor built last; the constructor sets it and the destructor clears it, so it is
// null while no editor exists.
TF_Banco_Detalhe* F_Banco_Detalhe = nullptr;

namespace {

// The literals passed here hold accented Portuguese text, so they are read as UTF-8; a Latin-1
// conversion would garble captions such as "Histórico Débito".
QString S(const char* s) { return QString::fromUtf8(s); }

// Prepares a sub-tab query without opening it. The SQL given to it must contain the parameter
// :codigo_banco, because AbreSubConsultas sets that name on the three queries before opening them.
TQuery* subConsulta(QObject* owner, const char* name, const QStringList& sql)
{
    auto* q = new TQuery(owner);
    q->SetName(S(name));
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL().SetLines(sql);
    // With cached updates a Post or Delete stays in memory until ApplyUpdates sends it through the
    // query's TUpdateSQL. That is why each query gets an update object, and why the joined selects
    // can still be edited.
    q->SetCachedUpdates(true);
    return q;
}

// The grid is read-only and selects whole rows: it serves to choose the current record of the
// query, which the buttons beside it then act on. Changes to a row are made elsewhere, not in the
// cells.
TDBGrid* grade(QWidget* parent, const char* name, TDataSource* ds, int x, int y, int w, int h)
{
    auto* g = new TDBGrid(parent, S(name));
    g->SetDataSource(ds);
    g->SetBounds(x, y, w, h);
    g->SetReadOnly(true);
    g->SetRowSelect(true);
    return g;
}

// A cheque-layout button: a flat caption on the drawn cheque.
TSpeedButton* campoCheque(QWidget* p, const char* name, const QString& caption, int x, int y, int w, TNotifyEvent click)
{
    auto* b = Botao(p, S(name), caption, x, y, w, 22, std::move(click));
    b->SetFlat(true);
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px dotted #7a7a7a; background: #fffdf2; }"));
    return b;
}

}  // namespace

// Order matters here: the data source is found first because the bound controls take it as they
// are created, and the tab sheets must exist before the monta methods use them as parents.
TF_Banco_Detalhe::TF_Banco_Detalhe(QObject* owner) : TF_DetailGrid2(owner, QStringLiteral("F_Banco_Detalhe"))
{
    F_Banco_Detalhe = this;
    SetCaption(QStringLiteral("Detalhes do Banco"));
    SetClientSize(760, 600);
    auto* lista = dynamic_cast<TF_Banco*>(owner);
    // The data source belongs to the list, so moving or editing here acts on the list's own
    // current row. An owner that is not a TF_Banco falls back to the global F_Banco, and with
    // neither present the pointer stays null.
    DS_Banco = lista ? lista->DS_Banco : (F_Banco ? F_Banco->DS_Banco : nullptr);

    Rotulo(this, "L_Codigo", "Banco", 12, 44);
    E_Codigo = CampoDe<TDBEdit>(this, "E_Codigo", DS_Banco, "codigo_banco", 12, 62, 70);
    E_Codigo->OnExit = [this](QObject* s) { E_CodigoExit(s); };
    Rotulo(this, "L_Nome", "Nome", 90, 44);
    E_Nome = CampoDe<TDBEdit>(this, "E_Nome", DS_Banco, "nome", 90, 62, 330);
    E_Nome->SetUpperCase(true);
    Rotulo(this, "L_HomePage", "Página Web", 428, 44);
    E_HomePage = CampoDe<TDBEdit>(this, "E_HomePage", DS_Banco, "home_page", 428, 62, 320);
    C_Correspondente = CampoDe<TDBCheckBox>(this, "C_Correspondente", DS_Banco, "banco_correspondente", 12, 92, 200);
    C_Correspondente->SetCaption(QStringLiteral("Banco Correspondente"));
    // The flag is stored as the text values 1 and 0, so the check box needs both spelled out to
    // translate a tick into the column and back.
    C_Correspondente->SetValueChecked(QStringLiteral("1"));
    C_Correspondente->SetValueUnchecked(QStringLiteral("0"));

    Rotulo(this, "L_Remessa", "Gera Remessa", 12, 120);
    E_Remessa = CampoDe<TDBEdit>(this, "E_Remessa", DS_Banco, "remessa_pagamento_eletronico", 12, 138, 150);
    Rotulo(this, "L_Retorno", "Processa Retorno", 170, 120);
    E_Retorno = CampoDe<TDBEdit>(this, "E_Retorno", DS_Banco, "retorno_pagamento_eletronico", 170, 138, 150);
    Rotulo(this, "L_Leiaute", "Leiaute", 328, 120);
    CB_Leiaute = CampoDe<TDBComboBox>(this, "CB_Leiaute", DS_Banco, "leiaute_pagfor", 328, 138, 110);
    CB_Leiaute->SetItems({"CNAB 240", "CNAB 320", "CNAB 400", "CNAB 500", "CNAB 600"});
    CB_Leiaute->SetDropDownList(true);
    Rotulo(this, "L_ISPB", "Codigo ISPB", 446, 120);
    E_ISPB = CampoDe<TDBEdit>(this, "E_ISPB", DS_Banco, "codigo_ispb", 446, 138, 90);
    E_ISPB->SetMaxLength(8);
    // Lets through digits plus backspace (8), Enter (13) and Escape (27), and swallows other
    // characters by setting Key to the null character. Typing 7 passes unchanged, while typing x
    // reaches the edit as nothing. A Key that is already null is left alone.
    E_ISPB->OnKeyPress = [](QObject*, QChar& Key) {
        if (!Key.isNull() && !(Key >= u'0' && Key <= u'9') && Key != QChar(8) && Key != QChar(13) && Key != QChar(27))
            Key = QChar();
    };
    Rotulo(this, "L_Versao", "Versão Layout Arquivo", 12, 166, 170);
    E_Versao = CampoDe<TDBEdit>(this, "E_Versao", DS_Banco, "versao_leiaute_arquivo_pagfor", 12, 184, 150);
    E_Versao->SetMaxLength(3);
    Rotulo(this, "L_Densidade", "Densidade Gravação Remessa", 184, 166, 200);
    E_Densidade = CampoDe<TDBEdit>(this, "E_Densidade", DS_Banco, "densidade_gravacao_pagfor", 184, 184, 150);
    E_Densidade->SetMaxLength(5);
    Rotulo(this, "L_NumeroInicial", "Número Inícial Remessa", 400, 166, 170);
    E_NumeroInicial = CampoDe<TDBEdit>(this, "E_NumeroInicial", DS_Banco, "numero_inicial_remessa_pagfor", 400, 184, 110);
    E_NumeroInicial->SetMaxLength(5);

    // The pages fill the area under the bank fields: starting at 8, 218 with size 744 by 374 they
    // end at 752, 592, which leaves a margin of 8 inside the 760 by 600 client area.
    PageControl1 = new TPageControl(this, QStringLiteral("PageControl1"));
    PageControl1->SetBounds(8, 218, 744, 374);
    TabCheque = new TTabSheet(PageControl1, QStringLiteral("TabCheque"));
    TabCheque->SetCaption(QStringLiteral("Cheque"));
    TabTipoCodBar = new TTabSheet(PageControl1, QStringLiteral("TabTipoCodBar"));
    TabTipoCodBar->SetCaption(QStringLiteral("Tipos de Códigos de Barra"));
    TabExtrato = new TTabSheet(PageControl1, QStringLiteral("TabExtrato"));
    TabExtrato->SetCaption(QStringLiteral("Extrato Bancário"));
    TabProdutos = new TTabSheet(PageControl1, QStringLiteral("TabProdutos"));
    TabProdutos->SetCaption(QStringLiteral("Produtos Financeiros"));
    montaCheque(TabCheque);
    montaTipoCodBar(TabTipoCodBar);
    montaExtrato(TabExtrato);
    montaProdutos(TabProdutos);
    PageControl1->SetActivePage(TabCheque);
    FirstTabField = E_Codigo;
}

TF_Banco_Detalhe::~TF_Banco_Detalhe()
{
    // The global is cleared only if it still points at this object. If a second editor was created
    // meanwhile, the global belongs to that one and must survive the destruction of the first.
    if (F_Banco_Detalhe == this)
        F_Banco_Detalhe = nullptr;
}

// Draws a sample cheque whose flat buttons stand where the printed parts go. They share one
// handler, and ChequeClick tells them apart by comparing Sender with the button members, so a new
// button needs both a member and a branch there.
void TF_Banco_Detalhe::montaCheque(QWidget* tab)
{
    P_Cheque = new TPanel(tab, QStringLiteral("P_Cheque"));
    P_Cheque->SetBounds(10, 10, 718, 240);
    P_Cheque->SetColor(QColor(0xff, 0xfd, 0xf2));
    P_Cheque->SetBevelOuter(TBevelCut::bvLowered);
    auto clique = [this](QObject* s) { ChequeClick(s); };
    B_Vencimento = campoCheque(P_Cheque, "B_Vencimento", S("&Vencimento"), 12, 12, 110, clique);
    B_Valor = campoCheque(P_Cheque, "B_Valor", S("&R$ 1.234,78"), 560, 12, 140, clique);
    Rotulo(P_Cheque, "L_Pague", "Pague por este cheque", 12, 54, 150);
    // The sample amount 1.234,78 is written out across two buttons, because the amount in words
    // can take two lines on a cheque: this one stops at "Setenta e" and B_Extenso2 continues with
    // "Oito Centavos)".
    B_Extenso = campoCheque(P_Cheque, "B_Extenso", S("(&Hum mil, Duzentos e trinta e quatro reais e Setenta e "),
                            164, 50, 536, clique);
    // The 52 asterisks fill the rest of the second line, as is done on a real cheque so that
    // nothing can be written after the amount.
    B_Extenso2 = campoCheque(P_Cheque, "B_Extenso2", S("&Oito Centavos)") + QString(52, u'*'), 12, 84, 688, clique);
    Rotulo(P_Cheque, "L_Nominal", "Nominal a", 12, 122, 80);
    B_Nominal = campoCheque(P_Cheque, "B_Nominal", S("No&me da Empresa"), 92, 118, 608, clique);
    B_Data = campoCheque(P_Cheque, "B_Data", S("C&idade, Dia de Mês "), 360, 156, 250, clique);
    B_Ano = campoCheque(P_Cheque, "B_Ano", S("&Ano"), 620, 156, 80, clique);
    auto* regua = new TBevel(P_Cheque, QStringLiteral("Bevel1"));
    regua->SetShape(TBevelShape::bsTopLine);
    regua->SetBounds(400, 206, 300, 4);
    auto* assinatura = Rotulo(P_Cheque, "L_Assinatura", "Assinatura", 400, 212, 300);
    assinatura->setAlignment(Qt::AlignHCenter);

    Rotulo(tab, "L_QuantidadeCheques", "Quantidade Cheques", 10, 262, 140);
    // These numbers sit outside the drawn cheque but are bound to the same bank row, so they are
    // saved together with the bank and not by the dialogs.
    E_QuantidadeCheques = CampoDe<TRxDBSpinEdit>(tab, "E_QuantidadeCheques", DS_Banco, "quantidade_cheques", 10, 280, 120);
    Rotulo(tab, "L_QuantidadeLinhas", "Quantidade Linhas", 160, 262, 140);
    E_QuantidadeLinhas = CampoDe<TRxDBSpinEdit>(tab, "E_QuantidadeLinhas", DS_Banco, "quantidade_linhas", 160, 280, 120);
    Rotulo(tab, "L_Largura", "Largura", 310, 262, 140);
    E_Largura = CampoDe<TRxDBSpinEdit>(tab, "E_Largura", DS_Banco, "largura", 310, 280, 120);
    Rotulo(tab, "L_DigitoImpressora", "Digito Impressora", 460, 262, 140);
    E_DigitoImpressora = CampoDe<TDBEdit>(tab, "E_DigitoImpressora", DS_Banco, "digito_impressora_cheque", 460, 280, 120);
    E_DigitoImpressora->SetMaxLength(2);
}

// Sets up the list of bar-code layouts of the bank, with its update statements, grid, buttons and
// menu. Rows are added and changed in F_TipoCodBar_, which is handed this query by the click
// handlers.
void TF_Banco_Detalhe::montaTipoCodBar(QWidget* tab)
{
    Q_TipoCodBar = subConsulta(this, "Q_TipoCodBar",
                            {"select t.id_tipo_codbar, t.codigo_banco, t.descricao, t.codigo_barra_padrao",
                             "  from zorva_fin.tipo_codbar t",
                             " where t.codigo_banco = :codigo_banco /*PRG #3467*/",
                             " order by t.id_tipo_codbar"});
    U_TipoCodBar = new TUpdateSQL(this);
    U_TipoCodBar->InsertSQL.Add(S("insert into zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, "
                                  "codigo_barra_padrao) values (:id_tipo_codbar, :codigo_banco, :descricao, "
                                  ":codigo_barra_padrao) /*PRG #3467*/"));
    // The row is found by :OLD_id_tipo_codbar, the value before the edit, because the key itself
    // is among the columns written. If a layout goes from 5 to 8, the statement sets 8 on the row
    // that is still stored as 5.
    U_TipoCodBar->ModifySQL.Add(S("update zorva_fin.tipo_codbar set id_tipo_codbar = :id_tipo_codbar, codigo_banco = "
                                  ":codigo_banco, descricao = :descricao, codigo_barra_padrao = :codigo_barra_padrao "
                                  "where id_tipo_codbar = :OLD_id_tipo_codbar /*PRG #3467*/"));
    // A layout's fields go with it in the same statement; the tab asks about
    // them and the layout's own confirmation comes before anything is deleted.
    U_TipoCodBar->DeleteSQL.Add(S("with campos as (delete from zorva_fin.config_boleto where id_tipo_codbar = "
                                  ":OLD_id_tipo_codbar) delete from zorva_fin.tipo_codbar where id_tipo_codbar = "
                                  ":OLD_id_tipo_codbar /*PRG #3467*/"));
    Q_TipoCodBar->SetUpdateObject(U_TipoCodBar);
    DS_TipoCodBar = new TDataSource(this, Q_TipoCodBar);

    G_TipoCodBar = grade(tab, "G_TipoCodBar", DS_TipoCodBar, 10, 10, 590, 300);
    G_TipoCodBar->AddColumn(QStringLiteral("id_tipo_codbar"), QStringLiteral("Código"), 70);
    G_TipoCodBar->AddColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 490);
    // The order of the tests decides the colour: a selected row is white whatever it holds, so
    // that it stays readable on the highlight, then a row with codigo_barra_padrao equal to 1 is
    // blue, and the rest are black. The column is read from the row although the grid does not
    // show it.
    G_TipoCodBar->OnDrawColumnCell = [](QObject*, TGridDrawArgs& a) {
        if (a.Selected)
            a.FontColor = clWhite;
        else if (VarToStr(a.Value(QStringLiteral("codigo_barra_padrao"))) == u"1")
            a.FontColor = QColor(Qt::blue);
        else
            a.FontColor = clBlack;
    };
    G_TipoCodBar->OnTitleClick = [](QObject*, TGridColumn* c) { OrdenaColunaGrid(c->Grid(), c); };
    auto* legenda = new TPanel(tab, QStringLiteral("P_Legenda"));
    legenda->SetBounds(10, 318, 14, 14);
    legenda->SetColor(clNavy);
    Rotulo(tab, "L_Legenda", "Código de Barra Padrão", 30, 317, 200);

    bt_AdicionaTpCodBar = Botao(tab, "bt_AdicionaTpCodBar", "Adiciona", 612, 10, 116, 26, [this](QObject* s) { TipoCodBarClick(s); });
    bt_ModificaTpCodBar = Botao(tab, "bt_ModificaTpCodBar", "Modifica", 612, 42, 116, 26, [this](QObject* s) { TipoCodBarClick(s); });
    bt_ExcluirTpCodBar = Botao(tab, "bt_ExcluirTpCodBar", "Exclui", 612, 74, 116, 26, [this](QObject* s) { ExcluiTipoCodBarClick(s); });
    b_copiaTpCodBar = Botao(tab, "b_copiaTpCodBar", "&Copia", 612, 106, 116, 26, [this](QObject* s) { CopiaTipoCodBarClick(s); });
    // Double click presses the Modifica button instead of calling the form, so both ways run the
    // same save and the same checks in TipoCodBarClick.
    G_TipoCodBar->OnDblClick = [this](QObject*) { bt_ModificaTpCodBar->Click(); };

    PM_TipoCodBar = new TPopupMenu(this, QStringLiteral("PM_TipoCodBar"));
    // Makes a menu handler that presses the button only while it is enabled and visible, so a
    // shortcut such as Insert cannot do what the button would refuse. The pointer is copied when
    // the handler is made, so the buttons must be created before the menu.
    auto seHabilitado = [](TSpeedButton* b) {
        return [b](QObject*) {
            if (b->Enabled() && b->Visible())
                b->Click();
        };
    };
    PM_TipoCodBar->Add(QStringLiteral("Adiciona2"), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert), seHabilitado(bt_AdicionaTpCodBar));
    PM_TipoCodBar->Add(QStringLiteral("Modifica2"), QStringLiteral("Modifica"), QKeySequence(Qt::ALT | Qt::Key_Return), seHabilitado(bt_ModificaTpCodBar));
    PM_TipoCodBar->Add(QStringLiteral("Exclui2"), QStringLiteral("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), seHabilitado(bt_ExcluirTpCodBar));
    PM_TipoCodBar->Add(QStringLiteral("Copia2"), S("Cópia"), {}, seHabilitado(b_copiaTpCodBar));
    G_TipoCodBar->SetPopupMenu(PM_TipoCodBar);
}

void TF_Banco_Detalhe::montaExtrato(QWidget* tab)
{
    // The table of bank histories is joined twice, as hc for the credit code and hd for the debit
    // code. Both are left joins, so a mapping with just one of the two codes filled in still
    // appears, with the other description empty.
    Q_HistConcBanco = subConsulta(this, "Q_HistConcBanco",
                               {"select h.id_histor_conciliacao_extrato, h.codigo_banco, h.historico_correspondente,",
                                "       h.codigo_historico_bancario, hc.descricao as desc_hist_cre,",
                                "       h.codigo_historico_bancario_deb, hd.descricao as desc_hist_deb,",
                                "       h.atualiza_extrato, h.forma_busca_hist_bancario",
                                "  from zorva_fin.historico_conciliacao_extrato h",
                                "  left join zorva_fin.historico_bancario hc on hc.codigo_historico_bancario = h.codigo_historico_bancario",
                                "  left join zorva_fin.historico_bancario hd on hd.codigo_historico_bancario = h.codigo_historico_bancario_deb",
                                " where h.codigo_banco = :codigo_banco /*PRG #3467*/",
                                "/* Clausula ORDER BY */",
                                " order by h.historico_correspondente"});
    // Lists the columns that really belong to the mapping table. The two descriptions come from
    // the joins and must stay out of it, or the insert would name columns the statement has no
    // value for.
    const char* colunas = "id_histor_conciliacao_extrato, codigo_banco, historico_correspondente, codigo_historico_bancario, "
                          "codigo_historico_bancario_deb, atualiza_extrato, forma_busca_hist_bancario";
    U_HistConcBanco = new TUpdateSQL(this);
    U_HistConcBanco->InsertSQL.Add(S("insert into zorva_fin.historico_conciliacao_extrato (") + S(colunas) +
                                   S(") values (:id_histor_conciliacao_extrato, :codigo_banco, :historico_correspondente, "
                                     ":codigo_historico_bancario, :codigo_historico_bancario_deb, :atualiza_extrato, "
                                     ":forma_busca_hist_bancario) /*PRG #3467*/"));
    // The id is used to find the row and is not rewritten here, unlike in the layout update, so a
    // mapping keeps the key it got from the sequence in Novo.
    U_HistConcBanco->ModifySQL.Add(S("update zorva_fin.historico_conciliacao_extrato set codigo_banco = :codigo_banco, "
                                     "historico_correspondente = :historico_correspondente, codigo_historico_bancario = "
                                     ":codigo_historico_bancario, codigo_historico_bancario_deb = "
                                     ":codigo_historico_bancario_deb, atualiza_extrato = :atualiza_extrato, "
                                     "forma_busca_hist_bancario = :forma_busca_hist_bancario where "
                                     "id_histor_conciliacao_extrato = :OLD_id_histor_conciliacao_extrato /*PRG #3467*/"));
    U_HistConcBanco->DeleteSQL.Add(S("delete from zorva_fin.historico_conciliacao_extrato where "
                                     "id_histor_conciliacao_extrato = :OLD_id_histor_conciliacao_extrato /*PRG #3467*/"));
    Q_HistConcBanco->SetUpdateObject(U_HistConcBanco);
    DS_HistConcBanco = new TDataSource(this, Q_HistConcBanco);
    G_HistConcBanco = grade(tab, "G_HistConcBanco", DS_HistConcBanco, 10, 10, 590, 322);
    G_HistConcBanco->AddColumn(QStringLiteral("historico_correspondente"), S("Descrição Extrato"), 140);
    G_HistConcBanco->AddColumn(QStringLiteral("codigo_historico_bancario"), S("Histórico Crédito"), 112);
    G_HistConcBanco->AddColumn(QStringLiteral("desc_hist_cre"), S("Descrição"), 92);
    G_HistConcBanco->AddColumn(QStringLiteral("codigo_historico_bancario_deb"), S("Histórico Débito"), 112);
    G_HistConcBanco->AddColumn(QStringLiteral("desc_hist_deb"), S("Descrição"), 92);
    G_HistConcBanco->OnTitleClick = [](QObject*, TGridColumn* c) { OrdenaColunaGrid(c->Grid(), c); };
    auto clique = [this](QObject* s) { HistConcBancoClick(s); };
    b_adiciona = Botao(tab, "b_adiciona", "Adiciona", 612, 10, 116, 26, clique);
    b_modifica = Botao(tab, "b_modifica", "Modifica", 612, 42, 116, 26, clique);
    b_exclui = Botao(tab, "b_exclui", "Exclui", 612, 74, 116, 26, clique);
    // As on the layouts tab, double click and the menu go through the buttons, which keeps
    // HistConcBancoClick the single entry for this tab and lets it compare Sender with the three
    // buttons.
    G_HistConcBanco->OnDblClick = [this](QObject*) { b_modifica->Click(); };
    PM_HistConcBanco = new TPopupMenu(this, QStringLiteral("PM_HistConcBanco"));
    PM_HistConcBanco->Add(QStringLiteral("Adiciona3"), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert), [this](QObject*) { b_adiciona->Click(); });
    PM_HistConcBanco->Add(QStringLiteral("Modifica3"), QStringLiteral("Modifica"), QKeySequence(Qt::ALT | Qt::Key_Return), [this](QObject*) { b_modifica->Click(); });
    PM_HistConcBanco->Add(QStringLiteral("Exclui3"), QStringLiteral("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this](QObject*) { b_exclui->Click(); });
    G_HistConcBanco->SetPopupMenu(PM_HistConcBanco);
}

// Shows the products linked to the bank. A link is only inserted or deleted, never edited, which
// is why the update object has no ModifySQL; code that changes a link in place would need one.
void TF_Banco_Detalhe::montaProdutos(QWidget* tab)
{
    Q_ProdutoFinanceiro = subConsulta(this, "Q_ProdutoFinanceiro",
                                   {"select bp.id_banco_produto_financeiro, bp.id_produto_financeiro, bp.codigo_banco, p.descricao",
                                    "  from zorva_fin.banco_produto_financeiro bp",
                                    "  join zorva_fin.produto_financeiro p on p.id_produto_financeiro = bp.id_produto_financeiro",
                                    " where bp.codigo_banco = :codigo_banco /*PRG #3467*/",
                                    " order by p.descricao"});
    U_ProdutoFinanceiro = new TUpdateSQL(this);
    U_ProdutoFinanceiro->InsertSQL.Add(S("insert into zorva_fin.banco_produto_financeiro (id_banco_produto_financeiro, "
                                         "id_produto_financeiro, codigo_banco) values (:id_banco_produto_financeiro, "
                                         ":id_produto_financeiro, :codigo_banco) /*PRG #3467*/"));
    // Deletes by the link's own id, so the product itself and its links to other banks are
    // untouched.
    U_ProdutoFinanceiro->DeleteSQL.Add(S("delete from zorva_fin.banco_produto_financeiro where "
                                         "id_banco_produto_financeiro = :OLD_id_banco_produto_financeiro /*PRG #3467*/"));
    Q_ProdutoFinanceiro->SetUpdateObject(U_ProdutoFinanceiro);
    // These two hooks turn cached updates into immediate ones: a Post or Delete on this query is
    // followed at once by aplicaProdutos, so the click handlers need no save call of their own.
    Q_ProdutoFinanceiro->AfterPost = [this](TDataSet*) { aplicaProdutos(); };
    Q_ProdutoFinanceiro->AfterDelete = [this](TDataSet*) { aplicaProdutos(); };
    DS_ProdutoFinanceiro = new TDataSource(this, Q_ProdutoFinanceiro);
    G_ProdutoFinanceiro = grade(tab, "G_ProdutoFinanceiro", DS_ProdutoFinanceiro, 10, 10, 590, 322);
    G_ProdutoFinanceiro->AddColumn(QStringLiteral("id_produto_financeiro"), S("Código"), 80);
    G_ProdutoFinanceiro->AddColumn(QStringLiteral("descricao"), S("Descrição"), 480);
    b_adicionaProduto = Botao(tab, "b_adicionaProduto", "Adiciona", 612, 10, 116, 26, [this](QObject* s) { AdicionaProdutoClick(s); });
    b_excluiProduto = Botao(tab, "b_excluiProduto", "Exclui", 612, 42, 116, 26, [this](QObject* s) { ExcluiProdutoClick(s); });
}

// The child forms are made once and reused for each add or change. The statement form reads
// DS_HistConcBanco from its owner while it is being constructed, so montaExtrato must have run
// before this.
void TF_Banco_Detalhe::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    F_TipoCodBar_ = CreateForm<TF_TipoCodBar>(this);
    F_Extrato = CreateForm<TF_Banco_Detalhe_Extrato_Bancario>(this);
}

void TF_Banco_Detalhe::FormDestroy(QObject* Sender)
{
    // The members may still be null if FormCreate did not run to its end, hence the test. They are
    // set to null after Free so that nothing later can reach a freed form through them.
    for (TForm* f : {static_cast<TForm*>(F_TipoCodBar_), static_cast<TForm*>(F_Extrato)})
        if (f)
            f->Free();
    F_TipoCodBar_ = nullptr;
    F_Extrato = nullptr;
    TF_DetailGrid2::FormDestroy(Sender);
}

void TF_Banco_Detalhe::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // A code remembered from an earlier showing must not count as checked for the record shown
    // now, or E_CodigoExit would skip its lookup when the same code is typed again.
    codigoVerificado_.clear();
    AbreSubConsultas();
    LiberaEdicaoBanco();
}

void TF_Banco_Detalhe::AbreSubConsultas()
{
    // Without a MainTable the code is an empty Variant. A null code matches no row in SQL, so for
    // a new bank that has no code yet the three lists simply open empty.
    const Variant codigo = MainTable ? MainTable->FieldByName(QStringLiteral("codigo_banco"))->Value() : Variant();
    for (TQuery* q : {Q_TipoCodBar, Q_ProdutoFinanceiro, Q_HistConcBanco}) {
        // A new parameter value takes effect when the query is opened, so each query is closed,
        // given the code and opened again. Calling this twice is harmless for the lists but moves
        // them back to their first row.
        q->Close();
        q->ParamByName(QStringLiteral("codigo_banco")).SetValue(codigo);
        q->Open();
    }
}

void TF_Banco_Detalhe::LiberaEdicaoBanco()
{
    // A missing MainTable is treated like a new bank. The test also protects the next line:
    // homologado is worked out only when novo is false, so MainTable is not touched when it is
    // null and no lookup is made for an unsaved code.
    const bool novo = !MainTable || MainTable->State() == TDataSetState::Insert;
    const bool homologado = !novo && BancoPossuiHomologacaoBoleto(MainTable->FieldByName(QStringLiteral("codigo_banco"))->Value());
    // The code is the key that the child rows carry, so it is open only during an insert. For a
    // new bank nothing is locked; for a stored one without homologation just the code is; with
    // homologation the name and the correspondent flag are locked as well.
    TravaCampo(E_Codigo, !novo);
    TravaCampo(E_Nome, homologado);
    C_Correspondente->SetEnabled(!homologado);
}

// Checks a newly typed code against the stored banks. Typing 900 and leaving the edit looks it up,
// remembers "900" and clears name and page; leaving again with 900 returns early; changing it to
// 901 looks up and clears once more.
void TF_Banco_Detalhe::E_CodigoExit(QObject*)
{
    if (!MainTable || MainTable->State() != TDataSetState::Insert)
        return;
    TField* codigo = MainTable->FieldByName(QStringLiteral("codigo_banco"));
    // Only a code typed since the last check is looked up: leaving the edit
    // again (the save does) must not clear a name typed after it.
    if (codigo->IsNull() || codigo->AsString() == codigoVerificado_)
        return;
    auto banco = BuscaRegistro("zorva_fin.banco", "nome, home_page", QStringLiteral("codigo_banco"), "", codigo->Value());
    // The code is taken, so the insert may not go on with it. Abort leaves before
    // codigoVerificado_ is set, so the same code is looked up again at the next exit instead of
    // passing as checked.
    if (banco) {
        MessageDlg(QStringLiteral("Banco %1 já cadastrado!").arg(codigo->AsString()), TMsgDlgType::Error, mbOK);
        Abort();
    }
    codigoVerificado_ = codigo->AsString();
    // The name and page typed so far belonged to the previous code, so they are emptied once the
    // new code is accepted.
    MainTable->FieldByName(QStringLiteral("nome"))->Clear();
    MainTable->FieldByName(QStringLiteral("home_page"))->Clear();
}

// Stores the bank so that child rows can refer to it. From Insert it saves, returns to edit,
// reopens the lists and locks the code; from Edit it saves and returns to edit; from Browse there
// is nothing to save and it just starts an edit.
void TF_Banco_Detalhe::GravaBancoAntes()
{
    // The state has to be read before Grava, because the save ends the insert and the test further
    // down would no longer recognise a new bank.
    const bool novo = MainTable->State() == TDataSetState::Insert;
    if (novo || MainTable->State() == TDataSetState::Edit)
        Grava();
    MainTable->Edit();
    if (novo) {
        // The lists were opened before the new bank had its final code, so they are opened again
        // for it, and the code field is now locked like that of other stored banks.
        AbreSubConsultas();
        LiberaEdicaoBanco();
    }
}

void TF_Banco_Detalhe::ChequeClick(QObject* Sender)
{
    TForm* dialogo = nullptr;
    if (Sender == B_Valor)
        dialogo = CreateForm<TF_Detalhe_Banco_Cheque_Valores>(this);
    else if (Sender == B_Extenso)
        dialogo = CreateForm<TF_Detalhe_Banco_Cheque_Extenso>(this);
    else if (Sender == B_Extenso2)
        dialogo = CreateForm<TF_Detalhe_Banco_Cheque_Extenso2>(this);
    else if (Sender == B_Nominal)
        dialogo = CreateForm<TF_Detalhe_Banco_Cheque_Nominal>(this);
    else if (Sender == B_Data)
        dialogo = CreateForm<TF_Detalhe_Banco_Cheque_Data>(this);
    else if (Sender == B_Ano)
        dialogo = CreateForm<TF_Detalhe_Banco_Cheque_Ano>(this);
    else if (Sender == B_Vencimento)
        dialogo = CreateForm<TF_Detalhe_Banco_Cheque_Vencimento>(this);
    // A Sender that is none of the seven buttons opens nothing.
    if (!dialogo)
        return;
    // Frees the dialog when the method is left, also when ShowModal ends with an exception; a
    // plain Free after the call would be skipped then.
    struct Libera {
        TForm* f;
        ~Libera() { f->Free(); }
    } libera{dialogo};
    dialogo->ShowModal();
}

void TF_Banco_Detalhe::TipoCodBarClick(QObject* Sender)
{
    auto* botao = dynamic_cast<TSpeedButton*>(Sender);
    GravaBancoAntes();
    if (!botao || !botao->Enabled() || !botao->Visible())
        return;
    // Adding works on an empty list; changing needs a current row, so with no layouts it does
    // nothing. A Sender other than the add button is handled as a change.
    if (botao == bt_AdicionaTpCodBar)
        F_TipoCodBar_->NovoRegistro(Q_TipoCodBar);
    else if (!Q_TipoCodBar->IsEmpty())
        F_TipoCodBar_->AlteraRegistro(Q_TipoCodBar);
}

void TF_Banco_Detalhe::ExcluiTipoCodBarClick(QObject*)
{
    if (!bt_ExcluirTpCodBar->Enabled() || !bt_ExcluirTpCodBar->Visible())
        return;
    if (!Q_TipoCodBar->Active() || Q_TipoCodBar->IsEmpty()) {
        Application_MessageBox(QStringLiteral("Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!"),
                               QStringLiteral(".:: Advertência ::."), MB_OK | MB_ICONWARNING);
        return;
    }
    const Variant id = Q_TipoCodBar->FieldByName(QStringLiteral("id_tipo_codbar"))->Value();
    // Counts the fields that hang on the layout, because DeleteSQL removes them with it. With 0
    // fields no question is asked here; with 3, for instance, the user must answer Yes before the
    // layout's own deletion starts.
    const Variant campos = BuscaValor("zorva_fin.config_boleto", "count(*)", QStringLiteral("id_tipo_codbar"), "", id);
    if (VarToInt(campos) > 0 &&
        Application_MessageBox(QStringLiteral("Existem registros de campos para esse tipo de CodBar.\rDeseja excluir eles "
                                              "para poder continuar?"),
                               QStringLiteral(".:: Confirmação ::."), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The fields are deleted with the layout, once its own confirmation is Yes.
    F_TipoCodBar_->ExcluiRegistro(Q_TipoCodBar);
    // Puts the bank in edit if it was only being viewed, and leaves a running insert or edit as it
    // is, since starting an edit there is not needed.
    if (MainTable->State() == TDataSetState::Browse)
        MainTable->Edit();
}

void TF_Banco_Detalhe::CopiaTipoCodBarClick(QObject*)
{
    if (!b_copiaTpCodBar->Enabled() || !b_copiaTpCodBar->Visible())
        return;
    if (!Q_TipoCodBar->Active() || Q_TipoCodBar->IsEmpty()) {
        Application_MessageBox(QStringLiteral("Não foi encontrado nenhum \"Tipo de CodBar\" para ser copiado!"),
                               QStringLiteral(".:: Advertência ::."), MB_OK | MB_ICONWARNING);
        return;
    }
    // Remembered before the list is closed and reopened further down, which loses the current row;
    // Locate uses it to return to the layout that was copied from.
    const Variant id = Q_TipoCodBar->FieldByName(QStringLiteral("id_tipo_codbar"))->Value();
    auto* f = CreateForm<TF_Copia_Config_Boleto>(this);
    {
        // The inner block ends the dialog's life before the list is reopened. The source bank and
        // layout must be set before ShowModal, since the dialog works from them.
        struct Libera {
            TForm* f;
            ~Libera() { f->Free(); }
        } libera{f};
        f->codigoBancoOrigem = MainTable->FieldByName(QStringLiteral("codigo_banco"))->AsFloat();
        f->idTipoCodBarOrigem = Q_TipoCodBar->FieldByName(QStringLiteral("id_tipo_codbar"))->AsFloat();
        f->MostraOrigem(MainTable->FieldByName(QStringLiteral("codigo_banco"))->AsString() + QStringLiteral(" - ") +
                            MainTable->FieldByName(QStringLiteral("nome"))->AsString(),
                        Q_TipoCodBar->FieldByName(QStringLiteral("id_tipo_codbar"))->AsString() + QStringLiteral(" - ") +
                            Q_TipoCodBar->FieldByName(QStringLiteral("descricao"))->AsString());
        f->ShowModal();
    }
    // The copy may have added layouts to this bank as well, and an open query does not show rows
    // written by others, so it is read again.
    Q_TipoCodBar->Close();
    Q_TipoCodBar->Open();
    Q_TipoCodBar->Locate(QStringLiteral("id_tipo_codbar"), id);
}

void TF_Banco_Detalhe::HistConcBancoClick(QObject* Sender)
{
    // Runs before the buttons are told apart, so a new bank is stored and the list reopened for it
    // before F_Extrato starts a row. The empty test comes after the add branch because only change
    // and delete need a current row.
    GravaBancoAntes();
    if (Sender == b_adiciona)
        F_Extrato->NovoRegistro(Q_HistConcBanco);
    else if (Q_HistConcBanco->IsEmpty())
        return;
    else if (Sender == b_modifica)
        F_Extrato->AlteraRegistro(Q_HistConcBanco);
    else if (Sender == b_exclui)
        F_Extrato->ExcluiRegistro(Q_HistConcBanco);
}

// Links a chosen product to the bank. The code is read after the save, and the search leaves out
// products already linked, so the same product cannot be picked twice for one bank. A cancelled
// search returns null and nothing is inserted.
void TF_Banco_Detalhe::AdicionaProdutoClick(QObject*)
{
    GravaBancoAntes();
    const Variant codigo = MainTable->FieldByName(QStringLiteral("codigo_banco"))->Value();
    const Variant produto = PesquisaGlobal5()->Open(
        "select p.id_produto_financeiro as \"Código\", p.descricao as \"Descrição\""
        "  from zorva_fin.produto_financeiro p"
        " where not exists (select 1 from zorva_fin.banco_produto_financeiro bp"
        "                    where bp.id_produto_financeiro = p.id_produto_financeiro and bp.codigo_banco = :codigo_banco)"
        " /*PRG #3467*/",
        1, 2, 3, pgWordSearch, QString(), {{QStringLiteral("codigo_banco"), codigo}});
    if (VarIsNull(produto))
        return;
    Q_ProdutoFinanceiro->Insert();
    try {
        Q_ProdutoFinanceiro->FieldByName(QStringLiteral("id_banco_produto_financeiro"))
            ->SetAsInteger(qint64(ProximoSequencial(QStringLiteral("zorva_fin.sq_banco_produto_financeiro"))));
        Q_ProdutoFinanceiro->FieldByName(QStringLiteral("codigo_banco"))->SetValue(codigo);
        Q_ProdutoFinanceiro->FieldByName(QStringLiteral("id_produto_financeiro"))->SetValue(produto);
        // The description comes from a join and is not part of InsertSQL. It is filled in here so
        // that the grid can show it without the query being opened again.
        Q_ProdutoFinanceiro->FieldByName(QStringLiteral("descricao"))
            ->SetValue(BuscaValor("zorva_fin.produto_financeiro", "descricao", QStringLiteral("id_produto_financeiro"), "", produto));
        Q_ProdutoFinanceiro->Post();
    } catch (...) {
        // An error while the fields are being filled leaves the row in Insert, and it has to be
        // cancelled. An error from aplicaProdutos comes after the Post has ended the insert, and
        // there the cached row was already dropped, so nothing is left to cancel.
        if (Q_ProdutoFinanceiro->State() == TDataSetState::Insert)
            Q_ProdutoFinanceiro->Cancel();
        throw;
    }
}

void TF_Banco_Detalhe::ExcluiProdutoClick(QObject*)
{
    if (MainTable->State() == TDataSetState::Browse)
        MainTable->Edit();
    if (Q_ProdutoFinanceiro->IsEmpty())
        return;
    // Delete fires AfterDelete, which writes the removal to the database at once. Cancelling the
    // bank's edit afterwards does not bring the link back, so this question is the last chance to
    // stop.
    if (MessageDlg(QStringLiteral("Deseja excluir o registro ?"), TMsgDlgType::Confirmation, mbYesNo) == mrYes)
        Q_ProdutoFinanceiro->Delete();
}

void TF_Banco_Detalhe::aplicaProdutos()
{
    // Products are kept at once, whatever becomes of the bank's own changes.
    TLocalTransaction unidade(*Q_ProdutoFinanceiro->Database());
    try {
        // The order must hold: the changes are sent, the transaction is committed, and only then
        // does CommitUpdates drop the cache. Clearing the cache earlier would lose the pending
        // change if the commit failed.
        Q_ProdutoFinanceiro->ApplyUpdates();
        unidade.Commit();
        Q_ProdutoFinanceiro->CommitUpdates();
    } catch (...) {
        // Drops the rejected change so that the grid does not show a link the database refused and
        // the next product action does not send it again. The error goes on to the caller.
        Q_ProdutoFinanceiro->CancelUpdates();
        throw;
    }
}

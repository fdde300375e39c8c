// The bar-code sections of the payment-method editor's bank tabs: the boleto
// capture (its check, its cut into the row by the supplier bank's layout, the
// field grid), the bill sections and the serial reader's lamps and packets.
// Every rule decides first (codbar/) and the row takes all of it, or nothing:
// a code refused leaves the row as it was when the edit was entered.
#include "framework/AbreConsulta.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ControlesCadastro.h"
#include "payment_methods/codbar/CapturaBoleto.h"
#include "payment_methods/codbar/CodBarFEBRABAN.h"
#include "payment_methods/codbar/ConsultasCodBar.h"
#include "payment_methods/codbar/LeitorCodBar.h"
#include "payment_methods/codbar/SecoesCodBar.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/app/Application.h"
#include "platform/serial/ComLed.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"

#include <QScopedValueRollback>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Trims before testing, so a value of blanks counts as empty here, whereas ValorDifere compares
// the text untrimmed.
bool Vazio(const Variant& v) { return VarIsNull(v) || VarToStr(v).trimmed().isEmpty(); }

const QString& CaptionAdvertencia()
{
    static const QString c = S(".:: Advertência ::.");
    return c;
}

TDBEdit* Edit(QWidget* pai, const char* nome, TDataSource* ds, const char* coluna, int x, int y, int w)
{
    return CampoDe<TDBEdit>(pai, S(nome), ds, S(coluna), x, y, w);
}

// Makes the button with no click handler; each caller assigns OnClick on the returned pointer.
TSpeedButton* BotaoDica(QWidget* pai, const char* nome, const char* texto, const char* dica, int x, int y)
{
    auto* b = Botao(pai, S(nome), S(texto), x, y, 22, 22, nullptr);
    b->SetHint(S(dica));
    return b;
}

// The item order is a contract: the index travels on as the layout, 0 for the bar code and 1 for
// the typed line, and is compared with LayoutLinhaDigitavel. Both callers assign the group's
// OnClick after this call, so choosing index 0 here does not run the handlers they attach.
void LayoutCodBar(TRadioGroup* g)
{
    g->SetCaption(S(" Tipo Lay-Out "));
    g->SetItems({S("Código de Barra"), S("Linha Digitável")});
    g->SetColumns(1);
    g->SetItemIndex(0);
}

// The edit each reader lamp sits under.
struct LampadaDaSecao {
    const char* lampada;
    const char* edit;
};
// Paired by position with LampadasLeitor(): montaLampadas takes the edit at the same index and
// asserts that the lamp names agree. A lamp inserted or moved there needs the same change here,
// and that list may not grow longer than this table.
const LampadaDaSecao lampadasDasSecoes[] = {
    {"ComLed1", "ed_Codigo_Barra"},
    {"ComLed2", "edtCodBarHSBC"},
    {"ComLed3", "edtCodBarBB"},
    {"ComLed4", "edtCodBarReal"},
    {"ComLed5", "edtCodBarUnb"},
    {"ComLed6", "edtCodBarCtb"},
    {"ComLed7", "edtCodBarItau"},
    {"ComLed8", "edtCodBarSantander"},
    {"ComLed9", "edtCodBarBradesco"},
    {"ComLed10", "edtCodBarraBradescoCtaTriComCodigoBarra"},
    {"ComLed11", "edtCodBarraSantanderCtaTriComCodigoBarra"},
    {"ComLed12", "edtSofisaCodBarraTT"},
    {"ComLed13", "edtBanrisulCodBarraTT"},
    {"ComLed14", "edtSafraCodBarraTT"},
    {"ComLedSicoob", "EdtCodBarraSicoob"},
    {"ComLedCtoSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra"},
};

// The focus back where the user must correct; a page not on screen takes none.
void Foca(TControl* c)
{
    // Null is accepted, so callers can pass the result of a lookup by name without testing it
    // first.
    if (c && c->CanFocus())
        c->SetFocus();
}

void Mostra(const QString& mensagem, bool advertencia)
{
    if (advertencia)
        Application_MessageBox(mensagem, CaptionAdvertencia(), MB_OK | MB_ICONWARNING);
    else
        MessageDlg(mensagem, TMsgDlgType::Error, mbOK);
}

}  // namespace

// ---------------------------------------------------------------- building

void TF_Titulo_Pagar_Detalhe_Modalidade::montaCaptura()
{
    // The sections are built first because the loops below and montaLampadas look up by name edits
    // that these calls may create.
    for (const SecaoBoleto& s : SecoesBoleto())
        montaSecaoBoleto(s);
    for (const SecaoConta& s : SecoesConta())
        montaSecaoConta(s);
    // Each exit keeps the page's index, which SaidaBancoTitulo uses to find the page again; a page
    // whose bank edit is not on the form gets no handler.
    for (int i = 0; i < int(PaginasBancoTitulo().size()); ++i) {
        const PaginaBancoTitulo& p = PaginasBancoTitulo()[size_t(i)];
        if (auto* e = Controle<TDBEdit>(S(p.editBanco)))
            e->OnExit = [this, i](QObject*) { SaidaBancoTitulo(i); };
    }
    // The screen rules run the supplier-bank exits of the PAG-FOR and HSBC pages as steps.
    if (!edBancoExit)
        edBancoExit = [this] { SaidaBancoTitulo(0); };
    // The numbers 0 and 1 are positions in PaginasBancoTitulo(), so reordering that list would
    // send these hooks to other pages. A hook that is already set is kept.
    if (!DBEdit13Exit)
        DBEdit13Exit = [this] { SaidaBancoTitulo(1); };
    // ... and those of the view-driven banks' title pages.
    for (auto [gancho, edit] : {std::pair{&edtBanrisulBancoFornecedorTTExit, "edtBanrisulBancoFornecedorTT"},
                                {&edtSafraBancoFornecedorTTExit, "edtSafraBancoFornecedorTT"},
                                {&edtSofisaBancoFornecedorTTExit, "edtSofisaBancoFornecedorTT"},
                                {&DBEdtCodBancoFornSicoobExit, "DBEdtCodBancoFornSicoob"}})
        for (int i = 0; i < int(PaginasBancoTitulo().size()); ++i)
            if (QLatin1String(PaginasBancoTitulo()[size_t(i)].editBanco) == QLatin1String(edit))
                *gancho = [this, i] { SaidaBancoTitulo(i); };
    ckb_Banrisul_tipo_chave_pixClick = [this] { TipoChaveBanrisulClick(); };
    MontaGridCamposBoleto = [this] { MontaGridBoleto(); };
    SetaValorCampoBoleto = [this](bool Todos) { SetaValorGridBoleto(Todos); };

    // The grid keeps its rows in memory: none is added by hand, and each move
    // between rows writes the value left into the row.
    Q_Grid->BeforeInsert = [](TDataSet*) { Abort(); };
    Q_Grid->BeforeScroll = [this](TDataSet*) { SetaValorGridBoleto(false); };
    Q_Grid->AfterScroll = [this](TDataSet*) { SetaValorGridBoleto(false); };

    Leitor = new TLeitorCodBar(this);
    // Through these callbacks the reader asks whether a code can be taken now (form visible and
    // row in edit or insert), reads a column of the row, learns the PAG-FOR layout and puts text
    // into an edit. They are called later, so they give the state of that moment, not of building.
    Leitor->DefineEditor({[this] { return Visible() && linhaEmEdicao(); },
                          [this](const QString& c) { return MainTable->FieldByName(c)->Value(); },
                          [this] { return leiaute_pagfor; },
                          [this](const QString& nome, const QString& texto) {
                              // A name that matches no edit on the form is ignored.
                              if (auto* e = Controle<TCustomEdit>(nome))
                                  e->SetText(texto);
                          }});
    // Each showing: the bill sections start on the bar-code layout the showing
    // chose, and the reader is opened again with the workstation's settings.
    ConfiguraLeitorCodBar = [this] {
        AlternaLayoutContas(S("B"));
        Leitor->ConfiguraLeitorCodBar();
    };
    B_Leitor->SetHint(S("Possibilita configurar o Dispositivo Óptico (Leitor CodBar)"));
    B_Leitor->OnClick = [this](QObject*) { Leitor->B_LeitorClick(); };
    montaLampadas();
    montaPix();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::montaSecaoBoleto(const SecaoBoleto& Secao)
{
    // The capture edit and the layout group must already be on the form. The box and the page are
    // then reached as parent and grandparent of the edit, so changing that nesting would move the
    // panel built below.
    auto* captura = Controle<TEdit>(S(Secao.editCaptura));
    auto* grupo = Controle<TRadioGroup>(S(Secao.grupoLayout));
    Q_ASSERT(captura && grupo);
    QWidget* caixa = captura->parentWidget();
    QWidget* pagina = caixa->parentWidget();
    LayoutCodBar(grupo);
    // The box's unnamed label takes the section's name for it, so that the layout group's click
    // can find it and switch its caption between the two layouts.
    for (TLabel* l : ControlesDe<TLabel>(caixa))
        if (l->Name().isEmpty()) {
            l->SetName(S(Secao.rotuloCodigo));
            l->SetCaption(S("Código de Barra"));
        }
    captura->SetMaxLength(TamanhoMaximoCapturaCodBar);
    captura->SetBounds(176, 28, 480, 22);
    auto* limpa = BotaoDica(caixa, Secao.botaoLimpa, "X", "Limpar o código capturado", 660, 28);
    // Clears the typed text only; the row keeps what an earlier capture wrote, unlike the clear
    // buttons of the bill sections.
    limpa->OnClick = [captura](QObject*) {
        captura->SetText(QString());
        Foca(captura);
    };

    // The handlers keep this address, so the list behind SecoesBoleto() must outlive the form and
    // must not be rebuilt or moved.
    const SecaoBoleto* s = &Secao;
    captura->OnKeyDown = [this, s](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
            return;
        // Enter is consumed even when the section turns out not to be the row's own.
        Key = 0;
        // The comparison is by address, so it holds only while SecaoBoletoDe returns entries of
        // the same list that SecoesBoleto() gives.
        if (SecaoBoletoAtual() == s)
            SetarCodBarraBoleto();
    };
    captura->OnExit = [this, s](QObject*) { SaidaCapturaBoleto(*s); };
    grupo->OnClick = [this, s, grupo](QObject*) {
        if (auto* l = Controle<TLabel>(S(s->rotuloCodigo)))
            l->SetCaption(grupo->Items().value(grupo->ItemIndex()));
        // The field list depends on the layout, so both branches lead to a new grid. For bank 237
        // outside CNAB240 with a supplier bank filled in, the bank exit of page 0 runs instead: it
        // applies the type rule again and reaches the grid through SaidaTipoCodBar.
        if (s->banco == 237 && !s->cnab240 && MainTable && MainTable->Active() &&
            !MainTable->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->IsNull())
            SaidaBancoTitulo(0);
        else
            MontaGridBoleto();
    };

    // Below the capture: the supplier's bank, the bar-code type and the field grid.
    auto* baixo = new TPanel(pagina, QString());
    baixo->SetBevelOuter(TBevelCut::bvNone);
    baixo->SetAlign(TAlign::alBottom);
    baixo->SetHeight(178);
    Rotulo(baixo, QString(), S("Banco do Fornecedor"), 6, 2, 200);
    // Created only where the form does not bring its own edit; montaCaptura attaches the exit
    // later, when all sections exist.
    if (!Controle<TDBEdit>(S(Secao.editBancoFornecedor)))
        Edit(baixo, Secao.editBancoFornecedor, DS_Modalidade, "CODIGO_BANCO_FORNECEDOR", 6, 18, 50);
    // The page belonging to this section is the one that names the same type edit. Its label
    // starts blank and SaidaBancoTitulo fills in the bank's name.
    for (const PaginaBancoTitulo& p : PaginasBancoTitulo())
        if (qstrcmp(p.editTipoCodBar, Secao.editTipo) == 0)
            Rotulo(baixo, S(p.rotuloBanco), QString(), 62, 22, 230);
    Rotulo(baixo, QString(), S("Tipo de Código de Barras"), 300, 2, 200);
    auto* tipo = Edit(baixo, Secao.editTipo, DS_Modalidade, "ID_TIPO_CODBAR", 300, 18, 60);
    auto* pesquisa = BotaoDica(baixo, Secao.botaoPesquisaTipo, "...", "Pesquisa Banco", 362, 18);
    Rotulo(baixo, S(Secao.rotuloTipo), QString(), 388, 22, 280);
    tipo->OnExit = [this, s](QObject*) { SaidaTipoCodBar(*s); };
    // F3 acts as a click on the search button, except in the section of bank 756 or while the
    // button is disabled; the key then passes on unchanged.
    tipo->OnKeyDown = [s, pesquisa](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3 && s->banco != 756 && pesquisa->Enabled()) {
            Key = 0;
            pesquisa->Click();
        }
    };
    pesquisa->OnClick = [this, s](QObject*) { PesquisaTipoCodBar(*s); };
    auto* grade = new TDBGrid(baixo, QString());
    grade->SetDataSource(DS_Grid);
    // The grid rows also carry NOME_CAMPO, which has no column here; SetaValorGridBoleto needs it
    // to know which column of the row an edited value belongs to.
    grade->AddColumn(S("DESCRICAO_CAMPO"), S("Campo"), 320)->SetReadOnly(true);
    grade->AddColumn(S("VALOR_CAMPO"), S("Valor"), 380);
    grade->SetBounds(6, 46, 740, 128);
}

// Builds the whole section on its tab, where montaSecaoBoleto starts from controls already there.
// The handlers keep the address of Secao, so the list behind SecoesConta() must outlive the form
// too.
void TF_Titulo_Pagar_Detalhe_Modalidade::montaSecaoConta(const SecaoConta& Secao)
{
    auto* aba = Controle<TTabSheet>(S(Secao.aba));
    Q_ASSERT(aba);
    auto* p = new TPanel(aba, QString());
    p->SetBevelOuter(TBevelCut::bvNone);
    p->SetAlign(TAlign::alClient);
    auto* grupo = new TRadioGroup(p, S(Secao.grupoLayout));
    LayoutCodBar(grupo);
    grupo->SetBounds(6, 4, 160, 62);
    // Index 1 becomes "L" and any other index "B". AlternaLayoutContas then acts on the section of
    // the row's bank, which it finds itself.
    grupo->OnClick = [this, grupo](QObject*) { AlternaLayoutContas(grupo->ItemIndex() == 1 ? S("L") : S("B")); };

    const SecaoConta* s = &Secao;
    Rotulo(p, QString(), S("Código de Barra"), 176, 4, 300);
    auto* codigo = Edit(p, Secao.editCodigoBarras, DS_Modalidade, "CODIGO_BARRA_BOLETO", 176, 20, 420);
    // Entering stores the row's value, which desfazEdit needs if the code is refused on leaving.
    codigo->OnEnter = [this, codigo](QObject*) { lembraAoEntrar(codigo); };
    codigo->OnExit = [this, s](QObject*) { SaidaCodBarConta(*s); };
    auto* limpaCodigo = BotaoDica(p, Secao.botaoLimpaCodigo, "X", "Limpar o código de barras", 600, 20);
    limpaCodigo->OnClick = [this, codigo](QObject*) {
        codigo->SetText(QString());
        Foca(codigo);
        // The write goes through gravaNaLinha, which drops it when the row is not in edit or
        // insert.
        gravaNaLinha({{S("CODIGO_BARRA_BOLETO"), Null()}});
    };

    Rotulo(p, QString(), S("Linha Digitável"), 176, 48, 300);
    std::vector<TDBEdit*> blocos;
    for (int i = 0; i < 4; ++i) {
        // For i = 0 to 3 this gives LINHA_DIGITAVEL_BLOCO1 to LINHA_DIGITAVEL_BLOCO4, with the
        // edits at x = 176, 280, 384 and 488, a gap of 4 after each width of 100.
        const QByteArray coluna = "LINHA_DIGITAVEL_BLOCO" + QByteArray::number(i + 1);
        auto* b = Edit(p, Secao.editBlocos[i], DS_Modalidade, coluna.constData(), 176 + i * 104, 64, 100);
        // Four blocks of 12 give at most 48 characters for the whole line.
        b->SetMaxLength(12);
        b->OnEnter = [this, b](QObject*) { lembraAoEntrar(b); };
        b->OnExit = [this, s, i](QObject*) { SaidaBlocoConta(*s, i); };
        blocos.push_back(b);
    }
    auto* limpaLinha = BotaoDica(p, Secao.botaoLimpaLinha, "X", "Limpar a linha digitável", 600, 64);
    limpaLinha->OnClick = [this, blocos](QObject*) {
        for (TDBEdit* b : blocos)
            b->SetText(QString());
        std::vector<std::pair<QString, Variant>> nulos;
        // The columns to null come from the rule's list, not from the four edits, so a change in
        // what clearing covers belongs there.
        for (const QString& c : ColunasLimpaLinhaDigitavelConta())
            nulos.emplace_back(c, Null());
        gravaNaLinha(nulos);
    };

    Rotulo(p, QString(), S("Vencimento"), 6, 122, 100);
    Edit(p, Secao.editVencimento, DS_Modalidade, "DATA_VENCIMENTO_BOLETO", 6, 138, 150);
    Rotulo(p, QString(), S("Valor"), 176, 122, 100);
    // The value starts closed to typing; AlternaLayoutContas or avisaValorConta opens it when the
    // code brings no usable value.
    Edit(p, Secao.editValor, DS_Modalidade, "VALOR", 176, 138, 120)->SetReadOnly(true);
    // The sections with no lamp still name the reader.
    if (Secao.banco == 637 || Secao.banco == 41)
        Rotulo(p, QString(), S("Leitor CodBar"), 196, 92, 200);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::montaLampadas()
{
    const auto lampadas = LampadasLeitor();
    for (size_t i = 0; i < lampadas.size(); ++i) {
        // Searched by object name through the whole form, so this has to run after the sections
        // are built.
        QWidget* edit = findChild<QWidget*>(S(lampadasDasSecoes[i].edit));
        Q_ASSERT(edit && qstrcmp(lampadas[i].lampada, lampadasDasSecoes[i].lampada) == 0);
        QWidget* pai = edit->parentWidget();
        // An edit near the top of its panel has the typed-line blocks under it, so its lamp goes
        // further down. An edit at y = 20, as montaSecaoConta places it, gets 20 + 72 = 92; one at
        // y = 28, as montaSecaoBoleto places it, gets 28 + 30 = 58.
        const int x = edit->x(), y = edit->y() + (edit->y() > 24 ? 30 : 72);
        auto* l = new TComLed(pai);
        l->setObjectName(S(lampadas[i].lampada));
        l->move(x, y + 1);
        // All lamps share the reader's one port, which is why montaCaptura creates Leitor before
        // calling this method.
        l->SetComPort(Leitor->ComPortLeitor);
        auto* r = Rotulo(pai, S(lampadas[i].rotulo), S("Leitor CodBar"), x + 20, y, 200);
        // The label is the context of the connection, so Qt drops it when the label is destroyed
        // and the lambda never touches a dead pointer.
        connect(l, &TComLed::Change, r, [r](bool aceso) { r->SetCaption(TextoLampadaLeitor(aceso)); });
    }
}

// ---------------------------------------------------------------- common

bool TF_Titulo_Pagar_Detalhe_Modalidade::linhaEmEdicao() const
{
    return MainTable && MainTable->Active() &&
           (MainTable->State() == TDataSetState::Edit || MainTable->State() == TDataSetState::Insert);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::gravaNaLinha(const std::vector<std::pair<QString, Variant>>& Gravacao)
{
    // A consultation takes no capture.
    if (!linhaEmEdicao())
        return;
    // All fields are looked up before the first value is set: a lookup that raises leaves the row
    // untouched instead of half written.
    std::vector<std::pair<TField*, Variant>> campos;
    for (const auto& [coluna, valor] : Gravacao)
        campos.emplace_back(MainTable->FieldByName(coluna), valor);
    for (const auto& [campo, valor] : campos)
        if (ValorDifere(campo->Value(), valor))
            campo->SetValue(valor);
}

// Keyed by the edit's name, so each entry replaces what an earlier one stored. An edit with no
// field stores nothing, and desfazEdit then only keeps its text.
void TF_Titulo_Pagar_Detalhe_Modalidade::lembraAoEntrar(TDBEdit* Edit)
{
    if (TField* f = Edit->Field())
        valoresAoEntrar_[Edit->Name()] = {f->FieldName(), f->Value()};
}

void TF_Titulo_Pagar_Detalhe_Modalidade::desfazEdit(TDBEdit* Edit)
{
    // Writing the column back can refresh the bound edit, so the typed text is saved first and put
    // back last. With "A" in the row and "B" refused, the row returns to "A" while the edit still
    // shows "B" for correction.
    const QString texto = Edit->Text();
    const auto antes = valoresAoEntrar_.find(Edit->Name());
    if (antes != valoresAoEntrar_.end())
        gravaNaLinha({{antes->first, antes->second}});
    Edit->SetText(texto);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormHide(QObject* Sender)
{
    // No code may reach an editor that is not on screen.
    Leitor->EditorOculto();
    TF_DetailGrid2::FormHide(Sender);
}

// ---------------------------------------------------------------- boleto sections

const SecaoBoleto* TF_Titulo_Pagar_Detalhe_Modalidade::SecaoBoletoAtual() const
{
    if (!MainTable || !MainTable->Active())
        return nullptr;
    // The result can also be null when the row's bank and PAG-FOR layout have no boleto section,
    // so callers must test it even with an active table.
    return SecaoBoletoDe(int(VarToFloat(MainTable->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->Value())), leiaute_pagfor);
}

namespace {

// Shows a capture's message (after the grid was rebuilt, when it is) and stops.
struct CapturaNaTela {
    TF_Titulo_Pagar_Detalhe_Modalidade& f;

    void aplica(const AcaoCapturaBoleto& a)
    {
        // The row is written before the grid is rebuilt, because MontaGridBoleto reads the values
        // it shows from the row.
        if (a.acao == AcaoCapturaBoleto::Grava)
            grava(a.gravacao);
        if (a.montaGrade)
            f.MontaGridBoleto();
        // This warning goes with an accepted capture: the row keeps the values and the event goes
        // on.
        if (a.acao == AcaoCapturaBoleto::Grava && !a.aviso.isEmpty())
            MessageDlg(a.aviso, TMsgDlgType::Warning, mbOK);
        // From here on only a refusal is handled: message, focus on the control the rule names,
        // then Abort, which raises and so ends the event that called.
        if (a.acao != AcaoCapturaBoleto::Mensagem)
            return;
        Mostra(a.mensagem, a.advertencia);
        if (auto* c = f.Controle<QWidget>(a.foco))
            Foca(ControlOf(c));
        Abort();
    }
    std::function<void(const GravacaoCodBar&)> grava;
};

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::SetarCodBarraBoleto()
{
    const SecaoBoleto* s = SecaoBoletoAtual();
    if (!s)
        return;
    const int layout = Controle<TRadioGroup>(S(s->grupoLayout))->ItemIndex();
    const Variant tipo = MainTable->FieldByName(S("ID_TIPO_CODBAR"))->Value();
    // The field layout depends on both the bar-code type and the chosen layout, so the same code
    // can be cut differently after either one changes.
    const auto campos = CamposLayoutCodBar(tipo, layout);
    const ColunasCodBar colunas = ColunasModalidadeCodBar();
    const CapturaBoleto c{*s,
                          layout,
                          Controle<TEdit>(S(s->editCaptura))->Text(),
                          MainTable->FieldByName(S("MODALIDADE_PAGAMENTO"))->AsString(),
                          Vazio(MainTable->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->Value()),
                          campos,
                          tipo,
                          colunas};
    // The leading :: picks the free rule function; without it the name would find this method and
    // its empty parameter list.
    CapturaNaTela{*this, [this](const GravacaoCodBar& g) { gravaNaLinha(g); }}.aplica(::SetarCodBarraBoleto(c));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaCapturaBoleto(const SecaoBoleto& Secao)
{
    if (!MainTable || !MainTable->Active())
        return;
    // Leaving works on the section the edit belongs to, passed in by the handler, while Enter
    // works on the section that matches the row's bank.
    const int layout = Controle<TRadioGroup>(S(Secao.grupoLayout))->ItemIndex();
    const Variant tipo = MainTable->FieldByName(S("ID_TIPO_CODBAR"))->Value();
    const QString texto = Controle<TEdit>(S(Secao.editCaptura))->Text();
    // The layout is read only when the leaving splits.
    const auto campos = layout == LayoutLinhaDigitavel ? CamposLayoutCodBar(tipo, layout) : std::vector<CampoLayoutCodBar>{};
    const ColunasCodBar colunas = ColunasModalidadeCodBar();
    const CapturaBoleto c{Secao,
                          layout,
                          texto,
                          MainTable->FieldByName(S("MODALIDADE_PAGAMENTO"))->AsString(),
                          Vazio(MainTable->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->Value()),
                          campos,
                          tipo,
                          colunas};
    CapturaNaTela{*this, [this](const GravacaoCodBar& g) { gravaNaLinha(g); }}.aplica(::SaidaCapturaBoleto(c));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MontaGridBoleto()
{
    const SecaoBoleto* s = SecaoBoletoAtual();
    if (!s)
        return;
    const Variant tipo = MainTable->FieldByName(S("ID_TIPO_CODBAR"))->Value();
    // With no type the grid stays as it is; with a type whose layout has no fields it is closed
    // further down.
    if (Vazio(tipo))
        return;
    const auto pares = CamposGradeCodBar(CamposLayoutCodBar(tipo, Controle<TRadioGroup>(S(s->grupoLayout))->ItemIndex()));
    // Closing and opening can fire the scroll events, which call SetaValorGridBoleto. The flag
    // makes those calls return at once, so values of the old grid are not written into the row,
    // and it is restored on every way out, exceptions included.
    const QScopedValueRollback<bool> guarda(gravandoGrade_, true);
    Q_Grid->Close();
    if (pares.empty())
        return;
    const ColunasCodBar colunas = ColunasModalidadeCodBar();
    // Every text reaches the grid as a bound value.
    QStringList linhas;
    // One tuple per field, with arg() replacing every %1 by the same number: field 0 uses :d0, :v0
    // and :n0, field 1 uses :d1, :v1 and :n1. The casts give the columns a text type that bare
    // parameters in a values list would not state.
    for (size_t i = 0; i < pares.size(); ++i)
        linhas << QStringLiteral("(cast(:d%1 as text), cast(:v%1 as text), cast(:n%1 as text))").arg(i);
    Q_Grid->SQL().SetText(S("select * from (values ") + linhas.join(S(", ")) +
                          S(") as t(DESCRICAO_CAMPO, VALOR_CAMPO, NOME_CAMPO) /*PRG #6018*/"));
    for (size_t i = 0; i < pares.size(); ++i) {
        const auto& [descricao, nome] = pares[i];
        // The row is searched by the upper-case name, while NOME_CAMPO keeps the name as the
        // layout spells it. A name the row does not have is shown as a null value.
        const QString coluna = nome.toUpper();
        const TField* f = MainTable->FindField(coluna);
        const QString valor = ValorCampoGradeCodBar(f ? f->Value() : Null(), colunas.value(coluna).tipo);
        Q_Grid->ParamByName(QStringLiteral("d%1").arg(i)).SetValue(descricao);
        Q_Grid->ParamByName(QStringLiteral("v%1").arg(i)).SetValue(valor);
        Q_Grid->ParamByName(QStringLiteral("n%1").arg(i)).SetValue(nome);
    }
    Q_Grid->Open();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorGridBoleto(bool Todos)
{
    // With nothing to write, or while the grid is being rebuilt or read, the call does nothing;
    // the scroll events rely on that.
    if (gravandoGrade_ || !linhaEmEdicao() || !Q_Grid->Active() || Q_Grid->IsEmpty())
        return;
    const QScopedValueRollback<bool> guarda(gravandoGrade_, true);
    // A cell still being typed is posted first, so that the reading below sees its text. The flag
    // is already set, so events from the post do not come back in here.
    if (Q_Grid->State() == TDataSetState::Edit)
        Q_Grid->Post();
    const Variant tipo = MainTable->FieldByName(S("ID_TIPO_CODBAR"))->Value();
    const ColunasCodBar colunas = ColunasModalidadeCodBar();
    auto umaLinha = [&] {
        const QString nome = Q_Grid->FieldByName(S("NOME_CAMPO"))->AsString().trimmed();
        if (nome.isEmpty())
            return;
        const QString texto = Q_Grid->FieldByName(S("VALOR_CAMPO"))->AsString();
        const QString coluna = nome.toUpper();
        // A value left as the grid showed it is no change: a null number shown "0" stays null.
        if (const TField* f = MainTable->FindField(coluna);
            f && colunas.contains(coluna) && texto == ValorCampoGradeCodBar(f->Value(), colunas.value(coluna).tipo))
            return;
        // Gives either a message or the converted value, which is why the variant is tested for a
        // QString first.
        const auto valor = ValorDigitadoGradeCodBar(nome, texto, tipo, colunas);
        if (const QString* erro = std::get_if<QString>(&valor)) {
            MessageDlg(*erro, TMsgDlgType::Error, mbOK);
            // Ends the scroll or the pass that called. In a pass over all rows, those already
            // written stay written, later ones are not read, and the cursor remains on the
            // offending row because SetRecNo is not reached.
            Abort();
        }
        gravaNaLinha({{coluna, std::get<Variant>(valor)}});
    };
    if (!Todos) {
        umaLinha();
        return;
    }
    // The pass moves the grid's cursor, so the user's position is kept and restored; the flag
    // silences the scroll events meanwhile.
    const int atual = Q_Grid->RecNo();
    for (Q_Grid->First(); !Q_Grid->Eof(); Q_Grid->Next())
        umaLinha();
    Q_Grid->SetRecNo(atual);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaBancoTitulo(int Pagina)
{
    if (!MainTable || !MainTable->Active())
        return;
    const PaginaBancoTitulo& p = PaginasBancoTitulo()[size_t(Pagina)];
    auto* edit = Controle<TDBEdit>(S(p.editBanco));
    const Variant banco = MainTable->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->Value();
    // The rule compares what the edit shows with the row's bank and the bank remembered from the
    // previous exit. A NovoCodBanco of 0 stands for none and is passed as null.
    const RegraBancoTitulo r =
        AplicaRegraBancoTitulo(edit ? edit->Text() : VarToStr(banco), banco, NovoCodBanco == 0 ? Null() : Variant(NovoCodBanco),
                               MainTable->FieldByName(S("ID_TIPO_CODBAR"))->Value(), TipoCodBarPadrao);
    // In a consultation the rule's result is dropped, and only the label and grid below are
    // refreshed. In edit the type is written here, before SaidaTipoCodBar reads it from the row.
    if (linhaEmEdicao()) {
        NovoCodBanco = VarToFloat(r.NovoCodBanco);
        if (r.idTipoCodBarMudou)
            gravaNaLinha({{S("ID_TIPO_CODBAR"), r.IdTipoCodBar}});
    }
    if (auto* l = Controle<TLabel>(S(p.rotuloBanco)))
        l->SetCaption(Vazio(banco) ? QString() : VarToStr(BuscaValor("ZORVA_FIN.BANCO", "NOME", S("CODIGO_BANCO"), "", banco)));
    for (const SecaoBoleto& s : SecoesBoleto())
        if (qstrcmp(s.editTipo, p.editTipoCodBar) == 0) {
            // Without a bank SaidaTipoCodBar would warn and abort, which would stop the user from
            // leaving an empty bank edit; rebuilding the grid is enough.
            if (Vazio(banco))
                MontaGridBoleto();
            else
                SaidaTipoCodBar(s);
        }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaTipoCodBar(const SecaoBoleto& Secao)
{
    if (!MainTable || !MainTable->Active())
        return;
    const Variant banco = MainTable->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->Value();
    // A type is looked up together with its bank, so the bank must be filled in first; the Abort
    // keeps the grid from being rebuilt.
    if (Vazio(banco)) {
        Application_MessageBox(S("Informe o banco do fornecedor/pagamento para continuar!"), CaptionAdvertencia(),
                               MB_OK | MB_ICONWARNING);
        Foca(Controle<TDBEdit>(S(Secao.editBancoFornecedor)));
        Abort();
    }
    if (auto* l = Controle<TLabel>(S(Secao.rotuloTipo))) {
        const Variant tipo = MainTable->FieldByName(S("ID_TIPO_CODBAR"))->Value();
        QString descricao;
        if (!Vazio(tipo)) {
            const auto q = AbreConsulta("select descricao from zorva_fin.tipo_codbar"
                                        " where id_tipo_codbar = :tipo and codigo_banco = :banco",
                                        {{S("tipo"), tipo}, {S("banco"), banco}});
            // A type that does not exist for this bank leaves the description blank and raises no
            // message.
            if (!q->IsEmpty())
                descricao = q->Field(0)->AsString();
        }
        l->SetCaption(descricao);
    }
    MontaGridBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaTipoCodBar(const SecaoBoleto& Secao)
{
    Foca(Controle<TDBEdit>(S(Secao.editTipo)));
    const Variant banco = MainTable->FieldByName(S("CODIGO_BANCO_FORNECEDOR"))->Value();
    if (Vazio(banco)) {
        // Unlike the exit of the type edit, the search shows no message here and only moves the
        // focus to the missing bank.
        Foca(Controle<TDBEdit>(S(Secao.editBancoFornecedor)));
        return;
    }
    TF_PesquisaGlobal* p = PesquisaGlobal();
    p->Query->Close();
    p->Query->DefineSQL("select descricao as \"Descrição\", id_tipo_codbar as \"Código\" from zorva_fin.tipo_codbar"
                        " where codigo_banco = :banco and upper(descricao) like :wordsearch /*PRG #6018*/");
    p->Query->ParamByName(S("banco")).SetValue(banco);
    // Counted from 1: column 1 is the description and column 2 the code, so the order of the
    // select list decides what Open() returns.
    p->ResultField = 2;
    p->WordSearch = true;
    const Variant codigo = p->Open();
    // A null means nothing was chosen, and in a consultation the choice is discarded.
    if (VarIsNull(codigo) || !linhaEmEdicao())
        return;
    gravaNaLinha({{S("ID_TIPO_CODBAR"), codigo}});
    // Called directly because writing the column does not fire the edit's OnExit; it updates the
    // description and the grid.
    SaidaTipoCodBar(Secao);
}

// ---------------------------------------------------------------- bill sections

namespace {

QDate EmissaoDoTitulo(TDataSet* Titulo, TDataSet* Linha)
{
    // The title open on the screen comes first, since its date may not be saved yet. Without it
    // the date is read from the table by the row's title number, and a null there gives an invalid
    // QDate.
    if (Titulo && Titulo->Active() && !Titulo->IsEmpty())
        if (TField* f = Titulo->FindField(QStringLiteral("DATA_EMISSAO")))
            return f->AsDateTime().date();
    const Variant v = BuscaValor("ZORVA_FIN.TITULO_PAGAR", "DATA_EMISSAO", QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), "",
                                 Linha->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value());
    return VarIsNull(v) ? QDate() : v.toDate();
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::AlternaLayoutContas(const QString& Layout)
{
    if (!MainTable || !MainTable->Active())
        return;
    const int banco = int(VarToFloat(MainTable->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->Value()));
    const SecaoConta* s = SecaoContaDe(banco);
    if (!s)
        return;
    // The result is dereferenced untested below, so each bank that SecaoContaDe knows must also be
    // known to AlternaLayoutContasTributos.
    const auto estado = AlternaLayoutContasTributos(
        banco, Layout,
        CodBarTemVencimento(MainTable->FieldByName(S("CODIGO_BARRA_BOLETO"))->AsString(), EmissaoDoTitulo(Titulo, MainTable)));
    Controle<TDBEdit>(S(s->editCodigoBarras))->SetReadOnly(estado->codigoBarrasSomenteLeitura);
    for (const char* b : s->editBlocos)
        Controle<TDBEdit>(S(b))->SetReadOnly(estado->blocosSomenteLeitura);
    Controle<TDBEdit>(S(s->editVencimento))->SetReadOnly(estado->vencimentoSomenteLeitura);
    // A reference quantity is no value: the clerk types it.
    Controle<TDBEdit>(S(s->editValor))
        ->SetReadOnly(estado->valorSomenteLeitura &&
                      !CodBarContaTrazQuantidade(MainTable->FieldByName(S("CODIGO_BARRA_BOLETO"))->AsString()));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaCodBarConta(const SecaoConta& Secao)
{
    auto* edit = Controle<TDBEdit>(S(Secao.editCodigoBarras));
    const QString texto = edit->Text();
    // An empty edit is left without any check and without writing to the row.
    if (texto.isEmpty() || !MainTable || !MainTable->Active())
        return;
    const auto codigo = DecodificaCodBarFEBRABAN(texto, EmissaoDoTitulo(Titulo, MainTable));
    if (const QString* erro = std::get_if<QString>(&codigo)) {
        // The row gets its earlier value back before the message opens; the focus and the Abort
        // then hold the user on the edit, with the typed text still in it.
        desfazEdit(edit);
        MessageDlg(*erro, TMsgDlgType::Error, mbOK);
        Foca(edit);
        Abort();
    }
    // The leading :: names the struct, since inside the class the plain name is this method.
    const ::SaidaCodBarConta saida = GravacaoCodBarConta(std::get<TCodBarFEBRABAN>(codigo), Secao.banco);
    gravaNaLinha(saida.gravacao);
    // The code is accepted, so the value from before it is forgotten; a later desfazEdit without a
    // new entry must not bring it back.
    valoresAoEntrar_.remove(edit->Name());
    Controle<TDBEdit>(S(Secao.editVencimento))->SetReadOnly(saida.vencimentoSomenteLeitura);
    // Comes last because it may move the focus to the value edit, and by then the row already
    // holds the decoded values.
    avisaValorConta(Secao, saida);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::avisaValorConta(const SecaoConta& Secao, const ::SaidaCodBarConta& Saida)
{
    if (Saida.aviso.isEmpty())
        return;
    auto* valor = Controle<TDBEdit>(S(Secao.editValor));
    // Opened before the focus moves there, so the clerk can type the value at once. No Abort
    // follows: the code itself stays accepted.
    valor->SetReadOnly(false);
    MessageDlg(Saida.aviso, TMsgDlgType::Warning, mbOK);
    Foca(valor);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaBlocoConta(const SecaoConta& Secao, int Indice)
{
    // In the bar-code layout the blocks are not the source of the code, so leaving one checks
    // nothing.
    if (Controle<TRadioGroup>(S(Secao.grupoLayout))->ItemIndex() != LayoutLinhaDigitavel)
        return;
    std::array<QString, 4> blocos;
    // All four texts go to the rule along with the index being left, since it needs the other
    // blocks to tell whether the line is complete.
    for (int i = 0; i < 4; ++i)
        blocos[size_t(i)] = Controle<TDBEdit>(S(Secao.editBlocos[i]))->Text();
    auto* edit = Controle<TDBEdit>(S(Secao.editBlocos[Indice]));
    // Does not return, because Abort raises. The code below relies on this: it has no else
    // branches, and std::get is reached only with a decoded code.
    auto recusa = [&](const QString& mensagem, bool advertencia) {
        desfazEdit(edit);
        MessageDlg(mensagem, advertencia ? TMsgDlgType::Warning : TMsgDlgType::Error, mbOK);
        Foca(edit);
        Abort();
    };
    const SaidaBloco s = SaidaBlocoLinhaDigitavel(blocos, Indice);
    if (s.acao == SaidaBloco::Mensagem)
        recusa(s.texto, s.advertencia);
    // Neither refused nor complete: the block stands and the row waits for the others.
    if (s.acao != SaidaBloco::CodigoBarras)
        return;
    // The text field of the result changes meaning with the action: a message for Mensagem, the
    // assembled bar code for CodigoBarras. From here the line follows the same decoding and
    // writing as a captured code.
    const auto codigo = DecodificaCodBarFEBRABAN(s.texto, EmissaoDoTitulo(Titulo, MainTable));
    if (const QString* erro = std::get_if<QString>(&codigo))
        recusa(*erro, false);
    const ::SaidaCodBarConta saida = GravacaoCodBarConta(std::get<TCodBarFEBRABAN>(codigo), Secao.banco);
    gravaNaLinha(saida.gravacao);
    Controle<TDBEdit>(S(Secao.editVencimento))->SetReadOnly(saida.vencimentoSomenteLeitura);
    avisaValorConta(Secao, saida);
}

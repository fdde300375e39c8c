// The 13 bank tabs of the payment-method editor: each tab's payee panels,
// page control, sub-tabs and panels, with the fields they edit. The screen
// rules find these controls by name.
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <map>

namespace {

// Builds the bank tabs once, in code, with every position computed in pixels. montaAbas walks the
// list from AbasModalidade(), makes one outer tab per bank and lets a single Montador add the
// strips, the page control, the sub-tabs and their fields. Montador binds data-aware controls to
// the one data source it was given, so controls of different banks that name the same column edit
// the same field. Its cell cursor, kept per parent widget, makes the order of calls decide the
// layout. The closing steps of montaAbas run after the loop, when the controls exist. Text
// literals pass through S, which reads them as UTF-8 so that accents survive.
QString S(const char* s) { return QString::fromUtf8(s); }

// Holds bare pointers and owns nothing: the strings must live until the call that receives the
// Campo returns. Literals do, and so do the temporary names credito passes on to conta; S copies
// the text into a QString before then.
struct Campo {
    const char* nome;
    const char* coluna;  // nullptr: a plain edit (bar-code boxes)
    const char* rotulo;
    int largura;
};

// Places children of a sub-tab in two columns of cells, top to bottom.
class Montador {
public:
    // Keeps the data source without owning it; it must be valid before the first bound control is
    // made, because each one receives it at creation.
    explicit Montador(TDataSource* ds) : ds_(ds) {}

    // Serves literals and forwards to the QString version below, which montaAbas calls directly
    // for the outer tabs, since their names and captions come from the bank list.
    TTabSheet* aba(TPageControl* pc, const char* nome, const char* titulo) { return aba(pc, S(nome), S(titulo)); }
    TTabSheet* aba(TPageControl* pc, const QString& nome, const QString& titulo)
    {
        auto* a = new TTabSheet(pc, nome);
        a->SetCaption(titulo);
        return a;
    }

    // Client alignment gives the page control whatever room the top strips leave, so it needs no
    // bounds of its own.
    TPageControl* paginas(QWidget* pai, const char* nome)
    {
        auto* pc = new TPageControl(pai, S(nome));
        pc->SetAlign(TAlign::alClient);
        return pc;
    }

    // A panel across the top of a tab (the payee's name and document).
    TPanel* topo(QWidget* pai, const char* nome, std::initializer_list<Campo> campos)
    {
        // Strips made here take no cell: they are aligned to the top and leave the cursor alone.
        // The height of 46 fits one row made by preenche, with a label at 2 and an edit from 18 to
        // 40.
        auto* p = new TPanel(pai, S(nome));
        p->SetBevelOuter(TBevelCut::bvNone);
        p->SetAlign(TAlign::alTop);
        p->SetHeight(46);
        preenche(p, campos);
        return p;
    }

    // With a width of 440 the name edit ends at 446, which leaves the space to its right free for
    // cabecalho when a bank has no document strip.
    TPanel* favorecido(QWidget* pai, const char* nome)
    {
        return topo(pai, nome, {{"", "RAZAO_SOCIAL_FAVORECIDO", "Favorecido", 440}});
    }

    TPanel* documento(QWidget* pai, const char* nome)
    {
        // Starts from an empty strip because its children are placed by hand. The person-type
        // group spans 6 to 162, so the document number can start at 170.
        auto* p = topo(pai, nome, {});
        // Must follow topo, which sets 46: the person-type group is 48 high and would be cut off
        // at that height.
        p->SetHeight(50);
        pessoa(p, 6, "TIPO_PESSOA_FAVORECIDO");
        rotulo(p, "CNPJ / CPF do Favorecido", 170, 4, 200);
        edit(p, "", "CNPJ_CPF_FAVORECIDO", 170, 20, 180);
        return p;
    }

    // A bank tab's payee name and document across its top, its page control
    // below; without a panel of its own the document sits beside the name.
    TPageControl* cabecalho(QWidget* aba, const char* nome, const char* documento, const char* paginas)
    {
        // The name strip is made first in both cases and its pointer is kept, because without a
        // document strip it has to grow and take the extra controls.
        auto* p = favorecido(aba, nome);
        if (documento) {
            // The parameter hides the method of the same name, hence the explicit this; the same
            // holds for paginas below.
            this->documento(aba, documento);
        } else {
            // Raised from 46 to 50 for the 48-high group. The positions continue the row: the name
            // ends at 446, the group runs from 456 to 612 and the document from 620 to 800.
            // Widening the name in favorecido means moving these too.
            p->SetHeight(50);
            pessoa(p, 456, "TIPO_PESSOA_FAVORECIDO");
            rotulo(p, "CNPJ / CPF do Favorecido", 620, 4, 200);
            edit(p, "", "CNPJ_CPF_FAVORECIDO", 620, 20, 180);
        }
        return this->paginas(aba, paginas);
    }

    // The credit sub-tab: the payee's bank and account, edits named by the bank's suffix.
    TTabSheet* credito(TPageControl* pc, const char* nome, const char* banco, const char* pesquisa, const char* sufixo)
    {
        auto* a = aba(pc, nome, "Crédito em Conta Corrente");
        // Joins prefix and suffix, so "dbeAgForn" with "BB" gives dbeAgFornBB. Since controls are
        // found by name, the suffix passed by a tab is part of the contract with the rules.
        auto n = [&](const char* prefixo) { return (S(prefixo) + S(sufixo)).toUtf8(); };
        // The byte arrays behind these pointers are temporaries that live until the end of this
        // statement. That is long enough, as conta turns the names into QStrings before it
        // returns; do not keep the pointers beyond the call.
        conta(a, banco, pesquisa, n("dbeAgForn").constData(), n("dbeDigAgForn").constData(), n("dbeCcForn").constData(),
              n("dbeDigCcForn").constData());
        return a;
    }

    TDBCheckBox* pagamentoFgts(QWidget* pai, const char* nome)
    {
        auto* c = new TDBCheckBox(pai, S(nome));
        c->SetCaption(S("Pagamento de FGTS"));
        c->SetDataSource(ds_);
        c->SetDataField(S("PAGAMENTO_FGTS"));
        c->SetValueChecked(S("1"));
        c->SetValueUnchecked(S("0"));
        // Fixed bounds instead of a cell. On the tabs that use it, the bar-code panel fills y 4 to
        // 92 and the service group takes the left cell at y 96, so the box lands in the free right
        // half. The cursor does not know about it: a one-column panel added afterwards would be
        // given 440, 96 and cover it.
        c->SetBounds(440, 100, 200, 22);
        return c;
    }

    // A panel in the next cell of the sub-tab.
    TPanel* painel(QWidget* pai, const char* nome, std::initializer_list<Campo> campos, int linhas = 1, int colunas = 1)
    {
        auto* p = new TPanel(pai, S(nome));
        p->SetBevelOuter(TBevelCut::bvNone);
        poe(p, celula(pai, linhas, colunas));
        preenche(p, campos);
        return p;
    }

    // A choice of stored values in the next cell.
    TDBRadioGroup* grupo(QWidget* pai, const char* nome, const char* titulo, const char* coluna,
                         const QStringList& itens, const QStringList& valores, int linhas = 2, int colunas = 1,
                         int colunasItens = 2)
    {
        // Items and values pair by position: choosing item i stores value i, so both lists must
        // keep the same length and order. Some calls pass two empty lists and the group then
        // leaves here without choices.
        auto* g = new TDBRadioGroup(pai, S(nome));
        g->SetCaption(S(titulo));
        g->SetDataSource(ds_);
        g->SetDataField(S(coluna));
        g->SetItems(itens);
        g->SetValues(valores);
        // colunasItens splits the buttons inside the group, while colunas is the width of the
        // group in cells of the sub-tab; the two are independent.
        g->SetColumns(colunasItens);
        poe(g, celula(pai, linhas, colunas));
        return g;
    }

    // The bar-code box and its layout choice of a boleto sub-tab.
    void codigoBarras(QWidget* pai, const char* edit, const char* grupoLayout)
    {
        // Two rows by two columns give a panel of 864 by 88, so a bar-code box always starts a new
        // line of cells and takes its full width.
        auto* p = painel(pai, "", {}, 2, 2);
        auto* g = new TRadioGroup(p, S(grupoLayout));
        g->SetCaption(S("Leiaute"));
        g->SetItems({S("Código de Barras"), S("Linha Digitável")});
        g->SetColumns(1);
        // The first item, the bar code, is the starting choice. Neither this group nor the edit
        // beside it is bound to the data source, so what is chosen or typed here reaches the
        // record only through code that reads these controls.
        g->SetItemIndex(0);
        g->SetBounds(6, 2, 160, 62);
        rotulo(p, "Código de Barras / Linha Digitável", 176, 10, 300);
        auto* e = new TEdit(p, S(edit));
        e->SetBounds(176, 28, 500, 22);
    }

    // Payee's bank with its lookup and name, agency and account.
    void conta(QWidget* pai, const char* banco, const char* pesquisa, const char* ag, const char* dag, const char* cc,
               const char* dcc)
    {
        // One row across both columns. The bank part fills x 6 to 334 and the account fields start
        // at 340, so there is little slack for widening anything on the left.
        auto* p = painel(pai, "", {}, 1, 2);
        int x = 6;
        // The label's name is derived from the edit's through RotuloDoEdit, so that the pair can
        // be found together. Renaming an edit therefore renames its label as well.
        rotulo(p, "Banco", x, 2, 60)->SetName(RotuloDoEdit(S(banco)));
        edit(p, banco, "CODIGO_BANCO_FORNECEDOR", x, 18, 50);
        auto* b = new TSpeedButton(p, S(pesquisa));
        b->SetCaption(S("..."));
        b->SetHint(S("Pesquisa Banco"));
        b->SetBounds(x + 52, 18, 22, 22);
        // Displays the bank name from its own column, BANCO_CREDITO, beside the code; being a
        // DBText it cannot be typed into.
        auto* t = new TDBText(p, QString());
        t->SetDataSource(ds_);
        t->SetDataField(S("BANCO_CREDITO"));
        t->SetBounds(x + 78, 20, 250, 18);
        x = 340;
        // Each field moves x on by its width plus 10, so the edits stand at 340, 420, 470 and 600.
        // The order of this list is the order on the screen.
        for (const Campo& c : {Campo{ag, "CODIGO_AGENCIA_FORNECEDOR", "Agência", 70},
                               Campo{dag, "DIGITO_AGENCIA_FORNECEDOR", "Dígito", 40},
                               Campo{cc, "CONTA_CORRENTE_FORNECEDOR", "Conta Corrente", 120},
                               Campo{dcc, "DIGITO_CONTA_FORNECEDOR", "Dígito", 40}}) {
            rotulo(p, c.rotulo, x, 2, c.largura + 30)->SetName(RotuloDoEdit(S(c.nome)));
            edit(p, c.nome, c.coluna, x, 18, c.largura);
            x += c.largura + 10;
        }
    }

    // A panel the rules show and hide, holding one coded choice (its items
    // come from the bank's page when the tabs are bound).
    TDBRadioGroup* painelEscolha(QWidget* pai, const QString& painelNome, const QString& grupoNome, const char* titulo,
                                 const char* coluna, int linhas = 2, int colunas = 1)
    {
        // The group sits inside a panel of its own so that hiding the panel hides the whole
        // choice. Its cell is assigned now, whatever the rules later do with its visibility.
        auto* p = painel(pai, painelNome.toUtf8().constData(), {}, linhas, colunas);
        auto* g = new TDBRadioGroup(p, grupoNome);
        g->SetCaption(S(titulo));
        g->SetDataSource(ds_);
        g->SetDataField(S(coluna));
        g->SetColumns(1);
        // Read after painel has set the bounds, so the group fills the cell: 428 by 88 for the
        // default two rows and one column, 864 by 88 when two columns are asked for.
        g->SetBounds(0, 0, p->width(), p->height());
        return g;
    }

    // The contributor's type (a coded choice of the page) and identification.
    void contribuinte(QWidget* pai, const QString& grupoNome)
    {
        // Takes two cells, one row for the identification and then two rows for the type. Where
        // they fall depends on how many cells the caller has used so far.
        painel(pai, "", {{"", "ID_CONTRIBUINTE", "Identificação do Contribuinte", 200}});
        grupo(pai, grupoNome.toUtf8().constData(), "Tipo Contribuinte", "TIPO_CONTRIBUINTE", {}, {}, 2, 1, 3);
    }

    // The tax panels of a bank: prefix + the bank's suffix. The service type
    // is a coded choice of the page, except on the banks whose purposes come
    // from their views (the page has that lookup instead).
    void impostos(QWidget* pai, const QString& sufixo, bool bradescoItau, bool servicoDaVisao = false)
    {
        // Returns bytes by value; the loop below keeps them in a named variable while painel uses
        // the pointer, and the other calls use them within a single statement.
        auto nome = [&](const char* prefixo) { return (S(prefixo) + sufixo).toUtf8(); };
        struct P {
            const char* prefixo;
            Campo campo;
        };
        // Placed in this order, two to a line: the year and the instalment at y 4, gross revenue
        // and other entities at 50, state registration and active debt at 96, then FGTS alone on
        // the left at 142. Reordering the entries moves the panels but does not change their
        // names.
        const std::vector<P> paineis = {
            {"pnlDataExercicio", {"", "EXERCICIO", "Exercício/Ano Base (AAAA)", 110}},
            {"pnlParcelaTributo", {"", "NUMERO_PARCELA_NOTIFICACAO", "Número da Parcela / Notificação", 140}},
            {"pnlReceitaTributo", {"", "VALOR_RECEITA_BRUTA_ACUMULADA", "Receita Bruta Acumulada", 140}},
            {"pnlValorOutrasEntidades", {"", "VALOR_OUTRAS_ENTIDADES", "Valor Outras Entidades", 140}},
            {"pnlIeTributo", {"", "INSCRICAO_ESTADUAL", "Inscrição Estadual / Cód. Município / N° Declaração", 200}},
            {"pnlDividaAtivaTributo", {"", "CODIGO_DIVIDA_ATIVA", "Código Dívida Ativa / N° Etiqueta", 200}},
            {"pnlFGTS", {"", "ID_FGTS", "Identificador FGTS", 160}},
        };
        for (const P& p : paineis) {
            const QByteArray n = nome(p.prefixo);
            auto* painelCriado = painel(pai, n.constData(), {p.campo});
            // Only the year panel's label gets a name, since rotulo creates labels without one.
            // The panel holds a single field and so a single label; a second field here would give
            // two labels the same name.
            if (qstrcmp(p.prefixo, "pnlDataExercicio") == 0)
                for (auto* l : TF_Titulo_Pagar_Detalhe_Modalidade::ControlesDe<TLabel>(painelCriado))
                    l->SetName(S("lblExercicio") + sufixo);
        }
        // Skipping this choice also changes the layout after it. With it, the service type stands
        // right of FGTS at 440, 142 and the revenue code moves to y 234; without it, the revenue
        // code takes that right-hand cell.
        if (!servicoDaVisao)
            painelEscolha(pai, S("pnlTipoServicoTributo") + sufixo, S("rgTipoServicoTributo") + sufixo,
                          "Tipo do Serviço", "FINALIDADE_DOC");
        painel(pai, "", {{"", "CODIGO_RECEITA_TRIBUTO", "Código da Receita", 90}});
        contribuinte(pai, S("rgTipoContribuinte") + sufixo);
        // These three panels exist just for the callers that pass true, Itaú and Bradesco CNAB
        // 240. Unibanco and Santander add a reference-number panel of their own after this method
        // returns.
        if (bradescoItau) {
            painel(pai, nome("pnlHonorario").constData(), {{"", "VALOR_HONORARIO", "Valor Honorário", 140}});
            painel(pai, nome("pnlCodigoPagamento").constData(),
                   {{"", "CODIGO_PARAMETRO_PAG_INSS", "Código de Pagamento", 90}});
            painel(pai, nome("pnlNumReferencia").constData(),
                   {{"", "NUMERO_REFERENCIA_TRIBUTO", "Número de Referência", 160}});
        }
    }

    // The vehicle-tax fields, with the contributor.
    void ipva(QWidget* pai, const QString& sufixo)
    {
        painel(pai, "", {{"", "RENAVAM", "Renavam", 120}, {"", "NOVO_RENAVAM", "Novo Renavam", 120}});
        painel(pai, "", {{"", "UNIDADE_FEDERATIVA", "UF", 40}, {"", "CODIGO_MUNICIPIO", "Município", 80},
                         {"", "PLACA", "Placa", 90}});
        // The extra "Ipva" in the prefix keeps this group apart from the one impostos makes with
        // the same bank suffix; a bank with both sub-tabs would otherwise have two controls of one
        // name.
        contribuinte(pai, S("rgTipoContribuinteIpva") + sufixo);
    }

    // The PIX key type, the account type, key and QR code, and its purpose choice.
    void pix(QWidget* pai, const char* tipo, const char* conta, const char* chave, const char* qrcode,
             const char* finalidade, const QStringList& itens, const QStringList& valores)
    {
        // The key type is stored as a two-digit text, so choosing "E-mail" writes "02" to
        // TIPO_CHAVE. The codes are the same for every bank that uses this method.
        grupo(pai, tipo, "Tipo de Chave", "TIPO_CHAVE", {S("Telefone"), S("E-mail"), S("CPF/CNPJ"), S("Aleatória")},
              {S("01"), S("02"), S("03"), S("04")}, 2, 1, 2);
        // Created without items, to the right of the key type. Together they fill the first line
        // of cells, so the key panel below starts at y 96.
        grupo(pai, conta, "Tipo de Conta", "TIPO_CONTA", {}, {}, 2, 1, 1);
        auto* p = painel(pai, "", {}, 2, 2);
        rotulo(p, "Chave PIX", 6, 2, 200);
        auto* m = new TDBMemo(p, S(chave));
        m->SetDataSource(ds_);
        m->SetDataField(S("CHAVE_PIX"));
        m->SetBounds(6, 18, 400, 40);
        rotulo(p, "PIX QR-CODE", 420, 2, 200);
        // The QR code has its own column and a taller box than the key. It ends at y 82, inside
        // the 88 of the panel.
        auto* q = new TDBMemo(p, S(qrcode));
        q->SetDataSource(ds_);
        q->SetDataField(S("PIX_QRCODE"));
        q->SetBounds(420, 18, 420, 64);
        // Across the page, below the key: some banks offer a long list.
        grupo(pai, finalidade, "Tipo do Pagamento", "FINALIDADE_DOC", itens, valores, 2, 2, 2);
    }

    // A lookup combo over a view-driven bank's list.
    TDBLookupComboBox* lookup(QWidget* pai, const char* nome, const char* coluna, TDataSource* lista,
                              const char* chave, const char* texto, const char* titulo)
    {
        // Uses a top strip rather than a cell because the combo belongs to the whole bank tab,
        // above the page control, and not to one sub-tab.
        auto* p = topo(pai, "", {});
        rotulo(p, titulo, 6, 2, 300);
        auto* c = new TDBLookupComboBox(p, S(nome));
        c->SetDataSource(ds_);
        c->SetDataField(S(coluna));
        // Two data sources meet here: the list source supplies the rows offered and the part's own
        // source receives the key. Picking a row shows its listed text but stores its key field in
        // the column.
        c->SetListSource(lista);
        c->SetKeyField(S(chave));
        c->SetListField(S(texto));
        c->SetBounds(6, 18, 420, 22);
        return c;
    }

    // Coordinates are relative to the parent. The fixed height of 22, with y at 18, is what the
    // strip and cell heights count on.
    TDBEdit* edit(QWidget* pai, const char* nome, const char* coluna, int x, int y, int w)
    {
        auto* e = new TDBEdit(pai, S(nome));
        e->SetDataSource(ds_);
        e->SetDataField(S(coluna));
        e->SetBounds(x, y, w, 22);
        return e;
    }

    TLabel* rotulo(QWidget* pai, const char* texto, int x, int y, int w)
    {
        // Created without a name. Callers that need to find the label later set one on the
        // returned pointer, as conta and impostos do.
        auto* l = new TLabel(pai, QString());
        l->SetCaption(S(texto));
        l->SetBounds(x, y, w, 16);
        return l;
    }

    TDBRadioGroup* pessoa(QWidget* pai, int x, const char* coluna, const char* titulo = "Tipo Pessoa")
    {
        // Unnamed and placed at the top of its parent, 156 by 48. Itaú, which needs two of them in
        // one panel, names, moves and resizes the result.
        auto* g = new TDBRadioGroup(pai, QString());
        g->SetDataSource(ds_);
        g->SetDataField(S(coluna));
        g->SetCaption(S(titulo));
        g->SetItems({S("Física"), S("Jurídica")});
        g->SetValues({S("F"), S("J")});
        g->SetColumns(2);
        g->SetBounds(x, 0, 156, 48);
        return g;
    }

private:
    static void poe(TControl* c, const QRect& r) { c->SetBounds(r.x(), r.y(), r.width(), r.height()); }
    // Lays the fields in one row, labels at 2 and edits at 18. It does not wrap or check the
    // panel's width, so the caller must ask for enough columns.
    void preenche(TPanel* p, std::initializer_list<Campo> campos)
    {
        int x = 6;
        for (const Campo& c : campos) {
            // A label is estimated at 7 pixels a character plus 8, counted after UTF-8 decoding so
            // that an accent is not two characters. A field takes the larger of this and its own
            // width: "Reconhecimento Dívida" has 21 characters and needs 155, though its edit is
            // 60 wide.
            rotulo(p, c.rotulo, x, 2, std::max(c.largura, int(QString::fromUtf8(c.rotulo).size()) * 7 + 8));
            if (c.coluna) {
                edit(p, c.nome, c.coluna, x, 18, c.largura);
            } else {
                auto* e = new TEdit(p, S(c.nome));
                e->SetBounds(x, 18, c.largura, 22);
            }
            // Must use the same width as the label above, plus a gap of 10. In Panel14 the widths
            // 43, 50 and 155 put the four fields at x 6, 59, 119 and 284.
            x += std::max(c.largura, int(QString::fromUtf8(c.rotulo).size()) * 7 + 8) + 10;
        }
    }

    // Hands out the next free rectangle of a parent and moves its cursor on. One-column cells fill
    // left, then right; the line is as high as its taller cell. For example, a one-row cell gets
    // 4, 4, 428 by 42, a two-row cell after it gets 440, 4, 428 by 88, and the next line starts at
    // y 96.
    QRect celula(QWidget* pai, int linhas, int colunas)
    {
        const int largura = 428, altura = 46;
        // The first request for a parent creates its cursor at column 0, y 4. It must be a
        // reference: the changes below have to stay in the map for the next call.
        Cursor& c = cursor_[pai];
        // A wide cell cannot start in the right half, so a half-filled line is closed first and
        // its right cell stays empty.
        if (colunas > 1 && c.col > 0) {
            c.y += c.alturaLinha;
            c.col = 0;
            c.alturaLinha = 0;
        }
        // A wide cell also covers the gap of 8 between the columns, hence 864. The 4 taken off the
        // height is the space between lines.
        const QRect r(4 + c.col * (largura + 8), c.y, colunas > 1 ? 2 * largura + 8 : largura, linhas * altura - 4);
        // Keeps the maximum, so a short right cell cannot pull the next line up over a taller left
        // one. On Unibanco's credit tab a two-row and a three-row group share a line, which
        // advances y by 138 and not by 92.
        c.alturaLinha = std::max(c.alturaLinha, linhas * altura);
        // The line is complete after a wide cell or a right-hand one, and only then does y move;
        // after a left-hand cell the cursor just steps to the right.
        if (colunas > 1 || c.col == 1) {
            c.y += c.alturaLinha;
            c.col = 0;
            c.alturaLinha = 0;
        } else {
            c.col = 1;
        }
        return r;
    }

    // col is 0 or 1, the half to fill next; y is the top of the current line; alturaLinha is the
    // height it has reached so far and returns to 0 when the line closes.
    struct Cursor {
        int col = 0, y = 4, alturaLinha = 0;
    };
    TDataSource* ds_;
    // Keyed by the parent's address, so each sub-tab and panel counts its own cells and work on
    // one does not disturb another. It is used only while the tabs are being built.
    std::map<QWidget*, Cursor> cursor_;
};

// Builds the item and value lists from literals. Called in pairs, so an entry added to one list
// needs its partner at the same place in the other.
QStringList L(std::initializer_list<const char*> itens)
{
    QStringList l;
    for (const char* i : itens)
        l << S(i);
    return l;
}

}  // namespace

// Needs PageControl1, DS_Modalidade and DS_ModalidadePagFor to exist already. Meant for a single
// run per editor: it creates controls without looking for earlier ones, so a second run would add
// every tab and name again.
void TF_Titulo_Pagar_Detalhe_Modalidade::montaAbas()
{
    // One builder serves all banks; since its cursors go by parent, nothing has to be reset
    // between tabs.
    Montador m(DS_Modalidade);

    // The list decides the order, name and caption of the outer tabs, while the switch decides
    // their contents and stores each tab in its member of the editor.
    for (const AbaModalidade& a : AbasModalidade()) {
        TTabSheet* aba = m.aba(PageControl1, a.Aba, a.Legenda);
        // A bank added to the list of banks without its tab here fails to
        // build: this switch names every bank, and has no default.
        switch (a.Banco) {
        case BancoModalidade::BradescoPagFor: {  // Bradesco PAG-FOR
            TabBradesco = aba;
            // Strips are created from the top down: first the launch form, then the payee's name
            // and document, with the page control under them.
            auto* topo = m.topo(TabBradesco, "pnlModalidadePagFor", {});
            m.rotulo(topo, "Forma de Lançamento", 6, 2, 200);
            DBComboBox1 = new TDBComboBox(topo, S("DBComboBox1"));
            DBComboBox1->SetDataSource(DS_Modalidade);
            DBComboBox1->SetDataField(S("DESCRICAO_MODALIDADE"));
            DBComboBox1->SetBounds(6, 18, 420, 22);
            auto* pc = m.cabecalho(TabBradesco, "pnlFavorecidoPagFor", "pnlDadosFavorecidoPagFor", "PageControl2");
            auto* cc = m.aba(pc, "TabSheet_cc", "Crédito em Conta Corrente");
            m.conta(cc, "DBEdit19", "SpeedButton2", "", "", "", "");
            m.painelEscolha(cc, S("pnlTipoDocumentoPagFor"), S("rgTipoDocumentoPagFor"), "Tipo de Documento",
                            "TIPO_DOCUMENTO");
            m.grupo(cc, "rgTipoContaPagFor", "Tipo de Conta", "TIPO_CONTA", {}, {}, 1, 1, 2);
            // VALOR is edited on several sub-tabs of this bank through edits with different names.
            // They are views of one field, so an amount entered on one is the amount of the part,
            // not of that sub-tab.
            m.painel(cc, "", {{"dbeValorCC", "VALOR", "Valor", 120}});
            m.painel(cc, "pnlHoraConsultaSaldoCC", {{"", "HORA_CONSULTA_SALDO", "Hora Consulta Saldo", 80}});
            auto* doc = m.aba(pc, "TabSheet_doc", "DOC - Documento de Ordem de Crédito");
            m.conta(doc, "DBEdit26", "SpeedButton3", "", "", "", "");
            // Stores a letter and not the text: the first item writes "C" to CAMPO_LIVRE and the
            // second writes "D".
            m.grupo(doc, "rgTipoDocTed", "Tipo DOC/TED", "CAMPO_LIVRE", L({"Outra titularidade", "Mesma titularidade"}),
                    L({"C", "D"}));
            m.grupo(doc, "rgFinalidadeDOC", "Finalidade DOC", "FINALIDADE_DOC",
                    L({"01", "02", "03", "99"}),
                    L({"01", "02", "03", "99"}));
            // The TED purpose has its own column here, next to the DOC purpose in FINALIDADE_DOC,
            // so the two choices do not overwrite each other.
            m.grupo(doc, "rgFinalidadeTED", "Finalidade TED", "FINALIDADE_TED",
                    L({"01", "02", "05", "99"}),
                    L({"01", "02", "05", "99"}));
            m.painel(doc, "", {{"dbeValorDOC", "VALOR", "Valor", 120}});
            m.painel(doc, "pnlHoraConsultaSaldoDOC", {{"", "HORA_CONSULTA_SALDO", "Hora Consulta Saldo", 80}});
            auto* terceiro = m.aba(pc, "TabSheet_terceiro", "Títulos de Terceiros");
            m.conta(terceiro, "edBanco", "B_Banco_Pagfor", "", "", "", "");
            m.codigoBarras(terceiro, "ed_Codigo_Barra", "rg_Linha_Barra");
            m.painel(terceiro, "", {{"dbeValorTerceiro", "VALOR", "Valor", 120}});
            auto* cheque = m.aba(pc, "TabSheet_ChequeOp", "Cheque OP");
            m.painel(cheque, "", {{"dbeInstrucaoPagFor", "INSTRUCAO", "Instrução", 200}});
            m.painel(cheque, "", {{"dbeValorChequeOP", "VALOR", "Valor", 120}});
            auto* dda = m.aba(pc, "TabDDA", "Rastreamento de Titulos (DDA)");
            m.painel(dda, "", {{"", "CODIGO_RASTREAMENTO", "Código de Rastreamento", 200}});
            m.painel(dda, "Panel14", {{"", "MOEDA", "Moeda", 40}, {"", "DIGITO_CODIGO_BARRA", "Dígito", 40},
                                      {"", "RECONHECIMENTO_DIVIDA", "Reconhecimento Dívida", 60},
                                      {"", "CODIGO_MOTIVO_ALEGACAO", "Motivo Alegação", 60}}, 1, 2);
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::Hsbc: {  // HSBC
            TabHSBC = aba;
            auto* pc = m.cabecalho(TabHSBC, "pnlFavorecidoHSBC", "pnlDadosFavorecidoHSBC", "PageControl3");
            auto* t1 = m.aba(pc, "TabSheet1", "Crédito em Conta Corrente");
            // Names are spelled out because this bank's edits do not follow the prefixes that
            // credito puts together, as in dbeAgenciaHSBC against dbeAgForn plus a suffix.
            m.conta(t1, "DBEdit6", "SpeedButton8", "dbeAgenciaHSBC", "dbeDigAgenciaHSBC", "dbeContaHSBC",
                    "dbeDigContaHSBC");
            m.grupo(t1, "rgFinalidadeDocHSBC", "Finalidade", "FINALIDADE_DOC",
                    L({"01", "02", "05", "22"}),
                    L({"01", "02", "05", "22"}));
            auto* inss = m.painel(t1, "pnlInssHSBC", {{"DBEdit11", "CODIGO_PARAMETRO_PAG_INSS",
                                                       "Código Pagamento INSS", 80}});
            // Placed by hand inside the panel: the code's edit ends at 86, the button runs from 90
            // to 112 and the description starts at 118.
            auto* b = new TSpeedButton(inss, S("SpeedButton9"));
            b->SetCaption(S("..."));
            b->SetBounds(90, 18, 22, 22);
            auto* d = new TDBText(inss, QString());
            d->SetDataSource(DS_Modalidade);
            d->SetDataField(S("DESCRICAO_PARAMETRO_PAG_INSS"));
            d->SetBounds(118, 20, 300, 18);
            m.painel(t1, "", {{"dbeValorHSBC", "VALOR", "Valor", 120}});
            auto* t2 = m.aba(pc, "TabSheet2", "Liquidação de Títulos");
            m.conta(t2, "DBEdit13", "SpeedButton10", "", "", "", "");
            m.codigoBarras(t2, "edtCodBarHSBC", "rgTipoLayoutHSBC");
            pc->SetActivePage(t1);
            break;
        }
        case BancoModalidade::Brasil: {  // Banco do Brasil
            TabBrasil = aba;
            auto* pc = m.cabecalho(TabBrasil, "pnlFavorecidoBB", "pnlDadosFavorecidoBB", "pgFormaLancBB");
            auto* cc = m.credito(pc, "TabCreditoCCBB", "dbeCodBancoForn", "psqBancoBB1", "BB");
            // An empty panel two columns wide is made to hold the service choice, whose three
            // items are fixed here. As the account panel fills the first line, this one starts at
            // y 50.
            auto* serv = m.painel(cc, "pnlTipoServPagBB", {}, 2, 2);
            auto* g = new TDBRadioGroup(serv, S("rgTipoServicoBB"));
            g->SetCaption(S("Tipo do Serviço"));
            g->SetDataSource(DS_Modalidade);
            g->SetDataField(S("FINALIDADE_DOC"));
            g->SetItems(L({"Pagamento a fornecedores", "Pagamento de salários", "Pagamentos diversos"}));
            g->SetValues(L({"20", "30", "98"}));
            g->SetColumns(3);
            g->SetBounds(0, 0, 864, 84);
            m.grupo(cc, "rgCamaraCompensacaoBB", "Câmara de Compensação", "CODIGO_COMPENSACAO", {}, {}, 1, 1, 2);
            auto* dup = m.aba(pc, "TabDupBancariaBB", "Liquidação de Títulos");
            m.codigoBarras(dup, "edtCodBarBB", "rgTipoLayoutBB");
            // Writes the same FINALIDADE_DOC as the service group of the credit sub-tab, but with
            // fewer codes: a stored "30", payment of salaries, has no matching item here.
            m.grupo(dup, "rgTipoServicoDupBB", "Tipo do Serviço", "FINALIDADE_DOC", L({"Pagamento a fornecedores",
                    "Pagamentos diversos"}), L({"20", "98"}));
            m.pagamentoFgts(dup, "ckPagFGTSBB");
            auto* trib = m.aba(pc, "TabTributoBB", "Tributo");
            m.impostos(trib, S("BB"), false);
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::Real: {  // Banco Real
            TabReal = aba;
            auto* pc = m.cabecalho(TabReal, "pnlFavorecidoReal", "pnlDadosFavorecidoReal", "pgFormaLancReal");
            auto* cc = m.credito(pc, "TabCreditoCCReal", "dbeCodBancoFornReal", "psqBancoReal1", "Real");
            auto* dup = m.aba(pc, "TabDupBancariaReal", "Liquidação de Títulos");
            m.codigoBarras(dup, "edtCodBarReal", "rgTipoLayoutReal");
            m.grupo(dup, "rgTipoServicoDupReal", "Tipo do Serviço", "FINALIDADE_DOC", L({"Pagamento a fornecedores",
                    "Pagamentos diversos"}), L({"20", "98"}));
            m.pagamentoFgts(dup, "ckPagFGTSReal");
            auto* trib = m.aba(pc, "TabTributoReal", "Tributos e Impostos");
            m.impostos(trib, S("Real"), false);
            auto* ipva = m.aba(pc, "TabIpvaReal", "IPVA / DPVAT");
            m.ipva(ipva, S("Real"));
            // The instalment choice follows the four cells of ipva and so lands at 4, 142. Here it
            // is wrapped in a panel of its own, whereas Itaú and Bradesco CNAB 240 place the bare
            // group.
            m.painelEscolha(ipva, S("pnlParcelaIpvaReal"), S("rgParcelaIpvaReal"), "Parcela", "NUMERO_PARCELA_NOTIFICACAO");
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::Unibanco: {  // Unibanco
            TabUnibanco = aba;
            auto* pc = m.cabecalho(TabUnibanco, "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb", "pgFormaLancUnb");
            auto* cc = m.credito(pc, "TabCreditoCCUnb", "dbeCodBancoFornUnb", "psqBancoUnb1", "Unb");
            // The clearing codes differ by bank although the column is the same: TED is stored as
            // "7" here and as "018" on the Banrisul and Safra tabs. A value of CODIGO_COMPENSACAO
            // has a meaning only together with its bank.
            m.grupo(cc, "rgCamaraCompensacaoUnb", "Câmara de Compensação", "CODIGO_COMPENSACAO",
                    L({"DOC", "TED", "TED Especial"}), L({"5", "7", "8"}), 2, 1, 3);
            m.grupo(cc, "rgTipoServicoUnb", "Tipo do Serviço", "FINALIDADE_DOC",
                    L({"Salários", "Fornecedores", "Terceiros", "Serviços", "Ordem de Pagamento", "Cheque Administrativo"}),
                    L({"1", "2", "3", "4", "7", "8"}), 3, 1, 2);
            auto* dup = m.aba(pc, "TabDupBancariaUnb", "Liquidação de Títulos");
            m.codigoBarras(dup, "edtCodBarUnb", "rgTipoLayoutUnb");
            auto* trib = m.aba(pc, "TabTributoUnb", "Tributo ");
            m.impostos(trib, S("Unb"), false);
            // Added after impostos, whose last group leaves the right half of its line free; this
            // panel fills it and the reference number below starts the next line.
            auto* tipoDoc = m.painel(trib, "pnlTipoDocumentoUnb", {{"dbeTipoDocUnb", "TIPO_DOCUMENTO", "Tipo Documento", 80}});
            auto* tipo = new TSpeedButton(tipoDoc, S("psqTipoDocUnb"));
            tipo->SetCaption(S("..."));
            tipo->SetBounds(170, 18, 22, 22);
            m.painel(trib, "pnlNumReferenciaUnb", {{"dbeNumReferenciaUnb", "NUMERO_REFERENCIA_TRIBUTO",
                                                    "Número de Referência", 160}});
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::Citibank: {  // Citibank
            TabCitibank = aba;
            auto* pc = m.cabecalho(TabCitibank, "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb", "pgFormaLancCtb");
            auto* cc = m.credito(pc, "TabCreditoCCCtb", "dbeCodBancoFornCtb", "psqBancoCtb1", "Ctb");
            auto* filial = m.painel(cc, "pnlFilialCCCtb", {{"dbeFilialCitiBank", "CODIGO_FILIAL", "Filial", 50}});
            // Created without a caption beside the branch code; the text has to be set later by
            // code that finds the label by its name.
            auto* nome = new TLabel(filial, S("lblFilialCitiBank"));
            nome->SetBounds(70, 20, 300, 18);
            auto* dup = m.aba(pc, "TabDupBancariaCtb", "Liquidação de Títulos em Carteira de Cobrança");
            m.codigoBarras(dup, "edtCodBarCtb", "rgTipoLayoutCtb");
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::Itau: {  // Itaú
            TabItau = aba;
            auto* pc = m.cabecalho(TabItau, "pnlFavorecidoItau", "pnlDadosFavorecidoItau", "pgFormaLancItau");
            auto* cc = m.credito(pc, "TabCreditoCCItau", "dbeCodBancoFornItau", "psqBancoItau1", "Itau");
            // Eleven items in three columns need four rows of buttons, hence four rows of cells
            // and the full width.
            m.grupo(cc, "rgTipoServicoItau", "Tipo do Serviço", "FINALIDADE_DOC",
                    L({"10 - Dividendos", "15 - Debêntures", "20 - Fornecedores", "22 - Tributos", "30 - Salários",
                       "40 - Fundos de Investimento", "50 - Sinistros de Seguros", "60 - Despesas de Viajante",
                       "80 - Representantes Autorizados", "90 - Benefícios", "98 - Diversos"}),
                    L({"10", "15", "20", "22", "30", "40", "50", "60", "80", "90", "98"}), 4, 2, 3);
            auto* dup = m.aba(pc, "TabDupBancariaItau", "Liquidação de Títulos");
            m.codigoBarras(dup, "edtCodBarItau", "rgTipoLayoutItau");
            m.grupo(dup, "rgTipoServicoDupItau", "Tipo do Serviço", "FINALIDADE_DOC",
                    L({"Fornecedores", "Tributos", "Diversos"}), L({"20", "22", "98"}), 2, 1, 3);
            // Beside the service choice: the page's foot holds the bar-code fields.
            auto* pagador = m.painel(dup, "pnlPagadorItau", {{"", "RAZAO_SOCIAL_PAGADOR", "Pagador", 250},
                                                              {"", "CNPJ_CPF_PAGADOR", "CNPJ / CPF do Pagador", 150}},
                                     3, 1);
            m.rotulo(pagador, "Sacador", 6, 44, 200);
            m.edit(pagador, "", "RAZAO_SOCIAL_SACADOR", 6, 60, 250);
            m.rotulo(pagador, "CNPJ / CPF do Sacador", 266, 44, 155);
            // Lines up with the payer's document above: that row starts at 6, the name takes 250
            // and the gap 10, which gives 266.
            m.edit(pagador, "", "CNPJ_CPF_SACADOR", 266, 60, 150);
            const std::pair<const char*, const char*> tipos[] = {{"rgTipoPessoaPagadorItau", "TIPO_PESSOA_PAGADOR"},
                                                                 {"rgTipoPessoaSacadorItau", "TIPO_PESSOA_SACADOR"}};
            int x = 6;
            // Puts the two groups side by side at x 6 and 216, each 200 wide.
            for (const auto& [nome, coluna] : tipos) {
                auto* g = m.pessoa(pagador, x, coluna,
                                   qstrcmp(coluna, "TIPO_PESSOA_PAGADOR") == 0 ? "Tipo Pessoa Pagador" : "Tipo Pessoa Sacador");
                g->SetName(S(nome));
                // pessoa has placed the group at the top with its default size, so it is moved
                // below the drawee's edits, which end at 82, and flattened to 40 to stay inside
                // the panel's 134.
                g->move(x, 86);
                g->resize(200, 40);
                x += 210;
            }
            auto* trib = m.aba(pc, "TabTributoItau", "Tributos e Impostos");
            m.impostos(trib, S("Itau"), true);
            auto* ipva = m.aba(pc, "TabIpvaItau", "IPVA / DPVAT");
            m.ipva(ipva, S("Itau"));
            m.grupo(ipva, "rgParcelaIpvaItau", "Parcela", "NUMERO_PARCELA_NOTIFICACAO", {}, {}, 2, 1, 2);
            auto* pix = m.aba(pc, "tbPIX", "Pix");
            m.pix(pix, "cxTipoChave", "rgTipoContaPixItau", "memoChave", "memoQRCode", "cxDBRG_itau_pix",
                  L({"10 - Dividendos", "15 - Debêntures", "20 - Fornecedores", "30 - Salários"}), L({"10", "15", "20", "30"}));
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::Santander: {  // Santander
            TabSantander = aba;
            auto* obs = m.topo(TabSantander, "pnlObservacao", {});
            m.rotulo(obs, "Observação Pagamento Eletrônico", 6, 2, 300);
            auto* o = new TEdit(obs, S("edtObservacaoPagFor"));
            o->SetUpperCase(true);
            // Shown for reading only, and a plain edit: it is not tied to the data source, so its
            // text has to be put there by code.
            o->SetReadOnly(true);
            o->SetBounds(6, 18, 840, 22);
            auto* topo = m.topo(TabSantander, "", {});
            m.rotulo(topo, "Forma de Lançamento", 6, 2, 200);
            // Kept in a local variable, unlike DBComboBox1 on the PAG-FOR tab; later code reaches
            // it by its name.
            auto* combo = new TDBComboBox(topo, S("dbFormaLancamentoSantander"));
            combo->SetDataSource(DS_Modalidade);
            combo->SetDataField(S("DESCRICAO_MODALIDADE"));
            combo->SetBounds(6, 18, 420, 22);
            auto* pc = m.cabecalho(TabSantander, "pnlFavorecidoSantander", "pnlDadosFavorecidoSantander", "pgFormaLancSantander");
            auto* cc = m.credito(pc, "TabCreditoCCSantander", "dbeCodBancoFornSantander", "psqBancoSantander1", "Santander");
            // The account type and the clearing choice share the line at y 50, and the service
            // type takes a full line at 142. Each is a separate panel, so one can be hidden
            // without touching the others.
            m.painelEscolha(cc, S("pnlTipoContaSantander"), S("rgTipoContaSantander"), "Tipo de Conta", "TIPO_CONTA");
            m.painelEscolha(cc, S("pnlCamaraCompensacaoSantander"), S("rgCamaraCompensacaoSantander"),
                            "Câmara de Compensação", "CODIGO_COMPENSACAO");
            m.painelEscolha(cc, S("pnlTipoServicoSantander"), S("rgTipoServicoSantander"), "Tipo do Serviço",
                            "FINALIDADE_DOC", 2, 2);
            // The sub-tab gets no controls here, but it must exist under this name so that it can
            // be found and made active like the rest.
            m.aba(pc, "TabContasTributosComCodigoBarrasSantander", "Contas e Tributos com Código de Barras");
            auto* trib = m.aba(pc, "TabTributoSantander", "Tributos e Impostos SEM código de barras");
            m.impostos(trib, S("Santander"), false);
            m.painel(trib, "pnlNumReferenciaSantander", {{"dbeNumReferenciaSantander", "NUMERO_REFERENCIA_TRIBUTO",
                                                          "Número de Referência", 160}});
            // Carries the same caption as the sub-tab before it, so the two can be told apart only
            // by their names.
            auto* ipva = m.aba(pc, "TabIpvaSantander", "Tributos e Impostos SEM código de barras");
            m.ipva(ipva, S("Santander"));
            auto* dup = m.aba(pc, "TabDupBancariaSantander", "Liquidação de Títulos");
            m.codigoBarras(dup, "edtCodBarSantander", "rgTipoLayoutSantander");
            m.grupo(dup, "rgTipoServicoDupSantander", "Tipo do Serviço", "FINALIDADE_DOC", {}, {}, 2, 1, 2);
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::BradescoCnab240: {  // Bradesco CNAB 240
            TabBradescoCNAB240 = aba;
            auto* pc = m.cabecalho(TabBradescoCNAB240, "pnlFavorecidoBradesco", "pnlDadosFavorecidoBradesco", "pgFormaLancBradesco");
            auto* cc = m.aba(pc, "TabCreditoCCBradesco", "Crédito em Conta Corrente");
            m.conta(cc, "dbeCodBancoFornBradesco", "psqBancoBradesco", "dbAgFornBradesco", "dbDigAgFornBradesco",
                    "dbCcFornBradesco", "dbDigCcFornBradesco");
            m.grupo(cc, "rgTipoServicoBradesco", "Tipo do Serviço", "FINALIDADE_DOC",
                    L({"01", "02", "03", "04", "05", "06", "07", "08", "09"}),
                    L({"01", "02", "03", "04", "05", "06", "07", "08", "09"}), 4, 2, 5);
            m.aba(pc, "TabContasTributosComCodigoBarras", "Contas e Tributos com Código de Barras");
            auto* dup = m.aba(pc, "TabDupBancariaBradesco", "Liquidação de Títulos");
            m.codigoBarras(dup, "edtCodBarBradesco", "rgTipoLayoutBradesco");
            // FINALIDADE_DOC also backs the credit, tax and PIX choices of this bank, each with
            // its own codes. A value such as "20" fits this group, while the credit sub-tab offers
            // "01" to "09", so the column is read according to the sub-tab in use.
            m.grupo(dup, "rgTipoServicoDupBradesco", "Tipo do Serviço", "FINALIDADE_DOC",
                    L({"Fornecedores", "Tributos", "Diversos"}), L({"20", "22", "98"}), 2, 1, 3);
            auto* trib = m.aba(pc, "TabTributoBradesco", "Tributos e Impostos");
            m.impostos(trib, S("Bradesco"), true);
            auto* ipva = m.aba(pc, "TabIpvaBradeco", "IPVA / DPVAT");
            m.ipva(ipva, S("Bradesco"));
            m.grupo(ipva, "rgParcelaIpvaBradesco", "Parcela", "NUMERO_PARCELA_NOTIFICACAO", {}, {}, 2, 1, 2);
            auto* pix = m.aba(pc, "TabPix", "Pix");
            m.pix(pix, "cxDBRG_tipo_chave_pix", "rgTipoContaPixBradesco", "DBM_chave_pix", "DBM_pix_qrcode", "cxDBRG_tipo_do_pagamento",
                  L({"01 - Crédito em Conta", "02", "03"}), L({"01", "02", "03"}));
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::Sicoob: {  // Sicoob
            TbSSicoob = aba;
            // The launch form comes from the list behind DS_ModalidadePagFor instead of fixed
            // items, and the part stores its code, not its text. The strip is created before the
            // payee's so that it stays on top.
            m.lookup(TbSSicoob, "DBLkC_ModalidadeSicoob", "MODALIDADE_PAGAMENTO", DS_ModalidadePagFor,
                     "MODALIDADE_PAGAMENTO", "DESCRICAO_MODALIDADE", "Forma de Lançamento");
            auto* pc = m.cabecalho(TbSSicoob, "PnlFavorecidoSicoob", "PnlFavorecidoCPF_CNPJSicoob", "PgCSicoob");
            auto* cc = m.credito(pc, "TbSCreditoCCSicoob", "DBEdit156", "SpeedButton29", "Sicoob");
            auto* dup = m.aba(pc, "TbSDupBancariaSicoob", "Liquidação de Títulos");
            m.codigoBarras(dup, "EdtCodBarraSicoob", "RdGTipoLayoutSicoob");
            m.aba(pc, "TbSContasTributosComCodigoBarrasSicoob", "Contas e Tributos com Código de Barras");
            auto* trib = m.aba(pc, "TbSTributoSicoob", "Tributos e Impostos");
            // The last argument leaves out the service-type panel, so on this tab there is no
            // pnlTipoServicoTributo or rgTipoServicoTributo with the bank's suffix to look for.
            m.impostos(trib, S("Sicoob"), false, true);
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::Sofisa: {  // Sofisa
            tabSofisa = aba;
            m.lookup(tabSofisa, "cmbSofisaModalidade", "MODALIDADE_PAGAMENTO", DS_ModalidadePagFor,
                     "MODALIDADE_PAGAMENTO", "DESCRICAO_MODALIDADE", "Forma de Lançamento");
            // With nullptr the document goes into the name strip, so this tab has no separate
            // document panel to find by name.
            auto* pc = m.cabecalho(tabSofisa, "pnlSofisaFavorecido", nullptr, "pgcSofisa");
            auto* cc = m.credito(pc, "tabSofisaContaCorrente", "edtSofisaBancoFornecedor", "btnSofisaBancoFornecedor", "Sofisa");
            auto* tt = m.aba(pc, "tabSofisaTT", "Liquidação de Títulos");
            m.codigoBarras(tt, "edtSofisaCodBarraTT", "rgpSofisaTipoLayout");
            m.aba(pc, "tabSofisaContasTributosComCodigoBarras", "Contas e Tributos com Código de Barras");
            auto* trib = m.aba(pc, "tabSofisaTributo", "Tributos e Impostos");
            m.impostos(trib, S("Sofisa"), false, true);
            auto* pix = m.aba(pc, "tabSofisaPIX", "Pix");
            m.pix(pix, "ckb_Sofisa_tipo_chave_pix", "rgTipoContaPixSofisa", "edt_Sofisa_chave_pix", "memoQRCodeSofisa", "rgFinalidadePixSofisa",
                  L({" Crédito em Conta"}), L({"01"}));
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::Banrisul: {  // Banrisul
            tabBanrisul = aba;
            m.lookup(tabBanrisul, "cmbBanrisulModalidade", "MODALIDADE_PAGAMENTO", DS_ModalidadePagFor,
                     "MODALIDADE_PAGAMENTO", "DESCRICAO_MODALIDADE", "Forma de Lançamento");
            auto* pc = m.cabecalho(tabBanrisul, "PnlBanrisulFavorecido", nullptr, "pgcBanrisul");
            auto* cc = m.aba(pc, "tabBanrisulContaCorrente", "Crédito em Conta Corrente");
            m.conta(cc, "edtBanrisulBancoFornecedor", "btnBanrisulBancoFornecedor", "edtBanrisulAgenciaFornecedor",
                    "edtBanrisulDigitoAgenciaFornecedor", "edtBanrisulContaCorrenteFornecedor",
                    "edtBanrisulDigitoContaCorrenteFornecedor");
            // The codes are texts and their leading zeros count: "018" and "009" must be kept as
            // written to match the stored value.
            m.grupo(cc, "rgpBanrisulCamaraCompensacao", "Câmara de Compensação", "CODIGO_COMPENSACAO",
                    L({"DOC", "TED", "PIX"}), L({"700", "018", "009"}), 2, 1, 3);
            // Two rows across both columns: the key's edit ends at 306 and the key-type group,
            // placed by hand, runs from 320 to 860 within the 864 of the panel.
            auto* pix = m.painel(cc, "pnlBanrisulPix", {{"edt_Banrisul_chave_pix", "CHAVE_PIX", "Chave PIX", 300}}, 2, 2);
            auto* tipo = new TDBRadioGroup(pix, S("ckb_Banrisul_tipo_chave_pix"));
            tipo->SetDataSource(DS_Modalidade);
            tipo->SetDataField(S("TIPO_CHAVE"));
            tipo->SetItems(L({"Telefone", "E-mail", "CPF/CNPJ", "Aleatória", "Dados Bancários"}));
            // The first four codes agree with those used by pix; "05", bank details, is offered on
            // this tab only.
            tipo->SetValues(L({"01", "02", "03", "04", "05"}));
            tipo->SetCaption(S("Tipo de Chave PIX"));
            tipo->SetColumns(3);
            tipo->SetBounds(320, 0, 540, 84);
            auto* tt = m.aba(pc, "tabBanrisulTT", "Liquidação de Títulos");
            m.codigoBarras(tt, "edtBanrisulCodBarraTT", "rgpBanrisulTipoLayout");
            m.aba(pc, "tabBanrisulContasTributosComCodigoBarras", "Contas e Tributos com Código de Barras");
            auto* trib = m.aba(pc, "tabBanrisulTributo", "Tributos e Impostos");
            m.impostos(trib, S("Banrisul"), false, true);
            pc->SetActivePage(cc);
            break;
        }
        case BancoModalidade::Safra: {  // Safra
            tabSafra = aba;
            m.lookup(tabSafra, "cmbSafraModalidade", "MODALIDADE_PAGAMENTO", DS_ModalidadePagFor, "MODALIDADE_PAGAMENTO",
                     "DESCRICAO_MODALIDADE", "Forma de Lançamento");
            auto* pc = m.cabecalho(tabSafra, "PnlSafraFavorecido", nullptr, "pgcSafra");
            auto* cc = m.credito(pc, "tabSafraContaCorrente", "edtSafraBancoFornecedor", "btnSafraBancoFornecedor", "Safra");
            // Replaces the caption that credito has just set, so it must come after that call; the
            // sub-tab's name stays as it was.
            cc->SetCaption(S("DOC / TED / Crédito em Conta"));
            m.grupo(cc, "rgpSafraCamaraCompensacao", "Câmara de Compensação", "CODIGO_COMPENSACAO",
                    L({"CC", "DOC", "TED"}), L({"", "700", "018"}), 2, 1, 3);
            auto* titulo = m.aba(pc, "tabSafraTitulo", "Liquidação de cobrança");
            m.codigoBarras(titulo, "edtSafraCodBarraTT", "rgpSafraTipoLayout");
            pc->SetActivePage(cc);
            break;
        }
        }
    }

    // These steps follow the loop because they may rely on any bank's controls. A tab or control
    // added to the editor belongs above this point.
    montaCaptura();
    montaListasModalidade();
    montaPaginasDasRegras();
    ligaConsultasBancos();
}

/*
 * Shows two modal lists about an incoming invoice: the files attached to it and to its titles, and
 * the titles themselves with their amounts. The two Mostra functions are the entry points: they
 * create the form, hand it the invoice and free it afterwards. The attachment query is opened
 * before the form is shown, so an empty result gives a warning instead of a window. The due-date
 * query runs in FormShow and takes the invoice from pb_Sequencial_Nota_Entrada through its
 * BeforeOpen event. File contents are not part of the attachment list; a click on a file name
 * fetches them.
 */
#include "payables/ocorrencias/U_Titulo_Pagar_Notas_Entrada.h"

#include "framework/U_Rotinas_Banco.h"
#include "framework/ConsultaTitulo.h"
#include "payables/ocorrencias/ArquivosAnexos.h"
#include "platform/ui/Dialogs.h"

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// The bounds are only a starting size, since alClient makes the grid fill the space left on its
// parent.
TDBGrid* grade(QWidget* pai, const char* nome, TDataSource* ds)
{
    auto* g = new TDBGrid(pai, S(nome));
    g->SetBounds(8, 40, 100, 100);
    g->SetAlign(TAlign::alClient);
    g->SetReadOnly(true);
    g->SetRowSelect(true);
    g->SetDataSource(ds);
    return g;
}

// The local guard frees the form in its destructor, so it is released even when ShowModal ends
// with an exception. The caller must not touch f after this call.
template <class F>
void mostraELibera(F* f)
{
    struct Libera {
        F* f;
        ~Libera() { f->Free(); }
    } libera{f};
    f->ShowModal();
}

}  // namespace

// The query collects the invoice's titles in TITULOS by three routes: the title's own link, the
// invoice's due dates, and the ACERTO tables. The own link counts only when the invoice has no
// due-date rows and the title has no row in ACERTO_FORMA_PAGAMENTO. Routes may overlap, but the IN
// test still lists each attachment once. ORDER BY 1, 5 sorts by TIPO and then by id, which puts
// the invoice's files ('N') before those of the titles ('T').
TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QObject* owner)
    : TF_Single_Form(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"))
{
    SetCaption(S("Titulo Pagar Detalhe Anexos Nota Entrada"));
    SetClientSize(760, 360);
    B_Sair->SetHint(S("Sair da Tela"));
    Q_NotaEntradaAnexos = new TQuery(this);
    Q_NotaEntradaAnexos->SetName(S("Q_NotaEntradaAnexos"));
    Q_NotaEntradaAnexos->SetDatabaseName(S("Data_Base"));
    // The invoice is bound once and every branch reads it from there.
    Q_NotaEntradaAnexos->SQL().SetLines({
        S("WITH P AS (SELECT CAST(:SEQUENCIAL_NOTA_ENTRADA AS NUMERIC) AS NOTA),"),
        S("TITULOS AS ("),
        S("  SELECT T.SEQUENCIAL_TITULO_PAGAR FROM ZORVA_FIN.TITULO_PAGAR T, P"),
        S("   WHERE T.SEQUENCIAL_NOTA_ENTRADA = P.NOTA"),
        S("     AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = P.NOTA)"),
        S("     AND NOT EXISTS (SELECT 1 FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF"),
        S("                      WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"),
        S("  UNION SELECT V.SEQUENCIAL_TITULO_PAGAR FROM ZORVA_MAT.VENCIMENTOS_NOTA V, P WHERE V.SEQUENCIAL_NOTA_ENTRADA = P.NOTA"),
        S("  UNION SELECT AF.SEQUENCIAL_TITULO_PAGAR FROM ZORVA_PEC.ACERTO_NOTA_FISCAL AN"),
        S("          JOIN ZORVA_PEC.ACERTO A ON A.ID_ACERTO = AN.ID_ACERTO"),
        S("          JOIN ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF ON AF.ID_ACERTO = A.ID_ACERTO, P"),
        S("         WHERE AN.SEQUENCIAL_NOTA_ENTRADA = P.NOTA)"),
        S("SELECT 'N' AS TIPO, 'Nota Entrada' AS ORIGEM, NA.DESCRICAO, NA.NOME_ARQUIVO, NA.ID_NOTA_ENTRADA_ANEXOS AS ID_ANEXO"),
        S("  FROM ZORVA_MAT.NOTA_ENTRADA_ANEXOS NA, P WHERE NA.SEQUENCIAL_NOTA_ENTRADA = P.NOTA"),
        S("UNION ALL"),
        S("SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, A.DESCRICAO, A.NOME_ARQUIVO, A.ID_TITULO_PAGAR_ANEXOS"),
        S("  FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS A"),
        S("  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR"),
        S(" WHERE A.SEQUENCIAL_TITULO_PAGAR IN (SELECT SEQUENCIAL_TITULO_PAGAR FROM TITULOS) /*PRG #4044*/"),
        S(" ORDER BY 1, 5"),
    });
    DS_NotaEntradaAnexos = new TDataSource(this, Q_NotaEntradaAnexos);
    cxGridAnexos = grade(this, "cxGridAnexos", DS_NotaEntradaAnexos);
    cxGridAnexos->AddColumn(S("ORIGEM"), S("Origem"), 180);
    cxGridAnexos->AddColumn(S("DESCRICAO"), S("Descrição"), 330);
    TGridColumn* arquivo = cxGridAnexos->AddColumn(S("NOME_ARQUIVO"), S("Arquivo"), 220);
    // Both handlers compare against the same captured column, so the link colour and the click
    // stay on the file name. A selected cell keeps its own font colour.
    cxGridAnexos->OnDrawColumnCell = [arquivo](QObject*, TGridDrawArgs& a) {
        if (a.Column == arquivo && !a.Selected)
            a.FontColor = QColor(0, 0, 204);
    };
    cxGridAnexos->OnCellClick = [this, arquivo](QObject* s, TGridColumn* c) {
        if (c == arquivo)
            cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(s);
    };
}

// The query is closed first because a new parameter value does not change the rows of a query that
// is already open.
bool TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::Abre(const Variant& SequencialNotaEntrada)
{
    Q_NotaEntradaAnexos->Close();
    Q_NotaEntradaAnexos->ParamByName(S("SEQUENCIAL_NOTA_ENTRADA")).SetValue(SequencialNotaEntrada);
    Q_NotaEntradaAnexos->Open();
    return !Q_NotaEntradaAnexos->IsEmpty();
}

// The listed ids come from two tables and can coincide: id 8 may be both an invoice file and a
// title file. TIPO therefore decides which table the contents are read from.
void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject*)
{
    if (!Q_NotaEntradaAnexos->Active() || Q_NotaEntradaAnexos->IsEmpty())
        return;
    const Variant id = Q_NotaEntradaAnexos->FieldByName(S("ID_ANEXO"))->Value();
    const bool daNota = Q_NotaEntradaAnexos->FieldByName(S("TIPO"))->AsString() == u"N";
    // Finds no row if the attachment was deleted after the list was opened, and then does nothing.
    // It has to be called inside each branch, because the query object it reads from lives only
    // until the branch ends.
    auto abre = [](ConsultaTitulo& a) {
        if (!a.Vazia())
            AbreOuSalvaAnexo(a.Query().FieldByName(S("NOME_ARQUIVO"))->AsString(), a.Query().FieldByName(S("ARQUIVO"))->AsBytes());
    };
    if (daNota) {
        ConsultaTitulo a("SELECT NOME_ARQUIVO, ARQUIVO FROM ZORVA_MAT.NOTA_ENTRADA_ANEXOS"
                         " WHERE ID_NOTA_ENTRADA_ANEXOS = :ID /*PRG #4044*/",
                         {{S("ID"), id}});
        abre(a);
    } else {
        ConsultaTitulo a("SELECT NOME_ARQUIVO, ARQUIVO FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS"
                         " WHERE ID_TITULO_PAGAR_ANEXOS = :ID /*PRG #4044*/",
                         {{S("ID"), id}});
        abre(a);
    }
}

// A title's own invoice link counts only if the title has no row at all in VENCIMENTOS_NOTA;
// otherwise that table decides. For example, a title linked to invoice 5 whose due-date row names
// invoice 7 is listed under 7 and not under 5. An ORIGEM code outside the CASE list comes out as
// null.
TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QObject* owner)
    : TF_Single_Form(owner, QStringLiteral("F_Titulo_Pagar_Vencimentos_Notas_Entrada"))
{
    SetCaption(S("Vencimentos da Nota de Entrada"));
    SetClientSize(900, 320);
    Q_VencimentosNotaEntrada = new TQuery(this);
    Q_VencimentosNotaEntrada->SetName(S("Q_VencimentosNotaEntrada"));
    Q_VencimentosNotaEntrada->SetDatabaseName(S("Data_Base"));
    Q_VencimentosNotaEntrada->SQL().SetLines({
        S("WITH P AS (SELECT CAST(:SEQUENCIAL_NOTA_ENTRADA AS NUMERIC) AS NOTA)"),
        S("SELECT CASE T.ORIGEM WHEN 'M' THEN 'Notas de Entradas' WHEN 'T' THEN 'Contatos' WHEN 'A' THEN 'Adiantamentos'"),
        S("         WHEN 'D' THEN 'Outras Despesas' WHEN 'P' THEN 'Previsões' WHEN 'C' THEN 'Acadêmico'"),
        S("         WHEN 'O' THEN 'Conversão' WHEN 'L' THEN 'Folha de Pagamento' END AS ORIGEM,"),
        S("       T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE, E.DESCRICAO, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO,"),
        S("       T.VALOR, ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR) AS VALOR_ABERTO,"),
        S("       ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR) AS VALOR_LIQUIDADO"),
        S("  FROM P, ZORVA_FIN.TITULO_PAGAR T"),
        S("  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"),
        S(" WHERE (T.SEQUENCIAL_NOTA_ENTRADA = P.NOTA"),
        S("        AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR))"),
        S("    OR T.SEQUENCIAL_TITULO_PAGAR IN (SELECT V.SEQUENCIAL_TITULO_PAGAR FROM ZORVA_MAT.VENCIMENTOS_NOTA V"),
        S("                                      WHERE V.SEQUENCIAL_NOTA_ENTRADA = P.NOTA) /*PRG #7927*/"),
        S(" ORDER BY T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR"),
    });
    // The parameter is filled at each opening, so a reopened query uses the value
    // pb_Sequencial_Nota_Entrada has at that moment.
    Q_VencimentosNotaEntrada->BeforeOpen = [this](TDataSet* d) { Q_VencimentosNotaEntradaBeforeOpen(d); };
    Q_VencimentosNotaEntrada->AfterOpen = [this](TDataSet* d) { Q_VencimentosNotaEntradaAfterOpen(d); };
    DS_VencimentosNotaEntrada = new TDataSource(this, Q_VencimentosNotaEntrada);
    DBGrid1 = grade(this, "DBGrid1", DS_VencimentosNotaEntrada);
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {{"ORIGEM", "Origem", 130},          {"SEQUENCIAL_TITULO_PAGAR", "Chave", 60}, {"CODIGO_ESPECIE", "Espécie", 60},
                   {"NUMERO_TITULO", "Número Título", 130}, {"DATA_EMISSAO", "Emissão", 86},         {"DATA_VENCIMENTO", "Vencimento", 86},
                   {"VALOR", "Valor", 100},              {"VALOR_ABERTO", "Aberto", 100},          {"VALOR_LIQUIDADO", "Liquidado", 100}};
    for (const auto& c : colunas)
        DBGrid1->AddColumn(S(c.campo), S(c.titulo), c.largura);
}

// Closes and reopens so that each showing reads current amounts. The invoice number must be set
// before the form is shown.
void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    Q_VencimentosNotaEntrada->Close();
    Q_VencimentosNotaEntrada->Open();
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::Q_VencimentosNotaEntradaBeforeOpen(TDataSet*)
{
    Q_VencimentosNotaEntrada->ParamByName(S("SEQUENCIAL_NOTA_ENTRADA")).SetValue(Variant(pb_Sequencial_Nota_Entrada));
}

// The pattern groups thousands and keeps two decimals: with Brazilian separators 1234.5 is shown
// as 1.234,50. It is applied again after every opening.
void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::Q_VencimentosNotaEntradaAfterOpen(TDataSet* d)
{
    for (const char* nome : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"})
        d->FieldAttributes(S(nome)).DisplayFormat = S(",0.00");
}

// The form is released on both paths: by mostraELibera after showing it, or directly before the
// warning when there are no rows.
void MostraAnexosNotaEntrada(QObject* Owner, const Variant& SequencialNotaEntrada)
{
    auto* f = CreateForm<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(Owner);
    if (f->Abre(SequencialNotaEntrada)) {
        mostraELibera(f);
        return;
    }
    f->Free();
    MessageDlg(S("ATENÇÃO! A Nota Fiscal selecionada não possue anexos."), TMsgDlgType::Warning, mbOK);
}

void MostraVencimentosNotaEntrada(QObject* Owner, const Variant& SequencialNotaEntrada)
{
    if (VarIsNull(SequencialNotaEntrada) || VarToStr(SequencialNotaEntrada).trimmed().isEmpty())
        return;
    // Text that is not a whole number converts to 0 and is stopped by the test below, together
    // with zero and negative numbers.
    const qint64 nota = VarToStr(SequencialNotaEntrada).trimmed().toLongLong();
    if (nota < 1)
        return;
    auto* f = CreateForm<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(Owner);
    f->pb_Sequencial_Nota_Entrada = nota;
    mostraELibera(f);
}

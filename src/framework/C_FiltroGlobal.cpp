/*
 * Lets the user compose a selection criterion and an ordering, tries them on the database and
 * returns the finished statement as text. Filtro takes in the query's parameters and field names,
 * and B_OKClick builds two statements: one to try on Query1 and one to return through
 * ResultCommand. The buttons append to MemoWhere, which can also be edited by hand, so the
 * criterion is free SQL. That is why the trial, like the list's own reopening, goes through
 * AbreSomenteLeitura, which adds a transaction, a time limit and a separate role.
 */
#include "framework/C_FiltroGlobal.h"

#include "framework/LibrarySettings.h"
#include "framework/ReescritaSql.h"
#include "platform/app/Application.h"

#include <zorva/errors.h>

#include <QDate>
#include <QRegularExpression>

namespace {

// A date as the user types it in the short date format (day, month, year).
QDate leData(const QString& texto)
{
    // Exactly three parts are needed. With a slash as separator, 5/3/24 has a two-digit year, gets
    // 2000 added and gives 5 March 2024, while 5/3/2024 is taken as it stands. Everything that
    // cannot be read returns an invalid date.
    const QStringList partes = texto.trimmed().split(formatSettings().DateSeparator);
    if (partes.size() != 3)
        return QDate();
    bool okD = false, okM = false, okA = false;
    const int d = partes[0].toInt(&okD), m = partes[1].toInt(&okM);
    int a = partes[2].toInt(&okA);
    if (!okD || !okM || !okA || partes[2].size() > 4)
        return QDate();
    if (partes[2].size() <= 2)
        a += 2000;
    // QDate is itself invalid for a day that does not exist, such as 31/02/2024, so the caller
    // needs no test but isValid.
    return QDate(a, m, d);
}

}  // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QObject* owner) : TFilter(owner, QStringLiteral("F_FiltroGlobal"))
{
    SetCaption(QStringLiteral("Filtro"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetBorderIcons(false, false);
    SetClientSize(477, 348);

    PageControl1 = new TPageControl(this, QStringLiteral("PageControl1"));
    PageControl1->SetAlign(TAlign::alClient);
    TabSheet1 = new TTabSheet(PageControl1, QStringLiteral("TabSheet1"));
    TabSheet1->SetCaption(QStringLiteral("Critério de Seleção"));
    Label1 = new TLabel(TabSheet1, QStringLiteral("Label1"));
    Label1->SetCaption(QStringLiteral("Campos disponíveis"));
    Label1->SetBounds(8, 6, 150, 16);
    ListFieldWhere = new TListBox(TabSheet1, QStringLiteral("ListFieldWhere"));
    // This list sorts itself, so the order in which the fields arrive does not matter.
    ListFieldWhere->setSortingEnabled(true);
    ListFieldWhere->SetBounds(8, 24, 150, 248);
    ListFieldWhere->OnDblClick = [this](QObject* s) { ListFieldWhereDblClick(s); };
    Label2 = new TLabel(TabSheet1, QStringLiteral("Label2"));
    Label2->SetCaption(QStringLiteral("Critério"));
    Label2->SetBounds(166, 6, 150, 16);
    MemoWhere = new TMemo(TabSheet1, QStringLiteral("MemoWhere"));
    MemoWhere->SetBounds(166, 24, 295, 104);
    SpeedButton1 = botao(TabSheet1, QStringLiteral("SpeedButton1"), QStringLiteral("&Limpar"), QString(), 166, 132, 80);
    SpeedButton2 = botao(TabSheet1, QStringLiteral("SpeedButton2"), QStringLiteral("&Restaurar"), QString(), 250, 132, 80);
    GroupBox1 = new TGroupBox(TabSheet1, QStringLiteral("GroupBox1"));
    GroupBox1->SetCaption(QStringLiteral("Operadores"));
    GroupBox1->SetBounds(166, 160, 295, 112);
    int x = 8;
    // Places one operator button and moves x on by its 42 pixels and a gap of 4. The six buttons
    // start at 8, 54, 100, 146, 192 and 238, so the last ends at 280, inside the box of 295.
    auto pequeno = [&](const char* name, const char* caption, const char* hint) {
        TSpeedButton* b = botao(GroupBox1, QString::fromUtf8(name), QString::fromUtf8(caption), QString::fromUtf8(hint), x, 22, 42);
        x += 46;
        return b;
    };
    SpeedButton3 = pequeno("SpeedButton3", "=", "Igual");
    SpeedButton6 = pequeno("SpeedButton6", "<>", "Diferente");
    SpeedButton14 = pequeno("SpeedButton14", "<", "Menor");
    SpeedButton16 = pequeno("SpeedButton16", ">", "Maior");
    SpeedButton13 = pequeno("SpeedButton13", "<=", "Menor ou Igual");
    SpeedButton15 = pequeno("SpeedButton15", ">=", "Maior ou Igual");
    SpeedButton7 = botao(GroupBox1, QStringLiteral("SpeedButton7"), QStringLiteral("Iniciado por"), QString(), 8, 50, 88);
    SpeedButton11 = botao(GroupBox1, QStringLiteral("SpeedButton11"), QStringLiteral("Contendo"), QString(), 100, 50, 88);
    SpeedButton10 = botao(GroupBox1, QStringLiteral("SpeedButton10"), QStringLiteral("Finalizado por"), QString(), 192, 50, 94);
    SpeedButton12 = botao(GroupBox1, QStringLiteral("SpeedButton12"), QStringLiteral("Período"), QString(), 8, 78, 88);
    SpeedButton9 = botao(GroupBox1, QStringLiteral("SpeedButton9"), QStringLiteral("E"), QString(), 100, 78, 42);
    SpeedButton8 = botao(GroupBox1, QStringLiteral("SpeedButton8"), QStringLiteral("OU"), QString(), 146, 78, 42);
    SpeedButton4 = botao(GroupBox1, QStringLiteral("SpeedButton4"), QStringLiteral("("), QStringLiteral("Abre Parênteses"), 192, 78, 45);
    SpeedButton5 = botao(GroupBox1, QStringLiteral("SpeedButton5"), QStringLiteral(")"), QStringLiteral("Fecha Parênteses"), 241, 78, 45);
    // All of them share one handler, which tells them apart by Sender. A new button needs an entry
    // here and a branch there.
    for (TSpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7,
                            SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12, SpeedButton13,
                            SpeedButton14, SpeedButton15, SpeedButton16})
        b->OnClick = [this](QObject* s) { SpeedButtonClick(s); };

    TabSheet2 = new TTabSheet(PageControl1, QStringLiteral("TabSheet2"));
    TabSheet2->SetCaption(QStringLiteral("Classificação"));
    Label3 = new TLabel(TabSheet2, QStringLiteral("Label3"));
    Label3->SetCaption(QStringLiteral("Campos disponíveis"));
    Label3->SetBounds(8, 6, 170, 16);
    ListFieldOrder = new TListBox(TabSheet2, QStringLiteral("ListFieldOrder"));
    ListFieldOrder->setSortingEnabled(true);
    ListFieldOrder->SetBounds(8, 24, 170, 248);
    ListFieldOrder->OnDblClick = [this](QObject* s) { ListFieldOrderDblClick(s); };
    B_adiciona = botao(TabSheet2, QStringLiteral("B_adiciona"), QStringLiteral("&Adiciona >>"), QString(), 186, 70, 100);
    B_adiciona->OnClick = [this](QObject* s) { B_adicionaClick(s); };
    B_Remove = botao(TabSheet2, QStringLiteral("B_Remove"), QStringLiteral("<< &Remove"), QString(), 186, 100, 100);
    B_Remove->OnClick = [this](QObject* s) { B_RemoveClick(s); };
    ckDesc = new TCheckBox(TabSheet2, QStringLiteral("ckDesc"));
    ckDesc->SetCaption(QStringLiteral("Decrescente"));
    ckDesc->SetBounds(190, 134, 100, 20);
    Label4 = new TLabel(TabSheet2, QStringLiteral("Label4"));
    Label4->SetCaption(QStringLiteral("Classificar por"));
    Label4->SetBounds(294, 6, 167, 16);
    // Unlike the two field lists this one is not sorted, because the order of its items is the
    // order of the sort keys.
    ListFieldOrderSelect = new TListBox(TabSheet2, QStringLiteral("ListFieldOrderSelect"));
    ListFieldOrderSelect->SetBounds(294, 24, 167, 248);
    ListFieldOrderSelect->OnDblClick = [this](QObject* s) { ListFieldOrderSelectDblClick(s); };
    PageControl1->SetActivePageIndex(0);

    // The query on which a criterion is tried. The database named here is replaced by that of the
    // list's query when OK runs with one set.
    Query1 = new TQuery(this);
    Query1->SetName(QStringLiteral("Query1"));
    Query1->SetDatabaseName(QStringLiteral("Data_Base"));
}

TSpeedButton* TF_FiltroGlobal::botao(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                                     int x, int y, int w)
{
    auto* b = new TSpeedButton(parent, name);
    b->SetCaption(caption);
    b->SetHint(hint);
    b->SetBounds(x, y, w, 24);
    return b;
}

QString TF_FiltroGlobal::Filtro(TQuery*& MainTable, bool Oculto)
{
    // The caller fills SQL_MAINTABLE, MemoWhere, CONDICAO_EXTRA and ListFieldOrderSelect before
    // this call. MTable stays set afterwards, since the button handlers look up field types in it.
    MTable = MainTable;
    ParametersValues.clear();
    // The values are copied because the trial needs them on Query1, and the caller needs them
    // again once it has replaced the statement.
    for (int i = 0; i < MTable->Params().Count(); ++i) {
        const TParam& p = MTable->Params()[i];
        ParametersValues.push_back({p.Value(), p.Name(), p.DataType()});
    }
    ParametersCount = int(ParametersValues.size());
    const QStringList campos = MTable->FieldNames();
    ListFieldWhere->SetItems(campos);
    const QStringList ordem = ListFieldOrderSelect->Items();
    QStringList livres;
    // A field already chosen, in either direction, is not offered again: with "NOME desc" chosen,
    // NOME is left out of the free list.
    for (const QString& c : campos)
        if (!ordem.contains(c) && !ordem.contains(c + QStringLiteral(" desc")))
            livres << c;
    ListFieldOrder->SetItems(livres);
    // Kept for the Restaurar button, which brings back the criterion as it was when the filter
    // started.
    StrWhere = MemoWhere->Text();
    // The hidden run uses the same handler as the OK button. A failure leaves it by an exception,
    // so ResultCommand is read only after a successful trial.
    if (Oculto) {
        B_OKClick(this);
        return ResultCommand;
    }
    // On cancel the query's present text is returned, which the caller recognises as no change.
    return ShowModal() == mrOk ? ResultCommand : MTable->SQL().Text();
}

void TF_FiltroGlobal::B_OKClick(QObject* Sender)
{
    try {
        PartesFiltro partes;
        partes.criterio = MemoWhere->Text();
        partes.condicaoExtra = CONDICAO_EXTRA;
        // The :: reaches the free function; the member of the same name takes comma text and would
        // hide it.
        partes.orderBy = ::MontaOrderBy(ListFieldOrderSelect->Items());
        Query1->Close();
        if (MTable)
            Query1->SetDatabase(MTable->Database());
        // PostgreSQL's standard_conforming_strings decides whether a backslash in an ordinary
        // quoted literal is an escape. It is a setting of the session, so it is asked of the
        // connection the trial will use, and it must be in partes before either statement is
        // built.
        Query1->Database()->Connection();
        partes.standardStrings = Query1->Database()->StandardConformingStrings();
        const QString resultado = SqlFiltro(SQL_MAINTABLE, partes);
        Query1->SQL().SetLines({SqlTesteFiltro(SQL_MAINTABLE, partes)});
        for (const TParametroFiltro& p : ParametersValues)
            if (TParam* q = Query1->Params().FindParam(p.Nome)) {
                q->SetDataType(p.Tipo);
                q->SetValue(p.Valor);
            }
        // ResultCommand is assigned only after this trial succeeds, so a failing criterion does
        // not replace an earlier result.
        AbreSomenteLeitura(Query1);
        Query1->Close();
        ResultCommand = resultado;
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r") + e.Message(),
                   TMsgDlgType::Error, mbOK);
        Abort();
    }
    // A hidden run is not modal and has no form to close. In a modal one mrOk is set before the
    // base handler closes, because Filtro judges by that result.
    if (Modal()) {
        SetModalResult(mrOk);
        TFilter::B_OKClick(Sender);
    }
}

void TF_FiltroGlobal::B_CancelaClick(QObject* Sender)
{
    // Any result other than mrOk makes Filtro return the statement unchanged.
    SetModalResult(mrCancel);
    TFilter::B_CancelaClick(Sender);
}

QString TF_FiltroGlobal::campoSelecionado() const
{
    // A list can keep a current item that is no longer selected, so both are tested. An empty name
    // means that no field is chosen.
    QListWidgetItem* item = ListFieldWhere->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TF_FiltroGlobal::acrescenta(const QString& texto)
{
    if (!texto.isEmpty())
        MemoWhere->SetText(MemoWhere->Text() + texto);
}

QString TF_FiltroGlobal::FormataValor(const QString& valor)
{
    // The type of the selected field decides how the value is written. A field that is not found
    // counts as text, so its value becomes a quoted literal.
    TField* f = MTable ? MTable->FindField(campoSelecionado()) : nullptr;
    const TFieldType tipo = f ? f->DataType() : TFieldType::String;
    if (IsTextType(tipo))
        return LiteralSql(valor);
    if (tipo == TFieldType::Date || tipo == TFieldType::DateTime) {
        const QDate d = leData(valor);
        if (!d.isValid()) {
            MessageDlg(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"), TMsgDlgType::Error, mbOK);
            Abort();
        }
        // The literal is written from the parsed date, not from the typed text: 5/3/24 becomes
        // TO_DATE('05/03/2024', 'DD-MM-YYYY').
        return QStringLiteral("TO_DATE('") + d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("', 'DD-MM-YYYY')");
    }
    if (IsNumericType(tipo)) {
        // Numbers are taken in either decimal separator and written in SQL form.
        static const QRegularExpression numero(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
        // The pattern allows one separator at most: 12,5 is accepted and becomes 12.5, while
        // 1.234,56 is refused because a thousands separator cannot be told from a decimal one.
        const QString t = valor.trimmed();
        if (!numero.match(t).hasMatch()) {
            MessageDlg(QStringLiteral("Valor numérico inválido!"), TMsgDlgType::Error, mbOK);
            Abort();
        }
        return QString(t).replace(u',', u'.');
    }
    return valor;
}

QString TF_FiltroGlobal::Expressao(const QString& titulo, const QString& operador)
{
    QString valor;
    // A cancelled question counts as an empty value, and both end in an empty result, which
    // acrescenta ignores.
    if (!InputQuery(titulo, QString(), valor))
        valor.clear();
    const QString campo = campoSelecionado();
    if (campo.isEmpty()) {
        MessageDlg(QStringLiteral("Selecione um campo disponível!"), TMsgDlgType::Error, mbOK);
        return QString();
    }
    if (valor.isEmpty())
        return QString();
    // The leading space keeps the piece apart from what the memo already holds. For a numeric
    // field, the operator >= and the value 12,5 give the column name followed by >= 12.5.
    return u' ' + NomeColunaSQL(campo) + u' ' + operador + u' ' + FormataValor(valor);
}

QString TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const QString campo = campoSelecionado();
    if (campo.isEmpty())
        throw Exception(QStringLiteral("Nenhum campo foi selecionado !"));
    static const char* titulos[] = {"Iniciado por", "Contendo", "Finalizado por"};
    // The titles are indexed by opcao - 1, so anything outside 1 to 3 has to return before that
    // access.
    if (opcao < 1 || opcao > 3)
        return QString();
    QString valor;
    if (!InputQuery(QString::fromUtf8(titulos[opcao - 1]), QString(), valor) || valor.isEmpty())
        return QString();
    // Trimmed first, or a space typed after the word would stand before the % and have to match.
    // For SILVA the options give SILVA%, %SILVA% and %SILVA in turn.
    const QString t = valor.trimmed();
    const QString padrao = opcao == 1 ? t + u'%' : opcao == 2 ? u'%' + t + u'%' : u'%' + t;
    return u' ' + NomeColunaSQL(campo) + QStringLiteral(" like ") + LiteralSql(padrao);
}

QString TF_FiltroGlobal::MontaOrderBy(const QString& commaText) { return ::MontaOrderBy(FromCommaText(commaText)); }

// Each branch replaces the memo's text or appends at its end; the cursor position plays no part.
// The connecting words and parentheses carry a space on both sides and the comparisons one in
// front, so pieces can follow each other in any order without running together.
void TF_FiltroGlobal::SpeedButtonClick(QObject* Sender)
{
    if (Sender == SpeedButton1) {
        MemoWhere->SetText(QString());
    } else if (Sender == SpeedButton2) {
        MemoWhere->SetText(StrWhere);
    } else if (Sender == SpeedButton3) {
        acrescenta(Expressao(QStringLiteral("Valor igual a"), QStringLiteral("=")));
    } else if (Sender == SpeedButton6) {
        acrescenta(Expressao(QStringLiteral("Diferente de"), QStringLiteral("<>")));
    } else if (Sender == SpeedButton14) {
        acrescenta(Expressao(QStringLiteral("Menor que"), QStringLiteral("<")));
    } else if (Sender == SpeedButton16) {
        acrescenta(Expressao(QStringLiteral("Maior que"), QStringLiteral(">")));
    } else if (Sender == SpeedButton13) {
        acrescenta(Expressao(QStringLiteral("Menor ou igual a"), QStringLiteral("<=")));
    } else if (Sender == SpeedButton15) {
        acrescenta(Expressao(QStringLiteral("Maior ou igual a"), QStringLiteral(">=")));
    } else if (Sender == SpeedButton7) {
        acrescenta(ExpressaoLike(1));
    } else if (Sender == SpeedButton11) {
        acrescenta(ExpressaoLike(2));
    } else if (Sender == SpeedButton10) {
        acrescenta(ExpressaoLike(3));
    } else if (Sender == SpeedButton12) {
        const QString campo = campoSelecionado();
        if (campo.isEmpty()) {
            MessageDlg(QStringLiteral("Selecione um campo disponível!"), TMsgDlgType::Error, mbOK);
            return;
        }
        QString inicial, final;
        // A cancelled question leaves the value empty. For a date or number field FormataValor
        // refuses it and aborts, so the second question is not asked and no half-finished BETWEEN
        // reaches the memo.
        InputQuery(QStringLiteral("Valor Inicial"), QString(), inicial);
        const QString v1 = FormataValor(inicial);
        InputQuery(QStringLiteral("Valor Final"), QString(), final);
        const QString v2 = FormataValor(final);
        acrescenta(u' ' + NomeColunaSQL(campo) + QStringLiteral(" BETWEEN ") + v1 + QStringLiteral(" AND ") + v2);
    } else if (Sender == SpeedButton9) {
        acrescenta(QStringLiteral(" AND "));
    } else if (Sender == SpeedButton8) {
        acrescenta(QStringLiteral(" OR "));
    } else if (Sender == SpeedButton4) {
        acrescenta(QStringLiteral(" ( "));
    } else if (Sender == SpeedButton5) {
        acrescenta(QStringLiteral(" ) "));
    }
}

void TF_FiltroGlobal::B_adicionaClick(QObject*)
{
    QListWidgetItem* item = ListFieldOrder->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString campo = item->text();
    // The suffix is how the direction is stored in the item text; Filtro and B_RemoveClick look
    // for exactly this spelling.
    ListFieldOrderSelect->addItem(ckDesc->Checked() ? campo + QStringLiteral(" desc") : campo);
    // takeItem removes the item from the list and hands it to the caller, who has to delete it.
    // The text was copied above because item is gone after this line.
    delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
}

void TF_FiltroGlobal::B_RemoveClick(QObject*)
{
    QListWidgetItem* item = ListFieldOrderSelect->currentItem();
    if (!item || !item->isSelected())
        return;
    QString campo = item->text();
    // The five characters are the space and "desc", so "NOME desc" goes back to the free list as
    // NOME.
    if (campo.endsWith(QStringLiteral(" desc")))
        campo.chop(5);
    ListFieldOrder->addItem(campo);
    delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
}

void TF_FiltroGlobal::ListFieldOrderDblClick(QObject*) { B_adiciona->Click(); }
void TF_FiltroGlobal::ListFieldOrderSelectDblClick(QObject*) { B_Remove->Click(); }
void TF_FiltroGlobal::ListFieldWhereDblClick(QObject*) {}

namespace {

// The criterion's limits inside the unit, before its statement runs: the time
// limit (while the session may still set it) and then the criteria role.
// Both end with the unit.
void ConfinaCriterio(TDatabase& db, int limiteMs)
{
    TQuery q;
    q.SetDatabase(&db);
    // The last argument makes the setting local to the transaction. set_config is a function and
    // accepts a bound parameter, which a SET command does not.
    q.SQL().Add(QStringLiteral("SELECT set_config('statement_timeout', :limite, true)"));
    // PostgreSQL reads a bare number for this setting as milliseconds, so 5000 allows five
    // seconds.
    q.ParamByName(QStringLiteral("limite")).SetAsString(QString::number(limiteMs));
    q.ExecSQL();
    // From here to the end of the transaction, statements run with the rights of this role instead
    // of the user's own.
    q.SQL().SetLines({QStringLiteral("SET LOCAL ROLE zorva_criterio")});
    try {
        q.ExecSQL();
    } catch (const EDatabaseError& e) {
        // In PostgreSQL 42501 stands for insufficient privilege and 42704 for an undefined object.
        // These two become a message that tells what to grant, with the state kept for the caller;
        // other errors pass unchanged.
        if (e.SqlState() != u"42501" && e.SqlState() != u"42704")
            throw;
        throw EDatabaseError(
            QStringLiteral("Os critérios de seleção são executados com o papel zorva_criterio, que não existe neste "
                           "banco ou que este usuário não pode assumir. Peça ao administrador do banco que conceda "
                           "o papel ao usuário (GRANT zorva_criterio TO usuário)."),
            e.SqlState());
    }
}

}  // namespace

QString MensagemTempoCriterio(int limiteMs)
{
    return QStringLiteral("O critério de seleção passou do tempo limite de %1 ms e foi interrompido. Simplifique o "
                          "critério ou peça ao administrador que aumente o limite (limite_criterio_ms).")
        .arg(limiteMs);
}

void AbreSomenteLeitura(TQuery* Query)
{
    // The reference is taken without a test, so the query must have a database assigned before
    // this call.
    TDatabase& db = *Query->Database();
    const int limite = LibrarySettings::load().criterionTimeoutMs;
    // The transaction must start before ConfinaCriterio, since settings made with LOCAL last only
    // as long as the transaction around them.
    TLocalTransaction leitura(db, true);
    ConfinaCriterio(db, limite);
    try {
        Query->Open();
    } catch (const EDatabaseError& e) {
        // 57014 is the state of a cancelled statement, which is how statement_timeout ends one.
        // The message is replaced by one that names the limit, and the state is kept.
        if (e.SqlState() == u"57014")
            throw EDatabaseError(MensagemTempoCriterio(limite), e.SqlState());
        throw;
    }
    // The transaction was only for reading, so there is nothing to commit. Ending it also drops
    // the role and the time limit, and later statements on this connection run under the user's
    // own rights again.
    leitura.Rollback();
}

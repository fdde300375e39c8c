/*
 * Turns a column, an operator and a typed text into an SQL condition, and supplies the common form
 * of the search dialogs that use it. The panel's choices pass through CondicaoPesquisa and
 * PredicadoPesquisa, which return the condition text apart from the value to bind, so what the
 * user types stays out of the statement. TrocaCondicao and TrocaOrdem then place lines in a
 * statement by means of two marker comments, while DivideSQL locates clauses in text by scanning
 * it. The form owns the query, and valorColuna reads the result from its current row.
 */
#include "framework/C_PesquisaBase.h"

#include <zorva/errors.h>

const QString ParametroPesquisa = QStringLiteral("VALOR_PESQUISA");

void TQueryPesquisa::DefineSQL(SqlText SQL, const NamedValues& Valores)
{
    // The parameter SQL hides the method of the same name, hence the qualified call. The text is
    // set first because the values belong to the parameters it names.
    TQuery::SQL().SetText(SQL.str());
    LigaValores(*this, Valores);
}

QStringList OperadoresPesquisa2()
{
    // Holds the same nine operators as OperadoresPesquisa5, in another order. The three words are
    // compared literally in isLike and PredicadoPesquisa; one renamed only here would land in the
    // statement as if it were an SQL operator.
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("="),
            QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
}

QStringList OperadoresPesquisa5()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"), QStringLiteral("="),
            QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
}

// Inner quotes are doubled, so a"b becomes "a""b". A quoted name keeps its case and must match the
// column's exact spelling.
QString NomeColunaSQL(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

TField* CampoPorNome(TDataSet* ds, const QString& nameOrNumber)
{
    if (!ds || !ds->Active())
        return nullptr;
    const QString n = nameOrNumber.trimmed();
    bool isNumber = false;
    int pos = n.toInt(&isNumber);
    // A text that reads as a number is a position counted from 1: "3" gives Field(2), while "0" or
    // a number past the last column gives nullptr. It is never tried as a column name.
    if (isNumber)
        return pos >= 1 && pos <= ds->FieldCount() ? ds->Field(pos - 1) : nullptr;
    return ds->FindField(n);
}

namespace {
bool isLike(const QString& operador)
{
    return operador == u"Contendo" || operador == u"Iniciado" || operador == u"Finalizado";
}
}  // namespace

// Returns the operator with the parameter's placeholder and hands the value to bind back in
// valorLigado; both must be used together. Any operator other than the three words enters the SQL
// unchanged, so it has to come from the fixed lists. For "Contendo", " ana " is trimmed and bound
// as %ana%.
QString PredicadoPesquisa(const QString& operador, const QString& valor, QString& valorLigado)
{
    const QString t = valor.trimmed();
    const QString p = u':' + ParametroPesquisa;
    // No escape character: a backslash is matched as typed, as elsewhere in the system.
    const QString like = QStringLiteral("LIKE ") + p + QStringLiteral(" ESCAPE ''");
    if (operador == u"Contendo") {
        valorLigado = u'%' + t + u'%';
        return like;
    }
    if (operador == u"Iniciado") {
        valorLigado = t + u'%';
        return like;
    }
    if (operador == u"Finalizado") {
        valorLigado = u'%' + t;
        return like;
    }
    valorLigado = t;
    return operador + u' ' + p;
}

TCondicaoPesquisa CondicaoPesquisa(TFieldType tipo, const QString& nomeColuna, TModoCaixa modo, const QString& operador,
                                   const QString& texto)
{
    const QString col = NomeColunaSQL(nomeColuna);
    QString textual = col;
    // Non-text columns are compared as text, with dates in day/month/year form, so part of a date
    // can be searched: "03/2024" with Contendo finds 15/03/2024. An Unknown type is taken as text
    // and gets no conversion.
    if (tipo != TFieldType::Unknown && !IsTextType(tipo)) {
        switch (tipo) {
        case TFieldType::Date: textual = QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(col); break;
        case TFieldType::DateTime: textual = QStringLiteral("to_char(%1, 'DD/MM/YYYY HH24:MI:SS')").arg(col); break;
        default: textual = QStringLiteral("CAST(%1 AS text)").arg(col); break;
        }
    }
    QString expr, valor;
    // Column and typed text are folded to the same case, which is what makes the upper and lower
    // modes ignore case.
    switch (modo) {
    case TModoCaixa::Maiusculas:
        expr = QStringLiteral("Upper(") + textual + u')';
        valor = texto.toUpper();
        break;
    case TModoCaixa::Minusculas:
        expr = QStringLiteral("Lower(") + textual + u')';
        valor = texto.toLower();
        break;
    case TModoCaixa::Identico:
        // LIKE needs text, but the other operators use the bare column here, so the database
        // compares it in its own type.
        expr = isLike(operador) ? textual : col;
        valor = texto;
        break;
    }
    TCondicaoPesquisa c;
    c.sql = QStringLiteral("WHERE ") + expr + u' ' + PredicadoPesquisa(operador, valor, c.valor);
    return c;
}

namespace {
int lastLineWith(const QStringList& lines, const QString& marker)
{
    // Searching from the end makes the last marker win when the text holds several.
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}
// Markers are found by exact text, including case and spacing, so a statement must carry them just
// as written here.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrder = QStringLiteral("/* Clausula ORDER BY */");
}  // namespace

void TrocaCondicao(TStrings& sql, const QString& linhaCondicao)
{
    QStringList lines = sql.Lines();
    int w = lastLineWith(lines, kWhere);
    int o = lastLineWith(lines, kOrder);
    // Without a condition marker the new pair goes right before the order marker, or at the end
    // when there is neither.
    if (w < 0)
        w = o < 0 ? int(lines.size()) : o;
    else {
        int end = o > w ? o : w + 1;
        lines.erase(lines.begin() + w, lines.begin() + end);
    }
    lines.insert(w, kWhere);
    lines.insert(w + 1, linhaCondicao);
    sql.SetLines(lines);
}

void TrocaOrdem(TStrings& sql, const QString& nomeColuna)
{
    QStringList lines = sql.Lines();
    int o = lastLineWith(lines, kOrder);
    // Everything from the order marker to the end is dropped, so the ordering must be the
    // statement's last part. The marker is written again for the next call to find.
    if (o >= 0)
        lines.erase(lines.begin() + o, lines.end());
    lines << kOrder << QStringLiteral("ORDER BY ") + NomeColunaSQL(nomeColuna);
    sql.SetLines(lines);
}

// Finds the offsets of the outermost WHERE and ORDER BY in one pass, stepping over quoted text,
// comments and parentheses; a clause not found keeps its negative start value. In "SELECT a FROM t
// WHERE b=1 ORDER BY a", where is 16, orderBy 26 and orderByEnd 34, just after BY.
TPartesSQL DivideSQL(const QString& s)
{
    TPartesSQL p;
    const int n = int(s.size());
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; };
    auto wordAt = [&](int i, QLatin1StringView w) {
        const int len = int(w.size());
        if (i + len > n || QStringView(s).mid(i, len).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        // Checking both neighbours keeps names such as nowhere or order_id from passing as
        // keywords.
        if (i > 0 && identChar(s[i - 1]))
            return false;
        return i + len >= n || !identChar(s[i + len]);
    };
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            for (++i; i < n; ++i)
                if (s[i] == c) {
                    // A doubled quote is part of the text, so 'D''Avila' is skipped as one
                    // literal.
                    if (i + 1 < n && s[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            continue;
        }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            int end = int(s.indexOf(QStringLiteral("*/"), i + 2));
            // Stops on the closing slash, as the loop's own ++i steps past it; an unclosed comment
            // takes the rest of the text.
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'(') {
            ++depth;
            continue;
        }
        if (c == u')') {
            --depth;
            continue;
        }
        // Keywords inside parentheses belong to subqueries or function calls and are ignored.
        if (depth != 0)
            continue;
        if (p.where < 0 && p.orderBy < 0 && wordAt(i, QLatin1StringView("where"))) {
            p.where = i;
            i += 4;
        } else if (p.orderBy < 0 && wordAt(i, QLatin1StringView("order"))) {
            int j = i + 5;
            while (j < n && s[j].isSpace())
                ++j;
            // ORDER counts only when white space and BY follow.
            if (j > i + 5 && wordAt(j, QLatin1StringView("by"))) {
                p.orderBy = i;
                p.orderByEnd = j + 2;
                i = j + 1;
            }
        }
    }
    return p;
}

// ---------------------------------------------------------------- base form

TF_PesquisaBase::TF_PesquisaBase(QObject* owner, const QString& name, int width, int height) : TForm(owner, name)
{
    SetCaption(QStringLiteral("Pesquisa "));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(width, height);
    MontaBarraFerramentas(this, 70, 26);
    BotoesOKCancela(70, 26, B_OK, B_Cancela);
    B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](QObject* s) { B_CancelaClick(s); };
    B_Tabela = BotaoBarra(ToolBar1, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString(), 70, 26);
    B_Tabela->Hide();

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->SetBevelOuter(TBevelCut::bvNone);
    Panel1->SetHeight(66);
    Panel1->SetAlign(TAlign::alTop);

    Query = new TQueryPesquisa(this);
    Query->SetName(QStringLiteral("Query"));
    Query->SetDatabaseName(QStringLiteral("Data_Base"));
    // Grids from criaGrade read through this data source, so they show whatever Query has open.
    DataSource1 = new TDataSource(this, Query);

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->Add(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), QKeySequence(Qt::Key_F3),
                                 [this](QObject* s) { Pesquisar1Click(s); });
    OK1 = PopupMenu1->Add(QStringLiteral("OK1"), QStringLiteral("&OK"), QKeySequence(Qt::Key_Return),
                          [this](QObject* s) { OK1Click(s); });
    Cancela1 = PopupMenu1->Add(QStringLiteral("Cancela1"), QStringLiteral("&Cancela"), QKeySequence(Qt::Key_Escape),
                               [this](QObject* s) { Cancela1Click(s); });
    PopupMenu2 = new TPopupMenu(this, QStringLiteral("PopupMenu2"));
    SetKeyPreview(true);
}

void TF_PesquisaBase::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift) { TeclaEsc(Key, Shift, B_Cancela); }

void TF_PesquisaBase::B_OKClick(QObject*) { SetModalResult(mrOk); }
void TF_PesquisaBase::B_CancelaClick(QObject*) { SetModalResult(mrCancel); }

TDBGrid* TF_PesquisaBase::criaGrade(std::function<void(TGridColumn*)> tituloClicado)
{
    auto* g = new TDBGrid(this, QStringLiteral("DBGrid1"));
    g->SetAlign(TAlign::alClient);
    g->SetReadOnly(true);
    g->SetTitleBold(true);
    g->SetRowSelect(true);
    g->SetDataSource(DataSource1);
    g->SetPopupMenu(PopupMenu1);
    g->OnDblClick = [this](QObject* s) { DBGrid1DblClick(s); };
    // The callback is kept for later title clicks, so what it captures must outlive the grid, and
    // it must not be empty, as calling an empty std::function throws.
    g->OnTitleClick = [f = std::move(tituloClicado)](QObject*, TGridColumn* c) { f(c); };
    return g;
}

Variant TF_PesquisaBase::valorColuna(int coluna) const
{
    // A closed or empty result gives an empty Variant before the column number is checked; with
    // rows present, a number outside 1 to FieldCount raises.
    if (!Query->Active() || Query->IsEmpty())
        return Variant();
    if (coluna < 1 || coluna > Query->FieldCount())
        throw Exception(QStringLiteral("Coluna de resultado inválida: %1").arg(coluna));
    return Query->Field(coluna - 1)->Value();
}

// ---------------------------------------------------------------- column search panel

TModoCaixa TPainelColunas::Modo() const
{
    if (RadioMaiuscula->isChecked())
        return TModoCaixa::Maiusculas;
    if (RadioMinuscula->isChecked())
        return TModoCaixa::Minusculas;
    return TModoCaixa::Identico;
}

TCondicaoPesquisa TPainelColunas::condicao(const QHash<QString, TFieldType>& tipos) const
{
    const QString coluna = ComboBox1->Text();
    // A column missing from tipos counts as Unknown, and so is searched as text without a cast.
    return CondicaoPesquisa(tipos.value(coluna, TFieldType::Unknown), coluna, Modo(), ComboBox2->Text(),
                            Word_Search->text());
}

// Must run before Modo or condicao, which use these controls unchecked. ComboBox1 is left without
// items here, as the columns depend on the caller's query.
void TPainelColunas::MontaPainelColunas(TPanel* panel, const QStringList& operadores)
{
    TPainelColunas& p = *this;
    p.ComboBox1 = new TComboBox(panel, QStringLiteral("ComboBox1"));
    p.ComboBox1->SetDropDownList(true);
    p.ComboBox1->SetBounds(8, 8, 150, 22);
    p.ComboBox2 = new TComboBox(panel, QStringLiteral("ComboBox2"));
    p.ComboBox2->SetDropDownList(true);
    p.ComboBox2->SetItems(operadores);
    p.ComboBox2->SetBounds(164, 8, 96, 22);
    p.Word_Search = new TEdit(panel, QStringLiteral("Word_Search"));
    p.Word_Search->SetBounds(266, 8, 170, 22);
    p.RadioMinuscula = new TRadioButton(panel, QStringLiteral("RadioMinuscula"));
    p.RadioMinuscula->SetCaption(QStringLiteral("Mi&núsculas"));
    p.RadioMinuscula->SetBounds(8, 38, 100, 20);
    p.RadioMaiuscula = new TRadioButton(panel, QStringLiteral("RadioMaiuscula"));
    p.RadioMaiuscula->SetCaption(QStringLiteral("&Maiúsculas"));
    p.RadioMaiuscula->SetBounds(112, 38, 100, 20);
    p.RadioMaiuscula->SetChecked(true);
    p.RadioIdentico = new TRadioButton(panel, QStringLiteral("RadioIdentico"));
    p.RadioIdentico->SetCaption(QStringLiteral("&Idêntico"));
    p.RadioIdentico->SetBounds(216, 38, 100, 20);
}

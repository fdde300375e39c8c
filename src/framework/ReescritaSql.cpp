/*
 * Reads SQL text into a summary of words, parenthesis depths, markers and unfinished pieces, and
 * decides from it where a statement can be cut, wrapped or refused. The filter functions check the
 * conditions, wrap the base as a derived table and write the ORDER BY marker before the ordering.
 * A title sort looks for that marker through corteOrdenacao and replaces what follows it, or wraps
 * the statement when there is no usable cut. No state is kept between calls: the marker inside the
 * text is what links a filter or sort to the next sort.
 */
#include "framework/ReescritaSql.h"

#include "platform/db/SqlParams.h"

#include <zorva/errors.h>

#include <vector>

namespace {

struct Palavra {
    QString texto;  // upper case
    int nivel;      // parenthesis depth where it stands
};

// A half-open range: inicio is the first character of the comment and fim the one after its last,
// so left(inicio) and mid(fim) both leave the marker out.
struct Marcador {
    int inicio;
    int fim;
};

// What the rewrites need to know of a piece of SQL.
struct Leitura {
    std::vector<Palavra> palavras;
    std::vector<Marcador> marcadores;  // ORDER BY markers at depth 0
    // Below zero when a parenthesis closes before one opens. The final depth alone would miss
    // this: ")(" ends at 0 but has a minimum of -1.
    int nivelMinimo = 0;
    int nivelFinal = 0;
    bool pontoEVirgula = false;
    bool aberto = false;                // a literal, name or comment without its end
    bool terminaEmComentarioDeLinha = false;
};

bool ehMarcadorOrderBy(QStringView comentario)
{
    // Simplified and compared without case, so a marker with other spacing or capitals between its
    // words still counts.
    return comentario.toString().simplified().compare(MarcadorOrderBy, Qt::CaseInsensitive) == 0;
}

Leitura le(const QString& sql)
{
    Leitura l;
    int nivel = 0;
    const std::vector<SqlSegment> segmentos = scanSql(sql);
    for (const SqlSegment& s : segmentos) {
        // Tested before the kind, because the segments skipped below are the ones whose missing
        // end matters.
        if (!s.closed)
            l.aberto = true;
        if (s.kind == SqlSegmentKind::BlockComment) {
            if (nivel == 0 && ehMarcadorOrderBy(QStringView(sql).mid(s.start, s.length)))
                l.marcadores.push_back({s.start, s.start + s.length});
            continue;
        }
        if (s.kind != SqlSegmentKind::Code)
            continue;
        const int fim = s.start + s.length;
        // The depth is declared outside the segment loop, so a literal or comment between two
        // parentheses doesn't reset it.
        for (int i = s.start; i < fim; ++i) {
            const QChar c = sql[i];
            if (c == u'(') {
                ++nivel;
            } else if (c == u')') {
                --nivel;
                l.nivelMinimo = std::min(l.nivelMinimo, nivel);
            } else if (c == u';') {
                l.pontoEVirgula = true;
            } else if (c.isLetter() || c == u'_') {
                int j = i + 1;
                while (j < fim && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                    ++j;
                // a word glued to a preceding name character is part of it
                if (i == s.start || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'$'))
                    l.palavras.push_back({sql.mid(i, j - i).toUpper(), nivel});
                // Leaves i on the word's last character, and the loop's own increment moves past
                // it.
                i = j - 1;
            }
        }
    }
    l.nivelFinal = nivel;
    l.terminaEmComentarioDeLinha = !segmentos.empty() && segmentos.back().kind == SqlSegmentKind::LineComment;
    return l;
}

// Clauses after which an ORDER BY may not simply be appended.
bool temClausulaFinal(const Leitura& l)
{
    static const QStringList finais = {u"ORDER"_qs, u"LIMIT"_qs, u"OFFSET"_qs, u"FETCH"_qs, u"FOR"_qs};
    for (const Palavra& p : l.palavras)
        if (p.nivel == 0 && finais.contains(p.texto))
            return true;
    return false;
}

// Text that ends inside a line comment would swallow what is written after it.
QString fechaComentario(const QString& sql)
{
    // The added line end keeps a closing parenthesis or clause written next out of the comment.
    return le(sql).terminaEmComentarioDeLinha ? sql + u'\n' : sql;
}

QString semEspacosFinais(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

// The marker a sort cuts at: the last one at the top level, when what
// follows it is only an ORDER BY clause and what precedes it has no final
// clause of its own.
bool corteOrdenacao(const QString& sql, Marcador& corte)
{
    const Leitura l = le(sql);
    if (l.marcadores.empty() || l.aberto)
        return false;
    const Marcador m = l.marcadores.back();
    const QString antes = sql.left(m.inicio);
    if (antes.trimmed().isEmpty())
        return false;
    // Head and tail are read again separately, since the summary of the whole text can't tell on
    // which side a ";" or a final clause stands.
    const Leitura cabeca = le(antes);
    if (cabeca.nivelFinal != 0 || cabeca.nivelMinimo < 0 || cabeca.pontoEVirgula || temClausulaFinal(cabeca))
        return false;
    const Leitura cauda = le(sql.mid(m.fim));
    if (cauda.nivelFinal != 0 || cauda.nivelMinimo < 0 || cauda.pontoEVirgula)
        return false;
    // A tail without words, such as an empty one, is accepted: a marker with nothing after it is
    // still a place to cut. Quoted names aren't words, so ORDER BY "NOME" ASC is read here as
    // ORDER, BY, ASC.
    if (!cauda.palavras.empty()) {
        if (cauda.palavras.size() < 2 || cauda.palavras[0].texto != u"ORDER" || cauda.palavras[1].texto != u"BY")
            return false;
        static const QStringList proibidas = {u"ORDER"_qs, u"LIMIT"_qs,     u"OFFSET"_qs, u"FETCH"_qs,
                                              u"FOR"_qs,   u"UNION"_qs,     u"INTERSECT"_qs, u"EXCEPT"_qs};
        // Starts at 2 to pass over the ORDER BY itself. Words inside parentheses don't count, so a
        // sub-select in the ordering may have clauses of its own.
        for (size_t i = 2; i < cauda.palavras.size(); ++i)
            if (cauda.palavras[i].nivel == 0 && proibidas.contains(cauda.palavras[i].texto))
                return false;
    }
    // Written only on success; after a false result the caller's range is unchanged.
    corte = m;
    return true;
}

QString envolve(const QString& sql) { return QStringLiteral("SELECT * FROM (") + fechaComentario(sql) + QStringLiteral(") X"); }

QString acrescentaOrdem(const QString& antes, const QString& linhaOrdem)
{
    // Trailing blanks go first, so repeated sorts don't pile up empty lines before the marker.
    return semEspacosFinais(antes) + u'\n' + MarcadorOrderBy + u'\n' + linhaOrdem;
}

// Title sorts of a list: an earlier sort is replaced; anything else is
// wrapped once as a derived table, so its own ORDER BY stays inside it.
QString ordenaLista(const QString& sql, const QString& linhaOrdem)
{
    // "SELECT A FROM T ORDER BY A" has no marker and becomes "SELECT * FROM (SELECT A FROM T ORDER
    // BY A) X", then the marker and the new order. The next sort finds that marker at depth 0 and
    // cuts there, so the nesting doesn't grow with each click.
    Marcador m{};
    if (corteOrdenacao(sql, m))
        return acrescentaOrdem(sql.left(m.inicio), linhaOrdem);
    return acrescentaOrdem(envolve(sql), linhaOrdem);
}

QString ordemAscendente(const QString& campo)
{
    // SqlCliqueTitulo compares this whole line, comment included, to recognise an earlier
    // ascending click; changing its text in one place only would stop the toggle.
    return QStringLiteral("ORDER BY ") + NomeColunaSQL(campo) + QStringLiteral(" ASC /* ORDER ASC */");
}

}  // namespace

QString LiteralSql(const QString& texto)
{
    QString t = texto;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

void ValidaCondicao(const QString& condicao, bool standardStrings)
{
    // Comes first because the checks below rely on one way of splitting the text, which means
    // little if the session would split it differently.
    if (!standardStrings && !sameSplitUnderEitherStringSetting(condicao))
        throw Exception(QStringLiteral(
            "O critério tem uma barra invertida (\\) dentro de um texto entre apóstrofos, e esta sessão lê essa barra "
            "como escape (standard_conforming_strings desligado). Retire a barra ou escreva o texto como E'...'."));
    const Leitura l = le(condicao);
    if (l.aberto)
        throw Exception(QStringLiteral("O critério tem um texto entre aspas ou um comentário sem fim."));
    if (l.pontoEVirgula)
        throw Exception(QStringLiteral("O critério deve ser uma única condição, sem \";\"."));
    if (l.nivelMinimo < 0 || l.nivelFinal != 0)
        throw Exception(QStringLiteral("Os parênteses do critério não se correspondem."));
}

QString MontaOrderBy(const QStringList& itens)
{
    QStringList partes;
    for (const QString& item : itens) {
        // The five characters of " desc" are taken off before the name is quoted, or they would
        // become part of the column name: "NOME desc" gives the quoted NOME followed by desc.
        if (item.endsWith(QStringLiteral(" desc"), Qt::CaseInsensitive))
            partes << NomeColunaSQL(item.left(item.size() - 5)) + QStringLiteral(" desc");
        else
            partes << NomeColunaSQL(item);
    }
    return partes.join(u',');
}

namespace {

// A condition checked and in parentheses of its own; empty when blank.
QString entreParenteses(const QString& condicao, bool standardStrings)
{
    // Blank text skips validation, and the empty result tells montaFiltro to leave the clause out.
    if (condicao.trimmed().isEmpty())
        return QString();
    ValidaCondicao(condicao, standardStrings);
    return u'(' + fechaComentario(condicao) + u')';
}

QString montaFiltro(const QString& fonte, const PartesFiltro& p)
{
    // Both conditions are checked before anything is assembled, so a refused one raises without a
    // partial statement.
    const QString criterio = entreParenteses(p.criterio, p.standardStrings);
    const QString extra = entreParenteses(p.condicaoExtra, p.standardStrings);
    QString sql = fonte;
    if (!criterio.isEmpty())
        sql += QStringLiteral(" where ") + criterio;
    if (!extra.isEmpty()) {
        // With criterion A=1 and extra B=2 the result is SELECT * FROM (fonte where (A=1)) X WHERE
        // (B=2). Without a criterion fonte has no where of its own, so the extra condition can
        // follow it directly.
        if (!criterio.isEmpty())
            sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral("\n) X");
        sql += QStringLiteral("\nWHERE ") + extra;
    }
    // Without an ordering no marker is written, and the first title sort then wraps the whole
    // filter statement.
    if (!p.orderBy.trimmed().isEmpty())
        sql += u'\n' + MarcadorOrderBy + QStringLiteral("\norder by ") + p.orderBy.trimmed();
    return sql;
}

}  // namespace

QString SqlFiltro(const QString& base, const PartesFiltro& partes)
{
    // Inside these parentheses a marker belonging to the base stands at depth 1, where the title
    // sorts no longer cut.
    return montaFiltro(QStringLiteral("SELECT * FROM ( ") + fechaComentario(base) + QStringLiteral(") X"), partes);
}

QString SqlTesteFiltro(const QString& base, const PartesFiltro& partes)
{
    // The alias stays X, so a criterion naming it reads the same in both.
    return montaFiltro(QStringLiteral("SELECT * FROM (SELECT * FROM ( ") + fechaComentario(base) +
                           QStringLiteral(") X LIMIT 1) X"),
                       partes);
}

QString SqlCliqueTitulo(const QString& sql, const QString& campo)
{
    QString linha = ordemAscendente(campo);
    Marcador m{};
    // Clicks on one column alternate: the ascending line found after the marker gives the
    // descending one, which doesn't match at the next click and so gives ascending again. An order
    // written by SqlOrdenaColuna lacks the direction comment, so a click after it starts with
    // ascending.
    if (corteOrdenacao(sql, m) && sql.mid(m.fim).trimmed() == linha)
        linha = QStringLiteral("ORDER BY ") + NomeColunaSQL(campo) + QStringLiteral(" DESC /* ORDER DESC */");
    return ordenaLista(sql, linha);
}

QString SqlOrdenaColuna(const QString& sql, const QString& campo)
{
    return ordenaLista(sql, QStringLiteral("ORDER BY ") + NomeColunaSQL(campo));
}

QString SqlCliqueTituloDetalhe(const QString& sql, const QString& campo)
{
    const QString linha = QStringLiteral("ORDER BY ") + NomeColunaSQL(campo);
    Marcador m{};
    if (corteOrdenacao(sql, m))
        return acrescentaOrdem(sql.left(m.inicio), linha);
    // Unlike the browse list, a statement is wrapped here only when a final clause at its top
    // level prevents appending an order.
    if (temClausulaFinal(le(sql)))
        return acrescentaOrdem(envolve(sql), linha);
    // Both markers go after the untouched statement. The next click cuts at the ORDER BY marker,
    // which leaves the WHERE marker before it in place and not repeated.
    return acrescentaOrdem(semEspacosFinais(fechaComentario(sql)) + u'\n' + MarcadorWhere, linha);
}

QString SqlAtualizaRegistro(const QString& base, const QString& campoChave)
{
    // The key's value isn't written into the text; the caller has to supply the parameter before
    // opening the query.
    return QStringLiteral("SELECT * FROM ( ") + fechaComentario(base) + QStringLiteral(" ) X WHERE ") +
           NomeColunaSQL(campoChave) + QStringLiteral(" = :pChaveUnica");
}

int PosicaoCorteOrdenacao(const QString& sql)
{
    Marcador m{};
    return corteOrdenacao(sql, m) ? m.inicio : -1;
}

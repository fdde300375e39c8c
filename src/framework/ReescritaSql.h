#pragma once
// Rewrites of a list's statement by the filter dialog and the title sorts.
//
// The statements are read with the data layer's scanner, so markers, ORDER BY
// and parentheses count only where they are SQL: text in literals, quoted
// names and comments never moves a cut, and a caller's own ORDER BY (or one
// inside a sub-select) never gets a second one appended.
#include "framework/C_PesquisaBase.h"

#include <QString>
#include <QStringList>

inline const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// A string literal: the text in apostrophes, an apostrophe inside doubled.
QString LiteralSql(const QString& texto);

// Raises Exception with the reason when the text cannot stand alone as one
// condition inside parentheses: a parenthesis closed that it did not open or
// left open, a literal, quoted name or comment without its end, or a ";".
// standardStrings is the session's standard_conforming_strings: off, a text
// that would split otherwise were backslashes plain is refused too.
void ValidaCondicao(const QString& condicao, bool standardStrings = true);

// The ORDER BY list of the ordering items ("name" or "name desc").
QString MontaOrderBy(const QStringList& itens);

// What a filter is built from: the user's criterion, the program's own extra
// condition and the ordering list; each condition is checked by ValidaCondicao.
struct PartesFiltro {
    QString criterio;
    QString condicaoExtra;
    QString orderBy;
    bool standardStrings = true;
};

// The statement the filter returns: the base wrapped as a derived table, then
// " where (criterion)" when there is one. The program's condition is applied
// by an outer query over that result, on a line of its own, so nothing the
// user writes reaches it; the ORDER BY marker and the ordering follow on
// lines of their own, where the title sorts cut.
QString SqlFiltro(const QString& base, const PartesFiltro& partes);
// The statement that proves it: the same over the base's first row only, so
// the criterion is evaluated (under the same limits) without reading the list.
QString SqlTesteFiltro(const QString& base, const PartesFiltro& partes);

// Column names are written as the server returns them, in double quotes
// (NomeColunaSQL).

// Title sort of a browse list: ordered by the column, ascending, or
// descending when the list is already ordered ascending by it through an
// earlier title click.
QString SqlCliqueTitulo(const QString& sql, const QString& campo);
// The same, always ascending and without the direction comment.
QString SqlOrdenaColuna(const QString& sql, const QString& campo);
// Title sort of a record editor's query (ascending).
QString SqlCliqueTituloDetalhe(const QString& sql, const QString& campo);

// The statement that re-reads one row of a list by its key, parameter
// ":pChaveUnica".
QString SqlAtualizaRegistro(const QString& base, const QString& campoChave);

// Position of the ORDER BY marker that a sort may cut at: a marker comment at
// the top level of the statement followed only by an ORDER BY clause; -1 when
// there is none.
int PosicaoCorteOrdenacao(const QString& sql);

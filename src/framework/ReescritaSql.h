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
void ValidaCondicao(const QString& condicao);

// The selection criterion of the filter: the user's text and the program's
// own extra condition, each in parentheses of its own and each checked by
// ValidaCondicao, so that neither can undo the other.
QString MontaCriterio(const QString& criterio, const QString& condicaoExtra);

// The ORDER BY list of the ordering items ("name" or "name desc").
QString MontaOrderBy(const QStringList& itens);

// The statement the filter returns: the base wrapped as a derived table, then
// " where " + criterion when there is one, then the ORDER BY marker and
// " order by " + ordering when there is one.
QString SqlFiltro(const QString& base, const QString& criterio, const QString& orderBy);
// The statement that proves it: the same, selecting no row.
QString SqlTesteFiltro(const QString& base, const QString& criterio, const QString& orderBy);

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

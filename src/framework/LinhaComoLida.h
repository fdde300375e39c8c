#pragma once
// A save by key never overwrites a row that another session changed since it
// was read (the later writer would silently undo the earlier one).
//
// Before the modify statement "UPDATE t SET c = e, ... WHERE w" runs, the row
// is claimed with "SELECT 1 FROM t WHERE (w) AND <each c as read> FOR UPDATE",
// inside the save's unit of work, so a second session's save waits for the
// first and then sees its change. A column is "as read" when it is not
// distinct from the value read (":OLD_p") or, for an expression of one
// parameter, from that expression over the value read: a Null the statement
// stores as 0, a date it cuts to the day, still match after the save. Only a
// column the reading query took straight from that column of the table is
// compared: not one set without a parameter, nor one the query worked out
// (an expression, a default from another register) or read from elsewhere.
#include <QString>
#include <QStringList>

class TQuery;

// The claim for a modify statement; empty when the statement is not of that
// form. The columns named in NaoConferidas are not compared.
QString SqlLinhaComoLida(const QString& ModifySql, bool standardStrings = true, const QStringList& NaoConferidas = {});

// A column of Tabela read straight from the row that the claim still does
// not compare: one the library works out again from other rows before each
// save (a title's portfolio value from its parts).
void ColunaNaoConferida(TQuery* Tabela, const QString& Coluna);

// Remembers the current record of Tabela as read (its originals), before a
// showing's own rules may change what it holds; the claim compares with it.
void LembraLinhaComoLida(TQuery* Tabela);
// After a save was committed: the row as the database now holds it (its own
// rewrites, a trigger's) becomes what the next save compares with.
void LembraLinhaGravada(TQuery* Tabela);

// Re-reads into the current record (its changes undone) every column the
// claim compares, as the row holds it now, and remembers the record as read:
// a reload after a refused save, so the typing applied again can be saved.
void RecarregaLinhaComoLida(TQuery* Tabela);

// Claims the current record of Tabela as it was read (remembered, else its
// originals) and holds its row to the end of the unit of work: a row gone or
// changed raises the error below. A delete claims its row so, before it starts.
void ExigeLinhaAtualComoLida(TQuery* Tabela);

// Every later apply of Tabela's cached updates first claims each modified
// record it is about to write, all before it writes any, as each was read
// (remembered, else its originals): a row gone or changed raises
// EDatabaseError "Registro não encontrado ou alterado por outro usuário" and
// the apply writes nothing, its records left as they were. New and deleted
// records, or a query without a modify statement of that form, pass.
void ExigeLinhasComoLidas(TQuery* Tabela);

/*
 * Runs SQL with its values bound by name, either as a query opened on construction or as a one-off
 * statement that gives its count of changed rows.
 */
#include "framework/ConsultaTitulo.h"

namespace {

// The text goes in before the values are bound to its names.
void prepara(TQuery& q, SqlText Sql, const NamedValues& Valores)
{
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().Add(Sql.str());
    LigaValores(q, Valores);
}

}  // namespace

ConsultaTitulo::ConsultaTitulo(SqlText Sql, const NamedValues& Valores)
{
    prepara(q_, Sql, Valores);
    q_.Open();
}

Variant ConsultaTitulo::Valor(int Coluna) const { return q_.IsEmpty() ? Variant() : q_.Field(Coluna)->Value(); }

Variant ConsultaTitulo::Valor(const QString& Campo) const
{
    return q_.IsEmpty() ? Variant() : q_.FieldByName(Campo)->Value();
}

int ConsultaTitulo::Executa(SqlText Sql, const NamedValues& Valores)
{
    TQuery q;
    prepara(q, Sql, Valores);
    q.ExecSQL();
    return q.RowsAffected();
}

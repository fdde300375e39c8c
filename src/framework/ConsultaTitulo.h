#pragma once
// The statements of the rules and screens, run on "Data_Base"
// with every value bound by name: the text can only be a literal of the
// program's (SqlText), so no value ever becomes SQL.
#include "framework/U_Rotinas_Banco.h"
#include "platform/db/Query.h"

class ConsultaTitulo {
public:
    // Opens the statement with the values.
    explicit ConsultaTitulo(SqlText Sql, const NamedValues& Valores = {});
    bool Vazia() const { return q_.IsEmpty(); }
    // First row's column; Null when there is no row.
    Variant Valor(int Coluna = 0) const;
    Variant Valor(const QString& Campo) const;
    TQuery& Query() { return q_; }

    // Runs a statement that returns no rows; the rows it changed.
    static int Executa(SqlText Sql, const NamedValues& Valores = {});

private:
    TQuery q_;
};

#pragma once
// The columns of a payment part (ZORVA_FIN.TITULO_PAGAR_MODALIDADE) in table
// order, with the type the row holds them in: the one list the detail form's
// statements are built from and the bar-code split checks a layout's field
// names against.
#include "platform/db/DataSet.h"

#include <QString>
#include <span>

struct ColunaModalidade {
    const char* nome;
    TFieldType tipo;
    // Agency and account are numbers in the table and text in the row (their
    // digits without decimals); the statements convert them.
    bool numeroComoTexto = false;
};

// All 73 columns, the key first and the title second.
std::span<const ColunaModalidade> ColunasModalidade();

// The columns a bar-code split may write: all but the key and the title.
std::span<const ColunaModalidade> ColunasDivisaoCodigoBarras();

// The column of that name (case ignored); nothing when the part has none.
const ColunaModalidade* ColunaModalidadePorNome(const QString& Nome);

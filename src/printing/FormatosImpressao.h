#pragma once
// Numbers, amounts and dates as the pre-printed documents show them, always in
// the Brazilian manner ("1.234,56", "R$ 1.234,56", dd/mm/yyyy), whatever the
// machine or the session is set to.
#include "platform/app/Currency.h"

#include <QString>

class TField;

namespace impressao {

// Thousands separated, two decimals: "1.234,56" ("#,##0.00", ",0.00").
QString Numero(Currency valor);
// "R$ 1.234,56".
QString Moeda(Currency valor);
// Thousands separated, no decimals: "1.500".
QString Inteiro(qint64 valor);
// Two decimals, no separator of thousands: "1234,56" ("0.00").
QString Decimal(Currency valor);
// A date field as dd/mm/yyyy (empty when null); any other field as its text.
QString Texto(const TField* campo);
// The text of a field with the amount it holds (0 when null).
Currency Valor(const TField* campo);

}  // namespace impressao

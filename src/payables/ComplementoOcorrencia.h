#pragma once
// The numeric complement of a title occurrence, as the host stores it: an
// amount with a decimal comma ("12,50", "-3", "1234,5"). One reading for every
// rule that sums occurrences.
#include "platform/app/Currency.h"

#include <QString>
#include <optional>

// The amount the complement holds; nothing when it is empty or not a number.
std::optional<Currency> ComplementoNumerico(const QString& Complemento);

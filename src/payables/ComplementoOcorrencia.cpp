/*
 * Reads an occurrence's complement as a Currency, trimmed first.
 */
#include "payables/ComplementoOcorrencia.h"

std::optional<Currency> ComplementoNumerico(const QString& Complemento)
{
    return Currency::parse(QStringView(Complemento).trimmed(), u',');
}

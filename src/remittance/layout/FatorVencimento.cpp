/*
 * Turns a due date into the bar code's factor; the text form pads the number, so both refuse the
 * same dates.
 */
#include "remittance/layout/FatorVencimento.h"

#include <zorva/errors.h>

namespace {
const QDate DataBase(1997, 10, 7);
}

int FatorVencimento(const QDate& Vencimento)
{
    if (!Vencimento.isValid())
        throw EConvertError(QStringLiteral("Data de vencimento não informada para o código de barras do boleto!"));
    const qint64 dias = DataBase.daysTo(Vencimento);
    if (dias < 0)
        throw EConvertError(QStringLiteral("Data de vencimento %1 anterior a 07/10/1997 não tem fator de vencimento!")
                                .arg(Vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
    if (dias < 1000)
        return int(dias);
    // Day 9999 gives 1000 + 8999 = 9999 and day 10000 gives 1000 + 9000 % 9000 = 1000.
    return int(1000 + (dias - 1000) % 9000);
}

QString TextoFatorVencimento(const QDate& Vencimento)
{
    return QStringLiteral("%1").arg(FatorVencimento(Vencimento), 4, 10, QLatin1Char('0'));
}

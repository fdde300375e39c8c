#pragma once
// Due-date factor of the FEBRABAN boleto bar code (positions 6-9): days from
// 07/10/1997, restarting at 1000 after 9999, which was reached on 21/02/2025
// (22/02/2025 is 1000 again). Always four digits.
#include <QDate>
#include <QString>

// Raises EConvertError for a missing date or one before 07/10/1997.
int FatorVencimento(const QDate& Vencimento);
// The factor as its four digits.
QString TextoFatorVencimento(const QDate& Vencimento);

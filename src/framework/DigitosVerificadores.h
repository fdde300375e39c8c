#pragma once
// Check digits of boleto bar codes and typed lines (FEBRABAN), of agency and
// account numbers, and the generic modulo 10/11 digit of utility and tax bills.
#include <QString>

// General check digit (1 to 9) for position 5 of a 44-digit bar code. The text
// is trimmed, cut or zero-filled on the right to 44; position 5 is ignored and a
// character that is not a digit counts as 0.
int DigitoCodigoBarras(const QString& CodigoBarras);

// Position 5 holds the general check digit. Missing positions count as 0; a text
// shorter than 5 or longer than 44 characters is not valid. A character that is
// not a digit raises EConvertError.
bool ValidaCodigoBarras(const QString& CodigoBarras);

// The check digits at positions 10, 21 and 32 of the typed line (separators
// removed) are right. A text shorter than 32 or longer than 47 characters is not
// valid. A character that is not a digit raises EConvertError.
bool ValidaLinhaDigitavel(const QString& Linha);

// Modulo-11 digit "0".."9" of an agency or account number of at most 7 digits
// (zero-filled on the left). A character that is not a digit, or more than 7
// characters, raises EConvertError.
QString DigitoAgenciaConta(const QString& Numero);

// Check digit 0..9 of Numero read right to left, non-digits skipped, for Modulo
// 10 or 11; any other modulus gives 0.
int DigitoModulo(const QString& Numero, int Modulo);

// The typed line of a bill or tax collection (first digit 8): four blocks of 11
// digits, each followed by its own check digit. Right when each block's digit
// and the general digit (position 4 of the bar code the blocks give) agree,
// modulo 10 when position 3 is 6 or 7, else modulo 11. Only 48 digits make
// such a line: any other text is not valid.
bool ValidaLinhaDigitavelArrecadacao(const QString& Linha);

// The bar code of a bill or tax collection: 44 digits, the first 8, with its
// general check digit at position 4 (modulo 10 when position 3 is 6 or 7,
// else modulo 11). A boleto's bar code is not one.
bool ValidaCodigoBarrasArrecadacao(const QString& CodigoBarras);

// A stored bar code that checks as what it is: a bill's (first digit "8") or
// a boleto's, 44 digits. The payment-method editor saves no other, and every
// remittance writer refuses any other before writing it.
bool CodBarConfere(const QString& CodigoBarras);

// The 44-digit bar code of a 47-digit typed line: bank and currency (1-4), the
// general digit (33), due factor and value (34-47), the free field without the
// fields' own digits (5-9, 11-20, 22-31). A shorter line gives a shorter code.
QString LinhaDigitavelParaCodBarra(const QString& LinhaDigitavel);

// The 44-digit bar code of a bill's 48-digit typed line: each block's first 11
// digits (its 12th is the block's own check digit).
QString LinhaDigitavelContaParaCodBarra(const QString& LinhaDigitavel);

// The typed line of a checked bar code: a boleto's 47 digits (its three
// fields each with its modulo-10 digit, the general digit, due factor and
// value), a bill's 48 (each block of 11 with its digit by the value type).
QString CodBarParaLinhaDigitavel(const QString& CodigoBarras);

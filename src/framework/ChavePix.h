#pragma once
// The one rule for a PIX key and its kind (TIPO_CHAVE), for the payment-method
// editor and for the remittance writers that carry keys. The key is checked as
// stored and never rewritten: case does not matter (keys stored in upper case
// before the editor kept the central bank's lower-case form still pass).
#include <QString>
#include <optional>

// Kinds as stored: "01" telephone, "02" e-mail, "03" CPF or CNPJ, "04" random
// key, "05" bank details (Banrisul; no key to check).
int TamanhoMaximoChavePix(const QString& TipoChave);

// What is wrong with the key for its kind, in the user's words; nothing when it
// fits:
//   "01": "+" and 12 or 13 digits (country, area code, number), or the area
//         code and number alone (10 or 11 digits);
//   "02": one "@" between a name and a domain with a dot, no blanks, up to 77;
//   "03": a CPF (11 digits) or CNPJ (14) whose check digits pass;
//   "04": 8-4-4-4-12 hexadecimal digits joined by "-".
std::optional<QString> ProblemaChavePix(const QString& TipoChave, const QString& Chave);

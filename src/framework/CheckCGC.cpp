#include "framework/CheckCGC.h"

namespace {

// The value of a CNPJ's character in its check digits: its ASCII code less
// 48, so a digit is itself and a capital letter 17 ("A") to 42 ("Z"); -1 for
// anything else.
int valorCnpj(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ? int(u) - 48 : -1;
}

}  // namespace

bool TCheckCGC::IsValid(const QString& S)
{
    static const QString separadores = QStringLiteral(" -./");
    int d[15] = {0};
    int n = 0;
    for (QChar c : S) {
        const int v = valorCnpj(c);
        if (v < 0) {
            if (!separadores.contains(c))
                return false;
            continue;
        }
        // Letters only in the first twelve; the check digits are digits.
        if (n == 14 || (v > 9 && n >= 12))
            return false;
        d[++n] = v;
    }
    if (n == 0)
        return true;
    if (n != 14)
        return false;
    // Weights 2 to 9 from the right, modulus 11, written as the weights'
    // complements to 11 so that the remainder is the digit (10 gives 0).
    static const int pesos1[12] = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    static const int pesos2[13] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int soma1 = 0, soma2 = 0;
    for (int i = 1; i <= 12; ++i)
        soma1 += d[i] * pesos1[i - 1];
    for (int i = 1; i <= 13; ++i)
        soma2 += d[i] * pesos2[i - 1];
    return d[13] == soma1 % 11 % 10 && d[14] == soma2 % 11 % 10;
}

bool TCheckCGC::ComLetras(const QString& S)
{
    if (!IsValid(S))
        return false;
    for (QChar c : S)
        if (c >= u'A' && c <= u'Z')
            return true;
    return false;
}

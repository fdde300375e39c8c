/*
 * Checks a CPF's two check digits through valida, with weights whose modulo-11 remainder is the
 * digit itself, 10 becoming 0.
 */
#include "framework/CheckCPF.h"

bool TCheckCPF::IsValid(const QString& S)
{
    return valida(S, QStringLiteral(" -."), 11, [](const int* d) {
        int soma = 0;
        for (int i = 1; i <= 9; ++i)
            soma += d[i] * i;
        const int primeiro = soma % 11 % 10;
        soma = primeiro * 9;
        for (int i = 1; i <= 8; ++i)
            soma += d[i + 1] * i;
        return d[10] == primeiro && d[11] == soma % 11 % 10;
    });
}

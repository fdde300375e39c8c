#include "framework/CheckCGC.h"

bool TCheckCGC::IsValid(const QString& S)
{
    return valida(S, QStringLiteral(" -./"), 14, [](const int* d) {
        static const int pesos1[12] = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
        static const int pesos2[13] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
        int soma1 = 0, soma2 = 0;
        for (int i = 1; i <= 12; ++i)
            soma1 += d[i] * pesos1[i - 1];
        for (int i = 1; i <= 13; ++i)
            soma2 += d[i] * pesos2[i - 1];
        return d[13] == soma1 % 11 % 10 && d[14] == soma2 % 11 % 10;
    });
}

#include "framework/CheckCGC.h"

bool TCheckCGC::IsValid(const QString& S)
{
    static const int pesos1[12] = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    static const int pesos2[13] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    QString d;
    if (!digitosSeparados(S, QStringLiteral(" -./"), d))
        return false;
    if (d.isEmpty())
        return true;
    if (d.size() != 14)
        return false;
    auto dig = [&](int i) { return d[i - 1].unicode() - u'0'; };
    int soma1 = 0, soma2 = 0;
    for (int i = 1; i <= 12; ++i)
        soma1 += dig(i) * pesos1[i - 1];
    for (int i = 1; i <= 13; ++i)
        soma2 += dig(i) * pesos2[i - 1];
    return dig(13) == soma1 % 11 % 10 && dig(14) == soma2 % 11 % 10;
}

#include "framework/CheckCPF.h"

bool TCheckCPF::IsValid(const QString& S)
{
    QString d;
    if (!digitosSeparados(S, QStringLiteral(" -."), d))
        return false;
    if (d.isEmpty())
        return true;
    if (d.size() != 11)
        return false;
    auto dig = [&](int i) { return d[i - 1].unicode() - u'0'; };
    int soma = 0;
    for (int i = 1; i <= 9; ++i)
        soma += dig(i) * i;
    const int primeiro = soma % 11 % 10;
    soma = 0;
    for (int i = 1; i <= 8; ++i)
        soma += dig(i + 1) * i;
    soma += primeiro * 9;
    const int segundo = soma % 11 % 10;
    return dig(10) == primeiro && dig(11) == segundo;
}

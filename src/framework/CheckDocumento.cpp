/*
 * Collects a typed number's digits and leaves the verdict on them to the caller's rule.
 */
#include "framework/CheckDocumento.h"

#include <vector>

bool TCheckDocumento::valida(const QString& S, const QString& separadores, int Quantidade,
                             bool (*conferem)(const int* d))
{
    // The leading 0 makes the digits 1-based.
    std::vector<int> d{0};
    for (QChar c : S) {
        if (c >= u'0' && c <= u'9')
            d.push_back(c.unicode() - u'0');
        else if (!separadores.contains(c))
            return false;
    }
    if (d.size() == 1)
        return true;
    return int(d.size()) == Quantidade + 1 && conferem(d.data());
}

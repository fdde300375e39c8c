#include "framework/CheckDocumento.h"

bool TCheckDocumento::digitosSeparados(const QString& S, const QString& separadores, QString& digitos)
{
    digitos.clear();
    for (QChar c : S) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
        else if (!separadores.contains(c))
            return false;
    }
    return true;
}

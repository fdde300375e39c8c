/*
 * Turns text into a signed 64-bit number, skipping leading blanks and one sign before the digits.
 */
#include "platform/app/StrToInt.h"

#include <zorva/errors.h>

qint64 StrToInt(QStringView texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        negativo = texto[i++] == u'-';
    const qsizetype inicio = i;
    qint64 valor = 0;
    // An overflow leaves the loop before i moves on, so i stops short of the end and the check
    // below throws.
    for (; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i) {
        if (__builtin_mul_overflow(valor, qint64(10), &valor) ||
            __builtin_add_overflow(valor, qint64(texto[i].unicode() - u'0'), &valor))
            break;
    }
    if (i == inicio || i != texto.size())
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return negativo ? -valor : valor;
}

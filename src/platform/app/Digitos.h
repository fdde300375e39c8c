#pragma once
// Whether a text is a number written in digits: one character or more, each
// of them "0" to "9". QChar::isDigit would also take the digits of other
// scripts, which no bank, bar code or key reads.
#include <QLatin1StringView>
#include <QStringView>
#include <QUtf8StringView>

namespace digitos_detalhe {
constexpr char16_t unidade(QChar c) { return c.unicode(); }
constexpr char16_t unidade(QLatin1Char c) { return c.unicode(); }
constexpr char16_t unidade(char c) { return static_cast<unsigned char>(c); }

template <class Vista>
constexpr bool SoDigitos(Vista texto)
{
    if (texto.isEmpty())
        return false;
    for (auto c : texto)
        if (unidade(c) < u'0' || unidade(c) > u'9')
            return false;
    return true;
}
}  // namespace digitos_detalhe

// The text as characters, or as the bytes of a line of a file.
inline bool SoDigitos(QStringView texto) { return digitos_detalhe::SoDigitos(texto); }
inline bool SoDigitos(QLatin1StringView texto) { return digitos_detalhe::SoDigitos(texto); }
// A digit is one byte in UTF-8, and no byte of another character is one.
inline bool SoDigitos(QUtf8StringView texto) { return digitos_detalhe::SoDigitos(texto); }
// The same where an empty text is let through (a field that may be left blank).
inline bool SoDigitosOuVazio(QStringView texto) { return texto.isEmpty() || SoDigitos(texto); }

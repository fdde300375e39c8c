#pragma once
// The one cleaning of a pasted text that the banks' files and the text printer
// both make before each maps the text to its own alphabet: the letters
// composed ("A" followed by a combining acute accent becomes "Á", as Unicode's
// composed form NFC writes it), and what shows nothing and takes no place
// dropped (a zero-width space, a byte-order mark, a soft hyphen, a direction
// mark). Its length may change, so it comes before a text is cut, filled or
// placed. A text with nothing past U+00AC, as nearly every one is, is looked
// at once and left as it is, without a copy.
#include <QString>

namespace texto {

// A character that shows nothing and takes no place (a format character).
bool Invisivel(char32_t c);

enum class MarcasSoltas {
    Mantem,  // a combining mark that no letter before it takes stays
    Retira,  // it goes too, its letter printed without it
};

// The cleaning of Linha from Inicio on, in place.
void CompoeNaLinha(QString& Linha, qsizetype Inicio = 0, MarcasSoltas Marcas = MarcasSoltas::Mantem);

inline QString Composto(QString Texto, MarcasSoltas Marcas = MarcasSoltas::Mantem)
{
    CompoeNaLinha(Texto, 0, Marcas);
    return Texto;
}

}  // namespace texto

#include "remittance/layout/LayoutRegistro.h"

#include "framework/RotinasTexto.h"
#include "remittance/layout/FormatacaoRemessa.h"

namespace layout {

namespace {

// Every letter upper-cased one for one (a letter whose capital is two letters,
// as "ß", stays), then without its accent, so "Comércio" becomes "COMERCIO"
// whatever order the table gives the treatments in, and the length is kept.
QString maiusculas(QString s)
{
    for (QChar& c : s)
        c = c.toUpper();
    s = RemoveAcentos(s);
    // The removal turns a few symbols into lower-case letters ("ª" into "a").
    for (QChar& c : s)
        c = c.toUpper();
    return s;
}

}  // namespace

QString Trata(QString valor, const Tratamentos& tratamentos, int largura)
{
    for (Tratamento t : tratamentos) {
        switch (t) {
        case Tratamento::Corta:
            if (valor.size() > largura)
                valor.truncate(largura);
            break;
        case Tratamento::Maiusculas: valor = maiusculas(std::move(valor)); break;
        case Tratamento::SemAcentos: valor = RemoveAcentos(valor); break;
        case Tratamento::Digitos: valor = SomenteNumeros(valor); break;
        }
    }
    return valor;
}

QString Preenche(const QString& valor, Formato formato, int largura)
{
    return formato == Formato::N ? ZerosEsquerda(valor, largura) : BrancosDireita(valor, largura);
}

}  // namespace layout

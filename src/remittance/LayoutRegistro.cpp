/*
 * Prepares a field's text for a fixed-width record: Trata cleans the value, Preenche pads it to
 * the field's width.
 */
#include "remittance/LayoutRegistro.h"

#include "framework/RotinasTexto.h"
#include "remittance/FormatacaoRemessa.h"

namespace layout {

namespace {

QString maiusculasAscii(QString s)
{
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return s;
}

}  // namespace

// Treatments run in the order listed, which matters: "12-345" at width 4 gives "123" with Corta
// before Digitos, but "1234" the other way round.
QString Trata(QString valor, const Tratamentos& tratamentos, int largura)
{
    for (Tratamento t : tratamentos) {
        switch (t) {
        case Tratamento::Corta:
            if (valor.size() > largura)
                valor.truncate(largura);
            break;
        case Tratamento::Maiusculas: valor = maiusculasAscii(std::move(valor)); break;
        case Tratamento::SemAcentos: valor = RemoveAcentos(valor); break;
        case Tratamento::Digitos: valor = SomenteNumeros(valor); break;
        }
    }
    return valor;
}

// At width 5, "12" becomes "00012" as N and "12" plus three blanks otherwise.
QString Preenche(const QString& valor, Formato formato, int largura)
{
    return formato == Formato::N ? ZerosEsquerda(valor, largura) : BrancosDireita(valor, largura);
}

}  // namespace layout

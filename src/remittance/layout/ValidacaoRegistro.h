#pragma once
// The validation step's look at an item's records before a byte is written:
// each field rendered alone, so that a value the file could not carry (wider
// than its field, not writable, or with a character the file's code page does
// not have) refuses the item with its field named instead of the file being
// refused. It renders, so it is the rendering code's: a table's file does not
// include it.
#include "platform/app/Cp1252.h"
#include "remittance/layout/PlanoRegistro.h"

#include <zorva/errors.h>

#include <QStringList>
#include <type_traits>

namespace fontes {

// The first character of Texto that Windows-1252, the files' code page, does
// not have (a letter of no base letter, a symbol, an ideogram), or an empty
// text: the file would carry "?" in its place.
inline QString CaractereForaDoArquivo(const QString& Texto)
{
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const char16_t u = Texto[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        const qsizetype n = QChar::isHighSurrogate(u) && i + 1 < Texto.size() ? 2 : 1;
        const QString c = Texto.mid(i, n);
        bool ok = false;
        toCp1252(c, &ok);
        if (!ok)
            return c;
        i += n - 1;
    }
    return {};
}

// Each field of the record that the item's values would widen, as the message
// Mensagem(field, characters its content takes) gives for it; a field whose
// content cannot be written (a negative amount), as Mensagem(field, -1)
// followed by the reason; a field with a character the file's code page does
// not have (and no letter to stand for it), as the message that names it.
template <class C, class M>
    requires std::is_invocable_r_v<QString, M, const layout::Campo<C>&, qsizetype>
QStringList ValoresQueNaoCabem(const layout::Registro<C>& registro, const C& contexto, M Mensagem)
{
    QStringList r;
    QString conteudo;
    for (const layout::Campo<C>& campo : registro.Campos) {
        if (campo.Forma != layout::Formato::N && campo.Forma != layout::Formato::A)
            continue;
        conteudo.truncate(0);
        try {
            layout::RenderizaCampo(campo, contexto, conteudo);
        } catch (const EConvertError& e) {
            r << Mensagem(campo, -1) + QLatin1Char(' ') + e.Message();
            continue;
        }
        if (conteudo.size() > campo.Largura())
            r << Mensagem(campo, conteudo.size());
        if (const QString c = CaractereForaDoArquivo(conteudo); !c.isEmpty())
            r << QStringLiteral("O conteúdo de %1 (posições %2 a %3) tem o caractere \"%4\", que o arquivo do banco não "
                                "aceita: corrija o cadastro!")
                     .arg(campo.Descricao)
                     .arg(campo.Inicio)
                     .arg(campo.Fim)
                     .arg(c);
    }
    return r;
}

// The same with one text for every field: "%1" the field, "%2" and "%3" its
// positions.
template <class C>
QStringList ValoresQueNaoCabem(const layout::Registro<C>& registro, const C& contexto, const QString& mensagem)
{
    return ValoresQueNaoCabem(registro, contexto, [&](const layout::Campo<C>& campo, qsizetype) {
        return mensagem.arg(campo.Descricao).arg(campo.Inicio).arg(campo.Fim);
    });
}

}  // namespace fontes

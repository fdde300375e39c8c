/*
 * Looks a text up by name in two tables, first the replaceable loaded one and then the fixed
 * built-in one; a name found in neither gives an empty string.
 */
#include "platform/ui/Localizer.h"

namespace {

// Built on first use, so it is ready whenever the first caller arrives.
QHash<QString, QString>& carregados()
{
    static QHash<QString, QString> textos;
    return textos;
}

QString embutido(const QString& nome)
{
    static const QHash<QString, QString> textos = {
        {QString::fromLatin1(cxSDateToday), QStringLiteral("Hoje")},
        {QString::fromLatin1(cxSDateClear), QStringLiteral("Limpar")},
        {QString::fromLatin1(cxSGridNoDataInfoText), QStringLiteral("<Sem dados para exibir>")},
    };
    return textos.value(nome);
}

}  // namespace

QString cxGetResourceString(const char* name)
{
    const QString nome = QString::fromLatin1(name);
    const QString texto = carregados().value(nome);
    return texto.isEmpty() ? embutido(nome) : texto;
}

void cxSetResourceStrings(const QHash<QString, QString>& texts) { carregados() = texts; }

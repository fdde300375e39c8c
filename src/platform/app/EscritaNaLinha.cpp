#include "platform/app/EscritaNaLinha.h"

namespace escrita {

QChar* EstendeLinhaCrescendo(QString& linha, qsizetype n)
{
    const qsizetype antes = linha.size();
    linha.resize(antes + n);
    return linha.data() + antes;
}

void AnexaCrescendo(QString& linha, QStringView texto)
{
    // (the text may lie in the line itself: append copies it before it grows)
    linha.append(texto);
}

}  // namespace escrita

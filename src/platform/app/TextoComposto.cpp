#include "platform/app/TextoComposto.h"

#include "platform/app/EscritaNaLinha.h"

namespace texto {

namespace {

// Below U+0300 every text is already composed (the combining marks, and every
// character that composition changes, start there); below U+00AD, the soft
// hyphen, nothing is invisible either.
constexpr char16_t PrimeiroInvisivel = 0xAD;
constexpr char16_t PrimeiraMarca = 0x300;

bool marca(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return false;
    }
}

}  // namespace

bool Invisivel(char32_t c) { return c >= PrimeiroInvisivel && QChar::category(c) == QChar::Other_Format; }

void CompoeNaLinha(QString& linha, qsizetype inicio, MarcasSoltas marcas)
{
    const QChar* p = linha.constData();
    const qsizetype n = linha.size();
    qsizetype i = inicio;
    while (i < n && p[i].unicode() < PrimeiroInvisivel)
        ++i;
    if (i == n)
        return;
    qsizetype j = i;
    while (j < n && p[j].unicode() < PrimeiraMarca)
        ++j;
    if (j < n) {
        // The composition from the text's start: a mark joins the letter
        // before it, which may be before the first character past U+00AC.
        const QString composto = QStringView(linha).mid(inicio).toString().normalized(QString::NormalizationForm_C);
        if (QStringView(composto) != QStringView(linha).mid(inicio)) {
            escrita::EncurtaLinha(linha, inicio);
            escrita::Anexa(linha, composto);
        }
    }
    // What goes, taken out in one pass from the first of it on; the text is
    // not touched (nor a shared one copied) when there is none.
    const auto vai = [marcas](const QChar* t, qsizetype k, qsizetype fim, bool& par) {
        char32_t c = t[k].unicode();
        par = QChar::isHighSurrogate(c) && k + 1 < fim && t[k + 1].isLowSurrogate();
        if (par)
            c = QChar::surrogateToUcs4(t[k], t[k + 1]);
        return Invisivel(c) || (marcas == MarcasSoltas::Retira && c >= PrimeiraMarca && marca(c));
    };
    const qsizetype fim = linha.size();
    const QChar* t = linha.constData();
    bool par = false;
    while (i < fim && !vai(t, i, fim, par))
        i += 1 + par;
    if (i == fim)
        return;
    QChar* d = linha.data();
    qsizetype escrito = i;
    for (qsizetype k = i; k < fim; k += 1 + par) {
        if (vai(d, k, fim, par))
            continue;
        d[escrito++] = d[k];
        if (par)
            d[escrito++] = d[k + 1];
    }
    escrita::EncurtaLinha(linha, escrito);
}

}  // namespace texto

#include "remittance/layout/PlanoRegistro.h"

#include "framework/RotinasTexto.h"
#include "platform/app/TextoComposto.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace layout {

namespace {

// Every letter upper-cased one for one (a letter whose capital is two letters,
// as "ß", stays), then without its accent, so "Comércio" becomes "COMERCIO"
// whatever order the table gives the treatments in, and the length is kept.
// The removal turns a few symbols into lower-case letters ("ª" into "a"),
// hence the second upper-casing.
QChar maiuscula(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : SemAcento(c);
    return SemAcento(c.toUpper()).toUpper();
}

// The two one after the other, in either order: each maps one character to
// one character, so a single pass over the content gives what two would.
QChar maiusculaSemAcento(QChar c) { return SemAcento(maiuscula(c)); }
QChar semAcentoMaiuscula(QChar c) { return maiuscula(SemAcento(c)); }

#if defined(__SSE2__)
// Eight characters at once, as the treatments map the ASCII ones: each stays
// but the double quote, the apostrophe and the control characters (below the
// blank, and DEL), which become blanks, and with the upper-casing the letters
// "a" to "z", which become capitals. A character
// past ASCII matches none of them and stays as it is; the mask of those
// (two bits each) comes back, with nothing stored when Parcial is false and
// one of them is there.
template <bool Maiusculas, bool Parcial>
[[gnu::always_inline]] inline unsigned trocaOito(QChar* p)
{
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i foraDoAscii = _mm_and_si128(v, _mm_set1_epi16(short(0xFF80)));
    const unsigned fora = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(foraDoAscii, _mm_setzero_si128()))) ^ 0xFFFFu;
    if (!Parcial && fora)
        return fora;
    const __m128i controles = _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFFE0))), _mm_setzero_si128()),
                                           _mm_cmpeq_epi16(v, _mm_set1_epi16(0x7F)));
    const __m128i aspas = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'"')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\''))), controles);
    v = _mm_or_si128(_mm_andnot_si128(aspas, v), _mm_and_si128(aspas, _mm_set1_epi16(u' ')));
    if constexpr (Maiusculas) {
        // (a character from U+8000 on is negative here, and below "a")
        const __m128i minuscula =
            _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(u'a' - 1)), _mm_cmplt_epi16(v, _mm_set1_epi16(u'z' + 1)));
        v = _mm_sub_epi16(v, _mm_and_si128(minuscula, _mm_set1_epi16(u'a' - u'A')));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    return fora;
}
#endif

// A treatment of one character, looked up for the first 256 code points (the
// text of nearly every field) instead of computed character by character;
// runs of eight characters at once where the processor can, the ones past
// ASCII among them then looked up one by one. Maiusculas says whether the
// treatment upper-cases.
template <QChar (*Troca)(QChar), bool Maiusculas>
void trocaCada(QChar* p, QChar* fim)
{
    static const std::array<char16_t, 256> tabela = [] {
        std::array<char16_t, 256> t{};
        for (int u = 0; u < 256; ++u)
            t[size_t(u)] = Troca(QChar(char16_t(u))).unicode();
        return t;
    }();
    const auto trocaUm = [](QChar* de) {
        const char16_t u = de->unicode();
        *de = u < 256 ? QChar(tabela[u]) : Troca(*de);
    };
#if defined(__SSE2__)
    if (fim - p >= 8) {
        for (; fim - p >= 8; p += 8)
            for (unsigned fora = trocaOito<Maiusculas, true>(p) & 0x5555u; fora; fora &= fora - 1)
                trocaUm(p + std::countr_zero(fora) / 2);
        // The last eight again, when the text goes past and they are all
        // ASCII: those already done are ASCII as the treatment left them, and
        // stay as they are.
        if (p != fim && trocaOito<Maiusculas, false>(fim - 8) == 0)
            return;
    }
#endif
    for (; p != fim; ++p)
        trocaUm(p);
}

// The treatment on what was written from Inicio on, alone or with the other
// one that follows it.
template <QChar (*So)(QChar), QChar (*ComAOutra)(QChar), bool SoMaiusculas>
void trocaDesde(QString& linha, qsizetype inicio, bool comAOutra)
{
    QChar* p = linha.data();
    // Either treatment with the other upper-cases.
    if (comAOutra)
        trocaCada<ComAOutra, true>(p + inicio, p + linha.size());
    else
        trocaCada<So, SoMaiusculas>(p + inicio, p + linha.size());
}

}  // namespace

void TrataNaLinha(QString& linha, qsizetype inicio, const Tratamentos& tratamentos, int largura)
{
    const Tratamento* const fim = tratamentos.end();
    // A text the bank reads (upper-cased or without accents) is composed and
    // loses what shows nothing, and the marks no letter took, before anything
    // else, so that a cut counts the characters written.
    if (std::any_of(tratamentos.begin(), fim,
                    [](Tratamento t) { return t == Tratamento::Maiusculas || t == Tratamento::SemAcentos; }))
        texto::CompoeNaLinha(linha, inicio, texto::MarcasSoltas::Retira);
    // Whether the step after this one is the given one.
    const auto seguidoDe = [fim](const Tratamento* passo, Tratamento outro) { return passo + 1 != fim && passo[1] == outro; };
    for (const Tratamento* passo = tratamentos.begin(); passo != fim; ++passo) {
        switch (*passo) {
        case Tratamento::Corta:
            if (linha.size() - inicio > largura)
                EncurtaLinha(linha, inicio + largura);
            break;
        case Tratamento::Maiusculas: {
            const bool seguidaDaOutra = seguidoDe(passo, Tratamento::SemAcentos);
            trocaDesde<maiuscula, maiusculaSemAcento, true>(linha, inicio, seguidaDaOutra);
            passo += seguidaDaOutra;
            break;
        }
        case Tratamento::SemAcentos: {
            const bool seguidaDaOutra = seguidoDe(passo, Tratamento::Maiusculas);
            trocaDesde<SemAcento, semAcentoMaiuscula, false>(linha, inicio, seguidaDaOutra);
            passo += seguidaDaOutra;
            break;
        }
        case Tratamento::ZerosAMais: {
            const qsizetype excesso = linha.size() - inicio - largura;
            qsizetype zeros = 0;
            while (zeros < excesso && linha[inicio + zeros] == u'0')
                ++zeros;
            if (zeros > 0)
                linha.remove(inicio, zeros);
            break;
        }
        case Tratamento::BrancosAMais: {
            qsizetype fimDoValor = linha.size();
            while (fimDoValor - inicio > largura && linha[fimDoValor - 1] == u' ')
                --fimDoValor;
            if (fimDoValor < linha.size())
                EncurtaLinha(linha, fimDoValor);
            break;
        }
        case Tratamento::Digitos: {
            QChar* p = linha.data();
            qsizetype escrito = inicio;
            for (qsizetype i = inicio; i < linha.size(); ++i)
                if (p[i] >= u'0' && p[i] <= u'9')
                    p[escrito++] = p[i];
            EncurtaLinha(linha, escrito);
            break;
        }
        }
    }
}

Tratamentos EmOrdemDeTrabalho(Tratamentos tratamentos)
{
    auto mapeia = [](Tratamento t) { return t == Tratamento::Maiusculas || t == Tratamento::SemAcentos; };
    Tratamento* inicio = tratamentos.begin();
    for (Tratamento* passo = inicio; passo != tratamentos.end(); ++passo) {
        if (*passo != Tratamento::Corta)
            continue;
        for (Tratamento* antes = passo; antes != inicio && mapeia(antes[-1]); --antes)
            std::swap(antes[-1], antes[0]);
    }
    return tratamentos;
}

QString Trata(QString valor, const Tratamentos& tratamentos, int largura)
{
    TrataNaLinha(valor, 0, tratamentos, largura);
    return valor;
}

QString Preenche(const QString& valor, Formato formato, int largura)
{
    QString r = valor;
    PreencheNaLinha(r, 0, formato, largura);
    return r;
}

}  // namespace layout

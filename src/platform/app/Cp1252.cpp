#include "platform/app/Cp1252.h"

#include <QHash>

#include <emmintrin.h>

namespace {

// Characters of bytes 0x80..0x9F; the undefined ones stand for themselves.
const char16_t faixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QHash<char16_t, char>& inversa80()
{
    static const QHash<char16_t, char> mapa = [] {
        QHash<char16_t, char> m;
        for (int i = 0; i < 32; ++i)
            m.insert(faixa80[i], char(0x80 + i));
        return m;
    }();
    return mapa;
}

}  // namespace

void AnexaCp1252(QByteArray& r, const QString& texto, bool* ok)
{
    // Written by index into room for the text's length (a surrogate pair
    // gives one byte, so it can only shrink).
    const qsizetype inicio = r.size();
    r.resize(inicio + texto.size());
    char* out = r.data() + inicio;
    qsizetype n = 0;
    bool todos = true;
    const QChar* in = texto.constData();
    const qsizetype tamanho = texto.size();
    qsizetype i = 0;
    // Eight characters at a time while all are ASCII (a bank file's lines
    // are): narrowed to their bytes.
    const __m128i alem = _mm_set1_epi16(0x7F);
    for (; i + 8 <= tamanho; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // (Unsigned: a character above 0x7F has a bit past the low seven.)
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_andnot_si128(alem, v), _mm_setzero_si128())) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n), _mm_packus_epi16(v, v));
        n += 8;
    }
    for (; i < tamanho; ++i) {
        const char16_t c = in[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[n++] = char(c);
            continue;
        }
        auto it = inversa80().constFind(c);
        if (it != inversa80().constEnd()) {
            out[n++] = it.value();
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < tamanho && in[i + 1].isLowSurrogate())
            ++i;
        out[n++] = '?';
        todos = false;
    }
    r.truncate(inicio + n);
    if (ok)
        *ok = todos;
}

QByteArray toCp1252(const QString& texto, bool* ok)
{
    QByteArray r;
    AnexaCp1252(r, texto, ok);
    return r;
}

namespace {

char16_t deCp1252(unsigned char u) { return u >= 0x80 && u < 0xA0 ? faixa80[u - 0x80] : char16_t(u); }

}  // namespace

QString fromCp1252(const QByteArray& bytes)
{
    QString r(bytes.size(), Qt::Uninitialized);
    auto* p = reinterpret_cast<char16_t*>(r.data());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Sixteen bytes at a time where none is of the 0x80 row, the only bytes
    // that are not their own character: each byte widened to its character.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alto = _mm_set1_epi8(char(0xE0));
    const __m128i linha80 = _mm_set1_epi8(char(0x80));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, alto), linha80)) != 0) {
            for (qsizetype k = i; k < i + 16; ++k)
                p[k] = deCp1252(b[k]);
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 8), _mm_unpackhi_epi8(v, zero));
    }
    for (; i < n; ++i)
        p[i] = deCp1252(b[i]);
    return r;
}

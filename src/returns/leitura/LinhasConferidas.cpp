#include "returns/leitura/LinhasConferidas.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace retorno {

namespace {

// What a line is read by its sum against: it is as it was checked. Each
// eight bytes are mixed into one of two sums by steps that lose nothing (a
// xor, an odd multiplier, a shift folded back), and the second sum into the
// first the same way, so a change within any one of them always changes the
// sum; a few steps a line, where a general hash costs more than the rest of
// the line's reading.
quint32 somaDaLinha(const char* p, qsizetype n)
{
    auto mistura = [](quint64 h, quint64 w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        return h ^ (h >> 32);
    };
    auto palavra = [p](qsizetype i) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        return w;
    };
    quint64 a = 0x9E3779B97F4A7C15ull ^ quint64(n), b = 0xC2B2AE3D27D4EB4Full;
    qsizetype i = 0;
    for (; i + 16 <= n; i += 16) {
        a = mistura(a, palavra(i));
        b = mistura(b, palavra(i + 8));
    }
    if (i + 8 <= n) {
        a = mistura(a, palavra(i));
        i += 8;
    }
    if (i < n) {
        quint64 resto = 0;
        std::memcpy(&resto, p + i, size_t(n - i));
        b = mistura(b, resto);
    }
    const quint64 h = mistura(a, b);
    return quint32(h ^ (h >> 32));
}

}  // namespace

void LinhasConferidas::Nota(qint64 inicio, int tamanho, const char* bytes)
{
    linhas_.push_back({inicio, tamanho, somaDaLinha(bytes, tamanho)});
}

std::optional<QLatin1StringView> LinhasConferidas::Le(QFile& arquivo, int i)
{
    const Linha l = linhas_[size_t(i)];
    if (l.inicio < inicioJanela_ || l.inicio + l.tamanho > inicioJanela_ + janela_.size()) {
        constexpr qsizetype kBloco = qsizetype(1) << 20;
        janela_.resize(std::max<qsizetype>(kBloco, l.tamanho));
        qint64 lido = 0;
        if (arquivo.seek(l.inicio)) {
            while (lido < janela_.size()) {
                const qint64 n = arquivo.read(janela_.data() + lido, janela_.size() - lido);
                if (n <= 0)
                    break;
                lido += n;
            }
        }
        janela_.truncate(qsizetype(lido));
        inicioJanela_ = l.inicio;
        if (lido < l.tamanho)
            return std::nullopt;
    }
    const char* p = janela_.constData() + (l.inicio - inicioJanela_);
    if (somaDaLinha(p, l.tamanho) != l.soma)
        return std::nullopt;
    return QLatin1StringView(p, l.tamanho);
}

}  // namespace retorno

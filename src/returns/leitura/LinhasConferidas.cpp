#include "returns/leitura/LinhasConferidas.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace retorno {

namespace {

// What a line is read by its sum against: it is as it was checked. Each
// eight bytes are mixed into one of four sums by steps that lose nothing (a
// xor, an odd multiplier, a shift folded back), and the sums into the first
// the same way, so a change within any one of them always changes the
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
    // Four sums, so that their steps overlap: a line costs a quarter of the
    // multiplications in a row that one sum would.
    quint64 s[4] = {0x9E3779B97F4A7C15ull ^ quint64(n), 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                    0x27D4EB2F165667C5ull};
    qsizetype i = 0;
    for (; i + 32 <= n; i += 32) {
        s[0] = mistura(s[0], palavra(i));
        s[1] = mistura(s[1], palavra(i + 8));
        s[2] = mistura(s[2], palavra(i + 16));
        s[3] = mistura(s[3], palavra(i + 24));
    }
    int k = 0;
    for (; i + 8 <= n; i += 8, ++k)
        s[k] = mistura(s[k], palavra(i));
    if (i < n) {
        quint64 resto = 0;
        std::memcpy(&resto, p + i, size_t(n - i));
        s[k] = mistura(s[k], resto);
    }
    const quint64 h = mistura(mistura(mistura(s[0], s[1]), s[2]), s[3]);
    return quint32(h ^ (h >> 32));
}

}  // namespace

void LinhasConferidas::Reserva(qint64 bytes, int largura)
{
    if (bytes > 0 && largura > 0)
        linhas_.reserve(size_t(bytes / (largura + 1) + 1));
}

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

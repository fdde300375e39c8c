#pragma once
// Writing at the end of a text line whose buffer already has the room (a
// fixed-width record reserves its width before its fields are written): the
// characters go straight into the buffer, without QString's growth and
// aliasing checks out of line, which cost more than a field's few characters.
// Without the room, or with the buffer shared, QString's own routines do it.
// QString keeps a place for its terminating null past its capacity, so writing
// it at the new size is always in bounds.
#include <QString>
#include <QStringView>

#include <array>
#include <charconv>
#include <cstring>

namespace escrita {

// The slow paths of the two below (a shared buffer or one without the room),
// kept out of line so the fast paths stay small enough to inline everywhere.
QChar* EstendeLinhaCrescendo(QString& linha, qsizetype n);
void AnexaCrescendo(QString& linha, QStringView texto);

// N more characters at the end of the line, left for the caller to fill.
inline QChar* EstendeLinha(QString& linha, qsizetype n)
{
    QString::DataPointer& d = linha.data_ptr();
    if (!d.needsDetach() && d.freeSpaceAtEnd() >= n) [[likely]] {
        char16_t* p = d.data() + d.size;
        d.size += n;
        p[n] = u'\0';
        return reinterpret_cast<QChar*>(p);
    }
    return EstendeLinhaCrescendo(linha, n);
}
// append(texto).
inline void Anexa(QString& linha, QStringView texto)
{
    const qsizetype n = texto.size();
    QString::DataPointer& d = linha.data_ptr();
    if (!d.needsDetach() && d.freeSpaceAtEnd() >= n) [[likely]] {
        // (the copy last, so that it is the call the function ends in)
        char16_t* p = d.data() + d.size;
        d.size += n;
        p[n] = u'\0';
        // (a code or a flag of a few characters costs less copied here
        // than the call)
        if (n > 4) {
            std::memcpy(p, texto.utf16(), size_t(n) * sizeof(char16_t));
            return;
        }
        const char16_t* de = texto.utf16();
        for (qsizetype i = 0; i < n; ++i)
            p[i] = de[i];
        return;
    }
    AnexaCrescendo(linha, texto);
}
// append(c).
inline void AnexaCaractere(QString& linha, QChar c) { *EstendeLinha(linha, 1) = c; }
// append(QLatin1StringView(texto, n)).
inline void AnexaLatin1(QString& linha, const char* texto, qsizetype n)
{
    QChar* p = EstendeLinha(linha, n);
    for (qsizetype i = 0; i < n; ++i)
        p[i] = QChar(char16_t(uchar(texto[i])));
}
// n copies of c from p on. Fields are filled with dozens of blanks or zeros,
// so four or eight characters go in each store instead of one (the last store
// overlaps the one before it rather than leaving a tail).
inline void Repete(QChar* p, qsizetype n, QChar c)
{
    const char16_t u = c.unicode();
    if (n < 4) {
        for (qsizetype i = 0; i < n; ++i)
            p[i] = c;
        return;
    }
    const char16_t bloco[8] = {u, u, u, u, u, u, u, u};
    if (n < 8) {
        std::memcpy(p, bloco, 4 * sizeof(char16_t));
        std::memcpy(p + n - 4, bloco, 4 * sizeof(char16_t));
        return;
    }
    for (qsizetype i = 0; i + 8 < n; i += 8)
        std::memcpy(p + i, bloco, sizeof(bloco));
    std::memcpy(p + n - 8, bloco, sizeof(bloco));
}
// The n characters from p on moved Espaco places on (a number's few digits
// making room for its zeros). Up to sixteen go in two loads and two stores,
// both ends read before either is written (the move overlaps them), instead
// of a call.
inline void AbreEspaco(QChar* p, qsizetype n, qsizetype espaco)
{
    const auto move = [&](auto bloco, qsizetype largura) {
        decltype(bloco) inicio, fim;
        std::memcpy(&inicio, p, sizeof(inicio));
        std::memcpy(&fim, p + n - largura, sizeof(fim));
        std::memcpy(static_cast<void*>(p + espaco), &inicio, sizeof(inicio));
        std::memcpy(static_cast<void*>(p + espaco + n - largura), &fim, sizeof(fim));
    };
    struct Oito {
        quint64 a, b;
    };
    if (n > 16)
        std::memmove(p + espaco, p, size_t(n) * sizeof(QChar));
    else if (n >= 8)
        move(Oito{}, 8);
    else if (n >= 4)
        move(quint64{}, 4);
    else
        for (qsizetype i = n; i-- > 0;)
            p[i + espaco] = p[i];
}
// n copies of c, as resize(size() + n, c).
inline void AnexaRepetido(QString& linha, qsizetype n, QChar c)
{
    if (n > 0)
        Repete(EstendeLinha(linha, n), n, c);
}
// truncate(tamanho) for a size below the present one.
inline void EncurtaLinha(QString& linha, qsizetype tamanho)
{
    QString::DataPointer& d = linha.data_ptr();
    if (d.needsDetach() || tamanho < 0 || tamanho >= d.size) {
        linha.truncate(tamanho);
        return;
    }
    d.size = tamanho;
    d.data()[tamanho] = u'\0';
}
// QStringView::trimmed(), in line.
inline QStringView Aparado(QStringView s)
{
    const QChar* comeco = s.data();
    const QChar* fim = comeco + s.size();
    while (comeco < fim && comeco->isSpace())
        ++comeco;
    while (fim > comeco && fim[-1].isSpace())
        --fim;
    return QStringView(comeco, fim);
}

// The hundred pairs of decimal digits, "00" to "99", for numbers written two
// digits at a time.
inline constexpr std::array<char16_t, 200> ParesDeDigitos = [] {
    std::array<char16_t, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[size_t(2 * i)] = char16_t(u'0' + i / 10);
        t[size_t(2 * i + 1)] = char16_t(u'0' + i % 10);
    }
    return t;
}();
// The two digits of n (0 to 99) at p.
inline void EscreveDoisDigitos(QChar* p, unsigned n)
{
    p[0] = QChar(ParesDeDigitos[2 * n]);
    p[1] = QChar(ParesDeDigitos[2 * n + 1]);
}

// The decimal digits of n (a minus in front when negative), as
// QString::number gives them, at the end of the line.
inline void AnexaInteiro(QString& linha, qint64 n)
{
    char digitos[24];
    const auto fim = std::to_chars(digitos, digitos + sizeof(digitos), n).ptr;
    AnexaLatin1(linha, digitos, fim - digitos);
}


}  // namespace escrita

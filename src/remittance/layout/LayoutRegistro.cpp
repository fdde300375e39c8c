#include "remittance/layout/LayoutRegistro.h"

#include "framework/RotinasTexto.h"
#include "remittance/layout/FormatacaoRemessa.h"

#include <algorithm>
#include <array>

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

// A treatment of one character, looked up for the first 256 code points (the
// text of nearly every field) instead of computed character by character.
template <QChar (*Troca)(QChar)>
void trocaCada(QChar* p, QChar* fim)
{
    static const std::array<char16_t, 256> tabela = [] {
        std::array<char16_t, 256> t{};
        for (int u = 0; u < 256; ++u)
            t[size_t(u)] = Troca(QChar(char16_t(u))).unicode();
        return t;
    }();
    for (; p != fim; ++p) {
        const char16_t u = p->unicode();
        *p = u < 256 ? QChar(tabela[u]) : Troca(*p);
    }
}

// The treatment on what was written from Inicio on, alone or with the other
// one that follows it.
template <QChar (*So)(QChar), QChar (*ComAOutra)(QChar)>
void trocaDesde(QString& linha, qsizetype inicio, bool comAOutra)
{
    QChar* p = linha.data();
    if (comAOutra)
        trocaCada<ComAOutra>(p + inicio, p + linha.size());
    else
        trocaCada<So>(p + inicio, p + linha.size());
}

}  // namespace

void TrataNaLinha(QString& linha, qsizetype inicio, const Tratamentos& tratamentos, int largura)
{
    for (const Tratamento* passo = tratamentos.begin(); passo != tratamentos.end(); ++passo) {
        const bool seguidaDaOutra = passo + 1 != tratamentos.end()
                                    && ((passo[0] == Tratamento::Maiusculas && passo[1] == Tratamento::SemAcentos)
                                        || (passo[0] == Tratamento::SemAcentos && passo[1] == Tratamento::Maiusculas));
        switch (*passo) {
        case Tratamento::Corta:
            if (linha.size() - inicio > largura)
                EncurtaLinha(linha, inicio + largura);
            break;
        case Tratamento::Maiusculas:
            trocaDesde<maiuscula, maiusculaSemAcento>(linha, inicio, seguidaDaOutra);
            passo += seguidaDaOutra;
            break;
        case Tratamento::SemAcentos:
            trocaDesde<SemAcento, semAcentoMaiuscula>(linha, inicio, seguidaDaOutra);
            passo += seguidaDaOutra;
            break;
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

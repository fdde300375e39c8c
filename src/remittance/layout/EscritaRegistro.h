#pragma once
// What writes into a record's line, for the sources that write their content
// there and for the plan that renders the record: the writes of
// platform/app/EscritaNaLinha.h by the names the sources use, a field's
// treatments and its fill.
#include "platform/app/EscritaNaLinha.h"
#include "remittance/layout/LayoutRegistro.h"

namespace layout {

using escrita::AbreEspaco;
using escrita::Anexa;
using escrita::AnexaCaractere;
using escrita::AnexaInteiro;
using escrita::AnexaLatin1;
using escrita::AnexaRepetido;
using escrita::Aparado;
using escrita::EncurtaLinha;
using escrita::EscreveDoisDigitos;
using escrita::EstendeLinha;
using escrita::Repete;

// Applies the treatments to a content for a field of the given width.
QString Trata(QString valor, const Tratamentos& tratamentos, int largura);
// The content filled to the width by the format (N or A); never cut.
QString Preenche(const QString& valor, Formato formato, int largura);
// The same two on the content that ends the line from Inicio on, in place, so
// a record is rendered into one buffer.
void TrataNaLinha(QString& linha, qsizetype inicio, const Tratamentos& tratamentos, int largura);
inline void PreencheNaLinha(QString& linha, qsizetype inicio, Formato formato, int largura)
{
    const qsizetype falta = largura - (linha.size() - inicio);
    if (falta <= 0)
        return;
    if (formato != Formato::N) {
        AnexaRepetido(linha, falta, QLatin1Char(' '));
        return;
    }
    // The zeros go in front of the content, moved within the line's buffer.
    const qsizetype fim = linha.size();
    QChar* p = EstendeLinha(linha, falta) - fim;
    AbreEspaco(p + inicio, fim - inicio, falta);
    Repete(p + inicio, falta, QChar(u'0'));
}

}  // namespace layout

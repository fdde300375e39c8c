#pragma once
// The notation of the hand-typed oracles for column writes.
#include "payment_methods/codigos/CodigosModalidade.h"

#include <QStringList>

// The oracle's notation: COL=texto, COL=#número, COL=$quantia, -COL,
// "i:" for insert-only, ">passo" for a step, "envio" for a modality that may
// be sent despite an observation.
inline QString Anota(const EscritaColuna& e)
{
    QString s = e.SoNaInclusao ? QStringLiteral("i:") : QString();
    if (e.Limpa())
        return s + u'-' + e.Coluna;
    s += e.Coluna + u'=';
    if (e.Valor.metaType() == QMetaType::fromType<Currency>())
        return s + u'$' + e.Valor.value<Currency>().toPlainString();
    if (e.Valor.metaType() == QMetaType::fromType<qlonglong>())
        return s + u'#' + QString::number(e.Valor.toLongLong());
    return s + e.Valor.toString();
}

inline QString Anota(const std::vector<EscritaColuna>& escritas, const std::vector<PassoModalidade>& passos,
              bool envio = false)
{
    QStringList partes;
    if (envio)
        partes << QStringLiteral("envio");
    for (const auto& e : escritas)
        partes << Anota(e);
    for (PassoModalidade p : passos)
        partes << u'>' + NomePassoModalidade(p);
    return partes.join(QStringLiteral("; "));
}


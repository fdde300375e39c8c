#pragma once
// Item numbers and keys as texts: how a line's item number is read, and how
// a key the database gave is. The reading and its lookups read them alike.
#include "platform/app/Currency.h"
#include "platform/db/Variant.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace retorno {

// The item number's digits without blanks at its ends and without leading
// zeros (a number of zeros keeps its last one), as a view of the text;
// nothing when another character is among them or they are more than 20 (the
// key column's range).
inline std::optional<QStringView> DigitosDoItem(QStringView t)
{
    const char16_t* c = t.utf16();
    qsizetype inicio = 0, fim = t.size();
    while (inicio < fim && c[inicio] == u' ')
        ++inicio;
    while (fim > inicio && c[fim - 1] == u' ')
        --fim;
    if (inicio == fim)
        return std::nullopt;
    qsizetype primeiro = inicio;
    while (primeiro < fim && c[primeiro] == u'0')
        ++primeiro;
    for (qsizetype i = primeiro; i < fim; ++i)
        if (char16_t(c[i] - u'0') > 9)
            return std::nullopt;
    if (primeiro == fim)
        --primeiro;
    if (fim - primeiro > 20)
        return std::nullopt;
    return t.sliced(primeiro, fim - primeiro);
}

// A number's text up to its decimal point.
inline QStringView SemDecimais(QStringView t)
{
    // (A key is a few characters: looked at in line.)
    const char16_t* d = t.utf16();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (d[i] == u'.')
            return t.first(i);
    return t;
}

// A key as the database returned it, as decimal text without decimals.
inline QString TextoDaChave(const Variant& v)
{
    if (VarIsNull(v))
        return QString();
    // The database's keys come as text: cut in place, without a conversion.
    const int tipo = VarTypeId(v);
    if (tipo == CurrencyTypeId())
        return QString::number(v.value<Currency>().truncatedUnits());
    QString s = tipo == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : v.toString();
    const qsizetype inteira = SemDecimais(s).size();
    return inteira == s.size() ? s : s.left(inteira);
}

// The whole number a key's text is, when the text is exactly that number's
// decimal form (what QString::number gives back). (Of a text or of the
// bytes a query gave.)
template <class Vista>
std::optional<qint64> InteiroExato(Vista t)
{
    const qsizetype n = t.size();
    const qsizetype sinal = n > 0 && t[0] == u'-' ? 1 : 0;
    if (n == sinal || n - sinal > 18 || (t[sinal] == u'0' && (n - sinal > 1 || sinal)))
        return std::nullopt;
    qint64 v = 0;
    for (qsizetype i = sinal; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return sinal ? -v : v;
}

// A boolean column as the database gives it in text ("t"), or as a stand-in
// gives it ("1", "true").
inline bool VerdadeiroDoBanco(const QString& v) { return v == u"t" || v == u"1" || v == u"true"; }

}  // namespace retorno

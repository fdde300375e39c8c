/*
 * Reduces numeric texts to their shortest form to write or compare them, taking a shortcut for
 * plain digits and a Currency parse for the rest. Both paths must give the same text, since the
 * value alone decides which one runs.
 */
#include "remittance/layout/FontesRegistro.h"

#include "platform/app/Application.h"
#include "platform/app/Digitos.h"

#include <optional>

namespace fontes {

namespace {

// Plain digits, far from the amount's limit, need no parsing: they are the
// number less the zeros on its left.
std::optional<QStringView> digitosSimples(const QString& valor)
{
    const QStringView t = QStringView(valor).trimmed();
    qsizetype zeros = 0;
    while (zeros < t.size() && t[zeros] == u'0')
        ++zeros;
    const QStringView digitos = t.sliced(zeros);
    // The limit counts digits after the leading zeros; longer or non-digit text goes to the full
    // parse.
    if (!SoDigitos(t) || digitos.size() > 14)
        return std::nullopt;
    // All zeros leave nothing, hence the literal "0"; otherwise the view points into valor, which
    // must outlive it.
    return digitos.isEmpty() ? QStringView(u"0") : digitos;
}

}  // namespace

QString numero(const QString& valor)
{
    const QString t = valor.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    const QChar separador = formatSettings().DecimalSeparator;
    std::optional<Currency> v = Currency::parse(t, separador);
    if (!v)
        throw EConvertError(QStringLiteral("'%1' não é um número válido").arg(valor));
    return v->toPlainString(separador);
}

void AnexaNumero(QString& linha, const QString& valor)
{
    if (const auto d = digitosSimples(valor))
        layout::Anexa(linha, *d);
    else
        layout::Anexa(linha, numero(valor));
}

// N must already be in shortest form: "02" equals "2", not "02".
bool NumeroIgual(const QString& valor, QStringView n)
{
    if (const auto d = digitosSimples(valor))
        return *d == n;
    return numero(valor) == n;
}

QString caractere(const QString& s, int i) { return i < s.size() ? s.mid(i, 1) : QString(); }

QString tipoPessoa(const QString& tipo) { return tipo == u"F" ? QStringLiteral("1") : QStringLiteral("2"); }

}  // namespace fontes

/*
 * Spells an amount of money by cutting it into groups of three digits. GetExtensoFmt rounds to
 * centavos, splits the whole part into billions, millions, thousands and units, lets
 * grupoPorExtenso word each group, and then picks the separators from which groups are empty. A
 * TExtenso object keeps its text in step with its amount and currency names: both setters rebuild
 * it through GetExtenso.
 */
#include "framework/Extenso.h"

namespace {

// The digit is the index in each table. Entry 0 is empty and is filtered out when the group is
// joined.
const char16_t* const unidades[] = {u"", u"um", u"dois", u"três", u"quatro", u"cinco", u"seis", u"sete", u"oito", u"nove"};
const char16_t* const dezenas[] = {u"", u"dez", u"vinte", u"trinta", u"quarenta", u"cinquenta", u"sessenta", u"setenta", u"oitenta", u"noventa"};
const char16_t* const centenas[] = {u"", u"cento", u"duzentos", u"trezentos", u"quatrocentos", u"quinhentos", u"seiscentos", u"setecentos", u"oitocentos", u"novecentos"};
// Indexed by the units digit alone: 17 takes entry 7, "dezessete". Ten itself comes from dezenas.
const char16_t* const onzeADezenove[] = {u"", u"onze", u"doze", u"treze", u"quatorze", u"quinze", u"dezesseis", u"dezessete", u"dezoito", u"dezenove"};

// Words of a three-digit group (0..999) with its singular or plural suffix.
QString grupoPorExtenso(int valor, const QString& singular, const QString& plural)
{
    // An empty result, without suffix, is how the caller knows the group is absent.
    if (valor == 0)
        return QString();
    const int a = valor / 100, b = valor / 10 % 10, c = valor % 10;
    QStringList palavras;
    palavras << (valor == 100 ? QStringLiteral("cem") : QString::fromUtf16(centenas[a]));
    if (b == 1 && c != 0) {
        palavras << QString::fromUtf16(onzeADezenove[c]);
    } else {
        palavras << QString::fromUtf16(dezenas[b]);
        palavras << QString::fromUtf16(unidades[c]);
    }
    // Zero digits left empty words, which would give stray " e " joints: 305 is "trezentos", "",
    // "cinco" and must read "trezentos e cinco".
    palavras.removeAll(QString());
    return palavras.join(QStringLiteral(" e ")) + (valor == 1 ? singular : plural);
}

// ", " between groups when the next one is a hundred with more after it.
bool centenaQuebrada(int v) { return v >= 100 && v % 100 != 0; }

}  // namespace

TExtenso::TExtenso(QObject* AOwner)
    : QObject(AOwner),
      currency_{QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"), QStringLiteral("centavos")}
{
}

void TExtenso::SetValue(::Currency AValue)
{
    if (AValue == value_)
        return;
    value_ = AValue;
    text_ = GetExtenso(value_);
}

void TExtenso::SetCurrency(const QStringList& ACurrency)
{
    // A shorter list replaces only its first names. The list keeps its four entries, which
    // GetExtenso reads by index.
    for (int i = 0; i < 4 && i < ACurrency.size(); ++i)
        currency_[i] = ACurrency[i];
    text_ = GetExtenso(value_);
}

QString TExtenso::GetExtenso(::Currency AValue) const
{
    return GetExtensoFmt(AValue, currency_[0], currency_[1], currency_[2], currency_[3]);
}

QString TExtenso::GetExtensoFmt(::Currency AValue, const QString& AUnit, const QString& AUnits,
                                const QString& AFrac, const QString& AFracs)
{
    // Decided on the amount in centavos, so that the unit name always agrees
    // with the words (1.9999 is "dois reais", not "dois real").
    const qint64 centavos = AValue.roundedCents();
    // The upper bound is one trillion in centavos; it keeps the billions group at 999 or less,
    // within the reach of the word tables.
    if (centavos <= 0 || centavos >= 100'000'000'000'000LL)
        return QString();
    const qint64 inteiro = centavos / 100;
    // For 1234567.89, inteiro is 1234567, which gives B 0, M 1, K 234, N 567 and C 89.
    const int B = int(inteiro / 1'000'000'000), M = int(inteiro / 1'000'000 % 1000),
              K = int(inteiro / 1000 % 1000), N = int(inteiro % 1000), C = int(centavos % 100);

    const QString bilhoes = grupoPorExtenso(B, QStringLiteral(" bilhão"), QStringLiteral(" bilhões"));
    const QString milhoes = grupoPorExtenso(M, QStringLiteral(" milhão"), QStringLiteral(" milhões"));
    const QString milhares = grupoPorExtenso(K, QStringLiteral(" mil"), QStringLiteral(" mil"));
    const QString unidadesTexto = grupoPorExtenso(N, QString(), QString());
    const QString centavosTexto = grupoPorExtenso(C, u' ' + AFrac, u' ' + AFracs);

    QString r = bilhoes;
    if (!r.isEmpty() && !milhoes.isEmpty()) {
        // 1002000000 takes the " e ": "um bilhão e dois milhões de reais". With anything after the
        // millions, or a broken hundred in them, a comma stands there.
        if (centenaQuebrada(M) || !milhares.isEmpty() || !unidadesTexto.isEmpty())
            r += QStringLiteral(", ");
        else
            r += QStringLiteral(" e ");
    }
    r += milhoes;
    if (!r.isEmpty()) {
        // Here r holds only billions and millions. Round ones take " de" ("dois milhões de
        // reais"). 2005003 has both lower groups and takes a comma, "dois milhões, cinco mil e
        // três reais"; 2005000 gives "dois milhões e cinco mil reais". With units alone the
        // separator is left to the step after the thousands.
        if (milhares.isEmpty() && unidadesTexto.isEmpty())
            r += QStringLiteral(" de");
        else if (qint64(K) * N != 0)
            r += QStringLiteral(", ");
        else if (!milhares.isEmpty())
            r += centenaQuebrada(K) ? QStringLiteral(", ") : QStringLiteral(" e ");
    }
    r += milhares;
    // 1250 reads "um mil, duzentos e cinquenta", 1200 reads "um mil e duzentos".
    if (!r.isEmpty() && !unidadesTexto.isEmpty())
        r += centenaQuebrada(N) ? QStringLiteral(", ") : QStringLiteral(" e ");
    r += unidadesTexto;
    // Below one whole unit no unit name is added: 0.50 is just "cinquenta centavos".
    if (inteiro >= 2)
        r += u' ' + AUnits;
    else if (inteiro == 1)
        r += u' ' + AUnit;
    if (!r.isEmpty() && !centavosTexto.isEmpty())
        r += QStringLiteral(" e ");
    r += centavosTexto;
    return r;
}

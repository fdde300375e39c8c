/*
 * Cleans title numbers, does the fixed-point sums for percentages and exchange rates, and formats
 * amounts and currency symbols for display. Percentual and Converte both scale raw integers
 * through mulDiv, and NovoTitulo builds on Converte. CifraMoeda alone queries the database.
 */
#include "payables/detalhe/RegrasCabecalho.h"

#include "framework/ConsultaTitulo.h"

namespace RegrasCabecalho {

QString LimpaNumeroTitulo(const QString& numero)
{
    static const QString ponto = QStringLiteral("$^`~ª´º@");
    static const struct {
        const char* de;
        QChar para;
    } kVogais[] = {{"ÀÁÂÃÄ", u'A'}, {"ÈÉÊË", u'E'}, {"ÌÍÎÏ", u'I'}, {"ÒÓÔÕÖ", u'O'}, {"ÙÚÛÜ", u'U'},
                   {"àáâãä", u'a'}, {"èéêë", u'e'}, {"ìíîï", u'i'}, {"òóôõö", u'o'}, {"ùúûü", u'u'}};
    QString limpo;
    limpo.reserve(numero.size());
    // One character out for each one in, so the reserved length is exact: "Nº 7Á" becomes "N. 7A".
    for (QChar c : numero) {
        if (ponto.contains(c)) {
            limpo += u'.';
            continue;
        }
        QChar saida = c;
        for (const auto& v : kVogais)
            if (QString::fromUtf8(v.de).contains(c)) {
                saida = v.para;
                break;
            }
        limpo += saida;
    }
    return limpo;
}

Currency Percentual(Currency percentual, Currency valor) { return valor.mulDiv(percentual.raw(), 100 * Currency::Scale); }

// Both raw factors carry Scale, so one is divided out: 100,00 at 5,2500 is 1000000 * 52500 / 10000
// = 5250000, or 525,00.
Currency Converte(Currency valor, Currency cotacao) { return valor.mulDiv(cotacao.raw(), Currency::Scale); }

ValoresNovoTitulo NovoTitulo(Currency valor, bool moedaNacional, Currency cotacaoIndice, Currency cotacaoNacional)
{
    ValoresNovoTitulo v;
    if (moedaNacional) {
        v.valorTotal = Converte(valor, cotacaoNacional);
        v.valorTitulo = valor;
    } else {
        v.valorTotal = valor;
        v.valorTitulo = Converte(valor, cotacaoIndice);
    }
    v.valorAtualizado = Converte(valor, cotacaoIndice);
    v.valorAberto = valor;
    return v;
}

}  // namespace RegrasCabecalho

QString FormataValor(Currency v)
{
    QString s = v.roundedToCents().toString(2, u',');
    const bool negativo = s.startsWith(u'-');
    if (negativo)
        s.remove(0, 1);
    // The sign is already off, or "-123,45" would become "-.123,45". In "1234567,80" the comma is
    // at 7, so dots go in at 4, then 1; i > 0 prevents a leading dot.
    for (qsizetype i = s.indexOf(u',') - 3; i > 0; i -= 3)
        s.insert(i, u'.');
    return negativo ? u'-' + s : s;
}

QString CifraMoeda(const Variant& codigoIndice)
{
    if (VarIsNull(codigoIndice))
        return {};
    return VarToStr(ConsultaTitulo("SELECT CIFRA FROM ZORVA_FIN.INDICE WHERE CODIGO_INDICE = CAST(:INDICE AS NUMERIC)",
                                   {{QStringLiteral("INDICE"), codigoIndice}})
                        .Valor());
}

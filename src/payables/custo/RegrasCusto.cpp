/*
 * Computes the numbers, due dates and amounts of new instalments and decides questions about cost
 * splits, in functions that keep no state between calls. DesmontaNumero prepares what
 * NumeroDaParcela joins again, and VencimentoDaParcela builds its monthly dates on SomaMeses.
 * RecusaDistribuicao returns a ready message worded by PalavraDaAcao, while the other checks
 * return plain true or false.
 */
#include "payables/custo/RegrasCusto.h"

#include "platform/app/FormatFloat.h"

namespace RegrasCusto {

NumeroParcelas DesmontaNumero(const QString& Numero)
{
    NumeroParcelas p;
    // Swapping one character for one keeps the positions equal, so cuts found in f also fit
    // Numero. "500/2-A" gives prefix "500", suffix "A" and counter 3, hence "500-3/A" first.
    const QString f = QString(Numero).replace(u'/', u'-');
    const qsizetype primeiro = f.indexOf(u'-');
    if (primeiro < 0) {
        // The whole number names instalment 1.
        p.prefixo = Numero.trimmed();
        p.primeiro = 2;
        return p;
    }
    p.prefixo = Numero.left(primeiro);
    const qsizetype inicio = primeiro + 1;
    const qsizetype segundo = f.indexOf(u'-', inicio);
    QString parcela;
    if (segundo >= 0) {
        p.sufixo = Numero.mid(segundo + 1);
        parcela = segundo > inicio ? f.mid(inicio, segundo - inicio) : f.mid(inicio);
    } else {
        parcela = f.mid(inicio);
    }
    parcela = parcela.trimmed();
    if (parcela.isEmpty())
        parcela = QStringLiteral("1");
    bool ok = false;
    const qint64 n = parcela.toLongLong(&ok);
    // The counter starts after the source's own instalment; text that is not a number starts it at
    // 1.
    p.primeiro = ok ? n + 1 : 1;
    return p;
}

QString NumeroDaParcela(const NumeroParcelas& p, int i)
{
    QString n = p.prefixo + u'-' + QString::number(p.primeiro + i - 1);
    if (!p.sufixo.isEmpty())
        n += u'/' + p.sufixo;
    return n;
}

QDate SomaMeses(const QDate& d, int meses)
{
    if (!d.isValid())
        return {};
    QDate r = d.addMonths(meses);
    // addMonths only shortens a day, so 30 April plus one month would stay at 30 May; this moves
    // it to 31 May.
    if (d.day() == d.daysInMonth())
        r = QDate(r.year(), r.month(), r.daysInMonth());
    return r;
}

QDate VencimentoDaParcela(ModoVencimento modo, const QDate& inicio, int i, int dias, std::optional<int> diaFixo)
{
    switch (modo) {
    case ModoVencimento::DataFixa: return inicio;
    case ModoVencimento::ProjecaoDias: return inicio.addDays(qint64(dias) * i);
    case ModoVencimento::DiaFixo: {
        const QDate r = SomaMeses(inicio, i);
        if (!diaFixo || !r.isValid())
            return r;
        // Clamping avoids an invalid date: day 31 gives 30 in April.
        return QDate(r.year(), r.month(), std::min(*diaFixo, r.daysInMonth()));
    }
    }
    return {};
}

std::vector<Currency> ValoresDasParcelas(Currency valorOrigem, int n, bool previsao, const std::optional<Nota>& nota)
{
    std::vector<Currency> v(size_t(std::max(n, 0)), valorOrigem);
    if (v.empty() || previsao || !nota)
        return v;
    // With an invoice of 1000, linked titles of 300 and three instalments of 300, 1000 - 300 - 600
    // leaves 100 for the last.
    const Currency falta = nota->valorTotal - nota->somaTitulos - valorOrigem.times(n - 1);
    if (falta > Currency())
        v.back() = falta;
    return v;
}

std::vector<Currency> CopiaValoresCusto(const std::vector<Currency>& linhas, Currency valor)
{
    std::vector<Currency> v = linhas;
    if (v.empty())
        return v;
    Currency soma;
    for (Currency c : linhas)
        soma += c;
    // Rows 60 and 40 copied to 90 become 60 and 30.
    v.back() = v.back() + (valor - soma);
    if (!v.back().isNegative() || soma <= Currency())
        return v;
    // The last row cannot absorb the difference: every row keeps its share.
    Currency resto = valor;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        // The extra 100 in the divisor brings the result to cents. Rows 90 and 10 copied to 50
        // would end in -40, so they become 45 and 5.
        const qint64 centavos = linhas[i].mulDiv(valor.raw(), soma.raw() * 100).raw();
        v[i] = Currency::fromCents(centavos);
        resto -= v[i];
    }
    v.back() = resto;
    return v;
}

QString TextoRateio(Currency valor) { return FormatFloat(QStringLiteral("##,###,###,##0.00"), valor); }

bool RateioConfere(Currency valorTitulo, Currency somaLinhas) { return TextoRateio(valorTitulo) == TextoRateio(somaLinhas); }

QString PalavraDaAcao(int acao)
{
    switch (acao) {
    case 0: return QStringLiteral("adicionar");
    case 1: return QStringLiteral("alterar");
    default: return QStringLiteral("excluir");
    }
}

std::optional<QString> RecusaDistribuicao(const PermissaoEntradas& e, int acao)
{
    const QString palavra = PalavraDaAcao(acao);
    // This refusal comes before the approval rules, so neither origin "P" nor alterarDistribuicao
    // gets past it.
    if (!e.temFuncionario || !e.permiteExcluirDistribFin)
        return QStringLiteral("Usuário não possui permissão para ") + palavra + QStringLiteral(" a Distribuição Financeira !");
    if (!e.aprovacaoPagamento)
        return std::nullopt;
    const QString s = e.situacaoAprovacao.trimmed();
    if (s != u"A" && s != u"V")
        return std::nullopt;
    if (e.origem.trimmed() != u"P" && !e.alterarDistribuicao)
        return QStringLiteral("Usuário não possui permissão para ") + palavra +
               QStringLiteral(" a Distribuição Financeira de Títulos Aprovados ou Vistados !");
    return std::nullopt;
}

bool TravaNota(const TravaNotaEntradas& e)
{
    return e.tituloTemNota && e.origemTitulo.trimmed() == u"M" && e.notaExiste && e.origemNota.trimmed() == u"M" &&
           e.dataSistemaCustoNE.isValid() && e.dataEntrada.isValid() && e.dataEntrada >= e.dataSistemaCustoNE;
}

bool GeraCustoDaNota(bool temNota, bool semLinhas, bool valorAlterado, const QDate& dataSistema, const QDate& emissao)
{
    // A title issued on the configured day itself counts, and an invalid date on either side gives
    // false.
    return temNota && (semLinhas || valorAlterado) && dataSistema.isValid() && emissao.isValid() && dataSistema <= emissao;
}

}  // namespace RegrasCusto

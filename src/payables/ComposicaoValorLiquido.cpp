/*
 * Splits a title's net amount into its parts for one day, reading the row's fields by name and
 * writing none. Lateness is judged against the due date after its weekend shift, the daily
 * discount against the unshifted one.
 */
#include "payables/ComposicaoValorLiquido.h"

#include "platform/db/DataSet.h"

namespace {

Currency positivo(const TField* f) { return f->AsCurrency() > Currency() ? f->AsCurrency() : Currency(); }

}  // namespace

ComposicaoLiquido ComposicaoValorLiquido(const TDataSet& t, const QDate& hoje)
{
    auto f = [&t](const char* nome) { return t.FieldByName(QString::fromLatin1(nome)); };
    ComposicaoLiquido c;
    c.Valor = f("VALOR")->AsCurrency();
    const Currency abatimento = f("ABATIMENTO")->AsCurrency();
    c.Abatimento = positivo(f("ABATIMENTO"));
    // A due date on the weekend just before a Monday counts from that Monday.
    const QDate original = f("DATA_VENCIMENTO_ORIGINAL")->AsDate();
    QDate vencimento = original;
    // Due on Saturday and seen on Monday, the dates are 2 days apart: the due date becomes today,
    // so neither fine nor late interest applies.
    if (vencimento.isValid() && hoje.dayOfWeek() == Qt::Monday && (vencimento.daysTo(hoje) == 1 || vencimento.daysTo(hoje) == 2))
        vencimento = hoje;
    const bool vencido = vencimento.isValid() && hoje > vencimento;
    c.Multa = vencido ? positivo(f("MULTA")) : Currency();
    c.Mora = vencido ? positivo(f("MORA_DIARIA")).times(vencimento.daysTo(hoje)) : Currency();
    c.Juros = positivo(f("VALOR_JUROS"));
    Currency datado;
    const QDate limite = f("DATA_DESCONTO")->AsDate();
    const Currency desconto = f("DESCONTO")->AsCurrency();
    // A percentage is divided by 100 and by the scale that raw() carries: 5 % of 200,00 gives
    // 10,00.
    if (limite.isValid() && limite >= hoje && desconto > Currency())
        datado = f("DESC_TIPO_DESCONTO")->AsString() != u"%" ? desconto : c.Valor.mulDiv(desconto.raw(), 100 * Currency::Scale);
    Currency diario;
    if (original.isValid() && original > hoje)
        diario = positivo(f("DESCONTO_DIARIO")).times(hoje.daysTo(original));
    // With a rebate only one discount applies, the dated one first.
    if (abatimento <= Currency())
        c.Descontos = datado + diario;
    else
        c.Descontos = datado > Currency() ? datado : diario;
    c.TaxaBoleto = f("TAXA_BOLETO")->AsCurrency();
    return c;
}

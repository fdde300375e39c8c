#include "remittance/layout/FormatacaoRemessa.h"

#include "framework/RotinasTexto.h"
#include "platform/app/EscritaNaLinha.h"
#include "platform/db/DataSet.h"

#include <zorva/errors.h>

#include <array>
#include <bit>
#include <iterator>

namespace {

constexpr qint64 MsPorDia = 86'400'000;

// A date and time as calendar values, split once for the comparisons of an
// item (QDateTime splits it anew at each call).
struct Momento {
    explicit Momento(const QDateTime& d) : valido(d.isValid()), dia(valido ? d.date() : QDate()), hora(valido ? d.time() : QTime()) {}
    bool valido;
    QDate dia;
    QTime hora;
};

// Dates compare as calendar values; a missing date is the zero date, so it is
// never on or after a payment date.
bool naOuDepois(const QDateTime& data, const Momento& referencia)
{
    if (!data.isValid())
        return false;
    if (!referencia.valido)
        return true;
    const QDate dia = data.date();
    return dia != referencia.dia ? dia > referencia.dia : data.time() >= referencia.hora;
}

// The item's TIPO is "T", a transfer.
bool transferencia(const TValoresItemRemessa& i) { return i.TIPO.size() == 1 && i.TIPO.front() == u'T'; }

bool hojeAntesDe(const QDate& hoje, const QDateTime& data)
{
    return data.isValid() && (hoje < data.date() || (hoje == data.date() && data.time() > QTime(0, 0)));
}

Currency desconto(const TValoresItemRemessa& i)
{
    if (i.TIPO_DESCONTO == u"P")
        return i.VALOR_BRUTO.mulDiv(i.DESCONTO.raw(), 100 * Currency::Scale);
    return i.DESCONTO;
}

// DESCONTO_DIARIO times the days, with their fraction, from today's midnight to
// the original due date.
Currency descontoDiario(const TValoresItemRemessa& i, const QDate& hoje)
{
    const QDateTime& venc = i.DATA_VENCIMENTO_ORIGINAL;
    const qint64 ms = hoje.daysTo(venc.date()) * MsPorDia + venc.time().msecsSinceStartOfDay();
    return i.DESCONTO_DIARIO.mulDiv(ms, MsPorDia);
}

TAcrescimosDeducoes soma(const TValoresItemRemessa& i, Currency acrescimos, Currency deducoes)
{
    return {acrescimos, deducoes, i.VALOR_BRUTO - acrescimos + deducoes};
}

}  // namespace

namespace {

// The columns LeValoresItemRemessa reads, in the order it reads them.
enum ColunaValores {
    cTIPO, cVALOR_BRUTO, cDESPESAS, cTAXA_BOLETO, cMULTA, cMORA_DIARIA, cVALOR_MORA, cABATIMENTO, cTIPO_DESCONTO,
    cDESCONTO, cDESCONTO_DIARIO, cDIAS_ATRASO, cDATA_DESCONTO1, cDATA_VENCIMENTO_ORIGINAL, QuantasColunasValores
};
constexpr const char* NomesColunasValores[QuantasColunasValores] = {
    "TIPO", "VALOR_BRUTO", "DESPESAS", "TAXA_BOLETO", "MULTA", "MORA_DIARIA", "VALOR_MORA", "ABATIMENTO",
    "TIPO_DESCONTO", "DESCONTO", "DESCONTO_DIARIO", "DIAS_ATRASO", "DATA_DESCONTO1", "DATA_VENCIMENTO_ORIGINAL"};

// The fields of the last field list read, found once for all its rows (a
// batch reads the same data set item after item).
struct CamposValores {
    quint64 carimbo = 0;
    TField* campos[QuantasColunasValores] = {};
};

// AsInteger of a field, read as plain digits when it is a text column that
// holds them (the items query gives some numbers as text), without the
// conversion's trimming and parsing; any other text takes the conversion and
// its errors.
qint64 inteiro(const TField& f)
{
    if (f.DataType() != TFieldType::String)
        return f.AsInteger();
    QString spare;
    const QString& t = f.AsStringRef(spare);
    if (t.isEmpty() || t.size() > 9)
        return f.AsInteger();
    qint64 n = 0;
    for (QChar ch : t) {
        if (ch < u'0' || ch > u'9')
            return f.AsInteger();
        n = n * 10 + (ch.unicode() - u'0');
    }
    return n;
}

}  // namespace

void AnexaNumeroSemSeparadores(QString& Linha, QStringView Numero, qsizetype Casas)
{
    // Taking the first "-" out does not change which "/" comes first, so both
    // are skipped in one pass that stops once the places are full.
    qsizetype n = 0;
    bool hifen = false, barra = false;
    for (QChar ch : Numero) {
        if (ch == u'-' && !hifen)
            hifen = true;
        else if (ch == u'/' && !barra)
            barra = true;
        else if (n == Casas)
            break;
        else {
            escrita::AnexaCaractere(Linha, ch);
            ++n;
        }
    }
}

TValoresItemRemessa LeValoresItemRemessa(const TDataSet& Item)
{
    thread_local CamposValores achados;
    const quint64 carimbo = Item.FieldListStamp();
    if (carimbo == 0 || carimbo != achados.carimbo) {
        for (int i = 0; i < QuantasColunasValores; ++i)
            achados.campos[i] = Item.FindField(QString::fromLatin1(NomesColunasValores[i]));
        achados.carimbo = carimbo;
    }
    // A missing column raises its error where the reads reach it, as a
    // lookup by name would.
    auto campo = [&](ColunaValores c) {
        TField* f = achados.campos[c];
        return f ? f : Item.FieldByStaticName(NomesColunasValores[c]);
    };
    // Read in the list's order (a braced list is evaluated in order), each
    // value made in its place.
    return TValoresItemRemessa{
        campo(cTIPO)->AsString(),
        campo(cVALOR_BRUTO)->AsCurrency(),
        campo(cDESPESAS)->AsCurrency(),
        campo(cTAXA_BOLETO)->AsCurrency(),
        campo(cMULTA)->AsCurrency(),
        campo(cMORA_DIARIA)->AsCurrency(),
        campo(cVALOR_MORA)->AsCurrency(),
        campo(cABATIMENTO)->AsCurrency(),
        campo(cTIPO_DESCONTO)->AsString(),
        campo(cDESCONTO)->AsCurrency(),
        campo(cDESCONTO_DIARIO)->AsCurrency(),
        int(inteiro(*campo(cDIAS_ATRASO))),
        campo(cDATA_DESCONTO1)->AsDateTime(),
        campo(cDATA_VENCIMENTO_ORIGINAL)->AsDateTime(),
    };
}

QString ZerosEsquerda(const QString& Texto, int Tamanho) { return RepeteCaractere(u'0', Tamanho - int(Texto.size())) + Texto; }
QString BrancosDireita(const QString& Texto, int Tamanho) { return Texto + Espacos(Tamanho - int(Texto.size())); }

void AnexaCentavos(QString& Linha, Currency Valor, int Tamanho)
{
    if (Valor.isNegative())
        throw EConvertError(QStringLiteral("Valor negativo não pode ser gravado no arquivo de remessa: %1")
                                .arg(Valor.toString(2, u',')));
    quint64 n = quint64(Valor.roundedCents());
    // The digits counted from the number's bits (log10 of a power of two is
    // about 1233/4096 of its exponent, one less than the count or the count
    // itself, which the power of ten tells), then written from the last one
    // back straight into the line.
    static constexpr auto potencias = [] {
        std::array<quint64, 20> t{};
        quint64 p = 1;
        for (quint64& x : t) {
            x = p;
            p *= 10;
        }
        return t;
    }();
    const int aproximado = (std::bit_width(n | 1) * 1233) >> 12;
    const qsizetype quantos = aproximado + 1 - ((n | 1) < potencias[size_t(aproximado)]);
    const qsizetype zeros = Tamanho > quantos ? Tamanho - quantos : 0;
    QChar* p = escrita::EstendeLinha(Linha, zeros + quantos);
    escrita::Repete(p, zeros, QChar(u'0'));
    // Two digits a division, from the table of the hundred pairs.
    QChar* d = p + zeros + quantos;
    for (; n >= 100; n /= 100) {
        d -= 2;
        escrita::EscreveDoisDigitos(d, unsigned(n % 100));
    }
    if (n >= 10) {
        d -= 2;
        escrita::EscreveDoisDigitos(d, unsigned(n));
    } else {
        *--d = QChar(char16_t(u'0' + n));
    }
}

QString ValorCentavos(Currency Valor, int Tamanho)
{
    QString r;
    AnexaCentavos(r, Valor, Tamanho);
    return r;
}

TAcrescimosDeducoes AcrescimosDeducoesA(const TValoresItemRemessa& Item, const QDateTime& DataPagamento,
                                        const QDate& Hoje, TDescontoDiarioSemAbatimento DescontoDiario)
{
    if (transferencia(Item))
        return soma(Item, {}, {});
    const Momento pagamento(DataPagamento);
    const Currency zero;
    Currency E1, E2, R1, R2;
    if (Item.DESPESAS != zero)
        E1 = Item.DESPESAS;
    if (Item.DIAS_ATRASO > 0) {
        if (E1 == zero) {
            E1 = Item.MULTA;
            E2 = Item.VALOR_MORA;
        } else if (Item.MULTA > zero) {
            E2 = Item.MULTA;
        } else if (Item.MORA_DIARIA > zero) {
            E2 = Item.VALOR_MORA;
        }
    }
    if (Item.ABATIMENTO > zero)
        R1 = Item.ABATIMENTO;
    const bool descontoValido = naOuDepois(Item.DATA_DESCONTO1, pagamento);
    const bool diarioValido = naOuDepois(Item.DATA_VENCIMENTO_ORIGINAL, pagamento) && Item.DESCONTO_DIARIO > zero;
    if (R1 == zero) {
        if (descontoValido)
            R1 = desconto(Item);
        const bool antesDoVencimento = DescontoDiario == TDescontoDiarioSemAbatimento::Sempre ||
                                       hojeAntesDe(Hoje, Item.DATA_VENCIMENTO_ORIGINAL);
        if (diarioValido && antesDoVencimento)
            R2 = descontoDiario(Item, Hoje);
    } else if (descontoValido && Item.DESCONTO > zero) {
        R2 = desconto(Item);
    } else if (diarioValido) {
        R2 = descontoDiario(Item, Hoje);
    }
    return soma(Item, E1 + E2, R1 + R2);
}

TAcrescimosDeducoes AcrescimosDeducoesB(const TValoresItemRemessa& Item, const QDateTime& DataPagamento,
                                        const QDate& Hoje)
{
    if (transferencia(Item))
        return soma(Item, {}, {});
    const Momento pagamento(DataPagamento);
    const Currency acrescimos = Item.DESPESAS + Item.TAXA_BOLETO + Item.VALOR_MORA + Item.MULTA;
    Currency deducoes = Item.ABATIMENTO;
    if (naOuDepois(Item.DATA_DESCONTO1, pagamento))
        deducoes += desconto(Item);
    if (naOuDepois(Item.DATA_VENCIMENTO_ORIGINAL, pagamento) && hojeAntesDe(Hoje, Item.DATA_VENCIMENTO_ORIGINAL))
        deducoes += descontoDiario(Item, Hoje);
    return soma(Item, acrescimos, deducoes);
}

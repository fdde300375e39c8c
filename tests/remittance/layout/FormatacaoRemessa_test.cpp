/*
 * Checks the text and amount rules that remittance lines are built from: fills, centavo amounts,
 * additions and deductions, and the dates and times appended to a line. Most tests run a table of
 * named cases against literal results, while the date, time and days-late tests take their
 * expected value from Qt or from the field's own conversion. Item amounts come either from two
 * ready-made items or from an in-memory data set whose values are derived from its column names.
 * Today and the payment date are fixed constants, so no result depends on the clock.
 */
#include "remittance/layout/FormatacaoRemessa.h"

#include "platform/db/Query.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// Amounts enter as decimal text, never as a double, so that halves such as 1.005 reach the
// rounding exactly as written.
Currency v(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

}  // namespace

// The width is a minimum. "123456" in five positions comes back with all six characters, and a
// leading blank counts as content, so " 12" in four positions gets one zero in front of the blank.
TEST(FormatacaoRemessa, FillsNeverCutOrTrim)
{
    struct Case { const char* name; QString got; const char* want; };
    const Case cases[] = {
        {"zeros", ZerosEsquerda(QStringLiteral("123"), 5), "00123"},
        {"zeros, too long", ZerosEsquerda(QStringLiteral("123456"), 5), "123456"},
        {"zeros, empty", ZerosEsquerda(QString(), 2), "00"},
        {"zeros, blanks kept", ZerosEsquerda(QStringLiteral(" 12"), 4), "0 12"},
        {"blanks", BrancosDireita(QStringLiteral("AB"), 4), "AB  "},
        {"blanks, too long", BrancosDireita(QStringLiteral("ABCDE"), 4), "ABCDE"},
        {"blanks, blanks kept", BrancosDireita(QStringLiteral(" A"), 3), " A "},
        {"accented letter counts once", BrancosDireita(QStringLiteral("JOÃO"), 6), "JOÃO  "},
    };
    // The expected text is decoded as UTF-8 because "JOÃO" has four characters but five bytes; a
    // fill that counted bytes would add one blank instead of two.
    for (const auto& c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.want)) << c.name;
}

TEST(FormatacaoRemessa, AmountsInWholeCentavos)
{
    struct Case { const char* amount; int width; const char* want; };
    const Case cases[] = {
        {"123.4", 0, "12340"},
        {"123.4", 15, "000000000012340"},
        {"0", 5, "00000"},
        {"0.005", 3, "001"},
        {"1.005", 3, "101"},
        {"2.675", 3, "268"},  // binary floating point would give 267
        {"1.125", 3, "113"},
        {"0.0049", 3, "000"},
        {"12345678901.23", 10, "1234567890123"},  // does not fit: whole, so the checker refuses the line
        // Each side of a power of ten, where the count of digits changes.
        {"0.09", 0, "9"},
        {"0.1", 0, "10"},
        {"99.99", 0, "9999"},
        {"100", 0, "10000"},
        {"99999999999999.99", 0, "9999999999999999"},
        {"100000000000000", 18, "010000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValorCentavos(v(c.amount), c.width), QString::fromLatin1(c.want)) << c.amount << " in " << c.width;
    // A negative amount has no representation in these fields, so even one centavo below zero
    // raises instead of writing a sign or dropping it.
    EXPECT_THROW(ValorCentavos(v("-0.01"), 5), EConvertError);
    // Every count of digits an amount can have, on each side of its power of
    // ten, and the largest amount, rounded up to its centavo.
    for (qint64 potencia = 1; potencia <= 10'000'000'000'000'000; potencia *= 10)
        for (qint64 centavos : {potencia - 1, potencia, potencia + 1})
            EXPECT_EQ(ValorCentavos(Currency::fromCents(centavos), 18), QString::number(centavos).rightJustified(18, u'0'))
                << centavos;
    // The largest raw value, 9223372036854775807, counts ten-thousandths, which is
    // 92233720368547758.07 centavos. Adding half a centavo to the raw value before dividing would
    // overflow 64 bits here, so this case guards the way the rounding is done.
    EXPECT_EQ(ValorCentavos(Currency::fromRaw(std::numeric_limits<qint64>::max())), QStringLiteral("92233720368547758"));
}

namespace {

const QDate Hoje(2024, 5, 10);
const QDateTime Pagamento(Hoje, QTime(0, 0));
// Days are counted from Hoje, negative for the past. The hour defaults to midnight, the same
// instant as Pagamento, so dia(0) equals the payment moment and one second less falls before it.
QDateTime dia(int desdeHoje, QTime hora = QTime(0, 0)) { return QDateTime(Hoje.addDays(desdeHoje), hora); }

// A title 5 days late with expenses 10, fine 2 and interest 0.50 a day.
TValoresItemRemessa atrasado()
{
    // The parts are chosen so that each sum tells which of them went in: 12 is expenses and fine,
    // 4.5 is fine and interest, and 17.5 is all four, including the slip fee of 3 that variant A
    // leaves out.
    TValoresItemRemessa i;
    i.TIPO = QStringLiteral("D");
    i.VALOR_BRUTO = v("200");
    i.DESPESAS = v("10");
    i.MULTA = v("2");
    i.MORA_DIARIA = v("0.5");
    i.DIAS_ATRASO = 5;
    // The interest is stored ready-made as 5 days times 0.5, apart from DIAS_ATRASO. The case that
    // sets the days to zero leaves this 2.5 in place, and variant A must still give 10, so the
    // days decide and not the amount.
    i.VALOR_MORA = v("2.5");
    i.TAXA_BOLETO = v("3");
    return i;
}

// A title with a 5 % discount valid after the payment date and a daily
// discount of 1 up to an original due date 3 days after today.
TValoresItemRemessa comDesconto()
{
    // The discount is 5 % of 200, that is 10, and the daily one is 1 times 3 days, so both
    // together make 13. A rebate of 4 turns that into 14 in variant A, which then drops the daily
    // part, and into 17 in variant B, which keeps it.
    TValoresItemRemessa i;
    i.TIPO = QStringLiteral("D");
    i.VALOR_BRUTO = v("200");
    i.TIPO_DESCONTO = QStringLiteral("P");
    i.DESCONTO = v("5");
    i.DATA_DESCONTO1 = dia(1);
    i.DESCONTO_DIARIO = v("1");
    i.DATA_VENCIMENTO_ORIGINAL = dia(3);
    return i;
}

}  // namespace

// Variant A chooses between parts (fine or interest, discount or daily discount), while variant B
// adds up whichever apply. A discount counts when its date is not before the payment moment, and
// the daily discount is multiplied by the time from today to the original due date, fractions
// included: 1.5 days at 0.33 give 0.495.
TEST(FormatacaoRemessa, AdditionsAndDeductions)
{
    using D = TDescontoDiarioSemAbatimento;
    struct Case {
        const char* name;
        TValoresItemRemessa item;
        char variante;
        // Passed on for variant A alone; the rows for variant B hold Sempre just to fill the
        // place.
        D diario;
        const char* acrescimos;
        const char* deducoes;
        // Last in the struct and with a default, so that a row can leave it out. The two rows that
        // set it pay five days before today with an original due date two days before today:
        // counting from today gives -2 days under Sempre, and 0 under SomenteAntesDoVencimento.
        QDateTime pagamento = Pagamento;
    };
    // Takes the item by value and returns the changed copy, so a change made for one row cannot
    // reach another.
    auto with = [](TValoresItemRemessa i, auto change) { change(i); return i; };
    const Case cases[] = {
        {"A: late with expenses carries the fine, not the interest", atrasado(), 'A', D::Sempre, "12", "0"},
        {"A: late without expenses carries fine and interest",
         with(atrasado(), [](auto& i) { i.DESPESAS = {}; }), 'A', D::Sempre, "4.5", "0"},
        {"A: late with expenses and no fine carries the interest",
         with(atrasado(), [](auto& i) { i.MULTA = {}; }), 'A', D::Sempre, "12.5", "0"},
        {"A: not late", with(atrasado(), [](auto& i) { i.DIAS_ATRASO = 0; }), 'A', D::Sempre, "10", "0"},
        {"B: every addition", atrasado(), 'B', D::Sempre, "17.5", "0"},

        {"A: no rebate takes discount and daily discount", comDesconto(), 'A', D::Sempre, "0", "13"},
        {"A: a rebate takes the discount only",
         with(comDesconto(), [](auto& i) { i.ABATIMENTO = v("4"); }), 'A', D::Sempre, "0", "14"},
        {"A: a rebate and a past discount take the daily discount",
         with(comDesconto(), [](auto& i) { i.ABATIMENTO = v("4"); i.DATA_DESCONTO1 = dia(-1); }), 'A', D::Sempre, "0", "7"},
        {"A: discount date before the payment date",
         with(comDesconto(), [](auto& i) { i.DATA_DESCONTO1 = dia(-1); i.DESCONTO_DIARIO = {}; }), 'A', D::Sempre, "0", "0"},
        {"A: same day, earlier hour is before the payment",
         with(comDesconto(), [](auto& i) { i.DATA_DESCONTO1 = QDateTime(Hoje, QTime(0, 0)).addSecs(-1); i.DESCONTO_DIARIO = {}; }),
         'A', D::Sempre, "0", "0"},
        {"A: missing discount date",
         with(comDesconto(), [](auto& i) { i.DATA_DESCONTO1 = QDateTime(); i.DESCONTO_DIARIO = {}; }), 'A', D::Sempre, "0", "0"},
        {"A: discount as an amount",
         with(comDesconto(), [](auto& i) { i.TIPO_DESCONTO = QStringLiteral("V"); i.DESCONTO = v("7.25"); i.DESCONTO_DIARIO = {}; }),
         'A', D::Sempre, "0", "7.25"},
        {"B: rebate, discount and daily discount",
         with(comDesconto(), [](auto& i) { i.ABATIMENTO = v("4"); }), 'B', D::Sempre, "0", "17"},
        {"B: no daily discount on the original due date itself",
         with(comDesconto(), [](auto& i) { i.DATA_VENCIMENTO_ORIGINAL = dia(0); }), 'B', D::Sempre, "0", "10"},
        {"B: fraction of a day is exact",
         with(comDesconto(), [](auto& i) { i.DESCONTO = {}; i.DESCONTO_DIARIO = v("0.33"); i.DATA_VENCIMENTO_ORIGINAL = dia(1, QTime(12, 0)); }),
         'B', D::Sempre, "0", "0.495"},

        // An original due date between an earlier payment date and today.
        {"A: daily discount counted back from today",
         with(comDesconto(), [](auto& i) { i.DATA_DESCONTO1 = QDateTime(); i.DATA_VENCIMENTO_ORIGINAL = dia(-2); }),
         'A', D::Sempre, "0", "-2", dia(-5)},
        {"A (Itaú): only before the original due date",
         with(comDesconto(), [](auto& i) { i.DATA_DESCONTO1 = QDateTime(); i.DATA_VENCIMENTO_ORIGINAL = dia(-2); }),
         'A', D::SomenteAntesDoVencimento, "0", "0", dia(-5)},
        {"A (Itaú): due tomorrow gives one day",
         with(comDesconto(), [](auto& i) { i.DATA_DESCONTO1 = QDateTime(); i.DATA_VENCIMENTO_ORIGINAL = dia(1); }),
         'A', D::SomenteAntesDoVencimento, "0", "1"},
    };
    for (const auto& c : cases) {
        // Today is handed in beside the payment date because the two play different parts: the
        // payment date decides whether a discount still holds, and today is where the days of the
        // daily discount are counted from.
        const TAcrescimosDeducoes r = c.variante == 'A' ? AcrescimosDeducoesA(c.item, c.pagamento, Hoje, c.diario)
                                                        : AcrescimosDeducoesB(c.item, c.pagamento, Hoje);
        EXPECT_EQ(r.Acrescimos, v(c.acrescimos)) << c.name;
        EXPECT_EQ(r.Deducoes, v(c.deducoes)) << c.name;
        // The document value undoes the adjustments on the gross: additions are taken off and
        // deductions put back. With a gross of 200, additions of 12 give 188 and deductions of 13
        // give 213.
        EXPECT_EQ(r.ValorDocumento, c.item.VALOR_BRUTO - v(c.acrescimos) + v(c.deducoes)) << c.name;
    }
}

TEST(FormatacaoRemessa, TransferItemsHaveNoAdditionsOrDeductions)
{
    // The late item already carries fine, interest and expenses, and the rebate below gives the
    // deductions something to pick up as well, so the zeros can come from the type "T" alone.
    TValoresItemRemessa t = atrasado();
    t.TIPO = QStringLiteral("T");
    t.ABATIMENTO = v("4");
    for (const auto& r : {AcrescimosDeducoesA(t, Pagamento, Hoje), AcrescimosDeducoesB(t, Pagamento, Hoje)}) {
        EXPECT_TRUE(r.Acrescimos.isZero());
        EXPECT_TRUE(r.Deducoes.isZero());
        EXPECT_EQ(r.ValorDocumento, t.VALOR_BRUTO);
    }
}

namespace {

// An item data set with the amount columns in the given order, one row.
std::unique_ptr<TMemDataSet> itemCom(const QStringList& colunas, const QString& valorBruto)
{
    // The order of the columns is the caller's, since the reader's handling of column positions is
    // what gets tested. Values depend on the column name and not on its place, so one check serves
    // any order.
    auto d = std::make_unique<TMemDataSet>();
    for (const QString& c : colunas) {
        const bool data = c.startsWith(u"DATA_");
        // DIAS_ATRASO is created as text, and filled with " 3 " below, so that reading it has to
        // go through a conversion that accepts the blanks around the number.
        const bool texto = c == u"TIPO" || c == u"TIPO_DESCONTO" || c == u"DIAS_ATRASO";
        d->AddFieldDef(c, data ? TFieldType::DateTime : texto ? TFieldType::String : TFieldType::BCD);
    }
    d->Open();
    d->Append();
    // Plain amounts get 1.00 plus one centavo per letter of the column name, so DESPESAS holds
    // 1.08 and DESCONTO_DIARIO 1.15. MULTA gets no value at all, to show that a null amount reads
    // as zero.
    for (const QString& c : colunas) {
        TField* f = d->FieldByName(c);
        if (c == u"TIPO")
            f->SetAsString(QStringLiteral("D"));
        else if (c == u"TIPO_DESCONTO")
            f->SetAsString(QStringLiteral("P"));
        else if (c == u"DIAS_ATRASO")
            f->SetAsString(QStringLiteral(" 3 "));
        else if (c == u"DATA_DESCONTO1")
            f->SetAsDateTime(QDateTime(QDate(2025, 3, 10), QTime(0, 0)));
        else if (c == u"DATA_VENCIMENTO_ORIGINAL")
            f->SetAsDateTime(QDateTime(QDate(2025, 3, 20), QTime(8, 0)));
        else if (c == u"VALOR_BRUTO")
            f->SetAsString(valorBruto);
        else if (c != u"MULTA")  // left null
            f->SetAsCurrency(Currency::fromCents(100 + c.size()));
    }
    d->Post();
    return d;
}

const QStringList ColunasDosValores{"TIPO", "VALOR_BRUTO", "DESPESAS", "TAXA_BOLETO", "MULTA", "MORA_DIARIA",
                                    "VALOR_MORA", "ABATIMENTO", "TIPO_DESCONTO", "DESCONTO", "DESCONTO_DIARIO",
                                    "DIAS_ATRASO", "DATA_DESCONTO1", "DATA_VENCIMENTO_ORIGINAL"};

void confereValores(const TValoresItemRemessa& v, const char* bruto, const char* onde)
{
    // Repeats the rule by which itemCom fills the amounts. The names are plain ASCII, so strlen
    // gives the same length as the QString's size.
    auto c = [](const char* nome) { return Currency::fromCents(100 + qsizetype(strlen(nome))); };
    EXPECT_EQ(v.TIPO, "D") << onde;
    // The gross was stored through SetAsString with a comma as the decimal sign, so the expected
    // value has to be parsed with a comma too.
    EXPECT_EQ(v.VALOR_BRUTO, Currency::fromString(QString::fromLatin1(bruto), u',')) << onde;
    EXPECT_EQ(v.DESPESAS, c("DESPESAS")) << onde;
    EXPECT_EQ(v.TAXA_BOLETO, c("TAXA_BOLETO")) << onde;
    EXPECT_TRUE(v.MULTA.isZero()) << onde;
    EXPECT_EQ(v.MORA_DIARIA, c("MORA_DIARIA")) << onde;
    EXPECT_EQ(v.VALOR_MORA, c("VALOR_MORA")) << onde;
    EXPECT_EQ(v.ABATIMENTO, c("ABATIMENTO")) << onde;
    EXPECT_EQ(v.TIPO_DESCONTO, "P") << onde;
    EXPECT_EQ(v.DESCONTO, c("DESCONTO")) << onde;
    EXPECT_EQ(v.DESCONTO_DIARIO, c("DESCONTO_DIARIO")) << onde;
    EXPECT_EQ(v.DIAS_ATRASO, 3) << onde;
    EXPECT_EQ(v.DATA_DESCONTO1, QDateTime(QDate(2025, 3, 10), QTime(0, 0))) << onde;
    EXPECT_EQ(v.DATA_VENCIMENTO_ORIGINAL, QDateTime(QDate(2025, 3, 20), QTime(8, 0))) << onde;
}

}  // namespace

// The columns are found once per field list: data sets read in turn, with
// their columns in other orders, and one reopened with other columns, each
// read their own values; a missing column is reported as a lookup by name
// reports it, after the columns read before it.
TEST(FormatacaoRemessa, ItemValuesFollowEachDataSetsColumns)
{
    QStringList invertidas = ColunasDosValores;
    std::reverse(invertidas.begin(), invertidas.end());
    auto a = itemCom(ColunasDosValores, QStringLiteral("10,5"));
    // EXTRA in front shifts the reversed columns by one more place, so positions remembered from
    // the first data set would pick wrong fields here.
    auto b = itemCom(QStringList{"EXTRA"} + invertidas, QStringLiteral("7"));
    // The second round returns to each data set after the other has been read, which is when
    // positions kept from the wrong one would show.
    for (int vez = 0; vez < 2; ++vez) {
        confereValores(LeValoresItemRemessa(*a), "10,5", "first data set");
        confereValores(LeValoresItemRemessa(*b), "7", "second data set");
    }
    a->Close();
    // The same object gets a new field list. Positions remembered for the object's address alone
    // would now point at columns that no longer exist.
    a->ClearFieldDefs();
    a->AddFieldDef(QStringLiteral("TIPO"), TFieldType::String);
    // Declared as text this time, so that "abc" can be stored and fails when it is read as an
    // amount.
    a->AddFieldDef(QStringLiteral("VALOR_BRUTO"), TFieldType::String);
    a->Open();
    a->Append();
    a->FieldByName(QStringLiteral("VALOR_BRUTO"))->SetAsString(QStringLiteral("abc"));
    a->Post();
    // VALOR_BRUTO is read before the missing DESPESAS is looked up.
    EXPECT_THROW(LeValoresItemRemessa(*a), EConvertError);
    // With a readable gross the reading gets past VALOR_BRUTO and reaches the lookup of DESPESAS,
    // the first column it misses.
    a->Edit();
    a->FieldByName(QStringLiteral("VALOR_BRUTO"))->SetAsString(QStringLiteral("1"));
    a->Post();
    try {
        LeValoresItemRemessa(*a);
        ADD_FAILURE() << "a missing column must raise";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "DataSet: Campo 'DESPESAS' não encontrado");
    }
}

// DIAS_ATRASO kept as text is read as the field's own conversion reads it:
// plain digits directly, anything else (blanks, a sign, too many digits, a
// letter) through the conversion, with its error.
TEST(FormatacaoRemessa, DaysLateAsTextReadAsTheFieldsConversion)
{
    // The list stands on both sides of the direct path: nine digits always fit an int, while ten
    // may not and go to the conversion. The last entry is an Arabic-Indic one, a digit to Unicode
    // but not to ASCII.
    const char* const textos[] = {"0", "12", "007", "999999999", " 3 ", "1234567890", "-2", "+4", "1a", "", "١"};
    for (const char* t : textos) {
        auto d = itemCom(ColunasDosValores, QStringLiteral("1"));
        d->Edit();
        TField* f = d->FieldByName(QStringLiteral("DIAS_ATRASO"));
        f->SetAsString(QString::fromUtf8(t));
        d->Post();
        // The outcome of the field's own conversion is recorded first, either a number or an error
        // text, and never both. The reader below must then end the same way.
        std::optional<qint64> esperado;
        QString erro;
        try {
            esperado = f->AsInteger();
        } catch (const EConvertError& e) {
            erro = e.Message();
        }
        try {
            const int lido = LeValoresItemRemessa(*d).DIAS_ATRASO;
            // Reached when the reader returned a number. The assertion leaves the test before the
            // empty optional could be dereferenced on the next line.
            ASSERT_TRUE(esperado.has_value()) << t << ": the conversion raises " << erro.toStdString();
            EXPECT_EQ(lido, int(*esperado)) << t;
        } catch (const EConvertError& e) {
            EXPECT_FALSE(esperado.has_value()) << t << ": raised " << e.Message().toStdString();
            EXPECT_EQ(e.Message(), erro) << t;
        }
    }
}

#include "remittance/layout/FontesRegistro.h"

// The time written by hand is QTime::toString's, with and without seconds,
// invalid time included.
TEST(FormatacaoRemessa, TimesWrittenAsQtFormatsThem)
{
    for (const QTime& t : {QTime(0, 0), QTime(9, 5, 7), QTime(23, 59, 59, 999), QTime(12, 30), QTime()}) {
        for (bool segundos : {false, true}) {
            // The text already in the line shows that the time is appended. For the invalid time
            // Qt gives an empty text, so the line must stay "x".
            QString l = QStringLiteral("x");
            fontes::AnexaHora(l, t, segundos);
            EXPECT_EQ(l, u'x' + t.toString(segundos ? u"HHmmss" : u"HHmm")) << t.toString().toStdString() << segundos;
        }
    }
}

// The date split by hand gives QDate's day, month and year on every day of the
// years 1 to 9999, and no split for a date outside them or an invalid one.
TEST(FormatacaoRemessa, DatesSplitAsQDateSplitsThem)
{
    // Walking by Julian day visits each calendar day once, leap days included, without the test
    // doing any calendar arithmetic of its own. That is over three and a half million days, so the
    // loop asserts and stops at the first wrong one.
    const qint64 primeiro = QDate(1, 1, 1).toJulianDay(), ultimo = QDate(9999, 12, 31).toJulianDay();
    for (qint64 jd = primeiro; jd <= ultimo; ++jd) {
        const QDate d = QDate::fromJulianDay(jd);
        int ano = 0, mes = 0, dia = 0, a = 0, m = 0, di = 0;
        d.getDate(&ano, &mes, &dia);
        ASSERT_TRUE(fontes::DiaMesAno(d, di, m, a)) << jd;
        ASSERT_EQ(std::tuple(a, m, di), std::tuple(ano, mes, dia)) << jd;
    }
    for (const QDate& d : {QDate::fromJulianDay(primeiro - 1), QDate::fromJulianDay(ultimo + 1), QDate(-400, 3, 1), QDate()}) {
        // The outputs start at a value no date part can have, which shows that a refused date
        // leaves the caller's variables untouched.
        int a = -7, m = -7, di = -7;
        EXPECT_FALSE(fontes::DiaMesAno(d, di, m, a)) << d.toJulianDay();
        EXPECT_EQ(std::tuple(a, m, di), std::tuple(-7, -7, -7));
    }
}

// Dates written by hand are QDate::toString's in the three orders: the ends of
// years and of February in leap and common years, the first and last years,
// and dates outside them or invalid, which Qt writes.
TEST(FormatacaoRemessa, DatesWrittenAsQtFormatsThem)
{
    std::vector<QDate> datas{QDate(1, 1, 1),    QDate(9999, 12, 31), QDate(-1, 12, 31), QDate(10000, 1, 1),
                             QDate(-4713, 1, 2), QDate()};
    // Each date is taken with the day after it. February 28 is followed by the 29th in 2000 and
    // 2024 but by March 1 in 1900 and 2100, and December 31 by the next year's first day.
    for (int ano : {4, 99, 100, 400, 1600, 1700, 1899, 1900, 1999, 2000, 2001, 2024, 2025, 2100, 2400, 9996})
        for (const QDate& d : {QDate(ano, 1, 1), QDate(ano, 2, 28), QDate(ano, 3, 1), QDate(ano, 12, 31)})
            datas.insert(datas.end(), {d, d.addDays(1)});
    const std::pair<fontes::FormaData, const char16_t*> formas[] = {{fontes::FormaData::DDMMAA, u"ddMMyy"},
                                                                    {fontes::FormaData::DDMMAAAA, u"ddMMyyyy"},
                                                                    {fontes::FormaData::AAAAMMDD, u"yyyyMMdd"}};
    for (const QDate& d : datas) {
        for (const auto& [forma, formato] : formas) {
            QString l = QStringLiteral("x");
            fontes::AnexaData(l, d, forma);
            EXPECT_EQ(l, u'x' + d.toString(QStringView(formato))) << d.toJulianDay() << ' ' << int(forma);
        }
    }
}

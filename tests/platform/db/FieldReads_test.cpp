// The reads of a field (text, amount, whole number, date) for every kind a
// cell can hold, Null included, and the Null test and type id the reads take
// from the variant's own bits.
#include "platform/db/Query.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>

#include <QObject>
#include <optional>

namespace {

// A type whose id is given at run time, on first use.
struct TipoLocal {
    int n = 0;
};

}  // namespace

Q_DECLARE_METATYPE(TipoLocal)

namespace {

TEST(VariantBits, NullAndTypeIdAgreeWithQVariant)
{
    QObject objeto;
    struct Caso {
        const char* nome;
        Variant v;
    };
    const Caso casos[] = {
        {"invalid", Variant()},
        {"null text", Variant(QString())},
        {"empty text", Variant(QStringLiteral(""))},
        {"text", Variant(QStringLiteral("abc"))},
        {"typed without value", Variant(QMetaType::fromType<int>())},
        {"int", Variant(0)},
        {"long long", Variant::fromValue<qlonglong>(-7)},
        {"double", Variant(0.5)},
        {"bool", Variant(false)},
        {"currency", Variant::fromValue(Currency::fromCents(-1))},
        {"invalid date", Variant(QDate())},
        {"date", Variant(QDate(2025, 3, 17))},
        {"date and time", Variant(QDateTime(QDate(2025, 3, 17), QTime(1, 2)))},
        {"bytes", Variant(QByteArray("x"))},
        {"null pointer", Variant::fromValue<QObject*>(nullptr)},
        {"pointer", Variant::fromValue<QObject*>(&objeto)},
        {"type given its id on first use", Variant::fromValue(TipoLocal{3})},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(VarIsNull(c.v), !c.v.isValid() || c.v.isNull()) << c.nome;
        EXPECT_EQ(VarTypeId(c.v), c.v.typeId()) << c.nome;
    }
    EXPECT_EQ(CurrencyTypeId(), qMetaTypeId<Currency>());
}

// What each read gives, per kind stored. A missing expectation means the
// read raises EConvertError.
struct Leitura {
    const char* nome;
    TFieldType tipo;
    Variant valor;  // written through SetValue, so stored as the field keeps it
    QString texto;
    std::optional<Currency> dinheiro;
    std::optional<qint64> inteiro;
    std::optional<QDateTime> momento;
};

TEST(FieldReads, EveryKindStoredReadsAsBefore)
{
    const QDateTime meioDia(QDate(2025, 3, 17), QTime(12, 30));
    const QDateTime meiaNoite(QDate(2025, 3, 17), QTime(0, 0));
    const Currency zero;
    const Leitura casos[] = {
        {"text", TFieldType::String, QStringLiteral(" 12,5 "), " 12,5 ", Currency::fromCents(1250), std::nullopt, std::nullopt},
        {"text of digits", TFieldType::String, QStringLiteral("0042"), "0042", Currency::fromInteger(42), 42, std::nullopt},
        {"text of a date", TFieldType::String, QStringLiteral("17/03/2025"), "17/03/2025", std::nullopt, std::nullopt,
         meiaNoite},
        {"null text", TFieldType::String, Variant(), "", zero, 0, QDateTime()},
        {"memo", TFieldType::Memo, QStringLiteral("linha"), "linha", std::nullopt, std::nullopt, std::nullopt},
        {"small int", TFieldType::SmallInt, 7, "7", Currency::fromInteger(7), 7, std::nullopt},
        {"integer", TFieldType::Integer, -12, "-12", Currency::fromInteger(-12), -12, std::nullopt},
        {"integer from text", TFieldType::Integer, QStringLiteral(" 31 "), "31", Currency::fromInteger(31), 31,
         std::nullopt},
        {"null integer", TFieldType::Integer, Variant(), "", zero, 0, QDateTime()},
        {"large int", TFieldType::LargeInt, Variant::fromValue<qlonglong>(9'000'000'000LL), "9000000000",
         Currency::fromInteger(9'000'000'000LL), 9'000'000'000LL, std::nullopt},
        {"float", TFieldType::Float, 2.25, "2,25", Currency::fromRaw(22500), 2, std::nullopt},
        {"amount", TFieldType::BCD, Variant::fromValue(Currency::fromRaw(1234567)), "123,4567",
         Currency::fromRaw(1234567), 123, std::nullopt},
        {"negative amount", TFieldType::BCD, Variant::fromValue(Currency::fromCents(-5)), "-0,05",
         Currency::fromCents(-5), 0, std::nullopt},
        {"amount from text", TFieldType::BCD, QStringLiteral("10,5"), "10,5", Currency::fromCents(1050), 10,
         std::nullopt},
        {"null amount", TFieldType::BCD, Variant(), "", zero, 0, QDateTime()},
        {"exact decimal", TFieldType::FMTBcd, QStringLiteral("12345678901234.5"), "12345678901234,5",
         Currency::fromRaw(123456789012345000LL), 12345678901234LL, std::nullopt},
        {"boolean", TFieldType::Boolean, true, "True", std::nullopt, 1, std::nullopt},
        {"date", TFieldType::Date, QDate(2025, 3, 17), "17/03/2025", std::nullopt, 0, meiaNoite},
        {"null date", TFieldType::Date, Variant(), "", zero, 0, QDateTime()},
        {"date and time", TFieldType::DateTime, meioDia, "17/03/2025 12:30:00", std::nullopt, 0, meioDia},
        {"date at midnight", TFieldType::DateTime, meiaNoite, "17/03/2025", std::nullopt, 0, meiaNoite},
        {"bytes", TFieldType::Blob, QByteArray("ab"), "ab", std::nullopt, 0, std::nullopt},
    };
    for (const Leitura& c : casos) {
        TMemDataSet m;
        m.AddFieldDef(QStringLiteral("F"), c.tipo);
        m.Open();
        m.Append();
        m.Field(0)->SetValue(c.valor);
        m.Post();
        const TField* f = m.Field(0);
        EXPECT_EQ(f->AsString(), c.texto) << c.nome;
        QString spare;
        EXPECT_EQ(f->AsStringRef(spare), c.texto) << c.nome;
        // (the first read by the name finds the field, the next one reads in line)
        EXPECT_EQ(m.StaticStringRef("F", spare), c.texto) << c.nome;
        EXPECT_EQ(m.StaticStringRef("F", spare), c.texto) << c.nome;
        EXPECT_EQ(f->IsNull(), VarIsNull(c.valor)) << c.nome;
        if (c.dinheiro)
            EXPECT_EQ(f->AsCurrency(), *c.dinheiro) << c.nome;
        else
            EXPECT_THROW(f->AsCurrency(), EConvertError) << c.nome;
        if (c.inteiro)
            EXPECT_EQ(f->AsInteger(), *c.inteiro) << c.nome;
        else
            EXPECT_THROW(f->AsInteger(), EConvertError) << c.nome;
        if (c.momento)
            EXPECT_EQ(f->AsDateTime(), *c.momento) << c.nome;
        else
            EXPECT_THROW(f->AsDateTime(), EConvertError) << c.nome;
    }
}

// The text handed out without a copy is the record's own while the record
// holds it as text, and what AsString gives otherwise; on no record at all, the
// reads give the empty values.
TEST(FieldReads, TextWithoutACopyFollowsTheCurrentRecord)
{
    TMemDataSet m;
    m.AddFieldDef(QStringLiteral("NOME"), TFieldType::String);
    m.AddFieldDef(QStringLiteral("VALOR"), TFieldType::BCD);
    m.Open();
    for (const char* nome : {"um", "dois"}) {
        m.Append();
        m.FieldByName(QStringLiteral("NOME"))->SetAsString(QString::fromLatin1(nome));
        m.FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(Currency::fromCents(150));
        m.Post();
    }
    m.First();
    QString spare;
    const QString& um = m.Field(0)->AsStringRef(spare);
    EXPECT_EQ(um, "um");
    EXPECT_TRUE(spare.isNull()) << "the stored text is handed out, not copied";
    EXPECT_EQ(m.Field(1)->AsStringRef(spare), "1,5");
    EXPECT_EQ(spare, "1,5");
    m.Next();
    EXPECT_EQ(m.Field(0)->AsStringRef(spare), "dois");

    TMemDataSet vazio;
    vazio.AddFieldDef(QStringLiteral("NOME"), TFieldType::String);
    vazio.AddFieldDef(QStringLiteral("VALOR"), TFieldType::BCD);
    vazio.Open();
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(vazio.Field(0)->AsStringRef(spare), "");
        EXPECT_EQ(vazio.StaticStringRef("NOME", spare), "");
        EXPECT_EQ(vazio.Field(1)->AsCurrency(), Currency());
        EXPECT_EQ(vazio.Field(1)->AsDateTime(), QDateTime());
        EXPECT_EQ(vazio.Field(1)->AsInteger(), 0);
    }
}

// A field list's stamp changes with the list and is never another data set's.
TEST(FieldReads, FieldListStampChangesWithTheFields)
{
    TMemDataSet a, b;
    a.AddFieldDef(QStringLiteral("X"), TFieldType::String);
    b.AddFieldDef(QStringLiteral("X"), TFieldType::String);
    a.Open();
    b.Open();
    const quint64 primeiro = a.FieldListStamp();
    EXPECT_NE(primeiro, 0u);
    EXPECT_NE(primeiro, b.FieldListStamp());
    a.Close();
    a.Open();
    EXPECT_NE(a.FieldListStamp(), primeiro);
}

}  // namespace

// A text of plain digits reads as the same number the general conversion
// gives; anything else takes the general conversion and its error.
TEST(VarToFloatTeste, TextoDeAlgarismosComoAConversaoGeral)
{
    for (const char* t : {"0", "7", "000123", " 42 ", "999999999999999", "1234567890123456", "12345678901234567890",
                          "-5", "3.25"}) {
        const QString s = QString::fromUtf8(t);
        EXPECT_EQ(VarToFloat(Variant(s)), s.trimmed().toDouble()) << t;
    }
    for (const char* t : {"", "  ", "12a", "1 2"})
        EXPECT_THROW(VarToFloat(Variant(QString::fromUtf8(t))), EConvertError) << t;
}

// A data set that keeps its appended records by column must read back every
// value, of the same type, as one that keeps a value per cell, and behave the
// same when its records are edited, deleted, found or read again.
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class TConjuntoCompacto : public TMemDataSet {
public:
    explicit TConjuntoCompacto(bool compacto) { useCompactRows(compacto); }
};

std::unique_ptr<TConjuntoCompacto> NovoConjunto(bool compacto)
{
    auto m = std::make_unique<TConjuntoCompacto>(compacto);
    m->AddFieldDef("NOME", TFieldType::String, 40);
    m->AddFieldDef("N", TFieldType::LargeInt);
    m->AddFieldDef("VALOR", TFieldType::BCD);
    m->AddFieldDef("DATA", TFieldType::Date);
    m->AddFieldDef("CHAVE", TFieldType::FMTBcd);
    m->AddFieldDef("I", TFieldType::Integer);
    m->AddFieldDef("LIVRE", TFieldType::String);
    m->AddFieldDef("F", TFieldType::Float);
    m->AddFieldDef("B", TFieldType::Boolean);
    m->Open();
    return m;
}

struct Valor {
    int campo;
    Variant valor;
};

// Rows of every kind of value the fields take: texts inline, in the blocks,
// beyond Latin-1, repeated from the row above and long; numbers at their
// limits, amounts, dates (an invalid one kept as it is), decimals given as
// text and as an amount, Nulls of every kind.
const std::vector<std::vector<Valor>> kLinhas = {
    {{0, QStringLiteral("OK")}, {1, Variant(qlonglong(1))}, {2, Variant::fromValue(Currency::fromCents(12345))},
     {3, QDate(2024, 3, 10)}, {4, QStringLiteral("123456789012345678901")}, {5, Variant(7)},
     {6, QStringLiteral("Comércio São José")}, {7, 1.5}, {8, true}},
    {{0, QStringLiteral("OK")}, {1, Variant(qlonglong(-9223372036854775807LL - 1))}, {3, QDate()},
     {4, Variant::fromValue(Currency::fromCents(-1))}, {5, QStringLiteral("42")}, {6, QStringLiteral("€ 10")},
     {7, -0.0}, {8, false}},
    {{0, QStringLiteral("REJEITADO")}, {1, Variant(qlonglong(9223372036854775807LL))},
     {2, Variant::fromValue(Currency::fromRaw(-99999999999LL))}, {3, QDate(1, 1, 1)}, {4, QStringLiteral("  ")},
     {6, QString(300, u'x')}, {0, QStringLiteral("texto cortado na largura de quarenta caracteres")}},
    {{0, QStringLiteral("AB")}, {6, QStringLiteral("ABC")}, {4, QStringLiteral("7")}, {2, Variant()}},
    {{0, QStringLiteral("AB")}, {6, QStringLiteral("ABC")}, {1, Variant(QMetaType::fromType<qlonglong>())}},
    {},
};

void Preenche(TDataSet& d, int vezes)
{
    d.DisableControls();
    TNewRecord r(d);
    for (int v = 0; v < vezes; ++v)
        for (const auto& linha : kLinhas) {
            r.Begin();
            for (const Valor& c : linha)
                r.SetValue(c.campo, c.valor);
            if (vezes > 1)
                r.SetInteger(1, v);
            r.Post();
        }
    d.EnableControls();
}

void ComparaTudo(const TDataSet& compacto, const TDataSet& celulas)
{
    ASSERT_EQ(compacto.RecordCount(), celulas.RecordCount());
    for (int c = 0; c < celulas.FieldCount(); ++c)
        ASSERT_EQ(compacto.RecordValue(celulas.RecordCount(), c), celulas.RecordValue(celulas.RecordCount(), c));
    for (int r = 0; r < celulas.RecordCount(); ++r)
        for (int c = 0; c < celulas.FieldCount(); ++c) {
            const Variant a = compacto.StoredCell(r, c), b = celulas.StoredCell(r, c);
            ASSERT_EQ(a, b) << "registro " << r << ", campo " << c;
            ASSERT_EQ(a.typeId(), b.typeId()) << "registro " << r << ", campo " << c;
            ASSERT_EQ(VarIsNull(a), VarIsNull(b)) << "registro " << r << ", campo " << c;
        }
}

TEST(LinhasCompactas, LeemOsMesmosValoresQueAsCelulas)
{
    auto compacto = NovoConjunto(true), celulas = NovoConjunto(false);
    Preenche(*compacto, 1);
    Preenche(*celulas, 1);
    ComparaTudo(*compacto, *celulas);
    // By field, moving the cursor, and by the stored row.
    compacto->First();
    celulas->First();
    while (!celulas->Eof()) {
        for (int c = 0; c < celulas->FieldCount(); ++c) {
            EXPECT_EQ(compacto->Field(c)->AsString(), celulas->Field(c)->AsString());
            QString s1, s2;
            EXPECT_EQ(compacto->Field(c)->AsStringRef(s1), celulas->Field(c)->AsStringRef(s2));
            EXPECT_EQ(compacto->Field(c)->DisplayText(), celulas->Field(c)->DisplayText());
        }
        EXPECT_EQ(compacto->FieldByName("VALOR")->AsCurrency(), celulas->FieldByName("VALOR")->AsCurrency());
        EXPECT_EQ(compacto->FieldByName("N")->AsInteger(), celulas->FieldByName("N")->AsInteger());
        EXPECT_EQ(compacto->FieldByName("DATA")->AsDateTime(), celulas->FieldByName("DATA")->AsDateTime());
        compacto->Next();
        celulas->Next();
    }
    EXPECT_TRUE(compacto->Eof());
    for (int r = 0; r < int(kLinhas.size()); ++r)
        for (int c = 0; c < celulas->FieldCount(); ++c)
            EXPECT_EQ(compacto->StoredCell(r, c), celulas->StoredCell(r, c));
}

TEST(LinhasCompactas, MudamSeApagamEAchamComoAsCelulas)
{
    auto compacto = NovoConjunto(true), celulas = NovoConjunto(false);
    for (TDataSet* d : {static_cast<TDataSet*>(compacto.get()), static_cast<TDataSet*>(celulas.get())}) {
        Preenche(*d, 1);
        ASSERT_TRUE(d->Locate("NOME", QStringLiteral("AB")));
        d->Edit();
        d->FieldByName("NOME")->SetAsString(QStringLiteral("MUDADO"));
        EXPECT_EQ(d->FieldByName("NOME")->OldValue(), Variant(QStringLiteral("AB")));
        d->Post();
        ASSERT_TRUE(d->Locate("N", Variant(qlonglong(1))));
        d->Delete();
        d->Last();
        d->Edit();
        d->FieldByName("I")->SetAsInteger(5);
        d->Cancel();
        // A record set apart once it is not the last one read.
        d->First();
        d->Insert();
        d->FieldByName("NOME")->SetAsString(QStringLiteral("NOVO"));
        d->Post();
    }
    ComparaTudo(*compacto, *celulas);
    // Emptied and read again.
    compacto->EmptyTable();
    celulas->EmptyTable();
    EXPECT_TRUE(compacto->IsEmpty());
    Preenche(*compacto, 1);
    Preenche(*celulas, 1);
    ComparaTudo(*compacto, *celulas);
}

// Enough rows for the texts to fill several of a column's blocks.
TEST(LinhasCompactas, MuitasLinhas)
{
    auto compacto = NovoConjunto(true), celulas = NovoConjunto(false);
    compacto->ReserveRecords(3000 * int(kLinhas.size()));
    Preenche(*compacto, 3000);
    Preenche(*celulas, 3000);
    ComparaTudo(*compacto, *celulas);
}

// Numbers kept in few bytes until a later value needs more, of every width
// and sign, and texts of digits kept in the cell (leading zeros, the longest
// that fits, one digit more, a digit text beside a letter), read back as the
// cells keep them.
TEST(LinhasCompactas, NumerosQueCrescemETextosDeDigitos)
{
    auto compacto = NovoConjunto(true), celulas = NovoConjunto(false);
    const std::vector<qlonglong> numeros = {0, -1, 127, -128, 128, 32767, -32769, 2147483647, -2147483648LL,
                                            2147483648LL, 5, -9223372036854775807LL};
    const std::vector<QString> textos = {"0000", "0012", "1234", "12345", "0000000", "9999999", "99999999",
                                         "123A", "1234 ", " 1234", "٣٤٥٦"};
    for (TDataSet* d : {static_cast<TDataSet*>(compacto.get()), static_cast<TDataSet*>(celulas.get())}) {
        d->DisableControls();
        TNewRecord r(*d);
        for (size_t i = 0; i < std::max(numeros.size(), textos.size()); ++i) {
            r.Begin();
            r.SetInteger(1, numeros[i % numeros.size()]);
            r.SetValue(5, Variant(int(numeros[i % numeros.size()])));
            r.SetCurrency(2, Currency::fromRaw(numeros[numeros.size() - 1 - i % numeros.size()]));
            r.SetText(0, textos[i % textos.size()]);
            r.SetText(6, textos[textos.size() - 1 - i % textos.size()]);
            r.SetValue(4, textos[i % textos.size()]);
            r.Post();
        }
        d->EnableControls();
    }
    ComparaTudo(*compacto, *celulas);
}

// A number column that needs more bytes only after thousands of rows: every
// row is laid out again with it wider, the rows' other cells kept, whether
// the rows were reserved first or grow as they come.
TEST(LinhasCompactas, ColunaQueCresceDepoisDeMuitasLinhas)
{
    for (const bool reserva : {true, false}) {
        auto compacto = NovoConjunto(true), celulas = NovoConjunto(false);
        for (TDataSet* d : {static_cast<TDataSet*>(compacto.get()), static_cast<TDataSet*>(celulas.get())}) {
            if (reserva)
                d->ReserveRecords(40000);
            d->DisableControls();
            TNewRecord r(*d);
            for (int i = 0; i < 40000; ++i) {
                r.Begin();
                r.SetText(0, i % 3 ? QStringLiteral("OK") : QStringLiteral("REJEITADO"));
                r.SetInteger(1, i < 30000 ? qlonglong(i) : -(qlonglong(i) << 33));  // 2 bytes, 8 at 30,000
                r.SetValue(5, Variant(i));                             // 2 bytes at 128, 4 at 32,768
                if (i % 7)
                    r.SetCurrency(2, Currency::fromCents(i));
                r.SetText(6, QString::number(i * 37) + QStringLiteral(" LTDA"));
                r.SetValue(3, QDate(2024, 1, 1).addDays(i % 400));
                r.Post();
            }
            d->EnableControls();
        }
        ComparaTudo(*compacto, *celulas);
    }
}

// Columns of long texts fill their blocks from the heap and then from
// mappings of several blocks each, which the columns share: every text reads
// back as written, across the blocks' edges, and again once the set is
// emptied and filled anew.
TEST(LinhasCompactas, TextosLongosEmMuitosBlocos)
{
    TConjuntoCompacto d(true);
    d.AddFieldDef("TEXTO", TFieldType::String);
    d.AddFieldDef("OUTRO", TFieldType::String);
    d.Open();
    auto texto = [](int i, int coluna) {
        return QString(100 + (i * (coluna + 1)) % 157, QChar(u'A' + (i + coluna) % 26)) + QString::number(i);
    };
    const int linhas = 40000;  // about 7 MB of text a column
    for (int vez = 0; vez < 2; ++vez) {
        d.EmptyTable();
        d.DisableControls();
        TNewRecord r(d);
        for (int i = 0; i < linhas; ++i) {
            r.Begin();
            r.SetText(0, texto(i + vez, 0));
            r.SetText(1, texto(i + vez, 1));
            r.Post();
        }
        d.EnableControls();
        ASSERT_EQ(d.RecordCount(), linhas);
        for (int i = 0; i < linhas; ++i)
            for (int coluna = 0; coluna < 2; ++coluna)
                ASSERT_EQ(d.StoredCell(i, coluna).toString(), texto(i + vez, coluna))
                    << "registro " << i << ", coluna " << coluna << ", vez " << vez;
    }
}

// A field of a kind the columns do not hold keeps every record as cells.
TEST(LinhasCompactas, CampoQueAsColunasNaoGuardam)
{
    TConjuntoCompacto d(true);
    d.AddFieldDef("QUANDO", TFieldType::DateTime);
    d.AddFieldDef("NOME", TFieldType::String, 10);
    d.Open();
    d.DisableControls();
    TNewRecord r(d);
    r.Begin();
    r.SetValue(0, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    r.SetText(1, QStringLiteral("X"));
    r.Post();
    d.EnableControls();
    d.First();
    EXPECT_EQ(d.Field(0)->AsDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(d.Field(1)->AsString(), QStringLiteral("X"));
}

}  // namespace

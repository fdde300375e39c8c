// Data-aware controls: they follow the current record and hand what the user
// typed to the data set when the user leaves them or the data set posts.
#include "UiFixtures.h"
#include "platform/app/Application.h"
#include "platform/ui/DBControls.h"

#include <zorva/errors.h>

#include <QTest>
#include <gtest/gtest.h>

namespace {
// Two records and an empty form, built anew for each test. Members are destroyed in reverse order,
// so the form and the controls created on it go before the data source those controls point to.
struct DBFixture : ::testing::Test {
    Rows rows{{1, "BANCO UM", "10,50", 1}, {2, "BANCO DOIS", "20", 0}};
    TForm form;
};
}  // namespace

TEST_F(DBFixture, ControlsFollowTheCurrentRecord)
{
    auto* edit = new TDBEdit(&form);
    edit->SetDataSource(&rows.src);
    edit->SetDataField(QStringLiteral("NOME"));
    auto* memo = new TDBMemo(&form);
    memo->SetDataSource(&rows.src);
    memo->SetDataField(QStringLiteral("NOME"));
    auto* check = new TDBCheckBox(&form);
    check->SetValueChecked(QStringLiteral("1"));
    check->SetValueUnchecked(QStringLiteral("0"));
    check->SetDataSource(&rows.src);
    check->SetDataField(QStringLiteral("ATIVO"));
    auto* radio = new TDBRadioGroup(&form);
    radio->SetItems({QStringLiteral("Inativo"), QStringLiteral("Ativo")});
    // Values pair with the captions by position: ATIVO 1 matches the second value and gives
    // ItemIndex 1, ATIVO 0 gives 0.
    radio->SetValues({QStringLiteral("0"), QStringLiteral("1")});
    radio->SetDataSource(&rows.src);
    radio->SetDataField(QStringLiteral("ATIVO"));
    auto* calc = new TcxDBCalcEdit(&form);
    calc->SetDataSource(&rows.src);
    calc->SetDataField(QStringLiteral("VALOR"));

    // The list holds the same codes in the opposite order, so a lookup by row position would fail:
    // CODIGO 1 has to find "UM" in the second row.
    Rows bancos{{2, "DOIS", "0", 1}, {1, "UM", "0", 1}};
    rows.ds.First();
    auto* lookup = new TDBLookupComboBox(&form);
    lookup->SetListSource(&bancos.src);
    lookup->SetKeyField(QStringLiteral("CODIGO"));
    lookup->SetListField(QStringLiteral("NOME"));
    lookup->SetDataSource(&rows.src);
    lookup->SetDataField(QStringLiteral("CODIGO"));

    struct Expect { const char* nome; bool ativo; int radio; const char* valor; const char* lookup; };
    // VALOR has no display format here, so 10,50 shows without its trailing zero, as "10,5".
    const Expect first{"BANCO UM", true, 1, "10,5", "UM"};
    const Expect second{"BANCO DOIS", false, 0, "20", "DOIS"};
    for (const auto& [name, e] : {std::pair{"first", first}, std::pair{"second", second}}) {
        EXPECT_EQ(edit->text(), QString::fromUtf8(e.nome)) << name;
        EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(e.nome)) << name;
        EXPECT_EQ(check->isChecked(), e.ativo) << name;
        EXPECT_EQ(radio->ItemIndex(), e.radio) << name;
        EXPECT_EQ(calc->text(), QString::fromUtf8(e.valor)) << name;
        EXPECT_EQ(lookup->currentText(), QString::fromUtf8(e.lookup)) << name;
        rows.ds.Next();
    }
}

TEST_F(DBFixture, TypedTextReachesTheFieldOnPostAndOnExit)
{
    auto* edit = new TDBEdit(&form);
    edit->SetDataSource(&rows.src);
    edit->SetDataField(QStringLiteral("NOME"));
    auto* other = new TEdit(&form);
    form.FocusControl(edit);

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("NOVO"));
    EXPECT_EQ(rows.ds.State(), TDataSetState::Edit) << "typing puts the data set into edit";
    EXPECT_EQ(rows.ds.FieldByName(QStringLiteral("NOME"))->AsString(), "BANCO UM") << "not yet written";
    // Post fetches the pending text from the edit before it stores the record, so the field has
    // "NOVO" although the focus has not moved.
    rows.ds.Post();
    EXPECT_EQ(rows.ds.FieldByName(QStringLiteral("NOME"))->AsString(), "NOVO");

    // Typing after the post begins a new change. Leaving the control writes "NOVOX" to the field
    // but does not post it, so Cancel can still take the record back to the posted "NOVO".
    QTest::keyClicks(edit, QStringLiteral("X"));
    form.FocusControl(other);
    EXPECT_EQ(rows.ds.FieldByName(QStringLiteral("NOME"))->AsString(), "NOVOX");
    rows.ds.Cancel();
    EXPECT_EQ(edit->text(), "NOVO") << "a cancel shows the field again";
}

TEST_F(DBFixture, ReadOnlyFieldRefusesTyping)
{
    // The restriction sits on the field while the edit itself is left writable, so the control has
    // to respect the field's attribute: the key must neither start an edit nor alter the text.
    rows.ds.FieldAttributes(QStringLiteral("NOME")).ReadOnly = true;
    auto* edit = new TDBEdit(&form);
    edit->SetDataSource(&rows.src);
    edit->SetDataField(QStringLiteral("NOME"));
    QTest::keyClicks(edit, QStringLiteral("Z"));
    EXPECT_EQ(rows.ds.State(), TDataSetState::Browse);
    EXPECT_EQ(edit->text(), "BANCO UM");
}

TEST_F(DBFixture, InvalidAmountKeepsTheFocus)
{
    auto* calc = new TcxDBCalcEdit(&form);
    calc->SetDataSource(&rows.src);
    calc->SetDataField(QStringLiteral("VALOR"));
    auto* other = new TEdit(&form);
    form.FocusControl(calc);
    calc->selectAll();
    QTest::keyClicks(calc, QStringLiteral("12x"));
    // "12x" is accepted while typed and converted on leaving. The conversion error comes out of
    // FocusControl, the move is abandoned, and the field keeps 10.5 because nothing was written.
    EXPECT_THROW(form.FocusControl(other), EConvertError);
    EXPECT_EQ(form.ActiveControl(), calc);
    EXPECT_EQ(rows.ds.FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency::fromString("10.5"));
}

TEST_F(DBFixture, CheckBoxClickWritesItsValue)
{
    auto* check = new TcxDBCheckBox(&form);
    check->SetDataSource(&rows.src);
    check->SetDataField(QStringLiteral("ATIVO"));
    // No checked or unchecked values were set, so the defaults apply and ATIVO 1 shows as checked.
    // The click writes 0 at once, without waiting for an exit or a post.
    check->click();
    EXPECT_EQ(rows.ds.State(), TDataSetState::Edit);
    EXPECT_EQ(rows.ds.FieldByName(QStringLiteral("ATIVO"))->AsInteger(), 0);
    check->SetPropertiesReadOnly(true);
    check->click();
    EXPECT_EQ(rows.ds.FieldByName(QStringLiteral("ATIVO"))->AsInteger(), 0) << "read-only ignores the click";
}

TEST_F(DBFixture, AmountIsEditedWithTheDecimalsOfItsFormat)
{
    rows.ds.FieldAttributes(QStringLiteral("VALOR")).DisplayFormat = QStringLiteral("#,##0.00");
    auto* edit = new TDBEdit(&form);
    edit->SetDataSource(&rows.src);
    edit->SetDataField(QStringLiteral("VALOR"));
    EXPECT_EQ(edit->text(), "10,50");
    form.FocusControl(edit);
    edit->selectAll();
    // One decimal is typed; after the post the edit shows the field again with the two decimals of
    // the format, so 13000,5 becomes 13000,50. The thousands separator is left out because the
    // edit has the focus.
    QTest::keyClicks(edit, QStringLiteral("13000,5"));
    rows.ds.Post();
    EXPECT_EQ(rows.ds.FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency::fromString("13000.5"));
    EXPECT_EQ(edit->text(), "13000,50");
    rows.ds.Next();
    EXPECT_EQ(edit->text(), "20,00");
    rows.ds.FieldAttributes(QStringLiteral("VALOR")).DisplayFormat.clear();
    // Moving to the first record makes the edit read the field again, now with no format to apply.
    rows.ds.First();
    EXPECT_EQ(edit->text(), "13000,5") << "without a format the field's own text";
}

namespace {
// Amounts read when the data set opens, as a query reads them; AfterOpen
// gives them their format, as the forms do.
struct Valores : TDataSet {
    std::vector<const char*> valores;
    void doOpen() override
    {
        // The field is added before the rows, and since it is the sole field, a single Variant
        // makes a whole row.
        addField(QStringLiteral("VALOR"), TFieldType::BCD, 0);
        for (const char* v : valores) {
            Variant c = Variant::fromValue(Currency::fromString(QString::fromLatin1(v)));
            appendReadRow(&c);
        }
    }
};
}  // namespace

// An amount formatted by AfterOpen shows formatted from the opening on, in
// every kind of edit and in a label, the zero too; the edit that has the
// focus shows it plain for typing.
TEST(DBControlsFormat, AmountsFormattedByAfterOpenShowSoFromTheOpening)
{
    Valores ds;
    ds.valores = {"1500.5", "0", "1234567.8"};
    ds.AfterOpen = [](TDataSet* d) { d->FieldAttributes(QStringLiteral("VALOR")).DisplayFormat = QStringLiteral(",0.00"); };
    TDataSource src(nullptr, &ds);
    TForm form;
    // Attaches a control while the data set is still closed, when the field VALOR does not exist
    // yet; doOpen adds it later.
    auto liga = [&](auto* c) {
        c->SetDataSource(&src);
        c->SetDataField(QStringLiteral("VALOR"));
        return c;
    };
    TDBEdit* livre = liga(new TDBEdit(&form));
    TDBEdit* somenteLeitura = liga(new TDBEdit(&form));
    somenteLeitura->SetReadOnly(true);
    TDBEdit* travado = liga(new TDBEdit(&form));
    travado->setEnabled(false);
    TDBEdit* focado = liga(new TDBEdit(&form));
    TDBText* rotulo = liga(new TDBText(&form));
    form.show();
    form.activateWindow();
    // Qt gives a widget the keyboard focus only in the active window. Without that, the focused
    // edit could not be told from the others, so the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.FocusControl(focado);
    ds.Open();
    for (const auto& [formatado, digitado] : {std::pair{"1.500,50", "1500,50"}, std::pair{"0,00", "0,00"},
                                              std::pair{"1.234.567,80", "1234567,80"}}) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(livre), static_cast<QLineEdit*>(somenteLeitura), static_cast<QLineEdit*>(travado)})
            EXPECT_EQ(e->text(), QString::fromLatin1(formatado)) << ds.RecNo();
        EXPECT_EQ(rotulo->text(), QString::fromLatin1(formatado)) << ds.RecNo();
        EXPECT_EQ(focado->text(), QString::fromLatin1(digitado)) << ds.RecNo();
        ds.Next();
    }
    // Typing is as before: plain while typed, formatted once left.
    ds.First();
    focado->selectAll();
    QTest::keyClicks(focado, QStringLiteral("2000,5"));
    // Leaving writes 2000.5 to the field, and the other controls follow without a post. The focus
    // is now on livre, so the two edits change roles: livre shows the plain text and focado the
    // grouped one.
    form.FocusControl(livre);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency::fromString("2000.5"));
    EXPECT_EQ(focado->text(), QStringLiteral("2.000,50"));
    EXPECT_EQ(livre->text(), QStringLiteral("2000,50"));
    EXPECT_EQ(rotulo->text(), QStringLiteral("2.000,50"));
}

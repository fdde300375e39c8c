// The multi-select lookup: ticks, the activity filter, the one-row rule and
// the reset of its parameters.
#include "LookupFixture.h"
#include "framework/C_PesquisaGlobal5Report.h"

namespace {

// Adds the form under test to the database fixture. The form is created after the data module and
// freed before it, so it never outlives the connection its query runs on.
struct Relatorio : LookupFixture {
    TF_PesquisaGlobal5Report* F = nullptr;
    void SetUp() override
    {
        LookupFixture::SetUp();
        F = CreateForm<TF_PesquisaGlobal5Report>(&TApplication::instance());
    }
    void TearDown() override
    {
        F->Free();
        LookupFixture::TearDown();
    }
    // Sets up a multi-select search. Open resets the parameters when it ends, so this must be
    // called again before each Open. ResultField 1 yields CODIGO, although SEL is the first column
    // of the statement.
    void multi(SqlText sql)
    {
        F->parametrosPesquisa.Sql = sql;
        F->parametrosPesquisa.utilizaMultiplasSelecao = true;
        F->parametrosPesquisa.ResultField = 1;
    }
    QStringList sorted(std::optional<QStringList> l)
    {
        QStringList s = l.value_or(QStringList{"<none>"});
        std::sort(s.begin(), s.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return s;
    }
};

// The SEL column carries the initial ticks: rows 1 and 33, both active.
constexpr SqlText kTicks = "select case when codigo in (1, 33) then 1 else 0 end as sel, codigo, nome, ativo "
                     "from banco_teste order by codigo";

}  // namespace

// Each case opens the same form anew, applies one action to the two initial ticks and compares the
// codes returned on OK.
TEST_F(Relatorio, TicksAllNoneInvertAndDoubleClick)
{
    struct Case { const char* name; std::function<void()> act; QStringList expected; };
    const Case cases[] = {
        {"as the query ticked them", [] {}, {"1", "33"}},
        {"all", [this] { F->b_SelecionarTodos->Click(); }, {"1", "33", "104", "237", "341", "756"}},
        {"none", [this] { F->b_DesmarcarTodos->Click(); }, {}},
        {"invert", [this] { F->b_InverterSelecao->Click(); }, {"104", "237", "341", "756"}},
        {"invert twice", [this] {
             // Moves off the first row, so that an inversion which walks the rows and forgets to
             // come back would be noticed.
             F->Query->Locate(QStringLiteral("codigo"), 237);
             F->b_InverterSelecao->Click();
             F->b_InverterSelecao->Click();
             EXPECT_EQ(F->Query->FieldByName(QStringLiteral("codigo"))->AsInteger(), 237) << "the current row stays";
         }, {"1", "33"}},
        {"double click ticks and accepts", [this] {
             // Row 341 starts unticked, so the double click has to tick it as well as accept; it
             // joins 1 and 33 in the result.
             F->Query->Locate(QStringLiteral("codigo"), 341);
             F->cxGrid1DBTableView1DblClick(F->cxGrid1DBTableView1);
         }, {"1", "33", "341"}},
    };
    for (const Case& c : cases) {
        multi(kTicks);
        // The script runs while Open shows the dialog. It returns mrNone so that the result set by
        // B_OK stands. It holds c by reference, so Open must consume it within the same iteration.
        dialogs.modalScripts.push_back([&](QWidget*) {
            EXPECT_TRUE(F->pnlMultiplasSelecao->Visible()) << c.name;
            EXPECT_TRUE(F->pnlAtivo->Visible()) << c.name << ": the statement names ATIVO";
            // Rows 104 and 341 are inactive, which leaves four of the six until the second box is
            // ticked.
            EXPECT_EQ(F->Query->RecordCount(), 4) << c.name << ": only active rows at first";
            F->chkInativos->SetChecked(true);
            EXPECT_EQ(F->Query->RecordCount(), 6) << c.name << ": both boxes list every row";
            // SEL and ATIVO serve the dialog itself and are not offered as search fields.
            EXPECT_EQ(F->ComboBox1->Items(), (QStringList{"codigo", "nome"})) << c.name;
            EXPECT_EQ(F->ComboBox1->Text(), "nome") << c.name;
            EXPECT_EQ(F->ComboBox2->Text(), "Contendo") << c.name;
            c.act();
            F->B_OK->Click();
            return mrNone;
        });
        EXPECT_EQ(sorted(F->Open()), c.expected) << c.name;
    }
    // Asked on the same connection, because the temporary table does not exist for another
    // session.
    PGresult* r = PQexec(conn, "select count(*) from banco_teste");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "6") << "ticks are never written";
    PQclear(r);
}

TEST_F(Relatorio, OneRowClosesAtOnceAndIsReturnedUnticked)
{
    multi("select 0 as sel, codigo, nome from banco_teste where codigo = 33");
    dialogs.strict = true;
    // Row 33 has SEL = 0 and is returned all the same, being the only one. Comparing the optional
    // with a list also fails if Open returned nothing.
    EXPECT_EQ(F->Open(), QStringList{"33"});
    EXPECT_TRUE(dialogs.records.empty()) << "the dialog never waited";
    // This statement has no ATIVO column, so there is nothing for the activity boxes to filter.
    EXPECT_FALSE(F->pnlAtivo->Visible());
}

TEST_F(Relatorio, ActivityBoxesFilterAndPaint)
{
    F->parametrosPesquisa.Sql = "select codigo, nome, ativo from banco_teste";
    F->parametrosPesquisa.DefaultField = 1;
    dialogs.modalScripts.push_back([&](QWidget*) {
        // The order matters: inactive rows are switched on before active ones are switched off,
        // since having neither box ticked brings up the message tested further down.
        F->chkInativos->SetChecked(true);
        F->chkAtivos->SetChecked(false);
        QStringList codes;
        for (F->Query->First(); !F->Query->Eof(); F->Query->Next())
            codes << F->Query->FieldByName(QStringLiteral("codigo"))->AsString();
        codes.sort();
        EXPECT_EQ(codes, (QStringList{"104", "341"}));
        // The drawing handler is called directly with hand-made arguments. Both listed rows are
        // inactive, so red is expected whichever record is drawn.
        TGridDrawArgs a;
        a.DataSet = F->Query;
        a.RecNo = 1;
        F->cxGrid1DBTableView1CustomDrawCell(F->cxGrid1DBTableView1, a);
        EXPECT_EQ(a.FontColor, clRed) << "inactive rows in red";
        // The current row's colours win over the red of an inactive row.
        a.CurrentRow = true;
        F->cxGrid1DBTableView1CustomDrawCell(F->cxGrid1DBTableView1, a);
        EXPECT_EQ(a.BrushColor, QColor(0x0A, 0x24, 0x6A));
        EXPECT_EQ(a.FontColor, clWhite);

        // Unticks the last remaining box, which the dialog answers with a message instead of an
        // empty list.
        F->chkInativos->SetChecked(false);
        EXPECT_EQ(dialogs.messages(), QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
        EXPECT_EQ(F->Query->RecordCount(), 2) << "the list stays as it was";
        // The loop above left the query at its end; OK in single selection takes the current row,
        // so the cursor is put back on one.
        F->Query->First();
        F->B_OK->Click();
        return mrNone;
    });
    auto list = F->Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->size(), 1) << "single selection: the current row";
}

TEST_F(Relatorio, CallersValuesStayBoundThroughTheSearch)
{
    // ATIVO is limited by the caller's own parameter, which must still have its value after the
    // search has rewritten the statement.
    F->parametrosPesquisa.Sql = "select codigo, nome from banco_teste where ativo = :ativo";
    F->parametrosPesquisa.Valores = {{QStringLiteral("ativo"), Variant(1)}};
    dialogs.modalScripts.push_back([&](QWidget*) {
        EXPECT_EQ(F->Query->RecordCount(), 4);
        F->ComboBox1->SetText(QStringLiteral("nome"));
        F->ComboBox2->SetText(QStringLiteral("Contendo"));
        F->RadioMaiuscula->SetChecked(true);
        F->Word_Search->setText(QStringLiteral("co"));
        F->B_Localiza->Click();
        // "CO" occurs in Banco do Brasil, Bradesco and Sicoob\Central. Itaú Unibanco holds it too
        // and would make four if the caller's condition were lost.
        EXPECT_EQ(F->Query->RecordCount(), 3) << "Itaú Unibanco, inactive, stays out";
        return mrCancel;
    });
    EXPECT_FALSE(F->Open().has_value());
    EXPECT_TRUE(F->parametrosPesquisa.Valores.empty()) << "reset with the rest";
}

TEST_F(Relatorio, WithoutActivityColumnRowsAreBlack)
{
    F->parametrosPesquisa.Sql = "select codigo, nome from banco_teste";
    dialogs.modalScripts.push_back([&](QWidget*) {
        EXPECT_FALSE(F->pnlAtivo->Visible());
        // With no activity column all six rows are listed, inactive ones included, and none is
        // painted red.
        EXPECT_EQ(F->Query->RecordCount(), 6);
        TGridDrawArgs a;
        a.DataSet = F->Query;
        a.RecNo = 2;
        F->cxGrid1DBTableView1CustomDrawCell(F->cxGrid1DBTableView1, a);
        EXPECT_EQ(a.FontColor, clBlack);
        return mrCancel;
    });
    EXPECT_FALSE(F->Open().has_value());
}

TEST_F(Relatorio, CancelAndFailuresReturnNothingAndResetTheParameters)
{
    multi(kTicks);
    // Differs from the default of 3, so the check after the cancel can tell that the value was
    // really reset.
    F->parametrosPesquisa.DefaultOperator = 1;
    dialogs.modalScripts.push_back([](QWidget*) { return mrCancel; });
    EXPECT_FALSE(F->Open().has_value());
    EXPECT_TRUE(F->parametrosPesquisa.Sql.empty());
    EXPECT_FALSE(F->parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(F->parametrosPesquisa.DefaultOperator, 3);

    dialogs.strict = true;
    // The cancel has emptied the parameters, so this Open runs with no statement. Like the unknown
    // table below, it gives an empty result and not an exception.
    EXPECT_FALSE(F->Open().has_value()) << "an empty statement fails";
    F->parametrosPesquisa.Sql = "select nada from lugar_nenhum";
    EXPECT_FALSE(F->Open().has_value());
    // The single record is the dialog cancelled at the start; neither failure opened a dialog or
    // showed a message.
    EXPECT_TRUE(dialogs.records.size() == 1 && dialogs.records[0].kind == "modal") << "nothing shown after the cancel";
}

TEST_F(Relatorio, Screenshot)
{
    multi(kTicks);
    dialogs.modalScripts.push_back([this](QWidget* w) {
        // Lists the inactive rows as well, so the picture shows all six.
        F->chkInativos->SetChecked(true);
        ExpectNotBlank(w, QStringLiteral("TF_PesquisaGlobal5Report"));
        return mrCancel;
    });
    F->Open();
}

// The browse-list base against the database: prohibitions on showing, the
// filter round trip (also failing inside the host's transaction), title sorts,
// the listing and the refresh of one row.
#include "EditoresFixture.h"

#include "framework/C_FiltroGlobal.h"

namespace {

TF_FiltroGlobal* filtro(QWidget* w) { return dynamic_cast<TF_FiltroGlobal*>(w); }

// Names come in the query's own order, so comparing the list checks sorting as well as filtering.
// The walk leaves the cursor at the end of the data set.
QStringList nomes(TDataSet* q)
{
    QStringList out;
    for (q->First(); !q->Eof(); q->Next())
        out << q->FieldByName("nome")->AsString();
    return out;
}

// A list whose query has a parameter of its own.
class ListaComParametro : public TF_EntryGrid2 {
public:
    // The query is built here, so it already exists when FormCreate assigns it to MainTable. The
    // minimum of 500 leaves out ALFA, whose limite is 100.
    explicit ListaComParametro(QObject* owner) : TF_EntryGrid2(owner)
    {
        q = new TQuery(this);
        q->SetDatabaseName(QStringLiteral("Data_Base"));
        q->SQL().Add(QStringLiteral("SELECT codigo, nome, uf, limite FROM zorva.exemplo_cadastro WHERE limite >= :minimo"));
        q->ParamByName(QStringLiteral("minimo")).SetAsCurrency(Currency::fromInteger(500));
    }
    void FormCreate(QObject* s) override
    {
        TF_EntryGrid2::FormCreate(s);
        MainTable = q;
    }
    TQuery* q;
};

}  // namespace

// The prohibitions are set in the session before the list opens, and the checks run inside the
// modal script, while the list is showing. An empty script queue at the end proves that the list
// was really shown and the checks ran.
TEST_F(EditoresTest, ShowingReadsTheProhibitions)
{
    proibe(1, 1, 1);
    dialogs.modalScripts.push_back([](QWidget* w) {
        auto* l = dynamic_cast<TF_Cadastro_Exemplo*>(w);
        EXPECT_EQ(l->GetSQLPrincipal(), l->MainTable->SQL().Text());
        EXPECT_FALSE(l->B_Novo->Enabled());
        EXPECT_FALSE(l->Novo1->Enabled());
        EXPECT_FALSE(l->B_Exclui->Enabled());
        EXPECT_FALSE(l->Exclui1->Enabled());
        // With changes prohibited the button stays enabled but turns into a viewing one, unlike
        // the insert and delete controls, which are disabled.
        EXPECT_EQ(l->B_Altera->Caption(), "&Visualiza");
        EXPECT_TRUE(l->B_Altera->Enabled());
        EXPECT_EQ(l->MainTable->RecordCount(), 3);
        return int(mrCancel);
    });
    AbreListaExemplo();
    EXPECT_TRUE(dialogs.modalScripts.empty());
}

// Scripts nest here: the list's own script queues another just before each click on B_Filtro, and
// the dialog opened by that click consumes it. Queue and click must stay paired, or a dialog would
// run the wrong script.
TEST_F(EditoresTest, FilterRoundTripReopensTheListOnlyWhenAccepted)
{
    TF_Cadastro_Exemplo* f = CreateForm<TF_Cadastro_Exemplo>(&TApplication::instance());
    forms.push_back(f);
    dialogs.modalScripts.push_back([&](QWidget*) {
        const QString inicial = f->MainTable->SQL().Text();
        dialogs.modalScripts.push_back([](QWidget* w) {
            filtro(w)->B_Cancela->Click();
            return int(mrCancel);
        });
        f->B_Filtro->Click();
        EXPECT_EQ(f->MainTable->SQL().Text(), inicial);
        EXPECT_TRUE(f->GetCriterioFiltro().isEmpty());

        dialogs.modalScripts.push_back([](QWidget* w) {
            TF_FiltroGlobal* d = filtro(w);
            // uf = 'SP' keeps ALFA (100) and GAMA (900); descending limite then puts GAMA first.
            d->MemoWhere->SetText(QStringLiteral("\"uf\" = 'SP'"));
            d->ListFieldOrderSelect->SetItems({QStringLiteral("limite desc")});
            d->B_OK->Click();
            return int(mrOk);
        });
        f->B_Filtro->Click();
        EXPECT_EQ(nomes(f->MainTable), (QStringList{"GAMA", "ALFA"}));
        EXPECT_EQ(f->GetCriterioFiltro(), "\"uf\" = 'SP'");
        // The remembered text quotes the whole item, direction included. Used as SQL it would name
        // a column called "limite desc", so it is not the clause that sorted the rows.
        EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, "\"limite desc\"");

        // The next dialog starts from what was chosen; the column chosen for
        // the ordering is not offered again.
        dialogs.modalScripts.push_back([](QWidget* w) {
            TF_FiltroGlobal* d = filtro(w);
            EXPECT_EQ(d->MemoWhere->Text(), "\"uf\" = 'SP'");
            EXPECT_FALSE(d->ListFieldOrder->Items().contains("limite"));
            EXPECT_TRUE(d->ListFieldOrder->Items().contains("nome"));
            d->MemoWhere->SetText(QString());
            d->ListFieldOrderSelect->SetItems({});
            d->B_OK->Click();
            return int(mrOk);
        });
        f->B_Filtro->Click();
        // Accepting an empty dialog does not bring back the bare query: the main SQL stays wrapped
        // as subquery X, with no condition or ordering after it.
        EXPECT_EQ(f->MainTable->SQL().Text(), "SELECT * FROM ( " + f->GetSQLPrincipal() + ") X\r\n");
        EXPECT_EQ(f->MainTable->RecordCount(), 3);
        return int(mrCancel);
    });
    f->ShowModal();
    EXPECT_TRUE(dialogs.messageAnswers.empty());
}

// PostgreSQL refuses further statements in a transaction once one has failed, until a rollback,
// whole or to a savepoint. Each bad criterion must therefore be undone without ending the host's
// transaction, which the later INSERT and COMMIT prove.
TEST_F(EditoresTest, FailingFilterInsideTheHostsTransactionLeavesItUsable)
{
    TF_Cadastro_Exemplo* f = CreateForm<TF_Cadastro_Exemplo>(&TApplication::instance());
    forms.push_back(f);
    exec("BEGIN");
    exec("INSERT INTO ed_host VALUES (1)");
    struct Case {
        const char* name;
        const char* criterio;
        const char* razao;  // part of the message
    };
    // The second case matters because it is valid SQL once wrapped: (1=1) OR (1=1) would run
    // without error, so a database failure cannot be what rejects it.
    const Case cases[] = {
        {"syntax error", "\"nome\" = ", "syntax"},
        {"breaking out of its parentheses", "1=1) OR (1=1", "parênteses"},
        {"a second statement", "1=1; DELETE FROM ed_host", "única condição"},
        // the test run evaluates the criterion on the first row, read-only
        {"a criterion that writes", "ed_grava() > 0", "read-only"},
    };
    dialogs.modalScripts.push_back([&](QWidget*) {
        const QString inicial = f->MainTable->SQL().Text();
        for (const Case& c : cases) {
            dialogs.modalScripts.push_back([&](QWidget* w) {
                TF_FiltroGlobal* d = filtro(w);
                d->MemoWhere->SetText(QString::fromUtf8(c.criterio));
                // The abort leaves the click handler but the dialog is still usable, so the script
                // closes it through B_Cancela.
                EXPECT_THROW(d->B_OK->Click(), EAbort) << c.name;
                // Reading the messages here also consumes them, so each case counts only its own.
                const QStringList m = mensagens();
                EXPECT_EQ(m.size(), 1) << c.name;
                if (!m.isEmpty()) {
                    EXPECT_TRUE(m[0].startsWith("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"))
                        << c.name;
                    EXPECT_TRUE(m[0].contains(QString::fromUtf8(c.razao))) << c.name << ": " << m[0].toStdString();
                }
                EXPECT_TRUE(db.InTransaction()) << c.name;
                d->B_Cancela->Click();
                return int(mrCancel);
            });
            f->B_Filtro->Click();
            EXPECT_EQ(f->MainTable->SQL().Text(), inicial) << c.name;
        }
        // The program's own filter with a bad remembered criterion: the caller's action ends.
        f->ULTIMO_CRITERIO_Filtro = QStringLiteral("1=1) OR (1=1");
        // The condition passed in is valid by itself; the failure comes from the remembered
        // criterion it is combined with.
        EXPECT_THROW(f->AplicaFiltro(QStringLiteral("ativo = 1")), EAbort);
        EXPECT_EQ(mensagens().size(), 1);
        return int(mrCancel);
    });
    f->ShowModal();
    EXPECT_TRUE(db.InTransaction());
    // A lone 1 rules out three failures: 99 would mean ed_grava's insert was kept, and an empty
    // result that the second statement deleted the row or the host's work was rolled back.
    EXPECT_EQ(scalar("select string_agg(x::text, ',') from ed_host"), "1");
    exec("INSERT INTO ed_host VALUES (2)");
    exec("COMMIT");
    // Rows 1 and 2, read through the other connection, show that the COMMIT really took effect and
    // did not end as a rollback.
    EXPECT_EQ(committed("select count(*) from ed_host"), "2");
    EXPECT_TRUE(dialogs.messageAnswers.empty());
}

TEST_F(EditoresTest, ProgramsConditionIsAddedToTheUsersCriterion)
{
    auto* f = CreateForm<ListaComParametro>(&TApplication::instance());
    forms.push_back(f);
    dialogs.modalScripts.push_back([&](QWidget*) {
        EXPECT_EQ(f->MainTable->RecordCount(), 2);  // limite >= 500
        f->AplicaFiltro(QString());
        EXPECT_EQ(f->MainTable->SQL().Text(), "SELECT * FROM ( " + f->GetSQLPrincipal() + ") X\r\n");
        f->ULTIMO_CRITERIO_Filtro = QStringLiteral("\"uf\" = 'SP'");
        // Three conditions apply together: limite >= 500 drops ALFA, uf = 'SP' drops BETA, and
        // GAMA passes the last one with 900 < 1000.
        f->AplicaFiltro(QStringLiteral("\"limite\" < 1000"));
        EXPECT_EQ(nomes(f->MainTable), QStringList{"GAMA"});
        EXPECT_EQ(f->ULTIMA_CONDICAO_EXTRA, "\"limite\" < 1000");
        // The program's condition is kept apart from the user's criterion, so it does not show up
        // as something the user typed.
        EXPECT_EQ(f->GetCriterioFiltro(), "\"uf\" = 'SP'");
        // The parameter's value must survive the rewriting of the SQL around it, or the reopened
        // query would lose its minimum.
        EXPECT_EQ(f->MainTable->ParamByName("minimo").AsCurrency(), Currency::fromInteger(500));
        return int(mrCancel);
    });
    f->ShowModal();
}

TEST_F(EditoresTest, TitleClicksToggleAndTheFilterDialogShowsTheColumn)
{
    TF_Cadastro_Exemplo* f = CreateForm<TF_Cadastro_Exemplo>(&TApplication::instance());
    forms.push_back(f);
    dialogs.modalScripts.push_back([&](QWidget*) {
        TGridColumn* limite = f->DBGrid1->ColumnByFieldName("limite");
        const QStringList asc{"ALFA", "GAMA", "BETA"};
        const QStringList desc{"BETA", "GAMA", "ALFA"};
        // Limits of 100, 900 and 2500.50 give ALFA, GAMA, BETA ascending. The third click returns
        // to ascending, so the direction toggles between two states with no unsorted one.
        for (const QStringList& esperado : {asc, desc, asc}) {
            f->OnCliqueTitulo(limite);
            EXPECT_EQ(nomes(f->MainTable), esperado);
        }
        const QString sql = f->MainTable->SQL().Text();
        // After three clicks there is still a single clause: each sort replaces the previous one
        // instead of being appended to it.
        EXPECT_EQ(sql.count("/* Clausula ORDER BY */"), 1) << sql.toStdString();
        EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, "\"limite\"");
        f->OnCliqueTitulo(limite);  // descending now
        dialogs.modalScripts.push_back([](QWidget* w) {
            // The dialog lists the bare column name even though the grid is sorted descending at
            // this point.
            EXPECT_EQ(filtro(w)->ListFieldOrderSelect->Items(), QStringList{"limite"});
            return int(mrCancel);
        });
        f->B_Filtro->Click();
        // Sorting by another column starts ascending, whatever the direction of the last one;
        // Campinas comes first, which is ALFA's city.
        OrdenaColunaGrid(f->DBGrid1, f->DBGrid1->ColumnByFieldName("cidade"));
        EXPECT_TRUE(f->MainTable->SQL().Text().endsWith("ORDER BY \"cidade\"\r\n"));
        EXPECT_EQ(nomes(f->MainTable).first(), "ALFA");
        return int(mrCancel);
    });
    f->ShowModal();
}

TEST_F(EditoresTest, RefreshOfOneRowLeavesTheOtherPendingChanges)
{
    TF_Cadastro_Exemplo* f = lista();
    // This form is opened without being shown, so the test supplies the initial SQL itself before
    // asking for a row refresh.
    f->SQL_INICIAL_Filtro = f->MainTable->SQL().Text();
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    f->MainTable->Edit();
    f->MainTable->FieldByName("cidade")->SetAsString("pendente");
    // Post only stages the change in the data set; the database still holds Campinas when it is
    // checked below.
    f->MainTable->Post();
    ASSERT_TRUE(f->MainTable->Locate("codigo", 3));
    f->MainTable->Delete();  // a pending delete, not to be written now
    // No transaction is open on the second connection, so the update commits at once and conn can
    // read it.
    testdb::exec(other, "UPDATE zorva.exemplo_cadastro SET cidade = 'Guarujá', limite = 950 WHERE codigo = 2");
    ASSERT_TRUE(f->MainTable->Locate("codigo", 2));
    f->AtualizaValueFields(QStringLiteral("CODIGO"));
    EXPECT_EQ(f->MainTable->FieldByName("cidade")->AsString(), "Guarujá");
    EXPECT_EQ(f->MainTable->FieldByName("limite")->AsCurrency(), Currency::fromInteger(950));
    // The values just read become the row's baseline. Were they taken for an edit, a later apply
    // would write them back.
    EXPECT_EQ(f->MainTable->UpdateStatus(), TUpdateStatus::Unmodified);
    EXPECT_EQ(scalar("select count(*) from zorva.exemplo_cadastro where codigo = 3"), "1");
    EXPECT_EQ(scalar("select cidade from zorva.exemplo_cadastro where codigo = 1"), "Campinas");
    // The foreign key would refuse deleting register 2 while the reference exists.
    testdb::exec(other, "DELETE FROM ed_referencia");
    testdb::exec(other, "DELETE FROM zorva.exemplo_cadastro WHERE codigo = 2");
    f->AtualizaValueFields(QStringLiteral("codigo"));  // gone: the row stays as it was
    EXPECT_EQ(f->MainTable->FieldByName("cidade")->AsString(), "Guarujá");
    EXPECT_TRUE(f->MainTable->UpdatesPending());
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    EXPECT_EQ(f->MainTable->FieldByName("cidade")->AsString(), "pendente");
}

// Printing shows up as a modal record. With Grid null the record count stays the same, so the
// click neither opens a window nor shows a message.
TEST_F(EditoresTest, ListingPrintsTheGridOnlyWhenOneIsSet)
{
    TF_Cadastro_Exemplo* f = lista();
    f->B_PrintClick(f);
    ASSERT_FALSE(dialogs.records.empty());
    EXPECT_EQ(dialogs.records.back().kind, "modal");
    const size_t antes = dialogs.records.size();
    f->Grid = nullptr;
    f->B_PrintClick(f);
    EXPECT_EQ(dialogs.records.size(), antes);
}

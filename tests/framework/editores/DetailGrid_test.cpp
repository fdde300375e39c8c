// The record editors against the database: the unit of work they start, the
// question about unsaved changes, read-only mode and the prohibitions.
#include "EditoresFixture.h"

#include "framework/C_DetailGrid5.h"
#include "framework/LinhaComoLida.h"
#include "platform/lang/siLang.h"

#include <QTest>

namespace {

using Detalhe = TF_Cadastro_Exemplo_Detalhe;

// A modal script is handed the shown form as a plain QWidget, so this cast gives it back as the
// editor. The cast yields null for a widget of any other class, so the scripts here use it just
// where the example editor is the form that opens.
Detalhe* detalhe(QWidget* w) { return dynamic_cast<Detalhe*>(w); }

// A translated editor with one edit over the register's name.
class Anexo : public TF_DetailGrid5 {
public:
    // The edit and the grid hang on one data source that has no dataset yet. A test must call
    // ds->SetDataSet with the list's query before it opens the editor, and that one call binds
    // both controls.
    explicit Anexo(QObject* owner) : TF_DetailGrid5(owner, QStringLiteral("F_Anexo"))
    {
        ds = new TDataSource(this);
        nome = new TDBEdit(this, QStringLiteral("E_Nome"));
        nome->SetDataSource(ds);
        nome->SetDataField(QStringLiteral("nome"));
        nome->SetBounds(10, 50, 200, 22);
        grade = new TDBGrid(this, QStringLiteral("DBGrid1"));
        grade->SetDataSource(ds);
        grade->SetBounds(10, 80, 300, 120);
        SetActiveControl(nome);
    }
    // Created with the editor as owner, and left public so that tests can type into the edit, add
    // columns to the grid and choose the dataset.
    TDataSource* ds;
    TDBEdit* nome;
    TDBGrid* grade;
};

}  // namespace

// The same insert and delete run twice, first with no transaction open and then inside one the
// host began. In the first pass the editor has to commit its own work; in the second it has to
// leave both the commit and the host's transaction to the host.
TEST_F(EditoresTest, SaveAndDeleteCommitOnlyWhatTheEditorStarted)
{
    for (bool hostTransaction : {false, true}) {
        SCOPED_TRACE(hostTransaction ? "inside the host's transaction" : "without a transaction");
        // Empties the host's table so that the count of 1 checked further down can come just from
        // this pass's insert.
        exec("DELETE FROM ed_host");
        TF_Cadastro_Exemplo* f = lista();
        if (hostTransaction) {
            exec("BEGIN");
            exec("INSERT INTO ed_host VALUES (1)");
        }
        // The script is queued before the call that opens the editor, because NovoRegistro returns
        // after the showing has ended. It plays the user: types a name, saves, and closes with
        // mrOk.
        dialogs.modalScripts.push_back([](QWidget* w) {
            Detalhe* d = detalhe(w);
            d->MainTable->FieldByName("nome")->SetAsString("delta");
            d->B_Grava->Click();
            return int(mrOk);
        });
        f->F_Detalhe->NovoRegistro(f->MainTable);
        // The key is 101 because the sequence stands at 100, and the name typed as "delta" is
        // stored in upper case. This read runs on the editor's own connection, so it sees the row
        // even while it is uncommitted.
        EXPECT_EQ(scalar("select nome from zorva.exemplo_cadastro where codigo = 101"), "DELTA");
        EXPECT_FALSE(f->MainTable->UpdatesPending());

        ASSERT_TRUE(f->MainTable->Locate("codigo", 3));
        // The answer has to be waiting before ExcluiRegistro asks its question.
        dialogs.messageAnswers.push_back(mrYes);
        f->F_Detalhe->ExcluiRegistro(f->MainTable);
        EXPECT_EQ(mensagens(), QStringList{"Deseja excluir registro?"});
        EXPECT_EQ(scalar("select count(*) from zorva.exemplo_cadastro where codigo = 3"), "0");

        // The transaction state after both actions must equal the state before them: still open if
        // the host opened it, closed if the editor did.
        EXPECT_EQ(db.InTransaction(), hostTransaction);
        // Unlike scalar(), committed() does not see work still pending on the test's connection,
        // so inside the host's transaction the new row counts 0 here and appears after the COMMIT
        // below.
        EXPECT_EQ(committed("select count(*) from zorva.exemplo_cadastro where codigo = 101"), hostTransaction ? "0" : "1");
        if (hostTransaction) {
            EXPECT_EQ(scalar("select count(*) from ed_host"), "1");  // the host's pending work is still there
            exec("COMMIT");
            EXPECT_EQ(committed("select count(*) from ed_host"), "1");
            // Of the two keys one is left: 101 was inserted and 3 deleted, and both became visible
            // with the host's single COMMIT.
            EXPECT_EQ(committed("select count(*) from zorva.exemplo_cadastro where codigo in (3, 101)"), "1");
        }
        // Puts the register back for the next pass: row 101 goes, row 3 returns, and the sequence
        // is set to 100 so that the next key is 101 again. Sequences do not roll back, so the
        // reset has to be explicit.
        exec("DELETE FROM zorva.exemplo_cadastro WHERE codigo > 100");
        exec("INSERT INTO zorva.exemplo_cadastro (codigo, nome, limite) VALUES (3, 'GAMA', 900)");
        exec("SELECT setval('zorva.sq_exemplo_cadastro', 100)");
    }
    EXPECT_TRUE(dialogs.messageAnswers.empty());
}

// A save refused by the database must undo its own writes and nothing else. The host's row, the
// list's earlier change and the typing in the editor all have to survive, so that a corrected
// second save writes everything.
TEST_F(EditoresTest, FailedSaveKeepsTheHostsWorkAndWritesEveryChangeOnTheRetry)
{
    TF_Cadastro_Exemplo* f = lista();
    exec("BEGIN");
    exec("INSERT INTO ed_host VALUES (1)");
    // A change the list had pending before the editor opened.
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    // Post puts the change in the query's cache and not in the table, so the editor's save has two
    // rows to write: this one and the new one.
    f->MainTable->Edit();
    f->MainTable->FieldByName("cidade")->SetAsString("Jundiaí");
    f->MainTable->Post();

    bool falhou = false;
    // Both saves happen in one showing of the editor. The exception is caught inside the script so
    // that the row can be corrected and saved again without reopening.
    dialogs.modalScripts.push_back([&](QWidget* w) {
        Detalhe* d = detalhe(w);
        d->MainTable->FieldByName("nome")->SetAsString("novo");
        d->MainTable->FieldByName("limite")->SetAsString("-5");  // refused by the table's check
        try {
            d->B_Grava->Click();
        } catch (const EDatabaseError&) {
            falhou = true;
        }
        EXPECT_EQ(d->MainTable->State(), TDataSetState::Edit) << "the row waits, in edit, to be corrected";
        d->MainTable->FieldByName("limite")->SetAsString("10");
        // The retry has to write the list's change to row 1 again as well as the new row. If the
        // failed attempt had marked that change as applied, it would be lost with the undone
        // write.
        d->B_Grava->Click();
        return int(mrOk);
    });
    f->F_Detalhe->NovoRegistro(f->MainTable);
    EXPECT_TRUE(falhou);
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back, wholly or to a savepoint. That the transaction is open, answers queries and still
    // holds the host's row shows that the failure was undone just as far as the editor's own work.
    EXPECT_TRUE(db.InTransaction());
    EXPECT_EQ(scalar("select count(*) from ed_host"), "1");
    EXPECT_EQ(scalar("select cidade from zorva.exemplo_cadastro where codigo = 1"), "Jundiaí");
    // Name and limit are joined into one text: "novo" in upper case, then 10 with the column's two
    // decimals, giving NOVO10.00.
    EXPECT_EQ(scalar("select nome || limite from zorva.exemplo_cadastro where codigo = 101"), "NOVO10.00");
    EXPECT_FALSE(f->MainTable->UpdatesPending());
}

// The list has an unsaved change to row 1 when the delete of row 2 fails. Afterwards the deleted
// row must be back, the change to row 1 still pending, and the table as it was.
TEST_F(EditoresTest, FailedDeleteUndoesOnlyTheDelete)
{
    TF_Cadastro_Exemplo* f = lista();
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    f->MainTable->Edit();
    f->MainTable->FieldByName("cidade")->SetAsString("Jundiaí");
    f->MainTable->Post();
    ASSERT_TRUE(f->MainTable->Locate("codigo", 2));  // referenced elsewhere: the delete fails
    dialogs.messageAnswers.push_back(mrYes);
    // The database error reaches the caller after the undo, so the checks below see the restored
    // state.
    EXPECT_THROW(f->F_Detalhe->ExcluiRegistro(f->MainTable), EDatabaseError);
    // The count of 3 and the current key 2 show that the row returned to the cache and that the
    // cursor still stands on it.
    EXPECT_EQ(f->MainTable->RecordCount(), 3);
    EXPECT_EQ(f->MainTable->FieldByName("codigo")->AsInteger(), 2);
    EXPECT_TRUE(f->MainTable->UpdatesPending());
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    EXPECT_EQ(f->MainTable->FieldByName("cidade")->AsString(), "Jundiaí");
    // The table still has the old city: whatever the failed unit wrote for row 1 was undone too,
    // while the cache keeps the new value for a later save.
    EXPECT_EQ(scalar("select cidade from zorva.exemplo_cadastro where codigo = 1"), "Campinas");
}

// Closing with a changed row asks whether to save it. The three answers save, discard, or stop the
// close, and a stopped close must leave the row in edit.
TEST_F(EditoresTest, UnsavedChangesQuestion)
{
    // The answer given to the first question, the name found in the table once the editor has
    // closed, and whether that first close is refused.
    struct Case {
        const char* name;
        int answer;
        const char* stored;
        bool staysOpen;
    };
    const Case cases[] = {
        {"Yes saves", mrYes, "OUTRO", false},
        {"No discards", mrNo, "ALFA", false},
        {"Cancel keeps the form open with the row in edit", mrCancel, "ALFA", true},
    };
    for (const Case& c : cases) {
        TF_Cadastro_Exemplo* f = lista();
        ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
        // FormClose is called by hand so that its action can be inspected, and the showing then
        // ends with a close of its own. After Yes or No nothing is left to ask about at that
        // second close; after Cancel the question comes again.
        dialogs.modalScripts.push_back([&](QWidget* w) {
            Detalhe* d = detalhe(w);
            d->MainTable->FieldByName("nome")->SetAsString("outro");
            dialogs.messageAnswers.push_back(c.answer);
            // Starts as caHide, so a caNone afterwards can come just from FormClose refusing to
            // close.
            TCloseAction action = TCloseAction::caHide;
            d->FormClose(d, action);
            EXPECT_EQ(action == TCloseAction::caNone, c.staysOpen) << c.name;
            if (c.staysOpen) {
                EXPECT_EQ(d->MainTable->State(), TDataSetState::Edit) << c.name;
                dialogs.messageAnswers.push_back(mrNo);  // the close that ends the showing
            }
            return int(mrCancel);
        });
        f->F_Detalhe->AlteraRegistro(f->MainTable);
        const QString pergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");
        // Cancel gives two questions, the refused close and the final one answered with No, which
        // is also why its stored name stays ALFA.
        const QStringList esperadas = c.staysOpen ? QStringList{pergunta, pergunta} : QStringList{pergunta};
        EXPECT_EQ(mensagens(), esperadas) << c.name;
        EXPECT_EQ(scalar("select nome from zorva.exemplo_cadastro where codigo = 1"), c.stored) << c.name;
        EXPECT_FALSE(f->MainTable->UpdatesPending()) << c.name;
        EXPECT_EQ(f->MainTable->State(), TDataSetState::Browse) << c.name;
        // The Yes case stored OUTRO; this restores the name that the next pass reads through its
        // new list.
        exec("UPDATE zorva.exemplo_cadastro SET nome = 'ALFA' WHERE codigo = 1");
    }
    EXPECT_TRUE(dialogs.messageAnswers.empty());
}

// With changing forbidden, an existing row opens locked and its save is refused even when it is
// reached past the controls. A new row opened under the same rights must be fully editable, since
// inserting is still allowed.
TEST_F(EditoresTest, ReadOnlyModeLocksEveryControlButTheExitAndRefusesTheSave)
{
    TF_Cadastro_Exemplo* f = lista();
    // The arguments are insert, update and delete in that order, and 1 forbids: here just the
    // update.
    proibe(0, 1, 0);
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    dialogs.modalScripts.push_back([&](QWidget* w) {
        Detalhe* d = detalhe(w);
        EXPECT_FALSE(d->B_Grava->Enabled());
        EXPECT_FALSE(d->B_Novo->Enabled());
        EXPECT_FALSE(d->Grava1->Enabled());
        EXPECT_TRUE(d->B_Sair->Enabled());
        EXPECT_TRUE(d->Sair1->Enabled());
        EXPECT_TRUE(d->E_Nome->ReadOnly());
        EXPECT_TRUE(d->M_Observacao->ReadOnly());
        EXPECT_TRUE(d->E_Cadastro->ReadOnly());
        EXPECT_FALSE(d->C_Ativo->isEnabled());
        // Reaching the save some other way still finds no right to change.
        d->MainTable->FieldByName("nome")->SetAsString("outro");
        // The value above was set on the field directly, which the read-only controls cannot
        // prevent, so Grava has to check the right itself. It shows the refusal and ends with
        // EAbort.
        EXPECT_THROW(d->Grava(), EAbort);
        return int(mrCancel);
    });
    f->F_Detalhe->AlteraRegistro(f->MainTable);
    // The one message is the refusal from Grava. The close asks nothing although the name was
    // changed, because a Yes could not be honoured, and the change is dropped.
    EXPECT_EQ(mensagens(), QStringList{"Usuário sem permissão para alterar registros."});  // no question at close
    EXPECT_EQ(scalar("select nome from zorva.exemplo_cadastro where codigo = 1"), "ALFA");

    // The insert right alone: the controls come back, and a new row is not lost at close.
    dialogs.modalScripts.push_back([&](QWidget* w) {
        // The same editor object was locked by the showing before, so these checks also prove that
        // the lock is lifted for a row the user may insert.
        Detalhe* d = detalhe(w);
        EXPECT_FALSE(d->E_Nome->ReadOnly());
        EXPECT_TRUE(d->E_Codigo->ReadOnly()) << "a control designed read-only stays so";
        EXPECT_TRUE(d->B_Grava->Enabled());
        d->MainTable->FieldByName("nome")->SetAsString("so inclui");
        // The script leaves with mrCancel and never presses save; it is the Yes to the closing
        // question that stores the row.
        dialogs.messageAnswers.push_back(mrYes);
        return int(mrCancel);
    });
    f->F_Detalhe->NovoRegistro(f->MainTable);
    EXPECT_EQ(mensagens(), QStringList{"Dados alterados. Deseja gravar o registro?"});
    EXPECT_EQ(scalar("select nome from zorva.exemplo_cadastro where codigo = 101"), "SO INCLUI");
    EXPECT_TRUE(dialogs.messageAnswers.empty());
}

// Here inserting and deleting are forbidden and changing is allowed. The refusal has to come from
// the action itself, since the calls are made directly and not through a button that could be
// disabled.
TEST_F(EditoresTest, ProhibitionsAreCheckedWhereTheActionHappens)
{
    TF_Cadastro_Exemplo* f = lista();
    proibe(1, 0, 1);
    // No modal script is queued: the call must be refused before an editor is shown.
    EXPECT_THROW(f->F_Detalhe->NovoRegistro(f->MainTable), EAbort);
    ASSERT_TRUE(f->MainTable->Locate("codigo", 3));
    // No answer is queued either, and the messages below hold no delete question, so the right is
    // checked before the user is asked.
    EXPECT_THROW(f->F_Detalhe->ExcluiRegistro(f->MainTable), EAbort);
    EXPECT_EQ(mensagens(), (QStringList{"Usuário sem permissão para incluir registros.",
                                        "Usuário sem permissão para excluir registros."}));
    EXPECT_EQ(f->MainTable->RecordCount(), 3);
    EXPECT_EQ(scalar("select count(*) from zorva.exemplo_cadastro"), "3");

    // "Novo" inside the editor saves the change and refuses the new row.
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    dialogs.modalScripts.push_back([&](QWidget* w) {
        Detalhe* d = detalhe(w);
        d->MainTable->FieldByName("nome")->SetAsString("mudou");
        // The button works in two steps, saving the current row and then starting a new one. The
        // update right lets the first step through, and EAbort comes from the second, so the saved
        // name is kept.
        EXPECT_THROW(d->B_Novo->Click(), EAbort);
        // No answer is needed for this close: the save inside the button left nothing unsaved.
        return int(mrCancel);
    });
    f->F_Detalhe->AlteraRegistro(f->MainTable);
    EXPECT_EQ(mensagens(), QStringList{"Usuário sem permissão para incluir registros."});
    EXPECT_EQ(scalar("select nome from zorva.exemplo_cadastro where codigo = 1"), "MUDOU");
    EXPECT_EQ(f->MainTable->RecordCount(), 3);
    EXPECT_TRUE(dialogs.messageAnswers.empty());
}

// Writing the cache writes every pending change of the caller's query, other
// rows' too: each kind needs its right, or nothing is written and every
// change stays pending, to be written once the right is there.
TEST_F(EditoresTest, SaveAndDeleteNeedTheRightForEveryPendingChange)
{
    // What the user does in the editor while the list still holds a pending change of another
    // kind.
    enum class Acao { Novo, Altera, Exclui };
    // These helpers change the list's cache and post there without writing to the table. They
    // return nothing because ASSERT_TRUE can be used just in functions returning void.
    const auto altera1 = [](TQuery* q) {
        ASSERT_TRUE(q->Locate("codigo", 1));
        q->Edit();
        q->FieldByName("cidade")->SetAsString("Jundiaí");
        q->Post();
    };
    const auto exclui3 = [](TQuery* q) {
        ASSERT_TRUE(q->Locate("codigo", 3));
        q->Delete();
    };
    // The row gets the key 50, which lies between the starting keys 1 to 3 and the 101 that the
    // sequence gives next, so it is easy to tell from both in the ordered text.
    const auto inclui50 = [](TQuery* q) {
        q->Append();
        q->FieldByName("codigo")->SetAsInteger(50);
        q->FieldByName("nome")->SetAsString("pendente");
        q->FieldByName("limite")->SetAsString("0");
        q->FieldByName("data_cadastro")->SetAsDateTime(QDateTime(QDate(2024, 2, 1), QTime()));
        q->FieldByName("ativo")->SetAsInteger(1);
        q->Post();
    };
    struct Case {
        const char* name;
        std::function<void(TQuery*)> pendente;  // the list's own change, made before the editor opens
        // Passed to proibe in this order, where 1 forbids that kind of change.
        int insert, update, del;
        Acao acao;
        const char* message;
        const char* stored;  // once every right is there
    };
    // In each case the user's own action is allowed and the pending change is not. In the first,
    // inserting 101 is permitted, but the save would also write the new city of row 1, so it is
    // refused with the message about changing. Once rights are given, both rows are stored.
    const Case cases[] = {
        {"new row, another row changed, no update right", altera1, 0, 1, 0, Acao::Novo,
         "Usuário sem permissão para alterar registros.", "1:ALFA:Jundiaí,2:BETA:Recife,3:GAMA:Santos,101:DELTA:"},
        {"new row, another row deleted, no delete right", exclui3, 0, 0, 1, Acao::Novo,
         "Usuário sem permissão para excluir registros.", "1:ALFA:Campinas,2:BETA:Recife,101:DELTA:"},
        {"change, another row inserted, no insert right", inclui50, 1, 0, 0, Acao::Altera,
         "Usuário sem permissão para incluir registros.", "1:OUTRO:Campinas,2:BETA:Recife,3:GAMA:Santos,50:PENDENTE:"},
        {"delete, another row inserted, no insert right", inclui50, 1, 0, 0, Acao::Exclui,
         "Usuário sem permissão para incluir registros.", "1:ALFA:Campinas,2:BETA:Recife,50:PENDENTE:"},
    };
    // The whole register as one text, such as 1:ALFA:Campinas, ordered by key. Without coalesce a
    // row with no city would become Null and string_agg would leave it out; with it, row 101 reads
    // 101:DELTA: with nothing after the last colon.
    const char* const tudo =
        "select string_agg(codigo || ':' || nome || ':' || coalesce(cidade, ''), ',' order by codigo) from zorva.exemplo_cadastro";
    const QString antes = scalar(tudo);
    for (const Case& c : cases) {
        TF_Cadastro_Exemplo* f = lista();
        c.pendente(f->MainTable);
        proibe(c.insert, c.update, c.del);
        if (c.acao == Acao::Exclui) {
            ASSERT_TRUE(f->MainTable->Locate("codigo", 3)) << c.name;
            EXPECT_THROW(f->F_Detalhe->ExcluiRegistro(f->MainTable), EAbort) << c.name;
            EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.message)}) << c.name << ": refused before the question";
            EXPECT_EQ(scalar(tudo), antes) << c.name;
            // Three stored rows plus the pending row 50: the refusal removed neither the row to be
            // deleted nor the one waiting to be inserted.
            EXPECT_EQ(f->MainTable->RecordCount(), 4) << c.name;
            proibe(0, 0, 0);
            // Queued after the refused attempt, which must not have consumed an answer. The second
            // attempt has the rights and does ask.
            dialogs.messageAnswers.push_back(mrYes);
            f->F_Detalhe->ExcluiRegistro(f->MainTable);
            EXPECT_EQ(mensagens(), QStringList{"Deseja excluir registro?"}) << c.name;
        } else {
            if (c.acao == Acao::Altera) {
                // The pending insert left the cursor on row 50, so the row to be changed has to be
                // found again.
                ASSERT_TRUE(f->MainTable->Locate("codigo", 1)) << c.name;
            }
            dialogs.modalScripts.push_back([&](QWidget* w) {
                Detalhe* d = detalhe(w);
                d->MainTable->FieldByName("nome")->SetAsString(c.acao == Acao::Novo ? "delta" : "outro");
                // Insert for a new row and Edit for an existing one, so the state after the
                // refusal is compared with the one before it and not with a fixed value.
                const TDataSetState estado = d->MainTable->State();
                EXPECT_THROW(d->B_Grava->Click(), EAbort) << c.name;
                EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.message)}) << c.name;
                EXPECT_EQ(scalar(tudo), antes) << c.name << ": nothing written";
                EXPECT_EQ(d->MainTable->State(), estado) << c.name << ": the row waits to be saved";
                EXPECT_TRUE(d->MainTable->UpdatesPending()) << c.name;
                // The rights come back while the editor is still open, and the next click must
                // succeed with the same typing: the refusal leaves no trace that would block the
                // save.
                proibe(0, 0, 0);
                d->B_Grava->Click();
                return int(mrOk);
            });
            if (c.acao == Acao::Novo)
                f->F_Detalhe->NovoRegistro(f->MainTable);
            else
                f->F_Detalhe->AlteraRegistro(f->MainTable);
            // mensagens() hands over what was shown since its last call. The refusal was already
            // taken inside the script, so an empty list means that neither the second save nor the
            // close showed anything.
            EXPECT_EQ(mensagens(), QStringList{}) << c.name;
        }
        EXPECT_EQ(scalar(tudo), QString::fromUtf8(c.stored)) << c.name;
        EXPECT_FALSE(f->MainTable->UpdatesPending()) << c.name;
        restauraCadastro();
        // Stops the test if the register was not fully restored, because the next case is compared
        // with the same starting text.
        ASSERT_EQ(scalar(tudo), antes) << c.name;
    }
    EXPECT_TRUE(dialogs.messageAnswers.empty());
    EXPECT_TRUE(dialogs.modalScripts.empty());
}

// A consultation shows the row locked whatever the user's rights. A change made to it anyway is
// dropped at the close without a question, and the editor is usable again afterwards.
TEST_F(EditoresTest, ConsultShowsTheRowWithoutAnyWayToSaveIt)
{
    TF_Cadastro_Exemplo* f = lista();
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    dialogs.modalScripts.push_back([&](QWidget* w) {
        Detalhe* d = detalhe(w);
        EXPECT_FALSE(d->B_Grava->Enabled());
        EXPECT_FALSE(d->Novo1->Enabled());
        EXPECT_TRUE(d->E_Nome->ReadOnly());
        // Edits the dataset behind the locked controls, to give the close a change that it must
        // discard.
        d->MainTable->Edit();
        d->MainTable->FieldByName("nome")->SetAsString("outro");
        return int(mrCancel);
    });
    f->F_Detalhe->ConsultaRegistro(f->MainTable);
    EXPECT_TRUE(mensagens().isEmpty());
    // The list keeps one editor and shows it again for other actions, so the lock of a
    // consultation must end with that showing.
    EXPECT_TRUE(f->F_Detalhe->B_Grava->Enabled());
    EXPECT_TRUE(f->F_Detalhe->Novo1->Enabled());
    EXPECT_FALSE(f->F_Detalhe->E_Nome->ReadOnly());
    EXPECT_EQ(f->MainTable->FieldByName("nome")->AsString(), "ALFA");
    EXPECT_FALSE(f->MainTable->UpdatesPending());
}

// The questions follow the active language, and the delete can take its answer from the caller
// instead of asking.
TEST_F(EditoresTest, TranslatedEditorAsksInTheActiveLanguageAndTakesTheCallersAnswer)
{
    TF_Cadastro_Exemplo* f = lista();
    auto* a = CreateForm<Anexo>(f);
    a->ds->SetDataSet(f->MainTable);
    // The active language is shared by the whole program. Restoring it in a destructor also covers
    // an early return from a failed ASSERT, which would otherwise leave later tests in English.
    struct Restaura {
        ~Restaura() { siLangDispatcher_Main().SetActiveLanguage(LangPortuguese); }
    } restaura;
    siLangDispatcher_Main().SetActiveLanguage(LangEnglish);
    ASSERT_TRUE(f->MainTable->Locate("codigo", 3));
    dialogs.messageAnswers.push_back(mrNo);
    // With true the user is asked and the queued No counts. With false, as in the calls below, no
    // question appears and the last argument is the answer.
    a->ExcluiRegistro(f->MainTable, true, 0);
    EXPECT_EQ(mensagens(), QStringList{"Do you delete record?"});
    a->ExcluiRegistro(f->MainTable, false, mrNo);
    EXPECT_EQ(f->MainTable->RecordCount(), 3);
    a->ExcluiRegistro(f->MainTable, false, mrYes);
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(scalar("select count(*) from zorva.exemplo_cadastro where codigo = 3"), "0");

    // Text typed but not yet in its field reaches it before the question.
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<Anexo*>(w);
        // The typed text replaces the selected name but stays in the control, as no key or click
        // moves the focus away. The close must bring it into the field first, or it would find
        // nothing changed and ask nothing.
        e->nome->selectAll();
        QTest::keyClicks(e->nome, "zeta");
        dialogs.messageAnswers.push_back(mrYes);
        return int(mrCancel);
    });
    a->AlteraRegistro(f->MainTable);
    EXPECT_EQ(mensagens(), QStringList{"Do you save record?"});
    EXPECT_EQ(scalar("select nome from zorva.exemplo_cadastro where codigo = 1"), "ZETA");
    EXPECT_TRUE(dialogs.messageAnswers.empty());
}

// Each click on a title replaces the ordering in the query's text, and is refused while changes
// are pending.
TEST_F(EditoresTest, EditorTitleSortKeepsOneOrdering)
{
    TF_Cadastro_Exemplo* f = lista();
    auto* a = CreateForm<Anexo>(f);
    a->ds->SetDataSet(f->MainTable);
    a->grade->AddColumn(QStringLiteral("limite"));
    a->grade->AddColumn(QStringLiteral("cidade"));
    a->CliqueTitulo(a->grade->Columns(0));
    a->CliqueTitulo(a->grade->Columns(1));
    const QString sql = f->MainTable->SQL().Text();
    // Two clicks, on limite and then cidade, must leave one marked clause. Appending a second one
    // would give an invalid statement.
    EXPECT_EQ(sql.count(QStringLiteral("/* Clausula ORDER BY */")), 1) << sql.toStdString();
    EXPECT_TRUE(sql.endsWith(QStringLiteral("ORDER BY \"cidade\"\r\n"))) << sql.toStdString();
    f->MainTable->First();
    // Reading the first and last rows shows that the new order was really run: Campinas, Recife,
    // Santos.
    EXPECT_EQ(f->MainTable->FieldByName("cidade")->AsString(), "Campinas");
    f->MainTable->Last();
    EXPECT_EQ(f->MainTable->FieldByName("cidade")->AsString(), "Santos");

    // A sort would drop a pending change: it waits.
    f->MainTable->Edit();
    f->MainTable->FieldByName("nome")->SetAsString("pendente");
    f->MainTable->Post();
    EXPECT_THROW(a->CliqueTitulo(a->grade->Columns(0)), EAbort);
    EXPECT_TRUE(f->MainTable->UpdatesPending());
}

// Two sessions on one register: a save over a row the other session changed
// after it was read is refused and writes nothing, the typing kept in the
// editor; once the list shows the row again the same change is saved, also
// over what the database itself rewrote at the save (the upper-case name).
TEST_F(EditoresTest, ASaveOverARowAnotherSessionChangedIsRefused)
{
    TF_Cadastro_Exemplo* f = lista();
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    // Runs after the list has read row 1, which goes on holding Campinas. Locate searches the rows
    // already read, so the editor opens on the old version.
    testdb::exec(other, "UPDATE zorva.exemplo_cadastro SET cidade = 'Sorocaba' WHERE codigo = 1");
    bool recusou = false;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        Detalhe* d = detalhe(w);
        // The user changes the limit while the other session changed the city: the save is refused
        // although the two touched different columns.
        d->MainTable->FieldByName("limite")->SetAsString("150");
        try {
            d->B_Grava->Click();
        } catch (const EDatabaseError& e) {
            // The text is compared so that some other database error does not pass for the
            // expected refusal.
            recusou = e.Message() == QStringLiteral("Registro não encontrado ou alterado por outro usuário");
        }
        EXPECT_EQ(d->MainTable->State(), TDataSetState::Edit);
        EXPECT_EQ(d->MainTable->FieldByName("limite")->AsString(), "150");
        dialogs.messageAnswers.push_back(mrNo);  // the closing question
        return int(mrCancel);
    });
    f->B_AlteraClick(nullptr);
    EXPECT_TRUE(recusou);
    // The other session's city is kept and the limit is still the old 100.00, so no part of the
    // refused save was written.
    EXPECT_EQ(committed("select cidade || ' ' || limite from zorva.exemplo_cadastro where codigo = 1"), "Sorocaba 100.00");

    // The row as stored now; two saves one after the other, the first of a
    // name the table stores in upper case.
    f->MainTable->Close();
    f->MainTable->Open();
    ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
    // The list is not reopened between the two saves. The first sends "alfa dois" and the table
    // stores ALFA DOIS, so the second, which changes just the limit, must not take that difference
    // for another session's change.
    for (const char* campoValor : {"nome=alfa dois", "limite=150"}) {
        const QStringList cv = QString::fromLatin1(campoValor).split(u'=');
        dialogs.modalScripts.push_back([&, cv](QWidget* w) {
            Detalhe* d = detalhe(w);
            d->MainTable->FieldByName(cv[0])->SetAsString(cv[1]);
            EXPECT_NO_THROW(d->B_Grava->Click()) << cv[0].toStdString();
            return int(mrOk);
        });
        f->B_AlteraClick(nullptr);
    }
    EXPECT_EQ(committed("select nome || ' ' || cidade || ' ' || limite from zorva.exemplo_cadastro where codigo = 1"),
              "ALFA DOIS Sorocaba 150.00");
    EXPECT_TRUE(dialogs.modalScripts.empty());
}

// The list holds a change of its own to another row when the editor saves,
// and the save's apply writes both: both are claimed. Clerk 2 changes that
// other row while clerk 1's editor is open: clerk 1's save is refused, writes
// nothing, and both changes stay; without clerk 2's change both are saved.
// No record of the list is moved to for the claim.
TEST_F(EditoresTest, ASaveClaimsEveryRowItsApplyWrites)
{
    const char* const tudo = "select string_agg(codigo || ':' || cidade || ':' || limite, ',' order by codigo)"
                             " from zorva.exemplo_cadastro";
    for (bool outroEscrivao : {true, false}) {
        SCOPED_TRACE(outroEscrivao ? "clerk 2 changed the other row" : "no other change");
        TF_Cadastro_Exemplo* f = lista();
        ASSERT_TRUE(f->MainTable->Locate("codigo", 2));
        f->MainTable->Edit();
        f->MainTable->FieldByName("cidade")->SetAsString("Olinda");
        f->MainTable->Post();
        ASSERT_TRUE(f->MainTable->Locate("codigo", 1));
        int rolagens = 0;
        bool recusou = false;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            Detalhe* d = detalhe(w);
            // Committed after the list was read and the editor opened, on the row the editor does
            // not show. Just a claim that covers row 2 as well can notice it.
            if (outroEscrivao)
                testdb::exec(other, "UPDATE zorva.exemplo_cadastro SET limite = 3000 WHERE codigo = 2");
            d->MainTable->FieldByName("limite")->SetAsString("150");
            // Set once the editor is open, so moves made while opening do not count. From here on,
            // any move of the list's cursor, by the claim or by the close, adds one.
            d->MainTable->AfterScroll = [&](TDataSet*) { ++rolagens; };
            try {
                d->B_Grava->Click();
            } catch (const EDatabaseError& e) {
                recusou = e.Message() == QStringLiteral("Registro não encontrado ou alterado por outro usuário");
                EXPECT_EQ(committed(tudo), "1:Campinas:100.00,2:Recife:3000.00,3:Santos:900.00") << "nothing written";
                EXPECT_EQ(d->MainTable->State(), TDataSetState::Edit);
                EXPECT_EQ(d->MainTable->FieldByName("codigo")->AsInteger(), 1);
                EXPECT_EQ(d->MainTable->FieldByName("limite")->AsString(), "150");
                const int cidade = d->MainTable->FieldByName("cidade")->Index();
                // RecordValue reads row 2 by its position without moving to it. Locate would
                // scroll the list and upset the count.
                EXPECT_EQ(VarToStr(d->MainTable->RecordValue(2, cidade)), "Olinda") << "the list's own change waits too";
                dialogs.messageAnswers.push_back(mrNo);  // the closing question
                return int(mrCancel);
            }
            return int(mrOk);
        });
        f->B_AlteraClick(nullptr);
        // The handler refers to a counter local to this pass, so it has to be removed before the
        // pass ends while the list lives on.
        f->MainTable->AfterScroll = nullptr;
        EXPECT_EQ(recusou, outroEscrivao);
        EXPECT_EQ(rolagens, 0);
        if (!outroEscrivao) {
            // Both changes are stored together: the limit of row 1 is 150.00 and row 2 has its new
            // city with its own limit, 2500.50, untouched.
            EXPECT_EQ(committed(tudo), "1:Campinas:150.00,2:Olinda:2500.50,3:Santos:900.00");
            EXPECT_FALSE(f->MainTable->UpdatesPending());
        }
        restauraCadastro();
    }
    EXPECT_TRUE(dialogs.modalScripts.empty());
    EXPECT_TRUE(dialogs.messageAnswers.empty());
}

// A list whose query works a column out (a default for an empty one): the
// save does not take the row's own Null for another session's change, yet a
// change another session made to a column read straight is refused, the
// typing kept.
TEST_F(EditoresTest, AColumnTheQueryWorksOutIsNotTakenForAnotherSessionsChange)
{
    TF_Cadastro_Exemplo* f = lista();
    f->MainTable->Close();
    QStringList linhas = f->MainTable->SQL().Lines();
    // Replaces the first line of the query, the one with the column list, and keeps the rest. An
    // empty observacao is now read as a default text, so the value in the list differs from the
    // Null in the table from the start.
    linhas[0] = QStringLiteral("SELECT codigo, nome, cidade, uf, limite, data_cadastro, ativo,"
                               " COALESCE(observacao, 'Sem observação') AS observacao, alterado_em");
    f->MainTable->SQL().SetLines(linhas);
    f->MainTable->Open();
    struct Caso {
        const char* nome;
        // Null when no other session interferes.
        const char* daOutraSessao;  // committed after the list read the row
        bool recusa;
        const char* guardado;
    };
    const Caso casos[] = {
        {"a worked-out column", nullptr, false, "ALFA Campinas 175.00 Sem observação"},
        {"another session's change", "UPDATE zorva.exemplo_cadastro SET limite = 300 WHERE codigo = 1", true,
         "ALFA Campinas 300.00 Sem observação"},
    };
    // The second case builds on the first. By then the list and the table hold 175, the other
    // session stores 300, and the save is refused even though the 175 typed is what the list
    // already had.
    for (const Caso& c : casos) {
        ASSERT_TRUE(f->MainTable->Locate("codigo", 1)) << c.nome;
        if (c.daOutraSessao)
            testdb::exec(other, c.daOutraSessao);
        bool recusou = false;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            Detalhe* d = detalhe(w);
            d->MainTable->FieldByName("cidade")->SetAsString("Campinas");
            d->MainTable->FieldByName("limite")->SetAsString("175");
            try {
                d->B_Grava->Click();
            } catch (const EDatabaseError& e) {
                recusou = e.Message() == QStringLiteral("Registro não encontrado ou alterado por outro usuário");
                EXPECT_EQ(d->MainTable->State(), TDataSetState::Edit) << c.nome;
                EXPECT_EQ(d->MainTable->FieldByName("limite")->AsString(), "175") << c.nome;
                dialogs.messageAnswers.push_back(mrNo);  // the closing question
                return int(mrCancel);
            }
            return int(mrOk);
        });
        f->B_AlteraClick(nullptr);
        EXPECT_EQ(recusou, c.recusa) << c.nome;
        // Read from the table and not through the list's query, so the text in observacao shows
        // that the first save stored the default itself. A Null there would make the whole joined
        // text Null.
        EXPECT_EQ(committed("select nome || ' ' || cidade || ' ' || limite || ' ' || observacao"
                            " from zorva.exemplo_cadastro where codigo = 1"),
                  c.guardado)
            << c.nome;
    }
    EXPECT_TRUE(dialogs.modalScripts.empty());
}

// The claim before a save by key, from the modify statement: commas and
// parameters inside calls, literals and comments, casts, and a column set
// without a parameter.
TEST(LinhaComoLida, ClaimFromTheModifyStatement)
{
    // A plain parameter is compared once. One inside an expression may match as read or as the
    // statement would store it: with B read as Null and stored as 0 by an earlier save,
    // COALESCE(Null, 0) gives 0 and still matches. C, E and F add nothing, since :y is in a
    // literal, :F in a comment, and E has no parameter. IS NOT DISTINCT FROM lets Null equal Null,
    // and FOR UPDATE holds the row until the transaction ends.
    EXPECT_EQ(SqlLinhaComoLida(QStringLiteral("UPDATE ZORVA_FIN.X SET A = :A, B = COALESCE(:B, 0), C = 'x, :y', "
                                              "D = DATE_TRUNC('day', CAST(:D AS TIMESTAMP))::DATE, E = CURRENT_DATE"
                                              " /* , F = :F */ WHERE K = :OLD_K /*PRG #1*/")),
              QStringLiteral("SELECT 1 FROM ZORVA_FIN.X WHERE (K = :OLD_K /*PRG #1*/)\n"
                             "   AND A IS NOT DISTINCT FROM :OLD_A\n"
                             "   AND (B IS NOT DISTINCT FROM :OLD_B OR B IS NOT DISTINCT FROM (COALESCE(:OLD_B, 0)))\n"
                             "   AND (D IS NOT DISTINCT FROM :OLD_D OR D IS NOT DISTINCT FROM "
                             "(DATE_TRUNC('day', CAST(:OLD_D AS TIMESTAMP))::DATE))\n"
                             "   FOR UPDATE"));
    // An empty result means that no claim can be built: the statement is not an update, takes its
    // values from another table, or sets several columns as one group.
    for (const char* nao : {"INSERT INTO X (A) VALUES (:A)", "UPDATE X SET A = Y.A FROM Y WHERE X.K = Y.K",
                            "UPDATE X SET (A, B) = (:A, :B) WHERE K = :OLD_K", "DELETE FROM X WHERE K = :OLD_K"})
        EXPECT_EQ(SqlLinhaComoLida(QString::fromLatin1(nao)), QString()) << nao;
}

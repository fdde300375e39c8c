// Showing the forms of the screen exports: the server-clock check and the
// modal flag's lowest byte.
#include "framework/U_Datamodule_Library.h"
#include "host/ExibeFormulario.h"
#include "platform/app/Application.h"

#include <zorva/errors.h>

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {
// Form whose FormDestroy sets the caller's bool. The tests read that bool to learn whether the
// form was freed, since the pointer to the form itself may dangle once ExibeFormulario returns.
struct TF_Tela : TForm {
    explicit TF_Tela(QObject* owner, bool* freed) : TForm(owner, QStringLiteral("F_Tela")), freed_(freed) {}
    void FormDestroy(QObject*) override { *freed_ = true; }
    // Points to a local of the test, which has to outlive the form.
    bool* freed_;
};
}  // namespace

TEST(ExibeFormulario, ServerClockAndModalFlag)
{
    const QDateTime local(QDate(2024, 5, 10), QTime(12, 0, 0));
    const qint64 h3 = 3 * 3600;
    struct Case { const char* name; qint64 serverAhead; std::intptr_t modal; bool warned; bool modalShown; bool open; };
    // The limit is inclusive both ways: 10800 s of difference pass and 10801 s warn. For the flag,
    // 0x100 has a lowest byte of 0 and shows modeless, while 0x1FF has 0xFF there and shows
    // modally. With flag 0 even 3 h and 1 min brings no warning.
    const Case cases[] = {
        {"exactly 3 h ahead", h3, 1, false, true, false},
        {"3 h and 1 s ahead", h3 + 1, 1, true, false, false},
        {"exactly 3 h behind", -h3, 1, false, true, false},
        {"3 h and 1 s behind", -h3 - 1, 1, true, false, false},
        {"any byte but the lowest is no modal flag", 0, 0x100, false, false, true},
        {"modal flag 0", h3 + 60, 0, false, false, true},
        {"lowest byte set", 0, 0x1FF, false, true, false},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        // Queued for every case, used or not; dialogs is made anew on each turn, so an answer left
        // over cannot reach the next case.
        dialogs.modalScripts.push_back([](QWidget*) { return mrOk; });
        bool freed = false;
        auto* f = CreateForm<TF_Tela>(&TApplication::instance(), &freed);
        int serverReads = 0;
        ExibeFormulario(
            f, c.modal, [&] { ++serverReads; return local.addSecs(c.serverAhead); }, [&] { return local; });
        EXPECT_EQ(serverReads, 1) << c.name << ": the server clock is read on every call";
        EXPECT_EQ(dialogs.messages().size(), c.warned ? 1 : 0) << c.name;
        if (c.warned) {
            EXPECT_EQ(dialogs.messages()[0], "Data/hora do servidor é muito diferente do computador local.") << c.name;
            EXPECT_EQ(dialogs.records[0].type, int(TMsgDlgType::Warning)) << c.name;
        }
        // A warning leaves a record as well, so the kind is compared and not just the number of
        // records.
        bool shownModally = false;
        for (const DialogRecord& r : dialogs.records)
            shownModally |= r.kind == "modal";
        EXPECT_EQ(shownModally, c.modalShown) << c.name;
        EXPECT_EQ(freed, !c.open) << c.name << ": freed after a modal call, open after a modeless one";
        if (c.open) {
            EXPECT_TRUE(f->Visible()) << c.name;
            // A modeless form is still open here, and the test frees it before freed goes out of
            // scope.
            f->Free();
        }
    }
}

TEST(ExibeFormulario, ClockFailureRaisesBeforeAnythingIsShown)
{
    ScriptedDialogs dialogs;
    bool freed = false;
    auto* f = CreateForm<TF_Tela>(&TApplication::instance(), &freed);
    // The clock is read before the form is shown, so its exception leaves no dialog record, yet
    // the form must still be freed on the way out.
    EXPECT_THROW(ExibeFormulario(
                     f, 1, []() -> QDateTime { throw EDatabaseError(QStringLiteral("sem conexão")); },
                     [] { return QDateTime::currentDateTime(); }),
                 EDatabaseError);
    EXPECT_TRUE(dialogs.records.empty());
    EXPECT_TRUE(freed);
}

TEST(ExibeFormulario, ReadsTheDatabaseClock)
{
    PGconn* conn = testdb::connect();
    auto* dm = new TDataModule_Library;
    EntregaSessaoDoHost(*dm->Database1, conn);
    ScriptedDialogs dialogs;
    dialogs.modalScripts.push_back([](QWidget*) { return mrOk; });
    bool freed = false;
    // Without the two clock functions the call takes its own clocks, here the session handed to
    // Database1 and the local machine.
    ExibeFormulario(CreateForm<TF_Tela>(&TApplication::instance(), &freed), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "same machine, same clock";
    EXPECT_TRUE(freed);
    // The data module goes first, because its Database1 still holds the connection that PQfinish
    // closes.
    delete dm;
    PQfinish(conn);
}

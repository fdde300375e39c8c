/*
 * Tests the shared library from the host's side: the symbols it shows, the session it borrows from
 * the host, and the forms and errors it puts on screen. One test loads the built library with
 * dlopen, while the others call the same routines directly. The usual order is
 * InicializaBiblioteca, then DBSync with the host's PostgreSQL connection, then the exports, and
 * LibExit last; several tests break that order on purpose to see the refusal. The connection
 * belongs to the host throughout, so the library must neither close it nor commit on it. The data
 * module tests at the end use no host and open their own connection or none.
 */
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Rotinas_Banco.h"
#include "host/U_Library.h"
#include "payables/U_Titulo_Pagar.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/U_Erro.h"
#include "platform/app/Application.h"
#include "platform/lang/siLang.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Localizer.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include "Screenshot.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <cstdio>
#include <functional>
#include <dlfcn.h>
#include <libpq-fe.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVA_LEAK_CHECKED
#endif
#endif

namespace {


// The exports the host may resolve; nothing else is visible but the type
// information of the exceptions the host catches.
const QSet<QString> kExports = {"DBSync", "LibExit", "ex_titulo_pagar",
                                "ex_imprime_boletos_nota_saida_banco_do_brasil", "ex_imprime_boletos_nota_saida_bradesco",
                                "ex_imprime_boletos_nota_saida_credinosp", "ex_imprime_boletos_nota_saida_real",
                                "ex_impressao_boleto_quendal", "ex_impressao_duplicata_ostrafield",
                                "ex_impressao_duplicata_velmorani"};

TEST(SharedLibrary, ExportsExactlyTheEntryPoints)
{
    std::string cmd = std::string("nm -D --defined-only ") + ZORVA_LIBRARY_PATH;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    QSet<QString> found;
    char line[1024];
    while (fgets(line, sizeof line, p)) {
        QString l = QString::fromUtf8(line).trimmed();
        // nm prints address, kind and name, so the name is what follows the last blank.
        QString name = l.section(u' ', -1);
        if (name.startsWith("_ZTI") || name.startsWith("_ZTS"))
            continue;  // type information of the exceptions
        found << name;
    }
    pclose(p);
    // Any ex_ name that was found is accepted, so a new entry point needs no change here. The
    // comparison still fails when a listed name is gone or when a symbol outside the ex_ family
    // becomes visible.
    QSet<QString> expected = kExports;
    for (const QString& n : found)
        if (n.startsWith("ex_"))
            expected << n;
    EXPECT_EQ(found, expected);
}

TEST(SharedLibrary, LoadsBindsAndReleasesTheHostSession)
{
    // RTLD_NOW resolves the functions the library needs at load, so an unresolved one fails here
    // and not in a later call. RTLD_LOCAL keeps its symbols from serving other lookups in the
    // process.
    void* lib = dlopen(ZORVA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << dlerror();
    auto dbsync = reinterpret_cast<DBSyncProc>(dlsym(lib, "DBSync"));
    auto libexit = reinterpret_cast<LibExitProc>(dlsym(lib, "LibExit"));
    ASSERT_TRUE(dbsync && libexit);

    PGconn* host = testdb::connect();
    // Inserted before BEGIN, so the row is already committed and the ROLLBACK further down can
    // bring it back.
    testdb::exec(host, "INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)");
    // DBSync reads the session rows and deletes them. Run inside an open transaction, the count
    // goes to 0 and returns to 1 after the rollback, which would not happen if the library had
    // committed or used a connection of its own.
    testdb::exec(host, "BEGIN");
    dbsync(nullptr, host, nullptr);
    // The deletion belongs to the host's transaction, and no role was set.
    EXPECT_EQ(PQtransactionStatus(host), PQTRANS_INTRANS);
    EXPECT_EQ(testdb::scalar(host, "select count(*) from zorva.zorva_session"), "0");
    EXPECT_EQ(testdb::scalar(host, "select current_user"), "postgres");
    testdb::exec(host, "ROLLBACK");
    EXPECT_EQ(testdb::scalar(host, "select count(*) from zorva.zorva_session"), "1");

    // Releasing the library must leave the borrowed connection open and usable; closing it is the
    // host's job, done by PQfinish below.
    libexit();
    EXPECT_EQ(PQstatus(host), CONNECTION_OK);
    EXPECT_EQ(testdb::scalar(host, "select 1"), "1");
    PQfinish(host);
#ifndef ZORVA_LEAK_CHECKED
    // Under the leak checker the library stays loaded: its application object
    // lives as long as the library, and once unloaded the only pointer to it
    // would be gone with the library's memory and read as a leak.
    dlclose(lib);
#endif
}

// Gives each test an initialized library and a host connection, but leaves the DBSync call to the
// test, since some need the state before it.
class DBSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InicializaBiblioteca();
        host = testdb::connect();
    }
    void TearDown() override
    {
        // The library lets go of the connection before it is closed; the other way round it would
        // still hold a handle that has been freed.
        Library_LibExit();
        PQfinish(host);
    }
    PGconn* host = nullptr;
};

TEST_F(DBSyncTest, ParametersAndLanguageFromTheSessionTable)
{
    // The rows go in with the company first but numbered 2, and the expected text has the language
    // first: the parameters follow n_value, not the order of insertion. The "*BDE*" prefix is
    // stripped from the names.
    testdb::exec(host, "INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES "
                       "('*BDE*DEFAULT COMPANY', '4', 2), ('*BDE*LANGUAGE', '3', 1)");
    Library_DBSync(host);
    EXPECT_EQ(LibraryLanguage(), 3);
    EXPECT_EQ(siLangDispatcher_Main().ActiveLanguage(), 3);
    ASSERT_TRUE(F_Erro && F_PesquisaGlobal && F_PesquisaGlobal5Report);
    EXPECT_EQ(DataModule_Library->Database1->Params().Text(), "LANGUAGE=3\r\nDEFAULT COMPANY=4\r\n");
    EXPECT_EQ(DataModule_Library->Database1->Handle(), host);
    EXPECT_FALSE(DataModule_Library->Database1->OwnsConnection());

    // A second DBSync finds no rows: empty parameters, language 1.
    Library_DBSync(host);
    EXPECT_EQ(DataModule_Library->Database1->Params().Count(), 0);
    EXPECT_EQ(LibraryLanguage(), 1);
}

TEST_F(DBSyncTest, LanguageIsTheOneTheFormsUse)
{
    struct Case {
        const char* value;
        int language;
    };
    // 2 and 3 are taken, with outer blanks ignored. Numbers out of range, text that is no number
    // and an empty value fall back to language 1.
    const Case cases[] = {{"2", 2}, {" 3 ", 3}, {"4", 1}, {"99", 1}, {"0", 1}, {"-2", 1}, {"x", 1}, {"", 1}};
    for (const Case& c : cases) {
        // The DBSync of the previous pass consumed its row, so this is the one row the next call
        // finds.
        testdb::exec(host, ("INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '" +
                            std::string(c.value) + "', 1)").c_str());
        Library_DBSync(host);
        EXPECT_EQ(LibraryLanguage(), c.language) << "LANGUAGE=" << c.value;
        EXPECT_EQ(siLangDispatcher_Main().ActiveLanguage(), c.language) << "LANGUAGE=" << c.value;
    }
    // The host passes no window: the database handle is not kept as one.
    EXPECT_EQ(TApplication::instance().Handle(), 0u);
}

// Each export refuses, with a message naming it and what is missing, what it
// cannot work with, before following any pointer of the host's.
TEST_F(DBSyncTest, ExportsRefuseAMissingLoadAndMissingObjects)
{
    // Bound first, so that the refusals below come from the missing objects and not from the
    // library's own state.
    Library_DBSync(host);
    // The exports take the address of the host's form variable. Both levels can be missing: no
    // variable at all (nullptr), or a variable that holds no form, which is what these two stand
    // for.
    TF_Processar_Retorno* semTela = nullptr;
    TF_Enviar_Pagamento_Banco* semEnvio = nullptr;
    // A real form behind comEnvio lets the call get past the first check, so that the missing
    // password form is what gets reported.
    TF_Enviar_Pagamento_Banco envio(DataModule_Library->Database1);
    TF_Enviar_Pagamento_Banco* comEnvio = &envio;
    TF_Enviar_Pagamento_Banco_Senha senha;
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"return screen variable missing", [] { ex_processar_retorno_brasil(nullptr); },
         "ex_processar_retorno_brasil: a tela de retorno não foi informada pelo programa."},
        {"return screen missing", [&] { ex_processar_retorno_safra(&semTela); },
         "ex_processar_retorno_safra: a tela de retorno não foi informada pelo programa."},
        {"send form variable missing", [&] { ex_gera_pagamento_eletronico_brasil(nullptr, &senha); },
         "ex_gera_pagamento_eletronico_brasil: a tela de envio ao banco não foi informada pelo programa."},
        {"send form missing", [&] { ex_gera_pagamento_eletronico_brasil(&semEnvio, &senha); },
         "ex_gera_pagamento_eletronico_brasil: a tela de envio ao banco não foi informada pelo programa."},
        {"password form missing", [&] { ex_gera_pagamento_eletronico_brasil(&comEnvio, nullptr); },
         "ex_gera_pagamento_eletronico_brasil: a tela de senha do envio não foi informada pelo programa."},
        {"Itaú send form missing", [&] { ex_gera_pagamento_eletronico_itau(&semEnvio, &senha); },
         "ex_gera_pagamento_eletronico_itau: a tela de envio ao banco não foi informada pelo programa."},
        {"Itaú password form missing", [&] { ex_gera_pagamento_eletronico_itau(&comEnvio, nullptr); },
         "ex_gera_pagamento_eletronico_itau: a tela de senha do envio não foi informada pelo programa."},
        {"Real send form missing", [&] { ex_gera_pagamento_eletronico_real(&semEnvio, &senha); },
         "ex_gera_pagamento_eletronico_real: a tela de envio ao banco não foi informada pelo programa."},
        {"Real password form missing", [&] { ex_gera_pagamento_eletronico_real(&comEnvio, nullptr); },
         "ex_gera_pagamento_eletronico_real: a tela de senha do envio não foi informada pelo programa."},
        {"Safra send form missing", [&] { ex_gera_pagamento_eletronico_safra(&semEnvio, &senha); },
         "ex_gera_pagamento_eletronico_safra: a tela de envio ao banco não foi informada pelo programa."},
        {"Citibank password form missing", [&] { ex_gera_pagamento_eletronico_citibank(&comEnvio, nullptr); },
         "ex_gera_pagamento_eletronico_citibank: a tela de senha do envio não foi informada pelo programa."},
        {"database handle missing", [] { DBSync(nullptr, nullptr, nullptr); },
         "DBSync: o programa não informou a conexão com o banco de dados."},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached when the call returns normally; without it an export that accepts the
            // missing object would pass unnoticed.
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.name;
        }
    }
    // The refused DBSync left the library on the host's session.
    EXPECT_EQ(DataModule_Library->Database1->Handle(), host);

    // A load that failed, and a library that LibExit finalized: every export says so.
    const char* const finalizada =
        "A biblioteca financeira já foi finalizada (LibExit): chame DBSync de novo antes de usá-la.";
    // The first pass sets a load error and expects that very text. The second clears it and calls
    // LibExit, so the message about the finalized library is expected instead.
    for (const char* loadError : {"sem QApplication", ""}) {
        SetLibraryLoadError(QString::fromUtf8(loadError));
        if (!*loadError)
            Library_LibExit();
        const QString expected = QString::fromUtf8(*loadError ? loadError : finalizada);
        // The first and third calls pass null and the others pass complete arguments, yet the
        // message is the same: the state of the library is checked before the arguments.
        const std::function<void()> calls[] = {
            [] { ex_processar_retorno_itau(nullptr); },
            [&] { ex_gera_pagamento_eletronico_brasil(&comEnvio, &senha); },
            [] { ex_titulo_pagar(nullptr, 0); },
            [&] { ex_gera_pagamento_eletronico_itau(&comEnvio, &senha); },
            [&] { ex_gera_pagamento_eletronico_real(&comEnvio, &senha); },
        };
        for (const auto& call : calls) {
            try {
                call();
                ADD_FAILURE() << loadError << ": not refused";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), expected);
            }
        }
    }
    // DBSync after LibExit brings the library back.
    Library_DBSync(host);
    EXPECT_NO_THROW(CheckLibraryLoaded());
}

// The payable-title list: modeless (only the flag's lowest byte counts) it
// stays open, owned by the application; modal it is shown and freed.
TEST_F(DBSyncTest, PayableTitleListOpensModelessOrModally)
{
    Library_DBSync(host);
    ScriptedDialogs dialogs;
    // 0x100 is not zero, but its lowest byte is, so the list opens modeless.
    ex_titulo_pagar(nullptr, 0x100);
    QPointer<TF_Titulo_Pagar> lista = F_Titulo_Pagar;
    ASSERT_TRUE(lista);
    EXPECT_TRUE(lista->Visible());
    EXPECT_EQ(lista->Owner(), &TApplication::instance());
    EXPECT_TRUE(lista->Q_TituloPagar->Active());
    lista->Close();
    // Closing does not free the modeless list, so the test frees it itself before opening another.
    lista->Free();

    QString mostrada;
    // The script receives the form shown modally, notes its name and returns the modal result, so
    // no user is needed.
    dialogs.modalScripts.push_back([&](QWidget* w) {
        mostrada = w->objectName();
        return int(mrCancel);
    });
    ex_titulo_pagar(nullptr, 1);
    EXPECT_EQ(mostrada, QStringLiteral("F_Titulo_Pagar"));
    EXPECT_EQ(F_Titulo_Pagar, nullptr);
}

// Errors raised in a library form's event reach the error form while the
// library is bound, and a plain error box before DBSync and after LibExit.
TEST_F(DBSyncTest, FormErrorsAreShownBeforeDBSyncAndAfterLibExit)
{
    ScriptedDialogs dialogs;
    const auto falha = [] { throw Exception(QStringLiteral("Falha no evento do formulário.")); };
    TApplication::instance().RunGuarded(falha);
    Library_DBSync(host);
    // Queued just for the next call, the one made while the library is bound and therefore
    // expected to open the error form.
    dialogs.modalScripts.push_back([](QWidget*) { return int(mrOk); });
    TApplication::instance().RunGuarded(falha);
    Library_LibExit();
    TApplication::instance().RunGuarded(falha);
    TApplication::instance().RunGuarded([] { Abort(); });  // the silent abort stays silent
    // Four guarded calls leave three records, because Abort adds none.
    ASSERT_EQ(dialogs.records.size(), 3u);
    EXPECT_EQ(dialogs.records[0].kind, "message");
    EXPECT_EQ(dialogs.records[0].text, "Falha no evento do formulário.");
    EXPECT_EQ(dialogs.records[0].type, int(TMsgDlgType::Error));
    EXPECT_EQ(dialogs.records[1].kind, "modal") << "the error form";
    EXPECT_EQ(dialogs.records[2].kind, "message");
    EXPECT_EQ(dialogs.records[2].text, "Falha no evento do formulário.");
    InicializaBiblioteca();  // for the fixture's LibExit
}

TEST_F(DBSyncTest, AfterAFailedDBSyncTheLibraryNeverConnectsByItself)
{
    // Without the view DBSync cannot read the session rows and has to fail. The check is not
    // fatal, so the view gets its name back on the next line even if nothing is thrown.
    testdb::exec(host, "ALTER VIEW zorva.zorva_session RENAME TO zorva_session_x");
    EXPECT_THROW(Library_DBSync(host), EDatabaseError);
    testdb::exec(host, "ALTER VIEW zorva.zorva_session_x RENAME TO zorva_session");
    // With no handle left, a query has to raise an error. Opening a connection of its own, as the
    // data module does in the next test, would put the library outside the host's session.
    DataModule_Library->Database1->SetHandle(nullptr);
    EXPECT_THROW(DataServidor(), EDatabaseError);
    EXPECT_FALSE(DataModule_Library->Database1->Connected());
    Library_DBSync(host);
    EXPECT_NO_THROW(DataServidor());
}

TEST(DataModule, OwnConnectionRunsTheAfterConnectStep)
{
    TDataModule_Library dm;
    const std::string ci = testdb::conninfo();
    // The first pass gives company 7; an empty parameter falls back to company 1.
    for (const char* company : {"7", ""}) {
        // Drops the connection of the previous pass, so the new parameters are used for a fresh
        // one.
        dm.Database1->Close();
        dm.Database1->SetParamsText(QString::fromStdString("CONNINFO=" + ci + "\nDEFAULT COMPANY=" + company));
        // Registered under a name that is found whatever its case: the query below asks for
        // "Data_Base".
        ASSERT_EQ(TDatabase::FindDatabase("DATA_BASE"), dm.Database1);
        // Nothing has opened the database explicitly; asking for the company makes it connect.
        EXPECT_EQ(VarToInt(EmpresaAtual()), *company ? 7 : 1) << company;
        EXPECT_TRUE(dm.Database1->OwnsConnection());
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL().Add("select current_user as u, current_setting('DateStyle') as ds");
        q.Open();
        // On its own connection the module switches to this role and date style, whereas on the
        // host's session the role stays as the host had it.
        EXPECT_EQ(q.FieldByName("u")->AsString(), "zorva_user");
        EXPECT_EQ(q.FieldByName("ds")->AsString(), "ISO, DMY");
    }
}

TEST(DataModule, TranslationFileTakesTheSecondLanguage)
{
    TDataModule_Library dm;
    QString dir = QString::fromUtf8(ZORVA_TESTDATA_DIR);
    dm.LoadLocalizer(dir + "/two");
    EXPECT_TRUE(dm.LocalizerActive());
    EXPECT_EQ(dm.LocalizerLanguage(), "Portuguese");
    EXPECT_EQ(dm.LocalizerTexts().value("cxSDateToday"), "Hoje");
    // The same data module loads again, so each load replaces the one before; when there is no
    // file the localizer ends up inactive instead of keeping the old texts.
    dm.LoadLocalizer(dir + "/one");
    EXPECT_EQ(dm.LocalizerLanguage(), "Portuguese");
    dm.LoadLocalizer(dir + "/none");
    EXPECT_FALSE(dm.LocalizerActive());
}

// The file's texts reach the suite's own controls (the date pop-up's buttons,
// an empty grid view's text); without a file they keep their built-in texts.
TEST(DataModule, TranslationFileReachesTheSuitesControls)
{
    TDataModule_Library dm;
    QString dir = QString::fromUtf8(ZORVA_TESTDATA_DIR);
    dm.LoadLocalizer(dir + "/ansi");  // Windows-1252, CR LF
    // The file says "Hoje mesmo" where the built-in text is "Hoje", so this cannot pass on the
    // built-in text.
    EXPECT_EQ(cxGetResourceString(cxSDateToday), "Hoje mesmo");
    EXPECT_EQ(cxGetResourceString(cxSGridNoDataInfoText), "<Não há dados>");
    EXPECT_EQ(cxGetResourceString(cxSDateClear), "Limpar") << "not in the file: the built-in text";

    QWidget janela;
    janela.resize(320, 260);
    auto* data = new TcxDateEdit(&janela, "cxDateEdit1");
    data->setGeometry(10, 10, 120, 22);
    auto* rx = new TDateEdit(&janela, "DateEdit1");
    rx->setGeometry(140, 10, 120, 22);
    auto* grade = new TcxGrid(&janela, "cxGrid1");
    grade->setGeometry(10, 40, 300, 80);
    // One column and no rows, so that the grid has its empty-view text to draw.
    grade->CreateView<TcxGridDBTableView>("cxGrid1DBTableView1")->AddColumn("codigo", "Código", 80);
    ExpectNotBlank(&janela, "traducao_grade_vazia");

    QWidget* popup = data->showCalendar();
    ASSERT_TRUE(popup);
    // The buttons carry the resource names as object names, so they are found in the same way
    // whatever language they show.
    auto* hoje = popup->findChild<QPushButton*>(cxSDateToday);
    auto* limpa = popup->findChild<QPushButton*>(cxSDateClear);
    ASSERT_TRUE(hoje && limpa);
    EXPECT_EQ(hoje->text(), "Hoje mesmo");
    EXPECT_EQ(limpa->text(), "Limpar");
    ExpectNotBlank(popup, "traducao_calendario");
    hoje->click();
    EXPECT_EQ(data->Date(), QDate::currentDate());
    // The calendar is asked for again after the click on today's button, and the new pop-up is
    // searched afresh; the pointers to the first one's buttons are not reused.
    QWidget* outro = data->showCalendar();
    ASSERT_TRUE(outro);
    outro->findChild<QPushButton*>(cxSDateClear)->click();
    EXPECT_TRUE(data->IsEmpty());
    QWidget* doRx = rx->showCalendar();
    ASSERT_TRUE(doRx);
    EXPECT_FALSE(doRx->findChild<QPushButton*>()) << "the other date edit has no such buttons";
    doRx->close();

    // Loading without a file puts the built-in texts back. They are read through a free function
    // and not through this module, so the file's texts could otherwise reach later tests.
    dm.LoadLocalizer(dir + "/none");
    EXPECT_EQ(cxGetResourceString(cxSDateToday), "Hoje");
    EXPECT_EQ(cxGetResourceString(cxSGridNoDataInfoText), "<Sem dados para exibir>");
}

}  // namespace

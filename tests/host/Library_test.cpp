#include "framework/U_Datamodule_Library.h"
#include "framework/U_Rotinas_Banco.h"
#include "host/U_Library.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/U_Erro.h"
#include "platform/lang/siLang.h"

#include <zorva/errors.h>
#include <zorva/exports.h>

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <cstdio>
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
const QSet<QString> kExports = {"DBSync", "LibExit"};

TEST(SharedLibrary, ExportsExactlyTheEntryPoints)
{
    std::string cmd = std::string("nm -D --defined-only ") + ZORVA_LIBRARY_PATH;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    QSet<QString> found;
    char line[1024];
    while (fgets(line, sizeof line, p)) {
        QString l = QString::fromUtf8(line).trimmed();
        QString name = l.section(u' ', -1);
        if (name.startsWith("_ZTI") || name.startsWith("_ZTS"))
            continue;  // type information of the exceptions
        found << name;
    }
    pclose(p);
    QSet<QString> expected = kExports;
    for (const QString& n : found)
        if (n.startsWith("ex_"))
            expected << n;
    EXPECT_EQ(found, expected);
}

TEST(SharedLibrary, LoadsBindsAndReleasesTheHostSession)
{
    void* lib = dlopen(ZORVA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << dlerror();
    auto dbsync = reinterpret_cast<DBSyncProc>(dlsym(lib, "DBSync"));
    auto libexit = reinterpret_cast<LibExitProc>(dlsym(lib, "LibExit"));
    ASSERT_TRUE(dbsync && libexit);

    PGconn* host = testdb::connect();
    testdb::exec(host, "INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)");
    testdb::exec(host, "BEGIN");
    dbsync(nullptr, host, nullptr);
    // The deletion belongs to the host's transaction, and no role was set.
    EXPECT_EQ(PQtransactionStatus(host), PQTRANS_INTRANS);
    EXPECT_EQ(testdb::scalar(host, "select count(*) from zorva.zorva_session"), "0");
    EXPECT_EQ(testdb::scalar(host, "select current_user"), "postgres");
    testdb::exec(host, "ROLLBACK");
    EXPECT_EQ(testdb::scalar(host, "select count(*) from zorva.zorva_session"), "1");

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

class DBSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InicializaBiblioteca();
        host = testdb::connect();
    }
    void TearDown() override
    {
        Library_LibExit();
        PQfinish(host);
    }
    PGconn* host = nullptr;
};

TEST_F(DBSyncTest, ParametersAndLanguageFromTheSessionTable)
{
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

TEST_F(DBSyncTest, LanguageThatIsNotANumberIsPortuguese)
{
    testdb::exec(host, "INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', 'x', 1)");
    Library_DBSync(host);
    EXPECT_EQ(LibraryLanguage(), 1);
}

TEST_F(DBSyncTest, AfterAFailedDBSyncTheLibraryNeverConnectsByItself)
{
    testdb::exec(host, "ALTER VIEW zorva.zorva_session RENAME TO zorva_session_x");
    EXPECT_THROW(Library_DBSync(host), EDatabaseError);
    testdb::exec(host, "ALTER VIEW zorva.zorva_session_x RENAME TO zorva_session");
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
    for (const char* company : {"7", ""}) {
        dm.Database1->Close();
        dm.Database1->SetParamsText(QString::fromStdString("CONNINFO=" + ci + "\nDEFAULT COMPANY=" + company));
        ASSERT_EQ(TDatabase::FindDatabase("DATA_BASE"), dm.Database1);
        EXPECT_EQ(VarToInt(EmpresaAtual()), *company ? 7 : 1) << company;
        EXPECT_TRUE(dm.Database1->OwnsConnection());
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL().Add("select current_user as u, current_setting('DateStyle') as ds");
        q.Open();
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
    dm.LoadLocalizer(dir + "/one");
    EXPECT_EQ(dm.LocalizerLanguage(), "Portuguese");
    dm.LoadLocalizer(dir + "/none");
    EXPECT_FALSE(dm.LocalizerActive());
}

}  // namespace

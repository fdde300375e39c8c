#pragma once
// The sample invoices and receivable titles in this binary's database, a unit
// of the host's around each test (rolled back at the end), no deployment
// printer settings but a fake lp that keeps what it was given, and the page
// grids the tests compare: the runs of text the printer's bytes put on paper.
#include "platform/db/Database.h"
#include "platform/textprint/EscP.h"
#include "platform/ui/Dialogs.h"

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

// A text put on the page, as the layout tables give it.
struct Texto {
    int linha;
    int coluna;
    QString texto;
    textprint::Pitch pitch;
    bool negrito = false;
};

// The runs a page of such texts puts on paper, in the base pitch and spacing.
std::vector<textprint::ReadRun> RunsEsperados(const std::vector<Texto>& textos, textprint::Pitch base, int linhasPorPolegada);
// The runs of every page the bytes print.
std::vector<std::vector<textprint::ReadRun>> RunsImpressos(const QByteArray& bytes, const textprint::PaperSize& papel);
// Readable runs for failure messages.
QString Descreve(const std::vector<textprint::ReadRun>& runs, textprint::Pitch base, int linhasPorPolegada);

class ImpressaoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    void exec(const std::string& sql) { testdb::exec(conn, sql); }
    QString scalar(const std::string& sql) { return testdb::scalar(conn, sql.c_str()); }
    QString arquivo(const QString& nome) const { return dir.filePath(nome); }
    QByteArray le(const QString& caminho) const;
    // The fake lp (accepting or refusing) as the deployment's lp.
    void usaLp(bool aceita);
    // The server loses this session (another session ends it), as a seam
    // calls it; then a new session, in a transaction, takes its place.
    void perdeConexao(const QString& pid);
    void reconecta();
    // What the accepting fake lp was given, and its arguments.
    QByteArray trabalhoRecebido() const { return le(arquivo(QStringLiteral("job"))); }

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
};

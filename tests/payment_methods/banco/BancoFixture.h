#pragma once
// The bank register over this test binary's database: a few banks, agencies,
// accounts, histories and products; a scripted dialog service; a second
// session that sees only what was committed.
#include "payment_methods/banco/U_Banco.h"
#include "payment_methods/banco/U_Banco_Detalhe.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

class BancoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const char* sql) { testdb::exec(conn, sql); }
    void exec(const QString& sql) { testdb::exec(conn, sql.toStdString()); }
    QString scalar(const char* sql) { return testdb::scalar(conn, sql); }
    QString scalar(const QString& sql) { return testdb::scalar(conn, sql.toUtf8().constData()); }
    // What another session sees: only committed work.
    QString committed(const char* sql) { return testdb::scalar(other, sql); }

    // The list, with its query open (its editor and sub-editors created).
    TF_Banco* lista();
    // The list on one bank, and the editor on it (state edit) for a script;
    // the script's result ends the showing.
    void altera(double codigo, const std::function<void(TF_Banco_Detalhe*)>& script);
    // Messages recorded since the last call.
    QStringList mensagens();
    // Clicks a button; false when a check refused the action (silent abort).
    static bool clica(TControl* botao);
    // Moves the focus; false when the control left kept it (its check refused).
    static bool foca(TForm* form, TControl* destino);

    PGconn* conn = nullptr;
    PGconn* other = nullptr;
    BaseDaBiblioteca db;
    ScriptedDialogs dialogs;
    std::vector<TForm*> forms;
    size_t lidas = 0;
};

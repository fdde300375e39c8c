#pragma once
// The sample register in this test binary's database, the session's
// prohibitions and a scripted dialog service; a second connection sees only
// what was committed.
#include "framework/exemplo/U_Cadastro_Exemplo.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

class EditoresTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const char* sql) { testdb::exec(conn, sql); }
    QString scalar(const char* sql) { return scalarOn(conn, sql); }
    // What another session sees: only committed work.
    QString committed(const char* sql) { return scalarOn(other, sql); }
    static QString scalarOn(PGconn* c, const char* sql);
    void proibe(int insert, int update, int del);
    // The three sample registers, register 2 referenced elsewhere.
    void restauraCadastro();

    // The sample list form, created (its editor too) with its query open.
    TF_Cadastro_Exemplo* lista();
    // Messages recorded since the last call.
    QStringList mensagens();

    PGconn* conn = nullptr;
    PGconn* other = nullptr;
    BaseDaBiblioteca db;
    ScriptedDialogs dialogs;
    std::vector<TForm*> forms;
    size_t lidas = 0;
};

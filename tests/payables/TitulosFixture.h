#pragma once
// The sample of the payable titles in this binary's database, and a unit of
// the host's around each test (rolled back at the end, so what the list and
// the editor save goes with it); the server's clock fixed on a Monday.
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

class TitulosTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // 2026-06-15, a Monday.
    static QDate Hoje() { return QDate(2026, 6, 15); }
    void exec(const std::string& sql) { testdb::exec(conn, sql); }
    QString scalar(const std::string& sql) { return testdb::scalar(conn, sql.c_str()); }

    // The list form, created (with its editor), not shown.
    TF_Titulo_Pagar* lista();
    // Messages recorded since the last call.
    QStringList mensagens();

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    ScriptedDialogs dialogs;
    std::vector<TForm*> forms;
    size_t lidas = 0;
};

// A title of company 1 and supplier 501, due 2026-06-20, value 100,00; the
// columns given (names, then SQL values) replace or add to those.
std::string InsereTitulo(int chave, const std::string& colunas = {}, const std::string& valores = {});

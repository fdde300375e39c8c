#pragma once
// The sample titles with their payment parts in this binary's database, a
// unit of the host's around each test (rolled back at the end), and the title
// list with its detail form and the payment-method editor that form made.
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payment_methods/modalidade/ModalidadesTitulo.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

class ModalidadeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    void exec(const std::string& sql) { testdb::exec(conn, sql); }
    QString scalar(const std::string& sql) { return testdb::scalar(conn, sql.c_str()); }

    // Shows the title's detail form and runs passos inside it (the parts open).
    void noDetalhe(int titulo, const std::function<void(TF_Titulo_Pagar_Detalhe*)>& passos);
    // The next part editor's showing: acoes on the row, then its save button
    // when grava is set (else it closes without saving).
    void naProximaEdicao(const std::function<void(TQuery*, TF_Titulo_Pagar_Detalhe_Modalidade*)>& acoes, bool grava = true);
    QStringList mensagens();

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    ScriptedDialogs dialogs;
    TF_Titulo_Pagar* lista = nullptr;
    size_t lidas = 0;
};

// The supplier's register updated from a payment part: never from a part only
// shown, the deployment's right and its log, the PIX parts' keys, and a
// failure that changes neither table.
#include "ModalidadeFixture.h"

#include "payment_methods/modalidade/AtualizaFornecedor.h"

namespace {

// The question is compared whole with the recorded message, so the carriage return in the middle
// is part of the expected text.
const char* const kConfirma = "Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro do fornecedor?";

}  // namespace

// Each case sets the right, opens the title's parts, moves to one of them, may type another
// agency, answers Yes and then compares the messages, the supplier's row and the log. The refused
// cases are asked the same question as the accepted ones, so only the supplier's unchanged row and
// the empty log show that nothing was written.
TEST_F(ModalidadeTest, SupplierUpdatedFromAPart)
{
    // Part 4005: Safra credit of title 4002 (supplier 502), payee 341/445/11223-4.
    // Parts 4091, 4092, 4094: Itaú parts of title 4003 (supplier 4003), 4093 of title 4002.
    exec("INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, modalidade_pagamento,"
         " codigo_banco_modalidade, tipo_chave, chave_pix, codigo_banco_fornecedor, codigo_agencia_fornecedor, conta_corrente_fornecedor,"
         " pix_qrcode) VALUES"
         " (4091, 4003, 10, '45', 341, '02', 'compras@fornecedor.com.br', NULL, NULL, NULL, NULL),"
         " (4092, 4003, 10, '47', 341, NULL, NULL, NULL, NULL, NULL, '00020126580014br.gov.bcb.pix'),"
         " (4093, 4002, 10, '45', 341, NULL, NULL, NULL, NULL, NULL, NULL),"
         " (4094, 4003, 10, '01', 341, NULL, NULL, 341, 445, 11223, NULL)");
    // Supplier 4003 starts with a key and no bank, so the cases show which half an update touches:
    // the PIX part replaces the key type and key and leaves the bank empty, while the Itaú credit
    // fills bank, agency and account and leaves the key.
    exec("UPDATE zorva_mat.fornecedor SET tipo_chave = '04', chave_pix = '123e4567-e89b-12d3-a456-426614174000' WHERE codigo_fornecedor = 4003");
    struct Caso {
        const char* nome;
        int titulo, parte, fornecedor;
        bool consulta;
        const char* direito;     // the deployment setting, "" for unset
        int alteraConta;         // the employee's right
        const char* agencia;     // the part's agency as the row holds it (nullptr: as stored)
        QStringList mensagens;
        const char* depois;      // the supplier's bank|agency|account|key type|key afterwards
        int logs;
    };
    const QString confirma = QString::fromUtf8(kConfirma);
    // The stored agency has a leading zero, and a typed 0990 ends up as 990. A 0445 found
    // afterwards therefore tells an untouched row from a rewritten one.
    const char* antes502 = "341|0445|11223||";
    const char* antes4003 = "|||04|123e4567-e89b-12d3-a456-426614174000";
    const Caso casos[] = {
        {"consultation", 4002, 4005, 502, true, "", 1, nullptr, {}, antes502, 0},
        {"setting off", 4002, 4005, 502, false, "", 0, "0990", {confirma, QStringLiteral("Dados atualizados!")}, "341|990|11223||", 0},
        {"right required, not given", 4002, 4005, 502, false, "1", 0, "0990",
         {confirma, QStringLiteral("Usuário sem permissão para alterar a conta ou a chave PIX do fornecedor!")}, antes502, 0},
        {"right required and given", 4002, 4005, 502, false, "1", 1, "0990", {confirma, QStringLiteral("Dados atualizados!")},
         "341|990|11223||", 1},
        {"agency that is no number", 4002, 4005, 502, false, "1", 1, "12-3",
         {confirma, QStringLiteral("Não foi possível atualizar os dados no cad. do forncedor!")}, antes502, 0},
        {"PIX key", 4003, 4091, 4003, false, "", 0, nullptr, {confirma}, "|||02|compras@fornecedor.com.br", 0},
        {"PIX QR code", 4003, 4092, 4003, false, "", 0, nullptr,
         {confirma, QStringLiteral("Modalidade PIX QR-CODE não possui chave para atualizar o fornecedor.")}, antes4003, 0},
        {"PIX without key", 4002, 4093, 502, false, "", 0, nullptr,
         {confirma, QStringLiteral("Modalidade PIX sem chave para atualizar o fornecedor.")}, antes502, 0},
        {"Itaú credit", 4003, 4094, 4003, false, "", 0, nullptr, {confirma, QStringLiteral("Dados atualizados!")},
         "341|445|11223|04|123e4567-e89b-12d3-a456-426614174000", 0},
    };
    for (const Caso& c : casos) {
        exec("SAVEPOINT caso");
        qputenv("ZORVA_FIN_DIREITO_CONTA_FORNECEDOR", c.direito);
        // Without a WHERE every employee gets the same right, so the result does not depend on
        // which employee the session stands for.
        exec("UPDATE zorva_rh.funcionario SET altera_conta_fornecedor = " + std::to_string(c.alteraConta));
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL().SetText(ModalidadesTitulo::SqlModalidades());
        q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsInteger(c.titulo);
        // The edit further down stays in the dataset's cache, so the supplier update sees the
        // typed agency while the part's row in the table keeps the stored one.
        q.SetCachedUpdates(true);
        q.Open();
        ASSERT_TRUE(q.Locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), Variant(c.parte))) << c.nome;
        if (c.agencia) {
            // What the editor holds, as the user typed it.
            TUpdateSQL nada;
            q.SetUpdateObject(&nada);
            q.Edit();
            q.FieldByName(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"))->SetAsString(QString::fromLatin1(c.agencia));
            q.Post();
        }
        // Reads and drops what was recorded so far, so the comparison below sees the messages of
        // this case only.
        mensagens();
        dialogs.messageAnswers.push_back(mrYes);
        // A refusal may leave by EAbort. It is swallowed so that the messages and both tables are
        // checked after a refusal just as after a success.
        try {
            AtualizaFornecedorDaModalidade(q, Variant(c.fornecedor), c.consulta);
        } catch (const EAbort&) {
        }
        EXPECT_EQ(mensagens().join(u'|').toStdString(), c.mensagens.join(u'|').toStdString()) << c.nome;
        // concat_ws leaves out nulls together with their separator. The coalesce keeps all five
        // places, so a supplier without a bank reads "|||04|key" and not "04|key".
        EXPECT_EQ(scalar("SELECT concat_ws('|', coalesce(codigo_banco::text, ''), coalesce(codigo_agencia, ''), coalesce(conta_corrente_fornecedor, ''),"
                         " coalesce(tipo_chave, ''), coalesce(chave_pix, '')) FROM zorva_mat.fornecedor WHERE codigo_fornecedor = " +
                         std::to_string(c.fornecedor)),
                  QString::fromUtf8(c.depois))
            << c.nome;
        EXPECT_EQ(scalar("SELECT count(*) FROM zorva_mat.log_conta_fornecedor"), QString::number(c.logs)) << c.nome;
        // The log must hold the agency before and after (0445, then 990), the session's user, the
        // part the data came from and a date.
        if (c.logs)
            EXPECT_EQ(scalar("SELECT concat_ws('|', codigo_fornecedor, upper(usuario) = upper(session_user::text), codigo_agencia_anterior,"
                             " codigo_agencia_novo, conta_corrente_novo, id_titulo_pagar_modalidade, data IS NOT NULL) FROM zorva_mat.log_conta_fornecedor"),
                      "502|t|0445|990|11223|4005|t")
                << c.nome;
        q.Close();
        // Takes back the supplier's update, the right and the log row, so the next case starts
        // from the same data and its log count starts from zero again.
        exec("ROLLBACK TO SAVEPOINT caso");
    }
    // The variable belongs to the process and no rollback resets it, so it is removed by hand
    // before other tests run.
    qunsetenv("ZORVA_FIN_DIREITO_CONTA_FORNECEDOR");
}

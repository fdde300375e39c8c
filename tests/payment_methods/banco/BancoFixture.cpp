/*
 * Gives a test two database sessions and freshly seeded bank tables, then helpers that open the
 * list, run a script inside the modal editor, and turn recorded dialogs and refused actions into
 * plain values to compare. Seeding and test SQL go through conn, while other reads what was
 * committed. Forms opened by lista are kept in forms, so TearDown can free them before the
 * datasets and connections close.
 */
#include "BancoFixture.h"

#include "platform/ui/Controls.h"

void BancoTest::SetUp()
{
    conn = testdb::connect();
    other = testdb::connect();
    db.SetHandle(conn);
    // Referring rows go first and banco last. Accounts can point at one another through
    // seq_conta_correspondente, so that link is cleared before they are deleted.
    exec("DELETE FROM zorva_fin.config_boleto; DELETE FROM zorva_fin.tipo_codbar;"
         "DELETE FROM zorva_fin.banco_produto_financeiro; DELETE FROM zorva_fin.produto_financeiro;"
         "DELETE FROM zorva_fin.historico_conciliacao_extrato; DELETE FROM zorva_fin.historico_bancario;"
         "DELETE FROM zorva_fin.especie_movimento; DELETE FROM zorva_fin.homologacao_boleto;"
         "DELETE FROM zorva_fin.titulo_pagar_modalidade; DELETE FROM zorva_fin.titulo_pagar;"
         "UPDATE zorva_fin.conta_corrente SET seq_conta_correspondente = NULL;"
         "DELETE FROM zorva_fin.conta_corrente; DELETE FROM zorva_fin.agencia; DELETE FROM zorva_fin.banco");
    // empresa is not emptied above, so the row may remain from an earlier test and the insert has
    // to tolerate it.
    exec("INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA') ON CONFLICT DO NOTHING");
    exec("INSERT INTO zorva_fin.banco (codigo_banco, nome, home_page) VALUES"
         " (1, 'BANCO DO BRASIL', 'www.bb.com.br'), (237, 'BRADESCO', 'www.bradesco.com.br'),"
         " (341, 'ITAU', 'www.itau.com.br'), (422, 'SAFRA', NULL)");
    exec("INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome) VALUES"
         " (1, 1, '3065', 'CENTRO'), (2, 237, '0100', 'PAULISTA')");
    exec("INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa,"
         " numero_conta, nome) VALUES (1, 1, 1, '45120', 'MOVIMENTO BB'), (2, 2, 1, '9001', 'MOVIMENTO BRADESCO')");
    exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, codigo_empresa) VALUES (1, 'T1', 1)");
    exec("INSERT INTO zorva_fin.especie_movimento VALUES ('DEP', 'Depósito', 'C'), ('TAR', 'Tarifa', 'D')");
    exec("INSERT INTO zorva_fin.historico_bancario VALUES (10, 'DEPOSITO', 'DEP'), (21, 'TARIFA', 'TAR')");
    exec("INSERT INTO zorva_fin.produto_financeiro VALUES (1, 'CDB'), (2, 'FUNDO DI'), (3, 'POUPANCA')");
    // Generated ids start above 100, clear of the small ids that tests write by hand, such as 1 or
    // 9.
    exec("SELECT setval('zorva_fin.sq_tipo_codbar', 100), setval('zorva_fin.sq_config_boleto', 100),"
         " setval('zorva_fin.sq_banco_produto_financeiro', 100), setval('zorva_fin.sq_histor_conciliacao_extrato', 100)");
    exec("SELECT zorva.pkg_zorva__set_proibicoes(0, 0, 0)");
}

void BancoTest::TearDown()
{
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        (*it)->Free();
    forms.clear();
    db.CloseDataSets();
    // A test may stop inside a transaction; it is rolled back while conn is still open.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        exec("ROLLBACK");
    db.SetHandle(nullptr);
    PQfinish(conn);
    PQfinish(other);
}

TF_Banco* BancoTest::lista()
{
    auto* f = CreateForm<TF_Banco>(&TApplication::instance());
    forms.push_back(f);
    f->MainTable->Open();
    return f;
}

void BancoTest::altera(double codigo, const std::function<void(TF_Banco_Detalhe*)>& script)
{
    TF_Banco* f = lista();
    ASSERT_TRUE(f->Q_Banco->Locate(QStringLiteral("codigo_banco"), codigo));
    // The script is queued before AlteraRegistro because it runs while the editor is being shown.
    dialogs.modalScripts.push_back([script](QWidget* w) {
        auto* d = dynamic_cast<TF_Banco_Detalhe*>(w);
        script(d);
        // After a successful save the dataset is already in Browse. Otherwise the open edit is
        // dropped, so a refused value does not reach the next case.
        if (d->MainTable->State() != TDataSetState::Browse)
            d->MainTable->Cancel();
        d->MainTable->CancelUpdates();
        return int(mrCancel);
    });
    f->F_Banco_Detalhe_->AlteraRegistro(f->Q_Banco);
}

QStringList BancoTest::mensagens()
{
    // lidas is a cursor into the dialog records: it also moves past records that are not messages,
    // and a second call returns just the newer ones.
    QStringList out;
    for (; lidas < dialogs.records.size(); ++lidas)
        if (dialogs.records[lidas].kind.startsWith(u"message"))
            out << dialogs.records[lidas].text;
    return out;
}

bool BancoTest::clica(TControl* botao)
{
    try {
        botao->Click();
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

bool BancoTest::foca(TForm* form, TControl* destino)
{
    // A refusal arrives either as a false result or as EAbort; both become false, and other
    // exceptions still fail the test.
    try {
        return form->FocusControl(destino);
    } catch (const EAbort&) {
        return false;
    }
}

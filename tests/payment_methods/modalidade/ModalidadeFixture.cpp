/*
 * Drives the real title list, detail form and part editor from a test, inside one transaction that
 * is rolled back at the end. Modal forms are answered by scripts queued beforehand: noDetalhe
 * queues the detail form's script and then clicks Modify, and a step inside it queues the editor's
 * script with naProximaEdicao before pressing the button that opens the editor. A queued script
 * must therefore always come before the click that needs it. Messages are read through a cursor,
 * so each reading returns only the new ones.
 */
#include "ModalidadeFixture.h"

#include "payment_methods/support/AmostraModalidades.h"

void ModalidadeTest::SetUpTestSuite() { CarregaAmostraModalidades(); }

void ModalidadeTest::SetUp()
{
    conn = testdb::connect();
    db.SetHandle(conn);
    exec("BEGIN");
    exec("SELECT zorva.pkg_zorva__set_empresa(1)");
    exec("SELECT zorva.pkg_zorva__set_proibicoes(0, 0, 0)");
}

void ModalidadeTest::TearDown()
{
    // The form and the open datasets go before the rollback and before the connection they use is
    // closed.
    if (lista)
        lista->Free();
    lista = nullptr;
    db.CloseDataSets();
    exec("ROLLBACK");
    db.SetHandle(nullptr);
    PQfinish(conn);
}

void ModalidadeTest::noDetalhe(int titulo, const std::function<void(TF_Titulo_Pagar_Detalhe*)>& passos)
{
    if (!lista) {
        lista = CreateForm<TF_Titulo_Pagar>(&TApplication::instance());
        lista->Show();
    }
    lista->CheckBox1->SetChecked(true);
    lista->CheckBox2->SetChecked(true);
    lista->CheckBox3->SetChecked(true);
    lista->B_PesquisaClick(nullptr);
    ASSERT_TRUE(lista->Q_TituloPagar->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(titulo))) << titulo;
    bool mostrou = false;
    // Capturing by reference is fine here, because the script runs during the Modify click below,
    // before this function returns.
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        mostrou = e != nullptr;
        if (!e)
            return int(mrCancel);
        e->PageControl1->SetActivePage(e->TabSheet4);
        passos(e);
        return int(mrCancel);
    });
    lista->B_AlteraClick(nullptr);
    // Fails the test when the detail form never opened, since the steps and their checks would
    // then have been skipped unnoticed.
    ASSERT_TRUE(mostrou) << titulo;
}

void ModalidadeTest::naProximaEdicao(const std::function<void(TQuery*, TF_Titulo_Pagar_Detalhe_Modalidade*)>& acoes, bool grava)
{
    // Captured by copy: the script runs at a later click, when the caller's function objects may
    // already be gone.
    dialogs.modalScripts.push_back([acoes, grava](QWidget* w) {
        auto* editor = dynamic_cast<TF_Titulo_Pagar_Detalhe_Modalidade*>(w);
        EXPECT_NE(editor, nullptr) << "the page opened another form than the payment-method editor";
        if (!editor)
            return int(mrCancel);
        acoes(editor->MainTable, editor);
        if (grava) {
            try {
                editor->B_Grava->Click();
            } catch (const EAbort&) {
                // A refused check: the editor stays with the row as it was.
            }
        }
        return int(mrCancel);
    });
}

QStringList ModalidadeTest::mensagens()
{
    QStringList out;
    // The cursor moves past every record, messages or not, so a second call returns nothing until
    // a new message appears.
    for (; lidas < dialogs.records.size(); ++lidas)
        if (dialogs.records[lidas].kind.startsWith(u"message"))
            out << dialogs.records[lidas].text;
    return out;
}

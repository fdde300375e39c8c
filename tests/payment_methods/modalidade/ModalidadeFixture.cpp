#include "ModalidadeFixture.h"

#include <QFile>

namespace {

std::string arquivo(const char* relativo)
{
    QFile f(QStringLiteral(ZORVA_SOURCE_DIR) + u'/' + QString::fromLatin1(relativo));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relativo;
    return f.readAll().toStdString();
}

}  // namespace

void ModalidadeTest::SetUpTestSuite()
{
    PGconn* c = testdb::connect();
    if (testdb::scalar(c, "SELECT count(*) FROM zorva_fin.especie_titulo") == "0")
        for (const char* f : {"db/sample/000_company.sql", "db/sample/200_titulos_pagar.sql", "db/sample/210_titulo_pagar_detalhe.sql",
                              "db/sample/400_modalidade_pagamento.sql"})
            testdb::exec(c, arquivo(f));
    PQfinish(c);
}

void ModalidadeTest::SetUp()
{
    conn = testdb::connect();
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.SetHandle(conn);
    exec("BEGIN");
    exec("SELECT zorva.pkg_zorva__set_empresa(1)");
    exec("SELECT zorva.pkg_zorva__set_proibicoes(0, 0, 0)");
}

void ModalidadeTest::TearDown()
{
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
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* e = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
        mostrou = e != nullptr;
        if (!e)
            return int(mrCancel);
        if (!e->Modalidades->Editor.Form)
            e->Modalidades->Editor.Form = CreateForm<TF_DetailGrid2>(e);
        e->PageControl1->SetActivePage(e->TabSheet4);
        passos(e);
        return int(mrCancel);
    });
    lista->B_AlteraClick(nullptr);
    ASSERT_TRUE(mostrou) << titulo;
}

void ModalidadeTest::naProximaEdicao(const std::function<void(TQuery*, TF_DetailGrid2*)>& acoes, bool grava)
{
    dialogs.modalScripts.push_back([acoes, grava](QWidget* w) {
        auto* editor = dynamic_cast<TF_DetailGrid2*>(w);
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
    for (; lidas < dialogs.records.size(); ++lidas)
        if (dialogs.records[lidas].kind.startsWith(u"message"))
            out << dialogs.records[lidas].text;
    return out;
}

// The view-driven banks' tabs on the editor over this binary's database: a
// modality chosen in the view's combo stores its text and sets the tab, a
// Safra clearing-house click leaves Banrisul's PIX alone while Banrisul's
// refuses PIX outside its modality, a stored part shown writes nothing, the
// PAG-FOR DOC page's field rules on its controls; pictures of the tabs.
#include "payment_methods/support/AmostraModalidades.h"
#include "payment_methods/support/LinhaModalidadeAvulsa.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include "Screenshot.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <zorva/errors.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// Decodes as UTF-8, so accented literals such as "Atenção" match the editor's texts only while
// this source is saved in UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

// Builds a fresh connection, title query, part query and editor for each test, all around title
// 78001. The checks run in modal scripts queued before the editor is shown, because the call that
// shows it comes back only after its script has run.
class BancosVisao : public ::testing::Test {
protected:
    // The binary's sample titles and parts go in first, whichever suite runs first.
    static void SetUpTestSuite() { CarregaAmostraModalidades(); }
    void SetUp() override
    {
        conn = testdb::connect();
        db.SetHandle(conn);
        // The inserts can run again on a database that already holds these rows. A bank that
        // exists still gets its layout rewritten, since the layout may have been left at another
        // value; the supplier and the title are kept as found.
        testdb::exec(conn,
                     "INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, leiaute_pagfor)"
                     " VALUES (41, 'BANRISUL', 'S', 'CNAB 240'), (422, 'SAFRA', 'S', 'CNAB 400'),"
                     " (637, 'SOFISA', 'S', 'CNAB 240'), (756, 'SICOOB', 'S', 'CNAB 240'),"
                     " (237, 'BRADESCO', 'S', 'CNAB 500'), (399, 'HSBC', 'S', 'CNAB 240')"
                     " ON CONFLICT (codigo_banco) DO UPDATE SET leiaute_pagfor = EXCLUDED.leiaute_pagfor;"
                     "INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc)"
                     " VALUES (78001, 'FORNECEDOR VISAO', 'J', '11444777000161') ON CONFLICT DO NOTHING;"
                     "INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, codigo_fornecedor)"
                     " VALUES (78001, 'V-1', 78001) ON CONFLICT DO NOTHING");
        titulo = NovoTituloDaModalidade(nullptr);
        linha = NovaLinhaModalidade(nullptr);
        editor = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(&TApplication::instance());
        editor->Titulo = titulo;
        // Both queries take the title's key as parameter t, and novo inserts into linha, so they
        // are opened here, before the editor is shown.
        for (TQuery* q : {titulo, linha}) {
            q->ParamByName(S("t")).SetValue(78001);
            q->Open();
        }
    }

    void TearDown() override
    {
        // The editor goes first because it still points at titulo. The connection is taken out of
        // db before PQfinish, so db is not left holding a closed handle.
        editor->Free();
        delete linha;
        delete titulo;
        db.CloseDataSets();
        db.SetHandle(nullptr);
        PQfinish(conn);
    }

    // The editor shown on a new part of the paying bank and modality; the script runs on it.
    void novo(int banco, const char* modalidade, const std::function<void()>& script)
    {
        // The hook fills the key, title, bank and modality at the moment NovoRegistro inserts the
        // row, so it has to be in place before that call.
        linha->AfterInsert = [=, this](TDataSet* d) {
            d->FieldByName(S("ID_TITULO_PAGAR_MODALIDADE"))->SetValue(++chave);
            d->FieldByName(S("SEQUENCIAL_TITULO_PAGAR"))->SetValue(78001);
            d->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->SetValue(banco);
            d->FieldByName(S("MODALIDADE_PAGAMENTO"))->SetValue(S(modalidade));
        };
        // A failed ASSERT inside script returns from script alone, so the cancelling below still
        // runs and the next novo call starts without a half-made part.
        dialogs.modalScripts.push_back([this, script](QWidget*) {
            script();
            // Cancel ends the insert in progress and CancelUpdates drops what is waiting in the
            // cache, so the new part is not stored.
            linha->Cancel();
            linha->CancelUpdates();
            return int(mrCancel);
        });
        editor->NovoRegistro(linha);
        // Cleared so that a later insert on linha does not take this call's bank and modality.
        linha->AfterInsert = nullptr;
    }

    TField* campo(const char* nome) { return linha->FieldByName(S(nome)); }
    template <class T>
    T* w(const char* nome)
    {
        // EXPECT records a missing control and goes on, so the caller still receives the null
        // pointer; a control renamed in the form has to be renamed in the tests too.
        auto* c = editor->Controle<T>(S(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    ScriptedDialogs dialogs;
    TQuery* titulo = nullptr;
    TQuery* linha = nullptr;
    TF_Titulo_Pagar_Detalhe_Modalidade* editor = nullptr;
    // Raised before use, so the first new part of a test is 78001. The stored parts 78501 and
    // 78502 lie well above the few keys a test takes.
    int chave = 78000;
};

// Picks the combo's item whose text is given, as a click would.
void Escolhe(QComboBox* c, const QString& texto)
{
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    // Qt emits activated only when a user picks an item; setCurrentIndex alone would leave
    // handlers tied to that signal asleep.
    Q_EMIT c->activated(i);
}

TEST_F(BancosVisao, ModalidadeDaVisaoGuardaOTextoEAjustaAAba)
{
    // The part starts with an empty modality, so the code "10", its description and the clearing
    // code 018 can only come from the choice in the combo.
    novo(41, "", [&] {
        auto* combo = w<TDBLookupComboBox>("cmbBanrisulModalidade");
        Escolhe(combo, S("Ordem de Pagamento"));
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO")->AsString(), S("10"));
        EXPECT_EQ(campo("DESCRICAO_MODALIDADE")->AsString(), S("Ordem de Pagamento"));
        EXPECT_EQ(campo("CODIGO_COMPENSACAO")->AsString(), S("018"));
        EXPECT_EQ(w<TPageControl>("pgcBanrisul")->ActivePage(), w<TTabSheet>("tabBanrisulContaCorrente"));
        EXPECT_FALSE(w<TDBRadioGroup>("rgpBanrisulCamaraCompensacao")->isEnabled());
        EXPECT_EQ(editor->V_ModalidadePagamento, S("10"));
        // The purpose lookups list the bank's view rows.
        EXPECT_EQ(w<TDBLookupComboBox>("cmbBanrisulFinalidadeDoc")->currentText(), S("Pagamento a Fornecedores"));
        // The second choice works on the row the first one filled: the 018 stored for "Ordem de
        // Pagamento" has to be emptied, not just left unset.
        Escolhe(combo, S("Liquidação de Títulos do Próprio Banco"));
        EXPECT_EQ(w<TPageControl>("pgcBanrisul")->ActivePage(), w<TTabSheet>("tabBanrisulTT"));
        EXPECT_EQ(campo("FINALIDADE_DOC")->AsString(), S("3"));
        EXPECT_TRUE(campo("CODIGO_COMPENSACAO")->IsNull());
    });
}

TEST_F(BancosVisao, CliqueDaCamaraDeCadaBancoSoMexeNoSeu)
{
    novo(422, "CC", [&] {
        // Banrisul's choice left on PIX; a Safra credit with a key.
        w<TDBRadioGroup>("rgpBanrisulCamaraCompensacao")->SetItemIndex(2);
        campo("CHAVE_PIX")->SetValue(S("A@B.COM"));
        auto* safra = w<TDBRadioGroup>("rgpSafraCamaraCompensacao");
        // A disabled Qt button ignores click(), so the group is enabled by hand before its first
        // button is pressed.
        safra->SetEnabled(true);
        safra->Buttons(0)->click();
        EXPECT_EQ(campo("CODIGO_COMPENSACAO")->AsString(), S("01"));
        EXPECT_EQ(campo("CHAVE_PIX")->AsString(), S("A@B.COM"));
        // Banrisul's rule would show a message and empty the key, as the second half of this test
        // proves; silence and an intact key mean that rule did not run.
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
    });
    // Banrisul's own choice refuses PIX outside its PIX modality.
    novo(41, "01", [&] {
        campo("CHAVE_PIX")->SetValue(S("A@B.COM"));
        w<TDBRadioGroup>("rgpBanrisulCamaraCompensacao")->Buttons(2)->click();
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_EQ(dialogs.messages().last(),
                  S("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""));
        EXPECT_TRUE(campo("CHAVE_PIX")->IsNull());
    });
}

TEST_F(BancosVisao, ParteGravadaSoMostradaNaoEscreve)
{
    // Both parts carry a clearing code, a key kind and a purpose, so a handler that reacted to the
    // mere showing would have values to overwrite.
    testdb::exec(conn, "INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade,"
                       " sequencial_titulo_pagar, valor, modalidade_pagamento, codigo_banco_modalidade,"
                       " codigo_compensacao, tipo_chave, finalidade_doc) VALUES"
                       " (78501, 78001, 10, '01', 637, '700', '02', '10'),"
                       " (78502, 78001, 10, '45', 41, '018', '02', '10')");
    for (int id : {78501, 78502}) {
        linha->Close();
        linha->Open();
        ASSERT_TRUE(linha->Locate(S("ID_TITULO_PAGAR_MODALIDADE"), id)) << id;
        // Captures by reference are fine here, since ConsultaRegistro runs the script within the
        // same turn of the loop. Unlike novo, the script cancels nothing, so a stray write would
        // still be there for the checks that follow.
        dialogs.modalScripts.push_back([&](QWidget*) {
            EXPECT_EQ(linha->State(), TDataSetState::Browse) << id;
            return int(mrCancel);
        });
        editor->ConsultaRegistro(linha);
        EXPECT_FALSE(linha->UpdatesPending()) << id;
        EXPECT_EQ(campo("CODIGO_COMPENSACAO")->AsString(), S(id == 78501 ? "700" : "018")) << id;
    }
}

TEST_F(BancosVisao, PaginaDocDoPagForNosControles)
{
    // Bank 237 has the CNAB 500 layout in this fixture, and modality 03 has to open the DOC page.
    novo(237, "03", [&] {
        EXPECT_EQ(w<TPageControl>("PageControl2")->ActivePage(), w<TTabSheet>("TabSheet_doc"));
        auto* tipo = w<TDBRadioGroup>("KelvorRadioGroup2");
        tipo->Buttons(1)->click();  // "D (Mesma Titularidade)"
        EXPECT_EQ(campo("CAMPO_LIVRE")->AsString(), S("D"));
        EXPECT_TRUE(w<TDBRadioGroup>("KelvorRadioGroup4")->Visible());
        EXPECT_FALSE(w<TDBRadioGroup>("KelvorRadioGroup3")->Visible());
        // Called directly, without moving the focus. A stored "D" has to survive the exit, while
        // the "X" set below is replaced by "C".
        editor->KelvorDBDateTimeEdit4Exit(nullptr);
        EXPECT_EQ(campo("CAMPO_LIVRE")->AsString(), S("D"));
        campo("CAMPO_LIVRE")->SetValue(S("X"));
        editor->KelvorDBDateTimeEdit4Exit(nullptr);
        EXPECT_EQ(campo("CAMPO_LIVRE")->AsString(), S("C"));
        // The exit rule pads a one-digit account type: "1" becomes "01".
        campo("TIPO_CONTA")->SetValue(S("1"));
        editor->KelvorRadioGroup3Exit(nullptr);
        EXPECT_EQ(campo("TIPO_CONTA")->AsString(), S("01"));
        EXPECT_EQ(w<TDBRadioGroup>("KelvorDBRadioGroup1")->ItemIndex(), 0);
        ExpectNotBlank(editor, S("modalidade_pagfor_doc"));
    });
}

// The tabs of the four view-driven banks, the PAG-FOR DDA page and HSBC's credit page, photographed.
TEST_F(BancosVisao, Fotos)
{
    // nome ends the picture's name: "banrisul_pix" gives "modalidade_banrisul_pix". A duplicate
    // would make two cases share one name.
    struct Foto {
        int banco;
        const char* modalidade;
        const char* nome;
    };
    const Foto fotos[] = {{41, "45", "banrisul_pix"}, {41, "17", "banrisul_tributo"}, {422, "DOC", "safra_doc"},
                          {637, "01", "sofisa_credito"}, {637, "45", "sofisa_pix"}, {756, "03", "sicoob_credito"},
                          {237, "30", "pagfor_dda"},      {399, "01", "hsbc_credito"}};
    for (const Foto& f : fotos)
        novo(f.banco, f.modalidade, [&] { ExpectNotBlank(editor, S("modalidade_") + S(f.nome)); });
}

}  // namespace

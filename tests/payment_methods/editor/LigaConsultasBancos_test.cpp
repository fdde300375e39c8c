// The per-bank lookups on the editor's controls, over this binary's
// database: the name rules on leaving a bank edit and as the screen rules run
// them, the INSS code edits (a failing query reaches the error form), the
// bound lookups, F3, the search and register buttons, the fixed lists and the
// small field rules; pictures of two tabs with their search buttons.
#include "payment_methods/support/AmostraModalidades.h"
#include "framework/C_PesquisaGlobal.h"
#include "payment_methods/banco/U_Banco.h"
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

// Literals in this file carry accents, such as "Código" and "Itaú", so they are decoded as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

// The payment part as the detail form reads it, with the INSS parameter's code and description.
TQuery* LinhaComInss()
{
    // Built without an owner, so the fixture deletes it in TearDown.
    auto* q = new TQuery(nullptr);
    q->SetName(S("Q_Titulo_Modalidade"));
    q->SetDatabaseName(S("Data_Base"));
    // The left joins keep the part when its supplier's bank or INSS parameter is missing. The
    // banco table is joined twice: b gives the name of the supplier's bank, bm the name and layout
    // of the paying bank. The tests address the columns by these aliases, so renaming one breaks
    // campo() and valor().
    q->SQL().SetText(S("select m.*, b.nome as banco_credito, bm.nome as banco_modalidade, bm.leiaute_pagfor,"
                       " p.codigo as codigo_parametro_pag_inss,"
                       " cast(substr(p.descricao, 1, 250) as varchar(250)) as descricao_parametro_pag_inss"
                       " from zorva_fin.titulo_pagar_modalidade m"
                       " left join zorva_fin.banco b on b.codigo_banco = m.codigo_banco_fornecedor"
                       " left join zorva_fin.banco bm on bm.codigo_banco = m.codigo_banco_modalidade"
                       " left join zorva_rh.parametro_pagamento_inss p"
                       "   on p.id_parametro_pagamento_inss = m.id_parametro_pagamento_inss"
                       " where m.sequencial_titulo_pagar = :t"));
    // The update object and cached updates let the rows of this join be edited in memory, joined
    // columns such as BANCO_CREDITO included. Nothing is posted to the tables from here: novo()
    // drops the edits.
    q->SetUpdateObject(new TUpdateSQL(q));
    q->SetCachedUpdates(true);
    return q;
}

TQuery* Titulo()
{
    auto* q = new TQuery(nullptr);
    q->SetDatabaseName(S("Data_Base"));
    // A title without a favoured party reads 0 here instead of null: 78001 gives 0, 78002 gives
    // 78002. The supplier join is an inner one, so a title whose supplier is missing returns no
    // row.
    q->SQL().SetText(S("select t.sequencial_titulo_pagar, t.codigo_fornecedor, t.codigo_empresa as codigo_empresa_local,"
                       " coalesce(t.codigo_favorecido, 0) as codigo_favorecido,"
                       " f.razao_social as razao_social_fornecedor, f.tipo_pessoa as tipo_pessoa_fornecedor,"
                       " f.cgc as cgc_fornecedor from zorva_fin.titulo_pagar t"
                       " join zorva_mat.fornecedor f on f.codigo_fornecedor = t.codigo_fornecedor"
                       " where t.sequencial_titulo_pagar = :t"));
    return q;
}

// Drives the real editor without a user. SetUp prepares rows, queries and the form; novo() opens
// the editor on a fresh part and runs a test's script inside its modal loop; sai() and escolhe()
// stand for leaving an edit and picking a row in a lookup dialog. Edits are cancelled after each
// script, but the rows inserted through exec() stay, hence the ON CONFLICT clauses.
class ConsultasNoEditor : public ::testing::Test {
protected:
    // The binary's sample titles and parts go in first, whichever suite runs first.
    static void SetUpTestSuite() { CarregaAmostraModalidades(); }
    void SetUp() override
    {
        conn = testdb::connect();
        // The library's datasets and exec() share this one connection, so it must outlive both
        // queries and the form.
        db.SetHandle(conn);
        exec("INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA') ON CONFLICT DO NOTHING");
        // Existing banks are overwritten, not skipped: rows left by other tests may carry another
        // name or layout. This also puts Bradesco back to CNAB 500 before each test, whatever an
        // earlier one did to it.
        exec("INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, leiaute_pagfor) VALUES"
             " (1, 'BANCO DO BRASIL', 'S', 'CNAB 240'), (41, 'BANRISUL', 'S', 'CNAB 240'),"
             " (237, 'BRADESCO', 'S', 'CNAB 500'), (341, 'ITAU', 'S', 'CNAB 240'), (356, 'BANCO REAL', 'S', 'CNAB 240'),"
             " (399, 'HSBC', 'S', 'CNAB 240'), (409, 'UNIBANCO', 'S', 'CNAB 320'), (745, 'CITIBANK', 'S', 'CNAB 240')"
             " ON CONFLICT (codigo_banco) DO UPDATE SET nome = EXCLUDED.nome,"
             " remessa_pagamento_eletronico = EXCLUDED.remessa_pagamento_eletronico,"
             " leiaute_pagfor = EXCLUDED.leiaute_pagfor");
        exec("INSERT INTO zorva_rh.parametro_pagamento_inss (id_parametro_pagamento_inss, codigo, descricao) VALUES"
             " (78001, 2100, 'Empresas em geral - CNPJ'), (78002, 2208, 'Empresas em geral - CEI')"
             " ON CONFLICT DO NOTHING");
        exec("INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc) VALUES"
             " (78001, 'FORNECEDOR LTDA', 'J', '11444777000161'), (78002, 'FAVORECIDO SA', 'J', '11222333000181')"
             " ON CONFLICT DO NOTHING");
        // Both titles have the same supplier and differ in the favoured party: 78001 has none,
        // 78002 has one, which locks the supplier's bank search in the F3 test.
        exec("INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, codigo_fornecedor,"
             " codigo_empresa, codigo_favorecido) VALUES (78001, 'C-1', 78001, 1, NULL), (78002, 'C-2', 78001, 1, 78002)"
             " ON CONFLICT DO NOTHING");
        // The queries are still closed here; novo() sets their parameter and opens them for the
        // title it is given.
        titulo = Titulo();
        linha = LinhaComInss();
        editor = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(&TApplication::instance());
        editor->Titulo = titulo;
        exec("SELECT zorva.pkg_zorva__set_proibicoes(0, 0, 0)");
    }

    void TearDown() override
    {
        // The order matters: the form goes first because it still points at the queries, then the
        // queries, then the database lets go of the connection, and PQfinish closes it last.
        editor->Free();
        delete linha;
        delete titulo;
        db.CloseDataSets();
        db.SetHandle(nullptr);
        PQfinish(conn);
    }

    void exec(const char* sql) { testdb::exec(conn, sql); }

    // A new part of the title with its paying bank and modality; the script runs on the shown editor.
    void novo(int banco, const char* modalidade, const std::function<void()>& script, int tituloId = 78001)
    {
        // Closed first so that Open runs again with the new title; a script may have left them
        // open on another one.
        for (TQuery* q : {titulo, linha}) {
            q->Close();
            q->ParamByName(S("t")).SetValue(tituloId);
            q->Open();
        }
        // NovoRegistro does the insert itself, so bank and modality are handed over through this
        // event and are in the row before the script sees it. The key is raised before use: the
        // first part of a test gets 78001, the next 78002.
        linha->AfterInsert = [=, this](TDataSet* d) {
            d->FieldByName(S("ID_TITULO_PAGAR_MODALIDADE"))->SetValue(++chave);
            d->FieldByName(S("SEQUENCIAL_TITULO_PAGAR"))->SetValue(tituloId);
            d->FieldByName(S("CODIGO_BANCO_MODALIDADE"))->SetValue(banco);
            d->FieldByName(S("MODALIDADE_PAGAMENTO"))->SetValue(S(modalidade));
        };
        // Queued before NovoRegistro, since that call shows the editor modally and returns after
        // the script has finished. Cancel drops the row being edited and CancelUpdates the cached
        // changes, so the next novo() in a loop starts clean.
        dialogs.modalScripts.push_back([this, script](QWidget*) {
            script();
            linha->Cancel();
            linha->CancelUpdates();
            return int(mrCancel);
        });
        editor->NovoRegistro(linha);
        // The handler holds this call's bank, modality and title; left in place, it would stamp
        // them on a later insert.
        linha->AfterInsert = nullptr;
    }

    TField* campo(const char* nome) { return linha->FieldByName(S(nome)); }
    // A null column reads as an empty string, so comparing with "" covers a cleared column as well
    // as an empty one.
    QString valor(const char* nome) { return campo(nome)->AsString(); }
    TCustomEdit* edit(const char* nome)
    {
        auto* e = editor->Controle<TCustomEdit>(S(nome));
        EXPECT_NE(e, nullptr) << nome;
        return e;
    }
    // Calls the exit handler directly instead of moving the focus. It therefore runs whatever has
    // the focus, and an exception it throws reaches the test, which EXPECT_THROW relies on.
    void sai(const char* nome) { edit(nome)->OnExit(edit(nome)->Widget()); }

    // The next lookup dialog chooses the row whose column holds the value.
    void escolhe(const char* coluna, const Variant& valor)
    {
        // Captures by copy because the dialog opens after this function has returned. Call it
        // before the click or key that opens the lookup.
        dialogs.modalScripts.push_back([=](QWidget* w) {
            auto* p = dynamic_cast<TF_PesquisaGlobal*>(w);
            EXPECT_NE(p, nullptr);
            // A closed query or a value not in the list cancels the dialog without a failure here;
            // the test then notices it by the column that did not change.
            if (!p || !p->Query->Active() || !p->Query->Locate(S(coluna), valor))
                return int(mrCancel);
            // Goes through the dialog's own OK button, so its handler runs before the result is
            // returned.
            p->B_OK->Click();
            return int(mrOk);
        });
    }

    int modais() const
    {
        // Meant for comparing before and after an action: an equal count shows that no dialog
        // opened.
        return int(std::count_if(dialogs.records.begin(), dialogs.records.end(),
                                 [](const DialogRecord& r) { return r.kind.startsWith(u"modal"); }));
    }

    PGconn* conn = nullptr;
    BaseDaBiblioteca db;
    ScriptedDialogs dialogs;
    TQuery* titulo = nullptr;
    TQuery* linha = nullptr;
    TF_Titulo_Pagar_Detalhe_Modalidade* editor = nullptr;
    int chave = 78000;
};

TEST_F(ConsultasNoEditor, BancoDesconhecidoBloqueiaPaginaDeVisaoEEsvaziaAsSilenciosas)
{
    // banco is the paying bank, which decides the page shown; codigo is the supplier's bank
    // entered in the edit. bloqueia tells whether leaving the edit must show the message and
    // abort, or stay silent.
    struct Caso {
        const char* nome;
        int banco;
        const char* modalidade;
        const char* edit;
        int codigo;
        const char* bancoCredito;
        bool bloqueia;
    };
    // The same unknown code 275 gives two outcomes: on Banrisul's page a message and EAbort, on
    // Real's page just an emptied name. The known codes 341 and 1 fill in the name.
    const Caso casos[] = {
        {"Banrisul, desconhecido", 41, "01", "edtBanrisulBancoFornecedor", 275, "", true},
        {"Banrisul, conhecido", 41, "01", "edtBanrisulBancoFornecedor", 341, "ITAU", false},
        {"Real, desconhecido", 356, "03", "dbeCodBancoFornReal", 275, "", false},
        {"Itaú, conhecido", 341, "03", "dbeCodBancoFornItau", 1, "BANCO DO BRASIL", false},
    };
    for (const Caso& c : casos)
        novo(c.banco, c.modalidade, [&] {
            // The user is in the bank edit: leaving the paying bank's edit
            // for it has run the screen rules already.
            if (edit(c.edit)->CanFocus())
                edit(c.edit)->SetFocus();
            // Counted after the focus has moved, because the screen rules may already have shown
            // messages; mid(antes) then holds what the exit itself produced.
            const int antes = int(dialogs.messages().size());
            campo("CODIGO_BANCO_FORNECEDOR")->SetValue(c.codigo);
            // A name no bank has, so that a column left untouched cannot pass for one that was
            // filled or emptied.
            campo("BANCO_CREDITO")->SetValue(S("ANTIGO"));
            if (c.bloqueia)
                EXPECT_THROW(sai(c.edit), EAbort) << c.nome;
            else
                EXPECT_NO_THROW(sai(c.edit)) << c.nome;
            // Checked in the blocking case too: the old name must be gone although the handler
            // threw.
            EXPECT_EQ(valor("BANCO_CREDITO"), S(c.bancoCredito)) << c.nome;
            const QStringList m = dialogs.messages().mid(antes);
            EXPECT_EQ(m, c.bloqueia ? QStringList{S("Banco do Fornecedor não Localizado! Por favor, verifique!")}
                                    : QStringList{})
                << c.nome;
        });
}

// Run as a step of the screen rules, the unknown bank's message does not stop the steps after it.
TEST_F(ConsultasNoEditor, RegraDeNomeNaoInterrompeAsRegrasDaTela)
{
    novo(41, "01", [&] {
        campo("CODIGO_BANCO_FORNECEDOR")->SetValue(275);
        campo("BANCO_CREDITO")->SetValue(S("ANTIGO"));
        campo("CODIGO_FILIAL")->SetValue(S("003"));
        EstadoTela s;
        // The failing step comes first on purpose: the branch label filled by the second step
        // proves that the run went on after the message.
        s.Passo(S("edtBanrisulBancoFornecedorExit")).Passo(S("dbeFilialCitiBankExit"));
        EXPECT_NO_THROW(editor->Aplica(s));
        EXPECT_TRUE(valor("BANCO_CREDITO").isEmpty());
        EXPECT_EQ(dialogs.messages().last(), S("Banco do Fornecedor não Localizado! Por favor, verifique!"));
        EXPECT_EQ(editor->Controle<TLabel>(S("lblFilialCitiBank"))->Caption(), S("RIO DE JANEIRO"));
    });
}

TEST_F(ConsultasNoEditor, CodigoInssPreencheOuLimpaAsDuasColunas)
{
    struct Caso {
        const char* nome;
        int banco;
        const char* modalidade;
        const char* edit;
        int codigo;
        const char* id;
        const char* descricao;
        bool mensagem;
    };
    // For Bradesco and HSBC, the unknown code 999 clears both columns and shows a message. Code 0
    // is no lookup at all: id 78001 and "ANTIGA" stay and nothing is shown.
    const Caso casos[] = {
        {"HSBC, encontrado", 399, "34", "DBEdit11", 2208, "78002", "Empresas em geral - CEI", false},
        {"HSBC, desconhecido", 399, "34", "DBEdit11", 999, "", "", true},
        {"HSBC, 0 ignorado", 399, "34", "DBEdit11", 0, "78001", "ANTIGA", false},
        {"Itaú, encontrado", 341, "16", "dbeCodigoPagamentoItau", 2100, "78001", "Empresas em geral - CNPJ", false},
        {"Bradesco CNAB 240, desconhecido", 237, "16", "dbeCodigoPagamentoBradesco", 999, "", "", true},
    };
    // The last case needs Bradesco's CNAB 240 page, so the layout is changed before the editor
    // opens and put back after the loop.
    exec("UPDATE zorva_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237");
    for (const Caso& c : casos)
        novo(c.banco, c.modalidade, [&] {
            const int antes = int(dialogs.messages().size());
            // Code 2100 also belongs to id 78001, so in that case it is the description, no longer
            // "ANTIGA", that shows the lookup ran.
            campo("ID_PARAMETRO_PAGAMENTO_INSS")->SetValue(78001);
            campo("DESCRICAO_PARAMETRO_PAG_INSS")->SetValue(S("ANTIGA"));
            campo("CODIGO_PARAMETRO_PAG_INSS")->SetValue(c.codigo);
            sai(c.edit);
            EXPECT_EQ(valor("ID_PARAMETRO_PAGAMENTO_INSS"), S(c.id)) << c.nome;
            EXPECT_EQ(valor("DESCRICAO_PARAMETRO_PAG_INSS"), S(c.descricao)) << c.nome;
            EXPECT_EQ(dialogs.messages().mid(antes),
                      c.mensagem ? QStringList{S("Atenção! \rCódigo de Pagamento não localizado!")} : QStringList{})
                << c.nome;
        });
    exec("UPDATE zorva_fin.banco SET leiaute_pagfor = 'CNAB 500' WHERE codigo_banco = 237");
}

TEST_F(ConsultasNoEditor, ConsultaInssQueFalhaChegaAoFormularioDeErro)
{
    novo(399, "34", [&] {
        campo("ID_PARAMETRO_PAGAMENTO_INSS")->SetValue(78001);
        campo("DESCRICAO_PARAMETRO_PAG_INSS")->SetValue(S("ANTIGA"));
        campo("CODIGO_PARAMETRO_PAG_INSS")->SetValue(2208);
        // Renamed after novo() has opened the part, because that query joins this table too and
        // would fail before the edit is reached.
        exec("ALTER TABLE zorva_rh.parametro_pagamento_inss RENAME TO parametro_pagamento_inss_fora");
        QString recebido;
        // Other kinds of exception leave recebido empty, so the test passes for a database error
        // alone.
        TApplication::instance().SetOnException([&](const std::exception& e) {
            if (dynamic_cast<const EDatabaseError*>(&e))
                recebido = S(e.what());
        });
        // RunGuarded passes what the handler throws to OnException, as for an event of the running
        // application.
        TApplication::instance().RunGuarded([&] { sai("DBEdit11"); });
        // The handler refers to a local variable, so it is removed before that goes out of scope.
        // The table gets its name back before the checks, as later tests need it.
        TApplication::instance().SetOnException(nullptr);
        exec("ALTER TABLE zorva_rh.parametro_pagamento_inss_fora RENAME TO parametro_pagamento_inss");
        EXPECT_FALSE(recebido.isEmpty());
        // Nothing was taken for an answer: the old parameter stays as it was.
        EXPECT_EQ(valor("ID_PARAMETRO_PAGAMENTO_INSS"), S("78001"));
        EXPECT_EQ(valor("DESCRICAO_PARAMETRO_PAG_INSS"), S("ANTIGA"));
    });
}

// Typed values travel bound: quoting forms that would widen a spliced condition find nothing.
TEST_F(ConsultasNoEditor, ValoresComAspasNaoMudamAsConsultas)
{
    ConsultasCamposBanco consultas([] { return SqlFilialCitiBank().str(); });
    // Kept to compare after each value: the statement's text must stay the same whatever is looked
    // up.
    const QString sql = consultas.SqlFilial();
    // Spliced into a quoted condition, "003' --" would close the literal after 003, comment out
    // the rest and find Rio de Janeiro. Bound, it is compared whole and matches no branch.
    for (const char* v : {"1' OR '1'='1", "003' --", "' OR ''='", "003'; DELETE FROM zorva_fin.banco; --"}) {
        EXPECT_EQ(consultas.NomeFilial(S(v)), QString()) << v;
        EXPECT_EQ(consultas.SqlFilial(), sql) << v;
        try {
            EXPECT_TRUE(VarIsNull(consultas.NomeBanco(S(v)))) << v;
        } catch (const EDatabaseError&) {
            // Refused as no number: the text never reached the statement.
        }
    }
    // Shows that the empty answers above did not come from a broken query, and that bank 341
    // survived the DELETE in the last value.
    EXPECT_EQ(consultas.NomeFilial(S("003")), S("RIO DE JANEIRO"));
    EXPECT_EQ(VarToStr(consultas.NomeBanco(341)), S("ITAU"));
}

TEST_F(ConsultasNoEditor, FilialForaDaListaDeixaORotuloVazioEFicaGravada)
{
    novo(745, "073", [&] {
        auto* rotulo = editor->Controle<TLabel>(S("lblFilialCitiBank"));
        // A listed branch goes first to fill the label; otherwise an empty label after 999 would
        // prove nothing.
        campo("CODIGO_FILIAL")->SetValue(S("003"));
        sai("dbeFilialCitiBank");
        EXPECT_EQ(rotulo->Caption(), S("RIO DE JANEIRO"));
        campo("CODIGO_FILIAL")->SetValue(S("999"));
        sai("dbeFilialCitiBank");
        EXPECT_TRUE(rotulo->Caption().isEmpty());
        EXPECT_EQ(valor("CODIGO_FILIAL"), S("999"));
    });
}

TEST_F(ConsultasNoEditor, F3PesquisaOBancoSalvoComBotaoDesligado)
{
    auto f3 = [&](const char* nome) {
        // The handler takes the key by reference and sets it to 0 when it has used it. The return
        // value thus tells a handled F3 (0) from an ignored one.
        int tecla = Qt::Key_F3;
        edit(nome)->OnKeyDown(edit(nome)->Widget(), tecla, Qt::NoModifier);
        return tecla;
    };
    novo(1, "03", [&] {
        escolhe("Código", 341);
        EXPECT_EQ(f3("dbeCodBancoForn"), 0);
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR")->AsInteger(), 341);
        EXPECT_EQ(valor("BANCO_CREDITO"), S("ITAU"));
    });
    // The favoured party's lock turns the search off, for the key as well.
    novo(1, "03", [&] {
        const int antes = modais();
        // No choice is queued here: the key must come back unchanged in effect, with no lookup
        // opened.
        EXPECT_NE(f3("dbeCodBancoForn"), 0);
        EXPECT_EQ(modais(), antes);
    }, 78002);
}

TEST_F(ConsultasNoEditor, BotoesDePesquisaECadastro)
{
    // Each search puts the chosen value in its column and runs the edit's rule.
    struct Caso {
        const char* nome;
        int banco;
        const char* modalidade;
        const char* botao;
        const char* coluna;
        Variant escolha;
        const char* campo;
        const char* esperado;
    };
    // coluna and escolha pick the row in the dialog, campo and esperado check the part, and the
    // two sides may differ. Choosing bank 341 is checked by the name "ITAU", which the edit's rule
    // fills. Code 1007 is stored as 7 by the document type search and as 1007 by the GPS code
    // search. The branch is text, so "016" keeps its zero.
    const Caso casos[] = {
        {"banco do crédito HSBC", 399, "01", "SpeedButton8", "Código", 341, "BANCO_CREDITO", "ITAU"},
        {"banco do DOC do PAG-FOR", 237, "03", "SpeedButton3", "Código", 1, "CODIGO_BANCO_FORNECEDOR", "1"},
        {"código INSS do HSBC", 399, "34", "SpeedButton9", "Código", 2100, "DESCRICAO_PARAMETRO_PAG_INSS",
         "Empresas em geral - CNPJ"},
        {"tipo de documento GPS", 409, "07", "psqTipoDocUnb", "Código", 1007, "TIPO_DOCUMENTO", "7"},
        {"código GPS", 409, "07", "psqCodPagGPSUnb", "Código", 1007, "CODIGO_RECEITA_TRIBUTO", "1007"},
        {"filial Citibank", 745, "073", "psqFilialCitiBank", "Código", S("016"), "CODIGO_FILIAL", "016"},
    };
    for (const Caso& c : casos)
        novo(c.banco, c.modalidade, [&] {
            escolhe(c.coluna, c.escolha);
            editor->Controle<TSpeedButton>(S(c.botao))->Click();
            EXPECT_EQ(valor(c.campo), S(c.esperado)) << c.nome;
        });
    for (const char* botao : {"SpeedButton5", "SpeedButton11"})
        novo(399, "30", [&] {
            // Stays false if no dialog opens or if another form does, so both fail the test.
            bool cadastro = false;
            dialogs.modalScripts.push_back([&](QWidget* w) {
                cadastro = dynamic_cast<TF_Banco*>(w) != nullptr;
                return int(mrCancel);
            });
            auto* b = editor->Controle<TSpeedButton>(S(botao));
            // Inside a lambda this leaves just the script; novo() still cancels the part and the
            // loop goes on to the next button.
            ASSERT_NE(b, nullptr) << botao;
            EXPECT_EQ(b->Hint(), S("Cadastrar Bancos"));
            b->Click();
            EXPECT_TRUE(cadastro) << botao;
        });
}

TEST_F(ConsultasNoEditor, CaixaDeFgtsENomeDoFavorecido)
{
    novo(1, "11", [&] {
        campo("TIPO_CONTRIBUINTE")->SetValue(S("1"));
        campo("PAGAMENTO_FGTS")->SetValue(S("1"));
        auto* pix = editor->Controle<TTabSheet>(S("TabPix"));
        // Shown by hand, so that finding it hidden after the click can be put down to the screen
        // rules.
        pix->SetTabVisible(true);
        editor->Controle<TDBCheckBox>(S("ckPagFGTSBB"))->Click();
        EXPECT_EQ(valor("TIPO_CONTRIBUINTE"), S("2"));
        // The screen rules ran after it (they start by hiding the PIX page).
        EXPECT_FALSE(pix->TabVisible());
    });
    novo(399, "01", [&] {
        campo("TIPO_PESSOA_FAVORECIDO")->SetValue(S("J"));
        campo("RAZAO_SOCIAL_FAVORECIDO")->SetValue(S("JOSE DA SILVA"));
        // With no document to go by, the name decides: "JOSE DA SILVA" turns the J set above into
        // F.
        campo("CNPJ_CPF_FAVORECIDO")->SetValue(Null());
        sai("DBEdit4");
        EXPECT_EQ(valor("TIPO_PESSOA_FAVORECIDO"), S("F"));
        // A company's document keeps the company.
        campo("CNPJ_CPF_FAVORECIDO")->SetValue(S("11444777000161"));
        // The column holds F from the previous exit, so J here is written by the rule from the
        // 14-digit document, although the name is still a person's.
        sai("DBEdit4");
        EXPECT_EQ(valor("TIPO_PESSOA_FAVORECIDO"), S("J"));
    });
}

TEST_F(ConsultasNoEditor, FotoDasPaginasComPesquisas)
{
    // The pictures are taken inside the script, while the editor is on screen.
    novo(409, "07", [&] { ExpectNotBlank(editor, S("consultas_unibanco_tributo")); });
    novo(399, "34", [&] {
        // Looked up first so that the picture shows the INSS code with its description.
        campo("CODIGO_PARAMETRO_PAG_INSS")->SetValue(2100);
        sai("DBEdit11");
        ExpectNotBlank(editor, S("consultas_hsbc_inss"));
    });
}

}  // namespace

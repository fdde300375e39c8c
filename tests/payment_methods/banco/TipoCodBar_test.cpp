// Bar-code layouts: one default per bank, the order of a new field, the
// columns a field may fill, deleting a layout with fields and copying one.
#include "BancoFixture.h"

#include "payment_methods/banco/RegrasBanco.h"
#include "payment_methods/banco/U_Config_Boleto.h"
#include "payment_methods/banco/U_Copia_Config_Boleto.h"
#include "payment_methods/banco/U_TipoCodBar.h"
#include "platform/db/Query.h"

namespace {

// Shared by two refusals that must read the same to the user: the one from the check before saving
// and the one from the database's unique index.
const QString padraoRecusado =
    QStringLiteral("Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco.");

}  // namespace

// Adds known layouts and two helpers that follow the nesting of the windows: naTipo opens the
// layout editor from the bank editor, and novoCampo opens the field editor from the layout editor.
// Both queue their script first and then click, so they return when the dialog has closed.
class TipoCodBarTest : public BancoTest {
protected:
    void SetUp() override
    {
        BancoTest::SetUp();
        // Layouts 1 and 2 belong to bank 1 and layout 3 to bank 237. Layout 1 starts as its bank's
        // default and layout 2 does not, which the default and copy tests rely on.
        exec("INSERT INTO zorva_fin.tipo_codbar VALUES (1, 1, 'FEBRABAN', 1), (2, 1, 'OUTRO', 0), (3, 237, 'BRADESCO', 1)");
        // The five fields belong to layout 1, three of tipo 0 and two of tipo 1. Later
        // expectations such as "1/5" and the count of 5 come from here, so a row added here
        // changes them.
        exec("INSERT INTO zorva_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, tipo, ordem,"
             " descricao, nome_campo, posicao, tamanho) VALUES"
             " (1, 1, 1, 0, 1, 'Banco', 'CODIGO_BANCO', 1, 3), (2, 1, 1, 0, 2, 'Moeda', 'MOEDA', 4, 1),"
             " (3, 1, 1, 0, 3, 'Valor', 'VALOR_DOCUMENTO', 10, 10), (4, 1, 1, 1, 1, 'Banco', 'CODIGO_BANCO', 1, 3),"
             " (5, 1, 1, 1, 2, 'Campo livre', 'CAMPO_LIVRE', 5, 5)");
    }

    // On the layout of the open bank editor, runs the script in its editor.
    void naTipo(TF_Banco_Detalhe* d, double id, const std::function<void(TF_TipoCodBar*)>& script)
    {
        // The button works on the current row, so the layout is selected first. A failed ASSERT
        // leaves this helper only: nothing is queued or clicked, but the calling test goes on.
        ASSERT_TRUE(d->Q_TipoCodBar->Locate("id_tipo_codbar", id));
        dialogs.modalScripts.push_back([script](QWidget* w) {
            auto* t = dynamic_cast<TF_TipoCodBar*>(w);
            script(t);
            // A refused save leaves the row in edit or insert state. Cancelling drops the typed
            // value, so the next layout opened from the same bank editor does not start with it.
            if (t->MainTable->State() != TDataSetState::Browse)
                t->MainTable->Cancel();
            return int(mrCancel);
        });
        d->bt_ModificaTpCodBar->Click();
    }

    // Adds a field in the layout editor; true when it was saved.
    bool novoCampo(TF_TipoCodBar* t, const char* nome, int tipo, int posicao, int tamanho, int ordem = 0)
    {
        // Written by the script through its reference capture, which is valid because the click
        // below does not return before the script has run. It stays false if the dialog never
        // opens.
        bool gravado = false;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* c = dynamic_cast<TF_Config_Boleto*>(w);
            TQuery* q = c->MainTable;
            q->FieldByName("nome_campo")->SetAsString(nome);
            q->FieldByName("tipo")->SetAsInteger(tipo);
            q->FieldByName("posicao")->SetAsInteger(posicao);
            q->FieldByName("tamanho")->SetAsInteger(tamanho);
            // Zero means that no order is typed, and the number the program proposes is left in
            // place.
            if (ordem)
                q->FieldByName("ordem")->SetAsInteger(ordem);
            gravado = clica(c->B_Grava);
            // After a refusal the new field is still pending; cancelling it keeps it out of the
            // layout for the calls that follow.
            if (q->State() != TDataSetState::Browse)
                q->Cancel();
            return int(mrCancel);
        });
        t->B_Adiciona->Click();
        return gravado;
    }
};

TEST_F(TipoCodBarTest, OneDefaultPerBank)
{
    altera(1, [&](TF_Banco_Detalhe* d) {
        // A second default is refused by the check.
        naTipo(d, 2, [&](TF_TipoCodBar* t) {
            t->MainTable->FieldByName("codigo_barra_padrao")->SetAsInteger(1);
            EXPECT_FALSE(clica(t->B_Grava));
            EXPECT_EQ(mensagens(), QStringList{padraoRecusado});
        });
        // Unmarked, then the other marked: two saves.
        naTipo(d, 1, [&](TF_TipoCodBar* t) {
            // Layout 1 has to be unmarked first, as marking 2 while 1 is still the default is what
            // was just refused. The pair goes from 1:1,2:0 through 1:0,2:0 to 1:0,2:1, so for a
            // moment the bank has no default.
            t->MainTable->FieldByName("codigo_barra_padrao")->SetAsInteger(0);
            EXPECT_TRUE(clica(t->B_Grava));
        });
        naTipo(d, 2, [&](TF_TipoCodBar* t) {
            t->MainTable->FieldByName("codigo_barra_padrao")->SetAsInteger(1);
            EXPECT_TRUE(clica(t->B_Grava));
        });
        EXPECT_EQ(committed("select string_agg(id_tipo_codbar || ':' || codigo_barra_padrao, ',' order by id_tipo_codbar)"
                            " from zorva_fin.tipo_codbar where codigo_banco = 1"),
                  "1:0,2:1");
        // Another session marks layout 1 between this session's check and its
        // write: the database's index decides, and the same message is shown.
        naTipo(d, 2, [&](TF_TipoCodBar* t) {
            // Layout 2 is unmarked so that bank 1 has no default. The check then finds nothing to
            // object to when layout 1 is marked, and the refusal can come only from the index.
            t->MainTable->FieldByName("codigo_barra_padrao")->SetAsInteger(0);
            EXPECT_TRUE(clica(t->B_Grava));
        });
        naTipo(d, 1, [&](TF_TipoCodBar* t) {
            // The layout editor posts through the bank editor's query, so the handler is wrapped
            // there. The copy in verifica keeps the real check, both to run it first and to
            // restore it afterwards.
            auto verifica = d->Q_TipoCodBar->BeforePost;
            d->Q_TipoCodBar->BeforePost = [&, verifica](TDataSet* ds) {
                verifica(ds);
                // Runs on the other connection after the check has passed and before this
                // session's row is written: layout 2 becomes the default there while layout 1 is
                // being posted here.
                testdb::exec(other, "UPDATE zorva_fin.tipo_codbar SET codigo_barra_padrao = 1 WHERE id_tipo_codbar = 2");
            };
            t->MainTable->FieldByName("codigo_barra_padrao")->SetAsInteger(1);
            EXPECT_FALSE(clica(t->B_Grava));
            EXPECT_EQ(mensagens(), QStringList{padraoRecusado});
            // Put back because the wrapper belongs to this one save; left in place, it would
            // repeat the other session's update on later posts.
            d->Q_TipoCodBar->BeforePost = verifica;
        });
    });
    // The other session's mark on layout 2 stands and this session's mark on layout 1 was not
    // stored.
    EXPECT_EQ(committed("select string_agg(id_tipo_codbar::text, ',') from zorva_fin.tipo_codbar"
                        " where codigo_banco = 1 and codigo_barra_padrao = 1"),
              "2");
}

// The number is counted per tipo. The calls alternate between the two types on purpose: MOEDA is
// the third field added but the second of tipo 0, so it gets 2, where a single counter would give
// 3.
TEST_F(TipoCodBarTest, NewFieldsAreOrderedWithinTheirType)
{
    altera(1, [&](TF_Banco_Detalhe* d) {
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* t = dynamic_cast<TF_TipoCodBar*>(w);
            // The script never clicks this editor's own save, yet the final query finds NOVO with
            // its fields, so the layout row has to be stored in the course of adding them.
            t->MainTable->FieldByName("descricao")->SetAsString("NOVO");
            EXPECT_TRUE(novoCampo(t, "fator_vencimento", 0, 6, 4));
            EXPECT_TRUE(novoCampo(t, "campo_livre", 1, 5, 5));
            EXPECT_TRUE(novoCampo(t, "moeda", 0, 4, 1));
            EXPECT_TRUE(novoCampo(t, "campo_livre", 1, 11, 10));
            EXPECT_TRUE(novoCampo(t, "carteira", 1, 21, 2, 7));  // an order the user typed is kept
            // The number in brackets is the group's row count: two fields were added with tipo 0
            // and three with tipo 1.
            EXPECT_EQ(t->G_Config_Boleto->GroupCaptions(),
                      (QStringList{"Tipo: Código Barra (2)", "Tipo: Linha Digitável (3)"}));
            if (t->MainTable->State() != TDataSetState::Browse)
                t->MainTable->Cancel();
            return int(mrCancel);
        });
        d->bt_AdicionaTpCodBar->Click();
    });
    EXPECT_EQ(committed("select string_agg(tipo || '/' || ordem || '/' || nome_campo, ',' order by tipo, ordem)"
                        " from zorva_fin.config_boleto c join zorva_fin.tipo_codbar t using (id_tipo_codbar)"
                        " where t.descricao = 'NOVO'"),
              "0/1/FATOR_VENCIMENTO,0/2/MOEDA,1/1/CAMPO_LIVRE,1/2/CAMPO_LIVRE,1/7/CARTEIRA");
}

TEST_F(TipoCodBarTest, FieldNamesComeOnlyFromThePaymentPartsColumns)
{
    // The column list is the payment part's own, read with bound parameters.
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // Counts the table's columns, without its key and its title, that the view also lists. Equal
    // to the view's row count, it shows that the view offers nothing beyond those columns.
    q.SQL().Add(QStringLiteral(
        "select count(*) from information_schema.columns c where c.table_schema = :esquema and c.table_name = :tabela"
        " and c.column_name not in (:chave, :titulo)"
        " and upper(c.column_name) in (select column_name from zorva_fin.v_coluna_titulo_pagar_modalidade)"));
    q.ParamByName("esquema").SetAsString("zorva_fin");
    q.ParamByName("tabela").SetAsString("titulo_pagar_modalidade");
    q.ParamByName("chave").SetAsString("id_titulo_pagar_modalidade");
    q.ParamByName("titulo").SetAsString("sequencial_titulo_pagar");
    q.Open();
    EXPECT_EQ(q.Field(0)->AsString(), scalar("select count(*) from zorva_fin.v_coluna_titulo_pagar_modalidade"));
    // The other direction: the table's column count less the two excluded ones must match the
    // view, so a column added to the table has to appear there too.
    EXPECT_EQ(scalar("select count(*) - 2 from information_schema.columns where table_schema = 'zorva_fin'"
                     " and table_name = 'titulo_pagar_modalidade'"),
              scalar("select count(*) from zorva_fin.v_coluna_titulo_pagar_modalidade"));

    struct Case {
        const char* name;
        const char* typed;
        const char* column;  // "" refused
    };
    // A name is trimmed, put in upper case and then has to equal a listed column as a whole.
    // Quotes, comments or a line break around a real name make it a different name, so the answer
    // is empty.
    const Case cases[] = {
        {"a column, any case", "valor_Documento", "VALOR_DOCUMENTO"},
        {"blanks around", " campo_livre ", "CAMPO_LIVRE"},
        {"unknown name", "NAO_EXISTE", ""},
        {"the row's key", "ID_TITULO_PAGAR_MODALIDADE", ""},
        {"the row's title", "sequencial_titulo_pagar", ""},
        {"quote injection", "X' OR '1'='1", ""},
        {"comment injection", "VALOR_DOCUMENTO'--", ""},
        {"statement injection", "VALOR_DOCUMENTO'); DROP TABLE zorva_fin.config_boleto; --", ""},
        {"double quotes", "\"VALOR_DOCUMENTO\"", ""},
        {"dollar quoting", "$$VALOR_DOCUMENTO$$", ""},
        {"line break", "VALOR_DOCUMENTO\r\nOR 1=1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColunaModalidade(QString::fromUtf8(c.typed)), QString::fromUtf8(c.column)) << c.name;

    altera(1, [&](TF_Banco_Detalhe* d) {
        naTipo(d, 1, [&](TF_TipoCodBar* t) {
            for (const char* nome : {"NAO_EXISTE", "X' OR '1'='1"}) {
                dialogs.modalScripts.push_back([&, nome](QWidget* w) {
                    auto* c = dynamic_cast<TF_Config_Boleto*>(w);
                    c->MainTable->FieldByName("nome_campo")->SetAsString(nome);
                    // The name is checked when the edit loses focus, so the edit must have the
                    // focus before foca moves it to the description.
                    c->FocusControl(c->E_Campo);
                    EXPECT_TRUE(foca(c, c->E_Descricao)) << nome << ": the row stays as typed";
                    // A refused name is neither cleared nor corrected, and the description is not
                    // filled from it; the user still sees what was typed.
                    EXPECT_EQ(c->MainTable->FieldByName("nome_campo")->AsString(), nome);
                    EXPECT_TRUE(c->MainTable->FieldByName("descricao")->IsNull());
                    EXPECT_FALSE(clica(c->B_Grava)) << nome;
                    c->MainTable->Cancel();
                    return int(mrCancel);
                });
                t->B_Adiciona->Click();
                // The same message twice for one name: once on leaving the edit and once from
                // B_Grava, which checks again by itself.
                EXPECT_EQ(mensagens(), (QStringList{"Nome de Campo Inválido!", "Nome de Campo Inválido!"})) << nome;
            }
            // A valid name leaving the edit gives a new row its description.
            dialogs.modalScripts.push_back([&](QWidget* w) {
                auto* c = dynamic_cast<TF_Config_Boleto*>(w);
                c->MainTable->FieldByName("nome_campo")->SetAsString("carteira");
                c->FocusControl(c->E_Campo);
                EXPECT_TRUE(foca(c, c->E_Descricao));
                // The description takes the column's upper-case name, CARTEIRA, and not the text
                // as typed.
                EXPECT_EQ(c->MainTable->FieldByName("descricao")->AsString(), "CARTEIRA");
                c->MainTable->Cancel();
                return int(mrCancel);
            });
            t->B_Adiciona->Click();
        });
    });
    // Just the five fields from SetUp: the refused rows and the valid but cancelled one left
    // nothing behind.
    EXPECT_EQ(committed("select count(*) from zorva_fin.config_boleto"), "5");
}

TEST_F(TipoCodBarTest, ValorDocumentoOncePerTypeOtherColumnsMayRepeat)
{
    altera(1, [&](TF_Banco_Detalhe* d) {
        naTipo(d, 1, [&](TF_TipoCodBar* t) {
            // Layout 1 already has VALOR_DOCUMENTO with tipo 0 from SetUp. The refusal is about
            // the column and its tipo, not the position: 20 to 24 does not overlap the existing 10
            // to 19.
            EXPECT_FALSE(novoCampo(t, "VALOR_DOCUMENTO", 0, 20, 5));
            EXPECT_EQ(mensagens(), QStringList{"Campo VALOR_DOCUMENTO já informado neste tipo de CodBar!"});
            EXPECT_TRUE(novoCampo(t, "VALOR_DOCUMENTO", 1, 38, 10)) << "the typed line has none yet";
            EXPECT_TRUE(novoCampo(t, "CODIGO_BANCO", 0, 20, 1)) << "a whole-number column twice";
            EXPECT_TRUE(novoCampo(t, "CAMPO_LIVRE", 1, 11, 10)) << "a text column twice";
        });
    });
    // Four of the five fields from SetUp match the filter, MOEDA being the one left out, and three
    // were added, which gives the seven listed.
    EXPECT_EQ(committed("select string_agg(tipo || nome_campo, ',' order by tipo, nome_campo) from zorva_fin.config_boleto"
                        " where nome_campo in ('VALOR_DOCUMENTO', 'CODIGO_BANCO', 'CAMPO_LIVRE')"),
              "0CODIGO_BANCO,0CODIGO_BANCO,0VALOR_DOCUMENTO,1CAMPO_LIVRE,1CAMPO_LIVRE,1CODIGO_BANCO,1VALOR_DOCUMENTO");
}

TEST_F(TipoCodBarTest, DeletingALayoutWithFieldsDeletesNothingUntilBothAnswersAreYes)
{
    struct Case {
        const char* name;
        std::vector<int> respostas;  // the fields question, then the layout's own
        const char* restam;          // layouts and fields of layout 1 left
    };
    // The order matters: the cases share one database, and "Yes twice" removes layout 1, which the
    // others need to find.
    const Case cases[] = {
        {"No to the fields", {IDNO}, "1/5"},
        {"Yes, then the layout declined", {IDYES, mrNo}, "1/5"},
        {"Yes twice", {IDYES, mrYes}, "0/0"},
    };
    for (const Case& c : cases) {
        altera(1, [&](TF_Banco_Detalhe* d) {
            ASSERT_TRUE(d->Q_TipoCodBar->Locate("id_tipo_codbar", 1));
            for (int r : c.respostas)
                dialogs.messageAnswers.push_back(r);
            d->bt_ExcluirTpCodBar->Click();
            QStringList esperadas{QStringLiteral("Existem registros de campos para esse tipo de CodBar.\rDeseja excluir "
                                                 "eles para poder continuar?")};
            // The layout's own question comes up only after Yes to the fields, so a second answer
            // in the case means a second message.
            if (c.respostas.size() > 1)
                esperadas << QStringLiteral("Deseja excluir registro?");
            EXPECT_EQ(mensagens(), esperadas) << c.name;
        });
        // Yes followed by No must leave 1/5. Fields deleted and committed right after the first
        // answer would show here as 1/0.
        EXPECT_EQ(committed("select (select count(*) from zorva_fin.tipo_codbar where id_tipo_codbar = 1) || '/' ||"
                            " (select count(*) from zorva_fin.config_boleto where id_tipo_codbar = 1)"),
                  c.restam)
            << c.name;
    }
}

TEST_F(TipoCodBarTest, CopyToAnotherBank)
{
    // Gives another bank's layout a field with key 6, the highest in the table. The copy of layout
    // 1 must not pick it up, and the copied fields need keys above it.
    exec("INSERT INTO zorva_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, tipo, ordem,"
         " descricao, nome_campo, posicao, tamanho) VALUES (6, 3, 237, 0, 1, 'Banco', 'CODIGO_BANCO', 1, 3)");
    struct Case {
        const char* name;
        const char* destino;
        bool transacaoDoHost;
        QStringList mensagens;
        const char* copiados;  // layouts and fields of bank 341 afterwards
    };
    const Case cases[] = {
        {"unknown destination", "999", false,
         {"Banco Destino informado (999) não encontrado !\nInforme um Banco válido!"}, "0/0"},
        {"five fields to 341", "341", false, {}, "1/5"},
        {"inside the host's transaction", "341", true, {}, "1/5"},
    };
    for (const Case& c : cases) {
        // Both 341 cases expect exactly 1/5, so what the previous case copied is removed first,
        // the fields before their layout.
        exec("DELETE FROM zorva_fin.config_boleto WHERE codigo_banco = 341; DELETE FROM zorva_fin.tipo_codbar WHERE codigo_banco = 341");
        // Opened on the program's own connection before the editor, so the copy finds a
        // transaction that it did not start and must not end.
        if (c.transacaoDoHost)
            exec("BEGIN");
        altera(1, [&](TF_Banco_Detalhe* d) {
            ASSERT_TRUE(d->Q_TipoCodBar->Locate("id_tipo_codbar", 1));
            dialogs.modalScripts.push_back([&](QWidget* w) {
                auto* f = dynamic_cast<TF_Copia_Config_Boleto*>(w);
                EXPECT_EQ(f->L_Origem->Caption(), "1 - BANCO DO BRASIL");
                EXPECT_EQ(f->L_TipoCodBar->Caption(), "1 - FEBRABAN");
                f->E_Destino->SetText(c.destino);
                f->B_OK->Click();
                return int(mrOk);
            });
            d->b_copiaTpCodBar->Click();
            EXPECT_EQ(d->Q_TipoCodBar->FieldByName("id_tipo_codbar")->AsInteger(), 1) << c.name << ": the row is selected again";
        });
        EXPECT_EQ(mensagens(), c.mensagens) << c.name;
        const char* contagem = "select (select count(*) from zorva_fin.tipo_codbar where codigo_banco = 341) || '/' ||"
                               " (select count(*) from zorva_fin.config_boleto where codigo_banco = 341)";
        // scalar reads through the program's connection and sees its uncommitted rows, whereas
        // committed sees just what has been committed. Comparing the two shows whether the copy
        // ended the host's transaction.
        EXPECT_EQ(scalar(contagem), c.copiados) << c.name;
        if (c.transacaoDoHost) {
            EXPECT_TRUE(db.InTransaction()) << c.name << ": the host's transaction stays open";
            EXPECT_EQ(committed(contagem), "0/0") << c.name << ": and uncommitted";
            exec("COMMIT");
        }
        EXPECT_EQ(committed(contagem), c.copiados) << c.name;
    }
    // Each entry is description, default mark, colon, then order, column, position and size:
    // "FEBRABAN0:1CODIGO_BANCO13" is order 1, position 1, size 3. The copy arrives with mark 0
    // although layout 1 is its bank's default.
    EXPECT_EQ(scalar("select string_agg(t.descricao || t.codigo_barra_padrao || ':' || c.ordem || c.nome_campo || c.posicao"
                     " || c.tamanho, ',' order by c.tipo, c.ordem) from zorva_fin.tipo_codbar t"
                     " join zorva_fin.config_boleto c using (id_tipo_codbar) where t.codigo_banco = 341"),
              "FEBRABAN0:1CODIGO_BANCO13,FEBRABAN0:2MOEDA41,FEBRABAN0:3VALOR_DOCUMENTO1010,"
              "FEBRABAN0:1CODIGO_BANCO13,FEBRABAN0:2CAMPO_LIVRE55");
    EXPECT_EQ(scalar("select count(*) from zorva_fin.config_boleto where codigo_banco = 341 and sequencial_config_boleto <= 6"),
              "0") << "new keys";
}

// The payment parts of a title on its detail form, against the database: the
// parts of the view-driven banks stored, the portfolio value written by the
// saves and deletes only, the refusals of sent and settled parts, the title
// allocation another user stored, and a picture of the page.
#include "ModalidadeFixture.h"

#include "framework/U_Rotinas_Banco.h"

#include "Screenshot.h"

namespace {

TField* campo(TDataSet* q, const char* nome) { return q->FieldByName(QString::fromLatin1(nome)); }

Currency reais(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

// A part of the editor's: paying bank, modality, its text and the amount.
std::function<void(TQuery*, TF_Titulo_Pagar_Detalhe_Modalidade*)> parte(int banco, const QString& modalidade, const QString& descricao, const char* valor)
{
    // Fills a part as a user would and leaves the saving to the caller. Everything is captured by
    // copy because the function runs later, when the editor opens; valor is kept as a pointer and
    // so must be a literal.
    return [=](TQuery* q, TF_Titulo_Pagar_Detalhe_Modalidade*) {
        campo(q, "CODIGO_BANCO_MODALIDADE")->SetAsInteger(banco);
        campo(q, "MODALIDADE_PAGAMENTO")->SetAsString(modalidade);
        campo(q, "DESCRICAO_MODALIDADE")->SetAsString(descricao);
        campo(q, "VALOR")->SetAsCurrency(reais(valor));
        // A payee whose CPF has correct check digits, so that the document check does not get in
        // the way of what the test is about.
        campo(q, "RAZAO_SOCIAL_FAVORECIDO")->SetAsString(QStringLiteral("João Antônio Ribeiro"));
        campo(q, "TIPO_PESSOA_FAVORECIDO")->SetAsString(QStringLiteral("F"));
        campo(q, "CNPJ_CPF_FAVORECIDO")->SetAsString(QStringLiteral("529.982.247-25"));
    };
}

const char* const kMaior = "O valor a pagar não pode ser maior que o valor do título!";
const char* const kNaoExclui = "Atenção! Esta modalidade já foi enviada ao banco ou liquidada e não pode ser excluída!";

}  // namespace

// Follows one title through adding, changing and deleting parts and checks the portfolio value
// after each step. It is the title's value less its parts: 300, then 200 and 150 after two
// additions, 0 after a change, 50 after a deletion, and 150 once the title itself is raised to
// 400.
TEST_F(ModalidadeTest, PartsAddedChangedAndDeletedCarryThePortfolioValue)
{
    // Title 4003: 300,00, no parts; its supplier has no bank of its own.
    exec("UPDATE zorva_fin.titulo_pagar SET valor_carteira = 999 WHERE sequencial_titulo_pagar = 4003");
    const QString citibank = QStringLiteral("Transf. de fundos entre contas Citibank com aviso ao favorecido (TED)");
    // Makes sure the text is long enough to be worth testing. The stored length is compared with
    // it below, so a text cut on its way to the table would show.
    ASSERT_GE(citibank.size(), 65);
    noDetalhe(4003, [&](TF_Titulo_Pagar_Detalhe* e) {
        ModalidadesTitulo* m = e->Modalidades;
        TQuery* t = e->MainTable;
        EXPECT_TRUE(m->Q_Titulo_Modalidade->IsEmpty());
        EXPECT_TRUE(e->SpeedButton1->Enabled());
        EXPECT_TRUE(e->edtFavorecido->isEnabled());
        // Loading showed the value the parts leave and wrote nothing.
        EXPECT_EQ(campo(t, "VALOR_CARTEIRA")->AsCurrency(), reais("300"));
        // The stored 999 is wrong on purpose. The form shows 300, yet the table still holds 999,
        // which proves that opening the page only calculates.
        EXPECT_EQ(scalar("SELECT valor_carteira FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4003"), "999.00");

        // Queued before the click on the add button, which opens the editor and returns only after
        // this script has run and saved.
        naProximaEdicao([&](TQuery* q, TF_Titulo_Pagar_Detalhe_Modalidade* ed) {
            // The editor edits the page's own row and reads the list's row of the title.
            EXPECT_EQ(q, m->Q_Titulo_Modalidade);
            EXPECT_EQ(ed->Titulo, t);
            EXPECT_EQ(q->State(), TDataSetState::Insert);
            // A new part is offered everything the title has left, here the full 300, because
            // there are no parts yet.
            EXPECT_EQ(campo(q, "VALOR")->AsCurrency(), reais("300"));
            EXPECT_EQ(campo(q, "TIPO_CONTA")->AsString(), "1");
            parte(745, QStringLiteral("072"), citibank, "100")(q, ed);
        });
        e->SpeedButton1->Click();
        EXPECT_EQ(scalar("SELECT modalidade_pagamento || '|' || length(descricao_modalidade) FROM zorva_fin.titulo_pagar_modalidade"
                         " WHERE sequencial_titulo_pagar = 4003"),
                  "072|" + QString::number(citibank.size()));
        // The stored 999 gives way to 300 - 100 = 200 with the first saved part.
        EXPECT_EQ(scalar("SELECT valor_carteira FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4003"), "200.00");
        EXPECT_EQ(campo(t, "VALOR_CARTEIRA")->AsCurrency(), reais("200"));
        // The new portfolio value is already stored, so showing it in the title's row must not
        // count as a change the user still has to save.
        EXPECT_FALSE(RegistroAlterado(t));
        // With a first part stored the title's own payee can no longer be edited; it was open for
        // editing while there were none.
        EXPECT_FALSE(e->edtFavorecido->isEnabled());
        EXPECT_FALSE(e->btnFavorecido->isEnabled());
        // The payee's account came from the entity's first active account.
        EXPECT_EQ(campo(m->Q_Titulo_Modalidade, "CODIGO_BANCO_FORNECEDOR")->AsString(), "237");
        EXPECT_EQ(campo(m->Q_Titulo_Modalidade, "CONTA_CORRENTE_FORNECEDOR")->AsString(), "0012345");

        // The second part uses a text code as its modality and takes the value left from 200 to
        // 150.
        naProximaEdicao(parte(422, QStringLiteral("CHQ"), QStringLiteral("Cheque Administrativo"), "50"));
        e->SpeedButton1->Click();
        EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 4003 AND modalidade_pagamento = 'CHQ'"),
                  "1");
        EXPECT_EQ(scalar("SELECT valor_carteira FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4003"), "150.00");

        // A change counts only its difference; more than is left is refused
        // and stores nothing.
        ASSERT_TRUE(m->Q_Titulo_Modalidade->Locate(QStringLiteral("MODALIDADE_PAGAMENTO"), QStringLiteral("072")));
        // One cent too much: the other part holds 50, and 250.01 + 50 = 300.01 is more than the
        // title's 300.
        naProximaEdicao([](TQuery* q, TF_Titulo_Pagar_Detalhe_Modalidade*) { campo(q, "VALOR")->SetAsCurrency(reais("250.01")); });
        e->SpeedButton2->Click();
        // Looks for the refusal among everything shown since the last reading, so other messages
        // do not disturb the check.
        EXPECT_TRUE(mensagens().contains(QString::fromUtf8(kMaior)));
        EXPECT_EQ(scalar("SELECT valor FROM zorva_fin.titulo_pagar_modalidade WHERE modalidade_pagamento = '072' AND sequencial_titulo_pagar = 4003"),
                  "100.00");
        ASSERT_TRUE(m->Q_Titulo_Modalidade->Locate(QStringLiteral("MODALIDADE_PAGAMENTO"), QStringLiteral("072")));
        // The same change at the exact limit, 250 + 50 = 300, which is accepted and leaves
        // nothing.
        naProximaEdicao([](TQuery* q, TF_Titulo_Pagar_Detalhe_Modalidade*) { campo(q, "VALOR")->SetAsCurrency(reais("250")); });
        e->SpeedButton2->Click();
        EXPECT_EQ(scalar("SELECT valor_carteira FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4003"), "0.00");
        // With nothing left to distribute no further part can be added, so the button is off.
        EXPECT_FALSE(e->SpeedButton1->Enabled());

        ASSERT_TRUE(m->Q_Titulo_Modalidade->Locate(QStringLiteral("MODALIDADE_PAGAMENTO"), QStringLiteral("CHQ")));
        // Answers the deletion's question, and so has to be queued before the click.
        dialogs.messageAnswers.push_back(mrYes);
        e->SpeedButton3->Click();
        EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 4003"), "1");
        // The deleted part gives its 50 back. The remaining part holds 250 of the 300.
        EXPECT_EQ(scalar("SELECT valor_carteira FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4003"), "50.00");

        // A later save of the title writes what its parts leave of its new value.
        if (t->State() == TDataSetState::Browse)
            t->Edit();
        // Raises the title to 400. The one remaining part holds 250, so the save must store 150
        // and not the 50 written before.
        campo(t, "VALOR")->SetAsCurrency(reais("400"));
        e->Gravar(t);
        EXPECT_EQ(scalar("SELECT valor_carteira FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4003"), "150.00");

        ExpectNotBlank(e, QStringLiteral("titulo_detalhe_modalidades"));
    });
}

// The stored value is set to a wrong 999 and the page is then reloaded in several ways. Any write
// by a reload would replace the 999, so finding it afterwards proves that none took place.
TEST_F(ModalidadeTest, ReloadsWriteNothing)
{
    struct Caso {
        const char* nome;
        int titulo;
        const char* preparo;
    };
    const Caso casos[] = {
        {"viewing", 4001, "SELECT 1"},
        {"read-only showing", 4002, "SELECT zorva.pkg_zorva__set_proibicoes(0, 1, 0)"},
        {"approved title", 141, "UPDATE zorva.config_zorva SET aprovacao_pagamento = 1"},
    };
    for (const Caso& c : casos) {
        // Has to come before the form opens, so that the loading itself is covered by the check
        // too.
        exec("UPDATE zorva_fin.titulo_pagar SET valor_carteira = 999 WHERE sequencial_titulo_pagar = " + std::to_string(c.titulo));
        exec(c.preparo);
        noDetalhe(c.titulo, [&](TF_Titulo_Pagar_Detalhe* e) {
            // Reloads the parts directly, then by leaving the tab and coming back, then by calling
            // the page-change handler itself.
            e->Modalidades->Abre();
            e->PageControl1->SetActivePage(e->TabSheet1);
            e->PageControl1->SetActivePage(e->TabSheet4);
            e->PageControl1Change(e->PageControl1);
            EXPECT_FALSE(RegistroAlterado(e->MainTable)) << c.nome;
        });
        EXPECT_EQ(scalar("SELECT valor_carteira FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = " + std::to_string(c.titulo)),
                  "999.00")
            << c.nome;
        // All cases share one transaction, so the read-only setting and the approval flag are put
        // back before the next case.
        exec("SELECT zorva.pkg_zorva__set_proibicoes(0, 0, 0)");
        exec("UPDATE zorva.config_zorva SET aprovacao_pagamento = 0");
    }
}

// Two rules with different reach: a part in a written batch or already settled opens for viewing
// only, while one in an open batch or rejected can still be changed. Deleting is refused for all
// four.
TEST_F(ModalidadeTest, SentOrSettledPartsAreOnlyShownAndNeverDeleted)
{
    struct Caso {
        const char* nome;
        int titulo;
        int parte;
        bool consulta;  // Modify only shows it
    };
    const Caso casos[] = {
        {"sent in a written batch", 4001, 4001, true},
        {"in an open batch", 4001, 4002, false},
        {"settled", 4002, 4003, true},
        {"rejected", 4002, 4004, false},
    };
    for (const Caso& c : casos) {
        noDetalhe(c.titulo, [&](TF_Titulo_Pagar_Detalhe* e) {
            TQuery* q = e->Modalidades->Q_Titulo_Modalidade;
            ASSERT_TRUE(q->Locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), Variant(c.parte))) << c.nome;
            bool gravavel = false;
            TDataSetState estado = TDataSetState::Inactive;
            bool atualizaFornecedor = false;
            // The state is copied out while the editor is on screen and compared after it has
            // closed. The script does not save, so the part stays as it was for the deletion that
            // follows.
            naProximaEdicao(
                [&](TQuery* linha, TF_Titulo_Pagar_Detalhe_Modalidade* ed) {
                    gravavel = ed->B_Grava->Enabled();
                    estado = linha->State();
                    atualizaFornecedor = ed->B_AtualizaCadForn->isEnabled();
                },
                false);
            e->SpeedButton2->Click();
            EXPECT_EQ(gravavel, !c.consulta) << c.nome;
            EXPECT_EQ(atualizaFornecedor, !c.consulta) << c.nome;
            // Only a part that may be changed is put into Edit. For the others the row itself
            // stays out of editing, beyond the disabled buttons.
            EXPECT_EQ(estado == TDataSetState::Edit, !c.consulta) << c.nome;
            // Drops what opening the editor may have shown, since the comparison after the
            // deletion expects one message and nothing else.
            mensagens();
            ASSERT_TRUE(q->Locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), Variant(c.parte))) << c.nome;
            e->SpeedButton3->Click();
            // The whole list is compared, so the refusal must come at once, with no question asked
            // before it. No answer is queued for one either.
            EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(kNaoExclui)}) << c.nome;
        });
        EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_pagar_modalidade WHERE id_titulo_pagar_modalidade = " + std::to_string(c.parte)),
                  "1")
            << c.nome;
    }
}

TEST_F(ModalidadeTest, ModifyOnAReadOnlyTitleOnlyShowsThePart)
{
    // Puts the session in read-only mode before the form opens, while part 4005 itself is free and
    // could otherwise be changed.
    exec("SELECT zorva.pkg_zorva__set_proibicoes(0, 1, 0)");
    noDetalhe(4002, [&](TF_Titulo_Pagar_Detalhe* e) {
        TQuery* q = e->Modalidades->Q_Titulo_Modalidade;
        ASSERT_TRUE(q->Locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), Variant(4005)));
        // Set by the script and checked at the end. Without it the test would also pass if the
        // editor never opened.
        bool mostrou = false;
        naProximaEdicao(
            [&](TQuery* linha, TF_Titulo_Pagar_Detalhe_Modalidade* ed) {
                mostrou = true;
                EXPECT_FALSE(ed->B_Grava->Enabled());
                // Besides the disabled save button, the row must not be in Edit, or typing could
                // still reach it.
                EXPECT_NE(linha->State(), TDataSetState::Edit);
            },
            false);
        // The menu's Enter reaches it whatever the button's state.
        e->Modalidades->SpeedButton2Click();
        EXPECT_TRUE(mostrou);
    });
}

TEST_F(ModalidadeTest, TheSaveCountsWhatOthersStored)
{
    // This second connection opens no transaction, so its insert is committed at once and the
    // fixture's connection can see it. For the same reason the rollback at the end does not remove
    // it.
    PGconn* outro = testdb::connect();
    // Another user's part takes 250,00 of title 4003 (a title open for change
    // here is locked for the others, so it is stored before).
    testdb::exec(outro,
                 "INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,"
                 " modalidade_pagamento, codigo_banco_modalidade) VALUES (4090, 4003, 250, 'CC', 422)");
    noDetalhe(4003, [&](TF_Titulo_Pagar_Detalhe* e) {
        // Modify reaches a new part however the add button stands.
        ASSERT_TRUE(e->Modalidades->Q_Titulo_Modalidade->Locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), Variant(4090)));
        // The part alone holds 250 of the title's 300. Raised to 300.01 it goes one cent over, so
        // the save must refuse it.
        naProximaEdicao([](TQuery* q, TF_Titulo_Pagar_Detalhe_Modalidade*) { q->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(reais("300.01")); });
        e->SpeedButton2->Click();
        EXPECT_TRUE(mensagens().contains(QString::fromUtf8(kMaior)));
        EXPECT_EQ(scalar("SELECT count(*) FROM zorva_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 4003"), "1");

    });
    // Removes the committed part by hand, or it would stay for the tests that follow. A failed
    // assertion inside the steps above leaves only their function, so this line is still reached.
    testdb::exec(outro, "DELETE FROM zorva_fin.titulo_pagar_modalidade WHERE id_titulo_pagar_modalidade = 4090");
    PQfinish(outro);
}

// Calls the editor's supplier update on a settled part, on a free part in a read-only session and
// on a free part being changed. Only the last may ask the question and write; the other two must
// do nothing and show nothing.
TEST_F(ModalidadeTest, SupplierUpdateFromTheEditorWritesOnlyFromAPartBeingChanged)
{
    // Part 4005 (Safra credit of title 4002, supplier 502: 341/0445/11223) is
    // free; part 4003 of the same title was settled.
    struct Caso {
        const char* nome;
        int parte;
        bool somenteLeitura;  // the session may not change data
        QStringList mensagens;
        const char* fornecedor;  // bank|agency|account afterwards
    };
    const QString confirma =
        QStringLiteral("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro do fornecedor?");
    const Caso casos[] = {
        {"settled part, opened for consultation", 4003, false, {}, "341|0445|11223"},
        {"read-only showing", 4005, true, {}, "341|0445|11223"},
        {"part being changed", 4005, false, {confirma, QStringLiteral("Dados atualizados!")}, "341|990|11223"},
    };
    for (const Caso& c : casos) {
        exec("SAVEPOINT caso");
        // Set both ways in each case, so no case depends on the mode the one before it used.
        exec(c.somenteLeitura ? "SELECT zorva.pkg_zorva__set_proibicoes(0, 1, 0)" : "SELECT zorva.pkg_zorva__set_proibicoes(0, 0, 0)");
        noDetalhe(4002, [&](TF_Titulo_Pagar_Detalhe* e) {
            ASSERT_TRUE(e->Modalidades->Q_Titulo_Modalidade->Locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), Variant(c.parte))) << c.nome;
            naProximaEdicao(
                [&](TQuery* q, TF_Titulo_Pagar_Detalhe_Modalidade* ed) {
                    // Typing is possible only when the part was opened for change. In the two
                    // other cases the agency stays as stored.
                    if (q->State() == TDataSetState::Edit)
                        campo(q, "CODIGO_AGENCIA_FORNECEDOR")->SetAsString(QStringLiteral("0990"));
                    mensagens();
                    dialogs.messageAnswers.push_back(mrYes);
                    // The handler itself, as a shortcut would reach it past the button.
                    try {
                        ed->B_AtualizaCadFornClick(ed->B_AtualizaCadForn);
                    } catch (const EAbort&) {
                    }
                    EXPECT_EQ(mensagens().join(u'|').toStdString(), c.mensagens.join(u'|').toStdString()) << c.nome;
                    // The cases that ask nothing leave their Yes in the queue, where it would
                    // answer some later question.
                    dialogs.messageAnswers.clear();
                    // Takes back the typed agency so that the editor closes without a pending
                    // edit.
                    if (q->State() == TDataSetState::Edit)
                        q->Cancel();
                },
                false);
            // Called on the page object and not through the button, so that the read-only case
            // reaches the editor whatever the button's state.
            e->Modalidades->SpeedButton2Click();
        });
        // The typed 0990 arrives as 990, while an untouched supplier still shows 0445 with its
        // zero.
        EXPECT_EQ(scalar("SELECT concat_ws('|', codigo_banco, codigo_agencia, conta_corrente_fornecedor) FROM zorva_mat.fornecedor"
                         " WHERE codigo_fornecedor = 502"),
                  QString::fromLatin1(c.fornecedor))
            << c.nome;
        exec("ROLLBACK TO SAVEPOINT caso");
    }
}

// The editor as the page opens it on the sample's parts, photographed.
TEST_F(ModalidadeTest, EditorOpenedFromTheDetailForm)
{
    struct Caso {
        const char* nome;
        int titulo, parte;
        // Name of the tab control that the editor must have chosen by itself from the part's
        // paying bank.
        const char* aba;
    };
    const Caso casos[] = {
        {"modalidade_citibank_4002", 4001, 4002, "TabCitibank"},
        {"modalidade_safra_4005", 4002, 4005, "tabSafra"},
    };
    for (const Caso& c : casos)
        noDetalhe(c.titulo, [&](TF_Titulo_Pagar_Detalhe* e) {
            ASSERT_TRUE(e->Modalidades->Q_Titulo_Modalidade->Locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), Variant(c.parte))) << c.nome;
            naProximaEdicao(
                [&](TQuery* q, TF_Titulo_Pagar_Detalhe_Modalidade* ed) {
                    EXPECT_EQ(q->State(), TDataSetState::Edit) << c.nome;
                    // Looks the tab up by its name and compares the objects, so the right page
                    // must be the active one and not merely exist.
                    EXPECT_EQ(ed->PageControl1->ActivePage(), ed->Controle<TTabSheet>(QString::fromLatin1(c.aba))) << c.nome;
                    ExpectNotBlank(ed, QString::fromLatin1(c.nome));
                },
                false);
            e->SpeedButton2->Click();
            // Closing without saving must leave no cached change behind in the page's own dataset,
            // which the editor shares.
            EXPECT_FALSE(e->Modalidades->Q_Titulo_Modalidade->UpdatesPending()) << c.nome;
        });
}

// "Sair › Sim" saves what Grava saves, or refuses as Grava does: the PIX key
// in the memo that still has the focus is checked and stored in its stored
// form; a refused key keeps the editor open with the typing and stores nothing.
TEST_F(ModalidadeTest, TheClosesYesSavesAsGravaDoes)
{
    struct Caso {
        const char* nome;
        const char* digitada;
        const char* gravada;  // nullptr: refused
    };
    // The first address is valid and must be stored in lower case. The second has a domain label
    // ending in a hyphen, so it must be refused and stay in the box with its capitals.
    const Caso casos[] = {
        {"mixed case stored in lower case", "Contas.Pagar@Fornecedor.Com.Br", "contas.pagar@fornecedor.com.br"},
        {"a label ending in a hyphen refused", "Fulano@Empresa-.COM", nullptr},
    };
    for (const Caso& c : casos) {
        // Removes the part the case before it stored, so the query at the end sees only what this
        // case saved.
        exec("DELETE FROM zorva_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 4003");
        noDetalhe(4003, [&](TF_Titulo_Pagar_Detalhe* e) {
            QString naCaixa;
            naProximaEdicao(
                [&](TQuery* q, TF_Titulo_Pagar_Detalhe_Modalidade* ed) {
                    parte(341, QStringLiteral("45"), QStringLiteral("PIX"), "10")(q, ed);
                    // Key type 02 is the e-mail key, so the typed text goes through the e-mail
                    // check.
                    campo(q, "TIPO_CHAVE")->SetAsString(QStringLiteral("02"));
                    auto* memo = ed->Controle<TDBMemo>(QStringLiteral("memoChave"));
                    ASSERT_NE(memo, nullptr);
                    // On the screen (the scripted modal shows nothing), with the
                    // bank's tab and the PIX panel the screen rules show.
                    ed->QWidget::show();
                    ed->MostraTabBanco();
                    ed->AjustaTelaModalidade();
                    // A control is visible only when all its parents are. The loop climbs from the
                    // memo and turns on each tab page on the way, nested ones included, because
                    // the focus below needs a visible memo.
                    for (QWidget* w = memo->parentWidget(); w; w = w->parentWidget())
                        if (auto* a = dynamic_cast<TTabSheet*>(w); a && a->PageControl()) {
                            a->SetTabVisible(true);
                            a->PageControl()->SetActivePage(a);
                        }
                    ASSERT_TRUE(memo->isVisible()) << c.nome;
                    // The memo keeps the focus until the close button is clicked, so the typing
                    // has not been handed over by leaving the box. That is the situation under
                    // test.
                    ControlOf(memo)->SetFocus();
                    ASSERT_EQ(ed->ActiveControl(), ControlOf(memo)) << c.nome;
                    memo->SetText(QString::fromUtf8(c.digitada));
                    // The Yes to the close button's question. The script below is told not to
                    // press the save button, so a stored key can only come from this answer.
                    dialogs.messageAnswers.push_back(mrYes);
                    ed->B_Sair->Click();
                    // Read while the editor still exists, and compared after it has closed.
                    naCaixa = memo->Text();
                    ed->hide();
                },
                false);
            e->SpeedButton1->Click();
            // With no stored part string_agg gives null, and the coalesce turns it into an empty
            // text that the refused case can compare.
            const QString gravada =
                scalar("SELECT coalesce(string_agg(chave_pix, '|'), '') FROM zorva_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 4003");
            if (c.gravada) {
                EXPECT_EQ(gravada, QString::fromUtf8(c.gravada)) << c.nome << mensagens().join(u'|').toStdString();
            } else {
                EXPECT_EQ(gravada, QString()) << c.nome;
                // The box must still show the text exactly as typed, so a refusal must not leave
                // it lowered or cleared.
                EXPECT_EQ(naCaixa, QString::fromUtf8(c.digitada)) << c.nome;
                EXPECT_TRUE(mensagens().join(u'|').contains(QStringLiteral("O padrão do Tipo Chave E-mail está incorreto"))) << c.nome;
            }
        });
    }
}

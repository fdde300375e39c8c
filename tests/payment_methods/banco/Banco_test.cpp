// The bank row: insert defaults, the first remittance number, the identity
// lock, a bank's code, deletion of a bank in use; statement mappings and
// financial products.
#include "BancoFixture.h"

#include "framework/C_PesquisaGlobal5.h"
#include "payment_methods/banco/RegrasBanco.h"
#include "payment_methods/banco/U_Banco_Detalhe_Extrato_Bancario.h"

#include <QTest>

// Each case saves a bank under its own code and reads the number back through the second session,
// which proves that the save was committed. The closing query checks the first of these banks;
// concat_ws skips NULL arguments, so nullable columns are turned into 'nulo' to keep their place
// in the string.
TEST_F(BancoTest, NewBankStartsWithItsDefaultsAndStoresTheFirstRemittanceNumberAsOne)
{
    struct Case {
        const char* name;
        const char* numero;  // typed first remittance number, nullptr = left empty
        const char* stored;
    };
    const Case cases[] = {
        {"default", "", "1"},  // the insert default stays when the user leaves it
        {"zero", "0", "1"},
        {"negative", "-1", "1"},
        {"empty", nullptr, "1"},
        {"typed", "12", "12"},
    };
    // Incremented before use, so the five cases take codes 801 to 805, and 801 is the case that
    // leaves the defaults alone.
    int codigo = 800;
    for (const Case& c : cases) {
        TF_Banco* f = lista();
        ++codigo;
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* d = dynamic_cast<TF_Banco_Detalhe*>(w);
            TQuery* q = d->MainTable;
            EXPECT_EQ(q->FieldByName("leiaute_pagfor")->AsString(), "CNAB 240") << c.name;
            EXPECT_EQ(q->FieldByName("numero_inicial_remessa_pagfor")->AsString(), "1") << c.name;
            EXPECT_EQ(q->FieldByName("banco_correspondente")->AsInteger(), 0) << c.name;
            EXPECT_FALSE(d->E_Codigo->ReadOnly()) << c.name << ": a new bank is unlocked";
            q->FieldByName("codigo_banco")->SetAsInteger(codigo);
            // The focus moves before the name is filled in, since leaving an unknown code clears
            // the name, as LeavingTheCodeOfANewBank shows.
            EXPECT_TRUE(foca(d, d->E_Nome)) << c.name;
            q->FieldByName("nome")->SetAsString("NOVO");
            // nullptr empties the field, while an empty string takes neither branch and leaves the
            // insert default of 1 in place.
            if (!c.numero)
                q->FieldByName("numero_inicial_remessa_pagfor")->Clear();
            else if (*c.numero)
                q->FieldByName("numero_inicial_remessa_pagfor")->SetAsString(c.numero);
            EXPECT_TRUE(clica(d->B_Grava)) << c.name;
            return int(mrOk);
        });
        f->F_Banco_Detalhe_->NovoRegistro(f->Q_Banco);
        EXPECT_EQ(committed(QStringLiteral("select numero_inicial_remessa_pagfor from zorva_fin.banco where codigo_banco = %1")
                                .arg(codigo).toUtf8().constData()),
                  c.stored)
            << c.name;
    }
    // The cheque layout of a new bank: positions 0, year in 4 digits, the
    // post-dating text; the post-dating position and the printer digit empty.
    EXPECT_EQ(scalar("select concat_ws('|', quantidade_linhas, largura, quantidade_cheques, impressao_oitavos,"
                     " linha_valor, coluna_valor, linha_extenso1, coluna_extenso1, linha_extenso2, coluna_extenso2,"
                     " linha_nominal, coluna_nominal, linha_data, coluna_data, linha_ano, coluna_ano,"
                     " coluna_valor_cheque2, coluna_ano_cheque3, ano_quantidade_casas, '[' || descricao_vencimento || ']',"
                     " coalesce(linha_vencimento::text, 'nulo'), coalesce(coluna_vencimento::text, 'nulo'),"
                     " coalesce(digito_impressora_cheque, 'nulo'), tipo_numeracao_boleto, numero_documento_boleto)"
                     " from zorva_fin.banco where codigo_banco = 801"),
              "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|4|[BOM PARA ]|nulo|nulo|nulo|B|T");
}

// The rule function and the editor are checked against the same data, so a lock that one of them
// misses shows up as a difference from travado.
TEST_F(BancoTest, IdentityIsLockedByEitherHomologationPathAndAStoredCodeAlways)
{
    struct Case {
        const char* name;
        const char* preparo;
        bool travado;
    };
    // Account 1 belongs to bank 1 and account 2 to bank 237. In the last case just account 2 is
    // homologated, yet its correspondent is account 1, so bank 1 must be locked through that link.
    const Case cases[] = {
        {"no homologation", "", false},
        {"an account of the bank is homologated", "INSERT INTO zorva_fin.homologacao_boleto (sequencial_conta_corrente) VALUES (1)", true},
        {"the bank's account is the correspondent of a homologated one",
         "UPDATE zorva_fin.conta_corrente SET seq_conta_correspondente = 1 WHERE sequencial_conta_corrente = 2;"
         "INSERT INTO zorva_fin.homologacao_boleto (sequencial_conta_corrente) VALUES (2)",
         true},
    };
    for (const Case& c : cases) {
        // Both traces of the previous case are removed, so a lock can come from the current
        // preparo alone.
        exec("DELETE FROM zorva_fin.homologacao_boleto; UPDATE zorva_fin.conta_corrente SET seq_conta_correspondente = NULL");
        if (*c.preparo)
            exec(c.preparo);
        EXPECT_EQ(BancoPossuiHomologacaoBoleto(1), c.travado) << c.name;
        altera(1, [&](TF_Banco_Detalhe* d) {
            // The code is read-only in all three cases because the row is stored; the name and the
            // correspondent flag follow the homologation.
            EXPECT_TRUE(d->E_Codigo->ReadOnly()) << c.name << ": a stored bank's code";
            EXPECT_EQ(d->E_Nome->ReadOnly(), c.travado) << c.name;
            EXPECT_EQ(d->C_Correspondente->Enabled(), !c.travado) << c.name;
        });
    }
    // The same bank typed into a new row is not locked (and is refused on leaving the code).
    TF_Banco* f = lista();
    // The homologation of the last case is still in the database here, so the editable name shows
    // that the lock does not carry over to a new row.
    dialogs.modalScripts.push_back([](QWidget* w) {
        auto* d = dynamic_cast<TF_Banco_Detalhe*>(w);
        EXPECT_FALSE(d->E_Nome->ReadOnly());
        EXPECT_TRUE(d->C_Correspondente->Enabled());
        d->MainTable->Cancel();
        return int(mrCancel);
    });
    f->F_Banco_Detalhe_->NovoRegistro(f->Q_Banco);
}

// The scripts write straight to the dataset fields, bypassing the read-only controls, so the
// refusal has to come from the check made on saving.
TEST_F(BancoTest, HomologatedIdentityAndAStoredCodeAreRefusedAtSave)
{
    exec("INSERT INTO zorva_fin.homologacao_boleto (sequencial_conta_corrente) VALUES (1)");
    struct Case {
        const char* name;
        double banco;
        const char* campo;
        const char* valor;
        const char* mensagem;
    };
    // Bank 1 is homologated through account 1. Bank 341 has no account at all, so its case
    // isolates the rule for stored codes.
    const Case cases[] = {
        {"name of a homologated bank", 1, "nome", "OUTRO NOME",
         "Atenção! Banco com homologação de boleto: código, nome e banco correspondente não podem ser alterados!"},
        {"correspondent flag of a homologated bank", 1, "banco_correspondente", "1",
         "Atenção! Banco com homologação de boleto: código, nome e banco correspondente não podem ser alterados!"},
        {"code of a stored bank", 341, "codigo_banco", "342", "O código de um banco já cadastrado não pode ser alterado!"},
    };
    for (const Case& c : cases) {
        altera(c.banco, [&](TF_Banco_Detalhe* d) {
            d->MainTable->FieldByName(c.campo)->SetAsString(c.valor);
            EXPECT_FALSE(clica(d->B_Grava)) << c.name;
            // Reading the messages here also consumes them, so the next case starts with none and
            // an extra message would break the comparison.
            EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.mensagem)}) << c.name;
        });
    }
    // The query includes 342 so that a code change that slipped through would appear as a further
    // entry. The expected text is code, name and flag run together: 1, BANCO DO BRASIL, 0, then
    // 341, ITAU, 0.
    EXPECT_EQ(committed("select string_agg(codigo_banco || nome || banco_correspondente, ',' order by codigo_banco)"
                        " from zorva_fin.banco where codigo_banco in (1, 341, 342)"),
              "1BANCO DO BRASIL0,341ITAU0");
    // What is not locked is kept.
    altera(1, [&](TF_Banco_Detalhe* d) {
        // The web page is outside the locked identity, so the same homologated bank must still
        // save.
        d->MainTable->FieldByName("home_page")->SetAsString("bb.com.br");
        EXPECT_TRUE(clica(d->B_Grava));
    });
    EXPECT_EQ(committed("select home_page from zorva_fin.banco where codigo_banco = 1"), "bb.com.br");
}

// Name and web page are filled in before the code is left, which makes it visible whether the
// check clears them, keeps them or replaces them with the stored bank's values.
TEST_F(BancoTest, LeavingTheCodeOfANewBank)
{
    struct Case {
        const char* name;
        int codigo;
        bool aceito;
        QStringList mensagens;
    };
    const Case cases[] = {
        {"an existing code is refused and copies nothing", 237, false, {"Banco 237 já cadastrado!"}},
        {"an unknown code clears name and web page", 999, true, {}},
    };
    for (const Case& c : cases) {
        TF_Banco* f = lista();
        dialogs.modalScripts.push_back([&](QWidget* w) {
            auto* d = dynamic_cast<TF_Banco_Detalhe*>(w);
            d->MainTable->FieldByName("nome")->SetAsString("DIGITADO");
            d->MainTable->FieldByName("home_page")->SetAsString("digitado.com.br");
            d->MainTable->FieldByName("codigo_banco")->SetAsInteger(c.codigo);
            // The check runs when the code field loses the focus, so the field must hold it first.
            d->E_Codigo->SetFocus();
            EXPECT_EQ(foca(d, d->E_Nome), c.aceito) << c.name;
            EXPECT_EQ(mensagens(), c.mensagens) << c.name;
            // For 237 the typed DIGITADO must survive, neither cleared nor replaced by BRADESCO;
            // for 999 it becomes empty.
            EXPECT_EQ(d->MainTable->FieldByName("nome")->AsString(), c.aceito ? "" : "DIGITADO") << c.name;
            EXPECT_EQ(d->MainTable->FieldByName("home_page")->AsString(), c.aceito ? "" : "digitado.com.br") << c.name;
            d->MainTable->Cancel();
            return int(mrCancel);
        });
        f->F_Banco_Detalhe_->NovoRegistro(f->Q_Banco);
    }
    EXPECT_EQ(scalar("select nome from zorva_fin.banco where codigo_banco = 237"), "BRADESCO");
}

// Bank 422 is seeded without an agency or any other reference, so each case adds the single row
// that must block the deletion. The last part deletes the same bank once nothing refers to it.
TEST_F(BancoTest, ABankInUseIsNotDeleted)
{
    struct Case {
        const char* name;
        const char* referencia;
    };
    const Case cases[] = {
        {"agency", "INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia) VALUES (9, 422, '1')"},
        {"bar-code layout", "INSERT INTO zorva_fin.tipo_codbar VALUES (9, 422, 'X', 0)"},
        {"statement mapping", "INSERT INTO zorva_fin.historico_conciliacao_extrato (id_histor_conciliacao_extrato, codigo_banco,"
                              " historico_correspondente) VALUES (9, 422, 'TED')"},
        {"financial product", "INSERT INTO zorva_fin.banco_produto_financeiro VALUES (9, 1, 422)"},
        {"paying bank of a payment part", "INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade,"
                                          " sequencial_titulo_pagar, codigo_banco_modalidade) VALUES (9, 1, 422)"},
        {"payee bank of a payment part", "INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade,"
                                         " sequencial_titulo_pagar, codigo_banco_fornecedor) VALUES (9, 1, 422)"},
    };
    const QString mensagem =
        QStringLiteral("Banco 422 possui agências, leiautes, históricos, produtos ou modalidades de pagamento e não pode ser excluído!");
    for (const Case& c : cases) {
        exec(c.referencia);
        TF_Banco* f = lista();
        ASSERT_TRUE(f->Q_Banco->Locate("codigo_banco", 422));
        // Click is called directly, not through clica, so an EAbort escaping from the button would
        // fail the test.
        f->B_Exclui->Click();
        // The refusal must be the sole message: the confirmation question is not asked when the
        // bank is in use.
        EXPECT_EQ(mensagens(), QStringList{mensagem}) << c.name;
        EXPECT_EQ(committed("select count(*) from zorva_fin.banco where codigo_banco = 422"), "1") << c.name;
        // A row removed just in the cached updates would still count as 1 in the database, so the
        // pending changes are checked too.
        EXPECT_FALSE(f->Q_Banco->UpdatesPending()) << c.name;
        // The reference is removed so that the next case stands alone. Agencies 1 and 2 stay
        // because the seeded accounts belong to them.
        exec("DELETE FROM zorva_fin.titulo_pagar_modalidade; DELETE FROM zorva_fin.banco_produto_financeiro;"
             "DELETE FROM zorva_fin.historico_conciliacao_extrato; DELETE FROM zorva_fin.tipo_codbar;"
             "DELETE FROM zorva_fin.agencia WHERE sequencial_agencia = 9");
    }
    TF_Banco* f = lista();
    ASSERT_TRUE(f->Q_Banco->Locate("codigo_banco", 422));
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    dialogs.messageAnswers.push_back(mrYes);
    f->B_Exclui->Click();
    EXPECT_EQ(mensagens(), QStringList{"Deseja excluir registro?"});
    EXPECT_EQ(committed("select count(*) from zorva_fin.banco where codigo_banco = 422"), "0");
}

TEST_F(BancoTest, StatementMappingChecks)
{
    struct Case {
        const char* name;
        const char* texto;
        const char* credito;
        const char* debito;
        const char* mensagem;  // nullptr: saved
    };
    // History 10 is of kind DEP, marked C, and history 21 is of kind TAR, marked D. The first two
    // cases put each into the opposite field, and 77 does not exist.
    const Case cases[] = {
        {"credit history of a debit kind", "TED", "21", "", "Histórico Bancário não é do tipo 'Crédito'."},
        {"debit history of a credit kind", "TED", "", "10", "Histórico Bancário não é do tipo 'Débito'."},
        {"unknown history", "TED", "77", "", "Histórico Bancário Inexistente."},
        {"empty text", "", "10", "21", "Campo descrição precisa ser preenchido."},
        {"both histories of their kinds", "TARIFA DOC", "10", "21", nullptr},
    };
    for (const Case& c : cases) {
        altera(1, [&](TF_Banco_Detalhe* b) {
            // Two modal showings are nested: this script is queued from inside the bank editor's
            // script, and the click on b_adiciona then opens the mapping editor that it drives.
            dialogs.modalScripts.push_back([&](QWidget* w) {
                auto* e = dynamic_cast<TF_Banco_Detalhe_Extrato_Bancario*>(w);
                TQuery* q = e->MainTable;
                q->FieldByName("historico_correspondente")->SetAsString(c.texto);
                q->FieldByName("codigo_historico_bancario")->SetAsString(c.credito);
                q->FieldByName("codigo_historico_bancario_deb")->SetAsString(c.debito);
                bool ok = true;
                // Each history field is entered and then left for the description, so that its
                // exit check runs. Once a check refuses, ok stays false and neither the remaining
                // field nor the save is tried, which keeps the expected list to one message.
                for (TDBEdit* edit : {e->E_HistoricoCredito, e->E_HistoricoDebito}) {
                    if (ok && foca(e, edit))
                        ok = foca(e, e->E_Descricao);
                }
                ok = ok && clica(e->B_Grava);
                EXPECT_EQ(ok, c.mensagem == nullptr) << c.name;
                EXPECT_EQ(mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{}) << c.name;
                // A refused mapping is still being edited, and it is cancelled before the editor
                // closes.
                if (q->State() != TDataSetState::Browse)
                    q->Cancel();
                return int(mrCancel);
            });
            b->b_adiciona->Click();
        });
    }
    // There is no filter on the bank, so a row stored by a refused case would show up. The
    // expected text is 1, TARIFA DOC, 10, 21, then 1 and 0 for the last two columns, which the
    // script does not set. The row is there although altera discards the bank's own edit.
    EXPECT_EQ(committed("select string_agg(codigo_banco || historico_correspondente || codigo_historico_bancario"
                        " || codigo_historico_bancario_deb || atualiza_extrato || forma_busca_hist_bancario, ',')"
                        " from zorva_fin.historico_conciliacao_extrato"),
              "1TARIFA DOC102110");
}

TEST_F(BancoTest, ProductsOfferOnlyUnlinkedOnesAndAreKeptAtOnce)
{
    // Product 1, CDB, is linked beforehand, so the search must offer just the other two.
    exec("INSERT INTO zorva_fin.banco_produto_financeiro VALUES (1, 1, 1)");
    altera(1, [&](TF_Banco_Detalhe* d) {
        dialogs.modalScripts.push_back([](QWidget* w) {
            auto* p = dynamic_cast<TF_PesquisaGlobal5*>(w);
            QStringList oferecidos;
            for (p->Query->First(); !p->Query->Eof(); p->Query->Next())
                oferecidos << p->Query->Field(1)->AsString();
            // Sorted so that the comparison does not depend on the order of the query.
            oferecidos.sort();
            EXPECT_EQ(oferecidos, (QStringList{"FUNDO DI", "POUPANCA"}));
            // The first column is located by position, whatever its name; 3 is POUPANCA.
            EXPECT_TRUE(p->Query->Locate(p->Query->Field(0)->FieldName(), 3));
            p->B_OK->Click();
            return int(mrOk);
        });
        d->b_adicionaProduto->Click();
        // Read from the second session while the bank editor is still open, so the new link must
        // already be committed.
        EXPECT_EQ(committed("select string_agg(id_produto_financeiro::text, ',' order by id_produto_financeiro)"
                            " from zorva_fin.banco_produto_financeiro where codigo_banco = 1"),
                  "1,3");
        // The deletion acts on the current row, so the cursor is placed on product 1 and the link
        // just added to product 3 has to survive.
        ASSERT_TRUE(d->Q_ProdutoFinanceiro->Locate("id_produto_financeiro", 1));
        dialogs.messageAnswers.push_back(mrYes);
        d->b_excluiProduto->Click();
        EXPECT_EQ(mensagens(), QStringList{"Deseja excluir o registro ?"});
        // Gone at once, while the bank itself is still being edited (and is then discarded).
        EXPECT_EQ(committed("select string_agg(id_produto_financeiro::text, ',') from zorva_fin.banco_produto_financeiro"),
                  "3");
        EXPECT_EQ(d->MainTable->State(), TDataSetState::Edit);
    });
    // altera has discarded the bank's edit by now, and the link to product 3 must not have gone
    // with it.
    EXPECT_EQ(committed("select count(*) from zorva_fin.banco_produto_financeiro"), "1");
}

// The cheque-layout dialogs, and pictures of the register's windows.
#include "BancoFixture.h"

#include "Screenshot.h"
#include "payment_methods/banco/U_Copia_Config_Boleto.h"
#include "payment_methods/banco/U_Detalhe_Banco_Cheque.h"
#include "payment_methods/banco/U_TipoCodBar.h"

#include <QTest>

// A script must be in dialogs.modalScripts before the click that opens its dialog, because the
// dialog is modal and the click returns after it has closed.
TEST_F(BancoTest, ChequeDialogsHandTheTypedValueToTheRow)
{
    struct Case {
        const char* name;
        // A pointer to member, since the table is built before altera hands over an editor;
        // d->*c.botao turns it into that editor's button.
        TSpeedButton* TF_Banco_Detalhe::*botao;
        const char* coluna;
    };
    const Case cases[] = {
        {"value", &TF_Banco_Detalhe::B_Valor, "coluna_valor"},
        {"words 1", &TF_Banco_Detalhe::B_Extenso, "coluna_extenso1"},
        {"words 2", &TF_Banco_Detalhe::B_Extenso2, "coluna_extenso2"},
        {"payee", &TF_Banco_Detalhe::B_Nominal, "coluna_nominal"},
        {"city and date", &TF_Banco_Detalhe::B_Data, "coluna_data"},
        {"year", &TF_Banco_Detalhe::B_Ano, "coluna_ano"},
        {"due date", &TF_Banco_Detalhe::B_Vencimento, "coluna_vencimento"},
    };
    altera(237, [&](TF_Banco_Detalhe* d) {
        for (const Case& c : cases) {
            dialogs.modalScripts.push_back([&](QWidget* w) {
                auto* f = dynamic_cast<TF_Detalhe_Banco_Cheque*>(w);
                // Typed without leaving the edit, then "Sair".
                f->FocusControl(f->E_Coluna);
                // Without the selection the keys would be inserted beside whatever the edit
                // already holds instead of replacing it.
                f->E_Coluna->selectAll();
                QTest::keyClicks(f->E_Coluna, "17");
                f->B_Sair->Click();
                // The result is mrCancel and 17 is still expected in the row: the value travels
                // through the B_Sair click, not through the modal result.
                return int(mrCancel);
            });
            (d->*c.botao)->Click();
            // Read from the row in memory, before B_Grava; the query at the end covers what was
            // stored.
            EXPECT_EQ(d->MainTable->FieldByName(c.coluna)->AsInteger(), 17) << c.name;
        }
        // B_Ano is clicked a second time, now for its combo box. The loop above casts this same
        // window to TF_Detalhe_Banco_Cheque, so the year class has to stay derived from it or that
        // cast gives null.
        dialogs.modalScripts.push_back([](QWidget* w) {
            auto* f = dynamic_cast<TF_Detalhe_Banco_Cheque_Ano*>(w);
            EXPECT_EQ(f->CB_Casas->count(), 2);
            EXPECT_EQ(f->CB_Casas->itemText(1), "2 - AA");
            f->CB_Casas->setCurrentIndex(1);
            // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the
            // signal is sent by hand. Index 1, "2 - AA", ends up as 2 in ano_quantidade_casas.
            Q_EMIT f->CB_Casas->activated(1);
            f->B_Sair->Click();
            return int(mrCancel);
        });
        d->B_Ano->Click();
        EXPECT_TRUE(clica(d->B_Grava));
    });
    // concat_ws leaves out nulls, so a column that was never written would shorten the text and
    // fail the comparison.
    EXPECT_EQ(committed("select concat_ws('|', coluna_valor, coluna_extenso1, coluna_extenso2, coluna_nominal,"
                        " coluna_data, coluna_ano, coluna_vencimento, ano_quantidade_casas)"
                        " from zorva_fin.banco where codigo_banco = 237"),
              "17|17|17|17|17|17|17|2");
}

TEST_F(BancoTest, Pictures)
{
    exec("INSERT INTO zorva_fin.tipo_codbar VALUES (1, 1, 'BOLETO FEBRABAN', 1), (2, 1, 'BOLETO SEM VALOR', 0)");
    exec("INSERT INTO zorva_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, tipo, ordem,"
         " descricao, nome_campo, posicao, tamanho) VALUES (1, 1, 1, 0, 1, 'Banco', 'CODIGO_BANCO', 1, 3),"
         " (2, 1, 1, 0, 2, 'Valor', 'VALOR_DOCUMENTO', 10, 10), (3, 1, 1, 1, 1, 'Campo livre', 'CAMPO_LIVRE', 5, 5)");
    exec("INSERT INTO zorva_fin.historico_conciliacao_extrato VALUES (1, 1, 'TED RECEBIDA', 10, NULL, 1, 0),"
         " (2, 1, 'TARIFA', NULL, 21, 1, 1)");
    exec("INSERT INTO zorva_fin.banco_produto_financeiro VALUES (1, 1, 1), (2, 3, 1)");
    TF_Banco* f = lista();
    ExpectNotBlank(f, QStringLiteral("banco-lista"));
    altera(1, [&](TF_Banco_Detalhe* d) {
        // Pages count from 0 and the pictures from 1: page 0 gives banco-detalhe-1.
        for (int i = 0; i < d->PageControl1->PageCount(); ++i) {
            d->PageControl1->SetActivePageIndex(i);
            ExpectNotBlank(d, QStringLiteral("banco-detalhe-%1").arg(i + 1));
        }
        d->PageControl1->SetActivePageIndex(1);
        dialogs.modalScripts.push_back([this](QWidget* w) {
            auto* t = dynamic_cast<TF_TipoCodBar*>(w);
            ExpectNotBlank(t, QStringLiteral("tipo-codbar"));
            // Queued from inside the layout editor's script, just before the click that opens the
            // inner window, so the two scripts meet their dialogs in the right order.
            dialogs.modalScripts.push_back([](QWidget* c) {
                ExpectNotBlank(c, QStringLiteral("config-boleto"));
                return int(mrCancel);
            });
            t->B_Modifica->Click();
            return int(mrCancel);
        });
        d->bt_ModificaTpCodBar->Click();
        dialogs.modalScripts.push_back([](QWidget* e) {
            ExpectNotBlank(e, QStringLiteral("extrato-bancario"));
            return int(mrCancel);
        });
        d->b_modifica->Click();
        for (TSpeedButton* b : {d->B_Valor, d->B_Ano, d->B_Vencimento}) {
            // The button is captured by value because its object name goes into the picture's
            // name, which keeps the three cheque pictures apart.
            dialogs.modalScripts.push_back([b](QWidget* w) {
                ExpectNotBlank(w, QStringLiteral("cheque-") + b->objectName());
                return int(mrCancel);
            });
            b->Click();
        }
        dialogs.modalScripts.push_back([](QWidget* w) {
            ExpectNotBlank(w, QStringLiteral("copia-codbar"));
            return int(mrCancel);
        });
        d->b_copiaTpCodBar->Click();
    });
}

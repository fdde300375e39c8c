#include "framework/C_Print_Form.h"
#include "platform/ui/Dialogs.h"
#include "QtPrinters.h"

#include <zorva/errors.h>

#include <QAction>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(PrintForm, ASecondClickWhileOneRunsIsIgnored)
{
    TF_Print_Form form;
    int previews = 0, prints = 0;
    form.EventoVisualizaFilho = [&](QObject* sender) {
        ++previews;
        EXPECT_EQ(sender, form.B_Visualiza);
        EXPECT_TRUE(form.BotaoClicado());
        form.B_Imprime->click();    // while the preview is still open
        form.B_Visualiza->click();
    };
    form.EventoImprimeFilho = [&](QObject*) { ++prints; };
    ScriptedDialogs dialogs;
    form.B_Visualiza->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(prints, 0);
    EXPECT_TRUE(dialogs.records.empty()) << "ignored without a message";
    form.B_Imprime->click();
    EXPECT_EQ(prints, 1);

    // A failing handler clears the guard as its error passes on.
    form.EventoImprimeFilho = [](QObject*) { throw Exception("falhou"); };
    EXPECT_THROW(form.ExecutaImprimeFilho(form.B_Imprime), Exception);
    EXPECT_FALSE(form.BotaoClicado());

    // The menu's short cuts do nothing of their own.
    form.Visualiza1->trigger();
    form.Imprime1->trigger();
    EXPECT_EQ(previews, 1);
}

TEST(PrintForm, ShowingAsksThePermissionAndEnterWalks)
{
    TF_Print_Form form;
    form.B_Imprime->setEnabled(false);
    form.B_Visualiza->setEnabled(false);
    auto* grid = new QTableWidget(2, 3, &form);
    auto* edit1 = new QLineEdit(&form);
    auto* edit2 = new QLineEdit(&form);
    form.layout()->addWidget(grid);
    form.layout()->addWidget(edit1);
    form.layout()->addWidget(edit2);
    ScriptedDialogs dialogs;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        EXPECT_EQ(w, &form);
        EXPECT_TRUE(form.B_Imprime->isEnabled());
        EXPECT_TRUE(form.B_Visualiza->isEnabled());
        form.show();
        grid->setFocus();
        grid->setCurrentCell(1, 1);
        const int expected[] = {2, 0, 1};
        for (int column : expected) {
            EXPECT_TRUE(form.FormKeyPress(Qt::Key_Return));
            EXPECT_EQ(grid->currentColumn(), column);
            EXPECT_EQ(grid->currentRow(), 1);
        }
        edit1->setFocus();
        EXPECT_TRUE(form.FormKeyPress(Qt::Key_Return));
        EXPECT_EQ(form.focusWidget(), edit2);
        EXPECT_FALSE(form.FormKeyPress(Qt::Key_A));
        form.hide();
        return int(mrOk);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.windowTitle(), "Relatorio");
}

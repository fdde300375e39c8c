/*
 * Exercises the print form through a small descendant that has its own button handlers, two edits
 * and a grid. One test clicks the buttons from inside a running handler and then lets a handler
 * throw, to check that the guard behind BotaoClicado ignores the nested clicks and is released
 * afterwards. The other shows the form modally while a queued script presses Enter and Esc, and
 * checks the focus, the grid column and the result.
 */
#include "framework/C_Print_Form.h"
#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "Screenshot.h"

#include <zorva/errors.h>

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A report window as a descendant makes it: its own handlers on the two buttons.
struct TF_Relatorio_Teste : TF_Print_Form {
    explicit TF_Relatorio_Teste(QObject* owner) : TF_Print_Form(owner, QStringLiteral("F_Relatorio_Teste"))
    {
        B_Visualiza->OnClick = [this](QObject* s) { B_VisualizaClick(s); };
        B_Imprime->OnClick = [this](QObject*) { ++prints; };
        // The controls are created in the order Edit1, Grid, Edit2, and the Enter test relies on
        // the grid following Edit1 in tab order.
        Edit1 = new TEdit(this, QStringLiteral("Edit1"));
        Edit1->SetBounds(10, 50, 120, 22);
        Grid = new TDBGrid(this, QStringLiteral("DBGrid1"));
        Grid->SetBounds(10, 80, 300, 80);
        Edit2 = new TEdit(this, QStringLiteral("Edit2"));
        Edit2->SetBounds(320, 50, 120, 22);
    }
    // Runs with the guard already set, so both clicks made here must be dropped. If the second got
    // through, this handler would call itself without end.
    void B_VisualizaClick(QObject* sender)
    {
        ++previews;
        EXPECT_EQ(sender, B_Visualiza);
        EXPECT_TRUE(BotaoClicado());
        B_Imprime->click();  // while the preview is still open
        B_Visualiza->click();
    }
    int previews = 0, prints = 0;
    TEdit* Edit1;
    TDBGrid* Grid;
    TEdit* Edit2;
};

}  // namespace

TEST(PrintForm, ASecondClickWhileOneRunsIsIgnored)
{
    auto* form = CreateForm<TF_Relatorio_Teste>(&TApplication::instance());
    ScriptedDialogs dialogs;
    form->B_Visualiza->click();
    EXPECT_EQ(form->previews, 1);
    EXPECT_EQ(form->prints, 0);
    EXPECT_TRUE(dialogs.records.empty()) << "ignored without a message";
    // The preview handler has returned, so the guard is free again and this click counts.
    form->B_Imprime->click();
    EXPECT_EQ(form->prints, 1);

    // A failing handler clears the guard as its error passes on.
    form->EventoImprimeFilho = [](QObject*) { throw Exception("falhou"); };
    EXPECT_THROW(form->ExecutaImprimeFilho(form->B_Imprime), Exception);
    EXPECT_FALSE(form->BotaoClicado());

    // The menu's short cuts do nothing of their own.
    form->Visualiza1->Click();
    form->Imprime1->Click();
    EXPECT_EQ(form->previews, 1);
    form->Free();
}

TEST(PrintForm, ShowingAsksThePermissionEnterWalksAndEscLeaves)
{
    TMemDataSet ds;
    for (const char* f : {"A", "B", "C"})
        ds.AddFieldDef(QString::fromLatin1(f), TFieldType::Integer);
    ds.Open();
    ds.Append();
    ds.Post();
    TDataSource src(nullptr, &ds);
    auto* form = CreateForm<TF_Relatorio_Teste>(&TApplication::instance());
    form->Grid->SetDataSource(&src);
    // Both buttons start disabled, so finding them enabled in the script proves that showing the
    // form did it.
    form->B_Imprime->SetEnabled(false);
    form->B_Visualiza->SetEnabled(false);
    ScriptedDialogs dialogs;
    int fechou = mrNone;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        EXPECT_EQ(w, form);
        EXPECT_TRUE(form->B_Imprime->isEnabled());
        EXPECT_TRUE(form->B_Visualiza->isEnabled());
        form->FocusControl(form->Grid);
        form->Grid->SetSelectedIndex(1);
        // From column 1, Enter moves to 2, wraps round to 0 and comes back to 1; it does not leave
        // the grid after the last column.
        for (int column : {2, 0, 1}) {
            QTest::keyClick(form->Grid, Qt::Key_Return);
            EXPECT_EQ(form->Grid->SelectedIndex(), column);
        }
        form->FocusControl(form->Edit1);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        EXPECT_EQ(form->ActiveControl(), form->Grid) << "Enter moves on in tab order";
        ExpectNotBlank(w, QStringLiteral("TF_Print_Form"));
        form->FocusControl(form->Edit2);
        QTest::keyClick(form->Edit2, Qt::Key_Escape);
        fechou = form->ModalResult();
        // The script answers mrNone, so the mrCancel that ShowModal returns has to come from the
        // Esc key.
        return mrNone;
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(fechou, mrCancel) << "Esc closed it";
    EXPECT_EQ(form->Caption(), "Relatorio");
    // The form is freed while src and ds still exist, because its grid was given the address of
    // src.
    form->Free();
}

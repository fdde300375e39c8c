/*
 * Opens the preview window on a three-page report and checks page navigation, zoom presets,
 * scrolling keys, short cuts and the window's result. Each test builds a report and hands a script
 * to runPreview, which queues it with the scripted dialogs before calling Execute; the script then
 * works on the live window while Execute is still running. Anything needed after the window has
 * gone is kept in variables outside the script, such as the pass counter or the modal result.
 */
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "QtPrinters.h"
#include "Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Three pages, each showing its number.
struct ThreePages {
    TQuickRep rep;
    // Counts BeforePrint calls, that is passes rather than reports: one generation makes two.
    int passes = 0;
    ThreePages()
    {
        // The handler captures this, so a ThreePages object must stay where it was built; a copy
        // would go on counting in the first one.
        rep.BeforePrint = [this](TQuickRep*, bool&) { ++passes; };
        TQRBand* detail = rep.AddBand(TQRBandType::Detail);
        detail->Height = 900;
        detail->AddSysData(0, 0, TQRSysDataType::PageNumberOfCount, "Página ");
        for (int i = 0; i < 2; ++i) {
            TQRBand* b = rep.AddBand(TQRBandType::Summary);
            b->Height = 900;
            // A forced page for each of the two summary bands, added to the detail's page, gives
            // the three pages the tests count on.
            b->ForceNewPage = true;
        }
    }
};

// Runs the preview through the dialog seam; `script` works on the open window.
void runPreview(ThreePages& r, const std::function<void(TF_Preview&)>& script)
{
    ScriptedDialogs dialogs;
    // Without this flag a preview that never opened would pass unnoticed, because none of the
    // script's expectations would have run.
    bool ran = false;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        auto* p = dynamic_cast<TF_Preview*>(w);
        EXPECT_NE(p, nullptr);
        // EXPECT_NE does not stop the script, so the null case needs its own test before p is
        // used.
        if (p) {
            ran = true;
            // The window leaves any maximised state before it is resized, so that fit zooms and
            // scroll ranges are measured at a known 900 by 600.
            p->setWindowState(Qt::WindowNoState);
            p->resize(900, 600);
            p->show();
            // Lets pending show and resize events arrive before the script reads zoom or scroll
            // positions.
            QApplication::processEvents();
            script(*p);
            p->hide();
        }
        // This answer is the same whatever the script did, so a test that wants the window's own
        // ModalResult has to read it inside the script.
        return int(mrOk);
    });
    TF_Preview preview;
    preview.Execute(&r.rep);
    EXPECT_TRUE(ran);
}

}  // namespace

TEST(Preview, GeneratesTheReportAsItOpens)
{
    ThreePages r;
    runPreview(r, [&](TF_Preview& p) {
        EXPECT_TRUE(p.Executed());
        EXPECT_EQ(p.windowTitle(), "Visualização");
        EXPECT_EQ(p.ppViewer1->PageCount(), 3);
        EXPECT_EQ(p.L_Status->text(), "Página 1 de 3");
        EXPECT_EQ(p.NumEdit1->Value(), 1);
        EXPECT_EQ(p.KelvorComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(p.ppViewer1->ZoomSetting(), TQRZoom::FitToWidth);
        // From page 1, SpeedButton5 moves to the next page, SpeedButton6 to the last and
        // SpeedButton3 back to the first; the page box and the status label have to follow.
        p.SpeedButton5->click();
        EXPECT_EQ(p.NumEdit1->Value(), 2);
        p.SpeedButton6->click();
        EXPECT_EQ(p.L_Status->text(), "Página 3 de 3");
        p.SpeedButton3->click();
        EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 1);
        // A typed page number and Enter.
        p.NumEdit1->setText("2");
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 2);
        // A number past the end is brought back to the page count: 9 becomes 3.
        p.NumEdit1->setText("9");
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 3) << "past the end goes to the last page";
    });
    // Checked after the script has moved between pages, so it also proves that navigation does not
    // generate the report again.
    EXPECT_EQ(r.passes, 2) << "generated once per showing (two passes for the page count)";
}

TEST(Preview, ZoomPresets)
{
    struct Case {
        const char* item;
        TQRZoom setting;
        int percent;  // 0: depends on the window
    };
    const Case cases[] = {
        {"Tamanho Normal", TQRZoom::Percent, 100}, {"100%", TQRZoom::Percent, 100},
        {"10%", TQRZoom::Percent, 10},             {"150%", TQRZoom::Percent, 150},
        {"Página Inteira", TQRZoom::FitToPage, 0}, {"Largura da Página", TQRZoom::FitToWidth, 0},
    };
    ThreePages r;
    runPreview(r, [&](TF_Preview& p) {
        for (const Case& c : cases) {
            p.KelvorComboBox1->setCurrentText(c.item);
            // The change handler is called by hand, so the preset is applied whether or not
            // setting the text triggers it.
            p.KelvorComboBox1Change();
            EXPECT_EQ(p.ppViewer1->ZoomSetting(), c.setting) << c.item;
            if (c.percent) {
                EXPECT_EQ(p.ppViewer1->ZoomPercentage(), c.percent) << c.item;
            }
        }
        p.KelvorComboBox1->setCurrentText("Página Inteira");
        p.KelvorComboBox1Change();
        // Fit percentages depend on the window, so they are compared with each other instead of
        // with fixed numbers. At 900 by 600 the height limits the whole-page zoom, which leaves
        // page width the larger.
        const int whole = p.ppViewer1->ZoomPercentage();
        p.KelvorComboBox1->setCurrentText("Largura da Página");
        p.KelvorComboBox1Change();
        EXPECT_GT(p.ppViewer1->ZoomPercentage(), whole) << "a wide window: page width zooms in further";
    });
}

TEST(Preview, PageKeysScrollAndTurnPages)
{
    ThreePages r;
    runPreview(r, [&](TF_Preview& p) {
        p.KelvorComboBox1->setCurrentText("Tamanho Normal");
        p.KelvorComboBox1Change();
        QScrollBar* v = p.ppViewer1->verticalScrollBar();
        // The steps below need a page taller than the view, or top and bottom would be the same
        // position. A failed ASSERT leaves only this lambda, so runPreview still hides the window.
        ASSERT_GT(v->maximum(), 0);
        // The keys go to the page box, which shows that paging works from there and is not
        // swallowed by the edit.
        auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(p.NumEdit1, k, m); };

        p.ppViewer1->GotoPage(2);
        key(Qt::Key_End);
        EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 2) << "End alone stays on the page";
        EXPECT_EQ(v->value(), v->maximum());
        key(Qt::Key_PageDown);
        EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 3) << "Page Down at the bottom of page 2";
        EXPECT_EQ(v->value(), 0) << "page 3 from its top";
        key(Qt::Key_PageUp);
        EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 2) << "Page Up at the top of page 3";
        EXPECT_EQ(v->value(), v->maximum()) << "page 2 from its bottom";
        // The view now stands at the bottom of page 2, not at its top, so the same key scrolls
        // instead of turning the page. It moves ten single steps, and the Down key after it takes
        // one back, which leaves nine.
        key(Qt::Key_PageUp);
        EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 2);
        EXPECT_EQ(v->value(), v->maximum() - 10 * v->singleStep()) << "inside a page, ten steps up";
        key(Qt::Key_Down);
        EXPECT_EQ(v->value(), v->maximum() - 9 * v->singleStep());
        key(Qt::Key_Home);
        EXPECT_EQ(v->value(), 0);
        EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 2);
        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 3);
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 1);
        EXPECT_EQ(p.NumEdit1->Value(), 1);
        // A picture is saved only when the environment variable names a folder; a normal run
        // writes nothing.
        if (const QByteArray dir = qgetenv("ZORVA_REPORT_SHOTS"); !dir.isEmpty())
            p.grab().save(QString::fromLocal8Bit(dir) + "/tf-preview.png");
    });
}

// The menu's short cuts work from the page box, and Esc leaves, as on every form.
TEST(Preview, MenuShortCutsAndEscFromThePageBox)
{
    ThreePages r;
    int result = mrNone;
    runPreview(r, [&](TF_Preview& p) {
        ExpectNotBlank(&p, QStringLiteral("TF_Preview"));
        p.NumEdit1->setFocus();
        // A Qt line edit normally takes Ctrl+Z as undo, so this proves that the menu's short cut
        // wins over the page box.
        QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), p.KelvorComboBox1) << "Ctrl+Z: the zoom box";
        QTest::keyClick(p.KelvorComboBox1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1) << "Ctrl+G: the page box";
        QTest::keyClick(p.NumEdit1, Qt::Key_Escape);
        // Read here because the preview is local to runPreview and is destroyed before the test
        // goes on.
        result = p.ModalResult();
        EXPECT_TRUE(p.N1->text().isEmpty()) << "a separator shows no dash";
    });
    EXPECT_EQ(result, mrCancel);
}

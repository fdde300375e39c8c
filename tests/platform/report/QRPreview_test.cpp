#include "platform/report/QRPreview.h"
#include "platform/report/QuickRep.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "QtPrinters.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Two pages: a detail band, then the summary on a page of its own.
struct TwoPages {
    TQuickRep rep;
    TwoPages()
    {
        rep.ReportTitle = "Relação de Teste";
        TQRBand* detail = rep.AddBand(TQRBandType::Detail);
        detail->Height = 1000;
        detail->AddSysData(0, 0, TQRSysDataType::PageNumber, "Página ");
        TQRBand* summary = rep.AddBand(TQRBandType::Summary);
        summary->Height = 1000;
        summary->AddLabel(0, 0, "Resumo");
        summary->ForceNewPage = true;
    }
};

void click(QWidget* form, const char* name)
{
    auto* b = form->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

}  // namespace

TEST(QRPreview, OpensMaximisedFitToPageAndNavigates)
{
    TwoPages r;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("salvo.pdf");
    dialogs.fileAnswers.push_back(pdf);
    bool ran = false;
    dialogs.modalScripts.push_back([&](QWidget* w) {
        ran = true;
        auto* preview = dynamic_cast<TQRPreview*>(w);
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return int(mrCancel);
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview->Viewer()->ZoomSetting(), TQRZoom::FitToPage);
        EXPECT_EQ(preview->StatusText(), "Página 1 de 2");
        click(preview, "NextPage");
        EXPECT_EQ(preview->StatusText(), "Página 2 de 2");
        click(preview, "NextPage");
        EXPECT_EQ(preview->Viewer()->AbsolutePageNo(), 2) << "no page past the last";
        click(preview, "FirstPage");
        EXPECT_EQ(preview->StatusText(), "Página 1 de 2");
        click(preview, "Zoom100");
        EXPECT_EQ(preview->Viewer()->ZoomPercentage(), 100);
        click(preview, "Save");
        if (const QByteArray shots = qgetenv("ZORVA_REPORT_SHOTS"); !shots.isEmpty()) {
            preview->resize(900, 650);
            preview->grab().save(QString::fromLocal8Bit(shots) + "/layer-preview.png");
        }
        return int(mrOk);
    });
    r.rep.Preview();
    EXPECT_TRUE(ran);
    ASSERT_FALSE(dialogs.records.empty());
    EXPECT_EQ(dialogs.records.back().kind, "save");
    EXPECT_EQ(dialogs.records.front().kind, "modal");
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

/*
 * Drives the report preview without a user: ScriptedDialogs hands the open window to a script and
 * answers file and printer questions from queues. Each test fills those queues, calls Preview,
 * which comes back after the script has given a modal result, and then checks what was asked and
 * in which order.
 */
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRep.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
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
        // There is no data set, so the detail prints once; with the summary that makes the two
        // pages the tests count on.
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
    // ASSERT_NE leaves only this helper: the calling script goes on after a missing button.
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
        // Proves that the window was really opened; without it a preview that never ran its script
        // would skip the checks below.
        ran = true;
        auto* preview = dynamic_cast<TQRPreview*>(w);
        EXPECT_NE(preview, nullptr);
        // The lambda returns an int, so a fatal ASSERT cannot be used here; the null check leaves
        // by hand instead.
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
        // The picture is written only when the variable names a folder, so a normal run leaves no
        // file behind.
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
    // The preview is recorded before the save dialog that is opened from inside it, hence "modal"
    // first and "save" last.
    EXPECT_EQ(dialogs.records.front().kind, "modal");
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// "Configurar" sets the printer's page up without printing; "Salvar" starts in
// the documents folder, then in the folder the last report went to.
TEST(QRPreview, SetUpIsNotPrintAndSaveStartsInAFolderOfTheUser)
{
    struct Captura : ScriptedDialogs {
        QStringList pastas;
        QString SaveFile(const FileDialogOptions& o) override
        {
            // The folder is noted before the scripted answer is taken, so cancelled saves are
            // captured as well.
            pastas << o.initialDir;
            return ScriptedDialogs::SaveFile(o);
        }
    };
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QDir(home.path()).mkpath(QStringLiteral("outra"));
    TwoPages r;
    Captura dialogs;
    // One answer for each of the three clicks on "Save": cancelled, saved in "outra", cancelled.
    // The starting folders are therefore documents, documents, "outra".
    dialogs.fileAnswers = {QString(), home.filePath(QStringLiteral("outra/um.pdf")), QString()};
    dialogs.printerAnswers = {true};
    dialogs.modalScripts.push_back([&](QWidget* w) {
        click(w, "PrinterSetup");
        for (int i = 0; i < 3; ++i)
            click(w, "Save");
        return int(mrOk);
    });
    r.rep.Preview();
    QStringList kinds;
    for (const DialogRecord& d : dialogs.records)
        kinds << d.kind;
    EXPECT_EQ(kinds, (QStringList{"modal", "pagesetup", "save", "save", "save"}));
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location may name a folder that does not exist; the home folder is expected in
    // that case.
    if (!QFileInfo(documentos).isDir())
        documentos = home.path();
    ASSERT_EQ(dialogs.pastas.size(), 3);
    EXPECT_EQ(dialogs.pastas[0], documentos) << "never the root folder";
    EXPECT_EQ(dialogs.pastas[1], documentos) << "a cancelled save changes nothing";
    EXPECT_EQ(dialogs.pastas[2], home.filePath(QStringLiteral("outra")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("outra/um.pdf"))));
    qputenv("HOME", oldHome);
}

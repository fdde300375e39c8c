/*
 * Shows a prepared report in a dialog with a toolbar for zoom, paging, printing and saving as PDF.
 * The toolbar mostly forwards to the viewer, which reports its status back through a callback that
 * fills the label. The folder of the last save is kept for the whole process, so the next save,
 * even from another preview, starts there.
 */
#include "platform/report/QRPreview.h"

#include "platform/app/Application.h"
#include "platform/report/QuickRep.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStandardPaths>
#include <QLabel>
#include <QToolButton>
#include <functional>

namespace {

// The folder of the last report saved in this session.
QString& ultimaPasta()
{
    // Handed out by reference so that SaveToFile can assign it. It starts empty and is not stored
    // between runs.
    static QString pasta;
    return pasta;
}

QToolButton* button(QWidget* parent, QLayout* layout, const char* name, const QString& caption, const QString& hint,
                    std::function<void()> action)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // Actions run through RunGuarded instead of directly in the slot. With parent as the context
    // object, Qt drops the connection when the window is destroyed, so an action cannot run on a
    // window that is gone.
    QObject::connect(b, &QToolButton::clicked, parent,
                     [action = std::move(action)] { TApplication::instance().RunGuarded(action); });
    layout->addWidget(b);
    return b;
}

}  // namespace

QString PastaSalvarRelatorio()
{
    // The remembered folder is checked again each time, since it may have been removed or its
    // drive disconnected since the last save. The documents folder comes next, then the home
    // folder.
    if (!ultimaPasta().isEmpty() && QFileInfo(ultimaPasta()).isDir())
        return ultimaPasta();
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return documentos;
    return QDir::homePath();
}

// The viewer and the label are children of the dialog, so Qt deletes them with it. The report is
// only pointed to: it must not be null and has to stay alive while the preview is in use.
TQRPreview::TQRPreview(TQuickRep* report, QWidget* parent)
    : QDialog(parent), report_(report), viewer_(new TReportViewer(this)), status_(new QLabel(this))
{
    setObjectName(QStringLiteral("QRPreview"));
    setWindowTitle(report->ReportTitle.isEmpty() ? QStringLiteral("Visualização") : report->ReportTitle);
    QHBoxLayout* bar = LayoutPreviewWindow(this, viewer_, status_);

    button(this, bar, "ZoomFit", QStringLiteral("Página inteira"), QStringLiteral("Ajusta a página à janela"),
           [this] { viewer_->SetZoomSetting(TQRZoom::FitToPage); });
    button(this, bar, "Zoom100", QStringLiteral("100%"), QStringLiteral("Tamanho normal"),
           [this] { viewer_->SetZoomPercentage(100); });
    button(this, bar, "ZoomWidth", QStringLiteral("Largura"), QStringLiteral("Ajusta a largura da página à janela"),
           [this] { viewer_->SetZoomSetting(TQRZoom::FitToWidth); });
    button(this, bar, "FirstPage", QStringLiteral("Primeira"), QStringLiteral("Primeira página"), [this] { viewer_->FirstPage(); });
    button(this, bar, "PriorPage", QStringLiteral("Anterior"), QStringLiteral("Página anterior"), [this] { viewer_->PriorPage(); });
    button(this, bar, "NextPage", QStringLiteral("Próxima"), QStringLiteral("Próxima página"), [this] { viewer_->NextPage(); });
    button(this, bar, "LastPage", QStringLiteral("Última"), QStringLiteral("Última página"), [this] { viewer_->LastPage(); });
    button(this, bar, "PrinterSetup", QStringLiteral("Configurar"), QStringLiteral("Configura a impressora"),
           [this] { report_->PageSetup(); });
    button(this, bar, "Print", QStringLiteral("Imprimir"), QStringLiteral("Imprime o relatório"), [this] { viewer_->Print(); });
    button(this, bar, "Save", QStringLiteral("Salvar"), QStringLiteral("Salva o relatório em arquivo"), [this] { SaveToFile(); });
    // Ends the dialog with the Rejected result, the same way the Escape key does.
    button(this, bar, "Close", QStringLiteral("Fechar"), QStringLiteral("Fecha a visualização"), [this] { reject(); });
    // The stretch goes in after the last button, so spare width collects at the end of the bar and
    // the buttons stay together.
    bar->addStretch(1);

    // Connected before the report is set and shown, so that status changes raised during those
    // calls already reach the label.
    viewer_->OnStatusChange = [this] { updateStatus(); };
    viewer_->SetReport(report_);
    // Percent is the one setting that needs a number with it; the others are passed on as they
    // are.
    if (report_->PreviewZoom == TQRZoom::Percent)
        viewer_->SetZoomPercentage(report_->PreviewZoomPercent);
    else
        viewer_->SetZoomSetting(report_->PreviewZoom);
    viewer_->ShowPrepared();
    // Set even when the window opens maximized, as the size it has when restored.
    resize(1000, 760);
    if (report_->PreviewMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

TQRPreview::~TQRPreview() = default;

QString TQRPreview::StatusText() const { return status_->text(); }

void TQRPreview::updateStatus() { status_->setText(viewer_->Status()); }

int TQRPreview::Show() { return Dialogs().ShowModal(this); }

// Asks for a path, writes the PDF there and remembers its folder for the next save.
void TQRPreview::SaveToFile()
{
    FileDialogOptions o;
    o.title = QStringLiteral("Salvar relatório");
    o.filter = QStringLiteral("Arquivo PDF (*.pdf)|*.pdf");
    o.defaultExt = QStringLiteral("pdf");
    QString name = report_->ReportTitle.isEmpty() ? QStringLiteral("Relatorio") : report_->ReportTitle;
    // A slash in the title would be taken as a folder separator: "Vendas 01/2024" is offered as
    // "Vendas 01-2024.pdf".
    o.fileName = name.replace(u'/', u'-') + QStringLiteral(".pdf");
    o.initialDir = PastaSalvarRelatorio();
    const QString path = Dialogs().SaveFile(o);
    // No path means nothing was chosen, so nothing is written and the remembered folder stays as
    // it was.
    if (path.isEmpty())
        return;
    report_->Document().WritePdf(path);
    // Comes after the write, so an exception from WritePdf leaves the previous folder in place.
    ultimaPasta() = QFileInfo(path).absolutePath();
}

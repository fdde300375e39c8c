/*
 * Shows one page of a prepared report at a time, with zoom and page moves. The pages stay in the
 * report and are looked up when needed; the viewer keeps the current page (1-based, 0 for none),
 * the zoom setting and the resulting scale. Page and zoom changes go through relayout, which sizes
 * the inner widget, and its paint event draws with the same scale. SetReport leaves the page at 0,
 * so nothing is painted until RegenerateReport, ShowPrepared or a page move picks one.
 */
#include "platform/report/ReportViewer.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

// Draws the viewer's current page, reading page and scale at paint time, so a resize and an update
// are enough to show a change.
class TReportViewer::PageWidget : public QWidget {
public:
    explicit PageWidget(TReportViewer* viewer) : QWidget(viewer), viewer_(viewer)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, palette().color(QPalette::Dark));
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const TReportDocument* doc = viewer_->Document();
        if (!doc || viewer_->page_ < 1)
            return;
        const int index = viewer_->page_ - 1;
        const double scale = viewer_->scale_;
        const QSizeF size = doc->Pages[size_t(index)].size * scale;
        QPainter painter(this);
        const QRectF paper(kDeadSpace, kDeadSpace, size.width(), size.height());
        // The shadow goes first, 3 pixels down and right, so the paper covers all of it but two
        // edges.
        painter.fillRect(paper.translated(3, 3), palette().color(QPalette::Shadow));
        painter.fillRect(paper, Qt::white);
        doc->RenderPage(painter, index, scale, paper.topLeft());
    }

private:
    TReportViewer* viewer_;
};

TReportViewer::TReportViewer(QWidget* parent) : QScrollArea(parent), pageWidget_(new PageWidget(this))
{
    // The scroll area takes ownership of the page widget. It must not resize it, because relayout
    // sets the size from the scale.
    setWidget(pageWidget_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Dark));
    setPalette(pal);
    setBackgroundRole(QPalette::Window);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

TReportViewer::~TReportViewer() = default;

void TReportViewer::SetReport(TQuickRep* report)
{
    report_ = report;
    page_ = 0;
    relayout();
}

const TReportDocument* TReportViewer::Document() const
{
    // Null both without a report and before the report is prepared; callers treat the two alike,
    // as no pages.
    return report_ && report_->Prepared() ? &report_->Document() : nullptr;
}

int TReportViewer::PageCount() const
{
    const TReportDocument* doc = Document();
    return doc ? doc->PageCount() : 0;
}

void TReportViewer::RegenerateReport()
{
    if (!report_)
        return;
    report_->Prepare();
    ShowPrepared();
}

void TReportViewer::ShowPrepared()
{
    // Unlike GotoPage, this scrolls to the top and notifies even when the page number stays the
    // same, since the contents may be new.
    page_ = PageCount() > 0 ? 1 : 0;
    relayout();
    verticalScrollBar()->setValue(0);
    pageChanged();
}

void TReportViewer::GotoPage(int page)
{
    const int count = PageCount();
    if (count == 0)
        return;
    // Clamping lets PriorPage and NextPage ask for a page past either end: from page 1, PriorPage
    // asks for 0, gets 1 and returns below without notifying.
    page = std::clamp(page, 1, count);
    if (page == page_)
        return;
    page_ = page;
    relayout();
    pageWidget_->update();
    pageChanged();
}

void TReportViewer::FirstPage() { GotoPage(1); }
void TReportViewer::PriorPage() { GotoPage(page_ - 1); }
void TReportViewer::NextPage() { GotoPage(page_ + 1); }
void TReportViewer::LastPage() { GotoPage(PageCount()); }

void TReportViewer::SetZoomSetting(TQRZoom setting)
{
    zoomSetting_ = setting;
    relayout();
}

void TReportViewer::SetZoomPercentage(int percent)
{
    percent_ = std::max(1, percent);
    zoomSetting_ = TQRZoom::Percent;
    relayout();
}

// Taken from the scale in use, so it also holds in the fit modes.
int TReportViewer::ZoomPercentage() const { return int(std::lround(scale_ * 100.0)); }

QString TReportViewer::Status() const
{
    return QStringLiteral("Página %1 de %2").arg(page_).arg(PageCount());
}

void TReportViewer::Print()
{
    if (!report_ || !report_->Prepared())
        return;
    if (!report_->PrinterSetup())
        return;
    // Prints the pages already on view without preparing the report again.
    report_->Document().Print(*report_->Printer());
}

void TReportViewer::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (zoomSetting_ != TQRZoom::Percent)
        relayout();
}

void TReportViewer::relayout()
{
    const TReportDocument* doc = Document();
    // Without a page, A4 at 96 dpi stands in so that a scale can still be worked out.
    QSizeF page = doc && page_ > 0 ? doc->Pages[size_t(page_ - 1)].size : QSizeF(794, 1123);
    const QSize view = viewport()->size();
    const double room = 2.0 * kDeadSpace;
    switch (zoomSetting_) {
    case TQRZoom::FitToWidth:
        // Room for the scroll bar is set aside whether or not it shows, so its appearance does not
        // hide part of the width. The floor of 0.05 keeps the scale positive in a tiny window.
        scale_ = std::max(0.05, (view.width() - room - verticalScrollBar()->sizeHint().width()) / page.width());
        break;
    case TQRZoom::FitToPage:
        // The tighter direction decides: ratios of 0.9 across and 0.6 down give 0.6.
        scale_ = std::max(0.05, std::min((view.width() - room) / page.width(), (view.height() - room) / page.height()));
        break;
    case TQRZoom::Percent: scale_ = percent_ / 100.0; break;
    }
    pageWidget_->resize(int(std::ceil(page.width() * scale_ + room)), int(std::ceil(page.height() * scale_ + room)));
    pageWidget_->update();
}

void TReportViewer::pageChanged()
{
    if (OnPageChange)
        OnPageChange();
    if (OnStatusChange)
        OnStatusChange();
}

// Returns the empty row above the viewer for the caller to fill with controls. The viewer alone
// stretches, so it takes the spare height.
QHBoxLayout* LayoutPreviewWindow(QWidget* window, TReportViewer* viewer, QLabel* status)
{
    auto* top = new QVBoxLayout(window);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    top->addLayout(bar);
    top->addWidget(viewer, 1);
    top->addWidget(status);
    status->setContentsMargins(6, 2, 6, 2);
    return bar;
}

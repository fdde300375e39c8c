#pragma once
// The report viewer: one page of a prepared report on a grey background,
// zoomed to the page width, the whole page or a percentage, with page
// navigation, its scroll bars, and print through the report's printer.
#include "platform/report/QuickRep.h"

#include <QScrollArea>
#include <functional>

class QHBoxLayout;
class QLabel;

class TReportViewer : public QScrollArea {
public:
    explicit TReportViewer(QWidget* parent = nullptr);
    ~TReportViewer() override;

    // Attaches a report (not owned); RegenerateReport prepares it.
    void SetReport(TQuickRep* report);
    TQuickRep* Report() const { return report_; }
    // Prepares the attached report and shows its first page.
    void RegenerateReport();
    // Shows the pages the report prepared last, from the first.
    void ShowPrepared();
    const TReportDocument* Document() const;

    // 1-based; 0 when there are no pages.
    int AbsolutePageNo() const { return page_; }
    int PageCount() const;
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    // Pages beyond the report go to its last page, below 1 to the first.
    void GotoPage(int page);

    TQRZoom ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(TQRZoom setting);
    // Sets a percentage zoom (ZoomSetting becomes Percent).
    void SetZoomPercentage(int percent);
    // The zoom in force, in percent of the page's real size.
    int ZoomPercentage() const;
    double Scale() const { return scale_; }

    // "Página x de y".
    QString Status() const;
    // The printer dialog through the dialog seam, then the pages on the printer.
    void Print();

    std::function<void()> OnPageChange;
    std::function<void()> OnStatusChange;

    // Space round the page, in screen pixels.
    static constexpr int kDeadSpace = 30;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PageWidget;
    void relayout();
    void pageChanged();
    TQuickRep* report_ = nullptr;
    PageWidget* pageWidget_;
    int page_ = 0;
    TQRZoom zoomSetting_ = TQRZoom::FitToWidth;
    int percent_ = 100;
    double scale_ = 1.0;
};

// Lays out a preview window: a row for its tool bar on top, the viewer, and a
// status line under it. Returns the tool bar's row.
QHBoxLayout* LayoutPreviewWindow(QWidget* window, TReportViewer* viewer, QLabel* status);

#pragma once
// The report component's own preview window: the prepared pages in a viewer,
// opened maximised at the report's zoom (fit to page by default), with page
// navigation, zoom, print, printer set-up and save (PDF by default). It is
// shown modally through the dialog seam.
#include <QDialog>

class TQuickRep;
class TReportViewer;
class QLabel;

// Where the save dialog starts: the folder of the last report saved, else the
// user's documents folder, else the home folder.
QString PastaSalvarRelatorio();

class TQRPreview : public QDialog {
public:
    // The report must have been prepared.
    explicit TQRPreview(TQuickRep* report, QWidget* parent = nullptr);
    ~TQRPreview() override;

    TReportViewer* Viewer() const { return viewer_; }
    QString StatusText() const;
    // Shows the window modally (dialog seam) until it is closed.
    int Show();
    // Asks for a file name (PDF by default) and writes the pages to it.
    void SaveToFile();

private:
    void updateStatus();
    TQuickRep* report_;
    TReportViewer* viewer_;
    QLabel* status_;
};

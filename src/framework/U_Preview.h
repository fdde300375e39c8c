#pragma once
// The system's own preview window: a report in the viewer with page
// navigation, a page-number box, zoom presets and print. The report is
// generated as the window opens.
#include <QDialog>

class TQuickRep;
class TReportViewer;
class TNumEdit;
class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QToolButton;

class TF_Preview : public QDialog {
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Attaches the report and shows the window modally (dialog seam).
    int Execute(TQuickRep* Report);

    TReportViewer* ppViewer1;
    QLabel* L_Status;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* SpeedButton3;  // first page
    QToolButton* SpeedButton4;  // previous page
    QToolButton* SpeedButton5;  // next page
    QToolButton* SpeedButton6;  // last page
    QLabel* Label2;
    TNumEdit* NumEdit1;
    QLabel* Label3;
    QComboBox* KelvorComboBox1;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;

    void FormShow();
    // Generates the report into the viewer once per showing.
    void NumEdit1Enter();
    void NumEdit1Exit();
    // A key in the page box; true when the preview handled it.
    bool NumEdit1KeyDown(int Key, Qt::KeyboardModifiers Shift);
    void KelvorComboBox1Change();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    bool Executed() const { return executed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool executed_ = false;
};

#pragma once
// The system's own preview window: a report in the viewer with page
// navigation, a page-number box, zoom presets and print. The report is
// generated as the window opens. A form like every other: Esc leaves, the
// menu's short cuts work wherever the focus is.
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

class TQuickRep;
class TReportViewer;
class TNumEdit;
class QComboBox;
class QLabel;

class TF_Preview : public TForm {
public:
    explicit TF_Preview(QObject* owner = nullptr);
    ~TF_Preview() override;

    // Attaches the report and shows the window modally (dialog seam).
    int Execute(TQuickRep* Report);
    void FormShow(QObject* Sender) override;

    TReportViewer* ppViewer1;
    QLabel* L_Status;
    TSpeedButton* B_Sair;
    TSpeedButton* B_Imprime;
    TSpeedButton* SpeedButton3;  // first page
    TSpeedButton* SpeedButton4;  // previous page
    TSpeedButton* SpeedButton5;  // next page
    TSpeedButton* SpeedButton6;  // last page
    QLabel* Label2;
    TNumEdit* NumEdit1;
    QLabel* Label3;
    QComboBox* KelvorComboBox1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Imprime1;
    TMenuItem* N1;
    TMenuItem* Irparapgina1;
    TMenuItem* Zoom1;
    TMenuItem* N3;
    TMenuItem* Sair1;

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

private:
    bool executed_ = false;
};

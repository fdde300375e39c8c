#pragma once
// The text printer's windows: the preview of a job's pages, and the set-up
// dialog where the user sends the job to a print queue, a file or the screen.
// Both are shown modally through the dialog seam.
#include "platform/textprint/TextSinks.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QToolButton;

namespace textprint {

class TextPreview : public QDialog {
public:
    explicit TextPreview(const std::vector<ReadPage>& pages, QWidget* parent = nullptr);

    // 1-based; 0 without pages.
    int currentPage() const { return page_; }
    void showPage(int page);
    QString status() const;

private:
    std::vector<ReadPage> pages_;
    int page_ = 0;
    QScrollArea* scroll_;
    QLabel* image_;
    QLabel* status_;
};

class TextPrinterSetup : public QDialog {
public:
    TextPrinterSetup(const Destination& current, const Settings& settings, QWidget* parent = nullptr);

    // The destination as chosen in the dialog.
    Destination chosen() const;
    // The error text for a choice that cannot be used, or empty.
    QString problem() const;

    QRadioButton* Fila;
    QLineEdit* NomeFila;
    QRadioButton* Arquivo;
    QLineEdit* NomeArquivo;
    QToolButton* ProcuraArquivo;
    QRadioButton* Tela;

    // An existing file chosen is replaced only after the user said so:
    // true once asked and answered "Sim" for the file now chosen.
    bool replaceConfirmed() const;
    bool confirmReplace();

    void accept() override;

private:
    void updateEnabled();
    QString replaceConfirmedFor_;
};

// Shows the set-up dialog; true (and the destination changed) when the user
// confirmed it.
bool runSetupDialog(Destination& destination, const Settings& settings);

}  // namespace textprint

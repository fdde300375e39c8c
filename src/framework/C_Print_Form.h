#pragma once
// Base of the small parameter windows from which a report is shown on screen
// or printed. The descendant adds its parameter controls and its own preview
// and print handlers; the base checks the permission when the window shows and
// guards the two buttons so that a second click never starts a preview or a
// print while one of this window is still running.
#include <QDialog>
#include <functional>
#include <memory>

class QMenu;
class QAction;
class QToolButton;
class QFrame;
class QPrinter;

class TF_Print_Form : public QDialog {
public:
    explicit TF_Print_Form(QWidget* parent = nullptr);
    ~TF_Print_Form() override;

    QFrame* Panel_ToolBar;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QFrame* ToolButton7;
    QToolButton* B_Sair;
    QMenu* PopupMenu1;
    QAction* Visualiza1;
    QAction* Imprime1;
    QAction* Sair1;
    // The printer the descendant's reports print on (set up by B_ConfiguraClick).
    QPrinter* PrintDialog1();

    // The descendant's click handlers of B_Visualiza and B_Imprime.
    std::function<void(QObject* Sender)> EventoVisualizaFilho;
    std::function<void(QObject* Sender)> EventoImprimeFilho;

    // Shows the window modally (dialog seam), after FormShow.
    int ShowModal();
    void FormShow();
    // Enter: a grid's current column moves one right (wrapping); elsewhere the
    // focus moves to the next control. True when the key was taken.
    bool FormKeyPress(int Key);
    void B_SairClick();
    void B_ConfiguraClick();
    void ExecutaVisualizaFilho(QObject* Sender);
    void ExecutaImprimeFilho(QObject* Sender);
    bool BotaoClicado() const { return botaoClicado_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void executa(const std::function<void(QObject*)>& handler, QObject* sender);
    bool botaoClicado_ = false;
    bool shown_ = false;
    std::unique_ptr<QPrinter> printer_;
};

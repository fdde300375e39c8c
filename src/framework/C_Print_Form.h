#pragma once
// Base of the small parameter windows from which a report is shown on screen
// or printed. The descendant adds its parameter controls and binds its own
// preview and print handlers to B_Visualiza and B_Imprime (their OnClick, in
// its constructor); FormCreate keeps them and puts a guard before them, so
// that a second click never starts a preview or a print while one of this
// window is still running. Showing checks the permission. The window follows
// the rules of every form: Enter moves on, Esc leaves.
#include "framework/BarraFerramentas.h"
#include "platform/ui/Menus.h"

#include <functional>
#include <memory>

class QPrinter;

class TF_Print_Form : public TForm, public TBarraFerramentas {
public:
    explicit TF_Print_Form(QObject* owner = nullptr, const QString& name = QStringLiteral("F_Print_Form"));
    ~TF_Print_Form() override;

    TSpeedButton* B_Visualiza;
    TSpeedButton* B_Imprime;
    TToolButton* ToolButton7;
    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu1;
    TMenuItem* Visualiza1;
    TMenuItem* Imprime1;
    TMenuItem* N1;
    TMenuItem* Sair1;
    // The printer the descendant's reports print on (set up by B_ConfiguraClick).
    QPrinter* PrintDialog1();

    // The descendant's click handlers of B_Visualiza and B_Imprime.
    TNotifyEvent EventoVisualizaFilho;
    TNotifyEvent EventoImprimeFilho;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    // Enter: a grid's current column moves one right (wrapping); elsewhere the
    // focus moves to the next control.
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    virtual void B_SairClick(QObject* Sender);
    virtual void B_ConfiguraClick(QObject* Sender);
    void ExecutaVisualizaFilho(QObject* Sender);
    void ExecutaImprimeFilho(QObject* Sender);
    bool BotaoClicado() const { return botaoClicado_; }

private:
    void executa(const TNotifyEvent& handler, QObject* sender);
    bool botaoClicado_ = false;
    std::unique_ptr<QPrinter> printer_;
};

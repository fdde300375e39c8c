#pragma once
// The error form: the application's exception handler. Ordinary errors show
// the database's user text for the message and keep the technical text for
// copying; a failure of the online accounting ("CTB_ONLINE" in the message)
// shows the list of the inconsistencies the run recorded instead.
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <exception>

class TF_Erro : public TForm {
public:
    explicit TF_Erro(QObject* owner = nullptr);

    TImage* Image1;  // background
    TImage* Image2;  // icon
    TMemo* Memo1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Copiarinformaestcnicas1;
    TMenuItem* Fechar1;
    TSpeedButton* SpeedButton1;
    QString sMensagemTecnica;

    // The handler: shows the error (nothing for the silent abort). A failing
    // translation query raises from here, with the form not shown.
    void Translate(QObject* Sender, const std::exception& E);
    // What the application object calls: Translate, and when Translate itself
    // fails, a plain error box with the original message, so no error is lost
    // and none escapes into the event loop.
    void HandleException(const std::exception& E);

    virtual void SpeedButton1Click(QObject* Sender);
    virtual void Copiarinformaestcnicas1Click(QObject* Sender);
    // Esc closes the form as OK does.
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void mostraMensagem(const QString& tecnica);
    void contabilizacao();
};

extern TF_Erro* F_Erro;

// The text of an exception as the user reads it.
QString MensagemDe(const std::exception& E);
// The technical text the error form keeps and hands to the database's message
// function: a server error's text behind its SQLSTATE ("SQLSTATE 23505: ...").
QString MensagemTecnicaDe(const std::exception& E);
// A failure of the connection to the database (SQLSTATE class 08).
bool ConexaoPerdida(const std::exception& E);

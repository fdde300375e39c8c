#pragma once
// Base of OK/Cancel dialogs. A descendant does its own work (and sets its modal
// result) and then calls B_OKClick; a modal showing ends with mrCancel unless
// a handler set another result.
#include "framework/BarraFerramentas.h"

class TFilter : public TForm, public TBarraFerramentas {
public:
    explicit TFilter(QObject* owner = nullptr, const QString& name = QStringLiteral("Filter"));

    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;

    void FormKeyPress(QObject* Sender, QChar& Key) override;
    // Esc cancels, also from the dialog's edits and lists.
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) override;
    virtual void B_OKClick(QObject* Sender);
    virtual void B_CancelaClick(QObject* Sender);
};

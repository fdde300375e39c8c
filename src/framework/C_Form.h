#pragma once
// Base of plain screens and dialogs: an exit button, Esc through Sair1, and
// Enter moving on as Tab does (also out of a memo).
#include "framework/C_Global_Form.h"
#include "platform/ui/Menus.h"

class TF_Single_Form : public TF_Global_Form {
public:
    explicit TF_Single_Form(QObject* owner = nullptr, const QString& name = QStringLiteral("F_Single_Form"));

    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu3;
    TMenuItem* Sair1;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    void B_SairClick(QObject* Sender) override;
    virtual void Sair1Click(QObject* Sender);
};

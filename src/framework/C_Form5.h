#pragma once
// Base of the second family of plain screens: as TF_Single_Form, but Enter in
// a memo gives the memo its line break.
#include "framework/C_Global_Form5.h"
#include "platform/ui/Menus.h"

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Single_Form5(QObject* owner = nullptr, const QString& name = QStringLiteral("F_Single_Form5"));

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

#pragma once
// Frame of plain forms and dialogs: the white tool bar across the top.
#include "framework/BarraFerramentas.h"

class TF_Global_Form : public TForm, public TBarraFerramentas {
public:
    explicit TF_Global_Form(QObject* owner = nullptr, const QString& name = QStringLiteral("F_Global_Form"));


    virtual void B_SairClick(QObject* Sender);
};

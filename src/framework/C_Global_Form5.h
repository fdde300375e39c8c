#pragma once
// Frame of the second family of plain forms: the tool bar with a separator panel.
#include "framework/BarraFerramentas.h"

class TF_Global_Form5 : public TForm, public TBarraFerramentas {
public:
    explicit TF_Global_Form5(QObject* owner = nullptr, const QString& name = QStringLiteral("F_Global_Form5"));

    TPanel* Panel_Separator_1;

    virtual void B_SairClick(QObject* Sender);
};

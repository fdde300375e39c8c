// The payment-method editor of the title's payment parts: made once with the
// detail form and lent to the parts' page as its one way in.
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payment_methods/modalidade/ModalidadesTitulo.h"

void TF_Titulo_Pagar_Detalhe::CriaEditorModalidade()
{
    if (F_Modalidade)
        return;
    TF_Titulo_Pagar_Detalhe_Modalidade* e = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(this);
    F_Modalidade = e;
    e->Q_Titulo_Modalidade = Modalidades->Q_Titulo_Modalidade;
    EditorModalidade& gancho = Modalidades->Editor;
    gancho.Form = e;
    gancho.Titulo = [e](TDataSet* t) { e->Titulo = t; };
    gancho.LeiautePagfor = [e] { return e->leiaute_pagfor; };
    gancho.SetaValorCampoBoleto = [e] {
        if (e->SetaValorCampoBoleto)
            e->SetaValorCampoBoleto(true);
    };
    gancho.Foca = [e](FocoModalidade foco) {
        TControl* c = foco == FocoModalidade::Valor ? static_cast<TControl*>(e->DBEdit1) : static_cast<TControl*>(e->DBComboBox1);
        if (c->Enabled() && c->CanFocus())
            c->SetFocus();
    };
}

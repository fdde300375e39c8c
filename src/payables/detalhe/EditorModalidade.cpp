// The payment-method editor of the title's payment parts.
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"

void TF_Titulo_Pagar_Detalhe::CriaEditorModalidade()
{
    if (!F_Modalidade)
        F_Modalidade = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(this);
}

void TF_Titulo_Pagar_Detalhe::EditaModalidade(TQuery*& Partes, bool Novo)
{
    CriaEditorModalidade();
    F_Modalidade->Titulo = MainTable;
    F_Modalidade->Q_Titulo_Modalidade = Partes;
    if (Novo)
        F_Modalidade->NovoRegistro(Partes);
    else
        F_Modalidade->AlteraRegistro(Partes);
}

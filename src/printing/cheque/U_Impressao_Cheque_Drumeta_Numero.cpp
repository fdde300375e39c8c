/*
 * Asks for one copy number between 1 and 999999, offering 1 at first; OK sets mrOk before the
 * inherited handler runs, and the number stays in E_Copia.
 */
#include "printing/cheque/U_Impressao_Cheque_Drumeta_Numero.h"

#include "framework/ControlesCadastro.h"

TF_Impressao_Cheque_Drumeta_Numero::TF_Impressao_Cheque_Drumeta_Numero(QObject* owner)
    : TFilter(owner, QStringLiteral("F_Impressao_Cheque_Drumeta_Numero"))
{
    SetCaption(QStringLiteral("Informe o número da cópia cheque..."));
    SetClientSize(320, 110);
    Rotulo(this, "L_Copia", "Cópia", 16, 44, 120);
    E_Copia = new TSpinEdit(this, QStringLiteral("E_Copia"));
    E_Copia->SetRange(1, 999999);
    E_Copia->SetValue(1);
    E_Copia->SetBounds(16, 62, 120, 22);
}

void TF_Impressao_Cheque_Drumeta_Numero::B_OKClick(QObject* Sender)
{
    SetModalResult(mrOk);
    TFilter::B_OKClick(Sender);
}

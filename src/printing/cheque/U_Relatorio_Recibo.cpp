/*
 * Asks for a printer, collects the selected cheques from the form in Cheques and hands their
 * receipts to a report that lives only for the duration of the click.
 */
#include "printing/cheque/U_Relatorio_Recibo.h"

#include "platform/ui/Dialogs.h"
#include "printing/cheque/U_Impressao_Cheque_Drumeta.h"
#include "printing/cheque/U_Recibo_Cheque.h"

#include <memory>

TF_Relatorio_Recibo::TF_Relatorio_Recibo(QObject* owner) : TF_Print_Form(owner, QStringLiteral("F_Relatorio_Recibo"))
{
    SetCaption(QStringLiteral("Impressão de Recibos"));
    SetClientSize(300, 90);
    B_Visualiza->OnClick = [this](QObject* s) { Imprime(s); };
    B_Imprime->OnClick = [this](QObject* s) { Imprime(s); };
}

void TF_Relatorio_Recibo::FormShow(QObject* Sender)
{
    TF_Print_Form::FormShow(Sender);
    B_Visualiza->SetEnabled(true);
    B_Imprime->SetEnabled(true);
}

// Both buttons share this handler, and Sender tells them apart. Cancelling either dialog ends it
// with nothing shown.
void TF_Relatorio_Recibo::Imprime(QObject* Sender)
{
    if (!Dialogs().PrinterSetup(PrintDialog1()))
        return;
    const std::vector<qint64> movimentos = Cheques ? Cheques->MovimentosSelecionados() : std::vector<qint64>();
    const bool imprime = Sender == B_Imprime;
    if (imprime && !Dialogs().PrinterSetup(PrintDialog1()))
        return;
    auto recibo = std::make_unique<TF_Recibo_Cheque>(this);
    // This also covers an unset Cheques, which yields an empty list above; past this point Cheques
    // can be dereferenced.
    if (movimentos.empty())
        return;
    recibo->Prepara(movimentos, Cheques->seq_conta);
    // On the printer (or file) chosen in this dialog.
    if (imprime)
        recibo->Print(*PrintDialog1());
    else
        recibo->Preview();
}

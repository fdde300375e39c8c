/*
 * Lets the payee of one cheque row be edited, with its number and amount shown but disabled. The
 * constructor builds the fields on a data source that has no table yet; FormShow then connects it
 * to MainTable and writes the amount.
 */
#include "printing/cheque/U_Impressao_Cheque_Modifica_Drumeta.h"

#include "framework/ControlesCadastro.h"
#include "platform/app/FormatFloat.h"

TF_Impressao_Cheque_Modifica_Drumeta::TF_Impressao_Cheque_Modifica_Drumeta(QObject* owner)
    : TF_Detail_Grid(owner, QStringLiteral("F_Impressao_Cheque_Modifica_Drumeta"))
{
    SetCaption(QStringLiteral("Modificar Cheque"));
    SetClientSize(450, 150);
    DS_Work_Cheque = new TDataSource(this);
    Rotulo(this, "L_Documento", "Nº", 12, 44, 100);
    E_Documento = CampoDe<TDBEdit>(this, "E_Documento", DS_Work_Cheque, QStringLiteral("documento"), 12, 60, 100);
    E_Documento->SetEnabled(false);
    Rotulo(this, "L_Nominal", "Nominal", 12, 88, 300);
    E_Nominal = CampoDe<TDBEdit>(this, "E_Nominal", DS_Work_Cheque, QStringLiteral("nominal"), 12, 104, 300);
    E_Nominal->SetMaxLength(60);
    Rotulo(this, "L_Valor", "Valor", 318, 88, 120);
    E_Valor = new TEdit(this, QStringLiteral("E_Valor"));
    E_Valor->SetBounds(318, 104, 120, 22);
    E_Valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    E_Valor->SetEnabled(false);
    FirstTabField = E_Nominal;
}

void TF_Impressao_Cheque_Modifica_Drumeta::FormShow(QObject* Sender)
{
    // Connected before the inherited FormShow, so that code already finds the edits bound to the
    // table.
    DS_Work_Cheque->SetDataSet(MainTable);
    TF_Detail_Grid::FormShow(Sender);
    // This edit is not bound to a field, so its text is set at each show and is empty without a
    // table.
    E_Valor->SetText(MainTable ? FormatFloat(QStringLiteral("###,###,##0.00"), MainTable->FieldByName(QStringLiteral("valor"))->AsCurrency())
                               : QString());
}

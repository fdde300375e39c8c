#pragma once
// Instalments of a payable title: further titles copied from the one open in
// the detail editor, each with its number, due date, amount and a copy of
// the source's cost split.
//
// Decisions kept here:
// - Everything is checked before anything is written (quantity, days, local
//   company, the split total, the user's rights, each instalment as a new
//   title, each number new to the database and to the run, the split rows'
//   grants); then all titles and splits are written in one unit of work (a
//   savepoint inside the host's), or none. v_new_sequencial is the last
//   created key, 0 when none.
// - Copies keep the source's emission date, so the due-date window is
//   counted from it: a run whose last due date passes it is refused whole.
// - A quantity or day count that is not a whole number in range gets its own
//   message, not a conversion error.
#include "framework/C_Form.h"
#include "platform/ui/DBControls.h"

class TF_Titulo_Pagar_Detalhe;

class TF_GerarParcelasContasPagar : public TF_Single_Form {
public:
    TF_GerarParcelasContasPagar(QObject* owner, TF_Titulo_Pagar_Detalhe* Editor);

    TF_Titulo_Pagar_Detalhe* Editor;
    TSpeedButton* B_OK;
    TLabel *Label1, *Label2, *Label3, *Label4, *Label7, *Label9, *Label10, *Label11;
    TEdit* Edit1;
    TRadioGroup* KelvorRadioGroup1;
    TcxDateEdit* cxDateEdit1;
    TEdit* Edit2;
    TEdit* edtDiaFixo;
    TRadioGroup* cxRadioGroup1;
    TPanel* Panel2;
    TEdit* EditEmpresaLocal;
    TSpeedButton* B_Local;
    TcxDateEdit* cxDateEdit2;

    QString v_numero_titulo;
    qint64 v_new_sequencial = 0;

    // Prepared from the editor's title, shown modally; the last key created.
    qint64 Gera();

    void FormShow(QObject* Sender) override;
    void KelvorRadioGroup1Click(QObject* Sender);
    void cxRadioGroup1Click(QObject* Sender);
    void B_LocalClick(QObject* Sender);
    void EditEmpresaLocalExit(QObject* Sender);
    void Edit1Exit(QObject* Sender);
    void B_OKClick(QObject* Sender);
    // The source's split onto a new title's amount (in the running unit of work).
    void CopiaCustoParcela(const Variant& Origem, const Variant& Nova, Currency Valor);
};

extern TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar;

#pragma once
// The cheque-layout dialogs of the bank editor's "Cheque" tab: each edits the
// line and column of one printed field of the list's current bank row (the
// year dialog also its digits, the due-date dialog its text). The values reach
// the database when the bank is saved.
#include "framework/C_Form.h"
#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"

class TF_Detalhe_Banco_Cheque : public TF_Single_Form {
public:
    TDataSource* DS_Banco;
    TRxDBSpinEdit* E_Linha;
    TRxDBSpinEdit* E_Coluna;

    void FormShow(QObject* Sender) override;
    // The edit being typed in hands its value to the row before the dialog closes.
    void B_SairClick(QObject* Sender) override;

protected:
    TF_Detalhe_Banco_Cheque(QObject* owner, const char* name, const char* caption, const char* linha,
                            const char* coluna, int altura = 150);
    bool focaLinha_ = true;
};

class TF_Detalhe_Banco_Cheque_Valores : public TF_Detalhe_Banco_Cheque {
public:
    explicit TF_Detalhe_Banco_Cheque_Valores(QObject* owner = nullptr);
};

class TF_Detalhe_Banco_Cheque_Extenso : public TF_Detalhe_Banco_Cheque {
public:
    explicit TF_Detalhe_Banco_Cheque_Extenso(QObject* owner = nullptr);
};

class TF_Detalhe_Banco_Cheque_Extenso2 : public TF_Detalhe_Banco_Cheque {
public:
    explicit TF_Detalhe_Banco_Cheque_Extenso2(QObject* owner = nullptr);
};

class TF_Detalhe_Banco_Cheque_Nominal : public TF_Detalhe_Banco_Cheque {
public:
    explicit TF_Detalhe_Banco_Cheque_Nominal(QObject* owner = nullptr);
};

class TF_Detalhe_Banco_Cheque_Data : public TF_Detalhe_Banco_Cheque {
public:
    explicit TF_Detalhe_Banco_Cheque_Data(QObject* owner = nullptr);
};

class TF_Detalhe_Banco_Cheque_Ano : public TF_Detalhe_Banco_Cheque {
public:
    explicit TF_Detalhe_Banco_Cheque_Ano(QObject* owner = nullptr);
    TMemDataSet* T_Casas;  // (4, "4 - AAAA"), (2, "2 - AA")
    TDataSource* DS_Casas;
    TRxDBLookupCombo* CB_Casas;
    void FormShow(QObject* Sender) override;
};

class TF_Detalhe_Banco_Cheque_Vencimento : public TF_Detalhe_Banco_Cheque {
public:
    explicit TF_Detalhe_Banco_Cheque_Vencimento(QObject* owner = nullptr);
    TDBEdit* E_Descricao;
};

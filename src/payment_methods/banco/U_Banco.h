#pragma once
// The bank register's list: every bank of ZORVA_FIN.BANCO with its own
// current account, edited through TF_Banco_Detalhe. The list's query keeps
// the bank row's rules: insert defaults, the first remittance number, a stored
// bank's code and the identity of a bank with a homologated boleto account.
#include "framework/C_EntryGrid2.h"
#include "platform/ui/DBControls.h"

class TF_Banco_Detalhe;

class TF_Banco : public TF_EntryGrid2 {
public:
    explicit TF_Banco(QObject* owner = nullptr);
    ~TF_Banco() override;

    TQuery* Q_Banco;
    TDataSource* DS_Banco;
    TUpdateSQL* UpdateSQL1;
    TDBGrid* DBGrid1;
    TF_Banco_Detalhe* F_Banco_Detalhe_ = nullptr;

    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void B_NovoClick(QObject* Sender) override;
    void B_AlteraClick(QObject* Sender) override;
    void B_ExcluiClick(QObject* Sender) override;

    void Q_BancoAfterInsert(TDataSet* DataSet);
    void Q_BancoBeforePost(TDataSet* DataSet);

    // The columns the update statements write and those only read.
    static const QStringList& ColunasGravadas();
    static const QStringList& ColunasLidas();
};

extern TF_Banco* F_Banco;

// Opens the list modally and frees it (the "Cadastrar Bancos" buttons).
void CadastrarBancos(QWidget* parent = nullptr);

#pragma once
// A sample register over zorva.exemplo_cadastro: a browse list on
// TF_EntryGrid2 and its record editor on TF_DetailGrid2, so the bases can be
// seen at work (list, filter, sort, insert, change, delete, print).
#include "framework/C_DetailGrid2.h"
#include "framework/C_EntryGrid2.h"
#include "platform/ui/DBControls.h"

class TF_Cadastro_Exemplo_Detalhe : public TF_DetailGrid2 {
public:
    explicit TF_Cadastro_Exemplo_Detalhe(QObject* owner = nullptr);

    TDataSource* DS_Exemplo;
    TLabel *L_Codigo, *L_Nome, *L_Cidade, *L_UF, *L_Limite, *L_Cadastro, *L_Observacao;
    TDBEdit* E_Codigo;
    TDBEdit* E_Nome;
    TDBEdit* E_Cidade;
    TDBEdit* E_UF;
    TDBEdit* E_Limite;
    TDBDateEdit* E_Cadastro;
    TDBCheckBox* C_Ativo;
    TDBMemo* M_Observacao;

    // Binds the controls to the list's query.
    void Liga(TQuery* Query);
    // The new row takes its key from the register's sequence and its defaults.
    void Novo() override;
};

class TF_Cadastro_Exemplo : public TF_EntryGrid2 {
public:
    explicit TF_Cadastro_Exemplo(QObject* owner = nullptr);

    TQuery* Q_Exemplo;
    TUpdateSQL* U_Exemplo;
    TDataSource* DS_Lista;
    TDBGrid* DBGrid1;
    TF_Cadastro_Exemplo_Detalhe* F_Detalhe = nullptr;

    void FormCreate(QObject* Sender) override;
    void B_NovoClick(QObject* Sender) override;
    void B_AlteraClick(QObject* Sender) override;
    void B_ExcluiClick(QObject* Sender) override;

private:
    void atualizaLinha();
};

// Opens the sample list modally on the session's "Data_Base" and frees it.
void AbreListaExemplo(QWidget* parent = nullptr);

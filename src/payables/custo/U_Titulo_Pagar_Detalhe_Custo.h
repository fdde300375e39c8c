#pragma once
// One line of a payable title's cost split ("Distribuição Financeira"): the
// amount, the commitment (in the unified chart, the accounting account) and
// cost object with their lookups and exit checks, the observation and the
// accounting history. It edits the detail editor's own row query; the checks
// before the row is stored are the editor's (U_Titulo_Pagar_Detalhe_Distribuicao).
#include "framework/C_DetailGrid2.h"
#include "platform/ui/DBControls.h"

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2 {
public:
    TF_Titulo_Pagar_Detalhe_Custo(QObject* owner, TF_Titulo_Pagar_Detalhe* Editor);

    TF_Titulo_Pagar_Detalhe* Editor;
    TDataSource* DS_Custo;
    TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    TLabel *L_Distribuido, *L_A_Distribuir, *L_Conta_Contabil;
    TDBEdit* DBEdit1;  // amount
    TGroupBox* GroupBox1;
    TDBEdit* DBEdit3;  // commitment (account)
    TSpeedButton* b_empenho;
    TDBText* DBText1;  // DESCRICAO_EMPENHO
    TDBEdit* DBEdit2;  // cost object
    TSpeedButton* b_objeto;
    TDBText* DBText2;  // DESCRICAO_OBJETO_CUSTO
    TDBMemo* DBMemo1;
    TPanel* Panelhistorico;
    TDBEdit* DBEdit4;  // history code
    TSpeedButton* btn_historico;
    TDBText* DBText3;  // DESCRICAO_HISTORICO
    TQuery* Q_ContaContabil;

    int plano_contas_unificado = 0;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    // The save of Grava, Novo and the close's "Sim": an expense line needs its commitment.
    void gravaRegistro() override;
    void b_empenhoClick(QObject* Sender);
    void DBEdit3Exit(QObject* Sender);
    void b_objetoClick(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void btn_historicoClick(QObject* Sender);
    void DBEdit4Exit(QObject* Sender);
    // Reads the commitment's account for the title's company and lets the
    // account decide the row's cost object.
    void verifica_conta_contabil(const Variant& CodigoEmpenho);
    // Q_ContaContabil opened for the commitment, nothing else changed.
    void AbreContaContabil(const Variant& CodigoEmpenho);
    // The account read last: its cost objects and flag (0 when none was found).
    int PossuiObjetoCusto() const;
    int PossuiCentroCusto() const;
    Variant CodigoContaContabil() const;

    // The "A Distribuir" and "Distribuído" captions from the editor's totals.
    void MostraTotais();

private:
    bool unificado() const { return plano_contas_unificado == 1; }
    bool origemTravada() const;
    void preencheContaContabil();
    void recusa(TDBEdit* Campo, const QString& Mensagem);
};

extern TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo;

// The conditions a commitment and a cost object meet to be chosen (the line
// form's lookups and exits) for the title's company and the database user.
namespace CondicoesCusto {
bool EmpenhoValido(bool Unificado, const Variant& Empenho, const Variant& Empresa);
bool ObjetoValido(bool Unificado, const Variant& Objeto, const Variant& Empenho, const Variant& Empresa,
                  const Variant& ContaContabil, bool FiltraConta);
// The grants the row checks ask for: the commitment, and a cost object
// with the commitment, granted to the database user for the company.
bool EmpenhoConcedido(bool Unificado, const Variant& Empenho, const Variant& Empresa);
bool ObjetoConcedido(bool Unificado, const Variant& Objeto, const Variant& Empenho, const Variant& Empresa);
// Cost objects of the commitment's account in the unified chart (the largest
// count among the company's accounts of that code).
int ObjetosDaConta(const Variant& Empenho, const Variant& Empresa);
// Empty codes are bound as 0.
Variant Codigo(const Variant& v);
}  // namespace CondicoesCusto

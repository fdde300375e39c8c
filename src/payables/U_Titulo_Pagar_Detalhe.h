#pragma once
// The payable-title editor: the header of the title and its "Documento" page,
// bound to the current row of the list's query, saved, created and closed
// through the record-editor base. It answers the record rules through the
// narrow interface they need (focus, the emission date, the company field,
// the origin choices, the cost split).
#include "framework/C_DetailGrid2.h"
#include "framework/U_Rotinas_Banco.h"
#include "payables/RegrasTituloPagar.h"
#include "platform/app/Currency.h"
#include "platform/ui/DBControls.h"

#include <QDate>

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2, public EditorTituloPagar {
public:
    explicit TF_Titulo_Pagar_Detalhe(QObject* owner = nullptr);

    TPanel* Panel1;
    TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    TDBText* DBTextChave;
    TDBEdit* DBEdit13;  // paying location
    TDBText* DBTextLocal;
    TDBEdit* DBEdit20;  // company
    TSpeedButton* b_Empresa;
    TDBText* DBTextEmpresa;
    TDBEdit* DBEdit15;  // species code
    TDBText* DBTextEspecie;
    TDBEdit* DBEdit1;   // number
    TDBEdit* DBEdit2;   // supplier
    TDBText* DBTextFornecedor;
    TDBEdit* DBEdit18;  // document (the enrolment of an academic title)
    TDBRadioGroup* RG_Origem;
    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TLabel *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20,
        *Label21, *Label22;
    TDBDateEdit* DBDateEdit1;  // emission
    TDBDateEdit* DBDateEdit2;  // original due date
    TDBDateEdit* DBDateEdit3;  // due date
    TDBEdit* DBEdit4;          // value
    TDBEdit* DBEdit7;          // currency
    TDBText* DBTextIndice;
    TDBEdit* DBEdit8;          // fine
    TDBEdit* DBEdit9;          // daily late interest
    TDBEdit* KelvorDBCalcEdit4;  // discount
    TDBComboBox* DBComboBox1;  // discount kind
    TDBDateEdit* DBDateEdit4;  // discount limit
    TDBEdit* DBEdit10;         // rebate (derived)
    TDBEdit* DBEdit11;         // expenses
    TDBEdit* dbEdtTaxaBoleto;
    TDBEdit* DBEdit16;         // bank's number of the title
    TDBMemo* DBMemo1;          // note
    TSpeedButton* b_parcela;

    // Whether the editor opens for change (true) or for viewing only.
    bool AtivaOuDesativa = true;

    // Binds the controls to the list's data source.
    void Liga(TDataSource* Fonte);
    // Net amount payable on that day for an open title, 0 for a settled one,
    // from the row's current values (edits included).
    Currency ValorLiquidoTitulo(const QDate& Hoje) const;
    Currency ValorLiquidoTitulo() const { return ValorLiquidoTitulo(RegrasTituloPagar::Hoje()); }
    // The split was asked for after a post and waits for the cost-split editor.
    bool CustoPendente() const { return custoPendente_; }

    // EditorTituloPagar
    int LinhasCustoTituloPagar() override { return 0; }
    void FocaDataDesconto() override;
    void FocaEspecie() override;
    void TravaDataEmissao() override;
    void TravaEmpresa() override;
    void DesabilitaOrigem(QChar Codigo) override;
    void DesabilitaOrigens() override;
    void desabilita_origem_avulso() override {}
    void GeraCustoTituloPagar() override { custoPendente_ = true; }

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;

private:
    void nomeDe(TDBEdit* Codigo, SqlText Sql, const char* Campo);
    QString codigosOrigem_;
    bool custoPendente_ = false;
};

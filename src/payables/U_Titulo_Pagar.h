#pragma once
// The payable-title list: the titles of the companies the session may use,
// filtered by state, company and a word search, coloured by state, with the
// record editor for new, change, view and delete, and the list report.
//
// The list's statement keeps every optional condition between its criterion
// markers; each opening (search, filter dialog, title sort) takes each
// criterion back from the statement as designed before it switches it and
// applies the operator, so a comparison is never applied twice and the
// filter's own condition and order stay.
#include "framework/C_EntryGrid2.h"
#include "payables/RegrasTituloPagar.h"
#include "platform/ui/DBControls.h"

#include <QDate>
#include <QImage>

class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar_DataPagamento;

class TF_Titulo_Pagar : public TF_EntryGrid2 {
public:
    explicit TF_Titulo_Pagar(QObject* owner = nullptr);
    ~TF_Titulo_Pagar() override;

    TPanel* Panel1;
    TLabel* Label1;
    TDBLookupComboBox* Combo_Empresa;
    TLabel* Label2;
    TComboBox* ComboBox1;
    TLabel* Label3;
    TComboBox* ComboBox2;
    TLabel* Label4;
    TEdit* Word_Search;
    TGroupBox* GroupBox1;
    TRadioButton* RadioMaiuscula;
    TRadioButton* RadioMinuscula;
    TRadioButton* RadioIdentico;
    TGroupBox* GroupBox2;
    TCheckBox* CheckBox1;
    TCheckBox* CheckBox2;
    TCheckBox* CheckBox3;
    TCheckBox* CheckBox4;
    TButton* B_Pesquisa;
    TSpeedButton* B_Recibo;
    TDBGrid* DBGrid1;
    TQuery* Q_TituloPagar;
    TUpdateSQL* UpdateSQL1;
    TDataSource* DS_TituloPagar;
    TQuery* Q_Empresa;
    TDataSource* DS_Empresa;
    TQuery* Q_BloqueiaAlteracaoTitulo;
    QImage Image1;  // a title without an unanswered bank item
    QImage Image2;  // a title sent to the bank, no answer yet
    TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe = nullptr;

    // The list's statement as designed.
    QString sql_titulo_pagar;
    RegrasTituloPagar Regras;

    bool habilitarDataEmissao(TDataSet* dataSet) { return Regras.habilitarDataEmissao(dataSet); }
    // The company chosen in the company box; 0 for "<Todas>".
    int EmpresaEscolhida() const;
    // The date the last opening compared with (its :HOJE).
    QDate HojeDaLista() const { return hoje_; }

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    void B_NovoClick(QObject* Sender) override;
    void B_AlteraClick(QObject* Sender) override;
    void B_ExcluiClick(QObject* Sender) override;
    void B_PrintClick(QObject* Sender) override;
    void B_PesquisaClick(QObject* Sender);
    void Combo_EmpresaCloseUp(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    void CheckBox2Click(QObject* Sender);
    void CheckBox4Click(QObject* Sender);
    void Q_TituloPagarBeforeOpen(TDataSet* DataSet);
    void Q_TituloPagarAfterOpen(TDataSet* DataSet);
    void DBGrid1DrawColumnCell(QObject* Sender, TGridDrawArgs& Args);

    // The operator chosen applied to the search criterion's comparison.
    void AplicaOperadorPesquisa(const QString& Criterio);

    // Payment receipts.
    TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento = nullptr;
    void B_ReciboClick(QObject* Sender);

private:
    void montaConsulta();
    void montaFiltros();
    void montaGrade();
    // The search text as the chosen case makes it, trimmed.
    QString textoPesquisa() const;
    // The search value converted for its field; refused with a message when it
    // cannot be.
    Variant valorPesquisa() const;
    void restauraCriterios();
    QDate hoje_;
    bool carregando_ = false;
};

extern TF_Titulo_Pagar* F_Titulo_Pagar;

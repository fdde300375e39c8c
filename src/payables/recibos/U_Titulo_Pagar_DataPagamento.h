#pragma once
// "Informe a data": the payment-date dialog of the payable-title list. It
// holds the receipts' queries and the six receipt layouts (A to F, chosen by
// the configuration's IMPRIME_RECIBO_PAGAR); layouts C and D show it so the
// user confirms the date of the payments the receipt states.
//
// A receipt row of Q_Recibo is one payee (customer when set, else supplier)
// and one settled/open group of the selected titles; every amount printed on
// a receipt (paid total, payments of the date, payment lines) is of that row's
// titles only, so a payee with settled and open titles gets two receipts,
// each with its own total.
#include "framework/C_Filter.h"
#include "framework/Extenso.h"
#include "platform/app/Currency.h"
#include "platform/db/Query.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

// "FM99G999G990D00" whatever the server's locale: "." for thousands, ","
// for decimals, two decimals (cents half away from zero), no padding.
QString FormataValorRecibo(Currency Valor);
// The day, " de ", the month in capitals (padded with blanks to nine
// characters when asked) and the year: "05 de MARÇO de 2026".
QString DataPorExtensoRecibo(const QDate& Data, bool MesComNoveCaracteres = false);

// What layout A states for a title: charges and discounts of the editor's
// net-amount rule at the settlement date (the given day when open), each
// rounded to cents, so that VALOR + ACRÉSCIMOS − DESCONTOS = LÍQUIDO.
struct ValoresReciboA {
    Currency Valor;
    Currency Acrescimos;
    Currency Descontos;
    Currency Liquido;
};
ValoresReciboA CalculaValoresReciboA(const TDataSet& Titulo, const QDate& Hoje);

class TF_Titulo_Pagar_DataPagamento : public TFilter {
public:
    explicit TF_Titulo_Pagar_DataPagamento(QObject* owner = nullptr);

    TLabel* Label1;
    TDateEdit* data_pagamento;
    QString v_lista_valor_liquidado;
    Currency v_valor_titulo;
    TExtenso* Extenso1;

    TQuery* Q_Empresa_Report;
    TQuery* Q_Firma;
    TQuery* Q_Recibo;
    TQuery* Q_Pagamento;
    TQuery* Q_FormaPagamento;
    TQuery* Q_HistoricoPagamento;
    TQuery* Q_Recibo_layoutA;

    TQuickRep* ppReport1;    // B
    TQuickRep* ppReport2;    // C
    TQuickRep* ppReport3;    // D
    TQuickRep* ppReport4;    // A
    TQuickRep* ppReport5;    // E
    TQuickRep* ppRLayout_F;  // F

    void FormCreate(QObject* Sender) override;
    void B_OKClick(QObject* Sender) override;
    void Q_ReciboBeforeOpen(TDataSet* DataSet);
    void Q_FormaPagamentoBeforeOpen(TDataSet* DataSet);

    // The report of a layout ('A' to 'F').
    TQuickRep* Relatorio(QChar Layout) const;
    // The date the receipts' queries take: the dialog's when it lies between
    // 1 January 1970 and today plus 3650 days, else none.
    QDate DataDosRecibos() const;
    // Q_Pagamento reopened for the current Q_Recibo row; its paid total.
    Currency AbrePagamento();
    // Q_HistoricoPagamento reopened for the current Q_Recibo row and the date.
    void AbreHistorico();
    // The payment lines of the history: its "descricao" texts, in order.
    QStringList DescricoesHistorico();
    // The titles of the current Q_Recibo row (key, number), by number.
    std::vector<std::pair<qint64, QString>> TitulosDoRecibo();

    // The words of an amount, in brackets.
    QString ValorPorExtenso(Currency Valor) const;
    // The logos of a report, loaded once in the dialog's lifetime.
    void CarregaLogotipos(TQuickRep* Report);

    // The labels a layout's handlers fill, per copy.
    struct ViaRecibo;

private:
    void montaConsultas();
    void montaLayoutA();
    void montaLayoutB(TQuickRep* rep, bool vencimentos);
    void montaLayoutC();
    void montaLayoutD();
    void montaLayoutF();
    QDate hojeServidor() const;
    // Payment text, amount, payment and observation lists of C and D.
    void preencheHistorico(const std::vector<ViaRecibo*>& vias, int limite);
    std::map<QChar, std::vector<std::shared_ptr<ViaRecibo>>> vias_;
};

#pragma once
// The two read-only views of a title's incoming invoice, reached from the
// editor's "Nota Entrada" page: the files of the invoice and of every title
// that pays it, and the invoice's titles with their due dates and open and
// paid amounts. A double-click on the page's grids opens nothing: the page's
// buttons open these views.
#include "framework/C_Form.h"
#include "platform/db/Query.h"
#include "platform/ui/Grids.h"

class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public TF_Single_Form {
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QObject* owner = nullptr);
    TQuery* Q_NotaEntradaAnexos;
    TDataSource* DS_NotaEntradaAnexos;
    TDBGrid* cxGridAnexos;
    // Opens the query for the invoice; false when it has no rows.
    bool Abre(const Variant& SequencialNotaEntrada);
    void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject* Sender);
};

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public TF_Single_Form {
public:
    explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QObject* owner = nullptr);
    TQuery* Q_VencimentosNotaEntrada;
    TDataSource* DS_VencimentosNotaEntrada;
    TDBGrid* DBGrid1;
    qint64 pb_Sequencial_Nota_Entrada = 0;
    void FormShow(QObject* Sender) override;
    void Q_VencimentosNotaEntradaBeforeOpen(TDataSet* DataSet);
    void Q_VencimentosNotaEntradaAfterOpen(TDataSet* DataSet);
};

// The page's " &Anexos" button: the view of the invoice's files, or the
// warning that it has none.
void MostraAnexosNotaEntrada(QObject* Owner, const Variant& SequencialNotaEntrada);
// The page's "&Vencimentos" button: nothing for an invoice number below 1.
void MostraVencimentosNotaEntrada(QObject* Owner, const Variant& SequencialNotaEntrada);

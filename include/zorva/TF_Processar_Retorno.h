#pragma once
// The host's return screen, as the return exports receive it. Host and library
// both compile this header, so nothing here may depend on which copy of the
// code created the object: no Qt meta-object, no qobject_cast, no signal
// connected by member pointer; the grid follows the data set through TDataLink.
#include "platform/app/Application.h"
#include "platform/db/Query.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

// The return grid's rows. A memory data set whose rows the grid reads without
// moving the cursor.
class TRetornoDataSet : public TMemDataSet {
public:
    using TMemDataSet::TMemDataSet;
    int StoredRowCount() const { return int(rows_.size()); }
    const Variant& StoredValue(int row, int column) const { return rows_[size_t(row)].values[size_t(column)]; }
};

// A read-only grid over the return rows.
class TRetornoGridModel : public QAbstractTableModel, public TDataLink {
public:
    explicit TRetornoGridModel(TRetornoDataSet* dataSet, QObject* parent = nullptr)
        : QAbstractTableModel(parent), dataSet_(dataSet)
    {
        dataSet_->AddLink(this);
    }
    ~TRetornoGridModel() override
    {
        if (LinkedDataSet())
            LinkedDataSet()->RemoveLink(this);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !LinkedDataSet() ? 0 : dataSet_->StoredRowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !LinkedDataSet() ? 0 : dataSet_->FieldCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !LinkedDataSet() || index.row() >= dataSet_->StoredRowCount()
            || index.column() >= dataSet_->FieldCount())
            return QVariant();
        const Variant& v = dataSet_->StoredValue(index.row(), index.column());
        if (dataSet_->Field(index.column())->DataType() == TFieldType::Date && !VarIsNull(v))
            return v.toDate().toString(formatSettings().qtDateFormat());
        return VarToStr(v);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !LinkedDataSet()
            || section >= dataSet_->FieldCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        return dataSet_->Field(section)->FieldName();
    }

    void DataSetChanged() override { reload(); }
    void RecordChanged(TField*) override { reload(); }

private:
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    TRetornoDataSet* dataSet_;
};

class TF_Processar_Retorno : public QWidget {
public:
    explicit TF_Processar_Retorno(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("F_Processar_Retorno"));
        setWindowTitle(QStringLiteral("Processar Arquivo Retorno"));

        Edit1 = new QLineEdit(this);
        Edit1->setObjectName(QStringLiteral("Edit1"));
        Edit2 = new QLineEdit(this);
        Edit2->setObjectName(QStringLiteral("Edit2"));
        Label8 = new QLabel(QStringLiteral("Confirmação de Agendamento"), this);
        Label8->setObjectName(QStringLiteral("Label8"));
        b_processa = new QToolButton(this);
        b_processa->setObjectName(QStringLiteral("b_processa"));
        b_processa->setText(QStringLiteral("&Processa Retorno"));
        b_processa->setEnabled(false);

        Q_Retorno = new TRetornoDataSet(this);
        Q_Retorno->SetName(QStringLiteral("Q_Retorno"));
        DefineColunasRetorno(*Q_Retorno);
        Q_Retorno->Open();

        Q_LocalizaPagamento = new TQuery(this);
        Q_LocalizaPagamento->SetName(QStringLiteral("Q_LocalizaPagamento"));
        Q_LocalizaPagamento->SetDatabaseName(QStringLiteral("Data_Base"));
        Q_LocalizaPagamento->SQL().SetLines({
            QStringLiteral("select i.sequencial_item_pagamento /*PRG #3756*/"),
            QStringLiteral("  from zorva_fin.item_pagamento_eletronico i"),
            QStringLiteral(" where i.id_titulo_pagar_modalidade = :id_titulo_pagar_modalidade"),
        });

        DBGrid1 = new QTableView(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        DBGrid1->verticalHeader()->hide();
        gridModel_ = new TRetornoGridModel(Q_Retorno, this);
        DBGrid1->setModel(gridModel_);

        auto* layout = new QGridLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Banco"), this), 0, 0);
        layout->addWidget(Edit1, 0, 1);
        layout->addWidget(new QLabel(QStringLiteral("Arquivo"), this), 1, 0);
        layout->addWidget(Edit2, 1, 1);
        layout->addWidget(Label8, 2, 0, 1, 2);
        layout->addWidget(DBGrid1, 3, 0, 1, 2);
        layout->addWidget(b_processa, 4, 1, Qt::AlignRight);
    }

    // The 28 columns of the return grid, in their order.
    static void DefineColunasRetorno(TMemDataSet& q)
    {
        const int texto = 26;
        q.ClearFieldDefs();
        q.AddFieldDef(QStringLiteral("ID"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("SITUACAO"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("CGC"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("FORNECEDOR"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("BANCO"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("AGENCIA"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("DIGITO_AGENCIA"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("CONTA_CORRENTE"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("DIGITO_CONTA_CORRENTE"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("CAMPO_TOTAL"), TFieldType::String, 51);
        q.AddFieldDef(QStringLiteral("NUMERO_PAGAMENTO"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("VALOR_DOCUMENTO"), TFieldType::BCD);
        q.AddFieldDef(QStringLiteral("VALOR_PAGAMENTO"), TFieldType::BCD);
        q.AddFieldDef(QStringLiteral("TIPO_DOCUMENTO"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("FORMA_PAGAMENTO"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("DATA_VENCIMENTO"), TFieldType::Date);
        q.AddFieldDef(QStringLiteral("DATA_PAGAMENTO"), TFieldType::Date);
        q.AddFieldDef(QStringLiteral("IR1"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("IR2"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("IR3"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("IR4"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("IR5"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("NUMERO_TITULO"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("TIPO"), TFieldType::String, 1);
        q.AddFieldDef(QStringLiteral("CODIGO_BANCO"), TFieldType::LargeInt);
        // Exact: the payment part's key may have more digits than a 64-bit integer.
        q.AddFieldDef(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), TFieldType::FMTBcd);
        q.AddFieldDef(QStringLiteral("PROCESSAR"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("AGENDAMENTO"), TFieldType::LargeInt);
    }

    QLineEdit* Edit1;   // bank (the host's; readers do not touch it)
    QLineEdit* Edit2;   // full path of the return file
    TRetornoDataSet* Q_Retorno;
    // 0 = confirmation of payments, 1 = confirmation of scheduling or
    // consistency of the file.
    int ModoRetorno = 0;
    QLabel* Label8;
    QToolButton* b_processa;
    TQuery* Q_LocalizaPagamento;
    QTableView* DBGrid1;

private:
    TRetornoGridModel* gridModel_;
};

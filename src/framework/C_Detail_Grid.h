#pragma once
// Small modal editor of one record of a caller's data set, in new ("N"),
// change ("A") or consult ("C") mode. The descendant places the data-aware
// controls and sets FirstTabField; the caller uses one of the entry points.
//
// Unlike the form it replaces it never ends the application (a showing
// without an entry point reports the error and aborts), it does its mode's
// work once per showing (activating it again after a message box inserts no
// second record), it never leaves an unposted record behind when it closes,
// and a consult gives the controls it disabled back when it ends.
#include "framework/BarraFerramentas.h"
#include "platform/db/DataSet.h"

class TF_Detail_Grid : public TForm, public TBarraFerramentas {
public:
    explicit TF_Detail_Grid(QObject* owner = nullptr, const QString& name = QStringLiteral("F_Detail_Grid"));

    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;

    QChar operation;
    TDataSet* MainTable = nullptr;
    TControl* FirstTabField = nullptr;
    bool press_ok = false;
    TControl* ObjectField = nullptr;
    QString ObjectFieldClass;

    // Each sets the operation and MainTable, then shows the form modally.
    int NovoRegistro(TDataSet* CurrentTable);
    int AlteraRegistro(TDataSet* CurrentTable);
    int ConsultaRegistro(TDataSet* CurrentTable);

    void FormShow(QObject* Sender) override;
    void FormActivate(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    virtual void B_OKClick(QObject* Sender);
    virtual void B_CancelaClick(QObject* Sender);

private:
    int mostra(QChar op, TDataSet* table);
    void focaPrimeiro();
    void atualiza();
    bool ativado_ = false;
    std::vector<QPointer<QWidget>> desabilitados_;
};

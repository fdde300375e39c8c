#pragma once
// The list of the inconsistencies a failed online accounting run recorded,
// shown by the error form for one failure.
#include "framework/C_Form5.h"
#include "framework/U_Relatorio_Inconsistencia_Contabil.h"
#include "platform/db/Query.h"
#include "platform/ui/Grids.h"

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QObject* owner = nullptr);

    TSpeedButton* B_Imprime;
    TQuery* Q_Inconsistencia;
    TDataSource* DS_Inconsistencia;
    TcxGrid* cxGrid1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    QString sEmpresaContabil;  // the current company's name
    QString sPeriodoContabil;  // "dd/mm/yyyy a dd/mm/yyyy" of the server's date

    // The printable list over DS_Inconsistencia's query.
    TRelatorioInconsistenciaContabil* Relatorio;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void RelatorioBeforePrint(TRelatorioInconsistenciaContabil* Sender);
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

#pragma once
// The line form of a title occurrence ("Detalhes Ocorrências") over the
// editor's occurrence query, and the small observation viewer. The type's
// rules come from RegrasOcorrencia.h; the complement edit is not bound to the
// field: every change is copied into COMPLEMENTO, so the checks before the
// post see exactly what the edit shows.
#include "framework/C_DetailGrid2.h"
#include "framework/C_Form.h"
#include "payables/ocorrencias/RegrasOcorrencia.h"
#include "platform/ui/DBControls.h"

#include <optional>

// The type as the database has it, with the session user's permission.
struct TipoOcorrenciaLido {
    TipoOcorrencia Tipo;
    bool Permitido = false;
};
std::optional<TipoOcorrenciaLido> LeTipoOcorrencia(const Variant& Id);

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2 {
public:
    explicit TF_Titulo_Pagar_Detalhe_Ocorrencia(QObject* owner = nullptr);

    TDataSource* DS_Ocorrencia;
    TDBDateEdit* KelvorDBDateTimeEdit1;
    TDBEdit* DBEdit1;
    TSpeedButton* b_ocorrencia;
    TDBText* DBText1;
    TMaskEdit* KelvorMaskEdit1;
    TDBMemo* DBMemo1;
    // The title the occurrence belongs to (its numbers for a "C" complement).
    TDataSet* Titulo = nullptr;

    void Liga(TDataSet* Ocorrencias, TDataSet* TituloPagar);

    void FormShow(QObject* Sender) override;
    void B_NovoClick(QObject* Sender) override;
    void b_ocorrenciaClick(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void KelvorMaskEdit1Change(QObject* Sender);

private:
    QString tipoAplicado_;
};

class TF_Titulo_Pagar_Ocorrencia : public TF_Single_Form {
public:
    explicit TF_Titulo_Pagar_Ocorrencia(QObject* owner = nullptr);
    TMemo* mObservacao;
    void FormCreate(QObject* Sender) override;
};

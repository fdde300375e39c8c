#pragma once
// The printable list of accounting inconsistencies: the rows of
// ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE,
// ESPECIE, DOCUMENTO, DESCRICAO_ERRO) under the company and period of the
// failed accounting run. The inconsistency list form prints its own query
// through it.
#include "platform/report/QuickRep.h"

class TRelatorioInconsistenciaContabil : public TQuickRep {
public:
    explicit TRelatorioInconsistenciaContabil(TDataSet* Dados, QObject* owner = nullptr);

    // Texts the header shows after "Empresa:" and "Período:"; the form sets them
    // in its before-print handler.
    QString sEmpresaContabil;
    QString sPeriodoContabil;
    std::function<void(TRelatorioInconsistenciaContabil*)> RelatorioBeforePrint;

    TQRBand* Cabecalho;
    TQRLabel* Titulo;
    TQRLabel* LabelEmpresa;
    TQRLabel* LabelPeriodo;
    TQRBand* Colunas;
    TQRBand* Detalhe;
    TQRBand* Rodape;
};

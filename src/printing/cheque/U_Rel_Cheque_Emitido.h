#pragma once
// "Relação Cheques Emitidos": the cheques of a print grouped by supplier, a
// cheque paying titles of several suppliers once in each supplier's group,
// a cheque paying no title under its payee.
#include "framework/U_Relatorio_Default.h"
#include "platform/db/Query.h"

#include <vector>

class TF_Rel_Cheque_Emitido : public TF_Relatorio_Default {
public:
    explicit TF_Rel_Cheque_Emitido(QObject* owner = nullptr);

    TQuery* Q_Relatorio;
    TQRLabel* L_Banco;
    TQRGroup* GrupoFornecedor;

    // The movements of the list, and the bank shown in its header.
    void Prepara(const std::vector<qint64>& Movimentos, const QString& NomeBanco);
};

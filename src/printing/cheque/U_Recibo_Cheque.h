#pragma once
// "R E C I B O": one receipt per row, for the payee to sign: a cheque paying
// titles of several suppliers gives one receipt per supplier, each stating in
// words what that supplier receives.
#include "framework/Extenso.h"
#include "platform/db/Query.h"
#include "platform/report/QuickRep.h"

#include <vector>

class TF_Recibo_Cheque : public TQuickRep {
public:
    explicit TF_Recibo_Cheque(QObject* owner = nullptr);

    TQuery* Q_Recibo;
    TExtenso* QRExtenso;
    TQRBand* Detalhe;
    TQRLabel* L_Recebemos;
    TQRRichText* R_Extenso;
    TQRLabel* L_LocalData;

    // The receipts of the movements of an account (nothing printed without any).
    void Prepara(const std::vector<qint64>& Movimentos, qint64 Conta);
};

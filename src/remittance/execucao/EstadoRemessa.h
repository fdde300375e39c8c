#pragma once
// The running numbers of one remittance run: the writer counts into them while
// it writes, the checker compares them with the file, and the run copies the
// four numbers of the password form there afterwards.
#include "platform/app/Currency.h"

#include <QtGlobal>

struct TRemessaEstado {
    Currency ValorTotalRemessa;           // the amount the file must carry
    Currency ValorGeradoRemessa;          // sum of the payment amounts written
    qint64 QtdeRegistrosRemessa = 0;      // records written, all kinds
    qint64 QtdeRegistrosControleRemessa = 0;  // file and lote headers and trailers
    qint64 QtdeDetalhesRemessa = 0;       // payment details written
    int ErroArquivoRemessa = 0;           // 1: the checker rejected the file
};

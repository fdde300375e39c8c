#pragma once
// The payment parts of one title (parameter :t), with the names of the payee's
// and the paying bank and the paying bank's layout, as the editor reads them
// where no detail form hands it its row: the host's pictures, the benchmark.
// Its cached updates write nothing (no update statements).
// Both queries are opened by the caller.
#include "platform/db/Query.h"

TQuery* NovaLinhaModalidade(QObject* owner);
// The title (parameter :t) with what the payee defaults read of it (the
// list's columns of the supplier, the favoured party and the company).
TQuery* NovoTituloDaModalidade(QObject* owner);

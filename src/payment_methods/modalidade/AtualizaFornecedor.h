#pragma once
// A payment part's account (bank, agency, account and their digits) or, for
// the PIX parts of the banks that carry keys, its key written into the title
// supplier's register at the user's request.
//
// Decisions kept here:
// - Nothing is written from a part that is only shown: a consultation, a
//   read-only showing, or a part opened for consultation.
// - The update runs in a unit of work of its own; "Dados atualizados!" comes
//   only after it was committed, and a failure changes nothing.
// - With the deployment setting direito_conta_fornecedor on, the employee
//   needs ALTERA_CONTA_FORNECEDOR and each update leaves its old and new
//   values in ZORVA_MAT.LOG_CONTA_FORNECEDOR in the same unit of work.
// - A PIX QR-code part has no key to give; a PIX key part gives only a key
//   that passes the key rule, so the supplier's key is never wiped.
#include "platform/db/DataSet.h"

// Linha: the part (its row on the detail form); Fornecedor: the title's
// supplier; Consulta: the part is only shown.
void AtualizaFornecedorDaModalidade(const TDataSet& Linha, const Variant& Fornecedor, bool Consulta);

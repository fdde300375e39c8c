#pragma once
// The payable-title list searched for one title by its key, in every state,
// with that title its current row: the list row the title's detail form and
// its payment-method editor read, for callers that open one title by its key
// (the host's commands, the benchmarks).
#include "payables/U_Titulo_Pagar.h"

// False when the list does not show the title (none with that key, or one the
// session may not see).
bool MostraTituloNaLista(TF_Titulo_Pagar& Lista, qint64 Chave);

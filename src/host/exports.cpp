// The export table: thin entries that hand their arguments to the routine
// that does the work.
#include <zorva/exports.h>

#include "host/U_Library.h"
#include "remittance/U_GeraPagamentoEletronicoBrasil.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>

#define ZORVA_EXPORT extern "C" __attribute__((visibility("default")))

ZORVA_EXPORT void DBSync(void* unused1, void* databaseHandle, void* unused3) { Library_DBSync(databaseHandle); }

ZORVA_EXPORT void LibExit() { Library_LibExit(); }

ZORVA_EXPORT void ex_gera_pagamento_eletronico_brasil(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    GeraPagamentoEletronicoBrasil(**Envio, *Senha);
}

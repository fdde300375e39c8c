#pragma once
// The library's exported procedures, as the host resolves them by name.
// Arguments are positional; "by reference" arguments are the address of the
// host's own variable that holds the object.
class TF_Processar_Retorno;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

extern "C" {

// Binds the library to the host's open database session. Only the second
// argument is used: the host's PGconn*.
void DBSync(void* unused1, void* databaseHandle, void* unused3);
typedef void (*DBSyncProc)(void*, void*, void*);

// Frees the library's global objects before the library is unloaded.
void LibExit();
typedef void (*LibExitProc)();

// Return readers: the argument is the address of the host's variable that
// holds its return screen. Each reads the file named in the screen into its
// return grid; errors (a file refused, a conversion error) reach the host.
typedef void (*ProcessarRetornoProc)(TF_Processar_Retorno** form);
void ex_processar_retorno_brasil(TF_Processar_Retorno** form);
void ex_processar_retorno_cnab240(TF_Processar_Retorno** form);
void ex_processar_retorno_bradescocnab240(TF_Processar_Retorno** form);
void ex_processar_retorno_real(TF_Processar_Retorno** form);
void ex_processar_retorno_hsbc(TF_Processar_Retorno** form);
void ex_processar_retorno_itau(TF_Processar_Retorno** form);
void ex_processar_retorno_santander(TF_Processar_Retorno** form);
void ex_processar_retorno_bradesco(TF_Processar_Retorno** form);
void ex_processar_retorno_unibanco(TF_Processar_Retorno** form);
void ex_processar_retorno_safra(TF_Processar_Retorno** form);

// Remittance exports: the host's send-to-bank form by reference (the address
// of its variable holding the form) and its password form.
typedef void (*GeraPagamentoEletronicoProc)(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha);

// The Banco do Brasil CNAB 240 payment file of the form's current batch.
void ex_gera_pagamento_eletronico_brasil(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha);

// The Unibanco 320-column payment file of the form's current batch.
void ex_gera_pagamento_eletronico_unibanco(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha);

}

#pragma once
// The library's exported procedures, as the host resolves them by name.
// Arguments are positional; "by reference" arguments are the address of the
// host's own variable that holds the object.
#include <cstdint>

class TF_Processar_Retorno;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;
class TDataSet;
class TRDprint;
class TF_Nota_Faturada;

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

// The HSBC CNAB 240 payment file of the form's current batch.
void ex_gera_pagamento_eletronico_hsbc(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha);

// The Banco do Brasil CNAB 240 payment file of the form's current batch.
void ex_gera_pagamento_eletronico_brasil(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha);
// The Itaú CNAB 240 payment file of the form's current batch.
void ex_gera_pagamento_eletronico_itau(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha);

// The payable-title list. The first argument is not used; the lowest byte of
// the second is the modal flag (not 0: shown modally and freed afterwards;
// 0: left open, owned by the library's application object).
typedef void (*TituloPagarProc)(void* unused, std::intptr_t modal);
void ex_titulo_pagar(void* unused, std::intptr_t modal);
// The Banco Real CNAB 240 payment file of the form's current batch.
void ex_gera_pagamento_eletronico_real(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha);
// The generic CNAB 240 payment file, for a bank with no layout of its own.
void ex_gera_pagamento_eletronico_cnab240(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha);
// The Safra 400 payment file.
void ex_gera_pagamento_eletronico_safra(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha);
// The Citibank payment file ("PAY" and "TRL" records).
void ex_gera_pagamento_eletronico_citibank(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha);

// Boletos on pre-printed forms: the host's data set of boleto rows and its
// text printer, both by reference (the addresses of the host's variables).
typedef void (*ImprimeBoletosProc)(TDataSet** Dados, TRDprint** Impressora);
void ex_imprime_boletos_nota_saida_banco_do_brasil(TDataSet** Dados, TRDprint** Impressora);
void ex_imprime_boletos_nota_saida_bradesco(TDataSet** Dados, TRDprint** Impressora);
void ex_imprime_boletos_nota_saida_credinosp(TDataSet** Dados, TRDprint** Impressora);
void ex_imprime_boletos_nota_saida_real(TDataSet** Dados, TRDprint** Impressora);
void ex_impressao_boleto_quendal(TDataSet** Dados, TRDprint** Impressora);

// Trade bills: the host's invoice form by reference.
typedef void (*ImpressaoDuplicataProc)(TF_Nota_Faturada** Nota);
void ex_impressao_duplicata_ostrafield(TF_Nota_Faturada** Nota);
void ex_impressao_duplicata_velmorani(TF_Nota_Faturada** Nota);

}

// The export table: thin entries that hand their arguments to the routine
// that does the work.
#include <zorva/exports.h>

#include "host/U_Library.h"
#include "remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

namespace {

TF_Processar_Retorno& telaRetorno(TF_Processar_Retorno** form)
{
    if (!form || !*form)
        throw Exception(QStringLiteral("Tela de retorno não informada."));
    return **form;
}

// The send-to-bank form and its password form, as the remittance exports take
// them.
TF_Enviar_Pagamento_Banco& telaEnvio(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    if (!Envio || !*Envio || !Senha)
        throw Exception(QStringLiteral("Tela de envio de pagamento não informada."));
    return **Envio;
}

}  // namespace

#define ZORVA_EXPORT extern "C" __attribute__((visibility("default")))

ZORVA_EXPORT void DBSync(void* unused1, void* databaseHandle, void* unused3) { Library_DBSync(databaseHandle); }

ZORVA_EXPORT void LibExit() { Library_LibExit(); }

ZORVA_EXPORT void ex_processar_retorno_brasil(TF_Processar_Retorno** form) { ProcessarRetornoBrasil(telaRetorno(form)); }
ZORVA_EXPORT void ex_processar_retorno_cnab240(TF_Processar_Retorno** form) { ProcessarRetornoCNAB240(telaRetorno(form)); }
ZORVA_EXPORT void ex_processar_retorno_bradescocnab240(TF_Processar_Retorno** form)
{
    ProcessarRetornoBradescoCNAB240(telaRetorno(form));
}
ZORVA_EXPORT void ex_processar_retorno_real(TF_Processar_Retorno** form) { ProcessarRetornoREAL(telaRetorno(form)); }
ZORVA_EXPORT void ex_processar_retorno_hsbc(TF_Processar_Retorno** form) { ProcessarRetornoHSBC(telaRetorno(form)); }
ZORVA_EXPORT void ex_processar_retorno_itau(TF_Processar_Retorno** form) { ProcessarRetornoItau(telaRetorno(form)); }
ZORVA_EXPORT void ex_processar_retorno_santander(TF_Processar_Retorno** form)
{
    ProcessarRetornoSantander(telaRetorno(form));
}
ZORVA_EXPORT void ex_processar_retorno_bradesco(TF_Processar_Retorno** form) { ProcessarRetornoBradesco(telaRetorno(form)); }
ZORVA_EXPORT void ex_processar_retorno_unibanco(TF_Processar_Retorno** form) { ProcessarRetornoUnibanco(telaRetorno(form)); }
ZORVA_EXPORT void ex_processar_retorno_safra(TF_Processar_Retorno** form) { ProcessarRetornoSafra(telaRetorno(form)); }

ZORVA_EXPORT void ex_gera_pagamento_eletronico_brasil(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    GeraPagamentoEletronicoBrasil(telaEnvio(Envio, Senha), *Senha);
}
ZORVA_EXPORT void ex_gera_pagamento_eletronico_real(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    GeraPagamentoEletronicoReal(telaEnvio(Envio, Senha), *Senha);
}

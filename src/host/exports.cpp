// The export table: thin entries that hand their arguments to the routine
// that does the work.
#include <zorva/exports.h>

#include "host/U_Library.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"
#include "remittance/unibanco/U_GeraPagamentoEletronicoUnibanco.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

namespace {

// Every export first checks the load (CheckLibraryLoaded), then each object
// the host hands over: a null pointer of the host's is refused, never followed.
template <typename T>
T& objetoDoHost(const char* exportacao, T* objeto, const QString& oque)
{
    if (!objeto)
        throw Exception(QStringLiteral("%1: %2 não foi informada pelo programa.").arg(QLatin1String(exportacao), oque));
    return *objeto;
}

// An object passed by reference: the address of the host's variable that holds it.
template <typename T>
T& variavelDoHost(const char* exportacao, T** variavel, const QString& oque)
{
    return objetoDoHost(exportacao, variavel ? *variavel : nullptr, oque);
}

TF_Processar_Retorno& telaRetorno(const char* exportacao, TF_Processar_Retorno** form)
{
    CheckLibraryLoaded();
    return variavelDoHost(exportacao, form, QStringLiteral("a tela de retorno"));
}

// The remittance exports: the load, the send form by reference and the
// password form checked, then the writer's body.
void geraPagamento(const char* exportacao, TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha,
                   void (*corpo)(TF_Enviar_Pagamento_Banco&, TF_Enviar_Pagamento_Banco_Senha&))
{
    CheckLibraryLoaded();
    corpo(variavelDoHost(exportacao, Envio, QStringLiteral("a tela de envio ao banco")),
          objetoDoHost(exportacao, Senha, QStringLiteral("a tela de senha do envio")));
}

}  // namespace

#define ZORVA_EXPORT extern "C" __attribute__((visibility("default")))

ZORVA_EXPORT void DBSync(void* unused1, void* databaseHandle, void* unused3) { Library_DBSync(databaseHandle); }

// Nothing to check: without a load there is nothing to free, and a second call frees nothing.
ZORVA_EXPORT void LibExit() { Library_LibExit(); }

ZORVA_EXPORT void ex_processar_retorno_brasil(TF_Processar_Retorno** form) { ProcessarRetornoBrasil(telaRetorno(__func__, form)); }
ZORVA_EXPORT void ex_processar_retorno_cnab240(TF_Processar_Retorno** form) { ProcessarRetornoCNAB240(telaRetorno(__func__, form)); }
ZORVA_EXPORT void ex_processar_retorno_bradescocnab240(TF_Processar_Retorno** form)
{
    ProcessarRetornoBradescoCNAB240(telaRetorno(__func__, form));
}
ZORVA_EXPORT void ex_processar_retorno_real(TF_Processar_Retorno** form) { ProcessarRetornoREAL(telaRetorno(__func__, form)); }
ZORVA_EXPORT void ex_processar_retorno_hsbc(TF_Processar_Retorno** form) { ProcessarRetornoHSBC(telaRetorno(__func__, form)); }
ZORVA_EXPORT void ex_processar_retorno_itau(TF_Processar_Retorno** form) { ProcessarRetornoItau(telaRetorno(__func__, form)); }
ZORVA_EXPORT void ex_processar_retorno_santander(TF_Processar_Retorno** form)
{
    ProcessarRetornoSantander(telaRetorno(__func__, form));
}
ZORVA_EXPORT void ex_processar_retorno_bradesco(TF_Processar_Retorno** form) { ProcessarRetornoBradesco(telaRetorno(__func__, form)); }
ZORVA_EXPORT void ex_processar_retorno_unibanco(TF_Processar_Retorno** form) { ProcessarRetornoUnibanco(telaRetorno(__func__, form)); }
ZORVA_EXPORT void ex_processar_retorno_safra(TF_Processar_Retorno** form) { ProcessarRetornoSafra(telaRetorno(__func__, form)); }

ZORVA_EXPORT void ex_gera_pagamento_eletronico_brasil(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraPagamento(__func__, Envio, Senha, GeraPagamentoEletronicoBrasil);
}

ZORVA_EXPORT void ex_gera_pagamento_eletronico_unibanco(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraPagamento(__func__, Envio, Senha, GeraPagamentoEletronicoUnibanco);
}

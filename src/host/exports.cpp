// The export table: thin entries that hand their arguments to the routine
// that does the work.
#include <zorva/exports.h>

#include "host/ExibeFormulario.h"
#include "host/U_Library.h"
#include "payables/U_Titulo_Pagar.h"
#include "printing/U_Impressao_Duplicata_Ostrafield.h"
#include "printing/U_Impressao_Duplicata_Velmorani.h"
#include "printing/U_Imprime_Boletos_Nota_Saida.h"
#include "platform/app/Application.h"
#include "remittance/citibank/U_GeraPagamentoEletronicoCitibank.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBradescoCnab240.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoCnab240.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoHSBC.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoItau.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoSantander.h"
#include "remittance/safra/U_GeraPagamentoEletronicoSafra.h"
#include "printing/cheque/U_Impressao_Cheque_Drumeta.h"
#include "remittance/pagfor/U_GeraPagamentoEletronicoBradesco.h"
#include "remittance/unibanco/U_GeraPagamentoEletronicoUnibanco.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/RDprint.h>
#include <zorva/TF_Nota_Faturada.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

namespace {

// Every export first checks the load (CheckLibraryLoaded), then each object
// the host hands over: a null pointer of the host's is refused, never followed.
template <typename T>
T& objetoDoHost(const char* exportacao, T* objeto, const QString& oque)
{
    // The message starts with the export's name, as in "ex_processar_retorno_itau: a tela de
    // retorno não foi informada pelo programa."
    if (!objeto)
        throw Exception(QStringLiteral("%1: %2 não foi informada pelo programa.").arg(QLatin1String(exportacao), oque));
    return *objeto;
}

// An object passed by reference: the address of the host's variable that holds it.
template <typename T>
T& variavelDoHost(const char* exportacao, T** variavel, const QString& oque)
{
    // Two pointers can be null here: the address of the variable and the object pointer stored in
    // it. The address is tested before it is followed, and both cases end in the same refusal.
    return objetoDoHost(exportacao, variavel ? *variavel : nullptr, oque);
}

// Gives the return-file exports their form. The load is checked first, so after a failed load the
// host gets that error even when the form is missing too.
TF_Processar_Retorno& telaRetorno(const char* exportacao, TF_Processar_Retorno** form)
{
    CheckLibraryLoaded();
    return variavelDoHost(exportacao, form, QStringLiteral("a tela de retorno"));
}

// A remittance export: the load, the send-to-bank form and its password form
// checked before the writer runs.
void geraRemessa(const char* exportacao, TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha,
                 void (*Gera)(TF_Enviar_Pagamento_Banco&, TF_Enviar_Pagamento_Banco_Senha&))
{
    CheckLibraryLoaded();
    // Envio arrives as the address of a variable but Senha as the object pointer itself, hence the
    // two different helpers. Both checks finish before Gera starts, so a missing form leaves no
    // half-done remittance. C++ does not fix the order of the two checks, so with both missing
    // either message may come.
    Gera(variavelDoHost(exportacao, Envio, QStringLiteral("a tela de envio ao banco")),
         objetoDoHost(exportacao, Senha, QStringLiteral("a tela de senha do envio")));
}

// A print export. The host shows its errors once it returned: the file a
// refused job left for the clerk goes then, and the refusal no longer names
// it as kept.
template <typename F>
void imprime(F&& impressao)
{
    try {
        impressao();
    } catch (const Exception& e) {
        // The path is read before dropKeptJob runs, because the sentence to be cut is built from
        // it. The text has to match the one in the refusal exactly, including the leading space
        // and the final full stop, or nothing is cut.
        const QString guardado = QStringLiteral(" Arquivo mantido em %1.").arg(textprint::keptJobFile());
        // True only when a file was kept and this very message names it; an error that has nothing
        // to do with the file keeps its text.
        const bool nomeado = !textprint::keptJobFile().isEmpty() && e.Message().contains(guardado);
        textprint::dropKeptJob();
        // The bare throw passes on the same exception object, so a class derived from Exception
        // keeps its type.
        if (!nomeado)
            throw;
        // The message is copied because remove changes the string in place. A refusal ending in "
        // Arquivo mantido em X." reaches the host without that sentence. This new error is a plain
        // Exception, whatever type was caught.
        throw Exception(QString(e.Message()).remove(guardado));
    }
    // A normal return drops the file as well, so that none outlives the call.
    textprint::dropKeptJob();
}

// A boleto export: the host's data set and printer, both by reference.
void imprimeBoletos(const char* exportacao, TDataSet** Dados, TRDprint** Impressora, void (*Imprime)(TDataSet&, TRDprint&))
{
    CheckLibraryLoaded();
    // The two pointer checks run inside imprime. Their refusals name no kept file, so they leave
    // it unchanged.
    imprime([&] {
        Imprime(variavelDoHost(exportacao, Dados, QStringLiteral("a lista dos boletos")),
                variavelDoHost(exportacao, Impressora, QStringLiteral("a impressora")));
    });
}

// Gives the duplicata exports their form. It is called before imprime, so a refusal here does not
// touch a kept print file.
TF_Nota_Faturada& notaFaturada(const char* exportacao, TF_Nota_Faturada** Nota)
{
    CheckLibraryLoaded();
    return variavelDoHost(exportacao, Nota, QStringLiteral("a tela da nota faturada"));
}

}  // namespace

// C linkage keeps the plain function name as the symbol the host looks up, so a renamed function
// is a broken export and two exports cannot share a name. Default visibility keeps the symbol
// exported even when the library is built with hidden symbols.
#define ZORVA_EXPORT extern "C" __attribute__((visibility("default")))

// The unused parameters hold the first and third positions, so the connection stays the second
// argument. CheckLibraryLoaded is not called here: Library_DBSync calls it itself, after bringing
// back the objects that LibExit freed. A check at this point would refuse every new DBSync after
// LibExit.
ZORVA_EXPORT void DBSync(void* unused1, void* databaseHandle, void* unused3) { Library_DBSync(databaseHandle); }

// Nothing to check: without a load there is nothing to free, and a second call frees nothing.
ZORVA_EXPORT void LibExit() { Library_LibExit(); }

// __func__ is the exported name itself and goes into the refusal message. The argument is worked
// out first, so the routine runs only with a loaded library and a form that is present.
ZORVA_EXPORT void ex_processar_retorno_brasil(TF_Processar_Retorno** form) { ProcessarRetornoBrasil(telaRetorno(__func__, form)); }
// The general CNAB240 entry and the Bradesco one below lead to different routines, although their
// names are close.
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

// The remittance exports differ only in the writer they pass. A new one needs a writer that takes
// both forms by reference and returns nothing, to fit geraRemessa's function pointer.
ZORVA_EXPORT void ex_gera_pagamento_eletronico_brasil(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoBrasil);
}
ZORVA_EXPORT void ex_gera_pagamento_eletronico_itau(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoItau);
}
ZORVA_EXPORT void ex_gera_pagamento_eletronico_real(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoReal);
}
ZORVA_EXPORT void ex_gera_pagamento_eletronico_cnab240(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoCnab240);
}
// This is Bradesco's CNAB240 writer; ex_gera_pagamento_eletronico_bradesco passes a different one.
ZORVA_EXPORT void ex_gera_pagamento_eletronico_bradescocnab240(TF_Enviar_Pagamento_Banco** Envio,
                                                               TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoBradescoCnab240);
}
ZORVA_EXPORT void ex_gera_pagamento_eletronico_safra(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoSafra);
}
ZORVA_EXPORT void ex_gera_pagamento_eletronico_citibank(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoCitibank);
}

ZORVA_EXPORT void ex_gera_pagamento_eletronico_bradesco(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoBradesco);
}

ZORVA_EXPORT void ex_gera_pagamento_eletronico_hsbc(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoHSBC);
}
ZORVA_EXPORT void ex_gera_pagamento_eletronico_santander(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoSantander);
}

// The first argument is ignored. modal is passed on whole, because ExibeFormulario itself looks at
// the lowest byte only.
ZORVA_EXPORT void ex_titulo_pagar(void*, std::intptr_t modal)
{
    CheckLibraryLoaded();
    // Each call creates a new form. The application object owns it, so a form shown non-modally
    // can stay open after the export has returned.
    F_Titulo_Pagar = CreateForm<TF_Titulo_Pagar>(&TApplication::instance());
    ExibeFormulario(F_Titulo_Pagar, modal);
}

ZORVA_EXPORT void ex_impressao_cheque_drumeta(void*, std::intptr_t modal)
{
    CheckLibraryLoaded();
    F_Impressao_Cheque_Drumeta = CreateForm<TF_Impressao_Cheque_Drumeta>(&TApplication::instance());
    // In the modal case imprime covers the whole time the form is open, so a print file kept
    // meanwhile is dropped only after the form has closed.
    imprime([&] { ExibeFormulario(F_Impressao_Cheque_Drumeta, modal); });
}

ZORVA_EXPORT void ex_gera_pagamento_eletronico_unibanco(TF_Enviar_Pagamento_Banco** Envio, TF_Enviar_Pagamento_Banco_Senha* Senha)
{
    geraRemessa(__func__, Envio, Senha, GeraPagamentoEletronicoUnibanco);
}

// The boleto exports differ only in the print routine. If the variable behind Dados holds null,
// the host gets "ex_imprime_boletos_nota_saida_banco_do_brasil: a lista dos boletos não foi
// informada pelo programa."
ZORVA_EXPORT void ex_imprime_boletos_nota_saida_banco_do_brasil(TDataSet** Dados, TRDprint** Impressora)
{
    imprimeBoletos(__func__, Dados, Impressora, U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil);
}
ZORVA_EXPORT void ex_imprime_boletos_nota_saida_bradesco(TDataSet** Dados, TRDprint** Impressora)
{
    imprimeBoletos(__func__, Dados, Impressora, U_Imprime_Boletos_Nota_Saida_Bradesco);
}
ZORVA_EXPORT void ex_imprime_boletos_nota_saida_credinosp(TDataSet** Dados, TRDprint** Impressora)
{
    imprimeBoletos(__func__, Dados, Impressora, U_Imprime_Boletos_Nota_Saida_Credinosp);
}
ZORVA_EXPORT void ex_imprime_boletos_nota_saida_real(TDataSet** Dados, TRDprint** Impressora)
{
    imprimeBoletos(__func__, Dados, Impressora, U_Imprime_Boletos_Nota_Saida_Real);
}
ZORVA_EXPORT void ex_impressao_boleto_quendal(TDataSet** Dados, TRDprint** Impressora)
{
    imprimeBoletos(__func__, Dados, Impressora, U_Impressao_Boleto_Quendal);
}
ZORVA_EXPORT void ex_impressao_duplicata_ostrafield(TF_Nota_Faturada** Nota)
{
    // Resolved outside the lambda, so that __func__ is still the export's name; inside it would be
    // the lambda's own.
    TF_Nota_Faturada& nota = notaFaturada(__func__, Nota);
    imprime([&] { U_Impressao_Duplicata_Ostrafield(nota); });
}
ZORVA_EXPORT void ex_impressao_duplicata_velmorani(TF_Nota_Faturada** Nota)
{
    TF_Nota_Faturada& nota = notaFaturada(__func__, Nota);
    // Capturing by reference is sound because imprime runs the lambda before it returns.
    imprime([&] { U_Impressao_Duplicata_Velmorani(nota); });
}

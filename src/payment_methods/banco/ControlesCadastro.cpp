/*
 * Hands out one shared instance each of two search forms, created on the first request with the
 * application object as owner and kept in global pointers.
 */
#include "payment_methods/banco/ControlesCadastro.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/app/Application.h"

TF_PesquisaGlobal* PesquisaGlobal()
{
    if (!F_PesquisaGlobal)
        F_PesquisaGlobal = CreateForm<TF_PesquisaGlobal>(&TApplication::instance());
    return F_PesquisaGlobal;
}

TF_PesquisaGlobal5* PesquisaGlobal5()
{
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = CreateForm<TF_PesquisaGlobal5>(&TApplication::instance());
    return F_PesquisaGlobal5;
}

#pragma once
// What the library knows of one remittance layout besides its writer's code,
// in one place: each writer's file defines its layout's descriptor, and the
// policy table, the registry of record tables, the checker's families and the
// coverage tests read it (Leiautes.h lists them). The C exports stay one
// function per bank; a test checks each descriptor has its own.
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/layout/LayoutRegistro.h"
#include "remittance/verificacao/VerificaArquivoRemessa.h"

#include <QString>
#include <QStringList>
#include <vector>

// One record's table as the coverage check sees it.
struct TTabelaDoLeiaute {
    QString Nome;
    int Largura = 0;           // as the table declares it
    int LarguraEsperada = 0;   // the width the bank's file has for it
    QStringList Problemas;     // layout::ProblemasDoRegistro
};

// How the checker tells the batches of the layout: the batch's CODIGO_BANCO
// and, where the bank has more than one layout, its LEIAUTE_PAGFOR.
struct TVerificacaoDoLeiaute {
    int CodigoBanco = 0;                  // 0: no bank of its own (the generic file)
    const char* LeiauteDoLote = nullptr;  // nullptr: whatever the batch's layout text
    TFamiliaVerificacao Familia = TFamiliaVerificacao::Outra;
    // The width of every line whatever the batch's layout text says; 0: the
    // width that text names ("CNAB 240", "CNAB 400", ...).
    int Largura = 0;
};

struct TDescritorLeiaute {
    TLeiauteRemessa Leiaute;
    const char* Nome;    // as the enumeration names it
    // The bank's routine (REMESSA_PAGAMENTO_ELETRONICO): its export is
    // "ex_gera_pagamento_eletronico_" + Rotina.
    const char* Rotina;
    TPoliticaRemessa Politica;
    std::vector<TTabelaDoLeiaute> (*Tabelas)();
    TVerificacaoDoLeiaute Verificacao;
    // The bank of the return screen that reads this layout's returns
    // (BancosDeRetorno; its export is "ex_processar_retorno_" + Retorno, and
    // a CNAB 240 one reads with that bank's profile); nullptr when none does.
    const char* Retorno;
};

// The tables of a layout's records, each expected as wide as Largura(record)
// says, or as the one width given.
template <class C, class Largura>
std::vector<TTabelaDoLeiaute> TabelasDoLeiaute(const std::vector<const layout::Registro<C>*>& registros, Largura largura)
{
    std::vector<TTabelaDoLeiaute> r;
    r.reserve(registros.size());
    for (const layout::Registro<C>* registro : registros)
        r.push_back({registro->Nome, registro->Largura, largura(*registro), layout::ProblemasDoRegistro(*registro)});
    return r;
}

template <class C>
std::vector<TTabelaDoLeiaute> TabelasDoLeiaute(const std::vector<const layout::Registro<C>*>& registros, int largura)
{
    return TabelasDoLeiaute(registros, [largura](const layout::Registro<C>&) { return largura; });
}

#pragma once
// Every remittance layout the library writes, each with the tables of its
// records, so that one check covers every record of every file: its width,
// and fields without gaps or overlaps.
#include "remittance/execucao/ExecucaoRemessa.h"

#include <QString>
#include <QStringList>
#include <vector>

// One record's table as the check sees it.
struct TTabelaDoLeiaute {
    QString Nome;
    int Largura = 0;           // as the table declares it
    int LarguraEsperada = 0;   // the width the bank's file has for it
    QStringList Problemas;     // layout::ProblemasDoRegistro
};

struct TLeiauteRegistrado {
    TLeiauteRemessa Leiaute;
    const char* Nome;  // as the enumeration names it
    std::vector<TTabelaDoLeiaute> (*Tabelas)();
};

// The eleven layouts, one entry each.
const std::vector<TLeiauteRegistrado>& LeiautesRegistrados();

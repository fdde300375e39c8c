#pragma once
// What the bar-code sections read from the database: a bank's default layout,
// a layout's fields and the columns a layout may fill. Values are bound.
#include "payment_methods/codbar/CodBarBoleto.h"

class TDataSet;

// ID_TIPO_CODBAR of the bank's default layout; 0 when it has none.
double TipoCodBarPadrao(const Variant& CodigoBanco);

// The warning a boleto part gets when it is saved with the columns that only
// its bank's bar-code layout fills left empty because the bank has none: a
// Bradesco boleto (method 31 of bank 237) keeps its carteira, nosso número,
// agency and account inside the free field, and the bank files cannot carry
// it without them. Empty when nothing is missing.
QString AvisoBoletoSemLayout(const TDataSet& Parte);

// The payment part's columns but its key and its title, with how each takes
// a slice of a code.
ColunasCodBar ColunasModalidadeCodBar();

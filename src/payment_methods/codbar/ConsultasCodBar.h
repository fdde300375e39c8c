#pragma once
// What the bar-code sections read from the database: a bank's default layout,
// a layout's fields and the columns a layout may fill. Values are bound.
#include "payment_methods/codbar/CodBarBoleto.h"

// ID_TIPO_CODBAR of the bank's default layout; 0 when it has none.
double TipoCodBarPadrao(const Variant& CodigoBanco);

// The rows of V_CONFIG_BOLETO for the type and layout, in ORDEM order.
std::vector<CampoLayoutCodBar> CamposLayoutCodBar(const Variant& IdTipoCodBar, int TipoLayout);

// The payment part's columns but its key and its title, with how each takes
// a slice of a code.
ColunasCodBar ColunasModalidadeCodBar();

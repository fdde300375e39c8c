#pragma once
// Every remittance layout the library writes, by its descriptor: one list in
// the enumeration's order, which the coverage tests walk to its end marker.
#include "remittance/leiautes/DescritorLeiaute.h"

#include <vector>

// One descriptor per layout, the layout's number its place.
const std::vector<const TDescritorLeiaute*>& Descritores();

// The layout's descriptor; std::logic_error for a layout without one.
const TDescritorLeiaute& Descritor(TLeiauteRemessa leiaute);

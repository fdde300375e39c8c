#pragma once
// Trade bills printed: situacao_duplicata from 'G' to 'I', in one unit of the
// library's own (a savepoint inside the host's transaction, never a commit of
// the host's work).
#include "platform/db/Variant.h"

#include <vector>

void MarcaDuplicatasImpressas(const std::vector<Variant>& SequenciaisTituloReceber);

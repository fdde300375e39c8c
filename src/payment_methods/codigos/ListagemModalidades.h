#pragma once
// A bank's modality list as a person reads it: each item's text (its tab
// endings shown as \t), the code it stores and the columns it writes, with
// what runs before and after every choice.
#include "payment_methods/codigos/CodigosModalidade.h"

#include <QStringList>

QStringList ListagemModalidades(const TabelaModalidades& Tabela);

// The table of a bank named as the host names it ("brasil", "bradescocnab240" ...).
const TabelaModalidades* TabelaModalidadesPorNome(const QString& Nome);

#pragma once
// Trade bills of the chosen receivable titles in another customer firm's
// layout: one job of the form's text printer per title, at fixed lines and
// columns; a title is marked printed once its job was taken.
#include <QString>

class TF_Nota_Faturada;

void U_Impressao_Duplicata_Velmorani(TF_Nota_Faturada& Nota);

// The digits of the text as a CNPJ ("99.999.999/9999-99") or a CPF
// ("999.999.999-99"), with leading zeros; all zeros without digits.
QString FormataCNPJ(const QString& Texto);
QString FormataCPF(const QString& Texto);

namespace velmorani {

// The trade-bill query of the titles under key 2 of ZORVA.CLAUSULA_IN.
QString SqlDuplicatas();

}  // namespace velmorani

#pragma once
// The records of Banco do Brasil's CNAB 240 payment file, one table per record
// as the bank's layout lists them: file header and trailer, lote header and
// trailer, and the detail segments A and B (credits), J and J-52 (boletos), O
// and W (bar-coded bills, FGTS) and N (tax forms without bar code).
#include "remittance/cnab240/QuadroCnab240.h"

#include <vector>

namespace cnab240_brasil {

// The file's records, and segment N of a tax form ("16" DARF, "17" GPS, "18"
// DARF Simples, "21" DARJ, "22" to "24" GARE-SP). SegmentoNComum is the
// common part of segment N, with positions 111-230 left to the forms.
const TabelasCnab240& Tabelas();
// Segment A of a lote method: "03" leaves the agency digit blank, "10" the
// whole payee account.
const RegistroCnab240& SegmentoA(const QString& modalidadeLote);

// The 44 characters of the boleto's bar code in segment J: as stored (the
// whole code, else its parts with the code's own bank), or
// rebuilt with a new general check digit when the payment part holds no
// document value.
QString CodigoBarrasSegmentoJ(const ContextoCnab240& c);
// The same, with the rebuilt code's due factor taken from the given date column.
QString CodigoBarrasBoleto(const ContextoCnab240& c, const char* colunaVencimento);
// Clearing house of segment A (positions 18-20), before the zero fill.
QString CamaraCentralizadora(const ContextoCnab240& c);
// The share of the payment in the gross revenue of a DARF Simples, in
// hundredths of a per cent, half to even, seven digits.
QString PercentualReceitaBruta(Currency pagamento, Currency receitaBruta);

// What the tax forms of an item cannot carry: a DARF reference or (when
// CodigoGareNumerico) a GARE code that is not a number, a DARF Simples
// without gross revenue.
// The check of the code a boleto (methods "30" and "31") or a bill ("11")
// carries in segment J or O, as the message that refuses the item; the
// rebuilt boleto code's due factor from colunaVencimento.
std::optional<QString> ProblemaCodigoBarras(const TDataSet& Item, const QString& Metodo, const char* ColunaVencimento);
QStringList ProblemasDosTributos(const TDataSet& Item, const QString& Metodo, bool CodigoGareNumerico);

// Detail records of a lote method: "A" (A and B), "J" (J and J-52), "O" (O, and
// W for FGTS), "N", or empty when this file has none for it.
QString FamiliaDaModalidade(const QString& modalidade);

}  // namespace cnab240_brasil

// The characters "0"-"9", "A"-"Z" and "a"-"z" of a text, in order.
QString SomenteLetrasNumeros(const QString& Texto);

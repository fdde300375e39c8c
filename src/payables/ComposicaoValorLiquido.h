#pragma once
// The parts of a title's net amount on a day, from the row's current values
// (edits included), whether the title is open or settled: what the editor's
// net amount and the receipts' charges and discounts are made of.
#include "platform/app/Currency.h"

#include <QDate>

class TDataSet;

struct ComposicaoLiquido {
    Currency Valor;
    Currency Multa;
    Currency Mora;
    Currency Juros;
    Currency TaxaBoleto;
    Currency Abatimento;  // the rebate, when greater than 0
    Currency Descontos;   // the dated and daily discounts that apply
    // Valor − rebate + fine + late interest + interest − discounts + boleto fee.
    Currency Liquido() const { return Valor - Abatimento + Multa + Mora + Juros - Descontos + TaxaBoleto; }
};

ComposicaoLiquido ComposicaoValorLiquido(const TDataSet& Titulo, const QDate& Hoje);

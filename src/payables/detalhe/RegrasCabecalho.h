#pragma once
// The title header's rules that need no screen: the title number as stored,
// the charges that follow a percentage, and the amounts a new title takes
// from its value and currency.
#include "platform/app/Currency.h"
#include "platform/db/Variant.h"

#include <QString>

namespace RegrasCabecalho {

// The typed title number as stored: "$", "^", "`", "~", "ª", "´", "º" and the
// at sign become "."; accented vowels lose their accent; every other
// character ("ç", "Ñ" included) is kept.
QString LimpaNumeroTitulo(const QString& Numero);

// Percentual % of Valor, to the money unit (1/10000): 1 % of 33,33 is 0,3333.
Currency Percentual(Currency Percentual, Currency Valor);

// A value in Valor's currency at a day's rate (4 decimals).
Currency Converte(Currency Valor, Currency Cotacao);

struct ValoresNovoTitulo {
    Currency valorTotal;       // in the title's own currency
    Currency valorTitulo;      // in the national currency
    Currency valorAtualizado;  // VALOR at the day's rate of the title's currency
    Currency valorAberto;
};

// A new title's amounts: in the national currency VALOR_TITULO is the value
// and VALOR_TOTAL the value at the national rate; in any other currency
// VALOR_TOTAL is the value and VALOR_TITULO the value at that currency's rate.
ValoresNovoTitulo NovoTitulo(Currency Valor, bool MoedaNacional, Currency CotacaoIndice, Currency CotacaoNacional);

}  // namespace RegrasCabecalho

// An amount as the summaries show it: thousands grouped, two decimals ("1.234,56").
QString FormataValor(Currency Valor);

// The symbol of a currency (CIFRA of ZORVA_FIN.INDICE); empty when unknown.
QString CifraMoeda(const Variant& CodigoIndice);

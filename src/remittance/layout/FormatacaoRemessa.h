#pragma once
// Field filling of the remittance records, amounts in centavos, and the additions
// and deductions that separate a title's payment from its face value.
#include "platform/app/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class TDataSet;

// Zeros on the left (blanks on the right) to Tamanho; never trims, never cuts:
// a text of Tamanho characters or more comes back whole.
QString ZerosEsquerda(const QString& Texto, int Tamanho);
QString BrancosDireita(const QString& Texto, int Tamanho);

// The amount rounded to centavos (half away from zero), as digits without a
// separator, zero-filled to Tamanho and never cut (123.4 gives 12340). A
// negative amount raises EConvertError.
QString ValorCentavos(Currency Valor, int Tamanho = 0);
// The same written at the end of Linha, without a text of its own.
void AnexaCentavos(QString& Linha, Currency Valor, int Tamanho = 0);

// A title number less its first "-" and its first "/", then its first Casas
// characters, written at the end of Linha: the separators go before the
// places are taken, so that they hold the number's own characters
// ("98765-4321/1" gives 9876543211 in ten, its installment kept).
void AnexaNumeroSemSeparadores(QString& Linha, QStringView Numero, qsizetype Casas);

// The columns of an item of the items query that its amounts depend on. A
// missing date is a null QDateTime.
struct TValoresItemRemessa {
    QString TIPO;  // "D" title, "T" transfer
    Currency VALOR_BRUTO;
    Currency DESPESAS;
    Currency TAXA_BOLETO;
    Currency MULTA;
    Currency MORA_DIARIA;
    Currency VALOR_MORA;
    Currency ABATIMENTO;
    QString TIPO_DESCONTO;  // "P" percentage of VALOR_BRUTO
    Currency DESCONTO;
    Currency DESCONTO_DIARIO;
    int DIAS_ATRASO = 0;
    QDateTime DATA_DESCONTO1;
    QDateTime DATA_VENCIMENTO_ORIGINAL;
};

// The columns above of the items query's current row.
TValoresItemRemessa LeValoresItemRemessa(const TDataSet& Item);

struct TAcrescimosDeducoes {
    Currency Acrescimos;
    Currency Deducoes;
    Currency ValorDocumento;  // VALOR_BRUTO - additions + deductions
};

// Whether the daily discount without a rebate also needs today before the
// original due date (the Itaú and Santander writers).
enum class TDescontoDiarioSemAbatimento { Sempre, SomenteAntesDoVencimento };

// Variant A (PAG-FOR, Safra, Citibank, HSBC, Itaú, Real, Unibanco, Santander):
// expenses with the fine or the interest; the rebate with one further discount,
// or without a rebate both the discount and the daily discount. Hoje is the
// workstation's date when the file is written.
TAcrescimosDeducoes AcrescimosDeducoesA(
    const TValoresItemRemessa& Item, const QDateTime& DataPagamento, const QDate& Hoje,
    TDescontoDiarioSemAbatimento DescontoDiario = TDescontoDiarioSemAbatimento::Sempre);

// Variant B (Banco do Brasil, Bradesco CNAB 240, generic CNAB 240): every
// addition as it is; rebate plus discount plus daily discount.
TAcrescimosDeducoes AcrescimosDeducoesB(const TValoresItemRemessa& Item, const QDateTime& DataPagamento,
                                        const QDate& Hoje);

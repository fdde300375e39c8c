#pragma once
// The records of Banco do Brasil's CNAB 240 payment file, one table per record
// as the bank's layout lists them: file header and trailer, lote header and
// trailer, and the detail segments A and B (credits), J and J-52 (boletos), O
// and W (bar-coded bills, FGTS) and N (tax forms without bar code).
#include "platform/app/Currency.h"
#include "remittance/FormatacaoRemessa.h"
#include "remittance/LayoutRegistro.h"

#include <QDateTime>
#include <vector>

class TDataSet;

// What a record of the file is written from: the host's queries on their
// current rows and the writer's numbers at that moment.
struct ContextoBrasil {
    const TDataSet* Parametro = nullptr;  // paying account (Q_Parametro)
    const TDataSet* Pagamento = nullptr;  // the batch (Q_Pagamento)
    const TDataSet* Lote = nullptr;       // the lote (Q_Lote)
    const TDataSet* Item = nullptr;       // the item (Q_Arquivo)
    QDateTime Agora;                      // the clock when the file is written

    qint64 NumeroRegistro = 0;        // of the detail record within its lote
    qint64 QtdeRegistrosLote = 0;     // lote header, details and lote trailer
    Currency TotalLote;
    QString QtdeLotes;                // QTDE_LOTES of the last lote, as read
    qint64 QtdeRegistrosArquivo = 0;  // every record, the file trailer included

    Currency ValorPagamento;     // VALOR_BRUTO of the item
    TAcrescimosDeducoes Valores;  // additions and deductions of the item
};

using RegistroBrasil = layout::Registro<ContextoBrasil>;

namespace cnab240_brasil {

const RegistroBrasil& HeaderArquivo();
const RegistroBrasil& HeaderLote();
const RegistroBrasil& TrailerLote();
const RegistroBrasil& TrailerArquivo();
// Segment A of a lote method: "03" leaves the agency digit blank, "10" the
// whole payee account.
const RegistroBrasil& SegmentoA(const QString& modalidadeLote);
const RegistroBrasil& SegmentoB();
const RegistroBrasil& SegmentoJ();
const RegistroBrasil& SegmentoJ52();
const RegistroBrasil& SegmentoO();
const RegistroBrasil& SegmentoW();
// Segment N of a tax form ("16" DARF, "17" GPS, "18" DARF Simples, "21" DARJ,
// "22" to "24" GARE-SP); nullptr for any other method.
const RegistroBrasil* SegmentoN(const QString& modalidade);
// The common part of segment N, with positions 111-230 left to the forms.
const RegistroBrasil& SegmentoNComum();

// Every table, for the check that each covers its 240 positions.
std::vector<const RegistroBrasil*> Registros();

// The 44 characters of the boleto's bar code in segment J: as stored, or
// rebuilt with a new general check digit when the payment part holds no
// document value.
QString CodigoBarrasSegmentoJ(const ContextoBrasil& c);
// Clearing house of segment A (positions 18-20), before the zero fill.
QString CamaraCentralizadora(const ContextoBrasil& c);
// The share of the payment in the gross revenue of a DARF Simples, in
// hundredths of a per cent, half to even, seven digits.
QString PercentualReceitaBruta(Currency pagamento, Currency receitaBruta);

// Detail records of a lote method: "A" (A and B), "J" (J and J-52), "O" (O, and
// W for FGTS), "N", or empty when this file has none for it.
QString FamiliaDaModalidade(const QString& modalidade);

}  // namespace cnab240_brasil

// The characters "0"-"9", "A"-"Z" and "a"-"z" of a text, in order.
QString SomenteLetrasNumeros(const QString& Texto);

#pragma once
// Bills and tax forms with a collection bar code (first digit "8"): the parse
// of the code, the blocks of its typed line and what a bill section writes.
// Everything is checked before anything is written.
#include "payment_methods/codbar/CodBarBoleto.h"

#include <QDate>
#include <QString>
#include <array>
#include <variant>

struct TCodBarFEBRABAN {
    QString codigoBarra;
    QString linhaDigitavelBloco1;
    QString linhaDigitavelBloco2;
    QString linhaDigitavelBloco3;
    QString linhaDigitavelBloco4;
    QDate DataVencimento;  // null: the code carries none usable
    Currency Valor;
};

// The code (blanks and dots dropped) must be 44 digits beginning with "8"
// whose general digit (position 4) checks, modulo 10 when position 3 is 6 or
// 7, else modulo 11. The value is positions 5-15 in centavos; the due date the
// free field's first eight characters (year, month, day; the free field starts
// at 24 for segment "6", else at 20), none when it is no date or is before the
// title's emission. The error is the message to show.
std::variant<TCodBarFEBRABAN, QString> DecodificaCodBarFEBRABAN(const QString& Codigo, const QDate& DataEmissao);

// A bill's code whose value type (position 3) is 7 or 9: 5-15 hold a
// quantity of a reference currency, not the value.
bool CodBarContaTrazQuantidade(const QString& Codigo);

// A 44-character code whose free field begins with a date after the emission.
bool CodBarTemVencimento(const QString& Codigo, const QDate& DataEmissao);

// Leaving block Indice (0..3) of a typed line in a bill section: nothing to
// do yet, the bar code of the four blocks once all hold their 12 digits, or a
// message (a warning for the blocks' length and order, an error for a wrong
// digit). The bar code still goes through DecodificaCodBarFEBRABAN before
// anything is written.
struct SaidaBloco {
    enum Acao { Nada, CodigoBarras, Mensagem } acao = Nada;
    QString texto;  // the bar code or the message
    bool advertencia = false;
};
SaidaBloco SaidaBlocoLinhaDigitavel(const std::array<QString, 4>& Blocos, int Indice);

// What leaving a bill section's bar-code edit writes, once the code parsed:
// the code, the four blocks and their 48-digit line, the value (Santander: into
// VALOR_DOCUMENTO too) and the due date when the code has one; and whether
// the due-date edit is then read-only.
// A code whose value type (position 3) is 7 or 9 carries a reference quantity
// in 5-15, not reais: it writes no value; the value is typed (the value edit
// opens) after the warning.
struct SaidaCodBarConta {
    GravacaoCodBar gravacao;
    bool vencimentoSomenteLeitura = false;
    QString aviso;
};
SaidaCodBarConta GravacaoCodBarConta(const TCodBarFEBRABAN& Codigo, int CodigoBancoModalidade);

#pragma once
// Field rules of the Bradesco PAG-FOR and HSBC pages of the payment-method
// editor, as functions of the row: the columns to write (the binder writes
// only while the row is edited or inserted, and only a value that differs),
// what the page shows and where the focus goes next.
#include "payment_methods/editor/TelaModalidade.h"

struct RegraCampo {
    EstadoTela Estado;
    QString Foco;  // the control that takes the focus; empty: it stays
};

// PAG-FOR DOC page, DOC/TED type (CAMPO_LIVRE) clicked: the full purpose list
// unless "D" (same holder) is chosen, the short list exactly then.
EstadoTela KelvorRadioGroup2Click(const QString& CampoLivre);
// Leaving it: an empty purpose becomes "1", and the visible purpose list takes the focus.
RegraCampo KelvorRadioGroup2Exit(const EntradaTela& e, bool ListaCurtaVisivel);
// Leaving the full purpose list: an account type left empty, "1" or "2" (the
// one-digit codes of another page) becomes "01".
RegraCampo KelvorRadioGroup3Exit(const EntradaTela& e);
// Leaving the balance-enquiry time: a DOC/TED type other than "C" or "D" becomes "C".
RegraCampo KelvorDBDateTimeEdit4Exit(const EntradaTela& e);
// DDA page, leaving the account type: the document type "01" when empty,
// while its choice is shown.
RegraCampo cxDBRadioGroup10Exit(const EntradaTela& e, bool TipoDocumentoVisivel);
// DDA page, leaving the supplier bank: its name, and the DDA detail panel for
// a bank other than Bradesco. NomeBanco is the register's NOME (null when unknown).
EstadoTela DBEdit115Exit(const EntradaTela& e, const Variant& NomeBanco);
// HSBC credit page, leaving the account type or the favoured party's
// document: the purpose "20" when empty.
RegraCampo KelvorDBRadioGroup6Exit(const EntradaTela& e);
RegraCampo DBEdit5Exit(const EntradaTela& e);
// The favoured party's name entered (PAG-FOR DBEdit32, HSBC DBEdit4): a person.
RegraCampo NomeFavorecidoExit(const EntradaTela& e);

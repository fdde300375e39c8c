#pragma once
// CNPJ (formerly CGC) by its published check-digit rule: 14 characters, the
// first twelve digits or, since July 2026, capital letters as well, the last
// two digits.
#include "framework/CheckDocumento.h"

class TCheckCGC : public TCheckDocumento {
    Q_OBJECT
public:
    explicit TCheckCGC(QObject* AOwner = nullptr) : TCheckDocumento(AOwner, &TCheckCGC::IsValid) {}

    const QString& CGC() const { return numero(); }
    // A different text is stored and checked; the same text changes nothing.
    void SetCGC(const QString& ACGC) { defineNumero(ACGC); }

    // The characters with blanks, ".", "-" and "/" between them; a text
    // without any is valid.
    static bool IsValid(const QString& S);
    // A valid CNPJ that carries letters (files that hold the number as
    // digits cannot carry it).
    static bool ComLetras(const QString& S);
};

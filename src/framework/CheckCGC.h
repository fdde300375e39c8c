#pragma once
// CNPJ (formerly CGC, 14 digits) by its published check-digit rule.
#include "framework/CheckDocumento.h"

class TCheckCGC : public TCheckDocumento {
    Q_OBJECT
public:
    explicit TCheckCGC(QObject* AOwner = nullptr) : TCheckDocumento(AOwner, &TCheckCGC::IsValid) {}

    const QString& CGC() const { return numero(); }
    // A different text is stored and checked; the same text changes nothing.
    void SetCGC(const QString& ACGC) { defineNumero(ACGC); }

    // Digits with blanks, ".", "-" and "/" between them; a text without digits is valid.
    static bool IsValid(const QString& S);
};

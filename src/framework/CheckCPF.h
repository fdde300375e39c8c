#pragma once
// CPF (11 digits) by its published check-digit rule.
#include "framework/CheckDocumento.h"

class TCheckCPF : public TCheckDocumento {
    Q_OBJECT
public:
    explicit TCheckCPF(QObject* AOwner = nullptr) : TCheckDocumento(AOwner, &TCheckCPF::IsValid) {}

    const QString& CPF() const { return numero(); }
    // A different text is stored and checked; the same text changes nothing.
    void SetCPF(const QString& ACPF) { defineNumero(ACPF); }

    // Digits with blanks, "." and "-" between them; a text without digits is valid.
    static bool IsValid(const QString& S);
};

#pragma once
// What TCheckCPF and TCheckCGC share: the number as typed, the result of its
// last check, and the guard of an edit's exit (FocusControl): leaving the edit
// with an invalid number calls OnError with the edit (or beeps), selects the
// text and keeps the focus there, without the edit's own exit handler.
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExitGuard.h"

#include <QObject>
#include <QString>

class TCheckDocumento : public QObject {
    Q_OBJECT
public:
    bool Valid() const { return valid_; }
    // The written value is ignored: the current number is checked again.
    void SetValid(bool) { valid_ = verifica(numero_); }

    TCustomEdit* FocusControl() const { return guarda_.Control(); }
    void SetFocusControl(TCustomEdit* edit) { guarda_.SetControl(edit); }
    // Called with the guarded edit as Sender when it is left with an invalid number.
    TNotifyEvent OnError;

protected:
    using Regra = bool (*)(const QString&);
    TCheckDocumento(QObject* AOwner, Regra regra) : QObject(AOwner), verifica(regra), guarda_(regra)
    {
        guarda_.OnRefused = [this](QObject* Sender) {
            if (OnError)
                OnError(Sender);
            else
                Beep();
        };
    }

    const QString& numero() const { return numero_; }
    void defineNumero(const QString& texto)
    {
        if (texto == numero_)
            return;
        numero_ = texto;
        valid_ = verifica(numero_);
    }

    // S may hold digits and the separators only; without any digit it is
    // valid; with exactly Quantidade digits d[1..Quantidade] decide through
    // conferem; any other count is not valid.
    static bool valida(const QString& S, const QString& separadores, int Quantidade, bool (*conferem)(const int* d));

private:
    Regra verifica;
    QString numero_;
    bool valid_ = false;
    TExitGuard guarda_;
};

#pragma once
// What TCheckCPF and TCheckCGC share: the number as typed and the result of its
// last check. The guard of an edit's exit belongs to the form layer.
#include <QObject>
#include <QString>

class TCheckDocumento : public QObject {
    Q_OBJECT
public:
    bool Valid() const { return valid_; }
    // The written value is ignored: the current number is checked again.
    void SetValid(bool) { valid_ = verifica(numero_); }

protected:
    using Regra = bool (*)(const QString&);
    TCheckDocumento(QObject* AOwner, Regra regra) : QObject(AOwner), verifica(regra) {}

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
};

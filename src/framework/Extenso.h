#pragma once
// Amount of money in Brazilian Portuguese words, as printed on cheques, receipts
// and trade bills.
#include "platform/app/Currency.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TExtenso : public QObject {
    Q_OBJECT
public:
    explicit TExtenso(QObject* AOwner = nullptr);

    ::Currency Value() const { return value_; }
    // A different value recomputes Text.
    void SetValue(::Currency AValue);
    const QString& Text() const { return text_; }

    // Unit singular, unit plural, fraction singular, fraction plural.
    const QStringList& Currency() const { return currency_; }
    // Copies at most the first four lines, then recomputes Text.
    void SetCurrency(const QStringList& ACurrency);

    // The words for AValue rounded to centavos; empty for 0, for a negative
    // amount and from one trillion up.
    static QString GetExtensoFmt(::Currency AValue, const QString& AUnit, const QString& AUnits,
                                 const QString& AFrac, const QString& AFracs);
    QString GetExtenso(::Currency AValue) const;

private:
    ::Currency value_;
    QString text_;
    QStringList currency_;
};

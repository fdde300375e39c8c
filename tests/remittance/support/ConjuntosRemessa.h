#pragma once
// In-memory stand-ins for the host's queries, typed by the values given: an
// amount as dinheiro("150.00"), a date as a QDate, a whole number as a
// qlonglong, anything else as text. Columns without a value are null text.
#include "platform/app/Currency.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace conjuntos {

inline QVariant dinheiro(const char* valor) { return QVariant::fromValue(Currency::fromString(QString::fromLatin1(valor))); }

inline TFieldType tipoDo(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return TFieldType::BCD;
    if (v.metaType() == QMetaType::fromType<QDate>())
        return TFieldType::DateTime;
    if (v.metaType() == QMetaType::fromType<qlonglong>() || v.metaType() == QMetaType::fromType<int>())
        return TFieldType::LargeInt;
    return TFieldType::String;
}

inline Variant valorDe(const QVariant& v)
{
    switch (tipoDo(v)) {
    case TFieldType::BCD: return Variant::fromValue(v.value<Currency>());
    case TFieldType::DateTime: return QDateTime(v.toDate(), QTime(0, 0));
    case TFieldType::LargeInt: return Variant::fromValue<qlonglong>(v.toLongLong());
    default: return v.toString();
    }
}

// The rows given over the columns named; a column's type is that of its first value.
inline std::unique_ptr<TMemDataSet> Conjunto(const QStringList& colunas, const std::vector<QVariantMap>& linhas)
{
    auto ds = std::make_unique<TMemDataSet>();
    for (const QString& c : colunas) {
        TFieldType tipo = TFieldType::String;
        for (const QVariantMap& l : linhas)
            if (l.contains(c)) {
                tipo = tipoDo(l.value(c));
                break;
            }
        ds->AddFieldDef(c, tipo, 0);
    }
    ds->Open();
    for (const QVariantMap& linha : linhas) {
        ds->Append();
        for (auto it = linha.begin(); it != linha.end(); ++it)
            ds->FieldByName(it.key())->SetValue(valorDe(it.value()));
        ds->Post();
    }
    ds->First();
    return ds;
}

inline QVariantMap Com(QVariantMap base, const QVariantMap& mudancas)
{
    for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
        base[it.key()] = it.value();
    return base;
}

}  // namespace conjuntos

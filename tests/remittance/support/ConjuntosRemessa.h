#pragma once
// In-memory stand-ins for the host's queries. A column is typed by the type
// function given (the columns as the database gives them) or else by its first
// value: an amount as dinheiro("150.00"), a date as a QDate, a whole number as
// a qlonglong, anything else as text. Under a typed column an amount or a date
// may also be given as text ("150.00", "2025-03-17"). Columns without a value
// are null.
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

// The value as a column of the type holds it.
inline Variant valorPara(TFieldType tipo, const QVariant& v)
{
    if (VarIsNull(v))
        return Variant();
    switch (tipo) {
    case TFieldType::BCD:
        return Variant::fromValue(tipoDo(v) == TFieldType::BCD ? v.value<Currency>() : Currency::fromString(v.toString()));
    case TFieldType::DateTime:
        return QDateTime(tipoDo(v) == TFieldType::DateTime ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate),
                         QTime(0, 0));
    case TFieldType::LargeInt: return Variant::fromValue<qlonglong>(v.toLongLong());
    default: return v.toString();
    }
}

// The rows given over the columns named.
inline std::unique_ptr<TMemDataSet> Conjunto(const QStringList& colunas, const std::vector<QVariantMap>& linhas,
                                             TFieldType (*tipoDa)(const QString&) = nullptr)
{
    auto ds = std::make_unique<TMemDataSet>();
    QMap<QString, TFieldType> tipos;
    for (const QString& c : colunas) {
        TFieldType tipo = TFieldType::String;
        if (tipoDa)
            tipo = tipoDa(c);
        else
            for (const QVariantMap& l : linhas)
                if (l.contains(c)) {
                    tipo = tipoDo(l.value(c));
                    break;
                }
        tipos.insert(c, tipo);
        ds->AddFieldDef(c, tipo, 0);
    }
    ds->Open();
    for (const QVariantMap& linha : linhas) {
        ds->Append();
        for (auto it = linha.begin(); it != linha.end(); ++it)
            ds->FieldByName(it.key())->SetValue(valorPara(tipos.value(it.key(), tipoDo(it.value())), it.value()));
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

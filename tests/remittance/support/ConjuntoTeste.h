#pragma once
// In-memory stand-ins for the host's queries: a data set of the columns, typed
// as the database gives them, with rows given as text (amounts "150.00",
// dates "2025-03-17"); columns a row does not give are null.
#include "platform/db/Query.h"

#include <QVariantMap>
#include <memory>
#include <vector>

namespace conjunto_teste {

inline Variant Valor(TFieldType tipo, const QVariant& v)
{
    if (VarIsNull(v))
        return Variant();
    switch (tipo) {
    case TFieldType::BCD: return Variant::fromValue(Currency::fromString(v.toString()));
    case TFieldType::DateTime: return QDateTime(QDate::fromString(v.toString(), Qt::ISODate), QTime(0, 0));
    case TFieldType::LargeInt: return Variant::fromValue<qlonglong>(v.toLongLong());
    default: return v.toString();
    }
}

inline std::unique_ptr<TMemDataSet> Conjunto(const QStringList& colunas, const std::vector<QVariantMap>& linhas,
                                             TFieldType (*tipoDa)(const QString&))
{
    auto ds = std::make_unique<TMemDataSet>();
    for (const QString& c : colunas)
        ds->AddFieldDef(c, tipoDa(c), 0);
    ds->Open();
    for (const QVariantMap& linha : linhas) {
        ds->Append();
        for (auto it = linha.begin(); it != linha.end(); ++it)
            ds->FieldByName(it.key())->SetValue(Valor(tipoDa(it.key()), it.value()));
        ds->Post();
    }
    ds->First();
    return ds;
}

}  // namespace conjunto_teste

#pragma once
// In-memory stand-ins for the host's queries in the benchmarks: a data set of
// the columns, each typed by the type function, with the rows Preenche fills.
#include "platform/app/Currency.h"
#include "platform/db/Query.h"

#include <functional>
#include <memory>

namespace bench {

// Amounts and dates by their names, text otherwise.
inline TFieldType tipoDa(const QString& c)
{
    if (c.startsWith(u"VALOR") || c == u"ABATIMENTO" || c == u"MULTA" || c == u"DESCONTO" || c == u"DESPESAS")
        return TFieldType::BCD;
    if (c.startsWith(u"DATA_"))
        return TFieldType::DateTime;
    return TFieldType::String;
}

inline std::unique_ptr<TMemDataSet> conjunto(const QStringList& colunas, int linhas,
                                             const std::function<void(TMemDataSet&, int)>& preenche,
                                             TFieldType (*tipo)(const QString&) = tipoDa)
{
    auto ds = std::make_unique<TMemDataSet>();
    for (const QString& c : colunas)
        ds->AddFieldDef(c, tipo(c), 0);
    ds->Open();
    for (int i = 0; i < linhas; ++i) {
        ds->Append();
        preenche(*ds, i);
        ds->Post();
    }
    ds->First();
    return ds;
}

inline void define(TMemDataSet& ds, const char* coluna, const Variant& v) { ds.FieldByName(QLatin1String(coluna))->SetValue(v); }

}  // namespace bench

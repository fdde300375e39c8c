/*
 * Builds the memory data set the UI tests share: fields first, then Open, then one appended and
 * posted record for each row given, so record numbers follow the list from 1.
 */
#include "UiFixtures.h"

Rows::Rows(std::initializer_list<Row> rows)
{
    ds.AddFieldDef(QStringLiteral("CODIGO"), TFieldType::LargeInt);
    ds.AddFieldDef(QStringLiteral("NOME"), TFieldType::String, 40);
    ds.AddFieldDef(QStringLiteral("VALOR"), TFieldType::BCD);
    ds.AddFieldDef(QStringLiteral("ATIVO"), TFieldType::Integer);
    ds.Open();
    for (const Row& r : rows) {
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(r.codigo);
        ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QString::fromUtf8(r.nome));
        ds.FieldByName(QStringLiteral("VALOR"))->SetAsString(QString::fromUtf8(r.valor));
        ds.FieldByName(QStringLiteral("ATIVO"))->SetAsInteger(r.ativo);
        ds.Post();
    }
    // The last Append leaves the last record current; tests start from the first.
    ds.First();
}

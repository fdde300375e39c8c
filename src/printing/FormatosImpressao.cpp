/*
 * Formats amounts by inserting separators into plain digit text, so no locale takes part; a null
 * field becomes empty text or zero.
 */
#include "printing/FormatosImpressao.h"

#include "platform/db/DataSet.h"

namespace impressao {

namespace {

QString agrupa(const QString& fixo)
{
    QString s = fixo;
    qsizetype fim = s.indexOf(u',');
    if (fim < 0)
        fim = s.size();
    const qsizetype inicio = s.startsWith(u'-') ? 1 : 0;
    // Going from right to left keeps the positions still to come valid: "-1234567,89" has fim 8,
    // gets dots at 5 and 2, and gives "-1.234.567,89". Stopping at inicio keeps "-123,45" from
    // getting a dot after its sign.
    for (qsizetype i = fim - 3; i > inicio; i -= 3)
        s.insert(i, u'.');
    return s;
}

}  // namespace

QString Numero(Currency valor) { return agrupa(valor.toString(2, u',')); }
QString Moeda(Currency valor) { return QStringLiteral("R$ ") + Numero(valor); }
QString Inteiro(qint64 valor) { return agrupa(QString::number(valor)); }
QString Decimal(Currency valor) { return valor.toString(2, u','); }

QString Texto(const TField* campo)
{
    if (campo->IsNull())
        return QString();
    switch (campo->DataType()) {
    case TFieldType::Date:
    case TFieldType::DateTime: return campo->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    default: return campo->AsString();
    }
}

Currency Valor(const TField* campo) { return campo->IsNull() ? Currency() : campo->AsCurrency(); }

}  // namespace impressao

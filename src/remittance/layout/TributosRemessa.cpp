/*
 * Maps a payment method to its tax form and finds what keeps an item of that form from being sent.
 * The checks read the item's columns as text through one helper, so a column the query lacks
 * counts the same as an empty one. Problems come back as finished messages for the caller to act
 * on. Presence and length of the RENAVAM are separate questions: a missing number passes the
 * length checks.
 */
#include "remittance/layout/TributosRemessa.h"

#include "platform/db/DataSet.h"

#include <algorithm>

namespace {

// The column's text; empty where the query has no such column.
QString coluna(const TDataSet& item, const char* nome)
{
    const TField* f = item.FindField(QString::fromLatin1(nome));
    return f ? f->AsString() : QString();
}

// A code is there when something other than blanks and zeros is.
bool temCodigo(const QString& texto)
{
    // Letters count here, unlike in TemNumero: "0000" and an empty text are no code, "0561" and
    // "A0" are.
    return std::any_of(texto.begin(), texto.end(), [](QChar ch) { return ch != u' ' && ch != u'0'; });
}

// The digits of the number without the zeros on its left.
QString significativos(const QString& texto)
{
    // A zero is dropped only while nothing has been kept yet, so "00120-50" gives "12050" and a
    // text of zeros gives an empty one.
    QString r;
    for (QChar ch : texto)
        if (ch >= u'0' && ch <= u'9' && (!r.isEmpty() || ch != u'0'))
            r += ch;
    return r;
}

QString nomeDoVeiculo(TFormaTributo forma)
{
    switch (forma) {
    case TFormaTributo::Ipva: return QStringLiteral("IPVA");
    case TFormaTributo::Licenciamento: return QStringLiteral("Licenciamento");
    default: return QStringLiteral("DPVAT");
    }
}

}  // namespace

bool TemNumero(const QString& texto)
{
    return std::any_of(texto.begin(), texto.end(), [](QChar ch) { return ch > u'0' && ch <= u'9'; });
}

TFormaTributo FormaTributoCnab240(const QString& metodo)
{
    // The whole trimmed text has to match: " 16 " is a DARF, "016" is no form.
    static const std::pair<QStringView, TFormaTributo> formas[] = {
        {u"16", TFormaTributo::Darf}, {u"17", TFormaTributo::Gps},           {u"18", TFormaTributo::DarfSimples},
        {u"25", TFormaTributo::Ipva}, {u"26", TFormaTributo::Licenciamento}, {u"27", TFormaTributo::Dpvat},
    };
    const QString m = metodo.trimmed();
    for (const auto& [codigo, forma] : formas)
        if (m == codigo)
            return forma;
    return TFormaTributo::Nenhuma;
}

QStringList TributoSemIdentificacao(TFormaTributo forma, const TDataSet& item, TCamposRenavam renavam)
{
    QStringList p;
    switch (forma) {
    case TFormaTributo::Nenhuma: break;
    case TFormaTributo::Darf:
    case TFormaTributo::DarfSimples: {
        const QString nome = forma == TFormaTributo::Darf ? QStringLiteral("DARF") : QStringLiteral("DARF Simples");
        // The two checks are independent, so a DARF lacking both the document and the code gets
        // both messages at once.
        if (!TemNumero(coluna(item, "ID_CONTRIBUINTE")))
            p << QStringLiteral("%1 sem o CPF/CNPJ do contribuinte: o banco não recolhe o tributo sem o documento de "
                                "quem o paga!")
                     .arg(nome);
        if (!temCodigo(coluna(item, "CODIGO_RECEITA_TRIBUTO")))
            p << QStringLiteral("%1 sem o código da receita: o banco não recolhe o tributo sem saber qual é!").arg(nome);
        break;
    }
    case TFormaTributo::Gps:
        if (!TemNumero(coluna(item, "EXERCICIO")))
            p << QStringLiteral("GPS sem a competência (mês e ano): o banco não recolhe a guia sem o período a que ela "
                                "se refere!");
        break;
    case TFormaTributo::Ipva:
    case TFormaTributo::Licenciamento:
    case TFormaTributo::Dpvat:
        // The new number makes up for an empty RENAVAM only where the file has a field for it;
        // with SoRenavam the item is refused even if NOVO_RENAVAM is filled.
        if (!TemNumero(coluna(item, "RENAVAM")) &&
            !(renavam == TCamposRenavam::ComNovoRenavam && TemNumero(coluna(item, "NOVO_RENAVAM"))))
            p << QStringLiteral("%1 sem o RENAVAM do veículo: o banco não recolhe o tributo sem saber de que veículo é!")
                     .arg(nomeDoVeiculo(forma));
        break;
    }
    return p;
}

bool RenavamCabe(const TDataSet& item, int casas) { return significativos(coluna(item, "RENAVAM")).size() <= casas; }

std::optional<QString> RenavamQueNaoCabe(const TDataSet& item, const QString& banco, int inicio, int fim)
{
    const QString numero = significativos(coluna(item, "RENAVAM"));
    // Both positions are inclusive: 18 to 26 makes nine places.
    if (numero.size() <= fim - inicio + 1)
        return std::nullopt;
    // Each arg call fills the lowest marker still left, so the calls must keep the order of the
    // numbers in the text.
    return QStringLiteral("RENAVAM %1 com %2 dígitos: o arquivo do %3 leva o RENAVAM só nas %4 posições de %5 a %6 e "
                          "não tem campo para o número de 11 dígitos!")
        .arg(numero)
        .arg(numero.size())
        .arg(banco)
        .arg(fim - inicio + 1)
        .arg(inicio)
        .arg(fim);
}

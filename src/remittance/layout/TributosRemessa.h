#pragma once
// What a tax form must carry for the bank to know what it collects: a DARF
// the taxpayer's CPF or CNPJ and the revenue code, a GPS its competence, a
// vehicle's tax (IPVA, licensing, DPVAT) the vehicle's RENAVAM. Without it the
// record goes out with zeros or blanks in the field, the batch is recorded as
// sent and the bank refuses the payment: every writer that sends the form
// refuses the item instead.
#include <QString>
#include <QStringList>
#include <optional>

class TDataSet;

enum class TFormaTributo { Nenhuma, Darf, DarfSimples, Gps, Ipva, Licenciamento, Dpvat };

// The form of a CNAB 240 tax method: "16" DARF, "17" GPS, "18" DARF Simples,
// "25" IPVA, "26" licensing, "27" DPVAT; Nenhuma for any other.
TFormaTributo FormaTributoCnab240(const QString& metodo);

// IPVA, licensing or DPVAT: the forms of a vehicle, which carry its RENAVAM.
inline bool TributoDeVeiculo(TFormaTributo forma)
{
    return forma == TFormaTributo::Ipva || forma == TFormaTributo::Licenciamento || forma == TFormaTributo::Dpvat;
}

// Where the file has room for the vehicle's number: the RENAVAM's field
// alone, or also the field of the new eleven-digit number (NOVO_RENAVAM).
enum class TCamposRenavam { SoRenavam, ComNovoRenavam };

// The messages that refuse an item of the form for what identifies it: none
// when nothing is missing. A document, competence or RENAVAM of zeros is
// missing, as a revenue code of blanks or zeros.
QStringList TributoSemIdentificacao(TFormaTributo forma, const TDataSet& item,
                                    TCamposRenavam renavam = TCamposRenavam::SoRenavam);

// Whether the text holds a number: a digit other than zero.
bool TemNumero(const QString& texto);

// Whether the item's RENAVAM (its digits without the zeros on the left)
// fits a field of Casas digits.
bool RenavamCabe(const TDataSet& item, int casas = 9);

// The message that refuses a RENAVAM longer than the nine positions Inicio to
// Fim of a bank's file that has no field for the new number; none when it
// fits.
std::optional<QString> RenavamQueNaoCabe(const TDataSet& item, const QString& banco, int inicio, int fim);

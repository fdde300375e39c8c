#pragma once
// What a boleto section does with a captured code, without its controls: the
// check of the code, its cut into the payment part's columns by the supplier
// bank's layout, the field grid's rows and the grid's values written back.
// Every rule decides first and returns what to write; the caller writes it
// all at once, or nothing.
#include "framework/DigitosVerificadores.h"
#include "framework/LayoutCodBar.h"
#include "platform/app/Currency.h"
#include "platform/db/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// Room in a capture edit: a typed line as printed, with its dots and blanks.
inline constexpr int TamanhoMaximoCapturaCodBar = 64;

// A captured code, checked: the digits as they are split and stored, the bar
// code they stand for and, for a typed line, the line itself.
struct CodBarCapturado {
    QString digitos;        // the capture without its blanks and dots
    QString codigoBarras;   // 44 digits
    QString linhaDigitavel; // 47 (boleto) or 48 (bill) digits; empty for a bar code
    bool conta = false;     // a bill or tax collection code (first digit "8")
};

// The check of a capture for the section's layout. Blanks and dots are dropped;
// any other character that is not a digit is a wrong code. A code beginning
// with "8" is a bill: 44 digits with the general digit of its value type, or a
// 48-digit line whose four blocks carry their own digits too; any other code is
// a boleto: 44 digits whose position 5 is the general digit, or a 47-digit line
// whose three fields' digits and converted bar code both check.
// The error is the message to show; nothing may change then.
std::variant<CodBarCapturado, QString> VerificaCapturaCodBar(int TipoLayout, const QString& Texto);

// What a split writes: each column once, in the order of its first field.
using GravacaoCodBar = std::vector<std::pair<QString, Variant>>;

// What every checked code writes before a layout cuts it: the whole bar code
// and typed line and, for a boleto, its FEBRABAN fields, at the same positions
// for every bank: bank (1-3), currency (4), general digit (5), due factor
// (6-9), value in centavos (10-19) and the free field (20-44), the only part
// whose meaning is the bank's own. A bill carries none of these fields.
GravacaoCodBar CamposFebrabanCodBar(const CodBarCapturado& Codigo);

// How a column of the payment part takes a slice of the code.
enum class TipoColunaCodBar { Texto, Numero, Data };

struct ColunaCodBar {
    TipoColunaCodBar tipo = TipoColunaCodBar::Texto;
    int tamanho = 0;  // characters a text column holds; 0: no limit
};

// The columns a layout may fill, by upper-case name: the part's own columns
// without its key and its title.
using ColunasCodBar = QHash<QString, ColunaCodBar>;

// The cut of a checked code (its digits) by the layout's rows, in ORDEM order.
// A column named twice takes its slices joined (a text the texts, a number the
// digits); VALOR_DOCUMENTO is a slice of whole centavos. No rows: nothing to
// write. The error is the message to show; the row stays as it is.
std::variant<GravacaoCodBar, QString> PlanoDivisaoCodBar(std::vector<CampoLayoutCodBar> Campos,
                                                         const QString& Codigo, const Variant& IdTipoCodBar,
                                                         const ColunasCodBar& Colunas);

// The grid's rows: one per distinct (DESCRICAO, NOME_CAMPO), ordered by the
// lowest ORDEM each pair has.
std::vector<std::pair<QString, QString>> CamposGradeCodBar(std::vector<CampoLayoutCodBar> Campos);

// What the grid shows for a column's value: a number "0.##" (the decimal comma;
// null shows "0"), a text as it is, an empty text a single blank.
QString ValorCampoGradeCodBar(const Variant& Valor, TipoColunaCodBar Tipo);

// A value typed in the grid, for its column: text as typed (a blank alone is
// empty), a number in the decimal comma. The error is the message to show.
std::variant<Variant, QString> ValorDigitadoGradeCodBar(const QString& NomeCampo, const QString& Texto,
                                                        const Variant& IdTipoCodBar, const ColunasCodBar& Colunas);

// "Campo <X> do tipo de CodBar <id> não existe na modalidade!"
QString MensagemCampoInexistente(const QString& NomeCampo, const Variant& IdTipoCodBar);

#pragma once
// The fixed choices of the bank pages (radio groups and check boxes bound to
// a column of the payment part) and the value each item stores. The same
// column carries different codes on different banks' pages, and the
// contributor type even gives the same digit two meanings, so a choice is
// always asked for by bank, page and column.
//
// A stored value that is not in the page's set selects no item and is left
// as it is: nothing here converts a value between banks.
#include "payment_methods/codigos/CodigosModalidade.h"

#include <QString>

#include <vector>

struct OpcaoCodificada {
    QString Legenda;  // as shown, blanks kept
    QString Valor;    // as stored
    bool operator==(const OpcaoCodificada&) const = default;
};
using ConjuntoOpcoes = std::vector<OpcaoCodificada>;

// One choice of one page.
struct EscolhaDaPagina {
    BancoModalidade Banco;
    PaginaBanco Pagina;
    QString Coluna;
    const ConjuntoOpcoes* Opcoes;
};

// Every fixed choice of every bank page.
const std::vector<EscolhaDaPagina>& EscolhasCodificadas();

// The items the page offers for the column; nothing when the page has no
// fixed choice on it (the view-driven purposes of Banrisul, Sofisa and Sicoob
// come from the database, the Unibanco document type from its GPS list).
const ConjuntoOpcoes* OpcoesDaPagina(BancoModalidade Banco, PaginaBanco Pagina, const QString& Coluna);

// The item a stored value selects; -1 when the value is not in the set (or
// empty), and then the choice shows no item and the value stays.
int OpcaoDoValor(const ConjuntoOpcoes& Opcoes, const Variant& Valor);

// The FGTS payment boxes store "1" when checked and "0" when not; the
// Banco do Brasil and Real boxes leave an unchecked part at its default, so
// Null counts as unchecked too.
inline const QString FgtsMarcado = QStringLiteral("1");
inline const QString FgtsDesmarcado = QStringLiteral("0");
bool PagamentoFgtsMarcado(const Variant& PagamentoFgts);
// The pages with an FGTS payment box.
bool PaginaTemCaixaFgts(BancoModalidade Banco, PaginaBanco Pagina);

QString NomePaginaBanco(PaginaBanco Pagina);

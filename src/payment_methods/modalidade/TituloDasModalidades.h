#pragma once
#include "platform/app/Currency.h"

class TF_DetailGrid2;
class TQuery;

// What the parts take from the title's editor: the form that edits the title
// (its row, commit hook and consultation state), the title's amounts and
// save, the payments list that follows the parts, and the favoured party's
// fields the parts lock.
class TituloDasModalidades {
public:
    virtual ~TituloDasModalidades() = default;
    virtual TF_DetailGrid2& FormTitulo() = 0;
    // Net amount payable today, and the payments not made through a part.
    virtual Currency ValorLiquidoTitulo() const = 0;
    virtual Currency TotalBaixasTitulo() = 0;
    // Saves the title's row in a unit of work of its own and leaves it in edit.
    virtual void Gravar(TQuery* Tabela) = 0;
    // The payments page's list, reopened (when open) with the parts.
    virtual TQuery* BaixasTitulo() = 0;
    // The favoured party may change (no part carries its account yet) or not.
    virtual void FavorecidoLivre(bool Livre) = 0;
};

/*
 * Carries a computed screen state onto a form and its dataset row; the named steps come last, so
 * they already see the new controls and column values.
 */
#include "payment_methods/editor/BinderTela.h"

#include "platform/db/DataSet.h"

#include <stdexcept>

bool ValorDifere(const Variant& atual, const Variant& novo)
{
    const bool a = VarIsNull(atual) || VarToStr(atual).isEmpty();
    const bool n = VarIsNull(novo) || VarToStr(novo).isEmpty();
    // Null and empty text are one state: null against "" gives false, null against "5" gives true.
    if (a || n)
        return a != n;
    return VarToStr(atual) != VarToStr(novo);
}

void AplicaEstadoTela(QWidget* raiz, const EstadoTela& estado, TDataSet* linha, const PassosTela& passos)
{
    AplicaEstadoControles(raiz, estado);

    if (linha && (linha->State() == TDataSetState::Edit || linha->State() == TDataSetState::Insert))
        for (const auto& [coluna, valor] : estado.Gravacoes)
            if (TField* f = linha->FindField(coluna); f && ValorDifere(f->Value(), valor))
                f->SetValue(valor);

    for (const QString& passo : estado.Passos) {
        auto it = passos.find(passo);
        if (it == passos.end())
            throw std::logic_error((QStringLiteral("Passo inexistente na tela: ") + passo).toStdString());
        // A step registered with an empty function is skipped, while an unregistered name raises.
        if (it->second)
            it->second();
    }
}

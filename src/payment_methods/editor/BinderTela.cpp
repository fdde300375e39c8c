#include "payment_methods/editor/BinderTela.h"

#include "platform/db/DataSet.h"
#include "platform/ui/DBControls.h"

#include <stdexcept>

namespace {

[[noreturn]] void Falta(const QString& o_que, const QString& nome)
{
    throw std::logic_error((o_que + QStringLiteral(" inexistente na tela: ") + nome).toStdString());
}

QWidget* Procura(QWidget* raiz, const QString& nome)
{
    if (raiz->objectName() == nome)
        return raiz;
    auto* w = raiz->findChild<QWidget*>(nome);
    if (!w)
        Falta(QStringLiteral("Controle"), nome);
    return w;
}

// The button of one item of a radio group, by the item's stored value.
QRadioButton* ItemDoGrupo(QWidget* raiz, const QString& chave)
{
    const int dois = chave.indexOf(u':');
    const QString grupo = chave.left(dois), valor = chave.mid(dois + 1);
    QWidget* w = Procura(raiz, grupo);
    if (auto* g = dynamic_cast<TDBRadioGroup*>(w)) {
        const QStringList valores = g->Values().isEmpty() ? g->Items() : g->Values();
        const int i = int(valores.indexOf(valor));
        if (i >= 0)
            return g->Buttons(i);
    } else if (auto* r = dynamic_cast<TRadioGroup*>(w)) {
        const int i = int(r->Items().indexOf(valor));
        if (i >= 0)
            return r->Buttons(i);
    }
    Falta(QStringLiteral("Item"), chave);
}

void SomenteLeitura(QWidget* w, bool r, const QString& nome)
{
    if (auto* e = dynamic_cast<TCustomEdit*>(w))
        e->SetReadOnly(r);
    else if (auto* g = dynamic_cast<TDBRadioGroup*>(w))
        g->SetReadOnly(r);
    else if (auto* c = dynamic_cast<TDBComboBox*>(w))
        c->SetReadOnly(r);
    else if (auto* l = dynamic_cast<TLookupComboBase*>(w))
        l->SetReadOnly(r);
    else if (auto* x = dynamic_cast<TcxCustomEdit*>(w))
        x->SetPropertiesReadOnly(r);
    else
        Falta(QStringLiteral("Controle editável"), nome);
}

void Titulo(QWidget* w, const QString& t, const QString& nome)
{
    if (auto* a = dynamic_cast<TTabSheet*>(w))
        a->SetCaption(t);
    else if (auto* l = dynamic_cast<TLabel*>(w))
        l->SetCaption(t);
    else if (auto* p = dynamic_cast<TPanel*>(w))
        p->SetCaption(t);
    else if (auto* g = dynamic_cast<QGroupBox*>(w))
        g->setTitle(t);
    else
        Falta(QStringLiteral("Controle com título"), nome);
}

}  // namespace

bool ValorDifere(const Variant& atual, const Variant& novo)
{
    const bool a = VarIsNull(atual) || VarToStr(atual).isEmpty();
    const bool n = VarIsNull(novo) || VarToStr(novo).isEmpty();
    if (a || n)
        return a != n;
    return VarToStr(atual) != VarToStr(novo);
}

void AplicaEstadoTela(QWidget* raiz, const EstadoTela& estado, TDataSet* linha, const PassosTela& passos)
{
    for (const auto& [nome, p] : estado.Controles) {
        if (nome.contains(u':')) {
            QRadioButton* b = ItemDoGrupo(raiz, nome);
            if (p.Habilitado)
                b->setEnabled(*p.Habilitado);
            if (p.Visivel)
                b->setVisible(*p.Visivel);
            continue;
        }
        QWidget* w = Procura(raiz, nome);
        TControl* c = ControlOf(w);
        if (p.Visivel) {
            if (auto* a = dynamic_cast<TTabSheet*>(w))
                a->SetTabVisible(*p.Visivel);
            else if (c)
                c->SetVisible(*p.Visivel);
            else
                w->setVisible(*p.Visivel);
        }
        if (p.Titulo)
            Titulo(w, *p.Titulo, nome);
        if (p.Habilitado)
            w->setEnabled(*p.Habilitado);
        if (p.SomenteLeitura)
            SomenteLeitura(w, *p.SomenteLeitura, nome);
        if (p.Cor && c)
            c->SetColor(*p.Cor);
        if (p.Tamanho) {
            auto* e = dynamic_cast<TCustomEdit*>(w);
            if (!e)
                Falta(QStringLiteral("Controle editável"), nome);
            e->SetMaxLength(*p.Tamanho);
        }
    }
    for (const auto& [nome, p] : estado.Controles)
        if (p.Ativo && *p.Ativo)
            if (auto* a = dynamic_cast<TTabSheet*>(Procura(raiz, nome)); a && a->PageControl())
                a->PageControl()->SetActivePage(a);

    if (linha && (linha->State() == TDataSetState::Edit || linha->State() == TDataSetState::Insert))
        for (const auto& [coluna, valor] : estado.Gravacoes)
            if (TField* f = linha->FindField(coluna); f && ValorDifere(f->Value(), valor))
                f->SetValue(valor);

    for (const QString& passo : estado.Passos) {
        auto it = passos.find(passo);
        if (it == passos.end())
            Falta(QStringLiteral("Passo"), passo);
        if (it->second)
            it->second();
    }
}

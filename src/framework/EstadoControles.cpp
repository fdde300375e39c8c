/*
 * Lays a map of control names and optional properties over a live form. AplicaEstadoControles goes
 * over the map twice: the first pass resolves each name to a radio button, a widget or a menu item
 * and sets what the entry holds, the second selects the active pages. The helpers choose the
 * setter by the widget's class at run time. Names that match nothing go to NomeInexistente, which
 * throws or logs by a policy shared by the whole process.
 */
#include "framework/EstadoControles.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/Menus.h"

#include <atomic>
#include <stdexcept>

namespace {

// Atomic, so that one thread may change the policy while another is applying a state.
std::atomic<NomeDesconhecido> politica{NomeDesconhecido::Avisa};

QWidget* Procura(QWidget* raiz, const QString& nome)
{
    // findChild looks only at descendants, so the root has to be compared on its own.
    if (raiz->objectName() == nome)
        return raiz;
    return raiz->findChild<QWidget*>(nome);
}

// The button of one item of a radio group, by the item's stored value.
QRadioButton* ItemDoGrupo(QWidget* raiz, const QString& chave)
{
    // "rgTipoServicoUnb:7" splits into the group "rgTipoServicoUnb" and the value "7". The first
    // colon divides, so a stored value may itself hold one.
    const int dois = int(chave.indexOf(u':'));
    const QString grupo = chave.left(dois), valor = chave.mid(dois + 1);
    QWidget* w = Procura(raiz, grupo);
    if (!w) {
        NomeInexistente(QStringLiteral("Controle"), grupo);
        return nullptr;
    }
    if (auto* g = dynamic_cast<TDBRadioGroup*>(w)) {
        // A data-aware group with no stored values is matched by its captions. Either way the
        // position in the list is taken as the button's index.
        const QStringList valores = g->Values().isEmpty() ? g->Items() : g->Values();
        const int i = int(valores.indexOf(valor));
        if (i >= 0)
            return g->Buttons(i);
    } else if (auto* r = dynamic_cast<TRadioGroup*>(w)) {
        const int i = int(r->Items().indexOf(valor));
        if (i >= 0)
            return r->Buttons(i);
    }
    // Reached when the value is not in the group, and also when the widget found is no radio group
    // at all.
    NomeInexistente(QStringLiteral("Item"), chave);
    return nullptr;
}

void SomenteLeitura(QWidget* w, bool r, const QString& nome)
{
    // The first cast that fits decides the setter. A widget of any other class is reported and
    // keeps its state.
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
        NomeInexistente(QStringLiteral("Controle editável"), nome);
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
        NomeInexistente(QStringLiteral("Controle com título"), nome);
}

// A menu item takes only what an item has.
void AplicaItemMenu(TMenuItem* m, const PropriedadesControle& p, const QString& nome)
{
    if (p.Habilitado)
        m->SetEnabled(*p.Habilitado);
    if (p.Visivel)
        m->SetVisible(*p.Visivel);
    // Checked last, so under the throwing policy the item already has its Habilitado and Visivel
    // when the exception leaves.
    if (p.Ativo || p.Titulo || p.SomenteLeitura || p.Cor || p.Tamanho)
        NomeInexistente(QStringLiteral("Propriedade de item de menu"), nome);
}

void AplicaControle(QWidget* w, const PropriedadesControle& p, const QString& nome)
{
    // Null for a widget with no TControl behind it; its visibility then goes through Qt's own
    // setVisible.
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
        if (auto* e = dynamic_cast<TCustomEdit*>(w))
            e->SetMaxLength(*p.Tamanho);
        else
            NomeInexistente(QStringLiteral("Controle editável"), nome);
    }
}

}  // namespace

void PropriedadesControle::Junta(const PropriedadesControle& outro)
{
    // Each test asks whether the optional is filled, not what it holds: a false or an empty title
    // in the other still replaces the value here.
    if (outro.Visivel) Visivel = outro.Visivel;
    if (outro.Ativo) Ativo = outro.Ativo;
    if (outro.Titulo) Titulo = outro.Titulo;
    if (outro.Habilitado) Habilitado = outro.Habilitado;
    if (outro.SomenteLeitura) SomenteLeitura = outro.SomenteLeitura;
    if (outro.Cor) Cor = outro.Cor;
    if (outro.Tamanho) Tamanho = outro.Tamanho;
}

void DefineNomeDesconhecido(NomeDesconhecido Politica) { politica = Politica; }
NomeDesconhecido PoliticaNomeDesconhecido() { return politica; }

void NomeInexistente(const QString& O_que, const QString& Nome)
{
    const QString m = O_que + QStringLiteral(" inexistente na tela: ") + Nome;
    // Throwing ends the run of AplicaEstadoControles midway: entries handled before keep their new
    // state, later ones are not applied.
    if (politica == NomeDesconhecido::Lanca)
        throw std::logic_error(m.toStdString());
    qWarning("zorvafin: %s", qUtf8Printable(m));
}

void AplicaEstadoControles(QWidget* Raiz, const EstadoControles& Estado)
{
    // A std::map is walked in name order, so the result does not depend on the order in which the
    // rules filled it.
    for (const auto& [nome, p] : Estado.Controles) {
        if (nome.contains(u':')) {
            if (QRadioButton* b = ItemDoGrupo(Raiz, nome)) {
                if (p.Habilitado)
                    b->setEnabled(*p.Habilitado);
                if (p.Visivel)
                    b->setVisible(*p.Visivel);
            }
            continue;
        }
        // Widgets are searched before menu items, so a widget wins a name that both carry.
        if (QWidget* w = Procura(Raiz, nome))
            AplicaControle(w, p, nome);
        else if (auto* m = Raiz->findChild<TMenuItem*>(nome))
            AplicaItemMenu(m, p, nome);
        else
            NomeInexistente(QStringLiteral("Controle"), nome);
    }
    // A separate pass, because a page may only be selected once every tab has been shown or
    // hidden; in one pass a sheet could be activated before a later entry changes the tabs.
    // Missing names were reported above, and here the cast of a null simply fails. Ativo set to
    // false selects nothing, and if two sheets of one page control ask for it, the last by name
    // stays active.
    for (const auto& [nome, p] : Estado.Controles)
        if (p.Ativo && *p.Ativo && !nome.contains(u':'))
            if (auto* a = dynamic_cast<TTabSheet*>(Procura(Raiz, nome)); a && a->PageControl())
                a->PageControl()->SetActivePage(a);
}

#pragma once
// A form's screen state as data: per control name, the properties a rule
// gives it (shown, active page, caption, enabled, read-only, colour, room);
// a property left empty keeps the control's own. AplicaEstadoControles puts
// a state on a form, finding each control by its object name.
//
// A name the form lacks (a control, an item of a radio group, a property the
// control does not take) is a fault of the rules, handled by one policy: the
// tests stop on it (Lanca), a running system logs a warning and applies the
// rest (Avisa, the default).
#include <QColor>
#include <QString>
#include <map>
#include <optional>

class QWidget;

struct PropriedadesControle {
    // A tab sheet's Visivel is its tab; any other control's own flag.
    std::optional<bool> Visivel;
    // A tab sheet made the active page of its page control.
    std::optional<bool> Ativo;
    std::optional<QString> Titulo;
    std::optional<bool> Habilitado;
    std::optional<bool> SomenteLeitura;
    std::optional<QColor> Cor;
    // The room of an edit (characters).
    std::optional<int> Tamanho;

    // The other's properties laid over these.
    void Junta(const PropriedadesControle& outro);
};

// A control is named by its object name (a menu item too: it takes Visivel
// and Habilitado); one item of a radio group by the group's name, ":" and the
// item's stored value ("rgTipoServicoUnb:7").
struct EstadoControles {
    std::map<QString, PropriedadesControle> Controles;
};

enum class NomeDesconhecido { Avisa, Lanca };
void DefineNomeDesconhecido(NomeDesconhecido Politica);
NomeDesconhecido PoliticaNomeDesconhecido();
// Reports "<o_que> inexistente na tela: <nome>" as the policy says: throws
// std::logic_error, or logs it and returns.
void NomeInexistente(const QString& O_que, const QString& Nome);

// Each control found under the root (the root itself by its own name) takes
// its properties, visibility before active pages.
void AplicaEstadoControles(QWidget* Raiz, const EstadoControles& Estado);

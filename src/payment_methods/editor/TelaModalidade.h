#pragma once
// Screen rules of the payment-method editor as pure functions: from the
// paying bank, its layout, the modality, the row and its state, the title's
// list row and what the screen shows now, each rule gives the screen state
// (per control name: visible, active page, caption, enabled, read-only,
// colour), the columns to write and the named steps to run after it, in
// order. AplicaEstadoTela (BinderTela.h) puts a state on the form.
//
// Per-bank rules are entries of RegrasDosBancos(); a bank gets its rule by
// adding an entry there.
#include "framework/EstadoControles.h"
#include "platform/db/Variant.h"

#include <QColor>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

enum class EstadoLinhaModalidade { Fechada, Navegando, Editando, Inserindo };

// What set the rule off.
enum class GatilhoTela { Exibicao, MudancaBanco, MudancaAba, MudancaCombo };

// The controls' part is the framework's screen state (EstadoControles.h).
struct EstadoTela : EstadoControles {
    // Column writes, in order; the binder writes only in edit or insert and
    // only a value that differs from the row's.
    std::vector<std::pair<QString, Variant>> Gravacoes;
    // Follow-up steps by name, run in order after the state and the writes.
    std::vector<QString> Passos;
    // V_ModalidadePagamento after the rule, when it changed it.
    std::optional<QString> VModalidade;

    EstadoTela& Mostra(const QString& nome, bool visivel = true);
    EstadoTela& Esconde(const QString& nome) { return Mostra(nome, false); }
    // Visible and active (a sub-tab), with its caption when one is given.
    EstadoTela& Ativa(const QString& aba, const QString& titulo = QString());
    EstadoTela& Titulo(const QString& nome, const QString& titulo);
    EstadoTela& Habilita(const QString& nome, bool habilitado = true);
    // Read-only or editable, painted clMenu or clWindow.
    EstadoTela& Trava(const QString& nome, bool somenteLeitura);
    EstadoTela& Grava(const QString& coluna, const Variant& valor);
    EstadoTela& Passo(const QString& nome);
    // View-driven banks: an edit's room.
    EstadoTela& Tamanho(const QString& nome, int caracteres);
    // The other state laid over this one (its writes and steps after these).
    EstadoTela& Junta(const EstadoTela& outro);
};

// The company of the title (Q_EmpresaLocal).
struct EmpresaLocal {
    QString cgc, razao_social, tipo_pessoa;
};

// Lookups the rules need from the database, given by the caller.
class ConsultasTela {
public:
    virtual ~ConsultasTela() = default;
    virtual std::optional<EmpresaLocal> Empresa(const Variant& codigoEmpresa) = 0;
    // View-driven banks: a column of the supplier's register (the PIX key and
    // its kind); null when the supplier has none.
    virtual Variant ValorFornecedor(const QString& coluna, const Variant& codigoFornecedor)
    {
        (void)coluna, (void)codigoFornecedor;
        return Null();
    }
};

struct EntradaTela {
    int Banco = 0;  // CODIGO_BANCO_MODALIDADE, 0 when empty
    QString Leiaute;  // leiaute_pagfor
    QString Modalidade;
    EstadoLinhaModalidade Estado = EstadoLinhaModalidade::Fechada;
    GatilhoTela Gatilho = GatilhoTela::Exibicao;
    // The row's columns (missing = null).
    std::map<QString, Variant> Linha;
    // The title list's current row (missing = null).
    std::map<QString, Variant> Titulo;
    // What the screen shows now, by control name (missing = shown).
    std::map<QString, bool> Visiveis;
    QString VModalidade;
    // The Santander modality combo's text (its sub-tab captions).
    QString TextoComboSantander;
    // View-driven banks (Banrisul, Safra, Sofisa, Sicoob): the radio groups
    // their rules read, by name: the chosen item (missing = none) and whether
    // the group is enabled (missing = enabled).
    std::map<QString, int> Itens;
    std::map<QString, bool> Habilitados;

    bool Novo() const { return Estado == EstadoLinhaModalidade::Inserindo; }
    bool Aberta() const { return Estado != EstadoLinhaModalidade::Fechada; }
    Variant Valor(const QString& coluna) const;
    Variant ValorTitulo(const QString& coluna) const;
};

// One bank's rule in AjustaTelaModalidade.
struct RegraBanco {
    int Banco;
    // Further condition on the input (Bradesco's two layouts); empty = always.
    std::function<bool(const EntradaTela&)> Vale;
    std::function<void(const EntradaTela&, EstadoTela&, ConsultasTela&)> Regra;
};
const std::vector<RegraBanco>& RegrasDosBancos();

// The bank tab of the paying bank, then AjustaTelaModalidade.
EstadoTela MostraTabBanco(const EntradaTela& e, ConsultasTela& consultas);
// PIX tab and observation panel hidden, the paying bank's rule, the payee defaults.
EstadoTela AjustaTelaModalidade(const EntradaTela& e, ConsultasTela& consultas);
// The sub-tabs of the Bradesco PAG-FOR or HSBC tab for the modality, as the
// showing sets them (and the HSBC modality combo).
EstadoTela SubAbasNaExibicao(const EntradaTela& e);
EstadoTela RegraHSBC(const EntradaTela& e);
// A stored PIX part's bank columns cleared on showing.
EstadoTela LimpaPixNaExibicao(const EntradaTela& e);

// The 13 bank tabs with their captions, the code that shows each and the
// panels holding the payee's name and document.
struct AbaDeBanco {
    const char* Aba;
    const char* Titulo;
    int Banco;
    // 0 any layout, 1 only "CNAB 240", -1 any other layout.
    int Cnab240;
    const char* PainelNome;
    const char* PainelDocumento;
};
const std::vector<AbaDeBanco>& AbasDeBanco();

// The name of a named edit's caption: "lbl" and the edit's name past its
// lower-case prefix ("dbeAgFornBB" gives "lblAgFornBB"); empty for an unnamed edit.
QString RotuloDoEdit(const QString& edit);

// The state laid over what the screen shows now (for rules that read it).
std::map<QString, bool> VisiveisApos(const EntradaTela& e, const EstadoTela& s);

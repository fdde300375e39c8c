#pragma once
// What the payable-title editor lets the user type or click, as data: the
// inputs of one showing (row state, origin, approval, configuration, rights,
// payments) go through a table of rules, in a fixed order where a later rule
// overrides an earlier one on the same control, and give each control's
// enabled, read-only, visible and colour state and each origin choice's
// state. The editor reads the controls' states before the pass and applies
// the result; the rules never touch the row (locks are visual: the row's own
// checks stay those of the record rules).
#include <QChar>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

struct EntradasTravas {
    enum class Estado { Browse, Edit, Insert } estado = Estado::Browse;
    QString origem;              // the row's ORIGEM
    QString situacaoAprovacao;   // the row's SITUACAO_APROVACAO
    bool integrado = false;      // DATA_INTEGRACAO set and NUMERO_RECNO_DATAFLEX not 0
    bool tributacaoEntrada = false;  // SEQUENCIAL_TRIBUTACAO_ENTRADA set
    bool ativaOuDesativa = true;     // false: the locked view of an approved or checked title
    bool aprovacaoPagamento = false;
    bool replicacaoDados = false;
    bool academico = false;
    bool metodoC = false;
    bool alteraTituloPagar = false;  // the title company's ALTERA_TITULO_PAGAR
    // The session employee's ALTERAR_DISTRIBUICAO; none without an employee row.
    std::optional<bool> alterarDistribuicao;
    bool temBaixas = false;
    bool listaVisivel = false;
    bool planoContasUnificado = false;
    bool habilitarDataEmissao = false;
    // Billing method "METODO_C": the stored title's values.
    bool recnoGravado = false;
    int diasVencimentoOriginal = 0;
    QString situacaoGravada;
};

struct EstadoControle {
    enum class Tipo { Edicao, Outro };  // edits lock read-only, the others disabled
    enum class Cor { Nenhuma, Branco, Cinza, Menu };
    Tipo tipo = Tipo::Outro;
    bool cabecalho = false;  // inside the header panel or the page control
    bool enabled = true;
    bool readOnly = false;
    bool visible = true;
    Cor cor = Cor::Nenhuma;
};

struct EstadoTravas {
    std::map<QString, EstadoControle> controles;
    std::map<QChar, bool> origens;  // by origin code
    bool alteraDistribuicao = false;
    bool barraContrato = false;      // new button away, the tool bar closed up
    bool contaContabil = false;      // cost-split column "Conta Contábil" (else "Empenho")

    EstadoControle& operator[](const QString& nome) { return controles[nome]; }
    const EstadoControle* Acha(const QString& nome) const;
};

// The showing's pass, from the controls' states before it.
EstadoTravas CalculaTravas(const EntradasTravas& Entradas, EstadoTravas Estado);

// The single steps the editor also runs on their own.
void AtivaDesativaControle(const EntradasTravas& Entradas, EstadoTravas& Estado);
void desabilita_origem_avulso(const EntradasTravas& Entradas, EstadoTravas& Estado);
void habilita_origem_previsao(const EntradasTravas& Entradas, EstadoTravas& Estado);
// The company field and its button by the data-replication setting.
void RegraEmpresa(const EntradasTravas& Entradas, EstadoTravas& Estado);
// The header locked after a reload from the database.
void TravaCabecalhoRecarregado(const EntradasTravas& Entradas, EstadoTravas& Estado);
// Every header control enabled again (the closing).
void LiberaCabecalho(EstadoTravas& Estado);

// Every control the rules name (the tool bar's menu items among them), once.
const std::vector<QString>& ControlesDasTravas();

// Origin codes in the order of the group, by the academic configuration.
QString CodigosOrigem(bool Academico);

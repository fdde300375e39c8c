/*
 * Works out the lock state of the payable-title editor by running a static table of steps over a
 * map of control states. CalculaTravas goes through the steps in table order, and the test of a
 * step sees what earlier ones wrote, so moving a row can change the result. Steps describe most
 * changes as lists of effects built by H, D, RO and the like, which aplica writes into the map.
 * The functions after the table serve the moments when the editor needs a single step.
 */
#include "payables/TravasTituloPagar.h"

#include "framework/EstadoControles.h"

#include <set>

namespace {

using Estado = EntradasTravas::Estado;
using Cor = EstadoControle::Cor;

// Enabled, read-only, visible and colour are separate attributes: Habilita does not undo
// SomenteLeitura, so a rule that must open an edit for certain pairs it with Editavel. Branco and
// Cinza set the colour outright, while CorPeloEstado derives it.
enum class Acao { Habilita, Desabilita, SomenteLeitura, Editavel, Mostra, Esconde, Branco, Cinza, CorPeloEstado };

struct Efeito {
    Acao acao;
    QString alvo;
};
using Efeitos = std::vector<Efeito>;

// Every control the rules below name, once: the editor reads their states
// before a pass and a test finds each on the form.
const std::vector<QString>& controles()
{
    static const std::vector<QString> tabela = [] {
        std::vector<QString> out;
        for (const char* n :
             {"RG_Origem", "DBEdit13", "B_Local", "DBEdit20", "b_Empresa", "DBEdit15", "B_Especie", "DBEdit1", "DBEdit2",
              "b_Fornecedor", "DBEdit18", "B_Contrato", "b_Matricula", "dbdtDocumento", "Label32", "DBDateEdit1", "DBDateEdit2",
              "DBDateEdit3", "DBDateEdit4", "DBEdit4", "b_indice", "DBEdit7", "DBEdit8", "dbMultaPerc", "DBEdit9", "dbMoraPerc",
              "DBEdit12", "KelvorDBCalcEdit4", "DBComboBox1", "DBEdit16", "DBEdit14", "DBEdit11", "DBEdit10", "b_Banco",
              "dbEdtTaxaBoleto", "edmObservacao", "edmObservacaoPagEletronico", "TabSheet5", "TabSheet6", "Panel12",
              "b_adiciona", "b_modifica", "b_exclui", "SpeedButton2", "SpeedButton3", "b_add_ocorrencia", "b_del_ocorrencia",
              "cxGridAnexos", "B_Novo", "b_parcela",
              // The menu items of the tool bar's buttons.
              "Novo1", "Adiciona1", "Modifica1", "Exclui1"})
            out.push_back(QString::fromLatin1(n));
        return out;
    }();
    return tabela;
}

bool declarado(const QString& nome)
{
    static const std::set<QString> nomes(controles().begin(), controles().end());
    return nomes.count(nome) > 0;
}

Efeitos efeitos(Acao acao, std::initializer_list<const char*> nomes)
{
    Efeitos out;
    for (const char* n : nomes) {
        const QString nome = QString::fromLatin1(n);
        // A control missing from the table would keep whatever state the last
        // showing left it.
        if (!declarado(nome))
            NomeInexistente(QStringLiteral("Controle das travas"), nome);
        out.push_back({acao, nome});
    }
    return out;
}
Efeitos H(std::initializer_list<const char*> n) { return efeitos(Acao::Habilita, n); }
Efeitos D(std::initializer_list<const char*> n) { return efeitos(Acao::Desabilita, n); }
Efeitos RO(std::initializer_list<const char*> n) { return efeitos(Acao::SomenteLeitura, n); }
Efeitos ED(std::initializer_list<const char*> n) { return efeitos(Acao::Editavel, n); }
Efeitos Mostra(std::initializer_list<const char*> n) { return efeitos(Acao::Mostra, n); }
Efeitos Esconde(std::initializer_list<const char*> n) { return efeitos(Acao::Esconde, n); }
Efeitos Branco(std::initializer_list<const char*> n) { return efeitos(Acao::Branco, n); }
Efeitos Cinza(std::initializer_list<const char*> n) { return efeitos(Acao::Cinza, n); }
Efeitos CorPeloEstado(std::initializer_list<const char*> n) { return efeitos(Acao::CorPeloEstado, n); }

// Joins two lists, the left one first. aplica runs them in that order, so where both set the same
// attribute of a control the right one wins: a D followed by an H on one name ends enabled.
Efeitos operator+(Efeitos a, const Efeitos& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The title's own fields: what the payroll title locks and the closing frees.
const std::initializer_list<const char*> kCampos = {
    "DBEdit1", "DBEdit2", "DBEdit13", "DBEdit15", "DBEdit18", "DBEdit20", "DBEdit4", "DBEdit7", "dbMultaPerc", "dbMoraPerc",
    "DBEdit12", "DBEdit8", "DBEdit9", "DBEdit14", "DBEdit11", "DBEdit16", "DBEdit10", "dbEdtTaxaBoleto", "dbdtDocumento",
    "B_Local", "b_Empresa", "B_Especie", "b_Fornecedor", "B_Contrato", "b_Matricula", "b_indice", "b_Banco", "DBDateEdit2",
    "DBDateEdit3", "DBDateEdit4", "edmObservacao", "DBComboBox1", "KelvorDBCalcEdit4", "RG_Origem"};

// The discount kind box is grey in the menu colour, every other control in the face colour.
Cor cinzaDe(const QString& nome) { return nome == u"DBComboBox1" ? Cor::Menu : Cor::Cinza; }

void aplica(EstadoTravas& e, const Efeitos& lista)
{
    for (const Efeito& f : lista) {
        // operator[] creates a missing entry with the defaults (enabled, visible, editable, no
        // colour, outside the header), so a rule may name a control the caller did not put in the
        // map.
        EstadoControle& c = e[f.alvo];
        switch (f.acao) {
        case Acao::Habilita: c.enabled = true; break;
        case Acao::Desabilita: c.enabled = false; break;
        case Acao::SomenteLeitura: c.readOnly = true; break;
        case Acao::Editavel: c.readOnly = false; break;
        case Acao::Mostra: c.visible = true; break;
        case Acao::Esconde: c.visible = false; break;
        case Acao::Branco: c.cor = Cor::Branco; break;
        case Acao::Cinza: c.cor = cinzaDe(f.alvo); break;
        // Reads enabled as it stands at this moment, so it has to follow whatever changes that
        // flag. readOnly plays no part: an enabled read-only edit turns white.
        case Acao::CorPeloEstado: c.cor = c.enabled ? Cor::Branco : cinzaDe(f.alvo); break;
        }
    }
}

void origens(EstadoTravas& e, const QString& codigos, bool habilita)
{
    for (QChar c : codigos)
        e.origens[c] = habilita;
}

bool editando(const EntradasTravas& i) { return i.estado == Estado::Edit; }
bool inserindo(const EntradasTravas& i) { return i.estado == Estado::Insert; }
bool alterando(const EntradasTravas& i) { return editando(i) || inserindo(i); }
bool aprovadoOuVistado(const EntradasTravas& i) { return i.situacaoAprovacao == u"A" || i.situacaoAprovacao == u"V"; }
bool notaContratoAdiantamento(const EntradasTravas& i) { return i.origem == u"M" || i.origem == u"T" || i.origem == u"A"; }

void regraEmpresa(const EntradasTravas& i, EstadoTravas& e)
{
    if (i.replicacaoDados)
        aplica(e, D({"DBEdit20", "b_Empresa"}) + RO({"DBEdit20"}));
    else
        aplica(e, H({"DBEdit20", "b_Empresa"}) + ED({"DBEdit20"}));
}

void regraDistribuicao(const EntradasTravas& i, EstadoTravas& e)
{
    // No value differs from false: the buttons and the flag keep what they had, where false turns
    // them off.
    if (!i.alterarDistribuicao)
        return;
    aplica(e, *i.alterarDistribuicao ? H({"b_adiciona", "b_modifica", "b_exclui"}) : D({"b_adiciona", "b_modifica", "b_exclui"}));
    // Kept in the state because AtivaDesativaControle, a later step, sets the same three buttons
    // again from this flag in its locked view; without it the employee's right would be lost
    // there.
    e.alteraDistribuicao = *i.alterarDistribuicao;
}

void abaNota(const EntradasTravas& i, EstadoTravas& e)
{
    aplica(e, notaContratoAdiantamento(i) ? Mostra({"TabSheet6", "Label32"}) : Esconde({"TabSheet6", "Label32"}));
}

// The manual and forecast choices: "Outras Despesas" only, the last item of
// an academic list left as it is.
void apenasOutrasDespesas(const EntradasTravas& i, EstadoTravas& e)
{
    // In the academic list MTADPCOL, switching off MTAPCO leaves D and L, and L keeps what an
    // earlier step gave it. In the plain list MTADPOL, MTAPOL covers L too, so D alone remains.
    origens(e, i.academico ? QStringLiteral("MTAPCO") : QStringLiteral("MTAPOL"), false);
    origens(e, QStringLiteral("D"), true);
}

// One step of the pass: when it applies, what it does.
struct Passo {
    const char* nome;
    std::function<bool(const EntradasTravas&, const EstadoTravas&)> quando;
    std::function<void(const EntradasTravas&, EstadoTravas&)> faz;
};

template <class F>
std::function<void(const EntradasTravas&, EstadoTravas&)> sempre(Efeitos lista, F depois)
{
    // The fixed list goes first, so that depois can override it. It is moved into the closure
    // because the step lives in a static table, long after the arguments of the call are gone.
    return [lista = std::move(lista), depois](const EntradasTravas& i, EstadoTravas& e) {
        aplica(e, lista);
        depois(i, e);
    };
}
std::function<void(const EntradasTravas&, EstadoTravas&)> so(Efeitos lista)
{
    return sempre(std::move(lista), [](const EntradasTravas&, EstadoTravas&) {});
}

const std::vector<Passo>& passos()
{
    // Building the table on the first call also checks the names in the fixed lists, even for
    // steps that do not apply; names inside the lambdas are checked when their step runs. The
    // first four steps exclude one another, and none of them applies to an existing title when
    // aprovacaoPagamento is off.
    static const std::vector<Passo> tabela = {
        {"inclusão", [](auto& i, auto&) { return inserindo(i); },
         sempre(H({"RG_Origem", "DBEdit20", "b_Empresa", "DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3",
                   "DBEdit4", "b_indice", "DBEdit7", "DBEdit2", "b_Fornecedor"}),
                abaNota)},
        {"pendente ou reprovado", [](auto& i, auto&) { return !inserindo(i) && i.aprovacaoPagamento && !aprovadoOuVistado(i); },
         sempre(H({"RG_Origem", "DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7",
                   "DBEdit2", "b_Fornecedor", "KelvorDBCalcEdit4", "DBComboBox1", "DBDateEdit4"}) +
                    Branco({"DBComboBox1"}),
                [](auto& i, auto& e) {
                    abaNota(i, e);
                    regraEmpresa(i, e);
                })},
        {"aprovado ou vistado", [](auto& i, auto&) { return !inserindo(i) && i.aprovacaoPagamento && aprovadoOuVistado(i) && i.origem != u"P"; },
         sempre(D({"DBEdit13", "B_Local", "RG_Origem", "DBEdit15", "B_Especie"}) + H({"DBEdit1"}) +
                    D({"DBDateEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7", "DBEdit2", "b_Fornecedor"}) +
                    Mostra({"TabSheet6"}) + ED({"edmObservacao", "edmObservacaoPagEletronico"}) +
                    D({"KelvorDBCalcEdit4", "DBComboBox1", "DBDateEdit4"}) + Cinza({"DBComboBox1"}),
                [](auto& i, auto& e) {
                    regraEmpresa(i, e);
                    regraDistribuicao(i, e);
                })},
        {"previsão aprovada ou vistada", [](auto& i, auto&) { return !inserindo(i) && i.aprovacaoPagamento && aprovadoOuVistado(i) && i.origem == u"P"; },
         sempre(H({"RG_Origem", "DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7"}) +
                    Esconde({"TabSheet6"}),
                [](auto& i, auto& e) {
                    regraEmpresa(i, e);
                    regraDistribuicao(i, e);
                })},
        {"integrado", [](auto& i, auto&) { return i.integrado; }, so(H({"RG_Origem"}))},
        {"AtivaDesativaControle", [](auto&, auto&) { return true; }, [](auto& i, auto& e) { AtivaDesativaControle(i, e); }},
        {"método C: gravado com registro de origem", [](auto& i, auto&) { return i.metodoC && i.recnoGravado; },
         so(H({"DBEdit13", "B_Local", "DBEdit2", "b_Fornecedor"}) + Branco({"DBEdit2"}))},
        {"método C: local de cobrança", [](auto& i, auto&) { return i.metodoC && alterando(i); },
         [](auto& i, auto& e) {
             if (i.recnoGravado)
                 aplica(e, H({"DBEdit13", "B_Local"}));
             else if (editando(i))
                 aplica(e, i.diasVencimentoOriginal > 1 ? H({"DBEdit13", "B_Local"}) : D({"DBEdit13", "B_Local"}));
             // Comes after the day count in order to overrule it: a title in edit with 0 days and
             // stored situation N is locked by the test above and opened again here.
             if (editando(i) && i.situacaoGravada == u"N")
                 aplica(e, H({"DBEdit13", "B_Local"}));
         }},
        {"moeda após pagamentos", [](auto&, auto& e) { return !e.Acha(QStringLiteral("DBEdit4")) || e.Acha(QStringLiteral("DBEdit4"))->enabled; },
         [](auto& i, auto& e) {
             // Reached when DBEdit4 is still enabled, or not in the map yet, so a field locked by
             // an earlier step is not reopened just because there are no payments.
             aplica(e, i.temBaixas ? D({"DBEdit4", "b_indice"}) + Cinza({"DBEdit4"}) : H({"DBEdit4", "b_indice"}) + Branco({"DBEdit4"}));
         }},
        {"empresa na inclusão", [](auto& i, auto&) { return inserindo(i); }, so(H({"DBEdit20", "b_Empresa"}) + ED({"DBEdit20"}))},
        {"plano de contas", [](auto&, auto&) { return true; },
         [](auto& i, auto& e) {
             aplica(e, i.planoContasUnificado ? Mostra({"Panel12"}) : Esconde({"Panel12"}));
             e.contaContabil = i.planoContasUnificado;
         }},
        {"itens de origem", [](auto&, auto&) { return true; },
         [](auto& i, auto& e) {
             // A title of origin O has the whole group locked; for other titles just the choice O
             // is taken away, so they cannot be switched to it.
             if (i.origem == u"O")
                 aplica(e, D({"RG_Origem"}));
             else
                 origens(e, QStringLiteral("O"), false);
             if (alterando(i))
                 origens(e, QStringLiteral("L"), false);
         }},
        {"folha de pagamento", [](auto& i, auto&) { return i.origem == u"L"; },
         so(D(kCampos) + D({"DBDateEdit1"}) + H({"edmObservacaoPagEletronico"}) + ED({"edmObservacaoPagEletronico"}))},
        {"adiantamento nunca escolhido", [](auto&, auto&) { return true; },
         [](auto&, auto& e) { origens(e, QStringLiteral("A"), false); }},
        {"título de adiantamento", [](auto& i, auto&) { return i.origem == u"A"; },
         so(D({"RG_Origem", "DBEdit2", "b_Fornecedor", "b_parcela"}))},
        {"desabilita_origem_avulso", [](auto&, auto&) { return true; }, [](auto& i, auto& e) { desabilita_origem_avulso(i, e); }},
        {"alteração pela lista", [](auto& i, auto&) { return editando(i) && i.listaVisivel; },
         so(D({"DBEdit20", "b_Empresa", "DBEdit15", "B_Especie", "DBEdit1", "DBEdit2", "b_Fornecedor", "DBDateEdit2", "DBDateEdit3",
               "DBEdit4", "b_indice", "DBEdit7", "DBEdit11", "RG_Origem", "KelvorDBCalcEdit4", "DBDateEdit4"}))},
        {"imposto de nota de entrada", [](auto& i, auto&) { return i.tributacaoEntrada; },
         [](auto&, auto& e) {
             // Works on the entries present in the map, so the caller has to fill in cabecalho and
             // tipo beforehand; an entry created by a rule has cabecalho false and is passed over.
             for (auto& [nome, c] : e.controles) {
                 if (!c.cabecalho)
                     continue;
                 if (c.tipo == EstadoControle::Tipo::Edicao)
                     c.readOnly = true;
                 else
                     c.enabled = false;
             }
             // Has to follow the loop, which may just have locked these controls. The remarks get
             // both H and ED because the loop locks by one flag or the other, depending on tipo.
             aplica(e, H({"b_modifica", "SpeedButton2", "SpeedButton3"}) + D({"b_adiciona", "b_parcela", "b_exclui"}) +
                           H({"edmObservacao", "edmObservacaoPagEletronico"}) + ED({"edmObservacao", "edmObservacaoPagEletronico"}) +
                           H({"TabSheet5", "b_add_ocorrencia", "b_del_ocorrencia"}));
         }},
        {"habilita_origem_previsao", [](auto&, auto&) { return true; }, [](auto& i, auto& e) { habilita_origem_previsao(i, e); }},
        {"contrato", [](auto& i, auto&) { return i.origem == u"T"; },
         sempre(Esconde({"B_Novo", "Novo1"}) + D({"B_Novo", "Novo1"}), [](auto&, auto& e) { e.barraContrato = true; })},
        {"nota de entrada", [](auto& i, auto&) { return i.origem == u"M"; }, so(D({"DBEdit20", "b_Empresa", "DBEdit2", "b_Fornecedor"}))},
        {"cores", [](auto&, auto&) { return true; },
         so(CorPeloEstado({"DBEdit20", "DBEdit15", "DBEdit1", "DBEdit7", "DBEdit2", "DBEdit4", "DBDateEdit1", "DBDateEdit2", "DBDateEdit3"}))},
        {"AjustaDataEmissao", [](auto&, auto&) { return true; },
         [](auto& i, auto& e) {
             // Overrides what earlier steps decided for DBDateEdit1: the payroll step locks it,
             // yet habilitarDataEmissao opens it here. The colour is derived again because the
             // colour step used the enabled flag from before this change.
             aplica(e, (i.habilitarDataEmissao ? H({"DBDateEdit1"}) : D({"DBDateEdit1"})) + CorPeloEstado({"DBDateEdit1"}));
         }},
    };
    return tabela;
}

}  // namespace

const EstadoControle* EstadoTravas::Acha(const QString& nome) const
{
    auto it = controles.find(nome);
    return it == controles.end() ? nullptr : &it->second;
}

const std::vector<QString>& ControlesDasTravas() { return controles(); }

// The extra C of the academic list shifts what follows it: counting from 0, O is at 5 in the plain
// list and at 6 in the academic one, and L moves from 6 to 7.
QString CodigosOrigem(bool Academico) { return Academico ? QStringLiteral("MTADPCOL") : QStringLiteral("MTADPOL"); }

// The open view leaves controls such as DBEdit15, DBEdit2 and the due dates as the insert and
// approval steps set them. The locked view decides those too, so it overrides what these steps
// enabled, but it keeps b_parcela usable.
void AtivaDesativaControle(const EntradasTravas& i, EstadoTravas& e)
{
    if (i.ativaOuDesativa) {
        regraEmpresa(i, e);
        aplica(e, H({"DBEdit13", "B_Local"}) + ED({"RG_Origem"}) + Mostra({"B_Novo"}) +
                      H({"Novo1", "b_parcela", "b_adiciona", "b_modifica", "b_exclui", "Adiciona1", "Modifica1", "Exclui1", "DBEdit4",
                         "dbMultaPerc", "dbMoraPerc", "DBEdit12", "DBEdit8", "DBEdit9", "DBEdit16", "DBEdit10", "DBEdit11", "DBEdit14",
                         "b_indice", "b_Banco", "b_add_ocorrencia", "b_del_ocorrencia"}) +
                      ED({"edmObservacao", "edmObservacaoPagEletronico"}) +
                      H({"DBEdit1", "b_Matricula", "dbEdtTaxaBoleto", "cxGridAnexos"}));
        return;
    }
    aplica(e, D({"DBEdit13", "B_Local"}) + RO({"RG_Origem"}) + H({"b_parcela"}));
    aplica(e, e.alteraDistribuicao ? H({"b_adiciona", "b_modifica", "b_exclui"}) : D({"b_adiciona", "b_modifica", "b_exclui"}));
    aplica(e, D({"Novo1", "Adiciona1", "Modifica1", "Exclui1", "B_Novo", "DBEdit4", "dbMultaPerc", "dbMoraPerc", "DBEdit12", "DBEdit8",
                 "DBEdit9", "DBEdit16", "DBEdit10", "DBEdit11", "DBEdit14", "b_indice", "b_Banco", "dbEdtTaxaBoleto"}));
    regraEmpresa(i, e);
    const bool livre = i.alteraTituloPagar;
    const auto cabecalho = {"DBEdit15", "DBEdit2", "B_Especie", "b_Fornecedor", "DBDateEdit2", "DBDateEdit3", "DBEdit7",
                            "KelvorDBCalcEdit4", "DBComboBox1", "DBDateEdit4"};
    // alteraTituloPagar reopens the header of a locked title, but the controls disabled above,
    // DBEdit4 and the percentages among them, stay closed. The emission date is not touched in
    // this branch.
    if (livre) {
        aplica(e, H(cabecalho) + Branco({"DBComboBox1"}) + ED({"edmObservacao"}) + RO({"edmObservacaoPagEletronico"}) +
                      H({"DBEdit1", "b_Matricula"}));
    } else {
        aplica(e, D(cabecalho) + D({"DBDateEdit1"}) + Cinza({"DBComboBox1"}) + RO({"edmObservacao", "edmObservacaoPagEletronico"}) +
                      D({"DBEdit1", "b_Matricula"}));
    }
}

void RegraEmpresa(const EntradasTravas& i, EstadoTravas& e) { regraEmpresa(i, e); }

// Changes the choices alone: RG_Origem keeps its own state, so a group locked earlier stays
// locked.
void desabilita_origem_avulso(const EntradasTravas& i, EstadoTravas& e)
{
    if (i.listaVisivel && (i.origem == u"D" || i.origem == u"P"))
        apenasOutrasDespesas(i, e);
}

void habilita_origem_previsao(const EntradasTravas& i, EstadoTravas& e)
{
    if (!editando(i) || i.origem != u"P" || (i.situacaoAprovacao != u"N" && i.situacaoAprovacao != u"V"))
        return;
    // Undoes locks of earlier steps, such as the one for changes through the list, which disables
    // RG_Origem and the due dates. For the main fields, enabled, read-only and colour are reset
    // together, since clearing one flag leaves the others standing.
    aplica(e, H({"DBDateEdit2", "DBDateEdit3", "DBEdit7", "DBEdit1", "DBEdit15"}) +
                  ED({"DBDateEdit2", "DBDateEdit3", "DBEdit7", "DBEdit1", "DBEdit15"}) +
                  Branco({"DBDateEdit2", "DBDateEdit3", "DBEdit7", "DBEdit1", "DBEdit15"}) +
                  H({"B_Especie", "edmObservacao", "edmObservacaoPagEletronico", "b_adiciona", "b_modifica", "b_exclui", "RG_Origem"}) +
                  ED({"edmObservacao", "edmObservacaoPagEletronico"}));
    apenasOutrasDespesas(i, e);
}

void TravaCabecalhoRecarregado(const EntradasTravas& i, EstadoTravas& e)
{
    aplica(e, D({"RG_Origem", "DBEdit20", "b_Empresa", "DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit4",
                 "b_indice", "DBEdit7", "DBEdit2", "b_Fornecedor"}));
    abaNota(i, e);
}

// edmObservacaoPagEletronico is added separately because kCampos does not hold it. Read-only flags
// and colours are not reset here.
void LiberaCabecalho(EstadoTravas& e)
{
    aplica(e, H(kCampos) + H({"edmObservacaoPagEletronico"}));
}

// Takes the state by value, so the caller's copy stays unchanged; a control that no step touches
// comes back as it went in.
EstadoTravas CalculaTravas(const EntradasTravas& Entradas, EstadoTravas Estado)
{
    // Example with aprovacaoPagamento on: a title in edit through the list, origin D, situation N.
    // The pending step enables DBEdit15, the list step disables it and the colour step paints it
    // grey. With origin P, habilita_origem_previsao enables it again before the colour step, and
    // it ends white.
    for (const Passo& p : passos())
        if (p.quando(Entradas, Estado))
            p.faz(Entradas, Estado);
    return Estado;
}

// The editor's lock table: a showing's inputs give each control's state and
// each origin choice's, whatever the order of the rules that touch them.
#include "payables/TravasTituloPagar.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Estado = EntradasTravas::Estado;

// The controls as the editor has them before a showing: all enabled, the
// header's edits marked so the tax title's whole lock makes them read-only.
EstadoTravas inicial(bool academico)
{
    // Indexing with a name creates the control's entry, so this function also decides which
    // controls exist before the rules run.
    EstadoTravas e;
    for (const char* n : {"DBEdit13", "DBEdit20", "DBEdit15", "DBEdit1", "DBEdit2", "DBEdit18", "DBEdit4", "DBEdit7", "DBEdit8",
                          "DBEdit9", "DBEdit10", "DBEdit11", "DBEdit12", "DBEdit14", "DBEdit16", "dbMultaPerc", "dbMoraPerc",
                          "dbEdtTaxaBoleto", "KelvorDBCalcEdit4", "edmObservacao", "edmObservacaoPagEletronico"}) {
        EstadoControle& c = e[QString::fromLatin1(n)];
        c.tipo = EstadoControle::Tipo::Edicao;
        c.cabecalho = true;
    }
    // The bare index expression is enough to add the control with its default state, without the
    // header mark.
    e[QStringLiteral("DBComboBox1")];
    for (const char* n : {"RG_Origem", "DBDateEdit1", "DBDateEdit2", "DBDateEdit3", "DBDateEdit4", "b_Empresa",
                          "B_Local", "B_Especie", "b_Fornecedor", "b_indice", "b_Banco", "b_adiciona", "b_modifica", "b_exclui",
                          "SpeedButton2", "SpeedButton3", "b_add_ocorrencia", "b_del_ocorrencia", "TabSheet5"})
        e[QString::fromLatin1(n)].cabecalho = true;
    for (const char* n : {"B_Novo", "Novo1", "b_parcela"})
        e[QString::fromLatin1(n)];
    // Every choice starts enabled, so a choice found disabled afterwards was disabled by a rule.
    for (QChar c : CodigosOrigem(academico))
        e.origens[c] = true;
    return e;
}

// One showing of the editor and what must hold after the rules. The lists name only the controls
// the case cares about; a control in none of them is not checked. `origensLivres` is written for
// the group with 'C', and left null when the case says nothing about the choices.
struct Caso {
    const char* nome;
    std::function<void(EntradasTravas&)> entradas;
    std::vector<const char*> habilitados, desabilitados, editaveis, somenteLeitura;
    QString origensLivres;  // the origin choices left enabled, in the group's order
};

// Walks the group's own order and not the map's, so the result can be compared with a literal such
// as "MTDPCL".
QString origensLivres(const EstadoTravas& e, bool academico)
{
    QString out;
    for (QChar c : CodigosOrigem(academico))
        if (e.origens.at(c))
            out += c;
    return out;
}

// Runs one case for one of the two origin groups. The common inputs are set before the case's own
// function, so a case can turn them off, as the payroll one does with `listaVisivel`.
void confere(const Caso& c, bool academico)
{
    EntradasTravas i;
    i.academico = academico;
    i.listaVisivel = true;
    c.entradas(i);
    const EstadoTravas e = CalculaTravas(i, inicial(academico));
    const std::string nome = std::string(c.nome) + (academico ? " (com acadêmico)" : "");
    // A name with no entry is reported as a failure and replaced by a default state, so the
    // remaining checks of the case still run without a null pointer.
    auto estado = [&](const char* n) {
        const EstadoControle* s = e.Acha(QString::fromLatin1(n));
        EXPECT_NE(s, nullptr) << nome << ": " << n;
        return s ? *s : EstadoControle{};
    };
    for (const char* n : c.habilitados)
        EXPECT_TRUE(estado(n).enabled) << nome << ": " << n << " habilitado";
    for (const char* n : c.desabilitados)
        EXPECT_FALSE(estado(n).enabled) << nome << ": " << n << " desabilitado";
    for (const char* n : c.editaveis)
        EXPECT_FALSE(estado(n).readOnly) << nome << ": " << n << " editável";
    for (const char* n : c.somenteLeitura)
        EXPECT_TRUE(estado(n).readOnly) << nome << ": " << n << " somente leitura";
    // Null and empty differ here: a null text skips the check, while an empty one would demand
    // that no choice is left enabled.
    if (!c.origensLivres.isNull()) {
        QString esperado = c.origensLivres;
        // Without the academic group the 'C' choice does not exist, so "MTDPCL" is expected as
        // "MTDPL".
        if (!academico)
            esperado.remove(u'C');
        EXPECT_EQ(origensLivres(e, academico), esperado) << nome;
    }
}

}  // namespace

TEST(TravasTituloPagar, EachCaseGivesItsControlsAndOrigins)
{
    // Each entry sets only the inputs that matter to it, and the rest keep the defaults of
    // EntradasTravas. A new case needs its choices written in the group's order, which the
    // conversion case shows in full: M, T, D, P, C, O, L.
    const std::vector<Caso> casos = {
        {"manual aberto alterado pela lista",
         [](EntradasTravas& i) {
             i.estado = Estado::Edit;
             i.origem = QStringLiteral("D");
         },
         {"DBEdit8", "DBEdit9", "DBEdit12", "DBEdit16", "DBEdit14", "DBEdit10", "b_Banco", "dbEdtTaxaBoleto", "dbMultaPerc"},
         {"DBEdit20", "b_Empresa", "DBEdit15", "DBEdit1", "DBEdit2", "DBDateEdit2", "DBDateEdit3", "DBEdit4", "DBEdit7", "DBEdit11",
          "KelvorDBCalcEdit4", "DBDateEdit4", "RG_Origem"},
         {},
         {},
         QStringLiteral("D")},
        {"previsão pendente alterada",
         [](EntradasTravas& i) {
             // For a pending forecast the only choice left enabled is D, not the title's own P,
             // while the group itself stays enabled.
             i.estado = Estado::Edit;
             i.origem = QStringLiteral("P");
             i.situacaoAprovacao = QStringLiteral("N");
         },
         {"DBEdit7", "DBDateEdit2", "DBDateEdit3", "DBEdit1", "DBEdit15", "B_Especie", "RG_Origem", "b_adiciona"},
         {"DBEdit20", "DBEdit2", "DBEdit4", "KelvorDBCalcEdit4"},
         {"DBEdit7", "edmObservacao"},
         {},
         QStringLiteral("D")},
        {"aprovado visto bloqueado, empresa permite alterar",
         [](EntradasTravas& i) {
             // Although the showing is locked, `alteraTituloPagar` gives back DBEdit1 and the
             // split buttons. The two notes part ways: edmObservacao can be edited and
             // edmObservacaoPagEletronico is read-only. B_Novo and Novo1 are off as in the plain
             // contract case, which has the same origin T.
             i.aprovacaoPagamento = true;
             i.situacaoAprovacao = QStringLiteral("A");
             i.origem = QStringLiteral("T");
             i.ativaOuDesativa = false;
             i.alteraTituloPagar = true;
             i.alterarDistribuicao = true;
         },
         {"DBEdit1", "b_adiciona", "b_modifica", "b_exclui", "b_parcela"},
         {"DBEdit13", "B_Local", "DBEdit4", "B_Novo", "Novo1"},
         {"edmObservacao"},
         {"edmObservacaoPagEletronico", "RG_Origem"},
         {}},
        {"aprovado visto bloqueado, funcionário sem distribuição",
         [](EntradasTravas& i) {
             // Status V without the right to change the split: the three split buttons are
             // disabled, yet b_parcela stays enabled, so the two must not be tied to one
             // condition.
             i.aprovacaoPagamento = true;
             i.situacaoAprovacao = QStringLiteral("V");
             i.origem = QStringLiteral("D");
             i.ativaOuDesativa = false;
             i.alterarDistribuicao = false;
         },
         {"b_parcela"},
         {"b_adiciona", "b_modifica", "b_exclui", "DBEdit1", "DBEdit7", "DBDateEdit1"},
         {},
         {"edmObservacao", "edmObservacaoPagEletronico"},
         {}},
        {"com pagamentos, na inclusão",
         [](EntradasTravas& i) {
             // Payments lock DBEdit4 and b_indice even while inserting. DBEdit20 stays enabled
             // here and is disabled in the next case, which sets no state.
             i.estado = Estado::Insert;
             i.origem = QStringLiteral("D");
             i.temBaixas = true;
         },
         {"DBEdit20", "DBEdit7"},
         {"DBEdit4", "b_indice"},
         {},
         {},
         QStringLiteral("D")},
        {"com pagamentos, visto sem alteração",
         [](EntradasTravas& i) {
             i.origem = QStringLiteral("M");
             i.temBaixas = true;
         },
         {"DBEdit8"},
         {"DBEdit4", "b_indice", "DBEdit20", "DBEdit2"},
         {},
         {},
         QStringLiteral("MTDPCL")},
        {"folha de pagamento",
         [](EntradasTravas& i) {
             // The list is hidden, so these locks come from the payroll origin and not from
             // opening the editor through the list. The electronic payment note is the one control
             // the case expects to stay usable.
             i.estado = Estado::Edit;
             i.origem = QStringLiteral("L");
             i.listaVisivel = false;
         },
         {"edmObservacaoPagEletronico"},
         {"DBEdit1", "DBEdit2", "DBEdit13", "DBEdit15", "DBEdit18", "DBEdit20", "DBEdit4", "DBEdit7", "dbMultaPerc", "dbMoraPerc",
          "DBEdit12", "DBEdit8", "DBEdit9", "DBEdit14", "DBEdit11", "DBEdit16", "DBEdit10", "dbEdtTaxaBoleto", "B_Local",
          "b_Empresa", "B_Especie", "b_Fornecedor", "b_indice", "b_Banco", "DBDateEdit1", "DBDateEdit2", "DBDateEdit3",
          "DBDateEdit4", "edmObservacao", "DBComboBox1", "KelvorDBCalcEdit4", "RG_Origem"},
         {"edmObservacaoPagEletronico"},
         {},
         {}},
        {"imposto de nota de entrada",
         [](EntradasTravas& i) {
             // This is where the header mark from inicial() matters: the header's edits become
             // read-only. Split rows may be modified but not added or deleted, and the notes and
             // occurrences stay open.
             i.estado = Estado::Edit;
             i.origem = QStringLiteral("M");
             i.tributacaoEntrada = true;
         },
         {"b_modifica", "SpeedButton2", "SpeedButton3", "edmObservacao", "edmObservacaoPagEletronico", "TabSheet5",
          "b_add_ocorrencia", "b_del_ocorrencia"},
         {"b_adiciona", "b_exclui", "b_parcela", "RG_Origem", "DBDateEdit1", "DBDateEdit3", "b_Banco"},
         {"edmObservacao", "edmObservacaoPagEletronico"},
         {"DBEdit8", "DBEdit9", "DBEdit14", "DBEdit10", "dbEdtTaxaBoleto"},
         {}},
        {"contrato sem novo título",
         [](EntradasTravas& i) {
             i.origem = QStringLiteral("T");
         },
         {"b_parcela"},
         {"B_Novo", "Novo1"},
         {},
         {},
         QStringLiteral("MTDPCL")},
        {"adiantamento",
         [](EntradasTravas& i) {
             // The group is disabled as a whole, yet its choices keep states of their own: L and O
             // are off and the others on. Both levels are checked because a rule may set one
             // without the other.
             i.estado = Estado::Edit;
             i.origem = QStringLiteral("A");
             i.listaVisivel = false;
         },
         {"DBEdit7"},
         {"RG_Origem", "DBEdit2", "b_Fornecedor", "b_parcela"},
         {},
         {},
         QStringLiteral("MTDPC")},
        {"conversão: o grupo todo",
         [](EntradasTravas& i) {
             i.origem = QStringLiteral("O");
         },
         {},
         {"RG_Origem"},
         {},
         {},
         QStringLiteral("MTDPCOL")},
        {"nota de entrada nova",
         [](EntradasTravas& i) {
             // A new title of origin M keeps its amount and date fields open, but DBEdit2 and
             // b_Fornecedor are already locked. The choices O and L are off.
             i.estado = Estado::Insert;
             i.origem = QStringLiteral("M");
         },
         {"DBEdit15", "DBEdit1", "DBEdit7", "DBEdit4"},
         {"DBEdit20", "b_Empresa", "DBEdit2", "b_Fornecedor"},
         {},
         {},
         QStringLiteral("MTDPC")},
    };
    // Every case runs against both origin groups, so a rule that depends on `academico` by mistake
    // fails in one of the two passes.
    for (bool academico : {false, true})
        for (const Caso& c : casos)
            confere(c, academico);
}

TEST(TravasTituloPagar, ColoursFollowTheStateTheLastRuleLeft)
{
    EntradasTravas i;
    i.estado = Estado::Edit;
    i.origem = QStringLiteral("P");
    i.situacaoAprovacao = QStringLiteral("V");
    i.listaVisivel = true;
    // These inputs make more than one rule touch the same edits, so the expected colours depend on
    // the order in which CalculaTravas applies its rules.
    i.replicacaoDados = true;
    const EstadoTravas e = CalculaTravas(i, inicial(false));
    // The change from the list greys them; the forecast's unlock gives them back white.
    EXPECT_EQ(e.Acha(QStringLiteral("DBEdit7"))->cor, EstadoControle::Cor::Branco);
    EXPECT_EQ(e.Acha(QStringLiteral("DBEdit2"))->cor, EstadoControle::Cor::Cinza);
    EXPECT_EQ(e.Acha(QStringLiteral("DBEdit20"))->cor, EstadoControle::Cor::Cinza);
    EXPECT_TRUE(e.Acha(QStringLiteral("DBEdit20"))->readOnly);
    EXPECT_EQ(e.Acha(QStringLiteral("DBDateEdit1"))->cor, EstadoControle::Cor::Cinza);
    // The emission date only for a new manual title inside its window.
    i.estado = Estado::Insert;
    i.origem = QStringLiteral("D");
    // `i` is reused, so the approval status, the visible list and the replication flag from above
    // are still set; the date must be enabled in spite of them.
    i.habilitarDataEmissao = true;
    EXPECT_TRUE(CalculaTravas(i, inicial(false)).Acha(QStringLiteral("DBDateEdit1"))->enabled);
}

// The table of the rules' controls is what the rules name: each name a rule
// gives is in it (else the rule stops the test) and each of its names is
// given by some rule; the origin choices are the group's, and all are reached.
TEST(TravasTituloPagar, TheRulesNameTheControlsOfTheirTable)
{
    // Both sets gather names over all the runs below and are compared once at the end, since no
    // single showing has to reach every rule.
    std::set<QString> nomes;
    std::set<QChar> origens;
    auto junta = [&](const EstadoTravas& e, bool academico) {
        for (const auto& [nome, c] : e.controles)
            nomes.insert(nome);
        for (const auto& [codigo, livre] : e.origens) {
            origens.insert(codigo);
            EXPECT_TRUE(CodigosOrigem(academico).contains(codigo)) << QString(codigo).toStdString();
        }
    };
    // Each variation changes the inputs that open one more branch of the rules. A rule behind a
    // new input needs its own entry here, or the names only it gives will be missing from `nomes`.
    const std::vector<std::function<void(EntradasTravas&)>> variacoes = {
        [](EntradasTravas&) {},
        [](EntradasTravas& i) { i.integrado = true; },
        [](EntradasTravas& i) { i.tributacaoEntrada = true; },
        [](EntradasTravas& i) { i.ativaOuDesativa = false; },
        [](EntradasTravas& i) { i.ativaOuDesativa = false; i.alteraTituloPagar = true; },
        [](EntradasTravas& i) { i.aprovacaoPagamento = true; },
        [](EntradasTravas& i) { i.replicacaoDados = true; },
        [](EntradasTravas& i) { i.metodoC = true; },
        [](EntradasTravas& i) { i.metodoC = true; i.recnoGravado = true; },
        [](EntradasTravas& i) { i.metodoC = true; i.diasVencimentoOriginal = 2; i.situacaoGravada = QStringLiteral("N"); },
        [](EntradasTravas& i) { i.alterarDistribuicao = true; i.aprovacaoPagamento = true; },
        [](EntradasTravas& i) { i.alterarDistribuicao = false; i.aprovacaoPagamento = true; },
        [](EntradasTravas& i) { i.temBaixas = true; },
        [](EntradasTravas& i) { i.listaVisivel = true; },
        [](EntradasTravas& i) { i.planoContasUnificado = true; },
        [](EntradasTravas& i) { i.habilitarDataEmissao = true; },
    };
    // The loops give 2 × 3 × 9 × 5 × 16 = 4320 showings: groups, states, origins, approval
    // statuses and variations. The empty origin and status stand for a title where they are not
    // filled in.
    for (bool academico : {false, true})
        for (auto estado : {Estado::Browse, Estado::Edit, Estado::Insert})
            for (const char* origem : {"", "M", "T", "A", "D", "P", "C", "O", "L"})
                for (const char* situacao : {"", "N", "A", "V", "R"})
                    for (const auto& v : variacoes) {
                        EntradasTravas i;
                        i.academico = academico;
                        i.estado = estado;
                        i.origem = QString::fromLatin1(origem);
                        i.situacaoAprovacao = QString::fromLatin1(situacao);
                        v(i);
                        // The rules start from an empty state here, not from inicial(), so each
                        // name found in the result was put there by a rule. Starting from
                        // inicial() would hide a control that no rule gives.
                        junta(CalculaTravas(i, {}), academico);
                        // These three rules are also run directly, one after the other on an empty
                        // state of their own, so that the names they give are counted.
                        EstadoTravas e;
                        TravaCabecalhoRecarregado(i, e);
                        LiberaCabecalho(e);
                        RegraEmpresa(i, e);
                        junta(e, academico);
                    }
    const std::set<QString> tabela(ControlesDasTravas().begin(), ControlesDasTravas().end());
    // A set drops duplicates, so a repeated name makes it smaller than the table it was built
    // from.
    EXPECT_EQ(tabela.size(), ControlesDasTravas().size()) << "a name given twice";
    EXPECT_EQ(nomes, tabela);
    // The full group is the right comparison because the runs of both groups were joined; junta()
    // has already checked each code against the group of its own run.
    const QString todas = CodigosOrigem(true);
    EXPECT_EQ(origens, std::set<QChar>(todas.begin(), todas.end()));
}

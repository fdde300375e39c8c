// Every control the payment-method editor's screen rules name is on the
// editor, and takes what the rule gives it: the rules run over every bank
// tab, layout, modality code, row state and trigger, and each name they give
// is put on a new editor by the screen-state applier.
#include "payment_methods/codigos/CodigosModalidade.h"
#include "payment_methods/editor/RegrasPaginasPagForHsbc.h"
#include "payment_methods/editor/TelaBancosVisao.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class ComEmpresa : public ConsultasTela {
public:
    std::optional<EmpresaLocal> Empresa(const Variant&) override
    {
        return EmpresaLocal{S("11222333000181"), S("EMPRESA LOCAL"), S("J")};
    }
    Variant ValorFornecedor(const QString&, const Variant&) override { return Variant(S("11222333000181")); }
};

// Whatever each rule gives each name, merged over the runs.
using Nomes = std::map<QString, PropriedadesControle>;

void Junta(Nomes& nomes, const EstadoTela& s)
{
    for (const auto& [nome, p] : s.Controles)
        nomes[nome].Junta(p);
}

// The codes a bank's rules tell apart: its list's, or for the view-driven
// banks those their rules name; and codes no rule names.
std::vector<QString> Modalidades(const AbaDeBanco& a)
{
    std::set<QString> codigos = {QString(), S("1"), S("C")};
    const auto banco = BancoModalidadeDe(a.Banco, S(a.Cnab240 == 1 ? "CNAB 240" : ""));
    if (const TabelaModalidades* t = banco ? TabelaModalidadesDe(*banco) : nullptr) {
        for (const ItemModalidade& i : t->Itens)
            codigos.insert(i.Codigo);
    } else {
        for (int i = 0; i <= 50; ++i)
            codigos.insert(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        for (const char* c : {"70", "CC", "CHQ", "COB", "DOC", "TED", "OUT", "CAB", "F"})
            codigos.insert(S(c));
    }
    return {codigos.begin(), codigos.end()};
}

QString Leiaute(const AbaDeBanco& a) { return S(a.Cnab240 == 1 ? "CNAB 240" : a.Cnab240 == -1 ? "CNAB 500" : "CNAB 400"); }

bool VemDaVisao(int banco) { return banco == 41 || banco == 422 || banco == 637 || banco == 756; }

// One sweep of the rules; Itens and Habilitados as given for every group
// (only the view-driven banks read them).
void Varre(Nomes& nomes, const std::map<QString, int>& itens, const std::map<QString, bool>& habilitados)
{
    ComEmpresa consultas;
    const std::map<QString, Variant> linhas[] = {
        {},
        {{S("CAMPO_LIVRE"), Variant(S("D"))},
         {S("CODIGO_BANCO_FORNECEDOR"), Variant(1)},
         {S("CNPJ_CPF_FAVORECIDO"), Variant(S("11222333000181"))},
         {S("CODIGO_EMPRESA"), Variant(1)}},
    };
    const bool soVisao = !itens.empty() || !habilitados.empty();
    for (const AbaDeBanco& a : AbasDeBanco()) {
        if (soVisao && !VemDaVisao(a.Banco))
            continue;
        for (const QString& modalidade : Modalidades(a))
            for (const auto& linha : linhas)
                for (auto estado : {EstadoLinhaModalidade::Fechada, EstadoLinhaModalidade::Navegando,
                                    EstadoLinhaModalidade::Editando, EstadoLinhaModalidade::Inserindo}) {
                    EntradaTela e;
                    e.Banco = a.Banco;
                    e.Leiaute = Leiaute(a);
                    e.Modalidade = modalidade;
                    e.Estado = estado;
                    e.Linha = linha;
                    e.Titulo = {{S("CODIGO_FAVORECIDO"), Variant(linha.empty() ? 0 : 1)}};
                    e.Itens = itens;
                    e.Habilitados = habilitados;
                    for (auto gatilho : {GatilhoTela::Exibicao, GatilhoTela::MudancaBanco, GatilhoTela::MudancaAba,
                                         GatilhoTela::MudancaCombo}) {
                        e.Gatilho = gatilho;
                        Junta(nomes, MostraTabBanco(e, consultas));
                        Junta(nomes, AjustaTelaModalidade(e, consultas));
                    }
                    Junta(nomes, SubAbasNaExibicao(e));
                    Junta(nomes, LimpaPixNaExibicao(e));
                    if (a.Banco == 41)
                        Junta(nomes, rgpBanrisulCamaraCompensacaoClick(e).Estado);
                    if (a.Banco != 237 && a.Banco != 399)
                        continue;
                    // The PAG-FOR and HSBC pages' own field rules.
                    Junta(nomes, RegraHSBC(e));
                    for (bool visivel : {false, true}) {
                        Junta(nomes, KelvorRadioGroup2Exit(e, visivel).Estado);
                        Junta(nomes, cxDBRadioGroup10Exit(e, visivel).Estado);
                    }
                    for (const RegraCampo& r : {KelvorRadioGroup3Exit(e), KelvorDBDateTimeEdit4Exit(e), KelvorDBRadioGroup6Exit(e),
                                                DBEdit5Exit(e), NomeFavorecidoExit(e)})
                        Junta(nomes, r.Estado);
                    Junta(nomes, DBEdit115Exit(e, Null()));
                    Junta(nomes, DBEdit115Exit(e, Variant(S("BANCO"))));
                }
    }
    for (const char* campoLivre : {"", "C", "D"})
        Junta(nomes, KelvorRadioGroup2Click(S(campoLivre)));
}

}  // namespace

TEST(EditorModalidadeCriacao, CadaNomeDasRegrasExisteNaTela)
{
    Nomes nomes;
    Varre(nomes, {}, {});
    // The view-driven banks read their groups' chosen items and states.
    for (int item : {0, 1, 2}) {
        std::map<QString, int> itens;
        std::map<QString, bool> habilitados;
        for (const auto& [nome, p] : Nomes(nomes)) {
            itens[nome] = item;
            habilitados[nome] = item != 0;
        }
        Varre(nomes, itens, habilitados);
    }
    ASSERT_GT(nomes.size(), 100u);
    // The pages made active run their handlers, whose queries find no database here.
    ScriptedDialogs dialogs;
    auto* f = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(&TApplication::instance());
    QStringList faltam;
    for (const auto& [nome, p] : nomes) {
        EstadoControles s;
        s.Controles[nome] = p;
        try {
            AplicaEstadoControles(f, s);
        } catch (const std::logic_error& e) {
            faltam << QString::fromStdString(e.what());
        }
    }
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(u'\n').toStdString();
    f->Free();
}

// The view-driven banks' screen and defaults rules through the dispatcher,
// Banrisul's clearing-house click, and the PAG-FOR and HSBC page field rules,
// each as a table: bank, modality, row state and row → what the screen
// shows, the columns written and the steps run.
#include "payment_methods/codigos/RegrasModalidade.h"
#include "payment_methods/editor/RegrasPaginasPagForHsbc.h"
#include "payment_methods/editor/TelaBancosVisao.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The literals are read as UTF-8, so accented captions such as "Exercício (MMAAAA)" compare equal
// to the titles the rules give.
QString S(const char* s) { return QString::fromUtf8(s); }

// The supplier's PIX key and kind, as the register holds them.
class Fornecedor : public ConsultasTela {
public:
    // No local company is ever found here, so an expected value in the tables must not depend on
    // one.
    std::optional<EmpresaLocal> Empresa(const Variant&) override { return std::nullopt; }
    Variant ValorFornecedor(const QString& coluna, const Variant& codigo) override
    {
        // Only supplier 7 is known. The code is compared as text, so a number 7 in the title
        // matches; any other code, or none, gets a null value.
        if (VarToStr(codigo) != S("7"))
            return Null();
        // Every column but CHAVE_PIX answers "02", which the tables use as the kind of key. A rule
        // that asks for a third column would get "02" as well, so extend this before testing such
        // a rule.
        return coluna == S("CHAVE_PIX") ? Variant(S("PIX@FORNECEDOR.COM")) : Variant(S("02"));
    }
};

// Short names for the table: a new row also takes the defaults for its modality, while a row being
// edited mostly keeps what it holds, so many cases come in pairs that differ only in this.
const auto Novo = EstadoLinhaModalidade::Inserindo;
const auto Edita = EstadoLinhaModalidade::Editando;

// The value a column ends with, when the state writes it.
std::optional<Variant> Gravado(const EstadoTela& s, const QString& coluna)
{
    // An empty optional means the column was not written at all; a held null means it was written
    // to clear it. The tables tell these two apart, so they must not be merged.
    std::optional<Variant> v;
    // The loop goes on after a match because a column may be written more than once, first by the
    // screen rule and then by a default, say. The last write is the one that counts.
    for (const auto& [c, valor] : s.Gravacoes)
        if (c == coluna)
            v = valor;
    return v;
}

// Turns both special outcomes into marker texts, so one plain string per column is enough in a
// table. A column written with an empty text gives "", which differs from both markers.
QString Texto(const std::optional<Variant>& v) { return v ? (VarIsNull(*v) ? S("<null>") : VarToStr(*v)) : S("<nada>"); }

// One row of the table. Rows use designated initialisers, which must follow the order of
// declaration, so moving a field here breaks the rows that name it. An expectation left out is not
// checked, with one exception: leaving out pagina demands that the page control be hidden and no
// page be active.
struct Caso {
    const char* nome;
    int banco;
    const char* modalidade;
    EstadoLinhaModalidade estado;
    // Columns of the row before the rule runs. The bank and modality columns need not be given,
    // since the test fills them from the fields above.
    std::map<QString, Variant> linha = {};
    // The modality remembered from before the change. It decides what is reset: from 30 to 01 the
    // barcode is restarted, while from 03 to 01 it is kept.
    QString vModalidade = {};
    // Chosen item of a radio group, by control name. Banrisul 11 with item 1 switches to layout L,
    // and with no entry to layout B.
    std::map<QString, int> itens = {};
    // Fields of the title being paid, apart from the row: the supplier code 7 here is what leads
    // to the PIX key of the supplier above.
    std::map<QString, Variant> titulo = {};
    // The page shown and active; nullptr: the bank's page control stays hidden.
    const char* pagina = nullptr;
    // Columns and their final value ("<null>" cleared, "<nada>" not written).
    std::vector<std::pair<const char*, const char*>> colunas = {};
    // Each control named must be in the result with its enabled state set; a control the rule
    // leaves alone fails the case.
    std::vector<std::pair<const char*, bool>> habilitados = {};
    // Steps that must be present, in whatever order; use ultimoPasso when the position matters.
    std::vector<const char*> passos = {};
    std::vector<const char*> semPassos = {};
    const char* ultimoPasso = nullptr;
    // The modality the state must hand back to be remembered. Leaving it empty skips the check; it
    // does not assert that nothing is remembered.
    std::optional<QString> lembrada = std::nullopt;
    // For what the columns above can't express, such as captions, lengths and visibility.
    std::function<void(const EstadoTela&)> confere = {};
};

// The control that holds a bank's pages, whose visibility is checked in every case. The last
// branch serves Sicoob (756) and would also take any bank not listed, so a new bank needs its own
// line.
const char* PaginasDe(int banco)
{
    switch (banco) {
    case 41: return "pgcBanrisul";
    case 422: return "pgcSafra";
    case 637: return "pgcSofisa";
    default: return "PgCSicoob";
    }
}

const std::vector<Caso>& Casos()
{
    // Built once, on the first call, and then shared by reference. Neighbouring rows are meant to
    // be read together. Banrisul 10 on a saved row writes no CODIGO_COMPENSACAO and leaves the
    // clearing-house group enabled; on a new row it writes 018 and locks the group. Likewise a new
    // Banrisul 41 keeps FINALIDADE_DOC 10 and FINALIDADE_TED 7 because they are filled, yet clears
    // a supplier bank of 0, which counts as no bank.
    static const std::vector<Caso> casos = {
        {.nome = "Banrisul 10 gravado: câmara livre, nenhum código",
         .banco = 41, .modalidade = "10", .estado = Edita, .pagina = "tabBanrisulContaCorrente",
         .colunas = {{"CODIGO_COMPENSACAO", "<nada>"}},
         .habilitados = {{"rgpBanrisulCamaraCompensacao", true}}},
        {.nome = "Banrisul 10 novo: TED 018 e câmara travada pelos padrões",
         .banco = 41, .modalidade = "10", .estado = Novo, .pagina = "tabBanrisulContaCorrente",
         .colunas = {{"CODIGO_COMPENSACAO", "018"}, {"FINALIDADE_DOC", "20"}, {"FINALIDADE_TED", "5"},
                     {"INDICATIVO_FORMA_PAGAMENTO", "01"}},
         .habilitados = {{"rgpBanrisulCamaraCompensacao", false}}, .lembrada = S("10")},
        {.nome = "Banrisul 05 novo: sem passo de padrões, a tela dá TED 018 (o DOC não é mais compensado)",
         .banco = 41, .modalidade = "05", .estado = Novo, .pagina = "tabBanrisulContaCorrente",
         .colunas = {{"CODIGO_COMPENSACAO", "018"}, {"FINALIDADE_DOC", "<nada>"}, {"TIPO_CONTRIBUINTE", "2"}},
         .habilitados = {{"rgpBanrisulCamaraCompensacao", false}}},
        {.nome = "Banrisul de 30 para 01 reinicia o código de barras",
         .banco = 41, .modalidade = "01", .estado = Novo, .vModalidade = S("30"), .pagina = "tabBanrisulContaCorrente",
         .colunas = {{"ID_TIPO_CODBAR", "<null>"}, {"CODIGO_COMPENSACAO", "<null>"}},
         .passos = {"ReiniciaCodBar", "LimpaCapturaCodBar", "FechaGridBoleto"}, .lembrada = S("01")},
        {.nome = "Banrisul de 03 para 01 guarda o código de barras",
         .banco = 41, .modalidade = "01", .estado = Novo, .vModalidade = S("03"), .pagina = "tabBanrisulContaCorrente",
         .colunas = {{"ID_TIPO_CODBAR", "<nada>"}}, .semPassos = {"ReiniciaCodBar"}},
        {.nome = "Banrisul: padrões só preenchem o que está vazio",
         .banco = 41, .modalidade = "41", .estado = Novo,
         .linha = {{S("FINALIDADE_DOC"), S("10")}, {S("FINALIDADE_TED"), S("7")}, {S("CODIGO_BANCO_FORNECEDOR"), 0}},
         .pagina = "tabBanrisulContaCorrente",
         .colunas = {{"FINALIDADE_DOC", "<nada>"}, {"FINALIDADE_TED", "<nada>"}, {"CODIGO_COMPENSACAO", "018"},
                     {"CODIGO_BANCO_FORNECEDOR", "<null>"}}},
        {.nome = "Banrisul PIX novo: chave do fornecedor, 009, conta limpa",
         .banco = 41, .modalidade = "45", .estado = Novo,
         .linha = {{S("CODIGO_BANCO_FORNECEDOR"), 341}, {S("CONTA_CORRENTE_FORNECEDOR"), S("123")}},
         .titulo = {{S("CODIGO_FORNECEDOR"), 7}}, .pagina = "tabBanrisulContaCorrente",
         .colunas = {{"CODIGO_COMPENSACAO", "009"}, {"CONTA_CORRENTE_FORNECEDOR", "<null>"},
                     {"CHAVE_PIX", "PIX@FORNECEDOR.COM"}, {"TIPO_CHAVE", "02"}, {"PIX_QRCODE", "<null>"}},
         .habilitados = {{"pnlBanrisulPix", true}, {"ckb_Banrisul_tipo_chave_pix", true}},
         .passos = {"ckb_Banrisul_tipo_chave_pixClick"}},
        {.nome = "Banrisul crédito com banco: regra do nome por último",
         .banco = 41, .modalidade = "01", .estado = Edita, .linha = {{S("CODIGO_BANCO_FORNECEDOR"), 341}},
         .pagina = "tabBanrisulContaCorrente", .habilitados = {{"edtBanrisulBancoFornecedor", true},
                                                             {"pnlBanrisulPix", false}},
         .passos = {"ckb_Banrisul_tipo_chave_pixClick"}, .ultimoPasso = "edtBanrisulBancoFornecedorExit"},
        {.nome = "Banrisul com favorecido não destrava a conta",
         .banco = 41, .modalidade = "01", .estado = Edita, .titulo = {{S("CODIGO_FAVORECIDO"), 9}},
         .pagina = "tabBanrisulContaCorrente",
         .confere = [](const EstadoTela& s) { EXPECT_FALSE(s.Controles.count(S("edtBanrisulBancoFornecedor"))); }},
        {.nome = "Banrisul 11 pela linha digitável",
         .banco = 41, .modalidade = "11", .estado = Edita, .itens = {{S("RdGTipoLayoutTributosBanrisul"), 1}},
         .pagina = "tabBanrisulContasTributosComCodigoBarras", .passos = {"AlternaLayoutContasTributos:L"}},
        {.nome = "Banrisul 11 pelo código de barras",
         .banco = 41, .modalidade = "11", .estado = Edita, .pagina = "tabBanrisulContasTributosComCodigoBarras",
         .passos = {"AlternaLayoutContasTributos:B"}},
        {.nome = "Banrisul 17 novo: MMAAAA, INSS limpo, referência escondida",
         .banco = 41, .modalidade = "17", .estado = Novo, .linha = {{S("CODIGO_PARAMETRO_PAG_INSS"), 2100}},
         .pagina = "tabBanrisulTributo",
         .colunas = {{"CODIGO_PARAMETRO_PAG_INSS", "<null>"}, {"FINALIDADE_DOC", "3"}, {"ID_TIPO_CODBAR", "<null>"}},
         .confere =
             [](const EstadoTela& s) {
                 // Caption and length go together: MMAAAA has six characters, so the edit must
                 // take six. Modality 16 uses the same edit with DDMMAAAA and eight, so the rule
                 // has to set the length for each modality.
                 EXPECT_EQ(*s.Controles.at(S("lblExercicioBanrisul")).Titulo, S("Exercício (MMAAAA)"));
                 EXPECT_EQ(*s.Controles.at(S("edtExercicioBanrisul")).Tamanho, 6);
                 EXPECT_FALSE(*s.Controles.at(S("pnlBanrisulTributoReferencia")).Visivel);
                 EXPECT_FALSE(*s.Controles.at(S("PnlBanrisulFavorecido")).Visivel);
             }},
        {.nome = "Banrisul 16 novo: DDMMAAAA, INSS guardado",
         .banco = 41, .modalidade = "16", .estado = Novo, .linha = {{S("CODIGO_PARAMETRO_PAG_INSS"), 2100}},
         .pagina = "tabBanrisulTributo", .colunas = {{"CODIGO_PARAMETRO_PAG_INSS", "<nada>"}},
         .confere =
             [](const EstadoTela& s) {
                 // Eight characters for DDMMAAAA, against six for modality 17; a length left over
                 // from 17 would cut the date short.
                 EXPECT_EQ(*s.Controles.at(S("edtExercicioBanrisul")).Tamanho, 8);
                 EXPECT_TRUE(*s.Controles.at(S("pnlBanrisulTributoCodPagamento")).Visivel);
             }},
        {.nome = "Banrisul código de um caractere da visão não casa com nada",
         .banco = 41, .modalidade = "1", .estado = Edita, .colunas = {{"CODIGO_COMPENSACAO", "<nada>"}},
         .semPassos = {"ckb_Banrisul_tipo_chave_pixClick"}},
        {.nome = "Safra C da visão não casa com CC nem DOC",
         .banco = 422, .modalidade = "C", .estado = Edita, .colunas = {{"CODIGO_COMPENSACAO", "<nada>"}}},
        {.nome = "Safra CHQ esconde a câmara e guarda o código",
         .banco = 422, .modalidade = "CHQ", .estado = Edita, .linha = {{S("CODIGO_COMPENSACAO"), S("02")}},
         .pagina = "tabSafraContaCorrente",
         .colunas = {{"CODIGO_COMPENSACAO", "<nada>"}, {"TIPO_DOCUMENTO", "OUT"}, {"INDICATIVO_FORMA_PAGAMENTO", "01"}},
         .confere =
             [](const EstadoTela& s) {
                 // Hiding the group must not clear its column: the row starts with 02 and the case
                 // expects no write to CODIGO_COMPENSACAO.
                 EXPECT_FALSE(*s.Controles.at(S("pnlSafraCamaraCompensacao")).Visivel);
                 // The same tab serves CHQ and DOC under different captions, so each modality has
                 // to set its own; otherwise the caption of the previous one would stay.
                 EXPECT_EQ(*s.Controles.at(S("tabSafraContaCorrente")).Titulo, S("Cheque Administrativo"));
             }},
        {.nome = "Safra DOC marca DOC 01 e trava a câmara, sem passo de PIX",
         .banco = 422, .modalidade = "DOC", .estado = Edita, .linha = {{S("CHAVE_PIX"), S("X")}},
         .pagina = "tabSafraContaCorrente",
         .colunas = {{"CODIGO_COMPENSACAO", "01"}, {"CHAVE_PIX", "<nada>"}, {"TIPO_CHAVE", "<nada>"}},
         .habilitados = {{"rgpSafraCamaraCompensacao", false}}, .semPassos = {"ckb_Banrisul_tipo_chave_pixClick"},
         .confere =
             [](const EstadoTela& s) {
                 EXPECT_EQ(*s.Controles.at(S("tabSafraContaCorrente")).Titulo, S("DOC / TED / Crédito em Conta"));
                 // Goes through every control in the state, since Safra and Banrisul have similar
                 // panels and a rule for one bank must not reach the other's.
                 for (const auto& [nome, p] : s.Controles)
                     EXPECT_FALSE(nome.contains(u"Banrisul")) << nome.toStdString();
             }},
        {.nome = "Safra COB novo: título com documento e ocorrência só se vazios",
         .banco = 422, .modalidade = "COB", .estado = Novo, .linha = {{S("CODIGO_BANCO_FORNECEDOR"), 237}},
         .pagina = "tabSafraTitulo",
         .colunas = {{"TIPO_DOCUMENTO", "OUT"}, {"ID_TIPO_CODBAR", "<null>"}, {"CODIGO_COMPENSACAO", "<null>"}},
         .passos = {"MontaGridCamposBoleto", "edtSafraBancoFornecedorTTExit", "LimpaRotulosCodBar"},
         .lembrada = S("COB")},
        {.nome = "Sofisa 03 gravado: TED 018 pela tela, nunca o DOC",
         .banco = 637, .modalidade = "03", .estado = Edita, .linha = {{S("FINALIDADE_DOC"), S("10")}, {S("CODIGO_COMPENSACAO"), S("700")}},
         .pagina = "tabSofisaContaCorrente", .colunas = {{"CODIGO_COMPENSACAO", "018"}, {"FINALIDADE_DOC", "<nada>"}},
         .habilitados = {{"rgpSofisaCamaraCompensacao", false}}},
        {.nome = "Sofisa 41 novo: TED 018 e padrões fixos",
         .banco = 637, .modalidade = "41", .estado = Novo, .linha = {{S("FINALIDADE_DOC"), S("10")}},
         .pagina = "tabSofisaContaCorrente", .colunas = {{"CODIGO_COMPENSACAO", "018"}, {"FINALIDADE_DOC", "20"}}},
        {.nome = "Sofisa 01 gravado limpa a câmara",
         .banco = 637, .modalidade = "01", .estado = Edita, .linha = {{S("CODIGO_COMPENSACAO"), S("700")}},
         .pagina = "tabSofisaContaCorrente", .colunas = {{"CODIGO_COMPENSACAO", "<null>"}},
         .habilitados = {{"rgpSofisaCamaraCompensacao", true}}},
        {.nome = "Sofisa 47: QR-code, chave desligada, finalidade 01, sem lembrar",
         .banco = 637, .modalidade = "47", .estado = Novo, .linha = {{S("CHAVE_PIX"), S("a@b.com")}},
         .pagina = "tabSofisaPIX", .colunas = {{"FINALIDADE_DOC", "01"}, {"CHAVE_PIX", "<null>"}},
         .habilitados = {{"memoQRCodeSofisa", true}, {"edt_Sofisa_chave_pix", false}}},
        {.nome = "Sicoob 03 gravado como DOC: TED 018, nunca o DOC", .banco = 756, .modalidade = "03", .estado = Edita,
         .linha = {{S("CODIGO_COMPENSACAO"), S("700")}},
         .pagina = "TbSCreditoCCSicoob", .colunas = {{"CODIGO_COMPENSACAO", "018"}},
         .habilitados = {{"RdGCamaraCompensacaoSicoob", false}}},
        {.nome = "Banrisul 03 gravado como DOC: TED 018", .banco = 41, .modalidade = "03", .estado = Edita,
         .linha = {{S("CODIGO_COMPENSACAO"), S("700")}}, .pagina = "tabBanrisulContaCorrente",
         .colunas = {{"CODIGO_COMPENSACAO", "018"}}, .habilitados = {{"rgpBanrisulCamaraCompensacao", false}}},
        {.nome = "Sicoob 43 gravado: TED 018", .banco = 756, .modalidade = "43", .estado = Edita,
         .pagina = "TbSCreditoCCSicoob", .colunas = {{"CODIGO_COMPENSACAO", "018"}},
         .habilitados = {{"RdGCamaraCompensacaoSicoob", false}}},
        {.nome = "Sicoob novo: o tipo de pessoa já dado ao favorecido fica",
         .banco = 756, .modalidade = "01", .estado = Novo,
         .linha = {{S("TIPO_PESSOA_FAVORECIDO"), S("J")}, {S("CNPJ_CPF_FAVORECIDO"), S("11444777000161")}},
         .pagina = "TbSCreditoCCSicoob", .colunas = {{"TIPO_PESSOA_FAVORECIDO", "<nada>"}, {"TIPO_CONTRIBUINTE", "<null>"}}},
        {.nome = "Sicoob 44 não é da lista do Sicoob", .banco = 756, .modalidade = "44", .estado = Edita,
         .colunas = {{"CODIGO_COMPENSACAO", "<nada>"}}},
        {.nome = "Sicoob 18 esconde o CNPJ/CPF do favorecido", .banco = 756, .modalidade = "18", .estado = Edita,
         .pagina = "TbSTributoSicoob",
         .confere =
             [](const EstadoTela& s) { EXPECT_FALSE(*s.Controles.at(S("PnlFavorecidoCPF_CNPJSicoob")).Visivel); }},
    };
    return casos;
}

TEST(TelaBancosVisao, TabelaDeEstados)
{
    Fornecedor consultas;
    for (const Caso& c : Casos()) {
        // A new input for each case, so no item, column or remembered modality passes from one row
        // of the table to the next.
        EntradaTela e;
        e.Banco = c.banco;
        e.Modalidade = S(c.modalidade);
        e.Estado = c.estado;
        e.Linha = c.linha;
        // Set after the row is copied, so the row's own bank and modality agree with the ones
        // given to the dispatcher, even if a case had filled them.
        e.Linha[S("CODIGO_BANCO_MODALIDADE")] = c.banco;
        e.Linha[S("MODALIDADE_PAGAMENTO")] = e.Modalidade;
        e.VModalidade = c.vModalidade;
        e.Itens = c.itens;
        e.Titulo = c.titulo;
        // The rule only describes changes, in controls, column writes and steps, so the whole case
        // is checked on this value without a form.
        const EstadoTela s = AjustaTelaModalidade(e, consultas);
        const QString pc = S(PaginasDe(c.banco));
        // A missing page control ends the whole test here, with the remaining cases not run,
        // because the next line reads it with at().
        ASSERT_TRUE(s.Controles.count(pc)) << c.nome;
        EXPECT_EQ(*s.Controles.at(pc).Visivel, c.pagina != nullptr) << c.nome;
        // Gathers every page made active, so the comparison below fails on a second active page as
        // well as on a wrong or missing one. With no page expected the list must be empty.
        std::vector<QString> ativas;
        for (const auto& [nome, p] : s.Controles)
            if (p.Ativo && *p.Ativo)
                ativas.push_back(nome);
        EXPECT_EQ(ativas, c.pagina ? std::vector<QString>{S(c.pagina)} : std::vector<QString>{}) << c.nome;
        for (const auto& [coluna, valor] : c.colunas)
            EXPECT_EQ(Texto(Gravado(s, S(coluna))).toStdString(), valor) << c.nome << ": " << coluna;
        for (const auto& [nome, h] : c.habilitados) {
            auto it = s.Controles.find(S(nome));
            // Asserted rather than expected, because the next line reads both the iterator and the
            // optional.
            ASSERT_TRUE(it != s.Controles.end() && it->second.Habilitado) << c.nome << ": " << nome;
            EXPECT_EQ(*it->second.Habilitado, h) << c.nome << ": " << nome;
        }
        // Compares the whole text of a step, with its argument: "AlternaLayoutContasTributos:L" is
        // not met by the step ending in ":B".
        auto tem = [&](const char* p) { return std::count(s.Passos.begin(), s.Passos.end(), S(p)) > 0; };
        for (const char* p : c.passos)
            EXPECT_TRUE(tem(p)) << c.nome << ": " << p;
        for (const char* p : c.semPassos)
            EXPECT_FALSE(tem(p)) << c.nome << ": " << p;
        // Order matters for this one: with a supplier bank filled in, the bank's exit rule has to
        // come after the other steps, so finding it somewhere in the list is not enough.
        if (c.ultimoPasso) {
            ASSERT_FALSE(s.Passos.empty()) << c.nome;
            EXPECT_EQ(s.Passos.back(), S(c.ultimoPasso)) << c.nome;
        }
        if (c.lembrada) {
            // The marker stands in when nothing is remembered, so the failure message shows that
            // instead of reading an empty optional.
            EXPECT_EQ(s.VModalidade.value_or(S("<nada>")), *c.lembrada) << c.nome;
        }
        if (c.confere) {
            // The check functions don't know which case they belong to; the trace adds its name to
            // their failures.
            SCOPED_TRACE(c.nome);
            c.confere(s);
        }
    }
}

TEST(TelaBancosVisao, CliqueDaCamaraDoBanrisul)
{
    // A click on the clearing-house group, given the modality, the chosen item and whether the
    // group is enabled.
    struct Clique {
        const char* nome;
        const char* modalidade;
        // In the rows below, item 2 is PIX and item 0 is DOC.
        int item;
        bool habilitada;
        // pixLigado is compared only when the PIX panel is in the result, so its value has no
        // effect in the row with the locked group.
        bool pixLigado, limpaChave, recusa;
    };
    // Item 2 under modality 01 is refused and the key cleared, though the PIX panel is still
    // enabled; under 45, the PIX transfer, the same item is accepted and the key kept. Item 0
    // under 01 is accepted, but disables the panel and clears the key.
    const Clique casos[] = {
        {"PIX fora da transferência PIX: recusa", "01", 2, true, true, true, true},
        {"PIX na transferência PIX", "45", 2, true, true, false, false},
        {"DOC em crédito: PIX desligado e chave limpa", "01", 0, true, false, true, false},
        {"câmara travada não mexe no PIX", "03", 1, false, false, true, false},
    };
    for (const Clique& c : casos) {
        EntradaTela e;
        e.Banco = 41;
        e.Modalidade = S(c.modalidade);
        e.Estado = Edita;
        // Item and enabled state are both looked up by the name of the group, so the two keys must
        // stay the same.
        e.Itens[S("rgpBanrisulCamaraCompensacao")] = c.item;
        e.Habilitados[S("rgpBanrisulCamaraCompensacao")] = c.habilitada;
        const CliqueCamara r = rgpBanrisulCamaraCompensacaoClick(e);
        EXPECT_EQ(r.Recusa, c.recusa) << c.nome;
        const auto pix = r.Estado.Controles.find(S("pnlBanrisulPix"));
        // A locked group must leave the panel out of the result altogether, which is different
        // from disabling it: the panel then keeps the state it had.
        EXPECT_EQ(pix != r.Estado.Controles.end(), c.habilitada) << c.nome;
        if (pix != r.Estado.Controles.end()) {
            EXPECT_EQ(*pix->second.Habilitado, c.pixLigado) << c.nome;
        }
        // Asks whether the key was written at all. A write of null counts, as that is how a column
        // is cleared.
        EXPECT_EQ(Gravado(r.Estado, S("CHAVE_PIX")).has_value(), c.limpaChave) << c.nome;
    }
}

// The PAG-FOR DOC and DDA pages and the HSBC credit page on leaving a field.
TEST(PaginasPagForHsbc, RegrasDosCampos)
{
    // One field rule with the row it starts from, the one column it may change and the control it
    // sends the focus to.
    struct Regra {
        const char* nome;
        // A function object, so that rules taking an extra visibility flag can be wrapped in a
        // lambda and share the table with those that take only the input.
        std::function<RegraCampo(const EntradaTela&)> regra;
        std::map<QString, Variant> linha;
        const char* coluna;
        const char* valor;  // "<nada>": not written
        // Empty when the rule names no control, and checked in every row, so a rule that starts
        // moving the focus is noticed.
        const char* foco;
    };
    auto hora = [](const EntradaTela& e) { return KelvorDBDateTimeEdit4Exit(e); };
    auto finalidade = [](const EntradaTela& e) { return KelvorRadioGroup3Exit(e); };
    // The rows mark where a value is kept or replaced. For the time rule, D stays, while an empty
    // or other letter such as X becomes C, and all three move the focus. For the account type,
    // "1", "2" and empty become "01", but "12" stays and the focus is not moved. The flag of the
    // DDA rule tells whether the document field is visible: hidden, it is not filled even when
    // empty.
    const std::vector<Regra> casos = {
        {"hora com D mantém D", hora, {{S("CAMPO_LIVRE"), S("D")}}, "CAMPO_LIVRE", "<nada>", "KelvorRadioGroup2"},
        {"hora sem tipo dá C", hora, {}, "CAMPO_LIVRE", "C", "KelvorRadioGroup2"},
        {"hora com outra letra dá C", hora, {{S("CAMPO_LIVRE"), S("X")}}, "CAMPO_LIVRE", "C", "KelvorRadioGroup2"},
        {"conta 1 de outro banco vira 01", finalidade, {{S("TIPO_CONTA"), S("1")}}, "TIPO_CONTA", "01",
         "KelvorDBRadioGroup1"},
        {"conta 2 vira 01", finalidade, {{S("TIPO_CONTA"), S("2")}}, "TIPO_CONTA", "01", "KelvorDBRadioGroup1"},
        {"conta vazia vira 01", finalidade, {}, "TIPO_CONTA", "01", "KelvorDBRadioGroup1"},
        {"conta 12 fica", finalidade, {{S("TIPO_CONTA"), S("12")}}, "TIPO_CONTA", "<nada>", ""},
        {"tipo DOC/TED sem finalidade: 1 e a lista curta", [](const EntradaTela& e) { return KelvorRadioGroup2Exit(e, true); },
         {}, "FINALIDADE_DOC", "1", "KelvorRadioGroup4"},
        {"tipo DOC/TED com finalidade 12 fica", [](const EntradaTela& e) { return KelvorRadioGroup2Exit(e, false); },
         {{S("FINALIDADE_DOC"), S("12")}}, "FINALIDADE_DOC", "<nada>", ""},
        {"DDA: documento 01 quando vazio", [](const EntradaTela& e) { return cxDBRadioGroup10Exit(e, true); }, {},
         "TIPO_DOCUMENTO", "01", "cxDBRadioGroup18"},
        {"DDA: documento escondido não muda", [](const EntradaTela& e) { return cxDBRadioGroup10Exit(e, false); }, {},
         "TIPO_DOCUMENTO", "<nada>", ""},
        {"HSBC conta: finalidade 20", [](const EntradaTela& e) { return KelvorDBRadioGroup6Exit(e); }, {},
         "FINALIDADE_DOC", "20", ""},
        {"HSBC documento: finalidade guardada", [](const EntradaTela& e) { return DBEdit5Exit(e); },
         {{S("FINALIDADE_DOC"), S("10")}}, "FINALIDADE_DOC", "<nada>", ""},
        {"nome do favorecido: pessoa física", [](const EntradaTela& e) { return NomeFavorecidoExit(e); },
         {{S("RAZAO_SOCIAL_FAVORECIDO"), S("JOSE")}}, "TIPO_PESSOA_FAVORECIDO", "F", ""},
        {"nome vazio não muda", [](const EntradaTela& e) { return NomeFavorecidoExit(e); }, {},
         "TIPO_PESSOA_FAVORECIDO", "<nada>", ""},
    };
    for (const Regra& c : casos) {
        EntradaTela e;
        // No bank is set, because these rules are called directly and not through the dispatcher.
        e.Estado = Edita;
        e.Linha = c.linha;
        const RegraCampo r = c.regra(e);
        EXPECT_EQ(Texto(Gravado(r.Estado, S(c.coluna))).toStdString(), c.valor) << c.nome;
        EXPECT_EQ(r.Foco.toStdString(), c.foco) << c.nome;
    }

    // The type's click: "D" (same holder) offers only the short purpose list.
    for (const auto& [tipo, curta] : {std::pair{"D", true}, {"C", false}, {"", false}}) {
        const EstadoTela s = KelvorRadioGroup2Click(S(tipo));
        // Exactly one of the two purpose lists may show. An empty type is treated like C and gets
        // the long one.
        EXPECT_EQ(*s.Controles.at(S("KelvorRadioGroup4")).Visivel, curta) << tipo;
        EXPECT_EQ(*s.Controles.at(S("KelvorRadioGroup3")).Visivel, !curta) << tipo;
    }
    // The DDA bank: its name, and the detail panel only for another bank than Bradesco.
    for (const auto& [banco, painel] : {std::pair{Variant(237), false}, {Variant(341), true}, {Null(), false}}) {
        EntradaTela e;
        // A null bank is tested along with 237: with no bank chosen the detail panel stays hidden
        // too, and only 341 shows it.
        e.Linha[S("CODIGO_BANCO_FORNECEDOR")] = banco;
        const EstadoTela s = DBEdit115Exit(e, S("BANCO"));
        EXPECT_EQ(*s.Controles.at(S("Panel14")).Visivel, painel) << VarToStr(banco).toStdString();
        // The name goes to BANCO_CREDITO in all three cases, whether or not the panel is shown.
        EXPECT_EQ(Texto(Gravado(s, S("BANCO_CREDITO"))), S("BANCO"));
    }
}

// HSBC: every credit modality, also DOC, savings, salary cheque and federal
// taxes, shows the credit page and hides the title page.
TEST(PaginasPagForHsbc, ModalidadesDeCreditoNaPaginaDeCredito)
{
    const TabelaModalidades* hsbc = TabelaModalidadesDe(BancoModalidade::Hsbc);
    // The table is read through this pointer below, so the test must stop if HSBC has none.
    ASSERT_TRUE(hsbc);
    for (int pos = 2; pos <= 5; ++pos) {
        // Items are taken by position, from 2 to 5, so inserting or moving an entry in the HSBC
        // list changes which modalities this test covers.
        const ItemModalidade& item = hsbc->Itens[size_t(pos)];
        ContextoModalidade contexto;
        // The same item goes by two routes: here by its text, as picked from the list, and below
        // by its code, as the screen rule gets it. Both must lead to TabSheet1, or the page would
        // change between choosing a modality and showing the row again.
        const ResultadoModalidade r = AplicaModalidade(BancoModalidade::Hsbc, {}, contexto, item.Texto);
        EXPECT_EQ(r.PaginaAtiva, S("TabSheet1")) << pos;
        EntradaTela e;
        e.Banco = 399;
        e.Modalidade = item.Codigo;
        e.Estado = Edita;
        const EstadoTela s = RegraHSBC(e);
        EXPECT_TRUE(*s.Controles.at(S("TabSheet1")).Ativo) << pos;
        // Making the credit page active is not enough; the title page must also be hidden, so that
        // it can't be opened for a credit.
        EXPECT_FALSE(*s.Controles.at(S("TabSheet2")).Visivel) << pos;
    }
}

}  // namespace

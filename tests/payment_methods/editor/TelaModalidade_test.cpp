// The editor's screen rules as a table: bank, layout, modality, row state and
// row → what the screen shows, the columns written and the steps run.
#include "payment_methods/editor/TelaModalidade.h"
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Finds a company for code 1 and for no other. Fornecedor() carries CODIGO_EMPRESA_LOCAL 1, so
// title data built from it leads to "EMPRESA LOCAL", and titles without that code find nothing.
class SemEmpresa : public ConsultasTela {
public:
    std::optional<EmpresaLocal> Empresa(const Variant& codigo) override
    {
        ++chamadas;
        // Compares the text form, so the integer 1 stored by Fornecedor() matches as well as the
        // string "1".
        if (VarToStr(codigo) == S("1"))
            return EmpresaLocal{S("11222333000181"), S("EMPRESA LOCAL"), S("J")};
        return std::nullopt;
    }
    int chamadas = 0;
};

// Selects the function a row exercises. A new value needs its own branch in the test's switch;
// otherwise the state under test stays empty and rows that expect little could pass without
// running anything.
enum class Regra { Mostra, Ajusta, Exibicao, LimpaPix };

// Filled by position, so the order of fields matters and several neighbours share a type: linha
// and titulo could be swapped without a compile error. The unnamed namespace keeps this struct
// apart from the one of the same name in the CNAB 240 table, which has other fields.
struct Caso {
    const char* nome;
    Regra regra;
    int banco;
    const char* leiaute;
    const char* modalidade;
    EstadoLinhaModalidade estado;
    std::map<QString, Variant> linha = {};
    // Title data given to the rule as input, from which a new row's payee defaults are taken.
    // Expected captions have no field of their own and are checked in confere.
    std::map<QString, Variant> titulo = {};
    // Panel visibility before the rule runs. It steers the defaults: with both Banco do Brasil
    // name panels hidden, a new row ends with name and document cleared although the title has a
    // supplier.
    std::map<QString, bool> visiveis = {};
    // Control name → expected visible; then the pages expected active.
    std::vector<std::pair<const char*, bool>> visivel = {};
    std::vector<const char*> ativos = {};
    // Columns written (null = cleared) and columns that must not be written.
    std::vector<std::pair<const char*, Variant>> gravadas = {};
    // A column listed here may not be written at all, not even cleared.
    std::vector<const char*> naoGravadas = {};
    std::vector<const char*> passos = {};
    // Extra checks on the state.
    std::function<void(const EstadoTela&)> confere = {};
};

// The table leans on this distinction. TED CIP 07 on a Novo row writes CAMPO_LIVRE "C", while the
// same modality on an Edita row must leave that column alone.
const EstadoLinhaModalidade Novo = EstadoLinhaModalidade::Inserindo;
const EstadoLinhaModalidade Edita = EstadoLinhaModalidade::Editando;
const EstadoLinhaModalidade Consulta = EstadoLinhaModalidade::Navegando;

// A title with supplier data but no payee. Company code 1 is the one the stub knows, which lets
// the Itaú row expect the payer's name and document.
std::map<QString, Variant> Fornecedor()
{
    return {{S("RAZAO_SOCIAL_FORNECEDOR"), S("FORNECEDOR SA")},
            {S("TIPO_PESSOA_FORNECEDOR"), S("J")},
            {S("CGC_FORNECEDOR"), S("11444777000161")},
            {S("CODIGO_EMPRESA_LOCAL"), 1}};
}

// Adds a payee on top of the supplier and keeps the supplier's own values, so the result shows
// which source won: the new row must end with "FAVORECIDO", not "FORNECEDOR SA".
std::map<QString, Variant> ComFavorecido()
{
    auto t = Fornecedor();
    t[S("CODIGO_FAVORECIDO")] = 9;
    t[S("CGC_FAVORECIDO")] = S("52998224725");
    t[S("RAZAO_FAVORECIDO")] = S("FAVORECIDO");
    // The bank is a number but the branch and account are text, because a branch such as "0123"
    // would lose its leading zero as a number. The row for a new part expects 341 and "45678" in
    // the supplier's bank and account columns.
    t[S("CODIGO_BANCO_FAVORECIDO_CCE")] = 341;
    t[S("AGENCIA_FAVORECIDO_CCE")] = S("0123");
    t[S("CONTA_FAVORECIDO_CCE")] = S("45678");
    t[S("DIGITO_AGENCIA_CCE")] = S("1");
    t[S("DIGITO_CONTA_FAVORECIDO_CCE")] = S("9");
    return t;
}

// The value a column ends with, when the state writes it.
std::optional<Variant> Gravado(const EstadoTela& s, const char* coluna)
{
    // Three outcomes are kept apart: no value when the column was not written, a null Variant when
    // it was cleared, and any other Variant when it was set.
    std::optional<Variant> v;
    // Runs through all the writes so that the last one wins. A rule may first fill a default and
    // then clear it, and only the cleared value is what the row ends with.
    for (const auto& [c, valor] : s.Gravacoes)
        if (c == S(coluna))
            v = valor;
    return v;
}

// Built on first call and shared afterwards. Rows are grouped by the function they run: choosing
// the bank tab, adjusting for a modality, setting sub-tabs on display, and clearing PIX columns.
const std::vector<Caso>& Casos()
{
    // Groups of rows cover the edges of one condition. For Bradesco PAG-FOR 30, payee bank 237
    // hides Panel14, 341 shows it, and a missing bank hides it, so an absent bank must not be
    // treated as another bank.
    static const std::vector<Caso> casos = {
        {"Bradesco CNAB 240 mostra a aba CNAB 240", Regra::Mostra, 237, "CNAB 240", "01", Edita, {}, {}, {},
         {{"TabBradescoCNAB240", true}, {"TabBradesco", false}, {"TabBrasil", false}}, {"TabBradescoCNAB240"}},
        {"Bradesco com outro leiaute mostra a aba PAG-FOR", Regra::Mostra, 237, "CNAB 500", "01", Edita, {}, {}, {},
         {{"TabBradesco", true}, {"TabBradescoCNAB240", false}}, {"TabBradesco"}},
        {"banco sem aba (275) não mostra aba de banco", Regra::Mostra, 275, "CNAB 240", "01", Edita, {}, {}, {},
         {{"TabReal", false}, {"TabBrasil", false}, {"TabBradesco", false}, {"tabSafra", false}}},
        {"linha fechada não mostra aba", Regra::Mostra, 1, "CNAB 240", "01", EstadoLinhaModalidade::Fechada, {}, {},
         {}, {{"TabBrasil", false}}},
        {"bancos das visões reabrem as consultas", Regra::Mostra, 422, "CNAB 400", "CC", Edita, {}, {}, {},
         {{"tabSafra", true}}, {"tabSafra"}, {}, {}, {"AbreConsultasModalidadeBanco"}},
        {"PAG-FOR 30 com favorecido no Bradesco esconde o DDA", Regra::Ajusta, 237, "CNAB 500", "30", Edita,
         {{S("CODIGO_BANCO_FORNECEDOR"), 237}}, {}, {}, {{"Panel14", false}}},
        {"PAG-FOR 30 com favorecido em outro banco mostra o DDA", Regra::Ajusta, 237, "CNAB 500", "30", Edita,
         {{S("CODIGO_BANCO_FORNECEDOR"), 341}}, {}, {}, {{"Panel14", true}}},
        {"PAG-FOR 30 sem banco do favorecido esconde o DDA", Regra::Ajusta, 237, "CNAB 500", "30", Edita, {}, {}, {},
         {{"Panel14", false}}},
        {"nova TED CIP começa com CAMPO_LIVRE C", Regra::Ajusta, 237, "CNAB 500", "07", Novo, {}, {}, {}, {}, {},
         {{"CAMPO_LIVRE", S("C")}}},
        {"TED CIP gravada não muda CAMPO_LIVRE", Regra::Ajusta, 237, "CNAB 500", "07", Edita, {}, {}, {}, {}, {}, {},
         {"CAMPO_LIVRE"}},
        {"novo crédito PAG-FOR começa com documento 05", Regra::Ajusta, 237, "CNAB 500", "01", Novo, {}, {}, {}, {},
         {}, {{"TIPO_DOCUMENTO", S("05")}}},
        {"exibição PAG-FOR 01: só conta corrente, tipo de documento visível", Regra::Exibicao, 237, "CNAB 500", "01",
         Edita, {}, {}, {},
         {{"TabSheet_cc", true}, {"TabSheet_doc", false}, {"TabSheet_terceiro", false}, {"TabSheet_ChequeOp", false},
          {"TabDDA", false}, {"pnlTipoDocumentoPagFor", true}, {"pnlHoraConsultaSaldoCC", false}},
         {"TabSheet_cc"}, {{"INSTRUCAO", Null()}}, {}, {},
         [](const EstadoTela& s) {
             // The caption matters because modalities 01 and 05 share this page and differ in its
             // title: the 05 row expects the same words followed by "Real Time".
             EXPECT_EQ(s.Controles.at(S("TabSheet_cc")).Titulo.value_or(QString()), S("Crédito em Conta Corrente"));
         }},
        {"exibição PAG-FOR 05 esconde o tipo de documento", Regra::Exibicao, 237, "CNAB 500", "05", Edita, {}, {}, {},
         {{"pnlTipoDocumentoPagFor", false}, {"pnlHoraConsultaSaldoCC", true}}, {"TabSheet_cc"}, {}, {}, {},
         [](const EstadoTela& s) {
             EXPECT_EQ(*s.Controles.at(S("TabSheet_cc")).Titulo, S("Crédito em Conta Corrente Real Time"));
         }},
        {"exibição PAG-FOR 31: terceiros ativo, DDA como estava, saída do banco", Regra::Exibicao, 237, "CNAB 500",
         "31", Edita, {{S("CODIGO_BANCO_FORNECEDOR"), 341}}, {}, {},
         {{"TabSheet_terceiro", true}, {"TabSheet_cc", false}, {"TabSheet_doc", false}, {"TabSheet_ChequeOp", false}},
         {"TabSheet_terceiro"}, {}, {}, {"edBancoExit"},
         [](const EstadoTela& s) { EXPECT_EQ(s.Controles.count(S("TabDDA")), 0u); }},
        {"exibição PAG-FOR de modalidade não listada não mexe nas sub-abas", Regra::Exibicao, 237, "CNAB 500", "99",
         Edita, {}, {}, {}, {}, {}, {}, {}, {},
         [](const EstadoTela& s) {
             // Needed because missing controls count as visible: without this check, a rule that
             // changed sub-tabs for an unlisted code would go unnoticed.
             EXPECT_TRUE(s.Controles.empty());
             EXPECT_TRUE(s.Gravacoes.empty());
         }},
        {"HSBC 34 mostra o INSS e trava agência e conta", Regra::Exibicao, 399, "CNAB 240", "34", Edita, {}, {}, {},
         {{"pnlInssHSBC", true}, {"TabSheet1", true}, {"TabSheet2", false}, {"PageControl3", true}}, {"TabSheet1"},
         {}, {}, {},
         [](const EstadoTela& s) {
             // Each locked field must be both read-only and coloured clMenu, so the lock is
             // visible to the user as well as enforced.
             for (const char* n : {"dbeAgenciaHSBC", "dbeDigAgenciaHSBC", "dbeContaHSBC", "dbeDigContaHSBC"}) {
                 EXPECT_TRUE(*s.Controles.at(S(n)).SomenteLeitura) << n;
                 EXPECT_EQ(*s.Controles.at(S(n)).Cor, QColor(clMenu)) << n;
             }
             EXPECT_TRUE(*s.Controles.at(S("rgFinalidadeDocHSBC")).SomenteLeitura);
             // The amount stays editable although the bank details and the purpose group are
             // locked, which guards against a rule that locks the whole panel.
             EXPECT_FALSE(*s.Controles.at(S("dbeValorHSBC")).SomenteLeitura);
         }},
        {"HSBC 02 libera agência e trava conta", Regra::Exibicao, 399, "CNAB 240", "02", Edita, {}, {}, {},
         {{"pnlInssHSBC", false}}, {"TabSheet1"}, {}, {}, {},
         [](const EstadoTela& s) {
             // Modality 02 splits what 34 treats as one: the branch opens while the account stays
             // locked, so the two cannot share a single flag.
             EXPECT_FALSE(*s.Controles.at(S("dbeAgenciaHSBC")).SomenteLeitura);
             EXPECT_TRUE(*s.Controles.at(S("dbeContaHSBC")).SomenteLeitura);
             EXPECT_EQ(*s.Controles.at(S("TabSheet1")).Titulo, S("Crédito Administrativo"));
         }},
        {"HSBC 31 mostra a liquidação e roda a saída do banco", Regra::Exibicao, 399, "CNAB 240", "31", Edita,
         {{S("CODIGO_BANCO_FORNECEDOR"), 1}}, {}, {}, {{"TabSheet1", false}, {"TabSheet2", true}}, {"TabSheet2"}, {},
         {}, {"DBEdit13Exit"}},
        {"Citibank 073 mostra a filial e roda a saída da filial", Regra::Ajusta, 745, "CNAB 240", "073", Edita, {}, {},
         {}, {{"pnlFilialCCCtb", true}, {"TabCreditoCCCtb", true}, {"TabDupBancariaCtb", false}},
         {"TabCreditoCCCtb"}, {}, {}, {"dbeFilialCitiBankExit"}},
        {"Citibank 081 monta a grade do boleto", Regra::Ajusta, 745, "CNAB 240", "081", Edita, {}, {}, {},
         {{"pnlFilialCCCtb", false}, {"TabCreditoCCCtb", false}, {"TabDupBancariaCtb", true},
          {"pnlFavorecidoCtb", true}},
         {"TabDupBancariaCtb"}, {}, {}, {"MontaGridCamposBoleto"}},
        {"Unibanco 07 libera a pesquisa GPS", Regra::Ajusta, 409, "CNAB 320", "07", Edita, {}, {}, {},
         {{"TabTributoUnb", true}, {"pnlTipoDocumentoUnb", true}, {"pnlReceitaTributoUnb", false},
          {"pnlDadosFavorecidoUnb", false}, {"pnlFGTSUnb", false}, {"pnlDataExercicioUnb", true}},
         {"TabTributoUnb"}, {}, {}, {},
         [](const EstadoTela& s) {
             // Counterpart of the modality 04 row, which expects this same search to be disabled.
             EXPECT_TRUE(*s.Controles.at(S("psqCodPagGPSUnb")).Habilitado);
             EXPECT_EQ(*s.Controles.at(S("lblExercicioUnb")).Titulo, S("Exercício (AAAAMM)"));
         }},
        {"Unibanco 04 libera só ordem de pagamento e cheque administrativo", Regra::Ajusta, 409, "CNAB 320", "04",
         Edita, {}, {}, {}, {{"TabCreditoCCUnb", true}}, {"TabCreditoCCUnb"}, {}, {}, {},
         [](const EstadoTela& s) {
             // Options are keyed by group name, a colon and a suffix. Here 1 to 4 must be off and
             // 7 and 8 on; 5 and 6 are not checked.
             for (const char* i : {"1", "2", "3", "4"})
                 EXPECT_FALSE(*s.Controles.at(S("rgTipoServicoUnb:") + S(i)).Habilitado) << i;
             for (const char* i : {"7", "8"})
                 EXPECT_TRUE(*s.Controles.at(S("rgTipoServicoUnb:") + S(i)).Habilitado) << i;
             // The same suffix in another group is independent: 8 is disabled here while
             // rgTipoServicoUnb:8 is enabled.
             EXPECT_FALSE(*s.Controles.at(S("rgCamaraCompensacaoUnb:8")).Habilitado);
             EXPECT_FALSE(*s.Controles.at(S("psqCodPagGPSUnb")).Habilitado);
         }},
        {"Unibanco 05 novo: nome do fornecedor fica, documento sai", Regra::Ajusta, 409, "CNAB 320", "05", Novo, {},
         Fornecedor(), {},
         {{"pnlReceitaTributoUnb", true}}, {}, {{"RAZAO_SOCIAL_FAVORECIDO", S("FORNECEDOR SA")},
                                                {"CNPJ_CPF_FAVORECIDO", Null()}, {"TIPO_PESSOA_FAVORECIDO", Null()}}},
        {"novo sem painel de nome visível termina sem nome nem documento", Regra::Ajusta, 1, "CNAB 240", "16", Novo,
         {}, Fornecedor(), {{S("pnlFavorecidoBB"), false}, {S("pnlDadosFavorecidoBB"), false}}, {}, {},
         {{"RAZAO_SOCIAL_FAVORECIDO", Null()}, {"CNPJ_CPF_FAVORECIDO", Null()}}},
        {"novo com favorecido toma os dados do favorecido", Regra::Ajusta, 1, "CNAB 240", "01", Novo, {},
         ComFavorecido(), {}, {}, {},
         {{"RAZAO_SOCIAL_FAVORECIDO", S("FAVORECIDO")}, {"CNPJ_CPF_FAVORECIDO", S("52998224725")},
          {"CODIGO_BANCO_FORNECEDOR", 341}, {"CONTA_CORRENTE_FORNECEDOR", S("45678")}}},
        {"parte gravada não recebe os padrões do favorecido", Regra::Ajusta, 1, "CNAB 240", "01", Edita, {},
         ComFavorecido(), {{S("pnlFavorecidoItau"), false}}, {}, {}, {},
         {"RAZAO_SOCIAL_FAVORECIDO", "CNPJ_CPF_FAVORECIDO", "CODIGO_BANCO_FORNECEDOR"}},
        {"painel Itaú visível: pagador da empresa e sacador do favorecido", Regra::Ajusta, 341, "CNAB 240", "30", Edita,
         {{S("RAZAO_SOCIAL_FAVORECIDO"), S("PAGO SA")}, {S("CNPJ_CPF_FAVORECIDO"), S("11444777000161")},
          {S("TIPO_PESSOA_FAVORECIDO"), S("J")}},
         Fornecedor(), {}, {}, {},
         {{"RAZAO_SOCIAL_PAGADOR", S("EMPRESA LOCAL")}, {"CNPJ_CPF_PAGADOR", S("11222333000181")},
          {"RAZAO_SOCIAL_SACADOR", S("PAGO SA")}, {"CNPJ_CPF_SACADOR", S("11444777000161")}}},
        {"banco de pagamento desconhecido só esconde PIX e observação", Regra::Ajusta, 999, "", "01", Edita, {}, {},
         {{S("pnlFavorecidoItau"), false}}, {{"TabPix", false}, {"pnlObservacao", false}}, {}, {}, {}, {},
         [](const EstadoTela& s) {
             // An exact count, so together with the two visibility checks it proves that TabPix
             // and pnlObservacao are the only controls touched for an unknown bank.
             EXPECT_EQ(s.Controles.size(), 2u);
             // Depends on this row starting with pnlFavorecidoItau hidden, since a visible panel
             // brings in the payer and drawer defaults.
             EXPECT_TRUE(s.Gravacoes.empty());
         }},
        {"PIX 45 gravado limpa a conta e o QR code", Regra::LimpaPix, 237, "CNAB 240", "45", Edita, {}, {}, {}, {}, {},
         {{"CODIGO_BANCO_FORNECEDOR", Null()}, {"CONTA_CORRENTE_FORNECEDOR", Null()}, {"PIX_QRCODE", Null()}},
         {"CHAVE_PIX", "TIPO_CHAVE"}},
        {"PIX 47 em edição limpa a conta e a chave", Regra::LimpaPix, 341, "CNAB 240", "47", Edita, {}, {}, {}, {}, {},
         {{"CHAVE_PIX", Null()}, {"TIPO_CHAVE", Null()}}, {"PIX_QRCODE"}},
        {"PIX 47 em consulta não limpa nada", Regra::LimpaPix, 341, "CNAB 240", "47", Consulta, {}, {}, {}, {}, {}, {},
         {"CHAVE_PIX", "CODIGO_BANCO_FORNECEDOR"}},
    };
    return casos;
}

// Runs each row through the function it names and applies the same checks to the result. An ASSERT
// failure leaves the function, so later rows are not reached.
TEST(TelaModalidade, TabelaDeEstados)
{
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nome);
        EntradaTela e;
        e.Banco = c.banco;
        e.Leiaute = S(c.leiaute);
        e.Modalidade = S(c.modalidade);
        e.Estado = c.estado;
        e.Linha = c.linha;
        // Set after the copy of c.linha, which would overwrite it, so that the row always carries
        // the modality under test.
        e.Linha[S("MODALIDADE_PAGAMENTO")] = e.Modalidade;
        e.Titulo = c.titulo;
        e.Visiveis = c.visiveis;
        SemEmpresa empresa;
        EstadoTela s;
        // There is no default branch, which lets compilers that check enum switches warn when a
        // new Regra is not handled.
        switch (c.regra) {
        case Regra::Mostra: s = MostraTabBanco(e, empresa); break;
        case Regra::Ajusta: s = AjustaTelaModalidade(e, empresa); break;
        // The two display rules take only the screen input, so nothing they decide can come from a
        // company lookup.
        case Regra::Exibicao: s = SubAbasNaExibicao(e); break;
        case Regra::LimpaPix: s = LimpaPixNaExibicao(e); break;
        }
        const auto vis = VisiveisApos(e, s);
        for (const auto& [nome, esperado] : c.visivel) {
            auto it = vis.find(S(nome));
            // A control without an entry is taken as visible, so only an expected false demands
            // that something hid it.
            const bool v = it == vis.end() || it->second;
            EXPECT_EQ(v, esperado) << nome;
        }
        for (const char* a : c.ativos) {
            auto it = s.Controles.find(S(a));
            ASSERT_NE(it, s.Controles.end()) << a;
            EXPECT_TRUE(it->second.Ativo.value_or(false)) << a;
        }
        for (const auto& [coluna, valor] : c.gravadas) {
            const auto g = Gravado(s, coluna);
            // Guards the dereferences below, and tells a column that was never written from one
            // that was written as null.
            ASSERT_TRUE(g.has_value()) << coluna;
            EXPECT_EQ(VarToStr(*g), VarToStr(valor)) << coluna;
            // Comparing text alone could confuse a cleared column with one set to empty text, so
            // nullness is compared as well. The PIX 45 row, for instance, requires PIX_QRCODE to
            // be null.
            EXPECT_EQ(VarIsNull(*g), VarIsNull(valor)) << coluna;
        }
        for (const char* coluna : c.naoGravadas)
            EXPECT_FALSE(Gravado(s, coluna).has_value()) << coluna;
        QStringList passos;
        for (const char* p : c.passos)
            passos << S(p);
        QStringList obtidos(s.Passos.begin(), s.Passos.end());
        // Only membership is tested: further steps, and the order in which they are requested, do
        // not fail a row.
        for (const QString& p : passos)
            EXPECT_TRUE(obtidos.contains(p)) << p.toStdString();
        // Most rows leave this empty, and calling an empty std::function would throw.
        if (c.confere)
            c.confere(s);
    }
}

// Every bank tab has a rule row and a payee panel named, and only one tab a bank.
TEST(TelaModalidade, CadaBancoMostraUmaAba)
{
    SemEmpresa empresa;
    // Walks the production table itself, so a bank tab added there is covered without touching
    // this test.
    for (const AbaDeBanco& a : AbasDeBanco()) {
        EntradaTela e;
        e.Banco = a.Banco;
        // Picks a layout that should select this very entry. Bradesco needs it because it has two
        // tabs, one for CNAB 240 and one for other layouts; an entry whose flag is not 1 is tried
        // with CNAB 500.
        e.Leiaute = S(a.Cnab240 == 1 ? "CNAB 240" : "CNAB 500");
        // The row must be open, because a closed row shows no bank tab and the count would be 0.
        e.Estado = Edita;
        const auto vis = VisiveisApos(e, MostraTabBanco(e, empresa));
        int mostradas = 0;
        // Counts the shown tabs across all entries. Using at() requires every tab to have an
        // explicit visibility, so a tab the rule forgot to hide or show throws instead of being
        // taken as visible.
        for (const AbaDeBanco& b : AbasDeBanco())
            mostradas += vis.at(S(b.Aba)) ? 1 : 0;
        EXPECT_EQ(mostradas, 1) << a.Aba;
        // The count alone would accept a single wrong tab; this ties the one shown to the entry
        // being tried.
        EXPECT_TRUE(vis.at(S(a.Aba))) << a.Aba;
    }
}

}  // namespace

// The CNAB 240 banks' screen rules through the dispatcher, as a table: bank,
// layout, modality, row state and row → sub-tabs, panels, labels, enabled
// controls and the columns written.
#include "payment_methods/editor/TelaCnab240.h"

#include <gtest/gtest.h>

namespace {

// Decodes as UTF-8, so accented captions such as "Exercício (DDMMAAAA)" compare equal to what the
// rules produce only while this source is stored as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

// A lookup that finds no company for any code. No expected value in this table may therefore
// depend on company data; rows that need a company belong with a stub that returns one.
class SemConsultas : public ConsultasTela {
public:
    std::optional<EmpresaLocal> Empresa(const Variant&) override { return std::nullopt; }
};

// Short names keep the positional rows readable. Novo and Edita rows may expect a column to be
// written, while the two Consulta rows expect FINALIDADE_DOC to stay unwritten even though the row
// holds another value.
const EstadoLinhaModalidade Novo = EstadoLinhaModalidade::Inserindo;
const EstadoLinhaModalidade Edita = EstadoLinhaModalidade::Editando;
const EstadoLinhaModalidade Consulta = EstadoLinhaModalidade::Navegando;

// Rows fill this aggregate by position, so field order is part of the table. Neighbours such as
// ativos and intocados, titulo and gravadas, or naoGravadas and passos share a type: swapping
// them, or inserting a field of the same type, still compiles but moves expectations into the
// wrong check. New fields belong at the end, with a default.
struct Caso {
    const char* nome;
    int banco;
    // Kept as text because the leading zero matters: "01" and "1" are different codes, and two
    // rows check that "1" is not taken for "01".
    const char* modalidade;
    EstadoLinhaModalidade estado;
    // The row as the rule receives it. MODALIDADE_PAGAMENTO need not be listed, since the test
    // loop fills it from modalidade.
    std::map<QString, Variant> linha = {};
    // Control → visible; pages made active; controls the rule leaves alone.
    std::vector<std::pair<const char*, bool>> visivel = {};
    std::vector<const char*> ativos = {};
    // Fails only if the rule sets visibility or makes the page active. A change of caption or
    // enabled state on the same control would not be noticed here.
    std::vector<const char*> intocados = {};
    // A name may carry a suffix after a colon, as in "rgTipoServicoBB:20", which addresses one
    // option inside a group rather than the group itself.
    std::vector<std::pair<const char*, bool>> habilitado = {};
    std::vector<std::pair<const char*, const char*>> titulo = {};
    // Columns written; columns that must not be written.
    std::vector<std::pair<const char*, const char*>> gravadas = {};
    std::vector<const char*> naoGravadas = {};
    // Steps that must be among those requested; extra steps do not fail the row.
    std::vector<const char*> passos = {};
    // Input, in spite of its likeness to titulo above: it becomes e.Titulo, whereas titulo holds
    // the captions expected afterwards.
    std::map<QString, Variant> tituloDaLista = {};
    // Input for the Santander combo text. The modality 03 row passes the same sentence here and
    // expects it back as the caption of TabCreditoCCSantander.
    const char* textoSantander = "";
};

// These lists serve as intocados for codes that no rule names. They prove that an unknown code
// leaves the sub-tabs as they were, instead of hiding them all.
const std::vector<const char*> kSubAbasBradesco = {"TabCreditoCCBradesco", "TabContasTributosComCodigoBarras",
                                                  "TabDupBancariaBradesco", "TabTributoBradesco", "TabIpvaBradeco"};
const std::vector<const char*> kSubAbasBB = {"TabCreditoCCBB", "TabDupBancariaBB", "TabTributoBB"};
const std::vector<const char*> kSubAbasReal = {"TabCreditoCCReal", "TabDupBancariaReal", "TabTributoReal",
                                              "TabIpvaReal"};

// Builds the row for the modality 11 cases. Callers start from a purpose such as "20" or "22",
// never "98", so a written 98 is a real change: Fgts(0, "20") must end with 98, while Fgts(1,
// "20") must leave the column unwritten.
std::map<QString, Variant> Fgts(int marcado, const char* finalidade = nullptr)
{
    // With a null finalidade the column is left out of the map altogether, which is not the same
    // input as a column holding an empty text.
    std::map<QString, Variant> l = {{S("PAGAMENTO_FGTS"), marcado}};
    if (finalidade)
        l[S("FINALIDADE_DOC")] = S(finalidade);
    return l;
}

// Built once on first use and returned by reference. Fields left off the end of a row keep their
// empty defaults, and an empty expectation checks nothing, so a short row such as Santander 35
// tests only what it lists.
const std::vector<Caso>& Casos()
{
    // Pairs of rows pin both sides of a condition. Bradesco 45 on a new row without a purpose
    // writes 01, while Bradesco 47 whose purpose is already 01 must write nothing; Itaú 45
    // starting from 98 must end with 20.
    static const std::vector<Caso> casos = {
        {"Bradesco 45: só o PIX, chave livre, QR code travado, finalidade 01", 237, "45", Novo, {},
         {{"TabPix", true}, {"TabCreditoCCBradesco", false}, {"TabDupBancariaBradesco", false}, {"TabIpvaBradeco", false}},
         {"TabPix"}, {}, {{"cxDBRG_tipo_chave_pix", true}, {"DBM_chave_pix", true}, {"DBM_pix_qrcode", false}}, {},
         {{"FINALIDADE_DOC", "01"}}},
        {"Bradesco 47 com finalidade já 01: QR code livre, nada gravado", 237, "47", Edita,
         {{S("FINALIDADE_DOC"), S("01")}}, {{"TabPix", true}}, {"TabPix"}, {},
         {{"cxDBRG_tipo_chave_pix", false}, {"DBM_chave_pix", false}, {"DBM_pix_qrcode", true}}, {}, {},
         {"FINALIDADE_DOC"}},
        {"Itaú 45: PIX ativo, crédito como estava, finalidade 20", 341, "45", Edita, {{S("FINALIDADE_DOC"), S("98")}},
         {{"tbPIX", true}, {"TabDupBancariaItau", false}, {"TabTributoItau", false}, {"TabIpvaItau", false}},
         {"tbPIX"}, {"TabCreditoCCItau"}, {{"memoQRCode", false}, {"cxTipoChave", true}, {"memoChave", true}}, {},
         {{"FINALIDADE_DOC", "20"}}},
        {"Bradesco 16: código de pagamento e referência, sem documento", 237, "16", Edita, {},
         {{"TabTributoBradesco", true}, {"TabCreditoCCBradesco", false}, {"pnlDadosFavorecidoBradesco", false},
          {"pnlFavorecidoBradesco", true}, {"pnlCodigoPagamentoBradesco", true}, {"pnlNumReferenciaBradesco", true},
          {"pnlValorOutrasEntidadesBradesco", true}, {"pnlParcelaTributoBradesco", false},
          {"pnlHonorarioBradesco", false}, {"pnlReceitaTributoBradesco", false}},
         {"TabTributoBradesco"}, {}, {}, {{"lblExercicioBradesco", "Exercício (DDMMAAAA)"}}},
        {"Itaú 22: parcela, inscrição, dívida ativa e honorário", 341, "22", Edita, {},
         {{"pnlParcelaTributoItau", true}, {"pnlIeTributoItau", true}, {"pnlDividaAtivaTributoItau", true},
          {"pnlHonorarioItau", true}, {"pnlValorOutrasEntidadesItau", false}, {"pnlCodigoPagamentoItau", false},
          {"pnlNumReferenciaItau", false}, {"pnlDadosFavorecidoItau", false}, {"pnlFavorecidoItau", true}},
         {"TabTributoItau"}, {}, {}, {{"lblExercicioItau", "Exercício (MMAAAA)"}}},
        {"Itaú 18: receita bruta e outras entidades", 341, "18", Edita, {},
         {{"pnlReceitaTributoItau", true}, {"pnlValorOutrasEntidadesItau", true}, {"pnlParcelaTributoItau", false}},
         {"TabTributoItau"}, {}, {}, {{"lblExercicioItau", "Exercício (DDMMAAAA)"}}},
        {"Real 11 sem FGTS: tributo escondido, finalidade 98", 356, "11", Novo, Fgts(0, "22"),
         {{"TabDupBancariaReal", true}, {"TabTributoReal", false}, {"TabCreditoCCReal", false},
          {"pnlFGTSReal", false}, {"pnlDadosFavorecidoReal", false}, {"ckPagFGTSReal", true}},
         {"TabDupBancariaReal"}, {}, {}, {}, {{"FINALIDADE_DOC", "98"}}, {}, {"MontaGridCamposBoleto"}},
        {"Real 11 com FGTS: painel do FGTS e sub-aba de tributo", 356, "11", Novo, Fgts(1, "22"),
         {{"TabDupBancariaReal", true}, {"TabTributoReal", true}, {"pnlFGTSReal", true},
          {"pnlParcelaTributoReal", false}, {"pnlDataExercicioReal", false}},
         {"TabDupBancariaReal"}, {}, {}, {}, {}, {"FINALIDADE_DOC"}},
        {"Banco do Brasil 11 gravado sem FGTS troca a finalidade por 98", 1, "11", Edita, Fgts(0, "20"),
         {{"TabDupBancariaBB", true}, {"TabTributoBB", false}, {"pnlFGTSBB", false}, {"ckPagFGTSBB", true}},
         {"TabDupBancariaBB"}, {}, {}, {}, {{"FINALIDADE_DOC", "98"}}},
        {"Banco do Brasil 11 com FGTS", 1, "11", Edita, Fgts(1, "20"),
         {{"TabTributoBB", true}, {"pnlFGTSBB", true}, {"pnlReceitaTributoBB", false},
          {"pnlTipoServicoTributoBB", false}, {"pnlDadosFavorecidoBB", false}},
         {"TabDupBancariaBB"}, {}, {}, {}, {}, {"FINALIDADE_DOC"}},
        {"Real 11 só mostrado não grava a finalidade", 356, "11", Consulta, Fgts(0, "20"), {}, {}, {}, {}, {}, {},
         {"FINALIDADE_DOC"}},
        {"Bradesco 45 só mostrado não grava a finalidade", 237, "45", Consulta, {{S("FINALIDADE_DOC"), S("07")}}, {},
         {"TabPix"}, {}, {}, {}, {}, {"FINALIDADE_DOC"}},
        {"Santander 03: tipo de conta e câmara; observação; legenda da lista", 33, "03", Edita, {},
         {{"pnlTipoContaSantander", true}, {"pnlCamaraCompensacaoSantander", true}, {"pnlObservacao", true},
          {"pnlFavorecidoSantander", true}, {"TabTributoSantander", false}},
         {"TabCreditoCCSantander", "TabSantander"}, {},
         {{"dbeCodBancoFornSantander", true}, {"psqBancoSantander1", true}},
         {{"TabCreditoCCSantander", "Transferências para outros bancos (DOC, TED CIP e TED STR)"}}, {}, {}, {}, {},
         "Transferências para outros bancos (DOC, TED CIP e TED STR)"},
        {"Santander 01: sem tipo de conta nem câmara, banco do favorecido fixo", 33, "01", Edita, {},
         {{"pnlTipoContaSantander", false}, {"pnlCamaraCompensacaoSantander", false}, {"pnlObservacao", true},
          {"pnlTipoServicoSantander", true}, {"pnlFGTSSantander", false}},
         {"TabCreditoCCSantander"}, {}, {{"dbeCodBancoFornSantander", false}, {"psqBancoSantander1", false}}},
        {"Santander 35 esconde a observação", 33, "35", Edita, {}, {{"pnlObservacao", false}},
         {"TabCreditoCCSantander"}},
        {"Santander 05 de título com favorecido: banco do favorecido fixo", 33, "05", Edita, {}, {}, {}, {},
         {{"dbeCodBancoFornSantander", false}, {"psqBancoSantander1", false}}, {}, {}, {}, {},
         {{S("CODIGO_FAVORECIDO"), 9}}},
        {"Santander 16: legenda do tributo pela descrição, exercício entre aspas", 33, "16", Edita,
         {{S("DESCRICAO_MODALIDADE"), S("Tributo - DARF Normal")}},
         {{"pnlFavorecidoSantander", false}, {"pnlValorOutrasEntidadesSantander", true},
          {"pnlParcelaTributoSantander", false}, {"pnlFGTSSantander", false}, {"pnlDataExercicioSantander", true}},
         {"TabTributoSantander"}, {}, {{"dbeNumReferenciaSantander", true}},
         {{"TabTributoSantander", "Tributos e Impostos SEM código de barras - Tributo - DARF Normal"},
          {"lblExercicioSantander", "Exercício (\"DDMMAAAA\")"}}},
        {"Santander 11: código de barras, finalidade 98", 33, "11", Novo, {},
         {{"TabContasTributosComCodigoBarrasSantander", true}, {"TabCreditoCCSantander", false}},
         {"TabContasTributosComCodigoBarrasSantander"}, {}, {}, {}, {{"FINALIDADE_DOC", "98"}}, {},
         {"AlternaLayoutContasTributos:B", "MontaGridCamposBoleto"}},
        {"Banco do Brasil 21: exercício com parcela", 1, "21", Edita, {},
         {{"pnlIeTributoBB", true}, {"pnlValorOutrasEntidadesBB", false}, {"pnlDataExercicioBB", true},
          {"pnlFavorecidoBB", false}},
         {"TabTributoBB"}, {}, {}, {{"lblExercicioBB", "Exercício (MMAAAA) / N° Parcela"}}},
        {"Banco do Brasil 10: banco e conta travados, serviço visível", 1, "10", Edita, {},
         {{"pnlTipoServPagBB", true}, {"ckPagFGTSBB", false}}, {"TabCreditoCCBB"}, {},
         {{"dbeCodBancoForn", false}, {"dbeCcFornBB", false}, {"rgTipoServicoBB:20", true}}},
        {"Bradesco 21, que nenhuma linha nomeia, deixa as sub-abas", 237, "21", Edita, {}, {}, {}, kSubAbasBradesco,
         {{"rgTipoServicoBradesco:04", true}, {"rgTipoServicoBradesco:01", false}}},
        {"código 1 não é 01 no Banco do Brasil", 1, "1", Edita, {}, {}, {}, kSubAbasBB},
        {"código 1 não é 01 no Real", 356, "1", Edita, {}, {}, {}, kSubAbasReal,
         {{"dbeCodBancoFornReal", true}}},
        {"Real 27: sem parcela do IPVA", 356, "27", Edita, {}, {{"pnlParcelaIpvaReal", false}, {"TabIpvaReal", true}},
         {"TabIpvaReal"}},
        {"Real 17: exercício entre aspas, outras entidades", 356, "17", Edita, {},
         {{"pnlValorOutrasEntidadesReal", true}, {"pnlReceitaTributoReal", false}, {"pnlFGTSReal", false}},
         {"TabTributoReal"}, {}, {}, {{"lblExercicioReal", "Exercício (\"MMAAAA\")"}}},
    };
    return casos;
}

// One test walks the whole table. An EXPECT failure lets the remaining checks go on, but an ASSERT
// failure returns from this function, so the rows after it are not run.
TEST(TelaCnab240, TabelaDeEstados)
{
    for (const Caso& c : Casos()) {
        // Adds the row's name to each failure message raised in this iteration; without it a
        // failure would show only the control or column name.
        SCOPED_TRACE(c.nome);
        EntradaTela e;
        e.Banco = c.banco;
        // The layout is the same for every row, so the table covers CNAB 240 alone.
        e.Leiaute = S("CNAB 240");
        e.Modalidade = S(c.modalidade);
        e.Estado = c.estado;
        e.Linha = c.linha;
        // Has to follow the copy of c.linha, which would otherwise replace the whole map and drop
        // this column. It keeps the row and e.Modalidade in agreement.
        e.Linha[S("MODALIDADE_PAGAMENTO")] = e.Modalidade;
        e.Titulo = c.tituloDaLista;
        e.TextoComboSantander = S(c.textoSantander);
        // The payee panels as they stand, so the defaults after the rule stay quiet.
        e.Visiveis = {{S("pnlFavorecidoItau"), false}};
        SemConsultas consultas;
        // Goes in through the general entry point rather than a bank's own rule, so a wrong choice
        // of bank or layout fails here too.
        const EstadoTela s = AjustaTelaModalidade(e, consultas);
        // Visibility is judged on the state after the rule, starting from e.Visiveis, and not only
        // on the controls the rule touched.
        const auto vis = VisiveisApos(e, s);
        for (const auto& [nome, esperado] : c.visivel) {
            auto it = vis.find(S(nome));
            // A control missing from the map counts as visible. An expected true therefore also
            // passes when nothing mentions the control, while an expected false needs an explicit
            // entry that hides it.
            EXPECT_EQ(it == vis.end() || it->second, esperado) << nome;
        }
        for (const char* a : c.ativos) {
            auto it = s.Controles.find(S(a));
            // Must stop here when the control is missing, because the next line dereferences the
            // iterator.
            ASSERT_NE(it, s.Controles.end()) << a;
            EXPECT_TRUE(it->second.Ativo.value_or(false)) << a;
        }
        for (const char* n : c.intocados) {
            auto it = s.Controles.find(S(n));
            // Absent is fine, and so is an entry that sets something else. Visivel and Ativo are
            // tested for being set at all, so even setting them to their present value fails.
            EXPECT_TRUE(it == s.Controles.end() || (!it->second.Visivel && !it->second.Ativo)) << n;
        }
        for (const auto& [nome, esperado] : c.habilitado) {
            auto it = s.Controles.find(S(nome));
            ASSERT_NE(it, s.Controles.end()) << nome;
            // Compares optionals, so unset is not the same as false: a rule that says nothing
            // about Habilitado fails a row that expects the control disabled.
            EXPECT_EQ(it->second.Habilitado, std::optional<bool>(esperado)) << nome;
        }
        for (const auto& [nome, esperado] : c.titulo) {
            auto it = s.Controles.find(S(nome));
            ASSERT_NE(it, s.Controles.end()) << nome;
            // An unset caption is read as empty text, which gives an ordinary mismatch against the
            // expected words.
            EXPECT_EQ(it->second.Titulo.value_or(QString()), S(esperado)) << nome;
        }
        // Returns the last value written to the column, or nothing if it was never written. The
        // loop does not stop at the first match because a later write overrides an earlier one: 98
        // followed by 01 counts as 01.
        auto gravado = [&s](const char* coluna) {
            std::optional<QString> v;
            for (const auto& [col, valor] : s.Gravacoes)
                if (col == S(coluna))
                    v = VarToStr(valor);
            return v;
        };
        for (const auto& [coluna, valor] : c.gravadas)
            EXPECT_EQ(gravado(coluna), std::optional<QString>(S(valor))) << coluna;
        // Any write fails, even one that repeats the value already in the row. This is what
        // catches Bradesco 47 writing 01 over 01.
        for (const char* coluna : c.naoGravadas)
            EXPECT_FALSE(gravado(coluna).has_value()) << coluna;
        // Looks for presence only, so the order of steps and repeated steps are not checked.
        for (const char* p : c.passos)
            EXPECT_NE(std::find(s.Passos.begin(), s.Passos.end(), S(p)), s.Passos.end()) << p;
    }
}

}  // namespace

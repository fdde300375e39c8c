/*
 * Turns the modality of a payment row into screen state for five paying banks. Each rule reads the
 * row from EntradaTela and only records into EstadoTela: the sub-tab to show, panels, captions,
 * enabled edits, column writes and named steps. A rule first walks a chain of modality codes to
 * pick the sub-tab; the settings after the chain run for all modalities, also those no branch
 * names. Recording the same property of a control again replaces the earlier setting, so the order
 * of calls inside a branch matters. The small helpers at the top build control names and guard the
 * writes.
 */
#include "payment_methods/editor/TelaCnab240.h"

#include "payment_methods/codigos/EscolhasCodificadas.h"
#include "payment_methods/editor/BinderTela.h"

#include <initializer_list>

namespace {

using Codigos = std::initializer_list<const char*>;

// Captions such as "Exercício" hold non-ASCII letters, so the literals are decoded as UTF-8 and
// not as Latin-1.
QString S(const char* s) { return QString::fromUtf8(s); }

// Whole codes only: "1" is not "01".
bool Em(const QString& m, Codigos codigos)
{
    for (const char* c : codigos)
        if (m == QLatin1String(c))
            return true;
    return false;
}

// This sub-tab of its page control shown and active, its sisters hidden.
void So(EstadoTela& s, Codigos irmas, const char* aba, const QString& titulo = QString())
{
    // Compared by text with qstrcmp, since equal literals need not share one address. If aba were
    // spelt differently from its entry in the list, that entry would be hidden and another name
    // activated, so both spellings must agree.
    for (const char* i : irmas)
        if (qstrcmp(i, aba) != 0)
            s.Esconde(S(i));
    s.Ativa(S(aba), titulo);
}

// Panel names are a common stem plus the bank's suffix: "pnlIeTributo" and "BB" give
// "pnlIeTributoBB".
QString Nome(const char* prefixo, const char* sufixo) { return S(prefixo) + S(sufixo); }

// The payee's account edits of a bank and their captions, switched together.
void HabilitaConta(EstadoTela& s, Codigos edits, bool habilitado)
{
    // The caption's name is derived from the edit's: RotuloDoEdit drops the leading lower-case
    // letters, so "dbAgFornBradesco" leads to "lblAgFornBradesco". An edit whose label breaks this
    // pattern does not fit in the list.
    for (const char* n : edits)
        s.Habilita(S(n), habilitado).Habilita(RotuloDoEdit(S(n)), habilitado);
}

// Guarded form of EstadoTela::Grava, which appends without any test. The comparison is with the
// row as it came in e, not with writes already recorded in s.
void Grava(const EntradaTela& e, EstadoTela& s, const char* coluna, const QString& valor)
{
    const bool aberta = e.Estado == EstadoLinhaModalidade::Editando || e.Estado == EstadoLinhaModalidade::Inserindo;
    if (aberta && ValorDifere(e.Valor(S(coluna)), valor))
        s.Grava(S(coluna), valor);
}

// The purpose a PIX part takes: an item of the bank's PIX purpose choice.
QString FinalidadePix(BancoModalidade banco, size_t item)
{
    // The index counts from zero. With no such choice for the bank, or an index past its end, the
    // result is a null string and not an out-of-range read.
    const ConjuntoOpcoes* o = OpcoesDaPagina(banco, PaginaBanco::Pix, S("FINALIDADE_DOC"));
    return o && item < o->size() ? (*o)[item].Valor : QString();
}

// A radio item is addressed as group, colon, item, for example "rgTipoServicoItau:30". Each call
// records enabled or disabled for its items, so a modality outside the set switches them off and
// no old state survives.
void Itens(EstadoTela& s, const char* grupo, Codigos itens, const QString& m, Codigos modalidades)
{
    const bool habilitado = Em(m, modalidades);
    for (const char* i : itens)
        s.Habilita(S(grupo) + u':' + S(i), habilitado);
}

// The Real and Santander labels put the format between double quotes.
QString ExercicioEntreAspas(const char* formato) { return S("Exercício (\"") + S(formato) + S("\")"); }

// The tax panels of one bank (its suffix), each shown or hidden.
struct PaineisTributo {
    const char* sufixo;
    void operator()(EstadoTela& s, std::initializer_list<std::pair<const char*, bool>> paineis) const
    {
        // Panels absent from the list keep their state, so a caller has to name each one that
        // another modality may have left shown.
        for (const auto& [prefixo, visivel] : paineis)
            s.Mostra(Nome(prefixo, sufixo), visivel);
    }
};

// ---------------------------------------------------------------- Bradesco CNAB 240 and Itaú

// Their tax sub-tabs share one table of panels and labels.
void TributosBradescoItau(EstadoTela& s, const char* sufixo, const QString& m)
{
    const bool d22 = m == u"22", d16 = m == u"16";
    // "16" ends with exercise, other entities, payment code, reference number and service type
    // shown; "22" with exercise, instalment, state registration, active debt, fees and service
    // type. The false entries are needed as well, to hide what the previous modality showed.
    PaineisTributo{sufixo}(s, {{"pnlDataExercicio", true},
                               {"pnlParcelaTributo", d22},
                               {"pnlIeTributo", d22},
                               {"pnlDividaAtivaTributo", d22},
                               {"pnlHonorario", d22},
                               {"pnlReceitaTributo", m == u"18"},
                               {"pnlValorOutrasEntidades", Em(m, {"16", "17", "18"})},
                               {"pnlCodigoPagamento", d16},
                               {"pnlNumReferencia", d16},
                               {"pnlTipoServicoTributo", true}});
    s.Titulo(Nome("lblExercicio", sufixo), S(Em(m, {"16", "18"}) ? "Exercício (DDMMAAAA)" : "Exercício (MMAAAA)"));
}

// The array behind a namespace-scope initializer_list lasts as long as the list object, so these
// lists can be passed by value at any time; only the handle is copied, not the names.
const Codigos kPaginasBradesco = {"TabCreditoCCBradesco", "TabContasTributosComCodigoBarras", "TabDupBancariaBradesco",
                                  "TabTributoBradesco",   "TabIpvaBradeco",                   "TabPix"};

// AjustaTelaModalidade hides "TabPix" but not "tbPIX", so it is this list, through So, that takes
// Itaú's PIX sub-tab away for other modalities.
const Codigos kPaginasItau = {"TabCreditoCCItau", "TabDupBancariaItau", "TabTributoItau", "TabIpvaItau", "tbPIX"};

}  // namespace

// ConsultasTela stays unnamed because nothing is looked up here, but the parameter has to remain:
// RegrasDosBancos() holds the rules of all banks under one signature.
void RegraBradescoCnab240(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    const QString& m = e.Modalidade;
    // On the CNAB 240 tab DefaultsFavorecido tests this one panel for both the payee's name and
    // document. Hiding it, as the tax and IPVA branches do, therefore clears both columns on a new
    // row.
    const QString documento = S("pnlDadosFavorecidoBradesco");
    s.Mostra(S("pnlFavorecidoBradesco"));
    if (Em(m, {"01", "02", "03", "04", "05", "10", "41", "43"})) {
        So(s, kPaginasBradesco, "TabCreditoCCBradesco");
        s.Mostra(documento);
    } else if (m == u"11") {
        So(s, kPaginasBradesco, "TabContasTributosComCodigoBarras");
        s.Mostra(documento).Passo(PassoContasPorCodigoBarras);
    } else if (Em(m, {"19", "30", "31"})) {
        So(s, kPaginasBradesco, "TabDupBancariaBradesco");
        s.Mostra(documento).Passo(S("MontaGridCamposBoleto"));
    } else if (Em(m, {"16", "17", "18", "22"})) {
        So(s, kPaginasBradesco, "TabTributoBradesco");
        s.Esconde(documento);
        TributosBradescoItau(s, "Bradesco", m);
    } else if (Em(m, {"25", "27"})) {
        So(s, kPaginasBradesco, "TabIpvaBradeco");
        s.Esconde(documento);
    } else if (Em(m, {"45", "47"})) {
        const bool chave = m == u"45";
        // AjustaTelaModalidade hides TabPix before it calls the rule; activating it here overrides
        // that.
        So(s, kPaginasBradesco, "TabPix");
        s.Habilita(S("cxDBRG_tipo_chave_pix"), chave).Habilita(S("DBM_chave_pix"), chave);
        s.Habilita(S("DBM_pix_qrcode"), !chave);
        Grava(e, s, "FINALIDADE_DOC", FinalidadePix(BancoModalidade::BradescoCnab240, 0));
    }

    // Runs for all modalities, so changing from "02" or "10" to another code enables the account
    // edits again.
    HabilitaConta(s, {"dbAgFornBradesco", "dbDigAgFornBradesco", "dbCcFornBradesco", "dbDigCcFornBradesco"},
                  !Em(m, {"02", "10"}));

    // Read across the calls to see what a modality may pick: "30" leaves only "03" and "09"
    // enabled in this group, and "20" and "98" in the bill group below.
    const char* g = "rgTipoServicoBradesco";
    Itens(s, g, {"01", "06"}, m, {"01", "02", "03", "05", "10", "41"});
    Itens(s, g, {"02", "07", "08"}, m, {"01", "02", "03", "10", "41"});
    Itens(s, g, {"03"}, m, {"01", "02", "03", "05", "10", "30", "31", "41", "43"});
    Itens(s, g, {"04"}, m, {"16", "17", "18", "19", "21", "22", "25", "27"});
    Itens(s, g, {"05"}, m, {"01", "02", "03", "04", "10", "41"});
    Itens(s, g, {"09"}, m, {"01", "02", "03", "05", "06", "10", "30", "31", "41", "43"});
    const char* d = "rgTipoServicoDupBradesco";
    Itens(s, d, {"20"}, m, {"30", "31"});
    Itens(s, d, {"98"}, m, {"13", "30", "31"});
    Itens(s, d, {"22"}, m, {"19", "28"});
}

void RegraItau(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    const QString& m = e.Modalidade;
    // Only the document panel varies between callers. Where it is hidden, DefaultsFavorecido
    // clears the payee's document on a new row.
    auto favorecido = [&s](bool documento) {
        s.Mostra(S("pnlFavorecidoItau")).Mostra(S("pnlDadosFavorecidoItau"), documento);
    };
    if (Em(m, {"01", "02", "03", "05", "06", "07", "10", "41", "43", "60"})) {
        So(s, kPaginasItau, "TabCreditoCCItau");
        favorecido(true);
    } else if (Em(m, {"13", "19", "28", "30", "31"})) {
        So(s, kPaginasItau, "TabDupBancariaItau");
        favorecido(true);
        s.Mostra(S("pnlPagadorItau"), Em(m, {"30", "31"})).Passo(S("MontaGridCamposBoleto"));
    } else if (Em(m, {"16", "17", "18", "22"})) {
        So(s, kPaginasItau, "TabTributoItau");
        favorecido(false);
        TributosBradescoItau(s, "Itau", m);
    } else if (Em(m, {"25", "27"})) {
        So(s, kPaginasItau, "TabIpvaItau");
        favorecido(false);
    } else if (Em(m, {"45", "47"})) {
        // The credit sub-tab keeps its state.
        const bool chave = m == u"45";
        // So would not do here: TabCreditoCCItau is in kPaginasItau and would be hidden with the
        // rest.
        for (const char* a : {"TabDupBancariaItau", "TabTributoItau", "TabIpvaItau"})
            s.Esconde(S(a));
        s.Ativa(S("tbPIX"));
        s.Habilita(S("memoQRCode"), !chave).Habilita(S("cxTipoChave"), chave).Habilita(S("memoChave"), chave);
        // Index 2 is the third entry of Itaú's PIX purposes, where the Bradesco rule takes the
        // first.
        Grava(e, s, "FINALIDADE_DOC", FinalidadePix(BancoModalidade::Itau, 2));
    }

    HabilitaConta(s, {"dbeAgFornItau", "dbeDigAgFornItau", "dbeCcFornItau", "dbeDigCcFornItau"}, !Em(m, {"02", "10"}));

    // Item codes and modality codes are separate series: modality "60" enables only item "30",
    // while item "60" goes with "01", "02", "03", "10" and "41".
    const char* g = "rgTipoServicoItau";
    Itens(s, g, {"10", "40"}, m, {"01", "02", "03", "05", "10", "41"});
    Itens(s, g, {"15", "50", "60"}, m, {"01", "02", "03", "10", "41"});
    Itens(s, g, {"20", "80"}, m, {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"});
    Itens(s, g, {"22"}, m, {"16", "17", "18", "19", "21", "22", "25", "27", "28", "29"});
    Itens(s, g, {"30"}, m, {"01", "02", "03", "10", "41", "60"});
    const char* d = "rgTipoServicoDupItau";
    Itens(s, d, {"20", "98"}, m, {"13", "30", "31"});
    Itens(s, d, {"22"}, m, {"19", "28"});
}

// ---------------------------------------------------------------- Real

namespace {

const Codigos kPaginasReal = {"TabCreditoCCReal", "TabDupBancariaReal", "TabTributoReal", "TabIpvaReal"};

// The five tax panels of a row (instalment, revenue, other entities, state
// registration with active debt, service type), each shown or hidden.
void CincoPaineisReal(EstadoTela& s, bool parcela, bool receita, bool outras, bool ie, bool servico)
{
    // One flag drives both state registration and active debt, so they cannot be shown apart here;
    // RegraBrasil has a flag for each.
    PaineisTributo{"Real"}(s, {{"pnlParcelaTributo", parcela},
                               {"pnlReceitaTributo", receita},
                               {"pnlValorOutrasEntidades", outras},
                               {"pnlIeTributo", ie},
                               {"pnlDividaAtivaTributo", ie},
                               {"pnlTipoServicoTributo", servico}});
}

void FavorecidoReal(EstadoTela& s, bool nome, bool documento)
{
    s.Mostra(S("pnlFavorecidoReal"), nome).Mostra(S("pnlDadosFavorecidoReal"), documento);
}

}  // namespace

void RegraReal(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    const QString& m = e.Modalidade;
    const bool fgts = PagamentoFgtsMarcado(e.Valor(S("PAGAMENTO_FGTS")));
    // A tax row: its sub-tab, no payee, the fiscal year (but "19") and no FGTS.
    auto tributo = [&](bool parcela, bool receita, bool outras, bool ie, const char* formato) {
        So(s, kPaginasReal, "TabTributoReal");
        FavorecidoReal(s, false, false);
        CincoPaineisReal(s, parcela, receita, outras, ie, true);
        // A null formato hides the exercise panel and leaves its caption untouched, as for "19".
        s.Mostra(S("pnlDataExercicioReal"), formato != nullptr).Esconde(S("pnlFGTSReal"));
        if (formato)
            s.Titulo(S("lblExercicioReal"), ExercicioEntreAspas(formato));
    };
    if (Em(m, {"01", "02", "03", "10", "20", "41", "43"})) {
        So(s, kPaginasReal, "TabCreditoCCReal");
        FavorecidoReal(s, true, true);
        s.Esconde(S("pnlDataExercicioReal")).Esconde(S("pnlFGTSReal"));
    } else if (m == u"11") {
        So(s, kPaginasReal, "TabDupBancariaReal");
        // Must follow So, which has just hidden TabTributoReal: the later setting wins. With FGTS
        // marked the tax sub-tab becomes visible while the bill sub-tab stays the active one.
        s.Mostra(S("TabTributoReal"), fgts);
        FavorecidoReal(s, true, false);
        CincoPaineisReal(s, false, false, false, false, false);
        s.Esconde(S("pnlDataExercicioReal")).Mostra(S("pnlFGTSReal"), fgts);
        // Without FGTS the purpose is fixed at "98"; with it the stored value stays.
        if (!fgts)
            Grava(e, s, "FINALIDADE_DOC", S("98"));
        s.Passo(S("MontaGridCamposBoleto"));
    } else if (m == u"16") {
        // Flag order is instalment, revenue, other entities, state registration with active debt.
        // "16" and "17" differ only in the date format of the caption.
        tributo(false, false, true, false, "DDMMAAAA");
    } else if (m == u"17") {
        tributo(false, false, true, false, "MMAAAA");
    } else if (m == u"18") {
        tributo(false, true, true, false, "DDMMAAAA");
    } else if (m == u"19") {
        tributo(false, false, false, false, nullptr);
    } else if (Em(m, {"22", "23", "24"})) {
        tributo(true, false, false, true, "MMAAAA");
    } else if (Em(m, {"25", "26", "27"})) {
        So(s, kPaginasReal, "TabIpvaReal");
        FavorecidoReal(s, false, false);
    } else if (Em(m, {"30", "31"})) {
        So(s, kPaginasReal, "TabDupBancariaReal");
        FavorecidoReal(s, true, true);
        s.Passo(S("MontaGridCamposBoleto"));
    }

    // From here on the settings hold for all modalities, so each also undoes what an earlier code
    // set: going from "27" to "25" shows the instalment panel again.
    s.Mostra(S("pnlParcelaIpvaReal"), m != u"27");
    s.Habilita(S("dbeCodBancoFornReal"), m != u"01").Habilita(S("psqBancoReal1"), m != u"01");
    const bool conta = !Em(m, {"02", "10"});
    s.Habilita(S("dbeCcFornReal"), conta).Habilita(S("dbeDigCcFornReal"), conta);
    s.Habilita(S("rgTipoServicoDupReal"), !Em(m, {"30", "31"}));
    s.Mostra(S("ckPagFGTSReal"), m == u"11");
}

// ---------------------------------------------------------------- Santander

namespace {

const Codigos kPaginasSantander = {"TabCreditoCCSantander", "TabContasTributosComCodigoBarrasSantander",
                                   "TabTributoSantander", "TabIpvaSantander", "TabDupBancariaSantander"};

}  // namespace

void RegraSantander(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    const QString& m = e.Modalidade;
    // Done before the chain, so the bank's tab is active even for a modality that no branch
    // matches.
    s.Ativa(S("TabSantander"));
    // The sub-tab is captioned with the chosen modality; with no text at all
    // it keeps its own caption rather than showing a blank tab.
    QString texto = e.TextoComboSantander;
    if (texto.isEmpty())
        texto = VarToStr(e.Valor(S("DESCRICAO_MODALIDADE")));
    // Ativa leaves a caption alone only when given a null string. Without this test an empty texto
    // would produce the bare prefix as caption.
    const QString semCodigo = texto.isEmpty() ? QString() : S("Tributos e Impostos SEM código de barras - ") + texto;

    auto favorecido = [&s](bool visivel) {
        s.Mostra(S("pnlFavorecidoSantander"), visivel).Mostra(S("pnlDadosFavorecidoSantander"), visivel);
    };
    // "03" alone shows account type and clearing house, and "35" alone hides the notes.
    // AjustaTelaModalidade hides the notes panel before the rule runs, so showing it has to be
    // recorded here.
    auto credito = [&](bool tipoContaECamara, bool observacao) {
        So(s, kPaginasSantander, "TabCreditoCCSantander", texto);
        favorecido(true);
        s.Esconde(S("pnlFGTSSantander"));
        s.Mostra(S("pnlTipoContaSantander"), tipoContaECamara).Mostra(S("pnlCamaraCompensacaoSantander"), tipoContaECamara);
        s.Mostra(S("pnlTipoServicoSantander"));
        s.Mostra(S("pnlObservacao"), observacao);
    };
    // Unlike in RegraReal, the exercise panel is shown for each code that gets here, so a format
    // must be passed.
    auto tributo = [&](bool parcela, bool receita, bool outras, bool ie, const char* formato) {
        So(s, kPaginasSantander, "TabTributoSantander", semCodigo);
        favorecido(false);
        PaineisTributo{"Santander"}(s, {{"pnlParcelaTributo", parcela},
                                        {"pnlReceitaTributo", receita},
                                        {"pnlValorOutrasEntidades", outras},
                                        {"pnlIeTributo", ie},
                                        {"pnlDividaAtivaTributo", ie},
                                        {"pnlTipoServicoTributo", true},
                                        {"pnlDataExercicio", true},
                                        {"pnlFGTS", false}});
        s.Titulo(S("lblExercicioSantander"), ExercicioEntreAspas(formato));
    };
    if (Em(m, {"01", "05", "10", "20"})) {
        credito(false, true);
    } else if (m == u"03") {
        credito(true, true);
    } else if (m == u"35") {
        credito(false, false);
    } else if (m == u"11") {
        So(s, kPaginasSantander, "TabContasTributosComCodigoBarrasSantander", texto);
        favorecido(true);
        // Passos keeps the order of recording: bar-code entry comes before the grid step. The
        // purpose write between them goes to another list and has no place in that order.
        s.Passo(PassoContasPorCodigoBarras);
        Grava(e, s, "FINALIDADE_DOC", S("98"));
        s.Passo(S("MontaGridCamposBoleto"));
    } else if (m == u"16") {
        tributo(false, false, true, false, "DDMMAAAA");
        // "16" enables the reference number and "17" disables it; the other codes leave it as it
        // stands.
        s.Habilita(S("dbeNumReferenciaSantander"));
    } else if (m == u"17") {
        tributo(false, false, true, false, "MMAAAA");
        s.Habilita(S("dbeNumReferenciaSantander"), false);
    } else if (m == u"18") {
        tributo(false, true, true, false, "DDMMAAAA");
    } else if (Em(m, {"22", "23", "24"})) {
        tributo(true, false, false, true, "MMAAAA");
    } else if (Em(m, {"25", "26", "27"})) {
        So(s, kPaginasSantander, "TabIpvaSantander", semCodigo);
        favorecido(false);
    } else if (Em(m, {"30", "31"})) {
        So(s, kPaginasSantander, "TabDupBancariaSantander", texto);
        favorecido(true);
        s.Passo(S("MontaGridCamposBoleto"));
    }

    const Variant favorecidoDoTitulo = e.ValorTitulo(S("CODIGO_FAVORECIDO"));
    // The null test comes first so that VarToFloat runs only on a value. With "03", a null or 0
    // payee enables the bank code and a payee 25 disables it; "01" disables it either way. For a
    // title with its own payee, DefaultsFavorecido fills the bank on a new row.
    const bool semFavorecido = VarIsNull(favorecidoDoTitulo) || VarToFloat(favorecidoDoTitulo) == 0;
    const bool banco = m != u"01" && semFavorecido;
    s.Habilita(S("dbeCodBancoFornSantander"), banco).Habilita(S("psqBancoSantander1"), banco);
}

// ---------------------------------------------------------------- Banco do Brasil

namespace {

const Codigos kPaginasBB = {"TabCreditoCCBB", "TabDupBancariaBB", "TabTributoBB"};

void FavorecidoBB(EstadoTela& s, bool nome, bool documento)
{
    s.Mostra(S("pnlFavorecidoBB"), nome).Mostra(S("pnlDadosFavorecidoBB"), documento);
}

}  // namespace

void RegraBrasil(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    const QString& m = e.Modalidade;
    const bool fgts = PagamentoFgtsMarcado(e.Valor(S("PAGAMENTO_FGTS")));
    const PaineisTributo paineis{"BB"};
    // State registration and active debt have separate flags, as "21" shows the first without the
    // second. The caption is passed whole because "21" adds the instalment number to it.
    auto tributo = [&](bool parcela, bool receita, bool outras, bool ie, bool divida, const char* rotulo) {
        So(s, kPaginasBB, "TabTributoBB");
        FavorecidoBB(s, false, false);
        paineis(s, {{"pnlParcelaTributo", parcela},
                    {"pnlReceitaTributo", receita},
                    {"pnlValorOutrasEntidades", outras},
                    {"pnlIeTributo", ie},
                    {"pnlDividaAtivaTributo", divida},
                    {"pnlFGTS", false},
                    {"pnlTipoServicoTributo", false},
                    {"pnlDataExercicio", true}});
        s.Titulo(S("lblExercicioBB"), S(rotulo));
    };
    if (Em(m, {"01", "02", "03", "04", "05", "10"})) {
        So(s, kPaginasBB, "TabCreditoCCBB");
        FavorecidoBB(s, true, true);
    } else if (Em(m, {"30", "31"})) {
        So(s, kPaginasBB, "TabDupBancariaBB");
        FavorecidoBB(s, true, true);
        s.Passo(S("MontaGridCamposBoleto"));
    } else if (m == u"11") {
        So(s, kPaginasBB, "TabDupBancariaBB");
        // Recorded after So, so that the sub-tab it hid can come back when FGTS is marked. The
        // document panel is hidden next, which makes DefaultsFavorecido clear the document on a
        // new row.
        s.Mostra(S("TabTributoBB"), fgts);
        FavorecidoBB(s, true, false);
        paineis(s, {{"pnlParcelaTributo", false},
                    {"pnlReceitaTributo", false},
                    {"pnlValorOutrasEntidades", false},
                    {"pnlIeTributo", false},
                    {"pnlDividaAtivaTributo", false},
                    {"pnlTipoServicoTributo", false},
                    {"pnlDataExercicio", false},
                    {"pnlFGTS", fgts}});
        if (!fgts)
            Grava(e, s, "FINALIDADE_DOC", S("98"));
        s.Passo(S("MontaGridCamposBoleto"));
    } else if (m == u"16") {
        tributo(false, false, true, false, false, "Exercício (DDMMAAAA)");
    } else if (m == u"17") {
        tributo(false, false, true, false, false, "Exercício (MMAAAA)");
    } else if (m == u"18") {
        tributo(false, true, true, false, false, "Exercício (MMAAAA)");
    } else if (m == u"21") {
        tributo(false, false, false, true, false, "Exercício (MMAAAA) / N° Parcela");
    } else if (Em(m, {"22", "23", "24"})) {
        // These codes also show the value of other entities, which the Real and Santander rules
        // hide for the same codes.
        tributo(true, false, true, true, true, "Exercício (MMAAAA)");
    }

    s.Habilita(S("dbeCodBancoForn"), m != u"10");
    const bool conta = !Em(m, {"02", "10"});
    // Only the edits are disabled; HabilitaConta would switch their labels too.
    for (const char* n : {"dbeAgFornBB", "dbeDigAgFornBB", "dbeCcFornBB", "dbeDigCcFornBB"})
        s.Habilita(S(n), conta);
    s.Habilita(S("rgTipoServicoBB:20"), m != u"05");
    s.Habilita(S("rgTipoServicoDupBB"), !Em(m, {"30", "31"}));
    s.Mostra(S("pnlTipoServPagBB"), m != u"04");
    // The FGTS mark has an effect only in the "11" branch, so its check box is hidden for the
    // other codes.
    s.Mostra(S("ckPagFGTSBB"), m == u"11");
}

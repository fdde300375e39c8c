/*
 * Holds fixed tables that tie each paying bank to the names of its bar-code controls, and the
 * rules that choose among them. Callers look up a section by bank code, and for 237 also by layout
 * text, and get a pointer into a table, or null. EditDestinoLeitor combines both lookups to route
 * a scanned code, trying the bill section first. AlternaLayoutContasTributos and
 * AplicaRegraBancoTitulo compute a result from the row's values and leave it to the caller to
 * apply. Nothing here changes after start-up, so the functions share no mutable state.
 */
#include "payment_methods/codbar/SecoesCodBar.h"

#include <algorithm>

namespace {

// clang-format off
const SecaoBoleto secoesBoleto[] = {
    {.banco = 1, .cnab240 = false, .aba = "TabBrasil", .editCaptura = "edtCodBarBB", .grupoLayout = "rgTipoLayoutBB",
     .rotuloCodigo = "lblCodBarBB", .codigosValidados = "30,31", .editTipo = "dbtTipoCodBarBB",
     .botaoPesquisaTipo = "psqTipoCodBarBB", .rotuloTipo = "lblTipoCodBarBB", .editBancoFornecedor = "dbtCodBancoFornBB",
     .botaoLimpa = "btnApagaCodBarBB", .exigeBancoFornecedor = false, .aparaCaptura = false, .gravaCodigoBarras = false},
    {.banco = 33, .cnab240 = false, .aba = "TabSantander", .editCaptura = "edtCodBarSantander", .grupoLayout = "rgTipoLayoutSantander",
     .rotuloCodigo = "lblCodBarSantander", .codigosValidados = "11,30,31", .editTipo = "dbtTipoCodBarSantander",
     .botaoPesquisaTipo = "psqTipoCodBarSantander", .rotuloTipo = "lblTipoCodBarSantander",
     .editBancoFornecedor = "dbtCodBancoFornSantander", .botaoLimpa = "SpeedButton23", .exigeBancoFornecedor = false,
     .aparaCaptura = false, .gravaCodigoBarras = true},
    {.banco = 41, .cnab240 = false, .aba = "tabBanrisul", .editCaptura = "edtBanrisulCodBarraTT", .grupoLayout = "rgpBanrisulTipoLayout",
     .rotuloCodigo = "lblBanrisulCodBarras", .codigosValidados = "30,31", .editTipo = "edtBanrisulTipoCodBarraTT",
     .botaoPesquisaTipo = "btnBanrisulTipoCodigoBarra", .rotuloTipo = "LblTipoCodigoBarraBanrisul",
     .editBancoFornecedor = "edtBanrisulBancoFornecedorTT", .botaoLimpa = "btnBanrisulCodBarraLimpa",
     .exigeBancoFornecedor = true, .aparaCaptura = false, .gravaCodigoBarras = false},
    {.banco = 237, .cnab240 = false, .aba = "TabBradesco", .editCaptura = "ed_Codigo_Barra", .grupoLayout = "rg_Linha_Barra",
     .rotuloCodigo = "lb_Linha_Barra", .codigosValidados = "31", .editTipo = "dbtTipoCodBar", .botaoPesquisaTipo = "psqTipoCodBar",
     .rotuloTipo = "lblTipoCodBar", .editBancoFornecedor = "edBanco", .botaoLimpa = "SpeedButton1",
     .exigeBancoFornecedor = false, .aparaCaptura = false, .gravaCodigoBarras = false},
    {.banco = 237, .cnab240 = true, .aba = "TabBradescoCNAB240", .editCaptura = "edtCodBarBradesco",
     .grupoLayout = "rgTipoLayoutBradesco", .rotuloCodigo = "Label230", .codigosValidados = "19,30,31",
     .editTipo = "dbtTipoCodBarBradesco", .botaoPesquisaTipo = "psqTipoCodBarbradesco", .rotuloTipo = "lblTipoCodBarBradesco",
     .editBancoFornecedor = "dbtCodBancoFornBradesco", .botaoLimpa = "SpeedButton26", .exigeBancoFornecedor = false,
     .aparaCaptura = false, .gravaCodigoBarras = false},
    {.banco = 341, .cnab240 = false, .aba = "TabItau", .editCaptura = "edtCodBarItau", .grupoLayout = "rgTipoLayoutItau",
     .rotuloCodigo = "lblCodBarItau", .codigosValidados = "13,19,28,30,31", .editTipo = "dbtTipoCodBarItau",
     .botaoPesquisaTipo = "psqTipoCodBarItau", .rotuloTipo = "lblTipoCodBarItau", .editBancoFornecedor = "dbtCodBancoFornItau",
     .botaoLimpa = "SpeedButton22", .exigeBancoFornecedor = false, .aparaCaptura = false, .gravaCodigoBarras = false},
    {.banco = 356, .cnab240 = false, .aba = "TabReal", .editCaptura = "edtCodBarReal", .grupoLayout = "rgTipoLayoutReal",
     .rotuloCodigo = "lblCodBarReal", .codigosValidados = "30,31", .editTipo = "dbtTipoCodBarReal",
     .botaoPesquisaTipo = "psqTipoCodBarReal", .rotuloTipo = "lblTipoCodBarReal", .editBancoFornecedor = "dbtCodBancoFornReal",
     .botaoLimpa = "SpeedButton16", .exigeBancoFornecedor = false, .aparaCaptura = false, .gravaCodigoBarras = false},
    {.banco = 399, .cnab240 = false, .aba = "TabHSBC", .editCaptura = "edtCodBarHSBC", .grupoLayout = "rgTipoLayoutHSBC",
     .rotuloCodigo = "Label20", .codigosValidados = "31", .editTipo = "dbtTipoCodBarHSBC", .botaoPesquisaTipo = "psqTipoCodBarHSBC",
     .rotuloTipo = "lblTipoCodBarHSBC", .editBancoFornecedor = "DBEdit13", .botaoLimpa = "SpeedButton12",
     .exigeBancoFornecedor = false, .aparaCaptura = false, .gravaCodigoBarras = false},
    {.banco = 409, .cnab240 = false, .aba = "TabUnibanco", .editCaptura = "edtCodBarUnb", .grupoLayout = "rgTipoLayoutUnb",
     .rotuloCodigo = "lblCodBarUnb", .codigosValidados = "30,31", .editTipo = "dbtTipoCodBarUnb",
     .botaoPesquisaTipo = "psqTipoCodBarUnb", .rotuloTipo = "lblTipoCodBarUnb", .editBancoFornecedor = "dbtCodBancoFornUnb",
     .botaoLimpa = "SpeedButton18", .exigeBancoFornecedor = false, .aparaCaptura = false, .gravaCodigoBarras = false},
    {.banco = 422, .cnab240 = false, .aba = "tabSafra", .editCaptura = "edtSafraCodBarraTT", .grupoLayout = "rgpSafraTipoLayout",
     .rotuloCodigo = "lblSafraCodBarras", .codigosValidados = "CAB,COB", .editTipo = "edtSafraTipoCodBarraTT",
     .botaoPesquisaTipo = "btnSafraTipoCodigoBarra", .rotuloTipo = "LblTipoCodigoBarraSafra",
     .editBancoFornecedor = "edtSafraBancoFornecedorTT", .botaoLimpa = "btnSafraCodBarraLimpa", .exigeBancoFornecedor = true,
     .aparaCaptura = false, .gravaCodigoBarras = false},
    {.banco = 637, .cnab240 = false, .aba = "tabSofisa", .editCaptura = "edtSofisaCodBarraTT", .grupoLayout = "rgpSofisaTipoLayout",
     .rotuloCodigo = "lblSofisaCodBarras", .codigosValidados = "30,31", .editTipo = "edtSofisaTipoCodBarraTT",
     .botaoPesquisaTipo = "btnSofisaTipoCodigoBarra", .rotuloTipo = "LblTipoCodigoBarraSofisa",
     .editBancoFornecedor = "edtSofisaBancoFornecedorTT", .botaoLimpa = "btnSofisaCodBarraLimpa", .exigeBancoFornecedor = true,
     .aparaCaptura = false, .gravaCodigoBarras = false},
    {.banco = 745, .cnab240 = false, .aba = "TabCitibank", .editCaptura = "edtCodBarCtb", .grupoLayout = "rgTipoLayoutCtb",
     .rotuloCodigo = "lblCodBarCtb", .codigosValidados = "081", .editTipo = "dbtTipoCodBarCtb",
     .botaoPesquisaTipo = "psqTipoCodBarCtb", .rotuloTipo = "lblTipoCodBarCtb", .editBancoFornecedor = "dbtCodBancoFornCtb",
     .botaoLimpa = "SpeedButton20", .exigeBancoFornecedor = false, .aparaCaptura = true, .gravaCodigoBarras = false},
    {.banco = 756, .cnab240 = false, .aba = "TbSSicoob", .editCaptura = "EdtCodBarraSicoob", .grupoLayout = "RdGTipoLayoutSicoob",
     .rotuloCodigo = "Label296", .codigosValidados = "30,31", .editTipo = "DBEdTipoCodBarSicoob",
     .botaoPesquisaTipo = "SpBTipoCodigoBarraSicoob", .rotuloTipo = "LblTipoCodigoBarraSicoob",
     .editBancoFornecedor = "DBEdtCodBancoFornSicoob", .botaoLimpa = "SpBCodigoBarraSicoob", .exigeBancoFornecedor = true,
     .aparaCaptura = false, .gravaCodigoBarras = false},
};

// The values are positional and must follow the order of SecaoConta's members. Each bank appears
// once, since SecaoContaDe stops at the first match, and each also has a row in secoesBoleto,
// which EditDestinoLeitor falls back on. Prefixes and capitals vary even within a row
// (EdtLinDig1Banrisul..., edtLinDig2Banrisul...), so a name cannot be derived from its neighbours.
const SecaoConta secoesConta[] = {
    {237, "TabContasTributosComCodigoBarras", "edtCodBarraBradescoCtaTriComCodigoBarra",
     {"edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig2BradescoCtaTriComCodigoBarra",
      "edtLinDig3BradescoCtaTriComCodigoBarra", "edtLinDig4BradescoCtaTriComCodigoBarra"},
     "rgTipoLayoutBradescoCtaTriComCodigoBarra", "edtDataVencimentoCtaTriComCodigoBarra", "edtValorCtaTriComCodigoBarra",
     "SpeedButton27", "SpeedButton13"},
    {33, "TabContasTributosComCodigoBarrasSantander", "edtCodBarraSantanderCtaTriComCodigoBarra",
     {"edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig2SantanderCtaTriComCodigoBarra",
      "edtLinDig3SantanderCtaTriComCodigoBarra", "edtLinDig4SantanderCtaTriComCodigoBarra"},
     "rgTipoLayoutSantanderCtaTriComCodigoBarra", "edtDataVencimentoSantanderCtaTriComCodigoBarra",
     "edtValorSantanderCtaTriComCodigoBarra", "SpeedButton24", "SpeedButton28"},
    {756, "TbSContasTributosComCodigoBarrasSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra",
     {"EdtLinDig1SicoobCtaTriComCodigoBarra", "EdtLinDig2SicoobCtaTriComCodigoBarra",
      "EdtLinDig3SicoobCtaTriComCodigoBarra", "EdtLinDig4SicoobCtaTriComCodigoBarra"},
     "RdGTipoLayoutTributosSicoob", "EdtDataVencimentoSicoobCtaTriComCodigoBarra", "edtValorSicoobCtaTriComCodigoBarra",
     "SpeedButton30", "SpeedButton32"},
    {637, "tabSofisaContasTributosComCodigoBarras", "EdtCodBarraSofisaCtaTriComCodigoBarra",
     {"EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig2SofisaCtaTriComCodigoBarra",
      "EdtLinDig3SofisaCtaTriComCodigoBarra", "EdtLinDig4SofisaCtaTriComCodigoBarra"},
     "RdGTipoLayoutTributosSofisa", "EdtDataVencimentoSofisaCtaTriComCodigoBarra", "edtValorSofisaCtaTriComCodigoBarra",
     "btnCodBarraSofisaCtaTriComCodigoBarra", "btnSofisaCodBrrasLimpaLinhaDigitavel"},
    {41, "tabBanrisulContasTributosComCodigoBarras", "EdtCodBarraBanrisulCtaTriComCodigoBarra",
     {"EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig2BanrisulCtaTriComCodigoBarra",
      "edtLinDig3BanrisulCtaTriComCodigoBarra", "edtLinDig4BanrisulCtaTriComCodigoBarra"},
     "RdGTipoLayoutTributosBanrisul", "edtDataVencimentoBanrisulCtaTriComCodigoBarra", "edtValorBanrisulCtaTriComCodigoBarra",
     "SpeedButton39", "btnBanrisulCodBrrasLimpaLinhaDigitavel"},
};

// Pairs a lamp with the label that takes the text of TextoLampadaLeitor. The pairing exists only
// here: several label names, such as Label235, give no hint of their lamp, so keep both halves
// together when moving an entry.
const LampadaLeitor lampadas[] = {
    {"ComLed1", "lblCodBarBrd"},        {"ComLed2", "lblCodBarHSBC"},
    {"ComLed3", "lblCodBarBrasil"},     {"ComLed4", "lblCodBarraReal"},
    {"ComLed5", "lblCodBarraUnb"},      {"ComLed6", "lblCodBarraCtb"},
    {"ComLed7", "lblCodBarraItau"},     {"ComLed8", "lblCodBarraSantander"},
    {"ComLed9", "Label235"},            {"ComLed10", "Label263"},
    {"ComLed11", "Label269"},           {"ComLed12", "lblSofisaLeitorCodBarraDesativado"},
    {"ComLed13", "lblBanrisulLeitorCodBarraDesativado"}, {"ComLed14", "lblSafraLeitorCodBarraDesativado"},
    {"ComLedSicoob", "LblCodBarSicoob"}, {"ComLedCtoSicoob", "LblCodBarCtoSicoob"},
};

// The first and third names repeat editBancoFornecedor and editTipo of the secoesBoleto rows, one
// entry for each row, the two of 237 included. Renaming such a control means changing both tables.
const PaginaBancoTitulo paginasBancoTitulo[] = {
    {"edBanco", "lbbanco", "dbtTipoCodBar"},
    {"DBEdit13", "Label21", "dbtTipoCodBarHSBC"},
    {"dbtCodBancoFornBB", "lblBancoForn", "dbtTipoCodBarBB"},
    {"dbtCodBancoFornReal", "lblBancoFornReal", "dbtTipoCodBarReal"},
    {"dbtCodBancoFornUnb", "lblBancoFornUnb", "dbtTipoCodBarUnb"},
    {"dbtCodBancoFornCtb", "lblBancoFornCtb", "dbtTipoCodBarCtb"},
    {"dbtCodBancoFornItau", "lblBancoFornItau", "dbtTipoCodBarItau"},
    {"dbtCodBancoFornSantander", "lblBancoFornSantander", "dbtTipoCodBarSantander"},
    {"dbtCodBancoFornBradesco", "lblBancoFornBradesco", "dbtTipoCodBarBradesco"},
    {"edtBanrisulBancoFornecedorTT", "LblBancoFornBanrisul", "edtBanrisulTipoCodBarraTT"},
    {"edtSafraBancoFornecedorTT", "LblBancoFornSafra", "edtSafraTipoCodBarraTT"},
    {"edtSofisaBancoFornecedorTT", "LblBancoFornSofisa", "edtSofisaTipoCodBarraTT"},
    {"DBEdtCodBancoFornSicoob", "LblBancoFornSicoob", "DBEdTipoCodBarSicoob"},
};
// clang-format on

}  // namespace

// Splits the list and compares whole codes, so with "11,30,31" the method "31" passes and "1" does
// not. Codes are text: "081" does not match "81". Nothing is trimmed, so a list must have no
// spaces around its commas, and an empty method never passes.
bool SecaoBoleto::ValidaModalidade(const QString& ModalidadePagamento) const
{
    return QString::fromLatin1(codigosValidados).split(u',').contains(ModalidadePagamento);
}

// The span views a static table, so it and pointers to its entries stay valid for the whole run.
std::span<const SecaoBoleto> SecoesBoleto() { return secoesBoleto; }

// The result points into the static table: the caller must not free it and has to test it for
// null.
const SecaoBoleto* SecaoBoletoDe(int CodigoBancoModalidade, const QString& LeiautePagfor)
{
    // The layout text counts for 237 alone. Bank 341 with "CNAB 240" still searches with false,
    // which is what its row holds; without the bank test it would find no section. The text must
    // match exactly, space included.
    const bool cnab240 = CodigoBancoModalidade == 237 && LeiautePagfor == u"CNAB 240";
    // Bank and flag together identify a row. A second row for a bank with the same flag would
    // never be reached.
    for (const SecaoBoleto& s : secoesBoleto)
        if (s.banco == CodigoBancoModalidade && s.cnab240 == cnab240)
            return &s;
    return nullptr;
}

std::span<const SecaoConta> SecoesConta() { return secoesConta; }

// Looks at the bank only. For 237 it returns the section whatever the layout, so a caller that
// cares about the layout must test it itself, as EditDestinoLeitor does.
const SecaoConta* SecaoContaDe(int CodigoBancoModalidade)
{
    for (const SecaoConta& s : secoesConta)
        if (s.banco == CodigoBancoModalidade)
            return &s;
    return nullptr;
}

// Computes the locks from the row's values without touching a control. The code and the blocks are
// opposites, so exactly one of the two ways of entry is open at a time.
std::optional<EstadoSecaoConta> AlternaLayoutContasTributos(int CodigoBancoModalidade, const QString& Layout,
                                                            bool CodigoTemVencimento)
{
    if (!SecaoContaDe(CodigoBancoModalidade))
        return std::nullopt;
    // Only an exact "B" selects the bar code; an empty or unknown layout opens the four blocks.
    const bool barra = Layout == u"B";
    // valorSomenteLeitura is not named and keeps its default of true, so the amount is locked in
    // both layouts. For example, "B" with a due date in the code gives code open, blocks locked,
    // due date locked, amount locked.
    return EstadoSecaoConta{.codigoBarrasSomenteLeitura = !barra,
                            .blocosSomenteLeitura = barra,
                            .vencimentoSomenteLeitura = CodigoTemVencimento};
}

// Shares no column with ColunasLimpaLinhaDigitavelConta, so clearing one way of entry leaves the
// other's data in the row.
QStringList ColunasLimpaCodigoBarrasConta() { return {QStringLiteral("CODIGO_BARRA_BOLETO")}; }

// LINHA_DIGITAVEL_BOLETO goes with the four blocks; leaving it out would keep an old line in the
// row after its blocks were emptied.
QStringList ColunasLimpaLinhaDigitavelConta()
{
    return {QStringLiteral("LINHA_DIGITAVEL_BLOCO1"), QStringLiteral("LINHA_DIGITAVEL_BLOCO2"),
            QStringLiteral("LINHA_DIGITAVEL_BLOCO3"), QStringLiteral("LINHA_DIGITAVEL_BLOCO4"),
            QStringLiteral("LINHA_DIGITAVEL_BOLETO")};
}

// Chooses by bank, method and layout and returns a control name, not the control. It does not
// consult codigosValidados, so a boleto section can receive a code even when its bank's list lacks
// the method.
QString EditDestinoLeitor(int CodigoBancoModalidade, const QString& ModalidadePagamento, const QString& LeiautePagfor)
{
    // Bills come first because their banks also have a boleto section that would otherwise take
    // the code. Bank 33 with "11" gives edtCodBarraSantanderCtaTriComCodigoBarra. Bank 237 uses
    // its bill section only under "CNAB 240"; with another layout it falls through to
    // ed_Codigo_Barra.
    if (ModalidadePagamento == u"11")
        if (const SecaoConta* conta = SecaoContaDe(CodigoBancoModalidade);
            conta && (CodigoBancoModalidade != 237 || LeiautePagfor == u"CNAB 240"))
            return QString::fromLatin1(conta->editCodigoBarras);
    // Reached by the other methods and also by "11" where no bill section applies: bank 341 with
    // "11" gives edtCodBarItau.
    if (const SecaoBoleto* boleto = SecaoBoletoDe(CodigoBancoModalidade, LeiautePagfor))
        return QString::fromLatin1(boleto->editCaptura);
    // The reader tests for this empty name and shows MensagemLeitorSemBanco in place of delivering
    // the text.
    return QString();
}

QString MensagemLeitorSemBanco() { return QStringLiteral("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"); }

std::span<const LampadaLeitor> LampadasLeitor() { return lampadas; }

QString TextoLampadaLeitor(bool Acesa)
{
    return Acesa ? QStringLiteral("Leitor CodBar ativado") : QStringLiteral("Leitor CodBar desativado");
}

std::span<const PaginaBancoTitulo> PaginasBancoTitulo() { return paginasBancoTitulo; }

// Returns the values the row should hold and changes none of its arguments. The default layout
// comes through a callback, so the rule itself needs no database. Example: supplier bank 341, last
// defaulted 237, layout 5 and a default of 12 for 341 give bank 341, layout 12 and the flag true.
RegraBancoTitulo AplicaRegraBancoTitulo(const QString& TextoEditBanco, const Variant& CodigoBancoFornecedor,
                                        const Variant& NovoCodBanco, const Variant& IdTipoCodBar,
                                        const std::function<double(const Variant&)>& TipoCodBarPadrao)
{
    RegraBancoTitulo r{NovoCodBanco, IdTipoCodBar, false};
    // A blank edit never counts as another bank. One null against one value is a difference, two
    // nulls are not. The order of the tests matters: numbers are compared only once both sides are
    // known to be non-null.
    const bool outroBanco = !TextoEditBanco.trimmed().isEmpty() &&
                            (VarIsNull(CodigoBancoFornecedor) != VarIsNull(NovoCodBanco) ||
                             (!VarIsNull(NovoCodBanco) && VarToFloat(CodigoBancoFornecedor) != VarToFloat(NovoCodBanco)));
    // Keeps a layout the user chose as long as the bank is the same. A blank layout goes on to the
    // lookup even then.
    if (!outroBanco && !VarToStr(IdTipoCodBar).trimmed().isEmpty())
        return r;
    // The supplier bank can be null here when the layout is blank, so the callback has to accept a
    // null.
    const double padrao = TipoCodBarPadrao(CodigoBancoFornecedor);
    // The bank is recorded even when it has no default, so an existing layout is not looked up
    // again on the next call. The caller must therefore store NovoCodBanco whatever the flag says.
    r.NovoCodBanco = CodigoBancoFornecedor;
    // Zero means no default and keeps the present layout. The flag tells that a default was
    // applied, even if it equals the layout already there.
    if (padrao > 0) {
        r.IdTipoCodBar = padrao;
        r.idTipoCodBarMudou = true;
    }
    return r;
}

/*
 * Computes how the modality screen should look and which columns to fill, without touching a
 * control: the results pile up in an EstadoTela. MostraTabBanco picks the bank's tab, then hands a
 * copy of the input with the new visibilities to AjustaTelaModalidade, which runs the first
 * matching entry of RegrasDosBancos and ends with DefaultsFavorecido. SubAbasNaExibicao and
 * LimpaPixNaExibicao are entry points of their own, each returning a separate result. Order
 * carries meaning: a later setting of a control replaces the earlier one, and the last write to a
 * column is the one ValorAtual reads.
 */
#include "payment_methods/editor/TelaModalidade.h"

#include "payment_methods/editor/TelaCnab240.h"
#include "payment_methods/editor/TelaBancosVisao.h"

#include "platform/ui/Controls.h"

#include <initializer_list>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

bool Em(const QString& m, std::initializer_list<const char*> lista)
{
    for (const char* c : lista)
        if (m == QLatin1String(c))
            return true;
    return false;
}

// A text of blanks counts as empty, the same as null.
bool Vazio(const Variant& v) { return VarIsNull(v) || VarToStr(v).trimmed().isEmpty(); }

// Null becomes 0, so callers can test for a filled code with "> 0" or "!= 0" without a null check
// of their own.
double Numero(const Variant& v) { return VarIsNull(v) ? 0.0 : VarToFloat(v); }

// The row as the rule has written it so far (its earlier writes first).
Variant ValorAtual(const EntradaTela& e, const EstadoTela& s, const QString& coluna)
{
    // Searched from the back because a column may be written more than once and the last write
    // counts. A column last written as Null is returned as Null, and the stored value does not
    // show through.
    for (auto it = s.Gravacoes.rbegin(); it != s.Gravacoes.rend(); ++it)
        if (it->first == coluna)
            return it->second;
    return e.Valor(coluna);
}

bool Visivel(const std::map<QString, bool>& v, const char* nome)
{
    // A control that the map does not know counts as visible, so a missing name passes the test
    // and does not block a default.
    auto it = v.find(S(nome));
    return it == v.end() || it->second;
}

bool AlgumVisivel(const std::map<QString, bool>& v, std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes)
        if (Visivel(v, n))
            return true;
    return false;
}

// Only this sub-tab of its page control is shown, and it is active.
void So(EstadoTela& s, std::initializer_list<const char*> irmas, const char* aba, const QString& titulo = QString())
{
    // Hiding the sisters and activating the tab touch different controls. A null titulo leaves the
    // tab's caption as it is.
    for (const char* i : irmas)
        if (qstrcmp(i, aba) != 0)
            s.Esconde(S(i));
    s.Ativa(S(aba), titulo);
}

const AbaDeBanco* AbaDoBanco(const EntradaTela& e)
{
    for (const AbaDeBanco& a : AbasDeBanco()) {
        if (a.Banco != e.Banco)
            continue;
        // Cnab240 is 0 for a tab that serves any layout, 1 for "CNAB 240" only and -1 for the
        // other layouts. For bank 237 with "CNAB 240" the -1 entry fails, since (-1 == 1) is false
        // and cnab is true, and the search goes on to the entry with 1. The pointer leads into the
        // static table; null means the bank has no tab.
        const bool cnab = e.Leiaute == QLatin1String("CNAB 240");
        if (a.Cnab240 == 0 || (a.Cnab240 == 1) == cnab)
            return &a;
    }
    return nullptr;
}

// ---------------------------------------------------------------- Bradesco PAG-FOR

const std::initializer_list<const char*> kPaginasPagFor = {"TabSheet_cc", "TabSheet_doc", "TabSheet_terceiro",
                                                           "TabSheet_ChequeOp", "TabDDA"};

// Common part of "03", "07" and "08", which share TabSheet_doc. Only "07" locks the amount, and
// only "03" hides the hour of the balance query.
void DocTed(EstadoTela& s, bool valorSomenteLeitura, bool horaConsulta)
{
    s.Habilita(S("KelvorRadioGroup2")).Passo(S("rgTipoDocTedClick"));
    s.Habilita(S("KelvorRadioGroup3")).Habilita(S("KelvorRadioGroup4"));
    s.Trava(S("dbeValorDOC"), valorSomenteLeitura);
    s.Mostra(S("pnlHoraConsultaSaldoDOC"), horaConsulta);
}

EstadoTela SubAbasPagFor(const EntradaTela& e)
{
    // A modality without a branch returns an empty state, which changes nothing on the screen.
    EstadoTela s;
    const QString& m = e.Modalidade;
    if (m == QLatin1String("01")) {
        So(s, kPaginasPagFor, "TabSheet_cc", S("Crédito em Conta Corrente"));
        s.Grava(S("INSTRUCAO"), Null());
        s.Mostra(S("pnlTipoDocumentoPagFor")).Trava(S("dbeValorCC"), false).Esconde(S("pnlHoraConsultaSaldoCC"));
    } else if (m == QLatin1String("02")) {
        So(s, kPaginasPagFor, "TabSheet_ChequeOp");
        s.Trava(S("dbeValorChequeOP"), true);
    } else if (m == QLatin1String("03")) {
        So(s, kPaginasPagFor, "TabSheet_doc", S("DOC - Documento de Ordem de Crédito"));
        DocTed(s, false, false);
    } else if (m == QLatin1String("05")) {
        // Shares TabSheet_cc with "01", so both branches settle the same two panels in opposite
        // ways; dropping one setting would leave the other modality's panel in place.
        So(s, kPaginasPagFor, "TabSheet_cc", S("Crédito em Conta Corrente Real Time"));
        s.Esconde(S("pnlTipoDocumentoPagFor")).Trava(S("dbeValorCC"), false).Mostra(S("pnlHoraConsultaSaldoCC"));
    } else if (m == QLatin1String("07")) {
        So(s, kPaginasPagFor, "TabSheet_doc", S("TED CIP"));
        DocTed(s, true, true);
    } else if (m == QLatin1String("08")) {
        So(s, kPaginasPagFor, "TabSheet_doc", S("TED STR"));
        DocTed(s, false, true);
    } else if (m == QLatin1String("31")) {
        // The sisters are hidden by name here and TabDDA is not among them, so it keeps its state,
        // where So would hide it.
        s.Ativa(S("TabSheet_terceiro"));
        s.Esconde(S("TabSheet_cc")).Esconde(S("TabSheet_doc")).Esconde(S("TabSheet_ChequeOp"));
        // The exit step of the bank edit is requested only when a bank code is present; null reads
        // as 0 and skips it.
        if (Numero(e.Valor(S("CODIGO_BANCO_FORNECEDOR"))) > 0)
            s.Passo(S("edBancoExit"));
        s.Trava(S("dbeValorTerceiro"), true);
    } else if (m == QLatin1String("30")) {
        So(s, kPaginasPagFor, "TabDDA", S("Rastreamento de Titulos (DDA)"));
    }
    return s;
}

void RegraPagFor(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    // The sub-tabs of this layout come from SubAbasPagFor, not from this rule. The two defaults
    // apply to new rows only, so an existing row keeps what it has, while the panel for "30" is
    // settled in any state.
    const QString& m = e.Modalidade;
    if (m == QLatin1String("01") && e.Novo())
        s.Grava(S("TIPO_DOCUMENTO"), S("05"));
    else if (m == QLatin1String("07") && e.Novo())
        s.Grava(S("CAMPO_LIVRE"), S("C"));
    else if (m == QLatin1String("30")) {
        const Variant b = e.Valor(S("CODIGO_BANCO_FORNECEDOR"));
        // Shown for a filled-in bank other than Bradesco (237). Both tests are needed: an empty
        // code reads as 0, which differs from 237 and would show the panel.
        s.Mostra(S("Panel14"), !Vazio(b) && Numero(b) != 237);
    }
}

// ---------------------------------------------------------------- Citibank

void RegraCitibank(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    const QString& m = e.Modalidade;
    // The codes of this bank have three digits. A modality in neither group leaves the sub-tabs
    // and payee panels alone, but the lines after the block still run.
    const bool credito = Em(m, {"071", "072", "073", "083"});
    if (credito || m == QLatin1String("081")) {
        s.Ativa(S(credito ? "TabCreditoCCCtb" : "TabDupBancariaCtb"));
        s.Esconde(S(credito ? "TabDupBancariaCtb" : "TabCreditoCCCtb"));
        s.Mostra(S("pnlFavorecidoCtb")).Mostra(S("pnlDadosFavorecidoCtb"));
        if (!credito)
            s.Passo(S("MontaGridCamposBoleto"));
    }
    s.Mostra(S("pnlFilialCCCtb"), m == QLatin1String("073"));
    // Asks for the visibility after this rule's own changes: the sub-tab just set above, or the
    // one that came in e when no branch ran.
    if (Visivel(VisiveisApos(e, s), "TabCreditoCCCtb"))
        s.Passo(S("dbeFilialCitiBankExit"));
}

// ---------------------------------------------------------------- Unibanco

const std::initializer_list<const char*> kPaginasUnibanco = {"TabCreditoCCUnb", "TabDupBancariaUnb", "TabTributoUnb"};

void RegraUnibanco(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    const QString& m = e.Modalidade;
    if (Em(m, {"01", "02", "03", "04"})) {
        So(s, kPaginasUnibanco, "TabCreditoCCUnb");
        s.Mostra(S("pnlFavorecidoUnb")).Mostra(S("pnlDadosFavorecidoUnb"));
    } else if (Em(m, {"30", "31"})) {
        So(s, kPaginasUnibanco, "TabDupBancariaUnb");
        s.Mostra(S("pnlFavorecidoUnb")).Mostra(S("pnlDadosFavorecidoUnb"));
        s.Passo(S("MontaGridCamposBoleto"));
    } else if (Em(m, {"05", "06", "07"})) {
        So(s, kPaginasUnibanco, "TabTributoUnb");
        s.Mostra(S("pnlFavorecidoUnb")).Esconde(S("pnlDadosFavorecidoUnb"));
        // Within the tax group "07" differs from "05" and "06" by the document type panel and by
        // an exercise of six digits (AAAAMM) where the others take eight (AAAAMMDD).
        s.Mostra(S("pnlTipoDocumentoUnb"), m == QLatin1String("07"));
        s.Titulo(S("lblExercicioUnb"), S(m == QLatin1String("07") ? "Exercício (AAAAMM)" : "Exercício (AAAAMMDD)"));
        s.Habilita(S("dbeNumReferenciaUnb"), m != QLatin1String("05"));
        for (const char* p : {"pnlFGTSUnb", "pnlParcelaTributoUnb", "pnlIeTributoUnb", "pnlDividaAtivaTributoUnb"})
            s.Esconde(S(p));
        for (const char* p : {"pnlDataExercicioUnb", "pnlValorOutrasEntidadesUnb", "pnlTipoServicoTributoUnb"})
            s.Mostra(S(p));
    }
    // Outside the chain, so these are settled for all modalities: the revenue panel shown for "05"
    // is hidden again by any other code.
    s.Mostra(S("pnlReceitaTributoUnb"), m == QLatin1String("05"));
    s.Habilita(S("psqCodPagGPSUnb"), m == QLatin1String("07"));
    s.Habilita(S("rgCamaraCompensacaoUnb:8"), m == QLatin1String("01"));
    for (const char* i : {"1", "2", "3", "4"})
        s.Habilita(S("rgTipoServicoUnb:") + S(i), Em(m, {"01", "02"}));
    // An empty modality enables these items too, whereas items "1" to "4" need "01" or "02".
    for (const char* i : {"7", "8"})
        s.Habilita(S("rgTipoServicoUnb:") + S(i), m == QLatin1String("04") || m.isEmpty());
}

// ---------------------------------------------------------------- payee defaults

void DefaultsFavorecido(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas)
{
    // One snapshot of the visibility is enough, as nothing below shows or hides a control. Column
    // values do change on the way, so they are read anew through vazio and ValorAtual.
    const auto vis = VisiveisApos(e, s);
    auto vazio = [&](const char* c) { return Vazio(ValorAtual(e, s, S(c))); };
    auto titulo = [&](const char* c) { return e.ValorTitulo(S(c)); };

    // The supplier of the title becomes the payee only on a new row whose name is still empty, so
    // a name written by the bank's rule is not replaced here.
    if (e.Novo() && vazio("RAZAO_SOCIAL_FAVORECIDO") &&
        AlgumVisivel(vis, {"pnlFavorecidoBradesco", "pnlFavorecidoBB", "pnlFavorecidoReal", "pnlFavorecidoSantander",
                           "pnlFavorecidoUnb", "pnlFavorecidoCtb", "PnlFavorecidoSicoob", "TabBradesco",
                           "TabBradescoCNAB240", "TabHSBC"}))
        s.Grava(S("RAZAO_SOCIAL_FAVORECIDO"), titulo("RAZAO_SOCIAL_FORNECEDOR"));

    // This block does not ask for a new row: an existing Itaú row with empty drawer or payer
    // columns is filled as well. The drawer's name is taken through ValorAtual, so it includes a
    // payee name written just before.
    if (Visivel(vis, "pnlFavorecidoItau")) {
        const auto empresa = consultas.Empresa(titulo("CODIGO_EMPRESA_LOCAL"));
        if (vazio("RAZAO_SOCIAL_SACADOR"))
            s.Grava(S("RAZAO_SOCIAL_SACADOR"), ValorAtual(e, s, S("RAZAO_SOCIAL_FAVORECIDO")));
        // The payer's name stands for the whole group: when it is empty and the company is found,
        // name, person type and document are written together, even if the last two had values.
        if (empresa && vazio("RAZAO_SOCIAL_PAGADOR")) {
            s.Grava(S("RAZAO_SOCIAL_PAGADOR"), empresa->razao_social);
            s.Grava(S("TIPO_PESSOA_PAGADOR"), empresa->tipo_pessoa);
            s.Grava(S("CNPJ_CPF_PAGADOR"), empresa->cgc);
        }
    }

    // Person type and document are a pair describing one party, so both are written when the
    // document is empty.
    if (e.Novo() && vazio("CNPJ_CPF_FAVORECIDO") &&
        AlgumVisivel(vis, {"TabHSBC", "TabBradesco", "pnlDadosFavorecidoBB", "pnlDadosFavorecidoReal",
                           "pnlDadosFavorecidoUnb", "pnlDadosFavorecidoCtb", "pnlFavorecidoSantander",
                           "pnlFavorecidoBradesco", "PnlFavorecidoSicoob"})) {
        s.Grava(S("TIPO_PESSOA_FAVORECIDO"), titulo("TIPO_PESSOA_FORNECEDOR"));
        s.Grava(S("CNPJ_CPF_FAVORECIDO"), titulo("CGC_FORNECEDOR"));
    }

    // Has to come after the payee's document is filled, because it copies the value recorded
    // there; earlier it would find the column still empty on a new row.
    if (Visivel(vis, "pnlFavorecidoItau") && vazio("CNPJ_CPF_SACADOR")) {
        s.Grava(S("TIPO_PESSOA_SACADOR"), ValorAtual(e, s, S("TIPO_PESSOA_FAVORECIDO")));
        s.Grava(S("CNPJ_CPF_SACADOR"), ValorAtual(e, s, S("CNPJ_CPF_FAVORECIDO")));
    }

    // A title with its own payee overrides the supplier's data without testing for empty columns.
    // It comes after the supplier defaults so that its writes are the last ones.
    if (e.Novo() && Numero(titulo("CODIGO_FAVORECIDO")) != 0) {
        s.Grava(S("TIPO_PESSOA_FAVORECIDO"), titulo("TIPO_PESSOA_FORNECEDOR"));
        s.Grava(S("CNPJ_CPF_FAVORECIDO"), titulo("CGC_FAVORECIDO"));
        s.Grava(S("CODIGO_BANCO_FORNECEDOR"), titulo("CODIGO_BANCO_FAVORECIDO_CCE"));
        s.Grava(S("CODIGO_AGENCIA_FORNECEDOR"), titulo("AGENCIA_FAVORECIDO_CCE"));
        s.Grava(S("CONTA_CORRENTE_FORNECEDOR"), titulo("CONTA_FAVORECIDO_CCE"));
        s.Grava(S("DIGITO_AGENCIA_FORNECEDOR"), titulo("DIGITO_AGENCIA_CCE"));
        s.Grava(S("DIGITO_CONTA_FORNECEDOR"), titulo("DIGITO_CONTA_FAVORECIDO_CCE"));
        s.Grava(S("RAZAO_SOCIAL_FAVORECIDO"), titulo("RAZAO_FAVORECIDO"));
    }

    // The clean-up runs last, so it also removes values recorded above. For Bradesco CNAB 240 with
    // "16", the visible pnlFavorecidoBradesco brings in the supplier's name, then the hidden
    // pnlDadosFavorecidoBradesco, which is the tab's name panel, sets it back to Null. Existing
    // rows are left alone.
    const AbaDeBanco* aba = AbaDoBanco(e);
    if (!e.Novo() || !aba)
        return;
    if (!vazio("RAZAO_SOCIAL_FAVORECIDO") && !Visivel(vis, aba->PainelNome))
        s.Grava(S("RAZAO_SOCIAL_FAVORECIDO"), Null());
    if (!vazio("CNPJ_CPF_FAVORECIDO") && !Visivel(vis, aba->PainelDocumento)) {
        s.Grava(S("TIPO_PESSOA_FAVORECIDO"), Null());
        s.Grava(S("CNPJ_CPF_FAVORECIDO"), Null());
    }
}

}  // namespace

// ---------------------------------------------------------------- EstadoTela

EstadoTela& EstadoTela::Mostra(const QString& nome, bool visivel)
{
    // The entry is created on first use and only this property is set. Properties that stay unset
    // mean "no change", which is what lets VisiveisApos skip them.
    Controles[nome].Visivel = visivel;
    return *this;
}

EstadoTela& EstadoTela::Ativa(const QString& aba, const QString& titulo)
{
    auto& c = Controles[aba];
    c.Visivel = true;
    c.Ativo = true;
    // Tests for null and not for empty: an empty but non-null string would be recorded as a blank
    // caption.
    if (!titulo.isNull())
        c.Titulo = titulo;
    return *this;
}

EstadoTela& EstadoTela::Titulo(const QString& nome, const QString& titulo)
{
    Controles[nome].Titulo = titulo;
    return *this;
}

EstadoTela& EstadoTela::Habilita(const QString& nome, bool habilitado)
{
    Controles[nome].Habilitado = habilitado;
    return *this;
}

EstadoTela& EstadoTela::Trava(const QString& nome, bool somenteLeitura)
{
    // Read-only state and colour go together, so a locked edit takes the menu colour and an
    // unlocked one the window colour again.
    auto& c = Controles[nome];
    c.SomenteLeitura = somenteLeitura;
    c.Cor = somenteLeitura ? clMenu : clWindow;
    return *this;
}

EstadoTela& EstadoTela::Grava(const QString& coluna, const Variant& valor)
{
    // Appends without comparing or checking the row's state. Repeated columns are kept in order,
    // and readers take the last.
    Gravacoes.emplace_back(coluna, valor);
    return *this;
}

EstadoTela& EstadoTela::Passo(const QString& nome)
{
    // Steps are kept in the order of the calls, and a step recorded twice is listed twice.
    Passos.push_back(nome);
    return *this;
}

EstadoTela& EstadoTela::Tamanho(const QString& nome, int caracteres)
{
    Controles[nome].Tamanho = caracteres;
    return *this;
}

EstadoTela& EstadoTela::Junta(const EstadoTela& outro)
{
    // Merges outro on top of this state. Its writes and steps go to the end, so its writes are the
    // ones ValorAtual finds first, and VModalidade is replaced only if outro has set it.
    for (const auto& [nome, p] : outro.Controles)
        Controles[nome].Junta(p);
    Gravacoes.insert(Gravacoes.end(), outro.Gravacoes.begin(), outro.Gravacoes.end());
    Passos.insert(Passos.end(), outro.Passos.begin(), outro.Passos.end());
    if (outro.VModalidade)
        VModalidade = outro.VModalidade;
    return *this;
}

Variant EntradaTela::Valor(const QString& coluna) const
{
    // An absent column reads as Null, so callers cannot tell it from a stored null. Using find
    // keeps the map unchanged, where operator[] would add an entry.
    auto it = Linha.find(coluna);
    return it == Linha.end() ? Null() : it->second;
}

Variant EntradaTela::ValorTitulo(const QString& coluna) const
{
    auto it = Titulo.find(coluna);
    return it == Titulo.end() ? Null() : it->second;
}

std::map<QString, bool> VisiveisApos(const EntradaTela& e, const EstadoTela& s)
{
    // Starts from a copy of the visibility on the screen and lays over it only the controls whose
    // visibility s has set.
    std::map<QString, bool> v = e.Visiveis;
    for (const auto& [nome, p] : s.Controles)
        if (p.Visivel)
            v[nome] = *p.Visivel;
    return v;
}

// ---------------------------------------------------------------- tables

const std::vector<AbaDeBanco>& AbasDeBanco()
{
    // In the page control's order.
    static const std::vector<AbaDeBanco> abas = {
        {"TabBradesco", "Bradesco", 237, -1, "TabBradesco", "TabBradesco"},
        {"TabHSBC", "HSBC", 399, 0, "TabHSBC", "TabHSBC"},
        {"TabBrasil", "Banco do Brasil", 1, 0, "pnlFavorecidoBB", "pnlDadosFavorecidoBB"},
        {"TabReal", "Banco Real", 356, 0, "pnlFavorecidoReal", "pnlDadosFavorecidoReal"},
        {"TabUnibanco", "Unibanco", 409, 0, "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb"},
        {"TabCitibank", "CitiBank", 745, 0, "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb"},
        {"TabItau", "Itaú", 341, 0, "pnlFavorecidoItau", "pnlDadosFavorecidoItau"},
        {"TabSantander", "Santander", 33, 0, "pnlFavorecidoSantander", "pnlDadosFavorecidoSantander"},
        // The name panel of the CNAB 240 tab is the document panel, both steps.
        {"TabBradescoCNAB240", "Bradesco", 237, 1, "pnlDadosFavorecidoBradesco", "pnlDadosFavorecidoBradesco"},
        {"TbSSicoob", "SICOOB", 756, 0, "PnlFavorecidoCPF_CNPJSicoob", "PnlFavorecidoCPF_CNPJSicoob"},
        {"tabSofisa", "Sofisa", 637, 0, "pnlSofisaFavorecido", "pnlSofisaFavorecido"},
        {"tabBanrisul", "Banrisul", 41, 0, "PnlBanrisulFavorecido", "PnlBanrisulFavorecido"},
        {"tabSafra", "Safra", 422, 0, "PnlSafraFavorecido", "PnlSafraFavorecido"},
    };
    // The table is built once and not changed, so pointers to its entries stay valid; AbaDoBanco
    // returns such pointers and MostraTabBanco compares them.
    return abas;
}

// The first entry that fits is used. A null condition fits any layout; the two entries for 237
// have opposite conditions, so exactly one of them applies. Bank 399 has no entry: its sub-tabs
// come from RegraHSBC through SubAbasNaExibicao.
const std::vector<RegraBanco>& RegrasDosBancos()
{
    static const std::vector<RegraBanco> regras = {
        {237, [](const EntradaTela& e) { return e.Leiaute != QLatin1String("CNAB 240"); }, RegraPagFor},
        {745, nullptr, RegraCitibank},
        {409, nullptr, RegraUnibanco},
        {237, [](const EntradaTela& e) { return e.Leiaute == QLatin1String("CNAB 240"); }, RegraBradescoCnab240},
        {341, nullptr, RegraItau},
        {356, nullptr, RegraReal},
        {33, nullptr, RegraSantander},
        {1, nullptr, RegraBrasil},
        {41, nullptr, RegraBanrisul},
        {422, nullptr, RegraSafra},
        {637, nullptr, RegraSofisa},
        {756, nullptr, RegraSicoob},
    };
    return regras;
}

EstadoTela MostraTabBanco(const EntradaTela& e, ConsultasTela& consultas)
{
    EstadoTela s;
    // When the row is not open no tab is chosen, and the loop below hides all of them.
    const AbaDeBanco* mostrada = e.Aberta() ? AbaDoBanco(e) : nullptr;
    // Compared by address and not by bank number, since bank 237 has two tabs and only the one for
    // the layout may show.
    for (const AbaDeBanco& a : AbasDeBanco())
        s.Mostra(S(a.Aba), &a == mostrada);
    if (mostrada)
        s.Ativa(S(mostrada->Aba));
    // Set to a null string, which is not the same as left unset: it tells Junta and the caller to
    // clear the value.
    s.VModalidade = QString();
    if (e.Banco == 41 || e.Banco == 422 || e.Banco == 637 || e.Banco == 756)
        s.Passo(S("AbreConsultasModalidadeBanco"));
    // The rules have to see the screen as it will be after the tab change, so they get a copy with
    // the new visibilities and a cleared VModalidade. With e itself, DefaultsFavorecido would
    // judge by the previous bank's tab.
    EntradaTela depois = e;
    depois.Visiveis = VisiveisApos(e, s);
    depois.VModalidade = QString();
    return s.Junta(AjustaTelaModalidade(depois, consultas));
}

EstadoTela AjustaTelaModalidade(const EntradaTela& e, ConsultasTela& consultas)
{
    EstadoTela s;
    // Hidden before the rule runs, so that a rule can show them again; afterwards it would undo
    // Bradesco's PIX sub-tab and Santander's notes.
    s.Esconde(S("TabPix")).Esconde(S("pnlObservacao"));
    for (const RegraBanco& r : RegrasDosBancos())
        if (r.Banco == e.Banco && (!r.Vale || r.Vale(e))) {
            r.Regra(e, s, consultas);
            break;
        }
    // Needs the panels the rule has just shown or hidden, and its writes. It runs even when no
    // rule fits the bank.
    DefaultsFavorecido(e, s, consultas);
    return s;
}

EstadoTela RegraHSBC(const EntradaTela& e)
{
    // The flags say what the modality allows, so they are negated where they go to Trava. Modality
    // "05" has the agency locked, account and purpose open, and no INSS panel.
    struct Linha {
        const char* modalidade;
        const char* titulo;
        bool agencia, conta, finalidade, inss;
    };
    static const Linha tabela[] = {
        {"01", "Crédito em Conta Corrente", true, true, true, false},
        {"02", "Crédito Administrativo", true, false, true, false},
        {"03", "DOC - Documento de Ordem de Crédito", true, true, true, false},
        {"05", "Crédito em Conta Poupança", false, true, true, false},
        {"07", "Emissão de Cheque Salário", false, false, true, false},
        {"34", "Arrecadação de Tributos Federeais", false, false, false, true},
    };
    EstadoTela s;
    const QString& m = e.Modalidade;
    for (const Linha& l : tabela) {
        if (m != QLatin1String(l.modalidade))
            continue;
        s.Mostra(S("PageControl3")).Ativa(S("TabSheet1"), S(l.titulo)).Esconde(S("TabSheet2"));
        s.Trava(S("dbeAgenciaHSBC"), !l.agencia).Trava(S("dbeDigAgenciaHSBC"), !l.agencia);
        s.Trava(S("dbeContaHSBC"), !l.conta).Trava(S("dbeDigContaHSBC"), !l.conta);
        // Set directly because Trava would also change the group's colour.
        s.Controles[S("rgFinalidadeDocHSBC")].SomenteLeitura = !l.finalidade;
        s.Mostra(S("pnlInssHSBC"), l.inss);
        s.Trava(S("dbeValorHSBC"), false);
        return s;
    }
    if (Em(m, {"30", "31"})) {
        s.Esconde(S("TabSheet1"));
        s.Ativa(S("TabSheet2"), S(m == QLatin1String("30") ? "Liquidação de Títulos em Carteira de Cobrança no HSBC"
                                                            : "Liquidação de Títulos em Carteira em outros Bancos"));
        // As in SubAbasPagFor for "31", the exit step is requested only with a bank code above 0.
        if (Numero(e.Valor(S("CODIGO_BANCO_FORNECEDOR"))) > 0)
            s.Passo(S("DBEdit13Exit"));
    }
    return s;
}

EstadoTela SubAbasNaExibicao(const EntradaTela& e)
{
    // Bradesco is split by layout: with "CNAB 240" its sub-tabs are settled by
    // RegraBradescoCnab240, and here it gets an empty state like the other banks.
    if (e.Banco == 237 && e.Leiaute != QLatin1String("CNAB 240"))
        return SubAbasPagFor(e);
    if (e.Banco == 399)
        return RegraHSBC(e);
    return {};
}

EstadoTela LimpaPixNaExibicao(const EntradaTela& e)
{
    EstadoTela s;
    const bool pix = e.Modalidade == QLatin1String("45");
    // "47" is cleaned only while an existing row is edited, "45" in any state.
    const bool qrcode = e.Modalidade == QLatin1String("47") && e.Estado == EstadoLinhaModalidade::Editando;
    if (!pix && !qrcode)
        return s;
    // Both PIX modalities drop the bank and account data. Then each drops the other's target: "45"
    // the QR code, "47" the key and its type.
    for (const char* c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                          "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
        s.Grava(S(c), Null());
    if (pix)
        s.Grava(S("PIX_QRCODE"), Null());
    else
        s.Grava(S("TIPO_CHAVE"), Null()).Grava(S("CHAVE_PIX"), Null());
    return s;
}

QString RotuloDoEdit(const QString& edit)
{
    if (edit.isEmpty())
        return {};
    int i = 0;
    // Skips the leading lower-case prefix of the edit's name: "dbeAgFornItau" stops at index 3 and
    // gives "lblAgFornItau". The size test ends the loop for a name without capitals, which yields
    // just "lbl".
    while (i < edit.size() && edit[i].isLower())
        ++i;
    return QStringLiteral("lbl") + edit.mid(i);
}

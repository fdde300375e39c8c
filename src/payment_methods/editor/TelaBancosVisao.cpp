/*
 * Turns a row's payment modality into the changes its bank's tab needs: pages and controls to
 * show, columns to write and named steps to run. The rules only append these to the EstadoTela
 * they are given; nothing is applied here. The screen rules hide the bank's pages and open the one
 * that fits the modality, and the defaults rules then clear or fill columns of a new row.
 * Differences in control names sit in one TelaBanco table per bank, so the same helpers serve the
 * four. Because both phases share the state, a later write to a column is meant to win over an
 * earlier one, and Atual reads it that way.
 */
#include "payment_methods/editor/TelaBancosVisao.h"

#include "payment_methods/codbar/SecoesPix.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Lista = std::initializer_list<const char*>;

QString S(const char* s) { return QString::fromUtf8(s); }

// Membership in a list of codes: equality with one of them, never containment.
bool Em(const QString& m, Lista lista)
{
    // A row without a modality matches no list, so none of the pages opens.
    if (m.isEmpty())
        return false;
    return std::any_of(lista.begin(), lista.end(), [&](const char* c) { return m == QLatin1String(c); });
}

bool Vazio(const Variant& v) { return VarIsNull(v) || VarToStr(v).trimmed().isEmpty(); }

// Empty counts as 0, which lets callers test for a real code with "> 0".
double Numero(const Variant& v) { return Vazio(v) ? 0.0 : VarToFloat(v); }

// The row as the run has written it so far.
Variant Atual(const EntradaTela& e, const EstadoTela& s, const char* coluna)
{
    const QString c = S(coluna);
    // Searched from the end so that the last write wins. A column the run has set to null comes
    // back as null, not as the row's old value.
    for (auto it = s.Gravacoes.rbegin(); it != s.Gravacoes.rend(); ++it)
        if (it->first == c)
            return it->second;
    return e.Valor(c);
}

bool EdicaoOuInclusao(const EntradaTela& e)
{
    return e.Estado == EstadoLinhaModalidade::Editando || e.Estado == EstadoLinhaModalidade::Inserindo;
}

// A favoured party's account stays locked (the editor locks it on showing).
bool TemFavorecido(const EntradaTela& e) { return Numero(e.ValorTitulo(S("CODIGO_FAVORECIDO"))) > 0; }

// Writes nulls rather than dropping the columns from the state, so a later PreencheSeVazio sees
// them as empty and fills them.
void Limpa(EstadoTela& s, Lista colunas)
{
    for (const char* c : colunas)
        s.Grava(S(c), Null());
}

const Lista kBoleto = {"CODIGO_BARRA_BOLETO",    "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                       "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO",
                       "DATA_PAGAMENTO_BOLETO"};
const Lista kFgts = {"ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL"};
const Lista kTributo = {"CODIGO_RECEITA_TRIBUTO", "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE",
                        "NOME_CONTRIBUINTE",      "EXERCICIO",                 "VALOR_OUTRAS_ENTIDADES"};
const Lista kInss = {"CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"};
// The supplier's bank account, which the PIX defaults clear because a key takes its place.
const Lista kConta = {"CODIGO_BANCO_FORNECEDOR",   "BANCO_CREDITO",           "CODIGO_AGENCIA_FORNECEDOR",
                      "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
const Lista kTransferencia = {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "INDICATIVO_FORMA_PAGAMENTO"};
// The kBoleto columns except CODIGO_BARRA_BOLETO, so Sofisa's PIX defaults leave that one alone.
const Lista kLinhaDigitavel = {"LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                               "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"};

// The controls of one bank's tab the rules work on.
struct TelaBanco {
    const char* paginas;  // the page control
    // Each page the rules can open must be listed here, since Inicio hides only the listed ones
    // before a run opens another.
    Lista abas;           // its pages
    Lista favorecido;     // shown at the start of every run
    const char* bancoCredito;  // the credit page's bank edit (its name rule: + "Exit")
    const char* bancoTitulo;   // the title page's bank edit (its title-bank rule: + "Exit")
    const char* layoutTributos;  // the bills page's layout choice
    const char* camara;          // the credit page's clearing-house choice
    // The tax page: exercise label and edit, the controls shown only for "16",
    // and the favoured party's panel it hides.
    const char* rotuloExercicio;
    const char* editExercicio;
    Lista soEm16;
    // Also listed in favorecido, so the next run's Inicio shows it again after the tax page has
    // hidden it.
    const char* favorecidoTributo;
};

const TelaBanco kBanrisul = {
    "pgcBanrisul",
    {"tabBanrisulContaCorrente", "tabBanrisulTT", "tabBanrisulContasTributosComCodigoBarras", "tabBanrisulTributo"},
    {"PnlBanrisulFavorecido"},
    "edtBanrisulBancoFornecedor",
    "edtBanrisulBancoFornecedorTT",
    "RdGTipoLayoutTributosBanrisul",
    "rgpBanrisulCamaraCompensacao",
    "lblExercicioBanrisul",
    "edtExercicioBanrisul",
    {"pnlBanrisulTributoReferencia", "pnlBanrisulTributoCodPagamento"},
    "PnlBanrisulFavorecido",
};

// Safra has no bills or tax page here, so those names are null and its rule must not call Contas
// or Tributo.
const TelaBanco kSafra = {
    "pgcSafra", {"tabSafraContaCorrente", "tabSafraTitulo"}, {"PnlSafraFavorecido"}, "edtSafraBancoFornecedor",
    "edtSafraBancoFornecedorTT", nullptr, "rgpSafraCamaraCompensacao", nullptr, nullptr, {}, nullptr,
};

const TelaBanco kSofisa = {
    "pgcSofisa",
    {"tabSofisaContaCorrente", "tabSofisaTT", "tabSofisaContasTributosComCodigoBarras", "tabSofisaTributo",
     "tabSofisaPIX"},
    {"pnlSofisaFavorecido"},
    "edtSofisaBancoFornecedor",
    "edtSofisaBancoFornecedorTT",
    "RdGTipoLayoutTributosSofisa",
    "rgpSofisaCamaraCompensacao",
    "lblExercicioSofisa",
    "edtExercicioSofisa",
    {"pnlSofisaTributoReferencia", "pnlSofisaTributoCodPagamento"},
    "pnlSofisaFavorecido",
};

// Two favoured-party panels are shown at the start, but the tax page hides only the document one.
const TelaBanco kSicoob = {
    "PgCSicoob",
    {"TbSCreditoCCSicoob", "TbSDupBancariaSicoob", "TbSContasTributosComCodigoBarrasSicoob", "TbSTributoSicoob"},
    {"PnlFavorecidoSicoob", "PnlFavorecidoCPF_CNPJSicoob"},
    "DBEdit156",
    "DBEdtCodBancoFornSicoob",
    "RdGTipoLayoutTributosSicoob",
    "RdGCamaraCompensacaoSicoob",
    "lblExercicioSicoob",
    "edtExercicioSicoob",
    {"pnlSicoobTributoReferencia", "pnlSicoobTributoCodPagamento"},
    "PnlFavorecidoCPF_CNPJSicoob",
};

// Makes a step name from an edit name: "edtSafraBancoFornecedor" and "Exit" give
// "edtSafraBancoFornecedorExit". NomeDoBancoPorUltimo finds the step by this same text, so both
// must build it here.
QString Passo(const char* edit, const char* sufixo) { return S(edit) + S(sufixo); }

// Must run before a page is chosen. A modality that fits no list then ends with the whole page
// control hidden instead of showing the page of the former modality.
void Inicio(const TelaBanco& t, EstadoTela& s)
{
    s.Esconde(S(t.paginas));
    for (const char* a : t.abas)
        s.Esconde(S(a));
    for (const char* p : t.favorecido)
        s.Mostra(S(p));
}

void MostraPagina(const TelaBanco& t, EstadoTela& s, const char* aba, const QString& titulo = QString())
{
    // Inicio hid the page control as well as the pages, so both have to come back.
    s.Mostra(S(t.paginas)).Ativa(S(aba), titulo);
}

void NomeDoBanco(const TelaBanco& t, const EntradaTela& e, EstadoTela& s)
{
    // Reads the row itself, not the writes of this run. With an empty or zero bank there is no
    // name to look up and the step is not asked for.
    if (Numero(e.Valor(S("CODIGO_BANCO_FORNECEDOR"))) > 0)
        s.Passo(Passo(t.bancoCredito, "Exit"));
}

void Titulos(const TelaBanco& t, const EntradaTela& e, EstadoTela& s, const char* aba, const QString& titulo = QString())
{
    MostraPagina(t, s, aba, titulo);
    s.Passo(S("MontaGridCamposBoleto"));
    // Only an empty bank skips the step; unlike in NomeDoBanco, a stored 0 counts as filled. This
    // step also keeps its place and is not moved to the end.
    if (!Vazio(e.Valor(S("CODIGO_BANCO_FORNECEDOR"))))
        s.Passo(Passo(t.bancoTitulo, "Exit"));
}

void Contas(const TelaBanco& t, const EntradaTela& e, EstadoTela& s, const char* aba)
{
    MostraPagina(t, s, aba);
    // Item 1 of the layout choice asks for "AlternaLayoutContasTributos:L". Any other item, or a
    // choice missing from the input, falls back to ":B".
    const auto it = e.Itens.find(S(t.layoutTributos));
    const bool linha = it != e.Itens.end() && it->second == 1;
    s.Passo(PassoAlternaLayout + (linha ? u'L' : u'B'));
}

void Tributo(const TelaBanco& t, const EntradaTela& e, EstadoTela& s, const char* aba, bool dataCompleta)
{
    MostraPagina(t, s, aba);
    // Label and room must agree: DDMMAAAA takes 8 characters, MMAAAA takes 6. Modality "16" gets 8
    // and "17" gets 6.
    s.Titulo(S(t.rotuloExercicio), dataCompleta ? S("Exercício (DDMMAAAA)") : S("Exercício (MMAAAA)"));
    s.Tamanho(S(t.editExercicio), dataCompleta ? 8 : 6);
    // Written for both outcomes, so moving from "16" to "17" hides the controls again.
    for (const char* c : t.soEm16)
        s.Mostra(S(c), e.Modalidade == QLatin1String("16"));
    // Has to come after Inicio, which shows this panel at the start of the run.
    s.Esconde(S(t.favorecidoTributo));
}

// The credit page's clearing code of Sofisa and Sicoob: a TED, set in edit
// state (a new row gets it from the defaults), cleared for the other credits.
void CamaraCredito(const TelaBanco& t, const EntradaTela& e, EstadoTela& s, Lista fixas)
{
    // Enabled first and disabled below only for the fixed modalities, so going from "03" to "01"
    // gives the choice back.
    s.Habilita(S(t.camara));
    NomeDoBanco(t, e, s);
    const QString& m = e.Modalidade;
    if (Em(m, fixas)) {
        s.Habilita(S(t.camara), false);
        if (e.Estado == EstadoLinhaModalidade::Editando)
            s.Grava(S("CODIGO_COMPENSACAO"), S("018"));
    } else {
        // Not limited to the edit state, unlike the write above: a code left by a fixed modality
        // must not stay with a credit that leaves the choice open.
        s.Grava(S("CODIGO_COMPENSACAO"), Null());
    }
}

void DestravaConta(EstadoTela& s, const EntradaTela& e, const QStringList& edits, const char* pesquisa)
{
    // With a favoured party nothing is added to the state, so the locks stay as the editor set
    // them.
    if (TemFavorecido(e))
        return;
    // Disabled and read-only are separate conditions; both must be lifted before the user can
    // type.
    for (const QString& n : edits)
        s.Habilita(n).Trava(n, false);
    s.Habilita(S(pesquisa));
}

// ---------------------------------------------------------------- defaults

void PreencheSeVazio(const EntradaTela& e, EstadoTela& s, const char* coluna, const char* valor)
{
    // Looks at the run's own writes too: a column cleared a moment ago is filled, and one given a
    // value earlier in the run is kept.
    if (Vazio(Atual(e, s, coluna)))
        s.Grava(S(coluna), S(valor));
}

// The favoured party is a person unless the run already gave it a type: the
// editor runs the rules again on the same new row, after the payee defaults
// took the supplier's type and document.
void InicioPadroes(const EntradaTela& e, EstadoTela& s)
{
    PreencheSeVazio(e, s, "TIPO_PESSOA_FAVORECIDO", "F");
    // The credit and title defaults clear this again through kTributo. It lasts for the tax
    // modalities, for Sofisa's PIX and for modalities without a branch of their own, such as "11".
    s.Grava(S("TIPO_CONTRIBUINTE"), S("2"));
    const Variant banco = Atual(e, s, "CODIGO_BANCO_FORNECEDOR");
    // A bank of 0 or a blank text becomes null, so later emptiness tests treat it as no bank. A
    // bank that is already null needs no write.
    if (!VarIsNull(banco) && Numero(banco) == 0)
        s.Grava(S("CODIGO_BANCO_FORNECEDOR"), Null());
}

// Keeps the modality in the state; Credito tests the input's VModalidade to tell what was chosen
// before.
void Lembra(const EntradaTela& e, EstadoTela& s) { s.VModalidade = e.Modalidade; }

// The bar code of a bill or tax modality gives way to a credit's.
void ReiniciaCodBar(EstadoTela& s)
{
    // The stored type and the captured bar code go together, so neither is left describing the
    // other.
    s.Grava(S("ID_TIPO_CODBAR"), Null());
    s.Passo(PassoReiniciaCodBar);
}

// Step 1 of Banrisul, Sofisa and Sicoob: a credit in account.
struct PassoCredito {
    Lista anteriores;  // modalities whose bar code a credit keeps
    // True only for Banrisul, whose credit keeps purposes and service type already filled; Sofisa
    // and Sicoob overwrite them.
    bool padroesSoSeVazios;
    // Credits whose clearing code is dictated by the modality: the choice is disabled and the code
    // written.
    Lista camaraFixa;
};

void Credito(const TelaBanco& t, const EntradaTela& e, EstadoTela& s, const PassoCredito& p)
{
    // The run may have disabled the choice already in the screen rule; it is disabled again below
    // if the modality fixes it.
    s.Habilita(S(t.camara));
    Limpa(s, kBoleto);
    Limpa(s, kFgts);
    Limpa(s, kTributo);
    Limpa(s, kInss);
    // INDICATIVO_FORMA_PAGAMENTO is emptied before the defaults are filled, so it ends as "01" for
    // all three banks, even where only empty columns are filled.
    Limpa(s, {"INDICATIVO_FORMA_PAGAMENTO", "VALOR_DOCUMENTO"});
    s.Passo(PassoLimpaCapturaCodBar);
    // Coming from "30", the bar code belongs to a title and is reset; coming from "03", another
    // credit, it is kept. An empty former modality means there is nothing to reset.
    if (!e.VModalidade.isEmpty() && !Em(e.VModalidade, p.anteriores))
        ReiniciaCodBar(s);
    s.Passo(PassoFechaGridBoleto);
    const std::pair<const char*, const char*> padroes[] = {{"FINALIDADE_TED", "5"},
                                                           {"FINALIDADE_DOC", "20"},
                                                           {"COMP_TIPO_SERVICO", "01"},
                                                           {"INDICATIVO_FORMA_PAGAMENTO", "01"}};
    // With padroesSoSeVazios a FINALIDADE_TED of "7" in the row stays "7"; without it the same row
    // gets "5".
    for (const auto& [coluna, valor] : padroes)
        if (p.padroesSoSeVazios)
            PreencheSeVazio(e, s, coluna, valor);
        else
            s.Grava(S(coluna), S(valor));
    if (Em(e.Modalidade, p.camaraFixa)) {
        s.Habilita(S(t.camara), false);
        // This write comes after the screen rule's, so a new Banrisul row in "03" goes from "018"
        // to "700". The other fixed credits get "018".
        s.Grava(S("CODIGO_COMPENSACAO"), S(e.Modalidade == QLatin1String("03") ? "700" : "018"));
    } else {
        // Banrisul's "45" also passes here and gets its own code from the caller afterwards.
        s.Grava(S("CODIGO_COMPENSACAO"), Null());
    }
    Lembra(e, s);
}

// Clears the data of the other payment kinds and the former bill. The supplier's account and the
// bar-code type are not touched, and the purpose is set whatever it was.
void Titulo(const EntradaTela& e, EstadoTela& s)
{
    Limpa(s, kTransferencia);
    Limpa(s, kFgts);
    Limpa(s, kTributo);
    Limpa(s, kInss);
    Limpa(s, kBoleto);
    s.Grava(S("FINALIDADE_DOC"), S("3"));
    Lembra(e, s);
}

void Imposto(const EntradaTela& e, EstadoTela& s)
{
    Limpa(s, kTransferencia);
    Limpa(s, kBoleto);
    Limpa(s, {"VALOR_DOCUMENTO"});
    // Unconditional, unlike in Credito: a tax always starts without the bar code of the former
    // modality.
    ReiniciaCodBar(s);
    // "16" alone keeps the reference number and the INSS parameters, just as Tributo shows the
    // soEm16 panels for "16" alone. For "17" both sets are cleared.
    if (e.Modalidade != QLatin1String("16")) {
        Limpa(s, {"NUMERO_REFERENCIA_TRIBUTO"});
        Limpa(s, kInss);
    }
    s.Grava(S("FINALIDADE_DOC"), S("3"));
    Lembra(e, s);
}

// The name rule may stop the run with its message: it goes last.
void NomeDoBancoPorUltimo(const TelaBanco& t, EstadoTela& s)
{
    const QString nome = Passo(t.bancoCredito, "Exit");
    auto& p = s.Passos;
    // Takes out every copy and leaves the other steps in order; one copy then goes to the end.
    // Steps A, name, B, name become A, B, name. If the step was never asked for, the list stays as
    // it was.
    const auto fim = std::remove(p.begin(), p.end(), nome);
    if (fim != p.end()) {
        p.erase(fim, p.end());
        p.push_back(nome);
    }
}

}  // namespace

// ---------------------------------------------------------------- screen rules

void AjustaTelaBanrisul(const EntradaTela& e, EstadoTela& s)
{
    const TelaBanco& t = kBanrisul;
    Inicio(t, s);
    // Comes before the branches, so the code that a branch writes for the new row is the later
    // write and wins.
    if (e.Novo())
        Limpa(s, {"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    const QString& m = e.Modalidade;
    if (Em(m, {"01", "03", "05", "10", "41", "43", "45"})) {
        MostraPagina(t, s, "tabBanrisulContaCorrente");
        const bool pix = m == QLatin1String("45");
        // Set on or off for every credit, so leaving "45" switches the PIX controls off again. The
        // key edit is locked rather than disabled.
        s.Habilita(S("pnlBanrisulPix"), pix).Habilita(S("ckb_Banrisul_tipo_chave_pix"), pix);
        s.Habilita(S("rgpBanrisulTipoContaPix"), pix).Trava(S("edt_Banrisul_chave_pix"), !pix);
        DestravaConta(s, e, EditsContaFornecedorBanrisul(), BotaoBancoFornecedorBanrisul);
        NomeDoBanco(t, e, s);
        // Of the credits in this branch, only "01" and "10" leave the choice open.
        s.Habilita(S(t.camara), !Em(m, {"03", "05", "41", "43", "45"}));
        // "01" and "10" get no write here, so a code the user chose on an edited row survives.
        if (EdicaoOuInclusao(e)) {
            if (Em(m, {"03", "05", "41", "43"}))
                s.Grava(S("CODIGO_COMPENSACAO"), S("018"));
            else if (pix)
                s.Grava(S("CODIGO_COMPENSACAO"), S("009"));
        }
        // Asked for on each credit, not only on PIX, after the account edits have been dealt with.
        s.Passo(S("ckb_Banrisul_tipo_chave_pixClick"));
    } else if (Em(m, {"20", "30", "31"})) {
        Titulos(t, e, s, "tabBanrisulTT");
    } else if (m == QLatin1String("11")) {
        Contas(t, e, s, "tabBanrisulContasTributosComCodigoBarras");
    } else if (Em(m, {"16", "17", "18"})) {
        // "17" is the tax with the shorter MMAAAA exercise.
        Tributo(t, e, s, "tabBanrisulTributo", Em(m, {"16", "18"}));
    }
}

void AjustaTelaSafra(const EntradaTela& e, EstadoTela& s)
{
    const TelaBanco& t = kSafra;
    Inicio(t, s);
    if (e.Novo())
        Limpa(s, {"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    const QString& m = e.Modalidade;
    if (Em(m, {"CC", "DOC", "TED", "CHQ"})) {
        const bool cheque = m == QLatin1String("CHQ");
        MostraPagina(t, s, "tabSafraContaCorrente",
                     cheque ? S("Cheque Administrativo") : S("DOC / TED / Crédito em Conta"));
        // A cheque needs no clearing house: its panel is hidden and no code is written, so a new
        // row keeps the null from above.
        s.Mostra(S("pnlSafraCamaraCompensacao"), !cheque);
        if (!cheque) {
            // The choice stores the bank's codes: DOC "01", TED "02", CC "03".
            const char* codigo = m == QLatin1String("DOC") ? "01" : m == QLatin1String("TED") ? "02" : "03";
            s.Grava(S("CODIGO_COMPENSACAO"), S(codigo));
            s.Habilita(S(t.camara), false);
        }
        DestravaConta(s, e,
                      {S("edtSafraBancoFornecedor"), S("edtSafraAgenciaFornecedor"), S("edtSafraDigitoAgenciaFornecedor"),
                       S("edtSafraContaCorrenteFornecedor"), S("edtSafraDigitoContaCorrenteFornecedor")},
                      "btnSafraBancoFornecedor");
        NomeDoBanco(t, e, s);
        // The credit page overwrites these two columns at each run, whereas the title page below
        // fills them only when empty.
        s.Grava(S("TIPO_DOCUMENTO"), S("OUT"));
        s.Grava(S("INDICATIVO_FORMA_PAGAMENTO"), S("01"));
    } else if (Em(m, {"CAB", "COB"})) {
        Titulos(t, e, s, "tabSafraTitulo", S("Liquidação de cobrança"));
        PreencheSeVazio(e, s, "TIPO_DOCUMENTO", "OUT");
        PreencheSeVazio(e, s, "INDICATIVO_FORMA_PAGAMENTO", "01");
    }
}

void AjustaTelaSofisa(const EntradaTela& e, EstadoTela& s)
{
    const TelaBanco& t = kSofisa;
    Inicio(t, s);
    const QString& m = e.Modalidade;
    if (Em(m, {"01", "03", "04", "05", "41", "43", "44", "50", "70"})) {
        MostraPagina(t, s, "tabSofisaContaCorrente");
        // "01", "04", "05", "50" and "70" are not fixed, so their choice stays enabled and the
        // code is cleared.
        CamaraCredito(t, e, s, {"03", "41", "43", "44"});
    } else if (Em(m, {"30", "31"})) {
        Titulos(t, e, s, "tabSofisaTT");
    } else if (m == QLatin1String("11")) {
        Contas(t, e, s, "tabSofisaContasTributosComCodigoBarras");
    } else if (Em(m, {"16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"})) {
        // Only "16" and "18" take the full date; "17" and "19" to "27" take month and year.
        Tributo(t, e, s, "tabSofisaTributo", Em(m, {"16", "18"}));
    } else if (Em(m, {"45", "47"})) {
        MostraPagina(t, s, "tabSofisaPIX");
        const bool chave = m == QLatin1String("45");
        // Key and QR code exclude each other: "45" opens the key controls and closes the QR memo,
        // "47" does the reverse.
        s.Habilita(S("ckb_Sofisa_tipo_chave_pix"), chave).Habilita(S("edt_Sofisa_chave_pix"), chave);
        s.Habilita(S("memoQRCodeSofisa"), !chave);
        // The purpose's first item, " Crédito em Conta".
        s.Grava(S("FINALIDADE_DOC"), S("01"));
    }
}

void AjustaTelaSicoob(const EntradaTela& e, EstadoTela& s)
{
    const TelaBanco& t = kSicoob;
    Inicio(t, s);
    const QString& m = e.Modalidade;
    if (Em(m, {"01", "03", "05", "41", "43"})) {
        MostraPagina(t, s, "TbSCreditoCCSicoob");
        // "01" and "05" stay open to choice here, so their clearing code is cleared.
        CamaraCredito(t, e, s, {"03", "41", "43"});
    } else if (Em(m, {"30", "31"})) {
        Titulos(t, e, s, "TbSDupBancariaSicoob");
    } else if (m == QLatin1String("11")) {
        Contas(t, e, s, "TbSContasTributosComCodigoBarrasSicoob");
    } else if (Em(m, {"16", "17", "18"})) {
        Tributo(t, e, s, "TbSTributoSicoob", Em(m, {"16", "18"}));
    }
}

// ---------------------------------------------------------------- defaults rules

void AplicaModalidadeBanrisul(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas)
{
    // An existing row leaves before any write, so opening a stored payment does not wipe its
    // columns with defaults.
    if (!e.Novo())
        return;
    InicioPadroes(e, s);
    const QString& m = e.Modalidade;
    if (Em(m, {"01", "03", "10", "41", "43", "45"})) {
        Credito(kBanrisul, e, s, {{"01", "10", "03", "41", "43", "45"}, true, {"03", "41", "43", "10"}});
        if (m != QLatin1String("45"))
            return;
        // Must follow Credito, which has just written null to this column because "45" is not
        // among its fixed credits.
        s.Grava(S("CODIGO_COMPENSACAO"), S("009"));
        if (VarToStr(Atual(e, s, "TIPO_CHAVE")) != QLatin1String("05")) {
            Limpa(s, kConta);
            Limpa(s, {"TIPO_CHAVE", "CHAVE_PIX"});
        }
        Limpa(s, {"PIX_QRCODE"});
        Limpa(s, kLinhaDigitavel);
        const Variant fornecedor = e.ValorTitulo(S("CODIGO_FORNECEDOR"));
        // Atual sees the nulls written just above, so a cleared key and kind are looked up in the
        // supplier's record. A value still present is kept and costs no lookup.
        for (const char* c : {"CHAVE_PIX", "TIPO_CHAVE"})
            if (Vazio(Atual(e, s, c)))
                s.Grava(S(c), consultas.ValorFornecedor(S(c), fornecedor));
        // Asked for after the lookup, since the kind may have changed since the screen rule asked
        // for the same step.
        s.Passo(S("ckb_Banrisul_tipo_chave_pixClick"));
    } else if (Em(m, {"20", "30", "31"})) {
        Titulo(e, s);
    } else if (Em(m, {"16", "17", "18"})) {
        Imposto(e, s);
    }
}

void AplicaModalidadeSafra(const EntradaTela& e, EstadoTela& s)
{
    if (!e.Novo())
        return;
    InicioPadroes(e, s);
    // Written before the branches, so each Safra modality gets both values, even one that fits
    // neither list.
    s.Grava(S("INDICATIVO_FORMA_PAGAMENTO"), S("01"));
    s.Grava(S("TIPO_DOCUMENTO"), S("OUT"));
    const QString& m = e.Modalidade;
    if (Em(m, {"CC", "DOC", "TED", "CHQ"})) {
        Limpa(s, kBoleto);
        Limpa(s, kFgts);
        Limpa(s, kTributo);
        Limpa(s, kInss);
        // The clearing code is left out on purpose of order: the screen rule has already written
        // it for DOC, TED and CC, and a null here would undo that.
        Limpa(s, {"VALOR_DOCUMENTO", "FINALIDADE_DOC"});
        s.Passo(PassoLimpaCapturaCodBar);
        s.Passo(PassoFechaGridBoleto);
        Lembra(e, s);
    } else if (Em(m, {"CAB", "COB"})) {
        // The kTransferencia columns without INDICATIVO_FORMA_PAGAMENTO, which has to keep the
        // "01" written above.
        Limpa(s, {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED"});
        Limpa(s, kFgts);
        Limpa(s, kTributo);
        Limpa(s, kInss);
        Limpa(s, kBoleto);
        Limpa(s, {"FINALIDADE_DOC", "ID_TIPO_CODBAR"});
        s.Passo(PassoLimpaRotulosCodBar);
        Lembra(e, s);
    }
}

void AplicaModalidadeSofisa(const EntradaTela& e, EstadoTela& s)
{
    if (!e.Novo())
        return;
    InicioPadroes(e, s);
    const QString& m = e.Modalidade;
    if (Em(m, {"01", "03", "05", "41", "43", "44", "50", "70"})) {
        // The false makes the four credit defaults overwrite what the row holds.
        Credito(kSofisa, e, s, {{"01", "03", "05", "41", "43", "44"}, false, {"03", "41", "43", "44"}});
    } else if (Em(m, {"30", "31"})) {
        Titulo(e, s);
    } else if (Em(m, {"16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"})) {
        Imposto(e, s);
    } else if (Em(m, {"45", "47"})) {
        // PIX takes neither an account nor a typed bill line. Unlike Banrisul's rule, this one
        // does not look up the supplier's key, so the fields start empty.
        Limpa(s, kConta);
        Limpa(s, {"TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE"});
        Limpa(s, kLinhaDigitavel);
    }
}

void AplicaModalidadeSicoob(const EntradaTela& e, EstadoTela& s)
{
    if (!e.Novo())
        return;
    InicioPadroes(e, s);
    const QString& m = e.Modalidade;
    // The first list keeps the bar code when moving between these credits; the last one omits "01"
    // and "05", whose clearing code is left null.
    if (Em(m, {"01", "03", "05", "41", "43"}))
        Credito(kSicoob, e, s, {{"01", "03", "05", "41", "43"}, false, {"03", "41", "43"}});
    else if (Em(m, {"30", "31"}))
        Titulo(e, s);
    else if (Em(m, {"16", "17", "18"}))
        Imposto(e, s);
}

// ---------------------------------------------------------------- registry entries

void RegraBanrisul(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas)
{
    AjustaTelaBanrisul(e, s);
    AplicaModalidadeBanrisul(e, s, consultas);
    // Has to follow both rules, because it can move only a step that is already in the list.
    NomeDoBancoPorUltimo(kBanrisul, s);
}

void RegraSafra(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    AjustaTelaSafra(e, s);
    AplicaModalidadeSafra(e, s);
    // Safra asks for the name step only on its credit page; for a title this call changes nothing.
    NomeDoBancoPorUltimo(kSafra, s);
}

void RegraSofisa(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    AjustaTelaSofisa(e, s);
    AplicaModalidadeSofisa(e, s);
    NomeDoBancoPorUltimo(kSofisa, s);
}

void RegraSicoob(const EntradaTela& e, EstadoTela& s, ConsultasTela&)
{
    AjustaTelaSicoob(e, s);
    AplicaModalidadeSicoob(e, s);
    NomeDoBancoPorUltimo(kSicoob, s);
}

// ---------------------------------------------------------------- clearing-house click

CliqueCamara rgpBanrisulCamaraCompensacaoClick(const EntradaTela& e)
{
    CliqueCamara r;
    const QString camara = S("rgpBanrisulCamaraCompensacao");
    const auto item = e.Itens.find(camara);
    // Item 2 is the PIX choice. If the input has no entry for the control, the click counts as not
    // PIX.
    const bool pix = item != e.Itens.end() && item->second == 2;
    const auto habilitado = e.Habilitados.find(camara);
    // A control missing from the map counts as enabled. When the modality has disabled the choice,
    // the PIX controls stay as the screen rule left them.
    if (habilitado == e.Habilitados.end() || habilitado->second) {
        r.Estado.Habilita(S("pnlBanrisulPix"), pix).Habilita(S("ckb_Banrisul_tipo_chave_pix"), pix);
        r.Estado.Habilita(S("rgpBanrisulTipoContaPix"), pix).Habilita(S("edt_Banrisul_chave_pix"), pix);
    }
    const bool transferenciaPix = e.Modalidade == QLatin1String("45");
    // Applies to each item clicked, not only to PIX, and also when the choice is disabled.
    if (!transferenciaPix)
        Limpa(r.Estado, {"CHAVE_PIX", "TIPO_CHAVE"});
    // Item 2 under "03" is refused; the same item under "45" is accepted, and so is item 0 under
    // "03".
    r.Recusa = pix && !transferenciaPix;
    return r;
}

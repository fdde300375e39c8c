/*
 * Holds the option sets of the bank pages and the table saying which bank, page and column uses
 * which set. The sets are built at namespace scope; monta lists them by pointer,
 * EscolhasCodificadas keeps that list for the whole run and OpcoesDaPagina searches it.
 * OpcaoDoValor then turns a stored value into the index of an item in the set found. A set shared
 * by several pages exists once, so a change to it reaches all of them.
 */
#include "payment_methods/codigos/EscolhasCodificadas.h"

#include <initializer_list>

namespace {

using B = BancoModalidade;
using G = PaginaBanco;

// Builds a set from pairs of caption and stored value, in that order. The order of the pairs
// becomes the order of the items, and so the index OpcaoDoValor returns.
ConjuntoOpcoes C(std::initializer_list<std::pair<const char16_t*, const char16_t*>> itens)
{
    ConjuntoOpcoes r;
    for (const auto& [legenda, valor] : itens)
        r.push_back({QString::fromUtf16(legenda), QString::fromUtf16(valor)});
    return r;
}

// Appends b's items to a copy of a, leaving the named set on the left unchanged. Items of a keep
// their indexes; those of b start at a's old size.
ConjuntoOpcoes operator+(ConjuntoOpcoes a, const ConjuntoOpcoes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The contributor type: the same eight items, but CNPJ and CPF trade their
// digits from one group of pages to the other.
const ConjuntoOpcoes ContribuinteOutros = C({{u"NIT / PIS / PASEP", u"3"}, {u"CEI", u"4"}, {u"NB", u"6"},
                                             {u"Nº do Título", u"7"}, {u"DEBCAD", u"8"}, {u"REFERÊNCIA", u"9"}});
// A stored "1" selects CNPJ here and CPF in ContribuinteCnpj2, so using the wrong set shows a
// valid but different type. ContribuinteOutros must stay defined above both: objects of one file
// are initialized in order, and an earlier use would append an empty set.
const ConjuntoOpcoes ContribuinteCnpj1 = C({{u"CNPJ", u"1"}, {u"CPF", u"2"}}) + ContribuinteOutros;
const ConjuntoOpcoes ContribuinteCnpj2 = C({{u"CNPJ", u"2"}, {u"CPF", u"1"}}) + ContribuinteOutros;

// Differs from the short set below by code 14, so a part holding "14" selects index 0 here and no
// item on a page that uses FinalidadeTributosCurta.
const ConjuntoOpcoes FinalidadeTributos = C({{u"Consulta de Tributos a pagar", u"14"},
                                             {u"Pagamento de Contas, Tributos e Impostos", u"22"},
                                             {u"Pagamento Benefícios", u"90"},
                                             {u"Pagamentos Diversos", u"98"}});
const ConjuntoOpcoes FinalidadeTributosCurta = C({{u"Pagamento de Tributos", u"22"},
                                                  {u"Pagamento Benefícios", u"90"},
                                                  {u"Pagamentos Diversos", u"98"}});
// The items are not in code order: "22" is at index 2 here but at index 0 in
// FinalidadeTributosCurta.
const ConjuntoOpcoes FinalidadeTitulo = C({{u"Pagamento Fornecedores", u"20"},
                                           {u"Pagamentos Diversos", u"98"},
                                           {u"Tributos", u"22"}});
// Codes are two-digit text and are compared as text, so "7" does not select "07". They also jump
// from 13 to 16, which puts "16" at index 13; an index can't be computed from a code.
const ConjuntoOpcoes FinalidadeCnab = C({
    {u" Crédito em Conta", u"01"},
    {u"Pagamento de Aluguel/Condomínio", u"02"},
    {u"Pagamento de Duplicata/Títulos", u"03"},
    {u"Pagamento de Dividendos", u"04"},
    {u"Pagamento de Mensalidade Escolar", u"05"},
    {u"Pagamento de Salários", u"06"},
    {u"Pagamento a Fornecedores", u"07"},
    {u"Operações de Câmbios/Fundos/Bolsa de Valores", u"08"},
    {u"Repasse de Arrecadação/Pagamento de Tributos", u"09"},
    {u"Transferência Internacional em Real", u"10"},
    {u"DOC para Poupança", u"11"},
    {u"DOC para Depósito Judicial", u"12"},
    {u"Outros", u"13"},
    {u"Pagamento de bolsa auxílio", u"16"},
    {u"Remuneração à cooperado", u"17"},
    {u"Pagamento de honorários", u"18"},
    {u"Pagamento de prebenda (Remuneração a padres e sacerdotes)", u"19"},
});
const ConjuntoOpcoes FinalidadeServicoItau = C({
    {u"Dividendos", u"10"},
    {u"Debêntures ", u"15"},
    {u"Fornecedores", u"20"},
    {u"Tributos", u"22"},
    {u"Salários", u"30"},
    {u"Fundos De Investimentos", u"40"},
    {u"Sinistros De Seguros", u"50"},
    {u"Despesas Viajante Em Trânsito", u"60"},
    {u"Representantes Autorizados", u"80"},
    {u"Benefícios", u"90"},
    {u"Diversos", u"98"},
});
// The same column as FinalidadeCnab, but without leading zeros: "7" here, "07" there. "13" also
// changes meaning, from Outros there to Pensão Alimentícia here, where Outros is "99".
const ConjuntoOpcoes FinalidadeDocPagFor = C({
    {u"Crédito em Conta Corrente", u"1"},
    {u"Pagamento de Aluguel/Condomínios", u"2"},
    {u"Pagamento de Duplicatas/Títulos", u"3"},
    {u"Pagamento de Dividendos", u"4"},
    {u"Pagamento de Mensalidades Escolares", u"5"},
    {u"Pagamento de Salários", u"6"},
    {u"Pagamento de Fornec/Honor.", u"7"},
    {u"Operações de Câmbio/Fundos/Bolsa Valores", u"8"},
    {u"Repasse Arrec./Pagto Tributos", u"9"},
    {u"Transferência Internac. em Reais", u"10"},
    {u"DOC/TED para Poupança", u"11"},
    {u"DOC/TED para Depósito Judicial", u"12"},
    {u"Pensão Alimentícia", u"13"},
    {u"Restituição de Imposto de Renda", u"14"},
    {u"Outros", u"99"},
});
// Only two of the purposes above remain, with unchanged codes: "12" is at index 11 in the full set
// and at index 1 here.
const ConjuntoOpcoes FinalidadeDocPagForMesmaTitularidade =
    C({{u"Crédito em Conta Corrente", u"1"}, {u"DOC para Depósito Judicial", u"12"}});
// The salary codes 30 to 33 and 39 come after 95, so "30" is at index 14. Sorting the list by code
// would move the items on the page.
const ConjuntoOpcoes FinalidadeHsbc = C({
    {u"Pagamento de Dividendos", u"10"},
    {u"Pagamento de Fornecedores", u"20"},
    {u"Paramento de Tributos de Impostos", u"22"},
    {u"Pagamento de Empréstimos", u"34"},
    {u"Pagamento de Comissões", u"36"},
    {u"Pagamento de Lojistas ", u"40"},
    {u"Pagamento Despesas Viajante em Trânsito", u"60"},
    {u"Pag. Adiantamento/Acerto despesa de Viagens", u"61"},
    {u"Reembolso de Despesas", u"62"},
    {u"Reembolso Autorizado", u"70"},
    {u"Pagamento de Benefícios (Complementação Aposentaria/Pensão)", u"90"},
    {u"Pagamento Assistência Médica/Odontológica", u"91"},
    {u"Pagamento PIS/PASEP", u"92"},
    {u"Pagamento da Guia da Previdência Social", u"95"},
    {u"Pagamento Salário", u"30"},
    {u"Pagamento Adiantamento Salário", u"31"},
    {u"Pagamento Décimo Terceiro", u"32"},
    {u"Pagamento de Férias", u"33"},
    {u"Pagamento Aposentadoria/Outras", u"39"},
});
// Code 22 is the last item, index 9, after 98.
const ConjuntoOpcoes FinalidadeCreditoBrasil = C({
    {u"Pagamento Fornecedor", u"20"},
    {u"Pagamento Salários", u"30"},
    {u"Pagamento Sinistros Segurados", u"50"},
    {u"Pagamento Despesas Viajante em Trânsito", u"60"},
    {u"Pagamento Autorizado", u"70"},
    {u"Pagamento Credenciados", u"75"},
    {u"Pagto Representantes/Vendedores Autorizados", u"80"},
    {u"Pagamento Benefícios", u"90"},
    {u"Pagamento Diversos", u"98"},
    {u"Pagamento de Contas, Tributos e Impostos", u"22"},
});
const ConjuntoOpcoes FinalidadeCreditoReal = C({
    {u"Bloqueto Eletrônico", u"03"},
    {u"Pagamento Dividendos", u"10"},
    {u"Consulta de Tributos a pagar", u"14"},
    {u"Pagamento Fornecedor", u"20"},
    {u"Pagamento de Contas, Tributos e Impostos", u"22"},
    {u"Alegação do Sacado", u"29"},
    {u"Pagamento Salários", u"30"},
    {u"Pagamento Sinistros Segurados", u"50"},
    {u"Pagamento Despesas Viajante em Trânsito", u"60"},
    {u"Pagamento Autorizado", u"70"},
    {u"Pagamento Credenciados", u"75"},
    {u"Pagamento Representantes/Vendedores Autorizados", u"80"},
    {u"Pagamento Benefícios", u"90"},
    {u"Pagamentos Diversos", u"98"},
});
// The short codes belong to this bank's credit page alone: "2" is suppliers here, while the
// neighbouring sets store "20" for them. The codes jump from 4 to 7.
const ConjuntoOpcoes FinalidadeCreditoUnibanco = C({
    {u"Pagamento Salários", u"1"},
    {u"Pagamento de Fornecedores", u"2"},
    {u"Pagamento de Terceiros", u"3"},
    {u"Seviços", u"4"},
    {u"Ordem de Pagamento", u"7"},
    {u"Cheque Administrativo", u"8"},
});
// Has the same codes as FinalidadeCreditoReal except 30, the salaries. A part holding "30"
// therefore selects an item on Real's credit page and none on this bank's.
const ConjuntoOpcoes FinalidadeSantander = C({
    {u"Bloqueto Eletrônico", u"03"},
    {u"Pagamento Dividendos", u"10"},
    {u"Consulta de Tributos a Pagar", u"14"},
    {u"Pagamento Fornecedor", u"20"},
    {u"Pagamento de Contas, Tributos e Impostos", u"22"},
    {u"Alegação do Sacado", u"29"},
    {u"Pagamento Sinistros Segurados", u"50"},
    {u"Pagamento Despesas Viajante em Trânsito", u"60"},
    {u"Pagamento Autorizado", u"70"},
    {u"Pagamento Credenciados", u"75"},
    {u"Pagamento Representantes/Vendedores ", u"80"},
    {u"Pagamento Benefícios", u"90"},
    {u"Pagamentos Diversos", u"98"},
});

// Used as it stands by five credit pages and as the start of Banrisul's set, so an item added here
// appears on six pages and moves Banrisul's PIX item down.
const ConjuntoOpcoes CompensacaoDocTed = C({{u"DOC", u"700"}, {u"TED", u"018"}});
const ConjuntoOpcoes CompensacaoBanrisul = CompensacaoDocTed + C({{u"PIX", u"009"}});
// TED CIP carries the same "018" that the common set calls just TED, so that value selects an item
// in both, at index 0 here and 1 there.
const ConjuntoOpcoes CompensacaoSantander =
    C({{u"TED CIP", u"018"}, {u"TED STR", u"810"}, {u"DOC", u"700"}, {u"TED CIP ou STR", u"888"}});
// One digit here, two in the Safra set below and three in the sets above, all for the same column;
// the width is part of the stored value.
const ConjuntoOpcoes CompensacaoUnibanco = C({{u"DOC", u"5"}, {u"TED", u"7"}, {u"TED Especial", u"8"}});
const ConjuntoOpcoes CompensacaoSafra = C({{u"DOC", u"01"}, {u"TED", u"02"}, {u"CC", u"03"}});

const ConjuntoOpcoes ContaUmDigito = C({{u"1 - Conta Corrente", u"1"}, {u"2 - Poupança", u"2"}});
// The second digit gives the kind of account and the first tells individual from joint: "02" is an
// individual savings account, "12" a joint one.
const ConjuntoOpcoes ContaDocPagFor = C({
    {u"Conta Corrente Individual", u"01"},
    {u"Conta Poupança Individual", u"02"},
    {u"Cota Depósito judicial/Dep. consignação Individual", u"03"},
    {u"Conta Corrente Conjunta", u"11"},
    {u"Conta Poupança Conjunta", u"12"},
    {u"Conta depósito judicial/Dep. consignação conjunta", u"13"},
});
// The digits in the captions are not what is stored: choosing "1 - Conta Corrente" writes "CC",
// and a stored "1" selects nothing.
const ConjuntoOpcoes ContaSantander = C({{u"1 - Conta Corrente", u"CC"}, {u"2 - Poupança", u"PP"}});
// "02" is a payment account here but a savings account in ContaDocPagFor; savings is "03" in this
// set.
const ConjuntoOpcoes ContaPix = C({{u"Conta Corrente", u"01"}, {u"Conta Pagamento", u"02"}, {u"Conta Poupança", u"03"}});

const ConjuntoOpcoes DocumentoPagFor = C({{u"01- Nota Fiscal / Fatura", u"01"},
                                          {u"02 - Fatura", u"02"},
                                          {u"03 - Nota Fiscal", u"03"},
                                          {u"04 - Duplicata", u"04"},
                                          {u"05 - Outros", u"05"}});
const ConjuntoOpcoes DocumentoSafra = C({{u"Duplicata", u"DUP"},
                                         {u"Nota Fiscal", u"NF"},
                                         {u"Recibo", u"REC"},
                                         {u"NFF", u"NFF"},
                                         {u"Bloqueto", u"BLQ"},
                                         {u"Outros", u"OUT"},
                                         {u"Nota Promissória", u"NP"}});

// This set and OcorrenciaSafra serve the same column with unrelated meanings: "01" is a debit to a
// current account here and an inclusion there.
const ConjuntoOpcoes IndicativoDebito = C({{u"Débito em Conta Corrente", u"01"},
                                           {u"Débito Empréstimo/Financiamento", u"02"},
                                           {u"Débito Cartão de Crédito", u"03"}});
const ConjuntoOpcoes OcorrenciaSafra = C({{u"Inclusão", u"01"},
                                          {u"Alteração", u"02"},
                                          {u"Exclusão", u"03"},
                                          {u"Autorização", u"04"},
                                          {u"Bloqueio", u"05"},
                                          {u"Desbloqueio", u"06"}});

// The two single-payment forms take "1" and "2", so an instalment is stored as its number plus
// two: Parcela Nº 1 is "3" and Parcela Nº 6 is "8".
const ConjuntoOpcoes ParcelaIpva = C({{u"Parcela Única com Desconto", u"1"},
                                      {u"Parcela Única sem Desconto", u"2"},
                                      {u"Parcela Nº 1", u"3"},
                                      {u"Parcela Nº 2", u"4"},
                                      {u"Parcela Nº 3", u"5"},
                                      {u"Parcela Nº 4", u"6"},
                                      {u"Parcela Nº 5", u"7"},
                                      {u"Parcela Nº 6", u"8"}});
// Putting DPVAT first leaves the codes alone but moves each index up by one: "3" is at index 2 in
// ParcelaIpva and at index 3 here.
const ConjuntoOpcoes ParcelaIpvaDpvat = C({{u"Pagamento de DPVAT", u"0"}}) + ParcelaIpva;

// Stored in CAMPO_LIVRE, on the PagFor DOC page only.
const ConjuntoOpcoes TipoDocTed = C({{u"C (Outra Titularidade)", u"C"}, {u"D (Mesma Titularidade)", u"D"}});
const ConjuntoOpcoes TipoPessoa = C({{u"Física", u"F"}, {u"Jurídica", u"J"}});

// The kinds of a PIX key are those of the one key rule (framework/ChavePix),
// which checks each key by them; here only their captions.
const ConjuntoOpcoes TipoChavePix =
    C({{u"Telefone", u"01"}, {u"E-mail", u"02"}, {u"CPF/CNPJ", u"03"}, {u"Chave Aleatória", u"04"}});
const ConjuntoOpcoes TipoChavePixBanrisul = TipoChavePix + C({{u"Dados Bancários", u"05"}});

// Builds the table, one row per bank, page and column. OpcoesDaPagina returns the first row that
// fits, so a second row for the same three would never be reached.
std::vector<EscolhaDaPagina> monta()
{
    std::vector<EscolhaDaPagina> r;
    // Adds one row for each page listed, all pointing at the same set. Only the address of the set
    // is kept, so pass a namespace-scope set, never a temporary such as a sum of two sets.
    const auto em = [&r](const char* coluna, const ConjuntoOpcoes& opcoes,
                         std::initializer_list<std::pair<B, G>> paginas) {
        for (const auto& [banco, pagina] : paginas)
            r.push_back({banco, pagina, QString::fromLatin1(coluna), &opcoes});
    };

    // The split is by page and not only by bank: Itaú and Santander use this set for IPVA and the
    // other one for taxes. On Itaú, "1" is thus CNPJ on the IPVA page and CPF on the tax page.
    em("TIPO_CONTRIBUINTE", ContribuinteCnpj1,
       {{B::Brasil, G::Tributo}, {B::Real, G::Tributo}, {B::Real, G::Ipva}, {B::Itau, G::Ipva},
        {B::Santander, G::Ipva}, {B::BradescoCnab240, G::Tributo}, {B::BradescoCnab240, G::Ipva}});
    em("TIPO_CONTRIBUINTE", ContribuinteCnpj2,
       {{B::Unibanco, G::Tributo}, {B::Itau, G::Tributo}, {B::Santander, G::Tributo}, {B::Sicoob, G::Tributo},
        {B::Sofisa, G::Tributo}, {B::Banrisul, G::Tributo}});

    em("FINALIDADE_DOC", FinalidadeDocPagFor, {{B::BradescoPagFor, G::Doc}});
    em("FINALIDADE_DOC", FinalidadeDocPagForMesmaTitularidade, {{B::BradescoPagFor, G::DocMesmaTitularidade}});
    em("FINALIDADE_DOC", FinalidadeHsbc, {{B::Hsbc, G::Credito}});
    em("FINALIDADE_DOC", FinalidadeCreditoBrasil, {{B::Brasil, G::Credito}});
    em("FINALIDADE_DOC", FinalidadeCreditoReal, {{B::Real, G::Credito}});
    em("FINALIDADE_DOC", FinalidadeCreditoUnibanco, {{B::Unibanco, G::Credito}});
    em("FINALIDADE_DOC", FinalidadeTributos,
       {{B::Brasil, G::Titulo}, {B::Brasil, G::Tributo}, {B::Real, G::Titulo}, {B::Real, G::Tributo},
        {B::Unibanco, G::Tributo}, {B::Santander, G::Tributo}});
    em("FINALIDADE_DOC", FinalidadeServicoItau, {{B::Itau, G::Credito}, {B::Itau, G::Pix}});
    em("FINALIDADE_DOC", FinalidadeTitulo, {{B::Itau, G::Titulo}, {B::BradescoCnab240, G::Titulo}});
    em("FINALIDADE_DOC", FinalidadeTributosCurta, {{B::Itau, G::Tributo}, {B::BradescoCnab240, G::Tributo}});
    em("FINALIDADE_DOC", FinalidadeSantander, {{B::Santander, G::Credito}, {B::Santander, G::Titulo}});
    // The only fixed purpose for Sofisa is the one on its PIX page; its credit page has no row for
    // this column, so the search gives null there.
    em("FINALIDADE_DOC", FinalidadeCnab,
       {{B::BradescoCnab240, G::Credito}, {B::BradescoCnab240, G::Pix}, {B::Sofisa, G::Pix}});

    em("CODIGO_COMPENSACAO", CompensacaoDocTed,
       {{B::Brasil, G::Credito}, {B::Real, G::Credito}, {B::Hsbc, G::Credito}, {B::Sicoob, G::Credito},
        {B::Sofisa, G::Credito}});
    em("CODIGO_COMPENSACAO", CompensacaoBanrisul, {{B::Banrisul, G::Credito}});
    em("CODIGO_COMPENSACAO", CompensacaoSantander, {{B::Santander, G::Credito}});
    em("CODIGO_COMPENSACAO", CompensacaoUnibanco, {{B::Unibanco, G::Credito}});
    em("CODIGO_COMPENSACAO", CompensacaoSafra, {{B::Safra, G::Credito}});

    em("TIPO_CONTA", ContaUmDigito, {{B::BradescoPagFor, G::Credito}, {B::BradescoPagFor, G::Dda}, {B::Hsbc, G::Credito}});
    em("TIPO_CONTA", ContaDocPagFor, {{B::BradescoPagFor, G::Doc}});
    em("TIPO_CONTA", ContaSantander, {{B::Santander, G::Credito}});
    // Banrisul has no row under the PIX page. Its PIX choices, this one together with the key type
    // and the "009" clearing code, are entered under the credit page.
    em("TIPO_CONTA", ContaPix,
       {{B::Itau, G::Pix}, {B::BradescoCnab240, G::Pix}, {B::Sofisa, G::Pix}, {B::Banrisul, G::Credito}});

    em("TIPO_DOCUMENTO", DocumentoPagFor, {{B::BradescoPagFor, G::Credito}, {B::BradescoPagFor, G::Dda}});
    em("TIPO_DOCUMENTO", DocumentoSafra, {{B::Safra, G::Credito}, {B::Safra, G::Titulo}});

    em("INDICATIVO_FORMA_PAGAMENTO", IndicativoDebito, {{B::Sicoob, G::Credito}, {B::Sofisa, G::Credito}});
    em("INDICATIVO_FORMA_PAGAMENTO", OcorrenciaSafra, {{B::Safra, G::Credito}, {B::Safra, G::Titulo}});

    em("NUMERO_PARCELA_NOTIFICACAO", ParcelaIpva, {{B::Real, G::Ipva}});
    em("NUMERO_PARCELA_NOTIFICACAO", ParcelaIpvaDpvat, {{B::Itau, G::Ipva}, {B::BradescoCnab240, G::Ipva}});

    em("CAMPO_LIVRE", TipoDocTed, {{B::BradescoPagFor, G::Doc}});

    // Rows for this column must be entered under Aba, because OpcoesDaPagina replaces whatever
    // page it is given by Aba; a row under another page would not be found.
    em("TIPO_PESSOA_FAVORECIDO", TipoPessoa,
       {{B::Brasil, G::Aba}, {B::Real, G::Aba}, {B::Santander, G::Aba}, {B::Itau, G::Aba},
        {B::BradescoCnab240, G::Aba}, {B::BradescoPagFor, G::Aba}, {B::Hsbc, G::Aba}, {B::Unibanco, G::Aba},
        {B::Citibank, G::Aba}, {B::Banrisul, G::Aba}, {B::Safra, G::Aba}, {B::Sofisa, G::Aba},
        {B::Sicoob, G::Aba}});
    em("TIPO_PESSOA_PAGADOR", TipoPessoa, {{B::Itau, G::Titulo}});
    em("TIPO_PESSOA_SACADOR", TipoPessoa, {{B::Itau, G::Titulo}});

    em("TIPO_CHAVE", TipoChavePix, {{B::Itau, G::Pix}, {B::BradescoCnab240, G::Pix}, {B::Sofisa, G::Pix}});
    em("TIPO_CHAVE", TipoChavePixBanrisul, {{B::Banrisul, G::Credito}});
    return r;
}

}  // namespace

const std::vector<EscolhaDaPagina>& EscolhasCodificadas()
{
    // Built on the first call and kept until the program ends, so the reference returned and the
    // pointers in its rows can be held by callers.
    static const std::vector<EscolhaDaPagina> todas = monta();
    return todas;
}

// Bank and page must match exactly, the column in any letter case: Itau, Ipva and
// "tipo_contribuinte" give ContribuinteCnpj1. The result may be null and must be tested before
// use; it points to a shared set the caller does not own.
const ConjuntoOpcoes* OpcoesDaPagina(BancoModalidade Banco, PaginaBanco Pagina, const QString& Coluna)
{
    // The favoured party's type sits on the bank tab, beside its pages.
    if (Coluna.compare(u"TIPO_PESSOA_FAVORECIDO", Qt::CaseInsensitive) == 0)
        Pagina = G::Aba;
    for (const auto& e : EscolhasCodificadas())
        if (e.Banco == Banco && e.Pagina == Pagina && e.Coluna.compare(Coluna, Qt::CaseInsensitive) == 0)
            return e.Opcoes;
    return nullptr;
}

// Compares the whole text, with no trimming and no conversion to a number. In CompensacaoSantander
// "700" gives 2, while " 700" and "0700" give -1.
int OpcaoDoValor(const ConjuntoOpcoes& Opcoes, const Variant& Valor)
{
    const QString v = VarToStr(Valor);
    if (v.isEmpty())
        return -1;
    for (size_t i = 0; i < Opcoes.size(); ++i)
        if (Opcoes[i].Valor == v)
            return int(i);
    return -1;
}

// Unlike OpcaoDoValor this trims first, so "1 " still counts as checked. Text other than "1"
// counts as unchecked.
bool PagamentoFgtsMarcado(const Variant& PagamentoFgts)
{
    return !VarIsNull(PagamentoFgts) && VarToStr(PagamentoFgts).trimmed() == FgtsMarcado;
}

bool PaginaTemCaixaFgts(BancoModalidade Banco, PaginaBanco Pagina)
{
    // A bank without a tab description gives a null pointer and so has no box. The description
    // holds a single CaixaFgts, so no more than one page of a bank can answer true.
    const AbaModalidade* aba = AbaModalidadeDe(Banco);
    return aba && aba->CaixaFgts == Pagina;
}

QString NomePaginaBanco(PaginaBanco Pagina)
{
    // There is no default case, which lets a compiler with that warning on point out a page added
    // to the enumeration but not named here. A value outside the cases gives an empty name.
    switch (Pagina) {
    case G::Aba: return QStringLiteral("aba");
    case G::Credito: return QStringLiteral("credito");
    case G::Titulo: return QStringLiteral("titulo");
    case G::ContasCodigoBarras: return QStringLiteral("contas");
    case G::Tributo: return QStringLiteral("tributo");
    case G::Ipva: return QStringLiteral("ipva");
    case G::Pix: return QStringLiteral("pix");
    case G::Doc: return QStringLiteral("doc");
    case G::DocMesmaTitularidade: return QStringLiteral("doc_mesma");
    case G::Dda: return QStringLiteral("dda");
    }
    return {};
}

/*
 * Builds the fixed modality tables of nine paying banks in memory and answers lookups on them.
 * Small helpers make single column writes, groups of writes and items; one builder per bank
 * assembles these into a table, and the tables are built once, on first request, then shared as
 * constant data. A caller turns a bank code and layout into a bank value, takes its table, finds
 * the chosen item by exact text, and filters the writes by whether the row is new. Nothing here
 * touches a row or a control: writes and steps are handed back as data. Banks without a table are
 * still known to the tab list, which names their list control itself.
 */
#include "payment_methods/codigos/CodigosModalidade.h"

#include <utility>

namespace {

using Escritas = std::vector<EscritaColuna>;
using P = PassoModalidade;

// The text overload keeps codes such as "01" or "000" as strings, so their leading zeros survive.
// Column names go through Latin-1 and must stay within it, while the value may hold any UTF-16
// text and must end in a null character.
EscritaColuna Atribui(const char* Coluna, const char16_t* Texto)
{
    return {QString::fromLatin1(Coluna), Variant(QString::fromUtf16(Texto)), false};
}

// Numeric overload, used for bank codes such as 356. A bare literal 0 would not compile here,
// since it converts equally well to this parameter and to the text pointer of the other overload;
// it would have to be written as a qlonglong.
EscritaColuna Atribui(const char* Coluna, qlonglong Numero)
{
    return {QString::fromLatin1(Coluna), Variant(Numero), false};
}

// Stores the amount as a Currency inside the Variant instead of turning it into a floating-point
// number. The tables pass Currency(), which is a value to write and not the Null of a cleared
// column.
EscritaColuna Valor(const char* Coluna, Currency Quantia)
{
    return {QString::fromLatin1(Coluna), Variant::fromValue(Quantia), false};
}

// The write stays in the list with a Null value, which tells the binder to empty the column;
// leaving the column out of the list would keep its old content.
EscritaColuna Limpa(const char* Coluna)
{
    return {QString::fromLatin1(Coluna), Null(), false};
}

// Takes the write by value and returns the marked copy, so a write built once can be used both
// plain and insert-only. The mark has no effect here; EscritasEmVigor reads it when the row's
// state is known.
EscritaColuna NaInclusao(EscritaColuna e)
{
    e.SoNaInclusao = true;
    return e;
}

// These two overloads let W accept single writes and whole groups in the same call; the argument's
// type picks the one that runs.
void junta(Escritas& r, const EscritaColuna& e) { r.push_back(e); }
void junta(Escritas& r, const Escritas& v) { r.insert(r.end(), v.begin(), v.end()); }

// Writes in the order given; a group (Contribuinte(), AgenciaConta() ...)
// stands for its columns.
template <class... Partes>
Escritas W(const Partes&... p)
{
    // The comma fold runs left to right, so the result keeps the argument order, with groups
    // unrolled in place: W(Conta(), Contribuinte()) gives four writes, the account columns first.
    // Duplicates are not removed, so a column named twice appears twice. W is also what turns a
    // lone write into the list an item expects.
    Escritas r;
    (junta(r, p), ...);
    return r;
}

// The parameter's code and its ID are cleared as a pair, so neither is left pointing at a
// parameter the other no longer names.
Escritas Inss() { return {Limpa("CODIGO_PARAMETRO_PAG_INSS"), Limpa("ID_PARAMETRO_PAGAMENTO_INSS")}; }
Escritas Contribuinte() { return {Limpa("TIPO_CONTRIBUINTE"), Limpa("ID_CONTRIBUINTE")}; }
// Clears the account and its digit but leaves the agency in place; AgenciaConta is the group that
// drops both.
Escritas Conta() { return {Limpa("CONTA_CORRENTE_FORNECEDOR"), Limpa("DIGITO_CONTA_FORNECEDOR")}; }
Escritas AgenciaConta()
{
    return {Limpa("CODIGO_AGENCIA_FORNECEDOR"), Limpa("DIGITO_AGENCIA_FORNECEDOR"),
            Limpa("CONTA_CORRENTE_FORNECEDOR"), Limpa("DIGITO_CONTA_FORNECEDOR")};
}
Escritas Favorecido() { return {Limpa("RAZAO_SOCIAL_FAVORECIDO"), Limpa("TIPO_PESSOA_FAVORECIDO")}; }
// A PIX payment goes by key or QR code, and an order of payment is collected
// at the counter: neither goes to an account.
Escritas SemBancoNemConta() { return W(Limpa("CODIGO_BANCO_FORNECEDOR"), Limpa("BANCO_CREDITO"), AgenciaConta()); }

// Applies to new and stored rows alike unless wrapped in NaInclusao. The same number can mean
// different things from bank to bank, so a code is not to be carried over from one table to
// another.
EscritaColuna Finalidade(const char16_t* Codigo) { return Atribui("FINALIDADE_DOC", Codigo); }

// Fills the first four fields of the item by position, so it depends on their order in
// ItemModalidade. The remaining fields keep their defaults: no sending permission, no page and no
// page caption, which NaPagina and ComEnvio then set on top.
ItemModalidade I(const char16_t* Texto, const char16_t* Codigo, Escritas e = {}, std::vector<P> passos = {})
{
    return {QString::fromUtf16(Texto), QString::fromUtf16(Codigo), std::move(e), std::move(passos)};
}

ItemModalidade NaPagina(const char* Pagina, const char16_t* Legenda, ItemModalidade i)
{
    i.Pagina = QString::fromLatin1(Pagina);
    // A null caption becomes an empty string, which means the page keeps the caption it has. The
    // test is needed because the caller passes nullptr on purpose for such pages.
    i.LegendaPagina = Legenda ? QString::fromUtf16(Legenda) : QString();
    return i;
}

// Works on a copy and returns it, so it can wrap an I(...) call directly in a table; items not
// wrapped keep PermiteEnvio false.
ItemModalidade ComEnvio(ItemModalidade i)
{
    i.PermiteEnvio = true;
    return i;
}

// For a new part the prelude gives purpose "20" and a tax item gives "98", so the item's value
// stands only if the prelude is applied first. On a stored part both are insert-only and drop out:
// choosing "Tributo - DARF Normal" then changes no purpose and only the INSS pair is cleared.
TabelaModalidades Brasil()
{
    const auto tributo = NaInclusao(Finalidade(u"98"));
    // Designated initializers must follow the order in which TabelaModalidades declares its
    // fields, or the code does not compile. Fields left out take the defaults given there; this
    // holds for each table below.
    return {
        .Banco = BancoModalidade::Brasil,
        .Controle = QStringLiteral("dbFormaLancamento"),
        .SoNoBanco = 1,
        .SoMouse = true,
        .Preludio = W(Inss(), NaInclusao(Atribui("TIPO_PESSOA_FAVORECIDO", u"F")), NaInclusao(Finalidade(u"20"))),
        .Itens = {
            I(u"Crédito em Conta Corrente", u"01", W(Atribui("CODIGO_BANCO_FORNECEDOR", 1), Contribuinte())),
            I(u"Crédito Administrativo", u"02", W(Conta(), Contribuinte())),
            I(u"DOC/TED - Documento de Crédito", u"03", Contribuinte()),
            I(u"Cartão Salário", u"04", W(Finalidade(u"30"), Contribuinte())),
            I(u"Crédito em Conta Poupança", u"05", W(NaInclusao(Finalidade(u"20")))),
            I(u"OP à disposição", u"10", SemBancoNemConta()),
            I(u"Liquidação de Títulos do próprio Banco", u"30", W(tributo)),
            I(u"Pagamento de Títulos de outros Bancos", u"31", W(tributo)),
            I(u"Pagamento de Contas e Tributos com Código de Barras", u"11", W(tributo)),
            I(u"Tributo - DARF Normal", u"16", W(tributo)),
            I(u"Tributo - GPS (Guia da Previdência Social)", u"17", W(tributo)),
            I(u"Tributo - DARF Simples", u"18",
              W(tributo, NaInclusao(Atribui("CODIGO_RECEITA_TRIBUTO", u"6106")),
                NaInclusao(Valor("VALOR_RECEITA_BRUTA_ACUMULADA", Currency())))),
            I(u"Tributo - DARJ", u"21", W(tributo)),
            I(u"Tributo - GARE-SP ICMS", u"22", W(tributo)),
            I(u"Tributo - GARE-SP DR", u"23", W(tributo)),
            I(u"Tributo - GARE-SP ITCMD", u"24", W(tributo)),
        },
    };
}

// For a new bar-code payment the purpose is written in turn: "20" by the prelude, "22" by the
// item, and then the FinalidadeSemFgts step puts "98" unless the FGTS box is checked, in which
// case "22" remains. The licensing and DPVAT items write "22" without the insert-only mark, so
// they also replace the purpose of a stored part.
TabelaModalidades Real()
{
    const auto tributo = NaInclusao(Finalidade(u"22"));
    // Taxes and the authenticated payment carry no favoured party.
    const auto semFavorecido = Favorecido();
    // The clearing is unconditional, so in a new tax part it also removes the "F" the prelude has
    // just written to TIPO_PESSOA_FAVORECIDO. The same group serves as SemItem, so a text that
    // matches no item clears the favoured party too.
    return {
        .Banco = BancoModalidade::Real,
        .Controle = QStringLiteral("dbFormaLancamentoReal"),
        .Preludio = W(Inss(), NaInclusao(Atribui("TIPO_PESSOA_FAVORECIDO", u"F")),
                      NaInclusao(Atribui("TIPO_CONTRIBUINTE", u"2")), NaInclusao(Finalidade(u"20"))),
        .Itens = {
            I(u"Crédito em Conta Corrente", u"01", W(Atribui("CODIGO_BANCO_FORNECEDOR", 356), Contribuinte())),
            I(u"Cheque Pagamento / Administrativo", u"02", W(Conta(), Contribuinte())),
            I(u"DOC / TED", u"03", Contribuinte()),
            I(u"Recibo (OP à Disposição)", u"10", W(Atribui("CODIGO_BANCO_FORNECEDOR", 356), Conta(), Contribuinte())),
            I(u"Pagamento de Contas e Tributos com Código de Barras", u"11", W(tributo), {P::FinalidadeSemFgts}),
            I(u"Tributo - DARF Normal", u"16", W(tributo, semFavorecido)),
            I(u"Tributo - GPS (Guia da Previdência Social)", u"17", W(tributo, semFavorecido)),
            I(u"Tributo - DARF Simples", u"18",
              W(tributo, NaInclusao(Atribui("CODIGO_RECEITA_TRIBUTO", u"6106")),
                NaInclusao(Valor("VALOR_RECEITA_BRUTA_ACUMULADA", Currency())), semFavorecido)),
            I(u"Pagamento com Autenticação", u"20", semFavorecido),
            I(u"Tributo - GARE SP ICMS", u"22", W(tributo, semFavorecido)),
            I(u"Tributo - GARE SP DR", u"23", W(tributo, semFavorecido)),
            I(u"Tributo - GARE SP ITCMD", u"24", W(tributo, semFavorecido)),
            I(u"Tributo - IPVA SP", u"25", W(tributo, semFavorecido)),
            I(u"Tributo - Licenciamento SP", u"26", W(Finalidade(u"22"), semFavorecido)),
            I(u"Tributo - DPVAT SP", u"27",
              W(Finalidade(u"22"), Atribui("NUMERO_PARCELA_NOTIFICACAO", u"5"), semFavorecido)),
            I(u"Liquidação de Títulos do Próprio Banco", u"30", W(Finalidade(u"98"))),
            I(u"Pagamento de Títulos de Outros Bancos", u"31", W(Finalidade(u"98"), Contribuinte())),
            I(u"TED - Outra Titularidade", u"41", Contribuinte()),
            I(u"TED - Mesma Titularidade", u"43", Contribuinte()),
        },
        .SemItem = semFavorecido,
    };
}

// BancoPadraoSantander treats the first item differently from the rest, so the current account
// credit has to stay at the head of the list. Its own step, ContaNoSantander, looks after the bank
// in that case. Sending despite an observation is granted item by item through ComEnvio, and a new
// item does not get it unless wrapped.
TabelaModalidades Santander()
{
    return {
        .Banco = BancoModalidade::Santander,
        .Controle = QStringLiteral("dbFormaLancamentoSantander"),
        .Preludio = W(Inss(), NaInclusao(Finalidade(u"20"))),
        .PassosPreludio = {P::BancoPadraoSantander},
        .Itens = {
            ComEnvio(I(u"Crédito em Conta Corrente", u"01", W(Atribui("CODIGO_COMPENSACAO", u"000")),
                       {P::ContaNoSantander})),
            ComEnvio(I(u"Transferências para outros bancos (DOC, TED CIP e TED STR)", u"03",
                       W(Atribui("CODIGO_COMPENSACAO", u"018")))),
            ComEnvio(I(u"Crédito em Conta Poupança", u"05")),
            ComEnvio(I(u"Ordem de Pagamento/Recibo", u"10", AgenciaConta())),
            I(u"Pagamento de Contas e Tributos com Código de Barras", u"11"),
            I(u"Tributo - DARF Normal", u"16"),
            I(u"Tributo - GPS (Guia da Previdência Social)", u"17"),
            I(u"Tributo - DARF Simples", u"18"),
            ComEnvio(I(u"Caixa \"Autenticação\"", u"20")),
            I(u"Tributo - GARE SP ICMS", u"22"),
            I(u"Tributo - GARE SP DR", u"23"),
            I(u"Tributo - GARE SP ITCMD", u"24"),
            I(u"Tributo - IPVA SP, RS e MG", u"25"),
            I(u"Tributo - LICENCIAMENTO SP, RS e MG", u"26"),
            I(u"Tributo - DPVAT SP, RS e MG", u"27"),
            I(u"Liquidação de Títulos do Próprio Banco", u"30"),
            I(u"Liquidação de Títulos outros Bancos", u"31"),
            I(u"Ordem de Crédito por Teleprocessamento - OCT", u"35"),
        },
        .PassosPosludio = {P::LimpaInssForaDe16},
    };
}

// Itaú and Bradesco CNAB 240 start a new part the same way; only the purpose differs.
Escritas PreludioCnab240(const char16_t* FinalidadeInicial)
{
    // All three writes are insert-only, so reopening a stored part and choosing again leaves its
    // person type, contributor type and purpose alone. The INSS columns are not cleared here; both
    // tables leave that to LimpaInssForaDe16, which spares them when the code just stored is "16".
    return W(NaInclusao(Atribui("TIPO_PESSOA_FAVORECIDO", u"F")), NaInclusao(Atribui("TIPO_CONTRIBUINTE", u"2")),
             NaInclusao(Finalidade(FinalidadeInicial)));
}

TabelaModalidades Itau()
{
    // The PIX purpose choice stores "Fornecedores".
    const auto pixFornecedores = Finalidade(u"20");
    // The two PIX items exclude each other's data: "45" clears the QR code and "47" clears the key
    // and its type, so a switch between them leaves no remnant of the former choice. For "45" the
    // clearing comes before ChavePixDoFornecedor, which fills the key only when it is empty. Both
    // set purpose "20" on stored parts as well, unlike the prelude.
    return {
        .Banco = BancoModalidade::Itau,
        .Controle = QStringLiteral("dbFormaLancamentoItau"),
        .Preludio = PreludioCnab240(u"20"),
        .Itens = {
            I(u"CRÉDITO EM CONTA CORRENTE NO ITAÚ", u"01"),
            I(u"CHEQUE PAGAMENTO/ADMINISTRATIVO", u"02", AgenciaConta()),
            I(u"DOC \"C\"", u"03"),
            I(u"CRÉDITO EM CONTA POUPANÇA NO ITAÚ", u"05"),
            I(u"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE", u"06"),
            I(u"DOC \"D\"", u"07"),
            I(u"ORDEM DE PAGAMENTO À DISPOSIÇÃO", u"10", AgenciaConta()),
            I(u"PAGAMENTO DE CONCESSIONÁRIAS", u"13"),
            I(u"DARF NORMAL", u"16"),
            I(u"GPS - GUIA DA PREVIDÊNCIA SOCIAL", u"17"),
            I(u"DARF SIMPLES", u"18"),
            I(u"IPTU", u"19"),
            I(u"GARE - SP ICMS", u"22"),
            I(u"IPVA", u"25"),
            I(u"DPVAT", u"27"),
            I(u"GR-PR - COM CÓDIGO DE BARRAS", u"28"),
            I(u"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ", u"30"),
            I(u"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", u"31"),
            I(u"TED - OUTRO TITULAR", u"41"),
            I(u"TED - MESMO TITULAR", u"43"),
            I(u"CARTÃO SALÁRIO", u"60"),
            I(u"PIX TRANSFERÊNCIA", u"45", W(SemBancoNemConta(), Limpa("PIX_QRCODE"), pixFornecedores),
              {P::ChavePixDoFornecedor, P::AtivaPaginaPix}),
            I(u"PIX QR-CODE", u"47", W(SemBancoNemConta(), Limpa("TIPO_CHAVE"), Limpa("CHAVE_PIX"), pixFornecedores),
              {P::AtivaPaginaPix}),
        },
        .PassosPosludio = {P::LimpaInssForaDe16},
    };
}

// The trailing tabs and blanks belong to the stored text and to the comparison, so trimming one
// here would make rows already saved with it match no item. Unlike Itaú's, the PIX items write no
// purpose, and a new part keeps the "01" of the prelude.
TabelaModalidades BradescoCnab240()
{
    // Texts as the list stores them, some with a trailing tab or blank and tab.
    return {
        .Banco = BancoModalidade::BradescoCnab240,
        .Controle = QStringLiteral("DBCBFormaLancamentoBradesco"),
        .Ordenada = true,
        .Preludio = PreludioCnab240(u"01"),
        .Itens = {
            I(u"Cadastro de favorecidos \t", u"99"),
            I(u"Cartão Salário\t", u"04"),
            I(u"Cheque Pagamento / Administrativo\t", u"02", AgenciaConta()),
            I(u"Crédito em Conta Corrente\t", u"01"),
            I(u"Crédito em Conta Poupança\t", u"05"),
            I(u"Débito em Conta Corrente\t", u"50"),
            I(u"Depósito Judicial em Conta Corrente\t", u"71"),
            I(u"Depósito Judicial em Poupança\t", u"72"),
            I(u"DOC/TED\t", u"03"),
            I(u"Extrato de Conta Corrente\t", u"40"),
            I(u"Extrato de Conta Investimento\t", u"73"),
            I(u"Extrato para Gestão de Caixa\t", u"70"),
            I(u"Liquidação de Títulos do Próprio Banco", u"30"),
            I(u"OP à Disposição\t", u"10"),
            I(u"Pagamento com Autenticação\t", u"20"),
            I(u"Pagamento de Contas e Tributos com Código de Barras\t", u"11"),
            I(u"Pagamento de Títulos de Outros Bancos", u"31"),
            I(u"Pix QR-CODE", u"47", W(SemBancoNemConta(), Limpa("TIPO_CHAVE"), Limpa("CHAVE_PIX")), {P::AtivaPaginaPix}),
            I(u"Pix Transferência", u"45", W(SemBancoNemConta(), Limpa("PIX_QRCODE")),
              {P::ChavePixDoFornecedor, P::AtivaPaginaPix}),
            I(u"TED - Mesma Titularidade \t", u"43"),
            I(u"TED - Outra Titularidade \t", u"41"),
            I(u"TED para Transferência de Conta Investimento\t", u"44"),
            I(u"Tributo - DARF Normal\t", u"16"),
            I(u"Tributo - DARF Simples\t", u"18"),
            I(u"Tributo - DARJ\t", u"21"),
            I(u"Tributo - DPVAT\t", u"27"),
            I(u"Tributo - GARE-SP DR\t", u"23"),
            I(u"Tributo - GARE-SP ICMS\t", u"22"),
            I(u"Tributo - GARE-SP ITCMD\t", u"24"),
            I(u"Tributo - GPS (Guia da Previdência Social)\t", u"17"),
            I(u"Tributo - IPTU - Prefeituras\t", u"19"),
            I(u"Tributo - IPVA\t", u"25"),
            I(u"Tributo - Licenciamento\t", u"26"),
        },
        .PassosPosludio = {P::LimpaInssForaDe16},
    };
}

// Several items share one page, and the caption tells them apart: DOC, TED CIP and TED STR all
// open TabSheet_doc, each with its own heading. The item text and the page caption are separate
// strings that may differ slightly; only the item text takes part in finding the choice. With no
// prelude, each item has to carry all the writes it needs.
TabelaModalidades BradescoPagFor()
{
    return {
        .Banco = BancoModalidade::BradescoPagFor,
        .Controle = QStringLiteral("DBComboBox1"),
        .SoMouse = true,
        .AjustaTela = false,
        .Itens = {
            NaPagina("TabSheet_cc", u"Crédito em Conta Corrente",
                     I(u"Crédito Conta Corrente", u"01",
                       W(Limpa("INSTRUCAO"), NaInclusao(Atribui("TIPO_DOCUMENTO", u"05"))))),
            NaPagina("TabSheet_ChequeOp", nullptr, I(u"Cheque OP - Ordem Pagamento", u"02")),
            NaPagina("TabSheet_doc", u"DOC - Documento de Ordem de Crédito",
                     I(u"DOC - Documento Ordem de Crédito", u"03")),
            NaPagina("TabSheet_cc", u"Crédito em Conta Corrente Real Time",
                     I(u"Crédito Conta Corrente Real Time", u"05")),
            NaPagina("TabSheet_doc", u"TED CIP", I(u"TED CIP", u"07", W(NaInclusao(Atribui("CAMPO_LIVRE", u"C"))))),
            NaPagina("TabSheet_doc", u"TED STR", I(u"TED STR", u"08")),
            NaPagina("TabSheet_terceiro", nullptr,
                     I(u"Título de Terceiro (Boleto Bancário)", u"31", {}, {P::BancoTituloPagFor})),
            NaPagina("TabDDA", u"Rastreamento de Titulos (DDA)", I(u"Rastreamento de Titulo (DDA)", u"30")),
        },
    };
}

// There is no prelude, so the INSS pair is cleared by the items that list Inss(), and the tax and
// title items leave it as it is. The savings item writes TIPO_CONTA "2" on every row, while the
// current account item writes "1" only on a new one. The bank steps also vary: "03" has none, "30"
// fills in 399 when empty, and "31" takes 399 away.
TabelaModalidades Hsbc()
{
    return {
        .Banco = BancoModalidade::Hsbc,
        .Controle = QStringLiteral("DBComboBox2"),
        .SoMouse = true,
        .AjustaTela = false,
        .Itens = {
            NaPagina("TabSheet1", u"Crédito em Conta Corrente",
                     I(u"Crédito Conta Corrente", u"01", W(NaInclusao(Atribui("TIPO_CONTA", u"1")), Inss()),
                       {P::BancoPadraoHsbc})),
            NaPagina("TabSheet1", u"Crédito Administrativo",
                     I(u"Crédito Administrativo", u"02", Inss(), {P::BancoPadraoHsbc})),
            NaPagina("TabSheet1", u"DOC - Documento de Ordem de Crédito", I(u"DOC - Documento de Crédito", u"03", Inss())),
            NaPagina("TabSheet1", u"Crédito em Conta Poupança",
                     I(u"Crédito em Conta Poupança", u"05", W(Atribui("TIPO_CONTA", u"2"), Inss()), {P::BancoPadraoHsbc})),
            NaPagina("TabSheet1", u"Emissão de Cheque Salário",
                     I(u"Emissão de Cheque Salário", u"07", Inss(), {P::BancoPadraoHsbc})),
            // The page's caption is spelled so; the item reads "Federais".
            NaPagina("TabSheet1", u"Arrecadação de Tributos Federeais",
                     I(u"Arrecadação de Tributos Federais", u"34", W(Finalidade(u"95")), {P::BancoPadraoHsbc})),
            NaPagina("TabSheet2", u"Liquidação de Títulos em Carteira de Cobrança no HSBC",
                     I(u"Liquidação de Títulos em Carteira de Cobrança no HSBC", u"30",
                       W(Atribui("TIPO_CONTA", u"1"), Finalidade(u"1")), {P::BancoTituloHsbc})),
            NaPagina("TabSheet2", u"Liquidação de Títulos em Carteira de Cobrança em outros Bancos",
                     I(u"Liquidação de Títulos em Carteira em outros Bancos", u"31",
                       W(Atribui("TIPO_CONTA", u"1"), Finalidade(u"1")), {P::RetiraBancoHsbc})),
            I(u" ", u""),
        },
    };
}

// The codes follow this bank's own numbering: "05" is DARF Simples here, but a savings account
// credit in the Brasil, Santander and Itaú tables. A stored code therefore has a meaning only
// together with its bank.
TabelaModalidades Unibanco()
{
    // A new part goes as a TED: the DOC no longer runs.
    const auto compensacao = NaInclusao(Atribui("CODIGO_COMPENSACAO", u"7"));
    // Not insert-only, so the items that use it put 409 in the supplier's bank on stored parts
    // too. The DOC/TED item to other banks leaves it out, since there the payee's bank has to be
    // kept.
    const auto banco = Atribui("CODIGO_BANCO_FORNECEDOR", 409);
    // On the Unibanco tax page "1" is CPF.
    const auto cpf = Atribui("TIPO_CONTRIBUINTE", u"1");
    // The prelude sets no purpose, so each item that needs one brings its own. Credits give it
    // only to a new part, whereas the tax items and the titles of other banks replace it on a
    // stored one; OCT clears it.
    return {
        .Banco = BancoModalidade::Unibanco,
        .Controle = QStringLiteral("dbFormaLancamentoUnb"),
        .Preludio = W(Inss(), NaInclusao(Atribui("TIPO_PESSOA_FAVORECIDO", u"F")), compensacao),
        .Itens = {
            I(u"Crédito em Conta Corrente de Outros Bancos (DOC / TED)", u"01",
              W(Contribuinte(), NaInclusao(Finalidade(u"2")))),
            I(u"Crédito em Conta Corrente do Unibanco", u"02",
              W(Contribuinte(), NaInclusao(Finalidade(u"2")), compensacao, banco)),
            I(u"OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial", u"03",
              W(Contribuinte(), Limpa("FINALIDADE_DOC"), banco)),
            I(u"Ordem Pagamento/Cheque Administrativo", u"04", W(Contribuinte(), banco, NaInclusao(Finalidade(u"7")))),
            I(u"Liquidação de Títulos do Próprio Banco", u"30", Contribuinte()),
            I(u"Pagamento de Títulos de Outros Bancos", u"31", W(Contribuinte(), Finalidade(u"9"))),
            I(u"Tributo - DARF Simples", u"05",
              W(cpf, Finalidade(u"6"), NaInclusao(Atribui("CODIGO_RECEITA_TRIBUTO", u"6106")))),
            I(u"Tributo - DARF Normal", u"06", W(cpf, Finalidade(u"6"))),
            I(u"Tributo - GPS (Guia da Previdência Social)", u"07", W(cpf, Finalidade(u"6"))),
        },
    };
}

TabelaModalidades Citibank()
{
    // Only the administrative cheque is collected at a branch.
    const auto semFilial = W(Limpa("CODIGO_FILIAL"));
    // The purpose and clearing code are cleared at each choice, on stored parts as well, and no
    // item fills them again. The codes have three digits here, as in "071", and work only because
    // they are kept as text.
    return {
        .Banco = BancoModalidade::Citibank,
        .Controle = QStringLiteral("dbFormaLancamentoCtb"),
        .Preludio = W(Inss(), Limpa("FINALIDADE_DOC"), Limpa("CODIGO_COMPENSACAO"),
                      NaInclusao(Atribui("TIPO_PESSOA_FAVORECIDO", u"F"))),
        .Itens = {
            I(u"DOC COMPE", u"071", semFilial),
            I(u"Transf. de fundos de uma conta Citibank para outra conta Citibank", u"072", semFilial),
            I(u"Cheque administrativo", u"073"),
            I(u"Pagamento de título bancário (Ficha de Compensação)", u"081", semFilial),
            I(u"TED (novo)", u"083", semFilial),
        },
    };
}

}  // namespace

// Each code maps to one bank except 237, where the layout decides; for the others the layout is
// ignored.
std::optional<BancoModalidade> BancoModalidadeDe(qint64 CodigoBanco, const QString& LeiautePagfor)
{
    switch (CodigoBanco) {
    case 1: return BancoModalidade::Brasil;
    case 356: return BancoModalidade::Real;
    case 33: return BancoModalidade::Santander;
    case 341: return BancoModalidade::Itau;
    case 237:
        // The comparison is exact, including case and the blank. Any other layout, an empty one
        // included, falls to PAG-FOR: "CNAB240" without the blank would select the PAG-FOR list.
        return LeiautePagfor == u"CNAB 240" ? BancoModalidade::BradescoCnab240 : BancoModalidade::BradescoPagFor;
    case 399: return BancoModalidade::Hsbc;
    case 409: return BancoModalidade::Unibanco;
    case 745: return BancoModalidade::Citibank;
    case 41: return BancoModalidade::Banrisul;
    case 422: return BancoModalidade::Safra;
    case 637: return BancoModalidade::Sofisa;
    case 756: return BancoModalidade::Sicoob;
    default: return std::nullopt;
    }
}

// The references and pointers handed out stay valid for the rest of the program, so callers may
// keep them and must not delete them.
const std::vector<const TabelaModalidades*>& TabelasModalidades()
{
    // Built on the first call, and C++ guarantees that concurrent first calls build it once. A new
    // bank table has to be added to this array, or the lookups will not find it.
    static const TabelaModalidades tabelas[] = {Brasil(),         Real(), Santander(), Itau(),     BradescoCnab240(),
                                                BradescoPagFor(), Hsbc(), Unibanco(),  Citibank()};
    // Holds addresses into the array above, which never moves because its size is fixed, so it
    // must be declared after it. The lambda needs no capture because the array is static.
    static const std::vector<const TabelaModalidades*> todas = [] {
        std::vector<const TabelaModalidades*> v;
        for (const auto& t : tabelas)
            v.push_back(&t);
        return v;
    }();
    return todas;
}

const std::vector<AbaModalidade>& AbasModalidade()
{
    using B = BancoModalidade;
    // Entries are filled by position: bank, tab, caption, list, FGTS page. The empty braces before
    // PaginaBanco::Titulo stand for the list, which those tabs take from their table. Both
    // Bradesco tabs carry the same caption, so a tab has to be told by its name or bank value.
    static const std::vector<AbaModalidade> abas = {
        {B::BradescoPagFor, QStringLiteral("TabBradesco"), QStringLiteral("Bradesco")},
        {B::Hsbc, QStringLiteral("TabHSBC"), QStringLiteral("HSBC")},
        {B::Brasil, QStringLiteral("TabBrasil"), QStringLiteral("Banco do Brasil"), {}, PaginaBanco::Titulo},
        {B::Real, QStringLiteral("TabReal"), QStringLiteral("Banco Real"), {}, PaginaBanco::Titulo},
        {B::Unibanco, QStringLiteral("TabUnibanco"), QStringLiteral("Unibanco")},
        {B::Citibank, QStringLiteral("TabCitibank"), QStringLiteral("CitiBank")},
        {B::Itau, QStringLiteral("TabItau"), QStringLiteral("Itaú")},
        {B::Santander, QStringLiteral("TabSantander"), QStringLiteral("Santander")},
        {B::BradescoCnab240, QStringLiteral("TabBradescoCNAB240"), QStringLiteral("Bradesco")},
        {B::Sicoob, QStringLiteral("TbSSicoob"), QStringLiteral("SICOOB"), QStringLiteral("DBLkC_ModalidadeSicoob"),
         PaginaBanco::ContasCodigoBarras},
        {B::Sofisa, QStringLiteral("tabSofisa"), QStringLiteral("Sofisa"), QStringLiteral("cmbSofisaModalidade"),
         PaginaBanco::ContasCodigoBarras},
        {B::Banrisul, QStringLiteral("tabBanrisul"), QStringLiteral("Banrisul"), QStringLiteral("cmbBanrisulModalidade"),
         PaginaBanco::ContasCodigoBarras},
        {B::Safra, QStringLiteral("tabSafra"), QStringLiteral("Safra"), QStringLiteral("cmbSafraModalidade")},
    };
    return abas;
}

// Every value of BancoModalidade has an entry at present; a new one returns null until its tab is
// added. The pointer leads into the static list and does not expire.
const AbaModalidade* AbaModalidadeDe(BancoModalidade Banco)
{
    for (const AbaModalidade& a : AbasModalidade())
        if (a.Banco == Banco)
            return &a;
    return nullptr;
}

QString ListaDaAba(const AbaModalidade& Aba)
{
    const TabelaModalidades* t = TabelaModalidadesDe(Aba.Banco);
    // The table wins whenever there is one, and Lista is used only without it: Itaú gives
    // "dbFormaLancamentoItau" from its table, Safra gives "cmbSafraModalidade" from the tab entry.
    return t ? t->Controle : Aba.Lista;
}

// Null is a normal answer for Banrisul, Safra, Sofisa and Sicoob, so callers have to test the
// result before using it.
const TabelaModalidades* TabelaModalidadesDe(BancoModalidade Banco)
{
    for (const TabelaModalidades* t : TabelasModalidades())
        if (t->Banco == Banco)
            return t;
    return nullptr;
}

// Compares whole strings, case and trailing characters included, and returns the first match as an
// index into Itens. In the Bradesco CNAB 240 table "Cartão Salário" followed by its tab gives 1;
// without the tab it gives -1.
int PosicaoDoTexto(const TabelaModalidades& Tabela, const QString& Texto)
{
    for (size_t i = 0; i < Tabela.Itens.size(); ++i)
        if (Tabela.Itens[i].Texto == Texto)
            return int(i);
    return -1;
}

const ItemModalidade* ItemPorTexto(const TabelaModalidades& Tabela, const QString& Texto)
{
    const int i = PosicaoDoTexto(Tabela, Texto);
    // The sign is tested before the cast, since -1 as size_t would be a huge index. The pointer
    // leads into the caller's table, so that table must outlive it; the shared tables do.
    return i < 0 ? nullptr : &Tabela.Itens[size_t(i)];
}

QStringList TextosDaLista(const TabelaModalidades& Tabela)
{
    QStringList r;
    for (const auto& i : Tabela.Itens)
        r << i.Texto;
    return r;
}

// Returns a filtered copy in the original order and leaves the table untouched. With Brasil's
// prelude of four writes, a new row gets all four; a stored row gets two, the INSS clears, because
// the person type and purpose are insert-only.
std::vector<EscritaColuna> EscritasEmVigor(const std::vector<EscritaColuna>& Escritas, bool Inserindo)
{
    std::vector<EscritaColuna> r;
    for (const auto& e : Escritas)
        if (Inserindo || !e.SoNaInclusao)
            r.push_back(e);
    return r;
}

// The plain "bradesco" stands for the PAG-FOR layout, and CNAB 240 has its own name, so the two
// stay distinct in printed output.
QString NomeBancoModalidade(BancoModalidade Banco)
{
    switch (Banco) {
    case BancoModalidade::Brasil: return QStringLiteral("brasil");
    case BancoModalidade::Real: return QStringLiteral("real");
    case BancoModalidade::Santander: return QStringLiteral("santander");
    case BancoModalidade::Itau: return QStringLiteral("itau");
    case BancoModalidade::BradescoCnab240: return QStringLiteral("bradescocnab240");
    case BancoModalidade::BradescoPagFor: return QStringLiteral("bradesco");
    case BancoModalidade::Hsbc: return QStringLiteral("hsbc");
    case BancoModalidade::Unibanco: return QStringLiteral("unibanco");
    case BancoModalidade::Citibank: return QStringLiteral("citibank");
    case BancoModalidade::Banrisul: return QStringLiteral("banrisul");
    case BancoModalidade::Safra: return QStringLiteral("safra");
    case BancoModalidade::Sofisa: return QStringLiteral("sofisa");
    case BancoModalidade::Sicoob: return QStringLiteral("sicoob");
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler with the usual warnings point out an enumerator added without a name.
    return {};
}

// The names repeat the enumerators by hand, so renaming or adding a step means changing this
// switch too; a step not listed yields an empty name.
QString NomePassoModalidade(PassoModalidade Passo)
{
    switch (Passo) {
    case P::BancoPadraoSantander: return QStringLiteral("BancoPadraoSantander");
    case P::ContaNoSantander: return QStringLiteral("ContaNoSantander");
    case P::FinalidadeSemFgts: return QStringLiteral("FinalidadeSemFgts");
    case P::ChavePixDoFornecedor: return QStringLiteral("ChavePixDoFornecedor");
    case P::AtivaPaginaPix: return QStringLiteral("AtivaPaginaPix");
    case P::LimpaInssForaDe16: return QStringLiteral("LimpaInssForaDe16");
    case P::BancoPadraoHsbc: return QStringLiteral("BancoPadraoHsbc");
    case P::BancoTituloHsbc: return QStringLiteral("BancoTituloHsbc");
    case P::RetiraBancoHsbc: return QStringLiteral("RetiraBancoHsbc");
    case P::BancoTituloPagFor: return QStringLiteral("BancoTituloPagFor");
    }
    return {};
}

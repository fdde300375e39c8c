/*
 * Declares the 500-position records of the file (header, details and trailer) as tables of fields,
 * and fills the context those fields read. PreparaContexto takes what belongs to the whole
 * payment; LeItem then has to run for each item, since it uses the payment's dates and leaves in
 * DoItem the decisions that both the fields and the choice of table rest on. A detail is a common
 * base plus the fields that vary by modality, joined once and kept for the life of the program.
 * Rendering itself is done elsewhere from these tables.
 */
#include "remittance/pagfor/RegistrosPagFor.h"

#include "framework/RotinasTexto.h"
#include "platform/app/Digitos.h"
#include "platform/db/DataSet.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/FontesRegistro.h"

#include <algorithm>

namespace pagfor {

namespace {

using C = ContextoPagFor;
using F = layout::Campos<C>;
using Campos = std::vector<layout::Campo<C>>;
using layout::Tratamento;

// There is no cut here, so content longer than its field stays longer and can be reported instead
// of being shortened unseen.
const layout::Tratamentos U{Tratamento::Maiusculas};
// Cut to the width, upper case without accents.
const layout::Tratamentos Nome{Tratamento::Corta, Tratamento::Maiusculas};
// With a cut among the treatments, a long address or instruction is shortened to its field and
// does not refuse the item.
const layout::Tratamentos SemAcentosCortaU{Tratamento::SemAcentos, Tratamento::Corta, Tratamento::Maiusculas};
using fontes::Plano;
using fontes::dinheiro;
using fontes::texto;
using fontes::textoRef;

// MODALIDADE_PAGAMENTO without the blanks at its ends as its two digits; -1
// for any other text, which no modality equals.
int codigoModalidade(const QString& modalidade)
{
    const QStringView m = layout::Aparado(modalidade);
    // The length is tested first, so the two indexes below exist: "31" gives 3 * 10 + 1 = 31,
    // while "1" and "001" give -1 and end up with no detail table.
    if (m.size() != 2 || !SoDigitos(m))
        return -1;
    return (m[0].unicode() - u'0') * 10 + (m[1].unicode() - u'0');
}

// These short forms fix the context type, so that the tables below name little more than the
// column.
F::Fonte param(const char* coluna) { return fontes::param<C>(coluna); }
F::Fonte item(const char* coluna) { return fontes::item<C>(coluna); }
F::Fonte primeiroDe(const char* coluna) { return fontes::primeiroDoItem<C>(coluna); }
// A boleto's part, stored or read from its whole code.
F::Fonte parte(const char* coluna) { return fontes::parteBoleto<C>(coluna); }
F::Fonte primeiroDaParte(const char* coluna) { return fontes::primeiroDaParteBoleto<C>(coluna); }
F::Fonte aparado(const char* coluna) { return fontes::itemAparado<C>(coluna); }
// For a source that writes into the line itself. The function receives the line with the record's
// earlier fields already in it, so it may only append, and whatever it trims must start at the
// size it found. Writing nothing is valid: the field is then its fill, zeros for N and blanks for
// A.
template <class Fn>
F::Fonte L(Fn escreve)
{
    return fontes::naLinhaDireta<C>(escreve);
}

// Whether the item's modality is one of the given ones ("01" is 1): the
// tables compare MODALIDADE_PAGAMENTO without the blanks at its ends.
template <int... Modalidades>
bool eh(const C& c)
{
    // Compares the number LeItem has already parsed; a modality that could not be read is -1 and
    // equals none of them.
    return ((c.DoItem.Modalidade == Modalidades) || ...);
}
bool titulo(const C& c) { return c.DoItem.Titulo; }
// For modality 31 the bank tested is the boleto's issuer when LeItem could read it, not the
// supplier's bank.
bool boletoBradesco(const C& c) { return eh<31>(c) && c.DoItem.BancoBradesco; }
// Whether a text is the one character given, as comparing it with that
// one-character text.
bool so(const QString& s, char16_t caractere) { return s.size() == 1 && s.front() == caractere; }

// Rule P: the payee named in the payment part, or else the supplier.
bool favorecidoNoPagamento(const C& c) { return c.DoItem.FavorecidoNoPagamento; }
bool pessoaFisica(const C& c) { return c.DoItem.PessoaFisica; }
// The document comes from the same party as the person type: LeItem reads that type from the
// payment's payee when one is named there, and from the supplier otherwise. Choosing the column by
// a different test would pair one party's type with the other's number.
void documentoFavorecido(const C& c, QString& l)
{
    const bool pagamento = favorecidoNoPagamento(c);
    if (pessoaFisica(c))
        fontes::AnexaDoItem(l, c.Item, pagamento ? "CPF_FAVORECIDO" : "CPF_FORNECEDOR");
    else
        fontes::AnexaNumeroDoItem(l, c.Item, pagamento ? "CNPJ_FAVORECIDO" : "CGC_FORNECEDOR", 15);
}

QString centavos(Currency valor, int largura) { return ValorCentavos(valor, largura); }
Currency valorDocumento(const C& c)
{
    // An item of type "T" has no document value, and positions 195 to 204 go out as zeros.
    if (!titulo(c))
        return Currency();
    // A boleto's value is the one read from the boleto itself; the remaining titles use the value
    // worked out with the additions and deductions.
    if (eh<31>(c))
        return c.DoItem.ValorDocumento;
    return c.Valores.ValorDocumento;
}

// The fields all details share. It is not a whole record by itself: positions 99-119 and 374-413
// are left open for the variants. Positions 120-135 and 289 are filled here but have other content
// in modality 30, through rastreamento.
Campos detalheBase()
{
    return {
        F::Literal(1, 1, QStringLiteral("1")),
        F::N(2, 2, QStringLiteral("tipo de pessoa do favorecido"),
             L([](const C& c, QString& l) { layout::Anexa(l, pessoaFisica(c) ? u"1" : u"2"); })),
        F::N(3, 17, QStringLiteral("CPF ou CNPJ do favorecido"), L([](const C& c, QString& l) { documentoFavorecido(c, l); })),
        F::A(18, 47, QStringLiteral("nome do favorecido"),
             L([](const C& c, QString& l) {
                 if (favorecidoNoPagamento(c))
                     layout::Anexa(l, c.DoItem.RazaoSocialFavorecido);
                 else
                     fontes::AnexaDoItem(l, c.Item, "RAZAO_SOCIAL_FORNECEDOR");
             }),
             Nome),
        F::A(48, 87, QStringLiteral("ENDERECO_FORNECEDOR"),
             L([](const C& c, QString& l) {
                 // The address on file is the supplier's, so with another payee named in the
                 // payment nothing is written and the field is blank.
                 if (!favorecidoNoPagamento(c))
                     fontes::AnexaDoItem(l, c.Item, "ENDERECO_FORNECEDOR");
             }),
             SemAcentosCortaU),
        F::N(88, 95, QStringLiteral("CEP_FORNECEDOR"),
             L([](const C& c, QString& l) {
                 // The postcode follows the address: it is left at zeros when the payee is not the
                 // supplier.
                 if (favorecidoNoPagamento(c))
                     layout::Anexa(l, u"00000000");
                 else
                     fontes::AnexaNumeroDoItem(l, c.Item, "CEP_FORNECEDOR", 8);
             })),
        F::N(96, 98, QStringLiteral("banco do favorecido"),
             L([](const C& c, QString& l) {
                 // These modalities carry 237 whatever bank the item's column holds. The others
                 // carry the bank LeItem settled on, which for a boleto can be its issuer.
                 if (eh<1, 2, 5>(c))
                     layout::Anexa(l, u"237");
                 else
                     fontes::AnexaAparado(l, c.DoItem.CodigoBanco);
             })),
        // 99-119: rule C, in the modalities' variants.
        F::A(120, 135, QStringLiteral("TIPO e SEQUENCIAL_ITEM_PAGAMENTO"),
             L([](const C& c, QString& l) {
                 // The start is kept so that the trimming touches just this field. Type and
                 // sequence are joined first and trimmed as one text: "N" and "123" give "N123".
                 const qsizetype inicio = l.size();
                 layout::Anexa(l, c.DoItem.Tipo);
                 fontes::AnexaDoItem(l, c.Item, "SEQUENCIAL_ITEM_PAGAMENTO");
                 fontes::AparaDesde(l, inicio);
             })),
        F::N(136, 138, QStringLiteral("CARTEIRA"),
             L([](const C& c, QString& l) {
                 // Only a boleto of bank 237 has these two parts to give; for the rest nothing is
                 // written, and the wallet and the bank's number go out as zeros.
                 if (boletoBradesco(c))
                     fontes::AnexaAparado(l, codbar_item::ParteBoleto(*c.Item, "CARTEIRA"));
             })),
        F::N(139, 150, QStringLiteral("NOSSO_NUMERO"),
             L([](const C& c, QString& l) {
                 if (boletoBradesco(c))
                     fontes::AnexaAparado(l, codbar_item::ParteBoleto(*c.Item, "NOSSO_NUMERO"));
             })),
        F::Brancos(151, 165),
        F::N(166, 173, QStringLiteral("DATA_VENCIMENTO"), item("DATA_VENCIMENTO")),
        F::N(174, 181, QStringLiteral("DATA_EMISSAO"), item("DATA_EMISSAO")),
        F::N(182, 189, QStringLiteral("DATA_DESCONTO"),
             L([](const C& c, QString& l) {
                 // Declared before the reference, so that it is still alive wherever the reference
                 // is used.
                 QString spare;
                 const QString& desconto = textoRef(c.Item, "DATA_DESCONTO", spare);
                 // A deduction without a date of its own takes the due date. With deductions of
                 // 5.00 and no DATA_DESCONTO, a due date of 20250310 is written; without
                 // deductions the empty text stands and the field is zeros.
                 if (!desconto.isEmpty() || c.Valores.Deducoes <= Currency())
                     layout::Anexa(l, desconto);
                 else
                     fontes::AnexaDoItem(l, c.Item, "DATA_VENCIMENTO");
             })),
        F::Literal(190, 190, QStringLiteral("0")),
        F::N(191, 194, QStringLiteral("FATOR_VENCIMENTO"),
             L([](const C& c, QString& l) {
                 // Unlike the wallet, the due factor is written for a boleto of whichever bank.
                 if (eh<31>(c))
                     fontes::AnexaAparado(l, codbar_item::ParteBoleto(*c.Item, "FATOR_VENCIMENTO"));
             })),
        F::N(195, 204, QStringLiteral("valor do documento"), L([](const C& c, QString& l) { AnexaCentavos(l, valorDocumento(c), 10); })),
        F::N(205, 219, QStringLiteral("VALOR_BRUTO"), L([](const C& c, QString& l) { AnexaCentavos(l, c.ValorBruto, 15); })),
        F::N(220, 234, QStringLiteral("deduções"),
             L([](const C& c, QString& l) {
                 // A zero or negative total goes out as zero; the additions below follow the same
                 // rule.
                 AnexaCentavos(l, c.Valores.Deducoes > Currency() ? c.Valores.Deducoes : Currency(), 15);
             })),
        // Both adjustments are written: the bank's layout has a field for each,
        // and only with both does the document value less the deductions plus
        // the additions give the amount paid.
        F::N(235, 249, QStringLiteral("acréscimos"),
             L([](const C& c, QString& l) {
                 AnexaCentavos(l, c.Valores.Acrescimos > Currency() ? c.Valores.Acrescimos : Currency(), 15);
             })),
        F::N(250, 251, QStringLiteral("tipo de documento"),
             L([](const C& c, QString& l) {
                 // An item of type "T" is 01. A title takes its stored type in modality 1 and is
                 // 04 in the others.
                 if (!titulo(c))
                     layout::Anexa(l, u"01");
                 else if (eh<1>(c))
                     fontes::AnexaAparadoDoItem(l, c.Item, "TIPO_DOCUMENTO");
                 else
                     layout::Anexa(l, u"04");
             })),
        F::N(252, 261, QStringLiteral("número do documento"),
             L([](const C& c, QString& l) {
                 // When the condition fails nothing is written, and the ten positions are zeros.
                 // The title's number still goes out as text in positions 416-450.
                 if (TemNumeroDocumento(c)) {
                     QString spare;
                     AnexaNumeroDocumento(l, textoRef(c.Item, "NUMERO_TITULO", spare));
                 }
             })),
        F::Brancos(262, 263),
        F::N(264, 265, QStringLiteral("MODALIDADE_PAGAMENTO"),
             L([](const C& c, QString& l) { fontes::AnexaAparado(l, c.DoItem.TextoModalidade); })),
        F::N(266, 273, QStringLiteral("DATA_PAGAMENTO_ARQUIVO"),
             L([](const C& c, QString& l) { layout::Anexa(l, c.DataPagamentoArquivo); })),
        F::Brancos(274, 276),
        F::Literal(277, 278, QStringLiteral("01")),
        F::Brancos(279, 288),
        F::Literal(289, 289, QStringLiteral("0")),
        F::Literal(290, 291, QStringLiteral("00")),
        F::A(292, 295, QStringLiteral("HORA_CONSULTA_SALDO"), item("HORA_CONSULTA_SALDO")),
        F::Brancos(296, 373),
        // 374-413: rule I, in the modalities' variants.
        F::Literal(414, 415, QStringLiteral("00")),
        F::A(416, 450, QStringLiteral("NUMERO_TITULO"),
             L([](const C& c, QString& l) {
                 // As with type and sequence, trimming has to begin at this field's start, or it
                 // would reach into the fields before it.
                 const qsizetype inicio = l.size();
                 fontes::AnexaDoItem(l, c.Item, "NUMERO_TITULO");
                 fontes::AparaDesde(l, inicio);
             }),
             Plano),
        F::Brancos(451, 472),
        F::A(473, 477, QStringLiteral("ORIGEM"),
             L([](const C& c, QString& l) {
                 QString spare;
                 // Only the single letter "L" gives 00298; an empty origin or another text gives
                 // 00000.
                 layout::Anexa(l, so(textoRef(c.Item, "ORIGEM", spare), u'L') ? u"00298" : u"00000");
             })),
        F::Brancos(478, 478),
        F::N(479, 479, QStringLiteral("TIPO_CONTA"),
             L([](const C& c, QString& l) {
                 // The account type matters to the credit modalities alone; elsewhere the field is
                 // its fill, "0".
                 if (eh<1, 5>(c))
                     fontes::AnexaAparadoDoItem(l, c.Item, "TIPO_CONTA");
             })),
        F::N(480, 486, QStringLiteral("CONTA_COMPLEMENTAR"), L([](const C& c, QString& l) { layout::Anexa(l, c.ContaComplementar); })),
        F::Brancos(487, 494),
        F::N(495, 500, QStringLiteral("número do registro"), fontes::numeroRegistro<C>()),
    };
}

// Rule C, positions 99-119.
Campos contaDoFavorecido()
{
    // The four widths, 5 + 1 + 13 + 2, fill the 21 open positions exactly. A variant that changes
    // one has to make up for it in another. The check digits are A fields, so a missing digit is a
    // blank and not a zero.
    return {
        F::N(99, 103, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), item("CODIGO_AGENCIA_FORNECEDOR")),
        F::A(104, 104, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), item("DIGITO_AGENCIA_FORNECEDOR"), Plano),
        F::N(105, 117, QStringLiteral("CONTA_CORRENTE"), item("CONTA_CORRENTE")),
        // A check digit is never cut: one of three characters is refused.
        F::A(118, 119, QStringLiteral("DIGITO_CONTA_CORRENTE"), aparado("DIGITO_CONTA_CORRENTE"), Plano),
    };
}
// Rule C of a Bradesco boleto: the beneficiary's account, as the part
// stores it or as the bank's layout reads it from the free field.
Campos contaDoBoleto()
{
    return {
        F::N(99, 103, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), parte("CODIGO_AGENCIA_FORNECEDOR")),
        F::A(104, 104, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), parte("DIGITO_AGENCIA_FORNECEDOR"), Plano),
        F::N(105, 117, QStringLiteral("CONTA_CORRENTE"), parte("CONTA_CORRENTE")),
        F::A(118, 119, QStringLiteral("DIGITO_CONTA_CORRENTE"),
             L([](const C& c, QString& l) { fontes::AnexaAparado(l, codbar_item::ParteBoleto(*c.Item, "DIGITO_CONTA_CORRENTE")); }),
             Plano),
    };
}
Campos agenciaDoCheque()
{
    // A cheque needs the branch and no account. Its branch digit is an N field, so an empty one
    // goes out as "0", where the account variants leave a blank.
    return {
        F::N(99, 103, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), item("CODIGO_AGENCIA_FORNECEDOR")),
        F::N(104, 104, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), item("DIGITO_AGENCIA_FORNECEDOR")),
        F::Literal(105, 117, QStringLiteral("0000000000000")),
        F::Brancos(118, 119),
    };
}
Campos semConta()
{
    // Same 21 positions with nothing of the supplier's: used for modality 30 and for boletos of
    // banks other than 237.
    return {
        F::Literal(99, 103, QStringLiteral("00000")),
        F::Brancos(104, 104),
        F::Literal(105, 117, QStringLiteral("0000000000000")),
        F::Brancos(118, 119),
    };
}

// Rule I, positions 374-413.
Campos semInformacao() { return {F::Brancos(374, 413)}; }
Campos instrucaoDoCheque()
{
    // One field takes all 40 positions, and a longer instruction is cut to them.
    return {F::A(374, 413, QStringLiteral("INSTRUCAO"), item("INSTRUCAO"), SemAcentosCortaU)};
}
Campos informacaoDocTed()
{
    // Takes just the first character of CAMPO_LIVRE, which the boleto variants use as 25 positions
    // of free field.
    return {
        F::A(374, 374, QStringLiteral("CAMPO_LIVRE (1º caractere)"), primeiroDe("CAMPO_LIVRE"), U),
        F::Literal(375, 380, QStringLiteral("000000")),
        F::N(381, 382, QStringLiteral("FINALIDADE_DOC"), item("FINALIDADE_DOC")),
        F::N(383, 384, QStringLiteral("TIPO_CONTA_TITULO_PAGAR"), item("TIPO_CONTA_TITULO_PAGAR")),
        F::Brancos(385, 413),
    };
}
Campos informacaoBoleto()
{
    // The parts are read through parte, so an item that holds the boleto's whole code without
    // separate parts can still fill them.
    return {
        F::A(374, 398, QStringLiteral("CAMPO_LIVRE"), parte("CAMPO_LIVRE"), Nome),
        F::A(399, 399, QStringLiteral("DIGITO_CODIGO_BARRA"), primeiroDaParte("DIGITO_CODIGO_BARRA"), Plano),
        F::A(400, 400, QStringLiteral("CODIGO_INDICE"), primeiroDaParte("CODIGO_INDICE"), Plano),
        F::Brancos(401, 413),
    };
}
Campos informacaoDda()
{
    // Reads the item's own columns, not the boleto's parts, and adds the debt recognition and the
    // reason alleged, which a boleto of modality 31 leaves blank.
    return {
        F::A(374, 398, QStringLiteral("CAMPO_LIVRE"), item("CAMPO_LIVRE"), SemAcentosCortaU),
        F::A(399, 399, QStringLiteral("DIGITO_CODIGO_BARRA"), primeiroDe("DIGITO_CODIGO_BARRA"), Plano),
        F::A(400, 400, QStringLiteral("MOEDA"), primeiroDe("MOEDA"), Plano),
        F::A(401, 402, QStringLiteral("RECONHECIMENTO_DIVIDA"), item("RECONHECIMENTO_DIVIDA"), Plano),
        F::A(403, 406, QStringLiteral("CODIGO_MOTIVO_ALEGACAO"), item("CODIGO_MOTIVO_ALEGACAO"), Plano),
        F::Brancos(407, 413),
    };
}

// Modality 30: the DDA tracking code is the payment number, "5" at 289.
Campos rastreamento()
{
    // Both fields lie on positions the base also declares, so they have to keep exactly the same
    // limits, 120-135 and 289-289.
    return {
        F::A(120, 135, QStringLiteral("CODIGO_RASTREAMENTO"), aparado("CODIGO_RASTREAMENTO"), Plano),
        F::Literal(289, 289, QStringLiteral("5")),
    };
}

// Joins the parts in the order given and leaves overlaps and gaps as they are.
Campos junta(std::initializer_list<Campos> partes)
{
    Campos r;
    for (const Campos& p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

RegistroPagFor registro(const char* nome, Campos campos)
{
    RegistroPagFor r;
    r.Nome = QString::fromUtf8(nome);
    r.Largura = 500;
    r.Campos = std::move(campos);
    // The fields are written one after another in list order, and none is placed by its start
    // position, so a list out of order would shift the record's content. Being stable, the sort
    // keeps fields of equal start as they were declared.
    std::stable_sort(r.Campos.begin(), r.Campos.end(),
                     [](const layout::Campo<C>& a, const layout::Campo<C>& b) { return a.Inicio < b.Inicio; });
    return r;
}

RegistroPagFor detalhe(const char* nome, std::initializer_list<Campos> partes)
{
    // A fresh base is built for each variant, because Variante takes it over.
    RegistroPagFor base = registro("detalhe", detalheBase());
    return layout::Variante(std::move(base), QString::fromUtf8(nome), junta(partes));
}

// One table for each group of modalities that shares both open ranges. Modalities 30 and 31 have
// two each, one for bank 237 and one for the other banks. A new table also needs its case in
// detalheDaModalidade and its place in Registros.
struct Detalhes {
    RegistroPagFor credito = detalhe("detalhe 01 e 05", {contaDoFavorecido(), semInformacao()});
    RegistroPagFor cheque = detalhe("detalhe 02", {agenciaDoCheque(), instrucaoDoCheque()});
    RegistroPagFor docTed = detalhe("detalhe 03, 07 e 08", {contaDoFavorecido(), informacaoDocTed()});
    RegistroPagFor ddaBradesco = detalhe("detalhe 30 do Bradesco", {semConta(), semInformacao(), rastreamento()});
    RegistroPagFor dda = detalhe("detalhe 30 de outro banco", {semConta(), informacaoDda(), rastreamento()});
    RegistroPagFor boletoBradesco = detalhe("detalhe 31 do Bradesco", {contaDoBoleto(), informacaoBoleto()});
    RegistroPagFor boleto = detalhe("detalhe 31 de outro banco", {semConta(), informacaoBoleto()});
};

const Detalhes& detalhes()
{
    // Built on first use and not moved afterwards, so the pointers to its members that the
    // functions below hand out stay valid.
    static const Detalhes d;
    return d;
}

const RegistroPagFor* detalheDaModalidade(int modalidade, bool bancoBradesco)
{
    const Detalhes& d = detalhes();
    // The bank decides only for 30 and 31. A modality outside these cases, including the -1 of an
    // unreadable text, gives nullptr, which the caller has to test before rendering.
    switch (modalidade) {
    case 1:
    case 5:
        return &d.credito;
    case 2:
        return &d.cheque;
    case 3:
    case 7:
    case 8:
        return &d.docTed;
    case 30:
        return bancoBradesco ? &d.ddaBradesco : &d.dda;
    case 31:
        return bancoBradesco ? &d.boletoBradesco : &d.boleto;
    }
    return nullptr;
}

}  // namespace

// Must run before the first LeItem, which needs the payment date and today's date. The context
// keeps pointers to both data sets, so they have to outlive it. Estado, Item and NumeroRegistro
// are not set here and are left to the caller.
void PreparaContexto(ContextoPagFor& c, const TDataSet& Parametro, const TDataSet& Pagamento, const QDateTime& Agora)
{
    c.Parametro = &Parametro;
    c.Pagamento = &Pagamento;
    c.Agora = Agora;
    c.Hoje = Agora.date();
    c.ContaComplementar = texto(&Parametro, "CONTA_COMPLEMENTAR");
    // The payment date is kept twice: as a date for working out additions and deductions, and as
    // the text that goes into positions 266-273.
    c.DataPagamento = Pagamento.FieldByStaticName("DATA_PAGAMENTO")->AsDateTime();
    c.DataPagamentoArquivo = texto(&Pagamento, "DATA_PAGAMENTO_ARQUIVO");
}

// Needs c.Item set and on the row to be written, and has to run again for each row, or the tables
// would mix one item's values with another's decisions. The order inside matters: modality and
// type come before the bank, and the bank before the test for 237.
void LeItem(ContextoPagFor& c)
{
    const TDataSet& item = *c.Item;
    auto& i = c.DoItem;
    QString spare;
    i.TextoModalidade = textoRef(&item, "MODALIDADE_PAGAMENTO", spare);
    i.Modalidade = codigoModalidade(i.TextoModalidade);
    i.Tipo = textoRef(&item, "TIPO", spare);
    // Whatever is not exactly "T" is treated as a title, an empty type included.
    i.Titulo = !so(i.Tipo, u'T');
    i.CodigoBanco = textoRef(&item, "CODIGO_BANCO_FORNECEDOR", spare);
    // A boleto's bank is the one that issued it, which the supplier's account
    // is often not at: the bank rebuilds the code from it.
    if (i.Titulo && i.Modalidade == 31)
        if (const QString banco = codbar_item::BancoDoBoleto(item); !banco.isEmpty())
            i.CodigoBanco = banco;
    // Tested after the boleto's bank has replaced the supplier's: a supplier at 001 with a boleto
    // issued by 237 gets the table of bank 237. If the issuer cannot be read, the supplier's bank
    // decides.
    i.BancoBradesco = layout::Aparado(i.CodigoBanco) == u"237";
    i.RazaoSocialFavorecido = textoRef(&item, "RAZAO_SOCIAL_FAVORECIDO", spare);
    // A name of blanks counts as no payee, and the supplier's data is used.
    i.FavorecidoNoPagamento = !layout::Aparado(i.RazaoSocialFavorecido).isEmpty();
    i.PessoaFisica = so(textoRef(&item, i.FavorecidoNoPagamento ? "TIPO_PESSOA_FAVORECIDO" : "TIPO_PESSOA", spare), u'F');
    const TValoresItemRemessa valores = LeValoresItemRemessa(item);
    c.ValorBruto = valores.VALOR_BRUTO;
    // Depends on DataPagamento and Hoje, which PreparaContexto has set.
    c.Valores = AcrescimosDeducoesA(valores, c.DataPagamento, c.Hoje);
    i.ValorDocumento = Currency();
    if (i.Titulo && i.Modalidade == 31) {
        i.ValorDocumento = codbar_item::ValorDocumentoBoleto(item);
        // Without a document value there is nothing for the adjustments to be added to or taken
        // from, so both become zero. This also keeps the discount date from falling back on the
        // due date. ValorBruto is left as it was.
        if (i.ValorDocumento.isZero()) {
            c.Valores.Acrescimos = Currency();
            c.Valores.Deducoes = Currency();
        }
    }
}

bool TemNumeroDocumento(const ContextoPagFor& c)
{
    // Three conditions together: a title, modality 01 and document type 01 or 03. A title paid by
    // another modality leaves the number at zeros.
    return titulo(c) && eh<1>(c) && fontes::AparadoEhUm(c.Item, "TIPO_DOCUMENTO", {"01", "03"});
}

void AnexaNumeroDocumento(QString& linha, const QString& numeroTitulo)
{
    // Accents are removed from here on, so the fields already in the line are not touched.
    const qsizetype inicio = linha.size();
    AnexaNumeroSemSeparadores(linha, numeroTitulo, 10);
    fontes::SemAcentosDesde(linha, inicio);
}

// Goes through the same steps as the record's field, so the text equals what positions 252-261
// receive before their fill.
QString NumeroDocumento(const QString& numeroTitulo)
{
    QString n;
    AnexaNumeroDocumento(n, numeroTitulo);
    return n;
}

const RegistroPagFor& Header()
{
    // Reads the parameters, the payment and the generation time, and nothing of an item, so it can
    // be rendered before the first LeItem. Its number is fixed at 000001 because it opens the
    // file.
    static const RegistroPagFor r = registro("header", {
        F::Literal(1, 1, QStringLiteral("0")),
        F::N(2, 9, QStringLiteral("IDENTIFICACAO_EMPRESA"), param("IDENTIFICACAO_EMPRESA")),
        F::Literal(10, 10, QStringLiteral("2")),
        F::N(11, 25, QStringLiteral("CNPJ_EMPRESA"), [](const C& c) { return SomenteNumeros15(texto(c.Parametro, "CNPJ_EMPRESA")); }),
        F::A(26, 65, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), param("RAZAO_SOCIAL_EMPRESA"), Nome),
        F::Literal(66, 67, QStringLiteral("20")),
        F::Literal(68, 68, QStringLiteral("1")),
        F::N(69, 73, QStringLiteral("NUMERO_PAGAMENTO"), [](const C& c) { return texto(c.Pagamento, "NUMERO_PAGAMENTO"); }),
        F::Literal(74, 78, QStringLiteral("00000")),
        F::N(79, 86, QStringLiteral("data de geração"), [](const C& c) { return c.Agora.toString(QStringLiteral("yyyyMMdd")); }),
        F::N(87, 92, QStringLiteral("hora de geração"), [](const C& c) { return c.Agora.toString(QStringLiteral("HHmmss")); }),
        F::Brancos(93, 105),
        F::Literal(106, 106, QStringLiteral("0")),
        F::Brancos(107, 494),
        F::Literal(495, 500, QStringLiteral("000001")),
    });
    return r;
}

const RegistroPagFor& Trailer()
{
    // The total counts the header and this record as well: 10 details give 12. Estado and
    // NumeroRegistro must be up to date when it is rendered, that is, after the last detail.
    static const RegistroPagFor r = registro("trailer", {
        F::Literal(1, 1, QStringLiteral("9")),
        F::N(2, 7, QStringLiteral("quantidade de registros"),
             [](const C& c) { return QString::number(c.Estado->QtdeDetalhesRemessa + 2); }),
        F::N(8, 24, QStringLiteral("ValorGeradoRemessa"), [](const C& c) { return centavos(c.Estado->ValorGeradoRemessa, 17); }),
        F::Brancos(25, 494),
        F::N(495, 500, QStringLiteral("número do registro"), [](const C& c) { return QString::number(c.NumeroRegistro); }),
    });
    return r;
}

const RegistroPagFor* Detalhe(const QString& modalidade, bool bancoBradesco)
{
    // For a caller that has just the modality's text; it is read by the same rule as in LeItem, so
    // both ways reach the same table.
    return detalheDaModalidade(codigoModalidade(modalidade), bancoBradesco);
}

// Valid once LeItem has run for the current item, as it relies on what was stored there.
const RegistroPagFor* DetalheDoItem(const ContextoPagFor& c) { return detalheDaModalidade(c.DoItem.Modalidade, c.DoItem.BancoBradesco); }

std::vector<const RegistroPagFor*> Registros()
{
    const Detalhes& d = detalhes();
    // In file order, header first and trailer last, with the seven details between them.
    return {&Header(), &d.credito, &d.cheque, &d.docTed, &d.ddaBradesco, &d.dda, &d.boletoBradesco, &d.boleto, &Trailer()};
}

}  // namespace pagfor

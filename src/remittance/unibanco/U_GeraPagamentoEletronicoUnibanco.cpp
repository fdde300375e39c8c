/*
 * Describes each record of Unibanco's 320-column payment file as a table of fields, each with its
 * positions and a source that reads from a ContextoUnibanco. The same detail tables serve twice:
 * validation renders an item's fields one by one to collect messages, and the writer renders whole
 * records. In both, PreparaContextoUnibanco must run first, then the item is set and
 * ValoresDoItemUnibanco fills its amounts, since the field sources read what these leave in the
 * context. After writing, the file is read back and its record numbers, count and total are
 * compared. TEscritorUnibanco ties these steps to the remittance run.
 */
#include "remittance/unibanco/U_GeraPagamentoEletronicoUnibanco.h"

#include "framework/RotinasTexto.h"
#include "platform/app/Cp1252.h"
#include "platform/app/Digitos.h"
#include "platform/db/Query.h"
#include "remittance/layout/ArquivoSequencial.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/FontesRegistro.h"
#include "remittance/layout/ValidacaoRegistro.h"
#include "remittance/layout/TributosRemessa.h"
#include "remittance/cnab240/Cnab240Brasil.h"
#include "remittance/leiautes/DescritorLeiaute.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"
#include "remittance/cnab240/QuadroCnab240.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

using C = ContextoUnibanco;
using F = layout::Campos<C>;
using Campos = std::vector<layout::Campo<C>>;
using layout::Tratamento;
using fontes::dinheiro;
using fontes::momento;
using fontes::texto;

using fontes::DigitosInteiros;
using fontes::Inteiro;
using fontes::Plano;
// Text: cut to the width, upper case.
const layout::Tratamentos Texto{Tratamento::Corta, Tratamento::Maiusculas};
// Without Corta a text longer than its field is not shortened, so ProblemasDoDetalheUnibanco sees
// the wrong size and refuses it. CAMPO_LIVRE uses this, because part of a barcode cut short would
// be a different code.
const layout::Tratamentos Maiusculas{Tratamento::Maiusculas};

// ProblemasDoDetalheUnibanco finds the control number by comparing a field's description with this
// text, so it is a key as well as a label for messages.
const QString DescricaoControle = QStringLiteral("número de controle");
// Other fields carry this same description, at 44, 248 and 281 in their details. The check of the
// item's number therefore also asks for the field that starts at 68.
const QString DescricaoNumeroDoItem = QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO");

// True for exactly "T": an empty, lower-case or longer text is not a transfer. Writing the item's
// number and validating it both ask here, so the mark and its check cannot disagree.
bool transferencia(const ContextoUnibanco& c)
{
    QString spare;
    const QString& tipo = fontes::textoRef(c.Item, "TIPO", spare);
    return tipo.size() == 1 && tipo.front() == u'T';
}

F::Fonte param(const char* coluna) { return fontes::param<C>(coluna); }
F::Fonte item(const char* coluna) { return fontes::item<C>(coluna); }
// A boleto's part, stored or read from its whole code.
F::Fonte parte(const char* coluna) { return fontes::parteBoleto<C>(coluna); }
// A numeric column as its plain digits (null reads as 0).
F::Fonte numeroItem(const char* coluna)
{
    // The lambda captures nothing and gets the column name back as a bare pointer. The tables keep
    // that pointer for as long as they live, so callers must pass string literals, not the data of
    // a temporary text.
    return layout::FonteNaLinha<C>::De(
        [](const C& c, QString& l, const char* col) {
            QString spare;
            fontes::AnexaNumero(l, fontes::textoRef(c.Item, col, spare));
        },
        coluna);
}
// Fn appends its characters to the line it is given and returns nothing, so a field needs no text
// of its own on the way.
template <class Fn>
F::Fonte L(Fn escreve)
{
    return fontes::naLinhaDireta<C>(escreve);
}
F::Fonte centavosItem(const char* coluna)
{
    return layout::FonteNaLinha<C>::De(
        [](const C& c, QString& l, const char* col) { AnexaCentavos(l, dinheiro(c.Item, col), 13); }, coluna);
}
// The getter is a template argument, so the lambda stays without captures and needs no column,
// hence the null pointer beside it.
template <Currency (*Valor)(const C&)>
F::Fonte centavos()
{
    return layout::FonteNaLinha<C>::De([](const C& c, QString& l, const char*) { AnexaCentavos(l, Valor(c), 13); }, nullptr);
}
// These four getters read amounts that ValoresDoItemUnibanco puts in the context for the current
// item. Rendered before that call, a field would show the previous item's amounts or the initial
// ones.
Currency pagamento(const C& c) { return c.ValorPagamento; }
Currency faceDoItem(const C& c) { return c.Valores.ValorDocumento; }
Currency acrescimos(const C& c) { return c.Valores.Acrescimos; }
Currency deducoes(const C& c) { return c.Valores.Deducoes; }

// ddMMyy; a missing date is all zeros.
void data(QString& l, const QDateTime& d)
{
    if (d.isValid())
        fontes::AnexaData(l, d.date(), fontes::FormaData::DDMMAA);
    else
        layout::Anexa(l, u"000000");
}
F::Fonte dataItem(const char* coluna)
{
    return layout::FonteNaLinha<C>::De([](const C& c, QString& l, const char* col) { data(l, momento(c.Item, col)); },
                                       coluna);
}
// yyyyMMdd; a missing date is all zeros.
F::Fonte dataItemAnoMesDia(const char* coluna)
{
    return layout::FonteNaLinha<C>::De(
        [](const C& c, QString& l, const char* col) {
            const QDateTime d = momento(c.Item, col);
            if (d.isValid())
                fontes::AnexaData(l, d.date(), fontes::FormaData::AAAAMMDD);
            else
                layout::Anexa(l, u"00000000");
        },
        coluna);
}
// Both dates are formatted once by PreparaContextoUnibanco and copied from there into each record.
F::Fonte dataGeracao() { return L([](const C& c, QString& l) { layout::Anexa(l, c.DataGeracaoDDMMAA); }); }
F::Fonte dataPagamento() { return L([](const C& c, QString& l) { layout::Anexa(l, c.DataPagamentoDDMMAA); }); }
F::Fonte numeroRegistro() { return fontes::numeroRegistro<C>(); }

// The CEP's digits, eight at least: its first five or the three after them.
// A detail writes them up to three times: they are read at the first.
void cep(const C& c, QString& l, int de, int quantos)
{
    // The context is const for the field sources, yet this cache in it is filled here.
    // ValoresDoItemUnibanco clears Lido for each item; without that, an item would be written with
    // the CEP of the one before it.
    ContextoUnibanco::CepDoItem& cep = c.Cep;
    if (!cep.Lido) {
        // Cutting to zero keeps the buffer for the next item, where clear() would give it up. It
        // is needed at all because the digits are appended.
        cep.Digitos.truncate(0);
        fontes::AnexaNumeroDoItem(cep.Digitos, c.Item, "CEP_FORNECEDOR", 8);
        cep.Lido = true;
    }
    // sliced() requires the range to lie inside the text, which the minimum of eight digits
    // guarantees for both uses. With "12345678" the prefix (0, 5) is "12345" and the suffix (5, 3)
    // is "678".
    layout::Anexa(l, QStringView(cep.Digitos).sliced(de, quantos));
}
layout::Campo<C> prefixoCep(int inicio)
{
    return F::N(inicio, inicio + 4, QStringLiteral("CEP_FORNECEDOR (prefixo)"), L([](const C& c, QString& l) { cep(c, l, 0, 5); }));
}
layout::Campo<C> sufixoCep(int inicio)
{
    return F::A(inicio, inicio + 2, QStringLiteral("CEP_FORNECEDOR (sufixo)"), L([](const C& c, QString& l) { cep(c, l, 5, 3); }));
}

// A column of the paying account, as the context read it for the file.
template <const QString ContextoUnibanco::*Coluna>
F::Fonte daEmpresa()
{
    return L([](const C& c, QString& l) { layout::Anexa(l, c.*Coluna); });
}

// The paying account: agency (4), account (6) and its digit.
Campos contaEmpresa(int inicio)
{
    // Takes eleven positions from inicio: 2 gives 2-5, 6-11 and 12. A caller must keep those
    // eleven free of other fields; in the header, 26 gives 26-36, just before the company's name
    // at 37.
    return {F::N(inicio, inicio + 3, QStringLiteral("CODIGO_AGENCIA"), daEmpresa<&C::AgenciaEmpresa>(), Inteiro),
            F::N(inicio + 4, inicio + 9, QStringLiteral("NUMERO_CONTA"), daEmpresa<&C::ContaEmpresa>(), Inteiro),
            F::N(inicio + 10, inicio + 10, QStringLiteral("DIGITO_CONTA"), daEmpresa<&C::DigitoContaEmpresa>(), Inteiro)};
}

// The clearing digit: the first character of CODIGO_COMPENSACAO, "0" when empty.
void anexaCompensacao(const C& c, QString& l)
{
    QString spare;
    const QString& codigo = fontes::textoRef(c.Item, "CODIGO_COMPENSACAO", spare);
    layout::AnexaCaractere(l, codigo.isEmpty() ? QChar(u'0') : codigo.front());
}

// Only the exact text "F" gives "01"; everything else, an empty column included, gives "02".
void pessoaFavorecido(const C& c, QString& l)
{
    QString spare;
    layout::Anexa(l, fontes::textoRef(c.Item, "TIPO_PESSOA_FAVORECIDO", spare) == u"F" ? u"01" : u"02");
}

// The 18 characters at positions 33-50 of the detail being written, blanks
// read as "0".
// Written from position Inicio of the line on, then taken back.
void favorecidoDoControle(const C& c, QString& l, qsizetype inicio)
{
    // The control field starts at 263, so the limit of 50 also keeps this from rendering it and
    // calling itself. The details must cover positions 1 to 50 in order and without a gap: the cut
    // below counts characters and would take the wrong ones after a missing field.
    for (const layout::Campo<C>& campo : c.Detalhe->Campos)
        if (campo.Inicio <= 50)
            layout::RenderizaCampo(campo, c, l);
    // Drops positions 1 to 32 of the text just added, then truncate drops what follows position
    // 50. The minimum covers a text shorter than 32 characters.
    l.remove(inicio, std::min<qsizetype>(32, l.size() - inicio));
    l.truncate(inicio + 18);
    for (qsizetype i = inicio; i < l.size(); ++i)
        if (l[i] == u' ')
            l[i] = u'0';
}

// The detail's control number at the end of the line; its problem, if any,
// with nothing written.
QString anexaControleDoDetalhe(const C& c, QString& l)
{
    const qsizetype inicio = l.size();
    char digitos[18];
    QString problema;
    if (inicio == 262) {
        // The line holds the record up to the number (263-280), every field at
        // its width: the factors are read where they stand, the payee part at
        // 33-50, the clearing digit at 53 and the amount at 55-67.
        char16_t favorecido[18];
        // The layout counts columns from 1 and the text from 0, so index 32 is column 33. In the
        // same way 54 below is column 55, where the amount starts, and 52 is column 53, the
        // clearing digit.
        const QChar* p = l.constData() + 32;
        // The zeros go into a copy, because the record itself must keep its blanks. In detail 31,
        // where 37-50 are blank, bank "0341" gives "034100000000000000".
        for (qsizetype i = 0; i < 18; ++i)
            favorecido[i] = p[i] == u' ' ? u'0' : p[i].unicode();
        const QStringView v(l);
        problema = ControleUnibanco(QStringView(favorecido, 18), v.sliced(54, 13), v.sliced(52, 1), digitos);
    } else {
        // Its three factors are written after the line's end, read, and taken
        // back: no text of their own.
        favorecidoDoControle(c, l, inicio);
        // The bounds between the factors are kept as indexes, which stay right when an append
        // moves the text in memory.
        const qsizetype valor = l.size();
        AnexaCentavos(l, c.ValorPagamento, 13);
        const qsizetype camara = l.size();
        anexaCompensacao(c, l);
        // The view is taken after the last append, since an earlier one could point at memory the
        // text has left. For the same reason the line is truncated only once ControleUnibanco has
        // read the views.
        const QStringView v(l);
        problema =
            ControleUnibanco(v.sliced(inicio, valor - inicio), v.sliced(valor, camara - valor), v.sliced(camara), digitos);
        l.truncate(inicio);
    }
    // digitos has no initial value and is filled only when no problem comes back, so it may be
    // read only in that case.
    if (problema.isEmpty())
        l.append(QLatin1StringView(digitos, sizeof(digitos)));
    return problema;
}

// Starts from an empty text, so the number is formed by the second path above, which renders the
// factors itself. Validation gets the problem as text here, where the field's own source throws
// it.
TNumeroControle controleDoDetalhe(const C& c)
{
    TNumeroControle n;
    n.Problema = anexaControleDoDetalhe(c, n.Numero);
    return n;
}

// Fields every type-2 detail carries at the same positions; Posicao54 is the
// detail's own position 54.
Campos comumTipo2(layout::Campo<C> posicao54)
{
    // The fields here are grouped by subject, not by position, since registro sorts them. They
    // leave 13-50, 68-82, 95-234, 237-258, 261-262 and 281-314 free, and each type-2 detail must
    // fill exactly those.
    Campos campos{F::Literal(1, 1, QStringLiteral("2"))};
    for (auto& campo : contaEmpresa(2))
        campos.push_back(std::move(campo));
    // The elements of a braced list are const and cannot be moved from, so the loop takes each by
    // value and moves that copy into the vector.
    for (auto campo : {F::Literal(51, 51, QStringLiteral("4")), F::Literal(52, 52, QStringLiteral("0")),
                       F::N(53, 53, QStringLiteral("CODIGO_COMPENSACAO"), L([](const C& c, QString& l) { anexaCompensacao(c, l); })), std::move(posicao54),
                       F::N(55, 67, QStringLiteral("valor do pagamento"), centavos<pagamento>()),
                       F::N(83, 88, QStringLiteral("data de geração"), dataGeracao()),
                       F::N(89, 94, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
                       F::Literal(235, 236, QStringLiteral("14")), F::Literal(259, 260, QStringLiteral("01")),
                       F::N(263, 280, DescricaoControle,
                            L([](const C& c, QString& l) {
                                // A field source has no way to return a problem, so while a record
                                // is being written it becomes an EConvertError. Appending nothing
                                // instead would shift every later field by eighteen positions.
                                const QString problema = anexaControleDoDetalhe(c, l);
                                if (!problema.isEmpty())
                                    throw EConvertError(problema);
                            })),
                       F::N(315, 320, QStringLiteral("número do registro"), numeroRegistro())})
        campos.push_back(std::move(campo));
    return campos;
}

RegistroUnibanco registro(const char* nome, Campos campos)
{
    // Fields are rendered one after another, so their order in the vector decides where they land.
    // The control number depends on it too: it expects the 262 characters before it to be in the
    // line already. Being stable, the sort keeps the listed order should two fields start at the
    // same position.
    std::stable_sort(campos.begin(), campos.end(), [](const auto& a, const auto& b) { return a.Inicio < b.Inicio; });
    RegistroUnibanco r;
    r.Nome = QString::fromUtf8(nome);
    // The descriptor at the end of the file repeats this width for the tables and for the check of
    // the written file, so the three must change together.
    r.Largura = 320;
    r.Campos = std::move(campos);
    return r;
}

// Joins the common fields with the detail's own. Position 54 comes as a separate argument because
// detail 03 writes a fixed "0" there while the others write FINALIDADE_DOC.
RegistroUnibanco tipo2(const char* nome, Campos proprios, layout::Campo<C> posicao54)
{
    Campos campos = comumTipo2(std::move(posicao54));
    for (auto& campo : proprios)
        campos.push_back(std::move(campo));
    return registro(nome, std::move(campos));
}

layout::Campo<C> finalidade() { return F::N(54, 54, QStringLiteral("FINALIDADE_DOC"), item("FINALIDADE_DOC"), Inteiro); }
// The item's own number, which the bank returns; a transfer's marked by a
// leading "9".
layout::Campo<C> itemPagamento()
{
    return F::N(68, 82, DescricaoNumeroDoItem, L([](const C& c, QString& l) {
                    QString numero;
                    QString spare;
                    fontes::AnexaNumero(numero, fontes::textoRef(c.Item, "SEQUENCIAL_ITEM_PAGAMENTO", spare));
                    fontes::AnexaNumeroComMarca(l, transferencia(c), numero, 15);
                }));
}
layout::Campo<C> favorecido() { return F::A(95, 124, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Texto); }
// The payer's own reference (a title's number, a transfer's document and
// complement), which the bank only gives back: cut to its width like the
// other texts. The return finds the item by its number (68-82), never by this.
layout::Campo<C> numeroTitulo() { return F::A(220, 234, QStringLiteral("NUMERO_TITULO"), item("NUMERO_TITULO"), Texto); }
layout::Campo<C> banco() { return F::N(33, 36, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), numeroItem("CODIGO_BANCO_FORNECEDOR"), Inteiro); }
layout::Campo<C> agencia() { return F::N(37, 40, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), item("CODIGO_AGENCIA_FORNECEDOR"), Inteiro); }
layout::Campo<C> conta() { return F::N(41, 50, QStringLiteral("CONTA_CORRENTE"), item("CONTA_CORRENTE"), Inteiro); }
// DocumentoDoFavorecido searches a detail for the description "CNPJ_FAVORECIDO", so renaming that
// field here would make details 01, 02 and 04 appear to carry no payee document.
Campos documentoFavorecido()
{
    return {F::A(281, 282, QStringLiteral("TIPO_PESSOA_FAVORECIDO"), L([](const C& c, QString& l) { pessoaFavorecido(c, l); })),
            F::N(283, 296, QStringLiteral("CNPJ_FAVORECIDO"), item("CNPJ_FAVORECIDO"), DigitosInteiros)};
}
Campos enderecoFavorecido()
{
    return {F::A(125, 154, QStringLiteral("ENDERECO_FORNECEDOR"), item("ENDERECO_FORNECEDOR"), Texto),
            F::A(155, 169, QStringLiteral("CIDADE_FORNECEDOR"), item("CIDADE_FORNECEDOR"), Texto),
            F::A(170, 171, QStringLiteral("UF_FORNECEDOR"), item("UF_FORNECEDOR"), Texto), prefixoCep(172)};
}
// The first list comes by value and is returned extended; the second is copied. The order of the
// arguments has no effect on the record, since registro sorts by position.
Campos junta(Campos a, const Campos& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A two-character account digit is split: its first character closes the
// account at position 50, its second stands at position 314.
QString digitoConta(const C& c) { return texto(c.Item, "DIGITO_CONTA_CORRENTE").trimmed(); }

RegistroUnibanco credito01()
{
    return tipo2("detalhe 01 (DOC / TED)",
                 junta({F::Brancos(13, 29), sufixoCep(30), banco(), agencia(),
                        F::N(41, 50, QStringLiteral("CONTA_CORRENTE e DIGITO_CONTA_CORRENTE"),
                             L([](const C& c, QString& l) {
                                 // Account "0012345678" with digit "X1" has nine places: one zero
                                 // goes, leaving "012345678", then "X" closes the field at
                                 // position 50 and "1" goes to 314. With digit "7" the account
                                 // keeps its ten characters and "7" goes to 314. Both fields must
                                 // test for two characters alike, or the first one would be lost
                                 // or written twice.
                                 const QString conta = texto(c.Item, "CONTA_CORRENTE");
                                 const QString digito = digitoConta(c);
                                 const bool duplo = digito.size() >= 2;
                                 // The account whole: only zeros on its left that
                                 // leave no room go; one still too long widens
                                 // the line and is refused.
                                 const qsizetype casas = duplo ? 9 : 10;
                                 QStringView numero(conta);
                                 // Stops as soon as the number fits, so leading zeros that have
                                 // room stay. Any other leading character also stops it, because
                                 // dropping that would change the account.
                                 while (numero.size() > casas && numero.front() == u'0')
                                     numero = numero.sliced(1);
                                 layout::AnexaRepetido(l, casas - numero.size(), QLatin1Char('0'));
                                 layout::Anexa(l, numero);
                                 if (duplo)
                                     layout::AnexaCaractere(l, digito.front());
                             })),
                        itemPagamento(), favorecido(), F::Brancos(177, 196),
                        F::A(197, 216, QStringLiteral("NOME_BANCO_FORNECEDOR"),
                             L([](const C& c, QString& l) {
                                 layout::Anexa(l, u"AGENCIA ");
                                 fontes::AnexaDoItem(l, c.Item, "NOME_BANCO_FORNECEDOR");
                             }),
                             {Tratamento::Maiusculas, Tratamento::Corta}),
                        F::Literal(217, 219, QStringLiteral("000")), numeroTitulo(), F::Brancos(237, 247),
                        F::Literal(248, 258, QStringLiteral("00000000000")), F::Literal(261, 261, QStringLiteral("0")),
                        F::Brancos(262, 262), F::Brancos(297, 306), prefixoCep(307), F::Brancos(312, 312),
                        F::A(313, 313, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), item("DIGITO_AGENCIA_FORNECEDOR"), Plano),
                        // All after the first character of a longer digit,
                        // which is refused rather than cut.
                        F::A(314, 314, QStringLiteral("DIGITO_CONTA_CORRENTE"),
                             L([](const C& c, QString& l) {
                                 const QString digito = digitoConta(c);
                                 layout::Anexa(l, QStringView(digito).mid(digito.size() >= 2 ? 1 : 0));
                             }),
                             Plano)},
                       junta(enderecoFavorecido(), documentoFavorecido())),
                 finalidade());
}

// Differs from detail 01 in carrying no address and no CEP, and in writing the purpose twice: as
// stored at position 54 and as a five-digit code at 307-311.
RegistroUnibanco credito02()
{
    return tipo2("detalhe 02 (crédito em conta Unibanco)",
                 junta({F::Brancos(13, 32), banco(), agencia(), conta(), itemPagamento(), favorecido(),
                        F::Brancos(125, 219), numeroTitulo(), F::Brancos(237, 247),
                        F::Literal(248, 258, QStringLiteral("00000000000")), F::Literal(261, 261, QStringLiteral("0")),
                        F::Brancos(262, 262), F::Brancos(297, 306),
                        F::A(307, 311, QStringLiteral("FINALIDADE_DOC"),
                             [](const C& c) {
                                 // The match is on the exact text: "1" gives "00610" here and also
                                 // stands as it is at position 54. Any other value, an empty one
                                 // included, yields an empty text instead of a code.
                                 const QString f = texto(c.Item, "FINALIDADE_DOC");
                                 if (f == u"1") return QStringLiteral("00610");
                                 if (f == u"2") return QStringLiteral("00636");
                                 if (f == u"3") return QStringLiteral("00617");
                                 if (f == u"4") return QStringLiteral("00606");
                                 return QString();
                             }),
                        F::Brancos(312, 313),
                        F::A(314, 314, QStringLiteral("DIGITO_CONTA_CORRENTE"), item("DIGITO_CONTA_CORRENTE"), Plano)},
                       documentoFavorecido()),
                 finalidade());
}

// The item's number appears twice: at 68-82 with the mark that tells a transfer apart, and at
// 281-300 without it. Positions 281-300 are thus taken, and this detail has no payee document.
RegistroUnibanco oct03()
{
    return tipo2("detalhe 03 (OCT)",
                 {F::Brancos(13, 32), banco(), agencia(), conta(), itemPagamento(), favorecido(), F::Brancos(125, 219),
                  F::N(220, 234, QStringLiteral("NUMERO_TITULO_BANCO"), item("NUMERO_TITULO_BANCO"), DigitosInteiros),
                  F::A(237, 241, QStringLiteral("convênio OCT"),
                       [](const C& c) {
                           // Bank 409 gets "77445", any other bank "77500". ValidaItem demands
                           // bank 409 for this method only from items whose TIPO is "D", so an
                           // item of another type can still take the second code.
                           return fontes::NumeroIgual(texto(c.Item, "CODIGO_BANCO_FORNECEDOR"), u"409") ? QStringLiteral("77445")
                                                                                                 : QStringLiteral("77500");
                       }),
                  F::N(242, 247, QStringLiteral("DATA_VENCIMENTO_ORIGINAL"), dataItem("DATA_VENCIMENTO_ORIGINAL")),
                  F::Literal(248, 258, QStringLiteral("00000000000")), F::Brancos(261, 262),
                  F::N(281, 300, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), numeroItem("SEQUENCIAL_ITEM_PAGAMENTO"), Inteiro),
                  F::Brancos(301, 313),
                  F::A(314, 314, QStringLiteral("DIGITO_CONTA_CORRENTE"), item("DIGITO_CONTA_CORRENTE"), Plano)},
                 F::Literal(54, 54, QStringLiteral("0")));
}

// An order names no account: 41-50 are zeros and 314 is blank. For the control number this leaves
// the bank and the agency as the only payee digits that are not fixed.
RegistroUnibanco ordem04()
{
    return tipo2("detalhe 04 (ordem de pagamento)",
                 junta({F::Brancos(13, 29), sufixoCep(30), banco(), agencia(),
                        F::Literal(41, 50, QStringLiteral("0000000000")), itemPagamento(), favorecido(),
                        F::Brancos(177, 219), numeroTitulo(), F::Brancos(237, 247),
                        F::Literal(248, 258, QStringLiteral("00000000000")), F::Brancos(261, 262), F::Brancos(297, 314)},
                       junta(enderecoFavorecido(), documentoFavorecido())),
                 finalidade());
}

// Two banks may stand in one record, the supplier's at 33-36 and the boleto's at 125-127. The face
// value has ten positions here against thirteen for the other amounts, so an amount can fit at
// 55-67 and still be refused at 134-143.
RegistroUnibanco boleto31()
{
    return tipo2("detalhe 31 (título de outro banco)",
                 {F::Brancos(13, 32),
                  F::N(33, 36, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), numeroItem("CODIGO_BANCO_FORNECEDOR")),
                  F::Brancos(37, 50), itemPagamento(), favorecido(),
                  // The bank that issued the boleto, which the supplier's
                  // account is often not at.
                  F::N(125, 127, QStringLiteral("banco do boleto"),
                       L([](const C& c, QString& l) { fontes::AnexaNumero(l, codbar_item::BancoDoBoleto(*c.Item)); })),
                  F::Literal(128, 128, QStringLiteral("9")),
                  F::N(129, 129, QStringLiteral("DIGITO_CODIGO_BARRA"), parte("DIGITO_CODIGO_BARRA"), Inteiro),
                  F::N(130, 133, QStringLiteral("FATOR_VENCIMENTO"), parte("FATOR_VENCIMENTO")),
                  F::N(134, 143, QStringLiteral("VALOR_DOCUMENTO"),
                       L([](const C& c, QString& l) { AnexaCentavos(l, codbar_item::ValorDocumentoBoleto(*c.Item), 10); })),
                  F::A(144, 168, QStringLiteral("CAMPO_LIVRE"), parte("CAMPO_LIVRE"), Maiusculas), F::Brancos(169, 196),
                  F::A(197, 216, QStringLiteral("NOSSO_NUMERO"), parte("NOSSO_NUMERO")), F::Brancos(217, 219),
                  numeroTitulo(), F::Brancos(237, 241),
                  F::N(242, 247, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
                  F::Literal(248, 258, QStringLiteral("00000000000")), F::Brancos(261, 262),
                  F::N(281, 285, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), parte("CODIGO_AGENCIA_FORNECEDOR"), Inteiro),
                  F::N(286, 300, QStringLiteral("CONTA_CORRENTE"), parte("CONTA_CORRENTE"), Inteiro), F::Brancos(301, 314)},
                 finalidade());
}

// The one detail of type "1". It is built without tipo2 because it shares none of the type-2
// positions after the account: there is no control number, the amount paid is at 142-154 rather
// than 55-67, and the item's number at 44-68 has no transfer mark. VerificaTrailerUnibanco relies
// on the first character to know where the amount is.
RegistroUnibanco titulo30()
{
    Campos campos{F::Literal(1, 1, QStringLiteral("1"))};
    // The paying account is written three times in a row, at 2-12, 13-23 and 24-34, which leads
    // straight to the literal at 35.
    for (int inicio : {2, 13, 24})
        for (auto& campo : contaEmpresa(inicio))
            campos.push_back(std::move(campo));
    for (auto campo :
         {F::Literal(35, 36, QStringLiteral("01")), F::Brancos(37, 43),
          F::N(44, 68, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), numeroItem("SEQUENCIAL_ITEM_PAGAMENTO")),
          F::Literal(69, 70, QStringLiteral("14")), F::Literal(71, 72, QStringLiteral("01")),
          F::N(73, 83, QStringLiteral("NOSSO_NUMERO"), parte("NOSSO_NUMERO"), Inteiro),
          F::N(84, 89, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
          // Never cut: an amount that does not fit is refused, not shortened.
          F::N(90, 102, QStringLiteral("VALOR_DOCUMENTO"), centavosItem("VALOR_DOCUMENTO")),
          F::N(103, 115, QStringLiteral("VALOR_MORA"), centavosItem("VALOR_MORA")),
          F::Literal(116, 128, QStringLiteral("0000000000000")),
          F::N(129, 141, QStringLiteral("deduções"), centavos<deducoes>()),
          F::N(142, 154, QStringLiteral("valor do pagamento"), centavos<pagamento>()),
          F::N(155, 167, QStringLiteral("acréscimos"), centavos<acrescimos>()), F::Brancos(168, 314),
          F::N(315, 320, QStringLiteral("número do registro"), numeroRegistro())})
        campos.push_back(std::move(campo));
    return registro("detalhe 30 (título do próprio banco)", std::move(campos));
}

// The tax details: the taxpayer in place of the payee's bank data.
Campos contribuinte(layout::Campo<C> tipo)
{
    return {std::move(tipo),
            F::N(69, 82, QStringLiteral("ID_CONTRIBUINTE"), item("ID_CONTRIBUINTE"), DigitosInteiros),
            F::A(95, 124, QStringLiteral("NOME_CONTRIBUINTE"), item("NOME_CONTRIBUINTE"), Texto),
            F::A(125, 128, QStringLiteral("CODIGO_RECEITA_TRIBUTO"), item("CODIGO_RECEITA_TRIBUTO"), Plano),
            F::Brancos(261, 262), F::Brancos(281, 314)};
}
// In the tax details the taxpayer occupies 68-82, where the others carry the item's number. The
// number therefore moves to 248-258, which the other type-2 details fill with zeros, and has no
// transfer mark.
layout::Campo<C> itemTributo()
{
    return F::N(248, 258, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), numeroItem("SEQUENCIAL_ITEM_PAGAMENTO"), Inteiro);
}
// Shared by both DARF details. The principal is the item's face value, while fine and interest
// come from their own columns; the amount actually paid is already at 55-67 among the common
// fields.
Campos valoresDarf()
{
    return {F::N(129, 136, QStringLiteral("EXERCICIO"), item("EXERCICIO"), Inteiro),
            F::N(137, 149, QStringLiteral("valor principal"), centavos<faceDoItem>()),
            F::N(150, 162, QStringLiteral("MULTA"), centavosItem("MULTA")),
            F::N(163, 175, QStringLiteral("VALOR_MORA"), centavosItem("VALOR_MORA")), F::Brancos(176, 234),
            F::Literal(237, 237, QStringLiteral("1"))};
}
// Positions 33-50, elsewhere the payee's bank data, hold the gross revenue and its percentage
// here. They still enter the control number, so changing either field changes that number too.
RegistroUnibanco darfSimples05()
{
    return tipo2("detalhe 05 (DARF Simples)",
                 junta(contribuinte(F::Literal(68, 68, QStringLiteral("2"))),
                       junta(valoresDarf(),
                             {F::Brancos(13, 32),
                              F::N(33, 45, QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"), centavosItem("VALOR_RECEITA_BRUTA_ACUMULADA")),
                              F::N(46, 50, QStringLiteral("percentual da receita bruta"),
                                   [](const C& c) {
                                       const QString p = cnab240_brasil::PercentualReceitaBruta(
                                           c.Valores.ValorDocumento, dinheiro(c.Item, "VALOR_RECEITA_BRUTA_ACUMULADA"));
                                       // Going through a number drops leading zeros, so that
                                       // "0000450" becomes "450" and fits the five positions. A
                                       // text that is not a whole number would become "0".
                                       return QString::number(p.toLongLong());
                                   }),
                              F::Brancos(238, 247), itemTributo()})),
                 finalidade());
}

RegistroUnibanco darfNormal06()
{
    return tipo2("detalhe 06 (DARF Normal)",
                 junta(contribuinte(F::A(68, 68, QStringLiteral("TIPO_CONTRIBUINTE"), [](const C& c) {
                           // The stored codes and the file's are crossed: "1" is written as "2"
                           // and "2" as "1", and anything else, an empty column included, as "0".
                           const QString t = texto(c.Item, "TIPO_CONTRIBUINTE");
                           return t == u"1" ? QStringLiteral("2") : t == u"2" ? QStringLiteral("1") : QStringLiteral("0");
                       })),
                       junta(valoresDarf(),
                             {F::Brancos(13, 32),
                              F::N(33, 49, QStringLiteral("NUMERO_REFERENCIA_TRIBUTO"), item("NUMERO_REFERENCIA_TRIBUTO"), Inteiro),
                              F::Brancos(50, 50), F::Brancos(238, 239),
                              F::N(240, 247, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"),
                                   dataItemAnoMesDia("DATA_VENCIMENTO_SEM_FORMATO")),
                              itemTributo()})),
                 finalidade());
}

// Positions 13-50 are blank and read as zeros by the control number, which here comes down to the
// amount in cents times the clearing digit. EXERCICIO has six positions against eight in the DARF
// details, so the amounts after it start at 135 instead of 137.
RegistroUnibanco gps07()
{
    return tipo2("detalhe 07 (GPS)",
                 junta(contribuinte(F::N(68, 68, QStringLiteral("TIPO_DOCUMENTO"), item("TIPO_DOCUMENTO"), Inteiro)),
                       {F::Brancos(13, 50), F::N(129, 134, QStringLiteral("EXERCICIO"), item("EXERCICIO"), Inteiro),
                        F::N(135, 147, QStringLiteral("VALOR_BRUTO"), centavosItem("VALOR_BRUTO")),
                        F::N(148, 160, QStringLiteral("deduções"), centavos<deducoes>()),
                        F::N(161, 173, QStringLiteral("acréscimos"), centavos<acrescimos>()), F::Brancos(174, 234),
                        F::Literal(237, 237, QStringLiteral("2")), F::Brancos(238, 247), itemTributo()}),
                 finalidade());
}

// Holds all the records of the file. Pointers to its members are handed out by DetalheUnibanco and
// RegistrosUnibanco, so nothing may be added or moved once it is built.
struct Tabelas {
    RegistroUnibanco header = registro(
        "header",
        junta({F::Literal(1, 1, QStringLiteral("0")), F::Literal(2, 2, QStringLiteral("1")),
               F::Literal(3, 9, QStringLiteral("REMESSA")), F::Literal(10, 11, QStringLiteral("08")),
               F::Literal(12, 25, QStringLiteral("CONTAS A PAGAR")),
               F::A(37, 66, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), param("RAZAO_SOCIAL_EMPRESA"), Texto),
               F::Literal(67, 84, QStringLiteral("409UNIBANCO       ")),
               F::N(85, 90, QStringLiteral("data de geração"), dataGeracao()), F::Brancos(91, 314),
               F::N(315, 320, QStringLiteral("número do registro"), numeroRegistro())},
              contaEmpresa(26)));
    // Needs only QtdPagamentos, ValorGerado and the record number from the context, which is why
    // ValidaItem can test it before the file exists. The record number appears at 21-26 and again
    // at 315-320, and the check of the written file compares both.
    RegistroUnibanco trailer = registro(
        "trailer",
        {F::Literal(1, 1, QStringLiteral("9")),
         // The whole count: a count that does not fit is refused, not shortened.
         F::N(2, 7, QStringLiteral("QTD_PAGAMENTOS"), [](const C& c) { return fontes::numero(c.QtdPagamentos); }),
         F::N(8, 20, QStringLiteral("valor total"), [](const C& c) { return ValorCentavos(c.ValorGerado, 13); }),
         F::N(21, 26, QStringLiteral("número do registro"), numeroRegistro()), F::Brancos(27, 314),
         F::N(315, 320, QStringLiteral("número do registro"), numeroRegistro())});
    // Each key must have two characters, because DetalheUnibanco compares them by index without
    // looking at the key's length.
    std::vector<std::pair<QString, RegistroUnibanco>> detalhes{
        {QStringLiteral("01"), credito01()},    {QStringLiteral("02"), credito02()},
        {QStringLiteral("03"), oct03()},        {QStringLiteral("04"), ordem04()},
        {QStringLiteral("05"), darfSimples05()}, {QStringLiteral("06"), darfNormal06()},
        {QStringLiteral("07"), gps07()},        {QStringLiteral("30"), titulo30()},
        {QStringLiteral("31"), boleto31()},
    };
};

// The tables are built at the first call, once even if several threads arrive together, and live
// until the program ends, so references and pointers into them stay valid for callers.
const Tabelas& tabelas()
{
    static const Tabelas t;
    return t;
}

// Thirty digits need more than 64 bits.
__extension__ using Inteiro128 = unsigned __int128;

// Digits only, as a whole number of at most 30 digits.
std::optional<Inteiro128> inteiro(QStringView s)
{
    // Thirty digits stay below 10^30 and 128 bits reach about 3.4 × 10^38, so the loops below
    // cannot overflow. An empty text counts as no number, not as zero.
    if (s.isEmpty() || s.size() > 30)
        return std::nullopt;
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    // Nineteen digits fit in 64 bits, where the arithmetic is cheaper.
    const qsizetype emSessentaEQuatro = std::min<qsizetype>(n, 19);
    std::uint64_t inicio = 0;
    qsizetype i = 0;
    for (; i < emSessentaEQuatro; ++i) {
        // The subtraction is unsigned, so a character below "0" wraps to a huge value. One
        // comparison thus refuses both sides: a blank (32 - 48) as well as a letter.
        const unsigned digito = unsigned(p[i]) - u'0';
        if (digito > 9)
            return std::nullopt;
        inicio = inicio * 10 + digito;
    }
    Inteiro128 r = inicio;
    for (; i < n; ++i) {
        const unsigned digito = unsigned(p[i]) - u'0';
        if (digito > 9)
            return std::nullopt;
        r = r * 10 + digito;
    }
    return r;
}

}  // namespace

const RegistroUnibanco& HeaderUnibanco() { return tabelas().header; }
const RegistroUnibanco& TrailerUnibanco() { return tabelas().trailer; }

const RegistroUnibanco* DetalheUnibanco(const QString& Modalidade)
{
    // Every method of the file is two digits: a text of another length is
    // none of them, and the first digit alone leaves few to compare.
    if (Modalidade.size() != 2)
        return nullptr;
    for (const auto& [modalidade, r] : tabelas().detalhes)
        if (modalidade[0] == Modalidade[0] && modalidade[1] == Modalidade[1])
            return &r;
    return nullptr;
}

std::vector<const RegistroUnibanco*> RegistrosUnibanco()
{
    std::vector<const RegistroUnibanco*> r{&tabelas().header, &tabelas().trailer};
    // The loop variable must be a reference: with a copy, the addresses collected here would point
    // at pairs that are gone after each turn.
    for (const auto& d : tabelas().detalhes)
        r.push_back(&d.second);
    return r;
}

// Forms (A + V) × T and writes it as eighteen digits. With A "034100000000000000", V
// "0000000015000" and T "5", the sum is 34100000000015000 and the number "170500000000075000". A T
// of "0" gives eighteen zeros. Returns an empty text on success; otherwise the message for the
// first factor that fails, in the order A, V, T, and digitos is left untouched.
QString ControleUnibanco(QStringView A, QStringView V, QStringView T, char (&digitos)[18])
{
    const auto a = inteiro(A), v = inteiro(V), t = inteiro(T);
    auto problema = [](QStringView valor, const QString& oque) {
        return QStringLiteral("O número de controle do pagamento não pode ser formado: \"%1\" (%2) "
                              "não é um número!")
            .arg(valor.toString(), oque);
    };
    if (!a)
        return problema(A, QStringLiteral("dados do favorecido"));
    if (!v)
        return problema(V, QStringLiteral("valor"));
    if (!t)
        return problema(T, QStringLiteral("câmara de compensação"));
    // Each factor has at most 30 digits, so the product fits in 128 bits.
    Inteiro128 n = (*a + *v) * *t;
    constexpr std::uint64_t dezoitoDigitos = 1'000'000'000'000'000'000ull;
    if (n >= dezoitoDigitos) {
        // Counting divides n away, which does no harm as the function returns here. A payee part
        // of 200000000000000000 with clearing digit 7 gives about 1.4 × 10^18, and the message
        // says 19 digits.
        int quantos = 0;
        for (; n; n /= 10)
            ++quantos;
        return QStringLiteral("O número de controle do pagamento teria %1 dígitos e o arquivo do Unibanco "
                              "aceita 18: confira os dados do favorecido e o valor!")
            .arg(quantos);
    }
    // Below 10^18 the number is two halves of nine digits, whose digits come
    // from 32-bit division.
    const std::uint64_t numero = std::uint64_t(n);
    // Fills nine places from ultimo backwards, always all nine, so a short half gets its zeros on
    // the left: 75000 with ultimo 17 becomes "000075000" at indexes 9 to 17. Each half is below
    // 10^9 and so fits in 32 bits.
    const auto nove = [&digitos](std::uint32_t metade, int ultimo) {
        for (int i = ultimo; i > ultimo - 9; --i, metade /= 10)
            digitos[i] = char('0' + metade % 10);
    };
    nove(std::uint32_t(numero / 1'000'000'000), 8);
    nove(std::uint32_t(numero % 1'000'000'000), 17);
    return {};
}

// The same calculation for callers that want a text. Exactly one member of the result is filled:
// the number on success, the message otherwise.
TNumeroControle NumeroControleUnibanco(const QString& A, const QString& V, const QString& T)
{
    char digitos[18];
    const QString problema = ControleUnibanco(A, V, T, digitos);
    if (!problema.isEmpty())
        return {{}, problema};
    return {QString::fromLatin1(digitos, sizeof(digitos)), {}};
}

// Fills what stays the same for the whole file and leaves the item, its detail and its amounts to
// the caller. It must run before ValoresDoItemUnibanco, which uses DataPagamento and Hoje.
void PreparaContextoUnibanco(ContextoUnibanco& c, const TDataSet& Parametro, const TDataSet& Pagamento,
                             const QDateTime& Agora)
{
    // Only the addresses are kept, so both data sets must outlive the context.
    c.Parametro = &Parametro;
    c.Pagamento = &Pagamento;
    c.Agora = Agora;
    c.Hoje = Agora.date();
    c.AgenciaEmpresa = texto(&Parametro, "CODIGO_AGENCIA");
    c.ContaEmpresa = texto(&Parametro, "NUMERO_CONTA");
    c.DigitoContaEmpresa = texto(&Parametro, "DIGITO_CONTA");
    c.DataPagamento = momento(&Pagamento, "DATA_PAGAMENTO");
    // data() appends, so a context prepared a second time would otherwise hold two dates in a row.
    c.DataPagamentoDDMMAA.clear();
    data(c.DataPagamentoDDMMAA, c.DataPagamento);
    c.DataGeracaoDDMMAA.clear();
    data(c.DataGeracaoDDMMAA, Agora);
}

// To be called whenever c.Item comes to stand on another row, and never while it is null, since it
// is dereferenced. It renews all that the context holds about the item except its detail.
void ValoresDoItemUnibanco(ContextoUnibanco& c)
{
    c.Cep.Lido = false;
    const TValoresItemRemessa valores = LeValoresItemRemessa(*c.Item);
    // The amount paid is VALOR_BRUTO as stored. Additions and deductions are worked out apart,
    // from the payment date and today's, and do not alter it here.
    c.ValorPagamento = valores.VALOR_BRUTO;
    c.Valores = AcrescimosDeducoesA(valores, c.DataPagamento, c.Hoje);
}

// Renders each field by itself instead of the whole record, so one bad field does not hide the
// next and each message can name its positions. Uses the detail, item and amounts already in the
// context, and without a detail reports nothing.
QStringList ProblemasDoDetalheUnibanco(const ContextoUnibanco& c)
{
    QStringList problemas;
    if (!c.Detalhe)
        return problemas;
    for (const layout::Campo<C>& campo : c.Detalhe->Campos) {
        try {
            // Taken out before the general path because rendering this field throws on a problem.
            // Here the message is added as it stands, without the positions that the handler below
            // appends to others.
            if (campo.Descricao == DescricaoControle) {
                const TNumeroControle n = controleDoDetalhe(c);
                if (!n.Problema.isEmpty())
                    problemas << n.Problema;
                continue;
            }
            QString valor;
            layout::RenderizaCampo(campo, c, valor);
            // A value that fits is rendered at the full width of its field, so any other size
            // means it does not fit. Fields treated with Corta are shortened first and do not fail
            // here for being long.
            if (valor.size() != campo.Largura())
                problemas << QStringLiteral("%1 \"%2\" não cabe nas posições %3 a %4 do arquivo do Unibanco!")
                                 .arg(campo.Descricao, valor.trimmed())
                                 .arg(campo.Inicio)
                                 .arg(campo.Fim);
            if (const QString fora = fontes::CaractereForaDoArquivo(valor); !fora.isEmpty())
                problemas << QStringLiteral("O conteúdo de %1 (posições %2 a %3) tem o caractere \"%4\", que o arquivo do "
                                            "banco não aceita: corrija o cadastro!")
                                 .arg(campo.Descricao)
                                 .arg(campo.Inicio)
                                 .arg(campo.Fim)
                                 .arg(fora);
            // The item's own number must tell a title from a transfer.
            if (campo.Descricao == DescricaoNumeroDoItem && campo.Inicio == 68) {
                QString numero, spare;
                fontes::AnexaNumero(numero, fontes::textoRef(c.Item, "SEQUENCIAL_ITEM_PAGAMENTO", spare));
                if (const QString m = fontes::NumeroSemMarca(transferencia(c), numero, 68, 82, QStringLiteral("Unibanco"));
                    !m.isEmpty())
                    problemas << m;
            }
        } catch (const EConvertError& e) {
            // The control number is formed from the fields before it: their
            // own problem has been said.
            if (campo.Descricao == DescricaoControle && !problemas.isEmpty())
                continue;
            // Why the value cannot be written, and where it would go.
            problemas << QStringLiteral("%1 (%2, posições %3 a %4 do arquivo do Unibanco)")
                             .arg(QString::fromUtf8(e.what()), campo.Descricao)
                             .arg(campo.Inicio)
                             .arg(campo.Fim);
        }
    }
    problemas.removeDuplicates();
    return problemas;
}

// Writes header, one detail for each row and trailer, in that order. Assumes the items have passed
// validation: a bad field throws here, when part of the file may already have been produced.
void EscreveArquivoUnibanco(TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro,
                            const TDataSet& Pagamento, TDataSet& Itens, const QDateTime& Agora)
{
    ContextoUnibanco c;
    PreparaContextoUnibanco(c, Parametro, Pagamento, Agora);
    TArquivoSequencial<ContextoUnibanco> arquivo(Saida, Estado, c);
    arquivo.Header(HeaderUnibanco());
    Itens.First();
    c.Item = &Itens;
    // The count is a column repeated on the rows, read while the set stands on the first one. With
    // no rows it stays empty, the loop does not run, and header and trailer are still written.
    c.QtdPagamentos = Itens.IsEmpty() ? QString() : texto(&Itens, "QTD_PAGAMENTOS");
    while (!Itens.Eof()) {
        // c.Item points at the data set, not at a row, so Next() silently changes what every field
        // reads. Amounts and the CEP cache must be renewed before the row's record is written.
        ValoresDoItemUnibanco(c);
        QString spare;
        c.Detalhe = DetalheUnibanco(fontes::textoRef(&Itens, "MODALIDADE_PAGAMENTO", spare));
        // The validation refuses a method the file has no record for.
        if (!c.Detalhe)
            throw std::logic_error("payment method without a Unibanco detail");
        arquivo.Detalhe(*c.Detalhe, c.ValorPagamento);
        Itens.Next();
    }
    c.Detalhe = nullptr;
    c.Item = nullptr;
    // Taken after the last detail and before the trailer, which prints it at 8-20. Read any
    // earlier it would miss the details still to come.
    c.ValorGerado = Estado.ValorGeradoRemessa;
    arquivo.Trailer(TrailerUnibanco());
    // This bank's check counts each item as a record and every line as a
    // detail, the other way round from the frame.
    std::swap(Estado.QtdeRegistrosRemessa, Estado.QtdeDetalhesRemessa);
}

// Reads the finished file again and returns a message for a disagreement, or nothing. It adds up
// the amounts from the lines themselves, so the trailer is compared with what was written and not
// with the writer's totals.
std::optional<QString> VerificaTrailerUnibanco(const QString& Arquivo)
{
    // A line at a time; the first line that disagrees gives the message (a
    // detail without its amount names the file's last line).
    TLinhasArquivo linhas(Arquivo);
    QString l;
    qsizetype n = 0;
    // Index of the trailer line from 0, or -1 while none has been accepted. Messages count lines
    // from 1, hence the + 1 wherever an index goes into one.
    qsizetype trailer = -1;
    bool semValor = false;
    std::optional<QString> erro;
    qint64 detalhes = 0, total = 0;
    while (linhas.Proxima(l)) {
        const qsizetype i = n++;
        // Reading goes on after a problem only to count lines: when a detail has no readable
        // amount, the message needs the number of the last line, known once n has passed them all.
        if (erro || semValor)
            continue;
        if (trailer >= 0) {
            // The trailer is not the last line.
            erro = DivergenciaTrailer(trailer + 1);
            continue;
        }
        // An empty result is different from every number, so positions that do not hold a number
        // fail this comparison just like a wrong number. The trailer's comparisons below work the
        // same way.
        if (NumeroNasPosicoes(l, 315, 320) != qint64(i + 1)) {
            erro = QStringLiteral("O registro da linha %1 não tem o número %1 nas posições 315 a 320! Tente gerá-lo novamente!")
                       .arg(i + 1);
            continue;
        }
        const QChar tipo = l.isEmpty() ? QChar() : l[0];
        if (tipo == u'1' || tipo == u'2') {
            // Where each detail kind carries the amount the bank pays.
            const auto valor = tipo == u'1' ? NumeroNasPosicoes(l, 142, 154) : NumeroNasPosicoes(l, 55, 67);
            if (!valor) {
                semValor = true;
                continue;
            }
            ++detalhes;
            total += *valor;
        } else if (tipo == u'9') {
            // For a header, details of 100,00 and 50,00 and the trailer, the fourth line must hold
            // 2 at 2-7, 15000 at 8-20 and 4 at 21-26. Amounts are in cents throughout.
            if (NumeroNasPosicoes(l, 2, 7) != detalhes || NumeroNasPosicoes(l, 8, 20) != total ||
                NumeroNasPosicoes(l, 21, 26) != qint64(i + 1))
                erro = DivergenciaTrailer(i + 1);
            else
                trailer = i;
        }
    }
    if (semValor)
        return DivergenciaTrailer(n);
    return erro;
}

// Unibanco's 320-column layout, with a return reader of its own.
const TDescritorLeiaute& DescritorUnibanco()
{
    // Politica() returns a reference into this object, so it must live as long as the program.
    // Tabelas is a function, which means that building the descriptor does not build the record
    // tables.
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::Unibanco,
        .Nome = "Unibanco",
        .Rotina = "unibanco",
        .Politica = {.Nome = QStringLiteral("Unibanco"), .Tag = QStringLiteral("7968"), .EsvaziaLog = true,
                     .CpfCnpj = TRegraCpfCnpj::Configuracao, .Modalidade = TRegraModalidade::DepoisDasProprias,
                     .Diretorio = TTesteDiretorio::DepoisDoNome, .Lotes = false},
        .Tabelas = [] { return TabelasDoLeiaute(RegistrosUnibanco(), 320); },
        .Verificacao = {.CodigoBanco = 409, .Familia = TFamiliaVerificacao::Unibanco, .Largura = 320},
        .Retorno = "unibanco",
    };
    return d;
}

const TPoliticaRemessa& TEscritorUnibanco::Politica() const { return DescritorUnibanco().Politica; }

// Keeps the addresses only. Either may be null: ValidaItem then applies its rules but skips
// rendering the fields.
void TEscritorUnibanco::Fontes(const TDataSet* Parametro, const TDataSet* Pagamento, const QDateTime& Agora)
{
    parametro_ = Parametro;
    pagamento_ = Pagamento;
    agora_ = Agora;
}

// Takes the sources again from the run and prepares the batch figures that ValidaItem compares, so
// it has to come before the items are validated. For an empty set the expected total is zero,
// since there is no row to read it from.
void TEscritorUnibanco::AposRecarga(TExecucaoRemessa& execucao)
{
    Fontes(execucao.Envio().Q_Parametro, execucao.Envio().Q_Pagamento, execucao.Agora());
    TRemessaEstado& estado = execucao.Estado();
    const TDataSet& itens = *execucao.Envio().Q_Arquivo;
    estado.ErroArquivoRemessa = 0;
    // What the batch pays: the file must carry exactly this.
    estado.ValorTotalRemessa = itens.IsEmpty() ? Currency() : dinheiro(&itens, "VALOR_TOTAL");
    Lote(*execucao.Envio().Q_Arquivo);
}

// Validation runs before anything is written, so the trailer's total is not available yet and is
// summed from the items instead. Clearing trailerConferido_ makes the next item validated check
// the trailer of the new batch.
void TEscritorUnibanco::Lote(TDataSet& Itens)
{
    totalDoLote_ = fontes::SomaDaColuna(Itens, "VALOR_BRUTO");
    quantosNoLote_ = Itens.IsEmpty() ? QString() : texto(&Itens, "QTD_PAGAMENTOS");
    trailerConferido_ = false;
}

// Works in three steps: the batch's trailer, once; the rules of each payment method for items of
// TIPO "D"; and last the rendering of every field of the item's detail. Problems go to Registra
// and do not stop the later steps, except a blank or unknown method, a missing source, an amount
// not above zero or a failed conversion.
void TEscritorUnibanco::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    // The trailer's count and total are the batch's: said once, with the
    // first item, the total named.
    if (!std::exchange(trailerConferido_, true)) {
        // exchange returns the old flag and sets it in one step, so this block runs for the first
        // item after each Lote and not again.
        ContextoUnibanco t;
        t.ValorGerado = totalDoLote_;
        t.QtdPagamentos = quantosNoLote_;
        for (const QString& m : fontes::ValoresQueNaoCabem(
                 TrailerUnibanco(), t, [&](const layout::Campo<ContextoUnibanco>& campo, qsizetype) {
                     if (campo.Descricao == u"valor total")
                         return fontes::TotalDoLoteQueNaoCabe(totalDoLote_, QStringLiteral("8 a 20"), QStringLiteral("Unibanco"));
                     return QStringLiteral("O conteúdo de %1 do lote não cabe nas posições %2 a %3 do arquivo do Unibanco!")
                         .arg(campo.Descricao)
                         .arg(campo.Inicio)
                         .arg(campo.Fim);
                 }))
            Registra(m);
    }
    const QString modalidade = texto(&item, "MODALIDADE_PAGAMENTO");
    const QString descricao = texto(&item, "DESCRICAO_MODALIDADE");
    const QString bancoFavorecido = texto(&item, "CODIGO_BANCO_FORNECEDOR");
    auto vazio = [](const QString& s) { return s.trimmed().isEmpty(); };
    // A lone "." counts as not filled in for the bank's title number and for NOSSO_NUMERO, while
    // vazio accepts it as content.
    auto vazioOuPonto = [](const QString& s) { return s.trimmed().isEmpty() || s.trimmed() == u"."; };
    const QString doBanco = QStringLiteral("Para esta modalidade ") + descricao +
                            QStringLiteral(" o banco do favorecido deve ser 409-Unibanco!");
    auto naoUnibanco = [&] { return fontes::numero(bancoFavorecido) != u"409"; };

    // These rules need boleto and title columns. Items of other types skip them and are held to
    // the checks after this block.
    if (texto(&item, "TIPO") == u"D") {
        const auto parte = [&](const char* coluna) { return codbar_item::ParteBoleto(item, coluna); };
        const QString campoLivre = parte("CAMPO_LIVRE");
        if (modalidade == u"02") {
            if (naoUnibanco())
                Registra(doBanco);
            // Accepts 5 for DOC and 7 for TED. An empty column is refused whatever SoDigitos says
            // of it, because toInt then gives 0.
            const QString camara = texto(&item, "CODIGO_COMPENSACAO").trimmed();
            if (!SoDigitos(camara) ||
                (camara.toInt() != 5 && camara.toInt() != 7))
                Registra(QStringLiteral("Para esta modalidade ") + descricao +
                         QStringLiteral(" deve ser informado no campo \"Câmaras de Compensação\" a opção DOC ou TED!"));
        }
        if (const auto p = codbar_item::ProblemaCamaraDoc(item, u"01", u"5", QStringLiteral("escolha TED (7) na câmara de compensação")))
            Registra(*p);
        if (modalidade == u"03") {
            if (naoUnibanco())
                Registra(doBanco);
            if (vazioOuPonto(texto(&item, "NUMERO_TITULO_BANCO")))
                Registra(QStringLiteral("É necessário informar o N° da OC no campo \"N° titulo banco\" no cadastro de titulos à pagar!"));
        }
        if (modalidade == u"04" && naoUnibanco())
            Registra(doBanco);
        // Read from a whole code where the bank's layout cuts it; where it
        // cannot, the message says which layout lacks it.
        if ((modalidade == u"30" || modalidade == u"31") && vazioOuPonto(parte("NOSSO_NUMERO")))
            Registra(codbar_item::FaltaParteDoLayout(item, "NOSSO_NUMERO", QStringLiteral("o \"Nosso Número\""))
                         .value_or(QStringLiteral("É necessário informar o \"Nosso Número\" na modalidade de pagamento!")));
        // The first character of the free field decides: "5" marks a collection without
        // registration, which has to go by method 03 instead of 30.
        if (modalidade == u"30") {
            if (campoLivre.isEmpty())
                Registra(QStringLiteral("É necessário informar o \"Campo Livre\"(25 posições) na modalidade de pagamento!"));
            else if (campoLivre.left(1).trimmed() == u"5")
                Registra(QStringLiteral("Este boleto deve ser pago com a modalidade \"OCT / Cobrança Especial\" pois é uma cobrança sem registro!"));
        }
        if (modalidade == u"31") {
            if (vazio(bancoFavorecido))
                Registra(QStringLiteral("É necessário informar o \"Código Banco Favorecido\" na modalidade de pagamento!"));
            if (vazio(parte("DIGITO_CODIGO_BARRA")))
                Registra(QStringLiteral("É necessário informar o \"Dígito do Código de Barra\" na modalidade de pagamento!"));
            if (vazio(parte("FATOR_VENCIMENTO")))
                Registra(QStringLiteral("É necessário informar o \"Fator de Vencimento\" na modalidade de pagamento!"));
            if (vazio(campoLivre))
                Registra(QStringLiteral("É necessário informar o \"Campo Livre\" na modalidade de pagamento!"));
            // A null amount is a problem only when there is no whole code to take it from; a
            // stored zero is not null and passes this test. The boleto's own check runs only with
            // check digit and due factor present, so a missing part is not reported a second time
            // in other words.
            if (item.FieldByStaticName("VALOR_DOCUMENTO")->IsNull() && codbar_item::CodigoInteiroQueConfere(item).isEmpty())
                Registra(QStringLiteral("É necessário informar o \"Valor Documento\" na modalidade de pagamento!"));
            else if (!vazio(parte("DIGITO_CODIGO_BARRA")) && !vazio(parte("FATOR_VENCIMENTO")))
                if (const auto p = codbar_item::ProblemaBoleto(item, nullptr))
                    Registra(*p);
        }
    }

    // What the file cannot carry is refused here, before a byte is written.
    if (vazio(modalidade))
        return;  // the run's own rule says so
    // A new context for each item, so no amount, CEP or detail of an earlier one can reach this
    // check.
    ContextoUnibanco c;
    c.Detalhe = DetalheUnibanco(modalidade);
    if (!c.Detalhe) {
        Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo do Unibanco!").arg(modalidade));
        return;
    }
    // Methods 05, 06 and 07 are the tax details of the table above. A new tax detail has to be
    // added here as well, or it would be treated as an ordinary payment with no taxpayer to
    // identify.
    const TFormaTributo forma = modalidade == u"05"   ? TFormaTributo::DarfSimples
                                : modalidade == u"06" ? TFormaTributo::Darf
                                : modalidade == u"07" ? TFormaTributo::Gps
                                                      : TFormaTributo::Nenhuma;
    for (const QString& problema : TributoSemIdentificacao(forma, item))
        Registra(problema);
    // An amount of zero or less has its own message (the run's): the
    // fields are not refused again for it.
    if (!parametro_ || !pagamento_ || dinheiro(&item, "VALOR_BRUTO") <= Currency())
        return;
    c.Item = &item;
    // The item's real place in the file is not known yet. Any number that fits the six positions
    // will do, since it is rendered only to test the width.
    c.NumeroRegistro = 1;
    // If a date or an amount cannot be converted, the context is only partly filled and its fields
    // would give misleading messages, so the item ends with this one.
    try {
        PreparaContextoUnibanco(c, *parametro_, *pagamento_, agora_);
        ValoresDoItemUnibanco(c);
    } catch (const EConvertError& e) {
        Registra(QString::fromUtf8(e.what()));
        return;
    }
    for (const QString& problema : ProblemasDoDetalheUnibanco(c))
        Registra(problema);
}

// Returns the name of the column, not its value; this works because the field's description is the
// column's name. The result is empty for a blank or unknown method and for details that carry no
// such field: 03, 05, 06, 07, 30 and 31.
QString TEscritorUnibanco::DocumentoDoFavorecido(const TDataSet& item)
{
    const QString modalidade = fontes::texto(&item, "MODALIDADE_PAGAMENTO");
    if (const auto* detalhe = modalidade.trimmed().isEmpty() ? nullptr : DetalheUnibanco(modalidade))
        for (const auto& campo : detalhe->Campos)
            if (campo.Descricao == u"CNPJ_FAVORECIDO")
                return campo.Descricao;
    return {};
}

void TEscritorUnibanco::Escreve(TExecucaoRemessa& execucao)
{
    TF_Enviar_Pagamento_Banco& envio = execucao.Envio();
    EscreveArquivoUnibanco(execucao.Saida(), execucao.Estado(), *envio.Q_Parametro, *envio.Q_Pagamento,
                           *envio.Q_Arquivo, execucao.Agora());
}

// Turns the optional message into the list the run expects, which therefore has one entry at most.
QStringList TEscritorUnibanco::VerificaArquivo(const QString& caminho)
{
    if (const auto m = VerificaTrailerUnibanco(caminho))
        return {*m};
    return {};
}

// The writer keeps batch state between calls, such as the totals and the trailer flag, so each run
// gets its own, declared first so that it outlives the execution using it.
void GeraPagamentoEletronicoUnibanco(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    TEscritorUnibanco escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}

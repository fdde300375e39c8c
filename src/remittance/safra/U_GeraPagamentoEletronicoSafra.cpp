/*
 * Builds, validates and re-checks a 400-column supplier-payment file for Safra. Record tables pair
 * positions with sources, and the sources read one shared ContextoSafra. TArquivoSafra::Escreve
 * walks the item query, has ValoresDoItem refresh the context for the current row, picks the
 * detail table by family and sums the boleto totals the trailer prints. TEscritorSafra connects
 * this to the run: AposRecarga fills Base, which ValidaItem then copies to try an item against the
 * same tables before anything is written. Once the file exists, VerificaTrailerSafra reads it back
 * and compares the trailer with the details.
 */
#include "remittance/safra/U_GeraPagamentoEletronicoSafra.h"

#include "framework/RotinasTexto.h"
#include "platform/db/Query.h"
#include "remittance/layout/ArquivoSequencial.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/FontesRegistro.h"
#include "remittance/layout/ValidacaoRegistro.h"
#include "remittance/leiautes/DescritorLeiaute.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

#include <algorithm>
#include <utility>

namespace safra {

namespace {

using C = ContextoSafra;
using F = layout::Campos<C>;
using Campos = std::vector<layout::Campo<C>>;
using layout::Tratamento;

using fontes::Corta;
using fontes::DigitosInteiros;
using fontes::Inteiro;
using fontes::dinheiro;
using fontes::Nome;
using fontes::Plano;
using fontes::texto;

using fontes::textoRef;

// Whether a text is the one character given, as comparing it with that
// one-character text.
bool so(const QString& s, char16_t caractere) { return s.size() == 1 && s.front() == caractere; }

// DDMMYY; a missing date is all zeros.
QString data(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }

const auto param = fontes::param<C>;

// A paying-account column the details repeat, as read at its first use.
template <std::optional<QString> C::Fixos::*Lido>
F::Fonte conta(const char* coluna)
{
    // The template argument picks the cache slot, so the source itself holds only the column name.
    // Lidos is mutable, which lets a const context be filled here. TArquivoSafra::Escreve empties
    // the slots when it starts; without that a second file would repeat the first one's account.
    return layout::FonteNaLinha<C>::De(
        [](const C& c, QString& l, const char* col) {
            std::optional<QString>& v = c.Lidos.*Lido;
            if (!v)
                v = texto(c.Parametro, col);
            layout::Anexa(l, *v);
        },
        coluna);
}
const auto item = fontes::item<C>;
F::Fonte centavos(Currency (*valor)(const C&)) { return fontes::centavos<C>(valor); }
// An amount of the item in centavos, called by the plan directly.
template <Currency (*Valor)(const C&)>
F::Fonte centavosDoItem()
{
    return layout::FonteNaLinha<C>::De([](const C& c, QString& l, const char*) { AnexaCentavos(l, Valor(c)); }, nullptr);
}

template <class Fn>
F::Fonte L(Fn escreve)
{
    return fontes::naLinhaDireta<C>(escreve);
}

F::Fonte dataItem(const char* coluna)
{
    // An invalid date goes out as six zeros, so the field keeps its width. A valid one is day,
    // month and two-digit year: 5 March 2024 becomes 050324.
    return layout::FonteNaLinha<C>::De(
        [](const C& c, QString& l, const char* col) {
            const QDateTime d = c.Item->FieldByStaticName(col)->AsDateTime();
            if (d.isValid())
                fontes::AnexaData(l, d.date(), fontes::FormaData::DDMMAA);
            else
                layout::Anexa(l, u"000000");
        },
        coluna);
}
Currency bruto(const C& c) { return c.ValorBruto; }
Currency acrescimos(const C& c) { return c.Valores.Acrescimos; }
Currency deducoes(const C& c) { return c.Valores.Deducoes; }
// Depends on PagaBruto, so ValoresDoItem must have run for the current row. Credits and cheques
// pay the gross amount here; a boleto normally pays its face value, which can differ from the
// gross amount in 367-379.
Currency valorDoPagamento(const C& c) { return c.PagaBruto ? c.ValorBruto : c.Valores.ValorDocumento; }

// The payee: the supplier's own data when the payment part names no payee.
const char* colunaFavorecido(const C& c, const char* fornecedor, const char* favorecido)
{
    // Returns a column name and leaves the reading to the caller. Since name, document and person
    // type all hang on the one SemFavorecido flag, a detail never mixes the supplier's data with
    // those of another payee.
    return c.SemFavorecido ? fornecedor : favorecido;
}

// Fillers for the places where a boleto has the bank code and deductions (248-263, 3 + 13
// characters) and the additions (348-360). They must be digits and not blanks, because
// VerificaTrailerSafra reads a number there from every detail.
const QString Zeros16 = QString(16, u'0');
const QString Zeros13 = QString(13, u'0');

// Positions 264-293, the payee's name, in every family.
layout::Campo<C> favorecido()
{
    return F::A(264, 293, QStringLiteral("nome do favorecido"),
                L([](const C& c, QString& l) {
                    if (c.SemFavorecido)
                        fontes::AnexaDoItem(l, c.Item, "RAZAO_SOCIAL_FORNECEDOR");
                    else
                        layout::Anexa(l, c.RazaoSocialFavorecido);
                }),
                Nome);
}

// Positions 361-383 of every family: the batch's payment date, the gross
// amount and the currency.
Campos dataValorMoeda()
{
    // The gross amount in 367-379 is the one VerificaTrailerSafra adds up and compares with the
    // trailer, not the amount in 127-139.
    return {
        F::N(361, 366, QStringLiteral("DATA_PAGAMENTO_SEM_FORMATO"), dataItem("DATA_PAGAMENTO_SEM_FORMATO")),
        F::N(367, 379, QStringLiteral("valor bruto"), centavosDoItem<bruto>()),
        F::Literal(380, 383, QStringLiteral("R$  ")),
    };
}

layout::Campo<C> numeroRegistro()
{
    return F::N(395, 400, QStringLiteral("número do registro"), fontes::numeroRegistro<C>());
}

Campos junta(std::initializer_list<Campos> partes)
{
    // The parts are joined in the order given, so callers list them by ascending position.
    // Elements of an initializer_list are const and have to be copied, a cost paid once per table
    // because the tables are static.
    Campos r;
    for (const Campos& p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

RegistroSafra registro(const char* nome, Campos campos) { return RegistroSafra{QString::fromUtf8(nome), 400, std::move(campos)}; }

RegistroSafra header()
{
    // The record number is a fixed 000001 since the header is the first line; VerificaTrailerSafra
    // expects exactly that number on line one.
    return registro("header", {
        F::Literal(1, 1, QStringLiteral("0")),
        F::Literal(2, 2, QStringLiteral("1")),
        F::Literal(3, 9, QStringLiteral("REMESSA")),
        F::Literal(10, 11, QStringLiteral("11")),
        F::Literal(12, 26, QStringLiteral("PAGTOS FORNECED")),
        F::N(27, 34, QStringLiteral("IDENTIFICACAO_EMPRESA"), param("IDENTIFICACAO_EMPRESA"), Inteiro),
        F::Literal(35, 35, QStringLiteral("S")),
        F::Brancos(36, 37),
        F::N(38, 44, QStringLiteral("CODIGO_AGENCIA"), param("CODIGO_AGENCIA"), Inteiro),
        F::Brancos(45, 46),
        F::A(47, 76, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), param("RAZAO_SOCIAL_EMPRESA"), Nome),
        F::N(77, 79, QStringLiteral("CODIGO_BANCO"), param("CODIGO_BANCO"), Inteiro),
        F::A(80, 94, QStringLiteral("BANCO"), param("BANCO"), Nome),
        F::N(95, 100, QStringLiteral("data de geração"), [](const C& c) { return data(c.Agora); }),
        F::Brancos(101, 387),
        F::Literal(388, 388, QStringLiteral("S")),
        F::N(389, 394, QStringLiteral("NUMERO_PAGAMENTO"), [](const C& c) { return texto(c.Pagamento, "NUMERO_PAGAMENTO"); },
             Inteiro),
        F::Literal(395, 400, QStringLiteral("000001")),
    });
}

// Positions 1-142, the same for every item.
Campos inicioDetalhe()
{
    // The account columns come through conta and are read once per file, while the item columns
    // are read again for each row. A column that varies by item must not go through conta, or the
    // first item's value would be repeated in all the details.
    return {
        F::Literal(1, 1, QStringLiteral("1")),
        F::N(2, 3, QStringLiteral("TIPO_INSCRICAO_EMPRESA"), conta<&C::Fixos::TipoInscricao>("TIPO_INSCRICAO_EMPRESA")),
        F::N(4, 17, QStringLiteral("CNPJ_EMPRESA"), conta<&C::Fixos::Cnpj>("CNPJ_EMPRESA"), DigitosInteiros),
        F::N(18, 25, QStringLiteral("IDENTIFICACAO_EMPRESA"), conta<&C::Fixos::Identificacao>("IDENTIFICACAO_EMPRESA"), Inteiro),
        F::Brancos(26, 28),
        F::N(29, 35, QStringLiteral("CODIGO_AGENCIA"), conta<&C::Fixos::Agencia>("CODIGO_AGENCIA"), Inteiro),
        F::Brancos(36, 37),
        // The item's own number, which the bank returns.
        F::A(38, 62, QStringLiteral("TIPO e SEQUENCIAL_ITEM_PAGAMENTO"),
             L([](const C& c, QString& l) {
                 // TIPO followed by the sequence zero-filled to 24 fills the 25 positions when
                 // TIPO is one character. With TIPO "D" and sequence 1234 the field is D, twenty
                 // zeros and 1234. The sequence is trimmed first so that stray spaces do not take
                 // the place of zeros.
                 layout::Anexa(l, c.Tipo);
                 QString spare;
                 const QStringView aparado = layout::Aparado(textoRef(c.Item, "SEQUENCIAL_ITEM_PAGAMENTO", spare));
                 layout::AnexaRepetido(l, 24 - aparado.size(), QLatin1Char('0'));
                 layout::Anexa(l, aparado);
             })),
        // The document whole: a CNPJ as its 14 digits, a CPF as its 11 digits
        // zero-filled to 14 (the first 14 characters of the 15-character form
        // would lose a CNPJ's last digit and a CPF's last check digit).
        F::N(63, 76, QStringLiteral("CPF/CNPJ do favorecido"),
             L([](const C& c, QString& l) { fontes::AnexaDoItem(l, c.Item, colunaFavorecido(c, "CGC_FORNECEDOR", "CNPJ_FAVORECIDO")); }),
             {Tratamento::Digitos}),
        F::A(77, 79, QStringLiteral("TIPO_DOCUMENTO"), item("TIPO_DOCUMENTO"), Plano),
        F::A(80, 89, QStringLiteral("NUMERO_TITULO"), L([](const C& c, QString& l) {
                 QString spare;
                 AnexaNumeroTitulo(l, textoRef(c.Item, "NUMERO_TITULO", spare));
             }),
             Plano),
        F::Literal(90, 90, QStringLiteral("1")),
        F::Brancos(91, 106),
        F::A(107, 107, QStringLiteral("tipo de pessoa do favorecido"),
             L([](const C& c, QString& l) {
                 // Only account credits state the person type; cheques and boletos leave a blank.
                 if (c.FamiliaDoItem != Familia::Credito) {
                     layout::AnexaCaractere(l, u' ');
                     return;
                 }
                 QString spare;
                 const QString& pessoa = textoRef(c.Item, colunaFavorecido(c, "TIPO_PESSOA", "TIPO_PESSOA_FAVORECIDO"), spare);
                 // Exactly "F" gives 1. Any other content, an empty column included, gives 2.
                 layout::AnexaCaractere(l, so(pessoa, u'F') ? u'1' : u'2');
             })),
        F::Literal(108, 108, QStringLiteral("C")),
        F::N(109, 110, QStringLiteral("INDICATIVO_FORMA_PAGAMENTO"), item("INDICATIVO_FORMA_PAGAMENTO")),
        F::N(111, 120, QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), item("SEQUENCIAL_TITULO_PAGAR")),
        F::N(121, 126, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::N(127, 139, QStringLiteral("valor do pagamento"), centavosDoItem<valorDoPagamento>()),
        F::A(140, 142, QStringLiteral("MODALIDADE_PAGAMENTO"), L([](const C& c, QString& l) { layout::Anexa(l, c.Modalidade); }),
             Corta),
    };
}

RegistroSafra detalheCredito()
{
    // Two branches appear in this record: 146-152 is the supplier's, read from the item, and
    // 186-192 is the paying account's, from the cached read.
    return registro("detalhe de crédito em conta", junta({inicioDetalhe(), {
        F::N(143, 145, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), item("CODIGO_BANCO_FORNECEDOR"), Inteiro),
        F::N(146, 152, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), item("CODIGO_AGENCIA_FORNECEDOR"), Inteiro),
        F::Literal(153, 155, QStringLiteral("000")),
        F::N(156, 165, QStringLiteral("CONTA_CORRENTE"), item("CONTA_CORRENTE"), Inteiro),
        F::Brancos(166, 185),
        F::N(186, 192, QStringLiteral("CODIGO_AGENCIA"), conta<&C::Fixos::Agencia>("CODIGO_AGENCIA"), Inteiro),
        F::Brancos(193, 208),
        F::N(209, 216, QStringLiteral("CODIGO_ISPB"), item("CODIGO_ISPB"), Inteiro),
        F::Brancos(217, 247),
        F::Literal(248, 263, Zeros16),
        favorecido(),
        F::Brancos(294, 347),
        F::Literal(348, 360, Zeros13),
    }, dataValorMoeda(), {
        F::Brancos(384, 391),
        F::A(392, 392, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), fontes::itemAparado<C>("DIGITO_AGENCIA_FORNECEDOR"), Plano),
        F::Brancos(393, 394),
        numeroRegistro(),
    }}));
}

RegistroSafra detalheCheque()
{
    // A cheque has no destination account, so 23 zeros cover what a credit splits into bank (3),
    // branch (7), a fixed 000 (3) and account (10). The paying branch in 186-192 is zeros too.
    return registro("detalhe de cheque", junta({inicioDetalhe(), {
        F::Literal(143, 165, QString(23, u'0')),
        F::Brancos(166, 185),
        F::Literal(186, 192, QStringLiteral("0000000")),
        F::Brancos(193, 247),
        F::Literal(248, 263, Zeros16),
        favorecido(),
        F::Brancos(294, 347),
        F::Literal(348, 360, Zeros13),
    }, dataValorMoeda(), {
        F::Brancos(384, 394),
        numeroRegistro(),
    }}));
}

RegistroSafra detalheBoleto()
{
    // Here 248-263 and 348-360 carry real values: the bank code again, the deductions and the
    // additions. These two amounts feed the trailer totals, so moving either field means changing
    // VerificaTrailerSafra as well.
    return registro("detalhe de boleto", junta({inicioDetalhe(), {
        F::N(143, 145, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), item("CODIGO_BANCO_FORNECEDOR"), Inteiro),
        F::Literal(146, 152, QStringLiteral("0000000")),
        F::Literal(153, 155, QStringLiteral("000")),
        F::Literal(156, 165, QStringLiteral("0000000000")),
        F::Brancos(166, 185),
        F::N(186, 192, QStringLiteral("CODIGO_AGENCIA"), conta<&C::Fixos::Agencia>("CODIGO_AGENCIA"), Inteiro),
        F::N(193, 208, QStringLiteral("NOSSO_NUMERO a partir do 16º caractere"),
             L([](const C& c, QString& l) {
                 QString spare;
                 // Skips the first 15 characters. A number of 20 characters leaves its last 5, and
                 // one of 15 or fewer leaves nothing, so the field is then written from an empty
                 // text.
                 layout::Anexa(l, QStringView(textoRef(c.Item, "NOSSO_NUMERO", spare)).mid(15));
             })),
        F::Brancos(209, 247),
        F::N(248, 250, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), item("CODIGO_BANCO_FORNECEDOR"), Inteiro),
        F::N(251, 263, QStringLiteral("deduções"), centavosDoItem<deducoes>()),
        favorecido(),
        F::Brancos(294, 303),
        F::N(304, 347, QStringLiteral("CODIGO_BARRA_BOLETO"), item("CODIGO_BARRA_BOLETO"), Inteiro),
        F::N(348, 360, QStringLiteral("acréscimos"), centavosDoItem<acrescimos>()),
    }, dataValorMoeda(), {
        F::Brancos(384, 394),
        numeroRegistro(),
    }}));
}

RegistroSafra trailer()
{
    // The gross total appears twice, in 125-139 and 365-379. Additions come before deductions
    // here, whereas in a boleto's detail the deductions (251-263) come before the additions
    // (348-360). VerificaTrailerSafra relies on both arrangements.
    return registro("trailer", {
        F::Literal(1, 1, QStringLiteral("9")),
        F::Brancos(2, 124),
        F::N(125, 139, QStringLiteral("ValorGeradoRemessa"), centavos([](const C& c) { return c.ValorGerado; })),
        F::Brancos(140, 248),
        F::N(249, 263, QStringLiteral("total de acréscimos"), centavos([](const C& c) { return c.TotalAcrescimos; })),
        F::Brancos(264, 345),
        F::N(346, 360, QStringLiteral("total de deduções"), centavos([](const C& c) { return c.TotalDeducoes; })),
        F::Brancos(361, 364),
        F::N(365, 379, QStringLiteral("ValorGeradoRemessa"), centavos([](const C& c) { return c.ValorGerado; })),
        F::Brancos(380, 394),
        numeroRegistro(),
    });
}

// A code occurs in a list when it stands in it as one piece; an empty code
// occurs in none. The lists are a few characters long: each place is tried.
template <size_t N>
bool ocorreEm(const QString& codigo, const char16_t (&palavras)[N])
{
    // N counts the literal's terminating null, which is dropped so that it can never match. The
    // match is on any run of characters: "TE" is found inside "TED". Exact method names are the
    // business of ModalidadeSafra.
    const QStringView lista(palavras, qsizetype(N - 1));
    const qsizetype n = codigo.size();
    if (n == 0)
        return false;
    const QChar* c = codigo.constData();
    // A code longer than the list fails the condition at once, so the loop does not run and the
    // result is false.
    for (qsizetype i = 0; i + n <= lista.size(); ++i)
        if (lista[i] == c[0] && std::equal(c + 1, c + n, lista.data() + i + 1))
            return true;
    return false;
}

}  // namespace

Familia FamiliaDaModalidade(const QString& modalidade)
{
    // The order decides for a piece found in both lists: "C" stands in "CC, DOC, TED" and in
    // "CHQ", and is taken as a credit.
    if (ocorreEm(modalidade, u"CC, DOC, TED"))
        return Familia::Credito;
    if (ocorreEm(modalidade, u"CHQ"))
        return Familia::Cheque;
    return Familia::Boleto;
}

// Not quite the union of the two lists in FamiliaDaModalidade: "D, C" is found only across the
// join between "TED" and "CHQ". Such a code belongs to the boleto family and still pays the gross
// amount, which is why ValoresDoItem tests both.
bool PagaValorBruto(const QString& modalidade) { return ocorreEm(modalidade, u"CC, DOC, TED, CHQ"); }

bool ModalidadeSafra(const QString& modalidade)
{
    // The comparison is exact in case and spaces. "COB" and "CAB" are in neither list of
    // FamiliaDaModalidade and so become boletos.
    for (const char16_t* codigo : {u"CC", u"DOC", u"TED", u"CHQ", u"COB", u"CAB"})
        if (modalidade == QStringView(codigo))
            return true;
    return false;
}

const RegistroSafra& Header()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // and the table is not rebuilt for each file.
    static const RegistroSafra r = header();
    return r;
}

const RegistroSafra& Detalhe(Familia familia)
{
    // The first call builds all three tables, whichever family is asked for.
    static const RegistroSafra credito = detalheCredito(), cheque = detalheCheque(), boleto = detalheBoleto();
    switch (familia) {
    case Familia::Credito: return credito;
    case Familia::Cheque: return cheque;
    // Boleto leaves the switch and shares the final return, so the function has a result on every
    // path.
    case Familia::Boleto: break;
    }
    return boleto;
}

const RegistroSafra& Trailer()
{
    static const RegistroSafra r = trailer();
    return r;
}

std::vector<const RegistroSafra*> Registros()
{
    return {&Header(), &Detalhe(Familia::Credito), &Detalhe(Familia::Cheque), &Detalhe(Familia::Boleto), &Trailer()};
}

void ValoresDoItem(ContextoSafra& c)
{
    // Item must be on the wanted row, and Pagamento and Agora must be set. Escreve reuses one
    // context for all the rows, so each per-item member is assigned again here; a new one that is
    // not would keep the previous item's value. The record number and the trailer totals are left
    // alone.
    const TValoresItemRemessa valores = LeValoresItemRemessa(*c.Item);
    c.ValorBruto = valores.VALOR_BRUTO;
    c.Tipo = valores.TIPO;
    // The payment date and today's date are the same for the whole file, so they are kept after
    // the first item and only the amounts are worked out again.
    if (!c.Lidos.DataPagamento)
        c.Lidos.DataPagamento = c.Pagamento->FieldByStaticName("DATA_PAGAMENTO")->AsDateTime();
    if (!c.Lidos.Hoje)
        c.Lidos.Hoje = c.Agora.date();
    c.Valores = AcrescimosDeducoesA(valores, *c.Lidos.DataPagamento, *c.Lidos.Hoje);
    c.Modalidade = texto(c.Item, "MODALIDADE_PAGAMENTO");
    const QString& modalidade = c.Modalidade;
    // With no document value there is no face value to pay, so the gross amount takes its place
    // and both adjustments become zero. A "COB" title of 150.00 then carries 15000 centavos in
    // 127-139 as well as in 367-379. This must come after the general calculation, whose result it
    // replaces.
    if (so(valores.TIPO, u'D') && (modalidade == u"COB" || modalidade == u"CAB") &&
        codbar_item::ValorDocumentoBoleto(*c.Item).isZero())
        c.Valores = {Currency(), Currency(), c.ValorBruto};
    c.FamiliaDoItem = FamiliaDaModalidade(modalidade);
    // A code inside "CC, DOC, TED" or "CHQ" is inside "CC, DOC, TED, CHQ".
    c.PagaBruto = c.FamiliaDoItem != Familia::Boleto || PagaValorBruto(modalidade);
    // Null as the host's database means it: a text never stored, or stored
    // empty.
    c.RazaoSocialFavorecido = texto(c.Item, "RAZAO_SOCIAL_FAVORECIDO");
    // Decides where the name, the document and the person type are read. DocumentoDoFavorecido
    // applies the same test to the same column; the two must change together.
    c.SemFavorecido = c.RazaoSocialFavorecido.isEmpty();
}

void AnexaNumeroTitulo(QString& linha, const QString& numero)
{
    // As PAG-FOR's document number.
    AnexaNumeroSemSeparadores(linha, numero, 10);
}

QString NumeroTitulo(const QString& numero)
{
    // Appends to an empty text, so the result is cut by the same routine that fills the record.
    QString s;
    AnexaNumeroTitulo(s, numero);
    return s;
}

std::optional<QString> VerificaTrailerSafra(const QString& arquivo)
{
    // A line at a time: each line is a detail once another follows it,
    // except the header; the last is the trailer.
    TLinhasArquivo linhas(arquivo);
    // l receives the line being read and t holds the one before it. This delay is what tells the
    // last line, the trailer, from the details without knowing the line count beforehand.
    QString l, t;
    qsizetype n = 0;
    bool diverge = false;
    qint64 bruto = 0, acrescimos = 0, deducoes = 0;
    while (linhas.Proxima(l)) {
        const qsizetype i = n++;
        // Every record carries its own line number.
        if (NumeroNasPosicoes(l, 395, 400) != qint64(i + 1))
            diverge = true;
        // At i = 1 the held line is the header, so adding starts at i = 2. With four lines, i = 2
        // adds the second, i = 3 adds the third, and the fourth is left in t as the trailer. After
        // a divergence the adding stops but the reading goes on, because the message needs the
        // full line count.
        if (i >= 2 && !diverge) {
            // A position range that yields no number counts as a divergence and is not taken as
            // zero.
            const auto b = NumeroNasPosicoes(t, 367, 379), a = NumeroNasPosicoes(t, 348, 360), d = NumeroNasPosicoes(t, 251, 263);
            if (!t.startsWith(u'1') || !b || !a || !d) {
                diverge = true;
            } else {
                // Credits and cheques carry zeros where a boleto has its
                // additions and deductions, so every detail adds up.
                bruto += *b;
                acrescimos += *a;
                deducoes += *d;
            }
        }
        // Hands the current line over to t without copying its text; the old buffer goes back to l
        // for the next read.
        std::swap(t, l);
    }
    // Fewer than two lines cannot hold both a header and a trailer. A file of just those two
    // passes here and is then expected to have zero totals.
    if (n < 2 || diverge)
        return DivergenciaTrailer(n);
    // A trailer field that yields no number is unequal to any sum, so it is reported like a wrong
    // total.
    if (!t.startsWith(u'9') || NumeroNasPosicoes(t, 125, 139) != bruto || NumeroNasPosicoes(t, 365, 379) != bruto ||
        NumeroNasPosicoes(t, 249, 263) != acrescimos || NumeroNasPosicoes(t, 346, 360) != deducoes)
        return DivergenciaTrailer(n);
    return std::nullopt;
}

}  // namespace safra

TArquivoSafra::TArquivoSafra(TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro,
                             const TDataSet& Pagamento, const QDateTime& Agora)
    : saida_(Saida), estado_(Estado)
{
    // Only the addresses of the two queries are kept, so they must outlive this object and stay on
    // their rows while the file is written. The clock is copied, which gives the whole file a
    // single date.
    c_.Parametro = &Parametro;
    c_.Pagamento = &Pagamento;
    c_.Agora = Agora;
}

void TArquivoSafra::Escreve(TDataSet& Itens)
{
    // c_ outlives a call, so values cached for an earlier file are dropped before the first record
    // is written.
    c_.Lidos = {};
    TArquivoSequencial<ContextoSafra> arquivo(saida_, estado_, c_);
    arquivo.Header(safra::Header());
    c_.TotalAcrescimos = c_.TotalDeducoes = Currency();
    for (Itens.First(); !Itens.Eof(); Itens.Next()) {
        c_.Item = &Itens;
        safra::ValoresDoItem(c_);
        const safra::Familia familia = c_.FamiliaDoItem;
        // The totals add what the lines carry, in centavos.
        if (familia == safra::Familia::Boleto) {
            // Each amount is rounded before it is added, as its line shows it. Two additions of
            // 10.004 are written as 10.00 each and total 20.00; rounding only the sum 20.008 would
            // give 20.01, and VerificaTrailerSafra would report a difference. Credits and cheques
            // print zeros in these fields and are left out.
            c_.TotalAcrescimos += c_.Valores.Acrescimos.roundedToCents();
            c_.TotalDeducoes += c_.Valores.Deducoes.roundedToCents();
        }
        arquivo.Detalhe(safra::Detalhe(familia), c_.ValorBruto);
    }
    // The query is now past its last row, so the trailer is written without an item.
    c_.Item = nullptr;
    // The run's state holds the total generated by the details, so it is copied after the loop and
    // before the trailer, which reads it from the context.
    c_.ValorGerado = estado_.ValorGeradoRemessa;
    arquivo.Trailer(safra::Trailer());
}

// Safra's 400-column layout, with a return reader of its own.
const TDescritorLeiaute& DescritorSafra()
{
    // Static because Politica returns a reference into it. The width 400 stands here twice and
    // again in registro, and the bank code 422 is repeated in ValidaItem; each has to be changed
    // in all its places.
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::Safra,
        .Nome = "Safra",
        .Rotina = "safra",
        .Politica = {.Nome = QStringLiteral("Safra"), .Tag = QStringLiteral("7326"), .CpfCnpj = TRegraCpfCnpj::Configuracao,
                     .Modalidade = TRegraModalidade::SomenteTitulos, .Diretorio = TTesteDiretorio::DepoisDoNome,
                     .Lotes = false, .SemItens = TLoteSemItens::NadaAntesDoNome},
        .Tabelas = [] { return TabelasDoLeiaute(safra::Registros(), 400); },
        .Verificacao = {.CodigoBanco = 422, .LeiauteDoLote = "CNAB 400", .Familia = TFamiliaVerificacao::Safra,
                        .Largura = 400},
        .Retorno = "safra",
    };
    return d;
}

const TPoliticaRemessa& TEscritorSafra::Politica() const { return DescritorSafra().Politica; }

void TEscritorSafra::AposRecarga(TExecucaoRemessa& execucao)
{
    // Starting from a new context also discards values cached before the reload.
    Base = ContextoSafra();
    Base.Parametro = execucao.Envio().Q_Parametro;
    Base.Pagamento = execucao.Envio().Q_Pagamento;
    Base.Agora = execucao.Agora();
    // What the trailer will carry, for the check of its width.
    Base.ValorGerado = fontes::SomaDaColuna(*execucao.Envio().Q_Arquivo, "VALOR_BRUTO");
    // A reload may change the batch's data, so the header and trailer are checked afresh with the
    // next item that gets that far.
    loteConferido_ = false;
}

void TEscritorSafra::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    // A method the file has no record for is never written as another kind
    // (a boleto with a bar code of zeros): a title without one is the run's
    // own rule, a transfer without one is refused here.
    const QString modalidade = fontes::texto(&item, "MODALIDADE_PAGAMENTO");
    if (modalidade.trimmed().isEmpty()) {
        if (fontes::texto(&item, "TIPO") != u"D")
            Registra(QStringLiteral("Modalidade de pagamento inválida ou não preenchida!"));
        return;
    }
    // The method is compared as read; the trimming above serves only the test for blank.
    if (!safra::ModalidadeSafra(modalidade)) {
        Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo do Safra!").arg(modalidade));
        return;
    }
    // A DOC, or a credit in an account at Safra for a payee whose account
    // is at another bank, would come back: both go as a TED.
    if (const auto p = codbar_item::ProblemaModalidadeDoc(item, {u"DOC"}, QStringLiteral("use a modalidade TED")))
        Registra(*p);
    if (const auto p = codbar_item::ProblemaCreditoOutroBanco(item, u"CC", 422, QStringLiteral("TED")))
        Registra(*p);
    // An amount of zero or less has its own message (the run's): the
    // fields are not refused again for it.
    if (fontes::dinheiro(&item, "VALOR_BRUTO") <= Currency())
        return;
    // Working on a copy keeps one item's values from reaching the next. Whatever the copy caches
    // is lost with it, so Base stays as AposRecarga left it.
    ContextoSafra c = Base;
    c.Item = &item;
    // The item's real place in the file is not known yet. Two is the number of the first detail
    // and stands in for it while the widths are checked.
    c.NumeroRegistro = 2;
    safra::ValoresDoItem(c);
    // The file carries the boleto's whole code as stored.
    if (c.FamiliaDoItem == safra::Familia::Boleto) {
        // The tests go from empty to too long to malformed, so one bad code is not reported by
        // several of them. 44 is the width of positions 304-347.
        const QString codigo = fontes::texto(&item, "CODIGO_BARRA_BOLETO").trimmed();
        if (codigo.isEmpty())
            Registra(QStringLiteral("Código de barras do boleto (CODIGO_BARRA_BOLETO) não preenchido!"));
        else if (codigo.size() > 44)
            ;  // wider than its field, which the check below names
        else if (const auto p = codbar_item::ProblemaBoleto(item, nullptr))
            Registra(*p);
    }
    const QString naoCabe = QStringLiteral("O conteúdo de %1 não cabe nas posições %2 a %3 do arquivo do Safra!");
    // Uses the table Escreve will choose for this family, so a field added to a detail is checked
    // here with no further change.
    for (const QString& m : fontes::ValoresQueNaoCabem(safra::Detalhe(c.FamiliaDoItem), c, naoCabe))
        Registra(m);
    // The header's own numbers (the batch's, the account's) and the trailer's
    // total are the batch's: said once, with the first item, the total named
    // once for both its places.
    if (std::exchange(loteConferido_, true))
        return;
    // Reached by the first item that passes the early returns above; an item turned away there
    // leaves this check to the next one. The context still carries the batch total copied from
    // Base.
    QStringList doLote;
    for (const RegistroSafra* r : {&safra::Header(), &safra::Trailer()})
        doLote << fontes::ValoresQueNaoCabem(*r, c, [&](const layout::Campo<ContextoSafra>& campo, qsizetype) {
            if (campo.Descricao == u"ValorGeradoRemessa")
                return fontes::TotalDoLoteQueNaoCabe(c.ValorGerado, QStringLiteral("125 a 139 e 365 a 379"),
                                                     QStringLiteral("Safra"));
            return naoCabe.arg(campo.Descricao).arg(campo.Inicio).arg(campo.Fim);
        });
    // Both places of the gross total produce the same text, and only one copy of it is kept.
    doLote.removeDuplicates();
    for (const QString& m : doLote)
        Registra(m);
}

QString TEscritorSafra::DocumentoDoFavorecido(const TDataSet& item)
{
    // The result is the name of a column, not the document itself. It matches the choice made for
    // positions 63-76, so the document examined is the one written.
    return fontes::texto(&item, "RAZAO_SOCIAL_FAVORECIDO").isEmpty() ? QStringLiteral("CGC_FORNECEDOR")
                                                                     : QStringLiteral("CNPJ_FAVORECIDO");
}

void TEscritorSafra::Escreve(TExecucaoRemessa& execucao)
{
    TF_Enviar_Pagamento_Banco& envio = execucao.Envio();
    TQuery& itens = *envio.Q_Arquivo;
    TRemessaEstado& estado = execucao.Estado();
    itens.First();
    // The batch total is read from the first row, hence the First() before it.
    // TArquivoSafra::Escreve goes back to the first row itself, so the reading does not affect
    // what is written.
    estado.ValorTotalRemessa = itens.FieldByStaticName("VALOR_TOTAL")->AsCurrency();
    TArquivoSafra(execucao.Saida(), estado, *envio.Q_Parametro, *envio.Q_Pagamento, execucao.Agora()).Escreve(itens);
}

QStringList TEscritorSafra::VerificaArquivo(const QString& caminho)
{
    // At most one message comes back; an empty list means the trailer agrees with the records.
    if (const auto m = safra::VerificaTrailerSafra(caminho))
        return {*m};
    return {};
}

void GeraPagamentoEletronicoSafra(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    // Declared as a local because the run is handed this object and uses it until Executa returns.
    TEscritorSafra escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}

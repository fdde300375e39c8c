/*
 * Defines the records of Santander's 240-position payment file, chooses them by the lote's method
 * and checks items against them before anything is written. Small helpers build fields of fixed
 * width from a starting position, the record functions join them, and Tabelas() builds the whole
 * set once. HeaderLote and RegistrosDoItem answer for the same set of methods, which must stay
 * equal. BancoSantander() passes them to the CNAB 240 frame, and ValidaItem tries an item on those
 * very records. An item's amounts must be put into the context by valoresDoItem before its records
 * are read.
 */
#include "remittance/cnab240/U_GeraPagamentoEletronicoSantander.h"

#include "framework/DigitosVerificadores.h"
#include "platform/app/Digitos.h"
#include "platform/db/Query.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoItau.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/FontesRegistro.h"
#include "remittance/layout/TributosRemessa.h"
#include "remittance/leiautes/DescritorLeiaute.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

namespace cnab240_santander {

namespace {

using namespace cnab240;

const layout::Campo<C> banco033 = F::Literal(1, 3, QStringLiteral("033"));

QString metodo(const C& c) { return texto(c.Lote, "MODALIDADE_PAGAMENTO"); }
// These predicates split the methods into groups that do not overlap, with "11" and "35" tested by
// hand where they are needed. Because of that, the order of the tests in HeaderLote and
// RegistrosDoItem does not change the result; a method added to two groups would make it matter.
bool credito(const QString& m) { return em(m, {u"01", u"03", u"05", u"10", u"20"}); }
bool boleto(const QString& m) { return m == u"30" || m == u"31"; }
bool gare(const QString& m) { return em(m, {u"22", u"23", u"24"}); }
bool veiculo(const QString& m) { return em(m, {u"25", u"26", u"27"}); }
bool tributo(const QString& m) { return em(m, {u"16", u"17", u"18"}) || gare(m) || veiculo(m); }

// A function rather than a lambda at the place of use, so that it can be passed to centavos in the
// same way as the other amounts.
Currency totalLote(const C& c) { return c.TotalLote; }

layout::Campo<C> valor15(int inicio, const char* descricao, Currency (*v)(const C&))
{
    // The end is derived from the start: valor15(120, ...) fills 120-134. The neighbouring fields
    // of a record have to be laid out with these 15 positions in mind.
    return F::N(inicio, inicio + 14, QString::fromUtf8(descricao), centavos(15, v));
}
// Cents, pattern of 14, zero-filled to 15.
layout::Campo<C> valor14Em15(int inicio, const char* descricao, Currency (*v)(const C&))
{
    return F::N(inicio, inicio + 14, QString::fromUtf8(descricao), centavos(14, v));
}
layout::Campo<C> coluna14Em15(int inicio, const char* coluna)
{
    // Reads a money column of the item directly, where valor14Em15 takes an amount computed from
    // the context; the column's name also serves as the field's description.
    return F::N(inicio, inicio + 14, QLatin1String(coluna), centavosItem(14, coluna));
}
layout::Campo<C> coluna15(int inicio, const char* coluna)
{
    return F::N(inicio, inicio + 14, QLatin1String(coluna), centavosItem(15, coluna));
}
layout::Campo<C> vencimento(int inicio)
{
    // Eight positions, so vencimento(92) ends at 99 and the next field of segments J and O starts
    // at 100.
    return F::N(inicio, inicio + 7, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO"));
}
layout::Campo<C> dataDoPagamento(int inicio) { return F::N(inicio, inicio + 7, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()); }
layout::Campo<C> seuNumero(int inicio)
{
    // Twenty positions: the item's own sequence number, carried as text in segments I, J, O and N.
    return F::A(inicio, inicio + 19, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), item("SEQUENCIAL_ITEM_PAGAMENTO"), Nome);
}
layout::Campo<C> identificacaoEmpresa(int inicio)
{
    return F::N(inicio, inicio + 19, QStringLiteral("IDENTIFICACAO_EMPRESA"), param("IDENTIFICACAO_EMPRESA"));
}

// Positions 18-102 of the file and lote headers: the company, its agreement
// and its account.
Campos empresaEConta()
{
    // Both headers share this block, so a change here moves the file header and the three lote
    // headers together. It has to cover 18-102 without a gap, because the fields around it are
    // written for 17 and 103.
    return {
        F::N(18, 18, QStringLiteral("TIPO_INSCRICAO_EMPRESA"),
             [](const C& c) { return numero(texto(c.Parametro, "TIPO_INSCRICAO_EMPRESA")); }),
        F::N(19, 32, QStringLiteral("CNPJ_EMPRESA"), param("CNPJ_EMPRESA"), DigitosInteiros),
        F::N(33, 52, QStringLiteral("CODIGO_CONVENIO_SANTANDER"), param("CODIGO_CONVENIO_SANTANDER")),
        F::N(53, 57, QStringLiteral("CODIGO_AGENCIA"), param("CODIGO_AGENCIA"), Inteiro),
        F::N(58, 58, QStringLiteral("DIGITO_AGENCIA"), casaDoDigitoDaConta("DIGITO_AGENCIA", 0, 1), InteiroU),
        F::N(59, 70, QStringLiteral("NUMERO_CONTA"), param("NUMERO_CONTA"), Inteiro),
        F::N(71, 71, QStringLiteral("DIGITO_CONTA"), casaDoDigitoDaConta("DIGITO_CONTA", 0, 1), InteiroU),
        F::Brancos(72, 72),
        F::A(73, 102, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), param("RAZAO_SOCIAL_EMPRESA"), Nome),
    };
}

RegistroCnab240 headerArquivo()
{
    // The control block comes first and the fields listed here pick up at position 9. Date and
    // time both come from c.Agora, so they describe the same instant.
    return ComInicio("header de arquivo", InicioControle(banco033, "0"), Junta(Junta({
        F::Brancos(9, 17),
    }, empresaEConta()), {
        F::A(103, 132, QStringLiteral("nome do banco"), constante(QStringLiteral("Banco Santander"))),
        F::Brancos(133, 142),
        F::Literal(143, 143, QStringLiteral("1")),
        F::N(144, 151, QStringLiteral("data de geração"), [](const C& c) { return data(c.Agora); }),
        F::N(152, 157, QStringLiteral("hora de geração"),
             [](const C& c) { return c.Agora.time().toString(QStringLiteral("HHmmss")); }),
        F::N(158, 163, QStringLiteral("NUMERO_PAGAMENTO"), [](const C& c) { return texto(c.Pagamento, "NUMERO_PAGAMENTO"); }),
        F::Literal(164, 166, QStringLiteral("060")),
        Zeros(167, 171),
        F::Brancos(172, 191),
        F::Brancos(192, 211),
        F::Brancos(212, 230),
        F::Brancos(231, 240),
    }));
}

// The lote header of a version; the entry form is the lote's method.
RegistroCnab240 headerLote(const char* nome, const char* versao)
{
    // The three lote headers differ in name and version alone. The fields listed here read the
    // lote and the company's parameters, not the item; BancoSantander() sets HeaderLoteLeSoOLote,
    // so a field taken from c.Item would contradict the table.
    return ComInicio(nome, InicioControle(banco033, "1"), Junta(Junta({
        F::Literal(9, 9, QStringLiteral("C")),
        F::N(10, 11, QStringLiteral("FINALIDADE_DOC"), lote("FINALIDADE_DOC")),
        F::N(12, 13, QStringLiteral("MODALIDADE_PAGAMENTO"), lote("MODALIDADE_PAGAMENTO")),
        F::Literal(14, 16, QLatin1String(versao)),
        F::Brancos(17, 17),
    }, empresaEConta()), Junta(Junta({
        F::Brancos(103, 142),
    }, EnderecoDaEmpresa(Zeros(173, 177))), {
        F::Brancos(223, 230),
        F::Brancos(231, 240),
    })));
}

RegistroCnab240 trailerLote()
{
    // The total goes out in cents over 18 positions: 1234.56 becomes 000000000000123456.
    return ComInicio("trailer de lote", InicioControle(banco033, "5"), {
        F::Brancos(9, 17),
        F::N(18, 23, QStringLiteral("quantidade de registros do lote"),
             [](const C& c) { return QString::number(c.QtdeRegistrosLote); }),
        F::N(24, 41, QStringLiteral("total do lote"), centavos(18, totalLote)),
        Zeros(42, 59),
        Zeros(60, 65),
        F::Brancos(66, 230),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 trailerArquivo() { return ComInicio("trailer de arquivo", InicioTrailerArquivo(banco033), {F::Brancos(30, 240)}); }

Campos inicioDetalhe(const char* segmento)
{
    // Adds "000" at 15-17 for the segments that carry it. Segments B and J-52 do not use this
    // helper, because their positions 15-17 are different.
    return Junta(InicioDetalhe(banco033, segmento), {F::Literal(15, 15, QStringLiteral("0")), F::Literal(16, 17, QStringLiteral("00"))});
}

RegistroCnab240 segmentoA()
{
    // The paid amount is written twice, at 120-134 and at 163-177, from the same source, so the
    // two cannot differ. The clearing house is worked out by CamaraDoItem from the item and this
    // bank's number.
    return ComInicio("segmento A", inicioDetalhe("A"), {
        F::N(18, 20, QStringLiteral("CODIGO_COMPENSACAO"), [](const C& c) { return CamaraDoItem(c, u"33"); }),
        F::N(21, 23, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), item("CODIGO_BANCO_FORNECEDOR")),
        F::N(24, 28, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), item("CODIGO_AGENCIA_FORNECEDOR")),
        F::Brancos(29, 29),
        F::N(30, 41, QStringLiteral("CONTA_CORRENTE"), item("CONTA_CORRENTE")),
        // The digit and then its second character: a one-character digit is
        // followed by a blank.
        F::A(42, 42, QStringLiteral("DIGITO_CONTA_CORRENTE"), casaDoDigito("DIGITO_CONTA_CORRENTE", 0, 2)),
        F::A(43, 43, QStringLiteral("DIGITO_CONTA_CORRENTE"), casaDoDigito("DIGITO_CONTA_CORRENTE", 1, 2)),
        F::A(44, 73, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::A(74, 93, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), numeroDaEmpresa()),
        F::N(94, 101, QStringLiteral("DATA_PAGAMENTO_SEM_FORMATO"), dataItem("DATA_PAGAMENTO_SEM_FORMATO")),
        F::Literal(102, 104, QStringLiteral("BRL")),
        Zeros(105, 119),
        valor15(120, "valor do pagamento", pagamento),
        F::N(135, 154, QStringLiteral("NOSSO_NUMERO"), item("NOSSO_NUMERO")),
        Zeros(155, 162),
        valor15(163, "valor do pagamento", pagamento),
        F::A(178, 217, QStringLiteral("OBSERVACAO_PAGFOR"), item("OBSERVACAO_PAGFOR"), RCortaU),
        F::Brancos(218, 229),
        F::Literal(230, 230, QStringLiteral("0")),
        F::Brancos(231, 240),
    });
}

// Segment B after A and after N: the payee's document and address, the due
// date, the document value and the title's own amounts as read.
RegistroCnab240 segmentoB()
{
    // Unlike segment J, which carries the computed deductions and additions, the four amounts from
    // 151 to 210 are the item's columns. The time has four positions here against six in the file
    // header.
    return ComInicio("segmento B", Junta(InicioDetalhe(banco033, "B"), {F::Brancos(15, 17)}),
                     Junta(cnab240_itau::DocumentoEEndereco(true), {
        vencimento(128),
        valor15(136, "valor do documento", valorDocumento),
        coluna15(151, "ABATIMENTO"),
        coluna15(166, "DESCONTO"),
        coluna15(181, "VALOR_MORA"),
        coluna15(196, "MULTA"),
        F::N(211, 214, QStringLiteral("hora de geração"),
             fontes::naLinha<C>([](const C& c, QString& l) { fontes::AnexaHora(l, c.Agora.time(), false); })),
        F::Brancos(215, 225),
        F::Literal(226, 229, QStringLiteral("0183")),
        F::Literal(230, 230, QStringLiteral("0")),
        F::Brancos(231, 240),
    }));
}

RegistroCnab240 segmentoI()
{
    // The amount at 113-127 is also named in valorDoDetalhe further down; moving it here means
    // changing it there too.
    return ComInicio("segmento I", inicioDetalhe("I"), {
        F::Brancos(18, 32),
        F::A(33, 72, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), param("RAZAO_SOCIAL_EMPRESA"), Nome),
        F::A(73, 112, QStringLiteral("tipo de OCT"), constante(QStringLiteral("OCT identificada"))),
        // What is paid: the amount of the batch.
        valor15(113, "valor do pagamento", pagamento),
        dataDoPagamento(128),
        seuNumero(136),
        identificacaoEmpresa(156),
        F::N(176, 184, QStringLiteral("CODIGO_CONVENIO_SANTANDER"), [](const C& c) {
            const QString codigo = texto(c.Parametro, "CODIGO_CONVENIO_SANTANDER");
            // When the agreement cannot be cut down to nine digits, the code goes on as stored.
            // ValidaItem reports such an agreement for method "35" before the item's fields are
            // tried.
            return ConvenioSegmentoI(codigo).value_or(codigo);
        }),
        F::Brancos(185, 230),
        F::Brancos(231, 240),
    });
}

// Shared by segments J and O: 18-61 is exactly the 44 digits that problemaCodigoBarras demands, so
// the code is neither padded nor cut.
layout::Campo<C> codigoBarras() { return F::N(18, 61, QStringLiteral("CODIGO_BARRA_BOLETO"), item("CODIGO_BARRA_BOLETO")); }

RegistroCnab240 segmentoJ()
{
    // The document value appears at 100-114 and again at 168-182, and what is paid stands between
    // them at 153-167.
    return ComInicio("segmento J", inicioDetalhe("J"), {
        codigoBarras(),
        F::A(62, 91, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        vencimento(92),
        valor15(100, "valor do documento", valorDocumento),
        // The face value less the deductions plus the additions is what is paid.
        valor15(115, "deduções", deducoes),
        valor15(130, "acréscimos", acrescimos),
        F::N(145, 152, QStringLiteral("DATA_PAGAMENTO_SEM_FORMATO"), dataItem("DATA_PAGAMENTO_SEM_FORMATO")),
        valor15(153, "valor do pagamento", pagamento),
        valor15(168, "valor do documento", valorDocumento),
        seuNumero(183),
        identificacaoEmpresa(203),
        F::Brancos(223, 224),
        F::Brancos(225, 230),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 segmentoJ52()
{
    // Built with Registro because InicioSegmentoJ52 already supplies the record from position 1.
    // The bank comes from the company's parameters here, not from the constant, and 15-17 is " 00"
    // instead of the default "000".
    return Registro("segmento J-52",
                    Junta(cnab240_itau::InicioSegmentoJ52(F::N(1, 3, QStringLiteral("CODIGO_BANCO"), param("CODIGO_BANCO")), " 00"),
                          cnab240_itau::ParteSacadorJ52()));
}

RegistroCnab240 segmentoO()
{
    // A bill has a single amount field, 108-122, filled with what is paid; no additions or
    // deductions are shown beside it.
    return ComInicio("segmento O", inicioDetalhe("O"), {
        codigoBarras(),
        F::A(62, 91, QStringLiteral("NOME_CONTRIBUINTE"), item("NOME_CONTRIBUINTE"), Nome),
        vencimento(92),
        dataDoPagamento(100),
        valor15(108, "valor do pagamento", pagamento),
        seuNumero(123),
        identificacaoEmpresa(143),
        F::Brancos(163, 230),
        F::Brancos(231, 240),
    });
}

// Segment N: the common part (1-110) and the tax part of the lote's method
// from 111, which opens with the revenue code, the taxpayer's kind and
// document. A tax part's principal is the document value, beside its
// additions, so that they add up to what the batch pays.
RegistroCnab240 segmentoN(const char* nome, layout::Tratamentos tipoContribuinte, const char* codigo, Campos parte)
{
    // The part passed in has to fill 135-230 exactly, as the five callers do. A null code means
    // that the record serves several methods or takes its code from the lote, so 133-134 is then
    // read from the lote's method.
    return ComInicio(nome, inicioDetalhe("N"), Junta(Junta({
        seuNumero(18),
        identificacaoEmpresa(38),
        F::A(58, 87, QStringLiteral("NOME_CONTRIBUINTE"), item("NOME_CONTRIBUINTE"), Nome),
        dataDoPagamento(88),
        valor15(96, "valor do pagamento", pagamento),
        F::A(111, 116, QStringLiteral("CODIGO_RECEITA_TRIBUTO"), item("CODIGO_RECEITA_TRIBUTO")),
        F::N(117, 118, QStringLiteral("TIPO_CONTRIBUINTE"), item("TIPO_CONTRIBUINTE"), tipoContribuinte),
        F::N(119, 132, QStringLiteral("ID_CONTRIBUINTE"), item("ID_CONTRIBUINTE"), Digitos),
        codigo ? F::Literal(133, 134, QLatin1String(codigo))
               : F::N(133, 134, QStringLiteral("MODALIDADE_PAGAMENTO"), [](const C& c) { return metodo(c); }, {layout::Tratamento::Digitos}),
    }, std::move(parte)), {
        F::Brancos(231, 240),
    }));
}

// The additions as one total, for the forms that have a single field for them; DARF Simples and
// GARE write fine and interest separately.
Currency acrescimosDoItem(const C& c) { return c.Valores.Acrescimos; }

RegistroCnab240 gps()
{
    // Principal at 141-155 and additions at 156-170 add up to the tax, and the amount field that
    // follows is left at zero.
    return segmentoN("segmento N (GPS)", DigitosInteiros, "17", {
        F::N(135, 140, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        valor14Em15(141, "valor do documento", valorDocumento),
        valor14Em15(156, "acréscimos", acrescimosDoItem),
        Zeros(171, 185),
        F::Brancos(186, 230),
    });
}

RegistroCnab240 darf()
{
    // Fine and interest go together into 190-204, so the amount field before it, 175-189, is
    // zeros; filling both would count part of the additions twice.
    return segmentoN("segmento N (DARF)", Inteiro, "16", {
        // The period of assessment is the item's, not the day it is paid.
        F::N(135, 142, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(143, 159, QStringLiteral("NUMERO_REFERENCIA_TRIBUTO"), item("NUMERO_REFERENCIA_TRIBUTO")),
        valor14Em15(160, "valor do documento", valorDocumento),
        Zeros(175, 189),
        valor14Em15(190, "acréscimos", acrescimosDoItem),
        vencimento(205),
        F::Brancos(213, 230),
    });
}

RegistroCnab240 darfSimples()
{
    return segmentoN("segmento N (DARF Simples)", Inteiro, "18", {
        F::N(135, 142, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(143, 157, QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"), centavosItem(9, "VALOR_RECEITA_BRUTA_ACUMULADA")),
        F::N(158, 164, QStringLiteral("percentual da receita bruta"), [](const C& c) {
            // The share is in hundredths of a per cent: a document of 600.00 on a gross revenue of
            // 10000.00 is 6%, written as 600. ValidaItem demands a revenue above zero before it
            // tries this field, because the share is a division by it.
            return QString::number(cnab240_itau::PercentualDarfSimples(
                valorDocumento(c), dinheiro(c.Item, "VALOR_RECEITA_BRUTA_ACUMULADA")));
        }),
        valor14Em15(165, "valor do documento", valorDocumento),
        coluna14Em15(180, "MULTA"),
        coluna14Em15(195, "VALOR_MORA"),
        F::Brancos(210, 230),
    });
}

RegistroCnab240 gareSp()
{
    // The null code lets one record serve "22", "23" and "24". Interest and fine have 14 positions
    // here, not 15, so the helpers for 15 positions cannot be used for them.
    return segmentoN("segmento N (GARE)", Inteiro, nullptr, {
        vencimento(135),
        F::N(143, 154, QStringLiteral("INSCRICAO_ESTADUAL_TRIBUTO"), item("INSCRICAO_ESTADUAL_TRIBUTO"), Digitos),
        F::N(155, 167, QStringLiteral("CODIGO_DIVIDA_ATIVA"), item("CODIGO_DIVIDA_ATIVA"), Digitos),
        F::N(168, 173, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(174, 186, QStringLiteral("NUMERO_PARCELA_NOTIFICACAO"), item("NUMERO_PARCELA_NOTIFICACAO"), Digitos),
        valor14Em15(187, "valor do documento", valorDocumento),
        F::N(202, 215, QStringLiteral("VALOR_MORA"), centavosItem(14, "VALOR_MORA")),
        F::N(216, 229, QStringLiteral("MULTA"), centavosItem(14, "MULTA")),
        F::Brancos(230, 230),
    });
}

// The RENAVAM of nine digits in its old field; one of today's eleven has no
// room there and goes whole into NOVO_RENAVAM's field, the old one left
// zeros, when the item has no new number of its own.
QString renavamAntigo(const C& c)
{
    // An empty result is what leaves the old field at zeros; renavamNovo tests the same
    // RenavamCabe, so a number that does not fit here is picked up there.
    return RenavamCabe(*c.Item) ? digitosSignificativos("RENAVAM")(c) : QString();
}
QString renavamNovo(const C& c)
{
    // Three cases: the item's own new number wins; failing that, an old number that fits its field
    // stays there and nothing is moved; otherwise the old number is returned for 164-175. With
    // RENAVAM 12345678901 and no new number, the old field is empty and the new one gets all
    // eleven digits.
    const QString novo = texto(c.Item, "NOVO_RENAVAM");
    if (TemNumero(novo) || RenavamCabe(*c.Item))
        return novo;
    return digitosSignificativos("RENAVAM")(c);
}

// IPVA ("25"), licensing ("26") and DPVAT ("27"): the payment option of an
// IPVA, "5" (single payment) for the others; "1" marks the licensing.
RegistroCnab240 veiculo(const char* nome, const char* modalidade)
{
    // The method is compared while the record is being built, not for each item, so the three
    // taxes need three records. Positions 133-134 still come from the lote.
    const QLatin1String m(modalidade);
    return segmentoN(nome, Inteiro, nullptr, {
        F::N(135, 138, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(139, 147, QStringLiteral("RENAVAM"), renavamAntigo),
        F::A(148, 149, QStringLiteral("UNIDADE_FEDERATIVA"), item("UNIDADE_FEDERATIVA"), Codigo),
        F::N(150, 154, QStringLiteral("CODIGO_MUNICIPIO"), item("CODIGO_MUNICIPIO"), DigitosInteiros),
        F::N(155, 161, QStringLiteral("PLACA"), item("PLACA"), DigitosInteiros),
        m == QLatin1String("25")
            ? F::A(162, 162, QStringLiteral("NUMERO_PARCELA_NOTIFICACAO"), item("NUMERO_PARCELA_NOTIFICACAO"), Codigo)
            : F::Literal(162, 162, QStringLiteral("5")),
        m == QLatin1String("26") ? F::Literal(163, 163, QStringLiteral("1")) : F::Brancos(163, 163),
        F::N(164, 175, QStringLiteral("NOVO_RENAVAM"), renavamNovo, Digitos),
        F::Brancos(176, 230),
    });
}

}  // namespace

const TabelasCnab240& Tabelas()
{
    // The three lote headers are one layout under three versions. The second list sends each tax
    // method to its record: the GARE methods share one, while each vehicle tax has its own. The
    // methods listed there must match those of tributo().
    static const TabelasCnab240 t{{
        {T::HeaderArquivo, cnab240_santander::headerArquivo()},
        {T::HeaderLoteCredito, headerLote("header de lote (créditos)", "031")},
        {T::HeaderLotePagamento, headerLote("header de lote (OCT e boletos)", "030")},
        {T::HeaderLoteTributo, headerLote("header de lote (tributos e contas)", "010")},
        {T::TrailerLote, cnab240_santander::trailerLote()},
        {T::TrailerArquivo, cnab240_santander::trailerArquivo()},
        {T::SegmentoA, segmentoA()},
        {T::SegmentoB, segmentoB()},
        {T::SegmentoI, segmentoI()},
        {T::SegmentoJ, segmentoJ()},
        {T::SegmentoJ52, segmentoJ52()},
        {T::SegmentoO, segmentoO()},
        {T::Gps, cnab240_santander::gps()},
        {T::Darf, cnab240_santander::darf()},
        {T::DarfSimples, cnab240_santander::darfSimples()},
        {T::Gare, gareSp()},
        {T::Ipva, veiculo("segmento N (IPVA)", "25")},
        {T::Licenciamento, veiculo("segmento N (licenciamento)", "26")},
        {T::Dpvat, veiculo("segmento N (DPVAT)", "27")},
    }, {
        {u"16", T::Darf},
        {u"17", T::Gps},
        {u"18", T::DarfSimples},
        {u"22", T::Gare},
        {u"23", T::Gare},
        {u"24", T::Gare},
        {u"25", T::Ipva},
        {u"26", T::Licenciamento},
        {u"27", T::Dpvat},
    }};
    return t;
}

// A null result means that the file cannot carry the method. ValidaItem relies on it to refuse the
// item, and BancoSantander() treats it as an error while writing.
const RegistroCnab240* HeaderLote(const QString& m)
{
    const TabelasCnab240& t = Tabelas();
    if (credito(m))
        return &t[T::HeaderLoteCredito];
    if (m == u"35" || boleto(m))
        return &t[T::HeaderLotePagamento];
    if (tributo(m) || m == u"11")
        return &t[T::HeaderLoteTributo];
    return nullptr;
}

// The first record of each list is the one that carries the amount paid, which is where
// valorDoDetalhe looks. A tax is followed by segment B, like a credit, while a bill and an OCT
// have one record.
TRegistrosDoItem RegistrosDoItem(const ContextoCnab240& c)
{
    const TabelasCnab240& t = Tabelas();
    const QString m = metodo(c);
    if (credito(m))
        return {&t[T::SegmentoA], &t[T::SegmentoB]};
    if (m == u"35")
        return {&t[T::SegmentoI]};
    if (boleto(m))
        return {&t[T::SegmentoJ], &t[T::SegmentoJ52]};
    if (m == u"11")
        return {&t[T::SegmentoO]};
    if (const RegistroCnab240* n = Tabelas().SegmentoN(m))
        return {n, &t[T::SegmentoB]};
    return {};
}

std::optional<QString> ConvenioSegmentoI(const QString& codigoConvenio)
{
    // Takes the last twelve characters, drops the leading zeros and accepts up to nine digits.
    // "00331234000123456789" gives "000123456789" and then "123456789"; an ending of
    // "001234567890" leaves ten digits and gives nothing. Characters before the last twelve are
    // not looked at.
    QString numero = codigoConvenio.trimmed().right(12);
    for (QChar ch : numero)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    while (numero.startsWith(u'0'))
        numero.remove(0, 1);
    if (numero.size() > 9)
        return std::nullopt;
    return numero;
}

}  // namespace cnab240_santander

namespace {

// Where each first record of an item carries what it pays: the FEBRABAN
// segments, and segment I in 113-127.
std::optional<TPosicoes> valorDoDetalhe(QStringView r)
{
    // Position 14, index 13 from zero, holds the segment's letter. The length is tested first so
    // that a short line is not read past its end.
    if (r.size() >= 14 && r[13] == u'I')
        return TPosicoes{113, 127};
    return cnab240::ValorDoDetalhe(r);
}

void valoresDoItem(ContextoCnab240& c)
{
    // Used both by the bank's table and by ValidaItem, so the check sees the same amounts that
    // will be written. VALOR_BRUTO is what is paid; additions and deductions follow the Itaú rules
    // for the batch's payment date. ValidaItem expects that a conversion may fail here.
    c.ValorPagamento = cnab240::dinheiro(c.Item, "VALOR_BRUTO");
    c.Valores = ValoresItemItau(*c.Item, cnab240::momento(c.Pagamento, "DATA_PAGAMENTO"), c.Agora.date());
}

// The stored bar code of a boleto (J) or of a bill (O), which the file
// carries as it stands: one of any other length or kind, or whose general
// check digit fails, would pay something else or be refused by the bank.
std::optional<QString> problemaCodigoBarras(const TDataSet& item, const QString& metodo)
{
    // The order matters: the code is present, then has 44 digits, then passes its check digit, and
    // at last agrees with the other columns. Each step can count on the ones before it, and just
    // the first problem is returned. Methods other than "30", "31" and "11" have no bar code here
    // and return nothing.
    const QString codigo = cnab240::texto(&item, "CODIGO_BARRA_BOLETO").trimmed();
    const bool boleto = metodo == u"30" || metodo == u"31";
    if (!boleto && metodo != u"11")
        return std::nullopt;
    if (codigo.isEmpty())
        return QStringLiteral("Código de barras do pagamento não preenchido!");
    if (codigo.size() != 44 || !SoDigitos(codigo))
        return QStringLiteral("Código de barras %1 deve conter 44 dígitos!").arg(codigo);
    if (boleto) {
        if (!ValidaCodigoBarras(codigo))
            return QStringLiteral("Código de barras %1 com dígito verificador incorreto!").arg(codigo);
        // The parts stored beside it say the same, or one was corrected.
        return codbar_item::ProblemaBoleto(item, nullptr);
    }
    // Bills and boletos have different check digit rules, so the leading 8 is tested before the
    // bill's rule is applied.
    if (!codigo.startsWith(u'8'))
        return QStringLiteral("Código de barras %1 não é de conta ou tributo (deve começar com 8)!").arg(codigo);
    if (!ValidaCodigoBarrasArrecadacao(codigo))
        return QStringLiteral("Código de barras %1 com dígito verificador incorreto!").arg(codigo);
    // Its typed line, where one is stored.
    return codbar_item::ProblemaConta(item);
}

}  // namespace

const TBancoCnab240& BancoSantander()
{
    // Filled once; the frame calls back through these functions, and the records they return live
    // in the static table, so the references remain valid.
    static const TBancoCnab240 banco{
        .Tabelas = cnab240_santander::Tabelas,
        .HeaderLote = [](const ContextoCnab240& c) -> const RegistroCnab240& {
            const RegistroCnab240* r = cnab240_santander::HeaderLote(cnab240::texto(c.Lote, "MODALIDADE_PAGAMENTO"));
            // ValidaItem refuses such a method, so getting here is an error of the program rather
            // than of the data, hence logic_error instead of a message for the user.
            if (!r)
                throw std::logic_error("a Santander lote header for a method without records");
            return *r;
        },
        .TrailerLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_santander::Tabelas()[TabelaCnab240::TrailerLote]; },
        .ValoresDoItem = valoresDoItem,
        .RegistrosDoItem = cnab240_santander::RegistrosDoItem,
        .ValorDoDetalhe = valorDoDetalhe,
        .HeaderLoteNoPrimeiroDetalhe = true,
        .HeaderLoteLeSoOLote = true,
    };
    return banco;
}

// The checker knows Santander's files by their widths, codes and total only;
// the writer checks the rest of its layout itself (VerificaArquivo).
const TDescritorLeiaute& DescritorSantander()
{
    // Kept static because Politica() returns a reference to a part of it. The bank's code is the
    // number 33 here, while the records carry the text "033".
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::Santander,
        .Nome = "Santander",
        .Rotina = "santander",
        .Politica = {.Nome = QStringLiteral("Santander"), .Tag = QStringLiteral("7990"),
                     .CpfCnpj = TRegraCpfCnpj::Configuracao, .Modalidade = TRegraModalidade::DepoisDasProprias,
                     .Diretorio = TTesteDiretorio::AntesDoNome, .Extensao = QStringLiteral(".TXT"),
                     .SufixoGerado = QStringLiteral(" gerado!"), .SemItens = TLoteSemItens::AvisoAntesDoNome},
        .Tabelas = [] { return TabelasDoLeiaute(cnab240_santander::Tabelas().Registros(), 240); },
        .Verificacao = {.CodigoBanco = 33, .Familia = TFamiliaVerificacao::Outra, .Largura = 240},
        .Retorno = "santander",
    };
    return d;
}

const TPoliticaRemessa& TEscritorSantander::Politica() const { return DescritorSantander().Politica; }

void TEscritorSantander::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    using cnab240::texto;
    // The Itaú rules come first and register their own messages. What follows narrows down: a
    // blank or unknown method ends the checks, then come the headers, the contents, and finally
    // the width of the fields.
    RegrasItau(item, Registra);
    const QString metodo = texto(&item, "MODALIDADE_PAGAMENTO");
    // A transfer without a service type belongs to no lote either (the rule
    // above names title items only).
    if (texto(&item, "TIPO") != u"D" && texto(&item, "FINALIDADE_DOC").trimmed().isEmpty())
        Registra(QStringLiteral("\"Tipo de Serviço\" inválido ou não preenchido!"));
    if (metodo.trimmed().isEmpty())
        return;  // the rules say so
    // Returns at once, because without a lote header there are no records against which the
    // remaining checks could be made.
    if (!cnab240_santander::HeaderLote(metodo)) {
        Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo do Santander!").arg(metodo));
        return;
    }
    // Header problems are registered directly and not added to problemas, so they do not stop the
    // item's own fields from being checked further down.
    for (const QString& p : CabecalhosQueNaoCabem(item, metodo))
        Registra(p);
    QStringList problemas;
    if (const auto p = problemaCodigoBarras(item, metodo))
        problemas << *p;
    // Method "01" is tested against bank 33; the text passed along names the method to use for a
    // payee at another bank.
    if (const auto p = codbar_item::ProblemaCreditoOutroBanco(item, u"01", 33, QStringLiteral("03 (TED, câmara 018)")))
        problemas << *p;
    if (const auto p = codbar_item::ProblemaCamaraDoc(
            item, u"03", u"700",
            QStringLiteral("escolha TED CIP (018), TED STR (810) ou TED CIP ou STR (888) na câmara de compensação")))
        problemas << *p;
    // May be null, so the checks that need the company's parameters are skipped without it.
    const TDataSet* parametro = validacao_.Base().Parametro;
    if (metodo == u"35" && parametro && !cnab240_santander::ConvenioSegmentoI(texto(parametro, "CODIGO_CONVENIO_SANTANDER")))
        problemas << QStringLiteral("Código de convênio Santander %1 da conta: o número do convênio não cabe nas 9 "
                                    "posições do segmento I (OCT)!")
                         .arg(texto(parametro, "CODIGO_CONVENIO_SANTANDER").trimmed());
    // The reference goes into a numeric field, 143-159 of the DARF; an empty one is accepted.
    if (metodo == u"16" && !SoDigitosOuVazio(texto(&item, "NUMERO_REFERENCIA_TRIBUTO").trimmed()))
        problemas << QStringLiteral("Número de referência do DARF deve conter somente dígitos!");
    // The period of assessment is the item's: without it the tax would be
    // booked to no period.
    if ((metodo == u"16" || metodo == u"18") && texto(&item, "EXERCICIO").trimmed().isEmpty())
        problemas << QStringLiteral("Período de apuração (exercício) do DARF não preenchido!");
    // Besides being required, a revenue above zero is what the percentage field of the DARF
    // Simples divides by. The message added here also keeps the trial of the fields below from
    // running.
    if (metodo == u"18" && cnab240::dinheiro(&item, "VALOR_RECEITA_BRUTA_ACUMULADA") <= Currency())
        problemas << QStringLiteral("Na Modalidade (DARF Simples) deve ser informada a receita bruta acumulada!");
    // The vehicle's number goes whole into the new number's field when the
    // old one has no room for it.
    problemas << TributoSemIdentificacao(FormaTributoCnab240(metodo), item, TCamposRenavam::ComNovoRenavam);
    // An amount of zero or less has its own message (the run's): its fields
    // are not checked again.
    if (problemas.isEmpty() && parametro && validacao_.Base().Pagamento &&
        cnab240::dinheiro(&item, "VALOR_BRUTO") > Currency()) {
        // Builds the context that the item would have in a lote of its method, so that the record
        // fields can be evaluated without writing a file.
        ContextoCnab240 c = validacao_.DoItem(item, metodo);
        try {
            valoresDoItem(c);
        } catch (const EConvertError& e) {
            // A failed conversion becomes a message about this item instead of ending the run. It
            // also makes problemas non-empty, so the loop below does not try fields on amounts
            // that were not set.
            problemas << e.Message();
        }
        const TRegistrosDoItem registros = cnab240_santander::RegistrosDoItem(c);
        // Stops after the first record that has problems: if segment J has a value that does not
        // fit, J-52 is not tried until J is corrected.
        for (int i = 0; problemas.isEmpty() && i < registros.Quantidade; ++i) {
            const RegistroCnab240& r = *registros.Registros[i];
            problemas << cnab240::ValoresQueNaoCabem(r, c, QStringLiteral("%1 não cabe nas posições %2 a %3 do ") + r.Nome +
                                                               QStringLiteral(" do arquivo do Santander!"));
        }
    }
    // Messages come out in the order in which the checks added them, after those already
    // registered directly above.
    for (const QString& p : problemas)
        Registra(p);
}

void GeraPagamentoEletronicoSantander(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    // Declared before the run so that it is still alive while the run, a temporary, uses it.
    TEscritorSantander escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}

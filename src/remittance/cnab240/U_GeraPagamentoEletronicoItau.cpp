/*
 * Lays out the bank's CNAB 240 payment file as tables of fields by position, picks the records
 * that pay each item by its payment method, and checks items before they are exported. The tables
 * are built once and shared; what varies travels in a ContextoCnab240, whose amounts valoresDoItem
 * must fill before a field reads them. BancoItau hands the choosing functions to the common frame,
 * and ValidaItem uses the same functions, so an item is checked against the records it would be
 * written with. Once the file exists, VerificaArquivo reads its totals back at fixed positions,
 * which therefore have to follow any field that moves.
 */
#include "remittance/cnab240/U_GeraPagamentoEletronicoItau.h"

#include "framework/ChavePix.h"
#include "framework/DigitosVerificadores.h"
#include "platform/app/Digitos.h"
#include "platform/db/Query.h"
#include "remittance/cnab240/Cnab240Brasil.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/TributosRemessa.h"
#include "remittance/leiautes/DescritorLeiaute.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

#include <cmath>

namespace cnab240_itau {

namespace {

using namespace cnab240;

// Shared start (positions 1-3) of the records built here. InicioSegmentoJ52 takes its bank as an
// argument instead.
const layout::Campo<C> banco341 = F::Literal(1, 3, QStringLiteral("341"));

// The method comes from the lote, not from the item, and is compared exactly as stored, with no
// trimming. A context without its lote's method would match no group below.
QString metodo(const C& c) { return texto(c.Lote, "MODALIDADE_PAGAMENTO"); }
// Paid by segment O alone, with a trailer of its own. The same three codes are spelled out again
// in RegrasItau and problemasDoItem, so a new one has to be added there too.
bool conta(const QString& m) { return em(m, {u"13", u"19", u"28"}); }
// These decide the tax trailer and, through totalDoTrailer, where its total is read. They are the
// same six codes as the method-to-form list in Tabelas(): a tax added to one alone would get its
// segment N with the wrong trailer, or the reverse.
bool tributo(const QString& m) { return em(m, {u"16", u"17", u"18", u"22", u"25", u"27"}); }
// Credits paid by segments A and B. The PIX methods "45" and "47" stay out of all three groups
// because RegistrosDoItem and the segment choosers treat them one by one.
bool credito(const QString& m) { return em(m, {u"01", u"02", u"03", u"05", u"06", u"07", u"10", u"41", u"43", u"60"}); }

// The document value of every CNAB 240 bank, but a PIX QR-code payment has
// none of its own: it settles what it pays.
Currency valorDocumento(const C& c)
{
    if (metodo(c) == u"47")
        return c.ValorPagamento;
    // The qualifier is needed: the bare name would find this same function and recurse without
    // end.
    return cnab240::valorDocumento(c);
}
Currency moraMaisMulta(const C& c) { return dinheiro(c.Item, "VALOR_MORA") + dinheiro(c.Item, "MULTA"); }
// Written as a function because centavos takes a reader of the context; the same goes for the next
// one.
Currency totalLote(const C& c) { return c.TotalLote; }
Currency acrescimosLote(const C& c) { return c.AcrescimosLote; }

// Positions 18-102 of the file and lote headers: the company and its account.
Campos empresaEConta()
{
    // Both headers append their own fields from position 103 on, so this list has to keep ending
    // at 102.
    return {
        F::N(18, 18, QStringLiteral("TIPO_INSCRICAO_EMPRESA"),
             [](const C& c) { return numero(texto(c.Parametro, "TIPO_INSCRICAO_EMPRESA")); }),
        F::N(19, 32, QStringLiteral("CNPJ_EMPRESA"), param("CNPJ_EMPRESA"), DigitosInteiros),
        F::Brancos(33, 52),
        F::N(53, 57, QStringLiteral("CODIGO_AGENCIA"), param("CODIGO_AGENCIA"), Inteiro),
        F::Brancos(58, 58),
        F::N(59, 70, QStringLiteral("NUMERO_CONTA"), param("NUMERO_CONTA"), Inteiro),
        F::Brancos(71, 71),
        F::N(72, 72, QStringLiteral("DIGITO_CONTA"), casaDoDigitoDaConta("DIGITO_CONTA", 0, 1), InteiroU),
        F::A(73, 102, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), param("RAZAO_SOCIAL_EMPRESA"), Nome),
    };
}

// The date and the time both come from the context's one instant, Agora, so they cannot fall on
// different sides of midnight.
RegistroCnab240 headerArquivo()
{
    return ComInicio("header de arquivo", InicioControle(banco341, "0"), Junta({
        F::Brancos(9, 14),
        F::Literal(15, 17, QStringLiteral("080")),
    }, Junta(empresaEConta(), {
        F::A(103, 132, QStringLiteral("nome do banco"), constante(QStringLiteral("BANCO ITAU SA"))),
        F::Brancos(133, 142),
        F::Literal(143, 143, QStringLiteral("1")),
        F::N(144, 151, QStringLiteral("data de geração"), [](const C& c) { return data(c.Agora); }),
        F::N(152, 157, QStringLiteral("hora de geração"),
             [](const C& c) { return c.Agora.time().toString(QStringLiteral("HHmmss")); }),
        Zeros(158, 166),
        Zeros(167, 171),
        F::Brancos(172, 240),
    })));
}

// One method holds for the whole lote, and its place here matters after the export too:
// totalDoTrailer reads positions 12-13 of this record back to learn which trailer form closes the
// lote. The company's address fills 143-222, between the two lists of blanks.
RegistroCnab240 headerLote()
{
    return ComInicio("header de lote", InicioControle(banco341, "1"), Junta({
        F::Literal(9, 9, QStringLiteral("C")),
        F::N(10, 11, QStringLiteral("FINALIDADE_DOC"), lote("FINALIDADE_DOC")),
        F::N(12, 13, QStringLiteral("MODALIDADE_PAGAMENTO"), lote("MODALIDADE_PAGAMENTO")),
        F::Literal(14, 16, QStringLiteral("040")),
        F::Brancos(17, 17),
    }, Junta(empresaEConta(), Junta(Junta({
        F::Brancos(103, 132),
        F::Brancos(133, 142),
    }, EnderecoDaEmpresa(Zeros(173, 177))), {
        F::Brancos(223, 230),
        F::Brancos(231, 240),
    }))));
}

// Positions 1-23, common to the three trailer forms. The record count is read from the context
// when the trailer is rendered, so it must already be final by then.
Campos inicioTrailerLote()
{
    return Junta(InicioControle(banco341, "5"), {
        F::Brancos(9, 17),
        F::N(18, 23, QStringLiteral("quantidade de registros do lote"),
             [](const C& c) { return QString::number(c.QtdeRegistrosLote); }),
    });
}

// The general form, for credits, PIX and boletos. Its total takes 18 digits, ending at 41, which
// is the range totalDoTrailer returns for a lote that is not of taxes.
RegistroCnab240 trailerLote()
{
    return ComInicio("trailer de lote", inicioTrailerLote(), {
        F::N(24, 41, QStringLiteral("total do lote"), centavos(18, totalLote)),
        Zeros(42, 59),
        F::Brancos(60, 230),
        F::Brancos(231, 240),
    });
}

// The lote's total goes in twice, in two widths: 1,234.56 is the number 123456 in the 18 digits of
// 24-41 and again in the 15 digits of 42-56. Only the first is read back by totalDoTrailer's
// range.
RegistroCnab240 trailerLoteContas()
{
    return ComInicio("trailer de lote (contas)", inicioTrailerLote(), {
        F::N(24, 41, QStringLiteral("total do lote"), centavos(18, totalLote)),
        F::N(42, 56, QStringLiteral("total do lote"), centavos(15, totalLote)),
        F::Brancos(57, 230),
        F::Brancos(231, 240),
    });
}

// Positions 38-51: the GPS lote's total, the IPVA lote's deductions (none in a
// DPVAT lote), zeros for the other taxes.
Currency segundoTotalTributos(const C& c)
{
    const QString m = metodo(c);
    if (m == u"17")
        return c.TotalLote;
    // A DPVAT lote ("27") falls through to zero even though its items, written with the same
    // vehicle form as IPVA, have a deductions field too.
    if (m == u"25")
        return c.DeducoesLote;
    return Currency();
}

// Amounts here have 14 digits instead of 18, so the first total ends at 37 and another amount
// starts right after it. That is why totalDoTrailer needs a separate range for taxes.
RegistroCnab240 trailerLoteTributos()
{
    return ComInicio("trailer de lote (tributos)", inicioTrailerLote(), {
        F::N(24, 37, QStringLiteral("total do lote"), centavos(14, totalLote)),
        F::N(38, 51, QStringLiteral("total GPS ou deduções IPVA"), centavos(14, segundoTotalTributos)),
        F::N(52, 65, QStringLiteral("acréscimos do lote"), centavos(14, acrescimosLote)),
        F::N(66, 79, QStringLiteral("total do lote"), centavos(14, totalLote)),
        F::Brancos(80, 230),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 trailerArquivo() { return ComInicio("trailer de arquivo", InicioTrailerArquivo(banco341), {F::Brancos(30, 240)}); }

// Positions 1-17 for segments A, J, O and N, with zeros in 15-17. Segments B and J-52 call
// InicioDetalhe directly, because they put something else in those three positions.
Campos inicioDetalhe(const char* segmento)
{
    return Junta(InicioDetalhe(banco341, segmento), {F::Literal(15, 17, QStringLiteral("000"))});
}

// The payee's bank, agency and account (positions 18-43 of A).
Campos blocoPix() { return {F::Literal(18, 20, QStringLiteral("009")), F::Brancos(21, 43)}; }

// Another bank's account digit: its two characters, or a blank and the one
// it has; one of more characters is refused, never cut.
QString digitoOutroBanco(const C& c)
{
    const QString d = texto(c.Item, "DIGITO_CONTA_CORRENTE").trimmed();
    // "7" becomes " 7", "12" stays as it is, and an empty digit becomes a single blank. A text of
    // three characters is passed on whole, so that the width check can see it.
    return d.size() >= 2 ? d : QLatin1Char(' ') + d;
}

// Covers 18-43 like the two other blocks, since segmentoA goes on at 44 whichever it is given. The
// agency has five digits and the account twelve.
Campos blocoOutroBanco()
{
    return {
        F::Literal(18, 20, QStringLiteral("000")),
        F::N(21, 23, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), item("CODIGO_BANCO_FORNECEDOR")),
        F::N(24, 28, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), item("CODIGO_AGENCIA_FORNECEDOR")),
        F::Brancos(29, 29),
        F::N(30, 41, QStringLiteral("CONTA_CORRENTE"), item("CONTA_CORRENTE")),
        F::A(42, 43, QStringLiteral("DIGITO_CONTA_CORRENTE"), digitoOutroBanco),
    };
}

// Itaú's own accounts; a payment order ("02", "10") names no account.
Campos blocoItau(bool semConta)
{
    // The agency gets four digits (25-28) and the account five (37-41), fewer than another bank's.
    // The literal zero, the blanks and the zeros around them keep the block at 18-43. With
    // semConta the account and its digit become zeros, so whatever the item has stored there is
    // not sent.
    return {
        F::Literal(18, 20, QStringLiteral("000")),
        F::N(21, 23, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), item("CODIGO_BANCO_FORNECEDOR")),
        F::Literal(24, 24, QStringLiteral("0")),
        F::N(25, 28, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), item("CODIGO_AGENCIA_FORNECEDOR")),
        F::Brancos(29, 29),
        Zeros(30, 36),
        semConta ? Zeros(37, 41) : F::N(37, 41, QStringLiteral("CONTA_CORRENTE"), item("CONTA_CORRENTE")),
        F::Brancos(42, 42),
        semConta ? F::Literal(43, 43, QStringLiteral("0"))
                 : F::A(43, 43, QStringLiteral("DIGITO_CONTA_CORRENTE"), casaDoDigito("DIGITO_CONTA_CORRENTE", 0, 1)),
    };
}

// The caller picks the account block and whether 105-119 carries the PIX routing (the ISPB code,
// "04" and zeros) or only zeros. The two choices are independent: a QR-code payment has both a
// full account block and the routing. In all variants the amount stays at 120-134, where
// valorDoDetalhe looks for it.
RegistroCnab240 segmentoA(const char* nome, Campos bloco, bool comPix)
{
    Campos rota = comPix ? Campos{F::N(105, 112, QStringLiteral("CODIGO_ISPB"), item("CODIGO_ISPB")),
                                  F::Literal(113, 114, QStringLiteral("04")), Zeros(115, 119)}
                         : Campos{Zeros(105, 119)};
    return ComInicio(nome, inicioDetalhe("A"), Junta(Junta(std::move(bloco), {
        F::A(44, 73, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::A(74, 93, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), numeroDaEmpresa()),
        F::N(94, 101, QStringLiteral("DATA_PAGAMENTO_SEM_FORMATO"), dataItem("DATA_PAGAMENTO_SEM_FORMATO")),
        F::Literal(102, 104, QStringLiteral("009")),
    }), Junta(std::move(rota), {
        F::N(120, 134, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::Brancos(135, 149),
        F::Brancos(150, 154),
        Zeros(155, 162),
        Zeros(163, 177),
        F::Brancos(178, 195),
        F::Brancos(196, 197),
        Zeros(198, 203),
        F::N(204, 217, QStringLiteral("CNPJ_FAVORECIDO"), item("CNPJ_FAVORECIDO"), Digitos),
        F::Brancos(218, 219),
        F::Brancos(220, 224),
        F::Brancos(225, 229),
        F::Literal(230, 230, QStringLiteral("0")),
        F::Brancos(231, 240),
    })));
}

}  // namespace

// Positions 18-127 of a segment B; callers continue at 128. Tax records pass false, which leaves
// the payee's kind and document (18-32) blank but still writes the supplier's address.
Campos DocumentoEEndereco(bool doFavorecido)
{
    Campos c;
    if (doFavorecido) {
        c.push_back(F::A(18, 18, QStringLiteral("TIPO_PESSOA_FAVORECIDO"), pessoa("TIPO_PESSOA_FAVORECIDO")));
        c.push_back(F::N(19, 32, QStringLiteral("CNPJ_FAVORECIDO"), item("CNPJ_FAVORECIDO"), Digitos));
    } else {
        c.push_back(F::Brancos(18, 32));
    }
    return Junta(std::move(c), {
        F::A(33, 62, QStringLiteral("ENDERECO_FORNECEDOR"), item("ENDERECO_FORNECEDOR"), RCortaU),
        F::Brancos(63, 67),
        F::Brancos(68, 82),
        F::A(83, 97, QStringLiteral("BAIRRO_FORNECEDOR"), item("BAIRRO_FORNECEDOR"), RCortaU),
        F::A(98, 117, QStringLiteral("CIDADE_FORNECEDOR"), item("CIDADE_FORNECEDOR"), RCortaU),
        F::N(118, 125, QStringLiteral("CEP_FORNECEDOR"), item("CEP_FORNECEDOR"), DigitosInteiros),
        F::A(126, 127, QStringLiteral("UF_FORNECEDOR"), item("UF_FORNECEDOR"), U),
    });
}

namespace {

RegistroCnab240 segmentoB(bool comChave)
{
    // The PIX key goes as stored: the bank matches it with the key registered
    // at the central bank, whose e-mail and random keys are lower case.
    Campos tipo = comChave ? Campos{F::A(15, 17, QStringLiteral("TIPO_CHAVE"),
                                         [](const C& c) { return texto(c.Item, "TIPO_CHAVE") + QLatin1Char(' '); })}
                           : Campos{F::Brancos(15, 17)};
    // The same hundred positions hold the key or the e-mail, never both. The key's type goes in
    // 15-17 with a blank added, so a two-character type such as "01" fills the three positions.
    layout::Campo<C> destino = comChave
        ? F::A(128, 227, QStringLiteral("CHAVE_PIX"), item("CHAVE_PIX"))
        : F::A(128, 227, QStringLiteral("EMAIL_FORNECEDOR"), item("EMAIL_FORNECEDOR"));
    return ComInicio(comChave ? "segmento B (PIX)" : "segmento B", Junta(InicioDetalhe(banco341, "B"), std::move(tipo)),
                     Junta(DocumentoEEndereco(true), {
        std::move(destino),
        F::Brancos(228, 230),
        F::Brancos(231, 240),
    }));
}

// A QR-code payment has no bar code, and the 44 zeros written in its place do a second job:
// valorDoDetalhe recognises them and leaves the record out of the sum. The document value is this
// namespace's valorDocumento, so for "47" positions 100-114 repeat the amount paid.
RegistroCnab240 segmentoJ(bool qrCode)
{
    // The boleto's own code, never one made with the supplier's bank.
    Campos barras = qrCode ? Campos{Zeros(18, 61)} : Campos{
        F::N(18, 61, QStringLiteral("código de barras"), [](const C& c) { return codbar_item::CodigoBarrasBoleto(*c.Item, nullptr); }, RU),
    };
    return ComInicio(qrCode ? "segmento J (PIX QR Code)" : "segmento J", inicioDetalhe("J"), Junta(std::move(barras), {
        F::A(62, 91, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::N(92, 99, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::N(100, 114, QStringLiteral("valor do documento"), centavos(15, valorDocumento)),
        F::N(115, 129, QStringLiteral("deduções"), centavos(15, deducoes)),
        F::N(130, 144, QStringLiteral("VALOR_MORA + MULTA"), centavos(15, moraMaisMulta)),
        F::N(145, 152, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        // What is paid: the amount of the batch, not the face value.
        F::N(153, 167, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        Zeros(168, 182),
        F::A(183, 202, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), item("SEQUENCIAL_ITEM_PAGAMENTO"), Nome),
        F::Brancos(203, 215),
        F::Brancos(216, 230),
        F::Brancos(231, 240),
    }));
}

// With a QR code, its text and the key take the place of the third party that a boleto names. They
// have 77 positions (132-208) and 32 (209-240), the limits problemasDoItem tests; changing a width
// here means changing the limit there.
RegistroCnab240 segmentoJ52(bool qrCode)
{
    Campos parte = qrCode ? Campos{
        F::A(132, 208, QStringLiteral("PIX_QRCODE"), item("PIX_QRCODE")),
        F::A(209, 240, QStringLiteral("CHAVE_PIX"), item("CHAVE_PIX")),
    } : ParteSacadorJ52();
    return Registro(qrCode ? "segmento J-52 (PIX QR Code)" : "segmento J-52",
                    Junta(InicioSegmentoJ52(banco341), std::move(parte)));
}

// The only record of a bill or tax paid by its digitable line. The 48 positions of 18-65 take the
// trimmed line, whose length and check digits problemasDoItem has tested. Of the two equal
// amounts, valorDoDetalhe reads the second, at 122-136.
RegistroCnab240 segmentoO()
{
    return ComInicio("segmento O", inicioDetalhe("O"), {
        F::A(18, 65, QStringLiteral("LINHA_DIGITAVEL_BOLETO"), LinhaDigitavel, Codigo),
        F::A(66, 95, QStringLiteral("NOME_CONTRIBUINTE"), item("NOME_CONTRIBUINTE"), Nome),
        F::N(96, 103, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::Literal(104, 106, QStringLiteral("REA")),
        // In reais the quantity of currency is the amount paid.
        F::N(107, 121, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::N(122, 136, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::N(137, 144, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        Zeros(145, 159),
        F::Brancos(160, 174),
        F::A(175, 194, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), aparado("SEQUENCIAL_ITEM_PAGAMENTO")),
        F::Brancos(195, 215),
        F::Brancos(216, 230),
        F::Brancos(231, 240),
    });
}

// Segment N: positions 1-17, the tax form (18-195, its taxpayer's name in
// 166-195) and 196-240. A form's principal is the document value and its
// total what the batch pays.
RegistroCnab240 segmentoN(const char* nome, Campos forma)
{
    // A form must fill 18-165 exactly, ending in blanks where it has nothing more, because the
    // taxpayer's name follows at 166. Its first two digits (18-19) identify the form when
    // valorDoDetalhe looks for the amount paid.
    return ComInicio(nome, inicioDetalhe("N"), Junta(std::move(forma), {
        F::A(166, 195, QStringLiteral("NOME_CONTRIBUINTE"), item("NOME_CONTRIBUINTE"), Nome),
        F::A(196, 215, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), aparado("SEQUENCIAL_ITEM_PAGAMENTO")),
        F::Brancos(216, 230),
        F::Brancos(231, 240),
    }));
}

// The taxpayer's kind follows its document (1 CPF, 2 CNPJ): the editor's
// stored codes differ between its pages.
layout::Campo<C> contribuinte(int inicio)
{
    // Empty when the document has neither 11 nor 14 digits; problemasDoItem refuses such an item
    // before its fields are rendered.
    return F::N(inicio, inicio, QStringLiteral("tipo do contribuinte"),
                [](const C& c) { return TipoDoContribuinte(texto(c.Item, "ID_CONTRIBUINTE")); });
}
layout::Campo<C> idContribuinte(int inicio)
{
    return F::N(inicio, inicio + 13, QStringLiteral("ID_CONTRIBUINTE"), item("ID_CONTRIBUINTE"), Digitos);
}
layout::Campo<C> receita() { return F::A(20, 23, QStringLiteral("CODIGO_RECEITA_TRIBUTO"), item("CODIGO_RECEITA_TRIBUTO")); }
layout::Campo<C> valor14(int inicio, const char* descricao, Currency (*v)(const C&))
{
    // The end position is inclusive, hence 13 and not 14: a start of 44 covers 44-57, and the next
    // field begins at 58.
    return F::N(inicio, inicio + 13, QString::fromUtf8(descricao), centavos(14, v));
}
layout::Campo<C> coluna14(int inicio, const char* coluna)
{
    // Like valor14, but reads a money column of the item directly, for amounts that need no
    // calculation.
    return F::N(inicio, inicio + 13, QLatin1String(coluna), centavosItem(14, coluna));
}
layout::Campo<C> vencimento(int inicio)
{
    return F::N(inicio, inicio + 7, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO"));
}
layout::Campo<C> dataDoPagamento(int inicio) { return F::N(inicio, inicio + 7, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()); }

// The one tax form without a field for the taxpayer's kind, which is why method "17" is absent
// from the CPF or CNPJ check in problemasDoItem. The additions go in as one sum at 58-71, and the
// total is at 86-99.
RegistroCnab240 gps()
{
    return segmentoN("segmento N (GPS)", {
        F::Literal(18, 19, QStringLiteral("01")),
        F::N(20, 23, QStringLiteral("CODIGO_PARAMETRO_PAG_INSS"), item("CODIGO_PARAMETRO_PAG_INSS")),
        F::N(24, 29, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        idContribuinte(30),
        valor14(44, "valor do documento", valorDocumento),
        valor14(58, "acréscimos", acrescimos),
        Zeros(72, 85),
        valor14(86, "valor do pagamento", pagamento),
        dataDoPagamento(100),
        F::Brancos(108, 115),
        F::Brancos(116, 165),
    });
}

// Fine and interest are not split here: their place at 78-91 is zeros and the additions go
// together at 92-105. The reference has 17 positions and must be all digits or empty, which
// problemasDoItem checks for this method only.
RegistroCnab240 darf()
{
    return segmentoN("segmento N (DARF)", {
        F::Literal(18, 19, QStringLiteral("02")),
        receita(),
        contribuinte(24),
        idContribuinte(25),
        F::N(39, 46, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(47, 63, QStringLiteral("NUMERO_REFERENCIA_TRIBUTO"), item("NUMERO_REFERENCIA_TRIBUTO")),
        valor14(64, "valor do documento", valorDocumento),
        Zeros(78, 91),
        valor14(92, "acréscimos", acrescimos),
        valor14(106, "valor do pagamento", pagamento),
        vencimento(120),
        dataDoPagamento(128),
        F::Brancos(136, 165),
    });
}

// Unlike the plain DARF, this form gives the fine (78-91) and the interest (92-105) separately,
// each from its own column. The gross revenue has nine digits in cents, so 9,999,999.99 is the
// highest that fits; problemasDoItem refuses more.
RegistroCnab240 darfSimples()
{
    return segmentoN("segmento N (DARF Simples)", {
        F::Literal(18, 19, QStringLiteral("03")),
        receita(),
        contribuinte(24),
        idContribuinte(25),
        F::N(39, 46, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(47, 55, QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"), centavosItem(9, "VALOR_RECEITA_BRUTA_ACUMULADA")),
        F::N(56, 59, QStringLiteral("percentual da receita bruta"), [](const C& c) {
            // The share is in hundredths of a percent: a document value of 6,000.00 on a revenue
            // of 100,000.00 is 6%, which gives 600 in the four digits.
            return QString::number(PercentualDarfSimples(valorDocumento(c), dinheiro(c.Item, "VALOR_RECEITA_BRUTA_ACUMULADA")));
        }),
        F::Brancos(60, 63),
        valor14(64, "valor do documento", valorDocumento),
        coluna14(78, "MULTA"),
        coluna14(92, "VALOR_MORA"),
        valor14(106, "valor do pagamento", pagamento),
        vencimento(120),
        dataDoPagamento(128),
        F::Brancos(136, 165),
    });
}

// Interest comes before the fine here, the opposite of the DARF Simples order. The additions as
// one sum and the fees have no place in this form; they go in the segment B that follows it.
RegistroCnab240 gare()
{
    return segmentoN("segmento N (GARE-SP)", {
        F::Literal(18, 19, QStringLiteral("05")),
        receita(),
        contribuinte(24),
        idContribuinte(25),
        F::N(39, 50, QStringLiteral("INSCRICAO_ESTADUAL_TRIBUTO"), item("INSCRICAO_ESTADUAL_TRIBUTO"), Digitos),
        F::N(51, 63, QStringLiteral("CODIGO_DIVIDA_ATIVA"), item("CODIGO_DIVIDA_ATIVA"), Digitos),
        F::N(64, 69, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(70, 82, QStringLiteral("NUMERO_PARCELA_NOTIFICACAO"), item("NUMERO_PARCELA_NOTIFICACAO"), Digitos),
        valor14(83, "valor do documento", valorDocumento),
        coluna14(97, "VALOR_MORA"),
        coluna14(111, "MULTA"),
        valor14(125, "valor do pagamento", pagamento),
        vencimento(139),
        dataDoPagamento(147),
        F::Brancos(155, 165),
    });
}

// IPVA and DPVAT share this layout and differ only in the code at 18-19. The RENAVAM's positions,
// 43-51, are repeated in problemasDoItem's call to RenavamQueNaoCabe and have to match it.
RegistroCnab240 veiculo(const char* nome, const char* codigo)
{
    return segmentoN(nome, {
        F::Literal(18, 19, QLatin1String(codigo)),
        F::Brancos(20, 23),
        contribuinte(24),
        idContribuinte(25),
        F::N(39, 42, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(43, 51, QStringLiteral("RENAVAM"), digitosSignificativos("RENAVAM")),
        F::A(52, 53, QStringLiteral("UNIDADE_FEDERATIVA"), item("UNIDADE_FEDERATIVA"), Codigo),
        F::N(54, 58, QStringLiteral("CODIGO_MUNICIPIO"), item("CODIGO_MUNICIPIO"), DigitosInteiros),
        F::N(59, 65, QStringLiteral("PLACA"), item("PLACA"), DigitosInteiros),
        F::A(66, 66, QStringLiteral("NUMERO_PARCELA_NOTIFICACAO"), item("NUMERO_PARCELA_NOTIFICACAO"), Codigo),
        valor14(67, "valor do documento", valorDocumento),
        valor14(81, "deduções", deducoes),
        valor14(95, "valor do pagamento", pagamento),
        vencimento(109),
        dataDoPagamento(117),
        F::Brancos(125, 165),
    });
}

RegistroCnab240 segmentoBTributo(bool gareSp)
{
    // Both choices must reach exactly 166, because the common blanks start at 167. For GARE-SP the
    // fees begin at 153 and end there (153 + 13).
    Campos resto = gareSp ? Campos{
        // A number: its digits less the zeros on its left that do not fit;
        // one still longer is refused, never cut.
        F::A(128, 138, QStringLiteral("FONE_FORNECEDOR"), item("FONE_FORNECEDOR"), DigitosInteiros),
        valor14(139, "acréscimos", acrescimos),
        coluna14(153, "VALOR_HONORARIO"),
    } : Campos{F::Brancos(128, 166)};
    return ComInicio(gareSp ? "segmento B (GARE-SP)" : "segmento B (tributo)", InicioDetalhe(banco341, "B"),
                     Junta(Junta({F::Brancos(15, 17)}, DocumentoEEndereco(false)), Junta(std::move(resto), {
        F::Brancos(167, 240),
    })));
}

}  // namespace

const TabelasCnab240& Tabelas()
{
    // Built on the first call and kept until the program ends, so the references and pointers to
    // records that the functions below return stay valid and are owned by nobody else. The second
    // list maps a tax method to its form, and it is what SegmentoN(m) searches.
    static const TabelasCnab240 t{{
        {T::HeaderArquivo, cnab240_itau::headerArquivo()},
        {T::HeaderLote, cnab240_itau::headerLote()},
        {T::TrailerLote, cnab240_itau::trailerLote()},
        {T::TrailerLoteContas, cnab240_itau::trailerLoteContas()},
        {T::TrailerLoteTributos, cnab240_itau::trailerLoteTributos()},
        {T::TrailerArquivo, cnab240_itau::trailerArquivo()},
        {T::SegmentoAPix, segmentoA("segmento A (PIX)", blocoPix(), true)},
        {T::SegmentoAQrCode, segmentoA("segmento A (PIX QR Code)", blocoOutroBanco(), true)},
        {T::SegmentoAQrCodeDoBanco, segmentoA("segmento A (PIX QR Code, Itaú)", blocoItau(false), true)},
        {T::SegmentoA, segmentoA("segmento A", blocoOutroBanco(), false)},
        {T::SegmentoADoBanco, segmentoA("segmento A (Itaú)", blocoItau(false), false)},
        {T::SegmentoADoBancoSemConta, segmentoA("segmento A (Itaú, ordem de pagamento)", blocoItau(true), false)},
        {T::SegmentoB, cnab240_itau::segmentoB(false)},
        {T::SegmentoBPix, cnab240_itau::segmentoB(true)},
        {T::SegmentoJ, cnab240_itau::segmentoJ(false)},
        {T::SegmentoJQrCode, cnab240_itau::segmentoJ(true)},
        {T::SegmentoJ52, cnab240_itau::segmentoJ52(false)},
        {T::SegmentoJ52QrCode, cnab240_itau::segmentoJ52(true)},
        {T::SegmentoO, cnab240_itau::segmentoO()},
        {T::Gps, cnab240_itau::gps()},
        {T::Darf, cnab240_itau::darf()},
        {T::DarfSimples, cnab240_itau::darfSimples()},
        {T::Gare, cnab240_itau::gare()},
        {T::Ipva, veiculo("segmento N (IPVA)", "07")},
        {T::Dpvat, veiculo("segmento N (DPVAT)", "08")},
        {T::SegmentoBTributo, segmentoBTributo(false)},
        {T::SegmentoBGare, segmentoBTributo(true)},
    }, {
        {u"16", T::Darf},
        {u"17", T::Gps},
        {u"18", T::DarfSimples},
        {u"22", T::Gare},
        {u"25", T::Ipva},
        {u"27", T::Dpvat},
    }};
    return t;
}

// Positions 1-131 of a J-52; the caller adds 132-240. The "52" at 18-19, together with the payer's
// document from 21 on, is what lets valorDoDetalhe tell this record from an ordinary J, whose bar
// code starts at 18.
Campos InicioSegmentoJ52(layout::Campo<C> banco, const char* posicoes15a17)
{
    return Junta(InicioDetalhe(std::move(banco), "J"), {
        F::Literal(15, 17, QLatin1String(posicoes15a17)),
        F::Literal(18, 19, QStringLiteral("52")),
        F::A(20, 20, QStringLiteral("TIPO_PESSOA_PAGADOR"), pessoa("TIPO_PESSOA_PAGADOR")),
        F::N(21, 35, QStringLiteral("CNPJ_CPF_PAGADOR"), item("CNPJ_CPF_PAGADOR"), Digitos),
        F::A(36, 75, QStringLiteral("RAZAO_SOCIAL_PAGADOR"), item("RAZAO_SOCIAL_PAGADOR"), RCortaU),
        F::A(76, 76, QStringLiteral("TIPO_PESSOA_FAVORECIDO"), pessoa("TIPO_PESSOA_FAVORECIDO")),
        F::N(77, 91, QStringLiteral("CNPJ_FAVORECIDO"), item("CNPJ_FAVORECIDO"), Digitos),
        F::A(92, 131, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), RCortaU),
    });
}

// The rest of a boleto's J-52, from 132 to the end of the line. It is appended to
// InicioSegmentoJ52 and replaced by the QR-code fields for method "47".
Campos ParteSacadorJ52()
{
    return {
        F::A(132, 132, QStringLiteral("TIPO_PESSOA_SACADOR"), pessoa("TIPO_PESSOA_SACADOR")),
        F::N(133, 147, QStringLiteral("CNPJ_CPF_SACADOR"), item("CNPJ_CPF_SACADOR"), Digitos),
        F::A(148, 187, QStringLiteral("RAZAO_SOCIAL_SACADOR"), item("RAZAO_SOCIAL_SACADOR"), RCortaU),
        F::Brancos(188, 240),
    };
}

// Whatever is neither a bill nor a tax gets the general form, including boletos, both PIX methods
// and a method nobody recognises. totalDoTrailer must agree with this choice.
const RegistroCnab240& TrailerLote(const QString& m)
{
    if (conta(m))
        return Tabelas()[T::TrailerLoteContas];
    if (tributo(m))
        return Tabelas()[T::TrailerLoteTributos];
    return Tabelas()[T::TrailerLote];
}

const RegistroCnab240& SegmentoA(const ContextoCnab240& c)
{
    const TabelasCnab240& t = Tabelas();
    const QString m = metodo(c);
    // Tested before the bank: a transfer by key carries no bank or account of the payee, so whose
    // account it is makes no difference.
    if (m == u"45")
        return t[T::SegmentoAPix];
    const bool itau = NumeroIgual(texto(c.Item, "CODIGO_BANCO_FORNECEDOR"), u"341");
    if (m == u"47")
        return itau ? t[T::SegmentoAQrCodeDoBanco] : t[T::SegmentoAQrCode];
    if (!itau)
        return t[T::SegmentoA];
    // Payment orders count only within the bank's own branch. With another bank's code, "02" and
    // "10" have already left with the ordinary segment A.
    return m == u"02" || m == u"10" ? t[T::SegmentoADoBancoSemConta] : t[T::SegmentoADoBanco];
}

// A QR-code payment gets the plain segment B, with the e-mail: its key travels in the J-52
// instead.
const RegistroCnab240& SegmentoB(const QString& m) { return m == u"45" ? Tabelas()[T::SegmentoBPix] : Tabelas()[T::SegmentoB]; }
const RegistroCnab240& SegmentoJ(const QString& m) { return m == u"47" ? Tabelas()[T::SegmentoJQrCode] : Tabelas()[T::SegmentoJ]; }
const RegistroCnab240& SegmentoJ52(const QString& m) { return m == u"47" ? Tabelas()[T::SegmentoJ52QrCode] : Tabelas()[T::SegmentoJ52]; }

// Lists the records that pay one item, in sequence, as pointers into the static tables. An empty
// result means the method is not supported, and ValidaItem turns it into a message. Only the
// method and the payee's bank are read, so it can be called before the amounts are calculated.
TRegistrosDoItem RegistrosDoItem(const ContextoCnab240& c)
{
    const QString m = metodo(c);
    if (credito(m) || m == u"45")
        return {&SegmentoA(c), &SegmentoB(m)};
    if (m == u"47")
        return {&SegmentoA(c), &SegmentoB(m), &SegmentoJ(m), &SegmentoJ52(m)};
    if (m == u"30" || m == u"31")
        return {&SegmentoJ(m), &SegmentoJ52(m), &SegmentoB(m)};
    if (conta(m))
        return {&Tabelas()[T::SegmentoO]};
    // SegmentoN gives null for a method that is no tax, and the function then falls through to the
    // empty list.
    if (const RegistroCnab240* n = Tabelas().SegmentoN(m))
        return {n, m == u"22" ? &Tabelas()[T::SegmentoBGare] : &Tabelas()[T::SegmentoBTributo]};
    return {};
}

// Trimmed in the same way as in the checks, so what they measure is what gets written.
QString LinhaDigitavel(const ContextoCnab240& c) { return texto(c.Item, "LINHA_DIGITAVEL_BOLETO").trimmed(); }

QString TipoDoContribuinte(const QString& documento)
{
    qsizetype digitos = 0;
    for (QChar ch : documento)
        digitos += ch.isDigit() ? 1 : 0;
    // Only digits are counted, so dots, dashes and slashes do not matter: a formatted CPF still
    // counts 11 and gives "1", a formatted CNPJ counts 14 and gives "2". Another count, zero
    // included, gives an empty string, which callers read as "not a valid document".
    return digitos == 11 ? QStringLiteral("1") : digitos == 14 ? QStringLiteral("2") : QString();
}

qint64 PercentualDarfSimples(Currency valorDocumento, Currency receitaBruta)
{
    // The result is in hundredths of a percent, so 10000 means 100%. ValidaItem asks for it only
    // after problemasDoItem has refused a revenue of zero or less.
    return cnab240_brasil::PercentualReceitaBruta(valorDocumento, receitaBruta).toLongLong();
}

}  // namespace cnab240_itau

TAcrescimosDeducoes ValoresItemItau(const TDataSet& Item, const QDateTime& DataPagamento, const QDate& Hoje)
{
    // Both dates matter: the day the batch pays and today's, which valoresDoItem takes from the
    // context. The last argument is this bank's own choice for a daily discount.
    return AcrescimosDeducoesA(LeValoresItemRemessa(Item), DataPagamento, Hoje,
                               TDescontoDiarioSemAbatimento::SomenteAntesDoVencimento);
}

void RegrasItau(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    // Rows of another TIPO get no message from these rules.
    if (cnab240::texto(&item, "TIPO") != u"D")
        return;
    const QString metodo = cnab240::texto(&item, "MODALIDADE_PAGAMENTO").trimmed();
    if (metodo.isEmpty())
        Registra(QStringLiteral("Modalidade/Lançamento de pagamento inválida ou não preenchida!"));
    if (cnab240::texto(&item, "FINALIDADE_DOC").trimmed().isEmpty())
        Registra(QStringLiteral("\"Tipo de Serviço\" inválido ou não preenchido!"));
    // Only the absence of the line is reported here. problemasDoItem judges its content and skips
    // an empty one, so the user does not get two messages for the same gap.
    if (cnab240_itau::em(metodo, {u"13", u"19", u"28"}) && cnab240::texto(&item, "LINHA_DIGITAVEL_BOLETO").trimmed().isEmpty())
        Registra(QStringLiteral("\"Pagamento\" obriga que seja informado a linha digitável do boleto!"));
}

namespace {

// The DARF Simples share (of the document value in the gross revenue) that
// its four digits cannot carry: 100% or more.
std::optional<QString> problemaPercentual(const ContextoCnab240& c)
{
    // A document of 50,000.00 on a revenue of 40,000.00 is 125%, or 12500: five digits for a field
    // of four. The common valorDocumento serves here because the local one differs only for method
    // "47".
    const Currency documento = cnab240::valorDocumento(c);
    if (cnab240_itau::PercentualDarfSimples(documento, cnab240::dinheiro(c.Item, "VALOR_RECEITA_BRUTA_ACUMULADA")) >= 10000)
        return QStringLiteral("Percentual do DARF Simples sobre a receita bruta acumulada de 100% ou mais não cabe no arquivo do Itaú!");
    return std::nullopt;
}

// What the item's own columns keep the file from carrying, before its
// records are rendered.
QStringList problemasDoItem(const TDataSet& item, const QString& metodo)
{
    using cnab240::texto;
    // Problems are collected rather than stopping at the first, so one pass shows the user as many
    // as possible. If the list comes back with anything in it, ValidaItem does not go on to render
    // the fields.
    QStringList p;
    if (metodo == u"45") {
        const QString tipo = texto(&item, "TIPO_CHAVE").trimmed();
        if (tipo == u"05")
            p << QStringLiteral("Tipo da chave PIX 05 (dados bancários) não é aceito na transferência PIX do Itaú!");
        else if (const auto problema = ProblemaChavePix(tipo, texto(&item, "CHAVE_PIX")))
            p << *problema;
    }
    if (metodo == u"47") {
        const QString qr = texto(&item, "PIX_QRCODE");
        const QString chave = texto(&item, "CHAVE_PIX");
        // At most one message about the text: missing, then malformed, then too long. The 77 is
        // the width of its field in the J-52.
        if (qr.trimmed().isEmpty())
            p << QStringLiteral("Pagamento PIX por QR Code sem o texto do QR Code!");
        else if (const auto fora = fontes::ProblemaTextoQrCode(qr))
            p << *fora;
        else if (qr.size() > 77)
            p << QStringLiteral("Texto do QR Code PIX com %1 caracteres: o arquivo do Itaú aceita até 77!").arg(qr.size());
        // The key is optional for a QR code, so an empty one passes. One that is present must fit
        // its 32 positions before its form is checked against its type.
        if (chave.size() > 32)
            p << QStringLiteral("Chave PIX com %1 caracteres: o pagamento por QR Code do Itaú aceita até 32!").arg(chave.size());
        else if (!chave.isEmpty())
            if (const auto problema = ProblemaChavePix(texto(&item, "TIPO_CHAVE"), chave))
                p << *problema;
    }
    if (metodo == u"13" || metodo == u"19" || metodo == u"28") {
        const QString linha = texto(&item, "LINHA_DIGITAVEL_BOLETO").trimmed();
        // An empty line has already been reported by RegrasItau. The 47-digit case is tested first
        // because the general length test would also catch it, with a message that does not tell
        // the user which method to use.
        if (!linha.isEmpty()) {
            // A boleto's line (47 digits) is no bill's: the boleto is paid by
            // method 31, with its bar code.
            if (SoDigitos(linha) && linha.size() == 47)
                p << QStringLiteral("Linha digitável %1 com 47 dígitos: a modalidade %2 paga conta ou tributo pela linha de "
                                    "48 dígitos (a de 47 é de boleto, pago pela modalidade 31)!")
                         .arg(linha, metodo);
            else if (!SoDigitos(linha) || linha.size() != 48)
                p << QStringLiteral("Linha digitável %1 deve conter 48 dígitos!").arg(linha);
            else if (!ValidaLinhaDigitavelArrecadacao(linha))
                p << QStringLiteral("Linha digitável %1 com dígito verificador incorreto!").arg(linha);
        }
    }
    if (metodo == u"18") {
        // Without a gross revenue the share has no value; from 10,000,000.00
        // on the revenue needs more than its nine digits.
        const Currency receita = cnab240::dinheiro(&item, "VALOR_RECEITA_BRUTA_ACUMULADA");
        if (receita <= Currency())
            p << QStringLiteral("Na Modalidade (DARF Simples) deve ser informada a receita bruta acumulada!");
        else if (receita >= Currency::fromString(QStringLiteral("10000000.00")))
            p << QStringLiteral("Receita bruta acumulada do DARF Simples de 10.000.000,00 ou mais não cabe no arquivo do Itaú!");
    }
    if (metodo == u"16" && !SoDigitosOuVazio(texto(&item, "NUMERO_REFERENCIA_TRIBUTO").trimmed()))
        p << QStringLiteral("Número de referência do DARF deve conter somente dígitos!");
    // The bar code is written whole as stored, else from its stored parts:
    // without one of them the bank would get a code of zeros.
    if (metodo == u"30" || metodo == u"31") {
        // Keeps ProblemaBoleto from complaining about a code already known to be incomplete. The
        // parts are looked at only when no whole code is stored, and the loop stops at the first
        // missing one, so the user sees a single message for the boleto.
        bool incompleto = false;
        if (texto(&item, "CODIGO_BARRA_BOLETO").trimmed().isEmpty())
            for (const char* parte : {"DIGITO_CODIGO_BARRA", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO", "CAMPO_LIVRE"})
                if (texto(&item, parte).trimmed().isEmpty()) {
                    p << QStringLiteral("Código de barras do boleto incompleto: %1 não preenchido!").arg(QLatin1String(parte));
                    incompleto = true;
                    break;
                }
        if (!incompleto)
            if (const auto problema = codbar_item::ProblemaBoleto(item, nullptr))
                p << *problema;
    }
    if (const auto problema = codbar_item::ProblemaCreditoOutroBanco(
            item, u"01", 341, QStringLiteral("41 (TED para outro titular) ou 43 (TED para o mesmo titular)")))
        p << *problema;
    // DOC C and DOC D.
    if (const auto problema = codbar_item::ProblemaModalidadeDoc(item, {u"03", u"07"}, codbar_item::UseTed4143()))
        p << *problema;
    const TFormaTributo forma = FormaTributoCnab240(metodo);
    p << TributoSemIdentificacao(forma, item);
    // 43 and 51 are the first and last positions of the RENAVAM in the vehicle form.
    if (TributoDeVeiculo(forma))
        if (const auto renavam = RenavamQueNaoCabe(item, QStringLiteral("Itaú"), 43, 51))
            p << *renavam;
    // A DARF without any document has been refused above, once.
    const bool darfSemDocumento = (forma == TFormaTributo::Darf || forma == TFormaTributo::DarfSimples) &&
                                  !TemNumero(texto(&item, "ID_CONTRIBUINTE"));
    // GARE, IPVA and DPVAT items with no document do reach this test and are refused by it, since
    // an empty text has no kind. Only the two DARF forms are excused, to avoid a second message.
    if (cnab240_itau::em(metodo, {u"16", u"18", u"22", u"25", u"27"}) && !darfSemDocumento &&
        cnab240_itau::TipoDoContribuinte(texto(&item, "ID_CONTRIBUINTE")).isEmpty())
        p << QStringLiteral("Documento do contribuinte \"%1\" deve ser um CPF (11 dígitos) ou um CNPJ (14 dígitos)!")
                 .arg(texto(&item, "ID_CONTRIBUINTE").trimmed());
    return p;
}

// Every field of the item's records rendered on its own: one that does not
// keep its width would widen the line.
// The lote totals are read where each trailer form carries them.
TPosicoes totalDoTrailer(QStringView headerLote)
{
    // Index 11 is position 12, where the lote header has the method. The shorter range matters: a
    // GPS lote of 1,500.00 has 00000000150000 in 24-37 and the same again in 38-51, so reading up
    // to 41 would add four digits of the second amount and give 15,000,000.00.
    const QString m = headerLote.mid(11, 2).toString();
    return cnab240_itau::tributo(m) ? TPosicoes{24, 37} : TPosicoes{24, 41};
}

// Where each first record of an item carries what it pays. A PIX QR-code
// item's J repeats its A's amount (its bar code is zeros) and counts once;
// J-52 ("52" with no currency "9" after it) and the B records carry none.
std::optional<TPosicoes> valorDoDetalhe(QStringView r)
{
    // The tests below look as far as position 61, the end of the bar code. A shorter line is
    // treated as one that carries no amount.
    if (r.size() < 61)
        return std::nullopt;
    switch (r[13].unicode()) {
    case u'A': return TPosicoes{120, 134};
    case u'O': return TPosicoes{122, 136};
    case u'J': {
        // Index 20 is position 21. In a boleto's bar code that is the currency digit, "9"; in a
        // J-52 it is the first of the 15 positions of the payer's document, where a 14-digit CNPJ
        // leaves a leading zero. So a J whose bank code begins with 52 is still counted.
        if (r.mid(17, 2) == u"52" && r[20] != u'9')
            return std::nullopt;
        // Without this a QR-code payment of 100.00 would add 200.00 to the sum, once from its A
        // and once from its J.
        if (r.mid(17, 44) == QString(44, u'0'))
            return std::nullopt;
        return TPosicoes{153, 167};
    }
    case u'N': {
        // Each range below is where that form writes "valor do pagamento": valor14(86, ...) in the
        // GPS gives 86-99, for example. Moving that field in a form means changing its range here,
        // or the lote's sum will no longer match its trailer.
        const QStringView forma = r.mid(17, 2);
        if (forma == u"01")
            return TPosicoes{86, 99};
        if (forma == u"02" || forma == u"03")
            return TPosicoes{106, 119};
        if (forma == u"05")
            return TPosicoes{125, 138};
        if (forma == u"07" || forma == u"08")
            return TPosicoes{95, 108};
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

void valoresDoItem(ContextoCnab240& c)
{
    // Fills what the amount fields read, so it has to run before any of them is rendered. The
    // frame gets it through BancoItau and ValidaItem calls it directly, which keeps the checked
    // amounts equal to the written ones.
    c.ValorPagamento = cnab240::dinheiro(c.Item, "VALOR_BRUTO");
    c.Valores = ValoresItemItau(*c.Item, cnab240::momento(c.Pagamento, "DATA_PAGAMENTO"), c.Agora.date());
}

}  // namespace

const TBancoCnab240& BancoItau()
{
    // The callbacks that adapt the common frame to this bank. One lote header serves all methods,
    // while the trailer depends on the method of the lote being closed. Designated initialisers
    // must follow the order in which the struct declares its members.
    static const TBancoCnab240 banco{
        .Tabelas = cnab240_itau::Tabelas,
        .HeaderLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_itau::Tabelas()[TabelaCnab240::HeaderLote]; },
        .TrailerLote = [](const ContextoCnab240& c) -> const RegistroCnab240& {
            return cnab240_itau::TrailerLote(cnab240::texto(c.Lote, "MODALIDADE_PAGAMENTO"));
        },
        .ValoresDoItem = valoresDoItem,
        .RegistrosDoItem = cnab240_itau::RegistrosDoItem,
        .ValorDoDetalhe = valorDoDetalhe,
    };
    return banco;
}

const TDescritorLeiaute& DescritorItau()
{
    // Kept for the whole run, since Politica() returns a reference into it. Tabelas is a function,
    // so creating the descriptor does not build the records.
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::Itau,
        .Nome = "Itau",
        .Rotina = "itau",
        .Politica = {.Nome = QStringLiteral("Itaú"), .Tag = QStringLiteral("7990"), .CpfCnpj = TRegraCpfCnpj::Configuracao,
                     .Modalidade = TRegraModalidade::DepoisDasProprias, .Diretorio = TTesteDiretorio::AntesDoNome},
        .Tabelas = [] { return TabelasDoLeiaute(cnab240_itau::Tabelas().Registros(), 240); },
        .Verificacao = {.CodigoBanco = 341, .Familia = TFamiliaVerificacao::Cnab240, .Largura = 240},
        .Retorno = "itau",
    };
    return d;
}

const TPoliticaRemessa& TEscritorItau::Politica() const { return DescritorItau().Politica; }

void TEscritorItau::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    // Runs from the cheapest test to the most complete: missing columns, unsupported method,
    // headers, the item's own contents, and finally its rendered fields. The later steps rely on
    // the earlier ones having passed.
    RegrasItau(item, Registra);
    const QString metodo = cnab240::texto(&item, "MODALIDADE_PAGAMENTO");
    if (metodo.trimmed().isEmpty())
        return;  // the rules above and the common one say so
    ContextoCnab240 c = validacao_.DoItem(item, metodo);
    // Also protects the steps below, which need at least one record to check the item against.
    if (cnab240_itau::RegistrosDoItem(c).vazio()) {
        Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo do Itaú!").arg(metodo));
        return;
    }
    // Registered at once and not added to the item's problems, so a header that does not fit does
    // not prevent the item's own fields from being checked.
    for (const QString& p : CabecalhosQueNaoCabem(item, metodo))
        Registra(p);
    QStringList problemas = problemasDoItem(item, metodo);
    // An amount of zero or less has its own message (the run's): its fields
    // are not checked again.
    if (problemas.isEmpty() && c.Pagamento && c.Parametro && cnab240::dinheiro(&item, "VALOR_BRUTO") > Currency()) {
        // A column that cannot be converted becomes one more message for this item, instead of an
        // exception that would end the validation.
        try {
            // Must come first: the share and the rendered fields below both use the amounts this
            // sets.
            valoresDoItem(c);
            if (metodo == u"18")
                if (const auto p = problemaPercentual(c))
                    problemas << *p;
            // Skipped when the share has already been refused; its field would fail the width
            // check too and be reported twice.
            if (problemas.isEmpty())
                problemas = cnab240::CamposQueNaoCabem(cnab240_itau::RegistrosDoItem(c), c);
        } catch (const EConvertError& e) {
            problemas << QString::fromUtf8(e.what());
        }
    }
    for (const QString& p : problemas)
        Registra(p);
}

QStringList TEscritorItau::VerificaArquivo(const QString& caminho)
{
    // Reads the written file back and compares it with its trailers, using valorDoDetalhe to find
    // each item's amount and totalDoTrailer to find each lote's total. At most one message comes
    // back, and an empty list means no difference was found.
    if (const auto m = VerificaTrailersCnab240(caminho, Banco().ValorDoDetalhe, {24, 41}, totalDoTrailer))
        return {*m};
    return {};
}

void GeraPagamentoEletronicoItau(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    // The writer is only lent to the run, which finishes within the next statement, so a local
    // object lives long enough.
    TEscritorItau escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}

/*
 * Builds the tables that say, column by column, how the 240-column records of one bank's payment
 * file are filled, and answers questions about payment methods, barcodes and tax data. Each table
 * is a list of fields that read their values from a ContextoCnab240 when a record is written, so
 * building a table touches no data. Tabelas() assembles the tables once, and SegmentoA() picks
 * among its variants by the lote's payment method. The checks that return messages cover item data
 * the field functions depend on: the DARF Simples percentage, for example, throws on a revenue
 * that ProblemasDosTributos reports beforehand.
 */
#include "remittance/cnab240/Cnab240Brasil.h"
#include "remittance/layout/FontesRegistro.h"

#include "framework/DigitosVerificadores.h"
#include "framework/RotinasTexto.h"
#include "platform/app/Application.h"
#include "platform/app/Digitos.h"
#include "platform/db/DataSet.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/TributosRemessa.h"

#include <zorva/errors.h>

#include <QHash>

#include <algorithm>

namespace cnab240_brasil {

namespace {

using namespace cnab240;
using layout::Tratamento;

// Shared opening field of the records here except segment J-52, which reads the bank code from the
// paying account. It is a namespace-scope object, so Tabelas() must first be called after this
// unit's static initialisation.
const layout::Campo<C> banco001 = F::Literal(1, 3, QStringLiteral("001"));

// Positions 1-17 of the first record of an item.
Campos inicioDetalhe(const char* segmento, const char* p15, const char* p16_17)
{
    // InicioDetalhe covers 1-14, and this adds the two fields that differ between segments.
    // Segments B, W and J-52 call InicioDetalhe directly because they divide or fill 15-17 in
    // another way.
    return Junta(InicioDetalhe(banco001, segmento), {
        F::Literal(15, 15, QLatin1String(p15)),
        F::Literal(16, 17, QLatin1String(p16_17)),
    });
}

// Used where a tax form has one column for both amounts: DARF, DARF Simples and GARE. GPS and DARJ
// do not use it; the first writes VALOR_OUTRAS_ENTIDADES alone and the second VALOR_MORA alone.
Currency moraMaisOutras(const C& c) { return dinheiro(c.Item, "VALOR_MORA") + dinheiro(c.Item, "VALOR_OUTRAS_ENTIDADES"); }

// For the two headers, whose field list already contains the opening columns by the time it is
// complete.
RegistroCnab240 registro(const char* nome, Campos campos) { return Registro(nome, std::move(campos)); }
// For records whose opening columns and body are still two separate lists. The body must start at
// the column right after the opening ends.
RegistroCnab240 comInicio(const char* nome, Campos inicio, Campos resto)
{
    return ComInicio(nome, std::move(inicio), std::move(resto));
}

// Positions 18-72 shared by the file and lote headers: the company and its
// account with the bank's agreement.
std::vector<layout::Campo<C>> empresaEConta(std::vector<layout::Campo<C>> antes)
{
    // The caller's opening fields come first and must end at 17. The fields added here run through
    // the company name at 102, so both headers continue at 103.
    std::vector<layout::Campo<C>> campos = std::move(antes);
    // The agency digit takes one column, while the account digit is a two-place value split
    // between 71 and 72, the last two arguments being the place and the total number of places.
    // The temporary vector lives for the whole loop, so its fields can be moved out.
    for (auto& campo : std::vector<layout::Campo<C>>{
             F::N(18, 18, QStringLiteral("TIPO_INSCRICAO_EMPRESA"),
                  [](const C& c) { return numero(texto(c.Parametro, "TIPO_INSCRICAO_EMPRESA")); }),
             F::N(19, 32, QStringLiteral("CNPJ_EMPRESA"), param("CNPJ_EMPRESA"), DigitosInteiros),
             F::N(33, 41, QStringLiteral("CODIGO_CONVENIO_PAGAMENTO"), param("CODIGO_CONVENIO_PAGAMENTO"), Inteiro),
             F::Literal(42, 45, QStringLiteral("0126")),
             F::Brancos(46, 52),
             F::N(53, 57, QStringLiteral("CODIGO_AGENCIA"), param("CODIGO_AGENCIA"), Inteiro),
             F::A(58, 58, QStringLiteral("DIGITO_AGENCIA"), casaDoDigitoDaConta("DIGITO_AGENCIA", 0, 1)),
             F::N(59, 70, QStringLiteral("NUMERO_CONTA"), param("NUMERO_CONTA"), Inteiro),
             F::A(71, 71, QStringLiteral("DIGITO_CONTA (1)"), casaDoDigitoDaConta("DIGITO_CONTA", 0, 2), U),
             F::A(72, 72, QStringLiteral("DIGITO_CONTA (2)"), casaDoDigitoDaConta("DIGITO_CONTA", 1, 2), U),
             F::A(73, 102, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), param("RAZAO_SOCIAL_EMPRESA"), Nome),
         })
        campos.push_back(std::move(campo));
    return campos;
}

RegistroCnab240 headerArquivo()
{
    // The control opening ends at 8, so the blanks at 9-17 close the gap before the company block
    // at 18.
    std::vector<layout::Campo<C>> campos = empresaEConta(Junta(InicioControle(banco001, "0"), {F::Brancos(9, 17)}));
    // Date and time are both read from c.Agora, so they describe one instant even when the file is
    // generated around midnight.
    for (auto& campo : std::vector<layout::Campo<C>>{
             F::A(103, 132, QStringLiteral("\"BANCO DO BRASIL\""), constante(QStringLiteral("BANCO DO BRASIL"))),
             F::Brancos(133, 142),
             F::Literal(143, 143, QStringLiteral("1")),
             F::N(144, 151, QStringLiteral("data de geração"), [](const C& c) { return data(c.Agora); }),
             F::N(152, 157, QStringLiteral("hora de geração"),
                  [](const C& c) { return c.Agora.time().toString(QStringLiteral("HHmmss")); }),
             F::N(158, 163, QStringLiteral("NUMERO_PAGAMENTO"), [](const C& c) { return texto(c.Pagamento, "NUMERO_PAGAMENTO"); }),
             F::Literal(164, 166, QStringLiteral("030")),
             F::Literal(167, 171, QStringLiteral("00000")),
             F::Brancos(172, 191),
             F::Brancos(192, 211),
             F::Brancos(212, 222),
             F::Brancos(223, 225),
             F::Literal(226, 228, QStringLiteral("000")),
             F::Brancos(229, 230),
             F::Brancos(231, 240),
         })
        campos.push_back(std::move(campo));
    return registro("header de arquivo", std::move(campos));
}

RegistroCnab240 headerLote()
{
    // Method and purpose come from the lote and not from an item, so the items placed under this
    // header must share them. SegmentoA() and the tax form code at 133-134 also go by the lote's
    // method.
    std::vector<layout::Campo<C>> campos = empresaEConta(Junta(InicioControle(banco001, "1"), {
        F::Literal(9, 9, QStringLiteral("C")),
        F::N(10, 11, QStringLiteral("FINALIDADE_DOC do lote"), lote("FINALIDADE_DOC")),
        F::N(12, 13, QStringLiteral("MODALIDADE_PAGAMENTO do lote"), lote("MODALIDADE_PAGAMENTO")),
        F::Literal(14, 16, QStringLiteral("020")),
        F::Brancos(17, 17),
    }));
    // The company's address has to fill 143-222, between the two blank runs. The blank for 173-177
    // is passed in because that piece of the address block is chosen by the caller.
    for (auto& campo : Junta(Junta({
             F::Brancos(103, 142),
         }, EnderecoDaEmpresa(F::Brancos(173, 177))), {
             F::Brancos(223, 240),
         }))
        campos.push_back(std::move(campo));
    return registro("header de lote", std::move(campos));
}

// Goes by the lote's method: 30 and 31 are the codes FamiliaDaModalidade places in family J.
bool loteDeBoletos(const C& c)
{
    const QString m = texto(c.Lote, "MODALIDADE_PAGAMENTO");
    return m == u"30" || m == u"31";
}

RegistroCnab240 trailerLote()
{
    // The count and total are read from the context at the moment of writing, so the lote's
    // numbers must be complete before this record is produced. The total is asked for in 18 places
    // to match columns 24-41. Columns 60-65 get six zeros in lotes of method 30 or 31 and an empty
    // text in the others.
    return comInicio("trailer de lote", InicioControle(banco001, "5"), {
        F::Brancos(9, 17),
        F::N(18, 23, QStringLiteral("registros do lote"), [](const C& c) { return QString::number(c.QtdeRegistrosLote); }),
        F::N(24, 41, QStringLiteral("total do lote"), [](const C& c) { return ValorCentavos(c.TotalLote, 18); }),
        Zeros(42, 59),
        F::A(60, 65, QStringLiteral("zeros nos lotes de boletos"),
             [](const C& c) { return loteDeBoletos(c) ? QStringLiteral("000000") : QString(); }),
        F::Brancos(66, 230),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 trailerArquivo()
{
    // As in the lote trailer, the counters are read when the record is written, so it has to come
    // after the lotes have been counted.
    return comInicio("trailer de arquivo", InicioControle(banco001, "9"), {
        F::Brancos(9, 17),
        F::N(18, 23, QStringLiteral("QTDE_LOTES"), [](const C& c) { return c.QtdeLotes; }),
        F::N(24, 29, QStringLiteral("QtdeRegistrosRemessa"), [](const C& c) { return QString::number(c.QtdeRegistrosArquivo); }),
        F::Literal(30, 35, QStringLiteral("000000")),
        F::Brancos(36, 240),
    });
}

RegistroCnab240 segmentoA()
{
    // The payee's bank, agency and account occupy 21-43 as six adjacent fields. The variants below
    // replace fields by column range, so moving one of these boundaries means changing their
    // ranges too. The payment value is formatted for 15 places, the exact width of 120-134.
    return comInicio("segmento A", inicioDetalhe("A", "0", "00"), {
        F::N(18, 20, QStringLiteral("câmara centralizadora"), [](const C& c) { return CamaraCentralizadora(c); }),
        F::N(21, 23, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), item("CODIGO_BANCO_FORNECEDOR")),
        F::N(24, 28, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), item("CODIGO_AGENCIA_FORNECEDOR")),
        F::A(29, 29, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), casaDoDigito("DIGITO_AGENCIA_FORNECEDOR", 0, 1)),
        F::N(30, 41, QStringLiteral("CONTA_CORRENTE"), item("CONTA_CORRENTE")),
        F::A(42, 42, QStringLiteral("DIGITO_CONTA_CORRENTE (1)"), casaDoDigito("DIGITO_CONTA_CORRENTE", 0, 2)),
        F::A(43, 43, QStringLiteral("DIGITO_CONTA_CORRENTE (2)"), casaDoDigito("DIGITO_CONTA_CORRENTE", 1, 2)),
        F::A(44, 73, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::A(74, 93, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), numeroDaEmpresa()),
        F::N(94, 101, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        F::Literal(102, 104, QStringLiteral("BRL")),
        Zeros(105, 119),
        F::N(120, 134, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::Brancos(135, 154),
        Zeros(155, 162),
        Zeros(163, 177),
        F::Brancos(178, 217),
        F::Brancos(218, 229),
        F::Literal(230, 230, QStringLiteral("0")),
        F::Brancos(231, 240),
    });
}

// DOC or TED lotes leave the agency digit blank; payment orders the whole
// account.
RegistroCnab240 segmentoADoc()
{
    // Variante keeps the base record and swaps the fields in the given range, so a change to
    // segmentoA() reaches this variant as well.
    return layout::Variante(segmentoA(), QStringLiteral("segmento A (DOC/TED)"), {F::Brancos(29, 29)});
}

RegistroCnab240 segmentoAOrdemPagamento()
{
    // One blank run replaces all six fields from the bank code to the second account digit. The
    // clearing code at 18-20 lies outside the range and is still worked out from the item.
    return layout::Variante(segmentoA(), QStringLiteral("segmento A (ordem de pagamento)"), {F::Brancos(21, 43)});
}

RegistroCnab240 segmentoB()
{
    // Columns 15-17 are blank here rather than movement codes. The postal code is split over two
    // fields, five digits and then three: 01310100 gives 01310 at 118-122 and 100 at 123-125. The
    // payment value repeats the one in segment A, with rebate, deductions and VALOR_MORA written
    // beside it.
    return comInicio("segmento B", Junta(InicioDetalhe(banco001, "B"), {F::Brancos(15, 17)}), {
        F::A(18, 18, QStringLiteral("TIPO_PESSOA_FAVORECIDO"),
             [](const C& c) { return tipoPessoa(texto(c.Item, "TIPO_PESSOA_FAVORECIDO")); }),
        F::N(19, 32, QStringLiteral("CNPJ_FAVORECIDO"), item("CNPJ_FAVORECIDO"), Digitos),
        F::A(33, 62, QStringLiteral("ENDERECO_FORNECEDOR"), item("ENDERECO_FORNECEDOR"), RCortaU),
        F::Brancos(63, 67),
        F::Brancos(68, 82),
        F::A(83, 97, QStringLiteral("BAIRRO_FORNECEDOR"), item("BAIRRO_FORNECEDOR"), RCortaU),
        F::A(98, 117, QStringLiteral("CIDADE_FORNECEDOR"), item("CIDADE_FORNECEDOR"), RCortaU),
        F::N(118, 122, QStringLiteral("CEP_FORNECEDOR (1-5)"),
             digitosDoCep("CEP_FORNECEDOR", 0, 5)),
        F::A(123, 125, QStringLiteral("CEP_FORNECEDOR (6-8)"),
             digitosDoCep("CEP_FORNECEDOR", 5, 3)),
        F::A(126, 127, QStringLiteral("UF_FORNECEDOR"), item("UF_FORNECEDOR"), U),
        F::N(128, 135, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::N(136, 150, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::N(151, 165, QStringLiteral("ABATIMENTO"), centavosItem(15, "ABATIMENTO")),
        F::N(166, 180, QStringLiteral("deduções"), centavos(15, deducoes)),
        F::N(181, 195, QStringLiteral("VALOR_MORA"), centavosItem(15, "VALOR_MORA")),
        Zeros(196, 210),
        F::Brancos(211, 225),
        F::Brancos(226, 240),
    });
}

RegistroCnab240 segmentoJ()
{
    // Carries the document value, the deductions, the additions and the resulting payment as
    // separate amounts, each 15 places wide. The barcode comes from CodigoBarrasSegmentoJ, and
    // NOSSO_NUMERO and CODIGO_INDICE go through parteBoleto instead of being copied straight from
    // the item as segment O does with NOSSO_NUMERO.
    return comInicio("segmento J", inicioDetalhe("J", "0", "00"), {
        F::N(18, 61, QStringLiteral("código de barras"), [](const C& c) { return CodigoBarrasSegmentoJ(c); }, RU),
        F::A(62, 91, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::N(92, 99, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::N(100, 114, QStringLiteral("valor do documento"), centavos(15, valorDocumento)),
        F::N(115, 129, QStringLiteral("deduções"), centavos(15, deducoes)),
        F::N(130, 144, QStringLiteral("acréscimos"), centavos(15, acrescimos)),
        F::N(145, 152, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        F::N(153, 167, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        Zeros(168, 182),
        F::A(183, 202, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), item("SEQUENCIAL_ITEM_PAGAMENTO"), Nome),
        F::A(203, 222, QStringLiteral("NOSSO_NUMERO"), parteBoleto("NOSSO_NUMERO")),
        F::N(223, 224, QStringLiteral("CODIGO_INDICE"), parteBoleto("CODIGO_INDICE")),
        F::Brancos(225, 230),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 segmentoJ52()
{
    // Shares the letter J with the previous segment; the 52 at 18-19, where segment J starts its
    // barcode, tells them apart. Payer, payee and drawer then follow in equal blocks of 56
    // columns, 1 for the type, 15 for the document and 40 for the name: 20-75, 76-131 and 132-187.
    // Documents have 15 columns here against 14 in segment B.
    return comInicio("segmento J-52", InicioDetalhe(F::N(1, 3, QStringLiteral("CODIGO_BANCO"), param("CODIGO_BANCO")), "J"), {
        F::Brancos(15, 15),
        F::Literal(16, 17, QStringLiteral("00")),
        F::Literal(18, 19, QStringLiteral("52")),
        F::A(20, 20, QStringLiteral("TIPO_PESSOA_PAGADOR"), pessoa("TIPO_PESSOA_PAGADOR")),
        F::N(21, 35, QStringLiteral("CNPJ_CPF_PAGADOR"), item("CNPJ_CPF_PAGADOR"), Digitos),
        F::A(36, 75, QStringLiteral("RAZAO_SOCIAL_PAGADOR"), item("RAZAO_SOCIAL_PAGADOR"), RCortaU),
        F::A(76, 76, QStringLiteral("TIPO_PESSOA_FAVORECIDO"), pessoa("TIPO_PESSOA_FAVORECIDO")),
        F::N(77, 91, QStringLiteral("CNPJ_FAVORECIDO"), item("CNPJ_FAVORECIDO"), Digitos),
        F::A(92, 131, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), RCortaU),
        F::A(132, 132, QStringLiteral("TIPO_PESSOA_SACADOR"), pessoa("TIPO_PESSOA_SACADOR")),
        F::N(133, 147, QStringLiteral("CNPJ_CPF_SACADOR"), item("CNPJ_CPF_SACADOR"), Digitos),
        F::A(148, 187, QStringLiteral("RAZAO_SOCIAL_SACADOR"), item("RAZAO_SOCIAL_SACADOR"), RCortaU),
        F::Brancos(188, 240),
    });
}

RegistroCnab240 segmentoO()
{
    // The barcode is written from its column as alphanumeric text, without the assembly segment J
    // uses. There is a single amount, the payment, so deductions and additions are not shown
    // separately.
    return comInicio("segmento O", inicioDetalhe("O", "0", "00"), {
        F::A(18, 61, QStringLiteral("CODIGO_BARRA_BOLETO"), item("CODIGO_BARRA_BOLETO"), CodigoRU),
        F::A(62, 91, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::N(92, 99, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::N(100, 107, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        F::N(108, 122, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::A(123, 142, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), item("SEQUENCIAL_ITEM_PAGAMENTO"), Nome),
        F::A(143, 162, QStringLiteral("NOSSO_NUMERO"), item("NOSSO_NUMERO")),
        F::Brancos(163, 230),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 segmentoW()
{
    // The taxpayer's id goes through SomenteLetrasNumeros so that punctuation does not use up its
    // 14 columns: 12.345-X is written as 12345X. The seal number and its digit are separate
    // numeric fields, at 217-225 and 226-227.
    return comInicio("segmento W", InicioDetalhe(banco001, "W"), {
        F::Literal(15, 15, QStringLiteral("1")),
        F::Literal(16, 16, QStringLiteral("1")),
        F::Brancos(17, 96),
        F::Brancos(97, 176),
        F::Literal(177, 178, QStringLiteral("01")),
        F::A(179, 184, QStringLiteral("CODIGO_RECEITA_TRIBUTO"), item("CODIGO_RECEITA_TRIBUTO"), Codigo),
        F::A(185, 186, QStringLiteral("TIPO_CONTRIBUINTE"), item("TIPO_CONTRIBUINTE"), Codigo),
        F::A(187, 200, QStringLiteral("ID_CONTRIBUINTE"),
             [](const C& c) { return SomenteLetrasNumeros(texto(c.Item, "ID_CONTRIBUINTE")); }),
        F::A(201, 216, QStringLiteral("ID_FGTS"), item("ID_FGTS"), Codigo),
        F::N(217, 225, QStringLiteral("NUMERO_LACRE_CONECT_SOCIAL"), item("NUMERO_LACRE_CONECT_SOCIAL"), Inteiro),
        F::N(226, 227, QStringLiteral("DIGITO_LACRE_CONECT_SOCIAL"), item("DIGITO_LACRE_CONECT_SOCIAL"), Inteiro),
        F::Brancos(228, 228),
        F::Brancos(229, 230),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 segmentoNComum()
{
    // Base of the tax forms. Columns 111-230 are one blank run that each form replaces in full, so
    // a form's fields must cover those 120 columns without gap or overlap. The final 231-240 is a
    // separate field so that the forms leave it alone.
    return comInicio("segmento N", inicioDetalhe("N", "0", "00"), {
        F::A(18, 37, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), item("SEQUENCIAL_ITEM_PAGAMENTO"), Nome),
        F::Brancos(38, 57),
        F::A(58, 87, QStringLiteral("NOME_CONTRIBUINTE"), item("NOME_CONTRIBUINTE"), Nome),
        F::N(88, 95, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        F::N(96, 110, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::Brancos(111, 230),
        F::Brancos(231, 240),
    });
}

// Positions 111-132 of every tax form: tax code, taxpayer type, taxpayer.
std::vector<layout::Campo<C>> tributo(std::vector<layout::Campo<C>> resto)
{
    // The form's own fields are appended after these three and must begin at 133.
    std::vector<layout::Campo<C>> campos{
        F::N(111, 116, QStringLiteral("CODIGO_RECEITA_TRIBUTO"), item("CODIGO_RECEITA_TRIBUTO")),
        F::N(117, 118, QStringLiteral("TIPO_CONTRIBUINTE"), item("TIPO_CONTRIBUINTE"), Inteiro),
        F::N(119, 132, QStringLiteral("ID_CONTRIBUINTE"), item("ID_CONTRIBUINTE"), Digitos),
    };
    for (auto& campo : resto)
        campos.push_back(std::move(campo));
    return campos;
}

layout::Campo<C> codigoFormulario(layout::Formato forma)
{
    // Writes the lote's method as the form code, which is how methods 22, 23 and 24 stay distinct
    // in the file although they share the GARE table. The field is built as alphanumeric and its
    // format then overwritten, since GARE asks for a numeric field and DARF, GPS and DARF Simples
    // for an alphanumeric one.
    layout::Campo<C> c = F::A(133, 134, QStringLiteral("MODALIDADE_PAGAMENTO do lote"), lote("MODALIDADE_PAGAMENTO"), Codigo);
    c.Forma = forma;
    return c;
}

RegistroCnab240 darf()
{
    // The payment value appears twice in the finished record, at 96-110 from the common part and
    // at 160-174 here, and both come from the same function. The fine has its own column, while
    // the other charges are summed.
    return layout::Variante(segmentoNComum(), QStringLiteral("segmento N (DARF)"), tributo({
        codigoFormulario(layout::Formato::A),
        F::N(135, 142, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(143, 159, QStringLiteral("NUMERO_REFERENCIA_TRIBUTO"), item("NUMERO_REFERENCIA_TRIBUTO")),
        F::N(160, 174, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::N(175, 189, QStringLiteral("MULTA"), centavosItem(15, "MULTA")),
        F::N(190, 204, QStringLiteral("VALOR_MORA + VALOR_OUTRAS_ENTIDADES"), centavos(15, moraMaisOutras)),
        F::N(205, 212, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::Brancos(213, 230),
    }));
}

RegistroCnab240 gps()
{
    // EXERCICIO has six columns here against eight in the DARF, so the following fields start two
    // columns earlier. No fine or VALOR_MORA is written: the amount after the payment is
    // VALOR_OUTRAS_ENTIDADES and the next 15 columns are zeros.
    return layout::Variante(segmentoNComum(), QStringLiteral("segmento N (GPS)"), tributo({
        codigoFormulario(layout::Formato::A),
        F::N(135, 140, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(141, 155, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::N(156, 170, QStringLiteral("VALOR_OUTRAS_ENTIDADES"), centavosItem(15, "VALOR_OUTRAS_ENTIDADES")),
        F::Literal(171, 185, QStringLiteral("000000000000000")),
        F::Brancos(186, 230),
    }));
}

RegistroCnab240 darfSimples()
{
    return layout::Variante(segmentoNComum(), QStringLiteral("segmento N (DARF Simples)"), tributo({
        codigoFormulario(layout::Formato::A),
        F::N(135, 142, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(143, 157, QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"), centavosItem(15, "VALOR_RECEITA_BRUTA_ACUMULADA")),
        F::N(158, 164, QStringLiteral("percentual da receita bruta"),
             [](const C& c) {
                 // Throws when the accumulated revenue is zero or negative, which would stop the
                 // record from being written. ProblemasDosTributos reports that case for method
                 // 18, so items should pass it first. The result has seven digits, the width of
                 // 158-164.
                 return PercentualReceitaBruta(c.ValorPagamento, dinheiro(c.Item, "VALOR_RECEITA_BRUTA_ACUMULADA"));
             }),
        F::N(165, 179, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::N(180, 194, QStringLiteral("MULTA"), centavosItem(15, "MULTA")),
        F::N(195, 209, QStringLiteral("VALOR_MORA + VALOR_OUTRAS_ENTIDADES"), centavos(15, moraMaisOutras)),
        F::Brancos(210, 230),
    }));
}

RegistroCnab240 darj()
{
    // The one tax form without the form code: the state registration starts at 133 in its place.
    // Its fields run right up to 230, so there is no blank filler at the end.
    return layout::Variante(segmentoNComum(), QStringLiteral("segmento N (DARJ)"), tributo({
        F::N(133, 140, QStringLiteral("INSCRICAO_ESTADUAL_TRIBUTO"), item("INSCRICAO_ESTADUAL_TRIBUTO"), Digitos),
        F::N(141, 156, QStringLiteral("NUMERO_TITULO"), item("NUMERO_TITULO"), Digitos),
        F::N(157, 171, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::Literal(172, 186, QStringLiteral("000000000000000")),
        F::N(187, 201, QStringLiteral("VALOR_MORA"), centavosItem(15, "VALOR_MORA")),
        F::N(202, 216, QStringLiteral("MULTA"), centavosItem(15, "MULTA")),
        F::N(217, 224, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::N(225, 230, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
    }));
}

RegistroCnab240 gare()
{
    // The last two amounts have 14 columns, not the usual 15, and the width passed to centavos and
    // centavosItem must follow. The form code is numeric here.
    return layout::Variante(segmentoNComum(), QStringLiteral("segmento N (GARE-SP)"), tributo({
        codigoFormulario(layout::Formato::N),
        F::N(135, 142, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::N(143, 154, QStringLiteral("INSCRICAO_ESTADUAL_TRIBUTO"), item("INSCRICAO_ESTADUAL_TRIBUTO"), Digitos),
        F::N(155, 167, QStringLiteral("CODIGO_DIVIDA_ATIVA"), item("CODIGO_DIVIDA_ATIVA"), Digitos),
        F::N(168, 173, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(174, 186, QStringLiteral("NUMERO_PARCELA_NOTIFICACAO"), item("NUMERO_PARCELA_NOTIFICACAO"), Digitos),
        F::N(187, 201, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::N(202, 215, QStringLiteral("VALOR_MORA + VALOR_OUTRAS_ENTIDADES"), centavos(14, moraMaisOutras)),
        F::N(216, 229, QStringLiteral("MULTA"), centavosItem(14, "MULTA")),
        F::Brancos(230, 230),
    }));
}

}  // namespace

const TabelasCnab240& Tabelas()
{
    // Built on the first call and kept until the program ends, so references handed out by
    // SegmentoA() stay valid. The second list maps a tax method to its form and holds the same
    // seven codes that FamiliaDaModalidade places in family N; a new tax method has to be added to
    // both.
    static const TabelasCnab240 t{{
        {T::HeaderArquivo, cnab240_brasil::headerArquivo()},
        {T::HeaderLote, cnab240_brasil::headerLote()},
        {T::TrailerLote, cnab240_brasil::trailerLote()},
        {T::TrailerArquivo, cnab240_brasil::trailerArquivo()},
        {T::SegmentoA, cnab240_brasil::segmentoA()},
        {T::SegmentoADoc, cnab240_brasil::segmentoADoc()},
        {T::SegmentoAOrdemPagamento, cnab240_brasil::segmentoAOrdemPagamento()},
        {T::SegmentoB, cnab240_brasil::segmentoB()},
        {T::SegmentoJ, cnab240_brasil::segmentoJ()},
        {T::SegmentoJ52, cnab240_brasil::segmentoJ52()},
        {T::SegmentoO, cnab240_brasil::segmentoO()},
        {T::SegmentoW, cnab240_brasil::segmentoW()},
        {T::SegmentoNComum, cnab240_brasil::segmentoNComum()},
        {T::Darf, cnab240_brasil::darf()},
        {T::Gps, cnab240_brasil::gps()},
        {T::DarfSimples, cnab240_brasil::darfSimples()},
        {T::Darj, cnab240_brasil::darj()},
        {T::Gare, cnab240_brasil::gare()},
    }, {
        {u"16", T::Darf},
        {u"17", T::Gps},
        {u"18", T::DarfSimples},
        {u"21", T::Darj},
        {u"22", T::Gare},
        {u"23", T::Gare},
        {u"24", T::Gare},
    }};
    return t;
}

const RegistroCnab240& SegmentoA(const QString& modalidadeLote)
{
    // The choice uses the lote's method, so all items of a lote get the same variant. A code other
    // than 03 or 10, even an empty or unknown one, falls through to the plain segment.
    if (modalidadeLote == u"03")
        return Tabelas()[T::SegmentoADoc];
    if (modalidadeLote == u"10")
        return Tabelas()[T::SegmentoAOrdemPagamento];
    return Tabelas()[T::SegmentoA];
}

QString FamiliaDaModalidade(const QString& m)
{
    // The match is on the exact two-character text, so 1 does not find 01. An unlisted method
    // yields a null string, which callers can test with isEmpty().
    static const QHash<QString, QString> familias{
        {QStringLiteral("01"), QStringLiteral("A")}, {QStringLiteral("02"), QStringLiteral("A")},
        {QStringLiteral("03"), QStringLiteral("A")}, {QStringLiteral("04"), QStringLiteral("A")},
        {QStringLiteral("05"), QStringLiteral("A")}, {QStringLiteral("10"), QStringLiteral("A")},
        {QStringLiteral("30"), QStringLiteral("J")}, {QStringLiteral("31"), QStringLiteral("J")},
        {QStringLiteral("11"), QStringLiteral("O")}, {QStringLiteral("16"), QStringLiteral("N")},
        {QStringLiteral("17"), QStringLiteral("N")}, {QStringLiteral("18"), QStringLiteral("N")},
        {QStringLiteral("21"), QStringLiteral("N")}, {QStringLiteral("22"), QStringLiteral("N")},
        {QStringLiteral("23"), QStringLiteral("N")}, {QStringLiteral("24"), QStringLiteral("N")},
    };
    return familias.value(m);
}

QString CamaraCentralizadora(const ContextoCnab240& c)
{
    const QString banco = texto(c.Item, "CODIGO_BANCO_FORNECEDOR");
    // The paying bank's own code is compared as a number, so leading zeros in the stored value do
    // not matter. This test comes before the method, so such a payee gets 000 even when the method
    // would call for a clearing code.
    if (NumeroIgual(banco, u"1"))
        return QStringLiteral("000");
    const QString modalidade = texto(c.Item, "MODALIDADE_PAGAMENTO");
    // These methods get 000 whatever the payee's bank is. The remaining ones take the code from
    // CamaraDoItem.
    if (modalidade == u"02" || modalidade == u"04" || modalidade == u"05")
        return QStringLiteral("000");
    // A TED whatever the amount: the DOC the bank once cleared below
    // R$ 5.000,00 no longer runs, and a DOC stored here is refused before
    // the file is written.
    const QString camara = CamaraDoItem(c, u"1");
    // Blanks are removed before the zeros go in, as they would otherwise count towards the three
    // places: 18 followed by a blank becomes 018.
    return RemoveAcentos(ZerosEsquerda(layout::Trata(camara, {Tratamento::Maiusculas, Tratamento::BrancosAMais}, 3), 3));
}

// Fixes the due-date column for segment J. A check made through ProblemaCodigoBarras should name
// the same column, or it would judge a different barcode from the one written.
QString CodigoBarrasSegmentoJ(const ContextoCnab240& c) { return CodigoBarrasBoleto(c, "DATA_VENCIMENTO_SEM_FORMATO"); }

QString CodigoBarrasBoleto(const ContextoCnab240& c, const char* colunaVencimento)
{
    // c.Item is dereferenced, so the context must already point at the current item.
    return codbar_item::CodigoBarrasBoleto(*c.Item, colunaVencimento);
}

std::optional<QString> ProblemaCodigoBarras(const TDataSet& item, const QString& metodo, const char* colunaVencimento)
{
    // The branches follow the families: 30 and 31 are checked as boletos, 11 as a bill. For other
    // methods no value comes back because nothing was examined, so an empty result does not say
    // that the barcode column is valid.
    if (metodo == u"30" || metodo == u"31")
        return codbar_item::ProblemaBoleto(item, colunaVencimento);
    if (metodo == u"11")
        return codbar_item::ProblemaConta(item);
    return std::nullopt;
}

QStringList ProblemasDosTributos(const TDataSet& item, const QString& metodo, bool codigoGareNumerico)
{
    // Surrounding blanks are ignored and an empty value passes, so these checks reject wrong
    // characters, not absent data.
    const auto numerico = [&](const char* coluna) {
        return SoDigitosOuVazio(texto(&item, coluna).trimmed());
    };
    // Problems are accumulated rather than returned at the first one, so one pass can report
    // several for the same item.
    QStringList p;
    if (metodo == u"16" && !numerico("NUMERO_REFERENCIA_TRIBUTO"))
        p << QStringLiteral("Número de referência do DARF deve conter somente dígitos!");
    // Applied when the caller states that its layout writes the GARE code as a number.
    if (codigoGareNumerico && (metodo == u"22" || metodo == u"23" || metodo == u"24") && !numerico("CODIGO_RECEITA_TRIBUTO"))
        p << QStringLiteral("Código de receita da GARE deve conter somente dígitos!");
    // Covers the same values that make PercentualReceitaBruta throw, zero and below, but as a
    // message about the item before any record is written.
    if (metodo == u"18" && dinheiro(&item, "VALOR_RECEITA_BRUTA_ACUMULADA") <= Currency())
        p << QStringLiteral("Na Modalidade (DARF Simples) deve ser informada a receita bruta acumulada!");
    p << TributoSemIdentificacao(FormaTributoCnab240(metodo), item);
    return p;
}

QString PercentualReceitaBruta(Currency pagamento, Currency receitaBruta)
{
    // Also keeps the division below from having a zero divisor.
    if (receitaBruta.raw() <= 0)
        throw EConvertError(QStringLiteral("Receita bruta acumulada não informada para o DARF Simples!"));
    // pagamento / receita * 10000, rounded half to even, in whole numbers.
    qint64 numerador = 0;
    // Both amounts carry the same internal scale, which cancels in the ratio, so raw values can be
    // used. Multiplying before dividing keeps the fraction in integer arithmetic: 150,00 on
    // 20.000,00 gives 75, which is 0,75 per cent with two implied decimals. The product can exceed
    // 64 bits for huge amounts, and the builtin detects that instead of wrapping.
    if (__builtin_mul_overflow(pagamento.raw(), qint64(10000), &numerador))
        throw EConvertError(QStringLiteral("Valor do DARF Simples grande demais: %1").arg(pagamento.toString(2, u',')));
    const qint64 denominador = receitaBruta.raw();
    qint64 q = numerador / denominador;
    const qint64 resto = numerador % denominador;
    // Comparing resto with what is left of the divisor avoids doubling it, which could overflow.
    // On an exact tie an odd quotient goes up and an even one stays: on 20.000,00 of revenue, 3,00
    // gives 1.5 and becomes 2, while 5,00 gives 2.5 and also becomes 2.
    if (resto > denominador - resto || (resto == denominador - resto && (q % 2) != 0))
        ++q;
    // Seven is a minimum width: 75 becomes 0000075, and a longer number is not cut.
    return QStringLiteral("%1").arg(qint64(q), 7, 10, QLatin1Char('0'));
}

}  // namespace cnab240_brasil

QString SomenteLetrasNumeros(const QString& Texto)
{
    QString r;
    r.reserve(Texto.size());
    // Compares with the ASCII ranges, not QChar's letter test, so accented letters are dropped
    // rather than converted: "ação" gives "ao". Case and order are kept, and a text with nothing
    // to keep gives an empty string.
    for (QChar c : Texto)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            r.append(c);
    return r;
}

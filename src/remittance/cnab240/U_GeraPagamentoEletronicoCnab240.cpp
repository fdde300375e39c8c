/*
 * Lays out and checks the CNAB 240 payment file for whichever bank the parameters name. Each
 * record is a list of fields that pairs positions with a source read from the context; Tabelas
 * builds them once and RegistrosDaModalidade picks those of an item by its method.
 * BancoCnab240Generico hands both to the frame, with the item's amounts. The writer's ValidaItem
 * uses the same choice of records to refuse what they cannot carry, and it needs AposRecarga to
 * have read the bank's registration first.
 */
#include "remittance/cnab240/U_GeraPagamentoEletronicoCnab240.h"

#include "framework/RotinasTexto.h"
#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "remittance/cnab240/Cnab240Brasil.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/FontesRegistro.h"
#include "remittance/layout/TributosRemessa.h"
#include "remittance/leiautes/DescritorLeiaute.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

namespace cnab240_generico {

namespace {

using namespace cnab240;

// Every record carries the paying account's bank, the bank the file goes to:
// one code per file.
const layout::Campo<C> banco = F::N(1, 3, QStringLiteral("CODIGO_BANCO"), param("CODIGO_BANCO"));

// These methods get segments A and B. The list is narrower than the one below: "02", "44", "45"
// and "47" have a lote version but no segment A here. ValidaItem spells out the same five methods
// for its account rules, so the two lists have to change together.
bool metodoDeCredito(const QString& m) { return em(m, {u"01", u"03", u"05", u"41", u"43"}); }
// Methods of the first row of the lote version table.
bool metodoDaVersao45(const QString& m) { return em(m, {u"01", u"02", u"03", u"05", u"41", u"43", u"44", u"45", u"47"}); }

// Positions 1-17 of the first record of an item.
Campos inicioDetalhe(const char* segmento)
{
    // Segments A, J, O and N start this way, while B, J-52 and W fill position 15 onwards
    // themselves. The zero in position 15 also tells segment J from J-52, which has a blank there.
    return Junta(InicioDetalhe(banco, segmento), {
        F::Literal(15, 15, QStringLiteral("0")),
        F::Literal(16, 17, QStringLiteral("00")),
    });
}

// SeuNumero, written into the line.
F::Fonte seuNumero()
{
    // Appends straight to the record's line and trims only from the point where it began, so the
    // fields already written keep their spaces. TIPO "D" and item 123 give "D123", the same text
    // as SeuNumero.
    return fontes::naLinha<C>([](const C& c, QString& l) {
        const qsizetype inicio = l.size();
        fontes::AnexaDoItem(l, c.Item, "TIPO");
        fontes::AnexaDoItem(l, c.Item, "SEQUENCIAL_ITEM_PAGAMENTO");
        fontes::AparaDesde(l, inicio);
    });
}
// DARF and DARF Simples have a single field for both amounts: 10.00 of VALOR_MORA and 2.50 of
// VALOR_OUTRAS_ENTIDADES go out as 12.50. The GPS form has a field for the second alone and does
// not use this sum.
Currency moraMaisOutras(const C& c) { return dinheiro(c.Item, "VALOR_MORA") + dinheiro(c.Item, "VALOR_OUTRAS_ENTIDADES"); }

// Positions 18-102 of the file and lote headers: the company and its account.
Campos empresaEConta(Campos convenio)
{
    // The caller supplies positions 33-52, because the two headers write the agreement code
    // differently: one field of 20 places in the file header, nine places and blanks in the lote
    // header. They are joined in the middle so that the list stays in the order of the positions.
    return Junta(Junta({
        F::N(18, 18, QStringLiteral("TIPO_INSCRICAO_EMPRESA"),
             [](const C& c) { return numero(texto(c.Parametro, "TIPO_INSCRICAO_EMPRESA")); }),
        F::N(19, 32, QStringLiteral("CNPJ_EMPRESA"), param("CNPJ_EMPRESA"), DigitosInteiros),
    }, std::move(convenio)), {
        F::N(53, 57, QStringLiteral("CODIGO_AGENCIA"), param("CODIGO_AGENCIA"), Inteiro),
        F::A(58, 58, QStringLiteral("DIGITO_AGENCIA"), casaDoDigitoDaConta("DIGITO_AGENCIA", 0, 1)),
        F::N(59, 70, QStringLiteral("NUMERO_CONTA"), param("NUMERO_CONTA"), Inteiro),
        F::A(71, 71, QStringLiteral("DIGITO_CONTA (1)"), casaDoDigitoDaConta("DIGITO_CONTA", 0, 2), U),
        F::A(72, 72, QStringLiteral("DIGITO_CONTA (2)"), casaDoDigitoDaConta("DIGITO_CONTA", 1, 2), U),
        F::A(73, 102, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), param("RAZAO_SOCIAL_EMPRESA"), Nome),
    });
}

RegistroCnab240 headerArquivo()
{
    // The layout version and density come from the bank's registration, which is why ValidaItem
    // refuses items while either is blank. The date and time of generation both read the context's
    // Agora, so they belong to the same instant even around midnight.
    return ComInicio("header de arquivo", Junta(InicioControle(banco, "0"), {F::Brancos(9, 17)}), Junta(
        empresaEConta({F::A(33, 52, QStringLiteral("CODIGO_CONVENIO_PAGAMENTO"), param("CODIGO_CONVENIO_PAGAMENTO"))}), {
            F::A(103, 132, QStringLiteral("BANCO"), param("BANCO"), Nome),
            F::Brancos(133, 142),
            F::Literal(143, 143, QStringLiteral("1")),
            F::N(144, 151, QStringLiteral("data de geração"), [](const C& c) { return data(c.Agora); }),
            F::N(152, 157, QStringLiteral("hora de geração"),
                 [](const C& c) { return c.Agora.time().toString(QStringLiteral("HHmmss")); }),
            F::N(158, 163, QStringLiteral("NUMERO_PAGAMENTO"), [](const C& c) { return texto(c.Pagamento, "NUMERO_PAGAMENTO"); }),
            F::N(164, 166, QStringLiteral("VERSAO_LEIAUTE_ARQUIVO_PAGFOR"), param("VERSAO_LEIAUTE_ARQUIVO_PAGFOR")),
            F::N(167, 171, QStringLiteral("DENSIDADE_GRAVACAO_PAGFOR"), param("DENSIDADE_GRAVACAO_PAGFOR")),
            F::A(172, 191, QStringLiteral("REMESSA_PIX"),
                 [](const C& c) {
                     return c.Pagamento->FieldByStaticName("REMESSA_PIX")->AsInteger() == 1 ? QStringLiteral("PIX")
                                                                                                     : QString();
                 }),
            F::Brancos(192, 211),
            F::Brancos(212, 240),
        }));
}

RegistroCnab240 headerLote()
{
    // The service and method are those of the lote, so they hold for all the items under this
    // header. Positions 223-224 carry "01" for the methods metodoDaVersao45 accepts, the same test
    // that sets their version in 14-16; a method added to that list changes both fields.
    return ComInicio("header de lote", Junta(InicioControle(banco, "1"), {
        F::Literal(9, 9, QStringLiteral("C")),
        F::N(10, 11, QStringLiteral("FINALIDADE_DOC do lote"), lote("FINALIDADE_DOC")),
        F::N(12, 13, QStringLiteral("MODALIDADE_PAGAMENTO do lote"), lote("MODALIDADE_PAGAMENTO")),
        F::N(14, 16, QStringLiteral("versão do lote"),
             [](const C& c) {
                 const QString v = VersaoDoLote(texto(c.Lote, "MODALIDADE_PAGAMENTO"), texto(c.Parametro, "CODIGO_BANCO"),
                                                texto(c.Parametro, "VERSAO_LEIAUTE_ARQUIVO_PAGFOR"));
                 // An empty version means a method outside the version table. The exception stops
                 // the export there, so that no header goes out with a version that says nothing
                 // to the bank.
                 if (v.isEmpty())
                     throw EConvertError(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo CNAB 240!")
                                             .arg(texto(c.Lote, "MODALIDADE_PAGAMENTO")));
                 return v;
             }),
        F::Brancos(17, 17),
    }), Junta(empresaEConta({
        // The agreement code in its nine places, never cut: a longer one is
        // refused.
        F::N(33, 41, QStringLiteral("CODIGO_CONVENIO_PAGAMENTO"), param("CODIGO_CONVENIO_PAGAMENTO"),
             {layout::Tratamento::BrancosAMais, layout::Tratamento::ZerosAMais}),
        F::Brancos(42, 52),
    }), Junta(Junta({
        F::Brancos(103, 142),
    }, EnderecoDaEmpresa(F::Brancos(173, 177))), {
        F::A(223, 224, QStringLiteral("forma de lançamento"),
             [](const C& c) { return metodoDaVersao45(texto(c.Lote, "MODALIDADE_PAGAMENTO")) ? QStringLiteral("01") : QString(); }),
        F::Brancos(225, 240),
    })));
}

RegistroCnab240 trailerLote()
{
    // The count and the total are read from the context when the line is written, so the details
    // of the lote have to be counted and summed before it. The total takes 18 digits in cents:
    // 1,234.56 becomes 000000000000123456.
    return ComInicio("trailer de lote", InicioControle(banco, "5"), {
        F::Brancos(9, 17),
        F::N(18, 23, QStringLiteral("registros do lote"), [](const C& c) { return QString::number(c.QtdeRegistrosLote); }),
        F::N(24, 41, QStringLiteral("total do lote"), [](const C& c) { return ValorCentavos(c.TotalLote, 18); }),
        Zeros(42, 59),
        F::Literal(60, 65, QStringLiteral("000000")),
        F::Brancos(66, 230),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 trailerArquivo()
{
    // Relies on the context in the same way as the lote trailer: the numbers of lotes and of
    // records must be final when this line is written. QtdeLotes is already text there, while the
    // record count is converted here.
    return ComInicio("trailer de arquivo", InicioControle(banco, "9"), {
        F::Brancos(9, 17),
        F::N(18, 23, QStringLiteral("QTDE_LOTES"), [](const C& c) { return c.QtdeLotes; }),
        F::N(24, 29, QStringLiteral("QtdeRegistrosRemessa"), [](const C& c) { return QString::number(c.QtdeRegistrosArquivo); }),
        F::Literal(30, 35, QStringLiteral("000000")),
        F::Brancos(36, 240),
    });
}

RegistroCnab240 segmentoA()
{
    // First record of a credit, which RegistrosDaModalidade pairs with segment B. The payee's
    // account digit is spread over two one-character fields, 42 and 43, each taking its own place
    // of the same column.
    return ComInicio("segmento A", inicioDetalhe("A"), {
        // A TED (41, 43) to another bank than the file's goes by the TED's
        // clearing code, whatever the part stores; to the file's own bank,
        // by none. The other methods carry the code the part stores.
        F::N(18, 20, QStringLiteral("CODIGO_COMPENSACAO"), [](const C& c) {
            // With a file for bank 341, method "41" to bank 001 gives "018" and to bank 341 gives
            // "000". Both codes go through numero before the comparison, so that they are compared
            // in the same form.
            if (!em(texto(c.Lote, "MODALIDADE_PAGAMENTO"), {u"41", u"43"}))
                return CamaraDoItem(c, numero(texto(c.Parametro, "CODIGO_BANCO")));
            // The payee's bank is the item's and the file's bank is the parameter's, so the same
            // TED can get either code according to the account that pays it.
            return numero(texto(c.Item, "CODIGO_BANCO_FORNECEDOR")) == numero(texto(c.Parametro, "CODIGO_BANCO"))
                       ? QStringLiteral("000")
                       : QStringLiteral("018");
        }),
        F::N(21, 23, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), item("CODIGO_BANCO_FORNECEDOR")),
        F::N(24, 28, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), item("CODIGO_AGENCIA_FORNECEDOR")),
        F::A(29, 29, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), casaDoDigito("DIGITO_AGENCIA_FORNECEDOR", 0, 1)),
        F::N(30, 41, QStringLiteral("CONTA_CORRENTE"), item("CONTA_CORRENTE")),
        F::A(42, 42, QStringLiteral("DIGITO_CONTA_CORRENTE (1)"), casaDoDigito("DIGITO_CONTA_CORRENTE", 0, 2)),
        F::A(43, 43, QStringLiteral("DIGITO_CONTA_CORRENTE (2)"), casaDoDigito("DIGITO_CONTA_CORRENTE", 1, 2)),
        F::A(44, 73, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::A(74, 93, QStringLiteral("seu número"), seuNumero()),
        F::N(94, 101, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        F::Literal(102, 104, QStringLiteral("BRL")),
        Zeros(105, 119),
        F::N(120, 134, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::Brancos(135, 154),
        Zeros(155, 162),
        Zeros(163, 177),
        F::Brancos(178, 217),
        F::N(218, 219, QStringLiteral("COMP_TIPO_SERVICO"), item("COMP_TIPO_SERVICO")),
        F::N(220, 224, QStringLiteral("FINALIDADE_DOC"), item("FINALIDADE_DOC")),
        F::A(225, 226, QStringLiteral("tipo de conta"),
             [](const C& c) {
                 // Only the two TED methods state an account type; for the others the field stays
                 // blank.
                 if (!em(texto(c.Lote, "MODALIDADE_PAGAMENTO"), {u"41", u"43"}))
                     return QString();
                 // Types "02" and "12" are written as "PP". Any other type, a blank one included,
                 // falls to "CC", so a new type of the first kind must be added to this list.
                 return em(texto(c.Item, "TIPO_CONTA_TITULO_PAGAR"), {u"02", u"12"}) ? QStringLiteral("PP")
                                                                                      : QStringLiteral("CC");
             }),
        F::Brancos(227, 229),
        F::Literal(230, 230, QStringLiteral("0")),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 segmentoB()
{
    // The postal code is split by digits: 01310100 gives 01310 in 118-122 and 100 in 123-125. The
    // due date in 128-135 makes DATA_VENCIMENTO_SEM_FORMATO required for credits, through the date
    // check in RecusaOQueOArquivoNaoLeva.
    return ComInicio("segmento B", Junta(InicioDetalhe(banco, "B"), {F::Brancos(15, 17)}), {
        F::A(18, 18, QStringLiteral("TIPO_PESSOA_FAVORECIDO"), pessoa("TIPO_PESSOA_FAVORECIDO")),
        F::N(19, 32, QStringLiteral("CNPJ_FAVORECIDO"), item("CNPJ_FAVORECIDO"), DigitosInteiros),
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
        F::Literal(226, 226, QStringLiteral("0")),
        Zeros(227, 232),
        F::Brancos(233, 240),
    });
}

RegistroCnab240 segmentoJ()
{
    // The bar code fills 44 positions, 18 to 61, and is put together by CodigoBarras. That
    // function works with DATA_VENCIMENTO_ORIGINAL, the same column as the due date in 92-99, so
    // the code and the date beside it come from one source.
    return ComInicio("segmento J", inicioDetalhe("J"), {
        F::N(18, 61, QStringLiteral("código de barras"), [](const C& c) { return CodigoBarras(c); }, RU),
        F::A(62, 91, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::N(92, 99, QStringLiteral("DATA_VENCIMENTO_ORIGINAL"), dataItem("DATA_VENCIMENTO_ORIGINAL")),
        F::N(100, 114, QStringLiteral("valor do documento"), centavos(15, valorDocumento)),
        F::N(115, 129, QStringLiteral("deduções"), centavos(15, deducoes)),
        F::N(130, 144, QStringLiteral("acréscimos"), centavos(15, acrescimos)),
        F::N(145, 152, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        F::N(153, 167, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        Zeros(168, 182),
        F::A(183, 202, QStringLiteral("seu número"), seuNumero()),
        F::Brancos(203, 222),
        F::N(223, 224, QStringLiteral("CODIGO_INDICE"), parteBoleto("CODIGO_INDICE")),
        F::Brancos(225, 230),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 segmentoJ52()
{
    // Three parties follow one another in blocks of 56 positions: the payer in 20-75, the payee in
    // 76-131 and the drawer in 132-187. Each has 1 position for the kind of person, 15 for the
    // document and 40 for the name. The document is one place wider than the 14 of segment B.
    return ComInicio("segmento J-52", InicioDetalhe(banco, "J"), {
        F::Brancos(15, 15),
        F::Literal(16, 17, QStringLiteral("00")),
        F::Literal(18, 19, QStringLiteral("52")),
        F::A(20, 20, QStringLiteral("TIPO_PESSOA_PAGADOR"), pessoa("TIPO_PESSOA_PAGADOR")),
        F::N(21, 35, QStringLiteral("CNPJ_CPF_PAGADOR"), item("CNPJ_CPF_PAGADOR"), DigitosInteiros),
        F::A(36, 75, QStringLiteral("RAZAO_SOCIAL_PAGADOR"), item("RAZAO_SOCIAL_PAGADOR"), RCortaU),
        F::A(76, 76, QStringLiteral("TIPO_PESSOA_FAVORECIDO"), pessoa("TIPO_PESSOA_FAVORECIDO")),
        F::N(77, 91, QStringLiteral("CNPJ_FAVORECIDO"), item("CNPJ_FAVORECIDO"), DigitosInteiros),
        F::A(92, 131, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), RCortaU),
        F::A(132, 132, QStringLiteral("TIPO_PESSOA_SACADOR"), pessoa("TIPO_PESSOA_SACADOR")),
        F::N(133, 147, QStringLiteral("CNPJ_CPF_SACADOR"), item("CNPJ_CPF_SACADOR"), DigitosInteiros),
        F::A(148, 187, QStringLiteral("RAZAO_SOCIAL_SACADOR"), item("RAZAO_SOCIAL_SACADOR"), RCortaU),
        F::Brancos(188, 240),
    });
}

RegistroCnab240 segmentoO()
{
    // The code comes as it stands from the item and does not pass through CodigoBarras, which is
    // for boletos. The payment date is also the item's own DATA_PAGAMENTO_BOLETO, unlike segments
    // A, J and N, which use the date of the payment; both dates here are therefore checked item by
    // item before writing.
    return ComInicio("segmento O", inicioDetalhe("O"), {
        F::A(18, 61, QStringLiteral("CODIGO_BARRA_BOLETO"), item("CODIGO_BARRA_BOLETO"), CodigoRU),
        F::A(62, 91, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::N(92, 99, QStringLiteral("DATA_VENCIMENTO_BOLETO"), dataItem("DATA_VENCIMENTO_BOLETO")),
        F::N(100, 107, QStringLiteral("DATA_PAGAMENTO_BOLETO"), dataItem("DATA_PAGAMENTO_BOLETO")),
        F::N(108, 122, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::A(123, 142, QStringLiteral("seu número"), seuNumero()),
        F::A(143, 162, QStringLiteral("NOSSO_NUMERO"), item("NOSSO_NUMERO"), Codigo),
        F::Brancos(163, 230),
        F::Brancos(231, 240),
    });
}

// The simple W: the FGTS complement with the connectivity seal and no tax
// identification.
RegistroCnab240 segmentoW()
{
    // Written after segment O only for an item with PAGAMENTO_FGTS equal to 1. The seal takes nine
    // places and its digit two, in fields of their own.
    return ComInicio("segmento W", InicioDetalhe(banco, "W"), {
        F::Literal(15, 15, QStringLiteral("1")),
        F::Literal(16, 16, QStringLiteral("1")),
        F::Brancos(17, 96),
        F::Brancos(97, 176),
        F::Literal(177, 178, QStringLiteral("01")),
        F::Brancos(179, 216),
        F::N(217, 225, QStringLiteral("NUMERO_LACRE_CONECT_SOCIAL"), item("NUMERO_LACRE_CONECT_SOCIAL"), Inteiro),
        F::N(226, 227, QStringLiteral("DIGITO_LACRE_CONECT_SOCIAL"), item("DIGITO_LACRE_CONECT_SOCIAL"), Inteiro),
        F::Brancos(228, 240),
    });
}

RegistroCnab240 segmentoNComum()
{
    // Common base of the tax records. The blanks in 111-230 hold the place of the part that
    // differs: each form below puts its own fields there with layout::Variante, and those have to
    // cover the 120 positions without a gap.
    return ComInicio("segmento N", inicioDetalhe("N"), {
        F::A(18, 37, QStringLiteral("seu número"), seuNumero()),
        F::Brancos(38, 57),
        F::A(58, 87, QStringLiteral("NOME_CONTRIBUINTE"), item("NOME_CONTRIBUINTE"), Nome),
        F::N(88, 95, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        F::N(96, 110, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::Brancos(111, 230),
        F::Brancos(231, 240),
    });
}

// Positions 111-134 of every tax form: tax code, taxpayer type, taxpayer and
// the form's method.
Campos tributo(Campos resto)
{
    // Fills 24 positions, so the rest passed in has to start at 135 and end at 230, 96 positions
    // in all. The method is repeated from the lote, which keeps it equal to the one in the lote
    // header.
    return Junta({
        F::A(111, 116, QStringLiteral("CODIGO_RECEITA_TRIBUTO"), item("CODIGO_RECEITA_TRIBUTO"), Codigo),
        F::N(117, 118, QStringLiteral("TIPO_CONTRIBUINTE"), item("TIPO_CONTRIBUINTE"), Inteiro),
        F::N(119, 132, QStringLiteral("ID_CONTRIBUINTE"), item("ID_CONTRIBUINTE"), DigitosInteiros),
        F::A(133, 134, QStringLiteral("MODALIDADE_PAGAMENTO do lote"), lote("MODALIDADE_PAGAMENTO"), Codigo),
    }, std::move(resto));
}

RegistroCnab240 darf()
{
    // The amount stands twice in the record, in 96-110 of the common part and in 160-174 here.
    // Both call the same pagamento, so a change to one of them alone would make the record
    // contradict itself.
    return layout::Variante(segmentoNComum(), QStringLiteral("segmento N (DARF)"), tributo({
        F::N(135, 142, QStringLiteral("EXERCICIO"), item("EXERCICIO"), Inteiro),
        F::A(143, 159, QStringLiteral("NUMERO_REFERENCIA_TRIBUTO"), item("NUMERO_REFERENCIA_TRIBUTO"), Codigo),
        F::N(160, 174, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::N(175, 189, QStringLiteral("MULTA"), centavosItem(15, "MULTA")),
        F::N(190, 204, QStringLiteral("VALOR_MORA + VALOR_OUTRAS_ENTIDADES"), centavos(15, moraMaisOutras)),
        F::N(205, 212, QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::Brancos(213, 230),
    }));
}

RegistroCnab240 gps()
{
    // EXERCICIO takes six places in this form, against eight in the two DARF forms, so a longer
    // value that fits those does not fit here.
    return layout::Variante(segmentoNComum(), QStringLiteral("segmento N (GPS)"), tributo({
        F::N(135, 140, QStringLiteral("EXERCICIO"), item("EXERCICIO"), Inteiro),
        F::N(141, 155, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::N(156, 170, QStringLiteral("VALOR_OUTRAS_ENTIDADES"), centavosItem(15, "VALOR_OUTRAS_ENTIDADES")),
        F::Literal(171, 185, QStringLiteral("000000000000000")),
        F::Brancos(186, 230),
    }));
}

RegistroCnab240 darfSimples()
{
    return layout::Variante(segmentoNComum(), QStringLiteral("segmento N (DARF Simples)"), tributo({
        F::N(135, 142, QStringLiteral("EXERCICIO"), item("EXERCICIO"), Inteiro),
        F::N(143, 157, QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"), centavosItem(15, "VALOR_RECEITA_BRUTA_ACUMULADA")),
        F::N(158, 164, QStringLiteral("percentual da receita bruta"),
             [](const C& c) {
                 // Worked out from ValorPagamento, which holds VALOR_BRUTO, and from the
                 // accumulated gross revenue. RecusaOQueOArquivoNaoLeva refuses method "18" when
                 // that revenue is zero or less, so the calculation gets a positive figure for a
                 // validated item.
                 return cnab240_brasil::PercentualReceitaBruta(c.ValorPagamento,
                                                               dinheiro(c.Item, "VALOR_RECEITA_BRUTA_ACUMULADA"));
             }),
        F::N(165, 179, QStringLiteral("valor do pagamento"), centavos(15, pagamento)),
        F::N(180, 194, QStringLiteral("MULTA"), centavosItem(15, "MULTA")),
        F::N(195, 209, QStringLiteral("VALOR_MORA + VALOR_OUTRAS_ENTIDADES"), centavos(15, moraMaisOutras)),
        F::Brancos(210, 230),
    }));
}

}  // namespace

const TabelasCnab240& Tabelas()
{
    // Built on the first call and never destroyed before the program ends, so the pointers
    // RegistrosDaModalidade returns stay valid. The builders use the constant banco, which is set
    // up at start-up: a call from the static initialisation of another file could come before it.
    // The second list ties a method to its form of segment N, and a new form needs an entry in
    // both lists.
    static const TabelasCnab240 t{{
        {T::HeaderArquivo, cnab240_generico::headerArquivo()},
        {T::HeaderLote, cnab240_generico::headerLote()},
        {T::TrailerLote, cnab240_generico::trailerLote()},
        {T::TrailerArquivo, cnab240_generico::trailerArquivo()},
        {T::SegmentoA, cnab240_generico::segmentoA()},
        {T::SegmentoB, cnab240_generico::segmentoB()},
        {T::SegmentoJ, cnab240_generico::segmentoJ()},
        {T::SegmentoJ52, cnab240_generico::segmentoJ52()},
        {T::SegmentoO, cnab240_generico::segmentoO()},
        {T::SegmentoW, cnab240_generico::segmentoW()},
        {T::Darf, cnab240_generico::darf()},
        {T::Gps, cnab240_generico::gps()},
        {T::DarfSimples, cnab240_generico::darfSimples()},
    }, {
        {u"16", T::Darf},
        {u"17", T::Gps},
        {u"18", T::DarfSimples},
    }};
    return t;
}

TRegistrosDoItem RegistrosDaModalidade(const QString& m, bool fgts)
{
    // The first record is the payment and the second its complement. A method that matches no test
    // falls to the table of segment N, which lists "16", "17" and "18"; the others, "21" to "24"
    // among them, have no record and are refused, although VersaoDoLote knows some of them. The
    // FGTS flag matters only to method "11".
    if (metodoDeCredito(m))
        return {&Tabelas()[T::SegmentoA], &Tabelas()[T::SegmentoB]};
    if (em(m, {u"30", u"31"}))
        return {&Tabelas()[T::SegmentoJ], &Tabelas()[T::SegmentoJ52]};
    if (m == u"11")
        return {&Tabelas()[T::SegmentoO], fgts ? &Tabelas()[T::SegmentoW] : nullptr};
    return {Tabelas().SegmentoN(m)};
}

QString VersaoDoLote(const QString& m, const QString& codigoBanco, const QString& versaoArquivo)
{
    // For bank 41 the lote takes the version of the file, filled with zeros to three places, so
    // "40" gives "040". For any other bank these methods get "045", whatever version the
    // registration holds. An empty result tells the lote header to stop.
    if (metodoDaVersao45(m))
        return numero(codigoBanco) == u"41" ? ZerosEsquerda(versaoArquivo, 3) : QStringLiteral("045");
    if (em(m, {u"30", u"31"}))
        return QStringLiteral("040");
    if (em(m, {u"11", u"16", u"17", u"18", u"21", u"22", u"23", u"24"}))
        return QStringLiteral("012");
    return {};
}

QString SeuNumero(const ContextoCnab240& c)
{
    // Joins the same two columns, in the same order, as the field seuNumero writes into the
    // records. A change to one has to be made in the other, or this text no longer equals the one
    // in the file.
    return (texto(c.Item, "TIPO") + texto(c.Item, "SEQUENCIAL_ITEM_PAGAMENTO")).trimmed();
}

QString CodigoBarras(const ContextoCnab240& c)
{
    // The due date column chosen here is also the one RecusaCodigoDeBarrasECredito passes to its
    // check, so the code is checked with the date it is written with.
    return cnab240_brasil::CodigoBarrasBoleto(c, "DATA_VENCIMENTO_ORIGINAL");
}

namespace {

QString textoDe(const TDataSet& ds, const char* coluna) { return ds.FieldByStaticName(coluna)->AsString(); }
bool vazio(const TDataSet& ds, const char* coluna) { return textoDe(ds, coluna).trimmed().isEmpty(); }
bool semData(const TDataSet& ds, const char* coluna) { return !ds.FieldByStaticName(coluna)->AsDateTime().isValid(); }

// The first ten characters of the title number, less its first "-" and then
// its first "/", read as a number.
bool numeroTituloValido(const QString& numeroTitulo)
{
    // The cut to ten characters comes before the removals, so the signs count towards the ten:
    // "1234-5/678901" becomes "1234-5/678" and then "12345678", which is valid. A second "-" stays
    // in the text and makes it fail.
    QString t = numeroTitulo.left(10);
    if (const qsizetype i = t.indexOf(u'-'); i >= 0)
        t.remove(i, 1);
    if (const qsizetype i = t.indexOf(u'/'); i >= 0)
        t.remove(i, 1);
    // A blank title, or one made only of the removed signs such as "-/", leaves nothing to read
    // and is not valid.
    if (t.isEmpty())
        return false;
    // Only whether the text parses matters; the value is dropped. The decimal separator of the
    // settings is accepted, so "123,45" passes where that is a comma, and a title with letters
    // such as "NF1001" does not.
    return Currency::parse(t, formatSettings().DecimalSeparator).has_value();
}

}  // namespace

// Looks at the bank that issued the boleto, not at the supplier's bank or the bank of the file. It
// selects which parts of the code the rules below ask for.
bool BoletoBradesco(const TDataSet& item) { return codbar_item::BancoDoBoleto(item) == u"237"; }

bool CodigoBarrasIncompleto(const TDataSet& item)
{
    const auto parte = [&](const char* coluna) { return codbar_item::ParteBoleto(item, coluna).trimmed(); };
    // A boleto of bank 237 is judged by its NOSSO_NUMERO and one of another bank by its
    // CAMPO_LIVRE. Fewer than five characters after trimming count as incomplete: "1234" fails and
    // "12345" passes. The check digit and the index are required in both cases.
    return parte(BoletoBradesco(item) ? "NOSSO_NUMERO" : "CAMPO_LIVRE").size() < 5 || parte("DIGITO_CODIGO_BARRA").isEmpty() ||
           parte("CODIGO_INDICE").isEmpty();
}

QString RecusaCodigoBarrasIncompleto(const TDataSet& item)
{
    // Chooses the message and does not test the item: called for a complete boleto, it would still
    // return the last text, so callers ask CodigoBarrasIncompleto first. The message about the
    // layout wins, but only for a boleto of bank 237, since the others are not judged by that
    // number.
    if (const auto falta = codbar_item::FaltaParteDoLayout(item, "NOSSO_NUMERO", QStringLiteral("o nosso número")))
        if (BoletoBradesco(item))
            return *falta;
    // Catches what the first test let through, such as a number of one to four characters. If the
    // number is long enough, the missing part is the check digit or the index, and the general
    // message applies.
    if (BoletoBradesco(item) && codbar_item::ParteBoleto(item, "NOSSO_NUMERO").trimmed().size() < 5)
        return QStringLiteral("Boleto do banco 237 sem nosso número: só o lay-out de código de barras do banco 237 (Cadastro de "
                              "Bancos, \"Tipos de Códigos de Barra\") o preenche, e ele falta ou não o preencheu. Cadastre o "
                              "lay-out e capture o boleto de novo!");
    return QStringLiteral("A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!");
}

// ComNossoNumero asks for that number with a message of its own. The generic writer passes false,
// which leaves it to the test for an incomplete code. Refusals are gathered first and registered
// at the end, in the order of the tests.
void RegrasBoleto(const TDataSet& item, bool ComNossoNumero, const std::function<void(const QString&)>& Registra)
{
    const auto parte = [&](const char* coluna) { return codbar_item::ParteBoleto(item, coluna).trimmed(); };
    // A part that only the bank's layout reads from a whole code is missing
    // for want of the layout: said once, naming it, never blamed on the code.
    QStringList recusas;
    // The text given by the caller is used only when FaltaParteDoLayout has no explanation for the
    // blank part.
    auto exige = [&](const char* coluna, const QString& descricao, const QString& mensagem) {
        if (parte(coluna).isEmpty())
            recusas << codbar_item::FaltaParteDoLayout(item, coluna, descricao).value_or(mensagem);
    };
    // The carteira and the nosso número are required by name only for boletos of bank 237; another
    // bank's boleto goes straight to the common tests.
    if (BoletoBradesco(item)) {
        exige("CARTEIRA", QStringLiteral("a carteira"),
              QStringLiteral("O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"));
        if (ComNossoNumero)
            exige("NOSSO_NUMERO", QStringLiteral("o nosso número"),
                  QStringLiteral("O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"));
    }
    if (CodigoBarrasIncompleto(item))
        recusas << RecusaCodigoBarrasIncompleto(item);
    // Required for a boleto of any bank, and tested even when the code was already found
    // incomplete, so both messages can appear.
    if (parte("FATOR_VENCIMENTO").isEmpty())
        recusas << QStringLiteral("O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!");
    // Two tests can give the same text: a blank NOSSO_NUMERO may be refused by exige and again by
    // RecusaCodigoBarrasIncompleto. The user then reads it once.
    recusas.removeDuplicates();
    for (const QString& r : recusas)
        Registra(r);
}

bool NumeroTituloInvalido(const TDataSet& item)
{
    // All the conditions must hold before the number is looked at. An item of another TIPO, method
    // or document type gives false however its title is written, since false here means only that
    // this rule has no objection.
    return textoDe(item, "TIPO") == u"D" && textoDe(item, "MODALIDADE_PAGAMENTO") == u"01" &&
           em(textoDe(item, "TIPO_DOCUMENTO"), {u"01", u"03"}) && !numeroTituloValido(textoDe(item, "NUMERO_TITULO"));
}

void RecusaCodigoDeBarrasECredito(const TDataSet& item, const QString& banco, const std::function<void(const QString&)>& Registra)
{
    const QString m = textoDe(item, "MODALIDADE_PAGAMENTO");
    // A boleto of another bank read incompletely has its own message already.
    const bool incompleto = m == u"31" && vazio(item, "CODIGO_BARRA_BOLETO") &&
                            (CodigoBarrasIncompleto(item) || vazio(item, "FATOR_VENCIMENTO"));
    // The bar code check is skipped only for method "31" with no whole code stored and parts
    // missing, the case RegrasBoleto refuses. When CODIGO_BARRA_BOLETO is filled the check runs
    // even if the parts are blank, because there is a code to examine.
    if (!incompleto)
        if (const auto p = cnab240_brasil::ProblemaCodigoBarras(item, m, "DATA_VENCIMENTO_ORIGINAL"))
            Registra(*p);
    // This check runs for every method, whatever the bar code gave. The bank's code is turned into
    // a number, so "001" counts as 1; a blank or unreadable code becomes 0.
    if (const auto p = codbar_item::ProblemaCreditoOutroBanco(item, u"01", int(banco.trimmed().toLongLong()),
                                                              QStringLiteral("41 (TED para outro titular) ou 43 (TED para o mesmo titular)")))
        Registra(*p);
}

void RecusaOQueOArquivoNaoLeva(const TDataSet& item, const TRegistrosDoItem& registros, const QString& arquivo,
                               const std::function<void(const QString&)>& Registra)
{
    // Order matters here: a blank service is reported in any case, then a blank method or one
    // without records ends the function, because the date checks need the records to look into.
    const QString m = textoDe(item, "MODALIDADE_PAGAMENTO");
    if (textoDe(item, "FINALIDADE_DOC").trimmed().isEmpty())
        Registra(QStringLiteral("Serviço (finalidade) do pagamento não preenchido!"));
    if (m.trimmed().isEmpty())
        return;  // the common rule says so
    // With no record there is nothing to look for below, so this message stands alone for the
    // method.
    if (registros.vazio()) {
        Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo %2!").arg(m, arquivo));
        return;
    }
    // A date a record carries but the item lacks would go out as zeros.
    static const std::pair<const char*, const char*> datas[] = {
        {"DATA_VENCIMENTO_SEM_FORMATO", "vencimento do título"},
        {"DATA_VENCIMENTO_ORIGINAL", "vencimento original do boleto"},
        {"DATA_VENCIMENTO_BOLETO", "vencimento do boleto"},
        {"DATA_PAGAMENTO_BOLETO", "pagamento do boleto"},
    };
    // A date is required only if one of the item's records has a field whose description equals
    // the column name. Method "11" therefore needs both boleto dates, and method "01" only
    // DATA_VENCIMENTO_SEM_FORMATO, from segment B. Changing the description of such a field in the
    // tables would switch its check off without any error.
    for (const auto& [coluna, nome] : datas) {
        bool usada = false;
        for (int i = 0; i < registros.Quantidade && !usada; ++i)
            for (const auto& campo : registros.Registros[i]->Campos)
                usada = usada || campo.Descricao == QLatin1String(coluna);
        // Several dates can be missing from one item, and each gets its own message.
        if (usada && semData(item, coluna))
            Registra(QStringLiteral("Data de %1 não informada!").arg(QString::fromUtf8(nome)));
    }
    // Currency() is zero, so a blank, zero or negative revenue is refused. The percentage in the
    // DARF Simples record is calculated from this value.
    if (m == u"18" && dinheiro(&item, "VALOR_RECEITA_BRUTA_ACUMULADA") <= Currency())
        Registra(QStringLiteral("Na Modalidade (DARF Simples) deve ser informada a receita bruta acumulada!"));
    for (const QString& p : TributoSemIdentificacao(FormaTributoCnab240(m), item))
        Registra(p);
}

}  // namespace cnab240_generico

using cnab240::dinheiro;
using cnab240::texto;

const TBancoCnab240& BancoCnab240Generico()
{
    // The records are those of Tabelas for every lote, so the header and trailer functions take a
    // context they do not need, to match the type the frame calls.
    static const TBancoCnab240 banco{
        .Tabelas = cnab240_generico::Tabelas,
        .HeaderLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_generico::Tabelas()[TabelaCnab240::HeaderLote]; },
        .TrailerLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_generico::Tabelas()[TabelaCnab240::TrailerLote]; },
        .ValoresDoItem =
            [](ContextoCnab240& c) {
                // The additions and deductions follow the Banco do Brasil calculation, using the
                // date of the payment and the day of the file's timestamp. A different rule for
                // this file would need a function of its own.
                c.ValorPagamento = dinheiro(c.Item, "VALOR_BRUTO");
                c.Valores = ValoresItemBrasil(*c.Item, c.Pagamento->FieldByStaticName("DATA_PAGAMENTO")->AsDateTime(),
                                              c.Agora.date());
            },
        .RegistrosDoItem =
            [](const ContextoCnab240& c) {
                // The method is read from the lote here and from the item in ValidaItem, so the
                // check covers the records written only while an item sits in a lote of its own
                // method. The FGTS flag is the item's in both places.
                return cnab240_generico::RegistrosDaModalidade(
                    texto(c.Lote, "MODALIDADE_PAGAMENTO"), c.Item->FieldByStaticName("PAGAMENTO_FGTS")->AsInteger() == 1);
            },
        .ValorDoDetalhe = cnab240::ValorDoDetalhe,
    };
    return banco;
}

// The generic file is for a bank with no layout of its own: the checker knows
// no bank of it, and its batches are measured by their layout text.
const TDescritorLeiaute& DescritorCnab240()
{
    // One instance serves the run, and Politica returns the policy inside it, so the writer and
    // the descriptor cannot disagree.
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::Cnab240,
        .Nome = "Cnab240",
        .Rotina = "cnab240",
        // The generic file follows the configuration as well.
        .Politica = {.Nome = QStringLiteral("CNAB 240"), .Tag = QStringLiteral("7863"),
                     .CpfCnpj = TRegraCpfCnpj::Configuracao, .Modalidade = TRegraModalidade::AntesDasProprias,
                     .Diretorio = TTesteDiretorio::AntesDoNome},
        .Tabelas = [] { return TabelasDoLeiaute(cnab240_generico::Tabelas().Registros(), 240); },
        .Verificacao = {.CodigoBanco = 0, .Familia = TFamiliaVerificacao::Outra},
        .Retorno = "cnab240",
    };
    return d;
}

const TPoliticaRemessa& TEscritorCnab240Generico::Politica() const { return DescritorCnab240().Politica; }

void TEscritorCnab240Generico::AposRecarga(TExecucaoRemessa& execucao)
{
    // The base class goes first, then the bank's registration is read again, because a reload can
    // bring other parameters and ValidaItem would otherwise judge items by the old ones.
    TEscritorCnab240Validado::AposRecarga(execucao);
    LeCadastroDoBanco(*execucao.Envio().Q_Parametro);
}

void TEscritorCnab240Generico::LeCadastroDoBanco(const TDataSet& parametro)
{
    // Starts from the worst case: no code and an incomplete registration. A closed or empty data
    // set leaves it so, and ValidaItem then refuses each item instead of accepting values left
    // from an earlier read.
    codigoBanco_.clear();
    registroIncompleto_ = true;
    if (parametro.Active() && !parametro.IsEmpty()) {
        codigoBanco_ = texto(&parametro, "CODIGO_BANCO");
        // Either field missing is enough, and spaces count as missing.
        registroIncompleto_ = texto(&parametro, "VERSAO_LEIAUTE_ARQUIVO_PAGFOR").trimmed().isEmpty() ||
                              texto(&parametro, "DENSIDADE_GRAVACAO_PAGFOR").trimmed().isEmpty();
    }
}

void TEscritorCnab240Generico::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    using namespace cnab240_generico;
    // Hides the function of the same name in cnab240_generico and keeps the item, so the rules
    // below name only the column.
    const auto vazio = [&](const char* coluna) { return texto(&item, coluna).trimmed().isEmpty(); };
    const QString m = texto(&item, "MODALIDADE_PAGAMENTO");
    const QString bancoFornecedor = texto(&item, "CODIGO_BANCO_FORNECEDOR");
    const bool credito = m == u"01" || m == u"03" || m == u"05" || m == u"41" || m == u"43";
    // A boleto is paid by its code: segment J carries no account of the
    // supplier, whose bank is often another than the boleto's.
    if ((credito || m == u"30") && bancoFornecedor.trimmed().isEmpty())
        Registra(QStringLiteral("Código banco fornecedor incorreto!"));
    // Method "02" asks for the branch and its digit but not for the account, so it stays out of
    // the credito list.
    if (m == u"02" && (vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("DIGITO_AGENCIA_FORNECEDOR")))
        Registra(QStringLiteral("Verifique a Agencia e dígito da Agência!"));
    if (credito && (vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("DIGITO_AGENCIA_FORNECEDOR") || vazio("CONTA_CORRENTE") ||
                    vazio("DIGITO_CONTA_CORRENTE")))
        Registra(QStringLiteral("Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"));
    // Comes before RecusaCodigoDeBarrasECredito, which says nothing about an incomplete code
    // because it counts on the message given here.
    if (m == u"31")
        RegrasBoleto(item, false, Registra);
    if (NumeroTituloInvalido(item))
        Registra(QStringLiteral("Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"));
    // The fault lies in the bank's registration and not in the item, so every item validated gets
    // this message until the two fields are filled. The code at its end is blank when no
    // registration was read.
    if (registroIncompleto_)
        Registra(QStringLiteral("Os campos \"Versão Layout Arquivo\" e \"Densidade Gravação Remessa\" não estão preenchidos "
                                "corretamente no Cadastro do Banco ") +
                 codigoBanco_);
    // Uses the same choice of records as the writing, so a method added there is accepted here
    // without another list to change.
    RecusaOQueOArquivoNaoLeva(item, RegistrosDaModalidade(m, item.FieldByStaticName("PAGAMENTO_FGTS")->AsInteger() == 1),
                              QStringLiteral("CNAB 240"), Registra);
    RecusaCodigoDeBarrasECredito(item, codigoBanco_, Registra);
    if (const auto p = codbar_item::ProblemaCamaraDoc(item, u"03", u"700", codbar_item::UseTed4143()))
        Registra(*p);
    // Unlike the Banco do Brasil writer, this one also tests the fit of the values when other
    // problems were found. A blank method is left out, since it selects no records to measure
    // against.
    if (!m.trimmed().isEmpty())
        for (const QString& p : NaoCabem(item, m))
            Registra(p);
}

void GeraPagamentoEletronicoCnab240(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    // The registration flag starts to mean something only after the run calls AposRecarga on this
    // writer, so each export uses a new one and carries nothing over from the last.
    TEscritorCnab240Generico escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}

/*
 * Builds the records of Banco Real's 240-position payment file by taking Banco do Brasil's records
 * and overriding the fields that differ, and checks items before they are written. The records are
 * built once, on the first call of Tabelas(). FamiliaDaModalidade turns a lote's method into a
 * family of detail records: registrosDoItem picks the records by it and ValidaItem refuses a
 * method whose family is empty, so the two agree on what can be written. BancoReal() hands these
 * pieces to the CNAB 240 frame, and GeraPagamentoEletronicoReal starts the run with a writer that
 * carries them.
 */
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"

#include "remittance/cnab240/Cnab240Brasil.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "platform/db/DataSet.h"
#include "remittance/layout/TributosRemessa.h"
#include "remittance/leiautes/DescritorLeiaute.h"

#include <zorva/errors.h>

#include <QHash>

namespace cnab240_real {

namespace {

using namespace cnab240;
namespace bb = cnab240_brasil;

const layout::Campo<C> banco356() { return F::Literal(1, 3, QStringLiteral("356")); }

// A Banco do Brasil record with Real's bank code and the fields that differ.
RegistroCnab240 doReal(const RegistroCnab240& base, const char* nome, Campos diferencas)
{
    // The bank code joins the differences here, so a record that passes an empty list, such as
    // segment O, still changes from Banco do Brasil's code to 356.
    diferencas.insert(diferencas.begin(), banco356());
    return layout::Variante(base, QString::fromUtf8(nome), std::move(diferencas));
}

// Positions 33-52 of the file and lote headers: the company's agency and
// account at Real, where Banco do Brasil writes its agreement.
Campos agenciaEConta()
{
    // The four fields must go on filling 33-52 without a gap (4 + 7 + 2 + 7 = 20 positions), since
    // they replace the agreement in both headers.
    return {
        F::N(33, 36, QStringLiteral("CODIGO_AGENCIA"), param("CODIGO_AGENCIA"), Inteiro),
        F::N(37, 43, QStringLiteral("NUMERO_CONTA"), param("NUMERO_CONTA"), Inteiro),
        F::Literal(44, 45, QStringLiteral("PG")),
        F::Brancos(46, 52),
    };
}

RegistroCnab240 headerArquivo()
{
    return doReal(bb::Tabelas()[T::HeaderArquivo], "header de arquivo", Junta(agenciaEConta(), {
        F::A(103, 132, QStringLiteral("\"ABN AMRO REAL S.A.\""), constante(QStringLiteral("ABN AMRO REAL S.A."))),
        F::Literal(164, 166, QStringLiteral("040")),
        F::Brancos(212, 240),
    }));
}

RegistroCnab240 headerLote()
{
    // The version is worked out when the lote is written, not when the table is built, so one
    // header record serves the "010" and the "030" lotes. A method that is not a number raises
    // EConvertError at that moment.
    return doReal(bb::Tabelas()[T::HeaderLote], "header de lote", Junta(agenciaEConta(), {
        F::N(14, 16, QStringLiteral("versão do lote"),
             [](const C& c) { return VersaoLote(texto(c.Lote, "MODALIDADE_PAGAMENTO")); }),
    }));
}

RegistroCnab240 trailerLote()
{
    return doReal(bb::Tabelas()[T::TrailerLote], "trailer de lote", {F::Literal(60, 65, QStringLiteral("000000"))});
}

RegistroCnab240 trailerArquivo() { return doReal(bb::Tabelas()[T::TrailerArquivo], "trailer de arquivo", {}); }

// The payee's whole account for every method, and the clearing house as the
// item stores it; the TED methods carry the TED's code whatever the part
// stores.
RegistroCnab240 segmentoA()
{
    // The base is Banco do Brasil's segment A for method "01" whatever the lote's method is; the
    // clearing house is the one field that looks at the method here.
    return doReal(bb::SegmentoA(QStringLiteral("01")), "segmento A", {
        F::N(18, 20, QStringLiteral("CODIGO_COMPENSACAO"), [](const C& c) {
            return em(texto(c.Lote, "MODALIDADE_PAGAMENTO"), {u"41", u"43"}) ? QStringLiteral("018")
                                                                            : CamaraDoItem(c, u"356");
        }),
    });
}

RegistroCnab240 segmentoB()
{
    // Positions 128-150 are zeros, so the date and the first amount of the base record are not
    // sent; of the item's amounts, this list fills in the fine at 196-210.
    return doReal(bb::Tabelas()[T::SegmentoB], "segmento B", {
        Zeros(128, 135),
        Zeros(136, 150),
        F::N(196, 210, QStringLiteral("MULTA"), centavosItem(15, "MULTA")),
        F::Brancos(211, 225),
        F::Literal(226, 226, QStringLiteral("0")),
        F::Brancos(227, 240),
    });
}

RegistroCnab240 segmentoJ() { return doReal(bb::Tabelas()[T::SegmentoJ], "segmento J", {F::Brancos(223, 224)}); }
RegistroCnab240 segmentoO() { return doReal(bb::Tabelas()[T::SegmentoO], "segmento O", {}); }
RegistroCnab240 segmentoW() { return doReal(bb::Tabelas()[T::SegmentoW], "segmento W", {}); }

// The tax code is text in every form of this bank.
layout::Campo<C> codigoReceita()
{
    return F::A(111, 116, QStringLiteral("CODIGO_RECEITA_TRIBUTO"), item("CODIGO_RECEITA_TRIBUTO"));
}

RegistroCnab240 darf()
{
    // SegmentoN returns a pointer that is dereferenced at once, here and in the forms below: Banco
    // do Brasil's table must keep an entry for "16", "17", "18" and "22".
    return doReal(*bb::Tabelas().SegmentoN(QStringLiteral("16")), "segmento N (DARF)", {
        codigoReceita(),
        F::N(190, 204, QStringLiteral("VALOR_MORA"), centavosItem(15, "VALOR_MORA")),
    });
}

RegistroCnab240 gps()
{
    return doReal(*bb::Tabelas().SegmentoN(QStringLiteral("17")), "segmento N (GPS)", {
        codigoReceita(),
        F::N(156, 170, QStringLiteral("acréscimos"), centavos(15, acrescimos)),
    });
}

RegistroCnab240 darfSimples()
{
    return doReal(*bb::Tabelas().SegmentoN(QStringLiteral("18")), "segmento N (DARF Simples)", {
        codigoReceita(),
        F::N(195, 209, QStringLiteral("VALOR_MORA"), centavosItem(15, "VALOR_MORA")),
    });
}

RegistroCnab240 gare()
{
    // Built from the form of "22" but used for "22", "23" and "24" alike, which is why 133-134 is
    // read from the lote instead of being a fixed code.
    return doReal(*bb::Tabelas().SegmentoN(QStringLiteral("22")), "segmento N (GARE-SP)", {
        codigoReceita(),
        F::A(133, 134, QStringLiteral("MODALIDADE_PAGAMENTO do lote"), lote("MODALIDADE_PAGAMENTO"), Codigo),
        F::N(202, 215, QStringLiteral("VALOR_MORA"), centavosItem(14, "VALOR_MORA")),
    });
}

// IPVA, vehicle licensing and DPVAT share one form.
RegistroCnab240 veiculo()
{
    // The lote's method tells the three taxes apart: it goes into 133-134, and "26" also puts "1"
    // into 163, which stays blank for "25" and "27". Position 162 takes just the first character
    // of NUMERO_PARCELA_NOTIFICACAO.
    return doReal(bb::Tabelas()[T::SegmentoNComum], "segmento N (IPVA/licenciamento/DPVAT)", {
        codigoReceita(),
        F::N(117, 118, QStringLiteral("TIPO_CONTRIBUINTE"), item("TIPO_CONTRIBUINTE"), Inteiro),
        F::N(119, 132, QStringLiteral("ID_CONTRIBUINTE"), item("ID_CONTRIBUINTE"), Digitos),
        F::A(133, 134, QStringLiteral("MODALIDADE_PAGAMENTO do lote"), lote("MODALIDADE_PAGAMENTO"), Codigo),
        F::N(135, 138, QStringLiteral("EXERCICIO"), item("EXERCICIO")),
        F::N(139, 147, QStringLiteral("RENAVAM"), digitosSignificativos("RENAVAM")),
        F::A(148, 149, QStringLiteral("UNIDADE_FEDERATIVA"), item("UNIDADE_FEDERATIVA"), Codigo),
        F::N(150, 154, QStringLiteral("CODIGO_MUNICIPIO"), item("CODIGO_MUNICIPIO"), DigitosInteiros),
        F::N(155, 161, QStringLiteral("PLACA"), item("PLACA"), DigitosInteiros),
        F::A(162, 162, QStringLiteral("opção de pagamento"),
             [](const C& c) { return caractere(texto(c.Item, "NUMERO_PARCELA_NOTIFICACAO"), 0); }),
        F::A(163, 163, QStringLiteral("licenciamento"),
             [](const C& c) { return texto(c.Lote, "MODALIDADE_PAGAMENTO") == u"26" ? QStringLiteral("1") : QString(); }),
        F::Brancos(164, 230),
    });
}

}  // namespace

const TabelasCnab240& Tabelas()
{
    // The first list ties each record to its key; the second sends a tax method to one of those
    // keys and is what SegmentoN searches. A new tax method needs an entry in the second list, or
    // FamiliaDaModalidade will take it for a credit.
    static const TabelasCnab240 t{{
        {T::HeaderArquivo, cnab240_real::headerArquivo()},
        {T::HeaderLote, cnab240_real::headerLote()},
        {T::TrailerLote, cnab240_real::trailerLote()},
        {T::TrailerArquivo, cnab240_real::trailerArquivo()},
        {T::SegmentoA, cnab240_real::segmentoA()},
        {T::SegmentoB, cnab240_real::segmentoB()},
        {T::SegmentoJ, cnab240_real::segmentoJ()},
        {T::SegmentoO, cnab240_real::segmentoO()},
        {T::SegmentoW, cnab240_real::segmentoW()},
        {T::Darf, cnab240_real::darf()},
        {T::Gps, cnab240_real::gps()},
        {T::DarfSimples, cnab240_real::darfSimples()},
        {T::Gare, cnab240_real::gare()},
        {T::Veiculo, cnab240_real::veiculo()},
    }, {
        {u"16", T::Darf},
        {u"17", T::Gps},
        {u"18", T::DarfSimples},
        {u"22", T::Gare},
        {u"23", T::Gare},
        {u"24", T::Gare},
        {u"25", T::Veiculo},
        {u"26", T::Veiculo},
        {u"27", T::Veiculo},
    }};
    return t;
}

namespace {

// The lote method as a whole number, or nothing when it is not one.
std::optional<int> numeroDaModalidade(const QString& modalidade)
{
    const QString t = modalidade.trimmed();
    // At most nine digits keeps the value (up to 999999999) inside an int, so the toInt below
    // cannot overflow.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    // Comparing with '0' to '9' refuses signs, letters inside the number and digits of other
    // scripts.
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    return t.toInt();
}

}  // namespace

QString VersaoLote(const QString& modalidade)
{
    const std::optional<int> m = numeroDaModalidade(modalidade);
    if (!m)
        throw EConvertError(QStringLiteral("'%1' não é uma modalidade de pagamento numérica").arg(modalidade));
    const int n = *m;
    // For example "11" and "17" give "010", while "01", "30" and "41" match none of the ranges and
    // give "030".
    return n == 11 || (n >= 16 && n <= 20) || (n >= 22 && n <= 27) ? QStringLiteral("010") : QStringLiteral("030");
}

// The tests go from the refused methods to the named ones, and the last return takes whatever
// number is left: "30" gives "J", "17" gives "N" through the table, and "01", "21" or "41" give
// "A".
QString FamiliaDaModalidade(const QString& m)
{
    // Method 19 has no form this file can fill, and a method that is not a
    // number has no lote version: neither can be written.
    if (!numeroDaModalidade(m) || m == u"19")
        return {};
    if (m == u"11")
        return QStringLiteral("O");
    if (m == u"30" || m == u"31")
        return QStringLiteral("J");
    if (Tabelas().SegmentoN(m))
        return QStringLiteral("N");
    return QStringLiteral("A");
}

}  // namespace cnab240_real

TAcrescimosDeducoes ValoresItemReal(const TDataSet& Item, const QDateTime& DataPagamento, const QDate& Hoje)
{
    return AcrescimosDeducoesA(LeValoresItemRemessa(Item), DataPagamento, Hoje);
}

namespace {

TRegistrosDoItem registrosDoItem(const ContextoCnab240& c)
{
    using namespace cnab240_real;
    const QString modalidade = cnab240::texto(c.Lote, "MODALIDADE_PAGAMENTO");
    const QString familia = FamiliaDaModalidade(modalidade);
    if (familia == u"A")
        return {&Tabelas()[T::SegmentoA], &Tabelas()[T::SegmentoB]};
    if (familia == u"J")
        return {&Tabelas()[T::SegmentoJ]};
    // The second slot is null unless PAGAMENTO_FGTS is 1, so an ordinary bill has segment O alone.
    if (familia == u"O")
        return {&Tabelas()[T::SegmentoO], c.Item->FieldByStaticName("PAGAMENTO_FGTS")->AsInteger() == 1 ? &Tabelas()[T::SegmentoW] : nullptr};
    if (familia == u"N")
        return {Tabelas().SegmentoN(modalidade)};
    // Reached for the empty family; ValidaItem reports such a method beforehand.
    return {};
}

}  // namespace

const TBancoCnab240& BancoReal()
{
    static const TBancoCnab240 banco{
        .Tabelas = cnab240_real::Tabelas,
        .HeaderLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_real::Tabelas()[TabelaCnab240::HeaderLote]; },
        .TrailerLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_real::Tabelas()[TabelaCnab240::TrailerLote]; },
        .ValoresDoItem =
            [](ContextoCnab240& c) {
                // What the batch says is paid goes where the bank reads the
                // amount to pay, and into the lote total.
                c.ValorPagamento = cnab240::dinheiro(c.Item, "VALOR_BRUTO");
                // Additions and deductions are worked out for the batch's payment date, with the
                // day of the run as today; they go into the context, from which the records'
                // fields take them.
                c.Valores = ValoresItemReal(*c.Item, cnab240::momento(c.Pagamento, "DATA_PAGAMENTO"), c.Agora.date());
            },
        .RegistrosDoItem = registrosDoItem,
        // Segments A, J, N and O carry their amount where Banco do Brasil's do.
        .ValorDoDetalhe = BancoBrasil().ValorDoDetalhe,
    };
    return banco;
}

const TDescritorLeiaute& DescritorReal()
{
    // Static because TEscritorReal::Politica returns a reference into it, which has to stay valid
    // after the call.
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::Real,
        .Nome = "Real",
        .Rotina = "real",
        .Politica = {.Nome = QStringLiteral("Real"), .Tag = QStringLiteral("7863"), .EsvaziaLog = true,
                     .CpfCnpj = TRegraCpfCnpj::Configuracao, .Modalidade = TRegraModalidade::AntesDasProprias,
                     .MensagemModalidade = QStringLiteral("Modalidade/Lançamento de pagamento inválida ou não preenchida!"),
                     .Diretorio = TTesteDiretorio::AntesDoNome},
        .Tabelas = [] { return TabelasDoLeiaute(cnab240_real::Tabelas().Registros(), 240); },
        .Verificacao = {.CodigoBanco = 356, .Familia = TFamiliaVerificacao::Cnab240, .Largura = 240},
        .Retorno = "real",
    };
    return d;
}

const TPoliticaRemessa& TEscritorReal::Politica() const { return DescritorReal().Politica; }

void TEscritorReal::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    // The checks go from the general to the particular: service type, method, then the contents
    // that the method calls for. A blank method gets no message from this function, and the checks
    // that depend on a method are skipped for it.
    const QString metodo = cnab240::texto(&item, "MODALIDADE_PAGAMENTO");
    // An item outside every lote, or of a method this file cannot carry, would
    // be left unpaid in a batch recorded as sent.
    if (cnab240::texto(&item, "FINALIDADE_DOC").trimmed().isEmpty())
        Registra(QStringLiteral("Serviço (finalidade) do pagamento não preenchido!"));
    if (!metodo.trimmed().isEmpty() && cnab240_real::FamiliaDaModalidade(metodo).isEmpty())
        Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo do Banco Real!").arg(metodo));
    else if (!metodo.trimmed().isEmpty()) {
        // The GARE code is text in this bank's forms.
        QStringList problemas = cnab240_brasil::ProblemasDosTributos(item, metodo, false);
        if (const auto p = cnab240_brasil::ProblemaCodigoBarras(item, metodo, "DATA_VENCIMENTO_SEM_FORMATO"))
            problemas << *p;
        // Method "01" is tested against bank 356, and the text passed along names the method to
        // use instead.
        if (const auto p = codbar_item::ProblemaCreditoOutroBanco(item, u"01", 356, QStringLiteral("03 (TED, câmara 018)")))
            problemas << *p;
        if (const auto p = codbar_item::ProblemaCamaraDoc(item, u"03", u"700", codbar_item::UseTed4143()))
            problemas << *p;
        // This file has a single RENAVAM field, nine positions at 139-147, so a vehicle number
        // that needs more room has to be refused for the vehicle taxes.
        if (TributoDeVeiculo(FormaTributoCnab240(metodo)))
            if (const auto p = RenavamQueNaoCabe(item, QStringLiteral("Banco Real"), 139, 147))
                problemas << *p;
        // Field widths are checked last and only for an item with no other problem, so that one
        // wrong value is not reported a second time as one that does not fit.
        if (problemas.isEmpty())
            problemas = NaoCabem(item, metodo);
        for (const QString& p : problemas)
            Registra(p);
    }
}

void GeraPagamentoEletronicoReal(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    // The writer is a named local so that it outlives the run, which is a temporary of the next
    // statement.
    TEscritorReal escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}

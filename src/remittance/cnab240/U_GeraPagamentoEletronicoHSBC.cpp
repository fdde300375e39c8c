/*
 * Lays out the 240-character payment file for bank code 399 and checks the items that go into it.
 * GeraPagamentoEletronicoHSBC hands a writer to TExecucaoRemessa; ValidaItem logs what an item
 * lacks or the file cannot carry, and BancoHSBC supplies the tables and callbacks that shape the
 * file. The lote's payment method decides nearly everything: the records of an item, the account
 * fields and the trailer. The fields read their values from the shared ContextoCnab240, so
 * ValoresDoItem has to fill the item's amounts there before its segments are built.
 */
#include "remittance/cnab240/U_GeraPagamentoEletronicoHSBC.h"

#include "framework/RotinasTexto.h"
#include "platform/db/DataSet.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/leiautes/DescritorLeiaute.h"

namespace cnab240_hsbc {

namespace {

using namespace cnab240;

// Built afresh on each call because every record type starts with it, through InicioControle or
// InicioDetalhe.
layout::Campo<C> banco399() { return F::Literal(1, 3, QStringLiteral("399")); }

// The document's digits as a 15-digit number without its first digit.
QString documento(const QString& texto) { return SomenteNumeros15(texto).mid(1); }
// The lambda keeps only the pointer to the column name, so the name must outlive the static tables
// that hold the lambda. The string literals passed here do.
F::Fonte documentoParam(const char* coluna)
{
    // The 14 characters that documento leaves fill positions 19-32 of the two headers exactly.
    return [coluna](const C& c) { return documento(texto(c.Parametro, coluna)); };
}
F::Fonte documentoItem(const char* coluna)
{
    return [coluna](const C& c) { return documento(texto(c.Item, coluna)); };
}

// Read from the lote, not the item: all items of a lote share one method, and the header, the
// detail records and the trailer must agree on it.
QString metodo(const C& c) { return texto(c.Lote, "MODALIDADE_PAGAMENTO"); }

// Chooses the service type in the lote header by the same test that BancoHSBC applies to the
// trailer and registrosDoItem to the segments, so the three stay in step.
bool boletos(const C& c) { return LoteDeBoletos(metodo(c)); }

// Positions 9-13 of a detail record carry the item's number, the same in each
// of its records (the frame numbers by item for this bank).
Campos inicioDetalhe(const char* segmento) { return InicioDetalhe(banco399(), segmento); }

Currency deducoesPositivas(const C& c) { return c.Valores.Deducoes > Currency() ? c.Valores.Deducoes : Currency(); }
// The same floor at zero for segment J's additions. Segment D does not go through it, since its
// principal is worked out from the additions as they stand.
Currency acrescimosPositivos(const C& c) { return c.Valores.Acrescimos > Currency() ? c.Valores.Acrescimos : Currency(); }
// The INSS principal: the payment less its additions, which D shows apart.
Currency principalInss(const C& c) { return c.ValorPagamento - c.Valores.Acrescimos; }

RegistroCnab240 headerArquivo()
{
    // The fields run on from each other up to position 240, so changing the width of one means
    // moving all those after it. The date and the time both come from c.Agora, which keeps them of
    // the same moment; 14:05:09 is written as 140509.
    return ComInicio("header de arquivo", InicioControle(banco399(), "0"), {
        F::Brancos(9, 17),
        F::Literal(18, 18, QStringLiteral("2")),
        F::N(19, 32, QStringLiteral("CNPJ_EMPRESA"), documentoParam("CNPJ_EMPRESA")),
        F::N(33, 38, QStringLiteral("IDENTIFICACAO_EMPRESA"), param("IDENTIFICACAO_EMPRESA")),
        F::Brancos(39, 52),
        F::N(53, 57, QStringLiteral("CODIGO_AGENCIA"), param("CODIGO_AGENCIA")),
        F::Brancos(58, 58),
        F::N(59, 70, QStringLiteral("NUMERO_CONTA_HSBC"), param("NUMERO_CONTA_HSBC")),
        F::A(71, 71, QStringLiteral("DIGITO_CONTA_HSBC"), param("DIGITO_CONTA_HSBC"), U),
        F::Brancos(72, 72),
        F::A(73, 102, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), param("RAZAO_SOCIAL_EMPRESA"), Nome),
        F::A(103, 132, QStringLiteral("BANCO"), param("BANCO"), Nome),
        F::Brancos(133, 142),
        F::Literal(143, 143, QStringLiteral("1")),
        F::N(144, 151, QStringLiteral("data de geração"), [](const C& c) { return data(c.Agora); }),
        F::N(152, 157, QStringLiteral("hora de geração"),
             [](const C& c) { return c.Agora.time().toString(QStringLiteral("HHmmss")); }),
        F::N(158, 163, QStringLiteral("NUMERO_PAGAMENTO"), [](const C& c) { return texto(c.Pagamento, "NUMERO_PAGAMENTO"); }),
        F::Literal(164, 166, QStringLiteral("020")),
        F::Literal(167, 171, QStringLiteral("01600")),
        F::Literal(172, 174, QStringLiteral("CPG")),
        F::Literal(175, 177, QStringLiteral("Y2K")),
        F::Brancos(178, 240),
    });
}

RegistroCnab240 headerLote()
{
    // The inner Junta puts the company's address between the fields that end at 142 and those that
    // start at 223. A boleto lote gets the fixed service type 01, and any other lote takes its own
    // FINALIDADE_DOC, which ValidaItem requires to be filled.
    return ComInicio("header de lote", InicioControle(banco399(), "1"), Junta(Junta({
        F::Literal(9, 9, QStringLiteral("C")),
        F::N(10, 11, QStringLiteral("tipo de serviço"),
             [](const C& c) { return boletos(c) ? QStringLiteral("01") : texto(c.Lote, "FINALIDADE_DOC"); }),
        F::N(12, 13, QStringLiteral("MODALIDADE_PAGAMENTO do lote"), lote("MODALIDADE_PAGAMENTO")),
        F::Literal(14, 16, QStringLiteral("020")),
        F::Brancos(17, 17),
        F::Literal(18, 18, QStringLiteral("2")),
        F::N(19, 32, QStringLiteral("CNPJ_EMPRESA"), documentoParam("CNPJ_EMPRESA")),
        F::N(33, 38, QStringLiteral("IDENTIFICACAO_EMPRESA"), param("IDENTIFICACAO_EMPRESA")),
        F::Brancos(39, 52),
        F::N(53, 57, QStringLiteral("CODIGO_AGENCIA"), param("CODIGO_AGENCIA")),
        F::Brancos(58, 58),
        F::N(59, 70, QStringLiteral("NUMERO_CONTA_HSBC"), param("NUMERO_CONTA_HSBC")),
        F::A(71, 71, QStringLiteral("DIGITO_CONTA_HSBC"), param("DIGITO_CONTA_HSBC"), {layout::Tratamento::Maiusculas, layout::Tratamento::BrancosAMais}),
        F::Brancos(72, 72),
        F::A(73, 102, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), param("RAZAO_SOCIAL_EMPRESA"), Nome),
        F::Brancos(103, 142),
    }, EnderecoDaEmpresa(F::Brancos(173, 177))), {
        F::Literal(223, 223, QStringLiteral("N")),
        F::Brancos(224, 240),
    }));
}

Campos inicioTrailerLote()
{
    // The part both trailers share, ending at position 41; each trailer adds the rest up to 240.
    // The total sits at 27-41, the range BancoHSBC names in TotalDoLote, so the two must change
    // together. A total of 1234.56 is written in cents over 15 digits, as 000000000123456.
    return Junta(InicioControle(banco399(), "5"), {
        F::Brancos(9, 17),
        F::N(18, 23, QStringLiteral("registros do lote"), [](const C& c) { return QString::number(c.QtdeRegistrosLote); }),
        F::Brancos(24, 26),
        F::N(27, 41, QStringLiteral("total do lote"), [](const C& c) { return ValorCentavos(c.TotalLote, 15); }),
    });
}

// A credit lote has nothing after its total, so the rest of the record is blank.
RegistroCnab240 trailerLoteCredito() { return ComInicio("trailer de lote", inicioTrailerLote(), {F::Brancos(42, 240)}); }

RegistroCnab240 trailerLoteBoleto()
{
    // Differs from the credit trailer only in positions 43-57, which hold zeros instead of blanks.
    return ComInicio("trailer de lote (boletos)", inicioTrailerLote(), {
        F::Brancos(42, 42),
        F::Literal(43, 57, QStringLiteral("000000000000000")),
        F::Brancos(58, 240),
    });
}

RegistroCnab240 trailerArquivo()
{
    // Both counts come from the context and are final only once every lote is closed, so this
    // record has to be built last.
    return ComInicio("trailer de arquivo", InicioControle(banco399(), "9"), {
        F::Brancos(9, 17),
        F::N(18, 23, QStringLiteral("QTDE_LOTES"), [](const C& c) { return c.QtdeLotes; }),
        F::N(24, 29, QStringLiteral("QtdeRegistrosRemessa"), [](const C& c) { return QString::number(c.QtdeRegistrosArquivo); }),
        F::Brancos(30, 240),
    });
}

// The payee's agency and account by method: none for savings, salary cheques
// and INSS; a fixed account for administrative credits, INSS and salary cheques.
QString agencia(const C& c)
{
    const QString m = metodo(c);
    // Method 02 is not in this list: its account is zeroed in conta, but its agency still comes
    // from the supplier, which is why ValidaItem asks for the agency alone there.
    return m == u"05" || m == u"07" || m == u"34" ? QStringLiteral("00000") : texto(c.Item, "CODIGO_AGENCIA_FORNECEDOR");
}
QString conta(const C& c)
{
    const QString m = metodo(c);
    // Method 05 falls through to the supplier's account although its agency is zeros. The
    // constants are 12 digits long, the full width of positions 30-41.
    if (m == u"02" || m == u"34")
        return QStringLiteral("000000000000");
    if (m == u"07")
        return QStringLiteral("111111111111");
    return texto(c.Item, "CONTA_CORRENTE_HSBC");
}
QString digitoConta(const C& c)
{
    const QString m = metodo(c);
    // The cases must match those in conta, or a fixed account would go out with the supplier's own
    // digit.
    if (m == u"02" || m == u"34")
        return QStringLiteral("0");
    if (m == u"07")
        return QStringLiteral("1");
    // Position 42 holds a single character. Trimming first keeps a leading space in the column
    // from being taken as the digit.
    return caractere(texto(c.Item, "DIGITO_CONTA_CORRENTE_HSBC").trimmed(), 0);
}

RegistroCnab240 segmentoA()
{
    // Used by every accepted method except the boleto ones. The amount at 122-134 is read back by
    // valorDoDetalhe for the lote total, so moving the field means changing that range too. 150.00
    // is written there as 0000000015000.
    return ComInicio("segmento A", inicioDetalhe("A"), {
        F::Literal(15, 15, QStringLiteral("0")),
        F::Literal(16, 17, QStringLiteral("00")),
        F::A(18, 20, QStringLiteral("CODIGO_COMPENSACAO"), [](const C& c) { return CamaraDoItem(c, u"399"); }, Nome),
        F::N(21, 23, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), item("CODIGO_BANCO_FORNECEDOR")),
        F::N(24, 28, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), agencia),
        F::Brancos(29, 29),
        F::N(30, 41, QStringLiteral("CONTA_CORRENTE_HSBC"), conta),
        F::A(42, 42, QStringLiteral("DIGITO_CONTA_CORRENTE_HSBC"), digitoConta),
        F::Brancos(43, 43),
        F::A(44, 73, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::A(74, 89, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), cnab240::numeroDaEmpresa()),
        F::Brancos(90, 93),
        // The day the bank is to pay: the batch's payment date.
        F::N(94, 101, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        F::Literal(102, 104, QStringLiteral("R$ ")),
        F::Brancos(105, 121),
        F::N(122, 134, QStringLiteral("valor do pagamento"), centavos(13, pagamento)),
        F::Literal(135, 135, QStringLiteral("N")),
        F::Brancos(136, 229),
        F::Literal(230, 230, QStringLiteral("0")),
        F::Brancos(231, 240),
    });
}

RegistroCnab240 segmentoB()
{
    // Follows segment A for the same item and identifies the payee. The CEP is cut around the
    // separator at its sixth character: 01234-567 gives 01234 at 118-122 and 567 at 123-125.
    return ComInicio("segmento B", inicioDetalhe("B"), {
        F::Brancos(15, 17),
        F::A(18, 18, QStringLiteral("TIPO_PESSOA_FAVORECIDO"), pessoa("TIPO_PESSOA_FAVORECIDO")),
        F::N(19, 32, QStringLiteral("CNPJ_FAVORECIDO"), documentoItem("CNPJ_FAVORECIDO")),
        F::A(33, 62, QStringLiteral("ENDERECO_FORNECEDOR"), item("ENDERECO_FORNECEDOR"), RCortaU),
        F::Brancos(63, 82),
        F::A(83, 97, QStringLiteral("BAIRRO_FORNECEDOR"), item("BAIRRO_FORNECEDOR"), RCortaU),
        F::A(98, 117, QStringLiteral("CIDADE_FORNECEDOR"), item("CIDADE_FORNECEDOR"), RCortaU),
        F::A(118, 122, QStringLiteral("CEP_FORNECEDOR (1-5)"),
             [](const C& c) { return texto(c.Item, "CEP_FORNECEDOR").mid(0, 5); }, U),
        F::A(123, 125, QStringLiteral("CEP_FORNECEDOR (7-9)"),
             [](const C& c) { return texto(c.Item, "CEP_FORNECEDOR").mid(6, 3); }, U),
        F::A(126, 127, QStringLiteral("UF_FORNECEDOR"), item("UF_FORNECEDOR"), U),
        F::Brancos(128, 240),
    });
}

// The INSS payment: the contributor, the payment code, the competence (month
// and year the contribution refers to, as the item stores it), the principal
// and the additions, which add up to what segment A pays.
RegistroCnab240 segmentoD()
{
    // Written only for method 34, after A and B. With 1050.00 to pay and additions of 50.00, the
    // principal field gets 1000.00 and the additions field 50.00, which together give the 1050.00
    // of segment A.
    return ComInicio("segmento D", inicioDetalhe("D"), {
        F::Brancos(15, 39),
        F::N(40, 53, QStringLiteral("CNPJ_FAVORECIDO"), documentoItem("CNPJ_FAVORECIDO")),
        F::N(54, 57, QStringLiteral("CODIGO_PARAMETRO_PAG_INSS"), item("CODIGO_PARAMETRO_PAG_INSS")),
        F::N(58, 63, QStringLiteral("EXERCICIO (competência)"), item("EXERCICIO")),
        F::N(64, 78, QStringLiteral("valor principal"), centavos(15, principalInss)),
        F::Literal(79, 93, QStringLiteral("000000000000000")),
        F::N(94, 108, QStringLiteral("acréscimos"), centavos(15, acrescimos)),
        F::Brancos(109, 240),
    });
}

RegistroCnab240 segmentoJ()
{
    // The only detail record of a boleto. With 980.00 to pay, deductions of 30.00 and additions of
    // 10.00, the face value is 1000.00, since 1000.00 - 30.00 + 10.00 = 980.00. The amount at
    // 155-167 is the one valorDoDetalhe reads for the lote total.
    return ComInicio("segmento J", inicioDetalhe("J"), {
        F::Literal(15, 15, QStringLiteral("0")),
        F::Literal(16, 17, QStringLiteral("00")),
        // The boleto's own code, never one made with the supplier's bank.
        F::N(18, 61, QStringLiteral("código de barras"), [](const C& c) { return codbar_item::CodigoBarrasBoleto(*c.Item, nullptr); }, RU),
        F::A(62, 91, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        // The due date in this bank's form, whatever the payment part's bank.
        F::N(92, 99, QStringLiteral("DATA_VENCIMENTO"), dataItem("DATA_VENCIMENTO_SEM_FORMATO")),
        F::Brancos(100, 101),
        // What an item pays is what the batch says (VALOR_BRUTO); the face value
        // of a boleto is what, less its deductions and with its additions, comes
        // to that.
        F::N(102, 114, QStringLiteral("valor do título"), centavos(13, valorDocumento)),
        F::Brancos(115, 116),
        F::N(117, 129, QStringLiteral("deduções"), centavos(13, deducoesPositivas)),
        F::Brancos(130, 131),
        F::N(132, 144, QStringLiteral("acréscimos"), centavos(13, acrescimosPositivos)),
        F::N(145, 152, QStringLiteral("DATA_PAGAMENTO"), dataPagamento()),
        F::Brancos(153, 154),
        F::N(155, 167, QStringLiteral("valor do pagamento"), centavos(13, pagamento)),
        F::Brancos(168, 169),
        F::Literal(170, 182, QStringLiteral("0000000000000")),
        F::A(183, 202, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"), item("SEQUENCIAL_ITEM_PAGAMENTO"), Nome),
        F::Brancos(203, 224),
        F::Literal(225, 225, QStringLiteral("N")),
        F::Brancos(226, 240),
    });
}

}  // namespace

const TabelasCnab240& Tabelas()
{
    // Built once, on the first call, and kept until the program ends. registrosDoItem and the
    // BancoHSBC callbacks hand out pointers and references into it, which therefore stay valid for
    // the whole run.
    static const TabelasCnab240 t{{
        {T::HeaderArquivo, cnab240_hsbc::headerArquivo()},
        {T::HeaderLote, cnab240_hsbc::headerLote()},
        {T::TrailerLoteCredito, cnab240_hsbc::trailerLoteCredito()},
        {T::TrailerLoteBoleto, cnab240_hsbc::trailerLoteBoleto()},
        {T::TrailerArquivo, cnab240_hsbc::trailerArquivo()},
        {T::SegmentoA, cnab240_hsbc::segmentoA()},
        {T::SegmentoB, cnab240_hsbc::segmentoB()},
        {T::SegmentoD, cnab240_hsbc::segmentoD()},
        {T::SegmentoJ, cnab240_hsbc::segmentoJ()},
    }};
    return t;
}

// An exact comparison, so a code with spaces around it does not count as a boleto.
bool LoteDeBoletos(const QString& m) { return m == u"30" || m == u"31"; }

// The one list of methods this file carries. registrosDoItem and ValidaItem both consult it, so a
// method added here also needs its records and its account rules.
bool ModalidadeAceita(const QString& m)
{
    static const QStringList credito{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                     QStringLiteral("05"), QStringLiteral("07"), QStringLiteral("34")};
    return credito.contains(m) || LoteDeBoletos(m);
}

}  // namespace cnab240_hsbc

// Takes today's date as a parameter, so BancoHSBC can pass the run's own date and every item is
// worked out for the same day.
TAcrescimosDeducoes ValoresItemHSBC(const TDataSet& Item, const QDateTime& DataPagamento, const QDate& Hoje)
{
    return AcrescimosDeducoesA(LeValoresItemRemessa(Item), DataPagamento, Hoje);
}

namespace {

TRegistrosDoItem registrosDoItem(const ContextoCnab240& c)
{
    using namespace cnab240_hsbc;
    const QString m = cnab240::texto(c.Lote, "MODALIDADE_PAGAMENTO");
    // An unaccepted method yields no records, so nothing would be written for the item; ValidaItem
    // logs such a method for that reason.
    if (!ModalidadeAceita(m))
        return {};
    if (LoteDeBoletos(m))
        return {&Tabelas()[T::SegmentoJ]};
    // The third entry is null for every credit but method 34, so whoever walks the records has to
    // allow for a null pointer.
    return {&Tabelas()[T::SegmentoA], &Tabelas()[T::SegmentoB], m == u"34" ? &Tabelas()[T::SegmentoD] : nullptr};
}

// Segment A and J carry what the item pays; B and D carry none of the lote's total.
std::optional<TPosicoes> valorDoDetalhe(QStringView r)
{
    // The segment letter is at position 14, index 13 here, so a shorter text cannot be classified
    // and has no amount.
    if (r.size() < 14)
        return std::nullopt;
    // The ranges count from 1 and include both ends, as in the layout tables: 122-134 is segment
    // A's payment field and 155-167 segment J's. Without a value for B and D, an item of method 34
    // is counted once, through its A record.
    switch (r[13].unicode()) {
    case u'A': return TPosicoes{122, 134};
    case u'J': return TPosicoes{155, 167};
    default: return std::nullopt;
    }
}

}  // namespace

const TBancoCnab240& BancoHSBC()
{
    // A single static object, so the reference handed out stays valid. Its lambdas capture nothing
    // and work only on the context they are given.
    static const TBancoCnab240 banco{
        .Tabelas = cnab240_hsbc::Tabelas,
        .HeaderLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_hsbc::Tabelas()[TabelaCnab240::HeaderLote]; },
        .TrailerLote = [](const ContextoCnab240& c) -> const RegistroCnab240& {
            // The method is read from the lote being closed, so each trailer suits its own lote
            // even when a file mixes credits and boletos.
            return cnab240_hsbc::LoteDeBoletos(cnab240::texto(c.Lote, "MODALIDADE_PAGAMENTO"))
                       ? cnab240_hsbc::Tabelas()[TabelaCnab240::TrailerLoteBoleto]
                       : cnab240_hsbc::Tabelas()[TabelaCnab240::TrailerLoteCredito];
        },
        .ValoresDoItem =
            [](ContextoCnab240& c) {
                // What the batch says is paid goes where the bank reads the
                // amount to pay, and into the lote total.
                c.ValorPagamento = cnab240::dinheiro(c.Item, "VALOR_BRUTO");
                // Deductions and additions depend on the batch's payment date and on the run's
                // date. They are stored beside ValorPagamento because segments D and J combine the
                // two.
                c.Valores = ValoresItemHSBC(*c.Item, cnab240::momento(c.Pagamento, "DATA_PAGAMENTO"), c.Agora.date());
            },
        .RegistrosDoItem = registrosDoItem,
        .ValorDoDetalhe = valorDoDetalhe,
        .TotalDoLote = {27, 41},
        .NumeroPorItem = true,
    };
    return banco;
}

const TDescritorLeiaute& DescritorHsbc()
{
    // Ties the layout to its name, policy, record tables, check rules and return reader. The width
    // of 240 is given both to the tables and to the check, and the two must agree.
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::Hsbc,
        .Nome = "Hsbc",
        .Rotina = "hsbc",
        .Politica = {.Nome = QStringLiteral("HSBC"), .Tag = QStringLiteral("7325"), .CpfCnpj = TRegraCpfCnpj::Configuracao,
                     .Modalidade = TRegraModalidade::AntesDasProprias, .Diretorio = TTesteDiretorio::AntesDoNome},
        .Tabelas = [] { return TabelasDoLeiaute(cnab240_hsbc::Tabelas().Registros(), 240); },
        .Verificacao = {.CodigoBanco = 399, .Familia = TFamiliaVerificacao::Hsbc, .Largura = 240},
        .Retorno = "hsbc",
    };
    return d;
}

// The reference points into the static descriptor, so it outlives the writer.
const TPoliticaRemessa& TEscritorHSBC::Politica() const { return DescritorHsbc().Politica; }

// Each rule logs its own message and none ends the method, so one pass can report several problems
// for the same item.
void TEscritorHSBC::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    using cnab240::texto;
    // Here the method comes from the item's own column, while the record builders take it from the
    // lote.
    const QString m = texto(&item, "MODALIDADE_PAGAMENTO");
    const QString banco = texto(&item, "CODIGO_BANCO_FORNECEDOR").trimmed();
    const QString agencia = texto(&item, "CODIGO_AGENCIA_FORNECEDOR");
    const QString contaCorrente = texto(&item, "CONTA_CORRENTE").trimmed();
    const QString digito = texto(&item, "DIGITO_CONTA_CORRENTE");
    // The bank code was trimmed above, so padding in the column does not make an account at this
    // bank look like one elsewhere.
    const bool doHsbc = banco == u"399";
    const bool boleto = cnab240_hsbc::LoteDeBoletos(m);
    const QString contaIncompleta =
        QStringLiteral("Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!");

    // A boleto is paid by its code (segment J carries no account of the
    // supplier): its own bank decides, and no account of the supplier is asked.
    if (cnab240_hsbc::ModalidadeAceita(m) && !boleto && banco.isEmpty())
        Registra(QStringLiteral("Código banco fornecedor incorreto!"));
    // Method 01 is asked for its account only when the supplier banks here; a payee at another
    // bank is left to ProblemaCreditoOutroBanco below.
    if (m == u"01" && doHsbc && (agencia.isEmpty() || contaCorrente.isEmpty() || digito.isEmpty()))
        Registra(contaIncompleta);
    // No account is asked because conta and digitoConta write zeros for method 02.
    if (m == u"02" && agencia.trimmed().isEmpty())
        Registra(QStringLiteral("Verifique a Agencia e dígito da Agência!"));
    // Unlike method 01, the account must be complete whatever the supplier's bank is.
    if (m == u"03" && (agencia.trimmed().isEmpty() || contaCorrente.isEmpty() || digito.isEmpty()))
        Registra(contaIncompleta);
    // Only a boleto issued by this bank needs a carteira. The general message is used when
    // FaltaParteDoLayout has none more specific to give.
    if (boleto && codbar_item::BancoDoBoleto(item) == u"399" && codbar_item::ParteBoleto(item, "CARTEIRA").trimmed().isEmpty())
        Registra(codbar_item::FaltaParteDoLayout(item, "CARTEIRA", QStringLiteral("a carteira"))
                     .value_or(QStringLiteral("O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou 31!")));

    // An item outside every lote, of a method this bank has no record for, or
    // whose record the file could not carry whole would be left unpaid (or
    // paid wrong) in a batch recorded as sent.
    if (texto(&item, "FINALIDADE_DOC").trimmed().isEmpty())
        Registra(QStringLiteral("Serviço (finalidade) do pagamento não preenchido!"));
    // A blank method logs nothing here, as the message would have no code to name.
    if (!m.trimmed().isEmpty() && !cnab240_hsbc::ModalidadeAceita(m))
        Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo do HSBC!").arg(m));
    // Kept for the test further down too: without this digit ProblemaBoleto is not run, so the
    // item gets the one message that names the missing part.
    const QString digitoGeral = codbar_item::ParteBoleto(item, "DIGITO_CODIGO_BARRA").trimmed();
    if (boleto && digitoGeral.isEmpty())
        Registra(QStringLiteral("Dígito verificador do código de barras do boleto não preenchido!"));
    // The free field takes 25 of the bar code's 44 positions, so 25 characters pass and 26 are
    // refused. The full check of the code runs only when the field fits and the check digit is
    // present.
    if (boleto && codbar_item::ParteBoleto(item, "CAMPO_LIVRE").size() > 25)
        Registra(QStringLiteral("Campo livre do código de barras do boleto com mais de 25 caracteres!"));
    else if (boleto && !digitoGeral.isEmpty())
        if (const auto p = codbar_item::ProblemaBoleto(item, nullptr))
            Registra(*p);
    // Given the same method 01 and bank 399 as the account rule above; the last argument names the
    // method to use instead.
    if (const auto p = codbar_item::ProblemaCreditoOutroBanco(item, u"01", 399, QStringLiteral("03 (TED, câmara 018)")))
        Registra(*p);
    if (const auto p = codbar_item::ProblemaCamaraDoc(item, u"03", u"700", codbar_item::EscolhaTedNaCamara()))
        Registra(*p);
    if (m == u"34") {
        const QString competencia = texto(&item, "EXERCICIO").trimmed();
        // Month 13 is the 13th salary's competence.
        const int mes = competencia.left(2).toInt();
        // Six digits are required, the month first: 012024 and 132023 pass, 002024 and 142024 fail
        // on the month, and 1/2024 fails because it is not all digits.
        if (competencia.size() != 6 || SomenteNumeros(competencia) != competencia || mes < 1 || mes > 13)
            Registra(QStringLiteral("Competência (mês e ano) do INSS não preenchida ou inválida!"));
    }
    // NaoCabem is asked only about accepted methods, since the others have no records to measure
    // the item against and were already refused above.
    if (cnab240_hsbc::ModalidadeAceita(m))
        for (const QString& p : NaoCabem(item, m))
            Registra(p);
}

void GeraPagamentoEletronicoHSBC(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    // A new writer for each export. It is a local variable declared before the execution object
    // that is given it, so it lasts until Executa returns.
    TEscritorHSBC escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}

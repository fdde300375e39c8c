/*
 * Describes the Banco do Brasil payment file to the CNAB 240 frame and checks its items.
 * BancoBrasil gives the frame the records of an item, its amounts and the place of the amount in a
 * written line, while DescritorBancoDoBrasil holds the policy that TEscritorBrasil returns. The
 * family of the payment method links the two halves: registrosDoItem picks records by it, and
 * ValidaItem refuses a method that has none. The export itself is run by TExecucaoRemessa with the
 * writer.
 */
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"

#include "platform/db/Query.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/FontesRegistro.h"
#include "remittance/leiautes/DescritorLeiaute.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>

namespace {

QString texto(const TDataSet& ds, const char* coluna) { return ds.FieldByStaticName(coluna)->AsString(); }
Currency dinheiro(const TDataSet& ds, const char* coluna) { return ds.FieldByStaticName(coluna)->AsCurrency(); }

}  // namespace

// Today's date comes in as an argument instead of being read from the clock, so the file's table
// can pass the date of its own timestamp. The generic CNAB 240 file takes its amounts from here
// too, so a change reaches both files.
TAcrescimosDeducoes ValoresItemBrasil(const TDataSet& Item, const QDateTime& DataPagamento, const QDate& Hoje)
{
    return AcrescimosDeducoesB(LeValoresItemRemessa(Item), DataPagamento, Hoje);
}

namespace {

// The method is the lote's, not the item's, and only its family decides the pair of records. An
// unknown family gets an empty set, which ValidaItem prevents by refusing the method first.
TRegistrosDoItem registrosDoItem(const ContextoCnab240& c)
{
    using namespace cnab240_brasil;
    const QString modalidade = texto(*c.Lote, "MODALIDADE_PAGAMENTO");
    const QString familia = FamiliaDaModalidade(modalidade);
    if (familia == u"A")
        return {&SegmentoA(modalidade), &Tabelas()[TabelaCnab240::SegmentoB]};
    if (familia == u"J")
        return {&Tabelas()[TabelaCnab240::SegmentoJ], &Tabelas()[TabelaCnab240::SegmentoJ52]};
    // Segment W follows O only when PAGAMENTO_FGTS is 1; for another bill the second place is
    // null.
    if (familia == u"O")
        return {&Tabelas()[TabelaCnab240::SegmentoO], c.Item->FieldByStaticName("PAGAMENTO_FGTS")->AsInteger() == 1 ? &Tabelas()[TabelaCnab240::SegmentoW] : nullptr};
    if (familia == u"N")
        return {Tabelas().SegmentoN(modalidade)};
    return {};
}

// Payment amounts of the first record of each item; J-52 (blank in position
// 15) and the other second records carry none.
std::optional<TPosicoes> valorDoDetalhe(QStringView r)
{
    // Both r[13] and r[14] are read below, so a line needs at least 15 characters.
    if (r.size() < 15)
        return std::nullopt;
    // Index 13 is position 14, the segment letter. The ranges returned count from 1 and include
    // both ends: 120 to 134 is an amount of 15 digits.
    switch (r[13].unicode()) {
    case u'A': return TPosicoes{120, 134};
    case u'J': return r[14] == u' ' ? std::nullopt : std::optional<TPosicoes>(TPosicoes{153, 167});
    case u'N': return TPosicoes{96, 110};
    case u'O': return TPosicoes{108, 122};
    default: return std::nullopt;
    }
}

}  // namespace

const TBancoCnab240& BancoBrasil()
{
    // Built on the first call and kept for the whole run, so the reference returned stays valid.
    // The header and trailer ignore the context because a single form serves every lote.
    static const TBancoCnab240 banco{
        .Tabelas = cnab240_brasil::Tabelas,
        .HeaderLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_brasil::Tabelas()[TabelaCnab240::HeaderLote]; },
        .TrailerLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_brasil::Tabelas()[TabelaCnab240::TrailerLote]; },
        .ValoresDoItem =
            [](ContextoCnab240& c) {
                // The gross value and the additions and deductions are stored apart. The payment
                // date is that of the whole payment, not of the item.
                c.ValorPagamento = dinheiro(*c.Item, "VALOR_BRUTO");
                c.Valores = ValoresItemBrasil(*c.Item, c.Pagamento->FieldByStaticName("DATA_PAGAMENTO")->AsDateTime(),
                                              c.Agora.date());
            },
        .RegistrosDoItem = registrosDoItem,
        .ValorDoDetalhe = valorDoDetalhe,
    };
    return banco;
}

const TDescritorLeiaute& DescritorBancoDoBrasil()
{
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::BancoDoBrasil,
        .Nome = "BancoDoBrasil",
        .Rotina = "brasil",
        // The CPF and CNPJ of the suppliers follow the configuration, as in the
        // other writers: a payee document the bank refuses is caught before
        // the file is sent.
        .Politica = {.Nome = QStringLiteral("Banco do Brasil"), .Tag = QStringLiteral("7863"),
                     .CpfCnpj = TRegraCpfCnpj::Configuracao, .Modalidade = TRegraModalidade::DepoisDasProprias,
                     .Diretorio = TTesteDiretorio::AntesDoNome},
        .Tabelas = [] { return TabelasDoLeiaute(cnab240_brasil::Tabelas().Registros(), 240); },
        .Verificacao = {.CodigoBanco = 1, .Familia = TFamiliaVerificacao::BancoDoBrasil, .Largura = 240},
        .Retorno = "brasil",
    };
    return d;
}

const TPoliticaRemessa& TEscritorBrasil::Politica() const { return DescritorBancoDoBrasil().Politica; }

// One item can register several messages, since most rules go on after a refusal; only a method
// without a family ends the checks early.
void TEscritorBrasil::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    const QString metodo = texto(item, "MODALIDADE_PAGAMENTO");
    const QString servico = texto(item, "FINALIDADE_DOC");
    const bool boleto = metodo == u"30" || metodo == u"31";
    // The pairings of method and service bind only items of TIPO "D". Method "04" with service
    // "20" is refused here, and with "30" it passes.
    if (texto(item, "TIPO") == u"D") {
        if (metodo == u"04" && servico != u"30")
            Registra(QStringLiteral("Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!"));
        if (metodo == u"05" && servico == u"20")
            Registra(QStringLiteral("Modalidade (credito em conta poupança) não deve ser utilizada com o seviço (pagamento de fornecedor)!"));
        if (boleto && servico != u"98")
            Registra(QStringLiteral("Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço (pagamento diversos)!"));
        // Reached only by a boleto that met the rule above: with service "20" the item gets the
        // service message, with "98" and no Campo Livre it gets this one.
        if (boleto && servico == u"98" && codbar_item::ParteBoleto(item, "CAMPO_LIVRE").isEmpty())
            Registra(QStringLiteral("Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!"));
    }
    // An item outside every lote, or of a method this file has no record for,
    // would be left unpaid in a batch recorded as sent.
    if (servico.trimmed().isEmpty())
        Registra(QStringLiteral("Serviço (finalidade) do pagamento não preenchido!"));
    // A blank method adds no message here, but an unknown one returns, because the later checks
    // presume a method with records.
    if (!metodo.trimmed().isEmpty() && cnab240_brasil::FamiliaDaModalidade(metodo).isEmpty()) {
        Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo do Banco do Brasil!").arg(metodo));
        return;
    }
    QStringList problemas = cnab240_brasil::ProblemasDosTributos(item, metodo, true);
    if (const auto p = cnab240_brasil::ProblemaCodigoBarras(item, metodo, "DATA_VENCIMENTO_SEM_FORMATO"))
        problemas << *p;
    if (const auto p = codbar_item::ProblemaCreditoOutroBanco(item, u"01", 1, QStringLiteral("03 (TED, câmara 018)")))
        problemas << *p;
    // To an account at this bank the method is written as a credit (000).
    if (!fontes::NumeroIgual(texto(item, "CODIGO_BANCO_FORNECEDOR"), u"1"))
        if (const auto p = codbar_item::ProblemaCamaraDoc(item, u"03", u"700", codbar_item::EscolhaTedNaCamara()))
            problemas << *p;
    // The fit of the values is tested only when nothing else was found, so an item already refused
    // gets no further messages about its fields.
    if (problemas.isEmpty() && !metodo.trimmed().isEmpty())
        problemas = NaoCabem(item, metodo);
    for (const QString& p : problemas)
        Registra(p);
}

void GeraPagamentoEletronicoBrasil(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    // Declared before the run, so the writer outlives the temporary that uses it.
    TEscritorBrasil escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}

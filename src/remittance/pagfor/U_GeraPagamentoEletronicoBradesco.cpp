/*
 * Turns a payment batch into a 500-column file and checks it both before and after it is written.
 * TEscritorPagFor is handed to TExecucaoRemessa: AposRecarga sets the expected total and runs
 * Prepara, whose stored datasets, clock and tracking-code counts ValidaItem then relies on, so
 * Prepara has to come first. Validation and writing both fill a ContextoPagFor through
 * PreparaContexto and LeItem and pick the detail from the same tables. VerificaTrailerPagFor takes
 * only the finished text and recomputes what its last line declares.
 */
#include "remittance/pagfor/U_GeraPagamentoEletronicoBradesco.h"

#include "framework/RotinasTexto.h"
#include "platform/app/Digitos.h"
#include "platform/db/Query.h"
#include "remittance/layout/ArquivoSequencial.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/FontesRegistro.h"
#include "remittance/layout/ValidacaoRegistro.h"
#include "remittance/leiautes/DescritorLeiaute.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

#include <stdexcept>

namespace {

QString texto(const TDataSet& ds, const char* coluna) { return ds.FieldByStaticName(coluna)->AsString(); }
// A column holding only spaces counts as empty too.
bool vazio(const TDataSet& ds, const char* coluna) { return texto(ds, coluna).trimmed().isEmpty(); }

// Closes a message whose caller has opened the quote and named the field, so the text before it
// must end inside the quotation marks.
QString terminoModalidade31() { return QStringLiteral("\" não pode ser zero, para títulos com modalidade pagamento 31!"); }

// Takes cents, the unit the file's amounts are summed in: 12345 is shown as 123,45.
QString reais(qint64 centavos) { return Currency::fromCents(centavos).toString(2, u','); }

}  // namespace

// Walks Itens from its first row to its end and leaves it there, so a caller that needs a current
// row afterwards has to reposition it. An empty Itens still gets a header and a trailer.
void EscreveArquivoPagFor(TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro,
                          const TDataSet& Pagamento, TDataSet& Itens, const QDateTime& Agora)
{
    ContextoPagFor c;
    pagfor::PreparaContexto(c, Parametro, Pagamento, Agora);
    c.Estado = &Estado;
    TArquivoSequencial<ContextoPagFor> arquivo(Saida, Estado, c);
    arquivo.Header(pagfor::Header());
    for (Itens.First(); !Itens.Eof(); Itens.Next()) {
        c.Item = &Itens;
        // LeItem must come before DetalheDoItem, which chooses the record by what LeItem has just
        // put in the context.
        pagfor::LeItem(c);
        const RegistroPagFor* detalhe = pagfor::DetalheDoItem(c);
        // ValidaItem reports such a modality to the user, so meeting one here is an error in the
        // program's flow and stops the writing with an exception.
        if (!detalhe)
            throw std::logic_error("an item of a modality without a record reached the writing");
        arquivo.Detalhe(*detalhe, c.ValorBruto);
    }
    // The dataset is past its last row by now; the trailer belongs to no item and must not read
    // from one.
    c.Item = nullptr;
    arquivo.Trailer(pagfor::Trailer());
}

// Returns one message for each declared number that disagrees with the lines, and an empty list
// when both the count and the total match.
QStringList VerificaTrailerPagFor(const QString& Arquivo)
{
    // A line at a time: each line is a detail once another follows it,
    // except the header; the last is the trailer.
    TLinhasArquivo linhas(Arquivo);
    QString linha, trailer;
    qsizetype n = 0;
    qint64 soma = 0;
    bool somaLida = true;
    while (linhas.Proxima(linha)) {
        // Here trailer still holds the line before the one just read. With header, detail,
        // trailer: at the second line n is 1 and the held header is skipped; at the third n is 2
        // and the held detail is added. The last line is never added, as nothing follows it.
        if (n >= 2) {
            const auto v = NumeroNasPosicoes(trailer, 205, 219);
            // One unreadable amount spoils the sum for good: it adds 0, and the flag stays false
            // so that the partial sum is never taken as a match.
            somaLida = somaLida && v.has_value();
            soma += v.value_or(0);
        }
        // Keeps the current line for the next turn without copying it; the older text left in
        // linha is replaced by the next read.
        std::swap(trailer, linha);
        ++n;
    }
    if (n < 2)
        return {};  // the common checker has refused a file without its trailer already

    QStringList problemas;
    // An unreadable number comes back empty, and an empty value differs from any count, so it is
    // reported as well. The message then shows the raw characters: mid counts from 0, hence mid(1,
    // 6) for positions 2 to 7.
    const auto registros = NumeroNasPosicoes(trailer, 2, 7);
    if (registros != qint64(n))
        problemas << QStringLiteral("O registro Trailler (linha %1) informa %2 registros, mas o arquivo tem %3! Tente gerá-lo novamente!")
                         .arg(n)
                         .arg(registros ? QString::number(*registros) : trailer.mid(1, 6))
                         .arg(n);
    // Compared in cents with the sum of the details. The total is refused when it differs, when it
    // cannot be read, or when some detail's amount could not be.
    const auto total = NumeroNasPosicoes(trailer, 8, 24);
    if (!somaLida || total != soma)
        problemas << QStringLiteral("O registro Trailler (linha %1) informa o total %2, mas a soma dos valores pagos do arquivo "
                                    "é %3! Tente gerá-lo novamente!")
                         .arg(n)
                         .arg(total ? reais(*total) : trailer.mid(7, 17))
                         .arg(somaLida ? reais(soma) : QStringLiteral("ilegível"));
    return problemas;
}

// Bradesco's 500-column layout, with a return reader of its own.
const TDescritorLeiaute& DescritorBradescoPagFor()
{
    // Built on the first call and kept until the program ends, so references to it, such as the
    // one Politica returns, outlive any writer.
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::BradescoPagFor,
        .Nome = "BradescoPagFor",
        .Rotina = "bradesco",
        .Politica = {.Nome = QStringLiteral("Bradesco PAG-FOR"), .Tag = QStringLiteral("7326"),
                     .CpfCnpj = TRegraCpfCnpj::Configuracao, .Modalidade = TRegraModalidade::AntesDasProprias,
                     .Diretorio = TTesteDiretorio::DepoisDoNome, .Lotes = false,
                     .SemItens = TLoteSemItens::AvisoAntesDoNome},
        .Tabelas = [] { return TabelasDoLeiaute(pagfor::Registros(), 500); },
        .Verificacao = {.CodigoBanco = 237, .LeiauteDoLote = "CNAB 500", .Familia = TFamiliaVerificacao::Bradesco500,
                        .Largura = 500},
        .Retorno = "bradesco",
    };
    return d;
}

const TPoliticaRemessa& TEscritorPagFor::Politica() const { return DescritorBradescoPagFor().Politica; }

// Keeps the addresses of Parametro and Pagamento, not copies, so both must stay alive while
// ValidaItem is in use.
void TEscritorPagFor::Prepara(const TDataSet& Parametro, const TDataSet& Pagamento, TDataSet& Itens, const QDateTime& Agora)
{
    parametro_ = &Parametro;
    pagamento_ = &Pagamento;
    agora_ = Agora;
    // Without this, a second Prepara would add to the earlier counts and single titles would look
    // repeated.
    rastreamentos_.clear();
    // Counts modality 30 items by trimmed tracking code. Two rows with the same code give 2, which
    // ValidaItem refuses; blank codes are left out, so they are not taken for duplicates of each
    // other.
    for (Itens.First(); !Itens.Eof(); Itens.Next())
        if (texto(Itens, "MODALIDADE_PAGAMENTO").trimmed() == u"30" && !vazio(Itens, "CODIGO_RASTREAMENTO"))
            ++rastreamentos_[texto(Itens, "CODIGO_RASTREAMENTO").trimmed()];
    // The count has run to the end of the dataset; this puts it back on the first row.
    Itens.First();
}

// An empty batch gets a total of zero, as there is no row to read VALOR_TOTAL from.
void TEscritorPagFor::AposRecarga(TExecucaoRemessa& execucao)
{
    TF_Enviar_Pagamento_Banco& envio = execucao.Envio();
    TQuery& itens = *envio.Q_Arquivo;
    // The amount the file must carry: every item of the batch.
    execucao.Estado().ValorTotalRemessa =
        itens.IsEmpty() ? Currency() : itens.FieldByStaticName("VALOR_TOTAL")->AsCurrency();
    Prepara(*envio.Q_Parametro, *envio.Q_Pagamento, itens, execucao.Agora());
}

// Goes on after most problems, so one item can register several messages. It ends early for a
// modality without a record and for an amount of zero or less, where the field checks would have
// nothing useful to add.
void TEscritorPagFor::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    const QString m = texto(item, "MODALIDADE_PAGAMENTO").trimmed();
    const bool boleto = m == u"31";
    const QString banco = texto(item, "CODIGO_BANCO_FORNECEDOR").trimmed();
    // A boleto is the issuing bank's, as the file writes it.
    const QString bancoBoleto = boleto && texto(item, "TIPO") != u"T" ? codbar_item::BancoDoBoleto(item) : QString();
    // The boleto's own bank wins over the supplier's: a boleto of bank 237 from a supplier
    // registered at bank 341 is treated as Bradesco's. The supplier's bank decides when no boleto
    // bank was found.
    const bool bradesco = (bancoBoleto.isEmpty() ? banco : bancoBoleto) == u"237";
    // A Bradesco boleto's detail carries the beneficiary's account and its
    // parts, as stored or as the bank's layout reads them from a whole code.
    const bool doBoleto = boleto && bradesco;
    const auto semParte = [&](const char* coluna) {
        return doBoleto ? codbar_item::ParteBoleto(item, coluna).trimmed().isEmpty() : vazio(item, coluna);
    };
    const bool semAgencia = semParte("CODIGO_AGENCIA_FORNECEDOR");
    const bool semDigitoAgencia = semParte("DIGITO_AGENCIA_FORNECEDOR");
    const bool semConta = semParte("CONTA_CORRENTE");
    const bool semDigitoConta = semParte("DIGITO_CONTA_CORRENTE");
    const bool contaIncompleta = semAgencia || semDigitoAgencia || semConta || semDigitoConta;
    const QString verifiqueTudo =
        QStringLiteral("Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!");
    // What only the bank's layout reads from a whole code is missing for
    // want of it: said naming the layout, never blamed on the code.
    const auto faltaNoLayout = [&](std::initializer_list<std::pair<const char*, const char*>> partes) {
        QStringList faltas;
        for (const auto& [coluna, descricao] : partes)
            if (const auto f = codbar_item::FaltaParteDoLayout(item, coluna, QString::fromUtf8(descricao)))
                faltas << *f;
        // Several parts may be missing for the same reason and give the same text, which is then
        // said once.
        faltas.removeDuplicates();
        for (const QString& f : faltas)
            Registra(f);
        // True tells the caller that the cause has been reported, so it leaves out its own general
        // message.
        return !faltas.isEmpty();
    };

    // The file writes a boleto's own bank: the supplier's is not asked.
    if ((fontes::em(m, {u"03", u"07", u"08"}) || (boleto && bancoBoleto.isEmpty())) && banco.isEmpty())
        Registra(QStringLiteral("Código banco fornecedor incorreto!"));
    // The order of the conditions matters: faltaNoLayout registers messages as it runs, so it is
    // reached only for a Bradesco boleto with an incomplete account.
    if (doBoleto && contaIncompleta &&
        !faltaNoLayout({{"CODIGO_AGENCIA_FORNECEDOR", "a agência do beneficiário"},
                        {"DIGITO_AGENCIA_FORNECEDOR", "o dígito da agência do beneficiário"},
                        {"CONTA_CORRENTE", "a conta do beneficiário"},
                        {"DIGITO_CONTA_CORRENTE", "o dígito da conta do beneficiário"}}))
        Registra(verifiqueTudo);
    if (m == u"02" && (semAgencia || semDigitoAgencia))
        Registra(QStringLiteral("Verifique a Agencia e dígito da Agência!"));
    if (fontes::em(m, {u"01", u"05"}) && contaIncompleta)
        Registra(verifiqueTudo);
    // Unlike modalities 01 and 05, these do not ask for the agency's check digit.
    if (fontes::em(m, {u"03", u"07", u"08"}) && (semAgencia || semConta || semDigitoConta))
        Registra(QStringLiteral("Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"));
    if (doBoleto && semParte("CARTEIRA") && !faltaNoLayout({{"CARTEIRA", "a carteira"}}))
        Registra(QStringLiteral("O campo \"carteira") + terminoModalidade31());
    // The result is kept because asking again would register the message a second time, and the
    // barcode check below needs it too.
    const bool nossoNumeroNoLayout = doBoleto && semParte("NOSSO_NUMERO") && faltaNoLayout({{"NOSSO_NUMERO", "o nosso número"}});
    if (doBoleto && semParte("NOSSO_NUMERO") && !nossoNumeroNoLayout)
        Registra(QStringLiteral("O campo \"Nosso Número") + terminoModalidade31());
    // Every title item whose detail carries the number (TIPO other than "T"),
    // checked on the ten characters written.
    if (texto(item, "TIPO") != u"T" && m == u"01" && fontes::em(texto(item, "TIPO_DOCUMENTO").trimmed(), {u"01", u"03"}) &&
        !SoDigitos(pagfor::NumeroDocumento(texto(item, "NUMERO_TITULO"))))
        Registra(QStringLiteral("Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"));
    const auto parte = [&](const char* coluna) { return codbar_item::ParteBoleto(item, coluna).trimmed(); };
    bool lidoIncompleto = false;
    if (boleto) {
        const QString dados = parte(bradesco ? "NOSSO_NUMERO" : "CAMPO_LIVRE");
        // Four characters or fewer count as a failed reading: "1234" is refused, "12345" is
        // accepted if the check digit and the index are also there.
        lidoIncompleto = dados.size() <= 4 || parte("DIGITO_CODIGO_BARRA").isEmpty() || parte("CODIGO_INDICE").isEmpty();
        if (lidoIncompleto && !nossoNumeroNoLayout)
            Registra(QStringLiteral("A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"));
    }
    // The deeper boleto check runs only when the due factor is present and the reading complete,
    // so one missing part does not bring a second message about its consequences.
    if (boleto && parte("FATOR_VENCIMENTO").isEmpty())
        Registra(QStringLiteral("O campo \"Fator Vencimento") + terminoModalidade31());
    else if (boleto && !lidoIncompleto)
        if (const auto p = codbar_item::ProblemaBoleto(item, nullptr))
            Registra(*p);
    if (const auto p = codbar_item::ProblemaCreditoOutroBanco(item, u"01", 237, QStringLiteral("07 (TED CIP) ou 08 (TED STR)")))
        Registra(*p);
    if (const auto p = codbar_item::ProblemaModalidadeDoc(item, {u"03"}, QStringLiteral("use a modalidade 07 (TED CIP) ou 08 (TED STR)")))
        Registra(*p);

    // A modality without a record would leave its line short, and the file
    // would be refused without saying why.
    const RegistroPagFor* detalhe = pagfor::Detalhe(m, bradesco);
    if (!detalhe) {
        // A blank modality ends the validation here without a message from this test.
        if (!m.isEmpty())
            Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo PAG-FOR do Bradesco!").arg(m));
        return;
    }
    // The same DDA title twice in one file would be paid twice.
    if (m == u"30") {
        const QString codigo = texto(item, "CODIGO_RASTREAMENTO").trimmed();
        // A code that was not counted gives 0 and passes. Each item sharing a repeated code gets
        // the message, not just the later ones.
        if (rastreamentos_.value(codigo) > 1)
            Registra(QStringLiteral("O código de rastreamento %1 está em mais de um pagamento do lote: o título DDA seria pago "
                                    "mais de uma vez!")
                         .arg(codigo));
    }
    // An amount of zero or less has its own message (the run's): the
    // fields are not refused again for it.
    if (fontes::dinheiro(&item, "VALOR_BRUTO") <= Currency())
        return;
    // Fields are never cut: a value longer than its field would widen the line.
    if (!parametro_ || !pagamento_)
        throw std::logic_error("the PAG-FOR writer validates items only after Prepara");
    // A new context for each item, so nothing read for the previous one can remain.
    ContextoPagFor c;
    try {
        pagfor::PreparaContexto(c, *parametro_, *pagamento_, agora_);
        c.Item = &item;
        pagfor::LeItem(c);
        const auto naoCabe = [](const layout::Campo<ContextoPagFor>& campo, qsizetype largura) {
            // A negative width means there is no length to quote, so the message gives only the
            // field and its positions.
            if (largura < 0)
                return QStringLiteral("O conteúdo de %1 não cabe nas posições %2 a %3 do arquivo do Bradesco!")
                    .arg(campo.Descricao)
                    .arg(campo.Inicio)
                    .arg(campo.Fim);
            return QStringLiteral("O campo %1 (posições %2 a %3) tem %4 caracteres e não cabe nos %5 do arquivo!")
                .arg(campo.Descricao)
                .arg(campo.Inicio)
                .arg(campo.Fim)
                .arg(largura)
                .arg(campo.Largura());
        };
        // The header's numbers too (the batch's, the account's): a batch that
        // cannot be written is refused in every item.
        c.NumeroRegistro = 2;
        // The header is tested along with the item's own detail. Inside the loop m is a message
        // and hides the modality of the same name.
        for (const RegistroPagFor* r : {&pagfor::Header(), detalhe})
            for (const QString& m : fontes::ValoresQueNaoCabem(*r, c, naoCabe))
                Registra(m);
    } catch (const Exception& e) {
        // A failure while reading the fields becomes a message on this item, and the remaining
        // items can still be validated.
        Registra(e.Message());
    }
}

// Returns the name of the column to read, not the document itself: the supplier's unless the item
// names a separate payee. A name made only of spaces counts as none.
QString TEscritorPagFor::DocumentoDoFavorecido(const TDataSet& item)
{
    return texto(item, "RAZAO_SOCIAL_FAVORECIDO").trimmed().isEmpty() ? QStringLiteral("CGC_FORNECEDOR")
                                                                      : QStringLiteral("CNPJ_FAVORECIDO");
}

// Uses the run's clock, the same source AposRecarga gives to Prepara, so the fields are validated
// and written from one time source.
void TEscritorPagFor::Escreve(TExecucaoRemessa& execucao)
{
    TF_Enviar_Pagamento_Banco& envio = execucao.Envio();
    EscreveArquivoPagFor(execucao.Saida(), execucao.Estado(), *envio.Q_Parametro, *envio.Q_Pagamento, *envio.Q_Arquivo,
                         execucao.Agora());
}

// The writer lives on this stack frame, which is enough because Executa does its work before the
// function returns.
void GeraPagamentoEletronicoBradesco(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    TEscritorPagFor escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}

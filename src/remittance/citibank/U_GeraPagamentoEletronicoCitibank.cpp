#include "remittance/citibank/U_GeraPagamentoEletronicoCitibank.h"

#include "framework/RotinasTexto.h"
#include "platform/db/Query.h"
#include "remittance/layout/ArquivoSequencial.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/FontesRegistro.h"
#include "remittance/layout/ValidacaoRegistro.h"
#include "remittance/leiautes/DescritorLeiaute.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>

#include <utility>

namespace citibank {

namespace {

using C = ContextoCitibank;
using F = layout::Campos<C>;
using fontes::DigitosInteiros;
using fontes::Inteiro;
using fontes::Nome;
using fontes::texto;

const auto param = fontes::param<C>;
const auto item = fontes::item<C>;
const auto itemAparado = fontes::itemAparado<C>;

template <class Fn>
F::Fonte L(Fn escreve)
{
    return fontes::naLinha<C>(std::move(escreve));
}

// A payee with its account at Citibank itself.
bool contaCitibank(const C& c)
{
    const QString banco = texto(c.Item, "CODIGO_BANCO_FORNECEDOR");
    return QStringView(banco).trimmed() == u"745";
}

// The item's column for a payee at another bank, the text given for one at Citibank.
F::Fonte outroBanco(const char* coluna, const QString& citibank)
{
    return L([coluna, citibank](const C& c, QString& l) { layout::Anexa(l, contaCitibank(c) ? citibank : texto(c.Item, coluna)); });
}
// The same the other way round: the column for a payee at Citibank.
F::Fonte noCitibank(const char* coluna, const QString& outro)
{
    return L([coluna, outro](const C& c, QString& l) { layout::Anexa(l, contaCitibank(c) ? texto(c.Item, coluna) : outro); });
}

// "yyMMdd", as QDateTime::toString gives it.
void anexaAAMMDD(QString& l, const QDateTime& momento)
{
    const QDate d = momento.date();
    if (!d.isValid() || d.year() < 1 || d.year() > 9999) {
        layout::Anexa(l, momento.toString(QStringLiteral("yyMMdd")));
        return;
    }
    const qsizetype inicio = l.size();
    fontes::AnexaData(l, d, fontes::FormaData::AAAAMMDD);
    l.remove(inicio, 2);
}

Currency valorBruto(const C& c) { return fontes::dinheiro(c.Item, "VALOR_BRUTO"); }

bool transferencia(const C& c) { return texto(c.Item, "TIPO") == u"T"; }
// SEQUENCIAL_ITEM_PAGAMENTO without the blanks at its ends.
QString numeroDoItem(const C& c) { return texto(c.Item, "SEQUENCIAL_ITEM_PAGAMENTO").trimmed(); }

RegistroCitibank pagamento()
{
    return RegistroCitibank{QStringLiteral("PAY"), 600, {
        F::Literal(1, 3, QStringLiteral("PAY")),
        F::Literal(4, 6, QStringLiteral("076")),
        F::N(7, 16, QStringLiteral("NUMERO_CONTA"), param("NUMERO_CONTA"), Inteiro),
        F::N(17, 22, QStringLiteral("DATA_PAGAMENTO"),
             L([](const C& c, QString& l) { anexaAAMMDD(l, c.Pagamento->FieldByStaticName("DATA_PAGAMENTO")->AsDateTime()); })),
        // The payment method tells the bank what to do with the item (DOC,
        // transfer between its accounts, cashier's cheque, boleto, TED); the
        // clearing code is cleared for Citibank's payment parts.
        F::N(23, 25, QStringLiteral("MODALIDADE_PAGAMENTO"), itemAparado("MODALIDADE_PAGAMENTO")),
        // The item's own number; a transfer's marked by a leading "9".
        F::N(26, 40, QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"),
             L([](const C& c, QString& l) {
                 fontes::AnexaNumeroComMarca(l, transferencia(c), numeroDoItem(c), 15);
             })),
        F::N(41, 48, QStringLiteral("número do registro"), fontes::numeroRegistro<C>()),
        F::N(49, 62, QStringLiteral("CNPJ_FAVORECIDO"), item("CNPJ_FAVORECIDO"), DigitosInteiros),
        F::Literal(63, 65, QStringLiteral("BRL")),
        F::Brancos(66, 75),
        // What the batch pays (VALOR_BRUTO), as the trailer adds it up.
        F::N(76, 90, QStringLiteral("VALOR_BRUTO"), fontes::centavos<C>(valorBruto)),
        F::Literal(91, 96, QStringLiteral("000000")),
        F::Brancos(97, 156),
        F::Literal(157, 162, QStringLiteral("000000")),
        F::N(163, 164, QStringLiteral("TIPO_DOCUMENTO"), itemAparado("TIPO_DOCUMENTO")),
        F::Literal(165, 166, QStringLiteral("01")),
        F::A(167, 246, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), item("RAZAO_SOCIAL_FAVORECIDO"), Nome),
        F::A(247, 276, QStringLiteral("ENDERECO_FORNECEDOR"), item("ENDERECO_FORNECEDOR"), Nome),
        F::A(277, 291, QStringLiteral("CIDADE_FORNECEDOR"), item("CIDADE_FORNECEDOR"), Nome),
        F::A(292, 293, QStringLiteral("UF_FORNECEDOR"), item("UF_FORNECEDOR"), Nome),
        F::N(294, 301, QStringLiteral("CEP_FORNECEDOR"),
             L([](const C& c, QString& l) { AnexaNumeroComCasas(l, texto(c.Item, "CEP_FORNECEDOR"), 8); })),
        F::Literal(302, 312, QString(11, u'0')),
        F::N(313, 315, QStringLiteral("CODIGO_BANCO_FORNECEDOR"), outroBanco("CODIGO_BANCO_FORNECEDOR", QStringLiteral("000")), Inteiro),
        F::N(316, 319, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), outroBanco("CODIGO_AGENCIA_FORNECEDOR", QStringLiteral("0000")),
             Inteiro),
        F::Brancos(320, 323),
        F::N(324, 338, QStringLiteral("CONTA_CORRENTE"), outroBanco("CONTA_CORRENTE", QString(15, u'0')), Inteiro),
        F::Brancos(339, 339),
        F::Literal(340, 341, QStringLiteral("01")),
        F::Brancos(342, 388),
        F::Literal(389, 433, QString(45, u'0')),
        F::N(434, 443, QStringLiteral("CONTA_CORRENTE no Citibank"),
             noCitibank("CONTA_CORRENTE", QString(10, u'0')), Inteiro),
        F::N(444, 445, QStringLiteral("conta no Citibank"),
             L([](const C& c, QString& l) { l.append(QLatin1StringView(contaCitibank(c) ? "01" : "00")); })),
        F::N(446, 448, QStringLiteral("CODIGO_FILIAL"), item("CODIGO_FILIAL"), Inteiro),
        // The digits of the line the check read, never its printed form.
        F::N(449, 498, QStringLiteral("LINHA_DIGITAVEL_BOLETO"),
             L([](const C& c, QString& l) { layout::Anexa(l, codbar_item::LinhaDigitavelBoleto(*c.Item)); }), Inteiro),
        F::Brancos(499, 600),
    }};
}

RegistroCitibank trailer()
{
    return RegistroCitibank{QStringLiteral("TRL"), 100, {
        F::Literal(1, 3, QStringLiteral("TRL")),
        F::N(4, 18, QStringLiteral("QTD_PAGAMENTOS"), [](const C& c) { return c.QtdPagamentos; }, Inteiro),
        F::N(19, 33, QStringLiteral("ValorGeradoRemessa"), [](const C& c) { return ValorCentavos(c.ValorGerado); }),
        F::Literal(34, 48, QString(15, u'0')),
        F::N(49, 63, QStringLiteral("QTD_PAGAMENTOS"), [](const C& c) { return c.QtdPagamentos; }, Inteiro),
        F::Brancos(64, 100),
    }};
}

}  // namespace

bool ModalidadeCitibank(const QString& modalidade)
{
    static const QStringList codigos{QStringLiteral("071"), QStringLiteral("072"), QStringLiteral("073"),
                                     QStringLiteral("081"), QStringLiteral("083")};
    return codigos.contains(modalidade.trimmed());
}

const RegistroCitibank& Pagamento()
{
    static const RegistroCitibank r = pagamento();
    return r;
}

const RegistroCitibank& Trailer()
{
    static const RegistroCitibank r = trailer();
    return r;
}

std::vector<const RegistroCitibank*> Registros() { return {&Pagamento(), &Trailer()}; }

std::optional<QString> VerificaTrailerCitibank(const QString& arquivo)
{
    // A line at a time: each line is a "PAY" record once another follows it;
    // the last is the trailer.
    TLinhasArquivo linhas(arquivo);
    QString linha, t;
    qsizetype n = 0;
    qint64 total = 0;
    bool diverge = false;
    while (linhas.Proxima(linha)) {
        if (n >= 1 && !diverge) {
            const qsizetype i = n - 1;
            const auto valor = NumeroNasPosicoes(t, 76, 90);
            // The records are numbered from 2, one more per "PAY" record.
            if (!t.startsWith(u"PAY") || NumeroNasPosicoes(t, 41, 48) != qint64(i + 2) || !valor)
                diverge = true;
            else
                total += *valor;
        }
        std::swap(t, linha);
        ++n;
    }
    if (n < 1 || diverge)
        return DivergenciaTrailer(n);
    if (!t.startsWith(u"TRL") || NumeroNasPosicoes(t, 4, 18) != qint64(n - 1) || NumeroNasPosicoes(t, 49, 63) != qint64(n - 1) ||
        NumeroNasPosicoes(t, 19, 33) != total)
        return DivergenciaTrailer(n);
    return std::nullopt;
}

}  // namespace citibank

TArquivoCitibank::TArquivoCitibank(TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro,
                                   const TDataSet& Pagamento)
    : saida_(Saida), estado_(Estado)
{
    c_.Parametro = &Parametro;
    c_.Pagamento = &Pagamento;
}

void TArquivoCitibank::Escreve(TDataSet& Itens)
{
    // No header: the first "PAY" record carries number 2.
    TArquivoSequencial<ContextoCitibank> arquivo(saida_, estado_, c_, 2);
    Itens.First();
    c_.QtdPagamentos = Itens.IsEmpty() ? QStringLiteral("0") : fontes::texto(&Itens, "QTD_PAGAMENTOS");
    for (; !Itens.Eof(); Itens.Next()) {
        c_.Item = &Itens;
        arquivo.Detalhe(citibank::Pagamento(), fontes::dinheiro(&Itens, "VALOR_BRUTO"));
    }
    c_.Item = nullptr;
    c_.ValorGerado = estado_.ValorGeradoRemessa;
    arquivo.Trailer(citibank::Trailer());
}

// No return reader reads Citibank's returns. The checker measures its lines
// by their prefix (a batch that says CNAB 240, by that).
const TDescritorLeiaute& DescritorCitibank()
{
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::Citibank,
        .Nome = "Citibank",
        .Rotina = "citibank",
        .Politica = {.Nome = QStringLiteral("Citibank"), .Tag = QStringLiteral("7977"),
                     .CpfCnpj = TRegraCpfCnpj::ConfiguracaoInteiro, .Modalidade = TRegraModalidade::DepoisDasProprias,
                     .Diretorio = TTesteDiretorio::DepoisDoNome, .Lotes = false,
                     .SemItens = TLoteSemItens::NadaDepoisDoNome},
        // The payment record has 600 positions, the trailer 100.
        .Tabelas =
            [] {
                return TabelasDoLeiaute(citibank::Registros(),
                                        [](const RegistroCitibank& r) { return &r == &citibank::Trailer() ? 100 : 600; });
            },
        .Verificacao = {.CodigoBanco = 745, .Familia = TFamiliaVerificacao::Citibank},
        .Retorno = nullptr,
    };
    return d;
}

const TPoliticaRemessa& TEscritorCitibank::Politica() const { return DescritorCitibank().Politica; }

void TEscritorCitibank::AposRecarga(TExecucaoRemessa& execucao)
{
    Base = ContextoCitibank();
    Base.Parametro = execucao.Envio().Q_Parametro;
    Base.Pagamento = execucao.Envio().Q_Pagamento;
    SomaDoLote(*execucao.Envio().Q_Arquivo);
}

void TEscritorCitibank::SomaDoLote(TDataSet& itens)
{
    // What the trailer will carry, as the writing adds it up.
    Base.ValorGerado = fontes::SomaDaColuna(itens, "VALOR_BRUTO");
    Base.QtdPagamentos = itens.IsEmpty() ? QStringLiteral("0") : fontes::texto(&itens, "QTD_PAGAMENTOS");
    trailerConferido_ = false;
}

void TEscritorCitibank::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    using fontes::texto;
    const QString modalidade = texto(&item, "MODALIDADE_PAGAMENTO");
    if (texto(&item, "TIPO") == u"D" && modalidade == u"073" && texto(&item, "CODIGO_FILIAL").isEmpty())
        Registra(QStringLiteral("Na Modalidade (Cheque Administrativo) deve ser informado a \"Filial de Destino\"!"));
    // A method of another bank would reach Citibank as a code it does not
    // know (the empty one the common rule reports).
    if (!modalidade.trimmed().isEmpty() && !citibank::ModalidadeCitibank(modalidade)) {
        Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo do Citibank!").arg(modalidade));
        return;
    }
    // The file carries the boleto by its typed line: as stored, or formed
    // from its whole code.
    if (modalidade == u"081")
        if (const auto p = codbar_item::ProblemaLinhaBoleto(codbar_item::ParteBoleto(item, "LINHA_DIGITAVEL_BOLETO")))
            Registra(*p);
    if (const auto p = codbar_item::ProblemaCreditoOutroBanco(item, u"072", 745, QStringLiteral("083 (TED)")))
        Registra(*p);
    if (const auto p = codbar_item::ProblemaModalidadeDoc(item, {u"071"}, QStringLiteral("use a modalidade 083 (TED)")))
        Registra(*p);
    ContextoCitibank c = Base;
    c.Item = &item;
    c.NumeroRegistro = 2;
    const QString mensagem = QStringLiteral("O conteúdo de %1 não cabe nas posições %2 a %3 do arquivo do Citibank!");
    // An amount of zero or less has its own message (the run's): the fields
    // are not refused again for it.
    if (fontes::dinheiro(&item, "VALOR_BRUTO") > Currency())
        for (const QString& m : fontes::ValoresQueNaoCabem(citibank::Pagamento(), c, mensagem))
            Registra(m);
    // The trailer's count and total are the batch's: said once, with the
    // first item, the total named.
    if (!std::exchange(trailerConferido_, true))
        for (const QString& m : fontes::ValoresQueNaoCabem(
                 citibank::Trailer(), c, [&](const layout::Campo<ContextoCitibank>& campo, qsizetype) {
                     if (campo.Descricao == u"ValorGeradoRemessa")
                         return fontes::TotalDoLoteQueNaoCabe(c.ValorGerado, QStringLiteral("19 a 33"), QStringLiteral("Citibank"));
                     return mensagem.arg(campo.Descricao).arg(campo.Inicio).arg(campo.Fim);
                 }))
            Registra(m);
    const QString numero = texto(&item, "SEQUENCIAL_ITEM_PAGAMENTO");
    if (const QString m = fontes::NumeroSemMarca(texto(&item, "TIPO") == u"T", numero, 26, 40, QStringLiteral("Citibank"));
        !m.isEmpty())
        Registra(m);
}

void TEscritorCitibank::Escreve(TExecucaoRemessa& execucao)
{
    TF_Enviar_Pagamento_Banco& envio = execucao.Envio();
    TQuery& itens = *envio.Q_Arquivo;
    TRemessaEstado& estado = execucao.Estado();
    itens.First();
    estado.ValorTotalRemessa = itens.FieldByStaticName("VALOR_TOTAL")->AsCurrency();
    TArquivoCitibank(execucao.Saida(), estado, *envio.Q_Parametro, *envio.Q_Pagamento).Escreve(itens);
}

QStringList TEscritorCitibank::VerificaArquivo(const QString& caminho)
{
    if (const auto m = citibank::VerificaTrailerCitibank(caminho))
        return {*m};
    return {};
}

void GeraPagamentoEletronicoCitibank(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    TEscritorCitibank escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}

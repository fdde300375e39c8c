// CNAB 240 payment returns: one reader, one profile per bank. A profile lists
// the segments the bank's reader takes, where they differ from the base
// columns, and the bank's rules for the mode, the situation and the button.
#include "returns/LeitorRetorno.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/TF_Processar_Retorno.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using namespace retorno;

namespace {

enum class Resumo { Conta, Nome };

struct Segmento {
    char letra = ' ';
    Faixa fornecedor{}, banco{}, agencia{}, digitoAgencia{}, conta{}, digitoConta{};
    Resumo resumo = Resumo::Conta;
    // Segment O: agency and account come from the bar code when it is of the
    // profile's own bank; otherwise they are empty and the name is summed up.
    bool contaNoCodigoBarras = false;
    Faixa item{};
    // Amounts in centavos, or units followed by a two-digit decimals field.
    Faixa valorDocumento{}, decimaisDocumento{}, valorPagamento{}, decimaisPagamento{};
    Faixa vencimento{}, pagamento{};
};

const Segmento kA{.letra = 'A', .fornecedor = {44, 73}, .banco = {21, 23}, .agencia = {24, 28},
                  .digitoAgencia = {29, 29}, .conta = {30, 41}, .digitoConta = {42, 42}, .resumo = Resumo::Conta,
                  .item = {74, 93}, .valorDocumento = {163, 177}, .valorPagamento = {163, 177},
                  .vencimento = {94, 101}, .pagamento = {155, 162}};
const Segmento kJ{.letra = 'J', .fornecedor = {62, 91}, .banco = {18, 20}, .agencia = kVazio, .conta = kVazio,
                  .digitoConta = kVazio, .resumo = Resumo::Nome, .item = {183, 202}, .valorDocumento = {153, 167},
                  .valorPagamento = {153, 167}, .vencimento = {92, 99}, .pagamento = {145, 152}};
const Segmento kO{.letra = 'O', .fornecedor = {62, 91}, .banco = {18, 20}, .contaNoCodigoBarras = true,
                  .item = {123, 142}, .valorDocumento = {108, 122}, .valorPagamento = {108, 122},
                  .vencimento = {92, 99}, .pagamento = {100, 107}};
const Segmento kN{.letra = 'N', .fornecedor = {58, 87}, .banco = {1, 3}, .agencia = kVazio,
                  .digitoAgencia = kVazio, .conta = kVazio, .digitoConta = kVazio, .resumo = Resumo::Conta,
                  .item = {18, 37}, .valorDocumento = {96, 110}, .valorPagamento = {96, 110},
                  .vencimento = {88, 95}, .pagamento = {88, 95}};
const Segmento kI{.letra = 'I', .fornecedor = {33, 72}, .banco = {1, 3}, .agencia = kVazio,
                  .digitoAgencia = kVazio, .conta = kVazio, .digitoConta = kVazio, .resumo = Resumo::Nome,
                  .item = {136, 155}, .valorDocumento = {113, 127}, .valorPagamento = {113, 127},
                  .vencimento = {128, 135}, .pagamento = {128, 135}};

// Each bank's segments: the base with the bank's differences.
template <class F>
Segmento com(Segmento s, F&& mudanca)
{
    mudanca(s);
    return s;
}

enum class Banco { Brasil, Generico, Bradesco, Real, Hsbc, Itau, Santander };
// Which J records are J-52 (payer and assignor data, never a payment).
// ForaDoCodigoDeBarras: "52" in 18-19 unless column 21 holds the currency
// "9" of a bar code (a boleto of a bank whose code begins with 52).
enum class RegraJ52 { ColunaQuinzeEmBranco, SoColunas18a19, ForaDoCodigoDeBarras, TodosTomados };
enum class ConversaoItem { SomenteNumeros, SomenteNumerosValor, Direta };

// The screen's mode when the reading starts: confirmation of payments, of
// scheduling (caption left as it was), or what the file header says in
// column 181 (1 = the file's consistency).
enum class ModoInicial { Pagamentos, Agendamento, DoCabecalho };
// When the process button is enabled at the end of the reading.
enum class RegraBotao {
    Sempre,
    // Unless the file was read in mode 1 without a refusal.
    SalvoModoUmSemRejeicao,
    // When a payment or a refusal was seen: a file of schedulings alone
    // leaves nothing to process.
    PagamentoOuRejeicao,
};

// A bank's reading, whole: its segments, how a detail's item number is read,
// and its rules for the mode, the occurrence codes and the button.
struct Perfil {
    int programa;
    const char* codigo;         // the bank its file header must name; "" for any bank
    std::vector<Segmento> segmentos;
    RegraJ52 j52;
    ConversaoItem item;
    QString bancoCodigoBarras;  // segment O: the bank whose bar code holds the account
    // The file header is read apart, before the details.
    bool cabecalhoApartado;
    ModoInicial modoInicial;
    // Each detail sets the mode before its lookup: "00" among its codes makes
    // it a payment (mode 0); without it, when also set, a scheduling (mode 1).
    bool modoPorDetalhe;
    bool agendamentoSemZero;
    // At the end the mode is 0 when a payment was seen, else 1.
    bool modoFinalPorPagamento;
    // AGENDAMENTO 0 is written on a payment made and on a refusal too (a
    // scheduling is AGENDAMENTO 1 in every profile).
    bool escreveAgendamento;
    RegraBotao botao;
    // Occurrence codes the detail carries (IR1 onwards).
    int ocorrencias;
    // A lot of this service holds transfers: item number in 74-89, TIPO "T",
    // and the service is the detail's document type ("" = no such lot).
    const char* servicoTransferencia;
    // A first line with this mark in this column is a remittance, whatever
    // its record type (0 = only the file header's own mark counts).
    int colunaRemessa = 0;
    const char* marcaRemessa = "";
    // The item number starts with the item's kind, as the generic file writes
    // its "seu número": "T" is a transfer, whose key is no title item's, and a
    // title item of the same number must not take its return.
    bool tipoNoNumero = false;
    // The writer marks a transfer "T" before its number and leaves a title's
    // bare; a file written before the mark has transfers bare as well, so a
    // bare number may be either (LeituraRetorno::ItemSemMarca).
    bool transferenciaMarcada = false;
    // Segment N by its tax form (columns 18-19), where each form puts its
    // amounts and dates apart; a form not listed is not read. Empty: one
    // set of columns for every form.
    std::vector<std::pair<const char*, Segmento>> formasN = {};
    // A PIX payment (Itaú's by QR code, Bradesco's by key or QR code) is an A
    // followed by a J of the same item whose bar code is zeros: the J repeats
    // the A and gives no row of its own.
    bool pixQrCodeEmJ = false;
};

// Itaú's segment N, form by form, at the columns its remittance writes:
// the document amount, the amount paid, the due date and the payment date.
std::vector<std::pair<const char*, Segmento>> formasNItau()
{
    auto forma = [](Faixa documento, Faixa pago, Faixa vencimento, Faixa pagamento) {
        return com(kN, [=](Segmento& s) {
            s.fornecedor = {166, 195};
            s.item = {196, 215};
            s.valorDocumento = documento;
            s.valorPagamento = pago;
            s.vencimento = vencimento;
            s.pagamento = pagamento;
        });
    };
    const Segmento darf = forma({64, 77}, {106, 119}, {120, 127}, {128, 135});
    const Segmento veiculo = forma({67, 80}, {95, 108}, {109, 116}, {117, 124});
    return {
        // GPS has no due date: its payment date stands for both.
        {"01", forma({44, 57}, {86, 99}, {100, 107}, {100, 107})},
        {"02", darf},
        {"03", darf},
        {"05", forma({83, 96}, {125, 138}, {139, 146}, {147, 154})},
        {"07", veiculo},
        {"08", veiculo},
    };
}

const Perfil& perfil(Banco b)
{
    static const Perfil brasil{
        .programa = 7967, .codigo = "001", .segmentos = {kA, kJ, kO, kN},
        .j52 = RegraJ52::ColunaQuinzeEmBranco, .item = ConversaoItem::SomenteNumeros,
        .bancoCodigoBarras = QStringLiteral("356"), .cabecalhoApartado = false,
        .modoInicial = ModoInicial::Pagamentos, .modoPorDetalhe = false, .agendamentoSemZero = false,
        .modoFinalPorPagamento = false, .escreveAgendamento = true,
        .botao = RegraBotao::Sempre, .ocorrencias = 5, .servicoTransferencia = "", .transferenciaMarcada = true};
    static const Perfil generico = [] {
        Perfil p = brasil;
        p.codigo = "";
        p.tipoNoNumero = true;
        p.transferenciaMarcada = false;
        return p;
    }();
    static const Perfil bradesco = [] {
        Perfil p = generico;
        p.codigo = "237";
        p.j52 = RegraJ52::SoColunas18a19;
        p.item = ConversaoItem::SomenteNumerosValor;
        p.pixQrCodeEmJ = true;
        return p;
    }();
    static const Perfil real{
        .programa = 7973, .codigo = "356",
        .segmentos = {com(kA,
                          [](Segmento& s) {
                              s.valorDocumento = s.valorPagamento = {120, 134};
                              s.pagamento = {94, 101};
                          }),
                      kJ, kO, kN},
        .j52 = RegraJ52::TodosTomados, .item = ConversaoItem::Direta, .bancoCodigoBarras = QStringLiteral("356"),
        .cabecalhoApartado = true, .modoInicial = ModoInicial::Pagamentos, .modoPorDetalhe = false,
        .agendamentoSemZero = false, .modoFinalPorPagamento = false, .escreveAgendamento = true,
        .botao = RegraBotao::Sempre, .ocorrencias = 5, .servicoTransferencia = "", .transferenciaMarcada = true};
    static const Perfil hsbc{
        .programa = 7973, .codigo = "399",
        .segmentos = {com(kA,
                          [](Segmento& s) {
                              s.digitoAgencia = {};
                              s.item = {74, 89};
                              s.valorDocumento = s.valorPagamento = {122, 132};
                              s.decimaisDocumento = s.decimaisPagamento = {133, 134};
                              s.pagamento = {94, 101};
                          }),
                      com(kJ,
                          [](Segmento& s) {
                              s.valorDocumento = s.valorPagamento = {155, 165};
                              s.decimaisDocumento = s.decimaisPagamento = {166, 167};
                          })},
        .j52 = RegraJ52::TodosTomados, .item = ConversaoItem::Direta, .bancoCodigoBarras = QStringLiteral("356"),
        .cabecalhoApartado = true, .modoInicial = ModoInicial::DoCabecalho, .modoPorDetalhe = false,
        .agendamentoSemZero = false, .modoFinalPorPagamento = false, .escreveAgendamento = false,
        .botao = RegraBotao::SalvoModoUmSemRejeicao, .ocorrencias = 1, .servicoTransferencia = "50",
        .transferenciaMarcada = true};
    static const Perfil itau{
        .programa = 7973, .codigo = "341",
        .segmentos = {com(kA,
                          [](Segmento& s) {
                              s.digitoConta = {42, 43};
                              s.valorDocumento = {120, 134};
                          }),
                      com(kJ, [](Segmento& s) { s.valorDocumento = {100, 114}; }),
                      com(kO,
                          [](Segmento& s) {
                              s.fornecedor = {66, 95};
                              s.item = {175, 194};
                              s.valorDocumento = s.valorPagamento = {122, 136};
                              s.vencimento = {96, 103};
                              s.pagamento = {137, 144};
                          }),
                      kN},
        // A J with "52" in 18-19 is payer and assignor data whatever its
        // movement code: the Itaú writer puts "0" in column 15 of its own.
        .j52 = RegraJ52::ForaDoCodigoDeBarras, .item = ConversaoItem::Direta, .bancoCodigoBarras = QStringLiteral("341"),
        .cabecalhoApartado = true, .modoInicial = ModoInicial::Agendamento, .modoPorDetalhe = true,
        .agendamentoSemZero = true, .modoFinalPorPagamento = true, .escreveAgendamento = false,
        .botao = RegraBotao::PagamentoOuRejeicao, .ocorrencias = 5, .servicoTransferencia = "",
        .transferenciaMarcada = true, .formasN = formasNItau(), .pixQrCodeEmJ = true};
    static const Perfil santander{
        .programa = 0, .codigo = "033",
        .segmentos = {com(kA, [](Segmento& s) { s.valorDocumento = {120, 134}; }), kI,
                      com(kJ,
                          [](Segmento& s) {
                              s.banco = {1, 3};
                              s.valorDocumento = {100, 114};
                          }),
                      kN,
                      com(kO,
                          [](Segmento& s) {
                              s.banco = {1, 3};
                              s.contaNoCodigoBarras = false;
                              s.agencia = s.digitoAgencia = s.conta = s.digitoConta = kVazio;
                              s.resumo = Resumo::Nome;
                          })},
        .j52 = RegraJ52::ColunaQuinzeEmBranco, .item = ConversaoItem::SomenteNumeros, .bancoCodigoBarras = QString(),
        .cabecalhoApartado = true, .modoInicial = ModoInicial::Agendamento, .modoPorDetalhe = true,
        .agendamentoSemZero = false, .modoFinalPorPagamento = true, .escreveAgendamento = false,
        .botao = RegraBotao::PagamentoOuRejeicao, .ocorrencias = 5, .servicoTransferencia = "", .colunaRemessa = 143,
        .marcaRemessa = "1", .transferenciaMarcada = true};
    switch (b) {
    case Banco::Brasil: return brasil;
    case Banco::Generico: return generico;
    case Banco::Bradesco: return bradesco;
    case Banco::Real: return real;
    case Banco::Hsbc: return hsbc;
    case Banco::Itau: return itau;
    case Banco::Santander: break;
    }
    return santander;
}

Currency valor(const LinhaRetorno& linha, Faixa unidades, Faixa decimais)
{
    if (decimais.inicio > 0)
        return ValorUnidadesDecimais(Fatia(linha, unidades), Fatia(linha, decimais));
    return ValorCentavos(Fatia(linha, unidades));
}

const Segmento* segmentoTomado(const Perfil& p, const LinhaRetorno& linha)
{
    const QLatin1StringView letra = Trecho(linha, 14, 14);
    if (letra.isEmpty())
        return nullptr;
    for (const Segmento& s : p.segmentos) {
        if (letra.front().toLatin1() != s.letra)
            continue;
        if (s.letra == 'J') {
            const bool colunas52 = Fatia(linha, 18, 19) == QLatin1StringView("52");
            if (p.j52 == RegraJ52::ColunaQuinzeEmBranco && colunas52 && Fatia(linha, 15, 15).isEmpty())
                return nullptr;
            if (p.j52 == RegraJ52::SoColunas18a19 && colunas52)
                return nullptr;
            if (p.j52 == RegraJ52::ForaDoCodigoDeBarras && colunas52 && Trecho(linha, 21, 21) != QLatin1StringView("9"))
                return nullptr;
        }
        if (s.letra == 'N' && !p.formasN.empty()) {
            const QLatin1StringView forma = Trecho(linha, 18, 19);
            for (const auto& [codigo, variante] : p.formasN)
                if (forma == QLatin1StringView(codigo))
                    return &variante;
            return nullptr;
        }
        return &s;
    }
    return nullptr;
}

// Lines of 240 columns, of the profile's bank.
// The last column a taken detail must reach: its first occurrence code,
// which a return always carries (the codes after it may be blank, and a
// blank end of a line may have been stripped). A J-52 record carries no
// payment.
int colunasExigidas(const Perfil& p, const LinhaRetorno& linha)
{
    if (Trecho(linha, 8, 8) != QLatin1StringView("3"))
        return 0;
    constexpr int kPrimeiraOcorrencia = 232;
    if (linha.size() < 14)
        return kPrimeiraOcorrencia;
    if (Trecho(linha, 14, 14) == QLatin1StringView("J") && Fatia(linha, 15, 15).isEmpty()
        && Trecho(linha, 18, 19) == QLatin1StringView("52"))
        return 0;
    return segmentoTomado(p, linha) ? kPrimeiraOcorrencia : 0;
}

FormatoArquivo formato(const Perfil& p)
{
    return {.largura = 240, .colunaRemessa = p.colunaRemessa, .marcaRemessa = p.marcaRemessa,
            .cabecalhoCnab240 = true, .banco = p.codigo,
            .nome = p.modoInicial == ModoInicial::DoCabecalho ? "HSBC" : "",
            .colunaModo = p.modoInicial == ModoInicial::DoCabecalho ? 181 : 0, .colunaTrailer = 8,
            // HSBC's writer puts the account's HSBC number in the header.
            .contaPagadora = QLatin1StringView(p.codigo) == QLatin1StringView("399")
                                 ? FormatoArquivo::Conta::Cnab240Hsbc
                                 : FormatoArquivo::Conta::Cnab240,
            .colunasExigidas = [&p](int, const LinhaRetorno& linha) { return colunasExigidas(p, linha); }};
}

class LeitorCnab240 {
public:
    LeitorCnab240(TF_Processar_Retorno& form, Banco banco)
        : p_(perfil(banco)), chave_(chave(banco)), tabela_(*BancoDeRetorno(chave_)->ocorrencias), form_(form), l_(form, p_.programa, formato(p_))
    {
    }

    void Executa()
    {
        l_.Abre();
        iniciaModo();
        antecipaConsultas();

        int tomadas = 0;
        Lote lote;
        while (!l_.Fim() && tomadas < l_.NumeroLinhas() - 2) {
            const LinhaRetorno linha = l_.LeLinha();
            QString naoLida;
            const std::optional<Tomada> t = tomada(linha, lote, &naoLida);
            if (!t) {
                if (!naoLida.isEmpty())
                    l_.NaoLida(naoLida);
                continue;
            }
            l_.NaLinha([&] {
                modoDoDetalhe(linha);
                const qint64 id = ++tomadas;
                detalhe(linha, *t, lote, id);
            });
        }
        termina();
    }

private:
    // The lot header's payment form and service type hold for its details.
    struct Lote {
        Guardado forma;
        Guardado servico;
        // The item of the lot's last segment A.
        Guardado ultimoA;
    };
    // A detail the reader takes: its segment and the item it looks up.
    struct Tomada {
        const Segmento* segmento;
        QString numero;
        bool transferencia;
        // A bare number that may be a title's or a transfer's.
        bool semMarca;
        // The number carries the transfer mark.
        bool marcada;
        // A J-52 record (payer and assignor data) the bank's rule takes.
        bool j52;
    };

    // A lot header updates the lot; true for a detail.
    static bool ehDetalhe(const LinhaRetorno& linha, Lote& lote)
    {
        const QLatin1StringView registro = Trecho(linha, 8, 8);
        if (registro == QLatin1StringView("1")) {
            lote.forma = Fatia(linha, 12, 13);
            lote.servico = Fatia(linha, 10, 11);
            lote.ultimoA = QLatin1StringView();
            return false;
        }
        return registro == QLatin1StringView("3");
    }

    // Why a line not taken is not a record the reader knows to skip; empty
    // when it is one.
    QString naoLida(const LinhaRetorno& linha) const
    {
        if (SemBrancos(linha.Bytes()).isEmpty())
            return QString();
        const QLatin1StringView registro = Trecho(linha, 8, 8);
        if (registro != u"3") {
            if (registro.size() == 1 && QLatin1StringView("0124579").contains(registro))
                return QString();
            return QStringLiteral("registro de tipo \"%1\" na coluna 8, que o leiaute CNAB 240 não traz")
                .arg(Texto(registro));
        }
        const QLatin1StringView letra = Trecho(linha, 14, 14);
        if (letra == u"N" && !p_.formasN.empty())
            return QStringLiteral("segmento N de um tributo de código \"%1\" nas colunas 18 e 19, que o leiaute "
                                  "deste banco não traz")
                .arg(Texto(Trecho(linha, 18, 19)));
        // Segments of a payment the profile does not read; a J-52 is none.
        if (letra.size() == 1 && QLatin1StringView("AJONI").contains(letra)
            && !(letra == u"J" && Fatia(linha, 18, 19) == u"52"))
            return QStringLiteral("segmento %1, que este leitor não lê").arg(Texto(letra));
        // The others complete a payment's segment (B, C, Z...).
        if (letra.size() == 1 && letra.front() >= QLatin1Char('A') && letra.front() <= QLatin1Char('Z'))
            return QString();
        return QStringLiteral("segmento \"%1\" na coluna 14, que o leiaute CNAB 240 não traz").arg(Texto(letra));
    }

    // Lot headers update the lot; a taken detail gives its lookup. A line
    // not taken that is no record known to skip gives why, in naoLidaPor.
    std::optional<Tomada> tomada(const LinhaRetorno& linha, Lote& lote, QString* naoLidaPor = nullptr) const
    {
        const bool detalhe = ehDetalhe(linha, lote);
        const Segmento* s = detalhe ? segmentoTomado(p_, linha) : nullptr;
        if (!s) {
            if (naoLidaPor)
                *naoLidaPor = naoLida(linha);
            return std::nullopt;
        }
        const bool loteDeTransferencias =
            *p_.servicoTransferencia && lote.servico.Vista() == QLatin1String(p_.servicoTransferencia);
        QLatin1StringView texto = loteDeTransferencias ? Fatia(linha, 74, 89) : Fatia(linha, s->item);
        if (p_.pixQrCodeEmJ) {
            if (s->letra == 'A')
                lote.ultimoA = texto;
            else if (s->letra == 'J' && !texto.isEmpty() && texto == lote.ultimoA.Vista() && SoZeros(Trecho(linha, 18, 61)))
                return std::nullopt;
        }
        const bool marcada = texto.startsWith(u'T')
                             && (p_.tipoNoNumero || (p_.transferenciaMarcada && texto.size() > 1
                                                     && Digitos(texto.sliced(1)).size() == texto.size() - 1));
        const bool transferencia = loteDeTransferencias || marcada;
        const bool semMarca = !transferencia && p_.transferenciaMarcada;
        if (marcada)
            texto = texto.sliced(1);
        // The generic file's title numbers carry their kind ("D") as its
        // transfers carry theirs.
        if (p_.tipoNoNumero && !marcada && texto.startsWith(u'D'))
            texto = texto.sliced(1);
        QString numero;
        // Blanks are dropped with the digits kept; any other sign ("+01",
        // "NR-101") is a damaged number, named by the lookup, never read as
        // its digits alone (an open item 1 would take the line of 101).
        const bool digitosEBrancos = std::all_of(texto.begin(), texto.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == ' ';
        });
        switch (p_.item) {
        case ConversaoItem::SomenteNumeros: numero = digitosEBrancos ? Digitos(texto) : Texto(texto); break;
        case ConversaoItem::SomenteNumerosValor:
            numero = digitosEBrancos ? SomenteNumerosValor(Texto(texto)) : Texto(texto);
            break;
        case ConversaoItem::Direta: numero = Texto(texto); break;
        }
        const bool j52 = s->letra == 'J' && Fatia(linha, 15, 15).isEmpty() && Trecho(linha, 18, 19) == u"52";
        return Tomada{s, numero, transferencia, semMarca, marcada, j52};
    }

    // Every line is seen before the reading, to announce its lookup. The
    // reading cuts each number again rather than keep one text per line
    // (a reading of a million lines would hold them all).
    void antecipaConsultas()
    {
        Lote lote;
        l_.Antecipa(0, [&](const LinhaRetorno& linha) -> LeituraRetorno::Anuncio {
            const std::optional<Tomada> t = tomada(linha, lote);
            if (!t)
                return {};
            marcado_ = marcado_ || t->marcada;
            return {t->transferencia ? LeituraRetorno::Consulta::Transferencia : LeituraRetorno::Consulta::Titulo,
                    t->numero, t->semMarca};
        });
    }

    void iniciaModo()
    {
        const LinhaRetorno cabecalho = p_.cabecalhoApartado ? l_.LeLinha() : LinhaRetorno();
        switch (p_.modoInicial) {
        case ModoInicial::Pagamentos:
            l_.Modo(0);
            l_.Legenda(kLegendaPagamentos);
            break;
        case ModoInicial::Agendamento: l_.Modo(1); break;
        case ModoInicial::DoCabecalho:
            l_.NaLinha([&] {
                const int modo = int(StrToInt(Copia(cabecalho, 181, 181)));
                l_.Modo(modo);
                l_.Legenda(modo == 1 ? kLegendaConsistencia : kLegendaPagamentos);
            });
            break;
        }
    }

    // Banks that decide the mode detail by detail do it before the lookup: a
    // code of a payment made among the detail's makes it a payment.
    void modoDoDetalhe(const LinhaRetorno& linha)
    {
        if (!p_.modoPorDetalhe)
            return;
        const RespostaBanco resposta = RespostaDasOcorrencias(
            tabela_, 0,
            [&](int i) { return Texto(Fatia(linha, 231 + 2 * i, 232 + 2 * i)); });
        if (resposta == RespostaBanco::Paga) {
            l_.Modo(0);
            l_.Legenda(kLegendaPagamentos);
            pagamentoNotado_ = true;
        } else if (p_.agendamentoSemZero) {
            l_.Modo(1);
            l_.Legenda(kLegendaAgendamento);
        }
    }

    void detalhe(const LinhaRetorno& linha, const Tomada& t, const Lote& lote, qint64 id)
    {
        const Segmento& s = *t.segmento;
        const QString& numero = t.numero;
        // A J-52 carries no item number, which would be told as damaged.
        if (t.j52 && !NumeroItem(numero))
            return;
        std::optional<ItemDaLinha> achado;
        if (t.semMarca) {
            // A file that marks its transfers leaves only titles bare.
            achado = l_.ItemSemMarca(numero, true, marcado_, [&] {
                return std::pair{valor(linha, s.valorDocumento, s.decimaisDocumento),
                                 valor(linha, s.valorPagamento, s.decimaisPagamento)};
            });
        } else if (const std::optional<ItemEncontrado> i =
                       t.transferencia ? l_.ItemTransferencia(numero, true) : l_.ItemTitulo(numero, true)) {
            achado = ItemDaLinha{t.transferencia ? TipoItem::Transferencia : TipoItem::Titulo, *i};
        }
        if (!achado)
            return;
        const ItemEncontrado* item = &achado->item;

        l_.NovaLinha(id);
        l_.Escreve(FORNECEDOR, linha, s.fornecedor);
        l_.Escreve(BANCO, linha, s.banco);
        Resumo resumo = s.resumo;
        if (s.contaNoCodigoBarras) {
            if (!p_.bancoCodigoBarras.isEmpty() && l_.Le(BANCO) == p_.bancoCodigoBarras) {
                l_.Escreve(AGENCIA, Fatia(linha, 38, 41));
                l_.Escreve(CONTA_CORRENTE, Fatia(linha, 42, 48));
                l_.Escreve(DIGITO_AGENCIA, QString());
                l_.Escreve(DIGITO_CONTA_CORRENTE, QString());
                resumo = Resumo::Conta;
            } else {
                for (Coluna c : {AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE, DIGITO_CONTA_CORRENTE})
                    l_.Escreve(c, QString());
                resumo = Resumo::Nome;
            }
        } else {
            l_.EscreveConta(linha, {}, s.agencia, s.digitoAgencia, s.conta, s.digitoConta);
        }
        resumo == Resumo::Conta ? l_.ResumoConta() : l_.ResumoNome();
        l_.Escreve(NUMERO_PAGAMENTO, numero);
        const Currency documento = valor(linha, s.valorDocumento, s.decimaisDocumento);
        l_.Escreve(VALOR_DOCUMENTO, documento);
        // Most segments read both amounts from the same columns.
        const bool mesmasColunas =
            s.valorPagamento == s.valorDocumento && s.decimaisPagamento == s.decimaisDocumento;
        l_.Escreve(VALOR_PAGAMENTO,
                   mesmasColunas ? documento : valor(linha, s.valorPagamento, s.decimaisPagamento));
        l_.Vencimento(Fatia(linha, s.vencimento), FormatoData::DDMMAAAA);
        l_.Escreve(TIPO, achado->tipo == TipoItem::Transferencia ? QStringLiteral("T")
                         : achado->tipo == TipoItem::Titulo      ? QStringLiteral("D")
                                                                 : QStringLiteral("X"));
        l_.Escreve(TIPO_DOCUMENTO, *p_.servicoTransferencia ? lote.servico.Vista() : QLatin1StringView("00"));
        l_.Escreve(FORMA_PAGAMENTO, lote.forma.Vista());
        for (int i = 0; i < p_.ocorrencias; ++i)
            l_.Escreve(Coluna(IR1 + i), Fatia(linha, 231 + 2 * i, 232 + 2 * i));
        l_.Escreve(NUMERO_TITULO, item->titulo);
        l_.Escreve(ID_TITULO_PAGAR_MODALIDADE, item->modalidade);
        l_.Escreve(CODIGO_BANCO, Fatia(linha, 1, 3));

        const QLatin1StringView dataPagamento = Fatia(linha, s.pagamento);
        if (achado->tipo == TipoItem::Ambiguo) {
            // Never settled: the clerk is told which item it may be.
            l_.Escreve(SITUACAO, QString::fromUtf8(kSituacaoAmbigua));
            l_.NotaAmbigua(numero);
        } else if (l_.Identifica(*item, numero)) {
            situacao(dataPagamento);
        }
        l_.Grava();
    }

    // The row's outcome by the bank's table; a refusal is one whatever its
    // payment date.
    void situacao(QLatin1StringView dataPagamento)
    {
        l_.Situacao(l_.Resposta(chave_), dataPagamento == QLatin1StringView("00000000")
                                             ? std::nullopt : std::optional(dataPagamento),
                    FormatoData::DDMMAAAA, p_.escreveAgendamento);
    }

    void termina()
    {
        if (p_.modoFinalPorPagamento)
            l_.Modo(pagamentoNotado_ ? 0 : 1);
        const bool recusa = l_.RecusaMostrada();
        switch (p_.botao) {
        case RegraBotao::Sempre: l_.Termina(true); break;
        case RegraBotao::SalvoModoUmSemRejeicao: l_.Termina(!(form_.ModoRetorno == 1 && !recusa)); break;
        case RegraBotao::PagamentoOuRejeicao: l_.Termina(pagamentoNotado_ || recusa); break;
        }
    }

    // The bank's export name, whose descriptor holds its occurrence table.
    static const char* chave(Banco b)
    {
        switch (b) {
        case Banco::Brasil: return "brasil";
        case Banco::Generico: return "cnab240";
        case Banco::Bradesco: return "bradescocnab240";
        case Banco::Real: return "real";
        case Banco::Hsbc: return "hsbc";
        case Banco::Itau: return "itau";
        case Banco::Santander: break;
        }
        return "santander";
    }

    const Perfil& p_;
    QLatin1StringView chave_;
    const OcorrenciasDoBanco& tabela_;
    TF_Processar_Retorno& form_;
    LeituraRetorno l_;
    bool pagamentoNotado_ = false;
    // Some detail carries the transfer mark: the file was written with it.
    bool marcado_ = false;
};

}  // namespace

void ProcessarRetornoBrasil(TF_Processar_Retorno& form) { LeitorCnab240(form, Banco::Brasil).Executa(); }
void ProcessarRetornoCNAB240(TF_Processar_Retorno& form) { LeitorCnab240(form, Banco::Generico).Executa(); }
void ProcessarRetornoBradescoCNAB240(TF_Processar_Retorno& form) { LeitorCnab240(form, Banco::Bradesco).Executa(); }
void ProcessarRetornoREAL(TF_Processar_Retorno& form) { LeitorCnab240(form, Banco::Real).Executa(); }
void ProcessarRetornoHSBC(TF_Processar_Retorno& form) { LeitorCnab240(form, Banco::Hsbc).Executa(); }
void ProcessarRetornoItau(TF_Processar_Retorno& form) { LeitorCnab240(form, Banco::Itau).Executa(); }
void ProcessarRetornoSantander(TF_Processar_Retorno& form) { LeitorCnab240(form, Banco::Santander).Executa(); }

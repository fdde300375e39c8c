#include "remittance/verificacao/VerificaArquivoRemessa.h"

#include "framework/DigitosVerificadores.h"
#include "platform/app/Cp1252.h"
#include "platform/app/StrToInt.h"
#include "remittance/leiautes/Leiautes.h"

#include <zorva/errors.h>

#include <QFile>
#include <algorithm>
#include <optional>
#include <cstring>
#include <vector>

namespace {

using Familia = TFamiliaVerificacao;

// The layout whose descriptor names the batch's bank, and its layout text
// where the bank has more than one layout; nullptr for any other batch.
const TDescritorLeiaute* descritorDoLote(int banco, const QString& leiaute)
{
    for (const TDescritorLeiaute* d : Descritores()) {
        const TVerificacaoDoLeiaute& v = d->Verificacao;
        if (v.CodigoBanco == banco && (!v.LeiauteDoLote || leiaute == QLatin1String(v.LeiauteDoLote)))
            return d;
    }
    return nullptr;
}

Familia familia(int banco, const QString& leiaute)
{
    const TDescritorLeiaute* d = descritorDoLote(banco, leiaute);
    return d ? d->Verificacao.Familia : Familia::Outra;
}

// Where a layout numbers its records: the positions of the number and the
// number of the file's first line (each line one more). Citibank numbers
// its "PAY" records only, from 2.
struct Numeracao {
    int de = 0, ate = 0;
    qint64 primeiro = 1;
    bool SoPay = false;
};

std::optional<Numeracao> numeracao(Familia f)
{
    switch (f) {
    case Familia::Bradesco500: return Numeracao{495, 500};
    case Familia::Unibanco: return Numeracao{315, 320};
    case Familia::Safra: return Numeracao{395, 400};
    case Familia::Citibank: return Numeracao{41, 48, 2, true};
    default: return std::nullopt;
    }
}

// Positions de..ate of the line as a number of plain digits; nothing when
// they are missing or hold anything else.
std::optional<qint64> digitos(QByteArrayView linha, int de, int ate)
{
    if (linha.size() < ate)
        return std::nullopt;
    qint64 n = 0;
    for (int i = de - 1; i < ate; ++i) {
        const char c = linha[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// CNAB 240 numbers the detail records (type 3 at position 8) of each lote in
// positions 9-13, from 1 at the first detail after the lote header (type 1);
// the file and lote headers and trailers carry no number there. The HSBC
// family numbers items rather than records: its segments B and D carry the
// number of the segment A they follow.
class NumeracaoNoLote {
public:
    static constexpr int De = 9, Ate = 13;

    explicit NumeracaoNoLote(Familia f) : porItem_(f == Familia::Hsbc) {}

    // The number the line should carry when it carries another; nothing when
    // it is right or is no detail.
    std::optional<qint64> Confere(QByteArrayView linha)
    {
        if (linha.size() < 8)
            return std::nullopt;
        if (linha[7] == '1') {
            ultimo_ = 0;
            return std::nullopt;
        }
        if (linha[7] != '3')
            return std::nullopt;
        const char segmento = linha.size() >= 14 ? linha[13] : ' ';
        const bool continuaItem = porItem_ && ultimo_ > 0 && (segmento == 'B' || segmento == 'D');
        const qint64 esperado = continuaItem ? ultimo_ : ultimo_ + 1;
        ultimo_ = esperado;
        if (digitos(linha, De, Ate) != esperado)
            return esperado;
        return std::nullopt;
    }

private:
    bool porItem_;
    qint64 ultimo_ = 0;
};

// The code a CNAB 240 segment J (a boleto) or O (a bill) carries from
// position 18 checks by its own digits: one that fails is a payment the bank
// cannot make, however right the rest of the file. The optional J-52 ("52"
// in 18-19) and a PIX J (zeros in 18-61) carry no code; Itaú's O carries the
// bill's typed line (18-65) instead of its bar code.
std::optional<QString> codigoQueNaoConfere(int banco, QByteArrayView linha)
{
    if (linha.size() < 65 || linha[7] != '3' || (linha[13] != 'J' && linha[13] != 'O'))
        return std::nullopt;
    const bool linhaDigitavel = linha[13] == 'O' && banco == 341;
    const QString codigo = QString::fromLatin1(linha.sliced(17, linhaDigitavel ? 48 : 44));
    const bool digitos = std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (linha[13] == 'J') {
        if (codigo.startsWith(QLatin1String("52")) || codigo == QString(44, u'0'))
            return std::nullopt;
        if (digitos && !codigo.startsWith(u'8') && ValidaCodigoBarras(codigo))
            return std::nullopt;
        if (codigo.trimmed().isEmpty())
            return QStringLiteral("O segmento J não traz o código de barras do boleto (posições 18 a 61)");
        return QStringLiteral("O código de barras %1 do segmento J (posições 18 a 61) não confere com seu dígito verificador")
            .arg(codigo.trimmed());
    }
    if (linhaDigitavel ? ValidaLinhaDigitavelArrecadacao(codigo) : CodBarConfere(codigo))
        return std::nullopt;
    if (codigo.trimmed().isEmpty())
        return QStringLiteral("O segmento O não traz o código de barras da conta (posições 18 a %1)").arg(linhaDigitavel ? 65 : 61);
    return linhaDigitavel
        ? QStringLiteral("A linha digitável %1 do segmento O (posições 18 a 65) não confere com seus dígitos verificadores")
              .arg(codigo.trimmed())
        : QStringLiteral("O código de barras %1 do segmento O (posições 18 a 61) não confere com seu dígito verificador")
              .arg(codigo.trimmed());
}

constexpr int NaoMedida = -1;
constexpr int PorPrefixoCitibank = -2;

// Expected length of every line: the width the descriptor of the batch's
// layout gives, else the width the batch's layout text names (Citibank's
// lines by their prefix, unless it names CNAB 240); any other batch expects
// 0, so every non-empty line fails.
int tamanhoDaRegra(int banco, const QString& leiaute)
{
    if (const TDescritorLeiaute* d = descritorDoLote(banco, leiaute); d && d->Verificacao.Largura)
        return d->Verificacao.Largura;
    // Bank 756 has no layout of its own; its batches are CNAB 240 whatever
    // their text.
    if (banco == 756)
        return 240;
    if (leiaute == u"CNAB 240")
        return 240;
    if (banco == 745)
        return PorPrefixoCitibank;
    if (leiaute == u"CNAB 320")
        return 320;
    if (leiaute == u"CNAB 400")
        return 400;
    if (leiaute == u"CNAB 500")
        return 500;
    if (leiaute == u"CNAB 600")
        return 600;
    return 0;
}

int tamanhoEsperado(int regra, QByteArrayView linha)
{
    if (regra != PorPrefixoCitibank)
        return regra;
    if (linha.startsWith("PAY"))
        return 600;
    if (linha.startsWith("TRL"))
        return 100;
    return NaoMedida;
}

// The file read block by block into one buffer that stays, each line handed
// on without its end (CR LF, LF or CR; a final line end opens no line): a
// whole file in memory would cost a fresh page for every 4 KB read. The first
// two lines and the last are kept, the only ones the checks read whole.
class LeituraDeLinhas {
public:
    template <class PorLinha>
    void Le(QFile& arquivo, const QString& nome, PorLinha porLinha)
    {
        // A block of up to 1 MiB, no more than a small file needs.
        std::vector<char> buffer(size_t(std::clamp<qint64>(arquivo.size() + 1, 4096, 1 << 20)));
        qsizetype guardados = 0;  // an unfinished line at the buffer's start
        bool saltaLF = false;     // the last block ended in CR: a LF that opens the next is its end
        for (;;) {
            if (guardados == qsizetype(buffer.size()))
                buffer.resize(buffer.size() * 2);
            char* p = buffer.data();
            const qint64 lidos = arquivo.read(p + guardados, qint64(buffer.size()) - guardados);
            if (lidos < 0)
                throw EInOutError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nome, arquivo.errorString()));
            if (lidos == 0)
                break;
            const qsizetype fim = guardados + qsizetype(lidos);
            qsizetype inicio = 0, i = guardados;
            if (saltaLF && p[0] == '\n')
                inicio = i = 1;
            saltaLF = false;
            QByteArrayView ultima;
            while (i < fim) {
                const char* fimDaLinha = fimDeLinha(p + i, p + fim);
                if (!fimDaLinha)
                    break;
                qsizetype j = fimDaLinha - p;
                ultima = QByteArrayView(p + inicio, j - inicio);
                entrega(ultima, porLinha);
                if (p[j] == '\r') {
                    if (j + 1 < fim)
                        j += p[j + 1] == '\n';
                    else
                        saltaLF = true;
                }
                inicio = i = j + 1;
            }
            if (ultima.data())
                ultima_ = ultima.toByteArray();
            guardados = fim - inicio;
            std::memmove(p, p + inicio, size_t(guardados));
        }
        if (guardados > 0) {
            const QByteArrayView resto(buffer.data(), guardados);
            entrega(resto, porLinha);
            ultima_ = resto.toByteArray();
        }
    }

    qsizetype Quantas() const { return quantas_; }
    // Line i of the first two, or the last; empty past the end of the file.
    QByteArrayView Linha(qsizetype i) const
    {
        if (i >= quantas_)
            return {};
        if (i == quantas_ - 1)
            return ultima_;
        return primeiras_[size_t(i)];
    }

private:
    static const char* fimDeLinha(const char* p, const char* fim)
    {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(fim - p)));
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t((lf ? lf : fim) - p)));
        return cr ? cr : lf;
    }
    template <class PorLinha>
    void entrega(QByteArrayView linha, PorLinha& porLinha)
    {
        if (quantas_ < 2)
            primeiras_[size_t(quantas_)] = linha.toByteArray();
        porLinha(quantas_, linha);
        ++quantas_;
    }

    qsizetype quantas_ = 0;
    QByteArray primeiras_[2];
    QByteArray ultima_;
};

// Positions de..ate (1-based, inclusive) read as a whole number; what the line
// lacks reads as empty text, which is no number.
qint64 numero(QByteArrayView linha, int de, int ate)
{
    const qsizetype inicio = de - 1;
    QByteArrayView campo;
    if (inicio < linha.size())
        campo = linha.sliced(inicio, qMin<qsizetype>(ate - de + 1, linha.size() - inicio));
    return StrToInt(fromCp1252(campo.toByteArray()));
}

class Verificacao {
public:
    Verificacao(TRemessaEstado& estado, const std::function<void(const QString&)>& aoEncontrar)
        : estado_(estado), aoEncontrar_(aoEncontrar)
    {
    }

    void falha(const QString& mensagem)
    {
        estado_.ErroArquivoRemessa = 1;
        resultado_.Aprovado = false;
        resultado_.Mensagens << mensagem;
        if (aoEncontrar_)
            aoEncontrar_(mensagem);
    }

    // Raised conversion errors leave the file rejected as well.
    void rejeita()
    {
        estado_.ErroArquivoRemessa = 1;
        resultado_.Aprovado = false;
    }

    TVerificacaoRemessa resultado() const { return resultado_; }

private:
    TRemessaEstado& estado_;
    const std::function<void(const QString&)>& aoEncontrar_;
    TVerificacaoRemessa resultado_;
};

const QString TentePontoFinal = QStringLiteral(" Tente gerá-lo novamente!");

QString trailerNaLinha(qint64 n)
{
    return QStringLiteral("Problemas com o registro Trailler(linha %1)!").arg(n) + TentePontoFinal;
}

}  // namespace

TVerificacaoRemessa VerificaArquivoRemessa(int CodigoBanco, const QString& Leiaute, const QString& Arquivo,
                                           TRemessaEstado& Estado,
                                           const std::function<void(const QString&)>& AoEncontrar)
{
    QFile arquivo(Arquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(Arquivo, arquivo.errorString()));
    // 1. Length of every line, up to the first that is wrong, found as the
    // file is read.
    const int regra = tamanhoDaRegra(CodigoBanco, Leiaute);
    const Familia f = familia(CodigoBanco, Leiaute);
    qsizetype tamanhoErrado = -1;
    // The first record whose own number is not its place in the file, or,
    // in CNAB 240, whose number in 9-13 is not its place among the details
    // of its lote.
    const std::optional<Numeracao> numerada = numeracao(f);
    NumeracaoNoLote noLote(f);
    qsizetype numeroErrado = -1;
    qint64 numeroEsperado = 0;
    std::vector<std::pair<qsizetype, QString>> codigosErrados;
    const int numeroDe = numerada ? numerada->de : NumeracaoNoLote::De;
    const int numeroAte = numerada ? numerada->ate : NumeracaoNoLote::Ate;
    LeituraDeLinhas linhas;
    linhas.Le(arquivo, Arquivo, [&](qsizetype i, QByteArrayView l) {
        if (numerada && numeroErrado < 0 && (!numerada->SoPay || l.startsWith("PAY")) &&
            digitos(l, numerada->de, numerada->ate) != numerada->primeiro + i) {
            numeroErrado = i;
            numeroEsperado = numerada->primeiro + i;
        }
        if (regra == 240)
            if (auto codigo = codigoQueNaoConfere(CodigoBanco, l))
                codigosErrados.emplace_back(i, std::move(*codigo));
        if (regra == 240 && numeroErrado < 0) {
            if (const std::optional<qint64> esperado = noLote.Confere(l)) {
                numeroErrado = i;
                numeroEsperado = *esperado;
            }
        }
        if (tamanhoErrado >= 0)
            return;
        const int esperado = tamanhoEsperado(regra, l);
        if (esperado != NaoMedida && l.size() != esperado)
            tamanhoErrado = i;
    });
    arquivo.close();
    auto linha = [&](size_t i) { return linhas.Linha(qsizetype(i)); };

    Verificacao v(Estado, AoEncontrar);
    try {
        if (tamanhoErrado >= 0)
            v.falha(QStringLiteral("Arquivo com erro na linha %1 (Tamanho inválido).\rTente gerá-lo novamente!").arg(tamanhoErrado + 1));

        // 2. File header (and lote header); a failure ends the check.
        size_t lidas = 1;
        const QByteArrayView primeira = linha(0);
        switch (f) {
        case Familia::Bradesco500:
            if (numero(primeira, 1, 1) != 0 || numero(primeira, 495, 500) != 1) {
                v.falha(QStringLiteral("Problemas com o Header do arquivo, tente gerá-lo novamente!"));
                return v.resultado();
            }
            break;
        case Familia::Cnab240:
        case Familia::Hsbc:
        case Familia::BancoDoBrasil:
            if (numero(primeira, 1, 3) != CodigoBanco || numero(primeira, 8, 8) != 0) {
                v.falha(QStringLiteral("Problemas com o Header do arquivo, tente gerá-lo novamente!"));
                return v.resultado();
            }
            lidas = 2;
            if (numero(linha(1), 1, 3) != CodigoBanco || numero(linha(1), 8, 8) != 1) {
                v.falha(QStringLiteral("Problemas com o Header do Lote, tente gerá-lo novamente!"));
                return v.resultado();
            }
            break;
        case Familia::Unibanco:
            if (numero(primeira, 1, 1) != 0 || numero(primeira, 315, 320) != 1) {
                v.falha(QStringLiteral("Problemas com o Header do arquivo(linha 1).") + TentePontoFinal);
                return v.resultado();
            }
            break;
        default:
            break;
        }

        // 3. Trailer: the last line read and N, the number of lines (a header
        // read past the end of the file still counts its line).
        const size_t quantas = size_t(linhas.Quantas());
        const qint64 N = qint64(qMax(quantas, lidas));
        const QByteArrayView ultima = quantas >= lidas ? linha(quantas - 1) : linha(lidas - 1);
        const QString faltaTrailer =
            QStringLiteral("Problemas com o final do arquivo, faltando o registro Trailler!") + TentePontoFinal;
        const QString faltamLinhas = QStringLiteral("Faltando linhas no arquivo, tente gerá-lo novamente!");
        switch (f) {
        case Familia::BancoDoBrasil:
        case Familia::Hsbc:
            if (numero(ultima, 8, 8) != 9)
                v.falha(faltaTrailer);
            break;
        case Familia::Cnab240:
            if (numero(ultima, 8, 8) != 9)
                v.falha(trailerNaLinha(N));
            break;
        case Familia::Bradesco500:
            if (numero(ultima, 1, 1) != 9)
                v.falha(faltaTrailer);
            else if (numero(ultima, 495, 500) != N)
                v.falha(faltamLinhas);
            break;
        case Familia::Unibanco:
            if (numero(ultima, 1, 1) != 9)
                v.falha(trailerNaLinha(N));
            else if (numero(ultima, 315, 320) != N)
                v.falha(faltamLinhas);
            break;
        case Familia::Citibank:
            if (!ultima.startsWith("TRL"))
                v.falha(trailerNaLinha(N));
            else if (N != numero(ultima, 4, 18) + 1)
                v.falha(faltamLinhas);
            break;
        case Familia::Safra:
        case Familia::Outra:
            break;
        }

        // The records' own numbers, in every layout that numbers them; the
        // header's and the trailer's of a layout whose checks above read
        // them have had their message.
        const bool trailerLido = f == Familia::Bradesco500 || f == Familia::Unibanco;
        if (numeroErrado >= 0 && !(trailerLido && numeroErrado == qsizetype(quantas) - 1))
            v.falha(QStringLiteral("O registro da linha %1 não tem o número %2 nas posições %3 a %4!")
                        .arg(numeroErrado + 1)
                        .arg(numeroEsperado)
                        .arg(numeroDe)
                        .arg(numeroAte) +
                    TentePontoFinal);

        // Every boleto's and bill's code, line by line: a code the bank
        // cannot pay is no fault of the file's making, so no "try again".
        for (const auto& [i, mensagem] : codigosErrados)
            v.falha(mensagem + QStringLiteral(" (linha %1)! O banco não pagaria o título.").arg(i + 1));

        // 4. Count of details against the writer's numbers.
        const QString naoConfere = QStringLiteral(" que deveriam ser enviados ao banco,\rnão confere com a quantidade gerada!");
        const qint64 registros = Estado.QtdeRegistrosRemessa, controle = Estado.QtdeRegistrosControleRemessa,
                     detalhes = Estado.QtdeDetalhesRemessa;
        switch (f) {
        case Familia::Bradesco500:
            if (N - 2 != detalhes)
                v.falha(QStringLiteral("A quantidade de títulos") + naoConfere);
            break;
        case Familia::Cnab240:
        case Familia::Hsbc:
            if (registros - controle != detalhes)
                v.falha(QStringLiteral("A quantidade de títulos") + naoConfere);
            break;
        case Familia::Unibanco:
            // The Unibanco writer keeps its numbers so that their sum is the count.
            if (registros + controle != detalhes)
                v.falha(QStringLiteral("A quantidade de títulos") + naoConfere);
            break;
        case Familia::BancoDoBrasil:
            if (registros - controle != detalhes)
                v.falha(QStringLiteral("A quantidade de títulos/lançamentos") + naoConfere);
            break;
        default:
            break;
        }

        // 5. Total, compared in centavos.
        if (Estado.ValorGeradoRemessa.roundedCents() != Estado.ValorTotalRemessa.roundedCents())
            v.falha(QStringLiteral("O Valor Total a Pagar não confere com a soma \rdos valores de pagamento de cada título!"));
    } catch (const EConvertError&) {
        v.rejeita();
        throw;
    }
    return v.resultado();
}

#include "remittance/verificacao/VerificaTrailerCnab240.h"

#include "platform/app/Cp1252.h"

#include <zorva/errors.h>

#include <QFile>
#include <QStringList>

std::optional<qint64> NumeroNasPosicoes(QStringView linha, int inicio, int fim)
{
    if (linha.size() < fim)
        return std::nullopt;
    const QStringView campo = linha.mid(inicio - 1, fim - inicio + 1);
    qint64 n = 0;
    for (QChar c : campo) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

QString DivergenciaTrailer(qsizetype linha)
{
    return QStringLiteral("Os totais do registro Trailler(linha %1) não conferem com os registros do arquivo! "
                          "Tente gerá-lo novamente!")
        .arg(linha);
}

TLinhasArquivo::TLinhasArquivo(const QString& Arquivo) : arquivo_(Arquivo)
{
    if (!arquivo_.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(Arquivo, arquivo_.errorString()));
}

bool TLinhasArquivo::Proxima(QString& Linha)
{
    // As LinhasDoArquivo: a line ends at LF, less the CR before it; what
    // follows the last LF is a line when it is not empty.
    QByteArray bytes = arquivo_.readLine();
    if (bytes.isEmpty())
        return false;
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
    }
    Linha = fromCp1252(bytes);
    return true;
}

std::optional<QString> VerificaTrailersCnab240(const QString& Arquivo, const TValorDoDetalhe& ValorDoDetalhe,
                                               TPosicoes TotalDoLote, const TTotalDoTrailer& TotalDoTrailer)
{
    // Read a line at a time. A file cut short between two records, or one
    // with no lote at all, must not pass for a complete one: whatever the
    // bank, it opens with its header, ends with its trailer and carries at
    // least one lote; those come before the first record that disagrees.
    TLinhasArquivo arquivo(Arquivo);
    QString l, headerLote;
    qsizetype n = 0;
    QChar primeiro, ultimo;
    std::optional<QString> erro;
    qint64 lotes = 0;
    qsizetype inicioLote = -1;
    qsizetype trailerArquivo = -1;
    qint64 totalLote = 0;
    while (arquivo.Proxima(l)) {
        const qsizetype i = n++;
        const QChar tipo = l.size() >= 8 ? l[7] : QChar();
        if (i == 0)
            primeiro = tipo;
        ultimo = tipo;
        if (erro)
            continue;
        if (trailerArquivo >= 0) {
            // The file trailer is not the last line.
            erro = DivergenciaTrailer(trailerArquivo + 1);
            continue;
        }
        if (tipo == u'1') {
            if (inicioLote >= 0) {
                erro = DivergenciaTrailer(i);
                continue;
            }
            ++lotes;
            inicioLote = i;
            headerLote = l;
            totalLote = 0;
        } else if (tipo == u'3') {
            if (inicioLote < 0) {
                erro = DivergenciaTrailer(i + 1);
                continue;
            }
            if (const auto p = ValorDoDetalhe(l)) {
                const auto v = NumeroNasPosicoes(l, p->Inicio, p->Fim);
                if (!v) {
                    erro = DivergenciaTrailer(i + 1);
                    continue;
                }
                totalLote += *v;
            }
        } else if (tipo == u'5') {
            if (inicioLote < 0) {
                erro = DivergenciaTrailer(i + 1);
                continue;
            }
            const TPosicoes total = TotalDoTrailer ? TotalDoTrailer(headerLote) : TotalDoLote;
            if (NumeroNasPosicoes(l, 18, 23) != qint64(i - inicioLote + 1) ||
                NumeroNasPosicoes(l, total.Inicio, total.Fim) != totalLote) {
                erro = DivergenciaTrailer(i + 1);
                continue;
            }
            inicioLote = -1;
        } else if (tipo == u'9') {
            if (inicioLote >= 0 || NumeroNasPosicoes(l, 18, 23) != lotes || NumeroNasPosicoes(l, 24, 29) != qint64(i + 1))
                erro = DivergenciaTrailer(i + 1);
            else
                trailerArquivo = i;
        }
    }
    if (n == 0 || primeiro != u'0')
        return QStringLiteral("O arquivo não começa com o registro Header de arquivo! Tente gerá-lo novamente!");
    if (ultimo != u'9')
        return QStringLiteral("O arquivo não termina com o registro Trailler de arquivo! Tente gerá-lo novamente!");
    if (erro)
        return erro;
    if (lotes == 0)
        return QStringLiteral("O arquivo não contém nenhum lote de pagamento! Tente gerá-lo novamente!");
    return std::nullopt;
}

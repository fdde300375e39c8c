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

QStringList LinhasDoArquivo(const QString& Arquivo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(Arquivo, f.errorString()));
    QString texto = fromCp1252(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linhas = texto.split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

std::optional<QString> VerificaTrailersCnab240(const QString& Arquivo, const TValorDoDetalhe& ValorDoDetalhe,
                                               TPosicoes TotalDoLote, const TTotalDoTrailer& TotalDoTrailer)
{
    const QStringList linhas = LinhasDoArquivo(Arquivo);

    // A file cut short between two records, or one with no lote at all, must
    // not pass for a complete one: whatever the bank, it opens with its header,
    // ends with its trailer and carries at least one lote.
    const auto tipoDa = [&](qsizetype i) { return linhas[i].size() >= 8 ? linhas[i][7] : QChar(); };
    if (linhas.isEmpty() || tipoDa(0) != u'0')
        return QStringLiteral("O arquivo não começa com o registro Header de arquivo! Tente gerá-lo novamente!");
    if (tipoDa(linhas.size() - 1) != u'9')
        return QStringLiteral("O arquivo não termina com o registro Trailler de arquivo! Tente gerá-lo novamente!");

    qint64 lotes = 0;
    qsizetype inicioLote = -1;
    qint64 totalLote = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        const QChar tipo = l.size() >= 8 ? l[7] : QChar();
        if (tipo == u'1') {
            if (inicioLote >= 0)
                return DivergenciaTrailer(i);
            ++lotes;
            inicioLote = i;
            totalLote = 0;
        } else if (tipo == u'3') {
            if (inicioLote < 0)
                return DivergenciaTrailer(i + 1);
            if (const auto p = ValorDoDetalhe(l)) {
                const auto v = NumeroNasPosicoes(l, p->Inicio, p->Fim);
                if (!v)
                    return DivergenciaTrailer(i + 1);
                totalLote += *v;
            }
        } else if (tipo == u'5') {
            if (inicioLote < 0)
                return DivergenciaTrailer(i + 1);
            const TPosicoes total = TotalDoTrailer ? TotalDoTrailer(linhas[inicioLote]) : TotalDoLote;
            if (NumeroNasPosicoes(l, 18, 23) != qint64(i - inicioLote + 1) ||
                NumeroNasPosicoes(l, total.Inicio, total.Fim) != totalLote)
                return DivergenciaTrailer(i + 1);
            inicioLote = -1;
        } else if (tipo == u'9') {
            if (inicioLote >= 0 || i != linhas.size() - 1 || NumeroNasPosicoes(l, 18, 23) != lotes ||
                NumeroNasPosicoes(l, 24, 29) != qint64(linhas.size()))
                return DivergenciaTrailer(i + 1);
        }
    }
    if (lotes == 0)
        return QStringLiteral("O arquivo não contém nenhum lote de pagamento! Tente gerá-lo novamente!");
    return std::nullopt;
}

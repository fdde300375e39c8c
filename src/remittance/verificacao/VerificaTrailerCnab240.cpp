#include "remittance/verificacao/VerificaTrailerCnab240.h"

#include "platform/app/Cp1252.h"

#include <zorva/errors.h>

#include <QFile>
#include <QStringList>

std::optional<qint64> NumeroNaLinha(QStringView linha, int inicio, int fim)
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

QStringList LinhasDoArquivoRemessa(const QString& Arquivo)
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

std::optional<QString> VerificaTrailersCnab240(const QString& Arquivo, const TValorDoDetalhe& ValorDoDetalhe)
{
    const QStringList linhas = LinhasDoArquivoRemessa(Arquivo);
    qint64 lotes = 0;
    qsizetype inicioLote = -1;
    qint64 totalLote = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        const QChar tipo = l.size() >= 8 ? l[7] : QChar();
        if (tipo == u'1') {
            ++lotes;
            inicioLote = i;
            totalLote = 0;
        } else if (tipo == u'3') {
            if (const auto p = ValorDoDetalhe(l)) {
                const auto v = NumeroNaLinha(l, p->Inicio, p->Fim);
                if (!v)
                    return DivergenciaTrailer(i + 1);
                totalLote += *v;
            }
        } else if (tipo == u'5') {
            if (inicioLote < 0 || NumeroNaLinha(l, 18, 23) != qint64(i - inicioLote + 1) || NumeroNaLinha(l, 24, 41) != totalLote)
                return DivergenciaTrailer(i + 1);
            inicioLote = -1;
        } else if (tipo == u'9') {
            if (inicioLote >= 0 || i != linhas.size() - 1 || NumeroNaLinha(l, 18, 23) != lotes || NumeroNaLinha(l, 24, 29) != qint64(linhas.size()))
                return DivergenciaTrailer(i + 1);
        }
    }
    return std::nullopt;
}

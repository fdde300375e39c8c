#include "payables/ocorrencias/ArquivosAnexos.h"

#include "framework/U_Rotinas_Banco.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char* const kTiposPadrao[] = {"pdf", "png", "jpg", "jpeg", "gif", "bmp", "tif", "tiff", "txt", "csv",
                                    "xml", "odt", "ods", "doc", "docx", "xls", "xlsx"};

AbridorAnexo& abridor()
{
    static AbridorAnexo a;
    return a;
}

struct SessaoAnexos {
    QString pasta;
    int trava = -1;
};

SessaoAnexos& sessao()
{
    static SessaoAnexos s;
    return s;
}

QString extensao(const QString& nome)
{
    const int ponto = int(nome.lastIndexOf(u'.'));
    return ponto < 0 ? QString() : nome.mid(ponto + 1).toLower();
}

void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"") + caminho + QStringLiteral("\"."));
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

QString NomeSeguroAnexo(const QString& NomeArquivo)
{
    QString nome = NomeArquivo;
    nome.replace(u'\\', u'/');
    nome = nome.section(u'/', -1);
    QString limpo;
    for (QChar c : nome) {
        if (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u' ')
            limpo += c;
        else
            limpo += u'_';
    }
    while (limpo.startsWith(u'.') || limpo.startsWith(u' ') || limpo.startsWith(u'-'))
        limpo.remove(0, 1);
    limpo = limpo.trimmed();
    if (limpo.size() > 120) {
        const QString ext = extensao(limpo).left(10);
        limpo = limpo.left(ext.isEmpty() ? 120 : 119 - int(ext.size())) + (ext.isEmpty() ? QString() : u'.' + ext);
    }
    return limpo.isEmpty() ? QStringLiteral("anexo") : limpo;
}

QStringList TiposAnexoAbrir(const QString& Configuracao)
{
    QStringList tipos;
    for (const QString& t : Configuracao.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts)) {
        QString e = t.trimmed().toLower();
        while (e.startsWith(u'.') || e.startsWith(u'*'))
            e.remove(0, 1);
        if (!e.isEmpty())
            tipos << e;
    }
    if (tipos.isEmpty())
        for (const char* t : kTiposPadrao)
            tipos << QString::fromLatin1(t);
    return tipos;
}

bool AbreDireto(const QString& NomeArquivo, const QStringList& Tipos)
{
    const QString e = extensao(NomeArquivo);
    return !e.isEmpty() && Tipos.contains(e);
}

int LimiteAnexoMb(const QString& Configuracao)
{
    bool ok = false;
    const int n = Configuracao.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 20;
}

std::optional<QString> RecusaTamanhoAnexo(const QString& Caminho, int LimiteMb)
{
    const QFileInfo i(Caminho);
    if (i.exists() && i.size() > qint64(LimiteMb) * 1024 * 1024)
        return QStringLiteral("Arquivo maior que ") + QString::number(LimiteMb) + QStringLiteral(" MB não pode ser anexado!");
    return std::nullopt;
}

QString PastaBaseAnexos()
{
    return QDir::tempPath() + QStringLiteral("/zorva-anexos-") + QString::number(qulonglong(getuid()));
}

QString PastaSessaoAnexos()
{
    SessaoAnexos& s = sessao();
    if (!s.pasta.isEmpty() && QFileInfo::exists(s.pasta))
        return s.pasta;
    const QString base = PastaBaseAnexos();
    QDir().mkpath(base);
    LimpaPastasAnexosAbandonadas();
    QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo bi(base);
    if (!bi.isDir() || bi.isSymLink() || bi.ownerId() != getuid())
        throw Exception(QStringLiteral("A pasta temporária dos anexos não pode ser usada: \"") + base + QStringLiteral("\"."));
    QTemporaryDir t(base + QStringLiteral("/sessao-XXXXXX"));
    if (!t.isValid())
        throw Exception(QStringLiteral("Não foi possível criar a pasta temporária dos anexos."));
    t.setAutoRemove(false);
    s.pasta = t.path();
    const QByteArray trava = QFile::encodeName(s.pasta + QStringLiteral("/.trava"));
    s.trava = ::open(trava.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (s.trava >= 0)
        ::flock(s.trava, LOCK_EX | LOCK_NB);
    return s.pasta;
}

void RemovePastaSessaoAnexos()
{
    SessaoAnexos& s = sessao();
    if (s.pasta.isEmpty())
        return;
    QDir(s.pasta).removeRecursively();
    if (s.trava >= 0)
        ::close(s.trava);
    s = SessaoAnexos{};
}

void LimpaPastasAnexosAbandonadas()
{
    const QDir base(PastaBaseAnexos());
    if (!base.exists())
        return;
    for (const QFileInfo& i : base.entryInfoList({QStringLiteral("sessao-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (i.isSymLink() || i.absoluteFilePath() == sessao().pasta)
            continue;
        const QByteArray trava = QFile::encodeName(i.absoluteFilePath() + QStringLiteral("/.trava"));
        const int fd = ::open(trava.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        bool livre = true;
        if (fd >= 0) {
            // Another session holds its folder's lock while it runs.
            livre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
        }
        if (livre)
            QDir(i.absoluteFilePath()).removeRecursively();
    }
}

void DefineAbridorAnexo(AbridorAnexo Abridor) { abridor() = std::move(Abridor); }

QString AbreOuSalvaAnexo(const QString& NomeArquivo, const QByteArray& Conteudo)
{
    const QString nome = NomeSeguroAnexo(NomeArquivo);
    if (!AbreDireto(nome, TiposAnexoAbrir(VarToStr(ValorConfiguracao(QStringLiteral("TIPOS_ANEXO_ABRIR")))))) {
        FileDialogOptions o;
        o.title = QStringLiteral("Salvar como…");
        o.fileName = nome;
        o.filter = QStringLiteral("Todos os arquivos (*)");
        const QString destino = Dialogs().SaveFile(o);
        if (destino.isEmpty())
            return QString();
        escreve(destino, Conteudo);
        return destino;
    }
    QTemporaryDir abertura(PastaSessaoAnexos() + QStringLiteral("/abre-XXXXXX"));
    if (!abertura.isValid())
        throw Exception(QStringLiteral("Não foi possível criar a pasta temporária dos anexos."));
    abertura.setAutoRemove(false);
    const QString caminho = abertura.path() + u'/' + nome;
    escreve(caminho, Conteudo);
    if (abridor())
        abridor()(caminho);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    return caminho;
}

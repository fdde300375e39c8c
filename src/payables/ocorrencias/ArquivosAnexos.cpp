/*
 * Turns stored attachment bytes into a file that is opened or saved, and reads files chosen for
 * attaching within a size limit. AbreOuSalvaAnexo reduces the name, judges its type against the
 * setting, then either asks for a destination or writes into a new sub-folder of the session
 * folder and hands the path to the opener. The session folder and its lock descriptor live in one
 * static object, filled on demand and reset by RemovePastaSessaoAnexos. Folder removal works
 * through descriptors relative to the checked base folder.
 */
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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kTiposPadrao[] = {"pdf", "png", "jpg", "jpeg", "gif", "bmp", "tif", "tiff", "txt", "csv",
                                    "xml", "odt", "ods", "doc", "docx", "xls", "xlsx"};

// Kept inside a function so the opener is constructed at its first use, whatever the order of
// static initialisation.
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

// Text after the last dot, in lower case: "Nota.PDF" gives "pdf", "a.tar.gz" gives "gz"; a name
// with no dot, or ending in one, gives an empty text.
QString extensao(const QString& nome)
{
    const int ponto = int(nome.lastIndexOf(u'.'));
    return ponto < 0 ? QString() : nome.mid(ponto + 1).toLower();
}

QString recusaTamanho(int limiteMb)
{
    return QStringLiteral("Arquivo maior que ") + QString::number(limiteMb) + QStringLiteral(" MB não pode ser anexado!");
}

QString recusaTipo(const QString& caminho)
{
    return QStringLiteral("Somente arquivos comuns podem ser anexados: \"") + caminho + QStringLiteral("\".");
}

QString baseRecusada()
{
    return QStringLiteral("A pasta temporária dos anexos não pode ser usada: \"") + PastaBaseAnexos() + QStringLiteral("\".");
}

// A descriptor closed with its holder.
struct Descritor {
    int fd = -1;
    explicit Descritor(int f) : fd(f) {}
    ~Descritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same number twice, the second time perhaps when it already stands for
    // another file.
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
};

// The base folder opened without following a link and checked on what was
// opened: a folder of this user that neither group nor others may write
// (then made owner-only). -1 when there is none and cria is false.
int abreBase(bool cria)
{
    const QByteArray nome = QFile::encodeName(PastaBaseAnexos());
    // A folder already there is accepted at this point, since the checks below judge what is
    // opened, whoever made it.
    if (cria && ::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
        throw Exception(baseRecusada());
    const int fd = ::open(nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (!cria && errno == ENOENT)
            return -1;
        throw Exception(baseRecusada());
    }
    struct stat st {};
    // Checked through the descriptor, so the folder judged is the one used afterwards. Mode 0755
    // passes the write test and is tightened to 0700; 0775 is refused because the group may write.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) ||
        ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)) {
        ::close(fd);
        throw Exception(baseRecusada());
    }
    // The caller owns the descriptor and has to close it.
    return fd;
}

// Removes an entry of a folder opened before, a folder with what it holds;
// links are removed, never followed.
void removeEm(int pasta, const char* nome)
{
    const int fd = ::openat(pasta, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // These flags make the open fail on a plain file or a link, so the entry itself is unlinked.
    if (fd < 0) {
        ::unlinkat(pasta, nome, 0);
        return;
    }
    if (DIR* d = ::fdopendir(fd)) {
        // Names are collected before anything is deleted, because what readdir returns about
        // entries removed during the scan is unspecified.
        std::vector<QByteArray> nomes;
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                nomes.emplace_back(e->d_name);
        // fd belongs to d since fdopendir, so it is usable in this loop and closed by closedir
        // after it.
        for (const QByteArray& n : nomes) {
            struct stat st {};
            if (::fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                removeEm(fd, n.constData());
            else
                ::unlinkat(fd, n.constData(), 0);
        }
        ::closedir(d);
    } else {
        ::close(fd);
    }
    ::unlinkat(pasta, nome, AT_REMOVEDIR);
}

// The folders of sessions no longer running, inside the base opened before.
void limpaAbandonadas(int base)
{
    // fdopendir takes over the descriptor it is given and closedir closes it; the duplicate leaves
    // base open for the calls below.
    const int copia = ::dup(base);
    DIR* d = copia < 0 ? nullptr : ::fdopendir(copia);
    if (!d) {
        if (copia >= 0)
            ::close(copia);
        return;
    }
    const QByteArray propria = QFile::encodeName(QFileInfo(sessao().pasta).fileName());
    std::vector<QByteArray> nomes;
    while (dirent* e = ::readdir(d))
        if (std::strncmp(e->d_name, "sessao-", 7) == 0 && (sessao().pasta.isEmpty() || propria != e->d_name))
            nomes.emplace_back(e->d_name);
    ::closedir(d);
    for (const QByteArray& n : nomes) {
        Descritor pasta(::openat(base, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (pasta.fd < 0)
            continue;
        // Once taken, the lock is held to the end of the iteration, so it covers the removal.
        Descritor trava(::openat(pasta.fd, ".trava", O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        // Another session holds its folder's lock while it runs.
        if (trava.fd >= 0 && ::flock(trava.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        removeEm(base, n.constData());
    }
}

void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    // An existing file at the path is replaced; fewer bytes accepted than given counts as a
    // failure, like a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"") + caminho + QStringLiteral("\"."));
    f.close();
    // Set after writing because a destination that already existed keeps its old mode, execute bit
    // included, until here.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

QString NomeSeguroAnexo(const QString& NomeArquivo)
{
    QString nome = NomeArquivo;
    // Backslashes become slashes first, so a Windows path loses its folders too: "C:\docs\nota
    // 1.pdf" leaves "nota 1.pdf".
    nome.replace(u'\\', u'/');
    nome = nome.section(u'/', -1);
    QString limpo;
    for (QChar c : nome) {
        if (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u' ')
            limpo += c;
        else
            limpo += u'_';
    }
    // A leading dot would hide the file, and a leading dash could be read as an option by a
    // program given the name.
    while (limpo.startsWith(u'.') || limpo.startsWith(u' ') || limpo.startsWith(u'-'))
        limpo.remove(0, 1);
    limpo = limpo.trimmed();
    if (limpo.size() > 120) {
        const QString ext = extensao(limpo).left(10);
        // The cut keeps the extension, which decides how the file is treated: with "pdf", 119 - 3
        // = 116 characters, the dot and 3 more make 120.
        limpo = limpo.left(ext.isEmpty() ? 120 : 119 - int(ext.size())) + (ext.isEmpty() ? QString() : u'.' + ext);
    }
    // A name ending in a slash, for one, leaves nothing, yet the file still needs a name.
    return limpo.isEmpty() ? QStringLiteral("anexo") : limpo;
}

QStringList TiposAnexoAbrir(const QString& Configuracao)
{
    QStringList tipos;
    // Separators can be mixed: "PDF; .png,*.jpg" gives pdf, png and jpg.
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
    // "abc", "0" and "-5" all fall back to 20.
    return ok && n > 0 ? n : 20;
}

std::optional<QString> RecusaTamanhoAnexo(const QString& Caminho, int LimiteMb)
{
    struct stat st {};
    // A file that cannot be examined is not refused here; LeArquivoAnexo raises the error when it
    // fails to open it.
    if (::stat(QFile::encodeName(Caminho).constData(), &st) != 0)
        return std::nullopt;
    if (!S_ISREG(st.st_mode))
        return recusaTipo(Caminho);
    // Widened before multiplying: 2048 MB is 2147483648 bytes, one more than a 32-bit int holds. A
    // file of exactly the limit passes.
    if (qint64(st.st_size) > qint64(LimiteMb) * 1024 * 1024)
        return recusaTamanho(LimiteMb);
    return std::nullopt;
}

QByteArray LeArquivoAnexo(const QString& Caminho, int LimiteMb)
{
    // Not blocked by a FIFO with no writer: what was opened is looked at first.
    Descritor f(::open(QFile::encodeName(Caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0)
        throw Exception(QStringLiteral("Não foi possível ler o arquivo \"") + Caminho + QStringLiteral("\"."));
    if (!S_ISREG(st.st_mode))
        throw Exception(recusaTipo(Caminho));
    const qint64 limite = qint64(LimiteMb) * 1024 * 1024;
    QByteArray bytes;
    // One byte more than expected is asked for. A 1000-byte file gets 1001, so its end shows as a
    // read of 0; a file above a 20 MB limit gets 20971521, and filling that proves it too large
    // without reading the rest.
    bytes.resize(qsizetype(std::min<qint64>(std::max<qint64>(st.st_size, 0), limite) + 1));
    qint64 lidos = 0;
    while (lidos < qint64(bytes.size())) {
        const ssize_t n = ::read(f.fd, bytes.data() + lidos, size_t(qint64(bytes.size()) - lidos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Exception(QStringLiteral("Não foi possível ler o arquivo \"") + Caminho + QStringLiteral("\"."));
        if (n == 0)
            break;
        lidos += n;
        if (lidos == qint64(bytes.size()) && lidos <= limite)
            bytes.resize(qsizetype(std::min(limite + 1, lidos * 2)));  // the file grew since its size was read
    }
    if (lidos > limite)
        throw Exception(recusaTamanho(LimiteMb));
    bytes.resize(qsizetype(lidos));
    return bytes;
}

QString PastaBaseAnexos()
{
    // The user id keeps users who share a temporary folder apart, as in zorva-anexos-1000.
    return QDir::tempPath() + QStringLiteral("/zorva-anexos-") + QString::number(qulonglong(getuid()));
}

QString PastaSessaoAnexos()
{
    SessaoAnexos& s = sessao();
    if (!s.pasta.isEmpty() && QFileInfo::exists(s.pasta))
        return s.pasta;
    Descritor base(abreBase(true));
    s.pasta.clear();
    limpaAbandonadas(base.fd);
    QTemporaryDir t(PastaBaseAnexos() + QStringLiteral("/sessao-XXXXXX"));
    if (!t.isValid())
        throw Exception(QStringLiteral("Não foi possível criar a pasta temporária dos anexos."));
    // The folder has to outlive this local object; RemovePastaSessaoAnexos deletes it.
    t.setAutoRemove(false);
    s.pasta = t.path();
    const QByteArray nome = QFile::encodeName(QFileInfo(s.pasta).fileName());
    Descritor pasta(::openat(base.fd, nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // Stays open in the session state, because closing it would release the lock that
    // limpaAbandonadas tests.
    s.trava = pasta.fd < 0 ? -1 : ::openat(pasta.fd, ".trava", O_CREAT | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (s.trava >= 0)
        ::flock(s.trava, LOCK_EX | LOCK_NB);
    return s.pasta;
}

void RemovePastaSessaoAnexos()
{
    SessaoAnexos& s = sessao();
    if (s.pasta.isEmpty())
        return;
    try {
        Descritor base(abreBase(false));
        if (base.fd >= 0)
            removeEm(base.fd, QFile::encodeName(QFileInfo(s.pasta).fileName()).constData());
    } catch (const Exception&) {
        // A base that cannot be trusted any more is left alone.
    }
    // Reached also when the base was refused; the state is then reset, so a later opening makes a
    // new folder.
    if (s.trava >= 0)
        ::close(s.trava);
    s = SessaoAnexos{};
}

void LimpaPastasAnexosAbandonadas()
{
    try {
        Descritor base(abreBase(false));
        if (base.fd >= 0)
            limpaAbandonadas(base.fd);
    } catch (const Exception&) {
        // Refused again, with its message, when an attachment is opened.
    }
}

// An empty function brings the desktop's own opener back.
void DefineAbridorAnexo(AbridorAnexo Abridor) { abridor() = std::move(Abridor); }

QString AbreOuSalvaAnexo(const QString& NomeArquivo, const QByteArray& Conteudo)
{
    // The type is judged on the reduced name, the same one that is written and opened.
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
    // The viewer may read the file after this function returns, so the sub-folder stays until the
    // session's folder goes.
    abertura.setAutoRemove(false);
    const QString caminho = abertura.path() + u'/' + nome;
    escreve(caminho, Conteudo);
    if (abridor())
        abridor()(caminho);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    return caminho;
}

#include "platform/textprint/TextSinks.h"

#include "platform/textprint/TextPreview.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace textprint {

Settings Settings::fromTexts(const QString& cpi, const QString& codePage, const QString& lp, const QString& queue)
{
    Settings s;
    const QString c = cpi.trimmed();
    if (c == u"12")
        s.basePitch = Pitch::Cpi12;
    else if (!c.isEmpty() && c != u"10")
        throw Exception(QStringLiteral("ZORVA_FIN_CPI_PADRAO inválido: \"%1\" (use 10 ou 12).").arg(c));
    if (!codePage.trimmed().isEmpty())
        s.codePage = CodePage(codePage).name();
    if (!lp.trimmed().isEmpty())
        s.lpProgram = lp.trimmed();
    s.queue = queue.trimmed();
    if (!s.queue.isEmpty())
        checkQueueName(s.queue);
    return s;
}

void checkQueueName(const QString& queue)
{
    bool ok = !queue.isEmpty() && !queue.startsWith(u'-') && queue.size() <= 127;
    for (QChar c : queue)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c == u'/' || c == u'#' || c == u'\\' || c == u'\''
            || c == u'"' || c.isSpace())
            ok = false;
    if (!ok)
        throw Exception(QStringLiteral("Nome de fila de impressão inválido: \"%1\".").arg(queue));
}

namespace {

// The job's own file, in a folder only its owner can enter. Removed with its
// folder once the destination took the job; kept otherwise.
class JobFile {
public:
    explicit JobFile(const QByteArray& bytes)
    {
        QByteArray folder = QFile::encodeName(QDir::tempPath() + QStringLiteral("/zorva-impressao-XXXXXX"));
        if (!::mkdtemp(folder.data()))
            throw EInOutError(QStringLiteral("Impressão não enviada: não foi possível criar a pasta temporária em %1.")
                                  .arg(QDir::tempPath()));
        folder_ = QFile::decodeName(folder);
        path_ = folder_ + QStringLiteral("/trabalho.prn");
        const QByteArray native = QFile::encodeName(path_);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        bool written = fd >= 0;
        for (qsizetype done = 0; written && done < bytes.size();) {
            const ssize_t w = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (w < 0 && errno == EINTR)
                continue;
            written = w > 0;
            done += w > 0 ? w : 0;
        }
        if (fd >= 0 && ::close(fd) != 0)
            written = false;
        if (!written) {
            ::unlink(native.constData());
            ::rmdir(QFile::encodeName(folder_).constData());
            throw EInOutError(QStringLiteral("Impressão não enviada: não foi possível gravar o arquivo do trabalho em %1.")
                                  .arg(folder_));
        }
    }
    const QString& path() const { return path_; }
    void remove()
    {
        QFile::remove(path_);
        QDir().rmdir(folder_);
    }
    [[noreturn]] void refused(const QString& error) const
    {
        throw Exception(QStringLiteral("Impressão não enviada: %1. Arquivo mantido em %2.").arg(error, path_));
    }

private:
    QString folder_;
    QString path_;
};

QString firstLines(QByteArray text)
{
    QString t = QString::fromLocal8Bit(text).trimmed();
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.left(300);
}

// lp with an argument list, never through a shell; the job counts as taken
// only when lp ends normally with status 0.
void toQueue(const JobFile& job, const Settings& settings, const QString& queue)
{
    QStringList args;
    if (!queue.isEmpty()) {
        args << QStringLiteral("-d") << queue;
    }
    args << QStringLiteral("-o") << QStringLiteral("raw") << job.path();
    QProcess lp;
    lp.setProgram(settings.lpProgram);
    lp.setArguments(args);
    lp.setStandardInputFile(QProcess::nullDevice());
    lp.start();
    if (!lp.waitForStarted(30000))
        job.refused(QStringLiteral("o programa %1 não pôde ser executado (não encontrado ou sem permissão)").arg(settings.lpProgram));
    if (!lp.waitForFinished(120000)) {
        lp.kill();
        lp.waitForFinished(5000);
        job.refused(QStringLiteral("o programa %1 não respondeu").arg(settings.lpProgram));
    }
    if (lp.exitStatus() != QProcess::NormalExit)
        job.refused(QStringLiteral("o programa %1 terminou de forma anormal").arg(settings.lpProgram));
    if (lp.exitCode() != 0) {
        QString text = firstLines(lp.readAllStandardError());
        if (text.isEmpty())
            text = firstLines(lp.readAllStandardOutput());
        if (text.isEmpty())
            text = QStringLiteral("o programa %1 terminou com o código %2").arg(settings.lpProgram).arg(lp.exitCode());
        job.refused(text);
    }
}

void toFile(const JobFile& job, const QByteArray& bytes, const QString& file)
{
    if (file.trimmed().isEmpty())
        job.refused(QStringLiteral("nenhum arquivo de saída foi informado"));
    // Written whole under a temporary name and moved into place.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        job.refused(QStringLiteral("não foi possível gravar %1 (a pasta não existe ou não aceita gravação)").arg(file));
    if (out.write(bytes) != bytes.size() || !out.commit())
        job.refused(QStringLiteral("não foi possível gravar %1 (falha na gravação)").arg(file));
}

}  // namespace

bool sendJob(const QByteArray& bytes, const Destination& destination, const Settings& settings, const PaperSize& paper)
{
    const QString queue = destination.queue.isEmpty() ? settings.queue : destination.queue;
    if (destination.kind == DestinationKind::Queue && !queue.isEmpty())
        checkQueueName(queue);
    JobFile job(bytes);
    switch (destination.kind) {
    case DestinationKind::Queue:
        toQueue(job, settings, queue);
        break;
    case DestinationKind::File:
        toFile(job, bytes, destination.file);
        break;
    case DestinationKind::Preview: {
        std::vector<ReadPage> pages;
        try {
            pages = readEscP(bytes, CodePage(settings.codePage), paper);
        } catch (const Exception& e) {
            QString why = e.Message();
            if (why.endsWith(u'.'))
                why.chop(1);
            job.refused(why);
        }
        showPreview(pages);
        break;
    }
    }
    job.remove();
    return true;
}

void showPreview(const std::vector<ReadPage>& pages)
{
    TextPreview window(pages);
    Dialogs().ShowModal(&window);
}

}  // namespace textprint

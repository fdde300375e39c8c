#include "platform/textprint/TextSinks.h"

#include "platform/app/AfterMessage.h"
#include "platform/textprint/TextPreview.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textprint {

Settings Settings::fromTexts(const QString& cpi, const QString& codePage, const QString& lp, const QString& queue,
                             const QString& lpstat)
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
    if (!lpstat.trimmed().isEmpty())
        s.lpstatProgram = lpstat.trimmed();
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

class KeptFolder;
KeptFolder& keptFolder();

// The folder of the last job refused: kept, and named in the refusal, for
// the clerk to see what was not printed; removed once the clerk was told:
// when the library's message of the refusal was closed, when the export
// whose error the host shows returns, and at the latest when the next job
// starts or the program ends. It holds the cheques' and boletos' data.
class KeptFolder {
public:
    ~KeptFolder() { drop(); }
    void keep(const QString& folder, const QString& file)
    {
        drop();
        folder_ = folder;
        file_ = file;
        if (!dropAfterMessage_) {
            dropAfterMessage_ = true;
            AfterNextMessage([] {
                keptFolder().dropAfterMessage_ = false;
                keptFolder().drop();
            });
        }
    }
    const QString& file() const { return file_; }
    void drop()
    {
        if (folder_.isEmpty())
            return;
        QDir(folder_).removeRecursively();
        folder_.clear();
        file_.clear();
    }

private:
    QString folder_;
    QString file_;
    bool dropAfterMessage_ = false;
};

KeptFolder& keptFolder()
{
    static KeptFolder k;
    return k;
}

// The job's own file, in a folder only its owner can enter. Removed with its
// folder once the destination took the job; kept otherwise, until the next
// job.
class JobFile {
public:
    explicit JobFile(const QByteArray& bytes)
    {
        keptFolder().drop();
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
        keptFolder().keep(folder_, path_);
        throw Exception(QStringLiteral("Impressão não enviada: %1. Arquivo mantido em %2.").arg(error, path_));
    }

private:
    QString folder_;
    QString path_;
};

QString firstLines(QByteArray text)
{
    QString t = QString::fromLocal8Bit(text).trimmed();
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.left(300);
}

struct Ran {
    int exitCode = 0;
    QByteArray out;
    QByteArray err;
    // The program's own words: its error output, else its output.
    QString text() const
    {
        const QString e = firstLines(err);
        return e.isEmpty() ? firstLines(out) : e;
    }
};

// A program with an argument list, never through a shell, in the C locale:
// its answers are read, and the C texts are the ones known here.
Ran run(const JobFile& job, const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(30000))
        job.refused(QStringLiteral("o programa %1 não pôde ser executado (não encontrado ou sem permissão)").arg(program));
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        job.refused(QStringLiteral("o programa %1 não respondeu").arg(program));
    }
    if (p.exitStatus() != QProcess::NormalExit)
        job.refused(QStringLiteral("o programa %1 terminou de forma anormal").arg(program));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// What the print system's English text means, in Portuguese, then the text.
QString explained(const QString& meaningWhenUnknown, const QString& program, const QString& text)
{
    struct Known {
        const char* words;
        const char* meaning;
    };
    static const Known known[] = {
        {"does not exist", "a fila de impressão não existe"},
        {"invalid destination", "a fila de impressão não existe"},
        {"not accepting jobs", "a fila de impressão não está aceitando trabalhos"},
        {"unable to connect", "o serviço de impressão (CUPS) não responde"},
        {"connection refused", "o serviço de impressão (CUPS) não responde"},
        {"scheduler is not running", "o serviço de impressão (CUPS) não está em execução"},
        {"forbidden", "o usuário não tem permissão para imprimir nessa fila"},
        {"not authorized", "o usuário não tem permissão para imprimir nessa fila"},
        {"unauthorized", "o usuário não tem permissão para imprimir nessa fila"},
        {"no such file", "o arquivo do trabalho não foi encontrado"},
    };
    QString meaning = meaningWhenUnknown;
    for (const Known& k : known)
        if (text.contains(QLatin1String(k.words), Qt::CaseInsensitive)) {
            meaning = QString::fromUtf8(k.meaning);
            break;
        }
    const QString name = QFileInfo(program).fileName();
    return text.isEmpty() ? meaning : QStringLiteral("%1 (mensagem do %2: %3)").arg(meaning, name, text);
}

// True when lpstat says the print service is not running: lpstat then calls
// every queue unknown, which is not what the clerk must be told.
bool serviceStopped(const JobFile& job, const Settings& settings)
{
    const Ran r = run(job, settings.lpstatProgram, {QStringLiteral("-r")});
    return QString::fromLocal8Bit(r.out + r.err).contains(QStringLiteral("not running"), Qt::CaseInsensitive);
}

[[noreturn]] void refusedStopped(const JobFile& job, const Settings& settings, const QString& text)
{
    job.refused(QStringLiteral("o serviço de impressão (CUPS) não está em execução (mensagem do %1: %2)")
                    .arg(QFileInfo(settings.lpstatProgram).fileName(), text));
}

// The queue a job goes to: the one named, else the system's default as
// lpstat -d reports it (named to lp, so that the queue asked is the queue used).
QString queueToUse(const JobFile& job, const Settings& settings, const QString& queue)
{
    if (!queue.isEmpty())
        return queue;
    const Ran r = run(job, settings.lpstatProgram, {QStringLiteral("-d")});
    const QString out = QString::fromLocal8Bit(r.out);
    static const QString marker = QStringLiteral("system default destination:");
    const qsizetype at = out.indexOf(marker);
    if (r.exitCode != 0 || at < 0) {
        const QString text = r.text();
        if (serviceStopped(job, settings))
            refusedStopped(job, settings, text);
        job.refused(text.contains(QStringLiteral("no system default"), Qt::CaseInsensitive) || (r.exitCode == 0 && at < 0)
                        ? explained(QStringLiteral("nenhuma fila de impressão foi informada e o sistema não tem fila padrão"),
                                    settings.lpstatProgram, text)
                        : explained(QStringLiteral("não foi possível saber a fila de impressão padrão"), settings.lpstatProgram, text));
    }
    QString name = out.mid(at + marker.size()).section(u'\n', 0, 0).trimmed().section(u'/', 0, 0);
    try {
        checkQueueName(name);
    } catch (const Exception&) {
        job.refused(QStringLiteral("a fila de impressão padrão informada pelo sistema (\"%1\") não pode ser usada").arg(name));
    }
    return name;
}

struct QueueState {
    QString name;  // as the print system writes it (queue names are read without regard to case)
    bool enabled = false;
    QString reason;
};

// The "printer NAME ..." entries of lpstat -p, with the lines below each.
std::vector<QueueState> statesOf(const QString& out)
{
    std::vector<QueueState> states;
    const QStringList lines = out.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QStringLiteral("printer ")))
            continue;
        QueueState s;
        s.name = lines[i].section(u' ', 1, 1);
        s.enabled = !lines[i].contains(QStringLiteral(" disabled"));
        for (qsizetype j = i + 1; j < lines.size() && lines[j].startsWith(u'\t'); ++j)
            s.reason += (s.reason.isEmpty() ? QString() : QStringLiteral(" ")) + lines[j].trimmed();
        states.push_back(s);
    }
    return states;
}

// A stopped (disabled) queue still takes jobs and holds them: the documents
// would be numbered for sheets that never print. So does a class whose every
// printer is stopped: it counts as enabled only when a member is. Asked
// before sending; returns the queue's name as the print system writes it.
QString checkEnabled(const JobFile& job, const Settings& settings, const QString& queue)
{
    const QString lpstat = QFileInfo(settings.lpstatProgram).fileName();
    const Ran r = run(job, settings.lpstatProgram, {QStringLiteral("-p"), queue, QStringLiteral("-c"), queue});
    if (r.exitCode != 0) {
        if (serviceStopped(job, settings))
            refusedStopped(job, settings, r.text());
        job.refused(explained(QStringLiteral("não foi possível saber a situação da fila de impressão %1").arg(queue),
                              settings.lpstatProgram, r.text()));
    }
    const QString out = QString::fromLocal8Bit(r.out);
    const std::vector<QueueState> states = statesOf(out);
    const auto own = std::find_if(states.begin(), states.end(),
                                  [&](const QueueState& s) { return s.name.compare(queue, Qt::CaseInsensitive) == 0; });
    if (own == states.end())
        job.refused(explained(QStringLiteral("o programa %1 não informou a situação da fila de impressão %2").arg(lpstat, queue),
                              settings.lpstatProgram, r.text()));
    if (!own->enabled) {
        QString text = QStringLiteral("a fila de impressão %1 está parada (desabilitada) e reteria o trabalho sem "
                                      "imprimi-lo; habilite a fila e imprima de novo")
                           .arg(own->name);
        if (!own->reason.isEmpty())
            text += QStringLiteral(" (mensagem do %1: %2)").arg(lpstat, own->reason);
        job.refused(text);
    }
    // A class: the members listed under "members of class NAME:".
    QStringList members;
    const QStringList lines = out.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(QStringLiteral("members of class "), Qt::CaseInsensitive)) {
            for (qsizetype j = i + 1; j < lines.size() && lines[j].startsWith(u'\t'); ++j)
                if (!lines[j].trimmed().isEmpty())
                    members << lines[j].trimmed();
        }
    if (!members.isEmpty()) {
        const Ran m = run(job, settings.lpstatProgram, QStringList{QStringLiteral("-p")} + members);
        const std::vector<QueueState> memberStates = statesOf(QString::fromLocal8Bit(m.out));
        if (std::none_of(memberStates.begin(), memberStates.end(), [](const QueueState& s) { return s.enabled; }))
            job.refused(QStringLiteral("a classe de impressão %1 não tem impressora habilitada (%2) e reteria o trabalho sem "
                                       "imprimi-lo; habilite uma impressora da classe e imprima de novo")
                            .arg(own->name, members.join(QStringLiteral(", "))));
    }
    return own->name;
}

// The program that cancels a job: the print system's "cancel", beside lp
// when lp is named by its path.
QString cancelProgram(const Settings& settings)
{
    const QFileInfo lp(settings.lpProgram);
    return settings.lpProgram.contains(u'/') ? lp.absolutePath() + QStringLiteral("/cancel") : QStringLiteral("cancel");
}

// The entry of a job in lpstat -l -o: whether it is listed, and its reasons
// (the "Alerts:" line below it).
struct JobEntry {
    bool listed = false;
    QString reasons;
};

JobEntry entryOf(const QByteArray& out, const QString& jobId)
{
    JobEntry e;
    const QStringList lines = QString::fromLocal8Bit(out).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].section(u' ', 0, 0) != jobId)
            continue;
        e.listed = true;
        for (qsizetype j = i + 1; j < lines.size() && lines[j].startsWith(u'\t'); ++j)
            if (lines[j].trimmed().startsWith(QStringLiteral("Alerts:")))
                e.reasons = lines[j].trimmed().mid(7).trimmed();
        break;
    }
    return e;
}

bool hasWord(const QString& reasons, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return reasons.contains(QLatin1String(w), Qt::CaseInsensitive); });
}

// A job that can no longer print as asked is cancelled, so that it does not
// print later (once a queue is enabled or a job released) on sheets nobody
// numbered; a cancel that fails tells the clerk to cancel it.
[[noreturn]] void cancelAndRefuse(const JobFile& job, const Settings& settings, const QString& jobId, const QString& why,
                                  const QString& whatThen)
{
    const Ran c = run(job, cancelProgram(settings), {jobId});
    if (c.exitCode == 0)
        job.refused(why + QStringLiteral("; o trabalho foi cancelado. ") + whatThen);
    job.refused(why + QStringLiteral(" e não pôde ser cancelado (mensagem do %1: %2). Cancele o trabalho %3, não o libere, e ")
                          .arg(QFileInfo(cancelProgram(settings)).fileName(), c.text(), jobId)
                + whatThen.left(1).toLower() + whatThen.mid(1));
}

// How long a job is followed once lp took it: ZORVA_FIN_ESPERA_IMPRESSAO
// seconds (15 by default).
int followMilliseconds()
{
    bool ok = false;
    const double s = qEnvironmentVariable("ZORVA_FIN_ESPERA_IMPRESSAO").trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && s >= 0 && s <= 600 ? int(s * 1000) : 15000;
}

// Whether the queue still prints what it holds: enabled and accepting jobs.
// Empty when it does, else why not.
QString queueStopped(const JobFile& job, const Settings& settings, const QString& queue)
{
    const Ran p = run(job, settings.lpstatProgram, {QStringLiteral("-p"), queue});
    for (const QueueState& s : statesOf(QString::fromLocal8Bit(p.out)))
        if (s.name.compare(queue, Qt::CaseInsensitive) == 0 && !s.enabled)
            return QStringLiteral("a fila de impressão %1 foi parada (desabilitada) e o trabalho ficou esperando nela").arg(queue);
    const Ran a = run(job, settings.lpstatProgram, {QStringLiteral("-a"), queue});
    for (const QString& line : QString::fromLocal8Bit(a.out).split(u'\n'))
        if (line.section(u' ', 0, 0).compare(queue, Qt::CaseInsensitive) == 0 && line.contains(QStringLiteral(" not accepting")))
            return QStringLiteral("a fila de impressão %1 deixou de aceitar trabalhos e o trabalho ficou esperando nela").arg(queue);
    return QString();
}

// A queue that took a job may still not print it: it holds it (a hold set on
// the queue, or a job held for a reason of the print system), the device
// fails and the queue aborts it, someone cancels it, or the queue is stopped
// or stops accepting jobs while it waits. The job is followed for a bounded
// time: finished (not listed among the jobs not completed) and not aborted
// or cancelled, it printed; held or waiting on a queue that no longer prints,
// it is cancelled and nothing is numbered; still printing at the bound, it is
// taken, and the clerk is told that the numbers stand only if it prints.
// True when it was still printing at the bound.
bool followJob(const JobFile& job, const Settings& settings, const QString& queue, const QString& jobId)
{
    const QString unknown = QStringLiteral("a fila de impressão %1 aceitou o trabalho %2, mas não foi possível saber se ela o "
                                           "imprime ou o retém; confira a fila: se o trabalho for impresso, inutilize as folhas")
                                .arg(queue, jobId);
    QDeadlineTimer bound(followMilliseconds());
    for (;;) {
        const Ran r = run(job, settings.lpstatProgram, {QStringLiteral("-l"), QStringLiteral("-o"), queue});
        if (r.exitCode != 0)
            job.refused(explained(unknown, settings.lpstatProgram, r.text()));
        const JobEntry open = entryOf(r.out, jobId);
        if (!open.listed) {
            const Ran d = run(job, settings.lpstatProgram,
                              {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-l"), QStringLiteral("-o"), queue});
            const JobEntry done = entryOf(d.out, jobId);
            if (done.listed && hasWord(done.reasons, {"abort", "cancel", "stopped"}))
                job.refused(QStringLiteral("a fila de impressão %1 não imprimiu o trabalho %2: ele foi interrompido ou cancelado (%3). "
                                           "Confira a impressora e imprima de novo")
                                .arg(queue, jobId, done.reasons));
            return false;
        }
        if (hasWord(open.reasons, {"hold", "held"}))
            cancelAndRefuse(job, settings, jobId,
                            QStringLiteral("a fila de impressão %1 retém os trabalhos sem imprimi-los (o trabalho %2 ficou retido: %3)")
                                .arg(queue, jobId, open.reasons),
                            QStringLiteral("Imprima numa fila que imprima"));
        const QString stopped = queueStopped(job, settings, queue);
        if (!stopped.isEmpty())
            cancelAndRefuse(job, settings, jobId, stopped + QStringLiteral(" (trabalho %1)").arg(jobId),
                            QStringLiteral("Habilite a fila e imprima de novo"));
        if (bound.hasExpired())
            return true;
        QThread::msleep(std::min<qint64>(250, std::max<qint64>(1, bound.remainingTime())));
    }
}

// The job counts as taken only when lp ends normally with status 0 and the
// queue does not hold it.
Sent toQueue(const JobFile& job, const Settings& settings, const QString& named)
{
    const QString queue = checkEnabled(job, settings, queueToUse(job, settings, named));
    const Ran r = run(job, settings.lpProgram,
                      {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw"), job.path()});
    if (r.exitCode != 0) {
        const QString text = r.text();
        job.refused(text.isEmpty()
                        ? QStringLiteral("o programa %1 terminou com o código %2").arg(settings.lpProgram).arg(r.exitCode)
                        : explained(QStringLiteral("a fila de impressão %1 recusou o trabalho").arg(queue), settings.lpProgram, text));
    }
    Sent sent;
    sent.queue = queue;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("request id is (\\S+)")).match(QString::fromLocal8Bit(r.out));
    if (m.hasMatch())
        sent.jobId = m.captured(1);
    if (sent.jobId.isEmpty())
        job.refused(QStringLiteral("a fila de impressão %1 aceitou o trabalho sem informar o seu número; confira a fila: se o "
                                   "trabalho for impresso, inutilize as folhas")
                        .arg(queue));
    sent.stillPrinting = followJob(job, settings, queue, sent.jobId);
    sent.taken = true;
    return sent;
}

ssize_t writeCall(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int flushCall(int fd) { return ::fsync(fd); }

QString writeError(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("disco cheio");
    case EDQUOT: return QStringLiteral("cota de disco esgotada");
    case EIO: return QStringLiteral("erro de entrada e saída no disco");
    case EROFS: return QStringLiteral("disco somente para leitura");
    case EFBIG: return QStringLiteral("arquivo grande demais para o disco");
    default: return QStringLiteral("falha na gravação, erro %1").arg(error);
    }
}

}  // namespace

QString keptJobFile() { return keptFolder().file(); }

void dropKeptJob() { keptFolder().drop(); }

// Written whole under a temporary name beside the file, flushed to the disk
// and measured, then moved into place: a write that the disk refuses part-way
// or at the flush leaves the old file, if any, as it was.
QString writeWhole(const QByteArray& bytes, const QString& file)
{
    if (file.trimmed().isEmpty())
        return QStringLiteral("nenhum arquivo de saída foi informado");
    const QFileInfo info(file);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray temporary = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                             + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("não foi possível gravar %1 (a pasta não existe ou não aceita gravação)").arg(file);
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return QStringLiteral("não foi possível gravar %1 (%2)").arg(file, writeError(error));
    };
    struct stat st {};
    mode_t mode = 0;
    if (::stat(target.constData(), &st) == 0)
        mode = st.st_mode & 07777;
    else {
        mode = ::umask(0);
        ::umask(mode);
        mode = 0666 & ~mode;
    }
    ::fchmod(fd, mode);
    const FileCalls& calls = fileCalls();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t w = calls.write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return fail(w < 0 ? errno : ENOSPC);
        done += w;
    }
    if (calls.flush(fd) != 0)
        return fail(errno);
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (st.st_size != bytes.size()) {
        ::close(fd);
        ::unlink(temporary.constData());
        return QStringLiteral("não foi possível gravar %1 (o arquivo ficou com %2 de %3 bytes)")
            .arg(file)
            .arg(qlonglong(st.st_size))
            .arg(bytes.size());
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return QStringLiteral("não foi possível gravar %1 (%2)").arg(file, writeError(error));
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return QStringLiteral("não foi possível gravar %1 (%2)").arg(file, writeError(error));
    }
    // The new name reaches the disk with the folder.
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return QString();
}

FileCalls& fileCalls()
{
    static FileCalls calls{writeCall, flushCall};
    return calls;
}

Sent sendJob(const QByteArray& bytes, const Destination& destination, const Settings& settings, const PaperSize& paper)
{
    const QString queue = destination.queue.isEmpty() ? settings.queue : destination.queue;
    if (destination.kind == DestinationKind::Queue && !queue.isEmpty())
        checkQueueName(queue);
    JobFile job(bytes);
    Sent sent;
    switch (destination.kind) {
    case DestinationKind::Queue:
        sent = toQueue(job, settings, queue);
        break;
    case DestinationKind::File: {
        const QString error = writeWhole(bytes, destination.file);
        if (!error.isEmpty())
            job.refused(error);
        sent.taken = true;
        sent.file = QFileInfo(destination.file).absoluteFilePath();
        break;
    }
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
        // Seen, not printed: nothing may be numbered or marked for it.
        sent.previewed = true;
        break;
    }
    }
    job.remove();
    return sent;
}

void showPreview(const std::vector<ReadPage>& pages)
{
    TextPreview window(pages);
    Dialogs().ShowModal(&window);
}

}  // namespace textprint

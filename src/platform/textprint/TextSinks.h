#pragma once
// Where a text job goes: a print queue (through lp), a file, or a preview on
// the screen. Every job is first written to a file of its own in a private
// folder; the destination takes it from there, and a job it refuses keeps that
// file and names it in the error.
#include "platform/textprint/EscP.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace textprint {

// The deployment's text-printer settings.
struct Settings {
    Pitch basePitch = Pitch::Cpi10;                  // ZORVA_FIN_CPI_PADRAO: 10 or 12
    QString codePage = QStringLiteral("IBM850");     // ZORVA_FIN_PAGINA_CODIGO
    QString lpProgram = QStringLiteral("lp");        // ZORVA_FIN_LP
    QString lpstatProgram = QStringLiteral("lpstat");  // ZORVA_FIN_LPSTAT
    QString queue;                                   // ZORVA_FIN_FILA; empty: the system's default destination

    // From the texts of the settings (empty: the default). Throws Exception
    // for a pitch, code page or queue name that cannot be used.
    static Settings fromTexts(const QString& cpi, const QString& codePage, const QString& lp, const QString& queue,
                              const QString& lpstat = QString());
};

enum class DestinationKind { Queue, File, Preview };

struct Destination {
    DestinationKind kind = DestinationKind::Queue;
    QString queue;  // empty: the deployment's queue
    QString file;
};

// Throws Exception for a queue name that lp would not take as one (blanks,
// control characters, "/", "#", a leading "-").
void checkQueueName(const QString& queue);

// What a destination did with a job: the queue and the request id lp gave
// (empty for a file or the preview); taken when the job is certain to print
// (or is written whole), never for the preview, which only shows it.
struct Sent {
    QString queue;
    QString jobId;
    bool taken = false;
    bool previewed = false;
    // Taken by a queue that was still printing it when the library stopped
    // following it: the documents stand only if it prints.
    bool stillPrinting = false;
    // The file a job was written to whole (empty for a queue or the screen).
    QString file;
};

// Sends a job's bytes, unchanged, to the destination; the paper tells the
// preview how to lay the pages out. Returns once the destination took the
// job (a file with every byte written and flushed to the disk, a queue that
// lpstat reported enabled and whose lp took the job, followed until it
// printed or for a bounded time, never held, aborted, cancelled or left
// waiting on a stopped queue), or once the preview was closed (not taken).
// Failure: Exception "Impressão não enviada: <erro>. Arquivo mantido em <arquivo>."
// The file is kept for the clerk only until told: it goes once the library's
// message of the refusal was closed, or with dropKeptJob, and at the latest
// when the next job starts or the program ends.
Sent sendJob(const QByteArray& bytes, const Destination& destination, const Settings& settings, const PaperSize& paper);

// The file of the last job refused, while it is kept (else empty), and its
// removal with its folder (where the host, not the library, shows the
// refusal: once the export returns).
QString keptJobFile();
void dropKeptJob();

// The calls the file destination writes and flushes with; tests put calls
// that fail part-way or at the flush in their place.
struct FileCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*flush)(int fd);
};
FileCalls& fileCalls();

// Writes the bytes whole to the file (through fileCalls(), flushed, measured,
// then moved into place). Empty on success, else what went wrong:
// "não foi possível gravar <arquivo> (<erro>)".
QString writeWhole(const QByteArray& bytes, const QString& file);

// The preview window over the pages read from the bytes (dialog seam).
void showPreview(const std::vector<ReadPage>& pages);

}  // namespace textprint

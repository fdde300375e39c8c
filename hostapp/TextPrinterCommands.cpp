// The host's text printer: a test page sent to a print queue, a file or the
// screen, with pictures of what was sent left beside its bytes.
#include "HostCommands.h"

#include <zorva/RDprint.h>
#include <zorva/errors.h>

#include "platform/textprint/TextRender.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Composes a printer test page, sends it to a queue, a file or the preview, and then decodes the
// sent bytes again to draw them as PNGs and a PDF, so the pictures show what was really sent.
// testPage settles the destination first, keeps the bytes in a file and names the pictures after
// it through picturesBase, which drops only the last suffix: /tmp/a.b.prn gives /tmp/a.b. It
// returns 2 for wrong arguments, 1 when cancelled or failed, and 0 when done.
QString picturesBase(const QString& file)
{
    const QFileInfo fi(file);
    return fi.suffix().isEmpty() ? fi.absoluteFilePath() : fi.absolutePath() + u'/' + fi.completeBaseName();
}

int testPage(HostContext& ctx)
{
    TRDprint printer;
    printer.TamanhoQteLinhas = 20;
    printer.TamanhoQteColunas = 80;

    QString bytesFile;
    const int fila = int(ctx.args.indexOf(QStringLiteral("--fila")));
    const int saida = int(ctx.args.indexOf(QStringLiteral("--saida")));
    // An option standing last has no value, and the two options exclude each other; either case
    // stops before the printer is opened.
    if ((fila >= 0 && fila + 1 >= ctx.args.size()) || (saida >= 0 && saida + 1 >= ctx.args.size()) || (fila >= 0 && saida >= 0)) {
        ctx.out << "uso: impressora-teste [--fila FILA | --saida ARQUIVO]" << Qt::endl;
        return 2;
    }
    if (saida >= 0) {
        printer.Destino.kind = textprint::DestinationKind::File;
        printer.Destino.file = QFileInfo(ctx.args[saida + 1]).absoluteFilePath();
        bytesFile = printer.Destino.file;
    } else {
        // A queue or a preview leaves no file of its own, so the bytes go to one fixed name, which
        // each such run replaces.
        const QString folder = QStringLiteral(ZORVA_SOURCE_DIR "/var/impressao");
        QDir().mkpath(folder);
        bytesFile = folder + QStringLiteral("/impressora-teste.prn");
        if (fila >= 0) {
            printer.Destino.kind = textprint::DestinationKind::Queue;
            printer.Destino.queue = ctx.args[fila + 1];
        } else {
            printer.Destino.kind = textprint::DestinationKind::Preview;
        }
    }

    try {
        printer.Abrir();
        printer.ComporPaginaTeste();
        // The setup is offered only when no option fixed the destination and windows may be shown.
        // Refusing it still closes the printer opened above.
        if (fila < 0 && saida < 0 && ctx.interactive && !printer.Setup()) {
            printer.Fechar();
            ctx.out << "Impressão cancelada: nada foi enviado." << Qt::endl;
            return 1;
        }
        // The preview shows the page without printing it.
        if (!printer.Fechar() && !printer.Visualizado()) {
            ctx.out << "Impressão cancelada: nada foi enviado." << Qt::endl;
            return 1;
        }
    } catch (const Exception& e) {
        ctx.out << e.Message() << Qt::endl;
        return 1;
    }

    const QByteArray& bytes = printer.BytesEnviados();
    // When the printer itself wrote to bytesFile there is nothing to copy. Destino is tested again
    // here, not the options, so a different destination still gets its copy.
    if (printer.Destino.kind != textprint::DestinationKind::File || printer.Destino.file != bytesFile) {
        // QSaveFile replaces the target only at commit(), so a failed write leaves an earlier file
        // as it was.
        QSaveFile copy(bytesFile);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
            ctx.out << "Não foi possível gravar " << bytesFile << Qt::endl;
            return 1;
        }
    }
    // The code page and paper come from the printer's own settings, so the bytes are decoded as
    // they were composed.
    const auto pages = textprint::readEscP(bytes, textprint::CodePage(printer.Configuracao().codePage),
                                           textprint::PaperSize::of(printer.Formato()));
    const QString base = picturesBase(bytesFile);
    QStringList pngs;
    // The page has already gone out by now: a failure here returns 1 but does not undo the
    // printing.
    try {
        pngs = textprint::writePngs(pages, base);
        textprint::writePdf(pages, base + QStringLiteral(".pdf"));
    } catch (const Exception& e) {
        ctx.out << e.Message() << Qt::endl;
        return 1;
    }
    switch (printer.Destino.kind) {
    case textprint::DestinationKind::Queue:
        ctx.out << "Página de teste enviada à fila "
                << (printer.Destino.queue.isEmpty() ? QStringLiteral("padrão") : printer.Destino.queue) << Qt::endl;
        break;
    case textprint::DestinationKind::File: ctx.out << "Página de teste gravada em " << printer.Destino.file << Qt::endl; break;
    case textprint::DestinationKind::Preview: ctx.out << "Página de teste enviada à visualização" << Qt::endl; break;
    }
    ctx.out << "Bytes enviados: " << bytesFile << " (" << bytes.size() << " bytes)" << Qt::endl;
    for (const QString& png : pngs)
        ctx.out << "Imagem: " << png << Qt::endl;
    ctx.out << "PDF: " << base << ".pdf" << Qt::endl;
    return 0;
}

HostRegistrar c1("impressora-teste", "impressora-teste [--fila FILA | --saida ARQUIVO]", testPage);
// With no arguments the destination starts as the preview, and interactive makes testPage offer
// the setup first.
HostRegistrar m1("&Impressora", "Página de teste", [](HostContext& c) {
    c.args.clear();
    c.interactive = true;
    testPage(c);
}, 0);

}  // namespace

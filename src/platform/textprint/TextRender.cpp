#include "platform/textprint/TextRender.h"

#include "platform/textprint/TextSinks.h"

#include <zorva/errors.h>

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>

namespace textprint {

namespace {

// Draws the page with one unit = 1/120 inch across and 1/72 inch down, the
// painter already scaled to its device.
void paintPage(QPainter& p, const ReadPage& page, double pxPerX, double pxPerY)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    // A letter a little lower than a line at 6 lines per inch.
    font.setPixelSize(qMax(4, qRound(10 * pxPerY)));
    QFont boldFont = font;
    boldFont.setBold(true);
    const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    const double ascent = QFontMetricsF(font).ascent();
    p.setPen(Qt::black);
    for (const ReadRun& r : runsOf(page)) {
        p.save();
        p.setFont(r.bold ? boldFont : font);
        p.translate(r.x * pxPerX, r.y * pxPerY + ascent);
        // The font's letters squeezed or widened to the run's pitch.
        p.scale(charWidth(r.pitch) * pxPerX / advance, 1.0);
        p.drawText(QPointF(0, 0), r.text);
        p.restore();
    }
}

}  // namespace

QImage renderPage(const ReadPage& page, int dpi)
{
    const double pxPerX = dpi / 120.0, pxPerY = dpi / 72.0;
    QImage img(qMax(1, qRound(page.width * pxPerX)), qMax(1, qRound(page.height * pxPerY)), QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, page, pxPerX, pxPerY);
    return img;
}

QStringList writePngs(const std::vector<ReadPage>& pages, const QString& base)
{
    QStringList files;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString file = pages.size() == 1 ? base + QStringLiteral(".png")
                                               : QStringLiteral("%1-%2.png").arg(base).arg(i + 1);
        if (!renderPage(pages[i]).save(file, "PNG"))
            throw EInOutError(QStringLiteral("Não foi possível gravar a imagem %1.").arg(file));
        files << file;
    }
    return files;
}

void writePdf(const std::vector<ReadPage>& pages, const QString& path)
{
    // Drawn in memory, then written whole as a job's file is: a disk that
    // fills part-way leaves no PDF reported as written.
    QBuffer memory;
    memory.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&memory);
    const int dpi = 300;
    pdf.setResolution(dpi);
    pdf.setCreator(QStringLiteral("zorvafin"));
    auto pageSize = [](const ReadPage& page) {
        return QPageSize(QSizeF(page.width / 120.0, page.height / 72.0), QPageSize::Inch, QString(), QPageSize::ExactMatch);
    };
    if (!pages.empty())
        pdf.setPageSize(pageSize(pages.front()));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&pdf))
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            pdf.setPageSize(pageSize(pages[i]));
            pdf.newPage();
        }
        paintPage(p, pages[i], dpi / 120.0, dpi / 72.0);
    }
    if (!p.end())
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
    memory.close();
    const QString error = writeWhole(memory.data(), path);
    if (!error.isEmpty())
        throw EInOutError(QStringLiteral("O PDF não foi gravado: %1.").arg(error));
}

}  // namespace textprint

/*
 * Paints prepared pages on any device and reads their text back. RenderPage is the one painting
 * routine: PageImage, WritePdf and Print each set up a device and a painter, then call it with the
 * device pixels per report pixel. It draws a page's ops in stored order, so later ones cover
 * earlier ones. Lines and Text need no painter: they take the text ops alone and sort them by
 * position.
 */
#include "platform/report/ReportDocument.h"

#include "zorva/errors.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

// Lines closer than this stand on the same line of the page's text.
constexpr double kSameLine = 4.0;

struct PlacedLine {
    double y;
    double x;
    QString text;
};

// Splits the text ops into single lines sorted by height alone; the stable sort leaves lines of
// equal height in drawing order. Empty lines are dropped but still take up their height: in an op
// at top 100 with lineHeight 17, the line with index 2 stands at 134 even if the one before it is
// empty.
std::vector<PlacedLine> placedLines(const TReportPage& page)
{
    std::vector<PlacedLine> out;
    for (const TReportOp& op : page.ops) {
        if (op.kind != TReportOp::Text)
            continue;
        for (int i = 0; i < op.lines.size(); ++i)
            if (!op.lines[i].isEmpty())
                out.push_back({op.rect.top() + i * op.lineHeight, op.rect.left(), op.lines[i]});
    }
    std::stable_sort(out.begin(), out.end(), [](const PlacedLine& a, const PlacedLine& b) { return a.y < b.y; });
    return out;
}

// The font as the device must get it so that it prints at its point size while
// one report pixel is `scale` device pixels.
QFont deviceFont(const QFont& font, double scale, const QPaintDevice* device)
{
    QFont f(font);
    const double dpi = device ? device->logicalDpiY() : 96.0;
    // The device turns points into pixels through its own dpi, so that dpi is divided out here. At
    // scale 12.5 on a 1200 dpi device 10 pt stays 10 pt; at scale 2 on a 96 dpi device it becomes
    // 20 pt.
    f.setPointSizeF(font.pointSizeF() * 96.0 * scale / dpi);
    return f;
}

}  // namespace

QStringList TReportPage::Lines() const
{
    std::vector<PlacedLine> placed = placedLines(*this);
    QStringList out;
    size_t i = 0;
    while (i < placed.size()) {
        // The distance is measured from the row's first line, not from the line before, so small
        // steps cannot chain into one row. Heights 100, 103 and 105 give a row with 100 and 103,
        // and 105 starts the next. The first line always matches itself, so the loop moves on.
        const double top = placed[i].y;
        size_t j = i;
        while (j < placed.size() && placed[j].y - top < kSameLine)
            ++j;
        // Only the lines of this row are put in order from left to right; the rows keep their
        // order by height.
        std::stable_sort(placed.begin() + long(i), placed.begin() + long(j),
                         [](const PlacedLine& a, const PlacedLine& b) { return a.x < b.x; });
        QStringList parts;
        for (size_t k = i; k < j; ++k)
            parts << placed[k].text;
        out << parts.join(u' ');
        i = j;
    }
    return out;
}

QString TReportPage::Text() const { return Lines().join(u'\n'); }

QStringList TReportPage::Texts() const
{
    QStringList out;
    for (const TReportOp& op : ops)
        if (op.kind == TReportOp::Text)
            out << op.lines.join(u' ');
    return out;
}

void TReportDocument::RenderPage(QPainter& painter, int index, double scale, QPointF origin) const
{
    if (index < 0 || index >= PageCount())
        return;
    const TReportPage& page = Pages[size_t(index)];
    auto map = [&](const QRectF& r) {
        return QRectF(origin.x() + r.left() * scale, origin.y() + r.top() * scale, r.width() * scale,
                      r.height() * scale);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TReportOp& op : page.ops) {
        // Each op gets its own saved state, so its clip, pen, brush and font do not carry over to
        // the next op.
        painter.save();
        if (op.clip.isValid())
            painter.setClipRect(map(op.clip), Qt::IntersectClip);
        switch (op.kind) {
        case TReportOp::Text: {
            const QFont font = deviceFont(op.font, scale, painter.device());
            painter.setFont(font);
            painter.setPen(op.color);
            const QFontMetricsF metrics(font, painter.device());
            // Only the horizontal part of the alignment counts, because each line is drawn at the
            // top of its own slot. TextSingleLine keeps the painter from breaking a line that the
            // layout has already broken.
            const int flags = int((op.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop) | Qt::TextSingleLine;
            for (int i = 0; i < op.lines.size(); ++i) {
                const QRectF line =
                    map(QRectF(op.rect.left(), op.rect.top() + i * op.lineHeight, op.rect.width(), op.lineHeight));
                // The layout measured the text at a size where glyph advances do not
                // round; on a coarse device the painted run can come out a few pixels
                // wider than its box and lose its first or last letter to the clip.
                // Such a run is narrowed to the box it was laid out in.
                const double natural = metrics.horizontalAdvance(op.lines[i]);
                if (natural > line.width() && line.width() > 0) {
                    painter.save();
                    // The origin moves to the box's left edge first; scaling about the page corner
                    // would shift the run sideways as well. A run of 104 in a box of 100 is drawn
                    // at 100/104 of its width, with its height unchanged.
                    painter.translate(line.left(), 0);
                    painter.scale(line.width() / natural, 1.0);
                    painter.drawText(QRectF(0, line.top(), natural, line.height()), flags, op.lines[i]);
                    painter.restore();
                } else {
                    painter.drawText(line, flags, op.lines[i]);
                }
            }
            break;
        }
        case TReportOp::Line: {
            QPen pen(op.pen);
            // A pen never gets thinner than one device pixel, so hairlines survive a small zoom:
            // width 1 at scale 0.5 is held at 1, while at scale 12.5 it becomes 12.5.
            pen.setWidthF(std::max(1.0, pen.widthF() * scale));
            painter.setPen(pen);
            const QRectF r = map(op.rect);
            painter.drawLine(QLineF(r.topLeft(), r.bottomRight()));
            break;
        }
        case TReportOp::Rect: {
            QPen pen(op.pen);
            if (pen.style() != Qt::NoPen)
                pen.setWidthF(std::max(1.0, pen.widthF() * scale));
            painter.setPen(pen);
            // The brush is set even without a fill, since the painter may arrive with one of its
            // own.
            painter.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(map(op.rect));
            break;
        }
        case TReportOp::Image:
            if (!op.image.isNull())
                painter.drawImage(map(op.rect), op.image);
            break;
        }
        painter.restore();
    }
    painter.restore();
}

QImage TReportDocument::PageImage(int index, double zoom) const
{
    if (index < 0 || index >= PageCount())
        return QImage();
    const QSizeF size = Pages[size_t(index)].size * zoom;
    // Sizes are rounded up so that a fraction of a pixel at the right or bottom edge still has
    // room.
    QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())), QImage::Format_RGB32);
    // Gives the picture the paper's physical size at any zoom. An inch is 0.0254 m, so zoom 1
    // gives 3780 dots per metre.
    const int dotsPerMeter = int(std::lround(96.0 * zoom / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderPage(painter, index, zoom);
    painter.end();
    return image;
}

void TReportDocument::WritePdf(const QString& path) const
{
    constexpr int kResolution = 1200;
    const QString cannot = QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path);
    QFileInfo info(path);
    // Checked before the writer opens the path: an empty name, a file that is write-protected or a
    // missing folder raises without touching anything.
    if (path.isEmpty() || (info.exists() && !info.isWritable()) || !QFileInfo(info.absolutePath()).isDir())
        throw EInOutError(cannot);
    {
        // The writer lives in its own block so that it is destroyed, and the file finished, before
        // the size is checked below.
        QPdfWriter writer(path);
        writer.setResolution(kResolution);
        writer.setTitle(Title);
        writer.setCreator(QStringLiteral("ZORVA - Sistemas Corporativos"));
        // Margins are zero because op positions count from the paper's corner and already include
        // the report's margins; a margin here would shift everything again.
        writer.setPageLayout(QPageLayout(PageSize, Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw EInOutError(cannot);
        for (int i = 0; i < PageCount(); ++i) {
            // Beginning the painter already opens the first page, so a new one is asked for only
            // from the second on.
            if (i > 0)
                writer.newPage();
            RenderPage(painter, i, kResolution / 96.0);
        }
        painter.end();
    }
    // A new QFileInfo is made because `info` may still hold what it read before the file was
    // written.
    if (QFileInfo(path).size() == 0)
        throw EInOutError(cannot);
}

void TReportDocument::Print(QPrinter& printer) const
{
    // Full page puts the origin at the paper's corner instead of the printable area's, which is
    // where op positions count from.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(PageSize, Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    if (!printer.docName().size())
        printer.setDocName(Title);
    int from = 1;
    int to = PageCount();
    // The range is cut to the pages that exist: 3 to 9 of a 5-page report prints 3 to 5, and an
    // end of 0 means up to the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = printer.toPage() > 0 ? std::min(to, printer.toPage()) : to;
    }
    // Returns before the painter begins, so an empty document or a range past the end starts no
    // print job.
    if (from > to)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Não foi possível iniciar a impressão na impressora \"%1\".")
                            .arg(printer.printerName()));
    const double scale = printer.resolution() / 96.0;
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.newPage();
        RenderPage(painter, page - 1, scale);
    }
    painter.end();
}

#pragma once
// The prepared pages of a report: what each page shows, placed in report pixels
// (1/96 inch) from the paper's top left corner. The preview, the PDF file and
// the printer all paint from these pages, so they show the same thing, and
// tests read a page's text from them.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;
class QPrinter;

// Report pixels per millimetre.
constexpr double kReportPixelsPerMm = 96.0 / 25.4;

// One thing drawn on a page.
struct TReportOp {
    enum Kind { Text, Line, Rect, Image };
    Kind kind = Text;
    // Text and Image: where it is drawn; Rect: the rectangle; Line: from the
    // top left to the bottom right corner.
    QRectF rect;
    // Text and Image are cut to this area when it is valid.
    QRectF clip;

    // Text: the lines as broken at layout, each lineHeight below the other.
    QStringList lines;
    QFont font;  // point size as printed
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    double lineHeight = 0;

    // Line and Rect: the outline (Qt::NoPen for none) and the fill (invalid: none).
    QPen pen = QPen(Qt::NoPen);
    QColor fill;

    QImage image;
};

class TReportPage {
public:
    QSizeF size;  // report pixels
    std::vector<TReportOp> ops;

    // The page's text in reading order: texts whose lines stand at the same
    // height are joined by a blank, left to right.
    QStringList Lines() const;
    QString Text() const;
    // Every text item as printed, in drawing order (wrapped lines joined by a blank).
    QStringList Texts() const;
};

class TReportDocument {
public:
    QString Title;
    QPageSize PageSize = QPageSize(QPageSize::A4);
    bool Landscape = false;
    std::vector<TReportPage> Pages;

    int PageCount() const { return int(Pages.size()); }
    bool IsEmpty() const { return Pages.empty(); }

    // Paints page `index` (0-based); `scale` is device pixels per report pixel,
    // `origin` where the paper's corner lands on the device.
    void RenderPage(QPainter& painter, int index, double scale, QPointF origin = {}) const;
    // The page as a picture on white paper, at 96 dpi times zoom.
    QImage PageImage(int index, double zoom = 1.0) const;
    // Writes every page to a PDF file; raises EInOutError when it cannot.
    void WritePdf(const QString& path) const;
    // Prints the pages on the printer, in its page range when one is set
    // (1-based, 0 = all).
    void Print(QPrinter& printer) const;
};

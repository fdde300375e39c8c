/*
 * Turns bands and items into pages of drawing operations, then passes the pages to a PDF, a
 * printer or the preview window. TQuickRep::Prepare starts a ReportRun, which walks the data set
 * and, for each band it prints, asks the band's handlers, lets its items prepare their operations
 * and moves these to their place on the page. The position on the page, the open groups and the
 * record number live in ReportRun, while sums and counts live in the TQRExpr items and are reset
 * as a run begins. Items work in band coordinates; the margins are added when a band is placed.
 * Bands and items enter their owner's list on construction, and the owner deletes them.
 */
#include "platform/report/QuickRep.h"

#include "platform/app/Application.h"
#include "platform/db/DataSet.h"
#include "platform/report/QRPreview.h"
#include "platform/ui/Dialogs.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <algorithm>
#include <map>
#include <utility>
#include <cmath>

namespace {

// Text is measured without hinting on a 96 dpi device at ten times its size,
// so that rounded glyph advances do not add up: a report breaks its lines the
// same way whatever it is later painted on.
class Measure {
public:
    explicit Measure(const QFont& font) : fm_(enlarged(font), device()) {}
    double width(const QString& text) const { return fm_.horizontalAdvance(text) / kFactor; }
    double height() const { return fm_.height() / kFactor; }

private:
    static constexpr double kFactor = 10.0;
    static QFont enlarged(const QFont& font)
    {
        QFont f(font);
        // Needs a font sized in points, because pointSizeF() is -1 for one sized in pixels;
        // callers therefore pass their font through reportFont first.
        f.setPointSizeF(font.pointSizeF() * kFactor);
        return f;
    }
    static QPaintDevice* device()
    {
        static QImage img = [] {
            QImage i(1, 1, QImage::Format_RGB32);
            // 3780 dots per metre make 96 per inch (3780 * 0.0254 = 96.01).
            i.setDotsPerMeterX(3780);
            i.setDotsPerMeterY(3780);
            return i;
        }();
        return &img;
    }
    QFontMetricsF fm_;
};

// The reports name the Windows fonts they were drawn with. Each is given its
// metric-compatible twin by name (Debian's fonts-liberation2), so a page lays
// out the same whatever other fonts the machine has; Tahoma, which has no
// twin, keeps the sans serif a bare machine gives it.
QString reportFamily(const QString& family)
{
    static const std::pair<QLatin1StringView, QLatin1StringView> twins[] = {
        {QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans")},
        {QLatin1StringView("Helvetica"), QLatin1StringView("Liberation Sans")},
        {QLatin1StringView("Times New Roman"), QLatin1StringView("Liberation Serif")},
        {QLatin1StringView("Courier New"), QLatin1StringView("Liberation Mono")},
        {QLatin1StringView("Tahoma"), QLatin1StringView("DejaVu Sans")},
    };
    for (const auto& [windows, twin] : twins)
        if (family.compare(windows, Qt::CaseInsensitive) == 0)
            return twin;
    return family;
}

QFont reportFont(const QFont& font)
{
    QFont f(font);
    f.setFamily(reportFamily(font.family()));
    // A size in pixels is turned into points at 96 dpi, so 16 pixels become 12 points. Measure
    // depends on this.
    if (font.pixelSize() > 0)
        f.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Breaks a paragraph into lines no wider than `width`; a word wider than a line
// is cut between characters.
void wrapParagraph(const QString& paragraph, const Measure& fm, double width, QStringList& out)
{
    // Empty parts are kept, so a run of spaces inside a line survives: each empty word adds one
    // space. Spaces at the start are lost, because an empty line takes the next word without a
    // space before it.
    const QStringList words = paragraph.split(u' ');
    QString line;
    for (const QString& word : words) {
        QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (fm.width(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        line = word;
        // At least one character goes out per turn, so the loop ends even when the width is less
        // than a single character. With room for four characters, "abcdef" gives "abcd", and "ef"
        // stays in `line` for the next words to join.
        while (line.size() > 1 && fm.width(line) > width) {
            int n = int(line.size()) - 1;
            while (n > 1 && fm.width(line.left(n)) > width)
                --n;
            out << line.left(n);
            line = line.mid(n);
        }
    }
    // Written even when empty, so that a blank paragraph still takes up a line.
    out << line;
}

QStringList textLines(const QString& text, const Measure& fm, double width, bool wrap)
{
    QString t = text;
    // Without the carriage returns, a CR LF pair counts as one break. An empty text gives one
    // empty line, not an empty list.
    t.remove(u'\r');
    const QStringList paragraphs = t.split(u'\n');
    if (!wrap || width <= 0)
        return paragraphs;
    QStringList out;
    for (const QString& p : paragraphs)
        wrapParagraph(p, fm, width, out);
    return out;
}

void addFrame(const QRectF& r, const TQRFrame& frame, std::vector<TReportOp>& ops)
{
    auto line = [&](QPointF a, QPointF b) {
        TReportOp op;
        op.kind = TReportOp::Line;
        // The two corners of the rectangle are the ends of the line, so a horizontal line has a
        // height of zero.
        op.rect = QRectF(a, b);
        op.pen = QPen(frame.Color, frame.Width);
        ops.push_back(op);
    };
    if (frame.DrawTop)
        line(r.topLeft(), r.topRight());
    if (frame.DrawBottom)
        line(r.bottomLeft(), r.bottomRight());
    if (frame.DrawLeft)
        line(r.topLeft(), r.bottomLeft());
    if (frame.DrawRight)
        line(r.topRight(), r.bottomRight());
}

void addFill(const QRectF& r, const QColor& color, std::vector<TReportOp>& ops)
{
    TReportOp op;
    op.kind = TReportOp::Rect;
    op.rect = r;
    op.fill = color;
    ops.push_back(op);
}

}  // namespace

// ---------------------------------------------------------------- page

double TQRPage::Width() const
{
    // Millimetres, upright: A4, or else Letter. Landscape swaps the two sides, so an A4 page is
    // then 297 wide and Length() gives 210.
    const double w = PaperSize == TQRPaperSize::A4 ? 210.0 : 215.9;
    const double l = PaperSize == TQRPaperSize::A4 ? 297.0 : 279.4;
    return Orientation == TQROrientation::Portrait ? w : l;
}

double TQRPage::Length() const
{
    const double w = PaperSize == TQRPaperSize::A4 ? 210.0 : 215.9;
    const double l = PaperSize == TQRPaperSize::A4 ? 297.0 : 279.4;
    return Orientation == TQROrientation::Portrait ? l : w;
}

// ---------------------------------------------------------------- items

TQRPrintable::TQRPrintable(TQRBand* band) : QObject(band), band_(band)
{
    if (band_) {
        // The font is copied when the item is made; changing the report's font later does not
        // reach items that already exist.
        Font = band_->ParentReport()->Font;
        band_->addItem(this);
    }
}

TQRPrintable::~TQRPrintable()
{
    // The band clears band_ before it deletes its own items, so forgetItem runs only when an item
    // is deleted by itself.
    if (band_)
        band_->forgetItem(this);
}

// `width` is the width to be drawn, which for a self-sizing label differs from Width. The box then
// keeps its aligned edge: with Left 100, Width 80 and a drawn width of 60, right alignment starts
// it at 120 and still ends at 180, while centring starts it at 110. With AlignToBand, Left is
// ignored.
QRectF TQRPrintable::PlacedRect(double bandWidth, double width) const
{
    const Qt::Alignment h = Alignment & Qt::AlignHorizontal_Mask;
    double left = Left;
    if (AlignToBand) {
        left = (h & Qt::AlignRight) ? bandWidth - width : (h & Qt::AlignHCenter) ? (bandWidth - width) / 2 : 0;
    } else if (width != Width) {
        if (h & Qt::AlignRight)
            left = Left + Width - width;
        else if (h & Qt::AlignHCenter)
            left = Left + (Width - width) / 2;
    }
    return QRectF(left, Top, width, Height);
}

TQRPrintable::Output TQRPrintable::Prepare(const TQRPrintContext&, double bandWidth) const
{
    Output out;
    const QRectF r = PlacedRect(bandWidth, Width);
    // The fill is listed ahead of the frame, so that painting in list order leaves the border on
    // top.
    if (!Transparent && Color.isValid())
        addFill(r, Color, out.ops);
    addFrame(r, Frame, out.ops);
    return out;
}

TQRPrintable::Output TQRCustomLabel::Prepare(const TQRPrintContext& context, double bandWidth) const
{
    QString text = PrintText(context);
    // The handler may replace the text, and since the font and sizes are read after it, its
    // changes to those count too. An item can be prepared several times for one printing (group
    // measuring, a page break, a further pass), so a handler must not rely on being called once.
    if (OnPrint)
        OnPrint(const_cast<TQRCustomLabel*>(this), text);
    const QFont font = reportFont(Font);
    const Measure fm(font);
    const double lineHeight = fm.height();

    double width = Width;
    if (AutoSize && !WordWrap) {
        double widest = 0;
        for (const QString& l : textLines(text, fm, 0, false))
            widest = std::max(widest, fm.width(l));
        // The widest line is rounded up before padding is added on both sides: 52.3 with a Padding
        // of 2 gives 53 + 4 = 57.
        width = std::ceil(widest);
    }
    if (AutoSize && !WordWrap)
        width += 2 * Padding;
    QRectF r = PlacedRect(bandWidth, width);
    const QStringList lines = textLines(text, fm, r.width() - 2 * Padding, WordWrap);
    // A self-sized label takes exactly the height of its lines, even if that is less than Height.
    // A stretching one only grows, and with neither setting the height stays as designed.
    double height = Height;
    if (AutoSize && !WordWrap)
        height = lines.size() * lineHeight;
    else if (AutoStretch)
        height = std::max(Height, lines.size() * lineHeight);
    r.setHeight(height);

    Output out;
    if (!Transparent && Color.isValid())
        addFill(r, Color, out.ops);
    TReportOp op;
    op.kind = TReportOp::Text;
    op.rect = r.adjusted(Padding, 0, -Padding, 0);
    // A text sized to itself is never cut; a fixed one is cut at its edges.
    if (!AutoSize || WordWrap)
        op.clip = r;
    op.lines = lines;
    op.font = font;
    op.color = FontColor;
    op.alignment = Alignment & Qt::AlignHorizontal_Mask;
    op.lineHeight = lineHeight;
    out.ops.push_back(op);
    addFrame(r, Frame, out.ops);
    // Reporting the bottom is what lets the band grow and pushes down the items that hang below
    // this one. A self-sized label without AutoStretch leaves it unset.
    if (AutoStretch)
        out.bottom = r.bottom();
    return out;
}

double TQRCustomLabel::LineHeight() const { return Measure(reportFont(Font)).height(); }

double TQRCustomLabel::TextWidth(const QString& text) const { return Measure(reportFont(Font)).width(text); }

TQRDBText::TQRDBText(TQRBand* band) : TQRCustomLabel(band) { AutoSize = false; }

TQRRichText::TQRRichText(TQRBand* band) : TQRCustomLabel(band)
{
    // The width is fixed, so long text wraps and the box grows downwards.
    AutoSize = false;
    WordWrap = true;
    AutoStretch = true;
}

QString TQRDBText::PrintText(const TQRPrintContext& context) const
{
    // The item's own data set wins over the report's. With no data set, a closed or empty one, or
    // no field name, the item prints as empty text instead of failing.
    TDataSet* ds = DataSet ? DataSet : (context.Report ? context.Report->DataSet() : nullptr);
    if (!ds || !ds->Active() || DataField.isEmpty() || ds->IsEmpty())
        return QString();
    return ds->FieldByName(DataField)->DisplayText();
}

QString TQRSysData::PrintText(const TQRPrintContext& c) const
{
    // Date and time come from the context, not the clock, so every page of a run shows the same
    // moment. PageCount is 0 in the first pass; TQuickRep::Prepare runs again when an item shows
    // it.
    const FormatSettings& fs = formatSettings();
    QString value;
    switch (Data) {
    case TQRSysDataType::Date: value = c.PrintDateTime.date().toString(fs.qtDateFormat()); break;
    case TQRSysDataType::Time: value = c.PrintDateTime.time().toString(fs.qtTimeFormat()); break;
    case TQRSysDataType::DateTime:
        value = c.PrintDateTime.date().toString(fs.qtDateFormat()) + u' ' + c.PrintDateTime.time().toString(fs.qtTimeFormat());
        break;
    case TQRSysDataType::PageNumber: value = QString::number(c.PageNumber); break;
    case TQRSysDataType::PageCount: value = QString::number(c.PageCount); break;
    case TQRSysDataType::PageNumberOfCount: value = PageOfCountFormat.arg(c.PageNumber).arg(c.PageCount); break;
    case TQRSysDataType::ReportTitle: value = c.Report ? c.Report->ReportTitle : QString(); break;
    case TQRSysDataType::DetailNo: value = QString::number(c.RecordNumber); break;
    }
    return Text + value;
}

TQRExpr::TQRExpr(TQRBand* band) : TQRCustomLabel(band) { AutoSize = false; }

void TQRExpr::Reset()
{
    sumRaw_ = 0;
    count_ = 0;
}

void TQRExpr::Accumulate(const TDataSet& dataSet)
{
    // Called once per record, before the detail bands print, so a running total in a detail band
    // includes its own record. The count goes up whatever the function or the field's value.
    ++count_;
    if (Function == TQRExprFunction::Sum && !DataField.isEmpty())
        sumRaw_ = (Currency::fromRaw(sumRaw_) + dataSet.FieldByName(DataField)->AsCurrency()).raw();
}

QString TQRExpr::PrintText(const TQRPrintContext&) const
{
    if (Function == TQRExprFunction::Count)
        return QString::number(count_);
    // Every function other than Count prints the sum.
    const QString fixed = Currency::fromRaw(sumRaw_).toString(Decimals, formatSettings().DecimalSeparator);
    return ThousandSeparator ? InsertThousandSeparators(fixed) : fixed;
}

TQRShape::TQRShape(TQRBand* band) : TQRPrintable(band) { Transparent = true; }

TQRPrintable::Output TQRShape::Prepare(const TQRPrintContext&, double bandWidth) const
{
    Output out;
    // The base Prepare is not called: a shape is drawn by its pen and brush alone.
    const QRectF r = PlacedRect(bandWidth, Width);
    TReportOp op;
    op.pen = QPen(PenColor, PenWidth);
    switch (Shape) {
    case TQRShapeType::HorLine:
        op.kind = TReportOp::Line;
        // The line runs through the middle of the box: with Top 10 and Height 4 it lies at 12.
        op.rect = QRectF(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case TQRShapeType::VertLine:
        op.kind = TReportOp::Line;
        op.rect = QRectF(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case TQRShapeType::Rectangle:
        op.kind = TReportOp::Rect;
        op.rect = r;
        op.fill = BrushColor;
        break;
    }
    out.ops.push_back(op);
    return out;
}

TQRImage::TQRImage(TQRBand* band) : TQRPrintable(band) { Transparent = true; }

TQRPrintable::Output TQRImage::Prepare(const TQRPrintContext&, double bandWidth) const
{
    Output out;
    if (Picture.isNull())
        return out;
    const QRectF area = PlacedRect(bandWidth, Width);
    TReportOp op;
    op.kind = TReportOp::Image;
    op.image = Picture;
    // A picture that is not stretched is drawn at one report unit per pixel and cut at the edges
    // of the box when it is larger.
    op.clip = area;
    if (Stretch) {
        op.rect = area;
    } else {
        QRectF r(area.topLeft(), QSizeF(Picture.width(), Picture.height()));
        if (Center)
            r.moveCenter(area.center());
        op.rect = r;
    }
    out.ops.push_back(op);
    return out;
}

// ---------------------------------------------------------------- bands

TQRBand::TQRBand(TQuickRep* report, TQRBandType type) : QObject(report), report_(report), type_(type)
{
    // The order of creation is the order of printing among bands of one type, and for groups also
    // the nesting: the first one made is the outermost.
    report_->bands_.push_back(this);
}

TQRBand::~TQRBand()
{
    // Items go first, while the band can still tell them apart.
    std::vector<TQRPrintable*> items;
    // With the list swapped out and band_ cleared, no item's destructor changes the list being
    // walked. Deleting an item also takes it off the QObject children, so it is not deleted a
    // second time.
    items.swap(items_);
    for (TQRPrintable* item : items) {
        item->band_ = nullptr;
        delete item;
    }
    if (report_)
        report_->forgetBand(this);
}

double TQRBand::Width() const
{
    const TQRPage& p = report_->Page;
    // In report pixels. ReportRun::bandWidth() works out the same width and must stay in step with
    // it.
    return (p.Width() - p.LeftMargin - p.RightMargin) * kReportPixelsPerMm;
}

double TQRBand::NextLeft() const { return items_.empty() ? 0 : items_.back()->Right(); }

void TQRBand::forgetItem(TQRPrintable* item)
{
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    // Items of this band that hung below the leaving one are set free, so that prepare() does not
    // follow a pointer to a deleted item.
    for (TQRPrintable* other : items_)
        if (other->ShiftRelativeTo == item)
            other->ShiftRelativeTo = nullptr;
}

void TQRBand::RemoveItem(TQRPrintable* item)
{
    // The item's destructor takes it off the list. Null and items of another band are ignored.
    if (item && item->ParentBand() == this)
        delete item;
}

namespace {

// The item's constructor registers it with the band, which owns it; callers only borrow the
// pointer.
template <class T>
T* placed(TQRBand* band, double left, double top)
{
    auto* item = new T(band);
    item->Left = left;
    item->Top = top;
    return item;
}

}  // namespace

TQRLabel* TQRBand::AddLabel(double left, double top, const QString& caption)
{
    auto* l = placed<TQRLabel>(this, left, top);
    l->Caption = caption;
    return l;
}

TQRDBText* TQRBand::AddDBText(double left, double top, double width, const QString& field)
{
    auto* t = placed<TQRDBText>(this, left, top);
    t->Width = width;
    t->DataField = field;
    return t;
}

TQRSysData* TQRBand::AddSysData(double left, double top, TQRSysDataType data, const QString& text)
{
    auto* s = placed<TQRSysData>(this, left, top);
    s->Data = data;
    s->Text = text;
    return s;
}

TQRShape* TQRBand::AddShape(double left, double top, double width, double height, TQRShapeType shape)
{
    auto* s = placed<TQRShape>(this, left, top);
    s->Width = width;
    s->Height = height;
    s->Shape = shape;
    return s;
}

TQRImage* TQRBand::AddImage(double left, double top, double width, double height)
{
    auto* i = placed<TQRImage>(this, left, top);
    i->Width = width;
    i->Height = height;
    return i;
}

TQRRichText* TQRBand::AddRichText(double left, double top, double width, double height)
{
    // `height` is the least height, since rich text stretches when its lines need more.
    auto* r = placed<TQRRichText>(this, left, top);
    r->Width = width;
    r->Height = height;
    return r;
}

// ---------------------------------------------------------------- the run

// One pass of a report over its data set.
class ReportRun {
public:
    // Turns the page's millimetres into report pixels and sorts the bands by type. This happens
    // before the report's BeforePrint runs, so a band added in that handler is not in these lists
    // for the current pass.
    ReportRun(TQuickRep& report, const QDateTime& when, int pageCount) : r_(report)
    {
        ctx_.PrintDateTime = when;
        ctx_.PageCount = pageCount;
        ctx_.Report = &report;
        const TQRPage& p = report.Page;
        pageSize_ = QSizeF(p.Width() * kReportPixelsPerMm, p.Length() * kReportPixelsPerMm);
        left_ = p.LeftMargin * kReportPixelsPerMm;
        top_ = p.TopMargin * kReportPixelsPerMm;
        bottom_ = pageSize_.height() - p.BottomMargin * kReportPixelsPerMm;
        for (TQRBand* b : report.Bands()) {
            switch (b->BandType()) {
            case TQRBandType::Title: titles_.push_back(b); break;
            case TQRBandType::PageHeader: pageHeaders_.push_back(b); break;
            case TQRBandType::ColumnHeader: columnHeaders_.push_back(b); break;
            case TQRBandType::Detail: details_.push_back(b); break;
            case TQRBandType::GroupHeader:
                if (auto* g = dynamic_cast<TQRGroup*>(b))
                    groups_.push_back(g);
                break;
            // Not listed, because these are reached through a group's FooterBand or a band's
            // ChildBand; one that nothing points to does not print.
            case TQRBandType::GroupFooter:
            case TQRBandType::Child: break;
            case TQRBandType::Summary: summaries_.push_back(b); break;
            case TQRBandType::PageFooter:
                pageFooters_.push_back(b);
                // Set once, from the designed heights of the footers enabled now. Footers of 30
                // and 20 make the body end 50 above the bottom margin on every page.
                if (b->Enabled)
                    footerReserve_ += b->Height;
                break;
            }
            // Expressions are gathered from bands of every type, including footers, child bands
            // and disabled bands, so they all accumulate.
            for (TQRPrintable* item : b->Items())
                if (auto* e = dynamic_cast<TQRExpr*>(item))
                    exprs_.push_back(e);
        }
    }

    TReportDocument run()
    {
        doc_.Title = r_.ReportTitle;
        doc_.PageSize = QPageSize(r_.Page.PaperSize == TQRPaperSize::A4 ? QPageSize::A4 : QPageSize::Letter);
        doc_.Landscape = r_.Page.Orientation == TQROrientation::Landscape;
        bool print = true;
        if (r_.BeforePrint)
            r_.BeforePrint(&r_, print);
        // A refused report still carries its title and paper but has no pages, and AfterPrint is
        // not called.
        if (!print)
            return std::move(doc_);
        // The items outlive the run, so without this a second pass would add to the totals of the
        // first.
        for (TQRExpr* e : exprs_)
            e->Reset();

        TDataSet* ds = r_.DataSet();
        if (ds && !ds->Active())
            ds->Open();
        if (ds && ds->IsEmpty() && !r_.PrintIfEmpty)
            return std::move(doc_);

        newPage();
        // Without a data set the detail bands print once, as record 1. An empty data set with
        // PrintIfEmpty gives the headers and summaries but no details.
        if (!ds) {
            ctx_.RecordNumber = 1;
            for (TQRBand* d : details_)
                printBody(d);
        } else if (!ds->IsEmpty()) {
            runRecords(*ds);
        }
        for (TQRBand* s : summaries_)
            printBody(s);
        finishPage(true);
        if (r_.AfterPrint)
            r_.AfterPrint(&r_);
        // The document is moved out of the member, so a ReportRun serves for one run only.
        return std::move(doc_);
    }

private:
    struct Prepared {
        std::vector<TReportOp> ops;
        double height = 0;
    };

    // Leaves the data set where the report found it, with its controls following again.
    struct DataSetGuard {
        TDataSet& ds;
        TDataSet::TBookmark mark;
        explicit DataSetGuard(TDataSet& d) : ds(d), mark(d.GetBookmark()) { ds.DisableControls(); }
        ~DataSetGuard()
        {
            // Handlers can close or change the data set during the run, so the bookmark is checked
            // first. The controls are enabled again in either case, to match the constructor.
            if (ds.Active() && ds.BookmarkValid(mark))
                ds.GotoBookmark(mark);
            ds.EnableControls();
        }
    };

    void runRecords(TDataSet& ds)
    {
        DataSetGuard guard(ds);
        const int n = int(groups_.size());
        std::vector<QString> previous;
        bool first = true;
        ds.First();
        while (!ds.Eof()) {
            const std::vector<QString> keys = groupKeys(ds);
            // The first record opens every group from the outermost in. Later, a change at one
            // level reopens that level and those inside it.
            for (int level = first ? 0 : changedLevel(previous, keys); level < n; ++level)
                startGroup(level, ds);
            // Comes after the group headers and before the details, so the details see the number
            // and totals with this record included, while a header still sees the values before
            // it.
            ++ctx_.RecordNumber;
            for (TQRExpr* e : exprs_)
                e->Accumulate(ds);
            for (TQRBand* d : details_)
                printBody(d);
            previous = keys;
            first = false;
            ds.Next();
            // The outermost group that ends with this record, or n if none does. With two groups,
            // going from {A, 1} to {A, 2} gives 1 and closes the inner group only; going to {B, 1}
            // gives 0 and closes both. The end of the data closes them all.
            const int close = ds.Eof() ? 0 : changedLevel(previous, groupKeys(ds));
            if (close < n) {
                // Footers print on the group's last record.
                const bool moved = !ds.Eof();
                // The cursor already stands on the next group's first record, so it steps back for
                // the footers' fields and then forward again.
                if (moved)
                    ds.Prior();
                for (int level = n - 1; level >= close; --level) {
                    // A closing group no longer counts as open, so if its footer moves to a new
                    // page only the headers of the groups around it are reprinted.
                    openLevels_ = level;
                    if (TQRBand* footer = groups_[size_t(level)]->FooterBand)
                        printBody(footer);
                }
                if (moved)
                    ds.Next();
            }
        }
    }

    std::vector<QString> groupKeys(const TDataSet& ds) const
    {
        std::vector<QString> keys;
        for (TQRGroup* g : groups_) {
            QString key;
            // The separator after each field keeps "ab" and "c" apart from "a" and "bc". An empty
            // Expression gives a key that never changes, so such a group spans the whole data set,
            // unless a group outside it changes.
            for (const QString& name : g->Expression.split(u';', Qt::SkipEmptyParts))
                key += ds.FieldByName(name.trimmed())->AsString() + QChar(0x1F);
            keys.push_back(key);
        }
        return keys;
    }

    // The outermost group whose key differs (the group count when none does);
    // an outer change restarts every group inside it.
    static int changedLevel(const std::vector<QString>& a, const std::vector<QString>& b)
    {
        // Both lists come from groupKeys over the same groups, so they have the same length.
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return int(i);
        return int(a.size());
    }

    void startGroup(int level, TDataSet& ds)
    {
        TQRGroup* g = groups_[size_t(level)];
        // Set before the header prints, so that a page break made for it does not also reprint it
        // at the top of the new page.
        openLevels_ = level;
        if (g->KeepTogether && bodyContent_) {
            const double need = measureGroup(level, ds);
            // The group moves only if it would fit on an empty page; otherwise a break would waste
            // space and the group would be split all the same. With a body from 100 to 900 and y_
            // at 700, a group of 300 moves, but one of 900 starts where it is.
            if (y_ + need > bodyBottom() && need <= bodyBottom() - bodyTop_)
                breakPage();
        }
        printBody(g);
        openLevels_ = level + 1;
    }

    // Height of the group that starts at the current record.
    double measureGroup(int level, TDataSet& ds)
    {
        // Reads ahead and must come back to this record, because the caller goes on to print from
        // here. Nothing is placed or accumulated and no band handler is asked.
        const TDataSet::TBookmark mark = ds.GetBookmark();
        const std::vector<QString> start = groupKeys(ds);
        double h = prepare(groups_[size_t(level)]).height;
        while (!ds.Eof()) {
            const std::vector<QString> keys = groupKeys(ds);
            // A change in an inner group gives a higher number than `level` and does not end the
            // group being measured.
            if (changedLevel(start, keys) <= level)
                break;
            for (TQRBand* d : details_)
                if (d->Enabled) {
                    h += prepare(d).height;
                    if (d->ChildBand && d->ChildBand->Enabled)
                        h += prepare(d->ChildBand).height;
                }
            ds.Next();
        }
        if (TQRBand* footer = groups_[size_t(level)]->FooterBand)
            h += prepare(footer).height;
        ds.GotoBookmark(mark);
        return h;
    }

    double bodyBottom() const { return bottom_ - footerReserve_; }
    double bandWidth() const { return pageSize_.width() - left_ - r_.Page.RightMargin * kReportPixelsPerMm; }

    // Lays a band out in its own coordinates without drawing it, so it can be measured first and
    // placed later.
    Prepared prepare(TQRBand* band)
    {
        Prepared p;
        p.height = band->Height;
        std::vector<std::pair<const TQRPrintable*, TQRPrintable::Output>> outs;
        std::map<const TQRPrintable*, double> growth;
        for (TQRPrintable* item : band->Items()) {
            if (!item->Enabled)
                continue;
            outs.emplace_back(item, item->Prepare(ctx_, bandWidth()));
            // How far the item reaches below its designed bottom: with Top 10, Height 20 and a
            // drawn bottom of 54, that is 24. An item hanging below it at Top 35 then moves to 59
            // and, if 20 high, takes the band to at least 79. The zero keeps items that report no
            // bottom from pulling others up.
            growth[item] = std::max(0.0, outs.back().second.bottom - (item->Top + item->Height));
        }
        // How far an item moves: the growth of the chain it hangs below
        // (a chain back to itself stops there).
        auto shift = [&growth](const TQRPrintable* item) {
            double dy = 0;
            int depth = 0;
            // The depth limit ends a chain that loops without coming back to the item itself, such
            // as a to b to c and back to b.
            for (const TQRPrintable* ref = item->ShiftRelativeTo; ref && ref != item && depth < 64; ref = ref->ShiftRelativeTo, ++depth)
                if (auto it = growth.find(ref); it != growth.end())
                    dy += it->second;
            return dy;
        };
        for (auto& [item, o] : outs) {
            const double dy = shift(item);
            p.height = std::max(p.height, o.bottom + dy);
            // Only an item that moved can stretch the band this way; one designed to hang over the
            // band's edge does not.
            if (dy > 0)
                p.height = std::max(p.height, item->Top + item->Height + dy);
            for (TReportOp& op : o.ops) {
                op.rect.translate(0, dy);
                if (op.clip.isValid())
                    op.clip.translate(0, dy);
                p.ops.push_back(std::move(op));
            }
        }
        return p;
    }

    void place(TQRBand* band, const Prepared& p, double y)
    {
        const QRectF area(left_, y, bandWidth(), p.height);
        if (band->Color.isValid())
            addFill(area, band->Color, page_->ops);
        // The operations are copied, as `p` stays unchanged. The band's fill goes in before them
        // and its frame after them.
        for (TReportOp op : p.ops) {
            op.rect.translate(left_, y);
            if (op.clip.isValid())
                op.clip.translate(left_, y);
            page_->ops.push_back(std::move(op));
        }
        addFrame(area, band->Frame, page_->ops);
    }

    // True means the caller must print the band and then call afterBand. A refused band gets its
    // AfterPrint here, so each BeforePrint that runs is answered by one AfterPrint; a disabled
    // band gets neither.
    bool askBand(TQRBand* band)
    {
        if (!band->Enabled)
            return false;
        bool print = true;
        if (band->BeforePrint)
            band->BeforePrint(band, print);
        if (!print && band->AfterPrint)
            band->AfterPrint(band, false);
        return print;
    }

    void afterBand(TQRBand* band)
    {
        // This restarts a total after the band that shows it, for example a group footer. It must
        // follow prepare(), which turns the value into text, and the AfterPrint handler already
        // sees the expression reset.
        for (TQRPrintable* item : band->Items())
            if (auto* e = dynamic_cast<TQRExpr*>(item); e && e->ResetAfterPrint)
                e->Reset();
        if (band->AfterPrint)
            band->AfterPrint(band, true);
    }

    // A band of the page's frame, at the given height of the page.
    double printFixed(TQRBand* band, double y)
    {
        if (!askBand(band))
            return 0;
        Prepared p = prepare(band);
        place(band, p, y);
        afterBand(band);
        return p.height;
    }

    void printBody(TQRBand* band)
    {
        if (!askBand(band))
            return;
        // Tested after BeforePrint, so the handler can still set it. On a page without body
        // content the break is left out, which avoids an empty page.
        if (band->ForceNewPage && bodyContent_)
            breakPage();
        TQRBand* child = band->ChildBand;
        const bool withChild = child && askBand(child);
        Prepared p = prepare(band);
        // The child starts on the band's page whenever both fit on an empty one.
        const double need = p.height + (withChild ? prepare(child).height : 0);
        // With a body from 100 to 900 and y_ at 700, a band of 150 with a child of 100 needs 250,
        // which runs over but fits on an empty page, so both move. With a child of 700 they can
        // never share a page; the band ends at 850 and stays, and the child moves on alone.
        if (y_ + need > bodyBottom() && bodyContent_ && (need <= bodyBottom() - bodyTop_ || y_ + p.height > bodyBottom())) {
            breakPage();
            // Prepared again because the page number, and text that depends on it, has changed.
            p = prepare(band);
        }
        place(band, p, y_);
        y_ += p.height;
        bodyContent_ = true;
        afterBand(band);
        if (!withChild)
            return;
        Prepared c = prepare(child);
        // There is no test of bodyContent_ here, because the parent has just been placed on this
        // page.
        if (y_ + c.height > bodyBottom()) {
            breakPage();
            c = prepare(child);
        }
        place(child, c, y_);
        y_ += c.height;
        bodyContent_ = true;
        afterBand(child);
    }

    void newPage()
    {
        doc_.Pages.emplace_back();
        // Drawing always goes to the newest page, so a page must be complete, footers included,
        // before the next one is added.
        page_ = &doc_.Pages.back();
        page_->size = pageSize_;
        ctx_.PageNumber = int(doc_.Pages.size());
        // Handed to the report before any band of the page prints, so handlers run with the new
        // number.
        r_.pageNumber_ = ctx_.PageNumber;
        y_ = top_;
        if (ctx_.PageNumber > 1 || r_.Options.FirstPageHeader)
            for (TQRBand* b : pageHeaders_)
                y_ += printFixed(b, y_);
        if (ctx_.PageNumber == 1)
            for (TQRBand* b : titles_)
                y_ += printFixed(b, y_);
        for (TQRBand* b : columnHeaders_)
            y_ += printFixed(b, y_);
        // Only groups whose header has already printed are repeated, outermost first.
        for (int level = 0; level < openLevels_ && level < int(groups_.size()); ++level)
            if (groups_[size_t(level)]->ReprintOnNewPage)
                y_ += printFixed(groups_[size_t(level)], y_);
        bodyTop_ = y_;
        // A band taller than the body is therefore printed on the fresh page instead of breaking
        // again without end.
        bodyContent_ = false;
    }

    void finishPage(bool last)
    {
        if (last && !r_.Options.LastPageFooter)
            return;
        // The footers start at the top of the space kept for them, however far down the body came.
        // That space is kept on the last page even when its footer is left out.
        double y = bottom_ - footerReserve_;
        for (TQRBand* b : pageFooters_)
            y += printFixed(b, y);
    }

    void breakPage()
    {
        // The footers go first, while page_ and the page number still belong to the page being
        // closed.
        finishPage(false);
        newPage();
    }

    TQuickRep& r_;
    TQRPrintContext ctx_;
    TReportDocument doc_;
    TReportPage* page_ = nullptr;
    QSizeF pageSize_;
    // Report pixels measured from the page's top left corner, except footerReserve_, which is a
    // height.
    double left_ = 0, top_ = 0, bottom_ = 0, footerReserve_ = 0;
    double y_ = 0, bodyTop_ = 0;
    bool bodyContent_ = false;
    // How many groups, counted from the outermost, are open with their header printed.
    int openLevels_ = 0;
    std::vector<TQRBand*> titles_, pageHeaders_, columnHeaders_, details_, summaries_, pageFooters_;
    std::vector<TQRGroup*> groups_;
    std::vector<TQRExpr*> exprs_;
};

// ---------------------------------------------------------------- report

TQuickRep::TQuickRep(QObject* owner) : QObject(owner), Font(QStringLiteral("Arial"), 10) {}

TQuickRep::~TQuickRep()
{
    // The same scheme as in ~TQRBand: with report_ cleared, the bands do not call forgetBand while
    // they are being deleted.
    std::vector<TQRBand*> bands;
    bands.swap(bands_);
    for (TQRBand* b : bands) {
        b->report_ = nullptr;
        delete b;
    }
}

void TQuickRep::forgetBand(TQRBand* band)
{
    bands_.erase(std::remove(bands_.begin(), bands_.end(), band), bands_.end());
    // printBody follows ChildBand without further checks, so links to the leaving band are
    // cleared.
    for (TQRBand* b : bands_)
        if (b->ChildBand == band)
            b->ChildBand = nullptr;
}

TQRBand* TQuickRep::AddBand(TQRBandType type)
{
    // A group header has to be a TQRGroup, because ReportRun passes over any other band of that
    // type.
    if (type == TQRBandType::GroupHeader)
        return AddGroup(QString());
    return new TQRBand(this, type);
}

TQRGroup* TQuickRep::AddGroup(const QString& expression, TQRBand* footer)
{
    auto* g = new TQRGroup(this);
    g->Expression = expression;
    g->FooterBand = footer;
    return g;
}

TQRBand* TQuickRep::AddChildBand(TQRBand* parent)
{
    auto* child = new TQRBand(this, TQRBandType::Child);
    // Without a parent the band is created but does not print until some band's ChildBand points
    // to it.
    if (parent)
        parent->ChildBand = child;
    return child;
}

TQRBand* TQuickRep::BandOfType(TQRBandType type) const
{
    for (TQRBand* b : bands_)
        if (b->BandType() == type)
            return b;
    return nullptr;
}

const TReportDocument& TQuickRep::Prepare()
{
    QDateTime when = fixedDateTime_;
    // A valid fixed time makes the output repeatable. Otherwise the present time is taken once for
    // all passes, cut to whole seconds.
    if (!when.isValid()) {
        when = QDateTime::currentDateTime();
        when.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
    }
    bool needsCount = false;
    for (TQRBand* b : bands_)
        for (TQRPrintable* item : b->Items())
            if (auto* s = dynamic_cast<TQRSysData*>(item))
                needsCount |= s->Data == TQRSysDataType::PageCount || s->Data == TQRSysDataType::PageNumberOfCount;

    prepared_ = false;
    pageCount_ = 0;
    document_ = ReportRun(*this, when, 0).run();
    // A second pass prints the count the first one found; should the count
    // itself change the pages (a longer number wrapping), pass again.
    for (int pass = 0; needsCount && pass < 3; ++pass) {
        pageCount_ = document_.PageCount();
        document_ = ReportRun(*this, when, pageCount_).run();
        if (document_.PageCount() == pageCount_)
            break;
    }
    pageCount_ = document_.PageCount();
    prepared_ = true;
    return document_;
}

void TQuickRep::ExportToPdf(const QString& path)
{
    // Exporting, printing and previewing each prepare the report afresh, so they show the data as
    // it is now and replace the document from an earlier Prepare().
    Prepare();
    document_.WritePdf(path);
}

QPrinter* TQuickRep::Printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Set on every call, not just on creation, so the paper and orientation in Page replace
    // whatever the printer held before.
    printer_->setPageSize(QPageSize(Page.PaperSize == TQRPaperSize::A4 ? QPageSize::A4 : QPageSize::Letter));
    printer_->setPageOrientation(Page.Orientation == TQROrientation::Landscape ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait);
    return printer_.get();
}

bool TQuickRep::PrinterSetup() { return Dialogs().PrinterSetup(Printer()); }

bool TQuickRep::PageSetup() { return Dialogs().PageSetup(Printer()); }

void TQuickRep::Print()
{
    QPrinter* printer = Printer();
    Prepare();
    document_.Print(*printer);
}

void TQuickRep::Print(QPrinter& printer)
{
    // The caller's printer is used as it comes; the report's paper and orientation are not applied
    // to it.
    Prepare();
    document_.Print(printer);
}

void TQuickRep::Preview()
{
    // Comes first because the window needs a prepared report.
    Prepare();
    TQRPreview preview(this);
    preview.Show();
}

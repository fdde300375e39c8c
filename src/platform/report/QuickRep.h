#pragma once
// Banded reports over a data set, in the manner of the platform's report
// component. A report has a page set-up in millimetres and bands (title, page
// header, column header, detail, group header and footer, summary, page
// footer); a band's items sit at report pixels (1/96 inch) from the band's top
// left corner and may be added, moved and removed at run time. Hooks run before
// the report and before each band prints. Preparing runs the data set through
// the bands, twice when an item prints the page count, and yields the pages
// (TReportDocument) that the preview shows, a PDF file keeps and a printer prints.
//
//   TQuickRep rep;
//   rep.SetDataSet(&query);
//   rep.AddBand(TQRBandType::PageHeader)->AddLabel(0, 0, "Título")->AlignToBand = true;
//   auto* detail = rep.AddBand(TQRBandType::Detail);
//   detail->AddDBText(0, 0, 120, "NUMERO_TITULO");
//   rep.ExportToPdf("/tmp/x.pdf");   // or rep.Preview(), rep.Print()
#include "platform/report/ReportDocument.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TQuickRep;
class TQRBand;
class QPrinter;

// A child band prints right after the band that owns it (TQRBand::ChildBand).
enum class TQRBandType { Title, PageHeader, ColumnHeader, Detail, GroupHeader, GroupFooter, Summary, PageFooter, Child };
enum class TQRPaperSize { A4, Letter };
enum class TQROrientation { Portrait, Landscape };
enum class TQRZoom { FitToPage, FitToWidth, Percent };

// Paper and margins, in millimetres.
struct TQRPage {
    TQRPaperSize PaperSize = TQRPaperSize::A4;
    TQROrientation Orientation = TQROrientation::Portrait;
    double TopMargin = 10;
    double BottomMargin = 10;
    double LeftMargin = 10;
    double RightMargin = 10;
    // The paper as it lies (turned in landscape).
    double Width() const;
    double Length() const;
};

// Lines drawn round a band or an item.
struct TQRFrame {
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    double Width = 1;
    QColor Color = Qt::black;
};

// What an item may read while its band prints.
struct TQRPrintContext {
    int PageNumber = 0;
    int PageCount = 0;  // 0 while the first pass does not know it yet
    QDateTime PrintDateTime;
    int RecordNumber = 0;
    const TQuickRep* Report = nullptr;
};

// Base of every item on a band.
class TQRPrintable : public QObject {
public:
    explicit TQRPrintable(TQRBand* band);
    ~TQRPrintable() override;
    TQRBand* ParentBand() const { return band_; }

    double Left = 0;
    double Top = 0;
    double Width = 65;
    double Height = 17;
    double Right() const { return Left + Width; }
    Qt::Alignment Alignment = Qt::AlignLeft;  // horizontal
    // Left, right or centred on the band's whole width by Alignment.
    bool AlignToBand = false;
    bool Enabled = true;
    // Filled with Color unless transparent; an invalid colour fills nothing.
    bool Transparent = false;
    QColor Color;
    QFont Font;  // the report's font when the item was made
    TQRFrame Frame;
    int Tag = 0;
    // The item moves down by as much as that item (of the same band) grew
    // past its height, and by what moved that one: blocks below a growing memo.
    TQRPrintable* ShiftRelativeTo = nullptr;

    // The area the item prints in, relative to the band, on a band of that width.
    QRectF PlacedRect(double bandWidth, double width) const;

    struct Output {
        std::vector<TReportOp> ops;  // relative to the band's top left
        double bottom = 0;           // lowest point the item needs
    };
    // The item's ops for one print of its band.
    virtual Output Prepare(const TQRPrintContext& context, double bandWidth) const;

private:
    friend class TQRBand;
    TQRBand* band_;
};

// Items that print a text.
class TQRCustomLabel : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    // Width follows the text (kept at Left, at the right edge or at the centre by Alignment).
    bool AutoSize = true;
    bool WordWrap = false;
    // The item, and its band with it, grows downwards to show every wrapped line.
    bool AutoStretch = false;
    QColor FontColor = Qt::black;
    // Room kept between the text and the item's left and right edges.
    double Padding = 0;
    // Runs before the text prints; it may change the text.
    std::function<void(TQRCustomLabel*, QString& value)> OnPrint;

    // The text to print (OnPrint not yet applied).
    virtual QString PrintText(const TQRPrintContext& context) const = 0;
    // Height of one line of text in the item's font, as the report lays it out.
    double LineHeight() const;
    // Width of a text on one line in the item's font, as the report lays it out.
    double TextWidth(const QString& text) const;
    Output Prepare(const TQRPrintContext& context, double bandWidth) const override;
};

class TQRLabel : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    QString Caption;
    QString PrintText(const TQRPrintContext&) const override { return Caption; }
};

// A field of the data set, as the field displays it.
class TQRDBText : public TQRCustomLabel {
public:
    explicit TQRDBText(TQRBand* band);
    TDataSet* DataSet = nullptr;  // the report's data set when not set
    QString DataField;
    QString PrintText(const TQRPrintContext& context) const override;
};

// A box of running text (the platform's rich-text item): the lines wrap at
// the box's width and the box grows downwards to show them all.
class TQRRichText : public TQRCustomLabel {
public:
    explicit TQRRichText(TQRBand* band);
    QString Lines;
    QString PrintText(const TQRPrintContext&) const override { return Lines; }
};

enum class TQRSysDataType { Date, Time, DateTime, PageNumber, PageCount, PageNumberOfCount, ReportTitle, DetailNo };

// Print date and time, page numbers, the report's title. Text stands before the value.
class TQRSysData : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    TQRSysDataType Data = TQRSysDataType::Date;
    QString Text;
    // For PageNumberOfCount: %1 the page, %2 the count.
    QString PageOfCountFormat = QStringLiteral("%1 de %2");
    QString PrintText(const TQRPrintContext& context) const override;
};

enum class TQRExprFunction { Sum, Count };

// A total over the records printed since the item last reset: the sum of a
// field (fixed point) or the number of records.
class TQRExpr : public TQRCustomLabel {
public:
    explicit TQRExpr(TQRBand* band);
    TQRExprFunction Function = TQRExprFunction::Sum;
    QString DataField;
    int Decimals = 2;
    bool ThousandSeparator = true;
    // Starts again from zero after its band prints (group totals).
    bool ResetAfterPrint = false;
    QString PrintText(const TQRPrintContext& context) const override;

    void Reset();
    void Accumulate(const TDataSet& dataSet);

private:
    qint64 sumRaw_ = 0;
    qint64 count_ = 0;
};

enum class TQRShapeType { HorLine, VertLine, Rectangle };

class TQRShape : public TQRPrintable {
public:
    explicit TQRShape(TQRBand* band);
    TQRShapeType Shape = TQRShapeType::Rectangle;
    double PenWidth = 1;
    QColor PenColor = Qt::black;
    QColor BrushColor;  // invalid: not filled
    Output Prepare(const TQRPrintContext& context, double bandWidth) const override;
};

class TQRImage : public TQRPrintable {
public:
    explicit TQRImage(TQRBand* band);
    QImage Picture;
    // Stretched to the item's area; otherwise at its own size (one picture
    // pixel a report pixel), centred when Center, cut to the area.
    bool Stretch = false;
    bool Center = false;
    Output Prepare(const TQRPrintContext& context, double bandWidth) const override;
};

class TQRBand : public QObject {
public:
    TQRBand(TQuickRep* report, TQRBandType type);
    ~TQRBand() override;
    TQuickRep* ParentReport() const { return report_; }
    TQRBandType BandType() const { return type_; }

    double Height = 20;
    QColor Color;  // invalid: the paper shows
    TQRFrame Frame;
    bool Enabled = true;
    // Starts on a new page (unless it is the first thing of the page).
    bool ForceNewPage = false;
    // Printed right after each print of this band, on the same page as it
    // when both fit on one (AddChildBand).
    TQRBand* ChildBand = nullptr;

    // Runs before each print of the band; clearing PrintBand skips that print.
    std::function<void(TQRBand*, bool& PrintBand)> BeforePrint;
    std::function<void(TQRBand*, bool printed)> AfterPrint;

    // The width items have: the page less its side margins.
    double Width() const;
    const std::vector<TQRPrintable*>& Items() const { return items_; }
    // Right edge of the last item added: where the band places the next one.
    double NextLeft() const;

    TQRLabel* AddLabel(double left, double top, const QString& caption);
    TQRDBText* AddDBText(double left, double top, double width, const QString& field);
    TQRSysData* AddSysData(double left, double top, TQRSysDataType data, const QString& text = QString());
    TQRShape* AddShape(double left, double top, double width, double height, TQRShapeType shape);
    TQRImage* AddImage(double left, double top, double width, double height);
    TQRRichText* AddRichText(double left, double top, double width, double height);
    // Removes and frees an item of the band.
    void RemoveItem(TQRPrintable* item);

private:
    friend class TQRPrintable;
    friend class TQuickRep;
    void addItem(TQRPrintable* item) { items_.push_back(item); }
    void forgetItem(TQRPrintable* item);
    TQuickRep* report_;
    TQRBandType type_;
    std::vector<TQRPrintable*> items_;
};

// Group header: prints when the value of Expression (field names joined by
// ";") changes; FooterBand prints after the group's last record.
class TQRGroup : public TQRBand {
public:
    explicit TQRGroup(TQuickRep* report) : TQRBand(report, TQRBandType::GroupHeader) {}
    QString Expression;
    TQRBand* FooterBand = nullptr;
    // The whole group starts on a new page when it does not fit on what is left
    // of this one but would fit on an empty page.
    bool KeepTogether = false;
    // Printed again at the top of each page the group goes on to.
    bool ReprintOnNewPage = false;
};

struct TQROptions {
    bool FirstPageHeader = true;  // page header on the first page
    bool LastPageFooter = true;   // page footer on the last page
};

class TQuickRep : public QObject {
public:
    explicit TQuickRep(QObject* owner = nullptr);
    ~TQuickRep() override;

    TQRPage Page;
    TQROptions Options;
    // Font of the items added from now on.
    QFont Font;
    // An empty data set prints the frame (headers, footers) when set, else nothing.
    bool PrintIfEmpty = true;
    QString ReportTitle;
    int Tag = 0;

    // Preview window settings.
    bool PreviewMaximized = true;
    TQRZoom PreviewZoom = TQRZoom::FitToPage;
    int PreviewZoomPercent = 100;

    // The records the detail band prints once each; without a data set the
    // detail band prints once. A closed data set is opened.
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* ds) { dataSet_ = ds; }

    TQRBand* AddBand(TQRBandType type);
    TQRGroup* AddGroup(const QString& expression, TQRBand* footer = nullptr);
    // A child band of the parent, kept with it.
    TQRBand* AddChildBand(TQRBand* parent);
    // Bands in the order they were added.
    const std::vector<TQRBand*>& Bands() const { return bands_; }
    TQRBand* BandOfType(TQRBandType type) const;

    // Runs before each pass; clearing PrintReport prints nothing.
    std::function<void(TQuickRep*, bool& PrintReport)> BeforePrint;
    std::function<void(TQuickRep*)> AfterPrint;

    // The date and time the date items print; by default the moment Prepare starts.
    void SetPrintDateTime(const QDateTime& when) { fixedDateTime_ = when; }

    // Runs the report (two passes when an item prints the page count).
    const TReportDocument& Prepare();
    // The pages of the last Prepare.
    const TReportDocument& Document() const { return document_; }
    bool Prepared() const { return prepared_; }
    // While the report runs: the page being filled; afterwards the last page.
    int PageNumber() const { return pageNumber_; }
    // Pages of the last pass; 0 during the first pass.
    int PageCount() const { return pageCount_; }

    // Prepares and writes the pages to a PDF file (no display needed).
    void ExportToPdf(const QString& path);
    // The printer the report prints on; its page set-up follows the report's.
    QPrinter* Printer();
    // The printer dialog (through the dialog seam); true when accepted.
    bool PrinterSetup();
    // The printer's page set-up, without printing; true when accepted.
    bool PageSetup();
    // Prepares and prints on Printer().
    void Print();
    // Prepares and prints on a printer chosen elsewhere (a print dialog's).
    void Print(QPrinter& printer);
    // Prepares and shows the report in the preview window, modally.
    void Preview();

private:
    friend class TQRBand;
    friend class ReportRun;
    void forgetBand(TQRBand* band);
    TDataSet* dataSet_ = nullptr;
    std::vector<TQRBand*> bands_;
    QDateTime fixedDateTime_;
    TReportDocument document_;
    bool prepared_ = false;
    int pageNumber_ = 0;
    int pageCount_ = 0;
    std::unique_ptr<QPrinter> printer_;
};

#pragma once
// Grids over a data set, in the three kinds the forms tell apart:
//   TDBGrid                    the platform's data grid;
//   TcxGridDBTableView         the suite's table view, shown by a TcxGrid;
//   TcxGridDBBandedTableView   the suite's banded table view (bands over the columns).
// All three share TCustomDBGrid: columns bound to fields, title clicks, double
// click, owner drawing, check-box columns, multi-select and a footer with
// summaries. The grid follows its data set through a TDataLink and reads the
// rows it paints without moving the data set (no scroll events fire); the
// current row of the grid is the data set's current record.
//
// Owner drawing: OnDrawColumnCell receives the cell's colours and text; the
// handler changes them (or paints on Args.Painter and sets Args.Done). The
// values of the row being painted are Args.Value("FIELD"), not the data set's
// current record.
#include "platform/db/DataSet.h"
#include "platform/ui/Controls.h"

#include <QHeaderView>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <memory>
#include <vector>

class TCustomDBGrid;

class TGridColumn {
public:
    TGridColumn(TCustomDBGrid* grid, const QString& fieldName, const QString& caption = QString(), int width = 0);

    TCustomDBGrid* Grid() const { return grid_; }
    int Index() const;
    QString Name() const { return name_; }
    void SetName(const QString& n) { name_ = n; }
    QString FieldName() const { return fieldName_; }
    void SetFieldName(const QString& f);
    // The title (the field's display label when none was set; an empty text is a title).
    QString Caption() const;
    void SetCaption(const QString& c);
    int Width() const;
    void SetWidth(int w);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment a);
    Qt::Alignment TitleAlignment() const { return titleAlignment_; }
    void SetTitleAlignment(Qt::Alignment a);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }
    // A check box instead of text: the field holds checked or unchecked.
    bool IsCheckBox() const { return checkBox_; }
    void SetCheckBox(const QString& checked, const QString& unchecked);
    QString ValueChecked() const { return checked_; }
    QString ValueUnchecked() const { return unchecked_; }
    // The band of a banded view the column sits under.
    int BandIndex() const { return bandIndex_; }
    void SetBandIndex(int b);
    // The field in the open data set; nullptr when closed or not bound.
    TField* Field() const;

private:
    friend class TCustomDBGrid;
    TCustomDBGrid* grid_;
    QString name_, fieldName_, caption_;
    int width_ = 0;
    bool visible_ = true;
    Qt::Alignment alignment_ = {};
    Qt::Alignment titleAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly_ = false;
    bool checkBox_ = false;
    QString checked_ = QStringLiteral("1"), unchecked_ = QStringLiteral("0");
    int bandIndex_ = 0;
};

// The platform's names for the column classes of each kind.
using TColumn = TGridColumn;
using TcxGridDBColumn = TGridColumn;
using TcxGridDBBandedColumn = TGridColumn;

struct TGridDrawArgs {
    QPainter* Painter = nullptr;
    QRect Rect;
    int DataCol = 0;
    TGridColumn* Column = nullptr;
    int RecNo = 0;           // the painted row's record number
    bool Selected = false;   // the current cell (or row), or a row chosen in multi-select
    bool Focused = false;    // the grid has the focus
    bool CurrentRow = false;
    QColor FontColor;
    QColor BrushColor;
    bool FontBold = false;
    Qt::Alignment Alignment;
    QString Text;
    bool Done = false;       // the handler painted the cell itself
    TDataSet* DataSet = nullptr;
    // A field's value in the painted row.
    Variant Value(const QString& fieldName) const;
};
using TDrawCellEvent = std::function<void(QObject* Sender, TGridDrawArgs& Args)>;
using TColumnEvent = std::function<void(QObject* Sender, TGridColumn* Column)>;

enum class TSummaryKind { skCount, skSum };

struct TFooterSummary {
    TGridColumn* Column;
    TSummaryKind Kind;
    QString Format;  // "Total:,0"
};

struct TGridBand {
    QString Caption;
};

class TCustomDBGrid : public QTableView, public TControl {
public:
    explicit TCustomDBGrid(QWidget* parent = nullptr, const QString& name = QString());
    ~TCustomDBGrid() override;

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* s);
    TDataSet* DataSet() const;

    // Columns. A grid without columns of its own shows one per field.
    int ColumnCount() const { return int(columns_.size()); }
    TGridColumn* Columns(int i) const { return columns_[size_t(i)].get(); }
    TGridColumn* AddColumn(const QString& fieldName, const QString& caption = QString(), int width = 0);
    void ClearColumns();
    TGridColumn* ColumnByFieldName(const QString& fieldName) const;

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool r);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool m);
    void SetTitleBold(bool bold);
    // Columns share the grid's width.
    void SetColumnAutoWidth(bool a);
    // Each column as wide as its widest text.
    void ApplyBestFit();

    // The current column (index into the columns).
    int SelectedIndex() const;
    void SetSelectedIndex(int i);
    TGridColumn* SelectedColumn() const;
    TField* SelectedField() const;
    // The next visible column, the first after the last.
    void SelectNextColumn();

    // Multi-select: the chosen rows as bookmarks of the data set.
    QList<TDataSet::TBookmark> SelectedRows() const;
    int SelectedCount() const { return int(selected_.size()); }
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool s);
    void SelectAllRows();
    void ClearSelectedRows();

    // Footer with summaries under their columns.
    bool Footer() const { return footerOn_; }
    void SetFooter(bool on);
    void AddFooterSummary(TGridColumn* column, TSummaryKind kind, const QString& format);
    QString FooterText(TGridColumn* column) const;

    // Bands of a banded view (empty: none).
    int BandCount() const { return int(bands_.size()); }
    TGridBand& Bands(int i) { return bands_[size_t(i)]; }
    int AddBand(const QString& caption);

    TColumnEvent OnTitleClick;
    TColumnEvent OnCellClick;
    TDrawCellEvent OnDrawColumnCell;

    // The text a cell shows for a record (its field's display text).
    QString CellText(int recNo, TGridColumn* column) const;

    // Internal: the model and painting use these.
    void paintCell(QPainter* p, const QRect& rect, int row, int col, bool focusedCell);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    class Link;
    class Model;
    class Delegate;
    class Header;
    class FooterBar;
    friend class Model;
    friend class TGridColumn;
    void dataSetChanged();
    void recordScrolled();
    void recordChanged();
    void syncCurrent();
    void columnsChanged();
    void buildDefaultColumns();
    void toggleCheck(int row, TGridColumn* column);
    void updateFooter();
    void applyColumnLayout();

    QPointer<TDataSource> source_;
    std::unique_ptr<Link> link_;
    Model* model_;
    Header* header_;
    FooterBar* footerBar_;
    std::vector<std::unique_ptr<TGridColumn>> columns_;
    bool ownColumns_ = false;
    bool readOnly_ = false;
    bool rowSelect_ = false;
    bool multiSelect_ = false;
    bool autoWidth_ = false;
    bool footerOn_ = false;
    bool syncing_ = false;
    QSet<TDataSet::TBookmark> selected_;
    int anchorRow_ = -1;
    bool dblClicked_ = false;  // the release after a double click toggles nothing
    std::vector<TFooterSummary> summaries_;
    std::vector<TGridBand> bands_;
};

class TDBGrid : public TCustomDBGrid {
public:
    explicit TDBGrid(QWidget* parent = nullptr, const QString& name = QString()) : TCustomDBGrid(parent, name) {}
};

class TcxGrid;

// The suite's table view; it shows inside its TcxGrid.
class TcxGridDBTableView : public TCustomDBGrid {
public:
    TcxGridDBTableView(TcxGrid* grid, const QString& name = QString());
    TcxGrid* Grid() const { return grid_; }
    TGridColumn* CreateColumn(const QString& fieldName = QString(), const QString& caption = QString(), int width = 0)
    {
        return AddColumn(fieldName, caption, width);
    }
    // The record number of the focused row (0 when none).
    int FocusedRecNo() const;

protected:
    // A view without rows says so, in the suite's text.
    void paintEvent(QPaintEvent* e) override;

private:
    TcxGrid* grid_;
};

class TcxGridDBBandedTableView : public TcxGridDBTableView {
public:
    TcxGridDBBandedTableView(TcxGrid* grid, const QString& name = QString()) : TcxGridDBTableView(grid, name) {}
};

// The suite's grid control: one level showing one view.
class TcxGrid : public QWidget, public TControl {
public:
    explicit TcxGrid(QWidget* parent = nullptr, const QString& name = QString());
    template <class View = TcxGridDBTableView>
    View* CreateView(const QString& name = QString())
    {
        auto* v = new View(this, name);
        SetActiveView(v);
        return v;
    }
    void SetActiveView(TcxGridDBTableView* v);
    TcxGridDBTableView* ActiveView() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QPointer<TcxGridDBTableView> view_;
};

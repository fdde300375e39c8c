/*
 * Shows a data set's records in a Qt table view, holding no copy of them: the model, the cell
 * painter and the footer ask the data set for each value when they need it. View rows count from 0
 * and records from 1, so row r stands for record r + 1 throughout. The data set's notices arrive
 * through a link object and rebuild columns, reset the model or move the current cell, while the
 * user's moves and edits go the other way. The syncing_ flag keeps these two directions from
 * setting each other off. Multiple selection is a set of bookmarks kept by the grid, apart from
 * Qt's own selection.
 */
#include "platform/ui/Grids.h"

#include "platform/app/Application.h"
#include "platform/app/FormatFloat.h"
#include "platform/ui/Localizer.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QtGlobal>

namespace {
// Nothing comes back from the guarded call, so callers that need the outcome keep a flag (setData)
// or look at the state afterwards (currentChanged).
void guarded(const std::function<void()>& f) { TApplication::instance().RunGuarded(f); }
}  // namespace

// ---------------------------------------------------------------- column

TGridColumn::TGridColumn(TCustomDBGrid* grid, const QString& fieldName, const QString& caption, int width)
    : grid_(grid), fieldName_(fieldName), caption_(caption), width_(width)
{
}

int TGridColumn::Index() const
{
    // The position is searched for on each call and not stored, so it stays right when columns are
    // added or rebuilt; -1 means the grid does not hold this column.
    for (int i = 0; i < grid_->ColumnCount(); ++i)
        if (grid_->Columns(i) == this)
            return i;
    return -1;
}

void TGridColumn::SetFieldName(const QString& f)
{
    fieldName_ = f;
    // Another field can change every cell of the column, so the model is reset and not just
    // repainted.
    grid_->columnsChanged();
}

QString TGridColumn::Caption() const
{
    // Only a null caption falls back to the field's label, or to the field name while there is no
    // field. An empty caption that is not null stays, and gives a blank title.
    if (!caption_.isNull())
        return caption_;
    TField* f = Field();
    return f ? f->DisplayLabel() : fieldName_;
}

void TGridColumn::SetCaption(const QString& c)
{
    caption_ = c;
    grid_->horizontalHeader()->viewport()->update();
}

int TGridColumn::Width() const
{
    int i = Index();
    // Qt reports 0 for a hidden section, so a hidden column answers with its stored width, or 64
    // when none was set. A visible one answers with the width on screen, which includes what the
    // user dragged.
    if (i >= 0 && !grid_->isColumnHidden(i) && grid_->columnWidth(i) > 0)
        return grid_->columnWidth(i);
    return width_ > 0 ? width_ : 64;
}

void TGridColumn::SetWidth(int w)
{
    // The stored width is what applyColumnLayout gives the header. With auto width on it is only
    // kept, and takes effect once auto width is turned off.
    width_ = w;
    grid_->applyColumnLayout();
}

void TGridColumn::SetVisible(bool v)
{
    visible_ = v;
    grid_->applyColumnLayout();
}

void TGridColumn::SetAlignment(Qt::Alignment a)
{
    alignment_ = a;
    grid_->viewport()->update();
}

void TGridColumn::SetTitleAlignment(Qt::Alignment a)
{
    titleAlignment_ = a;
    grid_->horizontalHeader()->viewport()->update();
}

void TGridColumn::SetCheckBox(const QString& checked, const QString& unchecked)
{
    // The two strings are both what is compared and what is written: paintCell ticks the box when
    // the cell's text equals the checked string, and toggleCheck writes one or the other into the
    // field.
    checkBox_ = true;
    checked_ = checked;
    unchecked_ = unchecked;
    grid_->viewport()->update();
}

void TGridColumn::SetBandIndex(int b)
{
    bandIndex_ = b;
    grid_->horizontalHeader()->viewport()->update();
}

TField* TGridColumn::Field() const
{
    TDataSet* ds = grid_->DataSet();
    // The field is looked up anew each time and never kept, so no pointer outlives a closing of
    // the data set. A non-null result therefore also means that the data set is there and active,
    // which CellText relies on.
    if (!ds || !ds->Active() || fieldName_.isEmpty())
        return nullptr;
    return ds->FindField(fieldName_);
}

Variant TGridDrawArgs::Value(const QString& fieldName) const
{
    // Reads from the record being painted, which is often not the current one, so a draw handler
    // can look at other fields without moving the data set.
    if (!DataSet || !DataSet->Active())
        return Variant();
    TField* f = DataSet->FindField(fieldName);
    return f ? DataSet->RecordValue(RecNo, f->Index()) : Variant();
}

// ---------------------------------------------------------------- parts

class TCustomDBGrid::Link : public TDataLink {
public:
    explicit Link(TCustomDBGrid* g) : g_(g) {}
    void DataSetChanged() override { g_->dataSetChanged(); }
    void RecordScrolled() override { g_->recordScrolled(); }
    void RecordChanged(TField*) override { g_->recordChanged(); }
    // A change of state alters no rows or values here, so a repaint is enough.
    void StateChanged() override { g_->viewport()->update(); }

private:
    TCustomDBGrid* g_;
};

// Presents the data set to Qt as a table. Counts and texts are asked for on each call, so the
// model must be reset whenever the records or the columns change in number.
class TCustomDBGrid::Model : public QAbstractTableModel {
public:
    explicit Model(TCustomDBGrid* g) : QAbstractTableModel(g), g_(g) {}
    void reset()
    {
        // Nothing happens between the two calls because the model stores nothing; they make the
        // view drop its current index and read the counts again. Callers run syncCurrent
        // afterwards to restore the current cell.
        beginResetModel();
        endResetModel();
    }
    void rowChanged(int row) { Q_EMIT dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1))); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        TDataSet* ds = g_->DataSet();
        // A table model has no children, so a valid parent gives 0, as does a missing or closed
        // data set.
        return parent.isValid() || !ds || !ds->Active() ? 0 : ds->RecordCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : g_->ColumnCount();
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || i.column() >= g_->ColumnCount())
            return QVariant();
        TGridColumn* c = g_->Columns(i.column());
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            // The editor of the current record starts from the field's own string, not from
            // CellText, which is formatted for display and cut at the first line break.
            if (role == Qt::EditRole)
                if (TField* f = c->Field(); f && g_->DataSet()->CurrentRecord() == i.row() + 1)
                    return f->AsString();
            return g_->CellText(i.row() + 1, c);
        }
        return QVariant();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < g_->ColumnCount())
            return g_->Columns(section)->Caption();
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (i.isValid() && i.column() < g_->ColumnCount()) {
            TGridColumn* c = g_->Columns(i.column());
            // Check box columns get no text editor because a click toggles them. A column without
            // a field, as with a closed data set, cannot be edited either.
            if (!g_->readOnly_ && !c->ReadOnly() && !c->IsCheckBox() && c->Field() && !c->Field()->Attributes().ReadOnly)
                f |= Qt::ItemIsEditable;
        }
        return f;
    }
    bool setData(const QModelIndex& i, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !i.isValid())
            return false;
        // Set only as the last step, so leaving the guarded block early for any reason reports to
        // Qt that the value was not taken.
        bool ok = false;
        guarded([&] {
            TDataSet* ds = g_->DataSet();
            TField* f = g_->Columns(i.column())->Field();
            if (!ds || !f)
                return;
            // Edit and SetAsString work on the current record, so the data set has to stand on the
            // edited row first. The change is not posted here, unlike in toggleCheck, so further
            // cells of the row can be edited before a post.
            if (ds->CurrentRecord() != i.row() + 1)
                ds->SetRecNo(i.row() + 1);
            ds->Edit();
            f->SetAsString(value.toString());
            ok = true;
        });
        return ok;
    }

private:
    TCustomDBGrid* g_;
};

// Hands all cell painting to the grid, while editors still come from the Qt base class.
class TCustomDBGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TCustomDBGrid* g) : QStyledItemDelegate(g), g_(g) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        g_->paintCell(p, o.rect, i.row(), i.column(), o.state & QStyle::State_HasFocus);
    }

private:
    TCustomDBGrid* g_;
};

class TCustomDBGrid::Header : public QHeaderView {
public:
    explicit Header(TCustomDBGrid* g) : QHeaderView(Qt::Horizontal, g), g_(g)
    {
        // A header view made by hand is not clickable by default, and without this sectionClicked
        // would not fire, nor OnTitleClick.
        setSectionsClickable(true);
        setHighlightSections(false);
    }
    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // One text line plus 8 pixels, doubled when there are bands: a 16 pixel font gives 24, or
        // 48 with bands.
        s.setHeight(fontMetrics().height() + 8);
        if (g_->BandCount() > 0)
            s.setHeight(s.height() * 2);
        return s;
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        if (logical >= g_->ColumnCount())
            return;
        QRect r = rect;
        // With bands the column title keeps to the lower half; paintEvent fills the upper half.
        if (g_->BandCount() > 0)
            r.setTop(rect.top() + rect.height() / 2);
        TGridColumn* c = g_->Columns(logical);
        paintCaption(p, r, c->Caption(), c->TitleAlignment());
    }
    void paintEvent(QPaintEvent* e) override
    {
        // The sections are painted first so that the band captions end up on top of them.
        QHeaderView::paintEvent(e);
        if (g_->BandCount() == 0)
            return;
        QPainter p(viewport());
        const int h = height() / 2;
        for (int b = 0; b < g_->BandCount(); ++b) {
            // The band stretches from its leftmost to its rightmost visible column: columns at 0
            // to 60 and 60 to 140 give one caption from 0 to 140. Its columns should stand side by
            // side, since the caption also covers whatever lies between them. With no visible
            // column, left stays greater than right and nothing is drawn.
            int left = INT_MAX, right = INT_MIN;
            for (int i = 0; i < g_->ColumnCount(); ++i) {
                if (g_->Columns(i)->BandIndex() != b || isSectionHidden(i))
                    continue;
                left = std::min(left, sectionViewportPosition(i));
                right = std::max(right, sectionViewportPosition(i) + sectionSize(i));
            }
            if (left < right)
                paintCaption(&p, QRect(left, 0, right - left, h), g_->Bands(b).Caption, Qt::AlignCenter);
        }
    }

private:
    void paintCaption(QPainter* p, const QRect& r, const QString& text, Qt::Alignment a) const
    {
        p->save();
        p->fillRect(r, palette().color(QPalette::Button));
        p->setPen(QColor(160, 160, 160));
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->setPen(palette().color(QPalette::ButtonText));
        p->setFont(font());
        // The text is shortened with an ellipsis to the same inner width it is drawn in, 3 pixels
        // in from each side.
        const QRect tr = r.adjusted(3, 0, -3, 0);
        p->drawText(tr, int(a | Qt::AlignVCenter), fontMetrics().elidedText(text, Qt::ElideRight, tr.width()));
        p->restore();
    }
    TCustomDBGrid* g_;
};

class TCustomDBGrid::FooterBar : public QWidget {
public:
    explicit FooterBar(TCustomDBGrid* g) : QWidget(g), g_(g) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(QColor(160, 160, 160));
        p.drawLine(0, 0, width(), 0);
        for (int i = 0; i < g_->ColumnCount(); ++i) {
            if (g_->isColumnHidden(i))
                continue;
            QString t = g_->FooterText(g_->Columns(i));
            // An empty text means the column has no summary, so it gets no box.
            if (t.isEmpty())
                continue;
            // The position is relative to the viewport and includes horizontal scrolling. It fits
            // the bar because updateGeometries gives the bar the viewport's left edge and width.
            int x = g_->columnViewportPosition(i);
            QRect r(x + 2, 2, g_->columnWidth(i) - 4, height() - 4);
            p.setPen(QColor(160, 160, 160));
            // Qt draws an outline one pixel wider and higher than the rectangle given, so it is
            // made one smaller each way.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r.adjusted(3, 0, -3, 0), int(Qt::AlignVCenter | Qt::AlignLeft), t);
        }
    }

private:
    TCustomDBGrid* g_;
};

// ---------------------------------------------------------------- grid

TCustomDBGrid::TCustomDBGrid(QWidget* parent, const QString& name)
    : QTableView(parent), TControl(this), link_(std::make_unique<Link>(this)), model_(new Model(this)),
      header_(new Header(this)), footerBar_(new FooterBar(this))
{
    setObjectName(name);
    setHorizontalHeader(header_);
    setModel(model_);
    setItemDelegate(new Delegate(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Qt's own selection is off because paintCell colours the current row and the marked records
    // itself. The current index still works and stands for the current record and column.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Tab is not used to go from cell to cell, so it can move the focus out of the grid.
    setTabKeyNavigation(false);
    setWordWrap(false);
    horizontalHeader()->setDefaultSectionSize(64);
    footerBar_->hide();
    QObject::connect(header_, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical < ColumnCount())
            guarded([this, logical] {
                if (OnTitleClick)
                    OnTitleClick(this, Columns(logical));
            });
    });
    // The footer boxes line up with the columns and have to follow when one is resized.
    QObject::connect(header_, &QHeaderView::sectionResized, this, [this] { footerBar_->update(); });
}

TCustomDBGrid::~TCustomDBGrid()
{
    // The link dies with the grid, so the source must let go of it first or it would notify a
    // deleted object.
    if (source_)
        source_->RemoveClient(link_.get());
}

void TCustomDBGrid::SetDataSource(TDataSource* s)
{
    if (source_ == s)
        return;
    if (source_)
        source_->RemoveClient(link_.get());
    source_ = s;
    if (s)
        s->AddClient(link_.get());
    // Runs for a null source too: default columns then disappear, while columns added by AddColumn
    // stay and show no rows.
    dataSetChanged();
}

TDataSet* TCustomDBGrid::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

TGridColumn* TCustomDBGrid::AddColumn(const QString& fieldName, const QString& caption, int width)
{
    // The first column added by hand throws away the default ones and stops buildDefaultColumns
    // from making more, until ClearColumns. Pointers to the default columns are invalid from here
    // on.
    if (!ownColumns_) {
        columns_.clear();
        ownColumns_ = true;
    }
    columns_.push_back(std::make_unique<TGridColumn>(this, fieldName, caption, width));
    columnsChanged();
    return columns_.back().get();
}

void TCustomDBGrid::ClearColumns()
{
    columns_.clear();
    // Summaries point to columns, so they must go together with them.
    summaries_.clear();
    ownColumns_ = false;
    // Goes back to columns made from the fields. While the data set is closed none are built, and
    // the grid stays without columns until it opens.
    buildDefaultColumns();
    columnsChanged();
}

TGridColumn* TCustomDBGrid::ColumnByFieldName(const QString& fieldName) const
{
    for (const auto& c : columns_)
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

namespace {
// The width a default column gives a field (the platform's display width).
int defaultWidth(const TField* f, const QFontMetrics& fm)
{
    const int digit = fm.horizontalAdvance(u'0');
    if (!f)
        return 8 * digit;
    switch (f->DataType()) {
    // Without a size 30 characters are assumed, and the result is held between 4 and 40: size 2
    // counts as 4, 0 as 30 and 200 as 40.
    case TFieldType::String: return std::clamp(f->Size() > 0 ? f->Size() : 30, 4, 40) * fm.averageCharWidth();
    case TFieldType::Memo: return 40 * fm.averageCharWidth();
    case TFieldType::Date: return fm.horizontalAdvance(QStringLiteral("00/00/0000"));
    case TFieldType::DateTime: return fm.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00"));
    case TFieldType::Boolean: return fm.horizontalAdvance(QStringLiteral("False"));
    default: return 10 * digit;
    }
}
}  // namespace

void TCustomDBGrid::buildDefaultColumns()
{
    if (ownColumns_)
        return;
    TDataSet* ds = DataSet();
    // A closed data set keeps the columns, so they outlive a reopen.
    if (ds && !ds->Active())
        return;
    QStringList names = ds ? ds->FieldNames() : QStringList();
    QStringList have;
    for (const auto& c : columns_)
        have << c->FieldName();
    // With the same fields in the same order the columns are kept, and with them their settings
    // and the footer summaries. Otherwise a mere refresh would lose both, as any difference
    // rebuilds all columns.
    if (names == have)
        return;
    columns_.clear();
    summaries_.clear();
    for (const QString& n : names) {
        auto c = std::make_unique<TGridColumn>(this, n);
        // Without a data set the list of names is empty, so ds is never null inside this loop.
        const TFieldAttributes& a = ds->FieldAttributes(n);
        c->visible_ = a.Visible;
        const int w = a.DisplayWidth > 0 ? a.DisplayWidth * fontMetrics().averageCharWidth()
                                         : defaultWidth(ds->FindField(n), fontMetrics());
        // The wider of title and content wins: a title of 30 pixels gives 46, a content of 70
        // gives 82, so the column becomes 82 wide.
        c->width_ = std::max(fontMetrics().horizontalAdvance(n) + 16, w + 12);
        columns_.push_back(std::move(c));
    }
}

void TCustomDBGrid::columnsChanged()
{
    // The order matters: the reset gives the header its new number of sections, the layout then
    // sizes and hides them, and syncCurrent restores the current cell that the reset cleared.
    model_->reset();
    applyColumnLayout();
    syncCurrent();
}

void TCustomDBGrid::applyColumnLayout()
{
    for (int i = 0; i < ColumnCount(); ++i) {
        TGridColumn* c = Columns(i);
        setColumnHidden(i, !c->Visible());
        // With auto width the header shares out the space itself, so the stored widths are left
        // alone for when it is turned off.
        if (!autoWidth_)
            setColumnWidth(i, c->width_ > 0 ? c->width_ : 64);
    }
    header_->setSectionResizeMode(autoWidth_ ? QHeaderView::Stretch : QHeaderView::Interactive);
    header_->updateGeometry();
    footerBar_->update();
}

void TCustomDBGrid::SetReadOnly(bool r)
{
    readOnly_ = r;
    viewport()->update();
}

void TCustomDBGrid::SetRowSelect(bool r)
{
    rowSelect_ = r;
    viewport()->update();
}

void TCustomDBGrid::SetMultiSelect(bool m)
{
    multiSelect_ = m;
    // The marks are dropped on switching either way, so none from an earlier mode can reappear.
    selected_.clear();
    viewport()->update();
}

void TCustomDBGrid::SetTitleBold(bool bold)
{
    QFont f = header_->font();
    f.setBold(bold);
    header_->setFont(f);
}

void TCustomDBGrid::SetColumnAutoWidth(bool a)
{
    autoWidth_ = a;
    applyColumnLayout();
}

void TCustomDBGrid::ApplyBestFit()
{
    // Auto width has to go off first, because stretched sections would ignore the widths set
    // below.
    autoWidth_ = false;
    header_->setSectionResizeMode(QHeaderView::Interactive);
    for (int i = 0; i < ColumnCount(); ++i) {
        if (isColumnHidden(i))
            continue;
        int w = header_->fontMetrics().horizontalAdvance(Columns(i)->Caption()) + 16;
        TDataSet* ds = DataSet();
        // At most the first 500 records are measured, to bound the work; a longer text further
        // down is shortened with an ellipsis when painted.
        const int rows = ds && ds->Active() ? std::min(ds->RecordCount(), 500) : 0;
        for (int r = 1; r <= rows; ++r)
            w = std::max(w, fontMetrics().horizontalAdvance(CellText(r, Columns(i))) + 12);
        // Stored as well as shown, so that the next applyColumnLayout does not bring back the old
        // width.
        Columns(i)->width_ = w;
        setColumnWidth(i, w);
    }
}

int TCustomDBGrid::SelectedIndex() const
{
    // Without a current cell the first visible column counts as selected; -1 is left only when no
    // column is visible.
    int c = currentIndex().column();
    if (c < 0)
        for (int i = 0; i < ColumnCount(); ++i)
            if (!isColumnHidden(i))
                return i;
    return c;
}

void TCustomDBGrid::SetSelectedIndex(int i)
{
    if (i < 0 || i >= ColumnCount())
        return;
    int row = currentIndex().row();
    if (row < 0 && DataSet())
        row = DataSet()->CurrentRecord() - 1;
    // Only the column is meant to change, so the flag keeps currentChanged from moving the data
    // set.
    syncing_ = true;
    setCurrentIndex(model_->index(std::max(row, 0), i));
    syncing_ = false;
    viewport()->update();
}

TGridColumn* TCustomDBGrid::SelectedColumn() const
{
    int i = SelectedIndex();
    return i >= 0 && i < ColumnCount() ? Columns(i) : nullptr;
}

TField* TCustomDBGrid::SelectedField() const
{
    TGridColumn* c = SelectedColumn();
    return c ? c->Field() : nullptr;
}

void TCustomDBGrid::SelectNextColumn()
{
    const int n = ColumnCount();
    if (n == 0)
        return;
    int i = SelectedIndex();
    // Hidden columns are skipped. With 4 columns, column 2 hidden and column 1 selected, step 1
    // finds 2 hidden and step 2 selects 3. From column 3 the next step reaches 4, so the search
    // starts again at the first visible column. If all are hidden, k ends at n, which
    // SetSelectedIndex ignores.
    for (int step = 1; step <= n; ++step) {
        int k = (i + step) % n;
        if (i + step >= n) {
            // from the last column back to the first visible one
            k = 0;
            while (k < n && isColumnHidden(k))
                ++k;
            SetSelectedIndex(k);
            return;
        }
        if (!isColumnHidden(k)) {
            SetSelectedIndex(k);
            return;
        }
    }
}

QList<TDataSet::TBookmark> TCustomDBGrid::SelectedRows() const
{
    // The result follows the order of the records, not the order of marking, and leaves out
    // bookmarks that match no present record.
    QList<TDataSet::TBookmark> out;
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return out;
    // The count and each record's bookmark cost no walk over the rows.
    for (int r = 1, n = ds->RecordCount(); r <= n; ++r)
        if (const TDataSet::TBookmark b = ds->RecordBookmark(r); selected_.contains(b))
            out << b;
    return out;
}

bool TCustomDBGrid::CurrentRowSelected() const
{
    TDataSet* ds = DataSet();
    return ds && ds->Active() && selected_.contains(ds->GetBookmark());
}

void TCustomDBGrid::SetCurrentRowSelected(bool s)
{
    TDataSet* ds = DataSet();
    // An empty data set has no current record whose bookmark could be marked.
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    if (s)
        selected_.insert(ds->GetBookmark());
    else
        selected_.remove(ds->GetBookmark());
    viewport()->update();
}

void TCustomDBGrid::SelectAllRows()
{
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return;
    const int n = ds->RecordCount();
    selected_.reserve(n);
    for (int r = 1; r <= n; ++r)
        selected_.insert(ds->RecordBookmark(r));
    viewport()->update();
}

void TCustomDBGrid::ClearSelectedRows()
{
    selected_.clear();
    viewport()->update();
}

void TCustomDBGrid::SetFooter(bool on)
{
    footerOn_ = on;
    footerBar_->setVisible(on);
    // Showing or hiding the bar changes the bottom margin, which is worked out there.
    updateGeometries();
}

void TCustomDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The table view keeps margins for its headers; the footer takes the bottom one.
    const int h = footerOn_ ? fontMetrics().height() + 10 : 0;
    const QMargins m = viewportMargins();
    // Set only when it differs, because a new margin lays the view out again and can lead back
    // here through resizeEvent.
    if (m.bottom() != h)
        setViewportMargins(m.left(), m.top(), m.right(), h);
    if (footerOn_) {
        // Read after the margin is set, when the viewport already has its final height. A QRect's
        // bottom is its last pixel row: a viewport at top 24 and 100 high ends at 123, so the bar
        // starts at 124.
        const QRect vr = viewport()->geometry();
        footerBar_->setGeometry(vr.left(), vr.bottom() + 1, vr.width(), h);
    }
}

void TCustomDBGrid::AddFooterSummary(TGridColumn* column, TSummaryKind kind, const QString& format)
{
    summaries_.push_back({column, kind, format});
    footerBar_->update();
}

QString TCustomDBGrid::FooterText(TGridColumn* column) const
{
    TDataSet* ds = DataSet();
    // The first summary added for a column is the one shown. A kind other than skCount adds up the
    // column over all records, and this happens each time the footer is painted.
    for (const TFooterSummary& s : summaries_) {
        if (s.Column != column)
            continue;
        Currency v;
        if (ds && ds->Active()) {
            if (s.Kind == TSummaryKind::skCount) {
                v = Currency::fromInteger(ds->RecordCount());
            } else if (TField* f = column->Field()) {
                for (int r = 1, n = ds->RecordCount(); r <= n; ++r)
                    v += VarToCurrency(ds->RecordValue(r, f->Index()));
            }
        }
        return FormatFloat(s.Format, v);
    }
    return QString();
}

int TCustomDBGrid::AddBand(const QString& caption)
{
    bands_.push_back({caption});
    // The first band doubles the header's height, so the header's size hint and the view's margins
    // are both worked out again. The index returned is the one SetBandIndex takes.
    header_->updateGeometry();
    updateGeometries();
    return int(bands_.size()) - 1;
}

QString TCustomDBGrid::CellText(int recNo, TGridColumn* column) const
{
    TField* f = column->Field();
    if (!f)
        return QString();
    QString t = f->DisplayTextOf(DataSet()->RecordValue(recNo, f->Index()));
    // Only the first line of a text with several is shown: "one\ntwo" gives "one".
    int nl = int(t.indexOf(u'\n'));
    return nl < 0 ? t : t.left(nl);
}

void TCustomDBGrid::paintCell(QPainter* p, const QRect& rect, int row, int col, bool)
{
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || col >= ColumnCount())
        return;
    TGridColumn* c = Columns(col);
    TGridDrawArgs a;
    a.Painter = p;
    a.Rect = rect;
    a.DataCol = col;
    a.Column = c;
    a.RecNo = row + 1;
    a.DataSet = ds;
    a.CurrentRow = ds->CurrentRecord() == a.RecNo;
    const bool chosen = multiSelect_ && selected_.contains(ds->RecordBookmark(a.RecNo));
    a.Focused = hasFocus();
    // With row select the whole current row is highlighted, otherwise only its cell in the
    // selected column. Marked records are highlighted across all columns in either mode.
    a.Selected = (a.CurrentRow && (rowSelect_ || col == SelectedIndex())) || chosen;
    TField* f = c->Field();
    a.Alignment = c->Alignment();
    // No alignment set on the column means that the field type decides: numbers to the right,
    // everything else to the left.
    if (!a.Alignment)
        a.Alignment = f && IsNumericType(f->DataType()) ? Qt::AlignRight : Qt::AlignLeft;
    a.Text = CellText(a.RecNo, c);
    // The grey below is left for one case: the current cell of a grid without row select and
    // without focus, on a record that is not marked.
    if (a.Selected && (a.Focused || rowSelect_ || chosen)) {
        a.BrushColor = clHighlight;
        a.FontColor = clWhite;
    } else if (a.Selected) {
        a.BrushColor = QColor(215, 215, 215);
        a.FontColor = clBlack;
    } else {
        a.BrushColor = clWhite;
        a.FontColor = clBlack;
    }
    if (OnDrawColumnCell) {
        // An exception must not travel through Qt's painting code, so it is caught here and
        // logged, and the cell is still painted.
        try {
            OnDrawColumnCell(this, a);
        } catch (const std::exception& e) {
            qWarning("grid drawing: %s", e.what());
        }
    }
    // Text, colours and bold are used only after the handler has run, so it can change them, or
    // paint the cell itself and set Done.
    if (a.Done)
        return;
    p->save();
    p->fillRect(rect, a.BrushColor);
    if (c->IsCheckBox()) {
        QStyleOptionButton box;
        // The box is at most 13 pixels and leaves room in low rows: a row of 22 gives 13, a row of
        // 14 gives 10.
        const int s = std::min(rect.height() - 4, 13);
        box.rect = QRect(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
        box.state = QStyle::State_Enabled | (a.Text == c->ValueChecked() ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, this);
    } else {
        QFont font = p->font();
        font.setBold(a.FontBold);
        p->setFont(font);
        p->setPen(a.FontColor);
        const QRect tr = rect.adjusted(3, 0, -3, 0);
        p->drawText(tr, int(a.Alignment | Qt::AlignVCenter), QFontMetrics(font).elidedText(a.Text, Qt::ElideRight, tr.width()));
    }
    p->restore();
}

void TCustomDBGrid::dataSetChanged()
{
    // Columns come first, so that the model reset already reports the new column count.
    buildDefaultColumns();
    TDataSet* ds = DataSet();
    // Marks last while the data set stays open, also through a refresh, and end when it closes.
    if (!ds || !ds->Active())
        selected_.clear();
    model_->reset();
    applyColumnLayout();
    syncCurrent();
    footerBar_->update();
}

void TCustomDBGrid::recordScrolled() { syncCurrent(); }

void TCustomDBGrid::recordChanged()
{
    TDataSet* ds = DataSet();
    // Record number 0 would give row -1, so the row notice is sent only when there is a current
    // record.
    if (ds && ds->CurrentRecord() > 0)
        model_->rowChanged(ds->CurrentRecord() - 1);
    viewport()->update();
    footerBar_->update();
}

void TCustomDBGrid::syncCurrent()
{
    // Setting the current index calls currentChanged, which could move the data set and end up
    // here again; the flag breaks that circle.
    if (syncing_)
        return;
    syncing_ = true;
    TDataSet* ds = DataSet();
    const int row = ds && ds->Active() ? ds->CurrentRecord() - 1 : -1;
    // The column the user was in is kept. After a model reset there is none, and the first visible
    // column is taken.
    int col = currentIndex().column();
    if (col < 0)
        col = SelectedIndex();
    if (row >= 0 && col >= 0) {
        setCurrentIndex(model_->index(row, col));
        scrollTo(model_->index(row, col));
    } else {
        setCurrentIndex(QModelIndex());
    }
    syncing_ = false;
    viewport()->update();
}

void TCustomDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    viewport()->update();
    // Only moves made by the user go on to the data set; those made by syncCurrent or
    // SetSelectedIndex stop here.
    if (syncing_ || !current.isValid())
        return;
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ds->CurrentRecord() == current.row() + 1)
        return;
    guarded([&] { ds->SetRecNo(current.row() + 1); });
    if (ds->CurrentRecord() != current.row() + 1)
        syncCurrent();  // the move was refused (a post that failed)
}

void TCustomDBGrid::mousePressEvent(QMouseEvent* e)
{
    QModelIndex i = indexAt(e->position().toPoint());
    TDataSet* ds = DataSet();
    // The marks are settled before the base class handles the press, which moves the current cell
    // and with it the data set.
    if (multiSelect_ && i.isValid() && ds && ds->Active() && e->button() == Qt::LeftButton) {
        const TDataSet::TBookmark b = ds->RecordBookmark(i.row() + 1);
        if (e->modifiers() & Qt::ControlModifier) {
            if (selected_.contains(b))
                selected_.remove(b);
            else
                selected_.insert(b);
        } else if ((e->modifiers() & Qt::ShiftModifier) && anchorRow_ >= 0) {
            // The range works in both directions and adds to the existing marks: with the anchor
            // at row 5, a click on row 2 marks records 3 to 6.
            for (int r = std::min(anchorRow_, i.row()); r <= std::max(anchorRow_, i.row()); ++r)
                selected_.insert(ds->RecordBookmark(r + 1));
        } else {
            selected_.clear();
            selected_.insert(b);
        }
        // Shift keeps the anchor, so a further shift click measures its range from the same row.
        if (!(e->modifiers() & Qt::ShiftModifier))
            anchorRow_ = i.row();
    }
    QTableView::mousePressEvent(e);
}

void TCustomDBGrid::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    // Qt sends a second release after a double click. Skipping it keeps the double click from
    // toggling a check box back or firing OnCellClick twice.
    if (dblClicked_) {
        dblClicked_ = false;
        return;
    }
    // The cell under the pointer at release counts as clicked, even when the press was on another
    // one.
    QModelIndex i = indexAt(e->position().toPoint());
    if (!i.isValid() || e->button() != Qt::LeftButton || i.column() >= ColumnCount())
        return;
    TGridColumn* c = Columns(i.column());
    if (c->IsCheckBox() && !readOnly_ && !c->ReadOnly())
        toggleCheck(i.row(), c);
    guarded([this, c] {
        if (OnCellClick)
            OnCellClick(this, c);
    });
}

void TCustomDBGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    dblClicked_ = true;
    UserEvent([this] {
        if (OnDblClick)
            OnDblClick(this);
    });
}

void TCustomDBGrid::toggleCheck(int row, TGridColumn* c)
{
    guarded([&] {
        TDataSet* ds = DataSet();
        TField* f = c->Field();
        if (!ds || !f)
            return;
        // The move comes before reading the value, because the field gives the value of the
        // current record.
        if (ds->CurrentRecord() != row + 1)
            ds->SetRecNo(row + 1);
        // Any value other than the checked string, an empty one included, counts as unchecked and
        // so becomes checked. The change is posted at once, with no separate step to save it.
        const bool on = f->AsString() == c->ValueChecked();
        ds->Edit();
        f->SetAsString(on ? c->ValueUnchecked() : c->ValueChecked());
        ds->Post();
    });
}

void TCustomDBGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    updateGeometries();
}

void TCustomDBGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The bar lies outside the viewport, so Qt does not scroll it along; it has to repaint at the
    // new column positions.
    footerBar_->update();
}

void TCustomDBGrid::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    // The highlight colour depends on the focus, so the cells are repainted here and when the
    // focus leaves.
    viewport()->update();
}

void TCustomDBGrid::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    viewport()->update();
}

// ---------------------------------------------------------------- suite grid

TcxGridDBTableView::TcxGridDBTableView(TcxGrid* grid, const QString& name) : TCustomDBGrid(grid, name), grid_(grid)
{
    SetRowSelect(true);
}

int TcxGridDBTableView::FocusedRecNo() const
{
    // Records count from 1, so 0 can stand for a missing or closed data set.
    TDataSet* ds = DataSet();
    return ds && ds->Active() ? ds->CurrentRecord() : 0;
}

void TcxGridDBTableView::paintEvent(QPaintEvent* e)
{
    TCustomDBGrid::paintEvent(e);
    TDataSet* ds = DataSet();
    // The notice is painted over the empty area only when there are no records to show, which
    // includes a closed data set.
    if (ds && ds->Active() && !ds->IsEmpty())
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    // The text is centred in a strip two rows high at the top, not in the whole view.
    const QRect linha(0, 0, viewport()->width(), verticalHeader()->defaultSectionSize() * 2);
    p.drawText(linha, Qt::AlignCenter, cxGetResourceString(cxSGridNoDataInfoText));
}

TcxGrid::TcxGrid(QWidget* parent, const QString& name) : QWidget(parent), TControl(this)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
}

void TcxGrid::SetActiveView(TcxGridDBTableView* v)
{
    // The former view is only hidden and remains a child, so it can be made active again.
    if (view_ && view_ != v)
        view_->hide();
    view_ = v;
    if (!v)
        return;
    // Changing the parent hides a widget in Qt, so show has to come after this.
    if (v->parentWidget() != this)
        v->setParent(this);
    v->setGeometry(rect());
    v->show();
    // Focus given to the container goes on to the view, where the keys are handled.
    setFocusProxy(v);
}

void TcxGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // No layout manages the view, so its size is set by hand here and in SetActiveView.
    if (view_)
        view_->setGeometry(rect());
}

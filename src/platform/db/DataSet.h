#pragma once
// Data sets in the manner the forms and routines expect of the platform: typed
// fields by name (case-insensitive) with old and new values, navigation, the
// browse/edit/insert states and their events, cached updates, and links through
// which grids and data-aware controls follow the data set.
//
// Oracle semantics kept here, once: an empty text stored in a field is Null, and
// a Null text field reads as empty text.
//
// The parameters and the types of values are in Params.h, the links that
// follow a data set in DataLink.h, the records and what holds their values in
// RowStore.h; this header includes them all.
#include "platform/db/DataLink.h"
#include "platform/db/Params.h"
#include "platform/db/RowStore.h"
#include "platform/db/Variant.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class CompactRows;
class TDataSet;
class TNewRecord;

// Display settings of a field, kept by name on the data set so they survive a
// reopen (the persistent fields of a designed form).
struct TFieldAttributes {
    QString DisplayLabel;
    bool Visible = true;
    int DisplayWidth = 0;
    QString DisplayFormat;
    QString EditMask;
    Qt::Alignment Alignment = {};
    bool ReadOnly = false;
    bool Required = false;
    bool operator==(const TFieldAttributes&) const = default;
};

class TField {
public:
    TField(TDataSet* dataSet, int index, const QString& name, TFieldType type, int size, int precision = 0);

    TDataSet* DataSet() const { return dataSet_; }
    int Index() const { return index_; }
    const QString& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    // Text fields: the column width in characters (0 = unlimited).
    int Size() const { return size_; }
    int Precision() const { return precision_; }

    TFieldAttributes& Attributes();
    const TFieldAttributes& Attributes() const;
    QString DisplayLabel() const;

    // Current value of the current record (the new value in edit or insert).
    Variant Value() const;
    void SetValue(const Variant& v);
    Variant OldValue() const;
    Variant NewValue() const { return Value(); }
    bool IsNull() const { return VarIsNull(Value()); }
    void Clear() { SetValue(Variant()); }
    // Takes a value the database now holds for the current record: current,
    // as read and (in edit) as before the edit, so the record shows no change
    // for it; in any state, no field events.
    void SetStoredValue(const Variant& v);
    // Blob contents changed in the current edit.
    bool Modified() const;

    QString AsString() const;
    // AsString's text without a copy: the text the record holds when it holds
    // one, a shared empty text for a Null, otherwise AsString written into
    // Spare. The reference lasts until the record or Spare changes; for code
    // that only reads the text (a line being written, a comparison).
    const QString& AsStringRef(QString& Spare) const;
    void SetAsString(const QString& s);
    qint64 AsInteger() const;
    void SetAsInteger(qint64 n);
    double AsFloat() const;
    void SetAsFloat(double d);
    Currency AsCurrency() const;
    void SetAsCurrency(Currency c);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& d);
    QDate AsDate() const { return AsDateTime().date(); }
    bool AsBoolean() const;
    void SetAsBoolean(bool b);
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& b);
    // Text as a grid shows it (the display format applied).
    QString DisplayText() const;
    // AsString and DisplayText of a value of this field that need not be the
    // current record's (a grid painting its rows).
    QString TextOf(const Variant& v) const;
    QString DisplayTextOf(const Variant& v) const;

    std::function<void(TField*)> OnChange;
    std::function<void(TField*)> OnValidate;

private:
    friend class TDataSet;
    friend class TNewRecord;
    Variant convertIn(Variant v) const;
    // Whether convertIn keeps the value as it is: of the field's own kind,
    // not Null, and with nothing to cut. Read in line, as most values a bulk
    // append sets are.
    bool keepsAsIs(const Variant& v) const
    {
        const int tipo = VarTypeId(v);
        switch (type_) {
        case TFieldType::String:
        case TFieldType::Memo: {
            if (tipo != QMetaType::QString)
                return false;
            const qsizetype n = static_cast<const QString*>(v.constData())->size();
            return n > 0 && (type_ == TFieldType::Memo || size_ <= 0 || n <= size_);
        }
        case TFieldType::SmallInt:
        case TFieldType::Integer: return tipo == QMetaType::Int && !VarIsNull(v);
        case TFieldType::LargeInt: return tipo == QMetaType::LongLong && !VarIsNull(v);
        case TFieldType::BCD: return tipo == CurrencyTypeId() && !VarIsNull(v);
        case TFieldType::Date: return tipo == QMetaType::QDate && !VarIsNull(v);
        default: return false;
        }
    }
    // The read of a value that is not held as the field's own kind.
    Currency currencyOf(const Variant& v) const;
    qint64 integerOf(const Variant& v) const;
    // The stored text AsString hands out as it is, or null.
    const QString* storedString(const Variant& v) const
    {
        if (!textAsStored() || !VarHoldsString(v))
            return nullptr;
        return static_cast<const QString*>(v.constData());
    }
    bool textAsStored() const { return type_ != TFieldType::FMTBcd && type_ != TFieldType::Date; }
    // The reads the whole way, for the values the reads in line leave.
    QString stringSlow() const;
    const QString& stringRefSlow(QString& Spare) const;
    Currency currencySlow() const;
    QDateTime dateTimeSlow() const;
    TDataSet* dataSet_;
    int index_;
    QString name_;
    TFieldType type_;
    int size_;
    int precision_;
};

enum class TDataSetState { Inactive, Browse, Edit, Insert };

using TDataSetNotifyEvent = std::function<void(TDataSet*)>;

class TDataSet : public QObject, private RowStore::Owner {
public:
    explicit TDataSet(QObject* owner = nullptr);
    ~TDataSet() override;

    const QString& Name() const { return name_; }
    void SetName(const QString& n) { name_ = n; setObjectName(n); }

    // Opening and closing.
    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::Inactive; }
    void SetActive(bool a) { a ? Open() : Close(); }
    TDataSetState State() const { return state_; }

    // Fields of the open data set.
    int FieldCount() const { return int(fields_.size()); }
    TField* Field(int i) const { return fields_[i].get(); }
    TField* FindField(const QString& name) const;
    // Raises EDatabaseError "Campo 'X' não encontrado" when there is none.
    TField* FieldByName(const QString& name) const;
    // FieldByName for a name that lives as long as the program (a literal, a
    // layout table's column): found by its address after the first time, so
    // code that reads the same columns row after row does not search by name.
    TField* FieldByStaticName(const char* name) const;
    // FieldByStaticName(Name)->AsStringRef(Spare), in fewer steps: a writer
    // reads most of a record's cells this way.
    const QString& StaticStringRef(const char* name, QString& Spare) const;
    // Changes whenever the field list does (an open, a field added), and no
    // two field lists of the process share it: code that keeps fields found
    // by name looks them up again when it changes.
    quint64 FieldListStamp() const { return fieldListStamp_; }
    QStringList FieldNames() const;
    // Display settings kept by field name across reopens.
    TFieldAttributes& FieldAttributes(const QString& name);

    // Navigation over the records.
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    int RecordCount() const { return visibleCount(); }
    // 1-based number of the current record; 0 when there is none.
    int RecNo() const;
    void SetRecNo(int recNo);
    // Like RecNo, but also for a record being inserted (it has a place in the list).
    int CurrentRecord() const;
    // A record's values without moving to it (grids read the rows they paint
    // this way, so no scroll event fires); recNo counts as RecNo does.
    Variant RecordValue(int recNo, int fieldIndex) const;
    // Shows only the records whose values (by field index) Show accepts, until
    // the filter is cleared, the data set closed or another filter set; rows
    // added later are shown. Navigation, counts and IsEmpty follow the filter.
    void FilterRows(const std::function<bool(std::span<const Variant> values)>& Show);
    void ClearRowFilter();
    // Finds the first record whose field equals the value (text compared
    // without regard to case when caseInsensitive).
    bool Locate(const QString& fieldName, const Variant& value, bool caseInsensitive = false,
                bool partialKey = false);

    // A bookmark stays valid while the record exists.
    using TBookmark = qint64;
    TBookmark GetBookmark() const;
    bool GotoBookmark(TBookmark b);
    bool BookmarkValid(TBookmark b) const;
    TBookmark RecordBookmark(int recNo) const;
    // Record number of a bookmark; 0 when the record is gone.
    int RecordOfBookmark(TBookmark b) const;

    // Editing.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();  // posts a pending edit or insert
    // Has the bound controls write their pending input into the fields (Post
    // does it first).
    void UpdateRecord();

    // Cached updates: posts and deletes are kept until ApplyUpdates writes them
    // through the data set's update statements.
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool on);
    bool UpdatesPending() const;
    // Whether a change of that kind (Inserted, Modified, Deleted) waits to be
    // written. A record being inserted counts as inserted; a record being
    // edited counts with the change it had before the edit.
    bool UpdatesPending(TUpdateStatus kind) const;
    TUpdateStatus UpdateStatus() const;
    // Writes every pending change; they stay pending until CommitUpdates. A
    // failure leaves what this call wrote to be written again (the caller
    // rolls the work back).
    void ApplyUpdates();
    // Called by ApplyUpdates before it writes anything, with the modified
    // records it is about to write, in the order they changed: a claim of
    // their rows, which raises to refuse the apply (then nothing is written).
    // The records are read where they lie, none made current, so no event
    // fires.
    class RecordView;
    std::function<void(const std::vector<RecordView>& Modified)> BeforeApplyModified;
    // The transaction that wrote the applied changes was rolled back after a
    // later step failed: the next ApplyUpdates writes them all again.
    void UnapplyUpdates();
    // Forgets the applied changes: they are now the data set's own rows.
    void CommitUpdates();
    // Undoes every pending change, applied or not.
    void CancelUpdates();
    // Undoes the pending change of one record only: a deleted record comes
    // back (with a change it had before the delete), an inserted one goes, a
    // changed one takes back the values it was read with. False when that
    // record has no pending change.
    bool RevertUpdate(TBookmark b);

    // Refreshes the values of the current record from the database, leaving
    // every other pending change alone.
    virtual void RefreshRecord();

    // Controls follow the data set only while they are enabled.
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);

    // Events, as the forms bind them.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, OnNewRecord;
    TDataSetNotifyEvent BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost;
    TDataSetNotifyEvent BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;

    // Keeps room for that many records, so a reader that knows how many it
    // will append (the lines of a file) grows the list once.
    void ReserveRecords(int count);

    // Whether a record's field holds Null because the server sent an empty
    // text, not a null: Null and empty text are one value here, yet a
    // statement's "is null" tells them apart. False for a record changed
    // since it was read, and for a data set not read from the server.
    // rowIndex counts every stored record, as FilterRowsAt does.
    bool ReadAsEmptyText(int rowIndex, int fieldIndex) const;
    // A stored record's value by its place among all the records (filtered
    // out or deleted ones included), for FilterRowsAt.
    const Variant& StoredCell(int rowIndex, int fieldIndex) const;
    // FilterRows deciding by the record's place, so the filter reads only the
    // fields it needs (StoredCell) and can ask ReadAsEmptyText. A data set
    // read by windows keeps the filter for every window (rowIndex counts in
    // the window) and goes back to its first record.
    void FilterRowsAt(const std::function<bool(int rowIndex)>& Show);

    // A record and its values (RowStore tells which way a record holds them).
    using Cells = RowStore::Cells;
    using RowChanges = RowStore::RowChanges;
    using RowChangesSlot = RowStore::RowChangesSlot;
    using Row = RowStore::Row;

    // A record's values now and as read, without moving to it. It lasts
    // while the data set's records are neither added, removed nor changed.
    class RecordView {
    public:
        TBookmark Bookmark() const { return row_->id; }
        TUpdateStatus Status() const { return row_->status; }
        const Variant& Value(const TField& f) const { return ds_->cell(*row_, size_t(f.Index())); }
        // As read (as TField::OldValue outside an edit): Null for a record
        // inserted.
        const Variant& OldValue(const TField& f) const;

    private:
        friend class TDataSet;
        RecordView(const TDataSet& ds, const Row& row) : ds_(&ds), row_(&row) {}
        const TDataSet* ds_;
        const Row* row_;
    };

protected:
    // Descendants fill the field list and the rows.
    virtual void doOpen() = 0;
    virtual void doClose() {}
    // Writes one change of a cached or live data set (insert, modify or delete).
    virtual void applyRow(const Row& row, TUpdateStatus kind);
    // Whether a post or delete may happen without cached updates.
    virtual bool canModify() const { return true; }

    void clearFields();
    TField* addField(const QString& name, TFieldType type, int size, int precision = 0);
    // The records, and which way each holds its values: RowStore says.
    // A lazy record, for the row source of the descendant's kept result.
    void appendLazyRow(int source);
    // A record read whole, whose values (one per field) move in, each
    // leaving a Null.
    void appendReadRow(Variant* values);
    // Fills a lazy record's cell (left Null when the server's value is Null).
    void convertCell(Row& row, size_t fieldIndex) const override;
    // Whether the kept result holds an empty text (not a null) for the cell.
    virtual bool sourceIsEmptyText(int source, int fieldIndex) const;
    // The cell, converted first when the record is lazy.
    const Variant& cell(const Row& row, size_t fieldIndex) const { return rows_.Cell(row, fieldIndex, current_); }
    void materialize(Row& row) const { rows_.Materialize(row); }
    void detach(Row& row) const { rows_.Detach(row); }
    // Tells every link by call; while the controls are disabled, leaves the
    // change for EnableControls to tell.
    template <class Call>
    void notifyLinks(Call call);
    void notifyDataSetChanged();
    void notifyLayoutChanged();
    void notifyRecordChanged(TField* field);

    // Null cells for a new row: they stay valid until the data set closes
    // or opens, so they may only go into rows_.
    Cells newCells() const { return rows_.NewCells(fields_.size()); }

    // Whether records read or appended whole may be kept by column (RowStore
    // says when they are): for a data set of very many rows.
    void useCompactRows(bool on) { rows_.UseCompact(on); }

    // Rows read a window at a time (TQuery::SetWindowed): rows_ holds the
    // current window only, and navigation goes on into the next one.
    // nextWindow puts the window after the current one into rows_ and gives
    // true; at the end it gives false and leaves rows_ as they are.
    // firstWindow puts the first one back, false when rows_ holds it already.
    // A descendant sets the mode in doOpen.
    void setWindowed(bool on) { windowed_ = on; }
    bool windowed() const { return windowed_; }
    virtual bool nextWindow() { return false; }
    virtual bool firstWindow() { return false; }
    // Lets the current window's rows go, their cells with them, for the next.
    void clearWindowRows();

    std::vector<std::unique_ptr<TField>> fields_;
    RowStore rows_;

private:
    friend class TField;
    friend class TNewRecord;
    bool visible(int rowIndex) const
    {
        const Row& r = rows_[size_t(rowIndex)];
        return r.status != TUpdateStatus::Deleted && !r.filteredOut;
    }
    int visibleCount() const
    {
        return knowShown() == Shown::All ? int(rows_.size()) : int(shownRows_.size());
    }
    int visibleIndex(int rowIndex) const;  // -1 when deleted
    int rowOfVisible(int visible) const
    {
        if (visible < 0 || visible >= visibleCount())
            return -1;
        return shown_ == Shown::All ? visible : shownRows_[size_t(visible)];
    }
    // Which stored rows show, so that a count or a record number costs no
    // walk over the rows (a grid asks for both on every cell it paints):
    // "all of them" while no row is deleted or filtered out, which rows
    // added, inserted or removed keep; else their list, made again on the
    // first read after a row is hidden or shown again.
    enum class Shown : quint8 { Unknown, All, Listed };
    mutable Shown shown_ = Shown::All;
    mutable std::vector<int> shownRows_;
    Shown knowShown() const
    {
        if (shown_ == Shown::Unknown) [[unlikely]]
            listShown();
        return shown_;
    }
    void listShown() const;
    // A row came or went at the end or in between: the list, if there is
    // one, is made again; "all of them" stays.
    void shownRowsMoved()
    {
        if (shown_ == Shown::Listed)
            shownChanged();
    }
    // A row was hidden or shown again, or the filter changed.
    void shownChanged()
    {
        shown_ = Shown::Unknown;
        shownRows_.clear();
    }
    void noRowsShown()
    {
        shown_ = Shown::All;
        shownRows_.clear();
    }
    // A row appended at the end shows (it is neither deleted nor filtered).
    void shownAppended()
    {
        if (shown_ == Shown::Listed) [[unlikely]]
            shownRows_.push_back(int(rows_.size()) - 1);
    }
    // The row of a bookmark, -1 when there is none: found by halves while
    // the rows lie in the order of their ids, as they do until a record is
    // inserted before the last one.
    int rowOfBookmark(TBookmark b) const;
    bool idsInOrder_ = true;
    void moveTo(int rowIndex, bool eofFlag, bool bofFlag);
    void scrollTo(int rowIndex);
    void setState(TDataSetState s);
    // (Compared in bytes: the row count would take a division.)
    Q_ALWAYS_INLINE Row* currentRow()
    {
        const size_t bytes = size_t(reinterpret_cast<const char*>(std::to_address(rows_.end())) -
                                    reinterpret_cast<const char*>(rows_.data()));
        return current_ < 0 || size_t(current_) * sizeof(Row) >= bytes ? nullptr : &rows_[size_t(current_)];
    }
    Q_ALWAYS_INLINE const Row* currentRow() const { return const_cast<TDataSet*>(this)->currentRow(); }
    // Kept in line: every read of a field starts here.
    const Variant& fieldValue(int fieldIndex) const
    {
        const Row* r = currentRow();
        return r ? rows_.CellOrNull(*r, size_t(fieldIndex), current_) : RowStore::NullCell();
    }
    size_t cellCount(const Row& r) const { return rows_.CellCount(r, fields_.size()); }
    // The columns for the next record appended whole, or null when records
    // are kept as cells.
    CompactRows* compactStore() { return rows_.Compact(fields_); }
    // Reading by windows: the filter of FilterRowsAt, applied to each window
    // as it comes, and whether a window before the current one in this pass
    // showed a record.
    bool windowed_ = false;
    std::function<bool(int rowIndex)> windowFilter_;
    bool visibleBefore_ = false;
    int windowsPassed_ = 0;
    bool anyVisible() const;
    void applyWindowFilter();
    // To the next window that shows a record; false at the end, with changed
    // telling whether rows_ moved on meanwhile.
    bool advanceWindow(bool& changed);
    void rewindWindows();
    // The current record's cell as it is held, or null when there is no such
    // cell or it is a lazy record's cell not yet read: an invalid cell it
    // gives is a Null.
    Q_ALWAYS_INLINE const Variant* heldCell(int fieldIndex) const
    {
        const Row* r = currentRow();
        return r ? RowStore::Held(*r, size_t(fieldIndex)) : nullptr;
    }
    const QString& staticStringRefSlow(const char* name, QString& Spare) const;
    TField* fieldByStaticNameSlow(const char* name) const;
    // (The table's top bits of the address times 2^64/phi; the table must
    // not be empty.)
    size_t byAddressSlot(const char* key) const
    {
        size_t i = reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull >> byAddressShift_;
        while (byAddress_[i].key && byAddress_[i].key != key)
            i = (i + 1) & byAddressMask_;
        return i;
    }
    // Empties FieldByStaticName's table: the field list changed.
    void forgetStaticNames();
    void setFieldValue(int fieldIndex, const Variant& v);
    void notifyScrolled();
    void notifyState();
    void beginInsert(bool append);
    // Puts the new record at its place as the current one, in Insert state.
    void placeInserted(Row&& r, int at);
    void shareTextsWithRowAbove(Row& row, const Row& above) const;
    void settleUpdates(bool commit);

    QString name_;
    TDataSetState state_ = TDataSetState::Inactive;
    int current_ = -1;  // index into rows_
    bool eof_ = true;
    bool bof_ = true;
    bool cachedUpdates_ = false;
    qint64 nextRowId_ = 1;
    int disableCount_ = 0;
    bool pendingNotify_ = false;
    Row editBuffer_;             // the record before Edit, to cancel
    int insertedAt_ = -1;        // row being inserted
    int insertReturnTo_ = -1;    // current row before Insert, for Cancel
    std::vector<qint64> changeOrder_;  // ids of rows in the order they changed
    std::vector<TDataLink*> links_;
    QHash<QString, TFieldAttributes> attributes_;
    bool filtered_ = false;
    // A hash of each field's name without regard to case, by field index, so
    // FindField compares names only where the hash matches.
    std::vector<quint32> nameHashes_;
    // FieldByStaticName's fields by the name's address (open addressing),
    // with what a read of the current cell needs of the field.
    // (32 bytes: the table's size is then a shift, not a division.)
    struct alignas(32) ByAddress {
        const char* key = nullptr;
        TField* field = nullptr;
        int index = 0;
        // AsString hands a stored text out as it is (storedString).
        bool textAsStored = false;
    };
    mutable std::vector<ByAddress> byAddress_;
    mutable size_t byAddressCount_ = 0;
    // The table's size less one (0 while it is empty) and 64 less its bits.
    mutable size_t byAddressMask_ = 0;
    mutable int byAddressShift_ = 64;
    quint64 fieldListStamp_ = 0;
};

// The reads of a field, in line: a writer reads dozens of cells per record.

inline TField* TDataSet::FieldByStaticName(const char* name) const
{
    if (byAddressMask_) {
        const auto& e = byAddress_[byAddressSlot(name)];
        if (e.key)
            return e.field;
    }
    return fieldByStaticNameSlow(name);
}

// The reads below take the cell as the current record holds it and hand
// out a Null or a value of the field's own kind straight away; anything else
// (a conversion, a lazy record's cell not yet read, no current record) goes
// the whole way, out of line, so the common read calls nothing.

namespace dataset_detail {
// What a Null reads as, in every field type (made on first use: a date's
// may not be made before a read at start-up).
template <class T>
inline const T& nulo()
{
    static const T n{};
    return n;
}
// The value of kind T a held cell gives as it is: its own, or T's Null value
// for an invalid cell; null when the read must go the whole way.
template <class T>
inline const T* heldOrNull(const Variant* v)
{
    if (!v)
        return nullptr;
    if (VarHoldsValueOf<T>(*v))
        return static_cast<const T*>(v->constData());
    return VarIsValid(*v) ? nullptr : &nulo<T>();
}
}  // namespace dataset_detail

inline const QString& TDataSet::StaticStringRef(const char* name, QString& Spare) const
{
    if (byAddressMask_) {
        const ByAddress& e = byAddress_[byAddressSlot(name)];
        if (e.key && e.textAsStored)
            if (const QString* s = dataset_detail::heldOrNull<QString>(heldCell(e.index)))
                return *s;
    }
    return staticStringRefSlow(name, Spare);
}

inline QString TField::AsString() const
{
    // Most cells hold text: handed out as stored, without a conversion
    // (TextOf gives the same).
    if (textAsStored())
        if (const QString* s = dataset_detail::heldOrNull<QString>(dataSet_->heldCell(index_)))
            return *s;
    return stringSlow();
}

inline const QString& TField::AsStringRef(QString& Spare) const
{
    if (textAsStored())
        if (const QString* s = dataset_detail::heldOrNull<QString>(dataSet_->heldCell(index_)))
            return *s;
    return stringRefSlow(Spare);
}

inline Currency TField::AsCurrency() const
{
    if (const Currency* c = dataset_detail::heldOrNull<Currency>(dataSet_->heldCell(index_)))
        return *c;
    return currencySlow();
}

inline QDateTime TField::AsDateTime() const
{
    if (const QDateTime* d = dataset_detail::heldOrNull<QDateTime>(dataSet_->heldCell(index_)))
        return *d;
    return dateTimeSlow();
}

inline qint64 TField::AsInteger() const
{
    const Variant& v = dataSet_->fieldValue(index_);
    if (VarIsNull(v))
        return 0;
    switch (VarTypeId(v)) {
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(v.constData());
    default: return integerOf(v);
    }
}

// A record filled apart and appended whole at the end of the data set, as
// Append, a SetValue per field and Post give it: each value takes its field's
// rules (conversion, width, empty text as Null) when it is set and reads back
// as the field would hold it; Post places the record, with the id Begin took,
// and posts it (required fields, texts shared with the row above, the post's
// notices). A reader that appends thousands of rows so costs no data set call
// per value. While anything must see each value as it is set (a field's
// OnValidate or OnChange, an insert, post or cancel event, a blob or memo
// field, controls that follow the data set), every call goes to the data set
// itself instead, as before.
class TNewRecord {
public:
    explicit TNewRecord(TDataSet& dataSet) : dataSet_(dataSet) {}
    TNewRecord(const TNewRecord&) = delete;
    TNewRecord& operator=(const TNewRecord&) = delete;

    // A new record of Null values (the data set's Append, when not held apart).
    void Begin();
    void SetValue(int fieldIndex, Variant v);
    // SetValue of a text (Null when empty), a whole number, an amount or a
    // date, put straight into the record when its field takes the value as
    // it is (the readers set most of their cells this way).
    void SetText(int fieldIndex, const QString& text);
    void SetInteger(int fieldIndex, qint64 n);
    void SetCurrency(int fieldIndex, Currency c);
    void SetDate(int fieldIndex, const QDate& d);
    // The record's value as set, or the data set's current one when no
    // record is held apart.
    const Variant& Value(int fieldIndex) const;
    // Whether the record is held apart (Begin called, Post or Cancel not yet).
    bool HeldApart() const { return apart_; }
    void Post();
    // Drops the record (the data set's Cancel, when not held apart).
    void Cancel();

private:
    bool mustGoThroughDataSet() const;
    TDataSet& dataSet_;
    bool apart_ = false;
    // values_ holds only Nulls, of the field count (left so by Post).
    bool valuesNull_ = false;
    qint64 id_ = 0;
    std::vector<Variant> values_;
};


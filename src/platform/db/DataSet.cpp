/*
 * Keeps a table of rows in memory with one current row, moves over it, filters, edits, inserts and
 * deletes, and tells the linked controls what changed. A field reads and writes through its data
 * set: a value is converted to the field's type, put in the current row while the state is Edit or
 * Insert, and then kept by Post or given up by Cancel. With cached updates on, Post and Delete
 * mark rows instead of writing them; ApplyUpdates hands them to applyRow in the order they were
 * first changed, and CommitUpdates or CancelUpdates settles them. Moves and filters post a pending
 * edit first, through CheckBrowseMode. TNewRecord fills a record outside the rows when no handler
 * or control could notice, and places it at Post.
 */
#include "platform/db/DataSet.h"

#include "platform/app/Application.h"
#include "platform/db/CompactRows.h"
#include "platform/db/OriginalValues.h"

#include <zorva/errors.h>

#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <bit>
#include <new>

namespace {
// The links a notice goes to, taken before it goes out (a link may leave
// while it is told), without a heap copy for the few a data set has.
using Links = QVarLengthArray<TDataLink*, 8>;
}  // namespace

// ---------------------------------------------------------------- TField

TField::TField(TDataSet* dataSet, int index, const QString& name, TFieldType type, int size, int precision)
    : dataSet_(dataSet), index_(index), name_(name), type_(type), size_(size), precision_(precision)
{
}

TFieldAttributes& TField::Attributes() { return dataSet_->FieldAttributes(name_); }
const TFieldAttributes& TField::Attributes() const { return dataSet_->FieldAttributes(name_); }

QString TField::DisplayLabel() const
{
    const QString& l = Attributes().DisplayLabel;
    return l.isEmpty() ? name_ : l;
}

Variant TField::Value() const { return dataSet_->fieldValue(index_); }

// Answers by state. Say a cell was read as 10, posted as 20 under cached updates and is now being
// edited to 30: this gives 20 while the edit lasts, from the copy Edit took, and 10 once it is
// posted, from the row's originals. A record being inserted, or inserted and not yet settled, has
// no old value.
Variant TField::OldValue() const
{
    const TDataSet::Row* r = dataSet_->currentRow();
    if (!r)
        return Variant();
    if (dataSet_->State() == TDataSetState::Insert)
        return Variant();
    if (dataSet_->State() == TDataSetState::Edit)
        return dataSet_->editBuffer_.values[size_t(index_)];
    if (r->status == TUpdateStatus::Inserted)
        return Variant();
    // Empty originals mean the row was not changed since it was read, so the cell itself is the
    // old value.
    return r->original.empty() ? dataSet_->cell(*r, size_t(index_)) : r->original[size_t(index_)];
}

// The flags are raised by setFieldValue for Blob and Memo fields alone. They are cleared when the
// row is posted without cached updates, or when its pending change is settled or reverted.
bool TField::Modified() const
{
    const TDataSet::Row* r = dataSet_->currentRow();
    const TDataSet::RowChanges* c = r ? r->changes.get() : nullptr;
    return c && size_t(index_) < c->blobModified.size() && c->blobModified[size_t(index_)];
}

// Brings a value to the form the field's type stores, with blank text turned into Null for text,
// numbers, booleans and dates. SetValue, SetStoredValue and TNewRecord pass through here, so the
// readers below can count on the stored forms.
Variant TField::convertIn(Variant v) const
{
    // A value already of the field's own kind, as the readers and the
    // remittance run write most cells, is kept as it is, with no conversion
    // (and moved on when the caller gave it up).
    const int tipo = v.typeId();
    // Text is left out of this test because the branches look at its content themselves.
    if (tipo != QMetaType::QString && VarIsNull(v))
        return Variant();
    switch (type_) {
    case TFieldType::String:
    case TFieldType::Memo: {
        if (tipo == QMetaType::QString) {
            const QString& texto = *static_cast<const QString*>(v.constData());
            if (texto.isEmpty())
                return Variant();
            // Text too long is cut without an error: with size 3, "ABCD" is stored as "ABC". A
            // size of 0 or less sets no limit, and a Memo is not cut.
            if (type_ == TFieldType::String && size_ > 0 && texto.size() > size_)
                return Variant(texto.first(size_));
            return v;
        }
        QString s = VarToStr(v);
        if (type_ == TFieldType::String && size_ > 0 && s.size() > size_)
            s.truncate(size_);
        return s.isEmpty() ? Variant() : Variant(s);
    }
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::LargeInt:
        // LargeInt cells hold a LongLong and the two smaller types an Int; a number of the other
        // width goes on to be converted, so that a column keeps one type.
        if (tipo == (type_ == TFieldType::LargeInt ? QMetaType::LongLong : QMetaType::Int))
            return v;
        if (VarKindOf(v) == VarKind::String && v.toString().trimmed().isEmpty())
            return Variant();
        if (type_ != TFieldType::LargeInt)
            return int(VarToInt(v));
        return Variant::fromValue<qlonglong>(VarToInt(v));
    case TFieldType::Float:
        if (VarKindOf(v) == VarKind::String && v.toString().trimmed().isEmpty())
            return Variant();
        return VarToFloat(v);
    case TFieldType::BCD:
    case TFieldType::FMTBcd:
        if (type_ == TFieldType::BCD && tipo == qMetaTypeId<Currency>())
            return v;
        // Exact decimals as their digits, with the point.
        if (type_ == TFieldType::FMTBcd && tipo == QMetaType::QString && !v.isNull()) {
            QString s = static_cast<const QString*>(v.constData())->trimmed();
            if (s.isEmpty())
                return Variant();
            // The point is stored whatever the local separator is: with a comma as separator,
            // "1234,56" is kept as "1234.56". integerOf, AsFloat and currencyOf read that form,
            // and TextOf puts the local separator back.
            s.replace(formatSettings().DecimalSeparator, u'.');
            return s;
        }
        // An FMTBcd value that did not come as text also arrives here and is stored as a Currency.
        // This is why the FMTBcd readers test for a string before they parse.
        if (VarKindOf(v) == VarKind::String && v.toString().trimmed().isEmpty())
            return Variant();
        return Variant::fromValue(VarToCurrency(v));
    case TFieldType::Boolean:
        if (VarKindOf(v) == VarKind::String) {
            QString s = v.toString().trimmed().toUpper();
            if (s.isEmpty())
                return Variant();
            // Text other than these four words, compared in upper case, counts as false; blank
            // text was already made Null.
            return s == u"TRUE" || s == u"T" || s == u"1" || s == u"S";
        }
        return v.toBool();
    case TFieldType::Date:
    case TFieldType::DateTime:
    case TFieldType::Time: {
        // A date into a date field needs no trip through the local time zone.
        if (type_ == TFieldType::Date && tipo == QMetaType::QDate)
            return v;
        if (VarKindOf(v) == VarKind::String && v.toString().trimmed().isEmpty())
            return Variant();
        QDateTime dt = VarToDateTime(v);
        // Time and DateTime both keep the whole QDateTime; Date drops the time of day.
        return type_ == TFieldType::Date ? Variant(dt.date()) : Variant(dt);
    }
    case TFieldType::Blob:
        // What is not bytes already is stored as the UTF-8 bytes of its text.
        return VarKindOf(v) == VarKind::Bytes ? v : Variant(v.toString().toUtf8());
    default:
        return v;
    }
}

void TField::SetValue(const Variant& v)
{
    // Converted before the row is touched, so a value that cannot be converted leaves the record
    // as it was.
    Variant value = convertIn(v);
    dataSet_->setFieldValue(index_, value);
}

// Writes a value as if it had been read with the row: the cell and its original change together,
// so no pending change arises. It works in Browse state too, and runs neither OnValidate nor
// OnChange.
void TField::SetStoredValue(const Variant& v)
{
    TDataSet::Row* r = dataSet_->currentRow();
    if (!r)
        return;
    const Variant value = convertIn(v);
    const size_t i = size_t(index_);
    dataSet_->detach(*r);
    r->values[i] = value;
    if (!r->original.empty() || r->status == TUpdateStatus::Inserted) {
        original_values::Separate(*r);
        r->original[i] = value;
    }
    // Cancel copies the edit buffer back over the row, so a value written to the row alone would
    // be lost with the edit. Edit separates the originals before it fills the buffer, which is why
    // the buffer's original has a cell to write here.
    if (dataSet_->State() == TDataSetState::Edit) {
        dataSet_->editBuffer_.values[i] = value;
        dataSet_->editBuffer_.original[i] = value;
    }
    dataSet_->notifyRecordChanged(this);
}

QString TField::TextOf(const Variant& v) const
{
    if (VarIsNull(v))
        return QString();
    if (type_ == TFieldType::FMTBcd && VarKindOf(v) == VarKind::String) {
        QString s = v.toString();
        if (formatSettings().DecimalSeparator != u'.')
            s.replace(u'.', formatSettings().DecimalSeparator);
        return s;
    }
    if (type_ == TFieldType::Date)
        return v.toDate().toString(formatSettings().qtDateFormat());
    return VarToStr(v);
}

void TField::SetAsString(const QString& s) { SetValue(s.isEmpty() ? Variant() : Variant(s)); }

// Takes the whole part straight from the digits, without a trip through a double that would round
// long numbers: "12.99" gives 12 and "-3.7" gives -3. A whole part outside the range of qint64
// throws EConvertError.
qint64 TField::integerOf(const Variant& v) const
{
    if (type_ == TFieldType::FMTBcd && VarKindOf(v) == VarKind::String) {
        QString s = v.toString();
        int dot = int(s.indexOf(u'.'));
        bool ok = false;
        qint64 n = (dot < 0 ? s : s.left(dot)).toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(s));
        return n;
    }
    return VarToInt(v);
}

void TField::SetAsInteger(qint64 n) { SetValue(Variant::fromValue<qlonglong>(n)); }

double TField::AsFloat() const
{
    const Variant v = Value();
    if (type_ == TFieldType::FMTBcd && VarKindOf(v) == VarKind::String)
        return v.toString().toDouble();
    return VarToFloat(v);
}

void TField::SetAsFloat(double d) { SetValue(d); }

Currency TField::currencyOf(const Variant& v) const
{
    if (type_ == TFieldType::FMTBcd && VarKindOf(v) == VarKind::String)
        return Currency::fromString(v.toString());
    return VarToCurrency(v);
}

void TField::SetAsCurrency(Currency c) { SetValue(Variant::fromValue(c)); }

// An invalid date is stored as Null.
void TField::SetAsDateTime(const QDateTime& d) { SetValue(d.isValid() ? Variant(d) : Variant()); }

// Null reads as false, and a number as true when it is not zero.
bool TField::AsBoolean() const
{
    const Variant v = Value();
    if (VarIsNull(v))
        return false;
    if (VarKindOf(v) == VarKind::Boolean)
        return v.toBool();
    return VarToInt(v) != 0;
}

void TField::SetAsBoolean(bool b) { SetValue(b); }
QByteArray TField::AsBytes() const { return Value().toByteArray(); }
void TField::SetAsBytes(const QByteArray& b) { SetValue(b.isEmpty() ? Variant() : Variant(b)); }

QString TField::DisplayText() const { return DisplayTextOf(Value()); }

QString TField::DisplayTextOf(const Variant& v) const
{
    const QString& fmt = Attributes().DisplayFormat;
    if (fmt.isEmpty() || VarIsNull(v))
        return TextOf(v);
    if (type_ == TFieldType::Date || type_ == TFieldType::DateTime) {
        QString qf = fmt;
        // The format writes months as mm and minutes as nn, while Qt wants MM and mm. The order
        // matters: "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy hh:mm", whereas turning nn into mm first
        // would make the minutes months as well.
        qf.replace(QStringLiteral("mm"), QStringLiteral("MM")).replace(QStringLiteral("nn"), QStringLiteral("mm"));
        return VarToDateTime(v).toString(qf);
    }
    if (IsNumericType(type_)) {
        // "#,##0.00": thousands separator and the number of decimals.
        int dot = int(fmt.indexOf(u'.'));
        // The digits after the point are counted: "#,##0.00" has 8 characters with the point at
        // index 5, so 8 - 5 - 1 = 2 decimals. Without a point there are none.
        int decimals = dot < 0 ? 0 : int(fmt.size()) - dot - 1;
        bool thousands = fmt.contains(u',');
        const FormatSettings& fs = formatSettings();
        // Numbers of every kind are written by way of Currency. A Float gets there through its
        // text with four decimals, so digits past the fourth are gone before the format is
        // applied.
        Currency amount;
        if (type_ == TFieldType::FMTBcd && VarKindOf(v) == VarKind::String)
            amount = Currency::fromString(v.toString());
        else if (type_ == TFieldType::Float)
            amount = Currency::fromString(QString::number(VarToFloat(v), 'f', 4));
        else
            amount = VarToCurrency(v);
        QString s = amount.toString(decimals, fs.DecimalSeparator);
        return thousands ? InsertThousandSeparators(s) : s;
    }
    return TextOf(v);
}

// ---------------------------------------------------------------- TDataSet

TDataSet::TDataSet(QObject* owner) : QObject(owner), rows_(*this) {}

TDataSet::~TDataSet()
{
    // The links let go first, then learn that their data set is gone.
    const Links links(links_.begin(), links_.end());
    for (TDataLink* l : links)
        l->linked_ = nullptr;
    for (TDataLink* l : links)
        l->DataSetChanged();
}

// A link belongs to one data set at a time: adding it here takes it out of the one it was in, and
// adding it twice changes nothing. The pointer is held without ownership.
void TDataSet::AddLink(TDataLink* link)
{
    if (link->linked_ == this)
        return;
    if (link->linked_)
        link->linked_->RemoveLink(link);
    links_.push_back(link);
    link->linked_ = this;
}

void TDataSet::RemoveLink(TDataLink* link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
    if (link->linked_ == this)
        link->linked_ = nullptr;
}

// While the controls are disabled a notice only leaves a mark. However many come and whatever
// their kind, EnableControls makes one DataSetChanged of them.
template <class Call>
void TDataSet::notifyLinks(Call call)
{
    if (disableCount_ > 0) {
        pendingNotify_ = true;
        return;
    }
    // (A link may leave while it is told.)
    const Links links(links_.begin(), links_.end());
    for (TDataLink* l : links)
        call(l);
}

void TDataSet::notifyDataSetChanged()
{
    notifyLinks([](TDataLink* l) { l->DataSetChanged(); });
}

void TDataSet::notifyLayoutChanged()
{
    notifyLinks([](TDataLink* l) { l->LayoutChanged(); });
}

void TDataSet::notifyRecordChanged(TField* field)
{
    notifyLinks([field](TDataLink* l) { l->RecordChanged(field); });
}

void TDataSet::notifyScrolled()
{
    notifyLinks([](TDataLink* l) { l->RecordScrolled(); });
}

// Does not look at disableCount_, so the links hear of a change of state even while the controls
// are disabled.
void TDataSet::notifyState()
{
    const Links links(links_.begin(), links_.end());
    for (TDataLink* l : links)
        l->StateChanged();
}

// Disabling nests: after two calls that disable, the first EnableControls only lowers the count
// from 2 to 1, and the second sends the notice held back. A call with the count already at 0 does
// nothing.
void TDataSet::EnableControls()
{
    if (disableCount_ > 0 && --disableCount_ == 0 && pendingNotify_) {
        pendingNotify_ = false;
        notifyDataSetChanged();
    }
}

// Tells the links at once. Open, Close and Cancel assign state_ themselves instead, where the
// notice has to wait until the current record is settled.
void TDataSet::setState(TDataSetState s)
{
    if (state_ == s)
        return;
    state_ = s;
    notifyState();
}

// Keyed by the upper-cased name, so "Valor" and "VALOR" share one entry, made with default
// settings at its first use. clearFields leaves the entries in place, so settings outlive the
// TField objects. The reference holds until another name is added, since QHash may then move its
// entries.
TFieldAttributes& TDataSet::FieldAttributes(const QString& name) { return attributes_[name.toUpper()]; }

namespace {

// FNV-1a over the case-folded characters.
// Each field list's stamp, unique in the process.
std::atomic<quint64> ultimoCarimbo{0};

// Names that differ only in case must get the same hash, or FindField would miss them before it
// compares the text. The product wraps round at 32 bits, which FNV counts on.
quint32 nameHash(QStringView name)
{
    quint32 h = 2166136261u;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // ASCII letters take the short way, a to z down by 32 to A to Z. Other characters are
        // folded and then upper-cased, so that one folding to an ASCII letter, like the Kelvin
        // sign to k, ends at the same K.
        const char16_t f = u < 0x80 ? char16_t(u >= u'a' && u <= u'z' ? u - 32 : u) : c.toCaseFolded().toUpper().unicode();
        h = (h ^ f) * 16777619u;
    }
    return h;
}

}  // namespace

void TDataSet::clearFields()
{
    fields_.clear();
    nameHashes_.clear();
    forgetStaticNames();
}

// The table keeps TField pointers under the addresses of names, so it must be emptied whenever the
// field list changes. The new stamp marks what was looked up earlier as belonging to another list.
void TDataSet::forgetStaticNames()
{
    byAddress_.clear();
    byAddressCount_ = 0;
    byAddressMask_ = 0;
    byAddressShift_ = 64;
    fieldListStamp_ = ++ultimoCarimbo;
}

TField* TDataSet::addField(const QString& name, TFieldType type, int size, int precision)
{
    // A name looked up before this field existed may now find it.
    forgetStaticNames();
    // The index is the field's position in fields_ and also the position of its cell in a row. The
    // fields are held by pointer, so a TField* stays good while the list grows.
    fields_.push_back(std::make_unique<TField>(this, int(fields_.size()), name, type, size, precision));
    // Must stay parallel to fields_: FindField reads both at the same index.
    nameHashes_.push_back(nameHash(name));
    return fields_.back().get();
}

void TDataSet::appendLazyRow(int source)
{
    // Ids only grow, even across Close and Open, so the bookmark of a row that is gone does not
    // come to mean a newer one. Ascending ids also let rowOfBookmark search by halves.
    rows_.AppendLazy(nextRowId_++, source, fields_.size());
    shownAppended();
}

void TDataSet::appendReadRow(Variant* values)
{
    rows_.AppendRead(nextRowId_++, values, fields_);
    shownAppended();
}

void TDataSet::clearWindowRows()
{
    rows_.ClearWindow();
    noRowsShown();
    idsInOrder_ = true;
    current_ = -1;
}

bool TDataSet::anyVisible() const { return visibleCount() > 0; }

// The filter is asked again for the rows of the window just loaded, with the row's index inside
// that window. shownChanged must follow, as the list of shown rows was made from the old marks.
void TDataSet::applyWindowFilter()
{
    if (!windowFilter_)
        return;
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i].filteredOut = !windowFilter_(int(i));
    shownChanged();
}

// Loads windows until one has a record to show. If the filter hides windows 2 and 3, one call from
// window 1 stops at window 4 with windowsPassed_ up by 3. On false, changed tells whether rows
// were replaced on the way, in which case the caller's row index no longer means anything.
bool TDataSet::advanceWindow(bool& changed)
{
    changed = false;
    for (;;) {
        // Asked before nextWindow replaces the rows; visibleBefore_ keeps the answer so that
        // IsEmpty stays right when the last window shows nothing.
        const bool shown = anyVisible();
        if (!nextWindow())
            return false;
        changed = true;
        ++windowsPassed_;
        visibleBefore_ = visibleBefore_ || shown;
        current_ = -1;
        applyWindowFilter();
        if (anyVisible())
            return true;
    }
}

// Back at the first window there are no windows behind, so the memory of what they showed starts
// afresh.
void TDataSet::rewindWindows()
{
    if (firstWindow())
        current_ = -1;
    applyWindowFilter();
    visibleBefore_ = false;
    windowsPassed_ = 0;
}

void TDataSet::convertCell(Row&, size_t) const {}
bool TDataSet::sourceIsEmptyText(int, int) const { return false; }

// Makes room and adds no rows. A count of 0 or less is ignored, and the column store takes part
// only if the rows are kept that way.
void TDataSet::ReserveRecords(int count)
{
    if (count <= 0)
        return;
    rows_.reserve(size_t(count));
    if (CompactRows* c = compactStore())
        c->Reserve(size_t(count));
}

// Tells a Null that was an empty text in the source from a real Null, as both read as Null in the
// cell. The answer holds for rows still as they were read, since after a change the source no
// longer speaks for the cell.
bool TDataSet::ReadAsEmptyText(int rowIndex, int fieldIndex) const
{
    if (rowIndex < 0 || size_t(rowIndex) >= rows_.size() || fieldIndex < 0 || size_t(fieldIndex) >= fields_.size())
        return false;
    const Row& r = rows_[size_t(rowIndex)];
    return r.source >= 0 && r.status == TUpdateStatus::Unmodified && VarIsNull(cell(r, size_t(fieldIndex)))
           && sourceIsEmptyText(r.source, fieldIndex);
}

// rowIndex counts from 0 over the rows held, hidden ones included, unlike the record numbers of
// RecordValue, which count shown rows from 1. An index out of range gives a shared Null.
const Variant& TDataSet::StoredCell(int rowIndex, int fieldIndex) const
{
    static const Variant null;
    if (rowIndex < 0 || size_t(rowIndex) >= rows_.size() || fieldIndex < 0
        || size_t(fieldIndex) >= cellCount(rows_[size_t(rowIndex)]))
        return null;
    return cell(rows_[size_t(rowIndex)], size_t(fieldIndex));
}

TField* TDataSet::FindField(const QString& name) const
{
    const quint32 h = nameHash(name);
    // The hash rules out most names cheaply; the text is still compared because two names may
    // share a hash.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (nameHashes_[i] == h && fields_[i]->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return fields_[i].get();
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    if (TField* f = FindField(name))
        return f;
    throw EDatabaseError(QStringLiteral("%1: Campo '%2' não encontrado").arg(name_.isEmpty() ? QStringLiteral("DataSet") : name_, name));
}

// Looks a name up by its text once and files the answer under the pointer's address. The name must
// therefore be a literal or another text whose address and content stay put: a reused buffer would
// get the field of its earlier content.
TField* TDataSet::fieldByStaticNameSlow(const char* name) const
{
    auto slot = [this](const char* key) { return byAddressSlot(key); };
    // Throws for an unknown name before the table is touched, so failures are not filed.
    TField* f = FieldByName(QString::fromUtf8(name));
    // Kept at most half full, so that probing stays short and meets an empty slot. The first name
    // makes 64 slots, and the 33rd doubles them to 128, as 2 * (32 + 1) is more than 64.
    if (2 * (byAddressCount_ + 1) > byAddress_.size()) {
        std::vector<ByAddress> old(std::max<size_t>(64, 2 * byAddress_.size()));
        old.swap(byAddress_);
        // Mask and shift must describe the new table before the old entries are placed through
        // slot. The size is a power of two: 64 slots give mask 63 and shift 64 - 6 = 58.
        byAddressMask_ = byAddress_.size() - 1;
        byAddressShift_ = 64 - std::countr_zero(byAddress_.size());
        for (const auto& e : old)
            if (e.key)
                byAddress_[slot(e.key)] = e;
    }
    byAddress_[slot(name)] = {name, f, f->Index(), f->textAsStored()};
    ++byAddressCount_;
    return f;
}

QStringList TDataSet::FieldNames() const
{
    QStringList l;
    for (const auto& f : fields_)
        l << f->FieldName();
    return l;
}

void TDataSet::Open()
{
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(this);
    rows_.Clear();
    noRowsShown();
    idsInOrder_ = true;
    filtered_ = false;
    changeOrder_.clear();
    clearFields();
    windowed_ = false;
    windowFilter_ = nullptr;
    visibleBefore_ = false;
    windowsPassed_ = 0;
    doOpen();
    // Set without a notice, because the links may ask for the current record as soon as they hear
    // of it; they are told after moveTo.
    state_ = TDataSetState::Browse;
    // Starts on the first row without scroll events. With no rows the current index is -1 and both
    // end flags are up.
    moveTo(rows_.empty() ? -1 : 0, rows_.empty(), true);
    notifyState();
    notifyDataSetChanged();
    if (AfterOpen) {
        // The controls showed the record before AfterOpen gave its fields
        // their formats: they show it again, as formatted.
        const QHash<QString, TFieldAttributes> antes = attributes_;
        AfterOpen(this);
        // AfterOpen may have closed the data set again, hence the test of Active.
        if (Active() && attributes_ != antes)
            notifyLayoutChanged();
    }
}

// Close itself posts nothing: an edit under way and cached changes not yet applied go with the
// rows.
void TDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(this);
    doClose();
    windowed_ = false;
    windowFilter_ = nullptr;
    visibleBefore_ = false;
    windowsPassed_ = 0;
    // The row list and the cells' blocks stay for the next opening (a grid
    // read again, a query run again), and go with the data set.
    rows_.Clear();
    noRowsShown();
    idsInOrder_ = true;
    filtered_ = false;
    changeOrder_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    insertedAt_ = -1;
    state_ = TDataSetState::Inactive;
    notifyState();
    notifyDataSetChanged();
    // The fields are destroyed after the notices, so a link told of the closing can still use the
    // TField pointers it holds at that moment.
    clearFields();
    if (AfterClose)
        AfterClose(this);
}

// With windows, the rows in memory are just one stretch of the records, so an empty stretch counts
// only if no earlier window showed a record.
bool TDataSet::IsEmpty() const
{
    if (windowed_)
        return !visibleBefore_ && !anyVisible();
    return visibleCount() == 0;
}

// Rebuilds what is known of the shown rows. With nothing hidden the list stays empty and
// Shown::All says that place and row index are the same; otherwise the indexes are listed, so that
// of rows 0 to 4 with row 2 hidden the list holds 0, 1, 3, 4.
void TDataSet::listShown() const
{
    shownRows_.clear();
    const int n = int(rows_.size());
    int i = 0;
    while (i < n && visible(i))
        ++i;
    if (i == n) {
        shown_ = Shown::All;
        return;
    }
    shownRows_.reserve(size_t(n));
    // The rows before the first hidden one were already found visible and need no second test.
    for (int j = 0; j < i; ++j)
        shownRows_.push_back(j);
    for (; i < n; ++i)
        if (visible(i))
            shownRows_.push_back(i);
    shown_ = Shown::Listed;
}

// Gives the place among the shown rows, from 0, or -1 for a hidden row. With 0, 1, 3, 4 listed,
// row 3 is at place 2. The list is ascending, which the binary search needs.
int TDataSet::visibleIndex(int rowIndex) const
{
    if (rowIndex < 0 || rowIndex >= int(rows_.size()) || !visible(rowIndex))
        return -1;
    if (knowShown() == Shown::All)
        return rowIndex;
    return int(std::lower_bound(shownRows_.begin(), shownRows_.end(), rowIndex) - shownRows_.begin());
}

int TDataSet::rowOfBookmark(TBookmark b) const
{
    const int n = int(rows_.size());
    if (idsInOrder_) {
        // Rows appended take ever greater ids, and removing one keeps the order.
        const auto at = std::lower_bound(rows_.begin(), rows_.end(), b, [](const Row& r, TBookmark id) { return r.id < id; });
        return at != rows_.end() && at->id == b ? int(at - rows_.begin()) : -1;
    }
    // A row inserted before older ones put a greater id ahead of smaller ones, so the ids have to
    // be looked at one by one.
    for (int i = 0; i < n; ++i)
        if (rows_[size_t(i)].id == b)
            return i;
    return -1;
}

// Show gets the whole row, so each row's cells are filled in first. The test is made once, now: a
// row inserted later is not put to it. The current index stays where it is, even if that row is
// now hidden.
void TDataSet::FilterRows(const std::function<bool(std::span<const Variant> values)>& Show)
{
    CheckBrowseMode();
    for (Row& r : rows_) {
        materialize(r);
        r.filteredOut = !Show(r.values);
    }
    shownChanged();
    filtered_ = true;
    notifyDataSetChanged();
}

void TDataSet::FilterRowsAt(const std::function<bool(int rowIndex)>& Show)
{
    CheckBrowseMode();
    if (windowed_) {
        // The rows of later windows are not here yet, so the filter is kept for applyWindowFilter
        // to use as they load. First goes back to the start, so that windows already passed are
        // filtered too.
        windowFilter_ = Show;
        filtered_ = true;
        First();
        notifyDataSetChanged();
        return;
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i].filteredOut = !Show(int(i));
    shownChanged();
    filtered_ = true;
    notifyDataSetChanged();
}

void TDataSet::ClearRowFilter()
{
    if (!filtered_)
        return;
    if (windowFilter_) {
        windowFilter_ = nullptr;
        // Every window shows its records now.
        visibleBefore_ = visibleBefore_ || windowsPassed_ > 0;
    }
    for (Row& r : rows_)
        r.filteredOut = false;
    shownChanged();
    filtered_ = false;
    notifyDataSetChanged();
}

const QString& TDataSet::staticStringRefSlow(const char* name, QString& Spare) const
{
    return FieldByStaticName(name)->stringRefSlow(Spare);
}

QString TField::stringSlow() const
{
    const Variant& v = dataSet_->fieldValue(index_);
    if (const QString* s = storedString(v))
        return *s;
    return TextOf(v);
}

// Hands out the stored text itself where there is one, without a copy, and otherwise writes the
// text into Spare. The reference lasts as long as the cell is unchanged and Spare lives.
const QString& TField::stringRefSlow(QString& Spare) const
{
    const Variant& v = dataSet_->fieldValue(index_);
    if (const QString* s = storedString(v))
        return *s;
    if (!v.data_ptr().typeInterface())
        return dataset_detail::nulo<QString>();
    Spare = TextOf(v);
    return Spare;
}

// Null counts as zero.
Currency TField::currencySlow() const
{
    const Variant& v = dataSet_->fieldValue(index_);
    if (VarIsNull(v))
        return Currency();
    if (VarTypeId(v) == CurrencyTypeId())
        return *static_cast<const Currency*>(v.constData());
    return currencyOf(v);
}

QDateTime TField::dateTimeSlow() const { return VarToDateTime(dataSet_->fieldValue(index_)); }

// Stores a value already converted; convertIn is the caller's part. The value is in the row before
// the handlers run, so OnValidate reads the new one. An exception there stops OnChange and the
// notice, and the value stays until Cancel.
void TDataSet::setFieldValue(int fieldIndex, const Variant& v)
{
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        throw EDatabaseError(QStringLiteral("%1: o conjunto de dados não está em modo de edição ou inserção")
                                 .arg(name_.isEmpty() ? QStringLiteral("DataSet") : name_));
    Row* r = currentRow();
    if (!r)
        return;
    TField* f = fields_[size_t(fieldIndex)].get();
    materialize(*r);
    r->values[size_t(fieldIndex)] = v;
    if (f->DataType() == TFieldType::Blob || f->DataType() == TFieldType::Memo) {
        std::vector<bool>& flags = r->changes.make().blobModified;
        // The flags are made at the first Blob or Memo write to the row, one for each field, so
        // other rows carry none.
        if (flags.empty())
            flags.assign(fields_.size(), false);
        flags[size_t(fieldIndex)] = true;
    }
    if (f->OnValidate)
        f->OnValidate(f);
    if (f->OnChange)
        f->OnChange(f);
    notifyRecordChanged(f);
}

// Sets the position silently, with no scroll events and no notice.
void TDataSet::moveTo(int rowIndex, bool eofFlag, bool bofFlag)
{
    current_ = rowIndex;
    eof_ = eofFlag;
    bof_ = bofFlag;
}

// Moving to the row already current fires nothing. BeforeScroll runs while the old row is still
// current, so an exception there stops the move. The end flags are the caller's to set.
void TDataSet::scrollTo(int rowIndex)
{
    if (rowIndex == current_)
        return;
    if (BeforeScroll)
        BeforeScroll(this);
    current_ = rowIndex;
    // A scan reads dozens of cells per record and a long list does not fit
    // the cache: the next record's cells are fetched while this one is read.
    if (rowIndex >= 0 && size_t(rowIndex) + 1 < rows_.size()) {
        const Cells& proxima = rows_[size_t(rowIndex) + 1].values;
        const char* p = reinterpret_cast<const char*>(proxima.data());
        const char* const fim = p + proxima.size() * sizeof(Variant);
        // One fetch for each 64 bytes, a common cache line: cells taking 320 bytes need five. A
        // prefetch is a hint and does not fault.
        for (; p < fim; p += 64)
            __builtin_prefetch(p);
    }
    notifyScrolled();
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::First()
{
    CheckBrowseMode();
    int r = -1;
    if (windowed_) {
        rewindWindows();
        r = rowOfVisible(0);
        bool changed = false;
        // The filter may hide the whole first window, and then the first record shown lies in a
        // later one.
        if (r < 0 && advanceWindow(changed))
            r = rowOfVisible(0);
    } else {
        r = rowOfVisible(0);
    }
    scrollTo(r);
    eof_ = r < 0;
    bof_ = true;
}

void TDataSet::Last()
{
    CheckBrowseMode();
    int n = visibleCount();
    int r = rowOfVisible(n - 1);
    scrollTo(r);
    eof_ = true;
    bof_ = r < 0;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

void TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    // Walks from the current record, skipping deleted ones, so a scan over the
    // records stays linear.
    int n = int(rows_.size());
    // A current row that is missing or hidden, by a filter for instance, is replaced by the first
    // visible row, and the distance is counted from there.
    int at = current_;
    if (at < 0 || at >= n || !visible(at)) {
        at = -1;
        for (int i = 0; i < n && at < 0; ++i)
            if (visible(i))
                at = i;
        if (at < 0) {
            eof_ = bof_ = true;
            return;
        }
    }
    // Both flags fall before the walk, so a distance of 0 does no more than clear them.
    eof_ = bof_ = false;
    const int step = distance > 0 ? 1 : -1;
    for (int left = distance > 0 ? distance : -distance; left > 0; --left) {
        int next = at + step;
        while (next >= 0 && next < n && !visible(next))
            next += step;
        // Running off an end leaves the record at the last visible row reached and raises that
        // end's flag. From the third of four visible rows, MoveBy(3) stops on the fourth with eof_
        // up.
        if (next < 0 || next >= n) {
            if (step > 0 && windowed_) {
                bool changed = false;
                if (advanceWindow(changed)) {
                    n = int(rows_.size());
                    // Entering the next window counts as one step. advanceWindow left current_ at
                    // -1, so scrollTo sees a move even if the new row has the index of the old
                    // one.
                    at = rowOfVisible(0);
                    continue;
                }
                // The last window showed nothing: no record is current.
                if (changed)
                    at = -1;
            }
            (step > 0 ? eof_ : bof_) = true;
            break;
        }
        at = next;
    }
    scrollTo(at);
}

// A record being inserted has no number yet and gives 0, while CurrentRecord gives its place among
// the shown rows. A hidden or missing record gives 0 in both, as -1 + 1.
int TDataSet::RecNo() const
{
    if (state_ == TDataSetState::Insert)
        return 0;
    return visibleIndex(current_) + 1;
}

int TDataSet::CurrentRecord() const { return visibleIndex(current_) + 1; }

Variant TDataSet::RecordValue(int recNo, int fieldIndex) const
{
    int r = rowOfVisible(recNo - 1);
    if (r < 0 || fieldIndex < 0 || size_t(fieldIndex) >= cellCount(rows_[size_t(r)]))
        return Variant();
    return cell(rows_[size_t(r)], size_t(fieldIndex));
}

TDataSet::TBookmark TDataSet::RecordBookmark(int recNo) const
{
    int r = rowOfVisible(recNo - 1);
    return r < 0 ? 0 : rows_[size_t(r)].id;
}

int TDataSet::RecordOfBookmark(TBookmark b) const
{
    const int i = rowOfBookmark(b);
    return i < 0 ? 0 : visibleIndex(i) + 1;
}

// A number outside the shown records leaves the position alone, though a pending edit has been
// posted by then.
void TDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    int r = rowOfVisible(recNo - 1);
    if (r >= 0) {
        scrollTo(r);
        eof_ = bof_ = false;
    }
}

// Null matches only Null. Numbers are compared as amounts unless a partial key is asked for, so 10
// finds 10.00; the rest is compared as text, by its start for a partial key. If nothing matches,
// the current record stays.
bool TDataSet::Locate(const QString& fieldName, const Variant& value, bool caseInsensitive, bool partialKey)
{
    CheckBrowseMode();
    TField* f = FieldByName(fieldName);
    const QString wanted = VarToStr(value);
    for (int i = 0; i < int(rows_.size()); ++i) {
        const Row& r = rows_[size_t(i)];
        if (r.status == TUpdateStatus::Deleted)
            continue;
        const Variant& v = cell(r, size_t(f->Index()));
        bool match;
        if (VarIsNull(value) || VarIsNull(v)) {
            match = VarIsNull(value) && VarIsNull(v);
        } else if (IsNumericType(f->DataType()) && !partialKey) {
            try {
                match = VarToCurrency(v) == VarToCurrency(value);
            } catch (const EConvertError&) {
                // A value that is not a number simply does not match, so the search goes on to the
                // next row.
                match = false;
            }
        } else {
            QString have = VarToStr(v);
            Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            match = partialKey ? have.startsWith(wanted, cs) : have.compare(wanted, cs) == 0;
        }
        if (match) {
            scrollTo(i);
            eof_ = bof_ = false;
            return true;
        }
    }
    return false;
}

TDataSet::TBookmark TDataSet::GetBookmark() const
{
    const Row* r = currentRow();
    return r ? r->id : 0;
}

bool TDataSet::BookmarkValid(TBookmark b) const
{
    const int i = rowOfBookmark(b);
    // Under cached updates a deleted row stays in the list until it is settled, so finding its id
    // is not enough.
    return i >= 0 && rows_[size_t(i)].status != TUpdateStatus::Deleted;
}

bool TDataSet::GotoBookmark(TBookmark b)
{
    CheckBrowseMode();
    const int i = rowOfBookmark(b);
    if (i < 0 || rows_[size_t(i)].status == TUpdateStatus::Deleted)
        return false;
    scrollTo(i);
    eof_ = bof_ = false;
    return true;
}

void TDataSet::Edit()
{
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        return;
    if (!Active())
        throw EDatabaseError(QStringLiteral("%1: o conjunto de dados está fechado").arg(name_));
    // With no record to edit, an insertion starts instead.
    if (IsEmpty()) {
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(this);
    detach(*currentRow());
    original_values::Separate(*currentRow());
    // Taken after the originals are separated and before the state changes: Cancel puts this whole
    // copy back, and OldValue reads it as soon as the state is Edit.
    editBuffer_ = *currentRow();
    setState(TDataSetState::Edit);
    if (AfterEdit)
        AfterEdit(this);
}

void TDataSet::beginInsert(bool append)
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("%1: o conjunto de dados está fechado").arg(name_));
    // Posts a record already being inserted or edited, so repeated Append calls post one record
    // after another.
    CheckBrowseMode();
    if (BeforeInsert)
        BeforeInsert(this);
    placeInserted(Row(nextRowId_++, newCells()),
                  append || current_ < 0 ? int(rows_.size()) : current_);
    notifyDataSetChanged();
    // Called once the state is Insert and the row is current, so the handler can set starting
    // values through the fields.
    if (OnNewRecord)
        OnNewRecord(this);
    if (AfterInsert)
        AfterInsert(this);
}

void TDataSet::placeInserted(Row&& r, int at)
{
    r.status = TUpdateStatus::Inserted;
    // Saved before current_ moves to the new row, as Cancel returns from it.
    insertReturnTo_ = current_;
    // Checks the new id against both neighbours, before the insertion moves them. With ids 1, 2,
    // 3, id 4 placed at index 1 lands before id 2 and breaks the order, while at the end it keeps
    // it. The second test catches an id TNewRecord took in Begin when another row was added before
    // its Post.
    if ((at < int(rows_.size()) && rows_[size_t(at)].id < r.id) || (at > 0 && rows_[size_t(at) - 1].id > r.id))
        idsInOrder_ = false;
    rows_.insert(rows_.begin() + at, std::move(r));
    shownRowsMoved();
    insertedAt_ = at;
    current_ = at;
    eof_ = bof_ = false;
    setState(TDataSetState::Insert);
}

// Rows appended one after another repeat their texts down a column (the
// situation, the kind, the codes, the bank of every line of a file): a text
// equal to the row above's takes that row's copy, so the rows hold each
// repeated text once.
void TDataSet::shareTextsWithRowAbove(Row& row, const Row& above) const
{
    // Cells can be paired by index only when both rows have one for each field and the row above
    // has its values filled in.
    if (above.lazy || above.values.size() != row.values.size() || row.values.size() != fields_.size())
        return;
    // (Equal texts are shared whatever the column: the value stays the same.)
    Variant* const cells = row.values.data();
    const Variant* const acimaCells = above.values.data();
    const size_t n = row.values.size();
    for (size_t i = 0; i < n; ++i) {
        Variant& v = cells[i];
        const Variant& a = acimaCells[i];
        if (!VarHoldsString(v) || !VarHoldsString(a))
            continue;
        const QString& texto = *static_cast<const QString*>(v.constData());
        const QString& acima = *static_cast<const QString*>(a.constData());
        // Texts of one width that differ (numbers, keys) mostly differ at the end.
        if (texto.isSharedWith(acima) || texto.size() != acima.size()
            || (!texto.isEmpty() && texto.back() != acima.back()))
            continue;
        if (texto == acima)
            v = a;
    }
}

void TDataSet::Insert() { beginInsert(false); }
void TDataSet::Append() { beginInsert(true); }

// ---------------------------------------------------------------- TNewRecord

bool TNewRecord::mustGoThroughDataSet() const
{
    const TDataSet& d = dataSet_;
    // A record built apart is not in the rows until Post, so it will not do for a handler that
    // expects to find it current or for controls that show it.
    if (!d.ControlsDisabled() || d.BeforeInsert || d.AfterInsert || d.OnNewRecord || d.BeforePost || d.AfterPost
        || d.BeforeCancel || d.AfterCancel)
        return true;
    for (const auto& f : d.fields_)
        if (f->OnValidate || f->OnChange || f->DataType() == TFieldType::Blob || f->DataType() == TFieldType::Memo)
            return true;
    return false;
}

void TNewRecord::Begin()
{
    // As Append posts the record being inserted.
    if (apart_)
        Post();
    TDataSet& d = dataSet_;
    if (mustGoThroughDataSet()) {
        d.Append();
        return;
    }
    if (!d.Active())
        throw EDatabaseError(QStringLiteral("%1: o conjunto de dados está fechado").arg(d.name_));
    d.CheckBrowseMode();
    // The id is taken now, not at Post, so it can turn out smaller than that of a row added in
    // between.
    id_ = d.nextRowId_++;
    // Post moves the values out and leaves Nulls, so the buffer serves again without new memory.
    // After a Cancel, or with another number of fields, it is made anew.
    if (!valuesNull_ || values_.size() != d.fields_.size()) {
        values_.clear();
        values_.resize(d.fields_.size());
    }
    valuesNull_ = false;
    apart_ = true;
}

void TNewRecord::SetValue(int fieldIndex, Variant v)
{
    TField* f = dataSet_.fields_[size_t(fieldIndex)].get();
    if (!apart_) {
        f->SetValue(v);
        return;
    }
    Variant& cell = values_[size_t(fieldIndex)];
    // A value already in the stored form is swapped in, which costs no copy; what the cell held
    // goes away with v.
    if (f->keepsAsIs(v))
        cell.swap(v);
    else
        cell = f->convertIn(std::move(v));
}

namespace {

// A cell set to the value Faz makes: an empty cell (a Null of no type, as
// Begin leaves every cell) holds nothing to free, so the value is made
// straight in its place.
template <class Faz>
void ponhaNaCelula(Variant& cell, const Faz& faz)
{
    const Variant::DataPtr& d = cell.data_ptr();
    if (!d.is_shared && !d.typeInterface()) {
        new (&cell) Variant(faz());
        return;
    }
    cell = faz();
}

}  // namespace

void TNewRecord::SetText(int fieldIndex, const QString& text)
{
    const TField* f = dataSet_.fields_[size_t(fieldIndex)].get();
    // Takes the short way only if the text fits; longer text goes through SetValue, where
    // convertIn cuts it.
    if (apart_ && f->type_ == TFieldType::String && (f->size_ <= 0 || text.size() <= f->size_)) {
        Variant& cell = values_[size_t(fieldIndex)];
        if (!text.isEmpty())
            ponhaNaCelula(cell, [&] { return Variant(text); });
        else if (!VarIsNull(cell))
            cell = Variant();
        return;
    }
    SetValue(fieldIndex, text.isEmpty() ? Variant() : Variant(text));
}

void TNewRecord::SetInteger(int fieldIndex, qint64 n)
{
    if (apart_ && dataSet_.fields_[size_t(fieldIndex)]->type_ == TFieldType::LargeInt)
        ponhaNaCelula(values_[size_t(fieldIndex)], [n] { return Variant(qlonglong(n)); });
    else
        SetValue(fieldIndex, Variant(qlonglong(n)));
}

void TNewRecord::SetCurrency(int fieldIndex, Currency c)
{
    // A BCD cell holds a Currency as it is, so nothing has to be converted; other types go through
    // convertIn.
    if (apart_ && dataSet_.fields_[size_t(fieldIndex)]->type_ == TFieldType::BCD)
        ponhaNaCelula(values_[size_t(fieldIndex)], [c] { return Variant::fromValue(c); });
    else
        SetValue(fieldIndex, Variant::fromValue(c));
}

void TNewRecord::SetDate(int fieldIndex, const QDate& d)
{
    // An invalid date takes the long way, so that convertIn decides what is stored.
    if (apart_ && d.isValid() && dataSet_.fields_[size_t(fieldIndex)]->type_ == TFieldType::Date)
        ponhaNaCelula(values_[size_t(fieldIndex)], [&d] { return Variant(d); });
    else
        SetValue(fieldIndex, d);
}

const Variant& TNewRecord::Value(int fieldIndex) const
{
    return apart_ ? values_[size_t(fieldIndex)] : dataSet_.fieldValue(fieldIndex);
}

void TNewRecord::Post()
{
    TDataSet& d = dataSet_;
    if (!apart_) {
        d.Post();
        return;
    }
    // Cleared first: if a check below throws, the next Begin does not try to post this record
    // again.
    apart_ = false;
    if (!d.Active())
        throw EDatabaseError(QStringLiteral("%1: o conjunto de dados está fechado").arg(d.name_));
    d.CheckBrowseMode();
    const size_t campos = d.fields_.size();
    // Kept by column: the values move into the columns, each leaving a Null.
    if (CompactRows* colunas = values_.size() == campos ? d.compactStore() : nullptr;
        colunas && std::none_of(d.attributes_.cbegin(), d.attributes_.cend(),
                                [](const TFieldAttributes& a) { return a.Required; })) {
        valuesNull_ = true;
        d.placeInserted(d.rows_.CompactRow(id_, values_.data()), int(d.rows_.size()));
        d.notifyDataSetChanged();
        d.Post();
        return;
    }
    // The values move into the row's cells, each leaving a Null behind: the
    // buffer stays, all Null, for the next record.
    const size_t n = std::min(values_.size(), campos);
    // The data set may have been reopened with other fields since Begin. With 5 values and 3
    // fields, 3 move and 2 stay filled, so the buffer does not count as all Null and Begin makes
    // it anew.
    valuesNull_ = n == values_.size();
    d.placeInserted(d.rows_.CellsRow(id_, values_.data(), n, campos), int(d.rows_.size()));
    // Each value's change notice waits with this one: the controls are disabled.
    d.notifyDataSetChanged();
    // placeInserted left the state at Insert, so the record is now posted like one from Append,
    // applied at once or cached.
    d.Post();
}

void TNewRecord::Cancel()
{
    if (!apart_) {
        dataSet_.Cancel();
        return;
    }
    // The id taken by Begin is not given back; a gap in the ids does no harm to their order.
    apart_ = false;
    values_.clear();
}

// The answer for a data set with no way to write its rows. Post and Delete ask canModify first,
// but ApplyUpdates does not, so cached changes reach this throw there.
void TDataSet::applyRow(const Row&, TUpdateStatus)
{
    throw EDatabaseError(QStringLiteral("%1: o conjunto de dados não pode ser modificado").arg(name_));
}

// Asks the links to bring what was typed in the controls into the fields. Post does this first, so
// BeforePost and the test of required fields see it.
void TDataSet::UpdateRecord()
{
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        return;
    const Links links(links_.begin(), links_.end());
    for (TDataLink* l : links)
        l->UpdateData();
}

// An exception from BeforePost, a required field or applyRow leaves the state at Edit or Insert,
// so the user can correct the record or cancel it. Required fields are tested after BeforePost,
// which may still fill them.
void TDataSet::Post()
{
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        return;
    UpdateRecord();
    if (BeforePost)
        BeforePost(this);
    // Few fields are required: the settings say first whether any is, so a
    // record costs no search of its fields' settings by name.
    if (std::any_of(attributes_.cbegin(), attributes_.cend(), [](const TFieldAttributes& a) { return a.Required; }))
        for (const auto& f : fields_)
            if (f->Attributes().Required && f->IsNull())
                throw EDatabaseError(QStringLiteral("O campo '%1' deve ter um valor").arg(f->DisplayLabel()));
    Row* r = currentRow();
    const bool inserting = state_ == TDataSetState::Insert;
    if (inserting && insertedAt_ > 0)
        shareTextsWithRowAbove(*r, rows_[size_t(insertedAt_ - 1)]);
    if (!cachedUpdates_) {
        if (canModify())
            applyRow(*r, inserting ? TUpdateStatus::Inserted : TUpdateStatus::Modified);
        // Once written, the new values are the ones later changes are measured against, so the
        // separate originals end here.
        original_values::Share(*r);
        r->status = TUpdateStatus::Unmodified;
        r->changes.clearBlobFlags();
    } else {
        // A row inserted and then edited before it is applied stays Inserted, as the source still
        // has to be given a new record.
        if (!inserting && r->status == TUpdateStatus::Unmodified)
            r->status = TUpdateStatus::Modified;
        // A row applied earlier and changed again has to be written by the next ApplyUpdates.
        r->applied = false;
        // A row is listed once, at its first change: posting A, B and A again leaves A, B.
        if (std::find(changeOrder_.begin(), changeOrder_.end(), r->id) == changeOrder_.end())
            changeOrder_.push_back(r->id);
    }
    insertedAt_ = -1;
    setState(TDataSetState::Browse);
    notifyRecordChanged(nullptr);
    if (AfterPost)
        AfterPost(this);
}

void TDataSet::Cancel()
{
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        return;
    if (BeforeCancel)
        BeforeCancel(this);
    if (state_ == TDataSetState::Insert) {
        rows_.erase(rows_.begin() + insertedAt_);
        shownRowsMoved();
        int back = insertReturnTo_;
        if (back > insertedAt_)
            --back;
        if (back >= int(rows_.size()))
            back = int(rows_.size()) - 1;
        current_ = back;
        insertedAt_ = -1;
        eof_ = bof_ = rows_.empty();
        state_ = TDataSetState::Browse;
        notifyState();
        notifyDataSetChanged();
    } else {
        *currentRow() = editBuffer_;
        setState(TDataSetState::Browse);
        notifyRecordChanged(nullptr);
    }
    if (AfterCancel)
        AfterCancel(this);
}

// Ends a pending edit by posting it, not by dropping it, so a caller that merely moves can trigger
// a write and get its exceptions.
void TDataSet::CheckBrowseMode()
{
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        Post();
}

void TDataSet::Delete()
{
    if (state_ == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (!Active() || IsEmpty())
        throw EDatabaseError(QStringLiteral("%1: não há registro para excluir").arg(name_));
    // The unposted edit is dropped first, so the row is deleted with the values it had before.
    if (state_ == TDataSetState::Edit)
        Cancel();
    if (BeforeDelete)
        BeforeDelete(this);
    Row* r = currentRow();
    // The place among the shown rows is noted before the row goes, to choose the next current
    // record by it.
    int v = visibleIndex(current_);
    detach(*r);
    if (!cachedUpdates_) {
        if (canModify()) {
            original_values::Separate(*r);
            // Called before the row is erased, so a deletion the source refuses leaves the row in
            // the list.
            applyRow(*r, TUpdateStatus::Deleted);
        }
        rows_.erase(rows_.begin() + current_);
        shownRowsMoved();
    } else if (r->status == TUpdateStatus::Inserted) {
        // Copied before the erase, after which r no longer points to this row.
        qint64 id = r->id;
        rows_.erase(rows_.begin() + current_);
        shownRowsMoved();
        changeOrder_.erase(std::remove(changeOrder_.begin(), changeOrder_.end(), id), changeOrder_.end());
    } else {
        original_values::Separate(*r);
        TDataSet::RowChanges& c = r->changes.make();
        // Keeps the state before the deletion for RevertUpdate. A cell read as 10 and changed to
        // 20 is saved here as 20, while the deleted row goes back to 10.
        c.beforeDelete = r->values;
        c.statusBeforeDelete = r->status;
        r->values = r->original;
        r->status = TUpdateStatus::Deleted;
        // One row less shown: taken out of the list rather than the list
        // made again, so that deleting row after row stays linear.
        // (A filter may have hidden the current record: then it is not listed.)
        if (shown_ != Shown::Listed)
            shownChanged();
        else if (v >= 0)
            shownRows_.erase(shownRows_.begin() + v);
        r->applied = false;
        if (std::find(changeOrder_.begin(), changeOrder_.end(), r->id) == changeOrder_.end())
            changeOrder_.push_back(r->id);
    }
    int n = visibleCount();
    // The record that followed moves into the place of the deleted one and becomes current.
    // Deleting the last of 5, at place 4, leaves 4 records and makes place 3 current.
    if (v >= n)
        v = n - 1;
    current_ = rowOfVisible(v);
    eof_ = bof_ = n == 0;
    notifyDataSetChanged();
    if (AfterDelete)
        AfterDelete(this);
}

// Turning the cache off throws pending changes away through CancelUpdates; call ApplyUpdates and
// CommitUpdates first to keep them.
void TDataSet::SetCachedUpdates(bool on)
{
    if (cachedUpdates_ == on)
        return;
    if (!on && UpdatesPending())
        CancelUpdates();
    cachedUpdates_ = on;
}

bool TDataSet::UpdatesPending() const
{
    for (const Row& r : rows_)
        if (r.pending())
            return true;
    return false;
}

bool TDataSet::UpdatesPending(TUpdateStatus kind) const
{
    for (const Row& r : rows_)
        if (r.status == kind && r.pending())
            return true;
    return false;
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    const Row* r = currentRow();
    return r ? r->status : TUpdateStatus::Unmodified;
}

// Follows TField::OldValue outside an edit, but for the view's own row rather than the current
// one.
const Variant& TDataSet::RecordView::OldValue(const TField& f) const
{
    const size_t i = size_t(f.Index());
    if (!row_->original.empty())
        return row_->original[i];
    return row_->status == TUpdateStatus::Inserted ? RowStore::NullCell() : ds_->cell(*row_, i);
}

void TDataSet::ApplyUpdates()
{
    CheckBrowseMode();
    // The handler sees the modified rows together before the first one is written. The views point
    // into the row list, so it must not add or remove rows meanwhile.
    if (BeforeApplyModified) {
        std::vector<RecordView> modified;
        for (qint64 id : changeOrder_) {
            const int at = rowOfBookmark(id);
            auto it = at < 0 ? rows_.end() : rows_.begin() + at;
            if (it != rows_.end() && it->status == TUpdateStatus::Modified && !it->applied) {
                materialize(*it);
                modified.push_back(RecordView(*this, *it));
            }
        }
        if (!modified.empty())
            BeforeApplyModified(modified);
    }
    // Notes what this call has written. If A and B go through and C throws, A and B are marked as
    // not applied again, while rows applied by an earlier call keep their mark.
    std::vector<qint64> appliedNow;
    try {
        for (qint64 id : changeOrder_) {
            const int at = rowOfBookmark(id);
            auto it = at < 0 ? rows_.end() : rows_.begin() + at;
            if (it == rows_.end() || !it->pending() || it->applied)
                continue;
            applyRow(*it, it->status);
            // The status stays as it is, so the change can still be committed or cancelled; the
            // mark keeps a second ApplyUpdates from writing the row twice.
            it->applied = true;
            appliedNow.push_back(id);
        }
    } catch (...) {
        // The caller rolls the failed work back, so what this call wrote is
        // gone too: it must be written again by the next apply.
        for (Row& r : rows_)
            if (std::find(appliedNow.begin(), appliedNow.end(), r.id) != appliedNow.end())
                r.applied = false;
        throw;
    }
}

// For work rolled back after ApplyUpdates had succeeded: the next call writes the pending rows
// again.
void TDataSet::UnapplyUpdates()
{
    for (Row& r : rows_)
        r.applied = false;
}

void TDataSet::settleUpdates(bool commit)
{
    if (!commit && (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert))
        Cancel();
    // Remembered by id, because dropping rows shifts the indexes. If this very row is dropped, the
    // first row becomes current.
    const qint64 keep = GetBookmark();
    // Committing drops the deleted rows and keeps the new values; cancelling
    // drops the inserted rows and brings the read values back.
    const TUpdateStatus dropped = commit ? TUpdateStatus::Deleted : TUpdateStatus::Inserted;
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (it->status == dropped) {
            it = rows_.erase(it);
            continue;
        }
        // The originals are needed until the values are back, so Share comes after this.
        if (!commit && !it->original.empty())
            it->values = it->original;
        original_values::Share(*it);
        it->status = TUpdateStatus::Unmodified;
        it->applied = false;
        it->changes.clearBlobFlags();
        ++it;
    }
    changeOrder_.clear();
    shownChanged();
    current_ = rowOfBookmark(keep);
    if (current_ < 0 && !rows_.empty())
        current_ = 0;
    eof_ = bof_ = rows_.empty();
    notifyDataSetChanged();
}

// Undoes the pending change of one row and tells whether there was one. An inserted row is
// removed; an edit under way on any row is cancelled first.
bool TDataSet::RevertUpdate(TBookmark b)
{
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        Cancel();
    const int at = rowOfBookmark(b);
    auto it = at < 0 ? rows_.end() : rows_.begin() + at;
    if (it == rows_.end() || !it->pending())
        return false;
    const qint64 id = it->id;
    if (it->status == TUpdateStatus::Inserted) {
        rows_.erase(it);
        changeOrder_.erase(std::remove(changeOrder_.begin(), changeOrder_.end(), id), changeOrder_.end());
    } else {
        const TDataSet::RowChanges* c = it->changes.get();
        // A row modified and then deleted goes back in two steps. Read as 10, changed to 20 and
        // deleted, it returns to 20 as Modified at the first call and to 10 at the second; until
        // then it stays in changeOrder_, being still pending.
        const bool wasModified = it->status == TUpdateStatus::Deleted && c && c->statusBeforeDelete == TUpdateStatus::Modified;
        if (wasModified) {
            it->values = c->beforeDelete;
            it->status = TUpdateStatus::Modified;
        } else {
            if (!it->original.empty())
                it->values = it->original;
            original_values::Share(*it);
            it->status = TUpdateStatus::Unmodified;
            it->changes.clearBlobFlags();
            changeOrder_.erase(std::remove(changeOrder_.begin(), changeOrder_.end(), id), changeOrder_.end());
        }
        it->applied = false;
        // The reverted row becomes current, so a deleted record that comes back is the one in
        // view.
        current_ = int(it - rows_.begin());
    }
    shownChanged();
    if (current_ >= int(rows_.size()))
        current_ = int(rows_.size()) - 1;
    eof_ = bof_ = rows_.empty();
    notifyDataSetChanged();
    return true;
}

void TDataSet::CommitUpdates() { settleUpdates(true); }
void TDataSet::CancelUpdates() { settleUpdates(false); }

void TDataSet::RefreshRecord()
{
    throw EDatabaseError(QStringLiteral("%1: atualização do registro não disponível").arg(name_));
}

/*
 * Binds Qt edit widgets to the fields of a data set. A TFieldDataLink registers with a
 * TDataSource, and the notifications it receives end in OnDataChange, which shows the field in the
 * widget; UpdateRecord goes the other way, through OnUpdateData. User input has to pass BeginEdit
 * first, which brings the data set into an editing state or refuses. The flag modified_ marks
 * input not yet written, updating_ keeps a write from being reloaded over itself, and loading_
 * keeps a value set by code from passing for the user's choice. Suite editors without a data link
 * exchange their value as a Variant instead.
 */
#include "platform/ui/DBControls.h"

#include "platform/app/Application.h"
#include "platform/ui/Localizer.h"

#include <zorva/errors.h>

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void guarded(const std::function<void()>& f) { TApplication::instance().RunGuarded(f); }
}  // namespace

// Gate for user input: handlers call this before they touch the field, and on false they drop the
// input or put the old value back.
bool BeginEdit(TFieldDataLink& link, bool readOnly)
{
    if (readOnly)
        return false;
    // Set only once Edit has returned, so an Edit that throws leaves it false.
    bool ok = false;
    guarded([&] { ok = link.Edit(); });
    return ok;
}

// ---------------------------------------------------------------- TFieldDataLink

TFieldDataLink::~TFieldDataLink()
{
    // Leaves the client list, so the source does not go on notifying a link that is gone.
    if (source_)
        source_->RemoveClient(this);
}

void TFieldDataLink::SetDataSource(TDataSource* s)
{
    // Setting the same source again does nothing, which also keeps input that is still pending.
    if (source_ == s)
        return;
    if (source_)
        source_->RemoveClient(this);
    source_ = s;
    if (s)
        s->AddClient(this);
    // Needed for a null source too: Field() is then null and the widget empties itself.
    refresh();
}

void TFieldDataLink::SetFieldName(const QString& n)
{
    fieldName_ = n;
    refresh();
}

TDataSet* TFieldDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

// Looked up by name on each call, so no field pointer is held while the data set closes and
// reopens. Null without a source, with a closed data set or with an empty field name; callers have
// to expect that.
TField* TFieldDataLink::Field() const
{
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || fieldName_.isEmpty())
        return nullptr;
    return ds->FindField(fieldName_);
}

bool TFieldDataLink::Active() const
{
    TDataSet* ds = DataSet();
    return ds && ds->Active();
}

bool TFieldDataLink::Editing() const
{
    TDataSet* ds = DataSet();
    return ds && (ds->State() == TDataSetState::Edit || ds->State() == TDataSetState::Insert);
}

bool TFieldDataLink::Edit()
{
    TField* f = Field();
    // A non-null field implies a non-null source_, so the order of these tests matters.
    if (!f || f->Attributes().ReadOnly || !source_->Enabled())
        return false;
    // A record being inserted counts as editing and stays an insert. The state is read again
    // afterwards instead of assuming that the data set agreed.
    if (!Editing())
        DataSet()->Edit();
    return Editing();
}

// Drops pending input and shows the field again. Unlike refresh, it does so even while updating_
// is set.
void TFieldDataLink::Reset()
{
    modified_ = false;
    if (OnDataChange)
        OnDataChange();
}

// Writes pending input to the field. Does nothing if nothing was modified, if a write is already
// running, or if there is no field or no record in edit; in those cases modified_ stays as it was.
void TFieldDataLink::UpdateRecord()
{
    if (!modified_ || updating_ || !Editing() || !Field())
        return;
    // A write may come back as RecordChanged; with this flag set, refresh ignores it and does not
    // reload the widget in the middle of its own write.
    updating_ = true;
    try {
        if (OnUpdateData)
            OnUpdateData();
    } catch (...) {
        // Only updating_ is released: modified_ stays true, so the input is still pending and a
        // later UpdateRecord tries again.
        updating_ = false;
        throw;
    }
    updating_ = false;
    modified_ = false;
}

// Common end of the data notifications. It clears modified_ before showing the field, so input
// that was not written by UpdateRecord beforehand is lost, for instance when the record scrolls.
void TFieldDataLink::refresh()
{
    if (updating_)
        return;
    modified_ = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::DataSetChanged() { refresh(); }
void TFieldDataLink::RecordScrolled() { refresh(); }

void TFieldDataLink::RecordChanged(TField* field)
{
    // A null field stands for the whole record. A change to some other field is ignored, so it
    // does not wipe out what is being typed here.
    if (!field || field == Field())
        refresh();
}

void TFieldDataLink::LayoutChanged() { refresh(); }

void TFieldDataLink::StateChanged()
{
    // After a successful UpdateRecord modified_ is already false, so leaving the edit state then
    // reloads nothing here.
    if (!Editing() && modified_)
        refresh();  // a cancel threw away what was typed
    if (OnEditingChange)
        OnEditingChange();
}

// Tells keys that would change the text from those that only move or copy, so that navigating does
// not put the record into edit.
bool IsEditingKey(const QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::DeleteEndOfWord)
        || e->matches(QKeySequence::DeleteStartOfWord))
        return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    // Arrow keys carry no text, and Tab or Enter carry a control character that is not printable,
    // so none of them counts.
    return !e->text().isEmpty() && e->text().at(0).isPrint();
}

// ---------------------------------------------------------------- TDBEdit, TDBMemo

QString EditTextOf(TField* f)
{
    if (!f)
        return QString();
    // An amount shown with decimals ("#,##0.00") is edited with all of them,
    // without thousand separators: 13000,50, not 13000,5.
    const QString& fmt = f->Attributes().DisplayFormat;
    // The decimals are the characters after the point: "#,##0.00" has 8 characters with the point
    // at index 5, so 8 - 5 - 1 = 2.
    const int dot = int(fmt.indexOf(u'.'));
    const bool fraction = f->DataType() == TFieldType::BCD || f->DataType() == TFieldType::FMTBcd
                          || f->DataType() == TFieldType::Float;
    // Null values, other field types and formats without a point keep their plain string form.
    if (!fraction || dot < 0 || f->IsNull())
        return f->AsString();
    return f->AsCurrency().toString(int(fmt.size()) - dot - 1, formatSettings().DecimalSeparator);
}

void ShowText(QLineEdit* edit, TField* f) { edit->setText(EditTextOf(f)); }

namespace {

// An amount with a display format ("#,##0.00") is shown formatted, as
// everywhere else, while its edit has not the focus, and edited plain.
bool mostraFormatado(TField* f)
{
    return f && !f->IsNull() && f->Attributes().DisplayFormat.contains(u'.') &&
           (f->DataType() == TFieldType::BCD || f->DataType() == TFieldType::FMTBcd || f->DataType() == TFieldType::Float);
}

// Shows the field again when the edit takes or loses the focus.
class TextoDoFoco : public QObject {
public:
    TextoDoFoco(QWidget* edit, std::function<void(bool)> mostra) : QObject(edit), mostra_(std::move(mostra))
    {
        // The edit is also this object's parent and deletes it, so nobody has to keep the pointer.
        edit->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            mostra_(e->type() == QEvent::FocusIn);
        // The event is only observed; returning true would keep the focus change from the edit
        // itself.
        return false;
    }

private:
    std::function<void(bool)> mostra_;
};

}  // namespace

TDBEdit::TDBEdit(QWidget* parent, const QString& name) : TDBCustomEditOf<TLineEditBase>(parent)
{
    setObjectName(name);
    // What was typed and not yet written stays as typed.
    new TextoDoFoco(this, [this](bool entrou) {
        // setText does not emit textEdited, so swapping between the two forms does not look like
        // typing.
        if (!link_.IsModified() && mostraFormatado(Field()))
            setText(entrou ? EditTextOf(Field()) : Field()->DisplayText());
    });
}

void TDBEdit::showValue(TField* f)
{
    // An edit that has the focus gets the plain form even on a reload, so the user never has to
    // type into thousand separators.
    if (mostraFormatado(f) && !hasFocus() && !Focused())
        setText(f->DisplayText());
    else
        ShowText(this, f);
    // Only a positive size is a limit; passing 0 to QLineEdit would let no character in.
    if (f && f->DataType() == TFieldType::String && f->Size() > 0)
        setMaxLength(f->Size());
}

TDBMemo::TDBMemo(QWidget* parent, const QString& name) : TDBCustomEditOf<TCustomMemo>(parent) { setObjectName(name); }

// ---------------------------------------------------------------- dates

namespace {
QPixmap calendarArrow()
{
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(60, 60, 60));
    g.setPen(Qt::NoPen);
    // Y grows downwards, so the third point makes the triangle point down.
    const QPointF tri[3] = {QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)};
    g.drawPolygon(tri, 3);
    return p;
}
}  // namespace

TDateLine::TDateLine(QWidget* parent) : QLineEdit(parent)
{
    // Each 9 demands a digit and "_" shows the blanks. The slashes belong to the mask and remain
    // in text() even when nothing was typed.
    setInputMask(QStringLiteral("99/99/9999;_"));
    QAction* pick = addAction(QIcon(calendarArrow()), QLineEdit::TrailingPosition);
    QObject::connect(pick, &QAction::triggered, this, [this] { showCalendar(); });
}

// Looks for digits instead of testing text() for emptiness, because the mask's slashes are always
// there.
bool TDateLine::IsEmpty() const
{
    for (QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

// Returns an invalid QDate for an empty edit, but throws EConvertError for a partial or impossible
// date, so callers can tell "no date" from "bad date".
QDate TDateLine::Date() const
{
    QString digits;
    for (QChar c : text())
        if (c.isDigit())
            digits += c;
    if (digits.isEmpty())
        return QDate();
    QDate d;
    // Reads day, month, year: "05/03/2024" gives 05032024 and so 5 March 2024. With six digits the
    // year counts from 2000, so "05/03/24" is the same day. Any other number of digits leaves d
    // invalid and ends in the exception below.
    if (digits.size() == 8)
        d = QDate(digits.mid(4, 4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
    else if (digits.size() == 6)
        d = QDate(2000 + digits.mid(4, 2).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
    if (!d.isValid())
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(text()));
    return d;
}

void TDateLine::SetDate(const QDate& d)
{
    if (d.isValid())
        setText(d.toString(QStringLiteral("dd/MM/yyyy")));
    else
        clear();
}

// Opens the calendar below the edit and returns it, or null if the edit is read-only or disabled.
// The popup deletes itself when closed, so the pointer must not be kept beyond that.
QWidget* TDateLine::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return nullptr;
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(popup);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* cal = new QCalendarWidget(popup);
    // Month and day names in Portuguese, whatever the workstation's locale.
    cal->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    lay->addWidget(cal);
    QDate current;
    // A half-typed date makes Date() throw; the calendar should open all the same, on today.
    try {
        current = Date();
    } catch (const EConvertError&) {
    }
    cal->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    // Picking is typing: data-aware edits start their edit on textEdited.
    const auto escolhe = [this, popup](const QDate& d) {
        // The text has to be in place before the signal, which passes it on. SetDate by itself
        // emits only textChanged.
        SetDate(d);
        Q_EMIT textEdited(text());
        popup->close();
    };
    QObject::connect(cal, &QCalendarWidget::clicked, this, escolhe);
    // Only the suite's date editors set this flag; they get a row with today and clear buttons.
    if (suitePopup_) {
        auto* botoes = new QHBoxLayout;
        botoes->setContentsMargins(4, 2, 4, 4);
        for (const char* nome : {cxSDateToday, cxSDateClear}) {
            auto* b = new QPushButton(cxGetResourceString(nome), popup);
            b->setObjectName(QString::fromLatin1(nome));
            // Compares pointers, not characters, which works because the loop runs over these same
            // constants. The other button passes an invalid date, which SetDate turns into an
            // empty edit.
            const bool hoje = nome == cxSDateToday;
            QObject::connect(b, &QPushButton::clicked, this, [escolhe, hoje] { escolhe(hoje ? QDate::currentDate() : QDate()); });
            botoes->addWidget(b);
        }
        lay->addLayout(botoes);
    }
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    return popup;
}

TDateEdit::TDateEdit(QWidget* parent, const QString& name) : TDateLine(parent), TCustomEdit(this)
{
    setObjectName(name);
    // textChanged also fires when code calls SetDate, not only while typing.
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
        UserEvent([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

void ShowDate(TDateLine* edit, TField* f) { edit->SetDate(f && !f->IsNull() ? f->AsDateTime().date() : QDate()); }

// An empty edit writes null. A partial date throws inside Date(), before the field is touched.
void WriteDate(const TDateLine* edit, TField* f)
{
    QDate d = edit->Date();
    f->SetValue(d.isValid() ? Variant(d) : Variant());
}

TDBDateEdit::TDBDateEdit(QWidget* parent, const QString& name) : TDBCustomEditOf<TDateEdit>(parent) { setObjectName(name); }

// ---------------------------------------------------------------- check box, combo, radio group

TDBCheckBox::TDBCheckBox(QWidget* parent, const QString& name)
    : TDBCheckOf<TCustomCheckBox>(parent, QStringLiteral("True"), QStringLiteral("False"))
{
    setObjectName(name);
}

TDBComboBox::TDBComboBox(QWidget* parent, const QString& name) : TCustomComboBox(parent)
{
    setObjectName(name);
    link_.OnDataChange = [this] {
        loading_ = true;
        TField* f = Field();
        SetText(f ? f->AsString() : QString());
        loading_ = false;
    };
    link_.OnUpdateData = [this] { Field()->SetAsString(currentText()); };
    // Qt emits activated only for a choice by the user, so loading a record does not come through
    // here.
    QObject::connect(this, &QComboBox::activated, this, [this](int) {
        if (!BeginEdit(link_, readOnly_)) {
            // The box already shows the new choice, so a refusal has to load the field's value
            // again.
            link_.Reset();
            return;
        }
        // UpdateRecord ignores a link that is not marked modified, so this must come first. The
        // choice is written at once, without waiting for the focus to leave.
        link_.Modified();
        guarded([this] { link_.UpdateRecord(); });
    });
}

TDBRadioGroup::TDBRadioGroup(QWidget* parent, const QString& name) : TCustomRadioGroup(parent)
{
    setObjectName(name);
    link_.OnDataChange = [this] { showValue(); };
}

void TDBRadioGroup::SetValues(const QStringList& v)
{
    values_ = v;
    showValue();
}

void TDBRadioGroup::showValue()
{
    TField* f = Field();
    const QString v = f ? f->AsString() : QString();
    // With values_ set, the field holds the value while the user sees the item at the same
    // position: for values "A", "B" a field holding "B" selects the second item. Without values_
    // the captions themselves are stored. Text found in neither selects nothing.
    const QStringList& keys = values_.isEmpty() ? Items() : values_;
    items_.SetItemIndex(f ? int(keys.indexOf(v)) : -1);
}

void TDBRadioGroup::itemChosen(int index)
{
    if (!BeginEdit(link_, readOnly_)) {
        showValue();
        return;
    }
    guarded([this, index] {
        const QStringList& keys = values_.isEmpty() ? Items() : values_;
        items_.SetItemIndex(index);
        // value() yields an empty string if values_ has fewer entries than there are items.
        Field()->SetAsString(keys.value(index));
        Click();
    });
}

// ---------------------------------------------------------------- lookup combo

TLookupComboBase::TLookupComboBase(QWidget* parent) : QComboBox(parent), TControl(this)
{
    // Two links work together: list_ supplies the rows to choose from, link_ the field that
    // receives the chosen key.
    list_.OnDataChange = [this] { fillList(); };
    link_.OnDataChange = [this] { showKey(); };
    QObject::connect(this, &QComboBox::activated, this, [this](int i) {
        if (loading_ || i < 0 || i >= int(keys_.size()))
            return;
        // Without a data source the combo stands alone: the choice stays in the box and only
        // OnChange is told.
        if (!link_.DataSource()) {
            guarded([this] {
                if (OnChange)
                    OnChange(this);
            });
            return;
        }
        if (!BeginEdit(link_, readOnly_)) {
            showKey();
            return;
        }
        guarded([this, i] {
            Field()->SetValue(keys_[size_t(i)]);
            if (OnChange)
                OnChange(this);
        });
    });
}

void TLookupComboBase::SetKeyField(const QString& f)
{
    keyField_ = f;
    fillList();
}

void TLookupComboBase::SetListField(const QString& f)
{
    listField_ = f;
    fillList();
}

// Rebuilds the box from the list data set. Row i of the box and keys_[i] always belong together,
// so both are cleared and filled in step.
void TLookupComboBase::fillList()
{
    // Has to be read before the rows go, since an unbound combo has no field to get its key back
    // from.
    Variant current = KeyValue();
    loading_ = true;
    clear();
    keys_.clear();
    TDataSet* ds = list_.DataSet();
    TField* key = ds && ds->Active() ? ds->FindField(keyField_) : nullptr;
    // Of a list such as "NAME;CITY" only the first field is shown.
    TField* shown = ds && ds->Active() ? ds->FindField(listField_.section(u';', 0, 0)) : nullptr;
    if (key && shown)
        for (int r = 1; r <= ds->RecordCount(); ++r) {
            keys_.push_back(ds->RecordValue(r, key->Index()));
            addItem(shown->DisplayTextOf(ds->RecordValue(r, shown->Index())));
        }
    // Adding the first item to an empty QComboBox selects it, so the selection is removed before
    // the real key is looked up.
    setCurrentIndex(-1);
    loading_ = false;
    // A bound combo takes its key from the field again; an unbound one returns to its earlier key,
    // or to no selection if that row is gone.
    if (link_.DataSource())
        showKey();
    else
        SetKeyValue(current);
}

void TLookupComboBase::showKey()
{
    TField* f = Field();
    SetKeyValue(f ? f->Value() : Variant());
}

Variant TLookupComboBase::KeyValue() const
{
    int i = currentIndex();
    return i >= 0 && i < int(keys_.size()) ? keys_[size_t(i)] : Variant();
}

// Keys are compared as text, so the variant types need not match. The first match wins; a null or
// unknown key leaves nothing selected.
void TLookupComboBase::SetKeyValue(const Variant& v)
{
    loading_ = true;
    int found = -1;
    if (!VarIsNull(v))
        for (int i = 0; i < int(keys_.size()); ++i)
            if (VarToStr(keys_[size_t(i)]) == VarToStr(v)) {
                found = i;
                break;
            }
    setCurrentIndex(found);
    loading_ = false;
}

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent, const QString& name) : TLookupComboBase(parent) { setObjectName(name); }
TRxDBLookupCombo::TRxDBLookupCombo(QWidget* parent, const QString& name) : TLookupComboBase(parent) { setObjectName(name); }

TDBText::TDBText(QWidget* parent, const QString& name) : QLabel(parent), TControl(this)
{
    setObjectName(name);
    link_.OnDataChange = [this] {
        TField* f = Field();
        setText(f ? f->DisplayText() : QString());
    };
}

// ---------------------------------------------------------------- suite editors

void TcxCustomEdit::SetPropertiesReadOnly(bool r)
{
    readOnly_ = r;
    applyReadOnly(r);
}

namespace {
// The suite's editors tell every change of their value, loaded or typed.
template <class W, class Signal>
void avisaMudanca(W* w, Signal signal)
{
    QObject::connect(w, signal, w, [w] {
        TApplication::instance().RunGuarded([w] {
            if (w->OnChange)
                w->OnChange(w);
        });
    });
}
}  // namespace

TcxCustomTextEdit::TcxCustomTextEdit(QWidget* parent) : QLineEdit(parent), TcxCustomEdit(this)
{
    avisaMudanca(this, &QLineEdit::textChanged);
}

TcxTextEdit::TcxTextEdit(QWidget* parent, const QString& name) : TcxCustomTextEdit(parent) { setObjectName(name); }
TcxDBTextEdit::TcxDBTextEdit(QWidget* parent, const QString& name) : TcxDBEditOf<TcxCustomTextEdit>(parent) { setObjectName(name); }

TcxCustomDateEdit::TcxCustomDateEdit(QWidget* parent) : TDateLine(parent), TcxCustomEdit(this)
{
    suitePopup_ = true;
    avisaMudanca(this, &QLineEdit::textChanged);
}

// Null for an empty edit; a half-typed date throws, as in Date().
Variant TcxCustomDateEdit::EditValue() const
{
    QDate d = Date();
    return d.isValid() ? Variant(d) : Variant();
}

void TcxCustomDateEdit::SetEditValue(const Variant& v) { SetDate(VarIsNull(v) ? QDate() : VarToDateTime(v).date()); }

TcxDateEdit::TcxDateEdit(QWidget* parent, const QString& name) : TcxCustomDateEdit(parent) { setObjectName(name); }
TcxDBDateEdit::TcxDBDateEdit(QWidget* parent, const QString& name) : TcxDBEditOf<TcxCustomDateEdit>(parent) { setObjectName(name); }

TcxCustomCalcEdit::TcxCustomCalcEdit(QWidget* parent) : QLineEdit(parent), TcxCustomEdit(this)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    avisaMudanca(this, &QLineEdit::textChanged);
}

// Null for an empty edit, EConvertError for text that is no amount.
Variant TcxCustomCalcEdit::EditValue() const
{
    const FormatSettings& fs = formatSettings();
    QString t = text().trimmed();
    // With "." for thousands and "," for decimals, "1.234,50" becomes "1234,50" before it is
    // parsed.
    t.remove(fs.ThousandSeparator);
    if (t.isEmpty())
        return Variant();
    auto v = Currency::parse(t, fs.DecimalSeparator);
    if (!v)
        throw EConvertError(QStringLiteral("'%1' não é um valor válido").arg(text().trimmed()));
    return Variant::fromValue(*v);
}

void TcxCustomCalcEdit::SetEditValue(const Variant& v) { setText(VarToStr(v)); }

TcxCalcEdit::TcxCalcEdit(QWidget* parent, const QString& name) : TcxCustomCalcEdit(parent) { setObjectName(name); }
TcxDBCalcEdit::TcxDBCalcEdit(QWidget* parent, const QString& name) : TcxDBEditOf<TcxCustomCalcEdit>(parent) { setObjectName(name); }

TcxCustomMemo::TcxCustomMemo(QWidget* parent) : QPlainTextEdit(parent), TcxCustomEdit(this)
{
    // Tab moves to the next control instead of being typed into the memo.
    setTabChangesFocus(true);
    avisaMudanca(this, &QPlainTextEdit::textChanged);
}

void TcxCustomMemo::SetText(const QString& t)
{
    QString plain = t;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(plain);
}

TcxMemo::TcxMemo(QWidget* parent, const QString& name) : TcxCustomMemo(parent) { setObjectName(name); }
TcxDBMemo::TcxDBMemo(QWidget* parent, const QString& name) : TcxDBEditOf<TcxCustomMemo>(parent) { setObjectName(name); }

TcxCustomCheckBox::TcxCustomCheckBox(QWidget* parent) : QCheckBox(parent), TcxCustomEdit(this)
{
    QObject::connect(this, &QCheckBox::toggled, this, [this](bool) {
        // While a value is being loaded the toggle is not the user's, so no Click is raised.
        if (!loading_)
            UserEvent([this] { Click(); });
    });
}

// Qt calls this when the user clicks. QCheckBox has no read-only mode of its own, so staying in
// the current state here provides one without greying the box out.
void TcxCustomCheckBox::nextCheckState()
{
    if (readOnly_)
        return;
    QCheckBox::nextCheckState();
}

TcxCheckBox::TcxCheckBox(QWidget* parent, const QString& name) : TcxCustomCheckBox(parent) { setObjectName(name); }

TcxDBCheckBox::TcxDBCheckBox(QWidget* parent, const QString& name)
    : TDBCheckOf<TcxCustomCheckBox>(parent, QStringLiteral("1"), QStringLiteral("0"))
{
    setObjectName(name);
}

void TcxCustomRadioGroup::SetPropertiesItems(const std::vector<Item>& items)
{
    // Values and captions share their positions: the radio buttons know only captions, and
    // EditValue finds the value by index.
    cxItems_ = items;
    QStringList captions;
    for (const Item& i : items)
        captions << i.caption;
    items_.SetItems(captions);
}

Variant TcxCustomRadioGroup::EditValue() const
{
    int i = ItemIndex();
    return i >= 0 && i < int(cxItems_.size()) ? cxItems_[size_t(i)].value : Variant();
}

void TcxCustomRadioGroup::SetEditValue(const Variant& v)
{
    int found = -1;
    // The loop runs to the end, so of several equal values the last is selected. A null selects
    // nothing, even if an item's own value is null.
    for (int i = 0; i < int(cxItems_.size()); ++i)
        if (!VarIsNull(v) && VarToStr(cxItems_[size_t(i)].value) == VarToStr(v))
            found = i;
    items_.SetItemIndex(found);
}

void TcxCustomRadioGroup::itemChosen(int index)
{
    if (readOnly_) {
        items_.SetItemIndex(ItemIndex());
        return;
    }
    TRadioGroupBase<TcxCustomEdit>::itemChosen(index);
}

TcxRadioGroup::TcxRadioGroup(QWidget* parent, const QString& name) : TcxCustomRadioGroup(parent) { setObjectName(name); }

TcxDBRadioGroup::TcxDBRadioGroup(QWidget* parent, const QString& name) : TcxCustomRadioGroup(parent)
{
    setObjectName(name);
    link_.OnDataChange = [this] {
        TField* f = Field();
        SetEditValue(f ? f->Value() : Variant());
    };
}

void TcxDBRadioGroup::itemChosen(int index)
{
    // Read before BeginEdit, so that a refusal restores the item that was current when the choice
    // arrived.
    const int before = ItemIndex();
    if (!BeginEdit(link_, readOnly_)) {
        items_.SetItemIndex(before);
        return;
    }
    guarded([this, index] {
        items_.SetItemIndex(index);
        // Stores the item's value with its own type, not its caption. The index must be a position
        // in cxItems_, the list the captions were made from.
        Field()->SetValue(cxItems_[size_t(index)].value);
        Click();
    });
}

// ---------------------------------------------------------------- TRxDBSpinEdit

TRxDBSpinEdit::TRxDBSpinEdit(QWidget* parent, const QString& name) : TSpinEdit(parent, name)
{
    // QSpinBox keeps values within this range, so a field holding 120000 shows as 99999; loading
    // it does not mark the link modified.
    setRange(0, 99999);
    link_.OnDataChange = [this] {
        // setValue emits valueChanged, which would otherwise mark a freshly loaded record as
        // modified.
        loading_ = true;
        TField* f = Field();
        setValue(f && !f->IsNull() ? int(f->AsInteger()) : 0);
        loading_ = false;
    };
    link_.OnUpdateData = [this] {
        // Turns text still being typed into the value, so that value() is up to date when it is
        // written.
        interpretText();
        Field()->SetAsInteger(value());
    };
    QObject::connect(this, &QSpinBox::valueChanged, this, [this](int) {
        if (!loading_)
            link_.Modified();
    });
}

void TRxDBSpinEdit::keyPressEvent(QKeyEvent* e)
{
    // A refused key is swallowed here; keys that do not edit go through without starting an edit.
    if (IsEditingKey(e) && !BeginEdit(link_, isReadOnly()))
        return;
    TSpinEdit::keyPressEvent(e);
}

// The arrow buttons, the wheel and the up and down keys arrive here, and IsEditingKey does not
// recognise them, so the edit has to be started here as well.
void TRxDBSpinEdit::stepBy(int steps)
{
    if (!BeginEdit(link_, isReadOnly()))
        return;
    TSpinEdit::stepBy(steps);
}

void TRxDBSpinEdit::DoExit()
{
    // Written before the base class handles the exit, so whatever that triggers finds the new
    // value in the field. If the write throws, the base DoExit does not run.
    link_.UpdateRecord();
    TSpinEdit::DoExit();
}

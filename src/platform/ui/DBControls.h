#pragma once
// Data-aware controls: each shows one field of the current record of its data
// source and writes what the user typed back into it when the user leaves the
// control or the data set posts (the platform's UpdateRecord), so a post never
// loses typed text. Typing into a control of a browsing data set puts the data
// set into edit first. The controls follow the data set through TDataLink
// (plain virtual calls), never through Qt signals of the data set.
//
// Also here: the component suite's editors (Tcx...), which keep their
// read-only switch in their properties and their colour in their style.
#include "platform/db/DataSet.h"
#include "platform/ui/Controls.h"

#include <QKeyEvent>
#include <QPointer>
#include <type_traits>

// Joins one control to one field of a data source.
class TFieldDataLink : public TDataLink {
public:
    TFieldDataLink() = default;
    ~TFieldDataLink() override;

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* s);
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& n);
    TDataSet* DataSet() const;
    // The field in the open data set; nullptr when it is closed or has none of that name.
    TField* Field() const;
    bool Active() const;
    // The data set is in edit or insert state.
    bool Editing() const;
    // Puts a browsing data set into edit for the user's input; false when the
    // field cannot change (closed, no field, read-only).
    bool Edit();
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    // Shows the field's value again, dropping what was typed.
    void Reset();
    // Writes what was typed into the field (OnUpdateData) when it changed.
    void UpdateRecord();

    std::function<void()> OnDataChange;    // show the field's value
    std::function<void()> OnUpdateData;    // write the control's value into the field
    std::function<void()> OnEditingChange; // the data set entered or left edit

    void DataSetChanged() override;
    void RecordScrolled() override;
    void RecordChanged(TField* field) override;
    void LayoutChanged() override;
    void StateChanged() override;
    void UpdateData() override { UpdateRecord(); }

private:
    void refresh();
    QPointer<TDataSource> source_;
    QString fieldName_;
    bool modified_ = false;
    bool updating_ = false;
};

// What every data-aware control offers.
class TDBControl {
public:
    virtual ~TDBControl() = default;
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* s) { link_.SetDataSource(s); }
    QString DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& f) { link_.SetFieldName(f); }
    TField* Field() const { return link_.Field(); }
    TFieldDataLink& DataLink() { return link_; }

protected:
    TFieldDataLink link_;
};

// Reads the editing keys of a control: true when the key would change its
// text, so the data set must be put into edit first.
bool IsEditingKey(const QKeyEvent* e);
// Puts the data set into edit for the user's input; false when the input must
// be dropped (read-only, or the field cannot change). Errors go to the
// application's handler.
bool BeginEdit(TFieldDataLink& link, bool readOnly);

// Date edit "dd/mm/yyyy" with an empty state and a calendar to pick from.
// Text that is no date raises EConvertError when the value is read.
class TDateLine : public QLineEdit {
public:
    explicit TDateLine(QWidget* parent);
    QDate Date() const;
    void SetDate(const QDate& d);
    bool IsEmpty() const;
    // Opens the calendar pop-up (nothing when read-only or disabled).
    QWidget* showCalendar();

protected:
    // The suite's pop-up also has its "today" and "clear" buttons.
    bool suitePopup_ = false;
};

// RxLib's date edit (a kind of the platform's edits).
class TDateEdit : public TDateLine, public TCustomEdit {
public:
    explicit TDateEdit(QWidget* parent = nullptr, const QString& name = QString());
    QString Text() const override { return text(); }
    void SetText(const QString& t) override { setText(t); }
    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool r) override { setReadOnly(r); }
    void SelectAll() override { selectAll(); }
};

// What the data-aware editors share: a key that changes the text puts the
// data set into edit first (or is dropped), the typed text is marked, and
// leaving the editor (or the data set posting) writes it into the field.
template <class Base>
class TDBEditor : public Base, public TDBControl {
public:
    explicit TDBEditor(QWidget* parent) : Base(parent)
    {
        link_.OnDataChange = [this] {
            loadingField_ = true;
            showValue(Field());
            loadingField_ = false;
            fieldShown();
        };
        link_.OnUpdateData = [this] { writeValue(Field()); };
        if constexpr (std::is_base_of_v<QPlainTextEdit, Base>) {
            QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
                if (!loadingField_)
                    link_.Modified();
            });
        } else {
            QObject::connect(this, &QLineEdit::textEdited, this, [this] {
                if (!loadingField_ && BeginEdit(link_, inputRefused()))
                    link_.Modified();
            });
        }
    }
    void DoExit() override
    {
        link_.UpdateRecord();
        Base::DoExit();
    }

protected:
    virtual void showValue(TField* f) = 0;
    virtual void writeValue(TField* f) = 0;
    virtual bool inputRefused() const = 0;
    virtual void fieldShown() {}
    void keyPressEvent(QKeyEvent* e) override
    {
        bool edits = IsEditingKey(e);
        if constexpr (std::is_base_of_v<QPlainTextEdit, Base>)
            edits = edits || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (edits && !BeginEdit(link_, inputRefused()))
            return;
        Base::keyPressEvent(e);
    }
    bool loadingField_ = false;
};

// The platform's data-aware edits: ReadOnly is the control's own switch, and a
// read-only field locks the control too.
template <class Base>
class TDBCustomEditOf : public TDBEditor<Base> {
public:
    using TDBEditor<Base>::TDBEditor;
    bool ReadOnly() const override { return readOnly_; }
    void SetReadOnly(bool r) override
    {
        readOnly_ = r;
        apply();
    }

protected:
    bool inputRefused() const override { return readOnly_; }
    void fieldShown() override { apply(); }

private:
    void apply()
    {
        TField* f = this->Field();
        Base::SetReadOnly(readOnly_ || (f && f->Attributes().ReadOnly));
    }
    bool readOnly_ = false;
};

// The shown and written value of the text and date editors.
void ShowText(QLineEdit* edit, TField* f);
// The text a field is edited in (an amount with every decimal of its display format).
QString EditTextOf(TField* f);
void ShowDate(TDateLine* edit, TField* f);
void WriteDate(const TDateLine* edit, TField* f);

// ---------------------------------------------------------------- platform's data-aware controls

class TDBEdit : public TDBCustomEditOf<TLineEditBase> {
public:
    explicit TDBEdit(QWidget* parent = nullptr, const QString& name = QString());

protected:
    void showValue(TField* f) override;
    void writeValue(TField* f) override { f->SetAsString(text()); }
};

class TDBMemo : public TDBCustomEditOf<TCustomMemo> {
public:
    explicit TDBMemo(QWidget* parent = nullptr, const QString& name = QString());

protected:
    void showValue(TField* f) override { SetText(f ? f->AsString() : QString()); }
    void writeValue(TField* f) override { f->SetAsString(toPlainText()); }
};

class TDBDateEdit : public TDBCustomEditOf<TDateEdit> {
public:
    explicit TDBDateEdit(QWidget* parent = nullptr, const QString& name = QString());

protected:
    void showValue(TField* f) override { ShowDate(this, f); }
    void writeValue(TField* f) override { WriteDate(this, f); }
};

// What the data-aware check boxes share: a click puts the data set into edit
// and writes the checked or unchecked value.
template <class Base>
class TDBCheckOf : public Base, public TDBControl {
public:
    TDBCheckOf(QWidget* parent, const QString& checked, const QString& unchecked)
        : Base(parent), valueChecked_(checked), valueUnchecked_(unchecked)
    {
        link_.OnDataChange = [this] {
            this->loading_ = true;
            this->setChecked(FieldIsChecked(Field(), valueChecked_));
            this->loading_ = false;
        };
    }
    QString ValueChecked() const { return valueChecked_; }
    QString ValueUnchecked() const { return valueUnchecked_; }
    void SetValueChecked(const QString& v) { valueChecked_ = v; }
    void SetValueUnchecked(const QString& v) { valueUnchecked_ = v; }
    // A field holds the checked value (booleans by their truth).
    static bool FieldIsChecked(TField* f, const QString& checked);

protected:
    virtual bool inputRefused() const = 0;
    void nextCheckState() override
    {
        if (!BeginEdit(link_, inputRefused()))
            return;
        this->loading_ = true;
        QCheckBox::nextCheckState();
        this->loading_ = false;
        const bool on = this->isChecked();
        this->UserEvent([this, on] {
            Field()->SetAsString(on ? valueChecked_ : valueUnchecked_);
            this->Click();
        });
    }

private:
    QString valueChecked_, valueUnchecked_;
};

template <class Base>
bool TDBCheckOf<Base>::FieldIsChecked(TField* f, const QString& checked)
{
    if (!f || f->IsNull())
        return false;
    if (f->DataType() == TFieldType::Boolean)
        return f->AsBoolean();
    return f->AsString().compare(checked, Qt::CaseInsensitive) == 0;
}

class TDBCheckBox : public TDBCheckOf<TCustomCheckBox> {
public:
    explicit TDBCheckBox(QWidget* parent = nullptr, const QString& name = QString());
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }

protected:
    bool inputRefused() const override { return readOnly_; }

private:
    bool readOnly_ = false;
};

class TDBComboBox : public TCustomComboBox, public TDBControl {
public:
    explicit TDBComboBox(QWidget* parent = nullptr, const QString& name = QString());
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }

private:
    bool readOnly_ = false;
};

// The platform's data-aware radio group: the field holds the chosen item's
// value (Values, or the item's caption when there are no values).
class TDBRadioGroup : public TCustomRadioGroup, public TDBControl {
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr, const QString& name = QString());
    QStringList Values() const { return values_; }
    void SetValues(const QStringList& v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }

protected:
    void itemChosen(int index) override;

private:
    void showValue();
    QStringList values_;
    bool readOnly_ = false;
};

// Lookup combo: the field holds the key of a row of another data source; the
// list shows that source's ListField.
class TLookupComboBase : public QComboBox, public TControl, public TDBControl {
public:
    explicit TLookupComboBase(QWidget* parent);
    TDataSource* ListSource() const { return list_.DataSource(); }
    void SetListSource(TDataSource* s) { list_.SetDataSource(s); }
    QString KeyField() const { return keyField_; }
    void SetKeyField(const QString& f);
    QString ListField() const { return listField_; }
    void SetListField(const QString& f);
    Variant KeyValue() const;
    void SetKeyValue(const Variant& v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }

private:
    void fillList();
    void showKey();
    TFieldDataLink list_;
    QString keyField_, listField_;
    std::vector<Variant> keys_;
    bool loading_ = false;
    bool readOnly_ = false;
};

class TDBLookupComboBox : public TLookupComboBase {
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr, const QString& name = QString());
};

// RxLib's lookup combo (LookupSource, LookupField, LookupDisplay).
class TRxDBLookupCombo : public TLookupComboBase {
public:
    explicit TRxDBLookupCombo(QWidget* parent = nullptr, const QString& name = QString());
    void SetLookupSource(TDataSource* s) { SetListSource(s); }
    void SetLookupField(const QString& f) { SetKeyField(f); }
    void SetLookupDisplay(const QString& f) { SetListField(f); }
};

// A label that shows a field.
class TDBText : public QLabel, public TControl, public TDBControl {
public:
    explicit TDBText(QWidget* parent = nullptr, const QString& name = QString());
};

// ---------------------------------------------------------------- the component suite's editors

// Editors of the suite: read-only lives in the editor's properties, the
// colour in its style.
class TcxCustomEdit : public TControl {
public:
    using TControl::TControl;
    virtual bool PropertiesReadOnly() const { return readOnly_; }
    virtual void SetPropertiesReadOnly(bool r);
    QColor StyleColor() const { return Color(); }
    void SetStyleColor(const QColor& c) { SetColor(c); }

protected:
    virtual void applyReadOnly(bool) {}
    bool readOnly_ = false;
};

// The suite's data-aware editors: read-only lives in the properties.
template <class Base>
class TcxDBEditOf : public TDBEditor<Base> {
public:
    using TDBEditor<Base>::TDBEditor;

protected:
    bool inputRefused() const override { return this->PropertiesReadOnly(); }
};

class TcxCustomTextEdit : public QLineEdit, public TcxCustomEdit {
public:
    explicit TcxCustomTextEdit(QWidget* parent);
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }

protected:
    void applyReadOnly(bool r) override { setReadOnly(r); }
};

class TcxTextEdit : public TcxCustomTextEdit {
public:
    explicit TcxTextEdit(QWidget* parent = nullptr, const QString& name = QString());
};

class TcxDBTextEdit : public TcxDBEditOf<TcxCustomTextEdit> {
public:
    explicit TcxDBTextEdit(QWidget* parent = nullptr, const QString& name = QString());

protected:
    void showValue(TField* f) override { ShowText(this, f); }
    void writeValue(TField* f) override { f->SetAsString(text()); }
};

class TcxCustomDateEdit : public TDateLine, public TcxCustomEdit {
public:
    explicit TcxCustomDateEdit(QWidget* parent);
    // Null when empty.
    Variant EditValue() const;
    void SetEditValue(const Variant& v);

protected:
    void applyReadOnly(bool r) override { setReadOnly(r); }
};

class TcxDateEdit : public TcxCustomDateEdit {
public:
    explicit TcxDateEdit(QWidget* parent = nullptr, const QString& name = QString());
};

class TcxDBDateEdit : public TcxDBEditOf<TcxCustomDateEdit> {
public:
    explicit TcxDBDateEdit(QWidget* parent = nullptr, const QString& name = QString());

protected:
    void showValue(TField* f) override { ShowDate(this, f); }
    void writeValue(TField* f) override { WriteDate(this, f); }
};

// Calculator edit: a number (the field's own type decides the precision).
class TcxCustomCalcEdit : public QLineEdit, public TcxCustomEdit {
public:
    explicit TcxCustomCalcEdit(QWidget* parent);
    // The value as an amount; empty is Null, text that is no number raises EConvertError.
    Variant EditValue() const;
    void SetEditValue(const Variant& v);

protected:
    void applyReadOnly(bool r) override { setReadOnly(r); }
};

class TcxCalcEdit : public TcxCustomCalcEdit {
public:
    explicit TcxCalcEdit(QWidget* parent = nullptr, const QString& name = QString());
};

class TcxDBCalcEdit : public TcxDBEditOf<TcxCustomCalcEdit> {
public:
    explicit TcxDBCalcEdit(QWidget* parent = nullptr, const QString& name = QString());

protected:
    void showValue(TField* f) override { ShowText(this, f); }
    void writeValue(TField* f) override { f->SetValue(EditValue()); }
};

class TcxCustomMemo : public QPlainTextEdit, public TcxCustomEdit {
public:
    explicit TcxCustomMemo(QWidget* parent);
    QString Text() const { return toPlainText(); }
    void SetText(const QString& t);

protected:
    void applyReadOnly(bool r) override { setReadOnly(r); }
};

class TcxMemo : public TcxCustomMemo {
public:
    explicit TcxMemo(QWidget* parent = nullptr, const QString& name = QString());
};

class TcxDBMemo : public TcxDBEditOf<TcxCustomMemo> {
public:
    explicit TcxDBMemo(QWidget* parent = nullptr, const QString& name = QString());

protected:
    void showValue(TField* f) override { SetText(f ? f->AsString() : QString()); }
    void writeValue(TField* f) override { f->SetAsString(toPlainText()); }
};

class TcxCustomCheckBox : public QCheckBox, public TcxCustomEdit {
public:
    explicit TcxCustomCheckBox(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool c) { setChecked(c); }

protected:
    void nextCheckState() override;
    bool loading_ = false;
};

class TcxCheckBox : public TcxCustomCheckBox {
public:
    explicit TcxCheckBox(QWidget* parent = nullptr, const QString& name = QString());
};

class TcxDBCheckBox : public TDBCheckOf<TcxCustomCheckBox> {
public:
    explicit TcxDBCheckBox(QWidget* parent = nullptr, const QString& name = QString());

protected:
    bool inputRefused() const override { return PropertiesReadOnly(); }
};

// The suite's radio groups: each item has a caption and a value.
class TcxCustomRadioGroup : public TRadioGroupBase<TcxCustomEdit> {
public:
    explicit TcxCustomRadioGroup(QWidget* parent) : TRadioGroupBase<TcxCustomEdit>(parent) {}
    struct Item {
        QString caption;
        Variant value;
    };
    void SetPropertiesItems(const std::vector<Item>& items);
    const std::vector<Item>& PropertiesItems() const { return cxItems_; }
    // The chosen item's value; Null when none is chosen.
    Variant EditValue() const;
    void SetEditValue(const Variant& v);

protected:
    void itemChosen(int index) override;
    std::vector<Item> cxItems_;
};

class TcxRadioGroup : public TcxCustomRadioGroup {
public:
    explicit TcxRadioGroup(QWidget* parent = nullptr, const QString& name = QString());
};

class TcxDBRadioGroup : public TcxCustomRadioGroup, public TDBControl {
public:
    explicit TcxDBRadioGroup(QWidget* parent = nullptr, const QString& name = QString());

protected:
    void itemChosen(int index) override;
};

// RxLib's data-aware spin edit: a whole number; typing or stepping puts the
// data set into edit, leaving the edit (or the data set posting) writes it.
class TRxDBSpinEdit : public TSpinEdit, public TDBControl {
public:
    explicit TRxDBSpinEdit(QWidget* parent = nullptr, const QString& name = QString());
    void DoExit() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void stepBy(int steps) override;

private:
    bool loading_ = false;
};

#pragma once
// Controls of the library's forms on Qt Widgets, in the manner the forms expect
// of the platform: a name, a tag, alignment in the parent, focus that passes
// through the form (so an exit handler can keep it), and events as plain
// callbacks that a form binds to its handlers:
//
//     B_OK = new TSpeedButton(ToolBar1, "B_OK");
//     B_OK->SetCaption("&OK");
//     B_OK->OnClick = [this](QObject* Sender) { B_OKClick(Sender); };
//
// Each control class is a Qt widget plus the TControl mixin. The class tree
// follows the platform's where a rule tells controls apart by kind: "kind of"
// is IsKindOf<T> (a dynamic_cast), "exactly" is IsExactly<T> (a typeid test).
// Neither relies on Qt's meta objects, so controls of forms that the host
// created in its own copy of this code are told apart the same way.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <typeinfo>
#include <vector>

#include "platform/app/Currency.h"

class TForm;
class TPopupMenu;

using TNotifyEvent = std::function<void(QObject* Sender)>;
// Key is a Qt::Key (keypad Enter arrives as Qt::Key_Return); 0 consumes it.
using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
// Key is the character (Enter '\r', Esc 0x1B, Backspace 0x08); a null QChar consumes it.
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Colours by the platform's names.
extern const QColor clWhite, clBlack, clNavy, clRed, clMenu, clBtnFace, clWindow, clHighlight, clGray;

template <class T, class W>
bool IsKindOf(const W* w)
{
    return w && dynamic_cast<const T*>(w) != nullptr;
}
template <class T, class W>
bool IsExactly(const W* w)
{
    return w && typeid(*w) == typeid(T);
}
// The class name of a control, as the platform's ClassName gives it ("TEdit").
QString ClassName(const QObject* o);

class TControl {
public:
    explicit TControl(QWidget* self);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    QWidget* Widget() const { return self_; }
    QString Name() const { return self_->objectName(); }
    void SetName(const QString& n) { self_->setObjectName(n); }
    int Tag() const { return tag_; }
    void SetTag(int t) { tag_ = t; }

    // Position and size in the parent; alignment takes a side of the parent.
    int Left() const { return self_->x(); }
    int Top() const { return self_->y(); }
    int Width() const { return self_->width(); }
    int Height() const { return self_->height(); }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign a);

    // The control's own flag (it shows when its parents show).
    virtual bool Visible() const;
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return self_->isEnabled(); }
    virtual void SetEnabled(bool e) { self_->setEnabled(e); }
    QString Hint() const { return self_->toolTip(); }
    void SetHint(const QString& h) { self_->setToolTip(h); }

    // In the tab order (Tab and Enter stop here).
    bool TabStop() const;
    void SetTabStop(bool t);
    // Position among the siblings in the tab order (0-based).
    int TabOrder() const;
    void SetTabOrder(int order);
    int TabKey() const { return tabKey_; }

    QColor Color() const;
    virtual void SetColor(const QColor& c);
    void SetFontColor(const QColor& c);
    void SetFontBold(bool bold);

    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

    // The form the control sits on (nullptr when it is on none).
    TForm* ParentForm() const;
    // Visible and enabled up to its form (the form itself need not be shown yet).
    bool CanFocus() const;
    // The form's active control is this one.
    bool Focused() const;
    // Moves the focus here through the form: the control being left runs its
    // exit handler first, which may keep the focus.
    void SetFocus();

    TNotifyEvent OnClick, OnDblClick, OnEnter, OnExit, OnChange;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    // As code calls it: runs OnClick (errors reach the caller).
    virtual void Click();
    // The form calls these as the focus arrives and leaves. A data-aware
    // control writes its pending input before its own exit handler runs.
    virtual void DoEnter();
    virtual void DoExit();

    // Containers hold controls that the locking routines and the tab order
    // walk; every other control keeps its inner widgets to itself.
    virtual bool IsContainer() const { return false; }
    virtual QList<QWidget*> Controls() const;
    // Tab stays inside the control (memos that take tabs).
    virtual bool WantTabs() const { return false; }

    // The client rectangle aligned children share.
    virtual QRect ClientRect() const { return self_->contentsRect(); }
    // Lays out the aligned children (containers call it when they resize).
    void Realign();

protected:
    // Runs a handler for an event that came from the user (a click, a key):
    // errors go to the application's handler, as in the platform's message loop.
    static void UserEvent(const std::function<void()>& handler);
    void realignParent();

    QWidget* self_;

private:
    int tag_ = 0;
    int tabKey_;
    TAlign align_ = TAlign::alNone;
    TPopupMenu* popupMenu_ = nullptr;
    bool colorSet_ = false;
};

// The control a widget belongs to: itself, or the outermost control that holds
// it as an inner part (the line edit of a date edit, the viewport of a grid).
TControl* ControlOf(QWidget* w);
// Controls of a container in tab order, nested ones included (containers come
// before their children).
QList<TControl*> TabOrderList(QWidget* container);

// ---------------------------------------------------------------- containers

// Shared by the containers: realign on resize.
template <class Base>
class TContainerControl : public Base, public TControl {
public:
    explicit TContainerControl(QWidget* parent) : Base(parent), TControl(this) {}
    bool IsContainer() const override { return true; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        Base::resizeEvent(e);
        Realign();
    }
};

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TContainerControl<QFrame> {
public:
    explicit TPanel(QWidget* parent = nullptr, const QString& name = QString());
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    void SetBevelOuter(TBevelCut b);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString caption_;
};

class TGroupBox : public TContainerControl<QGroupBox> {
public:
    explicit TGroupBox(QWidget* parent = nullptr, const QString& name = QString());
    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }
    QRect ClientRect() const override;
};

// Tool bar: buttons side by side from the left, each ButtonWidth wide unless it
// is a divider.
class TToolBar : public TContainerControl<QFrame> {
public:
    explicit TToolBar(QWidget* parent = nullptr, const QString& name = QString());
    int ButtonWidth() const { return buttonWidth_; }
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonSize(int width, int height);
    // Lays the buttons out again (after one was added, hidden or shown).
    void Arrange();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void childEvent(QChildEvent* e) override;
    bool event(QEvent* e) override;

private:
    int buttonWidth_ = 70;
    int buttonHeight_ = 26;
};

class TTabSheet;

class TPageControl : public QTabWidget, public TControl {
public:
    explicit TPageControl(QWidget* parent = nullptr, const QString& name = QString());
    ~TPageControl() override;
    bool IsContainer() const override { return true; }
    QList<QWidget*> Controls() const override;
    int PageCount() const { return int(pages_.size()); }
    TTabSheet* Pages(int i) const { return pages_[size_t(i)]; }
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int i);

private:
    friend class TTabSheet;
    void addPage(TTabSheet* page);
    void removePage(TTabSheet* page);
    void showPage(TTabSheet* page, bool visible);
    std::vector<TTabSheet*> pages_;
};

// A page of a page control. TabVisible hides the page's tab.
class TTabSheet : public TContainerControl<QWidget> {
public:
    TTabSheet(TPageControl* pageControl, const QString& name = QString());
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    int PageIndex() const;

private:
    friend class TPageControl;
    QPointer<TPageControl> pageControl_;
    QString caption_;
    bool tabVisible_ = true;
};

// ---------------------------------------------------------------- static controls

class TLabel : public QLabel, public TControl {
public:
    explicit TLabel(QWidget* parent = nullptr, const QString& name = QString());
    QString Caption() const { return text(); }
    void SetCaption(const QString& c);
    // The control Alt + the caption's accelerator focuses.
    void SetFocusControl(TControl* c);

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };

class TBevel : public QFrame, public TControl {
public:
    explicit TBevel(QWidget* parent = nullptr, const QString& name = QString());
    void SetShape(TBevelShape s);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TBevelShape shape_ = TBevelShape::bsBox;
};

class TImage : public QLabel, public TControl {
public:
    explicit TImage(QWidget* parent = nullptr, const QString& name = QString());
    void SetPicture(const QPixmap& p);
    QPixmap Picture() const { return picture_; }
    void SetStretch(bool s);

private:
    QPixmap picture_;
};

// ---------------------------------------------------------------- buttons

// Speed buttons are flat, never take the focus and answer a click only.
class TSpeedButton : public QToolButton, public TControl {
public:
    explicit TSpeedButton(QWidget* parent = nullptr, const QString& name = QString());
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    void SetGlyph(const QIcon& icon);
    // The picture above the caption (the tool bars' "glyph layout top").
    void SetLayoutTop(bool top);
    void SetFlat(bool flat) { setAutoRaise(flat); }
    // Speed buttons of a group stay down (AllowAllUp, GroupIndex).
    bool Down() const { return isChecked(); }
    void SetDown(bool d);
    void SetGroupIndex(int g) { setCheckable(g != 0); }
};

// Push button; a modal result closes its modal form with that result.
class TButton : public QPushButton, public TControl {
public:
    explicit TButton(QWidget* parent = nullptr, const QString& name = QString());
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int r) { modalResult_ = r; }
    void Click() override;

private:
    int modalResult_ = 0;
};

// The divider between tool-bar buttons.
class TToolButton : public QFrame, public TControl {
public:
    explicit TToolButton(QWidget* parent = nullptr, const QString& name = QString());
};

class TBitBtn : public TButton {
public:
    explicit TBitBtn(QWidget* parent = nullptr, const QString& name = QString()) : TButton(parent, name) {}
    void SetGlyph(const QIcon& icon) { setIcon(icon); }
};

// ---------------------------------------------------------------- edits

// Edit-like controls (the platform's TCustomEdit): text, read-only, selection.
class TCustomEdit : public TControl {
public:
    using TControl::TControl;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& t) = 0;
    virtual bool ReadOnly() const = 0;
    virtual void SetReadOnly(bool r) = 0;
    virtual void SelectAll() = 0;
    virtual int MaxLength() const { return 0; }
    virtual void SetMaxLength(int) {}
};

// Shared by the single-line edits: a QLineEdit whose OnChange follows the text.
class TLineEditBase : public QLineEdit, public TCustomEdit {
public:
    explicit TLineEditBase(QWidget* parent);
    QString Text() const override { return text(); }
    void SetText(const QString& t) override { setText(t); }
    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool r) override { setReadOnly(r); }
    void SelectAll() override { selectAll(); }
    int MaxLength() const override { return maxLength() == 32767 ? 0 : maxLength(); }
    void SetMaxLength(int n) override { setMaxLength(n <= 0 ? 32767 : n); }
    // Upper-case typing (the platform's CharCase ecUpperCase).
    void SetUpperCase(bool u) { upper_ = u; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool upper_ = false;
};

class TEdit : public TLineEditBase {
public:
    explicit TEdit(QWidget* parent = nullptr, const QString& name = QString());
};

class TMaskEdit : public TLineEditBase {
public:
    explicit TMaskEdit(QWidget* parent = nullptr, const QString& name = QString());
    // Qt's input mask letters ("99/99/9999").
    void SetEditMask(const QString& m) { setInputMask(m); }
};

// Memos (the platform's TCustomMemo).
class TCustomMemo : public QPlainTextEdit, public TCustomEdit {
public:
    explicit TCustomMemo(QWidget* parent);
    QString Text() const override;
    void SetText(const QString& t) override;
    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool r) override { setReadOnly(r); }
    void SelectAll() override { selectAll(); }
    QStringList Lines() const;
    void SetLines(const QStringList& lines) { SetText(lines.join(u'\n')); }
    bool WantTabs() const override { return wantTabs_; }
    void SetWantTabs(bool w) { wantTabs_ = w; setTabChangesFocus(!w); }
    void SetBorder(bool border) { setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame); }
    // The most characters typing or pasting may leave in the memo (0: no
    // limit). A text set by the program is shown whole.
    int MaxLength() const override { return maxLength_; }
    void SetMaxLength(int n) override { maxLength_ = n < 0 ? 0 : n; }

protected:
    bool loading_ = false;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters may still be inserted in place of the selection.
    qsizetype Espaco() const;
    bool wantTabs_ = false;
    int maxLength_ = 0;
};

class TMemo : public TCustomMemo {
public:
    explicit TMemo(QWidget* parent = nullptr, const QString& name = QString());
};

class TSpinEdit : public QSpinBox, public TCustomEdit {
public:
    explicit TSpinEdit(QWidget* parent = nullptr, const QString& name = QString());
    QString Text() const override { return text(); }
    void SetText(const QString& t) override { setValue(t.toInt()); }
    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool r) override { setReadOnly(r); }
    void SelectAll() override { selectAll(); }
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    void SetRange(int min, int max) { setRange(min, max); }
};

// Amount edit: the value is fixed-point. Empty text is 0; text that is no
// amount raises EConvertError (on leaving the edit too, so the focus stays).
class TCurrencyEdit : public TLineEditBase {
public:
    explicit TCurrencyEdit(QWidget* parent = nullptr, const QString& name = QString());
    Currency Value() const;
    void SetValue(Currency v);
    void SetDecimalPlaces(int d) { decimals_ = d; }
    void DoExit() override;

private:
    int decimals_ = 2;
};

// ---------------------------------------------------------------- choices

class TCustomCheckBox : public QCheckBox, public TControl {
public:
    explicit TCustomCheckBox(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool c);

protected:
    bool loading_ = false;
};

class TCheckBox : public TCustomCheckBox {
public:
    explicit TCheckBox(QWidget* parent = nullptr, const QString& name = QString());
};

class TRadioButton : public QRadioButton, public TControl {
public:
    explicit TRadioButton(QWidget* parent = nullptr, const QString& name = QString());
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool c);

private:
    bool loading_ = false;
};

// The item buttons of a radio group, shared by the platform's groups and the
// suite's (which are no kind of each other). ItemIndex -1 = none.
class TRadioItems {
public:
    TRadioItems(QGroupBox* box, std::function<void(int)> chosen);
    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i);
    int Columns() const { return columns_; }
    void SetColumns(int c);
    QRadioButton* Button(int i) const { return buttons_[size_t(i)]; }
    int Count() const { return int(buttons_.size()); }
    void Arrange();

private:
    QGroupBox* box_;
    std::function<void(int)> chosen_;
    QStringList items_;
    std::vector<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool loading_ = false;
};

// Shared by the radio groups: a group box whose buttons are its items.
template <class Mixin>
class TRadioGroupBase : public QGroupBox, public Mixin {
public:
    explicit TRadioGroupBase(QWidget* parent)
        : QGroupBox(parent), Mixin(this), items_(this, [this](int i) { this->itemChosen(i); })
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }
    QStringList Items() const { return items_.Items(); }
    void SetItems(const QStringList& items) { items_.SetItems(items); }
    int ItemIndex() const { return items_.ItemIndex(); }
    void SetItemIndex(int i) { items_.SetItemIndex(i); }
    int Columns() const { return items_.Columns(); }
    void SetColumns(int c) { items_.SetColumns(c); }
    // One item's button (Enabled, Visible of a single choice).
    QRadioButton* Buttons(int i) const { return items_.Button(i); }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QGroupBox::resizeEvent(e);
        items_.Arrange();
    }
    // A click chose an item (data-aware groups write their field here).
    virtual void itemChosen(int index)
    {
        items_.SetItemIndex(index);
        this->UserEvent([this] { this->Click(); });
    }
    TRadioItems items_;
};

// The platform's radio groups (TCustomRadioGroup and its kinds).
class TCustomRadioGroup : public TRadioGroupBase<TControl> {
public:
    explicit TCustomRadioGroup(QWidget* parent) : TRadioGroupBase<TControl>(parent) {}
};

class TRadioGroup : public TCustomRadioGroup {
public:
    explicit TRadioGroup(QWidget* parent = nullptr, const QString& name = QString());
};

class TCustomComboBox : public QComboBox, public TControl {
public:
    explicit TCustomComboBox(QWidget* parent);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int i);
    QString Text() const { return currentText(); }
    void SetText(const QString& t);
    // Drop-down list (no typing) or drop-down with an edit.
    void SetDropDownList(bool list);

protected:
    bool loading_ = false;
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(QWidget* parent = nullptr, const QString& name = QString());
};

class TListBox : public QListWidget, public TControl {
public:
    explicit TListBox(QWidget* parent = nullptr, const QString& name = QString());
    QStringList Items() const;
    void SetItems(const QStringList& items);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int i) { setCurrentRow(i); }
    // The platform's comma text: items joined by commas, quoted when needed.
    QString CommaText() const;
    void SetCommaText(const QString& text);
};

// Comma text as the platform reads and writes it.
QString ToCommaText(const QStringList& items);
QStringList FromCommaText(const QString& text);

// Lays out aligned children of a container within its client rectangle, in the
// platform's order: top, bottom, left, right, then client.
void AlignControls(QWidget* container, QRect client);

/*
 * Builds a set of form controls out of Qt widgets, joining a widget to TControl, which adds
 * alignment, tab order, colours and handlers and reaches the widget through self_. A change of
 * bounds, alignment or visibility ends in realignParent, so the parent container lays its children
 * out again at once. Qt signals and mouse events travel the other way: a lambda or an override
 * catches them and passes them through UserEvent to OnClick, OnChange or OnDblClick. Several
 * controls share the loading_ convention: while it is set, a signal caused by code does not reach
 * the handler. Tab order rests on a number given at construction and is sorted on demand,
 * independently of Qt's own focus chain.
 */
#include "platform/ui/Controls.h"

#include "platform/app/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <zorva/errors.h>

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cxxabi.h>
#include <limits>
#include <memory>

const QColor clWhite(255, 255, 255);
const QColor clBlack(0, 0, 0);
const QColor clNavy(0, 0, 128);
const QColor clRed(255, 0, 0);
const QColor clMenu(240, 240, 240);
const QColor clBtnFace(240, 240, 240);
const QColor clWindow(255, 255, 255);
const QColor clHighlight(0, 120, 215);
const QColor clGray(128, 128, 128);

// typeid sees the dynamic type, so a QObject pointer to a derived object gives the derived name.
// The demangled text is allocated with malloc, hence std::free as the deleter. If demangling fails
// the mangled name is returned, and a null pointer gives an empty string.
QString ClassName(const QObject* o)
{
    if (!o)
        return QString();
    const char* mangled = typeid(*o).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

// ---------------------------------------------------------------- TControl

namespace {
// The counter is never reset, so a control created later sorts after the ones created before it,
// whichever parent they have.
int nextTabKey()
{
    static int key = 0;
    return ++key;
}
}  // namespace

TControl::TControl(QWidget* self) : self_(self), tabKey_(nextTabKey())
{
    // A control added to a form on screen shows, as on the platform, unless it
    // is hidden before control returns to the event loop.
    if (QWidget* p = self->parentWidget(); p && p->isVisible())
        QTimer::singleShot(0, self, [self] {
            // Qt sets this attribute on an explicit show as well as on an explicit hide, so a
            // choice the caller made in between stands. With self as the timer's context, the
            // callback is dropped if the widget dies first.
            if (!self->testAttribute(Qt::WA_WState_ExplicitShowHide))
                self->show();
        });
}

TControl::~TControl() = default;

// Negative sizes become 0. If the control is aligned, the realignment that follows overrides part
// or all of these bounds: an alTop control keeps only its height, for instance.
void TControl::SetBounds(int left, int top, int width, int height)
{
    self_->setGeometry(left, top, std::max(0, width), std::max(0, height));
    realignParent();
}

void TControl::SetAlign(TAlign a)
{
    align_ = a;
    realignParent();
}

// Asks for the hidden flag and not isVisible(), which would be false for every control on a form
// that is not on screen yet.
bool TControl::Visible() const { return !self_->isHidden(); }

void TControl::SetVisible(bool v)
{
    self_->setVisible(v);
    realignParent();
}

bool TControl::TabStop() const { return self_->focusPolicy() & Qt::TabFocus; }

// Turning the tab stop on also lets a click give focus; turning it off clears only the Tab bit, so
// a control that took focus by click still does.
void TControl::SetTabStop(bool t)
{
    int p = self_->focusPolicy();
    if (t)
        p |= Qt::TabFocus | Qt::ClickFocus;
    else
        p &= ~int(Qt::TabFocus);
    self_->setFocusPolicy(Qt::FocusPolicy(p));
}

namespace {
// The controls sharing w's parent, w included, sorted by tab key. A widget without a parent has no
// siblings and gives an empty list.
QList<TControl*> siblingsInTabOrder(QWidget* w)
{
    QList<TControl*> out;
    QWidget* p = w->parentWidget();
    if (!p)
        return out;
    TControl* pc = ControlOf(p);
    QList<QWidget*> kids;
    if (auto* c = dynamic_cast<TControl*>(p); c && c->IsContainer())
        kids = c->Controls();
    else if (pc && pc->Widget() != w && pc->IsContainer())
        kids = pc->Controls();
    else
        kids = p->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* k : kids)
        if (auto* c = dynamic_cast<TControl*>(k))
            out << c;
    std::stable_sort(out.begin(), out.end(), [](TControl* a, TControl* b) { return a->TabKey() < b->TabKey(); });
    return out;
}
}  // namespace

// The position is worked out on each call from the siblings' keys; without a parent it is -1.
int TControl::TabOrder() const { return int(siblingsInTabOrder(self_).indexOf(const_cast<TControl*>(this))); }

// Hands the siblings' existing keys out again in the new order, so no new number is needed and
// other parents are untouched. With A, B, C holding 3, 5, 9, moving C to 0 gives C 3, A 5 and B 9.
void TControl::SetTabOrder(int order)
{
    QList<TControl*> s = siblingsInTabOrder(self_);
    QList<int> keys;
    for (TControl* c : s)
        keys << c->tabKey_;
    s.removeAll(this);
    // The size is read after the removal, so an order that is too large puts the control last and
    // a negative one puts it first.
    s.insert(std::clamp(order, 0, int(s.size())), this);
    for (int i = 0; i < s.size(); ++i)
        s[i]->tabKey_ = keys[i];
}

QColor TControl::Color() const
{
    // A memo shows its text on Base; its own role is the frame's Window, a
    // colour that given back to it would grey the text.
    if (colorSet_ || qobject_cast<const QAbstractScrollArea*>(self_))
        return self_->palette().color(QPalette::Base);
    return self_->palette().color(self_->backgroundRole());
}

// Qt widgets take their background from different palette roles, so the three usual ones get the
// same colour. A child widget may otherwise leave its background unpainted, hence the auto fill.
// From here on Color() reads Base.
void TControl::SetColor(const QColor& c)
{
    QPalette pal = self_->palette();
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    self_->setPalette(pal);
    self_->setAutoFillBackground(true);
    colorSet_ = true;
}

void TControl::SetFontColor(const QColor& c)
{
    // Disabled controls keep the greyed text of the style.
    QPalette pal = self_->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(g, r, c);
    self_->setPalette(pal);
}

void TControl::SetFontBold(bool bold)
{
    QFont f = self_->font();
    f.setBold(bold);
    self_->setFont(f);
}

// Null when the top-level window is not a TForm, so callers must test the result.
TForm* TControl::ParentForm() const { return dynamic_cast<TForm*>(self_->window()); }

// Visibility and enabled state are judged up to the top window only, so the answer is already
// right before the form is shown. For the top window itself only the enabled state counts.
bool TControl::CanFocus() const
{
    QWidget* top = self_->window();
    if (self_ == top)
        return self_->isEnabled();
    return self_->isVisibleTo(top) && self_->isEnabledTo(top);
}

// Follows the form's ActiveControl and not Qt's focus widget; a control outside a TForm is never
// focused by this measure.
bool TControl::Focused() const
{
    TForm* f = ParentForm();
    return f && f->ActiveControl() == this;
}

// Inside a form the request goes to the form, which keeps track of the active control. The form
// itself, or a control in another kind of window, takes Qt focus directly.
void TControl::SetFocus()
{
    if (TForm* f = ParentForm(); f && f != self_)
        f->requestFocus(this);
    else
        self_->setFocus(Qt::OtherFocusReason);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(self_);
}

void TControl::DoEnter()
{
    if (OnEnter)
        OnEnter(self_);
}

void TControl::DoExit()
{
    if (OnExit)
        OnExit(self_);
}

// Child windows such as dialogs are Qt children too, but are not laid out or tabbed to inside this
// control, so they are left out.
QList<QWidget*> TControl::Controls() const
{
    QList<QWidget*> out;
    if (!IsContainer())
        return out;
    for (QWidget* w : self_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            out << w;
    return out;
}

void TControl::Realign() { AlignControls(self_, ClientRect()); }

// OnChange, OnDblClick and Click calls that start from a Qt signal or mouse event go through here.
// New signal connections should do the same, because Qt does not support exceptions that escape a
// slot into its event loop.
void TControl::UserEvent(const std::function<void()>& handler) { TApplication::instance().RunGuarded(handler); }

void TControl::realignParent()
{
    QWidget* p = self_->parentWidget();
    // A tool bar is tested first because it is a container too, but it places its children in a
    // row and not by their alignment.
    if (auto* bar = dynamic_cast<TToolBar*>(p))
        bar->Arrange();
    else if (auto* c = dynamic_cast<TControl*>(p); c && c->IsContainer())
        c->Realign();
}

// Finds the control that a widget belongs to, for instance when w is an inner part of a composite.
// The walk goes up to the window and overwrites found each time, so the outermost non-container
// wins. If there is none, w itself is returned when it is a control, which is how a container is
// found; otherwise null.
TControl* ControlOf(QWidget* w)
{
    TControl* found = nullptr;
    for (QWidget* p = w; p; p = p->parentWidget()) {
        auto* c = dynamic_cast<TControl*>(p);
        if (c && !c->IsContainer())
            found = c;
        if (p->isWindow())
            break;
    }
    if (!found && w)
        found = dynamic_cast<TControl*>(w);
    return found;
}

namespace {
// Depth first: a container comes out before its contents, and its contents before its next
// sibling. Keys are compared only among children of one container.
void collectTabOrder(QWidget* container, QList<TControl*>& out)
{
    QList<TControl*> kids;
    auto* cc = dynamic_cast<TControl*>(container);
    // Controls() is asked first because a page control's pages are not its direct Qt children.
    const QList<QWidget*> widgets = cc ? cc->Controls() : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : widgets)
        if (auto* c = dynamic_cast<TControl*>(w))
            kids << c;
    std::stable_sort(kids.begin(), kids.end(), [](TControl* a, TControl* b) { return a->TabKey() < b->TabKey(); });
    for (TControl* c : kids) {
        out << c;
        if (c->IsContainer())
            collectTabOrder(c->Widget(), out);
    }
}
}  // namespace

QList<TControl*> TabOrderList(QWidget* container)
{
    QList<TControl*> out;
    collectTabOrder(container, out);
    return out;
}

// Docks the children against the edges of client, a copy that shrinks with each one placed. In a
// 200 x 100 area, a top control 20 high and a bottom one 10 high leave rows 20 to 89; a left one
// 50 wide then gets 70 rows, and an alClient control gets 150 x 70 at (50, 20). Hidden controls
// are skipped, so their space goes to the others.
void AlignControls(QWidget* container, QRect client)
{
    QList<TControl*> kids;
    for (QWidget* w : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* c = dynamic_cast<TControl*>(w); c && c->Align() != TAlign::alNone && !w->isHidden())
            kids << c;
    // Sets the geometry on the widget directly; SetBounds would call realignParent and come back
    // into this function.
    auto place = [](TControl* c, const QRect& r) { c->Widget()->setGeometry(r); };
    // The order of the passes gives top and bottom controls the full width and leaves left and
    // right ones the height between them. alClient must come last, as it takes what remains
    // without reducing it.
    for (TAlign a : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (TControl* c : kids) {
            if (c->Align() != a)
                continue;
            const int h = c->Height(), w = c->Width();
            switch (a) {
            case TAlign::alTop: place(c, QRect(client.left(), client.top(), client.width(), h)); client.setTop(client.top() + h); break;
            // QRect::bottom() is the last row inside the rectangle, hence the + 1; with bottom 99
            // and height 10 the control starts at row 90. The right edge works the same way.
            case TAlign::alBottom: place(c, QRect(client.left(), client.bottom() - h + 1, client.width(), h)); client.setBottom(client.bottom() - h); break;
            case TAlign::alLeft: place(c, QRect(client.left(), client.top(), w, client.height())); client.setLeft(client.left() + w); break;
            case TAlign::alRight: place(c, QRect(client.right() - w + 1, client.top(), w, client.height())); client.setRight(client.right() - w); break;
            case TAlign::alClient: place(c, client); break;
            default: break;
            }
        }
    }
}

// ---------------------------------------------------------------- containers

TPanel::TPanel(QWidget* parent, const QString& name) : TContainerControl<QFrame>(parent)
{
    setObjectName(name);
    SetBevelOuter(TBevelCut::bvRaised);
}

void TPanel::SetCaption(const QString& c)
{
    caption_ = c;
    update();
}

void TPanel::SetBevelOuter(TBevelCut b)
{
    switch (b) {
    case TBevelCut::bvNone: setFrameStyle(QFrame::NoFrame); break;
    case TBevelCut::bvLowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case TBevelCut::bvRaised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
}

// The frame is drawn first and the caption centred inside it. Ampersands are removed because a
// panel has no mnemonic to underline.
void TPanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (caption_.isEmpty())
        return;
    QPainter p(this);
    p.drawText(contentsRect(), Qt::AlignCenter, QString(caption_).remove(u'&'));
}

TGroupBox::TGroupBox(QWidget* parent, const QString& name) : TContainerControl<QGroupBox>(parent) { setObjectName(name); }

// Keeps aligned children clear of the title line and the frame. With a font 15 high, a 100 x 60
// box leaves 96 x 41 starting at (2, 17).
QRect TGroupBox::ClientRect() const { return rect().adjusted(2, fontMetrics().height() + 2, -2, -2); }

TToolBar::TToolBar(QWidget* parent, const QString& name) : TContainerControl<QFrame>(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame);
}

void TToolBar::SetButtonSize(int width, int height)
{
    buttonWidth_ = width;
    buttonHeight_ = height;
    Arrange();
}

// Places the visible children left to right in tab order, without wrapping. A child keeps its own
// width if it has one, so SetButtonSize changes the height of existing buttons but not their
// width. Geometry is set directly to avoid re-entering through realignParent.
void TToolBar::Arrange()
{
    int x = 0;
    QList<TControl*> kids;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* c = dynamic_cast<TControl*>(w); c && !w->isHidden())
            kids << c;
    std::stable_sort(kids.begin(), kids.end(), [](TControl* a, TControl* b) { return a->TabKey() < b->TabKey(); });
    for (TControl* c : kids) {
        int w = c->Width() > 0 ? c->Width() : buttonWidth_;
        c->Widget()->setGeometry(x, 0, w, buttonHeight_);
        x += w;
    }
}

void TToolBar::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    Arrange();
}

void TToolBar::childEvent(QChildEvent* e)
{
    QFrame::childEvent(e);
    if (e->added() || e->removed())
        QTimer::singleShot(0, this, [this] { Arrange(); });
}

bool TToolBar::event(QEvent* e)
{
    if (e->type() == QEvent::Polish || e->type() == QEvent::Show)
        Arrange();
    return QFrame::event(e);
}

TPageControl::TPageControl(QWidget* parent, const QString& name) : QTabWidget(parent), TControl(this)
{
    setObjectName(name);
    // currentChanged fires for changes made by code too, including the first page added, so
    // OnChange must be ready for that.
    QObject::connect(this, &QTabWidget::currentChanged, this, [this](int) {
        UserEvent([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

// The pages are Qt children, freed only after this object's members: they must
// not reach back into the page list then.
TPageControl::~TPageControl()
{
    for (TTabSheet* p : pages_)
        p->pageControl_ = nullptr;
}

// QTabWidget parents its pages to an inner stacked widget, so a search of the direct children
// would find Qt's own parts and miss the pages.
QList<QWidget*> TPageControl::Controls() const
{
    QList<QWidget*> out;
    for (TTabSheet* p : pages_)
        out << p;
    return out;
}

TTabSheet* TPageControl::ActivePage() const { return dynamic_cast<TTabSheet*>(currentWidget()); }

// A null page or one whose tab is hidden is ignored, and the current page stays.
void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->TabVisible())
        setCurrentWidget(page);
}

void TPageControl::SetActivePageIndex(int i)
{
    if (i >= 0 && i < PageCount())
        SetActivePage(pages_[size_t(i)]);
}

void TPageControl::addPage(TTabSheet* page)
{
    // The page enters the list before addTab, because adding the first tab makes it current and
    // runs OnChange, which may look the page up.
    pages_.push_back(page);
    addTab(page, page->Caption());
}

// Only the list is updated: this runs from the page's destructor, and Qt drops the tab itself when
// the page goes away.
void TPageControl::removePage(TTabSheet* page)
{
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
}

// The tab is hidden, not removed, so Qt's tab indexes keep matching the positions in pages_.
void TPageControl::showPage(TTabSheet* page, bool visible) { setTabVisible(indexOf(page), visible); }

// Starts without a parent; addPage gives it one through addTab. Without a page control the sheet
// stays parentless and its creator must delete it.
TTabSheet::TTabSheet(TPageControl* pageControl, const QString& name)
    : TContainerControl<QWidget>(nullptr), pageControl_(pageControl)
{
    setObjectName(name);
    if (pageControl)
        pageControl->addPage(this);
}

TTabSheet::~TTabSheet()
{
    if (pageControl_)
        pageControl_->removePage(this);
}

void TTabSheet::SetCaption(const QString& c)
{
    caption_ = c;
    if (pageControl_)
        pageControl_->setTabText(pageControl_->indexOf(this), c);
}

void TTabSheet::SetTabVisible(bool v)
{
    tabVisible_ = v;
    if (pageControl_)
        pageControl_->showPage(this, v);
}

// Counts pages with hidden tabs as well; -1 means the sheet belongs to no page control.
int TTabSheet::PageIndex() const
{
    if (!pageControl_)
        return -1;
    for (int i = 0; i < pageControl_->PageCount(); ++i)
        if (pageControl_->Pages(i) == this)
            return i;
    return -1;
}

// ---------------------------------------------------------------- static controls

namespace {
// "&Nome" shows as "Nome" where no mnemonic applies; "&&" is one ampersand.
QString withoutAccelerator(const QString& c)
{
    QString out;
    for (int i = 0; i < c.size(); ++i) {
        // The pair is tested before the single ampersand and skipped as a whole: "A&&B" gives
        // "A&B". A lone ampersand at the very end is dropped.
        if (c[i] == u'&' && i + 1 < c.size() && c[i + 1] == u'&') {
            out += u'&';
            ++i;
        } else if (c[i] != u'&') {
            out += c[i];
        }
    }
    return out;
}
}  // namespace

TLabel::TLabel(QWidget* parent, const QString& name) : QLabel(parent), TControl(this) { setObjectName(name); }

// The buddy is tested when the caption is set, so SetFocusControl has to come first for the
// mnemonic to work; otherwise the ampersand is already stripped.
void TLabel::SetCaption(const QString& c) { setText(buddy() ? c : withoutAccelerator(c)); }

void TLabel::SetFocusControl(TControl* c) { setBuddy(c ? c->Widget() : nullptr); }

void TLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // For a double click Qt delivers release, double click and release, so Click runs both before
    // and after OnDblClick.
    UserEvent([this] { Click(); });
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLabel::mouseDoubleClickEvent(e);
    UserEvent([this] {
        if (OnDblClick)
            OnDblClick(this);
    });
}

TBevel::TBevel(QWidget* parent, const QString& name) : QFrame(parent), TControl(this) { setObjectName(name); }

void TBevel::SetShape(TBevelShape s)
{
    shape_ = s;
    update();
}

// Draws etched lines two pixels thick, the dark one with a light one just below or to its right.
// That is why the bottom and right shapes start one pixel inside: with a height of 10 the dark
// line is on row 8 and the light one on row 9.
void TBevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor dark(160, 160, 160), light(255, 255, 255);
    const QRect r = rect();
    auto hline = [&](int y) {
        p.setPen(dark);
        p.drawLine(r.left(), y, r.right(), y);
        p.setPen(light);
        p.drawLine(r.left(), y + 1, r.right(), y + 1);
    };
    auto vline = [&](int x) {
        p.setPen(dark);
        p.drawLine(x, r.top(), x, r.bottom());
        p.setPen(light);
        p.drawLine(x + 1, r.top(), x + 1, r.bottom());
    };
    switch (shape_) {
    case TBevelShape::bsTopLine: hline(r.top()); break;
    case TBevelShape::bsBottomLine: hline(r.bottom() - 1); break;
    case TBevelShape::bsLeftLine: vline(r.left()); break;
    case TBevelShape::bsRightLine: vline(r.right() - 1); break;
    default:
        p.setPen(dark);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, so the rectangle is reduced to keep the right and bottom sides in view.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    }
}

TImage::TImage(QWidget* parent, const QString& name) : QLabel(parent), TControl(this) { setObjectName(name); }

void TImage::SetPicture(const QPixmap& p)
{
    picture_ = p;
    setPixmap(p);
}

void TImage::SetStretch(bool s) { setScaledContents(s); }

// ---------------------------------------------------------------- buttons

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name) : QToolButton(parent), TControl(this)
{
    setObjectName(name);
    // A click leaves the focus where it was, so pressing the button does not by itself make the
    // edit being typed in lose focus.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Arrange respects a width that is already set, so the bar's button size has to be taken over
    // here.
    if (auto* bar = dynamic_cast<TToolBar*>(parent))
        resize(bar->ButtonWidth(), bar->ButtonHeight());
    QObject::connect(this, &QToolButton::clicked, this, [this] { UserEvent([this] { Click(); }); });
}

// Only the text-only style is replaced, so a layout chosen earlier with SetLayoutTop survives.
void TSpeedButton::SetGlyph(const QIcon& icon)
{
    setIcon(icon);
    if (toolButtonStyle() == Qt::ToolButtonTextOnly)
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::SetLayoutTop(bool top) { setToolButtonStyle(top ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon); }

void TSpeedButton::SetDown(bool d)
{
    // Qt ignores setChecked on a button that is not checkable. The change emits toggled and not
    // clicked, so Click does not run; later user clicks toggle the button.
    setCheckable(true);
    setChecked(d);
}

TButton::TButton(QWidget* parent, const QString& name) : QPushButton(parent), TControl(this)
{
    setObjectName(name);
    // In a QDialog push buttons are auto-default, and Enter would press one that the form never
    // named as its default.
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, this, [this] { UserEvent([this] { Click(); }); });
}

// The modal result is set before the handler runs, so OnClick can still change it on the form.
void TButton::Click()
{
    if (modalResult_ != 0)
        if (TForm* f = ParentForm())
            f->SetModalResult(modalResult_);
    TControl::Click();
}

// Draws just a vertical separator line. On a tool bar it keeps the width of 8, while Arrange
// replaces the height.
TToolButton::TToolButton(QWidget* parent, const QString& name) : QFrame(parent), TControl(this)
{
    setObjectName(name);
    setFrameStyle(QFrame::VLine | QFrame::Sunken);
    resize(8, 26);
}

// ---------------------------------------------------------------- edits

TLineEditBase::TLineEditBase(QWidget* parent) : QLineEdit(parent), TCustomEdit(this)
{
    // textChanged and not textEdited: OnChange also runs when code sets a different text.
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
        UserEvent([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

// Typed letters are replaced by a copy of the event carrying the upper-case text. Control
// characters, such as the one Ctrl+V produces, equal their upper case and pass unchanged, so
// shortcuts keep working. The early return keeps the original from being typed as well.
void TLineEditBase::keyPressEvent(QKeyEvent* e)
{
    if (upper_ && !e->text().isEmpty() && e->text() != e->text().toUpper()) {
        QKeyEvent up(e->type(), e->key(), e->modifiers(), e->text().toUpper(), e->isAutoRepeat(), ushort(e->count()));
        QLineEdit::keyPressEvent(&up);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TLineEditBase::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    UserEvent([this] {
        if (OnDblClick)
            OnDblClick(this);
    });
}

TEdit::TEdit(QWidget* parent, const QString& name) : TLineEditBase(parent) { setObjectName(name); }

TMaskEdit::TMaskEdit(QWidget* parent, const QString& name) : TLineEditBase(parent) { setObjectName(name); }

TCustomMemo::TCustomMemo(QWidget* parent) : QPlainTextEdit(parent), TCustomEdit(this)
{
    // Tab moves on to the next control instead of entering a tab character.
    setTabChangesFocus(true);
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_)
            return;
        UserEvent([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

QString TCustomMemo::Text() const { return toPlainText(); }

// Line ends are reduced to \n. The length limit applies to user input and not here, so a text
// longer than maxLength_ can be loaded.
void TCustomMemo::SetText(const QString& t)
{
    QString plain = t;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(plain);
}

// How many more characters fit. Selected text counts as free because the input will replace it:
// with a limit of 10, 10 characters present and 3 selected, 3 fit. A limit of 0 or less means
// none, and a text already over the limit gives 0, not a negative number.
qsizetype TCustomMemo::Espaco() const
{
    if (maxLength_ <= 0)
        return std::numeric_limits<qsizetype>::max();
    const QTextCursor c = textCursor();
    const qsizetype usados = toPlainText().size() - (c.selectionEnd() - c.selectionStart());
    return std::max<qsizetype>(0, maxLength_ - usados);
}

void TCustomMemo::keyPressEvent(QKeyEvent* e)
{
    // Only keys that insert something are held back; arrows, Backspace and Ctrl or Alt
    // combinations pass even when the memo is full. The refused key is accepted so that it does
    // not travel on to the parent.
    if (maxLength_ > 0 && !isReadOnly() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const bool quebra = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const QString t = e->text();
        const bool insere = quebra || (!t.isEmpty() && t.at(0).isPrint());
        if (insere && Espaco() < (quebra ? 1 : t.size())) {
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

// Composed text arrives here and not as key presses, so the limit is applied again. With room for
// 2, a commit of "ção" becomes "çã"; the preedit text, attributes and replacement range are
// carried over unchanged.
void TCustomMemo::inputMethodEvent(QInputMethodEvent* e)
{
    if (maxLength_ > 0 && !e->commitString().isEmpty()) {
        const qsizetype espaco = Espaco();
        if (e->commitString().size() > espaco) {
            QInputMethodEvent cortado(e->preeditString(), e->attributes());
            cortado.setCommitString(e->commitString().left(espaco), e->replacementStart(), e->replacementLength());
            QPlainTextEdit::inputMethodEvent(&cortado);
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(e);
}

// Paste and drop come through here. What does not fit is cut off, instead of the whole insertion
// being refused.
void TCustomMemo::insertFromMimeData(const QMimeData* source)
{
    if (maxLength_ <= 0 || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString t = source->text();
    // \r\n must be replaced before the lone \r, or each Windows line end would become two breaks.
    // Doing this before measuring makes a line end count as one character: "a\r\nb" needs room for
    // 3.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    const qsizetype espaco = Espaco();
    if (t.size() > espaco)
        t.truncate(espaco);
    if (!t.isEmpty())
        insertPlainText(t);
}

QStringList TCustomMemo::Lines() const
{
    QString t = toPlainText();
    // Splitting an empty string would give one empty line, so an empty memo is handled apart and
    // has no lines.
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

void TCustomMemo::mouseDoubleClickEvent(QMouseEvent* e)
{
    QPlainTextEdit::mouseDoubleClickEvent(e);
    UserEvent([this] {
        if (OnDblClick)
            OnDblClick(this);
    });
}

TMemo::TMemo(QWidget* parent, const QString& name) : TCustomMemo(parent) { setObjectName(name); }

TSpinEdit::TSpinEdit(QWidget* parent, const QString& name) : QSpinBox(parent), TCustomEdit(this)
{
    setObjectName(name);
    // QSpinBox starts with the range 0 to 99 and would clamp values outside it.
    setRange(-2147483647, 2147483647);
    QObject::connect(this, &QSpinBox::valueChanged, this, [this](int) {
        UserEvent([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

TCurrencyEdit::TCurrencyEdit(QWidget* parent, const QString& name) : TLineEditBase(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The thousands separator is removed before parsing: with "." and "," as separators, "1.234,50" is
// parsed as "1234,50". A blank field gives a default Currency; other text that does not parse
// throws EConvertError, so callers must expect it.
Currency TCurrencyEdit::Value() const
{
    const FormatSettings& fs = formatSettings();
    QString t = text().trimmed();
    t.remove(fs.ThousandSeparator);
    if (t.isEmpty())
        return Currency();
    auto v = Currency::parse(t, fs.DecimalSeparator);
    if (!v)
        throw EConvertError(QStringLiteral("'%1' não é um valor válido").arg(text().trimmed()));
    return *v;
}

void TCurrencyEdit::SetValue(Currency v) { setText(v.toString(decimals_, formatSettings().DecimalSeparator)); }

void TCurrencyEdit::DoExit()
{
    // Rewrites what was typed in the standard format. If the text is not a value, Value() throws
    // here and OnExit does not run.
    SetValue(Value());
    TLineEditBase::DoExit();
}

// ---------------------------------------------------------------- choices

TCustomCheckBox::TCustomCheckBox(QWidget* parent) : QCheckBox(parent), TControl(this)
{
    QObject::connect(this, &QCheckBox::toggled, this, [this](bool) {
        if (loading_)
            return;
        UserEvent([this] { Click(); });
    });
}

void TCustomCheckBox::SetChecked(bool c)
{
    // The platform fires the click handler when code changes the state too.
    setChecked(c);
}

TCheckBox::TCheckBox(QWidget* parent, const QString& name) : TCustomCheckBox(parent) { setObjectName(name); }

TRadioButton::TRadioButton(QWidget* parent, const QString& name) : QRadioButton(parent), TControl(this)
{
    setObjectName(name);
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // toggled fires for the button being switched off as well; only the one switched on counts
        // as a click.
        if (loading_ || !on)
            return;
        UserEvent([this] { Click(); });
    });
}

void TRadioButton::SetChecked(bool c) { setChecked(c); }

TRadioItems::TRadioItems(QGroupBox* box, std::function<void(int)> chosen) : box_(box), chosen_(std::move(chosen)) {}

void TRadioItems::SetItems(const QStringList& items)
{
    // Deleting a button also detaches it from box_, so no old child is left behind.
    for (QRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
    items_ = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(withoutAccelerator(items[i]), box_);
        // Auto-exclusive buttons would not let the checked one be cleared, and SetItemIndex(-1)
        // needs all of them off.
        b->setAutoExclusive(false);
        b->setFocusPolicy(Qt::NoFocus);
        // A child created under a visible parent stays hidden until it is shown.
        if (box_->isVisible())
            b->show();
        // The connection lives as long as box_ and the button, and captures this, so this object
        // must still exist whenever a button can be clicked. The click only reports i; itemIndex_
        // is set in SetItemIndex.
        QObject::connect(b, &QRadioButton::clicked, box_, [this, i] {
            if (!loading_)
                chosen_(i);
        });
        buttons_.push_back(b);
    }
    // The choice is kept by position: index 2 survives a new list of 3 items, index 3 becomes -1.
    SetItemIndex(itemIndex_ >= int(items.size()) ? -1 : itemIndex_);
    Arrange();
}

// Any index outside the list means no choice, -1. setChecked does not emit clicked, so chosen_ is
// not called for a change made here.
void TRadioItems::SetItemIndex(int i)
{
    if (i < -1 || i >= int(buttons_.size()))
        i = -1;
    itemIndex_ = i;
    loading_ = true;
    for (int k = 0; k < int(buttons_.size()); ++k)
        buttons_[size_t(k)]->setChecked(k == i);
    loading_ = false;
}

void TRadioItems::SetColumns(int c)
{
    columns_ = std::max(1, c);
    Arrange();
}

// Fills column by column, with the row count rounded up. Five items in two columns make 3 rows, so
// item 4 lands in column 1, row 1. In a box 216 wide each column has 100 pixels and that item
// starts at x = 108.
void TRadioItems::Arrange()
{
    if (buttons_.empty())
        return;
    const QFontMetrics fm = box_->fontMetrics();
    const int top = fm.height() + 4;
    const int rows = int((buttons_.size() + size_t(columns_) - 1) / size_t(columns_));
    const int colWidth = std::max(1, (box_->width() - 16) / columns_);
    // A row is never lower than the text plus 4, so in a box that is too short the rows run past
    // the bottom instead of overlapping.
    const int rowHeight = std::max(fm.height() + 4, (box_->height() - top - 4) / std::max(1, rows));
    for (int i = 0; i < int(buttons_.size()); ++i) {
        int col = i / rows, row = i % rows;
        buttons_[size_t(i)]->setGeometry(8 + col * colWidth, top + row * rowHeight, colWidth - 4, rowHeight);
    }
}

TRadioGroup::TRadioGroup(QWidget* parent, const QString& name) : TCustomRadioGroup(parent) { setObjectName(name); }

TCustomComboBox::TCustomComboBox(QWidget* parent) : QComboBox(parent), TControl(this)
{
    // Follows the index, so typing in an editable box does not run OnChange unless the index
    // changes.
    QObject::connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (loading_)
            return;
        UserEvent([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

QStringList TCustomComboBox::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

void TCustomComboBox::SetItems(const QStringList& items)
{
    loading_ = true;
    clear();
    addItems(items);
    // Qt selects the first item added to an empty box; this undoes it, so a fresh list has no
    // choice. OnChange stays silent throughout.
    setCurrentIndex(-1);
    loading_ = false;
}

// Unlike a choice by the user, this does not run OnChange. An index past the end clears the
// choice.
void TCustomComboBox::SetItemIndex(int i)
{
    loading_ = true;
    setCurrentIndex(i >= count() ? -1 : i);
    loading_ = false;
}

// A text in the list selects its item. One that is not in it becomes free text in an editable box,
// but clears the choice in a list-only one.
void TCustomComboBox::SetText(const QString& t)
{
    int i = findText(t);
    if (i >= 0 || !isEditable())
        SetItemIndex(i);
    else
        setEditText(t);
}

void TCustomComboBox::SetDropDownList(bool list) { setEditable(!list); }

TComboBox::TComboBox(QWidget* parent, const QString& name) : TCustomComboBox(parent) { setObjectName(name); }

TListBox::TListBox(QWidget* parent, const QString& name) : QListWidget(parent), TControl(this)
{
    setObjectName(name);
    QObject::connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        UserEvent([this] {
            if (OnDblClick)
                OnDblClick(this);
        });
    });
}

QStringList TListBox::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

void TListBox::SetItems(const QStringList& items)
{
    clear();
    addItems(items);
}

QString TListBox::CommaText() const { return ToCommaText(Items()); }
void TListBox::SetCommaText(const QString& text) { SetItems(FromCommaText(text)); }

// Quotes an item that is empty or holds a comma, blank or quote, and doubles inner quotes: a, b c
// and d"e give a,"b c","d""e". The empty item needs its quotes, since a list of one empty string
// would otherwise read back as an empty list.
QString ToCommaText(const QStringList& items)
{
    QStringList out;
    for (const QString& s : items) {
        bool quote = s.isEmpty() || s.contains(u',') || s.contains(u' ') || s.contains(u'"');
        out << (quote ? QStringLiteral("\"") + QString(s).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QStringLiteral("\"") : s);
    }
    return out.join(u',');
}

// Reverses ToCommaText and also takes looser input: outside quotes a blank separates items as a
// comma does, so "a b,c" gives three. Two commas in a row give an empty item, while a comma at the
// end adds none.
QStringList FromCommaText(const QString& text)
{
    QStringList out;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && text[i] == u' ')
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                // Inside quotes commas and blanks are plain text and a doubled quote stands for
                // one. Without a closing quote the item runs to the end of the text.
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Whatever stands between the closing quote and the next comma is dropped: "x"y,z
            // gives x and z.
            while (i < n && text[i] != u',')
                ++i;
        } else {
            while (i < n && text[i] != u',' && text[i] != u' ')
                item += text[i++];
            while (i < n && text[i] == u' ')
                ++i;
        }
        out << item;
        if (i < n && text[i] == u',')
            ++i;
    }
    return out;
}

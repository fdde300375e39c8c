/*
 * Runs a form's life on top of Qt: creation, plain and modal showing, closing, the active control
 * and key dispatch. A modal showing waits in the dialog service while SetModalResult passes a
 * result through checkModalResult to closeModal, where the form's handlers may refuse it. Focus
 * changes meet in changeFocus, which runs the old control's exit before the new one's enter. The
 * application-wide filter that DoCreate installs feeds focus, mouse and key events into these
 * paths, and flags such as closing_, movingFocus_ and exiting_ keep them from re-entering one
 * another.
 */
#include "platform/ui/Forms.h"

#include "platform/app/Application.h"
#include "platform/ui/Menus.h"

#include <zorva/errors.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

namespace {
// The character a key gives, as the platform's key-press event sees it.
QChar charOf(const QKeyEvent* e)
{
    // Delete gives a null character, so ProcessKey skips the key-press handlers for it, as it does
    // for keys without text such as the arrows.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(u'\r');
    case Qt::Key_Escape: return QChar(0x1B);
    case Qt::Key_Backspace: return QChar(0x08);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QChar(u'\t');
    case Qt::Key_Delete: return QChar();
    default: return e->text().isEmpty() ? QChar() : e->text().at(0);
    }
}
}  // namespace

TForm::TForm(QObject* owner, const QString& name) : QWidget(nullptr, Qt::Window), TControl(this), owner_(owner)
{
    setObjectName(name);
    // An owning form frees this one from its destructor; another owner does so through its
    // destroyed signal. The application as owner makes no tie here.
    if (auto* f = dynamic_cast<TForm*>(owner))
        f->ownedForms_.emplace_back(this);
    else if (owner && owner != &TApplication::instance())
        QObject::connect(owner, &QObject::destroyed, this, [this] { Free(); });
}

TForm::~TForm()
{
    // Owned forms go through Free, not a plain delete, so that their FormDestroy runs.
    for (auto& f : ownedForms_)
        if (f)
            f->Free();
}

void TForm::SetBorderStyle(TBorderStyle b)
{
    // The flags are rebuilt from Qt::Window, which drops icons set earlier: call SetBorderIcons
    // after this. Qt also hides a visible window when its flags are set.
    borderStyle_ = b;
    Qt::WindowFlags f = Qt::Window;
    switch (b) {
    case TBorderStyle::bsNone: f |= Qt::FramelessWindowHint; break;
    case TBorderStyle::bsSingle:
    case TBorderStyle::bsDialog: f |= Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint; break;
    case TBorderStyle::bsSizeable: break;
    }
    setWindowFlags(f);
}

void TForm::SetBorderIcons(bool minimize, bool maximize)
{
    Qt::WindowFlags f = windowFlags();
    f.setFlag(Qt::WindowMinimizeButtonHint, minimize);
    f.setFlag(Qt::WindowMaximizeButtonHint, maximize);
    setWindowFlags(f);
}

void TForm::DoCreate()
{
    if (created_)
        return;
    // Set before FormCreate, so a handler that shows the form does not start the creation again.
    created_ = true;
    // The form watches the application's events only once the descendant is
    // whole: a filter installed by this constructor would be called while the
    // descendant's constructor still builds its controls, and a descendant's
    // filter would read members not yet set.
    qApp->installEventFilter(this);
    FormCreate(this);
}

void TForm::Free()
{
    if (destroyed_)
        return;
    // Set before FormDestroy, so a handler that calls Free again returns at once instead of
    // deleting twice.
    destroyed_ = true;
    // The form is deleted even when FormDestroy throws; the exception then goes on to the caller.
    try {
        FormDestroy(this);
    } catch (...) {
        delete this;
        throw;
    }
    delete this;
}

void TForm::Release()
{
    // Freeing waits for the event loop, so a handler of this form may ask for it while its own
    // call is still running. The guarded pointer covers a form deleted in the meantime.
    QPointer<TForm> self(this);
    QTimer::singleShot(0, qApp, [self] {
        if (self)
            self->Free();
    });
}

void TForm::placeOnScreen()
{
    // Only the first showing places the form; later ones leave it where the user moved it.
    if (placed_)
        return;
    placed_ = true;
    if (borderStyle_ == TBorderStyle::bsSingle || borderStyle_ == TBorderStyle::bsDialog)
        setFixedSize(size());
    if (position_ == TPosition::poScreenCenter)
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            QRect r = s->availableGeometry();
            // With an available area of 1920x1040 at (0,0) the centre is (959,519), so a form of
            // 400x300 goes to (759,369).
            move(r.center() - QPoint(width() / 2, height() / 2));
        }
}

void TForm::doShow()
{
    placeOnScreen();
    // Aligned after the size is fixed and before FormShow, so the handler finds the controls in
    // their places.
    Realign();
    FormShow(this);
}

void TForm::Show()
{
    DoCreate();
    if (showing_) {
        raise();
        activateWindow();
        return;
    }
    showing_ = true;
    modal_ = false;
    try {
        doShow();
        QWidget::show();
        // An active control chosen by FormShow is kept; otherwise the first tab stop able to take
        // the focus gets it.
        if (!ActiveControl())
            SelectFirst();
        DoActivate();
    } catch (...) {
        // A handler that throws leaves the form hidden and marked as not showing, so it can be
        // shown again.
        showing_ = false;
        QWidget::hide();
        throw;
    }
}

int TForm::ShowModal()
{
    DoCreate();
    if (showing_)
        throw Exception(QStringLiteral("Não é possível exibir como modal uma janela visível."));
    showing_ = true;
    modal_ = true;
    // A result left from an earlier showing must go, or the test after doShow would close the form
    // at once.
    modalResult_ = mrNone;
    setProperty("modalResult", int(mrNone));
    // The form can be freed while the service waits; self tells whether its members may still be
    // touched. When it is gone, the service's answer is returned instead of modalResult_.
    QPointer<TForm> self(this);
    try {
        doShow();
        // FormShow may already have chosen a result; focus and activation are then skipped.
        if (modalResult_ == mrNone) {
            if (TControl* c = ActiveControl(); c && c->CanFocus()) {
                // This control is already the active one, so only Qt's focus moves and no enter or
                // exit handler runs.
                movingFocus_ = true;
                c->Widget()->setFocus(Qt::OtherFocusReason);
                movingFocus_ = false;
            } else {
                SelectFirst();
            }
            DoActivate();
        }
        if (modalResult_ != mrNone)
            closeModal();  // closed itself while it was being shown
        if (self && showing_) {
            const int answer = Dialogs().ShowModal(this);
            if (!self)
                return answer;
            if (showing_) {
                // The service returned with the form still open (a test's script):
                // its answer closes the form as a click on the close box would.
                if (modalResult_ == mrNone)
                    modalResult_ = answer == mrNone ? mrCancel : answer;
                // The handlers may refuse the close, but nothing waits for the form any more, so
                // it is hidden all the same, without FormHide. After a refusal the caller gets
                // mrNone.
                if (!closeModal()) {
                    showing_ = false;
                    active_ = false;
                    QWidget::hide();
                }
            }
        }
    } catch (...) {
        if (self) {
            showing_ = false;
            modal_ = false;
            active_ = false;
            QWidget::hide();
        }
        throw;
    }
    modal_ = false;
    return modalResult_;
}

void TForm::SetModalResult(int r)
{
    modalResult_ = r;
    setProperty("modalResult", r);
    // Outside a modal showing the result is only stored. Inside one the close waits for the event
    // loop, so the handler that set the result finishes first.
    if (modal_ && r != mrNone) {
        QPointer<TForm> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->checkModalResult();
        });
    }
}

void TForm::checkModalResult()
{
    // Checked afresh, since by the time the timer fires the form may be closed or the result taken
    // back with mrNone.
    if (!modal_ || !showing_ || modalResult_ == mrNone)
        return;
    QWidget* top = QApplication::activeModalWidget();
    if (top && top != this) {
        // A message box of the form's own handler is still open.
        QPointer<TForm> self(this);
        // Looks again every 20 ms until that window is gone; the result stays pending meanwhile.
        QTimer::singleShot(20, this, [self] {
            if (self)
                self->checkModalResult();
        });
        return;
    }
    closeModal();
}

bool TForm::closeQuery()
{
    bool can = true;
    FormCloseQuery(this, can);
    return can;
}

bool TForm::closeModal()
{
    // A close asked for by FormCloseQuery or FormClose themselves is ignored while this one is
    // under way.
    if (closing_)
        return false;
    closing_ = true;
    // Starting from caNone lets a refused query and a FormClose that answers caNone end in the
    // same branch below.
    TCloseAction action = TCloseAction::caNone;
    try {
        if (closeQuery()) {
            action = TCloseAction::caHide;
            FormClose(this, action);
        }
    } catch (const std::exception& e) {
        // An error in a handler counts as a refusal: the result is cleared, the error is reported
        // and the form stays open.
        action = TCloseAction::caNone;
        closing_ = false;
        modalResult_ = mrNone;
        setProperty("modalResult", int(mrNone));
        TApplication::instance().HandleException(e);
        return false;
    }
    closing_ = false;
    if (action == TCloseAction::caNone) {
        // A refused close drops the result, so the form stays modal until a new one is chosen.
        modalResult_ = mrNone;
        setProperty("modalResult", int(mrNone));
        return false;
    }
    // In a modal showing every action but caNone hides the form, caMinimize included.
    hideWindow();
    // Release and not Free, because callers up the stack still use the form.
    if (action == TCloseAction::caFree)
        Release();
    return true;
}

void TForm::hideWindow()
{
    if (!showing_)
        return;
    // Cleared before FormHide, so a handler that hides or closes the form again finds nothing to
    // do.
    showing_ = false;
    active_ = false;
    FormHide(this);
    QWidget::hide();
}

void TForm::Close()
{
    // A modal form closes only through a result: this call returns with the form still open, and
    // closeModal asks the handlers later.
    if (modal_) {
        // A result a handler already chose stands.
        SetModalResult(modalResult_ != mrNone ? modalResult_ : int(mrCancel));
        return;
    }
    // The query comes last, so a form that is not showing, or already closing, does not ask the
    // user anything.
    if (closing_ || !showing_ || !closeQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    // The handler may change caHide: caNone keeps the form open, caFree hides it and frees it from
    // the event loop.
    FormClose(this, action);
    switch (action) {
    case TCloseAction::caNone: return;
    case TCloseAction::caMinimize: showMinimized(); return;
    case TCloseAction::caHide:
    case TCloseAction::caFree:
        hideWindow();
        if (action == TCloseAction::caFree)
            Release();
        return;
    }
}

void TForm::Hide()
{
    if (modal_) {
        // Unlike Close, this replaces a result chosen earlier with mrCancel.
        SetModalResult(mrCancel);
        return;
    }
    hideWindow();
}

void TForm::DoActivate()
{
    active_ = true;
    FormActivate(this);
}

bool TForm::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        // active_ keeps FormActivate from running again for an activation that DoActivate has
        // already handled.
        if (showing_ && !active_)
            UserEvent([this] { DoActivate(); });
        break;
    case QEvent::WindowDeactivate:
        if (active_) {
            active_ = false;
            UserEvent([this] { FormDeactivate(this); });
        }
        break;
    default: break;
    }
    return QWidget::event(e);
}

void TForm::closeEvent(QCloseEvent* e)
{
    // The form hides itself when its close is accepted.
    e->ignore();
    UserEvent([this] { Close(); });
}

void TForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Realign();
}

// ---------------------------------------------------------------- focus

TControl* TForm::ActiveControl() const { return activeControl_ ? dynamic_cast<TControl*>(activeControl_.data()) : nullptr; }

void TForm::requestFocus(TControl* c)
{
    // While an exit handler runs, the wish is only noted and changeFocus follows it afterwards;
    // moving now would start a second change inside the first.
    if (exiting_) {
        focusRequest_ = c->Widget();
        focusRequested_ = true;
        return;
    }
    FocusControl(c);
}

bool TForm::FocusControl(TControl* c)
{
    // Clearing the active control runs no exit handler.
    if (!c) {
        activeControl_ = nullptr;
        return true;
    }
    if (!c->CanFocus())
        throw Exception(QStringLiteral("Não é possível focar uma janela desabilitada ou invisível."));
    return changeFocus(c);
}

bool TForm::changeFocus(TControl* target)
{
    // Moves Qt's focus with movingFocus_ set, so the filter does not take the resulting FocusIn
    // for a move by the user.
    auto qtFocus = [this](TControl* c) {
        movingFocus_ = true;
        c->Widget()->setFocus(Qt::OtherFocusReason);
        movingFocus_ = false;
    };
    TControl* old = ActiveControl();
    if (old == target) {
        qtFocus(target);
        return true;
    }
    if (old) {
        // From here until the exit handler returns, requestFocus notes its target instead of
        // moving. Requests left from an earlier change are cleared first.
        exiting_ = old->Widget();
        focusRequested_ = false;
        focusRequest_ = nullptr;
        try {
            old->DoExit();
        } catch (...) {
            // A throwing exit handler leaves the old control active, and Qt's focus goes back to
            // it.
            exiting_ = nullptr;
            if (activeControl_)
                qtFocus(ActiveControl());
            throw;
        }
        exiting_ = nullptr;
        if (focusRequested_) {
            // The exit handler placed the focus itself (it kept it, as a rule).
            focusRequested_ = false;
            auto* to = focusRequest_ ? dynamic_cast<TControl*>(focusRequest_.data()) : nullptr;
            // A request for the control being left, or for one that is gone, means the exit was
            // refused.
            if (!to || to == old) {
                qtFocus(old);
                return false;
            }
            // The handler sent the focus elsewhere. The old control's exit has already run, so it
            // is not run again, and the result is true only when that place is also the target.
            activeControl_ = to->Widget();
            to->DoEnter();
            qtFocus(to);
            return to == target;
        }
    }
    // Set before DoEnter, so the enter handler already finds its own control active.
    activeControl_ = target->Widget();
    target->DoEnter();
    qtFocus(target);
    return true;
}

void TForm::focusArrived(QWidget* w)
{
    // Qt has already moved the focus when this runs, so a refused change is undone below by giving
    // it back to the active control.
    if (movingFocus_ || exiting_)
        return;
    TControl* c = ControlOf(w);
    if (!c || c == this || c->Widget() == activeControl_ || c->ParentForm() != this)
        return;
    // Starts false, so a change that does not finish counts as refused.
    bool moved = false;
    UserEvent([&] { moved = changeFocus(c); });
    if (!moved && ActiveControl()) {
        movingFocus_ = true;
        ActiveControl()->Widget()->setFocus(Qt::OtherFocusReason);
        movingFocus_ = false;
    }
}

TControl* TForm::FindNextControl(TControl* from, bool forward, bool checkTabStop) const
{
    QList<TControl*> list = TabOrderList(const_cast<TForm*>(this));
    const int n = int(list.size());
    if (n == 0)
        return nullptr;
    int start = from ? int(list.indexOf(from)) : -1;
    // Without a known starting control, the first step lands on index 0 going forward and on n - 1
    // going back.
    if (start < 0)
        start = forward ? -1 : n;
    for (int step = 1; step <= n; ++step) {
        int i = forward ? start + step : start - step;
        // With n = 5, forward from 4 gives 5, which wraps to 0; back from 0 gives -1, whose
        // remainder is -1, and adding 5 makes it 4.
        i = ((i % n) + n) % n;
        TControl* c = list[i];
        // Back at the start after a full round: no other control can take the focus.
        if (c == from)
            break;
        if ((!checkTabStop || c->TabStop()) && c->CanFocus() && c->Widget()->focusPolicy() != Qt::NoFocus)
            return c;
    }
    return nullptr;
}

void TForm::SelectNext(TControl* from, bool forward, bool checkTabStop)
{
    if (TControl* c = FindNextControl(from, forward, checkTabStop))
        FocusControl(c);
}

void TForm::SelectFirst()
{
    if (TControl* c = FindNextControl(nullptr, true, true))
        FocusControl(c);
}

// ---------------------------------------------------------------- keys

bool TForm::ProcessKey(QWidget* target, int key, Qt::KeyboardModifiers mods, QChar ch)
{
    // Returns true when the key is used up. The order matters: menu shortcuts first, then the
    // form's handlers, then the control's, and Tab movement only if none of them swallowed the
    // key.
    key = NormalizeKey(key);
    TControl* c = ControlOf(target);
    if (c == this)
        c = nullptr;
    QWidget* cw = c ? c->Widget() : target;
    // Searches from the control outwards to its window, so the nearest popup menu with the
    // shortcut wins.
    for (QWidget* p = cw; p; p = p->parentWidget()) {
        auto* pc = dynamic_cast<TControl*>(p);
        if (pc && pc->PopupMenu() && pc->PopupMenu()->IsShortCut(key, mods))
            return true;
        if (p == this || p->isWindow())
            break;
    }
    // Handlers swallow the key by setting k to 0. Any other change to k reaches the next key-down
    // handler, but the Tab test below still uses key.
    int k = key;
    if (keyPreview_) {
        FormKeyDown(cw, k, mods);
        if (k == 0)
            return true;
    }
    if (c && c->OnKeyDown) {
        c->OnKeyDown(cw, k, mods);
        if (k == 0)
            return true;
    }
    if (!ch.isNull()) {
        // The form sees the character before the control does, and a null character swallows it.
        // If '.' comes in and a handler leaves ',', the comparison below sends ',' in its place.
        QChar kc = ch;
        if (keyPreview_) {
            FormKeyPress(cw, kc);
            if (kc.isNull())
                return true;
        }
        if (c && c->OnKeyPress) {
            c->OnKeyPress(cw, kc);
            if (kc.isNull())
                return true;
        }
        if (kc != ch) {
            // A handler replaced the character: the control gets the new one.
            QKeyEvent replaced(QEvent::KeyPress, 0, Qt::NoModifier, QString(kc));
            // Makes the filter let the sent event through; otherwise the new character would run
            // through the same handlers again.
            movingFocus_ = true;
            QCoreApplication::sendEvent(target, &replaced);
            movingFocus_ = false;
            return true;
        }
    }
    // Ctrl+Tab is left to the widget, and a control that wants tabs keeps them. Backtab and Tab
    // with Shift both go backwards.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(mods & Qt::ControlModifier) && !(c && c->WantTabs())) {
        SelectNext(c, key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
    }
    return false;
}

bool TForm::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    const bool clique = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick;
    // The filter sees the events of the whole application, so those of no interest leave first.
    // Returning true drops an event; false lets Qt deliver it.
    if (t != QEvent::KeyPress && t != QEvent::FocusIn && t != QEvent::ContextMenu && !clique)
        return false;
    if (!o->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(o);
    if (w->window() != this)
        return false;
    // A page control changes its page by a click on a tab, or by Ctrl+Tab,
    // without taking the focus: it takes it first, so the field being left
    // runs its exit, and a refused exit keeps the page and the focus where
    // they are (the click or key is dropped, the refusal shown once).
    auto saiPara = [this](TPageControl* paginas) {
        // With no control to leave, the page control already active, an exit under way or a page
        // control unable to take the focus, the page may change freely.
        if (!ActiveControl() || ActiveControl() == paginas || exiting_ || !paginas->CanFocus())
            return true;
        focusArrived(paginas);
        return ActiveControl() == paginas;
    };
    if (clique) {
        auto* barra = qobject_cast<QTabBar*>(w);
        auto* paginas = barra ? dynamic_cast<TPageControl*>(barra->parentWidget()) : nullptr;
        auto* me = static_cast<QMouseEvent*>(e);
        if (!paginas || me->button() != Qt::LeftButton)
            return false;
        const int aba = barra->tabAt(me->position().toPoint());
        // tabAt gives -1 beside the tabs. Only a left click on the tab of another page can be
        // dropped, and only when the exit was refused.
        return aba >= 0 && aba != paginas->currentIndex() && !saiPara(paginas);
    }
    if (t == QEvent::KeyPress && !movingFocus_) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const int k = ke->key();
        if ((ke->modifiers() & Qt::ControlModifier) &&
            (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_PageUp || k == Qt::Key_PageDown) && w == focusWidget())
            for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
                if (auto* paginas = dynamic_cast<TPageControl*>(p)) {
                    if (!saiPara(paginas))
                        return true;
                    // Only the innermost page control around the focused widget is asked.
                    break;
                }
    }
    switch (t) {
    case QEvent::FocusIn:
        focusArrived(w);
        return false;
    case QEvent::ContextMenu: {
        // The nearest popup menu from the clicked widget up to its window is shown.
        for (QWidget* p = w; p; p = p->parentWidget()) {
            auto* pc = dynamic_cast<TControl*>(p);
            if (pc && pc->PopupMenu()) {
                pc->PopupMenu()->Popup(static_cast<QContextMenuEvent*>(e)->globalPos());
                return true;
            }
            if (p->isWindow())
                break;
        }
        return false;
    }
    case QEvent::KeyPress: {
        if (movingFocus_)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        // A key the widget did not take travels to its parents: handle it once.
        QWidget* focus = focusWidget();
        if (focus && focus != w && w->isAncestorOf(focus))
            return false;
        // Stops the same event on its way up when the focus test does not apply, for instance
        // after a handler moved the focus. lastKey_ is only compared, not read through.
        if (lastKey_ == e && lastKeyTarget_ && lastKeyTarget_ != w && w->isAncestorOf(lastKeyTarget_))
            return false;
        lastKey_ = e;
        lastKeyTarget_ = w;
        // Starts true, so a key whose handling does not finish is not passed on to the widget.
        bool consumed = true;
        UserEvent([&] { consumed = ProcessKey(w, ke->key(), ke->modifiers(), charOf(ke)); });
        return consumed;
    }
    default: return false;
    }
}

// ---------------------------------------------------------------- helpers

THourGlass::THourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
// Qt keeps override cursors on a stack, so nested hourglasses must end in reverse order, as local
// variables do.
THourGlass::~THourGlass() { QApplication::restoreOverrideCursor(); }

// Handlers run inside this call, so a form or control the caller holds may be gone when it
// returns.
void ProcessMessages() { QCoreApplication::processEvents(); }

void ClipboardSetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

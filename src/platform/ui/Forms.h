#pragma once
// Forms: top-level windows with an owner, modal and modeless showing through
// the dialog seam, a modal result, the platform's form events, key preview,
// pop-up menu shortcuts and a focus that passes through exit handlers.
//
// A form class creates its controls in its constructor and overrides the
// handlers it needs, calling the base handler of the same name first:
//
//     class TF_Exemplo : public TF_Single_Form {
//     public:
//         explicit TF_Exemplo(QObject* owner) : TF_Single_Form(owner) { ... controls ... }
//         void FormShow(QObject* Sender) override { TF_Single_Form::FormShow(Sender); ... }
//     };
//     auto* f = CreateForm<TF_Exemplo>(&TApplication::instance());  // runs FormCreate
//     f->ShowModal();
//     f->Free();                                                     // runs FormDestroy
//
// Showing modally fires FormShow, focuses the first control, fires
// FormActivate and then hands the form to Dialogs().ShowModal: the Qt service
// runs a modal loop, a test's ScriptedDialogs runs its script on the form. A
// script clicks buttons and fills controls; when it leaves the form open, its
// answer closes the form through the form's own close (FormCloseQuery and
// FormClose run); a refused close then ends the showing with mrNone.
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TPosition { poDesigned, poScreenCenter };

class TForm : public QWidget, public TControl {
public:
    // The owner frees the form with itself (a form, or the application object).
    explicit TForm(QObject* owner = nullptr, const QString& name = QString());
    ~TForm() override;

    QObject* Owner() const { return owner_; }
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& c) { setWindowTitle(c); }
    void SetClientSize(int width, int height) { resize(width, height); }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle b);
    // Minimize and maximize buttons beside the system menu.
    void SetBorderIcons(bool minimize, bool maximize);
    void SetPosition(TPosition p) { position_ = p; }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool k) { keyPreview_ = k; }
    bool IsContainer() const override { return true; }

    // Runs FormCreate once; CreateForm calls it after the constructor.
    void DoCreate();
    // Runs FormDestroy, then deletes the form. Release does it once control has
    // returned to the event loop (from inside the form's own handlers).
    void Free();
    void Release();

    // Modeless showing: the form stays open and the call returns.
    void Show();
    // Modal showing; returns the modal result.
    int ShowModal();
    // Closes the form: a modal one ends its showing with the result a handler
    // chose, mrCancel when none did; a modeless one not on screen stays as it is.
    void Close();
    void Hide();
    bool Visible() const override { return showing_; }
    void SetVisible(bool v) override { v ? Show() : Hide(); }
    bool Modal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    // A result other than mrNone ends a modal showing once the handler that
    // set it has returned.
    void SetModalResult(int r);
    bool Active() const { return active_; }
    // Fires FormActivate, as the platform does each time the form becomes the
    // active window again (after a message box, say); tests call it to act so.
    void DoActivate();

    // The control that has the focus (kept by the form, also while it is not on screen).
    TControl* ActiveControl() const;
    // Moves the focus; the control being left runs its exit handler first and
    // may keep the focus (it calls SetFocus on itself or raises). False when
    // the focus did not arrive.
    bool FocusControl(TControl* c);
    void SetActiveControl(TControl* c) { FocusControl(c); }
    // The next control in tab order that can take the focus (wrapping round).
    TControl* FindNextControl(TControl* from, bool forward = true, bool checkTabStop = true) const;
    // Moves the focus to the next control, as Tab does.
    void SelectNext(TControl* from, bool forward = true, bool checkTabStop = true);
    void SelectFirst();

    // A key on a control of this form, as the form processes it first: pop-up
    // menu shortcuts, then (with key preview) FormKeyDown and FormKeyPress,
    // then the control's own key handlers, then Tab. True when consumed.
    bool ProcessKey(QWidget* target, int key, Qt::KeyboardModifiers mods, QChar ch);

    // The form's events.
    virtual void FormCreate(QObject* Sender) {}
    virtual void FormShow(QObject* Sender) {}
    virtual void FormActivate(QObject* Sender) {}
    virtual void FormDeactivate(QObject* Sender) {}
    virtual void FormCloseQuery(QObject* Sender, bool& CanClose) {}
    virtual void FormClose(QObject* Sender, TCloseAction& Action) {}
    virtual void FormHide(QObject* Sender) {}
    virtual void FormDestroy(QObject* Sender) {}
    virtual void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {}
    virtual void FormKeyPress(QObject* Sender, QChar& Key) {}

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class TControl;
    bool changeFocus(TControl* target);
    void focusArrived(QWidget* w);
    bool closeModal();
    void hideWindow();
    bool closeQuery();
    void doShow();
    void placeOnScreen();
    void checkModalResult();
    void requestFocus(TControl* c);

    QPointer<QObject> owner_;
    std::vector<QPointer<TForm>> ownedForms_;
    TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
    TPosition position_ = TPosition::poDesigned;
    bool keyPreview_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    bool showing_ = false;
    bool modal_ = false;
    bool active_ = false;
    bool closing_ = false;
    bool placed_ = false;
    int modalResult_ = mrNone;
    QPointer<QWidget> activeControl_;
    QPointer<QWidget> exiting_;         // control whose exit handler runs
    QPointer<QWidget> focusRequest_;    // SetFocus asked for during that handler
    bool focusRequested_ = false;
    bool movingFocus_ = false;          // the form itself moves the Qt focus
    const QEvent* lastKey_ = nullptr;   // a key travelling up from a child is handled once
    QPointer<QWidget> lastKeyTarget_;
};

// Creates a form and runs its FormCreate (the descendant is whole by then).
template <class T, class... Args>
T* CreateForm(Args&&... args)
{
    T* f = new T(std::forward<Args>(args)...);
    f->DoCreate();
    return f;
}

// Frees a form held in a variable, clearing the variable first.
template <class T>
void FreeAndNil(T*& form)
{
    T* f = form;
    form = nullptr;
    if (f)
        f->Free();
}

// The hourglass while an object of this class lives (the platform's Screen.Cursor).
class THourGlass {
public:
    THourGlass();
    ~THourGlass();
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};

// The application's pending window messages (Application.ProcessMessages).
void ProcessMessages();

// Plain text on the clipboard.
void ClipboardSetText(const QString& text);
QString ClipboardText();

#pragma once
// The one seam through which every message box, question, input box, file
// dialog, printer dialog and modal showing of the library passes. Production
// shows Qt dialogs; tests install a scripted service (queued answers, recorded
// texts), so no test ever blocks on a window.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QPrinter;
class QFileDialog;

enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message box (a set: combine with |).
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Results of a modal showing or a message box.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// Message box in the manner of the platform's MessageBox: caption and flags
// (buttons in the low bits, icon above), answer as the platform's IDOK ... IDNO.
enum : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40, MB_DEFBUTTON2 = 0x100,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct FileDialogOptions {
    QString title;
    QString initialDir;
    QString fileName;
    QString filter;        // "Texto (*.txt)|*.txt|Todos (*.*)|*.*" or Qt's "Texto (*.txt);;Todos (*)"
    QString defaultExt;
    // Save dialogs only: ask before an existing file is chosen (off when the
    // caller asks its own question).
    bool confirmOverwrite = true;
};

// What a dialog call asked, as the scripted service records it.
struct DialogRecord {
    QString kind;     // "message", "messagebox", "input", "open", "save", "print", "pagesetup", "modal", "beep"
    QString text;     // message text, prompt, form name
    QString caption;  // caption or title
    int type = 0;     // TMsgDlgType or MessageBox flags
    unsigned buttons = 0;
    unsigned defaultButton = 0;  // MessageDlgPadrao's
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual int MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    // A question whose answer, when the user only presses Enter, is Padrao's
    // button; on the console, the answer the command named (ZORVA_RESPOSTA,
    // "Sim" or "Não") when it is one of the buttons, else Padrao's.
    virtual int MessageDlgPadrao(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn padrao);
    virtual int MessageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    // True with the typed value on OK.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    // The chosen path, or empty when cancelled.
    virtual QString OpenFile(const FileDialogOptions& options) = 0;
    virtual QString SaveFile(const FileDialogOptions& options) = 0;
    // The printer dialog: true when the user accepts (the printer is set up).
    virtual bool PrinterSetup(QPrinter* printer) = 0;
    // The printer's page set-up (paper, orientation, margins), without printing:
    // true when accepted. Without a window nothing is set up.
    virtual bool PageSetup(QPrinter* printer);
    // Shows a form modally and returns its modal result.
    virtual int ShowModal(QWidget* form) = 0;
    virtual void Beep() = 0;
};

// The file dialog OpenFile and SaveFile show, not yet shown: Qt's own, so its
// texts, dates and sizes are in the library's language, every column as wide
// as its widest text.
std::unique_ptr<QFileDialog> NovoDialogoArquivo(QWidget* parent, const FileDialogOptions& options, bool save);

// The service in force (Qt dialogs unless a test replaced it).
DialogService& Dialogs();
// Replaces the service; nullptr puts the Qt dialogs back. Returns the previous one.
DialogService* SetDialogService(DialogService* service);

// The platform's calls, through the service.
int MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
int MessageDlgPadrao(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn padrao);
void ShowMessage(const QString& msg);
int Application_MessageBox(const QString& text, const QString& caption, unsigned flags);
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
void Beep();

// Scripted service for tests: answers come from queues (a missing answer is a
// test failure, reported by the answer function), every call is recorded.
class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    std::deque<int> messageAnswers;      // MessageDlg and MessageBox results
    std::deque<QString> inputAnswers;    // InputQuery: value, or a null QString for Cancel
    std::deque<QString> fileAnswers;     // OpenFile / SaveFile: path, empty for Cancel
    std::deque<bool> printerAnswers;
    // ShowModal: called with the form (it may click buttons, fill edits) and
    // returns the modal result; when empty the form's own result stays mrCancel.
    std::deque<std::function<int(QWidget*)>> modalScripts;
    std::vector<DialogRecord> records;
    // The options of every file dialog asked for, in order.
    std::vector<FileDialogOptions> fileOptions;

    // Texts of the recorded message calls, in order.
    QStringList messages() const;
    // Called when a queue is empty: default answers (mbOK/first button, Cancel)
    // are given and the call is recorded with kind + "!unexpected".
    bool strict = false;

    int MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons) override;
    // Recorded as MessageDlg is, with its default button.
    int MessageDlgPadrao(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn padrao) override;
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    QString OpenFile(const FileDialogOptions& options) override;
    QString SaveFile(const FileDialogOptions& options) override;
    bool PrinterSetup(QPrinter* printer) override;
    // Recorded as "pagesetup"; answered from printerAnswers.
    bool PageSetup(QPrinter* printer) override;
    int ShowModal(QWidget* form) override;
    void Beep() override;

private:
    DialogService* previous_ = nullptr;
};

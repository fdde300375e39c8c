/*
 * Carries message boxes, input prompts, file, printer and modal-form dialogs behind one
 * replaceable service. The free functions near the end forward each call to Dialogs(), which
 * returns the service installed by SetDialogService or else picks the Qt or the console one. A
 * scripted service installs itself while it lives, records each call and answers from queues
 * filled beforehand. The services share one button table, so its order settles both how buttons
 * are laid out and which answer counts as the first.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Takes label and pattern in pairs. "Imagens|*.jpg;*.png" becomes "Imagens (*.jpg *.png)", since
// Qt separates patterns by spaces. A label with its own parenthesis is kept whole, because Qt
// reads the patterns from there. Text without a bar passes as it is, so a filter already in Qt's
// form works too.
QString qtFilter(const QString& filter)
{
    // "Texto (*.txt)|*.txt|Todos|*.*" -> "Texto (*.txt);;Todos (*.*)"
    if (!filter.contains(u'|'))
        return filter;
    QStringList parts = filter.split(u'|');
    QStringList out;
    // The bound i + 1 drops a last label that has no pattern: three parts give one filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        QString pattern = QString(parts[i + 1]).replace(u';', u' ');
        out << (label.contains(u'(') ? label : label + QStringLiteral(" (") + pattern + u')');
    }
    return out.join(QStringLiteral(";;"));
}

// The file list as the library's language writes sizes and dates: Qt's model
// writes them in the environment's locale ("16 Dec 2026" under C.UTF-8).
class ArquivosNoIdioma : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The cast gives null while no file system model is the source; the base class then
        // answers.
        const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && arquivos && index.isValid()) {
            const QModelIndex origem = mapToSource(index);
            // Column 1 is the size and column 3 the modification date in QFileSystemModel. Folders
            // have no size to format and fall through to the model's own text.
            if (index.column() == 1 && !arquivos->isDir(origem))
                return QLocale().formattedDataSize(arquivos->size(origem));
            if (index.column() == 3)
                return QLocale().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Ties a button's bit in a TMsgDlgButtons set to the modal result it returns and to its caption,
// where & marks the shortcut key.
struct ButtonDef {
    unsigned flag;
    int result;
    const char* caption;
};
// Order matters: buttons are added in this order, and the first match is the answer when nobody is
// there to choose. Captions are UTF-8 and must be read with fromUtf8.
const ButtonDef kButtons[] = {
    {mbYes, mrYes, "&Sim"},     {mbNo, mrNo, "&Não"},       {mbOK, mrOk, "OK"},
    {mbCancel, mrCancel, "Cancelar"}, {mbAbort, mrAbort, "&Abortar"}, {mbRetry, mrRetry, "&Repetir"},
    {mbIgnore, mrIgnore, "&Ignorar"}, {mbAll, mrAll, "&Todos"},  {mbNoToAll, mrNoToAll, "N&ão para todos"},
    {mbYesToAll, mrYesToAll, "Sim para &todos"},
};

// Watches a modal form until it hides (a close it refuses keeps it shown, so
// the close event itself ends nothing).
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop* loop) : loop_(loop) {}
    // Only listens: the event goes on to the form, since the base class returns false.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            loop_->quit();
        return QObject::eventFilter(o, e);
    }

private:
    // Not owned; the loop must outlive the watcher, as it does in ShowModal, where it is declared
    // first.
    QEventLoop* loop_;
};

// Gives mrCancel for a value that is in no table row, 0 included.
int resultadoDe(TMsgDlgBtn botao)
{
    for (const ButtonDef& b : kButtons)
        if (b.flag == botao)
            return b.result;
    return mrCancel;
}

class QtDialogs : public DialogService {
public:
    int MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        return mostra(msg, type, buttons, 0);
    }
    int MessageDlgPadrao(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn padrao) override
    {
        return mostra(msg, type, buttons, padrao);
    }

    // Shared by both message calls above. A padrao of 0 matches no flag, so Qt is left to choose
    // the default button.
    int mostra(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, unsigned padrao)
    {
        QMessageBox box(QApplication::activeWindow());
        switch (type) {
        case TMsgDlgType::Warning: box.setIcon(QMessageBox::Warning); box.setWindowTitle(QStringLiteral("Aviso")); break;
        case TMsgDlgType::Error: box.setIcon(QMessageBox::Critical); box.setWindowTitle(QStringLiteral("Erro")); break;
        case TMsgDlgType::Information: box.setIcon(QMessageBox::Information); box.setWindowTitle(QStringLiteral("Informação")); break;
        case TMsgDlgType::Confirmation: box.setIcon(QMessageBox::Question); box.setWindowTitle(QStringLiteral("Confirmação")); break;
        default: break;
        }
        box.setText(msg);
        // Pairs each button with its result, because exec() gives no usable code for buttons added
        // with a caption of their own. The box owns the buttons, so the pointers hold until it
        // goes out of scope.
        std::vector<std::pair<QAbstractButton*, int>> map;
        for (const ButtonDef& b : kButtons)
            if (buttons & b.flag) {
                QPushButton* botao = box.addButton(QString::fromUtf8(b.caption), QMessageBox::ActionRole);
                if (b.flag == padrao)
                    box.setDefaultButton(botao);
                map.emplace_back(botao, b.result);
            }
        // A set with no known flag still gets an OK button, so the user can dismiss the box.
        if (map.empty())
            map.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
        box.exec();
        for (auto& [button, result] : map)
            if (box.clickedButton() == button)
                return result;
        // Reached when the box ended without a click on one of the mapped buttons.
        return mrCancel;
    }

    // The low four bits of flags choose the buttons and the next four the icon, so each group is
    // masked before it is compared. MB_YESNO with MB_ICONQUESTION gives Yes and No beside a
    // question mark. Unlike mostra, the title is the caller's caption, not one derived from the
    // type.
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        TMsgDlgButtons buttons;
        switch (flags & 0xF) {
        case MB_OKCANCEL: buttons = mbOK | mbCancel; break;
        case MB_ABORTRETRYIGNORE: buttons = mbAbort | mbRetry | mbIgnore; break;
        case MB_YESNOCANCEL: buttons = mbYesNoCancel; break;
        case MB_YESNO: buttons = mbYesNo; break;
        case MB_RETRYCANCEL: buttons = mbRetry | mbCancel; break;
        // Plain OK and any unlisted button code end here, so there is at least one button.
        default: buttons = mbOK; break;
        }
        TMsgDlgType type = TMsgDlgType::Custom;
        switch (flags & 0xF0) {
        case MB_ICONERROR: type = TMsgDlgType::Error; break;
        case MB_ICONQUESTION: type = TMsgDlgType::Confirmation; break;
        case MB_ICONWARNING: type = TMsgDlgType::Warning; break;
        case MB_ICONINFORMATION: type = TMsgDlgType::Information; break;
        default: break;
        }
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(text);
        switch (type) {
        case TMsgDlgType::Error: box.setIcon(QMessageBox::Critical); break;
        case TMsgDlgType::Confirmation: box.setIcon(QMessageBox::Question); break;
        case TMsgDlgType::Warning: box.setIcon(QMessageBox::Warning); break;
        case TMsgDlgType::Information: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        std::vector<std::pair<QAbstractButton*, int>> map;
        for (const ButtonDef& b : kButtons)
            if (buttons & b.flag)
                map.emplace_back(box.addButton(QString::fromUtf8(b.caption), QMessageBox::ActionRole), b.result);
        // The second button is the default when asked (Enter takes it), and
        // Esc is the cancel button's.
        if ((flags & MB_DEFBUTTON2) && map.size() > 1)
            if (auto* b = qobject_cast<QPushButton*>(map[1].first))
                box.setDefaultButton(b);
        // Every button has the same role, so Qt cannot tell by itself which one means cancel; it
        // has to be named.
        for (auto& [button, result] : map)
            if (result == mrCancel)
                box.setEscapeButton(button);
        box.exec();
        for (auto& [button, result] : map)
            if (box.clickedButton() == button)
                return result;  // the modal results equal the platform's IDOK ... IDNO
        return IDCANCEL;
    }

    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        bool ok = false;
        // The caller's value is the text first shown, and it changes only when the user accepts.
        QString v = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok)
            value = v;
        return ok;
    }

    // An empty string means cancelled.
    QString OpenFile(const FileDialogOptions& o) override
    {
        const std::unique_ptr<QFileDialog> dlg = NovoDialogoArquivo(QApplication::activeWindow(), o, false);
        return dlg->exec() == QDialog::Accepted && !dlg->selectedFiles().isEmpty() ? dlg->selectedFiles().first() : QString();
    }

    QString SaveFile(const FileDialogOptions& o) override
    {
        const std::unique_ptr<QFileDialog> dlg = NovoDialogoArquivo(QApplication::activeWindow(), o, true);
        if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty())
            return QString();
        QString path = dlg->selectedFiles().first();
        // Adds the default extension only when the last part of the path has no dot. With "txt",
        // "/dados.old/nota" becomes "/dados.old/nota.txt", while "/dados/nota.csv" stays. Looking
        // at the last part alone keeps a dot in a folder name from counting.
        if (!path.isEmpty() && !o.defaultExt.isEmpty() && !path.section(u'/', -1).contains(u'.'))
            path += u'.' + o.defaultExt;
        return path;
    }

    bool PrinterSetup(QPrinter* printer) override
    {
        QPrintDialog dlg(printer, QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted;
    }

    bool PageSetup(QPrinter* printer) override
    {
        QPageSetupDialog dlg(printer, QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted;
    }

    // Runs a form until it is hidden or destroyed and returns its result. A QDialog has its own
    // loop, so there only accepted or not counts and the modalResult property is not read.
    int ShowModal(QWidget* form) override
    {
        if (auto* dlg = dynamic_cast<QDialog*>(form))
            return dlg->exec() == QDialog::Accepted ? mrOk : mrCancel;
        // The form may be deleted while the loop runs; the guard then turns null, and nothing
        // below may touch the form.
        QPointer<QWidget> guard(form);
        // Must come before show(): Qt ignores a change of modality on a visible window.
        form->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        HideWatcher watcher(&loop);
        form->installEventFilter(&watcher);
        // A form destroyed while shown must end the loop too, or this call might not return.
        QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
        form->show();
        loop.exec();
        if (!guard)
            return mrCancel;
        form->removeEventFilter(&watcher);
        form->setWindowModality(Qt::NonModal);
        // The form leaves its answer in this dynamic property before it hides; without one the
        // result is mrCancel.
        QVariant r = form->property("modalResult");
        return r.isValid() ? r.toInt() : mrCancel;
    }

    void Beep() override { QApplication::beep(); }
};

// Without windows (a command run by a script): every message goes to the
// error output, questions take their first answer (a question with a default
// button takes that, or the answer the command named), file and printer
// dialogs and modal forms are cancelled. Chosen with ZORVA_DIALOGOS=console.
class ConsoleDialogs : public DialogService {
public:
    int MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        // Indexed by the type's number, so the words must stay in the order of TMsgDlgType. The
        // same holds for the copy in MessageDlgPadrao.
        static const char* kinds[] = {"Aviso", "Erro", "Informação", "Confirmação", "Mensagem"};
        print(QString::fromUtf8(kinds[int(type)]), msg);
        // OK wins whenever it is offered; otherwise the first table row decides, so Yes and No
        // give mrYes.
        return (buttons & mbOK) ? mrOk : firstAnswer(buttons);
    }
    int MessageDlgPadrao(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn padrao) override
    {
        static const char* kinds[] = {"Aviso", "Erro", "Informação", "Confirmação", "Mensagem"};
        const QString pedida = qEnvironmentVariable("ZORVA_RESPOSTA");
        // Only the exact words "Sim" and "Não" are taken from the variable; anything else leaves
        // the default.
        const TMsgDlgBtn resposta = pedida == u"Sim" ? mbYes : pedida == u"Não" ? mbNo : padrao;
        // A named answer counts only if the question offers it. "Sim" to a box with just OK and
        // Cancel falls back to padrao.
        const TMsgDlgBtn dada = (buttons & resposta) ? resposta : padrao;
        print(QString::fromUtf8(kinds[int(type)]), msg);
        // Writes the answer given, so the output shows what was decided. The shortcut mark is
        // taken out: "&Sim" prints as "[Resposta] Sim".
        print(QStringLiteral("Resposta"), QString::fromUtf8(std::find_if(std::begin(kButtons), std::end(kButtons),
                                                                           [&](const ButtonDef& b) { return b.flag == dada; })
                                                                  ->caption)
                                              .remove(u'&'));
        return resultadoDe(dada);
    }
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        print(caption, text);
        unsigned b = flags & 0xF;
        // A yes/no question gets yes. Retry/cancel is cancelled, so a caller that repeats on retry
        // does not go round for ever.
        return b == MB_YESNO || b == MB_YESNOCANCEL ? IDYES : b == MB_RETRYCANCEL ? IDCANCEL : IDOK;
    }
    bool InputQuery(const QString& caption, const QString& prompt, QString&) override
    {
        print(caption, prompt + QStringLiteral(" (sem resposta)"));
        return false;
    }
    QString OpenFile(const FileDialogOptions&) override { return QString(); }
    QString SaveFile(const FileDialogOptions&) override { return QString(); }
    bool PrinterSetup(QPrinter*) override { return false; }
    // The form is never shown and may be null here; its title stands in for it in the output.
    int ShowModal(QWidget* form) override
    {
        print(QStringLiteral("Janela"), (form ? form->windowTitle() : QString()) + QStringLiteral(" (não exibida)"));
        // A window that only tells something (the error form) leaves its text here.
        if (form && form->property("textoConsole").isValid())
            print(form->windowTitle(), form->property("textoConsole").toString());
        return mrCancel;
    }
    void Beep() override {}

private:
    static int firstAnswer(TMsgDlgButtons buttons)
    {
        for (const ButtonDef& b : kButtons)
            if (buttons & b.flag)
                return b.result;
        return mrOk;
    }
    static void print(const QString& kind, const QString& text)
    {
        QString t = text;
        // The pair \r\n must go first: replacing single \r before it would turn each Windows line
        // end into two breaks.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        std::fprintf(stderr, "[%s] %s\n", kind.toUtf8().constData(), t.toUtf8().constData());
    }
};

// The installed service, or null when the choice is left to Dialogs(). It returns a reference so
// that SetDialogService can assign through it. The pointer is not owned.
DialogService*& current()
{
    static DialogService* service = nullptr;
    return service;
}

QtDialogs& qtDialogs()
{
    static QtDialogs d;
    return d;
}

}  // namespace

// Builds the dialog without running it; the caller owns it and calls exec(). With folder "/dados"
// and file "a.txt" it starts at "/dados/a.txt".
std::unique_ptr<QFileDialog> NovoDialogoArquivo(QWidget* parent, const FileDialogOptions& o, bool salvar)
{
    const QString inicio = o.fileName.isEmpty() ? o.initialDir : o.initialDir + u'/' + o.fileName;
    auto dlg = std::make_unique<QFileDialog>(parent, o.title, inicio, qtFilter(o.filter));
    // Qt's own dialog: the desktop's would speak the desktop's language.
    dlg->setOption(QFileDialog::DontUseNativeDialog);
    dlg->setLocale(QLocale());
    dlg->setViewMode(QFileDialog::Detail);
    if (salvar) {
        dlg->setAcceptMode(QFileDialog::AcceptSave);
        dlg->setFileMode(QFileDialog::AnyFile);
        // The option is the negative of ours, hence the !.
        dlg->setOption(QFileDialog::DontConfirmOverwrite, !o.confirmOverwrite);
    } else {
        dlg->setFileMode(QFileDialog::ExistingFile);
    }
    // The dialog is the parent and deletes the proxy.
    auto* arquivos = new ArquivosNoIdioma(dlg.get());
    // This call also makes the dialog's file model the proxy's source, so it must come before
    // sourceModel() is used below.
    dlg->setProxyModel(arquivos);
    // Each column as wide as its widest text, its heading's too: nothing cut.
    if (auto* lista = dlg->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        auto ajusta = [lista] {
            for (int c = 0; c < lista->header()->count(); ++c)
                lista->resizeColumnToContents(c);
        };
        // Qt reads folders in the background, so the widths are measured again once the rows have
        // arrived, and again when another folder is entered. With lista as context, the
        // connections end with it.
        if (auto* modelo = qobject_cast<QFileSystemModel*>(arquivos->sourceModel()))
            QObject::connect(modelo, &QFileSystemModel::directoryLoaded, lista, ajusta);
        QObject::connect(dlg.get(), &QFileDialog::directoryEntered, lista, ajusta);
        ajusta();
    }
    dlg->resize(760, 460);
    return dlg;
}

// An installed service comes first. Otherwise the environment variable decides; it is read once,
// at the first call that finds none installed, so setting it later has no effect.
DialogService& Dialogs()
{
    DialogService* s = current();
    if (s)
        return *s;
    static ConsoleDialogs console;
    static const bool useConsole = qEnvironmentVariable("ZORVA_DIALOGOS") == QStringLiteral("console");
    return useConsole ? static_cast<DialogService&>(console) : qtDialogs();
}

// Returns the former service so the caller can put it back; null brings back the automatic choice.
// The service must stay alive while it is installed.
DialogService* SetDialogService(DialogService* service)
{
    DialogService* prev = current();
    current() = service;
    return prev;
}

// The last argument is accepted but not used.
int MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) { return Dialogs().MessageDlg(msg, type, buttons); }
int MessageDlgPadrao(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn padrao)
{
    return Dialogs().MessageDlgPadrao(msg, type, buttons, padrao);
}
// For services that know no default button: the question is asked as a plain one.
int DialogService::MessageDlgPadrao(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn)
{
    return MessageDlg(msg, type, buttons);
}
// The Custom type gives the Qt box neither an icon nor a title of its own.
void ShowMessage(const QString& msg) { Dialogs().MessageDlg(msg, TMsgDlgType::Custom, mbOK); }
int Application_MessageBox(const QString& text, const QString& caption, unsigned flags) { return Dialogs().MessageBox(text, caption, flags); }
bool InputQuery(const QString& caption, const QString& prompt, QString& value) { return Dialogs().InputQuery(caption, prompt, value); }
void Beep() { Dialogs().Beep(); }

// ---------------------------------------------------------------- scripted

ScriptedDialogs::ScriptedDialogs() { previous_ = SetDialogService(this); }
// Puts back the service found at construction, so nested instances must end in reverse order.
// Ending the outer one first would leave the inner one restoring a pointer to a dead object.
ScriptedDialogs::~ScriptedDialogs() { SetDialogService(previous_); }

QStringList ScriptedDialogs::messages() const
{
    // The prefix takes in "message" and "messagebox", with or without the "!unexpected" mark.
    QStringList out;
    for (const DialogRecord& r : records)
        if (r.kind.startsWith(u"message"))
            out << r.text;
    return out;
}

namespace {
int firstButtonResult(TMsgDlgButtons buttons)
{
    for (const ButtonDef& b : kButtons)
        if (buttons & b.flag)
            return b.result;
    return mrOk;
}
}  // namespace

// Takes the next queued answer as it is, without checking that such a button was offered. With an
// empty queue it answers OK if offered, else the first button of the table; strict mode only marks
// the record and does not change the answer.
int ScriptedDialogs::MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons)
{
    DialogRecord r{QStringLiteral("message"), msg, QString(), int(type), buttons};
    int answer;
    if (messageAnswers.empty()) {
        answer = (buttons & mbOK) ? mrOk : firstButtonResult(buttons);
        if (strict)
            r.kind += QStringLiteral("!unexpected");
    } else {
        answer = messageAnswers.front();
        messageAnswers.pop_front();
    }
    records.push_back(r);
    return answer;
}

int ScriptedDialogs::MessageDlgPadrao(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn padrao)
{
    // Without an answer queued, the question takes its default, as Enter does.
    const bool semResposta = messageAnswers.empty();
    // This call takes an answer off the queue, so whether one was there had to be noted before it.
    // It also adds the record that the next line completes.
    const int answer = MessageDlg(msg, type, buttons);
    records.back().defaultButton = padrao;
    return semResposta ? resultadoDe(padrao) : answer;
}

int ScriptedDialogs::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    // The raw flags go where MessageDlg records the type, and the button set stays 0.
    DialogRecord r{QStringLiteral("messagebox"), text, caption, int(flags), 0};
    int answer = IDOK;
    // The queue is the one MessageDlg uses, so answers must be queued in the order the boxes
    // appear, whichever kind they are.
    if (!messageAnswers.empty()) {
        answer = messageAnswers.front();
        messageAnswers.pop_front();
    } else if (strict) {
        r.kind += QStringLiteral("!unexpected");
    } else if ((flags & 0xF) == MB_YESNO || (flags & 0xF) == MB_YESNOCANCEL) {
        answer = IDYES;
    }
    records.push_back(r);
    return answer;
}

bool ScriptedDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    records.push_back({QStringLiteral("input"), prompt, caption, 0, 0});
    if (inputAnswers.empty())
        return false;
    QString a = inputAnswers.front();
    inputAnswers.pop_front();
    // A null string in the queue stands for cancel, while an empty one that is not null is
    // accepted as typed text. On cancel the caller's value stays untouched.
    if (a.isNull())
        return false;
    value = a;
    return true;
}

QString ScriptedDialogs::OpenFile(const FileDialogOptions& o)
{
    records.push_back({QStringLiteral("open"), o.fileName, o.title, 0, 0});
    // The record holds only name and title; the whole options are kept apart so that filter and
    // folder can be looked at too.
    fileOptions.push_back(o);
    if (fileAnswers.empty())
        return QString();
    QString a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

// Draws on the same queue as OpenFile. The answer comes back as queued: no default extension is
// added, unlike in the Qt service.
QString ScriptedDialogs::SaveFile(const FileDialogOptions& o)
{
    records.push_back({QStringLiteral("save"), o.fileName, o.title, 0, 0});
    fileOptions.push_back(o);
    if (fileAnswers.empty())
        return QString();
    QString a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

// A service without page setup, such as the console one, acts as if the user had cancelled.
bool DialogService::PageSetup(QPrinter*) { return false; }

bool ScriptedDialogs::PageSetup(QPrinter*)
{
    records.push_back({QStringLiteral("pagesetup"), QString(), QString(), 0, 0});
    if (printerAnswers.empty())
        return false;
    bool a = printerAnswers.front();
    printerAnswers.pop_front();
    return a;
}

// Shares its answers with PageSetup, in call order; an empty queue means cancelled.
bool ScriptedDialogs::PrinterSetup(QPrinter*)
{
    records.push_back({QStringLiteral("print"), QString(), QString(), 0, 0});
    if (printerAnswers.empty())
        return false;
    bool a = printerAnswers.front();
    printerAnswers.pop_front();
    return a;
}

int ScriptedDialogs::ShowModal(QWidget* form)
{
    records.push_back({QStringLiteral("modal"), form ? form->objectName() : QString(), form ? form->windowTitle() : QString(), 0, 0});
    if (modalScripts.empty())
        return mrCancel;
    // The script leaves the queue before it runs, so a modal form opened inside it takes the next
    // script and not this one again.
    auto script = std::move(modalScripts.front());
    modalScripts.pop_front();
    // The form is not shown here; the script works on it directly and its return value is the
    // modal result.
    return script(form);
}

void ScriptedDialogs::Beep() { records.push_back({QStringLiteral("beep"), QString(), QString(), 0, 0}); }

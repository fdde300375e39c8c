#include "platform/app/Application.h"
#include "platform/app/AfterMessage.h"

#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

#include <QString>
#include <unistd.h>

#include <vector>

namespace {

QString toQtLetters(QString f)
{
    // The platform writes months "mm" and minutes "nn"; Qt writes "MM" and "mm".
    QString out;
    for (int i = 0; i < f.size(); ++i) {
        QChar c = f[i];
        if (c == u'm')
            out += u'M';
        else if (c == u'n')
            out += u'm';
        else
            out += c;
    }
    return out;
}

}  // namespace

QString FormatSettings::qtDateFormat() const { return toQtLetters(ShortDateFormat); }
QString FormatSettings::qtTimeFormat() const { return toQtLetters(LongTimeFormat); }

FormatSettings& formatSettings()
{
    static FormatSettings settings;
    return settings;
}

QString InsertThousandSeparators(const QString& fixed)
{
    const FormatSettings& fs = formatSettings();
    QString s = fixed;
    int end = int(s.indexOf(fs.DecimalSeparator));
    if (end < 0)
        end = int(s.size());
    const int start = s.startsWith(u'-') ? 1 : 0;
    for (int i = end - 3; i > start; i -= 3)
        s.insert(i, fs.ThousandSeparator);
    return s;
}

TApplication& TApplication::instance()
{
    static TApplication* app = new TApplication;  // lives until the library is unloaded
    return *app;
}

namespace {

std::vector<std::function<void()>>& afterMessage()
{
    static std::vector<std::function<void()>> f;
    return f;
}

}  // namespace

void AfterNextMessage(std::function<void()> f) { afterMessage().push_back(std::move(f)); }

void TApplication::HandleException(const std::exception& e)
{
    struct Told {
        std::vector<std::function<void()>>& after;
        ~Told()
        {
            std::vector<std::function<void()>> now;
            now.swap(after);
            for (const auto& f : now)
                f();
        }
    } told{afterMessage()};
    if (dynamic_cast<const EAbort*>(&e))
        return;
    if (onException_) {
        onException_(e);
        return;
    }
    // No error form yet (before DBSync) or any more (after LibExit): the error
    // is still shown, in a plain box, as the application object's default.
    const auto* own = dynamic_cast<const Exception*>(&e);
    MessageDlg(own ? own->Message() : QString::fromUtf8(e.what()), TMsgDlgType::Error, mbOK);
}

void TApplication::RunGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

void Abort() { throw EAbort(); }

QString ComputerName()
{
    char buf[256] = {0};
    if (gethostname(buf, sizeof buf - 1) != 0)
        return QString();
    // The platform reads the name into a buffer of 16 characters.
    return QString::fromLocal8Bit(buf).left(15);
}

QString GetEnvironmentVariable(const QString& name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

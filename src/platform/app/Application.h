#pragma once
// The library's application object: owner of the forms it creates and of the
// global objects, and the hook through which exceptions raised while a library
// form is shown reach the error form.
#include <QObject>
#include <QString>
#include <exception>
#include <functional>

struct FormatSettings {
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");  // in the platform's letters
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QChar DecimalSeparator = u',';
    QChar ThousandSeparator = u'.';
    QChar DateSeparator = u'/';

    // ShortDateFormat in Qt's letters ("dd/MM/yyyy").
    QString qtDateFormat() const;
    QString qtTimeFormat() const;
};

// The library's format settings (one set for the whole library).
FormatSettings& formatSettings();

// A number written in fixed notation with the decimal separator of the format
// settings, with their thousand separator put into its whole part.
QString InsertThousandSeparators(const QString& fixed);

class TApplication : public QObject {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    static TApplication& instance();

    // Gives the application its window (the host's main window stands behind
    // every form of the library). Nothing else depends on it.
    void SetHandle(quintptr handle) { handle_ = handle; }
    quintptr Handle() const { return handle_; }

    void SetOnException(ExceptionHandler handler) { onException_ = std::move(handler); }
    bool HasExceptionHandler() const { return bool(onException_); }

    // Hands an exception raised inside an event of a library form to the
    // installed handler (the error form), or without one shows its message in
    // a plain error box; the silent abort is swallowed.
    void HandleException(const std::exception& e);

    // Runs an event handler of a library form, passing what it raises to
    // HandleException, as the application's message loop does.
    void RunGuarded(const std::function<void()>& handler);

private:
    TApplication() = default;
    quintptr handle_ = 0;
    ExceptionHandler onException_;
};

// Raises the silent abort.
[[noreturn]] void Abort();

// The computer's own name (at most 15 characters, as the platform reads it).
QString ComputerName();

// Environment variable, empty when unset.
QString GetEnvironmentVariable(const QString& name);

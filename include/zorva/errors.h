#pragma once
// Exceptions that cross the library's export boundary. The host catches them by
// type, so their type information stays visible in the library's symbol table.
#include <QString>
#include <exception>
#include <string>

// Base of the library's errors; the message is the text shown to the user.
class Exception : public std::exception {
public:
    explicit Exception(const QString& message) : message_(message), utf8_(message.toStdString()) {}
    const char* what() const noexcept override { return utf8_.c_str(); }
    const QString& Message() const { return message_; }

private:
    QString message_;
    std::string utf8_;
};

// The silent abort: an action that a user or a check abandoned. Nothing is shown
// for it; the user was already told.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// A failure reported by the database server (or the connection to it). Keeps the
// server's message and SQLSTATE.
class EDatabaseError : public Exception {
public:
    EDatabaseError(const QString& message, const QString& sqlState = QString())
        : Exception(message), sqlState_(sqlState) {}
    const QString& SqlState() const { return sqlState_; }

private:
    QString sqlState_;
};

// A text that does not convert to the number or date asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened, read or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

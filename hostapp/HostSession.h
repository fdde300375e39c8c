#pragma once
// The stand-in host's database session: a connection string given (--db or
// ZORVA_DB), or the embedded default, a private cluster under the project's
// var/ folder with the schema and the sample company, created on first use.
#include <QString>
#include <libpq-fe.h>

class HostSession {
public:
    // Opens the session and prepares it as the host does (current company,
    // national-language settings). Raises std::runtime_error with the reason.
    explicit HostSession(const QString& conninfo, bool freshSample = false);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    PGconn* conn() const { return conn_; }
    // Runs a statement, raising std::runtime_error on failure.
    void exec(const QString& sql);
    QString scalar(const QString& sql);
    // Writes the "*BDE*" rows of the session table for the library.
    void writeSessionRows(int language, int company);
    // Where the embedded default keeps its cluster; empty for a given conninfo.
    const QString& embeddedFolder() const { return folder_; }

private:
    QString prepareEmbedded(bool freshSample);
    PGconn* conn_ = nullptr;
    QString folder_;
};

#pragma once
// The host's own forms (its copy of the library's bases) find the host's
// session under the same name as the library's: "Data_Base".
#include "HostSession.h"
#include "HostWindow.h"

#include "platform/app/Application.h"
#include "platform/db/Database.h"

class BancoDoHost {
public:
    explicit BancoDoHost(HostSession& session)
    {
        db_.SetDatabaseName(QStringLiteral("Data_Base"));
        db_.SetAllowOwnConnection(false);
        db_.SetHandle(session.conn());
        if (!TApplication::instance().HasExceptionHandler())
            TApplication::instance().SetOnException(
                [&session](const std::exception& e) { MostraErroDoHost(session, e); });
    }
    ~BancoDoHost()
    {
        db_.CloseDataSets();
        db_.SetHandle(nullptr);
    }
    BancoDoHost(const BancoDoHost&) = delete;
    BancoDoHost& operator=(const BancoDoHost&) = delete;

private:
    TDatabase db_;
};

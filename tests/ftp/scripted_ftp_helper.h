#pragma once
// A client session against a scripted server (support/scripted_ftp_server.h),
// logged to a list.
#include "ftp/ftpclient.h"
#include "support/scripted_ftp_server.h"

#include <QStringList>

namespace vz::test {

struct ScriptedSession {
    QStringList log;
    int resolving = 0;
    int resolved = 0;
    bool abortNow = false;
    ftp::qFTPClient client;

    // A time-out of one second.
    ScriptedSession(const QString& server, quint16 port);
};

} // namespace vz::test

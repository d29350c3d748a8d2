#pragma once
// A logged-in client against the test server, and its log.
#include "ftp/ftpclient.h"
#include "support/ftp_server.h"

#include <QStringList>

#include <memory>

namespace vz::test {

struct LoggedClient {
    QStringList log;
    std::unique_ptr<ftp::qFTPClient> client;

    // Does not log in; `password` defaults to the server's.
    LoggedClient(quint16 port, const QString& password = QString::fromLatin1(FtpTestServer::kPassword));
    // Lines of the log that start with the prefix.
    QStringList linesStartingWith(const QString& prefix) const;
    // True when any line contains the text.
    bool logHas(const QString& text) const;
};

} // namespace vz::test

/*
 * Builds a client aimed at the local test server that appends each log line to a list, and
 * searches that list by prefix or substring; nothing here connects.
 */
#include "ftp_client_helper.h"

namespace vz::test {

// The callback appends to log, which is declared before client and so is built before the client
// can write to it.
LoggedClient::LoggedClient(quint16 port, const QString& password)
    : client(std::make_unique<ftp::qFTPClient>(QStringLiteral("127.0.0.1"), port,
                                                  [this](const QString& line) { log.append(line); }, nullptr,
                                                  QString::fromLatin1(FtpTestServer::kUser), password))
{
}

QStringList LoggedClient::linesStartingWith(const QString& prefix) const
{
    QStringList lines;
    for (const QString& line : log)
        if (line.startsWith(prefix))
            lines.append(line);
    return lines;
}

bool LoggedClient::logHas(const QString& text) const
{
    for (const QString& line : log)
        if (line.contains(text))
            return true;
    return false;
}

} // namespace vz::test

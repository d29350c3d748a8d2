/*
 * Wires the client's log to log, its abort check to abortNow and its resolve callbacks to the
 * counters, with a one-second time-out.
 */
#include "scripted_ftp_helper.h"

namespace vz::test {

ScriptedSession::ScriptedSession(const QString& server, quint16 port)
    : client(server, port, [this](const QString& line) { log.append(line); }, [this] { return abortNow; }, "caixa",
             "segredo")
{
    client.bResolving = [this](ftp::qFTPClient&) { ++resolving; };
    client.bResolved = [this](ftp::qFTPClient&) { ++resolved; };
    client.timeout = std::chrono::seconds(1);
}

} // namespace vz::test

#pragma once
// A scripted FTP server on 127.0.0.1 in the test's own thread (it runs while
// the client's waits let events run), and a client session logged to a list.
#include "ftp/ftpclient.h"

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>

namespace vz::test {

// Greets with the banner (its rest 30 ms later) and answers each command
// by its verb; a verb with neither an action nor an answer gets silence.
class ScriptedServer {
public:
    ScriptedServer(QByteArray bannerStart, QByteArray bannerRest, std::map<QByteArray, QByteArray> answers);
    quint16 port() const { return server_.serverPort(); }

    QStringList received;
    // Commands answered by code instead of a fixed text.
    std::map<QByteArray, std::function<void(QTcpSocket& control, const QByteArray& line)>> actions;
    // Runs instead of the banner when set: the whole greeting is the test's.
    std::function<void(QTcpSocket& control)> greeting;

private:
    QTcpServer server_;
    QByteArray bannerStart_;
    QByteArray bannerRest_;
    std::map<QByteArray, QByteArray> answers_;
};

// USER, PASS and TYPE answered as a server that takes them.
const std::map<QByteArray, QByteArray>& loginAnswers();

// The port a "PORT h1,h2,h3,h4,p1,p2" line announces.
quint16 announcedPort(const QByteArray& portLine);

// Writes the bytes `next` gives, block after block, whenever the socket has
// sent what it held, until `total` bytes are written or the socket closes:
// a server that never stops talking, without holding much itself.
void pour(QTcpSocket& socket, std::function<QByteArray()> next, qint64 total);

struct ScriptedSession {
    QStringList log;
    int resolving = 0;
    int resolved = 0;
    bool abortNow = false;
    backup::qFTPClient client;

    // A time-out of one second.
    ScriptedSession(const QString& server, quint16 port);
};

} // namespace vz::test

#pragma once
// A scripted FTP server on 127.0.0.1 in the test's own thread: it runs while
// the client's waits let events run. Header-only: only the tests that use it
// need Qt's network module.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace vz::test {

// Greets with the banner (its rest 30 ms later) and answers each command
// by its verb; a verb with neither an action nor an answer gets silence.
class ScriptedServer {
public:
    ScriptedServer(QByteArray bannerStart, QByteArray bannerRest, std::map<QByteArray, QByteArray> answers)
        : bannerStart_(std::move(bannerStart)), bannerRest_(std::move(bannerRest)), answers_(std::move(answers))
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { greet(); });
    }
    quint16 port() const { return server_.serverPort(); }

    QStringList received;
    // Commands answered by code instead of a fixed text.
    std::map<QByteArray, std::function<void(QTcpSocket& control, const QByteArray& line)>> actions;
    // Runs instead of the banner when set: the whole greeting is the test's.
    std::function<void(QTcpSocket& control)> greeting;

private:
    void greet()
    {
        QTcpSocket* socket = server_.nextPendingConnection();
        if (greeting) {
            greeting(*socket);
        } else {
            socket->write(bannerStart_);
            QTimer::singleShot(30, socket, [this, socket] { socket->write(bannerRest_); });
        }
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine().trimmed();
                received.append(QString::fromUtf8(line));
                const QByteArray verb = line.split(' ').first();
                if (const auto action = actions.find(verb); action != actions.end())
                    action->second(*socket, line);
                else if (const auto answer = answers_.find(verb); answer != answers_.end())
                    socket->write(answer->second);
            }
        });
    }

    QTcpServer server_;
    QByteArray bannerStart_;
    QByteArray bannerRest_;
    std::map<QByteArray, QByteArray> answers_;
};

// USER, PASS and TYPE answered as a server that takes them.
inline const std::map<QByteArray, QByteArray>& loginAnswers()
{
    static const std::map<QByteArray, QByteArray> answers{
        {"USER", "331 senha\r\n"}, {"PASS", "230 entrou\r\n"}, {"TYPE", "200 binario\r\n"}};
    return answers;
}

// The port a "PORT h1,h2,h3,h4,p1,p2" line announces.
inline quint16 announcedPort(const QByteArray& portLine)
{
    const QList<QByteArray> numbers = portLine.mid(5).split(',');
    return numbers.size() == 6 ? static_cast<quint16>(numbers[4].toInt() * 256 + numbers[5].toInt()) : 0;
}

// Writes the bytes `next` gives, block after block, whenever the socket has
// sent what it held, until `total` bytes are written or the socket closes:
// a server that never stops talking, without holding much itself.
inline void pour(QTcpSocket& socket, std::function<QByteArray()> next, qint64 total)
{
    struct Pouring {
        std::function<QByteArray()> next;
        qint64 written = 0;
    };
    const auto pouring = std::make_shared<Pouring>(Pouring{std::move(next)});
    const auto more = [&socket, total, pouring] {
        constexpr qint64 kHeld = 256 * 1024;
        while (pouring->written < total && socket.state() == QAbstractSocket::ConnectedState
               && socket.bytesToWrite() < kHeld)
            pouring->written += socket.write(pouring->next());
    };
    QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, more);
    more();
}

} // namespace vz::test

#include "scripted_ftp_helper.h"

#include <QTimer>

#include <memory>

namespace vz::test {

ScriptedServer::ScriptedServer(QByteArray bannerStart, QByteArray bannerRest, std::map<QByteArray, QByteArray> answers)
    : bannerStart_(std::move(bannerStart)), bannerRest_(std::move(bannerRest)), answers_(std::move(answers))
{
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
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
    });
}

const std::map<QByteArray, QByteArray>& loginAnswers()
{
    static const std::map<QByteArray, QByteArray> answers{
        {"USER", "331 senha\r\n"}, {"PASS", "230 entrou\r\n"}, {"TYPE", "200 binario\r\n"}};
    return answers;
}

quint16 announcedPort(const QByteArray& portLine)
{
    const QList<QByteArray> numbers = portLine.mid(5).split(',');
    return numbers.size() == 6 ? static_cast<quint16>(numbers[4].toInt() * 256 + numbers[5].toInt()) : 0;
}

void pour(QTcpSocket& socket, std::function<QByteArray()> next, qint64 total)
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

ScriptedSession::ScriptedSession(const QString& server, quint16 port)
    : client(server, port, [this](const QString& line) { log.append(line); }, [this] { return abortNow; }, "caixa",
             "segredo")
{
    client.bResolving = [this](backup::qFTPClient&) { ++resolving; };
    client.bResolved = [this](backup::qFTPClient&) { ++resolved; };
    client.timeout = std::chrono::seconds(1);
}

} // namespace vz::test

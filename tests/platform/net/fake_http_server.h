#pragma once
// A one-file HTTP server on 127.0.0.1 for tests: it answers every request with
// one canned response, or keeps silent, and counts what it was asked.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace vz::test {

class FakeHttpServer {
public:
    FakeHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }

    // Every following request gets this status and body.
    void answer(int status, const QByteArray& body, const QByteArray& contentType = "text/xml")
    {
        silent_ = false;
        status_ = status;
        body_ = body;
        contentType_ = contentType;
    }
    // Requests are read and never answered.
    void staySilent() { silent_ = true; }

    // "127.0.0.1:<port>", the form a host setting takes.
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    QUrl url(const QString& path) const { return QUrl(QStringLiteral("http://") + hostAndPort() + path); }

    // "127.0.0.1:<port>" where nothing listens any more: connections are refused.
    static QString closedHostAndPort()
    {
        const FakeHttpServer gone;
        return gone.hostAndPort();
    }

    int requestCount() const { return static_cast<int>(paths_.size()); }
    // The paths asked for, in order.
    const QStringList& paths() const { return paths_; }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket)
    {
        QByteArray& pending = pending_[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        paths_.append(requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString());
        pending_.remove(socket);
        if (silent_)
            return;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(status_) + " Canned\r\n"
                              "Content-Type: " + contentType_ + "\r\n"
                              "Content-Length: " + QByteArray::number(body_.size()) + "\r\n"
                              "Connection: close\r\n\r\n" + body_;
        socket->write(response);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    bool silent_ = false;
    int status_ = 200;
    QByteArray body_;
    QByteArray contentType_ = "text/xml";
    QStringList paths_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

} // namespace vz::test

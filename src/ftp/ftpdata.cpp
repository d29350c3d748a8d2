// qFTPClient's data connection: PORT and PASV, the listing, the upload and
// the download.
#include "ftp/download_scratch.h"
#include "ftp/ftp_limits.h"
#include "ftp/ftp_text.h"
#include "ftp/ftpclient.h"

#include "platform/gui/meter.h"
#include "platform/io/file_error.h"
#include "platform/os/paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <climits>
#include <cmath>

namespace vz::ftp {
namespace {

// Each pass of the upload loop reads one block, and a block shorter than this marks the end of the
// file: 25,000 bytes go as 10,240, 10,240 and 4,520, while exactly 20,480 bytes need a third,
// empty read before the loop sees the end.
constexpr qint64 kBlockSize = 10240;
// Blocks an upload lets the socket hold before it reads the next one.
constexpr qint64 kBlocksQueued = 4;

// The last part of a path, after its last slash or backslash.
QString lastPart(const QString& path)
{
    // lastIndexOf gives -1 when there is neither separator, so cut + 1 is 0 and the whole path
    // comes back. For "a/b\c", max(1, 3) is 3, which gives "c". A trailing separator gives an
    // empty string.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString localPath(const QString& file) { return QString::fromStdString(os::resolve(file).string()); }

// Dir logs one of these markers at each place it can fail, so the log shows which step stopped the
// listing.
QString dirMarker(int code) { return NTRIM(code) + QStringLiteral(" from Dir"); }

} // namespace

// What a transfer does with its data connection.
struct qFTPClient::DataHandlers {
    QString established;                        // log line once the connection is up
    std::function<void(QTcpSocket&)> read;      // bytes have arrived; none for an upload
    std::function<void()> closed;               // the connection has closed
};

// An IPv6 control connection, a missing control socket or a failed listen gives an empty line,
// which openDataConnection takes as no local port. Port 0 lets the system choose a port, and
// serverPort() reads back the one it chose.
QString qFTPClient::Port(QTcpServer& listener)
{
    const QHostAddress local = oSocket ? oSocket->localAddress() : QHostAddress();
    if (local.protocol() != QAbstractSocket::IPv4Protocol || !listener.listen(local, 0))
        return {};
    return portCommand(local, listener.serverPort());
}

// simpleCommand sends PASV and fails unless the reply moves the status to ST_PASVOK. The result is
// true even when no port could be read, so callers must still check nDataPort.
bool qFTPClient::Pasv()
{
    if (!simpleCommand(ST_DOPASV, QStringLiteral("PASV"), ST_PASVOK))
        return false;
    lPassive = true;
    const PasvAddress address = parsePasvReply(cReply);
    cDataIP = address.ip;
    nDataPort = address.port;
    Dump(QStringLiteral("I: Server has opened connection on port ") + NTRIM(nDataPort));
    // Port 0 means parsePasvReply found no port in the reply; openDataConnection then gives up.
    if (nDataPort == 0)
        Dump(QStringLiteral("E:Passive reply names no data port: ") + cReply);
    return true;
}

bool qFTPClient::openDataConnection(const DataHandlers& handlers)
{
    // Dropping any earlier connection first disconnects its signals, so callbacks captured for a
    // previous transfer cannot fire into this one.
    endDataConnection();
    dataClosed_ = false;
    // lClosed is set once the server has closed the control connection; no data connection is
    // tried after that.
    if (!oSocket || lClosed)
        return false;
    if (!lPassive) {
        listener_ = new QTcpServer(this);
        const QString portLine = Port(*listener_);
        if (portLine.isEmpty()) {
            Dump(QStringLiteral("E:No local port to listen on"));
            return false;
        }
        // The handlers are captured by value, so the lambda keeps its own copy of the callbacks
        // after the caller's reference is gone.
        connect(listener_, &QTcpServer::newConnection, this, [this, handlers] { acceptData(handlers); });
        Dump(QStringLiteral("I:Listening on port ") + NTRIM(listener_->serverPort()));
        return simpleCommand(ST_DOPORT, portLine, ST_PORTOK);
    }
    // Pasv can return true with port 0, so both checks are needed.
    if (!Pasv() || nDataPort == 0)
        return false;
    // Only the server itself may be the other end, whatever address its reply names.
    const QHostAddress server = oSocket->peerAddress();
    // The conversion makes ::ffff:a.b.c.d equal to a.b.c.d. A mismatch is only logged, because the
    // connection below always goes to the control peer.
    if (!QHostAddress(cDataIP).isEqual(server, QHostAddress::ConvertV4MappedToIPv4))
        Dump(QStringLiteral("I:Server named data address ") + cDataIP + QStringLiteral("; using the server's address ")
             + server.toString());
    oTrnSocket = new QTcpSocket(this);
    watchDataSocket(handlers);
    connect(oTrnSocket, &QTcpSocket::connected, this, [this, handlers] {
        noteActivity();
        Dump(handlers.established);
    });
    Dump(QStringLiteral("I:Connecting on ip:port ") + server.toString() + u':' + NTRIM(nDataPort));
    // The connection finishes later. The connected signal logs it and counts it as activity, and a
    // failure arrives through errorOccurred in watchDataSocket.
    oTrnSocket->connectToHost(server, static_cast<quint16>(nDataPort));
    return true;
}

void qFTPClient::acceptData(const DataHandlers& handlers)
{
    // The loop takes every pending connection, so a refused one does not stay queued and block the
    // next.
    while (QTcpSocket* incoming = listener_ ? listener_->nextPendingConnection() : nullptr) {
        const bool fromServer = oSocket && incoming->peerAddress().isEqual(oSocket->peerAddress(),
                                                                           QHostAddress::ConvertV4MappedToIPv4);
        // Only the first connection from the server's own address is kept. Later ones, and any
        // from other hosts, are aborted.
        if (oTrnSocket || !fromServer) {
            Dump(QStringLiteral("E:Data connection from ") + incoming->peerAddress().toString()
                 + QStringLiteral(" refused"));
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        oTrnSocket = incoming;
        oTrnSocket->setParent(this);
        noteActivity();
        watchDataSocket(handlers);
        Dump(handlers.established);
        // Bytes that arrived before the socket was watched would raise no readyRead, so they are
        // handed to the read handler here.
        if (oTrnSocket->bytesAvailable() > 0 && handlers.read)
            handlers.read(*oTrnSocket);
        // The read handler may have ended the session, as Dir's bound check does, and then nothing
        // more is done.
        if (sessionEnded())
            return;
        // A connection that closed before it was watched will send no disconnected signal, so it
        // is closed here.
        if (oTrnSocket->state() != QAbstractSocket::ConnectedState)
            dataClosed(handlers);
    }
}

void qFTPClient::watchDataSocket(const DataHandlers& handlers)
{
    // The socket is captured so that each lambda acts on the socket that signalled, even if
    // oTrnSocket changes later.
    QTcpSocket* socket = oTrnSocket;
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, handlers] {
        noteActivity();
        if (handlers.read)
            handlers.read(*socket);
        else
            socket->readAll();
    });
    // Bytes written count as activity, so a long upload does not hit the time-out while it is
    // sending.
    connect(socket, &QTcpSocket::bytesWritten, this, [this] { noteActivity(); });
    connect(socket, &QTcpSocket::disconnected, this, [this, handlers] { dataClosed(handlers); });
    // A passive connection that cannot be made never connects: it counts as closed.
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket, handlers] {
        if (socket->state() != QAbstractSocket::ConnectedState)
            dataClosed(handlers);
    });
}

void qFTPClient::dataClosed(const DataHandlers& handlers)
{
    // disconnected and errorOccurred can both fire for one socket; the flag lets the close run
    // once per connection, and openDataConnection resets it.
    if (dataClosed_)
        return;
    dataClosed_ = true;
    noteActivity();
    // Bytes still buffered at the close are read before the closed handler runs, so the end of a
    // listing or download is not lost.
    if (oTrnSocket && handlers.read && oTrnSocket->bytesAvailable() > 0)
        handlers.read(*oTrnSocket);
    if (!sessionEnded())
        handlers.closed();
}

void qFTPClient::endDataConnection()
{
    if (listener_) {
        // The signals are disconnected before abort(), so the abort does not re-enter dataClosed.
        // deleteLater lets any signal the object is delivering finish first.
        listener_->disconnect(this);
        listener_->close();
        listener_->deleteLater();
        listener_ = nullptr;
    }
    if (oTrnSocket) {
        oTrnSocket->disconnect(this);
        oTrnSocket->abort();
        oTrnSocket->deleteLater();
        oTrnSocket = nullptr;
    }
}

bool qFTPClient::Dir(const QString& path)
{
    if (refuseUnsafe(QStringLiteral("LIST"), {path}))
        return false;
    // acDir, the buffer and the line counter are reset so a failed listing leaves nothing from the
    // previous one.
    acDir.clear();
    cDirBuffer.clear();
    dirLineLength_ = 0;
    const DataHandlers handlers{
        QStringLiteral("I:Dir data connection established"),
        [this](QTcpSocket& socket) {
            while (socket.bytesAvailable() > 0) {
                // Each chunk is checked against the bounds before it is appended, so cDirBuffer
                // never grows past kMaxListingBytes.
                const QByteArray chunk = socket.read(kReadChunk);
                if (const QString passed = listingBoundPassed(chunk); !passed.isEmpty()) {
                    cDirBuffer.clear();
                    // The partial listing is dropped and the session ends with a log line naming
                    // the bound.
                    return passBound(passed);
                }
                cDirBuffer += chunk;
            }
            Dump(QStringLiteral("I:Dir data received"));
        },
        [this] {
            Dump(QStringLiteral("I:Dir Data Socket closed"));
            // ST_DIRREADY needs both the end reply, which gives ST_DIRDONE, and the close of the
            // data connection.
            if (nStatus == ST_DIRDONE)
                nStatus = ST_DIRREADY;
            Dump(QStringLiteral("R:\r\n") + QString::fromUtf8(cDirBuffer));
        }};
    if (!openDataConnection(handlers)) {
        Dump(dirMarker(lPassive ? 751 : 737));
        return false;
    }
    QString line = QStringLiteral("LIST ") + path;
    // An empty path would give "LIST ", and trimming the trailing space sends "LIST".
    while (line.endsWith(u' '))
        line.chop(1);
    nStatus = ST_DODIR;
    command(line, line + QStringLiteral("\r\n"));
    // DoWait returns as soon as the status leaves the one given, so each call waits for one reply.
    // A failed step leaves some other status, which the checks below catch.
    DoWait(ST_DODIR);
    DoWait(ST_DIROK);
    if (nStatus != ST_DIRDONE && nStatus != ST_DIRREADY) {
        Dump(dirMarker(797));
        // Abort asks the server to drop the transfer before the data connection is torn down.
        Abort();
        endDataConnection();
        return false;
    }
    DoWait(ST_DIRDONE);
    if (nStatus != ST_DIRREADY) {
        Dump(dirMarker(791));
        Abort();
        endDataConnection();
        return false;
    }
    Dump(QStringLiteral("I:Interpreting dir listing."));
    acDir = splitListing(cDirBuffer);
    endDataConnection();
    return true;
}

// The total size is checked on the whole chunk first. Line length then carries across chunks in
// dirLineLength_ and restarts after each '\n'; a '\r' counts as part of its line.
QString qFTPClient::listingBoundPassed(const QByteArray& chunk)
{
    if (cDirBuffer.size() + chunk.size() > kMaxListingBytes)
        return QStringLiteral("listing over %1 bytes").arg(kMaxListingBytes);
    for (const char byte : chunk) {
        dirLineLength_ = byte == '\n' ? 0 : dirLineLength_ + 1;
        if (dirLineLength_ > kMaxListingLine)
            return QStringLiteral("listing line over %1 bytes").arg(kMaxListingLine);
    }
    return {};
}

bool qFTPClient::Stor(const QString& localFile, const QString& remoteName, ProgressCallback progress)
{
    // Replacing a missing callback with an empty one lets sendFile call bStorProg without checking
    // it.
    bStorProg = progress ? std::move(progress) : ProgressCallback([](double) {});
    lSendFile = false;
    const QString remote = remoteName.isEmpty() ? lastPart(localFile) : remoteName;
    if (refuseUnsafe(QStringLiteral("STOR"), {remote}))
        return false;
    // A file that cannot be read fails here: the server would otherwise be
    // left with an empty file and report success.
    QFile file(localPath(localFile));
    // The local file is opened before anything is sent, so a file that cannot be read leaves the
    // server untouched.
    if (!file.open(QIODevice::ReadOnly)) {
        Dump(QStringLiteral("E:Local file cannot be read: ") + localFile);
        return false;
    }
    if (!XfrType(QStringLiteral("I")))
        return false;
    const DataHandlers handlers{QStringLiteral("I:Store data connection established"), {},
                                [this] { Dump(QStringLiteral("I:Store socket closed")); }};
    if (!openDataConnection(handlers))
        return false;
    nStatus = ST_DOSTOR;
    storCarried_ = false;
    storEarlyReply_ = false;
    command(QStringLiteral("STOR ") + remote);
    DoWait(ST_DOSTOR);
    qint64 sent = 0;
    // Only the reply that moves the status to ST_STOROK lets the file be sent. Any other reply, or
    // a time-out, sends nothing and falls through to the failure path.
    if (nStatus == ST_STOROK)
        sent = sendFile(file);
    // The 226 is awaited only after the close has been sent. Otherwise the status stays ST_STOROK
    // and the check below aborts the transfer.
    if (nStatus == ST_STOROK && storCarried_)
        DoWait(ST_STOROK);
    // Done only when the data connection carried every byte and the 226 came after that.
    if (nStatus == ST_STORDONE && (!storCarried_ || storEarlyReply_))
        Dump(QStringLiteral("E:Upload not done: the server's 226 came after ") + NTRIM(sent) + QStringLiteral(" of ")
             + NTRIM(file.size()) + QStringLiteral(" bytes were sent"));
    if (nStatus != ST_STORDONE || !storCarried_ || storEarlyReply_) {
        Abort();
        endDataConnection();
        return false;
    }
    endDataConnection();
    return true;
}

qint64 qFTPClient::sendFile(QFile& file)
{
    // The server may connect before its 150 or after it: in active mode the
    // connection is awaited on the listener, in passive mode it is being made.
    waitWhile([this] {
        if (nStatus != ST_STOROK || dataClosed_)
            return false;
        // In passive mode oTrnSocket exists from the start and is waited on until it connects. In
        // active mode it is null until acceptData sets it, so the wait lasts while the listener is
        // up.
        return oTrnSocket ? oTrnSocket->state() != QAbstractSocket::ConnectedState : listener_ != nullptr;
    });
    const auto connected = [this] {
        return oTrnSocket && !dataClosed_ && !lClosed && oTrnSocket->state() == QAbstractSocket::ConnectedState;
    };
    if (nStatus != ST_STOROK || !connected())
        return 0;
    QElapsedTimer clock;
    clock.start();
    const qint64 size = file.size();
    qint64 sent = 0;
    bool whole = false;
    for (;;) {
        const QByteArray block = file.read(kBlockSize);
        if (!block.isEmpty())
            oTrnSocket->write(block);
        sent += block.size();
        // The percentage is rounded to two places. For example, 5,120 of 10,000 bytes gives
        // round(5120) / 100, which is 51.2. An empty file reports 0.
        bStorProg(size > 0 ? std::round(sent * 10000.0 / size) / 100.0 : 0.0);
        // An empty file reads an empty first block, so it is whole at once with nothing written.
        whole = block.size() < kBlockSize;
        // A reply that has come meanwhile is read before the next block.
        QCoreApplication::processEvents();
        // Any reply before the end of the file (an early 226, an error) ends the sending.
        if (whole || dataClosed_ || aborted() || nStatus != ST_STOROK || !connected())
            break;
        // Memory holds a few blocks at a time, however large the file.
        const auto queueFull = [&] { return connected() && oTrnSocket->bytesToWrite() > kBlocksQueued * kBlockSize; };
        if (!waitWhile(queueFull) || !connected())
            return sent;
    }
    Dump(QStringLiteral("I:") + NTRIM(sent) + QStringLiteral(" bytes of file sent in ")
         + QString::number(clock.elapsed() / 1000.0, 'f', 2) + QStringLiteral(" seconds. Closing socket"));
    if (!whole)
        return sent;
    // The 226 counts only once every byte has left: it must come after them.
    if (!waitWhile([&] { return nStatus == ST_STOROK && connected() && oTrnSocket->bytesToWrite() > 0; }))
        return sent;
    // If a reply arrived while the bytes were draining, the status has left ST_STOROK and the
    // upload does not count as carried.
    storCarried_ = nStatus == ST_STOROK && connected();
    if (!storCarried_)
        return sent;
    Dump(QStringLiteral("I:Waiting for acknowledgement "));
    // The server replies 226 once it sees the close.
    oTrnSocket->disconnectFromHost();
    return sent;
}

bool qFTPClient::Retr(const QString& remoteFile, const QString& localFile, gui::TMeter* meter)
{
    if (refuseUnsafe(QStringLiteral("RETR"), {remoteFile}))
        return false;
    const QString local = localFile.isEmpty() ? lastPart(remoteFile) : localFile;
    const std::filesystem::path target = os::resolve(local);
    // A target with no folder part has its leftovers cleared in the current folder.
    removeDownloadLeftovers(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
    try {
        // The download writes into a DownloadScratch, and the target itself is touched only by
        // putInPlace.
        retrFile_ = std::make_unique<DownloadScratch>(target);
    } catch (const io::FileError& error) {
        Dump(QStringLiteral("E:Local file cannot be created: ") + local + QStringLiteral(" (")
             + QString::fromLocal8Bit(error.what()) + u')');
        return false;
    }
    nRetrBRead = 0;
    retrWriteError_.clear();
    const DataHandlers handlers{
        QStringLiteral("I:Retr data connection established"),
        [this, meter](QTcpSocket& socket) {
            // The socket is always drained. After a write error, further bytes are dropped and the
            // first error is kept for the end.
            const QByteArray bytes = socket.readAll();
            if (!retrFile_ || !retrWriteError_.isEmpty())
                return;
            nRetrBRead += bytes.size();
            // The meter takes an int, so past INT_MAX (2,147,483,647 bytes) it stays at that
            // value.
            if (meter)
                meter->Set(static_cast<int>(std::min<qint64>(nRetrBRead, INT_MAX)));
            try {
                retrFile_->write(bytes);
            } catch (const io::FileError& error) {
                retrWriteError_ = QString::fromLocal8Bit(error.what());
            }
        },
        [this] { Dump(QStringLiteral("I:Retr Data completed")); }};
    bool result = XfrType(QStringLiteral("I")) && openDataConnection(handlers);
    if (result) {
        nStatus = ST_DORETR;
        command(QStringLiteral("RETR ") + remoteFile);
        DoWait(ST_DORETR);
        DoWait(ST_RETROK);
        // The 226 may come before the last bytes: the download is whole once the
        // data connection has closed too.
        if (nStatus == ST_RETRDONE)
            waitWhile([this] { return !dataClosed_; });
        // Success needs the end reply, the data connection's close and no write error; waitWhile
        // above stops at the time-out.
        result = nStatus == ST_RETRDONE && dataClosed_ && retrWriteError_.isEmpty();
        if (!retrWriteError_.isEmpty())
            Dump(QStringLiteral("E:Local file cannot be written: ") + local + QStringLiteral(" (") + retrWriteError_
                 + u')');
        if (!result)
            Abort();
    }
    // Ending the data connection first disconnects the read handler, so no bytes reach the scratch
    // file after the result is decided.
    endDataConnection();
    // Only a whole download replaces the local file; otherwise it stays as it was.
    if (result) {
        try {
            retrFile_->putInPlace();
        } catch (const io::FileError& error) {
            Dump(QStringLiteral("E:Local file cannot be replaced: ") + local + QStringLiteral(" (")
                 + QString::fromLocal8Bit(error.what()) + u')');
            result = false;
        }
    }
    // Dropping the scratch after a failure leaves the target file as it was.
    retrFile_.reset();
    return result;
}

} // namespace vz::ftp

/*
 * A blocking FTP client over Qt sockets. Each public command sets a "DO" status, sends its line
 * and spins the event loop in DoWait until OnRead has assembled a whole reply and statusStep has
 * moved the status to its OK or BAD value. OnRead and takeReplyLine apply the ftp_limits bounds,
 * and waitWhile applies the silence and whole-reply time-outs; any breach goes through endSession,
 * which drops the socket. Login is itself a chain of replies driven from ST_CONNECTING. Callers
 * read the returned bool or nStatus after each call.
 */
#include "ftp/ftpclient.h"

#include "ftp/download_scratch.h"
#include "ftp/ftp_limits.h"
#include "ftp/ftp_text.h"
#include "platform/net/name_lookup.h"
#include "platform/os/settings.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace vz::ftp {
namespace {

// The FTP time-out setting in seconds; its documented default when the value is no positive number.
std::chrono::milliseconds timeoutSetting()
{
    const auto read = [](const QString& text) {
        bool ok = false;
        const int seconds = text.trimmed().toInt(&ok);
        // Zero marks an unreadable or non-positive value, so a blank or "-5" setting falls back to
        // the default shown for the setting.
        return ok && seconds > 0 ? seconds : 0;
    };
    int seconds = read(os::setting(os::Setting::FtpTimeout));
    if (seconds == 0)
        seconds = read(QString::fromUtf8(
            os::allSettings()[static_cast<std::size_t>(os::Setting::FtpTimeout)].defaultShown));
    // A setting of "30" gives 30000 ms; waitWhile divides by 1000 again for its time-out message.
    return std::chrono::seconds(seconds);
}

// The numeric value of the text's leading digits, as the server name is tested.
qint64 leadingNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral(R"(^\s*(\d+))"));
    // A server text beginning with digits, after any blanks, gives their value; one beginning with
    // a letter gives 0.
    return digits.match(text).captured(1).toLongLong();
}

} // namespace

// A null server or password, not an empty one, takes the configured default, and an empty abort
// callback becomes one that never aborts.
qFTPClient::qFTPClient(const QString& server, int port, DumpCallback dump, AbortCallback abort,
                       const QString& user, const QString& password)
    : cServer(server.isNull() ? os::setting(os::Setting::FtpDefaultServer) : server),
      cUser(user),
      nPort(port),
      bDump(std::move(dump)),
      bAbort(abort ? std::move(abort) : AbortCallback([] { return false; })),
      timeout(timeoutSetting()),
      password_(password.isNull() ? os::setting(os::Setting::FtpAnonymousPassword) : password)
{
    activity_.start();
}

qFTPClient::~qFTPClient() { End(); }

void qFTPClient::End()
{
    // The data connection goes first; the control socket's signals are then cut from this object
    // before abort(), so no OnClose or error slot runs for a close the client made itself, and
    // deleteLater defers the delete past any signal being delivered.
    endDataConnection();
    if (oSocket) {
        oSocket->disconnect(this);
        oSocket->abort();
        oSocket->deleteLater();
        oSocket = nullptr;
    }
}

bool qFTPClient::Connect()
{
    // Every piece of reply state is reset, so a reconnect starts with no leftover bytes, partial
    // reply, running reply clock or count of unawaited replies.
    End();
    lResolved = false;
    lClosed = false;
    lConnected = false;
    cBuffer.clear();
    acReply.clear();
    replyBytes_ = 0;
    replyClock_.invalidate();
    unawaitedReplies_ = 0;
    // USER and PASS arguments are checked before any lookup or socket, and a refusal sets
    // ST_CONNECTERR.
    if (refuseUnsafe(QStringLiteral("USER"), {cUser.trimmed()})
        || refuseUnsafe(QStringLiteral("PASS"), {password_.trimmed()})) {
        nStatus = ST_CONNECTERR;
        return false;
    }
    // A server text beginning with digits is used as the address as written; otherwise the name is
    // resolved and the first IPv4 address in the list is kept.
    if (leadingNumber(cServer) > 0) {
        cServerIP = cServer.trimmed();
    } else {
        if (bResolving)
            bResolving(*this);
        // This value stays when no IPv4 address is found, and its toIPv4Address() of 0 is what the
        // check below tests.
        cServerIP = QStringLiteral("0.0.0.0");
        const QList<QHostAddress> addresses = net::lookupHost(cServer.trimmed(), timeout);
        for (const QHostAddress& address : addresses) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                cServerIP = address.toString();
                break;
            }
        }
        if (QHostAddress(cServerIP).toIPv4Address() == 0) {
            // PORT and PASV carry IPv4 addresses only.
            Dump(addresses.isEmpty()
                     ? QStringLiteral("E:Server name not resolved: ") + cServer.trimmed()
                     : QStringLiteral("E:Server ") + cServer.trimmed()
                           + QStringLiteral(" has no IPv4 address: the client speaks IPv4 only"));
            return false;
        }
    }
    if (bResolved)
        bResolved(*this);
    lResolved = true;

    // The socket is parented to the client, and its three signals drive the session: readyRead
    // feeds OnRead, disconnected calls OnClose and errorOccurred calls onConnectError.
    oSocket = new QTcpSocket(this);
    connect(oSocket, &QTcpSocket::readyRead, this, &qFTPClient::OnRead);
    connect(oSocket, &QTcpSocket::disconnected, this, &qFTPClient::OnClose);
    connect(oSocket, &QTcpSocket::errorOccurred, this, &qFTPClient::onConnectError);
    nStatus = ST_CONNECTING;
    oSocket->connectToHost(cServerIP, static_cast<quint16>(nPort));
    // statusStep leaves ST_CONNECTING only on 230 (ST_CONNECTED) or an unexpected code
    // (ST_CONNECTERR); a failed connect, a close or a time-out also ends the wait.
    DoWait(ST_CONNECTING);
    return nStatus == ST_CONNECTED;
}

void qFTPClient::onConnectError()
{
    // Only a connection that never came up ends the login here; a closed one ends in OnClose.
    if (nStatus == ST_CONNECTING && oSocket && oSocket->state() != QAbstractSocket::ConnectedState) {
        Dump(QStringLiteral("E:Connection failed: ") + oSocket->errorString());
        lConnected = false;
        nStatus = ST_CONNECTERR;
    }
}

void qFTPClient::OnClose()
{
    // Setting lClosed stops every waitWhile loop, whatever status it waits for.
    Dump(QStringLiteral("I:Server closed down"));
    lClosed = true;
    nStatus = ST_CLOSED;
    endDataConnection();
    if (oSocket)
        oSocket->close();
}

void qFTPClient::OnRead()
{
    noteActivity();
    // The reply clock starts with the first bytes of a reply; takeReplyLine restarts it at each
    // reply's end.
    if (!replyClock_.isValid())
        replyClock_.start();
    // A chunk at a time, so that no line or reply past its bound is ever held whole.
    while (oSocket && oSocket->bytesAvailable() > 0 && !aborted()) {
        cBuffer += oSocket->read(kReadChunk);
        qsizetype from = 0;
        for (qsizetype end = cBuffer.indexOf("\r\n"); end >= 0 && !aborted(); end = cBuffer.indexOf("\r\n", from)) {
            // end - from is the line's length without its CR LF.
            if (end - from > kMaxReplyLine)
                return passBound(QStringLiteral("reply line over %1 bytes").arg(kMaxReplyLine));
            const QByteArray line = cBuffer.mid(from, end - from);
            from = end + 2;
            if (!takeReplyLine(line))
                return;
        }
        // Only the complete lines are removed; a partial line stays in cBuffer for the next chunk.
        cBuffer.remove(0, from);
        // The line's CR may wait for its LF.
        if (cBuffer.size() > kMaxReplyLine + 1)
            return passBound(QStringLiteral("reply line over %1 bytes").arg(kMaxReplyLine));
    }
    // The clock stops only when nothing is pending, so an idle connection never times out for a
    // reply not yet whole.
    if (cBuffer.isEmpty() && acReply.isEmpty())
        replyClock_.invalidate();
}

// Returns false when the session has ended, by a bound here or by statusStep, so OnRead stops
// reading the bytes still buffered.
bool qFTPClient::takeReplyLine(const QByteArray& bytes)
{
    const QString line = QString::fromUtf8(bytes);
    acReply.append(line);
    // acAllReply keeps every line of the session for reportUnknownReply.
    acAllReply.append(line);
    // The 2 counts the CR LF stripped from the line.
    replyBytes_ += bytes.size() + 2;
    if (acReply.size() > kMaxReplyLines) {
        passBound(QStringLiteral("reply over %1 lines").arg(kMaxReplyLines));
        return false;
    }
    if (replyBytes_ > kMaxReplyBytes) {
        passBound(QStringLiteral("reply over %1 bytes").arg(kMaxReplyBytes));
        return false;
    }
    // A reply ends at the first line that has its code followed by a blank;
    // a multi-line reply starts with the code and a hyphen.
    const QString code = acReply.first().left(3);
    // For a reply that began with 230, "230-Welcome" continues it and "230 Logged in" ends it; a
    // line with another code never ends it.
    if (!line.startsWith(code + u' '))
        return true;
    for (const QString& replyLine : std::as_const(acReply))
        Dump(QStringLiteral("R:") + NTRIM(nStatus) + u':' + replyLine);
    cReply = line;
    acReply.clear();
    replyBytes_ = 0;
    // Whatever follows begins the next reply.
    replyClock_.start();
    // statusStep sees only the code; the last line stays in cReply, which Pwd reads.
    statusStep(code);
    return !sessionEnded();
}

void qFTPClient::statusStep(const QString& code)
{
    // next turns the awaited code into ok and any other into bad: for CWD, 250 gives ST_DONECWD
    // and 550 gives ST_CWDERROR.
    const auto next = [&](const char* okCode, int ok, int bad) { nStatus = code == QLatin1String(okCode) ? ok : bad; };
    // A transfer starts with 150, or with 125 when the data connection is already open.
    const auto starts = [&](int ok, int bad) { nStatus = code == u"150" || code == u"125" ? ok : bad; };
    switch (nStatus) {
    case ST_CONNECTING:
        // Login goes from 220 to USER, 331 to PASS and 230 to connected; the status stays
        // ST_CONNECTING between these replies, so this case runs once per reply, and a 230 right
        // after USER connects without PASS.
        if (code == u"220") {
            command(QStringLiteral("USER ") + cUser.trimmed());
        } else if (code == u"331") {
            // The second argument is the text logged, so the password never reaches the dump.
            command(QStringLiteral("PASS ") + password_.trimmed(), QStringLiteral("PASS *****"));
        } else if (code == u"230") {
            nStatus = ST_CONNECTED;
            lConnected = true;
        } else {
            nStatus = ST_CONNECTERR;
        }
        return;
    case ST_DOCWD: return next("250", ST_DONECWD, ST_CWDERROR);
    case ST_DOQUIT:
        next("221", ST_QUITOK, ST_QUITBAD);
        if (nStatus == ST_QUITOK)
            lConnected = false;
        return;
    case ST_DODELETE: return next("250", ST_DELETEOK, ST_DELETEBAD);
    case ST_DOPWD: return next("257", ST_DONEPWD, ST_PWDERROR);
    case ST_DOPORT: return next("200", ST_PORTOK, ST_PORTBAD);
    case ST_DOTYPE: return next("200", ST_TYPEOK, ST_TYPEBAD);
    case ST_DOSTOR:
        starts(ST_STOROK, ST_STORBAD);
        // lSendFile is true only when the STOR was answered with 150 or 125.
        lSendFile = nStatus == ST_STOROK;
        return;
    case ST_STOROK:
        next("226", ST_STORDONE, ST_STORBAD);
        // storEarlyReply_ marks a 226 that arrived while storCarried_ was still false.
        storEarlyReply_ = nStatus == ST_STORDONE && !storCarried_;
        return;
    case ST_DOPASV: return next("227", ST_PASVOK, ST_PASVBAD);
    case ST_DODIR: return starts(ST_DIROK, ST_DIRBAD);
    case ST_DIROK:
    case ST_DIRREADY:
        next("226", ST_DIRDONE, ST_DIRBAD);
        // The data connection may close before or after the 226: the listing
        // is complete once both have happened.
        if (nStatus == ST_DIRDONE && dataClosed_)
            nStatus = ST_DIRREADY;
        return;
    case ST_DORETR: return starts(ST_RETROK, ST_RETRBAD);
    case ST_RETROK: return next("226", ST_RETRDONE, ST_RETRBAD);
    case ST_DORENFROM: return next("350", ST_RENFROMOK, ST_RENFROMBAD);
    case ST_DORENTO: return next("250", ST_RENTOOK, ST_RENTOBAD);
    case ST_DOMKDIR: return next("257", ST_MKDIROK, ST_MKDIRBAD);
    case ST_DOABOR: return next("225", ST_ABOROK, ST_ABORBAD);
    case ST_DORMDIR: return next("250", ST_RMDIROK, ST_RMDIRBAD);
    default:
        // Each would log every reply of the session again: a server that
        // keeps sending them ends the session instead.
        if (++unawaitedReplies_ > kMaxUnawaitedReplies)
            return passBound(QStringLiteral("over %1 replies no command awaited").arg(kMaxUnawaitedReplies));
        // A 530 (not logged in) that no command awaited only clears lConnected; any other such
        // code dumps the session's replies.
        if (code == u"530")
            lConnected = false;
        else
            reportUnknownReply(code, nStatus);
        return;
    }
}

void qFTPClient::reportUnknownReply(const QString& code, int status)
{
    Dump(QStringLiteral("E:Unknown exception on cmd ") + code + QStringLiteral(" status ") + NTRIM(status));
    Dump(QStringLiteral("E:All replys from server follow..."));
    Dump(QStringLiteral(" "));
    for (const QString& line : std::as_const(acAllReply))
        Dump(QStringLiteral("E:") + line);
}

bool qFTPClient::command(const QString& line, const QString& shown)
{
    // A closed connection takes nothing; the wait that follows ends at once.
    if (!oSocket || oSocket->state() != QAbstractSocket::ConnectedState)
        return false;
    // The line goes out as UTF-8 with CR LF; the argument checks made before this keep a CR or LF
    // from splitting it.
    oSocket->write(line.toUtf8() + "\r\n");
    Dump(QStringLiteral("S:") + (shown.isNull() ? line : shown));
    return true;
}

bool qFTPClient::refuseUnsafe(const QString& command, const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (!isSafeFtpArgument(argument)) {
            // The text itself stays out of the log: it may be the password, and its
            // line breaks would forge log lines.
            Dump(QStringLiteral("E:") + command + QStringLiteral(" refused: a line break or NUL in its argument"));
            return true;
        }
    }
    return false;
}

// The result is read from nStatus alone once DoWait returns; the return value of command is not
// used.
bool qFTPClient::simpleCommand(int doStatus, const QString& line, int okStatus)
{
    nStatus = doStatus;
    command(line);
    DoWait(doStatus);
    return nStatus == okStatus;
}

bool qFTPClient::Cd(const QString& folder)
{
    if (refuseUnsafe(QStringLiteral("CWD"), {folder}))
        return false;
    return simpleCommand(ST_DOCWD, QStringLiteral("CWD ") + folder, ST_DONECWD);
}

// Returns quotedText of the last reply whether or not the PWD succeeded.
QString qFTPClient::Pwd()
{
    simpleCommand(ST_DOPWD, QStringLiteral("PWD"), ST_DONEPWD);
    return quotedText(cReply);
}

bool qFTPClient::XfrType(const QString& type)
{
    if (refuseUnsafe(QStringLiteral("TYPE"), {type}))
        return false;
    return simpleCommand(ST_DOTYPE, QStringLiteral("TYPE ") + type, ST_TYPEOK);
}

bool qFTPClient::Del(const QString& remoteFile)
{
    // The status is set before the checks, so an empty or refused name leaves ST_DODELETE rather
    // than the previous status.
    nStatus = ST_DODELETE;
    if (remoteFile.isEmpty() || refuseUnsafe(QStringLiteral("DELE"), {remoteFile}))
        return false;
    return simpleCommand(ST_DODELETE, QStringLiteral("DELE ") + remoteFile, ST_DELETEOK);
}

bool qFTPClient::Rename(const QString& oldName, const QString& newName)
{
    // Both names are checked under the RNFR label before either command is sent, so no RNFR is
    // left pending for a refused new name.
    if (oldName.isEmpty() || newName.isEmpty() || refuseUnsafe(QStringLiteral("RNFR"), {oldName, newName}))
        return false;
    // RNTO is sent only after the server answered RNFR with 350.
    if (!simpleCommand(ST_DORENFROM, QStringLiteral("RNFR ") + oldName, ST_RENFROMOK))
        return false;
    return simpleCommand(ST_DORENTO, QStringLiteral("RNTO ") + newName, ST_RENTOOK);
}

bool qFTPClient::MkDir(const QString& folder)
{
    if (refuseUnsafe(QStringLiteral("MKD"), {folder}))
        return false;
    return simpleCommand(ST_DOMKDIR, QStringLiteral("MKD ") + folder, ST_MKDIROK);
}

bool qFTPClient::RmDir(const QString& folder)
{
    if (refuseUnsafe(QStringLiteral("RMD"), {folder}))
        return false;
    return simpleCommand(ST_DORMDIR, QStringLiteral("RMD ") + folder, ST_RMDIROK);
}

bool qFTPClient::Abort() { return simpleCommand(ST_DOABOR, QStringLiteral("ABOR"), ST_ABOROK); }

bool qFTPClient::Quit()
{
    // Quit reports true whatever the server answered; nStatus tells ST_QUITOK from ST_QUITBAD.
    simpleCommand(ST_DOQUIT, QStringLiteral("QUIT"), ST_QUITOK);
    return true;
}

void qFTPClient::Dump(const QString& text) const
{
    if (bDump)
        bDump(text);
}

bool qFTPClient::aborted() const { return bAbort && bAbort(); }

void qFTPClient::DoWait(int status)
{
    waitWhile([&] { return nStatus == status; });
    // A wait ended by the abort callback sends ABOR, except the wait of ABOR itself, which would
    // otherwise start another ABOR.
    if (status != ST_DOABOR && aborted())
        Abort();
}

// Returns false only on a time-out, after endSession; a close, an abort or the condition turning
// false all return true.
bool qFTPClient::waitWhile(const std::function<bool()>& keepWaiting)
{
    // The tick wakes the loop to look at the clocks and the abort callback
    // even when nothing arrives.
    QTimer tick;
    tick.start(50);
    noteActivity();
    // A 30000 ms timeout reads "30 seconds".
    const QString seconds = NTRIM(timeout.count() / 1000) + QStringLiteral(" seconds");
    while (keepWaiting() && !lClosed && !aborted()) {
        // activity_ measures the time since the last bytes read, noted in OnRead, or since the
        // start of this wait.
        if (activity_.hasExpired(timeout.count())) {
            endSession(QStringLiteral("Time-out: nothing from the server in ") + seconds);
            return false;
        }
        // Bytes that trickle in keep the silence short but never make a reply whole.
        if (replyClock_.isValid() && replyClock_.hasExpired(timeout.count())) {
            endSession(QStringLiteral("Time-out: reply not whole in ") + seconds);
            return false;
        }
        // WaitForMoreEvents blocks until a socket signal or the 50 ms tick arrives, so the loop
        // does not spin.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void qFTPClient::passBound(const QString& what) { endSession(QStringLiteral("Bound passed: ") + what); }

void qFTPClient::endSession(const QString& reason)
{
    Dump(QStringLiteral("E:") + reason + QStringLiteral(", status ") + NTRIM(nStatus)
         + QStringLiteral("; session ended"));
    // Replies that came late would meet the next command's status: the session ends here.
    End();
    // After these resets the client is as after a server close: lClosed stops any wait in
    // progress, and with oSocket gone commands send nothing until Connect.
    lClosed = true;
    lConnected = false;
    nStatus = ST_CLOSED;
    cBuffer.clear();
    acReply.clear();
    replyBytes_ = 0;
    replyClock_.invalidate();
}

} // namespace vz::ftp

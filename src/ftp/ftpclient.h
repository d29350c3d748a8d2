#pragma once
// qFTPClient: one FTP session over Qt's asynchronous sockets. A control
// connection, a login, then one command at a time, each followed by a wait
// for its reply; listings, uploads and downloads go over a data connection of
// their own (ftpdata.cpp), active (PORT) or passive (PASV).
//
// Every wait lets the event loop run until the awaited reply has moved the
// status on, the server has closed, the abort callback answers true, nothing
// arrives from the server for `timeout`, or a reply begun is not whole within
// `timeout`. A server past a time-out or a bound of ftp_limits.h ends the
// session with a log line that names it. The client never shows anything; it
// reports through its results, its status and the log callback, which never
// sees the password.
#include "ftp/ftp_status.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace vz::gui {
class TMeter;
}

namespace vz::ftp {

class DownloadScratch;

class qFTPClient : public QObject {
    Q_OBJECT
public:
    using DumpCallback = std::function<void(const QString& line)>;
    using AbortCallback = std::function<bool()>;
    using ProgressCallback = std::function<void(double percent)>;
    using ClientCallback = std::function<void(qFTPClient& client)>;

    // A null server or password takes its setting (the default FTP server,
    // the anonymous password); the abort callback defaults to "never".
    explicit qFTPClient(const QString& server = QString(), int port = 21, DumpCallback dump = {},
                        AbortCallback abort = {}, const QString& user = QStringLiteral("anonymous"),
                        const QString& password = QString());
    ~qFTPClient() override;

    // Ends the control connection and the data connection, when there is one.
    void End();
    // Resolves the server, connects and logs in; true when logged in.
    bool Connect();

    bool Cd(const QString& folder);
    // The current folder: the text between the first two double quotes of
    // the reply, whatever its code.
    QString Pwd();
    bool XfrType(const QString& type = QStringLiteral("I"));
    bool Del(const QString& remoteFile = QString());
    bool Rename(const QString& oldName = QString(), const QString& newName = QString());
    bool MkDir(const QString& folder);
    bool RmDir(const QString& folder);
    bool Abort();
    // Always true.
    bool Quit();

    // Data connection (ftpdata.cpp).
    // Listens on the control connection's local address, port chosen by the
    // system; the PORT command announcing it, empty when it cannot listen.
    QString Port(QTcpServer& listener);
    bool Pasv();
    // Lists the path (the current folder when empty) into acDir.
    bool Dir(const QString& path = QString());
    // Uploads in blocks of 10,240 bytes, calling `progress` with the percentage
    // sent after each; the remote name defaults to the local file's name. True
    // only when the whole file crossed the data connection before the 226.
    bool Stor(const QString& localFile, const QString& remoteName = QString(),
              ProgressCallback progress = {});
    // Downloads into the local file (default: the remote name's last part),
    // moving the meter, when given, to the bytes received. The file is
    // replaced only by a whole download; a failed one leaves it as it was.
    bool Retr(const QString& remoteFile, const QString& localFile = QString(), gui::TMeter* meter = nullptr);

    // Passes one line to the log callback, when there is one.
    void Dump(const QString& text) const;
    // Waits while the status is `status`; an abort then calls Abort.
    void DoWait(int status);

    QString cServer;
    QString cServerIP;
    QString cUser;
    QByteArray cBuffer;     // control bytes not yet split into lines
    QString cReply;         // last line of the last complete reply
    QByteArray cDirBuffer;  // listing bytes received
    QString cDataIP;        // data address named by the last PASV reply
    int nPort = 21;
    int nDataPort = 21;
    int nStatus = ST_CLOSED;
    ClientCallback bResolving;
    ClientCallback bResolved;
    DumpCallback bDump;
    AbortCallback bAbort;
    ProgressCallback bStorProg;
    bool lResolved = false;
    bool lConnected = false;
    bool lClosed = false;
    bool lSendFile = false;
    bool lPassive = false;
    QStringList acDir;
    QStringList acReply;
    QStringList acAllReply;
    qint64 nRetrBRead = 0;
    // How long a wait goes on without a byte from the server, and how long a
    // reply may take from its first byte to its last (FTP time-out setting).
    std::chrono::milliseconds timeout;

private:
    struct DataHandlers;

    void OnRead();
    // Adds a line to the reply being assembled and, once the reply is whole,
    // runs the status machine. False when the session has ended.
    bool takeReplyLine(const QByteArray& line);
    void OnClose();
    void onConnectError();
    void statusStep(const QString& code);
    void reportUnknownReply(const QString& code, int status);
    // Sends the line and logs "S:" + `shown` (the line itself when null);
    // false, with nothing logged, when the session has ended and nothing was sent.
    bool command(const QString& line, const QString& shown = QString());
    bool refuseUnsafe(const QString& command, const QStringList& arguments);
    bool simpleCommand(int doStatus, const QString& line, int okStatus);
    bool aborted() const;
    // Lets events run while `keepWaiting` holds; false when the time-out ended it.
    bool waitWhile(const std::function<bool()>& keepWaiting);
    // Logs "E:" + the reason + the status, and ends the session.
    void endSession(const QString& reason);
    void passBound(const QString& what);
    bool sessionEnded() const { return oSocket == nullptr; }
    // The bound a chunk of listing would pass, in words; empty when none.
    QString listingBoundPassed(const QByteArray& chunk);
    void noteActivity() { activity_.restart(); }

    bool openDataConnection(const DataHandlers& handlers);
    void acceptData(const DataHandlers& handlers);
    void watchDataSocket(const DataHandlers& handlers);
    void dataClosed(const DataHandlers& handlers);
    void endDataConnection();
    // Sends the file on the data connection once the server's 150 has come;
    // the bytes sent. Sets storCarried_ when every byte left before the close.
    qint64 sendFile(QFile& file);

    QString password_;
    QTcpSocket* oSocket = nullptr;
    QTcpServer* listener_ = nullptr;     // active mode: waits for the server's data connection
    QTcpSocket* oTrnSocket = nullptr;    // the data connection of the current transfer
    bool dataClosed_ = false;
    bool storCarried_ = false;           // the upload's data connection carried the whole file
    bool storEarlyReply_ = false;        // the upload's 226 came before the whole file had left
    std::unique_ptr<DownloadScratch> retrFile_; // the file a download writes
    QString retrWriteError_;             // why the download could not be written; empty while it can
    QElapsedTimer activity_;
    QElapsedTimer replyClock_;           // since the first byte of the reply being received
    qsizetype replyBytes_ = 0;           // bytes of the lines in acReply
    int unawaitedReplies_ = 0;
    qsizetype dirLineLength_ = 0;        // bytes of the listing line being received
};

} // namespace vz::ftp

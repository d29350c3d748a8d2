#pragma once
// One-call FTP work: each routine opens its own session with the caller's
// account, works, ends the session and writes the client's log into a text
// file of the working folder. Failures show a box or stay in the log; nothing
// is thrown.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace vz::gui {
class TMeter;
}

namespace vz::ftp {

// The server and account of every session (CSERVER, CUSER, CPASSWORD), set by the caller.
struct FtpAccount {
    QString CSERVER;
    QString CUSER;
    QString CPASSWORD;
    int port = 21;
};

// Download and upload under the progress box (message: the file; titles "Downloading", "Uploading").
// FTPPUTFILE and FTPPUT tell whether the server took the whole file.
void FTPGETFILE(const FtpAccount& account, const QString& remoteFile, const QString& localFile,
                const QString& message = QString(), const QString& title = QString());
bool FTPPUTFILE(const FtpAccount& account, const QString& localFile, const QString& remoteFile,
                const QString& message = QString(), const QString& title = QString());
// Shows each line of the folder's listing in a box of its own (log "putdir.txt").
void FTPDIR(const FtpAccount& account, const QString& remoteFolder);
// The size the server lists for the file; 0 when unknown (log "dirftp.txt").
qint64 FTPFSIZE(const FtpAccount& account, const QString& remoteFile);
// Download with the meter moving to the bytes received (log "getftp.txt").
void FTPGET(const FtpAccount& account, const QString& remoteFile, const QString& localFile, gui::TMeter& meter);
// Upload with the meter moving to the percentage sent (log "putftp.txt").
bool FTPPUT(const FtpAccount& account, const QString& localFile, const QString& remoteFile, gui::TMeter& meter);
// Deletes the remote file; the label names it in the status text (log "getftp.txt").
void FTPDEL(const FtpAccount& account, const QString& label, const QString& remoteFile);

// The session's status text: shown nowhere.
inline void INFSTAT(const QString& /*text*/, QWidget* /*window*/ = nullptr) {}

// The status-name table: names padded to 14 characters, and their numbers.
struct StatusNames {
    QStringList ADESC;
    QList<int> ACODES;
};
void BUILDCODEARRS(StatusNames& names);
// The name of the status; "N/A" padded to 13 characters when it is not in the table.
QString CODEDESC(int status, const StatusNames& names);

// Does nothing.
inline void DBFDBT() {}

} // namespace vz::ftp

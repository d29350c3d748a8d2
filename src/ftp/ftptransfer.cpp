/*
 * Runs each FTP operation as a self-contained session through runSession, which resolves the log
 * path, erases the old log when asked, logs in with the account, runs the given work on the
 * client, then sends QUIT and ends the client. The public calls differ only in log file, status
 * text and work: listing, size lookup, retrieve, store or delete. FTPGETFILE and FTPPUTFILE wrap
 * FTPGET and FTPPUT in the meter box. FTPGET first calls FTPFSIZE, so a download logs in twice in
 * turn, the first session writing dirftp.txt. The status-name helpers fill and search two parallel
 * lists.
 */
#include "ftp/ftptransfer.h"

#include "ftp/ftp_log_file.h"
#include "ftp/ftp_status.h"
#include "ftp/ftp_text.h"
#include "ftp/ftpclient.h"

#include "platform/gui/meter.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/msgmeter.h"
#include "platform/os/paths.h"

#include <QCoreApplication>

#include <climits>
#include <filesystem>

namespace vz::ftp {
namespace {

// The common frame: log file (erased first when asked), login, the work,
// then QUIT. False when the login failed ("Falha de Conexão" shown).
bool runSession(const FtpAccount& account, const char* logName, bool eraseLog, const QString& statusText,
                const std::function<void(qFTPClient&)>& work)
{
    // The lambda below captures this resolved path by value, so every line the client reports
    // during the session is appended to the same file.
    const std::filesystem::path log = os::resolve(logName);
    if (eraseLog) {
        std::error_code ignored;
        // A log that cannot be removed only keeps its old text; the session goes on either way.
        std::filesystem::remove(log, ignored);
    }
    qFTPClient client(account.CSERVER, account.port, [log](const QString& text) { appendLogLine(log, text); }, {},
                      account.CUSER, account.CPASSWORD);
    // Every session uses active mode, whatever the client's default.
    client.lPassive = false;
    INFSTAT(QStringLiteral("Conectando ao Servidor FTP..."));
    // On a failed login neither QUIT nor End is sent, and the work never starts.
    if (!client.Connect()) {
        gui::MSGINFO(QStringLiteral("Falha de Conexão"));
        return false;
    }
    INFSTAT(statusText);
    // The work's own failures do not reach the result: true only means the login succeeded, and
    // QUIT and End follow whatever the work did.
    work(client);
    client.Quit();
    client.End();
    return true;
}

} // namespace

void FTPGETFILE(const FtpAccount& account, const QString& remoteFile, const QString& localFile,
                const QString& message, const QString& title)
{
    // The say, dialog and flag arguments of the meter callback go unused. A null message falls
    // back to the remote path and a null title to "Downloading"; an empty but non-null string is
    // kept as given.
    gui::MSGMETER([&](gui::TMeter& meter, gui::TSay&, gui::TDialog&, bool&) {
                      FTPGET(account, remoteFile, localFile, meter);
                  },
                  message.isNull() ? remoteFile : message, title.isNull() ? QStringLiteral("Downloading") : title);
}

bool FTPPUTFILE(const FtpAccount& account, const QString& localFile, const QString& remoteFile,
                const QString& message, const QString& title)
{
    bool stored = false;
    gui::MSGMETER([&](gui::TMeter& meter, gui::TSay&, gui::TDialog&, bool&) {
                      // stored is captured by reference, so it holds FTPPUT's answer once MSGMETER
                      // returns, and stays false if the callback never sets it.
                      stored = FTPPUT(account, localFile, remoteFile, meter);
                  },
                  message.isNull() ? localFile : message, title.isNull() ? QStringLiteral("Uploading") : title);
    return stored;
}

void FTPDIR(const FtpAccount& account, const QString& remoteFolder)
{
    // This log is not erased, so each listing adds to the lines of earlier ones.
    runSession(account, "putdir.txt", false, QStringLiteral("Verificando o Diretório"), [&](qFTPClient& client) {
        client.Cd(remoteFolder);
        client.Dir();
        // std::as_const keeps the range-for from detaching the client's shared list; each line
        // gets its own box, preceded by a newline.
        for (const QString& line : std::as_const(client.acDir))
            gui::MSGALERT(u'\n' + line);
    });
}

qint64 FTPFSIZE(const FtpAccount& account, const QString& remoteFile)
{
    qint64 size = 0;
    runSession(account, "dirftp.txt", true, QStringLiteral("Verificando o Diretório") + remoteFile,
               [&](qFTPClient& client) {
                   // Exactly one listing line is taken as the file and its size parsed by
                   // listingSize; two or more lines, or none, show a stop box and leave the size
                   // 0, as does a failed login.
                   client.Dir(remoteFile);
                   if (client.acDir.size() > 1)
                       gui::MSGSTOP(QStringLiteral("Não Encontrado Arquivos para o Upload..."),
                                    QStringLiteral("Atenção"));
                   else if (client.acDir.isEmpty())
                       gui::MSGSTOP(QStringLiteral("Não Encontrado Arquivos para o Download..."),
                                    QStringLiteral("Atenção"));
                   else
                       size = listingSize(client.acDir.first());
               });
    return size;
}

void FTPGET(const FtpAccount& account, const QString& remoteFile, const QString& localFile, gui::TMeter& meter)
{
    // The meter counts in an int, so larger sizes are clamped: a 3 GB file sets the total to
    // 2147483647 and the meter tops out there. The size comes from its own session, before the
    // download's.
    meter.SetTotal(static_cast<int>(std::min<qint64>(FTPFSIZE(account, remoteFile), INT_MAX)));
    runSession(account, "getftp.txt", true, QStringLiteral("Recebendo Arquivo ") + remoteFile,
               [&](qFTPClient& client) { client.Retr(remoteFile, localFile, &meter); });
}

bool FTPPUT(const FtpAccount& account, const QString& localFile, const QString& remoteFile, gui::TMeter& meter)
{
    // Upload progress arrives as a percentage, so the total is fixed at 100 rather than the file's
    // size.
    meter.SetTotal(100);
    bool stored = false;
    runSession(account, "putftp.txt", true, QStringLiteral("Transferindo Arquivo ") + localFile,
               [&](qFTPClient& client) {
                   stored = client.Stor(localFile, remoteFile, [&meter](double percent) {
                       // The percentage is truncated, so 99.7 shows 99; processEvents lets pending
                       // events, such as the box's repaint, run at each report.
                       meter.Set(static_cast<int>(percent));
                       QCoreApplication::processEvents();
                   });
               });
    // False when the login failed or Stor reported failure.
    return stored;
}

void FTPDEL(const FtpAccount& account, const QString& label, const QString& remoteFile)
{
    // Deleting shares getftp.txt with downloads and erases it, so a delete wipes the log of an
    // earlier download.
    runSession(account, "getftp.txt", true, QStringLiteral("Deletando Arquivo ") + label,
               [&](qFTPClient& client) { client.Del(remoteFile); });
}

void BUILDCODEARRS(StatusNames& names)
{
    // Rows are appended in table order, so ADESC[i] names ACODES[i]; filling the same names twice
    // appends the table again, and indexOf then finds the first copy.
    for (const FtpStatusName& row : ftpStatusNames()) {
        // leftJustified pads to 14 without truncating, so a longer name stays whole.
        names.ADESC.append(QString::fromLatin1(row.name).leftJustified(14));
        names.ACODES.append(row.status);
    }
}

QString CODEDESC(int status, const StatusNames& names)
{
    const qsizetype at = names.ACODES.indexOf(status);
    // The bound check covers lists of different lengths. An unknown status gives "N/A" padded to
    // 13, one shorter than the table's names; a duplicated code resolves to its first entry.
    return at >= 0 && at < names.ADESC.size() ? names.ADESC[at] : QStringLiteral("N/A").leftJustified(13);
}

} // namespace vz::ftp

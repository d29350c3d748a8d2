#include "site/verifica_erro.h"

#include "backup/comprime.h"
#include "ftp/ftp_log_file.h"
#include "ftp/ftptransfer.h"
#include "platform/gui/events.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/settings.h"
#include "site/isconnected.h"
#include "site/marker_files.h"
#include "session/sessao.h"

#include <QFile>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace vz::site {
namespace {

namespace fs = std::filesystem;

struct UploadSettings {
    ftp::FtpAccount account;
    QString logFolder;
    QString dataFolder;
    QStringList unset; // variables without a usable value
};

QString variableOf(os::Setting which)
{
    return QString::fromLatin1(os::allSettings()[static_cast<std::size_t>(which)].variable);
}

UploadSettings uploadSettings()
{
    UploadSettings upload;
    // The server and the password have no built-in value; the user and the folders have theirs.
    const auto required = [&upload](os::Setting which) {
        const QString value = os::setting(which);
        if (value.trimmed().isEmpty())
            upload.unset.append(variableOf(which));
        return value;
    };
    QString host = required(os::Setting::ErrorFtpHost).trimmed();
    upload.account.CUSER = os::setting(os::Setting::ErrorFtpUser).trimmed();
    upload.account.CPASSWORD = required(os::Setting::ErrorFtpPassword);
    upload.logFolder = os::setting(os::Setting::ErrorFtpLogFolder).trimmed();
    upload.dataFolder = os::setting(os::Setting::ErrorFtpDataFolder).trimmed();
    // "host:port"; port 21 otherwise.
    static const QRegularExpression withPort(QStringLiteral("^(.+):(\\d+)$"));
    if (const auto match = withPort.match(host); match.hasMatch()) {
        const uint port = match.captured(2).toUInt();
        if (port == 0 || port > 65535)
            upload.unset.append(variableOf(os::Setting::ErrorFtpHost));
        upload.account.port = static_cast<int>(port);
        host = match.captured(1);
    }
    upload.account.CSERVER = host;
    return upload;
}

QString remotePath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString userName()
{
    if (const passwd* user = getpwuid(getuid()); user && user->pw_name)
        return QString::fromLocal8Bit(user->pw_name);
    return qEnvironmentVariable("USER");
}

// A piece of a file name: a folder separator in it would make it a path.
QString namePiece(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("[\\\\/]")), QStringLiteral("_"));
}

// The names of the working folder's crash logs ("ERR_*.LOG", any case), sorted.
QStringList crashLogs()
{
    static const QRegularExpression logName(QStringLiteral("^ERR_.*\\.LOG$"), QRegularExpression::CaseInsensitiveOption);
    QStringList logs;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::current_path(), error)) {
        const QString name = QString::fromStdString(entry.path().filename().string());
        std::error_code typeError;
        if (logName.match(name).hasMatch() && entry.is_regular_file(typeError))
            logs.append(name);
    }
    std::sort(logs.begin(), logs.end());
    return logs;
}

void erase(const QString& name)
{
    std::error_code ignored;
    fs::remove(os::resolve(name), ignored);
}

bool exists(const QString& name)
{
    std::error_code error;
    return fs::exists(os::resolve(name), error);
}

// Packs the logs, sends the archive; the logs and the trace file go only once
// the server took the whole archive, so a failed upload loses no crash log.
void sendCrashLogs(const UploadSettings& upload, const QStringList& logs, const QString& archive)
{
    if (backup::COMPRIME(archive, logs, false)
        && ftp::FTPPUTFILE(upload.account, archive, remotePath(upload.logFolder, archive))) {
        for (const QString& log : logs)
            erase(log);
        erase(QStringLiteral("TRACE.log"));
    }
    erase(archive);
}

void sendMachineData(const UploadSettings& upload, const QString& machineFile)
{
    const QSize screen = gui::SCRRESOLUTION();
    QFile file(QString::fromStdString(os::resolve(machineFile).string()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(QStringLiteral("RESOLUCAO : %1 x %2").arg(screen.width()).arg(screen.height()).toLatin1());
    file.close();
    // The file stays whatever the sending gave: it is made, and sent, once.
    ftp::FTPPUTFILE(upload.account, machineFile, remotePath(upload.dataFolder, machineFile));
}

} // namespace

bool VERIFICA_ERRO()
{
    if (markerFilePresent())
        return false;
    const QString base = namePiece(session::Sessao::SIS.get() + u' ' + session::Sessao::TVER.get() + u' '
                                   + session::Sessao::SRASOEMP.get().trimmed() + u' ');
    const QString machineFile = base + namePiece(userName()) + QStringLiteral(".txt");
    const QStringList logs = crashLogs();
    const bool machineFileSent = exists(machineFile);
    if (logs.isEmpty() && machineFileSent)
        return false;

    const UploadSettings upload = uploadSettings();
    if (!upload.unset.isEmpty()) {
        ftp::appendLogLine(os::resolve("putftp.txt"),
                              QStringLiteral("E:Envio dos erros não feito: sem configuração ") + upload.unset.join(u' '));
        return false;
    }
    const QDateTime now = os::clock::now();
    const QString archive = base + now.toString(QStringLiteral("ddMMyyyy")) + u' '
                          + now.toString(QStringLiteral("HHmm")) + QStringLiteral(".rar");
    if (!ISCONNECTED())
        return true;
    if (!logs.isEmpty())
        sendCrashLogs(upload, logs, archive);
    if (!machineFileSent)
        sendMachineData(upload, machineFile);
    return true;
}

} // namespace vz::site

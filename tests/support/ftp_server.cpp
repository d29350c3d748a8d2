#include "support/ftp_server.h"

#include <QFile>
#include <QRandomGenerator>
#include <stdexcept>

#include <csignal>

namespace vz::test {

FtpTestServer::FtpTestServer(const QStringList& options, const char* user)
{
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(VZ_FTP_SERVER_SCRIPT), QString::fromStdString(home_.path().string()),
                               QString::fromLatin1(user), QString::fromLatin1(kPassword)}
                       + options);
    if (!process_.waitForStarted(10000))
        throw std::runtime_error("the FTP server did not start");
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(10000))
            throw std::runtime_error("the FTP server did not say its port: "
                                     + process_.readAllStandardError().toStdString());
    }
    port_ = static_cast<quint16>(process_.readLine().trimmed().toUInt());
    if (port_ == 0)
        throw std::runtime_error("the FTP server gave no port");
}

FtpTestServer::~FtpTestServer() { kill(); }

QString FtpTestServer::homeFile(const QString& name) const
{
    return QString::fromStdString((home_.path() / name.toStdString()).string());
}

void FtpTestServer::kill()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(5000);
}

void FtpTestServer::pause()
{
    if (process_.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

QByteArray testBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20261214);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(generator.bounded(256));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vz::test

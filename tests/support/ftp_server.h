#pragma once
// A real FTP server for one test: pyftpdlib on 127.0.0.1 under the system's
// Python, serving a fresh temporary home folder to one user with a password.
#include "support/temp_folder.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>

namespace vz::test {

class FtpTestServer {
public:
    static constexpr const char* kUser = "caixa";
    static constexpr const char* kPassword = "Senha#Forte9";

    // Starts the server and waits until it listens. `options` go to the
    // script: "--throttle", "N" (bytes per second), "--masquerade", "ADDRESS",
    // "--refuse-type" (TYPE answered 504) or "--cut-retr", "N" (a download's
    // data connection ends after N bytes, with a 426). The user is kUser
    // unless another is given; the password is always kPassword.
    explicit FtpTestServer(const QStringList& options = {}, const char* user = kUser);
    ~FtpTestServer();

    quint16 port() const { return port_; }
    std::filesystem::path home() const { return home_.path(); }
    QString homeFile(const QString& name) const;
    // Ends the server at once: every connection drops.
    void kill();
    // Stops the server where it is: its connections stay open and silent.
    void pause();

private:
    TempFolder home_;
    QProcess process_;
    quint16 port_ = 0;
};

// Bytes that repeat nowhere, so a misplaced block shows.
QByteArray testBytes(qint64 size);
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace vz::test

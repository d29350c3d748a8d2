#pragma once
// A print scheduler of the test's own: cupsd started on a socket in a fresh
// folder, with two raw queues whose device is a pipe that the test reads.
// "vzraw" takes jobs; "vzrecusa" refuses them. Every print call of the test
// process goes to it (CUPS_SERVER). When the machine cannot run one,
// skipReason() says why.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vz::test {

class PrivateCups {
public:
    static constexpr const char* kQueue = "vzraw";
    static constexpr const char* kRefusing = "vzrecusa";
    static constexpr const char* kMakeAndModel = "Impressora Texto";

    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Empty when the scheduler runs.
    const QString& skipReason() const { return skipReason_; }
    // The device URI of the queue that takes jobs.
    QString deviceUri() const;

    // Waits until the scheduler has no job left, then returns every byte the
    // device has received since the last call; false on a timeout.
    bool waitForJobs(QByteArray& received);

private:
    QString start();
    void drain();

    QTemporaryDir dir_;
    QProcess cupsd_;
    int deviceRead_ = -1;
    int deviceWrite_ = -1; // keeps the pipe open between jobs
    QByteArray received_;
    QString skipReason_;
};

} // namespace vz::test

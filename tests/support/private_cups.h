#pragma once
// A print scheduler of the test's own: cupsd started on a socket in a fresh
// folder, with five queues: "vztexto", the default, a text printer's 180-dpi
// driver that passes the bytes on unchanged to a pipe that the test reads;
// "vzrecusa", the same driver, refusing jobs; "vzlaser" and "vzlaser3",
// 600- and 300-dpi drivers on the same pipe; "vzcru", a raw queue (no
// driver) on /dev/null. The drivers pass PDF jobs on unchanged as well. The
// lpoptions instance "copia2" of "vztexto" and of "vzlaser" asks two copies
// (the device is a file, which the scheduler writes once: lastJob() tells). While it
// lives every print call of the test process goes to it, and the process has
// a home and CUPS settings of its own: no lpoptions, client.conf or PRINTER
// of the machine or of the user. libcups reads the home and the settings
// folder once per thread, at its first call: make it before anything in the
// process prints. When the machine cannot run one, skipReason() says why.
#include "support/process_state.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <list>

namespace vz::test {

class PrivateCups {
public:
    static constexpr const char* kQueue = "vztexto";
    static constexpr const char* kRefusing = "vzrecusa";
    static constexpr const char* kRawQueue = "vzcru";
    static constexpr const char* kLaserQueue = "vzlaser";
    static constexpr const char* kLaser300Queue = "vzlaser3";
    static constexpr const char* kTwoCopies = "copia2"; // an instance of kQueue and of kLaserQueue
    static constexpr const char* kMakeAndModel = "Impressora Texto";

    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Empty when the scheduler runs.
    const QString& skipReason() const { return skipReason_; }
    // The device URI of the queues with a driver.
    QString deviceUri() const;

    // Waits until the scheduler has no job left, then returns every byte the
    // device has received since the last call; false on a timeout.
    bool waitForJobs(QByteArray& received);

    // The last job the scheduler took: its queue and the copies it asked.
    struct Job {
        QString queue;
        int copies = 0;
    };
    static Job lastJob();

private:
    QString start();
    void isolateSettings(const QString& socket);
    void drain();

    QTemporaryDir dir_;
    std::list<ScopedEnv> settings_; // put back when the scheduler goes
    QProcess cupsd_;
    int deviceRead_ = -1;
    int deviceWrite_ = -1; // keeps the pipe open between jobs
    QByteArray received_;
    QString skipReason_;
};

} // namespace vz::test

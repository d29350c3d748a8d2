/*
 * Runs a private cupsd in a temporary folder. start() checks for the scheduler and its filter,
 * writes the configuration, drivers and lpoptions, points the process's CUPS environment at the
 * folder, then waits until the default queue answers. Queues with a driver write into a named pipe
 * held open at both ends; waitForJobs() polls the active jobs while draining it, and lastJob()
 * asks for the newest job. The destructor stops the scheduler, closes the pipe and makes libcups
 * forget its server and user.
 */
#include "support/private_cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace vz::test {
namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kPassThrough = QStringLiteral("/usr/lib/cups/filter/gziptoany");

// A driver whose one filter hands raw data and PDF documents to the device
// unchanged, stating `dpi` as its default resolution.
QByteArray driver(const QString& model, int dpi)
{
    // Filled by arg(): %1 is the model in five places and %2 the resolution, so 180 gives the line
    // DefaultResolution: 180dpi; toLatin1 matches the declared ISOLatin1 encoding.
    return QStringLiteral(R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VZTESTE.PPD"
*Manufacturer: "Teste"
*Product: "(%1)"
*ModelName: "%1"
*ShortNickName: "%1"
*NickName: "%1"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/vnd.cups-raw 0 gziptoany"
*cupsFilter: "application/pdf 0 gziptoany"
*DefaultResolution: %2dpi
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
)ppd")
        .arg(model)
        .arg(dpi)
        .toLatin1();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // False on a failed open or a short write; callers chain these with && so the first failure
    // skips the rest.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

int activeJobs()
{
    cups_job_t* jobs = nullptr;
    // Active jobs of every queue and user; a failed request gives a negative count, which
    // waitForJobs never takes as idle.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
}

} // namespace

PrivateCups::PrivateCups()
{
    skipReason_ = start();
}

PrivateCups::~PrivateCups()
{
    // SIGTERM first, SIGKILL only after ten seconds without exit, then a last wait bounded at
    // five.
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000))
            cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
    if (deviceRead_ >= 0)
        ::close(deviceRead_);
    if (deviceWrite_ >= 0)
        ::close(deviceWrite_);
    // The settings go back as they were (settings_), and later calls read them anew.
    cupsSetServer(nullptr);
    cupsSetUser(nullptr);
}

QString PrivateCups::deviceUri() const { return QStringLiteral("file://") + dir_.filePath(QStringLiteral("device")); }

// Returns the reason to skip, empty on success; an early return leaves whatever was set up for the
// destructor to undo.
QString PrivateCups::start()
{
    if (!QFileInfo(kCupsd).isExecutable())
        return QStringLiteral("no print scheduler here: %1 is missing (package cups-daemon)").arg(kCupsd);
    if (!QFileInfo(kPassThrough).isExecutable())
        return QStringLiteral("the scheduler's pass-through filter %1 is missing (package cups-core-drivers)")
            .arg(kPassThrough);
    if (!dir_.isValid())
        return QStringLiteral("no temporary folder for the scheduler");
    // The scheduler's filters run as another user, who must reach the folder.
    if (::geteuid() == 0) {
        // Walks from the folder's parent up to, but not including, the root: each of those must
        // let others search it, so a parent with mode 0700 stops the run here.
        for (QDir up(dir_.path()); !up.isRoot(); up.cdUp()) {
            QFileInfo parent(up.absolutePath());
            parent.setCaching(false);
            if (up.absolutePath() != dir_.path() && !(parent.permissions() & QFileDevice::ExeOther))
                return QStringLiteral("the scheduler's filters (another user) cannot reach %1").arg(up.absolutePath());
        }
    }
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString root = dir_.path();
    for (const char* sub : {"conf/ppd", "cache", "state", "spool", "log"})
        QDir(root).mkpath(QString::fromLatin1(sub));

    const QByteArray device = QFile::encodeName(dir_.filePath(QStringLiteral("device")));
    // The device is a fifo: the scheduler's file device writes into it and drain() reads it.
    if (::mkfifo(device.constData(), 0600) != 0)
        return QStringLiteral("cannot make the device pipe");
    // Read end first: a non-blocking read open of a fifo succeeds with no writer, while a
    // non-blocking write open fails without a reader. O_CLOEXEC keeps both out of cupsd.
    deviceRead_ = ::open(device.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    deviceWrite_ = ::open(device.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (deviceRead_ < 0 || deviceWrite_ < 0)
        return QStringLiteral("cannot open the device pipe");

    const QString socket = root + QStringLiteral("/cups.sock");
    const QString logs = QStringLiteral("ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                             .arg(root);
    // The raw queue has no driver file. The scheduler writes to a file device
    // only through a driver's filter, so the raw queue's jobs would leave the
    // pipe empty: its device is /dev/null.
    const QString printers =
        QStringLiteral("<DefaultPrinter %1>\nDeviceURI %5\nState Idle\nAccepting Yes\n</DefaultPrinter>\n"
                       "<Printer %2>\nDeviceURI %5\nState Idle\nAccepting No\n</Printer>\n"
                       "<Printer %3>\nDeviceURI file:///dev/null\nState Idle\nAccepting Yes\n</Printer>\n"
                       "<Printer %4>\nDeviceURI %5\nState Idle\nAccepting Yes\n</Printer>\n"
                       "<Printer %6>\nDeviceURI %5\nState Idle\nAccepting Yes\n</Printer>\n")
            .arg(QString::fromLatin1(kQueue), QString::fromLatin1(kRefusing), QString::fromLatin1(kRawQueue),
                 QString::fromLatin1(kLaserQueue), QStringLiteral("%5"), QString::fromLatin1(kLaser300Queue));
    // The environment moves to the folder before any libcups call below, so the wait loop reaches
    // this scheduler.
    isolateSettings(socket);
    // Each write runs only if the earlier ones succeeded. printers still holds %5, which the
    // six-argument arg() put back as text, so printers.arg(deviceUri()) fills every device line at
    // once; FileDevice Yes lets those be file URIs.
    bool written =
        writeFile(root + QStringLiteral("/conf/cupsd.conf"),
                  (QStringLiteral("Listen %1\nLogLevel debug\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                  "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                       .arg(socket)
                   + logs)
                      .toUtf8())
        && writeFile(root + QStringLiteral("/conf/cups-files.conf"),
                     (QStringLiteral("FileDevice Yes\nServerRoot %1/conf\nCacheDir %1/cache\nStateDir %1/state\n"
                                     "RequestRoot %1/spool\nTempDir %1/spool\n")
                          .arg(root)
                      + logs)
                         .toUtf8())
        && writeFile(root + QStringLiteral("/conf/printers.conf"), printers.arg(deviceUri()).toUtf8())
        && writeFile(root + QStringLiteral("/conf/client.conf"),
                     QStringLiteral("ServerName %1\n").arg(socket).toUtf8())
        && QDir(root).mkpath(QStringLiteral("home/.cups"))
        && writeFile(root + QStringLiteral("/home/.cups/lpoptions"),
                     // The default named again: with instances and no default line, Qt finds none.
                     QStringLiteral("Default %1\nDest %1/%3 copies=2\nDest %2/%3 copies=2\n")
                         .arg(QString::fromLatin1(kQueue), QString::fromLatin1(kLaserQueue),
                              QString::fromLatin1(kTwoCopies))
                         .toUtf8());
    // One driver file per queue with a driver, named after the queue: 180 dpi for the two text
    // queues, 600 and 300 for the lasers; the raw queue gets none.
    const QString textDriver = QString::fromLatin1(kMakeAndModel);
    for (const auto& [queue, ppd] : {std::pair{kQueue, driver(textDriver, 180)},
                                     std::pair{kRefusing, driver(textDriver, 180)},
                                     std::pair{kLaserQueue, driver(QStringLiteral("Impressora Laser"), 600)},
                                     std::pair{kLaser300Queue, driver(QStringLiteral("Impressora Laser 300"), 300)}})
        written = written && writeFile(root + QStringLiteral("/conf/ppd/%1.ppd").arg(QString::fromLatin1(queue)), ppd);
    if (!written)
        return QStringLiteral("cannot write the scheduler's configuration");

    // -f keeps cupsd in the foreground as QProcess's child; merged channels put its messages in
    // readAll() if it stops at once.
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/conf/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/conf/cups-files.conf")});
    if (!cupsd_.waitForStarted(10000))
        return QStringLiteral("the scheduler did not start: %1").arg(cupsd_.errorString());
    // Polls every 50 ms for up to 15 seconds; success needs the socket file and an answer for the
    // default queue, while a stopped scheduler ends the wait at once.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (cupsd_.state() == QProcess::NotRunning)
            return QStringLiteral("the scheduler stopped at once: %1").arg(QString::fromLocal8Bit(cupsd_.readAll()));
        if (QFileInfo::exists(socket)) {
            if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, kQueue, nullptr)) {
                cupsFreeDests(1, dest);
                return {};
            }
        }
        QThread::msleep(50);
    }
    return QStringLiteral("the scheduler did not answer on %1").arg(socket);
}

// settings_ is a list because ScopedEnv can be neither copied nor moved; emplace_back builds each
// in place. Members go after the destructor body, so the environment returns only once the
// scheduler has stopped.
void PrivateCups::isolateSettings(const QString& socket)
{
    const QString root = dir_.path();
    QDir(root).mkpath(QStringLiteral("home"));
    settings_.emplace_back("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    // client.conf and lpoptions of the machine's own are read from here.
    settings_.emplace_back("CUPS_SERVERROOT", QFile::encodeName(root + QStringLiteral("/conf")));
    settings_.emplace_back("CUPS_SERVER", QFile::encodeName(socket));
    for (const char* name : {"PRINTER", "LPDEST", "CUPS_USER", "CUPS_ENCRYPTION", "CUPS_GSSSERVICENAME", "IPP_PORT",
                             "CUPS_STATEDIR"})
        settings_.emplace_back(name, std::nullopt);
    // Null makes libcups drop its cached server and user, so later calls read the new environment.
    cupsSetServer(nullptr);
    cupsSetUser(nullptr);
}

// Reads until no bytes wait: the non-blocking read then fails with EAGAIN, and it never sees end
// of file while deviceWrite_ keeps a writer.
void PrivateCups::drain()
{
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(deviceRead_, buffer, sizeof buffer)) > 0)
        received_.append(buffer, n);
}

// The newest job is the highest id among all jobs, finished ones included; with none, queue stays
// empty and copies 0.
PrivateCups::Job PrivateCups::lastJob()
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    Job job;
    int id = 0;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id > id) {
            id = jobs[i].id;
            job.queue = QString::fromUtf8(jobs[i].dest);
        }
    }
    cupsFreeJobs(count, jobs);
    if (id == 0)
        return job;
    // cups_job_t has no copies, so the job's attributes are fetched by its job URI built from the
    // id; a missing copies attribute counts as one.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t* copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER);
    job.copies = copies ? ippGetInteger(copies, 0) : 1;
    ippDelete(response);
    return job;
}

// Polls every 20 ms for up to 30 seconds, draining on each pass so a full pipe does not hold up
// the scheduler; a last drain after the loop picks up the tail.
bool PrivateCups::waitForJobs(QByteArray& received)
{
    const QDeadlineTimer deadline(30000);
    bool idle = false;
    while (!deadline.hasExpired() && !(idle = activeJobs() == 0)) {
        drain();
        QThread::msleep(20);
    }
    drain();
    received = received_;
    received_.clear();
    return idle;
}

} // namespace vz::test

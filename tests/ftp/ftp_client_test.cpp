/*
 * Drives the FTP client against a local test server and checks both its return values and its log,
 * whose lines the tests match by prefix: S: for what was sent, R: for replies, I: for notes and E:
 * for errors. A fixture starts a server, a client not yet logged in and a temporary local folder;
 * the transfer tests run once active and once passive. Other tests start servers with options that
 * refuse, cut, throttle, kill or pause, and swap in a failing local file system. Together they
 * check that commands change the server's files, that bad input sends nothing, and that failures
 * close the session or leave local files as they were.
 */
#include "ftp/download_scratch.h"
#include "ftp/ftpclient.h"
#include "ftp_client_helper.h"
#include "support/ftp_server.h"

#include "platform/gui/meter.h"
#include "platform/io/failing_file_system.h"
#include "support/process_state.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <optional>

namespace vz::ftp {
namespace {

using test::FtpTestServer;
using test::LoggedClient;
using test::readFile;
using test::testBytes;
using test::writeFile;
using namespace std::chrono_literals;

// Joins log lines with newlines so that a failed assertion prints the whole log.
QString joined(const QStringList& log) { return log.join(u'\n'); }

// Members are built in declaration order: the server first, so its port exists when session builds
// its client.
class FtpClientTest : public ::testing::Test {
protected:
    qFTPClient& ftp() { return *session.client; }
    // An ASSERT inside this helper returns only from login, so the calling test goes on after a
    // failed login.
    void login() { ASSERT_TRUE(ftp().Connect()) << joined(session.log).toStdString(); }
    QString localFile(const QString& name) const
    {
        return QString::fromStdString(local.file(name.toStdString()).string());
    }

    FtpTestServer server;
    // Built with the server's default password; nothing connects until a test calls login.
    LoggedClient session{server.port()};
    test::TempFolder local;
};

TEST_F(FtpClientTest, LogsInWithThePasswordMaskedAndQuits)
{
    login();
    EXPECT_EQ(ftp().nStatus, ST_CONNECTED);
    EXPECT_TRUE(ftp().lConnected);
    EXPECT_TRUE(ftp().lResolved);
    EXPECT_EQ(ftp().cServerIP, "127.0.0.1");
    EXPECT_TRUE(session.log.contains("S:USER caixa"));
    EXPECT_TRUE(session.log.contains("S:PASS *****"));
    // Exactly one greeting reply and one login reply are logged.
    EXPECT_EQ(session.linesStartingWith("R:1:220").size(), 1);
    EXPECT_EQ(session.linesStartingWith("R:1:230").size(), 1);

    EXPECT_TRUE(ftp().Quit());
    EXPECT_EQ(ftp().nStatus, ST_QUITOK);
    EXPECT_FALSE(ftp().lConnected);
    // Searches the whole log, after Quit as well, for the plain password.
    EXPECT_FALSE(session.logHas(FtpTestServer::kPassword));
}

TEST_F(FtpClientTest, RefusedLoginAndRefusedConnectionFail)
{
    // Same server, wrong password: the login fails, the PASS line is masked and the wrong password
    // is never logged.
    LoggedClient wrong(server.port(), "errada-123");
    EXPECT_FALSE(wrong.client->Connect());
    EXPECT_EQ(wrong.client->nStatus, ST_CONNECTERR);
    EXPECT_FALSE(wrong.client->lConnected);
    EXPECT_TRUE(wrong.log.contains("S:PASS *****"));
    EXPECT_FALSE(wrong.logHas("errada-123"));

    quint16 closedPort = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
        closedPort = gone.serverPort();
    }
    LoggedClient nobody(closedPort);
    EXPECT_FALSE(nobody.client->Connect());
    EXPECT_EQ(nobody.client->nStatus, ST_CONNECTERR);
}

TEST_F(FtpClientTest, FolderCommandsChangeTheServersFolders)
{
    login();
    EXPECT_EQ(ftp().Pwd(), "/");
    EXPECT_TRUE(ftp().MkDir("pasta"));
    EXPECT_TRUE(QFileInfo(server.homeFile("pasta")).isDir());
    // Creating a folder that already exists fails with ST_MKDIRBAD.
    EXPECT_FALSE(ftp().MkDir("pasta"));
    EXPECT_EQ(ftp().nStatus, ST_MKDIRBAD);

    EXPECT_TRUE(ftp().Cd("pasta"));
    EXPECT_EQ(ftp().Pwd(), "/pasta");
    // A refused Cd leaves the current folder as it was.
    EXPECT_FALSE(ftp().Cd("nada"));
    EXPECT_EQ(ftp().nStatus, ST_CWDERROR);
    EXPECT_EQ(ftp().Pwd(), "/pasta");
    EXPECT_TRUE(ftp().Cd("/"));

    writeFile(server.homeFile("velho.txt"), "conteudo");
    EXPECT_TRUE(ftp().Rename("velho.txt", "novo.txt"));
    EXPECT_EQ(readFile(server.homeFile("novo.txt")), "conteudo");
    EXPECT_FALSE(QFileInfo::exists(server.homeFile("velho.txt")));
    // Once the old name is refused, no RNTO goes out: the log holds RNTO only for the rename that
    // worked.
    EXPECT_FALSE(ftp().Rename("velho.txt", "outro.txt"));
    EXPECT_EQ(ftp().nStatus, ST_RENFROMBAD);
    EXPECT_TRUE(session.log.contains("S:RNTO novo.txt"));
    EXPECT_FALSE(session.log.contains("S:RNTO outro.txt"));

    EXPECT_TRUE(ftp().Del("novo.txt"));
    EXPECT_FALSE(QFileInfo::exists(server.homeFile("novo.txt")));
    EXPECT_FALSE(ftp().Del("novo.txt"));
    EXPECT_EQ(ftp().nStatus, ST_DELETEBAD);
    // An empty name fails without adding a single log line, so nothing is sent, and the status
    // reads ST_DODELETE.
    const qsizetype before = session.log.size();
    EXPECT_FALSE(ftp().Del(""));
    EXPECT_EQ(session.log.size(), before) << "an empty name sends nothing";
    EXPECT_EQ(ftp().nStatus, ST_DODELETE);

    EXPECT_TRUE(ftp().RmDir("pasta"));
    EXPECT_FALSE(QFileInfo::exists(server.homeFile("pasta")));
    EXPECT_FALSE(ftp().RmDir("pasta"));
    EXPECT_EQ(ftp().nStatus, ST_RMDIRBAD);
    // No call above ended in the client's catch-all error line.
    EXPECT_FALSE(session.logHas("E:Unknown exception"));
}

TEST_F(FtpClientTest, ListingOfAMissingFileFails)
{
    login();
    // A listing of a missing name fails and leaves acDir empty.
    EXPECT_FALSE(ftp().Dir("nada.bin"));
    EXPECT_TRUE(ftp().acDir.isEmpty());
    EXPECT_TRUE(session.log.contains("797 from Dir"));
}

// An empty file still uploads, and the progress callback runs exactly once, with 0.0.
TEST_F(FtpClientTest, EmptyFileUploadSendsNothingAndReportsZeroOnce)
{
    login();
    const QString empty = localFile("vazio.txt");
    writeFile(empty, {});
    QList<double> progress;
    EXPECT_TRUE(ftp().Stor(empty, {}, [&](double percent) { progress.append(percent); }));
    EXPECT_EQ(progress, QList<double>{0.0});
    EXPECT_TRUE(QFileInfo::exists(server.homeFile("vazio.txt")));
    EXPECT_EQ(QFileInfo(server.homeFile("vazio.txt")).size(), 0);
}

// A local file that cannot be read fails Stor before any STOR goes out, and nothing appears on the
// server.
TEST_F(FtpClientTest, UnreadableLocalFileSendsNoStor)
{
    login();
    EXPECT_FALSE(ftp().Stor(localFile("nao-existe.bin"), "remoto.bin"));
    EXPECT_FALSE(session.logHas("S:STOR"));
    EXPECT_FALSE(QFileInfo::exists(server.homeFile("remoto.bin")));
}

TEST_F(FtpClientTest, LineBreaksAndNulsAreRefusedBeforeAnythingIsSent)
{
    login();
    writeFile(server.homeFile("alvo.txt"), "fica");
    // A CR LF followed by a command, and a NUL, each of which could smuggle a second command to
    // the server.
    const QString bad = QStringLiteral("x\r\nDELE alvo.txt");
    const QString withNul = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    const QString source = localFile("fonte.txt");
    writeFile(source, "dados");
    // Each call must fail, adding exactly one log line, an E: line containing "refused", and no S:
    // line.
    const std::vector<std::pair<const char*, std::function<bool()>>> calls{
        {"Cd", [&] { return ftp().Cd(bad); }},
        {"MkDir", [&] { return ftp().MkDir(bad); }},
        {"RmDir", [&] { return ftp().RmDir(bad); }},
        {"Del", [&] { return ftp().Del(bad); }},
        {"Del NUL", [&] { return ftp().Del(withNul); }},
        {"Rename old", [&] { return ftp().Rename(bad, "b"); }},
        {"Rename new", [&] { return ftp().Rename("alvo.txt", bad); }},
        {"Dir", [&] { return ftp().Dir(bad); }},
        {"Stor", [&] { return ftp().Stor(source, bad); }},
        {"Retr", [&] { return ftp().Retr(bad, localFile("r.bin")); }},
        {"Retr LF", [&] { return ftp().Retr("a\nb", localFile("r.bin")); }},
        {"XfrType", [&] { return ftp().XfrType("I\r\nDELE alvo.txt"); }},
    };
    for (const auto& [name, call] : calls) {
        const qsizetype before = session.log.size();
        EXPECT_FALSE(call()) << name;
        const QStringList added = session.log.mid(before);
        EXPECT_EQ(added.size(), 1) << name << ": " << joined(added).toStdString();
        EXPECT_TRUE(!added.isEmpty() && added.first().startsWith("E:") && added.first().contains("refused")) << name;
    }
    // alvo.txt still holds "fica", so no smuggled DELE reached the server.
    EXPECT_EQ(readFile(server.homeFile("alvo.txt")), "fica");
    // A refused argument does not end the session.
    EXPECT_TRUE(ftp().Cd("/")) << "the session goes on";

    LoggedClient badUser(server.port());
    // cUser is changed after construction and before Connect; Connect then sends nothing at all.
    badUser.client->cUser = QStringLiteral("caixa\r\nDELE alvo.txt");
    EXPECT_FALSE(badUser.client->Connect());
    EXPECT_TRUE(badUser.linesStartingWith("S:").isEmpty());
    // A bad password is refused before sending and never shows in the log.
    LoggedClient badPassword(server.port(), QStringLiteral("segredo\nDELE alvo.txt"));
    EXPECT_FALSE(badPassword.client->Connect());
    EXPECT_TRUE(badPassword.linesStartingWith("S:").isEmpty());
    EXPECT_FALSE(badPassword.logHas("segredo"));
    EXPECT_EQ(readFile(server.homeFile("alvo.txt")), "fica");
}

TEST_F(FtpClientTest, SilentServerIsEndedByTheTimeOut)
{
    // The client reads VAZEZAR_FTP_TIMEOUT when it is constructed, so the variable is set before
    // LoggedClient is built.
    test::ScopedEnv shortWait("VAZEZAR_FTP_TIMEOUT", QByteArray("1"));
    // A listener that never sends a greeting.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    LoggedClient waiting(silent.serverPort());
    EXPECT_EQ(waiting.client->timeout, 1s);
    EXPECT_FALSE(waiting.client->Connect());
    // The time-out closes the session, sets ST_CLOSED and logs exactly one time-out line.
    EXPECT_TRUE(waiting.client->lClosed);
    EXPECT_EQ(waiting.client->nStatus, ST_CLOSED);
    EXPECT_EQ(waiting.linesStartingWith("E:Time-out").size(), 1) << joined(waiting.log).toStdString();
    // Later commands end at once instead of waiting again.
    EXPECT_FALSE(waiting.client->Cd("/"));
}

// Server and anonymous password come from the environment; an unset or non-numeric timeout falls
// back to 30 seconds.
TEST(FtpClientSettings, DefaultsComeFromTheSettings)
{
    test::ScopedEnv server("VAZEZAR_FTP_DEFAULT_SERVER", QByteArray("10.1.2.3"));
    test::ScopedEnv password("VAZEZAR_FTP_ANONYMOUS_PASSWORD", QByteArray("quem@exemplo.example"));
    test::ScopedEnv unset("VAZEZAR_FTP_TIMEOUT", std::nullopt);
    qFTPClient client;
    EXPECT_EQ(client.cServer, "10.1.2.3");
    EXPECT_EQ(client.cUser, "anonymous");
    EXPECT_EQ(client.nPort, 21);
    EXPECT_EQ(client.timeout, 30s);
    test::ScopedEnv notANumber("VAZEZAR_FTP_TIMEOUT", QByteArray("logo"));
    // A new client is needed here because the timeout is read only at construction.
    EXPECT_EQ(qFTPClient().timeout, 30s);
}

// A data transfer in each mode.
class FtpTransferTest : public FtpClientTest, public ::testing::WithParamInterface<bool> {
protected:
    // Logs in first, then picks the mode: a true parameter means passive.
    void SetUp() override
    {
        login();
        ftp().lPassive = GetParam();
    }
};

TEST_P(FtpTransferTest, ListsTheFolder)
{
    writeFile(server.homeFile("um.txt"), "1");
    writeFile(server.homeFile("dois.dbf"), "22");
    ASSERT_TRUE(QDir(QString::fromStdString(server.home().string())).mkdir("sub"));
    ASSERT_TRUE(ftp().Dir()) << joined(session.log).toStdString();
    EXPECT_EQ(ftp().nStatus, ST_DIRREADY);
    ASSERT_EQ(ftp().acDir.size(), 3);
    QStringList names;
    // The name is the last space-separated field of each listing line.
    for (const QString& line : std::as_const(ftp().acDir))
        names.append(line.section(u' ', -1));
    names.sort();
    EXPECT_EQ(names, (QStringList{"dois.dbf", "sub", "um.txt"}));
    EXPECT_TRUE(session.log.contains("I:Interpreting dir listing."));
    // The logged LIST with no argument keeps its CR LF, so it is matched with it.
    EXPECT_TRUE(session.log.contains("S:LIST\r\n"));
    // Passive mode logs PASV and one outgoing data connection; active mode logs one listening port
    // and a PORT naming 127.0.0.1.
    if (GetParam()) {
        EXPECT_TRUE(session.log.contains("S:PASV"));
        EXPECT_EQ(session.linesStartingWith("I:Connecting on ip:port 127.0.0.1:").size(), 1);
    } else {
        EXPECT_EQ(session.linesStartingWith("I:Listening on port ").size(), 1);
        EXPECT_EQ(session.linesStartingWith("S:PORT 127,0,0,1,").size(), 1);
    }

    // A listing of a single name returns exactly that one entry.
    ASSERT_TRUE(ftp().Dir("um.txt"));
    ASSERT_EQ(ftp().acDir.size(), 1);
    EXPECT_TRUE(ftp().acDir.first().endsWith(" um.txt"));
    EXPECT_FALSE(session.logHas("E:"));
}

TEST_P(FtpTransferTest, UploadsAndDownloadsSeveralMegabytesByteForByte)
{
    // 123 bytes past a whole number of blocks, so the last block is partial.
    const qint64 size = 3 * 1024 * 1024 + 123;
    const QByteArray bytes = testBytes(size);
    const QString source = localFile("grande.bin");
    writeFile(source, bytes);

    QList<double> progress;
    ASSERT_TRUE(ftp().Stor(source, {}, [&](double percent) { progress.append(percent); }))
        << joined(session.log).toStdString();
    EXPECT_EQ(ftp().nStatus, ST_STORDONE);
    EXPECT_TRUE(readFile(server.homeFile("grande.bin")) == bytes);
    // Progress is reported once per 10240-byte block, rounding up: 3145851 bytes give 307 whole
    // blocks and one partial block, so 308 reports.
    ASSERT_EQ(progress.size(), (size + 10239) / 10240);
    // The first report is one block as a percent rounded to two decimals: 10240 × 10000 / 3145851
    // ≈ 32.55, which rounds to 33, giving 0.33.
    EXPECT_DOUBLE_EQ(progress.first(), std::round(10240 * 10000.0 / size) / 100.0);
    EXPECT_DOUBLE_EQ(progress.last(), 100.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(session.linesStartingWith(QStringLiteral("I:%1 bytes of file sent in ").arg(size)).size(), 1);
    EXPECT_TRUE(session.log.contains("S:STOR grande.bin"));

    // The download replaces a longer local file.
    const QString target = localFile("copia.bin");
    // The target is 5000 bytes longer than the download, so a download that only overwrote in
    // place would leave a tail, and the equality below would fail.
    writeFile(target, testBytes(size + 5000));
    gui::TMeter meter(nullptr, "meter", static_cast<int>(size));
    ASSERT_TRUE(ftp().Retr("grande.bin", target, &meter)) << joined(session.log).toStdString();
    EXPECT_EQ(ftp().nStatus, ST_RETRDONE);
    // The byte count and the meter both end at the full size.
    EXPECT_EQ(ftp().nRetrBRead, size);
    EXPECT_EQ(meter.Actual(), size);
    EXPECT_TRUE(readFile(target) == bytes);
    EXPECT_TRUE(session.log.contains("I:Retr Data completed"));
    EXPECT_FALSE(session.logHas("E:"));
}

// Test names read Active or Passive instead of the raw bool.
INSTANTIATE_TEST_SUITE_P(Modes, FtpTransferTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST(FtpDataConnection, PassiveConnectsToTheServerWhateverAddressItsReplyNames)
{
    FtpTestServer server({"--masquerade", "10.255.255.1"});
    LoggedClient session(server.port());
    // The timeout is shortened to 3 s so that any wait stays short.
    session.client->timeout = 3s;
    writeFile(server.homeFile("um.txt"), "1");
    ASSERT_TRUE(session.client->Connect());
    session.client->lPassive = true;
    ASSERT_TRUE(session.client->Dir()) << joined(session.log).toStdString();
    EXPECT_EQ(session.client->acDir.size(), 1);
    // The named address is kept in cDataIP, but the data connection goes to the control
    // connection's address and the listing still arrives.
    EXPECT_EQ(session.client->cDataIP, "10.255.255.1");
    EXPECT_TRUE(session.log.contains("I:Server named data address 10.255.255.1; using the server's address 127.0.0.1"));
}

TEST(FtpDataConnection, ActiveModeRefusesADataConnectionFromAnotherAddress)
{
    FtpTestServer server;
    writeFile(server.homeFile("um.txt"), "1");
    QTcpSocket intruder;
    ASSERT_TRUE(intruder.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    QStringList log;
    qFTPClient client("127.0.0.1", server.port(), [&](const QString& line) {
        log.append(line);
        // Connects the moment the client listens, before the server is told the port.
        if (line.startsWith("I:Listening on port ")) {
            // The listening port is the last space-separated field of the log line.
            intruder.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(line.section(u' ', -1).toUInt()));
            // This blocks inside the log callback for up to 2 s, so the intruder is connected
            // before the client goes on to send PORT.
            intruder.waitForConnected(2000);
        }
    }, {}, FtpTestServer::kUser, FtpTestServer::kPassword);
    // The intruder is refused and logged, and the server's own data connection still brings the
    // one-entry listing.
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(client.Dir()) << joined(log).toStdString();
    EXPECT_EQ(client.acDir.size(), 1);
    EXPECT_TRUE(log.contains("E:Data connection from 127.0.0.2 refused")) << joined(log).toStdString();
}

// A download that fails, whether anything arrived or not, leaves the local
// file of the same name byte for byte as it was, and nothing beside it.
TEST(FtpDownloadFailures, LeaveTheEarlierLocalFileAsItWas)
{
    // What the meter callback does as progress changes: nothing, kill the server or pause it.
    enum class During { Nothing, ServerDies, ServerFreezes };
    struct Case {
        const char* name;
        QStringList serverOptions;
        bool passive;
        const char* remote;
        During during;
        // When set, that local file call fails with that errno during the download.
        std::optional<std::pair<io::FileCall, int>> localDisk; // the local disk's failing call and its errno
        const char* told;                                      // the log line that tells the failure starts so
    };
    const Case cases[] = {
        {"no such remote file (550)", {}, false, "nada.bin", During::Nothing, {}, "R:42:550"},
        {"TYPE refused", {"--refuse-type"}, false, "grande.bin", During::Nothing, {}, "R:7:504"},
        {"426 after part of the file", {"--cut-retr", "100000"}, false, "grande.bin", During::Nothing, {},
         "R:43:426"},
        {"426 after part of the file, passive", {"--cut-retr", "100000"}, true, "grande.bin", During::Nothing, {},
         "R:43:426"},
        {"connection reset midway", {"--throttle", "1000000"}, true, "grande.bin", During::ServerDies, {},
         "I:Server closed down"},
        {"time-out midway", {"--throttle", "1000000"}, false, "grande.bin", During::ServerFreezes, {}, "E:Time-out"},
        {"local disk full", {}, false, "grande.bin", During::Nothing, std::pair{io::FileCall::Write, ENOSPC},
         "E:Local file cannot be written: alvo.bin"},
        {"local file cannot be replaced", {}, false, "grande.bin", During::Nothing,
         std::pair{io::FileCall::Rename, EACCES}, "E:Local file cannot be replaced: alvo.bin"},
    };
    const QByteArray remoteBytes = testBytes(3 * 1024 * 1024);
    // Base64 of 7777 bytes differs from the remote file in both size and content, so any overwrite
    // shows.
    const QByteArray earlier = testBytes(7777).toBase64();
    for (const Case& c : cases) {
        test::TempFolder local;
        // Each case works in its own empty folder, so the relative name alvo.bin and the file
        // count below refer only to it.
        test::ScopedWorkingFolder inLocal(local.path());
        writeFile("alvo.bin", earlier);
        FtpTestServer server(c.serverOptions);
        writeFile(server.homeFile("grande.bin"), remoteBytes);
        LoggedClient session(server.port());
        // A 1 s time-out keeps the frozen-server case short.
        session.client->timeout = 1s;
        ASSERT_TRUE(session.client->Connect()) << c.name;
        session.client->lPassive = c.passive;
        gui::TMeter meter(nullptr, "meter", remoteBytes.size());
        // Runs on each meter change; only the two During cases other than Nothing act on the
        // server.
        QObject::connect(&meter, &QProgressBar::valueChanged, [&] {
            if (c.during == During::ServerDies)
                server.kill();
            else if (c.during == During::ServerFreezes)
                server.pause();
        });
        io::FailingFileSystem disk;
        std::optional<io::ScopedFileSystem> onDisk;
        // The failing file system is installed only for the local-disk cases, with the chosen call
        // armed to fail with the case's errno.
        if (c.localDisk) {
            onDisk.emplace(disk);
            disk.arm(static_cast<io::FileCalls>(c.localDisk->first), 0, {c.localDisk->second, false});
        }
        EXPECT_FALSE(session.client->Retr(c.remote, "alvo.bin", &meter)) << c.name;
        // Removed before the checks, so they read the real disk with no armed failure.
        onDisk.reset();
        EXPECT_TRUE(readFile("alvo.bin") == earlier) << c.name;
        // No scratch or partial file is left next to the target.
        EXPECT_EQ(QDir(".").entryList(QDir::Files), QStringList{"alvo.bin"}) << c.name << ": nothing left beside it";
        // The failure is told by exactly one log line with the case's prefix.
        EXPECT_EQ(session.linesStartingWith(c.told).size(), 1) << c.name << "\n"
                                                               << joined(session.log).toStdString();
    }
}

// A download sweeps the scratch files that stopped downloads left beside its
// target; its own, held while it runs, no sweep takes away.
TEST(FtpDownloadScratch, StaleScratchFilesGoTheLiveOneStays)
{
    // Throttled so the download is still running when the meter first changes.
    FtpTestServer server({"--throttle", "1000000"});
    const QByteArray bytes = testBytes(2 * 1024 * 1024);
    writeFile(server.homeFile("grande.bin"), bytes);
    test::TempFolder local;
    test::ScopedWorkingFolder inLocal(local.path());
    // A leftover with the download scratch pattern, and a .tmp file without ".download." in its
    // name.
    writeFile("grande.bin.download.4711_0.tmp", "sobra");
    writeFile("LIVCAIXA.DBF.4711_0.tmp", "sobra de tabela");
    LoggedClient session(server.port());
    ASSERT_TRUE(session.client->Connect());
    gui::TMeter meter(nullptr, "meter", bytes.size());
    QStringList during;
    QObject::connect(&meter, &QProgressBar::valueChanged, [&] {
        // Only the first meter change sweeps and takes the folder's listing.
        if (!during.isEmpty())
            return;
        // The sweep runs while the download holds its own scratch file.
        removeDownloadLeftovers("."); // another station starting meanwhile
        during = QDir(".").entryList(QDir::Files, QDir::Name);
    });
    ASSERT_TRUE(session.client->Retr("grande.bin", "grande.bin", &meter)) << joined(session.log).toStdString();
    EXPECT_TRUE(readFile("grande.bin") == bytes);
    // During the download: the stale scratch file is gone, the table .tmp stays, the live scratch
    // file is there, and grande.bin does not exist yet.
    ASSERT_EQ(during.size(), 2) << during.join(u' ').toStdString();
    EXPECT_EQ(during[0], "LIVCAIXA.DBF.4711_0.tmp");
    EXPECT_TRUE(QRegularExpression("^grande\\.bin\\.download\\.\\d+_\\d+\\.tmp$").match(during[1]).hasMatch())
        << during[1].toStdString();
    // Afterwards the scratch file has become grande.bin and the table .tmp is still there.
    EXPECT_EQ(QDir(".").entryList(QDir::Files, QDir::Name), (QStringList{"LIVCAIXA.DBF.4711_0.tmp", "grande.bin"}));
}

// The server dies while a transfer runs: the wait ends and the transfer fails.
TEST(FtpDataConnection, ServerClosingMidTransferFailsTheTransfer)
{
    const QByteArray bytes = testBytes(3 * 1024 * 1024);
    test::TempFolder local;
    const QString source = QString::fromStdString(local.file("grande.bin").string());
    writeFile(source, bytes);
    {
        FtpTestServer slow({"--throttle", "1000000"});
        LoggedClient session(slow.port());
        ASSERT_TRUE(session.client->Connect());
        // The server is killed once the upload passes 10 percent.
        EXPECT_FALSE(session.client->Stor(source, "grande.bin", [&](double percent) {
            if (percent >= 10)
                slow.kill();
        }));
        EXPECT_TRUE(session.client->lClosed);
        EXPECT_TRUE(session.log.contains("I:Server closed down"));
        // The server got only part of the file.
        EXPECT_LT(QFileInfo(slow.homeFile("grande.bin")).size(), bytes.size());
    }
    {
        FtpTestServer slow({"--throttle", "1000000"});
        writeFile(slow.homeFile("grande.bin"), bytes);
        LoggedClient session(slow.port());
        ASSERT_TRUE(session.client->Connect());
        session.client->lPassive = true;
        gui::TMeter meter(nullptr, "meter", bytes.size());
        // Passive download; the server is killed at the first meter change.
        QObject::connect(&meter, &QProgressBar::valueChanged, [&] { slow.kill(); });
        const QString target = QString::fromStdString(local.file("copia.bin").string());
        EXPECT_FALSE(session.client->Retr("grande.bin", target, &meter));
        EXPECT_TRUE(session.client->lClosed);
        // Some bytes arrived, but not all.
        EXPECT_GT(session.client->nRetrBRead, 0);
        EXPECT_LT(session.client->nRetrBRead, bytes.size());
        // No partial file is left under the target name.
        EXPECT_FALSE(QFileInfo::exists(target)) << "no partial file is left";
    }
}

} // namespace
} // namespace vz::ftp

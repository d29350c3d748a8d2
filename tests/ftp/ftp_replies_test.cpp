// Reply handling against a scripted control connection: replies cut across
// reads, multi-line replies, replies nobody waits for, silence and aborts.
#include "ftp/ftpclient.h"
#include "ftp/ftp_text.h"
#include "scripted_ftp_helper.h"

#include "support/ftp_server.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

namespace vz::ftp {
namespace {

using namespace std::chrono_literals;

using test::ScriptedServer;
using Session = test::ScriptedSession;

TEST(FtpReplies, MultiLineRepliesUnexpectedRepliesAndQuotelessPwd)
{
    // The greeting arrives in two reads cut mid-word, and the log shows "segu" and "nda linha"
    // joined into one line. The PASS answer carries an unasked 999 after its 230, and the PWD
    // answer carries an unasked 530 after its 257.
    ScriptedServer server("220-Bem-vindo\r\n220-segu", "nda linha\r\n220 pronto\r\n",
                          {{"USER", "331 senha\r\n"},
                           {"PASS", "230 entrou\r\n999 inesperado\r\n"},
                           {"PWD", "257 sem aspas\r\n530 sessao expirada\r\n"}});
    Session session("127.0.0.1", server.port());
    ASSERT_TRUE(session.client.Connect());
    EXPECT_EQ(session.resolving, 0) << "an address needs no look-up";
    // The resolved callback still fires once for a bare address, while the resolving one never
    // does.
    EXPECT_EQ(session.resolved, 1);
    // The number after "R:" differs: the awaited replies are logged under 1 and the unasked 999
    // under 2, the status its "Unknown exception" line names. That line is followed by a " "
    // separator and by an "E:" copy of every reply received so far, in order. The password is
    // logged as asterisks.
    const QStringList expected{
        "R:1:220-Bem-vindo", "R:1:220-segunda linha", "R:1:220 pronto", "S:USER caixa", "R:1:331 senha",
        "S:PASS *****", "R:1:230 entrou", "R:2:999 inesperado", "E:Unknown exception on cmd 999 status 2",
        "E:All replys from server follow...", " ", "E:220-Bem-vindo", "E:220-segunda linha", "E:220 pronto",
        "E:331 senha", "E:230 entrou", "E:999 inesperado"};
    EXPECT_EQ(session.log, expected);
    // The server saw the real password that the log masks.
    EXPECT_EQ(server.received, (QStringList{"USER caixa", "PASS segredo"}));

    // The 257 has no quotes, so Pwd returns an empty path, yet the status still moves on to
    // ST_DONEPWD.
    EXPECT_EQ(session.client.Pwd(), "");
    EXPECT_EQ(session.client.nStatus, ST_DONEPWD);
    EXPECT_FALSE(session.client.lConnected) << "a 530 nobody waits for ends the login";
    // The 530 after the 257 adds no second "Unknown exception" block: only the 999 produced one.
    EXPECT_EQ(session.log.filter("E:Unknown exception").size(), 1);
}

TEST(FtpReplies, SilenceAfterLoginEndsTheWaitAndTheSession)
{
    // The greeting is cut right after "220 ". No CWD answer is scripted, so the Cd below can end
    // only by the one-second time-out that ScriptedSession sets.
    ScriptedServer server("220 ", "pronto\r\n", {{"USER", "331 senha\r\n"}, {"PASS", "230 entrou\r\n"}});
    Session session("localhost", server.port());
    ASSERT_TRUE(session.client.Connect());
    // "localhost" is not an address, so it is looked up once, and the IPv4 address found is kept
    // in cServerIP.
    EXPECT_EQ(session.resolving, 1);
    EXPECT_EQ(session.client.cServerIP, "127.0.0.1");
    EXPECT_FALSE(session.client.Cd("pasta"));
    // A single time-out line is logged, and the time-out also closes the session (lClosed).
    EXPECT_EQ(session.log.filter("E:Time-out").size(), 1);
    EXPECT_TRUE(session.client.lClosed);
    // Once the session has ended, MkDir fails, and Abort and Quit still run; the checks below
    // prove that none of them sent anything.
    EXPECT_FALSE(session.client.MkDir("outra"));
    session.client.Abort();
    session.client.Quit();
    EXPECT_EQ(server.received.last(), "CWD pasta") << "nothing is sent once the session has ended";
    // afterEnd is the log from the time-out line to its end, and it may hold no "S:" line at all.
    const QStringList afterEnd = session.log.mid(session.log.indexOf(session.log.filter("E:Time-out").value(0)));
    EXPECT_TRUE(afterEnd.filter(QRegularExpression("^S:")).isEmpty())
        << "the log shows only what was sent:\n" << afterEnd.join(u'\n').toStdString();
}

// A server name that gives no IPv4 address: the log says which way it failed.
TEST(FtpReplies, UnresolvedServerSaysWhatFailed)
{
    // "::1" is an IPv6 literal. The .invalid top-level domain is reserved and never resolves, so
    // the two cases reach different errors.
    const std::pair<const char*, const char*> cases[] = {
        {"::1", "E:Server ::1 has no IPv4 address: the client speaks IPv4 only"},
        {"nenhum.invalid", "E:Server name not resolved: nenhum.invalid"},
    };
    for (const auto& [name, told] : cases) {
        Session session(name, 21);
        EXPECT_FALSE(session.client.Connect()) << name;
        // The log holds only the one error line, so nothing was sent or received for either name.
        EXPECT_EQ(session.log, QStringList{told}) << name;
    }
}

TEST(FtpReplies, AbortCallbackEndsTheWaitAndSendsAbor)
{
    // CWD again has no scripted answer. This time abortNow makes the abort callback report true
    // during the wait, so Cd gives up at once instead of waiting out the time-out.
    ScriptedServer server("220 ", "pronto\r\n", {{"USER", "331 senha\r\n"}, {"PASS", "230 entrou\r\n"}});
    Session session("127.0.0.1", server.port());
    ASSERT_TRUE(session.client.Connect());
    session.abortNow = true;
    EXPECT_FALSE(session.client.Cd("pasta"));
    // ABOR is sent right after the CWD, and these two are the last log lines.
    EXPECT_EQ(session.log.mid(session.log.size() - 2), (QStringList{"S:CWD pasta", "S:ABOR"}));
    EXPECT_TRUE(session.log.filter("E:Time-out").isEmpty());
}

// The login answers that the later tests start from; each case copies them before adding its own
// answers.
const std::map<QByteArray, QByteArray>& kLogin = test::loginAnswers();

TEST(FtpReplies, RefusedDataPortsLeaveTheirMarkers)
{
    struct Case {
        bool passive;
        QByteArray verb;
        QByteArray answer;
        // The log's last line when Dir gives up for this case.
        const char* marker;
        const char* error; // the log's "E:" line; none when null
    };
    // An active PORT refused with 500 ends at "737 from Dir" and logs no error. Each passive 227
    // ends at "751 from Dir" and logs its reply: one with no numbers, one naming port 0,0 and one
    // with a non-number byte all count as naming no port.
    const Case cases[] = {
        {false, "PORT", "500 nao\r\n", "737 from Dir", nullptr},
        {true, "PASV", "227 Entering Passive Mode\r\n", "751 from Dir",
         "E:Passive reply names no data port: 227 Entering Passive Mode"},
        {true, "PASV", "227 Entering Passive Mode (127,0,0,1,0,0)\r\n", "751 from Dir",
         "E:Passive reply names no data port: 227 Entering Passive Mode (127,0,0,1,0,0)"},
        {true, "PASV", "227 Entering Passive Mode (127,0,0,1,x,9)\r\n", "751 from Dir",
         "E:Passive reply names no data port: 227 Entering Passive Mode (127,0,0,1,x,9)"},
    };
    for (const Case& c : cases) {
        // The copy keeps kLogin unchanged for the other cases and tests.
        std::map<QByteArray, QByteArray> answers = kLogin;
        answers[c.verb] = c.answer;
        ScriptedServer server("220 ", "pronto\r\n", answers);
        Session session("127.0.0.1", server.port());
        ASSERT_TRUE(session.client.Connect());
        // The mode is set after Connect, so it governs only the Dir that follows.
        session.client.lPassive = c.passive;
        EXPECT_FALSE(session.client.Dir()) << c.marker;
        EXPECT_EQ(session.log.last(), c.marker);
        EXPECT_EQ(session.log.filter(QRegularExpression("^E:")), c.error ? QStringList{c.error} : QStringList{})
            << c.answer.toStdString();
        // In every case Dir stops before sending LIST.
        EXPECT_FALSE(server.received.last().startsWith("LIST")) << c.marker;
    }
}

// 150 and 226 in one read, the data connection closing after them: the
// download waits for the last bytes.
TEST(FtpReplies, DownloadEndsWhenBothTheReplyAndTheDataHaveArrived)
{
    ScriptedServer server("220 ", "pronto\r\n", kLogin);
    QTcpSocket data;
    const QByteArray bytes(50000, 'x');
    // The handler connects to the port the client announced in its PORT line, waiting up to 2000
    // ms, and only then answers 200. The data connection thus exists before the client reads the
    // 200.
    server.actions["PORT"] = [&](QTcpSocket& control, const QByteArray& line) {
        data.connectToHost(QHostAddress::LocalHost, test::announcedPort(line));
        data.waitForConnected(2000);
        control.write("200 porta\r\n");
    };
    server.actions["RETR"] = [&](QTcpSocket& control, const QByteArray&) {
        // Both replies are written in one flush, so the client gets 150 and 226 in a single read.
        control.write("150 indo\r\n226 feito\r\n");
        control.flush();
        // The bytes follow the replies.
        QTimer::singleShot(50, &data, [&] {
            data.write(bytes);
            data.disconnectFromHost();
        });
    };
    test::TempFolder local;
    const QString target = QString::fromStdString(local.file("copia.bin").string());
    Session session("127.0.0.1", server.port());
    ASSERT_TRUE(session.client.Connect());
    ASSERT_TRUE(session.client.Retr("copia.bin", target)) << session.log.join(u'\n').toStdString();
    EXPECT_EQ(session.client.nStatus, ST_RETRDONE);
    EXPECT_EQ(session.client.nRetrBRead, bytes.size());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == bytes);
    // The replies came in one read but are logged as two entries, under 42 and 43.
    EXPECT_TRUE(session.log.contains("R:42:150 indo"));
    EXPECT_TRUE(session.log.contains("R:43:226 feito"));
}

// An active upload whose server connects to the announced port only after its
// 150 (as RFC 959's "about to open data connection" allows), or before it.
TEST(FtpReplies, ActiveUploadWaitsForTheDataConnectionInEitherOrder)
{
    struct Case {
        const char* name;
        bool connectsFirst;
    };
    const QByteArray bytes = test::testBytes(100000);
    test::TempFolder local;
    const QString source = QString::fromStdString(local.file("Err_0001.Log").string());
    test::writeFile(source, bytes);
    // The two orders an active STOR can take: 150 first with the connection 200 ms later, or the
    // connection first with 150 sent once it is up.
    for (const Case& c : {Case{"150 first, connection 200 ms later", false}, Case{"connection first", true}}) {
        ScriptedServer server("220 ", "pronto\r\n", kLogin);
        // Filled in by the PORT handler, which always runs before STOR arrives.
        quint16 dataPort = 0;
        QTcpSocket data;
        QByteArray received;
        server.actions["PORT"] = [&](QTcpSocket& control, const QByteArray& line) {
            dataPort = test::announcedPort(line);
            control.write("200 porta\r\n");
        };
        server.actions["STOR"] = [&](QTcpSocket& control, const QByteArray&) {
            // Bytes are collected as they come. The 226 is written only when the client closes the
            // data connection, so Stor can succeed only by closing it after the last byte.
            QObject::connect(&data, &QTcpSocket::readyRead, &data, [&] { received += data.readAll(); });
            QObject::connect(&data, &QTcpSocket::disconnected, &control, [&] {
                received += data.readAll();
                control.write("226 recebido\r\n");
            });
            // connectsFirst defers the 150 until the connection is made. Otherwise the client has
            // the 150 for 200 ms before anything connects, and it must keep waiting for the
            // connection.
            if (c.connectsFirst) {
                data.connectToHost(QHostAddress::LocalHost, dataPort);
                QObject::connect(&data, &QTcpSocket::connected, &control, [&] { control.write("150 abrindo\r\n"); });
            } else {
                control.write("150 abrindo\r\n");
                QTimer::singleShot(200, &data, [&] { data.connectToHost(QHostAddress::LocalHost, dataPort); });
            }
        };
        Session session("127.0.0.1", server.port());
        ASSERT_TRUE(session.client.Connect()) << c.name;
        EXPECT_TRUE(session.client.Stor(source, "Err_0001.Log")) << c.name << "\n"
                                                                 << session.log.join(u'\n').toStdString();
        EXPECT_EQ(session.client.nStatus, ST_STORDONE) << c.name;
        EXPECT_TRUE(received == bytes) << c.name << ": " << received.size() << " bytes";
        // Neither order may make the client abort the transfer.
        EXPECT_FALSE(server.received.contains("ABOR")) << c.name;
    }
}

// A server that acknowledges an upload before the file has crossed the data
// connection: the upload is not done, and the log says how far it got.
TEST(FtpReplies, UploadAcknowledgedBeforeTheFileCrossedIsNotDone)
{
    struct Case {
        const char* name;
        bool passive;
        bool acknowledgesAtFirstBytes; // else 150 and 226 come at once, before the data connection
    };
    const Case cases[] = {
        {"active, 150 and 226 before the data connection", false, false},
        {"passive, 150 and 226 before the data connection", true, false},
        {"active, 226 at the first bytes", false, true},
        {"passive, 226 at the first bytes", true, true},
    };
    const QByteArray bytes = test::testBytes(5000000);
    test::TempFolder local;
    const QString source = QString::fromStdString(local.file("Err_0001.Log").string());
    test::writeFile(source, bytes);
    for (const Case& c : cases) {
        std::map<QByteArray, QByteArray> answers = kLogin;
        // An ABOR from the client gets a 225 answer.
        answers["ABOR"] = "225 abortado\r\n";
        ScriptedServer server("220 ", "pronto\r\n", answers);
        // The listener is created for every case, but only the passive cases use it, through the
        // port given in the 227.
        QTcpServer passiveListener;
        ASSERT_TRUE(passiveListener.listen(QHostAddress::LocalHost, 0));
        quint16 activePort = 0;
        QTcpSocket outgoing;
        // data starts at the outgoing socket that active mode uses. In passive mode the accept
        // handler points it at the accepted connection.
        QTcpSocket* data = &outgoing;
        qint64 received = 0;
        // control is set only in the first-bytes cases, and it is cleared once the 226 is written,
        // so the 226 goes out once.
        QTcpSocket* control = nullptr;
        // watch hooks readyRead on whichever socket data points to at the time of the call. It
        // counts the bytes, drops them, and sends the early 226 at the first bytes if one is due.
        const auto watch = [&] {
            QObject::connect(data, &QTcpSocket::readyRead, data, [&] {
                received += data->readAll().size();
                if (c.acknowledgesAtFirstBytes && control) {
                    control->write("226 recebido\r\n");
                    control->flush();
                    control = nullptr;
                }
            });
        };
        QObject::connect(&passiveListener, &QTcpServer::newConnection, &passiveListener, [&] {
            data = passiveListener.nextPendingConnection();
            watch();
        });
        server.actions["PORT"] = [&](QTcpSocket& reply, const QByteArray& line) {
            activePort = test::announcedPort(line);
            reply.write("200 porta\r\n");
        };
        // The port is sent as high and low bytes: port 4660 gives 18 and 52, since 18*256+52 =
        // 4660.
        const quint16 passivePort = passiveListener.serverPort();
        server.actions["PASV"] = [&](QTcpSocket& reply, const QByteArray&) {
            reply.write(QStringLiteral("227 Entering Passive Mode (127,0,0,1,%1,%2)\r\n")
                            .arg(passivePort / 256)
                            .arg(passivePort % 256)
                            .toLatin1());
        };
        server.actions["STOR"] = [&](QTcpSocket& reply, const QByteArray&) {
            // Both replies are written in one flush, before any data connection exists.
            if (!c.acknowledgesAtFirstBytes) {
                reply.write("150 abrindo\r\n226 recebido\r\n");
                reply.flush();
            } else {
                // Its 226 must not wait for the 150's acknowledgement (Nagle).
                reply.setSocketOption(QAbstractSocket::LowDelayOption, 1);
                reply.write("150 abrindo\r\n");
                // With the socket stored, the first readyRead on the data connection writes the
                // 226.
                control = &reply;
            }
            // In active mode the outgoing socket is watched now and connects 100 ms later to the
            // port from PORT.
            if (!c.passive) {
                watch();
                // Connects after the replies, as a server that answered first.
                QTimer::singleShot(100, &outgoing, [&] { outgoing.connectToHost(QHostAddress::LocalHost, activePort); });
            }
        };
        Session session("127.0.0.1", server.port());
        ASSERT_TRUE(session.client.Connect()) << c.name;
        // The mode is set after Connect, so it governs only the Stor.
        session.client.lPassive = c.passive;
        EXPECT_FALSE(session.client.Stor(source, "Err_0001.Log")) << c.name << "\n"
                                                                  << session.log.join(u'\n').toStdString();
        EXPECT_LT(received, bytes.size()) << c.name;
        // Exactly one such line must appear, naming how many bytes were sent when the 226 came.
        const QStringList told = session.log.filter(QRegularExpression(
            "^E:Upload not done: the server's 226 came after \\d+ of 5000000 bytes were sent$"));
        EXPECT_EQ(told.size(), 1) << c.name << "\n" << session.log.join(u'\n').toStdString();
        // When both replies came before the data connection, not one byte had been sent.
        if (!c.acknowledgesAtFirstBytes) {
            EXPECT_EQ(told.value(0), "E:Upload not done: the server's 226 came after 0 of 5000000 bytes were sent")
                << c.name;
        }
    }
}

} // namespace
} // namespace vz::ftp

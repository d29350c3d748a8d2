// Reply handling against a scripted control connection: replies cut across
// reads, multi-line replies, replies nobody waits for, silence and aborts.
#include "ftp/ftpclient.h"
#include "ftp/ftp_text.h"
#include "scripted_ftp_helper.h"

#include "support/ftp_server.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

namespace vz::backup {
namespace {

using namespace std::chrono_literals;

using test::ScriptedServer;
using Session = test::ScriptedSession;

TEST(FtpReplies, MultiLineRepliesUnexpectedRepliesAndQuotelessPwd)
{
    ScriptedServer server("220-Bem-vindo\r\n220-segu", "nda linha\r\n220 pronto\r\n",
                          {{"USER", "331 senha\r\n"},
                           {"PASS", "230 entrou\r\n999 inesperado\r\n"},
                           {"PWD", "257 sem aspas\r\n530 sessao expirada\r\n"}});
    Session session("127.0.0.1", server.port());
    ASSERT_TRUE(session.client.Connect());
    EXPECT_EQ(session.resolving, 0) << "an address needs no look-up";
    EXPECT_EQ(session.resolved, 1);
    const QStringList expected{
        "R:1:220-Bem-vindo", "R:1:220-segunda linha", "R:1:220 pronto", "S:USER caixa", "R:1:331 senha",
        "S:PASS *****", "R:1:230 entrou", "R:2:999 inesperado", "E:Unknown exception on cmd 999 status 2",
        "E:All replys from server follow...", " ", "E:220-Bem-vindo", "E:220-segunda linha", "E:220 pronto",
        "E:331 senha", "E:230 entrou", "E:999 inesperado"};
    EXPECT_EQ(session.log, expected);
    EXPECT_EQ(server.received, (QStringList{"USER caixa", "PASS segredo"}));

    EXPECT_EQ(session.client.Pwd(), "");
    EXPECT_EQ(session.client.nStatus, ST_DONEPWD);
    EXPECT_FALSE(session.client.lConnected) << "a 530 nobody waits for ends the login";
    EXPECT_EQ(session.log.filter("E:Unknown exception").size(), 1);
}

TEST(FtpReplies, SilenceAfterLoginEndsTheWaitAndTheSession)
{
    ScriptedServer server("220 ", "pronto\r\n", {{"USER", "331 senha\r\n"}, {"PASS", "230 entrou\r\n"}});
    Session session("localhost", server.port());
    ASSERT_TRUE(session.client.Connect());
    EXPECT_EQ(session.resolving, 1);
    EXPECT_EQ(session.client.cServerIP, "127.0.0.1");
    EXPECT_FALSE(session.client.Cd("pasta"));
    EXPECT_EQ(session.log.filter("E:Time-out").size(), 1);
    EXPECT_TRUE(session.client.lClosed);
    EXPECT_FALSE(session.client.MkDir("outra"));
    EXPECT_EQ(server.received.last(), "CWD pasta") << "nothing is sent once the session has ended";
}

TEST(FtpReplies, AbortCallbackEndsTheWaitAndSendsAbor)
{
    ScriptedServer server("220 ", "pronto\r\n", {{"USER", "331 senha\r\n"}, {"PASS", "230 entrou\r\n"}});
    Session session("127.0.0.1", server.port());
    ASSERT_TRUE(session.client.Connect());
    session.abortNow = true;
    EXPECT_FALSE(session.client.Cd("pasta"));
    EXPECT_EQ(session.log.mid(session.log.size() - 2), (QStringList{"S:CWD pasta", "S:ABOR"}));
    EXPECT_TRUE(session.log.filter("E:Time-out").isEmpty());
}

const std::map<QByteArray, QByteArray>& kLogin = test::loginAnswers();

TEST(FtpReplies, RefusedDataPortsLeaveTheirMarkers)
{
    struct Case {
        bool passive;
        QByteArray verb;
        QByteArray answer;
        const char* marker;
    };
    const Case cases[] = {
        {false, "PORT", "500 nao\r\n", "737 from Dir"},
        {true, "PASV", "227 Entering Passive Mode\r\n", "751 from Dir"},
        {true, "PASV", "227 Entering Passive Mode (127,0,0,1,0,0)\r\n", "751 from Dir"},
    };
    for (const Case& c : cases) {
        std::map<QByteArray, QByteArray> answers = kLogin;
        answers[c.verb] = c.answer;
        ScriptedServer server("220 ", "pronto\r\n", answers);
        Session session("127.0.0.1", server.port());
        ASSERT_TRUE(session.client.Connect());
        session.client.lPassive = c.passive;
        EXPECT_FALSE(session.client.Dir()) << c.marker;
        EXPECT_EQ(session.log.last(), c.marker);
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
    server.actions["PORT"] = [&](QTcpSocket& control, const QByteArray& line) {
        data.connectToHost(QHostAddress::LocalHost, test::announcedPort(line));
        data.waitForConnected(2000);
        control.write("200 porta\r\n");
    };
    server.actions["RETR"] = [&](QTcpSocket& control, const QByteArray&) {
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
    for (const Case& c : {Case{"150 first, connection 200 ms later", false}, Case{"connection first", true}}) {
        ScriptedServer server("220 ", "pronto\r\n", kLogin);
        quint16 dataPort = 0;
        QTcpSocket data;
        QByteArray received;
        server.actions["PORT"] = [&](QTcpSocket& control, const QByteArray& line) {
            dataPort = test::announcedPort(line);
            control.write("200 porta\r\n");
        };
        server.actions["STOR"] = [&](QTcpSocket& control, const QByteArray&) {
            QObject::connect(&data, &QTcpSocket::readyRead, &data, [&] { received += data.readAll(); });
            QObject::connect(&data, &QTcpSocket::disconnected, &control, [&] {
                received += data.readAll();
                control.write("226 recebido\r\n");
            });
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
        EXPECT_FALSE(server.received.contains("ABOR")) << c.name;
    }
}

} // namespace
} // namespace vz::backup

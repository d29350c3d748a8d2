// Servers that would hold the client or fill its memory: a line without end,
// endless continuation lines, replies nobody asked for, a reply that trickles
// in, listings without end. Each ends the session with a log line naming the
// bound, and the client's memory stays flat meanwhile.
#include "ftp/ftp_limits.h"
#include "ftp/ftpclient.h"
#include "scripted_ftp_helper.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>

namespace vz::ftp {
namespace {

using test::ScriptedServer;
using test::ScriptedSession;

// What any hostile server here pours at most, so that a client without bounds
// still ends its test in a few seconds (by the silence after it).
constexpr qint64 kPoured = 64 * 1024 * 1024;
// Growth of the process's peak memory that tells a client holding what it was sent.
constexpr long kFlatKilobytes = 24 * 1024;

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray repeated(const QByteArray& piece, qsizetype atLeast)
{
    QByteArray block;
    while (block.size() < atLeast)
        block += piece;
    return block;
}

// Opens the data connection to the announced port on LIST and pours the listing into it.
void pourListing(ScriptedServer& server, QTcpSocket& data, const QByteArray& block)
{
    auto port = std::make_shared<quint16>(0);
    server.actions["PORT"] = [port](QTcpSocket& control, const QByteArray& line) {
        *port = test::announcedPort(line);
        control.write("200 porta\r\n");
    };
    server.actions["LIST"] = [port, &data, block](QTcpSocket& control, const QByteArray&) {
        control.write("150 listando\r\n");
        QObject::connect(&data, &QTcpSocket::connected, &data, [&data, block] {
            test::pour(data, [block] { return block; }, kPoured);
        });
        data.connectToHost(QHostAddress::LocalHost, *port);
    };
}

struct Case {
    const char* name;
    // Makes the server hostile; the data socket serves the listings.
    std::function<void(ScriptedServer& server, QTcpSocket& data)> hostile;
    // What the client does once logged in (nothing: the login itself meets the server).
    std::function<bool(qFTPClient& client)> work;
    QString bound;  // the log line's start; the status follows
    bool memoryFlat = true;
};

TEST(FtpBounds, AServerPastABoundEndsTheSession)
{
    const auto greetWith = [](QByteArray piece) {
        return [piece](ScriptedServer& server, QTcpSocket&) {
            server.greeting = [block = repeated(piece, 64 * 1024)](QTcpSocket& control) {
                test::pour(control, [block] { return block; }, kPoured);
            };
        };
    };
    const auto list = [](qFTPClient& client) { return client.Dir(); };
    const Case cases[] = {
        {"a banner without CR LF", greetWith("x"), {},
         QStringLiteral("E:Bound passed: reply line over %1 bytes").arg(kMaxReplyLine)},
        {"endless continuation lines", greetWith("220-mais uma linha\r\n"), {},
         QStringLiteral("E:Bound passed: reply over %1 lines").arg(kMaxReplyLines)},
        {"long continuation lines", greetWith("220-" + QByteArray(4000, 'y') + "\r\n"), {},
         QStringLiteral("E:Bound passed: reply over %1 bytes").arg(kMaxReplyBytes)},
        {"replies nobody asked for",
         [](ScriptedServer& server, QTcpSocket&) {
             server.actions["CWD"] = [](QTcpSocket& control, const QByteArray&) {
                 test::pour(control, [] { return repeated("999 ninguem pediu\r\n", 4096); }, kPoured);
             };
         },
         [](qFTPClient& client) { return client.Cd("pasta"); },
         QStringLiteral("E:Bound passed: over %1 replies no command awaited").arg(kMaxUnawaitedReplies)},
        {"a listing line without end",
         [](ScriptedServer& server, QTcpSocket& data) { pourListing(server, data, QByteArray(64 * 1024, 'z')); }, list,
         QStringLiteral("E:Bound passed: listing line over %1 bytes").arg(kMaxListingLine)},
        {"a listing without end",
         [](ScriptedServer& server, QTcpSocket& data) {
             pourListing(server, data, repeated("-rw-r--r-- 1 u g 1 Dec 14 18:00 nome.txt\r\n", 64 * 1024));
         },
         list, QStringLiteral("E:Bound passed: listing over %1 bytes").arg(kMaxListingBytes),
         false},
    };
    for (const Case& c : cases) {
        ScriptedServer server("220 ", "pronto\r\n", test::loginAnswers());
        QTcpSocket data;
        c.hostile(server, data);
        ScriptedSession session("127.0.0.1", server.port());
        const long before = peakKilobytes();
        if (c.work) {
            ASSERT_TRUE(session.client.Connect()) << c.name;
            EXPECT_FALSE(c.work(session.client)) << c.name;
        } else {
            EXPECT_FALSE(session.client.Connect()) << c.name;
        }
        const auto endsTheSession = [&c](const QString& line) {
            return line.startsWith(c.bound + QStringLiteral(", status ")) && line.endsWith(QStringLiteral("; session ended"));
        };
        EXPECT_TRUE(std::any_of(session.log.begin(), session.log.end(), endsTheSession))
            << c.name << "\n" << session.log.mid(session.log.size() - 5).join(u'\n').toStdString();
        EXPECT_TRUE(session.client.lClosed) << c.name;
        EXPECT_FALSE(session.client.lConnected) << c.name;
        if (c.memoryFlat) {
            EXPECT_LT(peakKilobytes() - before, kFlatKilobytes) << c.name;
        }
        // Nothing more is sent once the session has ended.
        const qsizetype sent = server.received.size();
        EXPECT_FALSE(session.client.MkDir("outra")) << c.name;
        EXPECT_EQ(server.received.size(), sent) << c.name;
    }
}

// Every byte keeps the silence short, but the reply is not whole within the time-out.
TEST(FtpBounds, AReplyTricklingInEndsAtTheTimeOut)
{
    ScriptedServer server("", "", test::loginAnswers());
    server.greeting = [](QTcpSocket& control) {
        auto* trickle = new QTimer(&control);
        QObject::connect(trickle, &QTimer::timeout, &control, [&control, sent = qsizetype(0)]() mutable {
            static const QByteArray banner = "220 lento\r\n";
            if (sent < banner.size())
                control.write(banner.mid(sent++, 1));
        });
        trickle->start(300);
    };
    ScriptedSession session("127.0.0.1", server.port());
    ASSERT_EQ(session.client.timeout, std::chrono::seconds(1));
    EXPECT_FALSE(session.client.Connect());
    EXPECT_TRUE(session.log.contains("E:Time-out: reply not whole in 1 seconds, status 1; session ended"))
        << session.log.join(u'\n').toStdString();
    EXPECT_TRUE(server.received.isEmpty()) << "no USER after a banner never whole";
}

} // namespace
} // namespace vz::ftp

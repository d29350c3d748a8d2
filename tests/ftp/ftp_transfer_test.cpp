/*
 * Runs the FTP routines against a local test server from a fresh working folder, with the clock
 * fixed. Each routine's boxes are recorded by BoxScript and compared, and its log files are read
 * back through logLines, which strips the fixed stamp. Together the checks cover uploads and
 * downloads, meters, size queries, listings, deletion and refused logins, and that no log holds
 * the password.
 */
#include "ftp/ftptransfer.h"
#include "support/ftp_server.h"

#include "platform/gui/boxscript.h"
#include "platform/gui/meter.h"
#include "platform/os/clock.h"
#include "platform/text/codepage.h"
#include "support/process_state.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace vz::ftp {
namespace {

using gui::BoxKind;
using gui::ShownBox;
using test::FtpTestServer;
using test::readFile;
using test::testBytes;
using test::writeFile;

class FtpRoutinesTest : public ::testing::Test {
protected:
    // Every log line then carries one known stamp, which logLines matches; the destructor restores
    // real time.
    FtpRoutinesTest() { os::clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(18, 5, 9))); }
    ~FtpRoutinesTest() override { os::clock::useRealTime(); }

    QString work(const char* name) const { return QString::fromStdString(folder.file(name).string()); }
    // The log file's lines, without their date, time, tab and line end.
    QStringList logLines(const char* name) const
    {
        // The log files are Windows-1252 text.
        const QString text = text::fromWindows1252(readFile(work(name)).toStdString());
        QStringList lines;
        // Each entry is the stamp, ": ", the text, a tab and CRLF. The lazy match, with dot
        // matching line ends, lets an entry's text hold a CRLF of its own, as "S:LIST
        // remoto.bin\r\n" does.
        static const QRegularExpression line(QStringLiteral("14/12/2026 18:05:09: (.*?)\t\r\n"),
                                             QRegularExpression::DotMatchesEverythingOption);
        qsizetype matched = 0;
        for (auto it = line.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            EXPECT_EQ(match.capturedStart(), matched) << "every byte belongs to a log line";
            matched = match.capturedEnd();
            lines.append(match.captured(1));
        }
        EXPECT_EQ(matched, text.size());
        return lines;
    }
    void expectNoPassword() const
    {
        // None of the four logs may hold the password in clear.
        for (const char* name : {"putftp.txt", "getftp.txt", "dirftp.txt", "putdir.txt"})
            EXPECT_FALSE(readFile(work(name)).contains(FtpTestServer::kPassword)) << name;
    }

    FtpTestServer server;
    test::TempFolder folder;
    // Members are built in declaration order: folder exists before the working folder moves into
    // it, and server is listening before account takes its port.
    test::ScopedWorkingFolder inFolder{folder.path()};
    gui::BoxScript boxes;
    FtpAccount account{"127.0.0.1", FtpTestServer::kUser, FtpTestServer::kPassword, server.port()};
};

TEST_F(FtpRoutinesTest, PutFileAndGetFileMoveTheFileUnderTheProgressBox)
{
    const QByteArray bytes = testBytes(2 * 1024 * 1024 + 7);
    writeFile(work("envio.bin"), bytes);
    writeFile(work("putftp.txt"), "linha antiga\r\n");
    EXPECT_TRUE(FTPPUTFILE(account, "envio.bin", "remoto.bin"));
    EXPECT_TRUE(readFile(server.homeFile("remoto.bin")) == bytes);
    // The only box is the meter, titled with the local file name and "Uploading".
    EXPECT_EQ(boxes.shown(), (std::vector<ShownBox>{{BoxKind::Meter, "envio.bin", "Uploading"}}));

    const QStringList put = logLines("putftp.txt");
    ASSERT_FALSE(put.isEmpty());
    EXPECT_FALSE(put.contains("linha antiga")) << "the log is erased first";
    EXPECT_TRUE(put.contains("S:USER caixa"));
    EXPECT_TRUE(put.contains("S:PASS *****"));
    EXPECT_TRUE(put.contains("S:STOR remoto.bin"));
    // Exactly one PORT is sent, carrying the loopback address.
    EXPECT_EQ(put.filter(QRegularExpression("^S:PORT 127,0,0,1,\\d+,\\d+$")).size(), 1);
    EXPECT_TRUE(put.contains("S:QUIT"));

    boxes.clearShown();
    // The title and text passed here replace the meter box's default ones.
    FTPGETFILE(account, "remoto.bin", "volta.bin", "Baixando", "Recebendo");
    EXPECT_TRUE(readFile(work("volta.bin")) == bytes);
    EXPECT_EQ(boxes.shown(), (std::vector<ShownBox>{{BoxKind::Meter, "Baixando", "Recebendo"}}));
    EXPECT_TRUE(logLines("getftp.txt").contains("S:RETR remoto.bin"));
    // The download also writes dirftp.txt with a LIST of the remote name, logged with its CRLF.
    EXPECT_TRUE(logLines("dirftp.txt").contains("S:LIST remoto.bin\r\n"));
    expectNoPassword();
}

TEST_F(FtpRoutinesTest, MetersFollowTheTransfers)
{
    const QByteArray bytes = testBytes(300000);
    writeFile(work("envio.bin"), bytes);
    gui::TMeter meter(nullptr, "meter");
    EXPECT_TRUE(FTPPUT(account, "envio.bin", "remoto.bin", meter));
    // The upload meter ends at a total of 100 with 100 reached.
    EXPECT_EQ(meter.Total(), 100);
    EXPECT_EQ(meter.Actual(), 100);

    gui::TMeter download(nullptr, "meter");
    FTPGET(account, "remoto.bin", "volta.bin", download);
    EXPECT_EQ(download.Total(), bytes.size()) << "the size query sets the total";
    EXPECT_EQ(download.Actual(), bytes.size());
    EXPECT_TRUE(readFile(work("volta.bin")) == bytes);
    // With a meter passed in, neither routine shows a box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FtpRoutinesTest, FileSizeNamesTheMissingOrTheAmbiguous)
{
    writeFile(server.homeFile("um.bin"), testBytes(1234));
    ASSERT_TRUE(QDir(QString::fromStdString(server.home().string())).mkdir("par"));
    writeFile(server.homeFile("par/a.bin"), "a");
    writeFile(server.homeFile("par/b.bin"), "b");
    EXPECT_EQ(FTPFSIZE(account, "um.bin"), 1234);
    EXPECT_TRUE(boxes.shown().empty());

    // A missing name and a folder holding two entries both give 0: the first shows the Download
    // box and the second the Upload box.
    EXPECT_EQ(FTPFSIZE(account, "nada.bin"), 0);
    EXPECT_EQ(FTPFSIZE(account, "par"), 0);
    EXPECT_EQ(boxes.shown(), (std::vector<ShownBox>{
                                 {BoxKind::Stop, "Não Encontrado Arquivos para o Download...", "Atenção"},
                                 {BoxKind::Stop, "Não Encontrado Arquivos para o Upload...", "Atenção"},
                             }));
    const QStringList log = logLines("dirftp.txt");
    EXPECT_TRUE(log.contains("S:LIST par\r\n"));
    // dirftp.txt is rewritten on every call, so only the last query's LIST remains.
    EXPECT_FALSE(log.contains("S:LIST nada.bin\r\n")) << "erased by the next call";
}

// The size query says the file is missing, the download then fails: the
// local file of that name is left as it was.
TEST_F(FtpRoutinesTest, GetFileOfAMissingFileKeepsTheLocalOne)
{
    const QByteArray earlier = testBytes(4321);
    writeFile(work("volta.bin"), earlier);
    FTPGETFILE(account, "nada.bin", "volta.bin");
    EXPECT_EQ(boxes.shown(), (std::vector<ShownBox>{
                                 {BoxKind::Meter, "nada.bin", "Downloading"},
                                 {BoxKind::Stop, "Não Encontrado Arquivos para o Download...", "Atenção"},
                             }));
    EXPECT_TRUE(readFile(work("volta.bin")) == earlier);
    // The server's 550 is logged under R:42.
    EXPECT_FALSE(logLines("getftp.txt").filter(QRegularExpression("^R:42:550 ")).isEmpty());
}

TEST_F(FtpRoutinesTest, DirShowsEachLineInABoxAndKeepsItsLog)
{
    ASSERT_TRUE(QDir(QString::fromStdString(server.home().string())).mkpath("pasta/vazia"));
    writeFile(server.homeFile("pasta/a.txt"), "a");
    writeFile(work("putdir.txt"), "");
    FTPDIR(account, "pasta");
    // FTPDIR shows one Alert per entry, and the folder has two.
    ASSERT_EQ(boxes.shown().size(), 2u);
    QStringList shown;
    for (const ShownBox& box : boxes.shown()) {
        EXPECT_EQ(box.kind, BoxKind::Alert);
        EXPECT_EQ(box.title, "Alert");
        EXPECT_TRUE(box.text.startsWith(u'\n'));
        // The entry name is the text's last space-separated word; the names are sorted because the
        // listing order is not fixed.
        shown.append(box.text.section(u' ', -1));
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"a.txt", "vazia"}));

    boxes.clearShown();
    FTPDIR(account, "pasta/vazia");
    EXPECT_TRUE(boxes.shown().empty());
    const QStringList log = logLines("putdir.txt");
    EXPECT_EQ(log.filter(QRegularExpression("^S:CWD pasta")).size(), 2) << "the log is kept";
    EXPECT_TRUE(log.contains("I:Interpreting dir listing."));
    // Each of the two calls logs one empty reply line.
    EXPECT_EQ(log.filter(QRegularExpression("^R:\r\n")).size(), 2);
}

TEST_F(FtpRoutinesTest, DelRemovesTheFile)
{
    writeFile(server.homeFile("velho.zip"), "x");
    FTPDEL(account, "cópia velha", "velho.zip");
    EXPECT_FALSE(QFileInfo::exists(server.homeFile("velho.zip")));
    // FTPDEL writes its steps to getftp.txt.
    const QStringList log = logLines("getftp.txt");
    EXPECT_TRUE(log.contains("S:DELE velho.zip"));
    EXPECT_TRUE(boxes.shown().empty());
}

// A STOR the server refuses (no such folder) shows nothing, but the caller hears of it.
TEST_F(FtpRoutinesTest, RefusedStoreTellsTheCallerAndOnlyTheLogSaysWhy)
{
    writeFile(work("envio.bin"), "dados");
    EXPECT_FALSE(FTPPUTFILE(account, "envio.bin", "sem-pasta/remoto.bin"));
    EXPECT_EQ(boxes.shown(), (std::vector<ShownBox>{{BoxKind::Meter, "envio.bin", "Uploading"}}));
    // Some 55x refusal appears in the put log.
    EXPECT_FALSE(logLines("putftp.txt").filter(QRegularExpression("^R:\\d+:55\\d ")).isEmpty());
}

TEST_F(FtpRoutinesTest, RefusedLoginSaysSoAndLogsTheSteps)
{
    FtpAccount wrong = account;
    wrong.CPASSWORD = "errada-456";
    writeFile(work("envio.bin"), "dados");
    EXPECT_FALSE(FTPPUTFILE(wrong, "envio.bin", "remoto.bin"));
    // After the meter, the refused login shows an Info box saying the connection failed.
    EXPECT_EQ(boxes.shown(), (std::vector<ShownBox>{{BoxKind::Meter, "envio.bin", "Uploading"},
                                                    {BoxKind::Info, "Falha de Conexão", "Information"}}));
    EXPECT_FALSE(QFileInfo::exists(server.homeFile("remoto.bin")));
    const QStringList log = logLines("putftp.txt");
    EXPECT_TRUE(log.contains("S:PASS *****"));
    EXPECT_FALSE(log.filter(QRegularExpression("^R:1:530")).isEmpty());
    EXPECT_FALSE(readFile(work("putftp.txt")).contains("errada-456"));
    expectNoPassword();
}

} // namespace
} // namespace vz::ftp

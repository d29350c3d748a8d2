// The crash-log upload against a real FTP server on 127.0.0.1.
#include "site/verifica_erro.h"
#include "session/sessao.h"

#include "platform/gui/boxscript.h"
#include "platform/gui/events.h"
#include "platform/os/clock.h"
#include "platform/text/codepage.h"
#include "support/ftp_server.h"
#include "support/process_state.h"
#include "support/raw_archive.h"
#include "support/scripted_ftp_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace vz::site {
namespace {

namespace fs = std::filesystem;
using gui::BoxKind;
using gui::ShownBox;
using test::FtpTestServer;
using test::ScopedEnv;

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

fs::path madeFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    return folder;
}

std::string userName() { return getpwuid(getuid())->pw_name; }

class VerificaErroTest : public ::testing::Test {
protected:
    VerificaErroTest()
    {
        session::Sessao::reset();
        session::Sessao::SRASOEMP.set("  Escritorio Central  ");
        os::clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 7, 30)));
        fs::create_directories(server.home() / "erros");
        fs::create_directories(server.home() / "dados");
        write(data() / "Err_0001.Log", "primeira falha\r\n\x1a");
        write(data() / "ERR_0002.LOG", "segunda falha\r\n\x1a");
        write(data() / "TRACE.log", "trace");
        write(data() / "Err_notas.txt", "not a crash log");
    }
    ~VerificaErroTest() override { os::clock::useRealTime(); }

    fs::path data() const { return drive.path() / "DUDUD"; }
    static std::string archiveName() { return "Vazezar Edura Duvav 02.2016.02 Escritorio Central 14122026 0907.rar"; }
    static std::string machineFileName()
    {
        return "Vazezar Edura Duvav 02.2016.02 Escritorio Central " + userName() + ".txt";
    }
    static std::string resolution()
    {
        const QSize screen = gui::SCRRESOLUTION();
        return "RESOLUCAO : " + std::to_string(screen.width()) + " x " + std::to_string(screen.height());
    }
    bool logsKept() const { return fs::exists(data() / "Err_0001.Log") && fs::exists(data() / "ERR_0002.LOG"); }
    // Nothing in the working folder or on the server holds the password.
    void expectPasswordNowhere() const
    {
        for (const fs::path& root : {data(), server.home()}) {
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                if (entry.is_regular_file()) {
                    EXPECT_EQ(contents(entry.path()).find(FtpTestServer::kPassword), std::string::npos)
                        << entry.path();
                }
            }
        }
    }

    FtpTestServer server;
    test::TempFolder drive;
    ScopedEnv driveSetting{"VAZEZAR_DRIVE", QByteArray::fromStdString(drive.path().string())};
    ScopedEnv webHost{"VAZEZAR_WEB_HOST", "127.0.0.1"};
    ScopedEnv host{"VAZEZAR_ERROR_FTP_HOST", "127.0.0.1:" + QByteArray::number(server.port())};
    ScopedEnv user{"VAZEZAR_ERROR_FTP_USER", FtpTestServer::kUser};
    ScopedEnv password{"VAZEZAR_ERROR_FTP_PASSWORD", FtpTestServer::kPassword};
    ScopedEnv logFolder{"VAZEZAR_ERROR_FTP_LOG_FOLDER", "erros"};
    ScopedEnv dataFolder{"VAZEZAR_ERROR_FTP_DATA_FOLDER", "dados/"};
    test::ScopedWorkingFolder inData{madeFolder(drive.path() / "DUDUD")};
    gui::BoxScript boxes;
};

TEST_F(VerificaErroTest, LogsGoPackedToTheServerAndAreErasedAfterwards)
{
    EXPECT_TRUE(VERIFICA_ERRO());

    EXPECT_EQ(test::readRawArchive(server.home() / "erros" / archiveName()),
              (std::vector<test::RawMember>{{"ERR_0002.LOG", "segunda falha\r\n\x1a"},
                                            {"Err_0001.Log", "primeira falha\r\n\x1a"}}));
    EXPECT_FALSE(fs::exists(data() / "Err_0001.Log"));
    EXPECT_FALSE(fs::exists(data() / "ERR_0002.LOG"));
    EXPECT_FALSE(fs::exists(data() / "TRACE.log"));
    EXPECT_FALSE(fs::exists(data() / archiveName()));
    EXPECT_TRUE(fs::exists(data() / "Err_notas.txt"));

    EXPECT_EQ(contents(data() / machineFileName()), resolution());
    EXPECT_EQ(contents(server.home() / "dados" / machineFileName()), resolution());
    EXPECT_EQ(boxes.shown(),
              (std::vector<ShownBox>{{BoxKind::Meter, "", "Espere Zipando Arquivos..."},
                                     {BoxKind::Meter, QString::fromStdString(archiveName()), "Uploading"},
                                     {BoxKind::Meter, QString::fromStdString(machineFileName()), "Uploading"}}));
    expectPasswordNowhere();

    // The machine data went once; with no crash log left there is nothing to do.
    fs::remove(server.home() / "dados" / machineFileName());
    boxes.clearShown();
    EXPECT_FALSE(VERIFICA_ERRO());
    EXPECT_FALSE(fs::exists(server.home() / "dados" / machineFileName()));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(VerificaErroTest, AMarkerFileAtTheDriveRootSkipsEverything)
{
    for (const char* marker : {"desenv.sys", "FTP.SYS"}) {
        write(drive.path() / marker, "");
        EXPECT_FALSE(VERIFICA_ERRO()) << marker;
        EXPECT_TRUE(logsKept()) << marker;
        EXPECT_TRUE(fs::is_empty(server.home() / "erros")) << marker;
        EXPECT_FALSE(fs::exists(data() / machineFileName())) << marker;
        fs::remove(drive.path() / marker);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(VerificaErroTest, NoCrashLogAndTheMachineDataSentDoNothing)
{
    for (const char* log : {"Err_0001.Log", "ERR_0002.LOG"})
        fs::remove(data() / log);
    write(data() / machineFileName(), "RESOLUCAO : 1 x 1");
    EXPECT_FALSE(VERIFICA_ERRO());
    EXPECT_TRUE(fs::is_empty(server.home() / "erros"));
    EXPECT_TRUE(fs::is_empty(server.home() / "dados"));
    EXPECT_TRUE(fs::exists(data() / "TRACE.log"));
    EXPECT_TRUE(boxes.shown().empty());
}

// A refused login and a refused folder: the crash logs stay for the next
// try; the machine-data file, once made, stays as after any try.
TEST_F(VerificaErroTest, ARefusedUploadKeepsTheCrashLogs)
{
    const std::vector<std::vector<std::pair<const char*, const char*>>> refusals{
        {{"VAZEZAR_ERROR_FTP_PASSWORD", "errada-456"}},
        {{"VAZEZAR_ERROR_FTP_LOG_FOLDER", "sem-pasta"}, {"VAZEZAR_ERROR_FTP_DATA_FOLDER", "sem-pasta"}},
    };
    for (const auto& refusal : refusals) {
        std::vector<std::unique_ptr<ScopedEnv>> wrong;
        for (const auto& [variable, value] : refusal)
            wrong.push_back(std::make_unique<ScopedEnv>(variable, value));
        const char* what = refusal.front().first;
        EXPECT_TRUE(VERIFICA_ERRO()) << what;
        EXPECT_TRUE(logsKept()) << what;
        EXPECT_TRUE(fs::exists(data() / "TRACE.log")) << what;
        EXPECT_FALSE(fs::exists(data() / archiveName())) << what;
        EXPECT_EQ(contents(data() / machineFileName()), resolution()) << what;
        EXPECT_TRUE(fs::is_empty(server.home() / "erros")) << what;
        EXPECT_TRUE(fs::is_empty(server.home() / "dados")) << what;
    }
    expectPasswordNowhere();
}

// A server that answers 150 and 226 before its data connection is up took
// nothing: the crash logs stay, and putftp.txt says why.
TEST_F(VerificaErroTest, AnUploadAcknowledgedBeforeItsDataKeepsTheCrashLogs)
{
    std::map<QByteArray, QByteArray> answers = test::loginAnswers();
    answers["PORT"] = "200 porta\r\n";
    answers["STOR"] = "150 abrindo\r\n226 recebido\r\n";
    answers["ABOR"] = "225 abortado\r\n";
    answers["QUIT"] = "221 tchau\r\n";
    test::ScriptedServer hostile("220 ", "pronto\r\n", answers);
    ScopedEnv hostileHost("VAZEZAR_ERROR_FTP_HOST", "127.0.0.1:" + QByteArray::number(hostile.port()));
    EXPECT_TRUE(VERIFICA_ERRO());
    EXPECT_TRUE(logsKept());
    EXPECT_TRUE(fs::exists(data() / "TRACE.log"));
    EXPECT_TRUE(hostile.received.contains(QString::fromStdString("STOR erros/" + archiveName())));
    const QString log = text::fromWindows1252(contents(data() / "putftp.txt"));
    EXPECT_TRUE(log.contains(QStringLiteral("E:Upload not done: the server's 226 came after 0 of ")))
        << log.toStdString();
}

TEST_F(VerificaErroTest, AnUnsetServerOrPasswordSkipsTheUploadAndSaysSoInTheLog)
{
    for (const char* variable : {"VAZEZAR_ERROR_FTP_HOST", "VAZEZAR_ERROR_FTP_PASSWORD"}) {
        ScopedEnv unset(variable, std::nullopt);
        fs::remove(data() / "putftp.txt");
        EXPECT_FALSE(VERIFICA_ERRO()) << variable;
        EXPECT_TRUE(logsKept()) << variable;
        EXPECT_FALSE(fs::exists(data() / machineFileName())) << variable;
        const QString log = text::fromWindows1252(contents(data() / "putftp.txt"));
        EXPECT_TRUE(log.contains(QStringLiteral("Envio dos erros não feito: sem configuração ") + variable))
            << log.toStdString();
    }
    EXPECT_TRUE(fs::is_empty(server.home() / "erros"));
    EXPECT_TRUE(boxes.shown().empty());
    expectPasswordNowhere();
}

// Without settings of their own, the upload logs in as "quarmivente1" and
// sends into "erros/" and "dados/".
TEST_F(VerificaErroTest, UserAndFoldersHaveBuiltInValues)
{
    FtpTestServer maker({}, "quarmivente1");
    fs::create_directories(maker.home() / "erros");
    fs::create_directories(maker.home() / "dados");
    ScopedEnv makerHost("VAZEZAR_ERROR_FTP_HOST", "127.0.0.1:" + QByteArray::number(maker.port()));
    std::vector<std::unique_ptr<ScopedEnv>> unset;
    for (const char* variable : {"VAZEZAR_ERROR_FTP_USER", "VAZEZAR_ERROR_FTP_LOG_FOLDER", "VAZEZAR_ERROR_FTP_DATA_FOLDER"})
        unset.push_back(std::make_unique<ScopedEnv>(variable, std::nullopt));
    EXPECT_TRUE(VERIFICA_ERRO());
    EXPECT_EQ(test::readRawArchive(maker.home() / "erros" / archiveName()).size(), 2u);
    EXPECT_EQ(contents(maker.home() / "dados" / machineFileName()), resolution());
    EXPECT_FALSE(logsKept());
}

} // namespace
} // namespace vz::site
